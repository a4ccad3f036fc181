/*
 * Keeps the picture of a scrolling chart in an off-screen bitmap and copies it to the control when
 * it paints. Changes to the layout, the colours or the size end in InitRepaint, which sizes the
 * bitmap and draws an empty grid. RepaintGrid makes one time step: it shifts the bitmap's content
 * left, then draws grid lines, graphs and marker lines over it, in that order. A step builds on
 * what the last one left behind: the pixels, the x of the last grid line, and each graph's last
 * row and bar counter. Graphs find their grid through the owner of their collection.
 */
#include "charts/KxGrid.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "foundation/KxUnits.h"
#include "vcl/classes/ClassRegistry.h"
#include "winapi/Windows.h"

namespace {

// The extra width of the buffer beyond the control: a scroll step and two
// grid cells with a margin, so that the grid lines of the coming steps are
// drawn out of sight.
int ExtraWidthFor(int MoveDelta, int GridWidth) { return MoveDelta + 20 + 2 * GridWidth; }

// The lowest value a graph draws: a hundred percent below the plot is out
// of sight already, and anything lower would only walk clipped points.
constexpr int kLowestDrawnValue = -100;
constexpr int kHighestValue = 100;

// The y of a value: the bottom row of the plot is 0 %, Trunc(Value * h /
// 100) rows above it.
int ValueRow(int Bottom, int Value, int PlotHeight) {
  // With a height of 100 and bevels of 5, Bottom is 94 and the plot 88 rows high: 50 percent lies
  // 44 rows up, at 50, and 100 percent at 6, just under the top border. Negative values give rows
  // below Bottom. The 64-bit product cannot overflow.
  return Bottom - static_cast<int>(std::int64_t(Value) * PlotHeight / 100);
}

// Properties the framework's controls keep protected and the grid does not
// publish.
constexpr const char* kUnpublished[] = {
    "Anchors", "BiDiMode", "Caption", "Color", "Constraints", "DragCursor", "DragKind", "DragMode",
    "Enabled", "Font", "ParentBiDiMode", "ParentColor", "ParentFont", "ParentShowHint", "PopupMenu", "ShowHint",
    "Visible", "OnCanResize", "OnClick", "OnConstrainedResize", "OnContextPopup", "OnDblClick",
    "OnDragDrop", "OnDragOver", "OnEndDock", "OnEndDrag", "OnMouseDown", "OnMouseEnter", "OnMouseLeave",
    "OnMouseMove", "OnMouseUp", "OnResize", "OnStartDock", "OnStartDrag"};

// Clips a canvas to a rectangle while it lives; the region goes with it.
class TClipScope {
public:
  TClipScope(TCanvas* Canvas, const RECT& Rect) : FDC(Canvas->Handle()) {
    // SelectClipRgn works with a copy of the region, so the handle can be deleted right away.
    HRGN Region = ::CreateRectRgn(Rect.left, Rect.top, Rect.right, Rect.bottom);
    ::SelectClipRgn(FDC, Region);
    ::DeleteObject(Region);
  }
  // Selecting no region removes clipping altogether; a clip set before the scope does not come
  // back, so scopes must not be nested on one canvas.
  ~TClipScope() { ::SelectClipRgn(FDC, nullptr); }
  TClipScope(const TClipScope&) = delete;
  TClipScope& operator=(const TClipScope&) = delete;

private:
  HDC FDC;
};

}  // namespace

// ---- TKxGridMarkerLine ----------------------------------------------------------

TKxGridMarkerLine::TKxGridMarkerLine(TCollection* Collection) : TCollectionItem(Collection) {}

void TKxGridMarkerLine::Changed() {
  // The cast also yields null for a line without a collection, and the change then goes
  // unreported.
  if (auto* Lines = dynamic_cast<TKxGridMarkerLines*>(Collection())) Lines->Update(this);
}

void TKxGridMarkerLine::SetColor(TColor Value) {
  // An equal value must return early: Changed ends in InitRepaint, which would wipe the history
  // for nothing.
  if (Value == FColor) return;
  FColor = Value;
  Changed();
}

void TKxGridMarkerLine::SetPosition(std::uint8_t Value) {
  if (Value > 100 || Value == FPosition) return;
  FPosition = Value;
  Changed();
}

