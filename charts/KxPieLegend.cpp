// The pie's legend, slice captions, hit regions and section mouse events.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "charts/KxPie.h"
#include "vcl/rtl/SysUtils.h"
#include "winapi/gdi/Gdi.h"
#include "winapi/Rectangles.h"

namespace {

// Measures and draws the legend, places the captions, and finds the section under the mouse. It
// relies on the geometry of InitPieData at scale 1. Hit regions are built lazily: BuildHitRegions
// only discards the old ones and sets FHitRegionsStale, and the first query creates new ones
// through the same DrawSection that paints the slices. MouseMove keeps FHotSection up to date from
// them, and the button events report that section.
constexpr UINT kLegendFlags = DT_WORDBREAK | DT_END_ELLIPSIS | DT_MODIFYSTRING;

// DrawText on a copy of Text with room for what DT_MODIFYSTRING writes back.
void LegendText(TCanvas* Canvas, const std::string& Text, TRect& R, UINT Flags) {
  std::vector<char> Buffer(Text.begin(), Text.end());
  // DrawText may append up to four characters when it modifies the string; the fifth byte is for
  // the terminator.
  Buffer.resize(Text.size() + 5, '\0');
  DrawText(Canvas->Handle(), Buffer.data(), static_cast<int>(Text.size()), &R, Flags);
}

}  // namespace

// ---- Legend ------------------------------------------------------------------------

TRect TKxCustomPie::GetLegendRect(TCanvas* Canvas) {
  // The result is a size at the origin; DrawPieLegend moves it into place, and InitPieData takes
  // it from the pie's area.
  TRect Result{0, 0, 0, 0};
  if (FValues->Count() == 0) return Result;
  TRect C{0, 0, Width(), Height()};
  if (FPieLegendPosition == lpTop || FPieLegendPosition == lpBottom) {
    C.left = FPieBorderOffset;
    C.right -= FPieBorderOffset;
  } else {
    C.top = FPieBorderOffset;
    C.bottom -= FPieBorderOffset;
    C.right = Width() / 2;
  }
  const int Th = Canvas->TextHeight("W");
  for (int I = 0; I < FValues->Count(); ++I) {
    TKxPieValue* V = FValues->Items(I);
    if (!V->HasLegendEntry()) continue;
    // The text begins to the right of a square marker of side Th and a gap of 4. With DT_CALCRECT
    // nothing is drawn; T is only adjusted to the wrapped text.
    TRect T{C.left + Th + 4, 0, C.right, Th + 4};
    LegendText(Canvas, V->Legend(), T, kLegendFlags | DT_CALCRECT);
    Result.bottom += std::max(Th + 4, static_cast<int>(T.bottom - T.top));
    Result.right = std::max(Result.right, T.right);
  }
  // The legend may take at most half of the control in the direction in which it competes with the
  // pie.
  if (FPieLegendPosition == lpTop || FPieLegendPosition == lpBottom)
    Result.bottom = std::min<int>(Result.bottom, Height() / 2);
  else
    Result.right = std::min<int>(Result.right, Width() / 2);
  return Result;
}

void TKxCustomPie::DrawPieLegend(TCanvas* Canvas) {
  if (!FLegendVisible) return;
  Canvas->SetFont(Font());
  TRect L = GetLegendRect(Canvas);
  const TRect C{0, 0, Width(), Height()};
  int Dx = 0, Dy = 0;
  // A legend as wide as the control or wider starts at 0, not at a negative offset.
  const int CentreX = L.right < Width() ? (C.right - L.right) / 2 : 0;
  const int CentreY = L.bottom < Height() ? (C.bottom - L.bottom) / 2 : 0;
  switch (FPieLegendPosition) {
    case lpTop: Dx = CentreX; break;
    case lpBottom: Dx = CentreX; Dy = C.bottom - L.bottom; break;
    case lpLeft: Dy = CentreY; break;
    case lpRight: Dx = C.right - L.right; Dy = CentreY; break;
  }
  OffsetRect(&L, Dx, Dy);
  const int Th = Canvas->TextHeight("W");
  TKxPieValues* V = GetDrawingValues();
  int Y = L.top;
  for (int I = 0; I < V->Count(); ++I) {
    TKxPieValue* S = V->Items(I);
    if (!S->HasLegendEntry()) continue;
    TRect T{L.left + Th + 4, Y, L.right, Y + Th};
    // Measured first, so that the drawing below gets the full height of a wrapped entry.
    LegendText(Canvas, S->Legend(), T, kLegendFlags | DT_CALCRECT);
    const TRect M{L.left, Y, L.left + Th, Y + Th};
    Canvas->SetFont(Font());
    Canvas->Pen()->SetStyle(psSolid);
    Canvas->Pen()->SetWidth(1);
    Canvas->Pen()->SetColor(FPieLineColor);
    // With a clear brush, Rectangle draws only the frame and leaves the gradient of the marker
    // visible.
    Canvas->Brush()->SetStyle(bsClear);
    TBitmap* Marker = CreateMarkerBitmap(S->Color(), GetRenderingColor(FPieEdgeColor, S->Color()), Th);
    Canvas->StretchDraw(M, Marker);
    Marker->Free();
    Canvas->Rectangle(M);
    // A little more width than was measured, as slack for the drawing call with the same flags.
    T.right += 5;
    LegendText(Canvas, S->Legend(), T, kLegendFlags);
    Y += (T.bottom - T.top) + 4;
  }
}

