// The pie's geometry and drawing: slice angles, the fit of the flattened
// ellipse with body, shadow and legend, top faces, visible walls, the
// shadow, and the supersampled rendering in tiles.
//
// Pixel coordinates are taken with floor (not truncation): both agree on the
// non-negative coordinates of a whole rendering, and floor keeps a tile of a
// supersampled rendering, whose coordinates may be negative, pixel-exact
// with its neighbours.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "charts/KxPie.h"
#include "foundation/KxUtils.h"
#include "vcl/rtl/Math.h"
#include "winapi/gdi/Gdi.h"
#include "winapi/Rectangles.h"

namespace {

// Turns the list of values into angles, a fitted ellipse and rim points, then paints from them.
// InitPieData must run first, since DrawPie and the steps below it only read the fields it leaves:
// radius, centre, FPieRect, depth and each section's FEndAngle, FEndX and FEndY. DrawPie paints
// directly or through RenderPie, which recomputes the geometry at the smoothing factor, draws it
// shifted into FTile tile by tile, and ends by restoring scale 1. The slice code serves painting
// and hit testing alike: with RegionOnly set it collects regions instead of drawing.
constexpr double kDegree = std::numbers::pi / 180.0;
// Output pixels per tile side: 256 source pixels at the factor.
constexpr int kTileSource = 256;
// Widest tile in output pixels; a band of a wider control is cut in columns.
constexpr int kMaxTileWidth = 2048;

int Px(double V) { return static_cast<int>(std::floor(V)); }
// Halves with rounding down, where plain division would round toward zero: Half(-3) is -((3 + 1) /
// 2) = -2, and Half(3) is 1.
int Half(int Sum) { return Sum >= 0 ? Sum / 2 : -((-Sum + 1) / 2); }

// Selects a pen and a solid brush for a drawing step.
void SetPenAndBrush(TCanvas* Canvas, TColor PenColor, int PenWidth, TColor BrushColor) {
  Canvas->Pen()->SetStyle(psSolid);
  Canvas->Pen()->SetColor(PenColor);
  Canvas->Pen()->SetWidth(PenWidth);
  Canvas->Brush()->SetStyle(bsSolid);
  Canvas->Brush()->SetColor(BrushColor);
}

}  // namespace

// ---- Angle and region helpers --------------------------------------------------

double ReduceAngle(double Angle) {
  double R = Angle;
  // The cast drops the fraction, so whole turns are removed toward zero: 725 becomes 725 - 720 =
  // 5, and -400 becomes -40, which the next step lifts to 320. Exactly 360 is kept, so a pie from
  // 0 to 360 does not collapse to an empty arc.
  if (std::fabs(Angle) > 360) R = Angle - 360.0 * static_cast<double>(static_cast<std::int64_t>(Angle) / 360);
  if (R < 0) R += 360;
  return R;
}

double ArcAngleLength(double StartAngle, double EndAngle) {
  const double A = ReduceAngle(StartAngle);
  const double B = ReduceAngle(EndAngle);
  // An arc through zero is summed from its two parts: 350 to 20 gives (360 - 350) + 20 = 30. A
  // full turn such as 90 to 450 reduces to equal angles and gives 0, so callers have to recognise
  // a whole pie by other means.
  return B >= A ? B - A : (360 - A) + B;
}

// Takes over both handles: the caller may go on using only the returned one. A null Accumulated
// starts the collection, and if the union fails the newer region replaces the older one.
HRGN CombineRegions(HRGN Accumulated, HRGN Added) {
  if (!Accumulated) return Added;
  if (CombineRgn(Accumulated, Accumulated, Added, RGN_OR) != ERROR) {
    DeleteObject(Added);
    return Accumulated;
  }
  DeleteObject(Accumulated);
  return Added;
}

HRGN CreateEllipseRegion(int Left, int Top, int Right, int Bottom) {
  return CreateEllipticRgn(Left, Top, Right, Bottom);
}

HRGN CreateLineRegion(int X1, int Y1, int X2, int Y2) { return CreateRectRgn(X1, Y1, X2, Y2); }