void TKxGridMarkerLine::SetThickness(std::uint16_t Value) {
  if (Value == FThickness) return;
  FThickness = Value;
  Changed();
}

void TKxGridMarkerLine::SetStyle(TPenStyle Value) {
  if (Value == FStyle) return;
  FStyle = Value;
  Changed();
}

void TKxGridMarkerLine::Assign(TPersistent* Source) {
  if (!dynamic_cast<TKxGridMarkerLine*>(Source)) return TCollectionItem::Assign(Source);
  AssignPublishedProperties(this, Source);
}

void TKxGridMarkerLine::DeclareProperties(TPropertyList& p) {
  p.Color("Color", &TKxGridMarkerLine::Color, &TKxGridMarkerLine::SetColor);
  p.Integer("Thickness", &TKxGridMarkerLine::Thickness, &TKxGridMarkerLine::SetThickness);
  p.Integer("Position", &TKxGridMarkerLine::Position, &TKxGridMarkerLine::SetPosition);
  p.Enumeration("Style", &TKxGridMarkerLine::Style, &TKxGridMarkerLine::SetStyle);
}

// ---- TKxGridValue -------------------------------------------------------------------

TKxGridValue::TKxGridValue(TCollection* Collection)
    : TCollectionItem(Collection), FValueName(StaticClass()->name) {}

std::string TKxGridValue::GetDisplayName() { return FValueName; }

TKxGrid* TKxGridValue::GetOwnerGrid() {
  // The owner need not be a grid, so callers have to test for nullptr, as Draw and DrawLinePointAt
  // do.
  return Collection() ? dynamic_cast<TKxGrid*>(Collection()->GetOwner()) : nullptr;
}

void TKxGridValue::Changed() {
  if (auto* Values = dynamic_cast<TKxGridValues*>(Collection())) Values->Update(this);
}

void TKxGridValue::SetTopShowLineColor(TColor Value) {
  if (Value == FTopShowLineColor) return;
  FTopShowLineColor = Value;
  Changed();
}

void TKxGridValue::SetBottomShowLineColor(TColor Value) {
  if (Value == FBottomShowLineColor) return;
  FBottomShowLineColor = Value;
  Changed();
}

void TKxGridValue::SetLineThickness(std::uint16_t Value) {
  if (Value == FLineThickness) return;
  FLineThickness = Value;
  Changed();
}

void TKxGridValue::SetBarThickness(std::uint16_t Value) {
  if (Value == FBarThickness) return;
  FBarThickness = Value;
  Changed();
}

void TKxGridValue::SetBarShowLine(bool Value) {
  if (Value == FBarShowLine) return;
  FBarShowLine = Value;
  Changed();
}

void TKxGridValue::Assign(TPersistent* Source) {
  if (!dynamic_cast<TKxGridValue*>(Source)) return TCollectionItem::Assign(Source);
  AssignPublishedProperties(this, Source);
}

TColor TKxGridValue::GetGradientColor(TColor Color1, TColor Color2, int Percent) {
  auto Channel = [Percent](TColor C1, TColor C2, int Shift) {
    const int A = (C1 >> Shift) & 0xFF, B = (C2 >> Shift) & 0xFF;
    // Halfway from blue to red, the red channel is 0 + 255 * 50 / 100 = 127 and the blue one 255 -
    // 127 = 128. The division truncates toward zero in both directions.
    return static_cast<std::uint8_t>(A + (B - A) * std::int64_t(Percent) / 100);
  };
  return static_cast<TColor>(RGB(Channel(Color1, Color2, 0), Channel(Color1, Color2, 8), Channel(Color1, Color2, 16)));
}

TColor TKxGridValue::ColorAtRow(int Y, int Top) const {
  // Row Top gives 100 percent and row Top + FDrawHeight gives 0. FDrawHeight must be set and
  // positive by now; Draw sees to both, and DrawBar puts in its own height. In line mode, with Top
  // 6 and 88 rows, row 50 gives 100 - 50 = 50.
  const int Percent = 100 - static_cast<int>((std::int64_t(Y) - Top) * 100 / FDrawHeight);
  return GetGradientColor(FBottomShowLineColor, FTopShowLineColor, Percent);
}

