// KxPie: a windowless 3D pie chart.
//
// The chart shows its sections (Values) as slices of a flattened ellipse
// with a body of PieHeight pixels, a translucent elliptic shadow, captions on
// the slices and a legend beside the pie, and reports the section under the
// mouse through its own events.  It renders into an off-screen bitmap
// whenever its data or a property changes and copies that bitmap on paint;
// a transparent pie renders over its parent on every paint.
//
// Angles are degrees: 0 points right of the centre and angles grow
// clockwise on the screen (90 points down).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "foundation/KxColorUtils.h"
#include "foundation/KxCommon.h"
#include "vcl/classes/Ownership.h"
#include "vcl/graphics/Bitmap.h"

class TKxCustomPie;
class TKxPieValue;

enum TKxPieTextType { ctNone, ctPercent, ctValue, ctCaption };
enum TKxPieLegendPosition { lpTop, lpLeft, lpRight, lpBottom };
KX_ENUM_TYPE(TKxPieTextType, "ctNone", "ctPercent", "ctValue", "ctCaption");
KX_ENUM_TYPE(TKxPieLegendPosition, "lpTop", "lpLeft", "lpRight", "lpBottom");

using TKxPieSectionMouseOverEvent =
    std::function<void(TObject* Sender, TShiftState Shift, int X, int Y, TKxPieValue* Section)>;
using TKxPieSectionMouseEnterLeaveEvent = std::function<void(TObject* Sender, TKxPieValue* Section)>;
using TKxPieSectionMouseClickEvent =
    std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y, TKxPieValue* Section)>;

// The colours a new section picks from at random (TColor, $BBGGRR).
extern const TColor DefaultValueColors[16];

// ---- TKxPieValue -----------------------------------------------------------

// One section.  Its absolute Value sets the slice size.  The geometry step
// writes EndAngle and the rim point (EndX, EndY); the region step its hit
// region, which the section owns.
class TKxPieValue : public TCollectionItem {
  KX_CLASS(TKxPieValue, TCollectionItem)
public:
  explicit TKxPieValue(TCollection* Collection);
  static void DeclareProperties(TPropertyList& p);

  double Value() const { return FValue; }
  // Raises EInvalidOp for a value that is not finite, and EOverflow when the
  // sum of the pie's values would no longer be finite; nothing changes then.
  void SetValue(double AValue);
  TColor Color() const { return FColor; }
  void SetColor(TColor AValue);
  const std::string& Legend() const { return FLegend; }
  void SetLegend(const std::string& AValue);
  bool ShowLegend() const { return FShowLegend; }
  void SetShowLegend(bool AValue);
  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& AValue);

  // A legend entry: ShowLegend with a text.
  bool HasLegendEntry() const { return FShowLegend && !FLegend.empty(); }

  double EndAngle() const { return FEndAngle; }
  double EndX() const { return FEndX; }
  double EndY() const { return FEndY; }
  // The hit region, built on demand after a rendering.
  HRGN Region() const;

  // Caption, or the class name when there is none.
  std::string GetDisplayName() override;
  // Copies Value, Color, Legend, ShowLegend and Caption of another section.
  void Assign(TPersistent* Source) override;
  // Tells the collection (which re-renders its pie).
  virtual void Changed();

protected:
  ~TKxPieValue() override;

private:
  friend class TKxCustomPie;
  double FValue = 10.0;
  TColor FColor;
  std::string FLegend;
  bool FShowLegend = false;
  std::string FCaption;
  double FEndAngle = 0;
  double FEndX = 0;
  double FEndY = 0;
  HRGN FRegion = nullptr;
};

// ---- TKxPieValues ----------------------------------------------------------

// The sections of a pie.  Every change re-renders the owning pie unless an
// update is in progress; the outermost EndUpdate renders once.
class TKxPieValues : public TCollection {
  KX_CLASS(TKxPieValues, TCollection)
public:
  // Owner: the pie, or null for a collection that never renders.
  explicit TKxPieValues(TPersistent* Owner);