// One pixel wide, with one gradient row per pixel of height; the legend stretches it sideways. The
// caller frees the bitmap. A height of 0 still gives a 1x1 bitmap, whose pixel is not set.
TBitmap* CreateMarkerBitmap(TColor C1, TColor C2, int H) {
  auto* B = new TBitmap();
  B->SetPixelFormat(pf32bit);
  B->SetSize(1, std::max(H, 1));
  for (int K = 0; K < H; ++K) B->Canvas()->SetPixels(0, K, GetGradientColor(C1, C2, K, H));
  return B;
}

// The tiles are bands: one drawing of the shapes serves a whole row of the
// control (up to kMaxTileWidth wide), which is then shrunk at once.
TKxPieTileGrid KxPieTileGrid(int Width, int Height, int Factor) {
  TKxPieTileGrid G;
  if (Width <= 0 || Height <= 0 || Factor <= 0) return G;
  G.TileWidth = std::min(Width, kMaxTileWidth);
  G.TileHeight = std::min(kTileSource / Factor, Height);
  // Rounds up, so the rest gets a tile of its own. A 3000x300 control at factor 4 has tiles of
  // 2048x64, hence 2 columns and 5 rows, with a last width of 952 and a last height of 300 - 4 *
  // 64 = 44.
  G.Columns = (Width + G.TileWidth - 1) / G.TileWidth;
  G.Rows = (Height + G.TileHeight - 1) / G.TileHeight;
  G.LastWidth = Width - (G.Columns - 1) * G.TileWidth;
  G.LastHeight = Height - (G.Rows - 1) * G.TileHeight;
  return G;
}

// ---- Geometry -------------------------------------------------------------------

double TKxCustomPie::CalcZAngle() const {
  // Folds any tilt into 0 to 90 degrees, so its sine and cosine are not negative: 200 becomes 20,
  // -30 becomes 30, and 120 becomes 180 - 120 = 60.
  int A = FPieZAngle - 180 * (FPieZAngle / 180);
  A = std::abs(A);
  if (A > 90) A = 180 - A;
  return A * kDegree;
}

// A zero radius and total are the mark for "no pie"; DrawPie and BuildHitRegions test them and do
// nothing, so the other fields may keep old values.
void TKxCustomPie::ClearGeometry() {
  FRadius = 0;
  FTotal = 0;
}