void TKxGridValue::Draw(TCanvas* Canvas) {
  TKxGrid* Grid = GetOwnerGrid();
  if (!Grid || !Canvas) return;
  const int H = Grid->Height();
  const int TB = Grid->TopBevelHeight(), BB = Grid->BottomBevelHeight();
  // A plot without rows has nothing to map the values to.
  if (Grid->PlotHeight() <= 0 || H - BB - 1 <= 0) return;
  // The cap is written back to the field, while the lower limit below applies to the drawn row
  // alone and leaves the value as it was set.
  if (FDynamicValue > kHighestValue) FDynamicValue = kHighestValue;
  // The LineDDA callback receives just the graph, so the canvas travels in this field; it is
  // cleared at the end because the canvas is borrowed from the grid.
  FDrawCanvas = Canvas;
  {
    // Keeps thick lines and out-of-range values off the borders: with a height of 100 and bevels
    // of 5, rows 6 to 94 can be drawn. The block ends the clip before the next graph or the marker
    // lines are drawn.
    TClipScope Clip(Canvas, RECT{0, TB + 1, Grid->BufferWidth(), H - BB});
    Canvas->Pen()->SetWidth(std::max<int>(FLineThickness, 1));
    FDrawHeight = Grid->PlotHeight();
    const int Y = ValueRow(H - BB - 1, std::max(FDynamicValue, kLowestDrawnValue), FDrawHeight);
    if (FBarShowLine) DrawBarStep(Grid, Y);
    else DrawLineStep(Grid, Y);
    // Kept in bar mode too, and not reset by InitRepaint: after a switch or a cleared picture the
    // next line segment starts at the last value's row.
    FLastY = Y;
  }
  FDrawCanvas = nullptr;
}

namespace {
// LineDDA takes a plain function, so the graph comes in through the data argument.
void GridLineDDAProc(int X, int Y, LPARAM Data) { reinterpret_cast<TKxGridValue*>(Data)->DrawLinePointAt(X, Y); }
}  // namespace

void TKxGridValue::DrawLineStep(TKxGrid* Grid, int Y) {
  const int W = Grid->Width();
  // ScrollHistory has just moved the previous point from column W - 1 to this one, so the new
  // segment joins the old. At width 200 and a delta of 1 it runs from 198 to 199. The visible edge
  // counts here, not the wider buffer's.
  const int X0 = W - 1 - Grid->MoveDelta();
  const int TB = Grid->TopBevelHeight();
  FDrawCanvas->MoveTo(X0, FLastY);
  // A level segment has one colour and needs one LineTo, with the pen width set by Draw. A sloped
  // one changes colour from row to row, so LineDDA hands over its points singly.
  if (FLastY == Y) {
    FDrawCanvas->Pen()->SetColor(ColorAtRow(FLastY, TB + 1));
    FDrawCanvas->LineTo(W - 1, Y);
    return;
  }
  ::LineDDA(X0, FLastY, W - 1, Y, &GridLineDDAProc, reinterpret_cast<LPARAM>(this));
}

void TKxGridValue::DrawLinePointAt(int X, int Y) {
  TKxGrid* Grid = GetOwnerGrid();
  if (!FDrawCanvas || !Grid) return;
  TCanvas* C = FDrawCanvas;
  // Thickness is built up from rows one pixel high below; the wide pen that Draw selected would
  // thicken it a second time.
  C->Pen()->SetWidth(1);
  const TColor Color = ColorAtRow(Y, Grid->TopBevelHeight() + 1);
  C->Pen()->SetColor(Color);
  if (FLineThickness <= 1) {
    C->SetPixels(X, Y, Color);
    return;
  }
  // The point becomes a block that starts T / 2 rows above Y and stretches T pixels to the right
  // from X, so neighbouring points overlap into a closed line.
  const int T = FLineThickness, Half = T / 2;
  for (int Row = Y - Half; Row <= Y - Half + T; ++Row) {
    C->MoveTo(X, Row);
    C->LineTo(X + T, Row);
  }
}

void TKxGridValue::DrawBarStep(TKxGrid* Grid, int Y) {
  // Without a period there are no bars, and the counter rests.
  if (FBarThickness == 0) return;
  // A counter past a shortened period draws at once instead of counting on.
  if (FBarCounter >= FBarThickness) {
    // The counter starts at 1, so with a thickness of 4 three steps count up to 4 and the fourth
    // draws; after the reset to 1 the same four steps follow.
    DrawBar(Grid, Y);
    FBarCounter = 1;
  } else {
    ++FBarCounter;
  }
}

