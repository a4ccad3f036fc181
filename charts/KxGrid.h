// KxGrid: a windowless scrolling history chart, as used for processor or
// memory load.  A grid of lines on a coloured background, an optional value
// scale at the left, any number of graphs and horizontal marker lines.
//
// The application sets each graph's DynamicValue (a percentage) and calls
// RepaintGrid: each call is one time step, in which the picture scrolls
// MoveDelta pixels to the left and every graph adds a segment (line mode)
// or, every BarThickness steps, a bar (bar mode) at the right edge.  The
// picture lives in an off-screen bitmap wider than the control, where the
// grid lines of the coming steps are drawn ahead; Paint only copies it.
// Any property change (but DynamicValue) clears the history.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/KxCommon.h"
#include "vcl/classes/Ownership.h"
#include "vcl/graphics/Bitmap.h"

class TKxGrid;

enum TTypeScale { TS_Numeric, TS_Percent };
KX_ENUM_TYPE(TTypeScale, "TS_Numeric", "TS_Percent");

// ---- Marker lines ------------------------------------------------------------

// A horizontal line across the plot at a percentage of its height.
class TKxGridMarkerLine : public TCollectionItem {
  KX_CLASS(TKxGridMarkerLine, TCollectionItem)
public:
  explicit TKxGridMarkerLine(TCollection* Collection);
  static void DeclareProperties(TPropertyList& p);

  // Each setter stores a differing value and calls Changed.
  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  // Percent of the plot height from its bottom; values above 100 are
  // ignored.
  std::uint8_t Position() const { return FPosition; }
  void SetPosition(std::uint8_t Value);
  std::uint16_t Thickness() const { return FThickness; }
  void SetThickness(std::uint16_t Value);
  TPenStyle Style() const { return FStyle; }
  void SetStyle(TPenStyle Value);

  // Tells the collection (and so the grid) that the line changed.
  virtual void Changed();
  void Assign(TPersistent* Source) override;

protected:
  ~TKxGridMarkerLine() override = default;

private:
  TColor FColor = clMaroon;
  std::uint8_t FPosition = 50;
  std::uint16_t FThickness = 1;
  TPenStyle FStyle = psSolid;
};

// ---- Graphs --------------------------------------------------------------------

// One graph: its current value, its colours from the bottom of the plot to
// the top, and how it draws a time step.
class TKxGridValue : public TCollectionItem {
  KX_CLASS(TKxGridValue, TCollectionItem)
public:
  explicit TKxGridValue(TCollection* Collection);
  static void DeclareProperties(TPropertyList& p);

  std::string GetDisplayName() override;
  // The grid that owns the collection, or nullptr.
  virtual TKxGrid* GetOwnerGrid();
  // Tells the collection (and so the grid) that the graph changed.
  virtual void Changed();
  void Assign(TPersistent* Source) override;

  // Draws this graph's part of one time step at the right edge of the
  // grid's picture on Canvas (the grid's buffer).
  void Draw(TCanvas* Canvas);
  // One point of a sloped segment, LineThickness wide, in the colour of
  // its height.  Only while Draw runs.
  void DrawLinePointAt(int X, int Y);
  // Per channel Color1 + (Color2 - Color1) * Percent div 100, kept to the
  // low byte: Percent 0 gives Color1, 100 gives Color2.
  static TColor GetGradientColor(TColor Color1, TColor Color2, int Percent);

  // ---- Properties ----
  const std::string& ValueName() const { return FValueName; }
  void SetValueName(const std::string& Value) { FValueName = Value; }
  // The value in percent: set it before each RepaintGrid.  Above 100 it
  // draws (and becomes) 100; below 0 it draws under the plot.
  int DynamicValue() const { return FDynamicValue; }
  void SetDynamicValue(int Value) { FDynamicValue = Value; }
  // These store a differing value and call Changed.
  TColor TopShowLineColor() const { return FTopShowLineColor; }
  void SetTopShowLineColor(TColor Value);
  TColor BottomShowLineColor() const { return FBottomShowLineColor; }
  void SetBottomShowLineColor(TColor Value);
  // Line width, and the height of a stripe in bar mode; 0 counts as 1.
  std::uint16_t LineThickness() const { return FLineThickness; }
  void SetLineThickness(std::uint16_t Value);
  // Ticks from one bar to the next; the bars are one pixel narrower.  0
  // draws no bars.
  std::uint16_t BarThickness() const { return FBarThickness; }
  void SetBarThickness(std::uint16_t Value);
  bool BarShowLine() const { return FBarShowLine; }
  void SetBarShowLine(bool Value);