void TKxCustomPie::InitPieData(const TRect& Rect, std::uint8_t AScale) {
  // Leaves the previous geometry as it is, unlike the empty cases below, which clear it.
  if (Width() <= 0 || Height() <= 0 || IsReading()) return;
  TKxPieValues* V = GetDrawingValues();
  if (V->Count() == 0) return ClearGeometry();
  FScale = AScale;
  FLegendVisible = true;
  double Sum = 0;
  // Negative values count by their size, so -1 and 3 share the pie one to three.
  for (int I = 0; I < V->Count(); ++I) Sum += std::fabs(V->Items(I)->Value());
  // Nothing to show: no geometry is left over from earlier values.
  if (!(Sum > 0) || !std::isfinite(Sum)) return ClearGeometry();
  FTotal = Sum;

  // Only end angles are stored; a section starts where its predecessor ends. Values 1 and 3 from a
  // start angle of 0 end at 90 and 360. The last one ends a full turn past the start angle, which
  // makes it a valid predecessor for index 0 as well.
  double Angle = FPieStartAngle;
  for (int I = 0; I < V->Count(); ++I) {
    Angle += std::fabs(V->Items(I)->Value()) / FTotal * 360;
    V->Items(I)->FEndAngle = Angle;
  }
  const double Tilt = CalcZAngle();
  // At a tilt of 90 degrees the pie is seen from above: no depth and a full circle. Toward 0 the
  // wall grows to FPieHeight while the ellipse flattens.
  FDepth = std::cos(Tilt) * FPieHeight * AScale;
  TRect R = Rect;

  int LegendW = 0, LegendH = 0;
  if (FShowLegend) {
    TCanvas* C = FBuffer->Canvas();
    C->SetFont(Font());
    // The legend is measured in unscaled control pixels, so its size is multiplied by AScale
    // wherever it is taken from R or given back.
    const TRect L = GetLegendRect(C);
    LegendW = L.right - L.left;
    LegendH = L.bottom - L.top;
    switch (FPieLegendPosition) {
      case lpTop: R.top += AScale * LegendH; break;
      case lpLeft:
        if (LegendW / 2 > Width() / 2) FLegendVisible = false;
        else R.left += AScale * LegendW;
        break;
      case lpRight: R.right -= AScale * LegendW; break;
      case lpBottom: R.bottom -= AScale * LegendH; break;
    }
  }
  const int Border = FPieBorderOffset * AScale;
  // Starts from the larger half, one too high because the loop subtracts before it tests. R is
  // captured by reference, so a second call sees the space regained from a dropped legend.
  auto StartRadius = [&] { return std::max((R.right - R.left) / 2, (R.bottom - R.top) / 2) - Border + 1; };
  double Rad = StartRadius();
  const double Sy = std::sin(FPieShadow->Angle() * kDegree) * FPieShadow->Distance() * AScale;
  // The pie stays centred horizontally, so room for the shadow is reserved on both sides, hence
  // twice the distance. Vertically the pie is lifted instead, and the single distance in Sy is
  // enough.
  const double Sx = std::cos(FPieShadow->Angle() * kDegree) * (2.0 * FPieShadow->Distance()) * AScale;
  bool Dropped = false;
  // Shrinks the radius a pixel at a time until body, shadow and border fit both ways. In a 200x100
  // area with border 4, tilt 90 and no shadow it starts at 96 and stops at 45, since 100 > 90 + 8
  // holds while 46 gives 100 > 100.
  for (;;) {
    Rad -= 1;
    const double Vr = Rad * std::sin(Tilt);
    const bool VFits = (R.bottom - R.top) > std::fabs(Sy) + 2 * Vr + 2 * Border + FDepth;
    const bool HFits = (R.right - R.left) > std::fabs(Sx) + 2 * Border + 2 * Rad;
    // A legend that squeezes the pie too much is given up, at most once. Above or below, that
    // happens when it is taller than the pie's diameter; at the sides, when the radius is down to
    // 8 scaled pixels.
    if (FShowLegend && !(VFits && HFits) && FLegendVisible && !Dropped) {
      bool Drop = false;
      switch (FPieLegendPosition) {
        case lpTop:
          if (AScale * LegendH > 2 * Rad && !VFits) { R.top -= AScale * LegendH; Drop = true; }
          break;
        case lpBottom:
          if (AScale * LegendH > 2 * Rad && !VFits) { R.bottom += AScale * LegendH; Drop = true; }
          break;
        case lpLeft:
          if (Rad <= 8 * AScale) { R.left -= AScale * LegendW; Drop = true; }
          break;
        case lpRight:
          if (Rad <= 8 * AScale) { R.right += AScale * LegendW; Drop = true; }
          break;
      }
      // The search restarts from the enlarged area; DrawPieLegend later skips the legend because
      // of the cleared flag.
      if (Drop) {
        FLegendVisible = false;
        Dropped = true;
        Rad = StartRadius();
        continue;
      }
    }
    if ((VFits && HFits) || Rad <= 2) break;
  }
  FRadius = Rad;
  // A radius this small counts as no pie for DrawPie and BuildHitRegions, so centre, rectangle and
  // rim points are not computed.
  if (FRadius <= 2) return;

  const int R0 = static_cast<int>(Rad);
  FCenterX = Half(R.right + R.left);
  R.left = static_cast<int>(FCenterX) - R0;
  R.right = static_cast<int>(FCenterX) + R0;
  FCenterY = Half(R.bottom + R.top);
  R.top = static_cast<int>(FCenterY) - R0;
  R.bottom = static_cast<int>(FCenterY) + R0;
  // What the tilt takes off the ellipse at top and at bottom. With radius 100 and a tilt of 30
  // degrees it is about 50, leaving a vertical radius of about 50.
  FSquash = FRadius - std::sin(Tilt) * FRadius;
  R.top += static_cast<int>(FSquash);
  R.bottom -= static_cast<int>(FSquash);
  // Raises the ellipse by half the depth and half the shadow's drop, so that top, wall and shadow
  // together are centred. Depth 20 and Sy 10 give -(10 + 5) = -15.
  const int Lift = -(Px(static_cast<int>(FDepth) / 2.0) + Px(static_cast<int>(Sy) / 2.0));
  R.top += Lift;
  R.bottom += Lift;
  FCenterY += Lift;
  FPieRect = R;
  for (int I = 0; I < V->Count(); ++I) {
    TKxPieValue* S = V->Items(I);
    const double A = S->FEndAngle * kDegree;
    // Y grows downward, so angles run clockwise on screen: 0 is the right end, 90 the front and
    // 180 the left end. The wall logic in DrawPieSlice rests on this.
    S->FEndX = std::cos(A) * FRadius + FCenterX;
    S->FEndY = std::sin(A) * (FRadius - FSquash) + FCenterY;
  }
}