// The bar covers the rows from the bottom of the plot up to the value's
// row, which it leaves free: a bar for V percent is Trunc(V * h / 100) rows
// high, none for 0 %.  It is striped in groups of LineThickness rows.
void TKxGridValue::DrawBar(TKxGrid* Grid, int Y) {
  const int W = Grid->Width(), H = Grid->Height(), BB = Grid->BottomBevelHeight();
  TCanvas* C = FDrawCanvas;
  C->Pen()->SetWidth(1);
  // Bars take their colours on a scale from row 0 of the control, not from the top of the plot, so
  // the height set by Draw is replaced. With height 100 and bevel 5 it is 94, and Draw has already
  // turned away a value below 1.
  FDrawHeight = H - BB - 1;
  const int Stripe = std::max<int>(FLineThickness, 1);
  bool Drawn = true;
  int K = 0;
  // At 50 percent, with Y = 50 and a bottom row of 94, this runs over rows 94 to 51, which are 44
  // rows.
  for (int Row = H - BB - 1; Row > Y; --Row) {
    if (Drawn) {
      C->Pen()->SetColor(ColorAtRow(Row, 0));
      // LineTo leaves out its end point: at width 200 and thickness 4 the bar fills columns 195 to
      // 197, leaving a gap to the next bar when the grid moves one pixel per step.
      C->MoveTo(W - FBarThickness - 1, Row);
      C->LineTo(W - 2, Row);
    }
    // With a LineThickness of 2, rows 94 and 93 are drawn, 92 and 91 left free, and so on upwards.
    // Counting from the bottom keeps the stripes of bars of different heights level.
    if (++K % Stripe == 0) Drawn = !Drawn;
  }
}

void TKxGridValue::DeclareProperties(TPropertyList& p) {
  p.String("ValueName", &TKxGridValue::ValueName, &TKxGridValue::SetValueName);
  p.Integer("DynamicValue", &TKxGridValue::DynamicValue, &TKxGridValue::SetDynamicValue);
  p.Color("BottomShowLineColor", &TKxGridValue::BottomShowLineColor, &TKxGridValue::SetBottomShowLineColor, clBlue);
  p.Color("TopShowLineColor", &TKxGridValue::TopShowLineColor, &TKxGridValue::SetTopShowLineColor, clRed);
  p.Integer("LineThickness", &TKxGridValue::LineThickness, &TKxGridValue::SetLineThickness);
  p.Integer("BarThickness", &TKxGridValue::BarThickness, &TKxGridValue::SetBarThickness);
  p.Boolean("BarShowLine", &TKxGridValue::BarShowLine, &TKxGridValue::SetBarShowLine);
}

// ---- Collections ------------------------------------------------------------------------

template <class TItem>
TItem* TKxGridCollection<TItem>::Add() {
  // The cast holds because the constructor gives the base TItem's class as the class of its items.
  auto* Item = static_cast<TItem*>(TCollection::Add());
  Changed();
  return Item;
}

template <class TItem>
void TKxGridCollection<TItem>::BeginUpdate() {
  TCollection::BeginUpdate();
  // A count of its own beside the base's, which Update tests; nested updates add up.
  ++FUpdateLock;
}

template <class TItem>
void TKxGridCollection<TItem>::EndUpdate() {
  // The base goes first, while the lock still counts: an Update it sends from here does not reach
  // the grid, and the outermost end redraws once with the call below.
  TCollection::EndUpdate();
  // A surplus EndUpdate stops here, so the count cannot turn negative and block later redraws.
  if (FUpdateLock <= 0) return;
  if (--FUpdateLock == 0) Update(nullptr);
}

template <class TItem>
void TKxGridCollection<TItem>::Update(TCollectionItem* Item) {
  TCollection::Update(Item);
  if (FUpdateLock != 0) return;
  // A change to one item redraws the whole grid empty, as the scrolled history cannot be redrawn
  // in the new look. An owner that is not a grid is passed over.
  if (auto* Grid = dynamic_cast<TKxGrid*>(FOwner)) Grid->InitRepaint();
}

