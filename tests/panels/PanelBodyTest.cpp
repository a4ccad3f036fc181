// The panel body: its client rectangle, the pre-rendered surface and
// border, the fade toward the group's background.
#include "PanelFixture.h"

#include "winapi/Clock.h"

using namespace paneltest;
using vcltest::Pump;

namespace {

// Both sides of a comparison go through ColorToRGB, since a TColor may be a system colour index
// and not a plain RGB value.
COLORREF BitmapPixel(TBitmap* B, int X, int Y) { return ColorToRGB(B->Canvas()->Pixels(X, Y)); }

TEST_F(PanelTest, BodyClientRectangleLiesBelowTheHeaderInsideTheBorder) {
  TKxPanel* P = NewPanel();
  P->SetBounds(10, 10, 200, 100);
  // The top is the header's 25 plus the border of 1, and the other sides lose the border only: 200
  // - 1 = 199 and 100 - 1 = 99. A border of 3 gives 28, 197 and 97 in the same way.
  EXPECT_EQ(P->Body()->GetAdjustedClientRect(), (TRect{1, 26, 199, 99}));
  P->Body()->SetBorderWidth(3);
  EXPECT_EQ(P->Body()->GetAdjustedClientRect(), (TRect{3, 28, 197, 97}));
  auto* Loose = new TKxPanelBody(Form);  // outside a panel: no header
  Loose->SetParent(Form);
  Loose->SetBounds(0, 0, 50, 40);
  EXPECT_EQ(Loose->GetAdjustedClientRect(), (TRect{1, 1, 49, 39}));
}

TEST_F(PanelTest, BodyBorderOfTwoPixelsFramesTheSurface) {
  TKxPanel* P = NewPanel();
  P->SetBounds(10, 10, 200, 100);
  P->Body()->SetBorderColor(clRed);
  P->Body()->SetBodyColor(clYellow);
  P->Body()->SetBorderWidth(2);
  TBitmap* B = P->Body()->BodyBitmap();
  // The rectangle (1, 0, 200, 100) drawn with a 2-pixel pen.
  EXPECT_EQ(BitmapPixel(B, 0, 50), ColorToRGB(clRed));
  EXPECT_EQ(BitmapPixel(B, 1, 50), ColorToRGB(clRed));
  EXPECT_EQ(BitmapPixel(B, 2, 50), ColorToRGB(clYellow));
  // The right side of a GDI rectangle is exclusive, so the line runs at 199 and the 2-pixel pen
  // covers columns 198 and 199. Column 197 is the last one of the surface.
  EXPECT_EQ(BitmapPixel(B, 199, 50), ColorToRGB(clRed));
  EXPECT_EQ(BitmapPixel(B, 197, 50), ColorToRGB(clYellow));
  EXPECT_EQ(BitmapPixel(B, 100, 99), ColorToRGB(clRed));
  EXPECT_EQ(BitmapPixel(B, 100, 50), ColorToRGB(clYellow));
}

TEST_F(PanelTest, BodyColourIsThePanelColourAndTheSameValueDoesNothing) {
  TKxPanel* P = NewPanel();
  P->Body()->SetBodyColor(clAqua);
  EXPECT_EQ(P->Color(), clAqua);
  P->SetColor(clRed);
  // The body still remembers clAqua although the panel has turned red, so the setter sees no
  // change and leaves the panel alone.
  P->Body()->SetBodyColor(clAqua);
  EXPECT_EQ(P->Color(), clRed) << "an unchanged body colour is not passed on again";
}

TEST_F(PanelTest, BodyGradientAndPictureFillTheSurface) {
  TKxPanel* P = NewPanel();
  P->SetBounds(10, 10, 100, 101);
  P->Body()->SetBorderWidth(0);
  P->Body()->Gradient()->SetStartColor(RGB(0, 0, 0));
  P->Body()->Gradient()->SetEndColor(RGB(0, 0, 202));
  P->Body()->Gradient()->SetEnabled(true);
  // The surface is rendered anew after each round of changes. B is fetched once and read after
  // every later call, so InitBodyImage must draw into the same bitmap.
  P->Body()->InitBodyImage();
  TBitmap* B = P->Body()->BodyBitmap();
  EXPECT_EQ(BitmapPixel(B, 50, 0), RGB(0, 0, 0));
  // The blend divides by the full size, not by the size less one: 202 * 50 / 101 = 100 by row, and
  // 202 * 50 / 100 = 101 by column further down.
  EXPECT_EQ(BitmapPixel(B, 50, 50), RGB(0, 0, 100)) << "vertical: by row";
  P->Body()->Gradient()->SetDirection(gdHorizontal);
  P->Body()->InitBodyImage();
  EXPECT_EQ(BitmapPixel(B, 50, 10), RGB(0, 0, 101));
  // A picture is stretched between the borders below the header.
  auto* Picture = new TBitmap(4, 4);
  Picture->Canvas()->Brush()->SetColor(clLime);
  Picture->Canvas()->FillRect(TRect{0, 0, 4, 4});
  P->Body()->SetBorderWidth(1);
  P->Body()->BodyImage()->SetGraphic(Picture);
  P->Body()->InitBodyImage();
  Picture->Free();
  // The picture fills columns 1 to 98 and rows 25 to 99 of the 100 by 101 surface; the 1-pixel
  // border takes what is outside that, and row 24 is the header's last.
  EXPECT_EQ(BitmapPixel(B, 1, 25), ColorToRGB(clLime));
  EXPECT_EQ(BitmapPixel(B, 98, 99), ColorToRGB(clLime));
  EXPECT_NE(BitmapPixel(B, 50, 24), ColorToRGB(clLime)) << "nothing behind the header";
}

TEST_F(PanelTest, FadeAlphaFollowsTheProgressAndStaysInRange) {
  TKxPanel* P = NewPanel();
  // The alpha is 155 times the progress, cut to a whole number: 0.5 gives 77.5 and so 77. Progress
  // outside 0 to 1 counts as the nearer end.
  struct Case {
    float Progress;
    int Alpha;
  } Cases[] = {{0.0f, 0}, {0.5f, 77}, {1.0f, 155}, {-0.5f, 0}, {3.0f, 155}};
  for (const Case& C : Cases) {
    P->Body()->MoveAnimate(C.Progress);
    EXPECT_EQ(P->Body()->FadeAlpha(), C.Alpha) << C.Progress;
  }
}

TEST_F(PanelTest, AnimatingBodyBlendsTheGroupBackgroundOverItself) {
  ManualClockScope Clock;
  TRecordingGroup* G = NewGroup();  // a black background
  TKxPanel* P = NewPanel(G);
  P->Body()->SetBodyColor(clWhite);
  P->SetCustomStyle(NewAnimatedStyle(5, 20));
  P->CustomStyle()->Body()->SetBodyColor(clWhite);
  ShowForm();
  // The body is plain white before the animation. The point is row 100 of the panel, which is
  // still inside it after the first tick, at height 112.
  EXPECT_EQ(PixelAt(10 + 80, 10 + 100), clWhite);
  P->SetState(psMinimized);
  AdvanceClock(20);  // height 112: progress (120 - 112) / 95
  const float Progress = P->Body()->AnimationProgress();
  ASSERT_GT(Progress, 0.0f);
  P->Body()->Repaint();
  const int Alpha = static_cast<int>(155 * Progress);
  // The background is black and adds nothing, so only the white body's share is left. Progress 8 /
  // 95 gives alpha 13 and an expected 242.
  const int Expected = (255 * (255 - Alpha)) / 255;
  const COLORREF Seen = ColorToRGB(PixelAt(10 + 80, 10 + 100));
  // The 2 levels of slack leave room for rounding in the blend.
  EXPECT_NEAR(GetRValue(Seen), Expected, 2);
  RunTicks(P);
  EXPECT_FALSE(P->Body()->Animating());
}

}  // namespace