// Moves everything held in absolute coordinates; angles, radius, squash and depth do not depend on
// position. A new field with a pixel position must be shifted here too, or the tiles would show it
// in the wrong place.
void TKxCustomPie::ShiftGeometry(int DX, int DY) {
  OffsetRect(&FPieRect, DX, DY);
  FCenterX += DX;
  FCenterY += DY;
  TKxPieValues* V = GetDrawingValues();
  for (int I = 0; I < V->Count(); ++I) {
    V->Items(I)->FEndX += DX;
    V->Items(I)->FEndY += DY;
  }
}

int TKxCustomPie::NonZeroCount(const TKxPieValues* V) const {
  int N = 0;
  for (int I = 0; I < V->Count(); ++I) N += V->Items(I)->Value() != 0;
  return N;
}

// ---- Drawing ---------------------------------------------------------------------

void TKxCustomPie::DrawPie(TCanvas* Canvas, bool RenderPass) {
  TKxPieValues* V = GetDrawingValues();
  if (V->Count() == 0 || FRadius <= 2 || FTotal <= 0) return;
  if (RenderPass) {
    DrawPieShadow(Canvas);
    DrawSlices(Canvas);
    return;
  }
  if (FQuality == smMMXSmoothing2x || FQuality == smMMXSmoothing4x) {
    RenderPie(Canvas);
  } else {
    DrawPieShadow(Canvas);
    DrawSlices(Canvas);
  }
  // Drawn after RenderPie has restored the scale 1 geometry, so captions and legend are not
  // resampled and lie on top of the slices.
  DrawTexts(Canvas);
  if (FShowLegend) DrawPieLegend(Canvas);
}

void TKxCustomPie::DrawSlices(TCanvas* Canvas) {
  TKxPieValues* V = GetDrawingValues();
  const int N = V->Count();
  // Index 0 comes last: three sections are drawn as 1, 2, 0. Later slices paint over the edges of
  // earlier ones.
  for (int K = 1; K <= N; ++K) {
    if (V->Items(K % N)->Value() == 0) continue;
    HRGN None = nullptr;
    DrawSection(Canvas, V, K % N, false, None);
  }
}

void TKxCustomPie::DrawSection(TCanvas* Canvas, TKxPieValues* V, int I, bool RegionOnly, HRGN& Region) {
  const int N = V->Count();
  TKxPieValue* S = V->Items(I);
  // Wraps around, so index 0 of three has index 2 before it. A single section is its own
  // predecessor, and its two rim points coincide.
  TKxPieValue* P = V->Items((I + N - 1) % N);
  // A section with (nearly) all of the total whose rim points meet is the
  // full ellipse, never a line.
  FSliceIsWhole = std::fabs(S->Value()) * 2 > FTotal && std::fabs(S->FEndX - P->FEndX) < 1 &&
                  std::fabs(S->FEndY - P->FEndY) < 1;
  // DrawPieSlice reads FSliceIsWhole rather than taking it as a parameter, so it has to be cleared
  // on both ways out, or a later slice would be taken for the whole ellipse.
  try {
    DrawPieSlice(Canvas, P->FEndX, P->FEndY, S->FEndX, S->FEndY, P->FEndAngle, S->FEndAngle, S->Color(), RegionOnly,
                 Region);
  } catch (...) {
    FSliceIsWhole = false;
    throw;
  }
  FSliceIsWhole = false;
}