// The member templates are defined in this file and not in the header, so other units can link to
// these two instantiations alone; a further item type needs its own line here.
template class TKxGridCollection<TKxGridValue>;
template class TKxGridCollection<TKxGridMarkerLine>;

// ---- TKxGrid ---------------------------------------------------------------------------------

TKxGrid::TKxGrid(TComponent* AOwner)
    : TKxGraphicControl(AOwner),
      FBuffer(new TBitmap()),
      FGraphs(new TKxGridValues(this)),
      FMarkerLines(new TKxGridMarkerLines(this)) {
  SetBounds(Left(), Top(), 200, 100);
  GetScaleWidth();
}

TKxGrid::~TKxGrid() {
  // The buffer goes first: CanDraw tests it, so an Update sent while the collections are being
  // destroyed finds nothing to draw on.
  FBuffer.Reset();
  FGraphs.Reset();
  FMarkerLines.Reset();
}

bool TKxGrid::CanDraw() const {
  return FBuffer && !IsLoading() && !IsDestroying() && Width() > 0 && Height() > 0;
}

int TKxGrid::GetScaleWidth() {
  FScaleWidth = 0;
  if (FShowScale && FBuffer)
    FScaleWidth = FBuffer->Canvas()->TextWidth(std::to_string(FTopScaleValue) + " " + FScaleLabel) + 5;
  return FScaleWidth;
}

void TKxGrid::InitRepaint() {
  if (!CanDraw()) return;
  // The size comes first because BufferWidth may have changed with the cell width or the step, and
  // the scale width must be known before DrawEmptyGrid, which starts its lines there.
  FBuffer->SetSize(BufferWidth(), Height());
  GetScaleWidth();
  TCanvas* C = FBuffer->Canvas();
  C->Brush()->SetStyle(bsSolid);
  C->Brush()->SetColor(FBackGroundColor);
  C->FillRect(Rect(0, 0, BufferWidth(), Height()));
  // The last time step may have left a graph's or a marker line's pen behind, so colour, style and
  // width are all set again.
  C->Pen()->SetColor(FGridLinesColor);
  C->Pen()->SetStyle(psSolid);
  C->Pen()->SetWidth(FGridThickness);
  DrawEmptyGrid(C);
  Invalidate();
}

void TKxGrid::DrawScale(TCanvas* C) {
  const int H = Height(), TB = FTopBevelHeight, BB = FBottomBevelHeight;
  C->MoveTo(FScaleWidth, TB);
  C->LineTo(FScaleWidth, H - BB);
  C->Font()->SetColor(FScaleColor);
  C->TextOut(2, TB, std::to_string(FTopScaleValue) + " " + FScaleLabel);
  C->TextOut(2, H - BB - 10, std::to_string(FBottomScaleValue) + " " + FScaleLabel);
  if (FEnableMiddleValue) {
    // The middle of the scale, whatever its bottom.
    const auto Middle = FBottomScaleValue + (std::int64_t(FTopScaleValue) - FBottomScaleValue) / 2;
    // Just the text is derived from the scale; with bevels of 5 and a height of 100 it stands at y
    // = 45.
    C->TextOut(2, (H - BB - TB) / 2, std::to_string(Middle) + " " + FScaleLabel);
  }
}

void TKxGrid::DrawEmptyGrid(TCanvas* C) {
  const int W = Width(), H = Height(), BW = BufferWidth(), TB = FTopBevelHeight, BB = FBottomBevelHeight;
  C->MoveTo(FScaleWidth, TB);
  C->LineTo(W, TB);
  C->MoveTo(FScaleWidth, H - BB);
  C->LineTo(W, H - BB);
  if (FShowScale) DrawScale(C);
  // With a height of 100, bevels of 5 and cells of 15 the lines run from y = 5 to 95, the last on
  // the bottom border. They extend to the end of the buffer, so the hidden strip is ready to
  // scroll in.
  for (int I = 0; I <= (H - TB - BB) / FGridHeight; ++I) {
    C->MoveTo(FScaleWidth, TB + I * FGridHeight);
    C->LineTo(BW, TB + I * FGridHeight);
  }
  for (int I = 0; I <= (BW - FScaleWidth) / FGridWidth + 1; ++I) {
    C->MoveTo(FScaleWidth + I * FGridWidth, TB);
    C->LineTo(FScaleWidth + I * FGridWidth, H - BB);
  }
  // One cell short of the last line that fits. In a buffer of 250 with a scale of 40 and cells of
  // 15 that line is at 250, just outside the bitmap; 235 is stored, and the first step moves it to
  // 234 and draws the line at 249.
  FLastGridX = ((BW - FScaleWidth) / FGridWidth) * FGridWidth + FScaleWidth - FGridWidth;
}