// ---- Captions -----------------------------------------------------------------------

std::string TKxCustomPie::GetValueText(TKxPieValue* Section) {
  switch (FPieText->TextType()) {
    case ctNone: return {};
    case ctPercent:
      // Without a total there is no share to compute. Otherwise the size of the value counts,
      // without its sign: 25 of a total of 200 gives 12.5.
      if (!(FTotal > 0)) return {};
      return Format("%f", std::fabs(Section->Value()) * 100 / FTotal) + "%";
    case ctValue: return FormatFloat("0.00", Section->Value());
    case ctCaption: return Section->Caption();
  }
  return {};
}

void TKxCustomPie::DrawTexts(TCanvas* Canvas) {
  if (FPieText->TextType() == ctNone) return;
  Canvas->SetFont(Font());
  TKxPieValues* V = GetDrawingValues();
  const int N = V->Count();
  for (int K = 1; K <= N; ++K) {
    const int I = K % N;
    TKxPieValue* S = V->Items(I);
    if (S->Value() == 0) continue;
    // The predecessor's end is this section's start. For index 0 that is a full turn past the
    // start angle, which ReduceAngle folds back in DrawPieSliceText.
    TKxPieValue* P = V->Items((I + N - 1) % N);
    DrawPieSliceText(Canvas, P->EndAngle(), S->EndAngle(), GetValueText(S), FPieText->TextFrame(),
                     FPieText->TextFrameColor());
  }
}

void TKxCustomPie::DrawPieSliceText(TCanvas* Canvas, double StartAngle, double EndAngle, const std::string& Text,
                                    bool Frame, TColor FrameColor) {
  const double A1 = ReduceAngle(StartAngle);
  const double A2 = ReduceAngle(EndAngle);
  if (Text.empty()) return;
  TFont* F = Canvas->Font();
  const int OldHeight = F->Height();
  // Changes the canvas font itself, so the old height has to be put back at the end, or the next
  // caption would be scaled again.
  F->SetHeight(OldHeight * FScale);
  const int Th = Canvas->TextHeight(Text);
  // The added space widens the box a little beyond the text.
  const int Tw = Canvas->TextWidth(Text + " ");
  double X, Y;
  if (NonZeroCount(GetDrawingValues()) > 1) {
    // With several visible sections the caption sits on the bisector of its slice. From 350 to 30
    // the length is 40, so the angle is 350 + 20 = 370, reduced to 10. A single section gets its
    // caption in the centre.
    const double M = ReduceAngle(A1 + ArcAngleLength(A1, A2) / 2) * std::numbers::pi / 180;
    // Inside the rim by 20 pixels of tilt, but never past the centre: a
    // small pie keeps each caption on its own slice.
    const double Rr = std::max(0.0, FRadius - 20 * std::sin(CalcZAngle()));
    X = std::cos(M) * Rr + FCenterX - (Tw / 2);
    Y = std::sin(M) * std::max(0.0, Rr - FSquash) + FCenterY - Th;
  } else {
    X = FCenterX - (Tw / 2);
    Y = FCenterY - (Th / 2);
  }
  // The frame is a filled box in one colour, so it must be painted before the text.
  if (Frame) {
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->Brush()->SetColor(FrameColor);
    Canvas->Pen()->SetStyle(psSolid);
    Canvas->Pen()->SetWidth(1);
    Canvas->Pen()->SetColor(FrameColor);
    Canvas->Rectangle(static_cast<int>(X), static_cast<int>(Y), static_cast<int>(X + Tw), static_cast<int>(Y + Th));
  }
  Canvas->Brush()->SetStyle(bsClear);
  Canvas->TextOut(static_cast<int>(X), static_cast<int>(Y), Text);
  F->SetHeight(OldHeight);
}

// ---- Hit regions -------------------------------------------------------------------

void TKxCustomPie::FreeHitRegions() {
  for (int I = 0; I < FValues->Count(); ++I) {
    TKxPieValue* V = FValues->Items(I);
    if (V->FRegion) DeleteObject(V->FRegion);
    // Cleared handles keep a second call from deleting the same region twice.
    V->FRegion = nullptr;
  }
  if (FPieRegion) DeleteObject(FPieRegion);
  FPieRegion = nullptr;
}