void TKxCustomPie::DrawPieSlice(TCanvas* Canvas, double X1, double Y1, double X2, double Y2, double StartAngle,
                                double EndAngle, TColor Color, bool RegionOnly, HRGN& Region) {
  const TRect R = FPieRect;
  const int MidY = R.top + (R.bottom - R.top) / 2;
  // A line width of 0 means no visible outline: a one pixel pen in the slice's own colour. Other
  // widths grow with the scale, so they keep their proportion after shrinking.
  if (FPieLineWidth == 0) SetPenAndBrush(Canvas, Color, 1, Color);
  else SetPenAndBrush(Canvas, FPieLineColor, FPieLineWidth * FScale, Color);

  // The full ellipse, or a line for a section too thin to show.
  const bool PointsMeet = std::fabs(X2 - X1) < 1 && std::fabs(Y2 - Y1) < 1;
  const bool Whole = FSliceIsWhole;
  if (Whole) {
    if (RegionOnly) Region = CombineRegions(Region, CreateEllipseRegion(R.left, R.top, R.right, R.bottom));
    else Canvas->Ellipse(R);
  } else if (!PointsMeet) {
    // The end point is passed before the start point, because GDI draws a pie counterclockwise
    // while the angles here run clockwise. Swapped, the call would give the rest of the ellipse.
    if (RegionOnly)
      Region = CombineRegions(Region, CreatePieRegion(Canvas, R, Px(X2), Px(Y2), Px(X1), Px(Y1), StartAngle, EndAngle));
    else
      Canvas->Pie(R.left, R.top, R.right, R.bottom, Px(X2), Px(Y2), Px(X1), Px(Y1));
  } else {
    if (RegionOnly) {
      Region = CombineRegions(Region, CreateLineRegion(Px(FCenterX), Px(FCenterY), Px(X1), Px(Y1)));
    } else {
      Canvas->MoveTo(Px(FCenterX), Px(FCenterY));
      Canvas->LineTo(Px(X1), Px(Y1));
    }
  }

  // The visible wall.  Negative tilts and the view from straight above show
  // none.
  const int Z = FPieZAngle;
  // Tilts of 0 and 180 pass through the first test, being edge-on views that are all wall. 30 and
  // 120 both leave 30 and go on; 90 leaves 0 and -30 stays negative, so both return.
  if (Z % 180 != 0 && Z % 90 <= 0) return;
  const double A1 = ReduceAngle(StartAngle);
  const double A2 = ReduceAngle(EndAngle);
  const double Len = ArcAngleLength(A1, A2);
  // The slice starts and ends in the front half but runs round the back, so its wall is in two
  // pieces. From 150 to 30 they cover 150 to 180 on the left and 0 to 30 on the right. A piece
  // under one pixel wide is left out.
  if (!Whole && A2 < A1 && A1 > 0 && A1 < 180 && A2 > 0 && A2 < 180) {
    if (std::fabs(R.left - X1) >= 1)
      DrawPieFrontSide(Canvas, X1, Y1, R.left, MidY, A1, A2, R, Color, RegionOnly, Region);
    if (std::fabs(R.right - X2) >= 1)
      DrawPieFrontSide(Canvas, R.right, MidY, X2, Y2, A1, A2, R, Color, RegionOnly, Region);
    return;
  }
  double SX = X1, SY = Y1, EX = X2, EY = Y2;
  // Cuts the wall at the ellipse's ends, as only 0 to 180 faces the viewer. A slice from 100 to
  // 250 stops at the left end; one from 300 to 60 reaches 300 + 120 = 420, so it begins at the
  // right end and keeps its own end point.
  const bool EndInBack = A1 >= 180 ? ReduceAngle(A1 + Len) >= 180 : A1 + Len >= 180;
  if (EndInBack || Whole) {
    EX = R.left;
    EY = MidY;
  }
  if (A1 == 0 || A1 + Len > 360 || Whole) {
    SX = R.right;
    SY = MidY;
  }
  // A slice wholly in the back, such as 200 to 300, meets none of these conditions and gets no
  // wall.
  if ((A1 >= 0 && A1 < 180) || (A2 > 0 && A2 <= 180) || A1 + Len > 360 || Whole)
    DrawPieFrontSide(Canvas, SX, SY, EX, EY, A1, A2, R, Color, RegionOnly, Region);
}