void TKxGrid::RepaintGrid() {
  if (!CanDraw() || IsDesigning()) return;
  // Scrolling has to come before drawing: it frees the columns of the new strip and puts the
  // graphs' last points where DrawLineStep picks them up.
  ScrollHistory();
  DrawNewStrip();
  Invalidate();
}

void TKxGrid::ScrollHistory() {
  const int BW = BufferWidth(), H = Height();
  // The scale and the line beside it stay in place; the history scrolls out just to the right of
  // them.
  const int Left = FScaleWidth + FGridThickness;
  TCanvas* C = FBuffer->Canvas();
  C->SetCopyMode(cmSrcCopy);
  // With a buffer of 250, a step of 1 and a Left of 41, columns 42 to 249 move to 41 to 248. The
  // top and bottom pixel rows are not moved.
  C->CopyRect(Rect(Left, 1, BW - FMoveDelta, H - 1), C, Rect(Left + FMoveDelta, 1, BW, H - 1));
}

void TKxGrid::DrawNewStrip() {
  const int BW = BufferWidth(), H = Height();
  TCanvas* C = FBuffer->Canvas();
  C->Brush()->SetStyle(bsSolid);
  C->Brush()->SetColor(FBackGroundColor);
  // After the copy these columns still hold their old pixels, which would show as doubled grid
  // lines.
  C->FillRect(Rect(BW - FMoveDelta, 1, BW, H - 1));
  C->Pen()->SetStyle(psSolid);
  C->Pen()->SetWidth(FGridThickness);
  C->Pen()->SetColor(FGridLinesColor);
  DrawNewGridLines(C);
  // Later graphs cover earlier ones, and the marker lines go over them all. Draw sets the pen's
  // width and colour but relies on the solid style set above.
  for (int I = 0; I < FGraphs->Count(); ++I) FGraphs->Items(I)->Draw(C);
  DrawMarkerLines(C);
}

void TKxGrid::DrawNewGridLines(TCanvas* C) {
  const int W = Width(), H = Height(), BW = BufferWidth(), TB = FTopBevelHeight, BB = FBottomBevelHeight;
  // A line placed exactly at BW fell outside the bitmap, whose last column is BW - 1. The scroll
  // could not bring it in, so it is drawn now, one step further left.
  if (FLastGridX == BW) {
    C->MoveTo(FLastGridX - FMoveDelta, TB);
    C->LineTo(FLastGridX - FMoveDelta, H - BB);
  }
  FLastGridX -= FMoveDelta;
  // Where the horizontal lines are continued from. It must lie right of the visible width, or they
  // would be painted over the graphs' history; the size of the extra strip provides for that.
  const int X0 = FLastGridX;
  // Draws each line that now fits. From 234 in a buffer of 250 with cells of 15 it draws at 249
  // and stops; the next steps draw none until a whole cell is free again. A cell width of 0 would
  // never end this loop.
  while (BW - FLastGridX >= FGridWidth) {
    C->MoveTo(FLastGridX + FGridWidth, TB);
    C->LineTo(FLastGridX + FGridWidth, H - BB);
    FLastGridX += FGridWidth;
  }
  C->MoveTo(W, TB);
  C->LineTo(BW, TB);
  // The first line goes on from where the top border ended.
  for (int I = 0; I <= (H - TB - BB) / FGridHeight; ++I) {
    if (I > 0) C->MoveTo(X0, TB + I * FGridHeight);
    C->LineTo(FExtraWidth + X0, TB + I * FGridHeight);
  }
  C->MoveTo(FScaleWidth, H - BB);
  C->LineTo(BW, H - BB);
}

