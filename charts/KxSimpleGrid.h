// KxSimpleGrid: a small windowless level meter.  Two columns of horizontal
// segments on a background, lit from the bottom up to a percentage, with the
// percentage written below them; four colour schemes set every colour at
// once.  The picture lives in an off-screen bitmap that Paint copies.
#pragma once

#include "foundation/KxCommon.h"
#include "vcl/classes/Ownership.h"
#include "vcl/graphics/Bitmap.h"

enum TKxSimpleGridStyle { DS_Classic, DS_Olive, DS_Acid, DS_XPStyle };
KX_ENUM_TYPE(TKxSimpleGridStyle, "DS_Classic", "DS_Olive", "DS_Acid", "DS_XPStyle");

class TKxSimpleGrid : public TKxGraphicControl {
  KX_CLASS(TKxSimpleGrid, TKxGraphicControl)
public:
  explicit TKxSimpleGrid(TComponent* AOwner);
  static void DeclareProperties(TPropertyList& p);

  // Shows V percent: the bottom rows light up in the gradient from
  // TopShowLineColor to BottomShowLineColor.  A value above 100 shows 0.
  void RepaintGrid(unsigned V);
  // Draws the meter with every segment unlit (the text still shows Value).
  void InitRepaint();

  // ---- Properties: every setter but Value's redraws the meter unlit ----
  // The chosen scheme; setting it sets the five colours.
  TKxSimpleGridStyle Style() const { return FStyle; }
  void SetStyle(TKxSimpleGridStyle Value);
  TColor BackGroundColor() const { return FBackGroundColor; }
  void SetBackGroundColor(TColor Value);
  // The frame and the unlit segments.
  TColor GridLinesColor() const { return FGridLinesColor; }
  void SetGridLinesColor(TColor Value);
  TColor TopShowLineColor() const { return FTopShowLineColor; }
  void SetTopShowLineColor(TColor Value);
  TColor BottomShowLineColor() const { return FBottomShowLineColor; }
  void SetBottomShowLineColor(TColor Value);
  // The percentage text.
  TColor ScaleColor() const { return FScaleColor; }
  void SetScaleColor(TColor Value);
  // Height of a segment and of the gap below it; at least 1.
  int GridThickness() const { return FGridThickness; }
  void SetGridThickness(int Value);
  // The percentage shown; setting it draws nothing (RepaintGrid shows it).
  int Value() const { return FValue; }
  void SetValue(int Value) { FValue = Value; }

  void Dispatch(TMessage& Message) override;

protected:
  ~TKxSimpleGrid() override;
  void Paint() override;
  // Sizes the picture and redraws it unlit (without the framework's
  // Resize, so OnResize does not fire).
  void Resize() override;

private:
  // The number of segment rows.
  int RowCount() const;
  // The whole picture with the bottom Lit rows lit.
  void DrawMeter(int Lit);
  void DrawSegmentRow(TCanvas* Canvas, int Row, TColor Color);
  void DrawPercentText(TCanvas* Canvas, int Rows);

  int FValue = 0;
  TColor FBackGroundColor = clBlack;
  TColor FGridLinesColor = clGreen;
  TColor FTopShowLineColor = clRed;
  TColor FBottomShowLineColor = clBlue;
  TColor FScaleColor = clGreen;
  int FGridThickness = 2;
  TKxSimpleGridStyle FStyle = DS_Classic;
  TOwned<TBitmap> FBuffer;
};