  TKxPieValue* Add();
  TKxPieValue* Items(int Index) const;
  void BeginUpdate() override;
  void EndUpdate() override;
  int UpdateLock() const { return FUpdateLock; }
  TPersistent* GetOwner() override { return FOwner; }
  // Copies the sections of another TKxPieValues.  A source that cannot be
  // copied raises before anything changes.
  void Assign(TPersistent* Source) override;

protected:
  ~TKxPieValues() override = default;
  void Update(TCollectionItem* Item) override;
  void Notify(TCollectionItem* Item, TCollectionNotification Action) override;

private:
  friend class TKxPieValue;
  // A section tells its collection when its constructor is done: a change
  // reported while a section is still being built must not render it.
  void SectionConstructed(TKxPieValue* Section);

  TPersistent* FOwner;
  int FUpdateLock = 0;
  TKxPieValue* FUnfinished = nullptr;
  TKxPieValue* FLastConstructed = nullptr;
};

// ---- TKxPieShadow, TKxPieText ----------------------------------------------

// The shadow under the pie: offset by Distance pixels towards Angle, drawn
// in Color with opacity Alpha.
class TKxPieShadow : public TPersistent {
  KX_CLASS(TKxPieShadow, TPersistent)
public:
  explicit TKxPieShadow(TKxCustomPie* Pie);
  static void DeclareProperties(TPropertyList& p);

  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  TAngle Angle() const { return FAngle; }
  void SetAngle(TAngle Value);
  std::uint16_t Distance() const { return FDistance; }
  void SetDistance(std::uint16_t Value);
  std::uint8_t Alpha() const { return FAlpha; }
  void SetAlpha(std::uint8_t Value);

  // Member-wise copy of another shadow, one re-render.
  void Assign(TPersistent* Source) override;
  virtual void Changed();

protected:
  ~TKxPieShadow() override = default;

private:
  TKxCustomPie* FPie;
  TColor FColor = 0;
  TAngle FAngle = 45;
  std::uint16_t FDistance = 10;
  std::uint8_t FAlpha = 50;
};

// What the slice captions show, and the rectangle behind them.
class TKxPieText : public TPersistent {
  KX_CLASS(TKxPieText, TPersistent)
public:
  explicit TKxPieText(TKxCustomPie* Pie);
  static void DeclareProperties(TPropertyList& p);

  TKxPieTextType TextType() const { return FTextType; }
  void SetTextType(TKxPieTextType Value);
  bool TextFrame() const { return FTextFrame; }
  void SetTextFrame(bool Value);
  TColor TextFrameColor() const { return FTextFrameColor; }
  void SetTextFrameColor(TColor Value);

  // Member-wise copy of another text setting, one re-render.
  void Assign(TPersistent* Source) override;

protected:
  ~TKxPieText() override = default;

private:
  void Changed();
  TKxCustomPie* FPie;
  TKxPieTextType FTextType = ctCaption;
  bool FTextFrame = false;
  TColor FTextFrameColor = clInfoBk;
};

// ---- Angle and region helpers ------------------------------------------------

// The angle brought into 0..360 (360 stays 360).
double ReduceAngle(double Angle);
// The clockwise arc from StartAngle to EndAngle, 0..360.
double ArcAngleLength(double StartAngle, double EndAngle);
// The union of Accumulated and Added (Added alone when Accumulated is 0);
// whatever is not returned is deleted, also when the union fails.
HRGN CombineRegions(HRGN Accumulated, HRGN Added);
HRGN CreateEllipseRegion(int Left, int Top, int Right, int Bottom);
// The rectangle spanned by the two points (empty for a line).
HRGN CreateLineRegion(int X1, int Y1, int X2, int Y2);
// A 1 x H bitmap, a gradient from C1 (top) to C2 (bottom).
TBitmap* CreateMarkerBitmap(TColor C1, TColor C2, int H);

// The tiles of a supersampled rendering, in output pixels: TileWidth x
// TileHeight, the last column LastWidth and the last row LastHeight wide
// and high.
struct TKxPieTileGrid {
  int TileWidth = 0, TileHeight = 0;
  int Columns = 0, Rows = 0;
  int LastWidth = 0, LastHeight = 0;
};
TKxPieTileGrid KxPieTileGrid(int Width, int Height, int Factor);

// ---- TKxCustomPie ------------------------------------------------------------

class TKxCustomPie : public TKxGraphicControl {
  KX_CLASS(TKxCustomPie, TKxGraphicControl)
public:
  explicit TKxCustomPie(TComponent* AOwner);