// Call this after the geometry or the values have changed. It creates no regions itself, so
// repeated renderings cost little until the mouse or a caller asks.
void TKxCustomPie::BuildHitRegions() {
  if (IsReading()) return;
  FreeHitRegions();
  FHitRegionsStale = false;
  // Without a pie to point at there is nothing hot either.
  if (IsDesigning() || FValues->Count() == 0 || FRadius <= 2 || FTotal <= 0) {
    LeaveHotSection();
    return;
  }
  // Set only when there is a pie; otherwise queries find null regions and do not try to build any.
  FHitRegionsStale = true;
  // A zero section gets no region, so the mouse can no longer be over it.
  if (FHotSection && FHotSection->Value() == 0) LeaveHotSection();
}

// Queries are const, yet the first one after a rendering has to fill in the regions, hence the
// cast.
void TKxCustomPie::EnsureHitRegions() const {
  if (FHitRegionsStale) const_cast<TKxCustomPie*>(this)->MakeHitRegions();
}

void TKxCustomPie::MakeHitRegions() {
  FHitRegionsStale = false;
  TCanvas* C = FBuffer->Canvas();
  const int N = FValues->Count();
  for (int K = 1; K <= N; ++K) {
    TKxPieValue* S = FValues->Items(K % N);
    // Starts from the null region left by FreeHitRegions; top face and wall are merged into it.
    // Sections without a value keep null.
    if (S->Value() != 0) DrawSection(C, FValues, K % N, true, S->FRegion);
  }
  const TRect R = FPieRect;
  const int D = static_cast<int>(FDepth);
  // The outline of the whole body is the top ellipse, the same ellipse lowered by the depth, and
  // the band between them.
  HRGN Body = CreateEllipseRegion(R.left, R.top, R.right, R.bottom);
  Body = CombineRegions(Body, CreateRectRgn(R.left, static_cast<int>(FCenterY), R.right,
                                            static_cast<int>(FCenterY + FDepth)));
  FPieRegion = CombineRegions(Body, CreateEllipseRegion(R.left, R.top + D, R.right, R.bottom + D));
}

HRGN TKxCustomPie::PieRegion() const {
  EnsureHitRegions();
  return FPieRegion;
}

// Reaches the pie through the collection's owner, so the regions are up to date before the handle
// is returned. The section still owns it.
HRGN TKxPieValue::Region() const {
  if (auto* Values = dynamic_cast<TKxPieValues*>(Collection()))
    if (auto* Pie = dynamic_cast<TKxCustomPie*>(Values->GetOwner())) Pie->EnsureHitRegions();
  return FRegion;
}

TKxPieValue* TKxCustomPie::GetValueAtXY(int X, int Y) const {
  if (IsDesigning() || !(FTotal > 0)) return nullptr;
  EnsureHitRegions();
  // A single section is returned without a look at the position, so callers must have checked
  // PieRegion first, as MouseMove does.
  if (FValues->Count() == 1) return FValues->Items(0)->Value() != 0 ? FValues->Items(0) : nullptr;
  for (int I = 0; I < FValues->Count(); ++I) {
    TKxPieValue* V = FValues->Items(I);
    if (V->FRegion && PtInRegion(V->FRegion, X, Y)) return V;
  }
  return nullptr;
}

// ---- Mouse -----------------------------------------------------------------------------

void TKxCustomPie::LeaveHotSection() {
  TKxPieValue* Old = FHotSection;
  if (!Old) return;
  // Cleared before the event, so a handler that leads back here does not raise it a second time.
  FHotSection = nullptr;
  if (OnSectorMouseLeave) OnSectorMouseLeave(this, Old);
}

void TKxCustomPie::SectionRemoving(TKxPieValue* Section) {
  // The leave event comes first, while the section still exists for its handler.
  if (Section == FHotSection) LeaveHotSection();
  // Its region goes with it; the pie's outline is rebuilt with the next
  // rendering.
  if (Section->FRegion) DeleteObject(Section->FRegion);
  Section->FRegion = nullptr;
}

void TKxCustomPie::MouseMove(TShiftState Shift, int X, int Y) {
  TKxGraphicControl::MouseMove(Shift, X, Y);
  // PieRegion also builds stale regions, so FPieRegion is current in the second test.
  if (!PieRegion() || !PtInRegion(FPieRegion, X, Y)) return LeaveHotSection();
  TKxPieValue* S = GetValueAtXY(X, Y);
  // Moving from one section to another raises leave, then enter. The over event comes only with
  // later moves within the same section.
  if (S != FHotSection) {
    LeaveHotSection();
    FHotSection = S;
    if (S && OnSectorMouseEnter) OnSectorMouseEnter(this, S);
  } else if (FHotSection && OnSectorMouseOver) {
    OnSectorMouseOver(this, Shift, X, Y, FHotSection);
  }
}

void TKxCustomPie::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TKxGraphicControl::MouseDown(Button, Shift, X, Y);
  // Uses the section found by the last mouse move; the position is passed on but not tested again.
  if (FHotSection && OnSectorMouseDown) OnSectorMouseDown(this, Button, Shift, X, Y, FHotSection);
}

void TKxCustomPie::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TKxGraphicControl::MouseUp(Button, Shift, X, Y);
  if (FHotSection && OnSectorMouseUp) OnSectorMouseUp(this, Button, Shift, X, Y, FHotSection);
}