void TKxCustomPie::DrawPieFrontSide(TCanvas* Canvas, double X1, double Y1, double X2, double Y2, double StartAngle,
                                    double EndAngle, const TRect& Rect, TColor Color, bool RegionOnly, HRGN& Region) {
  const TColor Edge = GetRenderingColor(FPieEdgeColor, Color);
  const int PenWidth = FPieLineWidth == 0 ? 1 : FPieLineWidth * FScale;
  SetPenAndBrush(Canvas, FPieLineWidth == 0 ? Edge : FPieLineColor, PenWidth, Edge);
  // Too narrow for an area with two arcs, so the wall becomes one vertical line between the lower
  // and the upper rim.
  if (std::fabs(X2 - X1) < 2) {
    if (RegionOnly) {
      Region = CombineRegions(Region, CreateLineRegion(Px(X1), Px(Y1 + FDepth), Px(X1), Px(Y1)));
    } else {
      Canvas->MoveTo(Px(X1), Px(Y1 + FDepth));
      Canvas->LineTo(Px(X1), Px(Y1));
    }
    return;
  }
  HRGN W = CreateFrontSideRegion(Canvas, Rect, X1, Y1, X2, Y2);
  if (RegionOnly) {
    // The collected region takes over W here; the painting branch deletes it itself at the end.
    Region = CombineRegions(Region, W);
    return;
  }
  HDC DC = Canvas->Handle();
  // The calls below go straight to the DC, so the canvas must first select the pen and brush set
  // above into it.
  Canvas->RequiredState(TCanvasState{csHandleValid, csPenValid, csBrushValid});
  PaintRgn(DC, W);
  if (NTPresent()) {
    BeginPath(DC);
    DrawFrontSideRegion(Canvas, Rect, X1, Y1, X2, Y2);
    CloseFigure(DC);
    EndPath(DC);
    StrokeAndFillPath(DC);
  } else {
    HBRUSH Frame = CreateSolidBrush(ColorToRGB(Canvas->Pen()->Color()));
    // Without paths the outline is framed in two passes, one for the horizontal strokes and one
    // for the vertical ones.
    FrameRgn(DC, W, Frame, 0, PenWidth);
    FrameRgn(DC, W, Frame, PenWidth, 0);
    DeleteObject(Frame);
  }
  DeleteObject(W);
}

// Traces the wall as one closed outline: along the lower rim from the first point to the second,
// up, back along the upper rim, and down. Callers bracket it with BeginPath and EndPath, so it
// adds to a path instead of painting.
void TKxCustomPie::DrawFrontSideRegion(TCanvas* Canvas, const TRect& Rect, double X1, double Y1, double X2,
                                       double Y2) {
  if (!NTPresent()) return;
  HDC DC = Canvas->Handle();
  const int D = Px(FDepth);
  const int AX = Px(X1), AY = Px(Y1), BX = Px(X2), BY = Px(Y2);
  MoveToEx(DC, AX, AY + D, nullptr);
  SetArcDirection(DC, AD_CLOCKWISE);
  ArcTo(DC, Rect.left, Rect.top + D, Rect.right, Rect.bottom + D, AX, AY + D, BX, BY + D);
  // An arc ends where the ellipse meets the ray through the given point, which may miss the point
  // itself by rounding; this line closes the gap.
  LineTo(DC, BX, BY + D);
  LineTo(DC, BX, BY);
  // Needed for the way back, and it also leaves the DC in the direction on which the Pie calls for
  // later slices depend.
  SetArcDirection(DC, AD_COUNTERCLOCKWISE);
  ArcTo(DC, Rect.left, Rect.top, Rect.right, Rect.bottom, BX, BY, AX, AY);
  LineTo(DC, AX, AY);
  LineTo(DC, AX, AY + D);
}

// The caller owns the returned region. With NTPresent it comes from the traced path, otherwise
// from combining ellipses and rectangles.
HRGN TKxCustomPie::CreateFrontSideRegion(TCanvas* Canvas, const TRect& Rect, double X1, double Y1, double X2,
                                         double Y2) {
  const int D = Px(FDepth);
  if (NTPresent()) {
    HDC DC = Canvas->Handle();
    BeginPath(DC);
    DrawFrontSideRegion(Canvas, Rect, X1, Y1, X2, Y2);
    CloseFigure(DC);
    EndPath(DC);
    return PathToRegion(DC);
  }
  HRGN B = CreateEllipticRgn(Rect.left, Rect.top + D, Rect.right, Rect.bottom + D);
  const int MidY = Half(Rect.bottom + Rect.top);
  HRGN M = CreateRectRgn(Rect.left, MidY, Rect.right, Px(MidY + FDepth));
  CombineRgn(M, M, B, RGN_OR);
  // The lower ellipse has been added to the band; moved up by the depth, the same region becomes
  // the top face, which is then cut away and leaves only the wall.
  OffsetRgn(B, 0, -D);
  CombineRgn(M, M, B, RGN_DIFF);
  // The bounds are ordered first because a front wall runs from right to left. The extra pixel is
  // there because a region excludes its right edge.
  HRGN Clip = CreateRectRgn(Px(std::min(X1, X2)), MidY, Px(std::max(X1, X2)) + 1, Px(Rect.bottom + FDepth));
  CombineRgn(M, M, Clip, RGN_AND);
  DeleteObject(Clip);
  DeleteObject(B);
  return M;
}

