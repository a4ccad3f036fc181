// The pie's geometry and rendering: angle helpers, end angles, the fit,
// walls, the all-zero and whole-circle cases, supersampling tiles, captions
// and legend sizes, and GDI objects over many renders.
#include <cmath>

#include "PieTestSupport.h"
#include "foundation/KxUtils.h"
#include "vcl/rtl/SysUtils.h"
#include "winapi/gdi/Gdi.h"

using namespace pietest;

namespace {

// Checks the two angle helpers on their own, away from a pie, because end angles and arcs that
// cross 0 depend on how a full turn is handled.
TEST(PieAngles, ReduceAndArcLength) {
  struct Case {
    double A, Reduced;
  };
  // A full turn of 360 stays 360, while -360 becomes 0, so a section that ends at 360 does not
  // collapse onto its start. Other values lose or gain whole turns: 725 - 720 = 5 and -725 + 1080
  // = 355.
  for (Case C : {Case{0, 0}, Case{360, 360}, Case{-90, 270}, Case{725, 5}, Case{-725, 355}, Case{-360, 0},
                 Case{90.5, 90.5}})
    EXPECT_DOUBLE_EQ(ReduceAngle(C.A), C.Reduced) << C.A;
  struct Arc {
    double A, B, Len;
  };
  // The length is measured forward from A to B, also through 0: 300 to 30 is 60 + 30 = 90. Equal
  // angles give 0 and not 360, so a whole circle cannot be told from an empty arc by its two
  // angles.
  for (Arc C : {Arc{0, 90, 90}, Arc{300, 30, 90}, Arc{90, 90, 0}, Arc{180, 270, 90}, Arc{-30, 30, 60}})
    EXPECT_DOUBLE_EQ(ArcAngleLength(C.A, C.B), C.Len) << C.A << " " << C.B;
}

TEST_F(PieTest, EndAnglesFollowTheValues) {
  // The sum is 100, so the shares are 90, 90 and 180 degrees, and each end angle adds its share to
  // the previous end.
  TKxPie* Pie = NewPie({25, 25, 50});
  EXPECT_DOUBLE_EQ(Pie->Values()->Items(0)->EndAngle(), 90);
  EXPECT_DOUBLE_EQ(Pie->Values()->Items(1)->EndAngle(), 180);
  EXPECT_DOUBLE_EQ(Pie->Values()->Items(2)->EndAngle(), 360);
  // The start angle is added without being reduced: the first section ends at -90 + 90 = 0 and the
  // last at -90 + 360 = 270.
  Pie->SetPieStartAngle(-90);
  Pie->Values()->Items(0)->SetValue(-25);  // the absolute value counts
  EXPECT_DOUBLE_EQ(Pie->Values()->Items(0)->EndAngle(), 0);
  EXPECT_DOUBLE_EQ(Pie->Values()->Items(2)->EndAngle(), 270);
  // The first section covers the lower right quarter at start angle 0.
  Pie->SetPieStartAngle(0);
  // With no outline the samples can be compared with the plain section colours.
  Pie->SetPieLineWidth(0);
  // The horizontal centre also serves as the vertical one. The default shadow lifts the real
  // centre by only 3 pixels, so points 20 pixels away still fall in the intended quarters.
  const int C = static_cast<int>(Pie->CenterX());
  EXPECT_EQ(BufferPixel(Pie, C + 20, C + 20), Pie->Values()->Items(0)->Color());
  EXPECT_EQ(BufferPixel(Pie, C - 20, C + 20), Pie->Values()->Items(1)->Color());
  EXPECT_EQ(BufferPixel(Pie, C - 20, C - 20), Pie->Values()->Items(2)->Color());
}

TEST_F(PieTest, TiltSetsDepthAndFlattening) {
  TKxPie* Pie = NewPie({1, 2});
  struct Case {
    int Z;
    double Depth;
  };
  // The shadow would move the centre up and shrink the radius, so it is switched off before the
  // exact centre of 80 is checked below.
  Pie->PieShadow()->SetDistance(0);
  // The depth is the pie height, 10 by default, times the absolute cosine of the tilt: 60, 120 and
  // -60 all give 5. The comparison has a tolerance because the cosine of 90 degrees is not exactly
  // 0 in floating point.
  for (Case C : {Case{90, 0}, Case{0, 10}, Case{60, 5}, Case{120, 5}, Case{-60, 5}}) {
    Pie->SetPieZAngle(C.Z);
    EXPECT_NEAR(Pie->Depth(), C.Depth, 1e-9) << C.Z;
  }
  Pie->SetPieZAngle(90);
  const TRect R = Pie->PieRect();
  EXPECT_EQ(R.right - R.left, R.bottom - R.top);  // a circle from above
  EXPECT_DOUBLE_EQ(Pie->Squash(), 0);
  EXPECT_DOUBLE_EQ(Pie->CenterX(), 80);
  EXPECT_DOUBLE_EQ(Pie->CenterY(), 80);
  // The rectangle uses the radius cut to whole pixels, so the test has to cut it in the same way.
  EXPECT_EQ(R.left, 80 - static_cast<int>(Pie->Radius()));
}

TEST_F(PieTest, ShadowAllowanceShrinksTheFit) {
  TKxPie* Pie = NewPie({1, 2});
  Pie->PieShadow()->SetDistance(0);
  const double Without = Pie->Radius();
  // At the default shadow angle of 45 the drop is 7.07, cut to 7. Half of that is 3.5, rounded
  // down to 3, so the centre is expected at 80 - 3 = 77.
  Pie->PieShadow()->SetDistance(10);
  EXPECT_LT(Pie->Radius(), Without);
  // The pie and its shadow are lifted together: half the shadow's drop.
  EXPECT_DOUBLE_EQ(Pie->CenterY(), 80 - std::floor(static_cast<int>(std::sin(45 * M_PI / 180) * 10) / 2.0));
}

TEST_F(PieTest, WallsShowOnlyForTheFrontAndPositiveTilts) {
  // One section 300..30 (through 0) and one 30..300; seen from 60 degrees.
  TKxPie* Pie = NewPie({90, 270}, 200, 200);
  // The first section takes 90 of 360 degrees, so a start at -60 makes it straddle angle 0, the
  // rightmost point of the rim.
  Pie->SetPieStartAngle(-60);
  Pie->SetPieZAngle(60);
  Pie->SetPieHeight(30);
  Pie->SetPieLineWidth(0);
  Pie->PieShadow()->SetDistance(0);
  const TRect R = Pie->PieRect();
  // The depth is 30 * cos 60, about 15, and half of it in whole pixels is 7. The checks add 1
  // again, so the pixel they read lies 7 rows under the rectangle's bottom.
  const int Below = R.bottom + static_cast<int>(Pie->Depth()) / 2 - 1;  // on the lower rim, inside the wall
  const TColor First = Pie->Values()->Items(0)->Color();
  const TColor Second = Pie->Values()->Items(1)->Color();
  // The wall under the rightmost front (angles near 10) belongs to the
  // first section; the bottom (90) to the second.
  const int Right = R.right - 6;
  // At the right side the ellipse is widest in its middle row, so the wall hangs down from there
  // and half the depth further down is inside it.
  EXPECT_EQ(BufferPixel(Pie, Right, (R.top + R.bottom) / 2 + static_cast<int>(Pie->Depth()) / 2), First);
  EXPECT_EQ(BufferPixel(Pie, (R.left + R.right) / 2, Below + 1), Second);
  // Negative tilt: the same shape, no walls.
  Pie->SetPieZAngle(-60);
  // The same point that showed the second section's wall must now show the background.
  EXPECT_EQ(BufferPixel(Pie, (R.left + R.right) / 2, Below + 1), clWhite);
}

TEST_F(PieTest, AllZeroDrawsOnlyTheBackground) {
  TKxPie* Pie = NewPie({30, 70});
  Pie->SetShowLegend(true);
  Pie->Values()->Items(0)->SetLegend("Old");
  Pie->Values()->Items(0)->SetShowLegend(true);
  // Proves that something was drawn before, so that the count of 0 further down means the buffer
  // was cleared.
  ASSERT_GT(DrawnPixels(Pie), 1000);
  // The lock turns both changes into one update, so the pie goes straight from two visible
  // sections to none.
  Pie->Values()->BeginUpdate();
  Pie->Values()->Items(0)->SetValue(0);
  Pie->Values()->Items(1)->SetValue(0);
  Pie->Values()->EndUpdate();
  EXPECT_EQ(DrawnPixels(Pie), 0) << "no stale shadow, sections or legend";
  // With a total of 0 there is no share to compute, so neither a hit region nor a section under
  // the mouse may remain from the earlier rendering.
  EXPECT_EQ(Pie->PieRegion(), nullptr);
  EXPECT_EQ(Pie->GetValueAtXY(80, 80), nullptr);
  // An empty list has to behave like a list of zeros.
  Pie->Values()->Clear();
  EXPECT_EQ(DrawnPixels(Pie), 0);
}

TEST_F(PieTest, ASingleVisibleSectionIsTheWholeEllipseWithItsWall) {
  // Both set-ups give one section of 360 degrees, whose start and end fall on the same point of
  // the rim. Zero sections beside it must not change the picture.
  for (bool AmongZeros : {false, true}) {
    SCOPED_TRACE(AmongZeros ? "among zeros" : "alone");
    TKxPie* Pie = AmongZeros ? NewPie({0, 40, 0}) : NewPie({40});
    Pie->SetPieZAngle(45);
    Pie->SetPieHeight(20);
    Pie->SetPieLineWidth(0);
    Pie->PieShadow()->SetDistance(0);
    const TColor C = Pie->Values()->Items(AmongZeros ? 1 : 0)->Color();
    const TRect R = Pie->PieRect();
    const int CX = static_cast<int>(Pie->CenterX()), CY = static_cast<int>(Pie->CenterY());
    // The points lie at the centre, on both sides of it and close to the upper rim, so a missing
    // wedge or a half ellipse would be noticed.
    for (POINT P : {POINT{CX, CY}, POINT{CX - 30, CY - 10}, POINT{CX + 30, CY + 10}, POINT{CX, R.top + 3}})
      EXPECT_EQ(BufferPixel(Pie, P.x, P.y), C) << P.x << "," << P.y;
    // The wall's shade below the rim, at both sides and the middle.
    const TColor Wall = GetRenderingColor(Pie->PieEdgeColor(), C);
    const int Y = (R.top + R.bottom) / 2 + static_cast<int>(Pie->Depth()) / 2;
    for (int X : {R.left + 4, CX, R.right - 5}) {
      // In the middle the wall starts at the ellipse's lowest row, at the sides near its middle
      // row. The depth is 20 * cos 45 = 14.1, so both samples lie 7 rows further down.
      const int Under = X == CX ? R.bottom + static_cast<int>(Pie->Depth()) / 2 : Y;
      EXPECT_EQ(BufferPixel(Pie, X, Under), Wall) << X;
    }
    EXPECT_EQ(Pie->GetValueAtXY(CX, CY), Pie->Values()->Items(AmongZeros ? 1 : 0));
    Pie->Free();
  }
}

TEST_F(PieTest, ASectionAlmostTheWholeCircleIsNotHollow) {
  // The small value is lost when added to 1e9 in double precision, so the first share comes out as
  // the full 360 degrees although two sections are nonzero. Its arc must still be filled.
  TKxPie* Pie = NewPie({1e9, 1e-9});
  Pie->SetPieLineWidth(0);
  const TColor C = Pie->Values()->Items(0)->Color();
  const int CX = static_cast<int>(Pie->CenterX()), CY = static_cast<int>(Pie->CenterY());
  EXPECT_EQ(BufferPixel(Pie, CX - 20, CY + 15), C);
  EXPECT_EQ(BufferPixel(Pie, CX + 20, CY - 15), C);
}

TEST_F(PieTest, TinyPieDrawsNothing) {
  TKxPie* Pie = NewPie({1, 2}, 10, 10);
  // A radius of 2 or less counts as too small to draw; other tests use a radius above 2 as the
  // sign of a usable pie.
  EXPECT_LE(Pie->Radius(), 2);
  EXPECT_EQ(DrawnPixels(Pie), 0);
}

TEST(PieTiles, BandsOfTilesCoverTheControl) {
  struct Case {
    int W, H, F;
    TKxPieTileGrid Want;
  };
  // A tile is 256 / F rows high and at most 2048 columns wide, cut down to the control's size. 200
  // rows at factor 4 need three tiles of 64 and a last one of 8; 5000 columns need two of 2048 and
  // a last one of 904.
  const Case Cases[] = {
      {300, 200, 4, {300, 64, 1, 4, 300, 8}},
      {300, 200, 2, {300, 128, 1, 2, 300, 72}},
      {5000, 100, 4, {2048, 64, 3, 2, 904, 36}},
      {40, 30, 4, {40, 30, 1, 1, 40, 30}},
  };
  for (const Case& C : Cases) {
    const TKxPieTileGrid G = KxPieTileGrid(C.W, C.H, C.F);
    SCOPED_TRACE(std::to_string(C.W) + "x" + std::to_string(C.H) + " at " + std::to_string(C.F));
    EXPECT_EQ(G.TileWidth, C.Want.TileWidth);
    EXPECT_EQ(G.TileHeight, C.Want.TileHeight);
    EXPECT_EQ(G.Columns, C.Want.Columns);
    EXPECT_EQ(G.Rows, C.Want.Rows);
    EXPECT_EQ(G.LastWidth, C.Want.LastWidth);
    EXPECT_EQ(G.LastHeight, C.Want.LastHeight);
    // At most 256 x 256 source pixels a column of the band.
    EXPECT_LE(G.TileHeight * C.F, 256);
  }
}

TEST_F(PieTest, SupersampledRenderingsAgreeWithTheUnsmoothedOne) {
  TKxPie* Pie = NewPie({20, 30, 50}, 300, 200);
  Pie->SetPieZAngle(50);
  Pie->SetPieHeight(20);
  // The new pie is still unsmoothed, so this rectangle and the colour below are the reference for
  // the other qualities.
  const TRect R1 = Pie->PieRect();
  // The sample lies well inside the first section, which spans 0 to 72 degrees. Averaging there
  // mixes pixels of one colour only, so an exact comparison holds.
  const TColor Inside = BufferPixel(Pie, static_cast<int>(Pie->CenterX()) + 10, static_cast<int>(Pie->CenterY()) + 5);
  for (TKxSmoothingMode Q : {smGDISmoothing, smMMXSmoothing2x, smMMXSmoothing4x}) {
    Pie->SetQuality(Q);
    SCOPED_TRACE(Q);
    // The scale-1 geometry is back after the rendering.
    EXPECT_EQ(Pie->Scale(), 1);
    const TRect R = Pie->PieRect();
    EXPECT_TRUE(EqualRect(&R1, &R));
    EXPECT_EQ(BufferPixel(Pie, static_cast<int>(Pie->CenterX()) + 10, static_cast<int>(Pie->CenterY()) + 5), Inside);
    EXPECT_EQ(BufferPixel(Pie, 1, 1), clWhite);
    // The buffer has 60000 pixels; the limit catches a rendering that leaves large parts of the
    // pie blank.
    EXPECT_GT(DrawnPixels(Pie), 20000);
  }
  // Without MMX the 4x quality falls back to drawing unsmoothed.
  TKxNoMMXScope NoMMX;
  // The loop ended with the 4x quality, so this is a real change, made while NoMMX is alive.
  Pie->SetQuality(smMMXSmoothing2x);
  EXPECT_GT(DrawnPixels(Pie), 20000);
}

TEST_F(PieTest, NoGdiObjectOutlivesAThousandRenders) {
  TKxPie* Pie = NewPie({10, 20, 30, 40}, 64, 48);
  // Tilt, legend and percent captions are all switched on so that the loop also runs the code for
  // walls and texts.
  Pie->SetPieZAngle(45);
  Pie->SetShowLegend(true);
  Pie->Values()->Items(0)->SetLegend("One");
  Pie->Values()->Items(0)->SetShowLegend(true);
  Pie->PieText()->SetTextType(ctPercent);
  for (TKxSmoothingMode Q : {smNoSmoothing, smMMXSmoothing2x, smMMXSmoothing4x}) {
    Pie->SetQuality(Q);
    // Counted after the quality is set, so objects the pie keeps for that quality belong to the
    // baseline. One object lost per rendering would raise the count by 1000.
    const int Before = GdiLiveObjectTotal();
    for (int I = 0; I < 1000; ++I) Pie->InitPieData(true);
    EXPECT_EQ(GdiLiveObjectTotal(), Before) << Q;
  }
}

TEST_F(PieTest, CaptionTextsInEachTextType) {
  // The percentage uses absolute values, 5 / 20 = 25%, while the value text keeps its sign.
  TKxPie* Pie = NewPie({-5, 15});
  TKxPieValue* V = Pie->Values()->Items(0);
  V->SetCaption("Minus");
  struct Case {
    TKxPieTextType Type;
    char Separator;
    const char* Text;
  };
  for (Case C : {Case{ctNone, '.', ""}, Case{ctPercent, '.', "25.00%"}, Case{ctPercent, ',', "25,00%"},
                 Case{ctValue, '.', "-5.00"}, Case{ctValue, ',', "-5,00"}, Case{ctCaption, '.', "Minus"}}) {
    FormatSettings.DecimalSeparator = C.Separator;
    Pie->PieText()->SetTextType(C.Type);
    EXPECT_EQ(Pie->GetValueText(V), C.Text);
  }
  // The separator is global to the test program; a comma left here would alter number texts in
  // later tests.
  FormatSettings.DecimalSeparator = '.';
}

TEST_F(PieTest, CaptionsStayOnTheirSlicesForSmallPies) {
  // A tiny pie whose radius is under the 20-pixel inset.
  TKxPie* Pie = NewPie({50, 50}, 40, 40);
  Pie->PieShadow()->SetDistance(0);
  Pie->SetPieZAngle(60);
  Pie->PieText()->SetTextType(ctCaption);
  // Red differs from both section colours, so red pixels mark the caption's text.
  Pie->Font()->SetColor(clRed);
  Pie->Values()->Items(0)->SetColor(clLime);
  Pie->Values()->Items(1)->SetColor(clBlue);
  Pie->Values()->Items(0)->SetCaption("x");
  // The case is only worth testing while the radius is smaller than the inset, so the test stops
  // here if the fit changes.
  ASSERT_LT(Pie->Radius(), 20);
  // Section 0 is the lower half: its caption must not be drawn above the
  // centre line (the opposite slice).
  int Topmost = Pie->Height();
  for (int Y = 0; Y < Pie->Height(); ++Y)
    for (int X = 0; X < Pie->Width(); ++X)
      if (BufferPixel(Pie, X, Y) == clRed && Y < Topmost) Topmost = Y;
  // One text height above the centre line is tolerated.
  EXPECT_GE(Topmost, static_cast<int>(Pie->CenterY()) - Pie->Canvas()->TextHeight("x"));
}

TEST_F(PieTest, LegendHeightsAndWidths) {
  TKxPie* Pie = NewPie({1, 2, 3}, 300, 100);
  // The middle section gets neither text nor flag, so only two entries count in the heights below.
  for (int I : {0, 2}) {
    Pie->Values()->Items(I)->SetLegend("Entry");
    Pie->Values()->Items(I)->SetShowLegend(true);
  }
  TCanvas* C = Pie->Buffer()->Canvas();
  // The text height has to be measured in the pie's own font to match the legend's rows.
  C->SetFont(Pie->Font());
  const int Th = C->TextHeight("W");
  Pie->SetPieLegendPosition(lpLeft);
  // Each entry takes the text height plus 4: with a height of 13, two entries end at 34.
  EXPECT_EQ(Pie->GetLegendRect(C).bottom, 2 * (Th + 4));
  Pie->SetPieLegendPosition(lpTop);
  // With a text height of 13 the control is 36 high; its half, 18, is less than the 34 two entries
  // need, so the limit decides.
  Pie->SetHeight(2 * (Th + 4) + 2);  // half of it is less than two entries
  EXPECT_EQ(Pie->GetLegendRect(C).bottom, Pie->Height() / 2);
  // A long text on the side never takes more than half the width.
  Pie->SetPieLegendPosition(lpRight);
  Pie->Values()->Items(0)->SetLegend(std::string(200, 'w'));
  EXPECT_LE(Pie->GetLegendRect(C).right, Pie->Width() / 2);
}

TEST_F(PieTest, LegendIsMeasuredWithoutAParent) {
  // With no parent there is no window to measure on, so the buffer's canvas has to do. There is no
  // owner either, which is why the test frees the pie itself.
  auto* Pie = new TKxPie(nullptr);
  Pie->Values()->Add()->SetLegend("A");
  Pie->Values()->Items(0)->SetShowLegend(true);
  Pie->SetShowLegend(true);
  EXPECT_GT(Pie->GetLegendRect(Pie->Buffer()->Canvas()).bottom, 0);
  EXPECT_GT(Pie->Radius(), 2);
  Pie->Free();
}

TEST(PieRegions, AFailedCombineFreesWhatItMade) {
  HRGN Added = CreateRectRgn(0, 0, 10, 10);
  // Nothing to combine with yet: the added region itself comes back, so a loop can start from
  // null.
  EXPECT_EQ(CombineRegions(nullptr, Added), Added);
  // The union is built in the first region, whose handle is returned. The point (15, 5) lies only
  // in the second square and so proves the merge.
  HRGN Sum = CombineRegions(Added, CreateRectRgn(10, 0, 20, 10));
  EXPECT_EQ(Sum, Added);
  EXPECT_TRUE(PtInRegion(Sum, 15, 5));
  // A handle that is no region cannot be combined: it is freed, the added
  // region returned.
  const int Pens = GdiLiveObjects(OBJ_PEN);
  HGDIOBJ NotARegion = CreatePen(PS_SOLID, 1, 0);
  HRGN More = CreateRectRgn(0, 0, 1, 1);
  EXPECT_EQ(CombineRegions(reinterpret_cast<HRGN>(NotARegion), More), More);
  // The pen count is back where it was, so the refused handle was deleted by the call and must not
  // be deleted here again.
  EXPECT_EQ(GdiLiveObjects(OBJ_PEN), Pens);
  // After a failed combine the returned region belongs to the caller, just like the sum.
  DeleteObject(More);
  DeleteObject(Sum);
}

}  // namespace