void TKxGrid::DrawMarkerLines(TCanvas* C) {
  const int H = Height(), BW = BufferWidth();
  for (int I = 0; I < FMarkerLines->Count(); ++I) {
    TKxGridMarkerLine* Line = FMarkerLines->Items(I);
    C->Pen()->SetWidth(Line->Thickness());
    C->Pen()->SetColor(Line->Color());
    C->Pen()->SetStyle(Line->Style());
    // At a height of 100, bevels of 5 and a grid thickness of 1, position 50 gives 100 - 5 - 1 -
    // 44 = 50, the row of a graph at 50 percent.
    const int Y = H - FBottomBevelHeight - FGridThickness -
                  static_cast<int>(std::int64_t(Line->Position()) * PlotHeight() / 100);
    C->MoveTo(FScaleWidth + FGridThickness, Y);
    C->LineTo(BW, Y);
  }
  C->Pen()->SetStyle(psSolid);
}

void TKxGrid::Loaded() {
  TKxGraphicControl::Loaded();
  // While loading, CanDraw turns away the InitRepaint calls of the setters; this one draws the
  // picture once from the loaded properties.
  InitRepaint();
}

// The buffer is wider than the control, so the strip drawn ahead falls beyond the right edge.
void TKxGrid::Paint() { Canvas()->Draw(0, 0, FBuffer.Get()); }

void TKxGrid::Resize() {
  TKxGraphicControl::Resize();
  if (!FBuffer) return;
  // A provisional size, with negative results raised to 0; InitRepaint sets the real width unless
  // CanDraw refuses.
  FBuffer->SetSize(std::max(Width() + 20, 0), std::max(Height(), 0));
  InitRepaint();
}

void TKxGrid::Dispatch(TMessage& Message) {
  if (Message.Msg == WM_ERASEBKGND) return;  // Paint covers everything
  TKxGraphicControl::Dispatch(Message);
}

// Has to run before InitRepaint, which sizes the buffer by it. A step of 4 and cells of 15 give 4
// + 20 + 30 = 54.
void TKxGrid::UpdateExtraWidth() { FExtraWidth = ExtraWidthFor(FMoveDelta, FGridWidth); }

// ---- Properties ---------------------------------------------------------------------------------

void TKxGrid::SetMoveDelta(std::uint16_t Value) {
  // Raised before the comparison, so that 0 on a grid already moving by 1 keeps the history.
  Value = std::max<std::uint16_t>(Value, 1);
  if (Value == FMoveDelta) return;
  FMoveDelta = Value;
  UpdateExtraWidth();
  InitRepaint();
}

void TKxGrid::SetBackGroundColor(TColor Value) {
  // Not compared with the old value, unlike the setters of the graphs and marker lines: setting
  // the same colour again clears the history too.
  FBackGroundColor = Value;
  InitRepaint();
}

void TKxGrid::SetGridLinesColor(TColor Value) {
  FGridLinesColor = Value;
  InitRepaint();
}

void TKxGrid::SetScaleColor(TColor Value) {
  FScaleColor = Value;
  InitRepaint();
}

void TKxGrid::SetTypeScale(TTypeScale Value) {
  FTypeScale = Value;
  if (Value == TS_Percent) {
    // The fields are written directly, so one redraw serves all three. TS_Numeric leaves the
    // numbers and the label as they are.
    FTopScaleValue = 100;
    FBottomScaleValue = 0;
    FScaleLabel = "%";
  }
  InitRepaint();
}

void TKxGrid::SetScaleLabel(const std::string& Value) {
  FScaleLabel = Value;
  // Setting "%" does not switch back to TS_Percent; that goes through SetTypeScale.
  if (Value != "%") FTypeScale = TS_Numeric;
  InitRepaint();
}

void TKxGrid::SetBottomScaleValue(int Value) {
  // The scale values change the labels and nothing else: graphs are placed by DynamicValue as a
  // percentage of the plot, so an application with other units has to convert.
  FBottomScaleValue = Value;
  InitRepaint();
}

void TKxGrid::SetTopScaleValue(int Value) {
  FTopScaleValue = Value;
  InitRepaint();
}

void TKxGrid::SetGridHeight(int Value) {
  // A spacing below one would divide by zero or never end the lines.
  FGridHeight = std::max(Value, 1);
  InitRepaint();
}