  // The y of the previous point and the ticks since the last bar.
  int LastY() const { return FLastY; }
  int BarCounter() const { return FBarCounter; }

protected:
  ~TKxGridValue() override = default;

private:
  void DrawLineStep(TKxGrid* Grid, int Y);
  void DrawBarStep(TKxGrid* Grid, int Y);
  void DrawBar(TKxGrid* Grid, int Y);
  // The line colour at row Y of a plot DrawHeight rows high.
  TColor ColorAtRow(int Y, int Top) const;

  std::string FValueName;
  TColor FTopShowLineColor = clRed;
  TColor FBottomShowLineColor = clBlue;
  int FDynamicValue = 0;
  std::uint16_t FLineThickness = 1;
  int FLastY = 0;
  int FBarCounter = 1;
  std::uint16_t FBarThickness = 4;
  bool FBarShowLine = false;
  TCanvas* FDrawCanvas = nullptr;
  int FDrawHeight = 0;
};

// ---- Collections ------------------------------------------------------------------

// The graphs or marker lines of a grid.  Every change but a graph's value
// redraws the grid empty, once per outermost BeginUpdate/EndUpdate.
template <class TItem>
class TKxGridCollection : public TCollection {
public:
  explicit TKxGridCollection(TPersistent* AOwner) : TCollection(TItem::StaticClass()), FOwner(AOwner) {}

  TItem* Add();
  TItem* Items(int Index) const { return static_cast<TItem*>(TCollection::Items(Index)); }
  TItem* operator[](int Index) const { return Items(Index); }
  void BeginUpdate() override;
  void EndUpdate() override;
  int UpdateLock() const { return FUpdateLock; }
  TPersistent* GetOwner() override { return FOwner; }
  // After a change: the grid's InitRepaint unless an update is running.
  void Update(TCollectionItem* Item) override;

protected:
  ~TKxGridCollection() override = default;

private:
  TPersistent* FOwner;
  int FUpdateLock = 0;
};

class TKxGridValues : public TKxGridCollection<TKxGridValue> {
  KX_CLASS(TKxGridValues, TCollection)
public:
  explicit TKxGridValues(TPersistent* AOwner) : TKxGridCollection(AOwner) {}

protected:
  ~TKxGridValues() override = default;
};

class TKxGridMarkerLines : public TKxGridCollection<TKxGridMarkerLine> {
  KX_CLASS(TKxGridMarkerLines, TCollection)
public:
  explicit TKxGridMarkerLines(TPersistent* AOwner) : TKxGridCollection(AOwner) {}

protected:
  ~TKxGridMarkerLines() override = default;
};

// ---- The grid -------------------------------------------------------------------------

class TKxGrid : public TKxGraphicControl {
  KX_CLASS(TKxGrid, TKxGraphicControl)
public:
  explicit TKxGrid(TComponent* AOwner);
  static void DeclareProperties(TPropertyList& p);

  // Redraws the empty grid: the history is gone.
  void InitRepaint();
  // One time step: scrolls the picture and draws every graph's new part
  // and the marker lines.  Nothing at design time.
  void RepaintGrid();
  // The width of the scale at the left (0 without it); computes it anew.
  int GetScaleWidth();