HRGN TKxCustomPie::CreatePieRegion(TCanvas* Canvas, const TRect& Rect, int X1, int Y1, int X2, int Y2,
                                   double StartAngle, double EndAngle) {
  HDC DC = Canvas->Handle();
  BeginPath(DC);
  if (NTPresent()) {
    Pie(DC, Rect.left, Rect.top, Rect.right, Rect.bottom, X1, Y1, X2, Y2);
  } else {
    const int Cx = Half(Rect.right + Rect.left), Rx = std::abs(Rect.right - Cx);
    const int Cy = Half(Rect.bottom + Rect.top), Ry = std::abs(Rect.bottom - Cy);
    const double Len = ArcAngleLength(StartAngle, EndAngle);
    // Arcs under one degree still get one step.
    const int N = std::max(1, static_cast<int>(StartAngle == EndAngle ? 360 : Len));
    // Spreads the fraction over all steps: a length of 90.5 gives 90 steps of about 1.0056
    // degrees, so the last one reaches the end angle.
    const double Step = (StartAngle == EndAngle ? 360 : Len) / N;
    MoveToEx(DC, Cx, Cy, nullptr);
    LineTo(DC, X1, Y1);
    for (int K = 1; K <= N; ++K) {
      const double A = (StartAngle + K * Step) * kDegree;
      LineTo(DC, Px(std::cos(A) * Rx + Cx), Px(std::sin(A) * Ry + Cy));
    }
    LineTo(DC, X2, Y2);
    LineTo(DC, Cx, Cy);
  }
  CloseFigure(DC);
  EndPath(DC);
  return PathToRegion(DC);
}

void TKxCustomPie::DrawPieShadow(TCanvas* Canvas) {
  const int Distance = FPieShadow->Distance();
  if (Distance == 0) return;
  const double A = FPieShadow->Angle() * kDegree;
  TRect S = FPieRect;
  // The shadow is the top ellipse moved by the distance along the angle and lowered by the depth,
  // so it lies at the level of the pie's base.
  OffsetRect(&S, Px(std::cos(A) * Distance * FScale), Px(std::sin(A) * Distance * FScale + FDepth));
  // Only the part of the shadow on the surface is blended (a tile sees a
  // band of it), straight onto the surface clipped to the ellipse; the
  // colour comes from one pixel stretched over it.
  TRect Area = Canvas->ClipRect();
  TRect Part{};
  if (!IntersectRect(&Part, &S, &Area)) return;
  TBitmap* Fill = new TBitmap();
  HDC DC = Canvas->Handle();
  const int Saved = SaveDC(DC);
  HRGN Clip = nullptr;
  try {
    Fill->SetPixelFormat(pf32bit);
    Fill->Canvas()->Brush()->SetColor(FPieShadow->Color());
    Fill->SetSize(1, 1);
    Fill->Canvas()->SetPixels(0, 0, FPieShadow->Color());
    Clip = CreateEllipticRgn(S.left, S.top, S.right, S.bottom);
    // Intersects with the clipping already in force instead of replacing it. The DC keeps a copy,
    // so Clip still has to be deleted, and RestoreDC brings the old clipping back.
    ExtSelectClipRgn(DC, Clip, RGN_AND);
    BLENDFUNCTION Blend{};
    Blend.BlendOp = AC_SRC_OVER;
    Blend.SourceConstantAlpha = FPieShadow->Alpha();
    AlphaBlend(DC, Part.left, Part.top, Part.right - Part.left, Part.bottom - Part.top, Fill->Canvas()->Handle(), 0,
               0, 1, 1, Blend);
  } catch (...) {
    RestoreDC(DC, Saved);
    if (Clip) DeleteObject(Clip);
    Fill->Free();
    throw;
  }
  RestoreDC(DC, Saved);
  DeleteObject(Clip);
  Fill->Free();
}

