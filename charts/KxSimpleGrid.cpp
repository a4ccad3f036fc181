/*
 * Draws a two-column level meter into an off-screen bitmap and copies that bitmap to the screen
 * when painting. The drawing goes through DrawMeter, which gets the number of lit rows from its
 * caller: RepaintGrid derives it from a percentage, while InitRepaint passes zero. Setters for
 * colours, style and thickness store their value and go through InitRepaint, so the rows stay dark
 * until RepaintGrid is called again. Rows are counted from 1 at the top, and the text below them
 * shows FValue whether or not rows are lit.
 */
#include "charts/KxSimpleGrid.h"

#include <algorithm>
#include <string>

#include "foundation/KxColorUtils.h"
#include "foundation/KxUnits.h"
#include "vcl/classes/ClassRegistry.h"
#include "winapi/Windows.h"

namespace {

// The colours one scheme sets.
struct TSimpleGridScheme {
  TColor BackGround, TopShowLine, BottomShowLine, Scale, GridLines;
};

// Indexed by the TKxSimpleGridStyle value, so the rows must stay in the order of that enumeration.
// A new style needs a row here and a new upper bound in SetStyle's clamp.
constexpr TSimpleGridScheme kSchemes[] = {
    {clBlack, clLime, clGreen, clGreen, clGreen},                                  // DS_Classic
    {clWhite, clActiveCaption, clGradientActiveCaption, clMoneyGreen, clMoneyGreen},  // DS_Olive
    {clSilver, clRed, clLime, clAqua, clAqua},                                     // DS_Acid
    {clWhite, clRed, clGreen, clSkyBlue, clSkyBlue},                               // DS_XPStyle
};

// Segments start 7 pixels in from the top and the left; the two columns are
// 4 pixels apart; 30 pixels at the bottom hold the text.
constexpr int kMargin = 7;
constexpr int kColumnGap = 4;
constexpr int kTextSpace = 30;

// Properties the framework's controls keep protected and the meter does not
// publish.
constexpr const char* kUnpublished[] = {
    "Anchors", "BiDiMode", "Caption", "Color", "Constraints", "DragCursor", "DragKind", "DragMode",
    "Enabled", "ParentBiDiMode", "ParentColor", "ParentFont", "ParentShowHint", "PopupMenu", "ShowHint", "Visible",
    "OnCanResize", "OnClick", "OnConstrainedResize", "OnContextPopup", "OnDblClick", "OnDragDrop",
    "OnDragOver", "OnEndDock", "OnEndDrag", "OnMouseDown", "OnMouseEnter", "OnMouseLeave", "OnMouseMove",
    "OnMouseUp", "OnResize", "OnStartDock", "OnStartDrag"};

}  // namespace

// The bitmap is created in the initialiser list, before SetBounds runs, so a Resize caused by the
// new size already finds it. InitRepaint then leaves a complete picture for the first Paint.
TKxSimpleGrid::TKxSimpleGrid(TComponent* AOwner) : TKxGraphicControl(AOwner), FBuffer(new TBitmap()) {
  SetBounds(Left(), Top(), 60, 100);
  InitRepaint();
}

TKxSimpleGrid::~TKxSimpleGrid() = default;

// ---- Drawing ----------------------------------------------------------------

int TKxSimpleGrid::RowCount() const { return (Height() - kTextSpace) / (2 * FGridThickness); }

void TKxSimpleGrid::InitRepaint() { DrawMeter(0); }

// V is a percentage and the row count is rounded down. At the starting size of 60 x 100 with
// thickness 2 there are (100 - 30) / 4 = 17 rows, so 50 lights 17 * 50 / 100 = 8 of them, 5 lights
// none and 100 lights all 17.
void TKxSimpleGrid::RepaintGrid(unsigned V) {
  if (V > 100) V = 0;
  FValue = static_cast<int>(V);
  DrawMeter(RowCount() * FValue / 100);
}

void TKxSimpleGrid::DrawMeter(int Lit) {
  if (!FBuffer) return;
  const int W = Width(), H = Height();
  // A control with no area still gets a valid, empty bitmap size; the drawing is then skipped, but
  // the control is invalidated all the same.
  FBuffer->SetSize(std::max(W, 0), std::max(H, 0));
  if (W > 0 && H > 0) {
    TCanvas* C = FBuffer->Canvas();
    C->SetFont(Font());
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(FBackGroundColor);
    C->Pen()->SetStyle(psSolid);
    C->Pen()->SetColor(FGridLinesColor);
    C->Pen()->SetWidth(1);
    // One call fills the background with the brush and draws the one-pixel frame with the pen,
    // wiping the previous picture, so the rows and the text must come after it.
    C->Rectangle(0, 0, W, H);
    const int Rows = RowCount();
    for (int Row = 1; Row <= Rows; ++Row) {
      // Lit rows are the last ones: with 17 rows and Lit 8, rows 10 to 17 pass the test. The
      // gradient is taken from the row's place among all rows, not among the lit ones, so a row
      // keeps its colour as the level moves.
      const bool IsLit = Row > Rows - Lit;
      DrawSegmentRow(C, Row, IsLit ? GetGradientColor(FTopShowLineColor, FBottomShowLineColor, Row, Rows)
                                   : FGridLinesColor);
    }
    DrawPercentText(C, Rows);
  }
  Invalidate();
}

