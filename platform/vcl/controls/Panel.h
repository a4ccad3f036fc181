// The panel (TCustomPanel, TPanel): a windowed container with a caption,
// an optional border and two bevels, and the framework's Frame3D helper.
#pragma once

#include "vcl/kernel/Alignment.h"
#include "vcl/kernel/CustomControl.h"

enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };
using TBevelWidth = int;  // 1..
KX_ENUM_TYPE(TBevelCut, "bvNone", "bvLowered", "bvRaised", "bvSpace");

// Draws Width nested one-pixel frames inside Rect, top and left lines in
// TopColor, bottom and right lines in BottomColor, and shrinks Rect by
// Width on every side.
void Frame3D(TCanvas* Canvas, RECT& Rect, TColor TopColor, TColor BottomColor, int Width);

class TCustomPanel : public TCustomControl {
  KX_CLASS(TCustomPanel, TCustomControl)
public:
  explicit TCustomPanel(TComponent* AOwner);
  static void DeclareProperties(TPropertyList& p);

  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value);
  TVerticalAlignment VerticalAlignment() const { return FVerticalAlignment; }
  void SetVerticalAlignment(TVerticalAlignment Value);
  TBevelCut BevelInner() const { return FBevelInner; }
  void SetBevelInner(TBevelCut Value);
  TBevelCut BevelOuter() const { return FBevelOuter; }
  void SetBevelOuter(TBevelCut Value);
  TBevelWidth BevelWidth() const { return FBevelWidth; }
  void SetBevelWidth(TBevelWidth Value);
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle Value);
  // Repaint the whole panel when it is resized; else (without caption)
  // only the strips of the old and new right and bottom bevels.
  bool FullRepaint() const { return FFullRepaint; }
  void SetFullRepaint(bool Value) { FFullRepaint = Value; }

  // A panel on its parent's background is not opaque, so that the
  // background is erased under it.
  void SetParentBackground(bool Value) override;

  // The area inside the border width and both bevels.
  void AdjustClientRect(RECT& Rect) override;
  void Dispatch(TMessage& Message) override;

protected:
  ~TCustomPanel() override = default;
  void CreateParams(TCreateParams& Params) override;
  void Paint() override;
  void Resize() override;

  void CMTextChanged(TMessage& Message);
  void CMBorderChanged(TMessage& Message);

  TAlignment FAlignment = taCenter;
  TVerticalAlignment FVerticalAlignment = taVerticalCenter;
  TBevelCut FBevelInner = bvNone;
  TBevelCut FBevelOuter = bvRaised;
  TBevelWidth FBevelWidth = 1;
  TBorderStyle FBorderStyle = bsNone;
  bool FFullRepaint = true;
  SIZE FPaintedSize{};  // the size of the last resize, to find the old edges

private:
  void BevelChanged();
  void BevelColors(TBevelCut Bevel, TColor& TopColor, TColor& BottomColor) const;
};

class TPanel : public TCustomPanel {
  KX_CLASS(TPanel, TCustomPanel)
public:
  explicit TPanel(TComponent* AOwner) : TCustomPanel(AOwner) {}

protected:
  ~TPanel() override = default;
};