  // ---- Data and settings ----
  TKxPieValues* Values() const { return FValues; }
  void SetValues(TKxPieValues* Value) { FValues->Assign(Value); }
  TKxPieShadow* PieShadow() const { return FPieShadow; }
  void SetPieShadow(TKxPieShadow* Value) { FPieShadow->Assign(Value); }
  TKxPieText* PieText() const { return FPieText; }
  void SetPieText(TKxPieText* Value) { FPieText->Assign(Value); }

  std::uint16_t PieBorderOffset() const { return FPieBorderOffset; }
  // Stores at most Width / 4.
  void SetPieBorderOffset(std::uint16_t Value);
  TAngle PieZAngle() const { return FPieZAngle; }
  void SetPieZAngle(TAngle Value);
  std::uint16_t PieHeight() const { return FPieHeight; }
  void SetPieHeight(std::uint16_t Value);
  TColor PieLineColor() const { return FPieLineColor; }
  void SetPieLineColor(TColor Value);
  std::uint8_t PieLineWidth() const { return FPieLineWidth; }
  void SetPieLineWidth(std::uint8_t Value);
  bool ShowLegend() const { return FShowLegend; }
  void SetShowLegend(bool Value);
  TKxSmoothingMode Quality() const { return FQuality; }
  void SetQuality(TKxSmoothingMode Value);
  TAngle PieStartAngle() const { return FPieStartAngle; }
  void SetPieStartAngle(TAngle Value);
  TEdgeColorType PieEdgeColor() const { return FPieEdgeColor; }
  void SetPieEdgeColor(TEdgeColorType Value);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool Value);
  TKxPieLegendPosition PieLegendPosition() const { return FPieLegendPosition; }
  void SetPieLegendPosition(TKxPieLegendPosition Value);

  TKxPieSectionMouseOverEvent OnSectorMouseOver;
  TKxPieSectionMouseClickEvent OnSectorMouseUp;
  TKxPieSectionMouseClickEvent OnSectorMouseDown;
  TKxPieSectionMouseEnterLeaveEvent OnSectorMouseEnter;
  TKxPieSectionMouseEnterLeaveEvent OnSectorMouseLeave;

  // ---- Rendering ----
  // Renders into the buffer and invalidates.
  void InitAndRepaint();
  // Geometry for the client rectangle at scale 1, then (Repaint) the
  // rendering into the buffer, then the hit regions.
  void InitPieData(bool Repaint);
  // Geometry for Rect at the given scale.
  void InitPieData(const TRect& Rect, std::uint8_t AScale);
  // The sample sections at design time while Values is empty, else Values.
  TKxPieValues* GetDrawingValues() const;
  // The section whose hit region holds the point; null when none.
  TKxPieValue* GetValueAtXY(int X, int Y) const;
  // The tilt used for flattening and depth, in radians (0..pi/2).
  double CalcZAngle() const;

  // ---- Geometry of the last step ----
  TRect PieRect() const { return FPieRect; }
  double Radius() const { return FRadius; }
  double Depth() const { return FDepth; }
  double CenterX() const { return FCenterX; }
  double CenterY() const { return FCenterY; }
  double Squash() const { return FSquash; }
  double Total() const { return FTotal; }
  std::uint8_t Scale() const { return FScale; }
  bool LegendVisible() const { return FLegendVisible; }
  HRGN PieRegion() const;
  TKxPieValue* HotSection() const { return FHotSection; }
  TBitmap* Buffer() const { return FBuffer; }
  TKxPieValues* DesignValues() const { return FDesignValues.Get(); }

  void Loaded() override;
  void Dispatch(TMessage& Message) override;

  // ---- Drawing steps (descendants may replace them) ----
  virtual void DrawPie(TCanvas* Canvas, bool RenderPass);
  virtual void DrawPieShadow(TCanvas* Canvas);
  virtual void DrawPieSlice(TCanvas* Canvas, double X1, double Y1, double X2, double Y2, double StartAngle,
                            double EndAngle, TColor Color, bool RegionOnly, HRGN& Region);
  virtual void DrawPieSliceText(TCanvas* Canvas, double StartAngle, double EndAngle, const std::string& Text,
                                bool Frame, TColor FrameColor);
  virtual void DrawPieLegend(TCanvas* Canvas);
  virtual void DrawPieFrontSide(TCanvas* Canvas, double X1, double Y1, double X2, double Y2, double StartAngle,
                                double EndAngle, const TRect& Rect, TColor Color, bool RegionOnly, HRGN& Region);
  // The legend's size (0, 0, w, h), measured with the canvas's font.
  virtual TRect GetLegendRect(TCanvas* Canvas);
  // A section's caption in the current text type.
  virtual std::string GetValueText(TKxPieValue* Section);
  // The supersampled drawing of shadow and sections (2x and 4x).
  virtual void RenderPie(TCanvas* Canvas);

  // Region and outline helpers of the drawing steps.
  HRGN CreatePieRegion(TCanvas* Canvas, const TRect& Rect, int X1, int Y1, int X2, int Y2, double StartAngle,
                       double EndAngle);
  void DrawFrontSideRegion(TCanvas* Canvas, const TRect& Rect, double X1, double Y1, double X2, double Y2);
  HRGN CreateFrontSideRegion(TCanvas* Canvas, const TRect& Rect, double X1, double Y1, double X2, double Y2);