void TKxSimpleGrid::DrawSegmentRow(TCanvas* Canvas, int Row, TColor Color) {
  // The 18 is the margin on both sides plus the gap, 7 + 4 + 7. At width 60 each column is 21
  // wide: 7 to 28 and 32 to 53, leaving 7 pixels at the right. An odd width leaves one pixel more
  // there.
  const int Half = (Width() - 18) / 2;
  const int SegmentTop = kMargin + 2 * FGridThickness * (Row - 1);
  const int SegmentBottom = SegmentTop + FGridThickness;
  Canvas->Brush()->SetColor(Color);
  Canvas->FillRect(Rect(kMargin, SegmentTop, kMargin + Half, SegmentBottom));
  const int RightColumn = Half + kMargin + kColumnGap;
  Canvas->FillRect(Rect(RightColumn, SegmentTop, 2 * Half + kMargin + kColumnGap, SegmentBottom));
}

void TKxSimpleGrid::DrawPercentText(TCanvas* Canvas, int Rows) {
  // The text starts where the next row would: at height 100 and 17 rows that is 7 + 4 * 17 = 75.
  // With no rows it takes the bottom 30 pixels.
  const int Y = Rows > 0 ? kMargin + 2 * FGridThickness * Rows : Height() - kTextSpace;
  Canvas->Font()->SetColor(FScaleColor);
  // DrawSegmentRow leaves the brush in the last segment's colour, so the background colour has to
  // be set again before the text is drawn.
  Canvas->Brush()->SetColor(FBackGroundColor);
  Canvas->Brush()->SetStyle(bsSolid);
  const std::string Text = std::to_string(FValue) + "%";
  // Inset by one pixel at the sides and the bottom so that the text stays off the frame.
  RECT R{1, Y, Width() - 1, Height() - 1};
  ::DrawText(Canvas->Handle(), Text.c_str(), static_cast<int>(Text.size()), &R,
             DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void TKxSimpleGrid::Paint() { Canvas()->Draw(0, 0, FBuffer.Get()); }

void TKxSimpleGrid::Resize() {
  if (!FBuffer) return;
  FBuffer->SetSize(std::max(Width(), 0), std::max(Height(), 0));
  InitRepaint();
}

void TKxSimpleGrid::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_ERASEBKGND: return;  // Paint covers everything
    case CM_FONTCHANGED:
      TKxGraphicControl::Dispatch(Message);
      // Goes through RepaintGrid rather than InitRepaint so that the lit rows survive a font
      // change. A negative Value turns into a huge unsigned number and is shown as 0.
      RepaintGrid(static_cast<unsigned>(FValue));
      return;
    default: return TKxGraphicControl::Dispatch(Message);
  }
}

// ---- Properties ----------------------------------------------------------------

void TKxSimpleGrid::SetStyle(TKxSimpleGridStyle Value) {
  FStyle = Value;
  // The clamp keeps the index inside the table; a value of 7, for example, picks the DS_XPStyle
  // row.
  const TSimpleGridScheme& Scheme = kSchemes[std::clamp<int>(Value, DS_Classic, DS_XPStyle)];
  FBackGroundColor = Scheme.BackGround;
  FTopShowLineColor = Scheme.TopShowLine;
  FBottomShowLineColor = Scheme.BottomShowLine;
  FScaleColor = Scheme.Scale;
  FGridLinesColor = Scheme.GridLines;
  InitRepaint();
}

void TKxSimpleGrid::SetBackGroundColor(TColor Value) {
  FBackGroundColor = Value;
  InitRepaint();
}

void TKxSimpleGrid::SetGridLinesColor(TColor Value) {
  FGridLinesColor = Value;
  InitRepaint();
}

void TKxSimpleGrid::SetTopShowLineColor(TColor Value) {
  FTopShowLineColor = Value;
  InitRepaint();
}

void TKxSimpleGrid::SetBottomShowLineColor(TColor Value) {
  FBottomShowLineColor = Value;
  InitRepaint();
}

void TKxSimpleGrid::SetScaleColor(TColor Value) {
  FScaleColor = Value;
  InitRepaint();
}

// Thickness also decides how many rows fit: at height 100, a thickness of 5 leaves 70 / 10 = 7
// rows.
void TKxSimpleGrid::SetGridThickness(int Value) {
  // A thickness below one would divide the height by zero or less.
  FGridThickness = std::max(Value, 1);
  InitRepaint();
}

void TKxSimpleGrid::DeclareProperties(TPropertyList& p) {
  for (const char* Name : kUnpublished) p.Hide(Name);
  // Style stands before the colours because SetStyle overwrites all five; applied in this order,
  // colours set individually win over the scheme.
  p.Enumeration("Style", &TKxSimpleGrid::Style, &TKxSimpleGrid::SetStyle);
  p.Color("BackGroundColor", &TKxSimpleGrid::BackGroundColor, &TKxSimpleGrid::SetBackGroundColor);
  p.Color("GridLinesColor", &TKxSimpleGrid::GridLinesColor, &TKxSimpleGrid::SetGridLinesColor);
  p.Color("TopShowLineColor", &TKxSimpleGrid::TopShowLineColor, &TKxSimpleGrid::SetTopShowLineColor);
  p.Color("BottomShowLineColor", &TKxSimpleGrid::BottomShowLineColor, &TKxSimpleGrid::SetBottomShowLineColor);
  p.Color("ScaleColor", &TKxSimpleGrid::ScaleColor, &TKxSimpleGrid::SetScaleColor);
  p.Integer("GridThickness", &TKxSimpleGrid::GridThickness, &TKxSimpleGrid::SetGridThickness);
  p.Integer("Value", &TKxSimpleGrid::Value, &TKxSimpleGrid::SetValue);
}

namespace {

void RegisterSimpleGrid() { RegisterClass(TKxSimpleGrid::StaticClass()); }
void UnregisterSimpleGrid() { UnRegisterClass(TKxSimpleGrid::StaticClass()); }

}  // namespace

KX_UNIT(KxSimpleGrid, RegisterSimpleGrid, UnregisterSimpleGrid, "KxCommon");