  // ---- Properties: unless noted, each setter stores and calls InitRepaint ----
  // Pixels scrolled per step, at least 1.  Only a new value clears.
  std::uint16_t MoveDelta() const { return FMoveDelta; }
  void SetMoveDelta(std::uint16_t Value);
  TColor BackGroundColor() const { return FBackGroundColor; }
  void SetBackGroundColor(TColor Value);
  TColor GridLinesColor() const { return FGridLinesColor; }
  void SetGridLinesColor(TColor Value);
  TColor ScaleColor() const { return FScaleColor; }
  void SetScaleColor(TColor Value);
  // TS_Percent also sets the scale to 0..100 "%".
  TTypeScale TypeScale() const { return FTypeScale; }
  void SetTypeScale(TTypeScale Value);
  // A label other than "%" makes the scale TS_Numeric.
  const std::string& ScaleLabel() const { return FScaleLabel; }
  void SetScaleLabel(const std::string& Value);
  int BottomScaleValue() const { return FBottomScaleValue; }
  void SetBottomScaleValue(int Value);
  int TopScaleValue() const { return FTopScaleValue; }
  void SetTopScaleValue(int Value);
  // Pixels between the grid lines, at least 1.
  int GridHeight() const { return FGridHeight; }
  void SetGridHeight(int Value);
  int GridWidth() const { return FGridWidth; }
  void SetGridWidth(int Value);
  // The y of the top border, and the distance of the bottom border from
  // the bottom.
  int TopBevelHeight() const { return FTopBevelHeight; }
  void SetTopBevelHeight(int Value);
  int BottomBevelHeight() const { return FBottomBevelHeight; }
  void SetBottomBevelHeight(int Value);
  // Pen width of the grid lines.
  int GridThickness() const { return FGridThickness; }
  void SetGridThickness(int Value);
  bool ShowScale() const { return FShowScale; }
  void SetShowScale(bool Value);
  // A third scale label in the middle, showing the middle of the scale.
  bool EnableMiddleValue() const { return FEnableMiddleValue; }
  void SetEnableMiddleValue(bool Value);
  // Setting copies the given collection into the grid's own.
  TKxGridValues* Graphs() const { return FGraphs.Get(); }
  void SetGraphs(TKxGridValues* Value);
  TKxGridMarkerLines* MarkerLines() const { return FMarkerLines.Get(); }
  void SetMarkerLines(TKxGridMarkerLines* Value);

  // ---- The geometry the graphs draw in ----
  // The buffer width: the control's width and the strip drawn ahead.
  int BufferWidth() const { return Width() + FExtraWidth; }
  int ExtraWidth() const { return FExtraWidth; }
  // The plot height: the rows between the borders, less two.
  int PlotHeight() const { return Height() - FTopBevelHeight - FBottomBevelHeight - 2; }

  void Dispatch(TMessage& Message) override;

protected:
  ~TKxGrid() override;
  void Loaded() override;
  void Paint() override;
  void Resize() override;
  // The two halves of a time step: the picture moves left, then the new
  // strip, the graphs and the marker lines are drawn.
  void ScrollHistory();
  void DrawNewStrip();

private:
  bool CanDraw() const;
  void DrawScale(TCanvas* Canvas);
  void DrawEmptyGrid(TCanvas* Canvas);
  void DrawNewGridLines(TCanvas* Canvas);
  void DrawMarkerLines(TCanvas* Canvas);
  void UpdateExtraWidth();

  TColor FBackGroundColor = clBlack;
  TColor FGridLinesColor = clGreen;
  TColor FScaleColor = clGreen;
  bool FShowScale = true;
  TTypeScale FTypeScale = TS_Percent;
  std::string FScaleLabel = "%";
  int FBottomScaleValue = 0;
  int FTopScaleValue = 100;
  int FGridHeight = 15;
  int FGridWidth = 15;
  int FTopBevelHeight = 5;
  int FBottomBevelHeight = 5;
  int FGridThickness = 1;
  bool FEnableMiddleValue = false;
  TOwned<TBitmap> FBuffer;
  int FScaleWidth = 0;
  TOwned<TKxGridValues> FGraphs;
  TOwned<TKxGridMarkerLines> FMarkerLines;
  std::uint16_t FMoveDelta = 1;
  int FLastGridX = 0;
  int FExtraWidth = 50;
};