protected:
  ~TKxCustomPie() override;

  void Paint() override;
  void Resize() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

private:
  friend class TKxPieValues;
  friend class TKxPieValue;

  void DrawSlices(TCanvas* Canvas);
  void DrawTexts(TCanvas* Canvas);
  void BuildHitRegions();
  // The regions follow a rendering only when something asks for them: the
  // mouse, a hit test.
  void EnsureHitRegions() const;
  void MakeHitRegions();
  void FreeHitRegions();
  // Forgets the geometry, so that nothing of the pie is drawn.
  void ClearGeometry();
  // Moves the geometry by (DX, DY) pixels (the tiles of RenderPie).
  void ShiftGeometry(int DX, int DY);
  // The hot section goes: its leave event first.
  void LeaveHotSection();
  // A section is about to go.
  void SectionRemoving(TKxPieValue* Section);
  int NonZeroCount(const TKxPieValues* V) const;
  // Draws or outlines section I of V with the section before it.
  void DrawSection(TCanvas* Canvas, TKxPieValues* V, int I, bool RegionOnly, HRGN& Region);
  void RenderTile(TCanvas* Canvas, int X, int Y, int W, int H, int Factor);

  TOwned<TKxPieValues> FValues;
  TOwned<TKxPieValues> FDesignValues;
  TOwned<TBitmap> FBuffer;
  // The supersampled tile, kept between renders.
  TOwned<TBitmap> FTile;
  TRect FPieRect{};
  double FRadius = 0;
  TAngle FPieZAngle = 90;
  std::uint16_t FPieHeight = 10;
  TColor FPieLineColor = 0;
  double FDepth = 0;
  double FCenterX = 0, FCenterY = 0;
  double FSquash = 0;
  double FTotal = 0;
  std::uint8_t FScale = 1;
  bool FLegendVisible = true;
  TOwned<TKxPieShadow> FPieShadow;
  bool FShowLegend = false;
  std::uint16_t FPieBorderOffset = 0;
  std::uint8_t FPieLineWidth = 1;
  TAngle FPieStartAngle = 0;
  TEdgeColorType FPieEdgeColor = SurfaceColor;
  TOwned<TKxPieText> FPieText;
  TKxPieLegendPosition FPieLegendPosition = lpLeft;
  TKxSmoothingMode FQuality = smNoSmoothing;
  HRGN FPieRegion = nullptr;
  // The slice being drawn spans the whole circle (set by its caller, which
  // knows the section's share).
  bool FSliceIsWhole = false;
  bool FHitRegionsStale = false;
  TKxPieValue* FHotSection = nullptr;
  bool FTransparent = false;
};

// ---- TKxPie ------------------------------------------------------------------

// The pie with its properties published.
class TKxPie : public TKxCustomPie {
  KX_CLASS(TKxPie, TKxCustomPie)
public:
  explicit TKxPie(TComponent* AOwner) : TKxCustomPie(AOwner) {}
  static void DeclareProperties(TPropertyList& p);

protected:
  ~TKxPie() override = default;
};
