// TControlCanvas: a canvas on a control's device context.
//
// Outside painting it makes the DC on demand: the control's window DC, or
// for a windowless control the parent's DC moved to the control's origin
// and clipped to its bounds.  During Paint the control hands it the paint
// DC instead.  FreeHandle gives the DC back.
#pragma once

#include "vcl/graphics/Canvas.h"

class TControl;

class TControlCanvas : public TCanvas {
  KX_CLASS(TControlCanvas, TCanvas)
public:
  TControlCanvas() = default;
  TControl* Control() const { return FControl; }
  void SetControl(TControl* AControl);
  // Releases the DC made by CreateHandle (not one handed in).
  void FreeHandle();
  // Text drawing flags follow the control's reading order.
  void UpdateTextFlags();
  HWND WindowHandle() const { return FWindowHandle; }

protected:
  ~TControlCanvas() override;
  void CreateHandle() override;

private:
  TControl* FControl = nullptr;
  HDC FDeviceContext = nullptr;
  HWND FWindowHandle = nullptr;
};

// Gives back every DC that control canvases hold (after each message, and
// when a window goes, so that no canvas keeps a dead window's DC).
void FreeDeviceContexts();
void FreeDeviceContext(HWND Window);
// Builds the list of canvases with a DC.  The framework's globals call it
// before they are made, so that the list outlives them at exit.
void OpenDeviceContextList();