void TKxGrid::SetGridWidth(int Value) {
  FGridWidth = std::max(Value, 1);
  // The strip drawn ahead must hold two cells, or the new lines would reach
  // into the visible history.
  UpdateExtraWidth();
  InitRepaint();
}

void TKxGrid::SetTopBevelHeight(int Value) {
  // Not limited: bevels that leave no plot rows, such as 60 and 40 at a height of 100, make Draw
  // return without drawing the graphs.
  FTopBevelHeight = Value;
  InitRepaint();
}

void TKxGrid::SetBottomBevelHeight(int Value) {
  FBottomBevelHeight = Value;
  InitRepaint();
}

void TKxGrid::SetGridThickness(int Value) {
  // Also moves the left edge of the scrolled area and lifts the marker lines, which both count the
  // thickness in.
  FGridThickness = Value;
  InitRepaint();
}

void TKxGrid::SetShowScale(bool Value) {
  FShowScale = Value;
  InitRepaint();
}

void TKxGrid::SetEnableMiddleValue(bool Value) {
  FEnableMiddleValue = Value;
  InitRepaint();
}

void TKxGrid::SetGraphs(TKxGridValues* Value) { FGraphs->Assign(Value); }

void TKxGrid::SetMarkerLines(TKxGridMarkerLines* Value) { FMarkerLines->Assign(Value); }

void TKxGrid::DeclareProperties(TPropertyList& p) {
  for (const char* Name : kUnpublished) p.Hide(Name);
  p.Integer("MoveDelta", &TKxGrid::MoveDelta, &TKxGrid::SetMoveDelta);
  p.Color("BackGroundColor", &TKxGrid::BackGroundColor, &TKxGrid::SetBackGroundColor);
  p.Color("GridLinesColor", &TKxGrid::GridLinesColor, &TKxGrid::SetGridLinesColor);
  p.Color("ScaleColor", &TKxGrid::ScaleColor, &TKxGrid::SetScaleColor);
  p.Enumeration("TypeScale", &TKxGrid::TypeScale, &TKxGrid::SetTypeScale);
  p.String("ScaleLabel", &TKxGrid::ScaleLabel, &TKxGrid::SetScaleLabel);
  p.Integer("BottomScaleValue", &TKxGrid::BottomScaleValue, &TKxGrid::SetBottomScaleValue);
  p.Integer("TopScaleValue", &TKxGrid::TopScaleValue, &TKxGrid::SetTopScaleValue);
  p.Integer("GridHeight", &TKxGrid::GridHeight, &TKxGrid::SetGridHeight);
  p.Integer("GridWidth", &TKxGrid::GridWidth, &TKxGrid::SetGridWidth);
  p.Integer("TopBevelHeight", &TKxGrid::TopBevelHeight, &TKxGrid::SetTopBevelHeight);
  p.Integer("BottomBevelHeight", &TKxGrid::BottomBevelHeight, &TKxGrid::SetBottomBevelHeight);
  p.Integer("GridThickness", &TKxGrid::GridThickness, &TKxGrid::SetGridThickness);
  p.Boolean("ShowScale", &TKxGrid::ShowScale, &TKxGrid::SetShowScale);
  p.Boolean("EnableMiddleValue", &TKxGrid::EnableMiddleValue, &TKxGrid::SetEnableMiddleValue);
  p.Collection("Graphs", &TKxGrid::Graphs, &TKxGrid::SetGraphs);
  p.Collection("MarkerLines", &TKxGrid::MarkerLines, &TKxGrid::SetMarkerLines);
}

namespace {

void RegisterGridClasses() {
  RegisterClasses({TKxGrid::StaticClass(), TKxGridValue::StaticClass(), TKxGridMarkerLine::StaticClass(),
                   TKxGridValues::StaticClass(), TKxGridMarkerLines::StaticClass()});
}

void UnregisterGridClasses() {
  // Names the same five classes as the registration above; a class added to one list belongs in
  // the other as well.
  for (TClass Class : {TKxGrid::StaticClass(), TKxGridValue::StaticClass(), TKxGridMarkerLine::StaticClass(),
                       TKxGridValues::StaticClass(), TKxGridMarkerLines::StaticClass()})
    UnRegisterClass(Class);
}

}  // namespace

KX_UNIT(KxGrid, RegisterGridClasses, UnregisterGridClasses, "KxCommon");
