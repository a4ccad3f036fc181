// TCustomControl and TGraphicControl: the two bases of painted controls.
//
// Both paint in Paint through Canvas.  A custom control has a window and
// paints into it; a graphic control has none: its parent paints it in z-order
// with the other windowless children, clipped to its bounds, and routes the
// mouse to it.
#pragma once

#include "vcl/kernel/ControlCanvas.h"
#include "vcl/kernel/WinControl.h"

class TCustomControl : public TWinControl {
  KX_CLASS(TCustomControl, TWinControl)
public:
  explicit TCustomControl(TComponent* AOwner);
  TCanvas* Canvas() const { return FCanvas; }
  void Dispatch(TMessage& Message) override;

protected:
  ~TCustomControl() override;
  // Paints the control; Canvas draws on the window (or the paint buffer).
  virtual void Paint();
  void PaintWindow(HDC DC) override;
  void WMPaint(TWMPaint& Message);

private:
  TControlCanvas* FCanvas = nullptr;
};

class TGraphicControl : public TControl {
  KX_CLASS(TGraphicControl, TControl)
public:
  explicit TGraphicControl(TComponent* AOwner);
  TCanvas* Canvas() const { return FCanvas; }
  void Dispatch(TMessage& Message) override;

protected:
  ~TGraphicControl() override;
  virtual void Paint();
  void WMPaint(TWMPaint& Message);

private:
  TControlCanvas* FCanvas = nullptr;
};