// ---- Supersampling ----------------------------------------------------------------

void TKxCustomPie::RenderPie(TCanvas* Canvas) {
  const int F = KxSmoothingFactor(FQuality);
  if (F < 2) return;
  // Without MMX the resampling is not used: the pie is drawn unsmoothed.
  if (!CPUFlags.Contains(pcfMMX)) {
    DrawPieShadow(Canvas);
    DrawSlices(Canvas);
    return;
  }
  const int W = Width(), H = Height();
  const TKxPieTileGrid Grid = KxPieTileGrid(W, H, F);
  if (!FTile) FTile.Reset(new TBitmap());
  FTile->SetPixelFormat(pf32bit);
  // FTile is kept between renderings and resized only when the tile size changes.
  if (FTile->Width() != F * Grid.TileWidth || FTile->Height() != F * Grid.TileHeight)
    FTile->SetSize(F * Grid.TileWidth, F * Grid.TileHeight);
  try {
    // All geometry is now in enlarged pixels. Each way out of the drawing below has to return to
    // scale 1, because captions, legend and hit regions work in control pixels.
    InitPieData(TRect{0, 0, F * W, F * H}, static_cast<std::uint8_t>(F));
    for (int Y = 0; Y < H; Y += Grid.TileHeight)
      for (int X = 0; X < W; X += Grid.TileWidth)
        RenderTile(Canvas, X, Y, std::min(Grid.TileWidth, W - X), std::min(Grid.TileHeight, H - Y), F);
  } catch (...) {
    InitPieData(TRect{0, 0, W, H}, 1);
    throw;
  }
  // The scale-1 geometry again for captions and legend; the hit regions
  // were built from it and stay valid.
  InitPieData(TRect{0, 0, W, H}, 1);
}

void TKxCustomPie::RenderTile(TCanvas* Canvas, int X, int Y, int W, int H, int Factor) {
  TCanvas* T = FTile->Canvas();
  HDC TileDC = T->Handle();
  const int TW = FTile->Width(), TH = FTile->Height();
  if (FTransparent) {
    SetStretchBltMode(TileDC, COLORONCOLOR);
    // Enlarges what the canvas already shows under this tile, so the pie is drawn over the
    // existing background and shrunk together with it.
    StretchBlt(TileDC, 0, 0, W * Factor, H * Factor, Canvas->Handle(), X, Y, W, H, SRCCOPY);
  } else {
    T->Brush()->SetStyle(bsSolid);
    T->Brush()->SetColor(Color());
    T->FillRect(TRect{0, 0, TW, TH});
  }
  // Brings this tile's part of the pie to the tile's origin: the tile at 2048, 64 and factor 4
  // shifts by -8192, -256. Shapes outside the tile are clipped by the bitmap.
  ShiftGeometry(-Factor * X, -Factor * Y);
  try {
    DrawPieShadow(T);
    DrawSlices(T);
  } catch (...) {
    ShiftGeometry(Factor * X, Factor * Y);
    throw;
  }
  ShiftGeometry(Factor * X, Factor * Y);
  auto* Row0 = static_cast<std::uint8_t*>(FTile->ScanLine(0));
  // The distance between two rows is taken from their addresses, so it is negative for a bitmap
  // stored bottom-up. A tile with a single row has no second address and gets 0.
  const auto Stride =
      static_cast<std::int32_t>(static_cast<std::uint8_t*>(FTile->ScanLine(TH > 1 ? 1 : 0)) - Row0);
  const TRect Dest{0, 0, W, H};
  // Shrinks in place: source and destination start at the same row, and the result fills the top
  // left W x H corner, which is then copied to the canvas.
  if (Factor == 4) KxResample4x32MMX(Row0, Stride, Dest, Row0, Stride, 0, 0);
  else KxResample2x32MMX(Row0, Stride, Dest, Row0, Stride, 0, 0);
  BitBlt(Canvas->Handle(), X, Y, W, H, TileDC, 0, 0, SRCCOPY);
}
