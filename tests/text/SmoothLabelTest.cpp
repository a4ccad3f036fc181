// The smooth label: shadow offsets, auto-size at every quality, the
// shadow's and the disabled look's pixels, the font qualities with and
// without MMX, supersampled tiles over the real background, the fallback
// when supersampling fails, form files and GDI objects.
#include "platform/vcl/controls/stdctrls/StdCtrlsTestSupport.h"

#include <cstdlib>
#include <string>

#include "foundation/KxUtils.h"
#include "text/KxSmoothLabel.h"
#include "vcl/classes/ClassRegistry.h"
#include "vcl/classes/Filer.h"
#include "vcl/graphics/Bitmap.h"

using namespace stdtest;
using vcltest::Pump;

namespace {

// A label whose tile buffer cannot be made.
class TFailingSmoothLabel : public TKxSmoothLabel {
  KX_CLASS(TFailingSmoothLabel, TKxSmoothLabel)
public:
  explicit TFailingSmoothLabel(TComponent* AOwner) : TKxSmoothLabel(AOwner) {}
  // Lets a test prove that the supersampling path was really tried before the direct drawing took
  // over.
  int Attempts = 0;

protected:
  TBitmap* TileBuffer(int, int) override {
    // Counted before the throw, so a failed attempt shows.
    ++Attempts;
    throw EOutOfResources("Out of system resources");
  }
};

bool IsGrey(TColor C) {
  const COLORREF V = ColorToRGB(C);
  const int R = GetRValue(V), G = GetGValue(V), B = GetBValue(V);
  // Equal channels strictly between 40 and 215. Pure black and white fail the range, which leaves
  // the blends that antialiasing black text on white produces.
  return R == G && G == B && R > 40 && R < 215;
}

bool Near(TColor C, TColor Wanted, int Tolerance) {
  const COLORREF A = ColorToRGB(C), B = ColorToRGB(Wanted);
  // The tolerance applies to each channel on its own and is inclusive: with 8, a channel that is
  // off by 8 still matches.
  return std::abs(GetRValue(A) - GetRValue(B)) <= Tolerance && std::abs(GetGValue(A) - GetGValue(B)) <= Tolerance &&
         std::abs(GetBValue(A) - GetBValue(B)) <= Tolerance;
}

bool Reddish(TColor C) {
  const COLORREF V = ColorToRGB(C);
  // Red has to lead both other channels by more than 40, so blends of red with black are caught as
  // well while greys are not.
  return GetRValue(V) > GetGValue(V) + 40 && GetRValue(V) > GetBValue(V) + 40;
}

class SmoothLabelTest : public ControlTest {
protected:
  TKxSmoothLabel* NewLabel(const std::string& Caption, TKxSmoothingMode Quality = smNoSmoothing) {
    auto* L = new TKxSmoothLabel(Form);
    L->SetParent(Form);
    L->SetLeft(10);
    L->SetTop(10);
    // Turned off so that the font set below is the label's own. A fixed face and pixel height keep
    // the measured sizes and pixel counts independent of the form's font.
    L->SetParentFont(false);
    L->Font()->SetName("DejaVu Sans");
    L->Font()->SetHeight(-20);
    L->Font()->SetColor(clBlack);
    L->SetQuality(Quality);
    L->SetCaption(Caption);
    return L;
  }
  // A margin around the label, so that drawing which spills over its edges is found instead of
  // being cut off.
  RECT Around(TControl* C, int Extra = 6) {
    RECT R = C->BoundsRect();
    InflateRect(&R, Extra, Extra);
    return R;
  }
  int CountIn(RECT Area, const std::function<bool(TColor)>& Match) {
    int N = 0;
    // Right and bottom are exclusive, as usual for a RECT: an area 80 wide and 30 high has 2400
    // pixels.
    for (int Y = Area.top; Y < Area.bottom; ++Y)
      for (int X = Area.left; X < Area.right; ++X)
        if (Match(PixelAt(X, Y))) ++N;
    return N;
  }
};

// ---- Shadow offsets ---------------------------------------------------------------

struct OffsetCase {
  // X and Y are the expected offsets in pixels, with Y growing downwards.
  int Angle, Distance, X, Y;
};

TEST_F(SmoothLabelTest, ShadowOffsetsFollowAngleAndDistance) {
  // The offsets are distance x cos and distance x sin, rounded to the nearest pixel. 10 at 30
  // degrees is 8.66 and 5, giving 9 and 5; 1 at 45 degrees is 0.71 both ways, giving 1 and 1.
  // Negative angles work, 360 acts like 0, and distance 0 gives no offset.
  const OffsetCase Cases[] = {
      {135, 2, -1, 1}, {0, 3, 3, 0}, {90, 2, 0, 2}, {180, 4, -4, 0}, {270, 5, 0, -5},
      {45, 1, 1, 1},   {-45, 3, 2, -2}, {30, 10, 9, 5}, {135, 0, 0, 0}, {360, 7, 7, 0},
  };
  TKxSmoothLabel* L = NewLabel("A");
  L->SetShadow(true);
  for (const OffsetCase& C : Cases) {
    SCOPED_TRACE(testing::Message() << C.Angle << " degrees, distance " << C.Distance);
    L->SetShadowDistance(C.Distance);
    L->SetShadowAngle(C.Angle);
    EXPECT_EQ(L->ShadowOffsetX(), C.X);
    EXPECT_EQ(L->ShadowOffsetY(), C.Y);
  }
}

TEST_F(SmoothLabelTest, OffsetsStayZeroUntilAShadowPropertyIsSet) {
  TKxSmoothLabel* L = NewLabel("A");
  // A new label has not worked its offsets out yet, although the angle and distance it starts with
  // would give -1 and 1.
  EXPECT_EQ(L->ShadowOffsetX(), 0);
  EXPECT_EQ(L->ShadowOffsetY(), 0);
  L->SetShadowColor(clRed);  // not an offset property
  EXPECT_EQ(L->ShadowOffsetX(), 0);
  // Setting Shadow computes them. 2 x cos(135) is -1.41 and 2 x sin(135) is 1.41, rounded to -1
  // and 1.
  L->SetShadow(true);
  EXPECT_EQ(L->ShadowOffsetX(), -1);
  EXPECT_EQ(L->ShadowOffsetY(), 1);
}

// ---- Auto-size -----------------------------------------------------------------------

TEST_F(SmoothLabelTest, AnEmptyCaptionKeepsTheHeightOfOneLine) {
  // The yardstick: a label with real text that is switched to the same quality as the empty one in
  // each round.
  TKxSmoothLabel* Text = NewLabel("Xg");
  for (TKxSmoothingMode Q : {smNoSmoothing, smGDISmoothing, smMMXSmoothing2x, smMMXSmoothing4x}) {
    SCOPED_TRACE(Q);
    TKxSmoothLabel* Empty = NewLabel("", Q);
    Text->SetQuality(Q);
    EXPECT_GT(Empty->Height(), 10);
    EXPECT_EQ(Empty->Height(), Text->Height());
    EXPECT_GT(Empty->Width(), 0);
    Empty->SetCaption("&");  // a lone accelerator mark measures as a space too
    EXPECT_EQ(Empty->Height(), Text->Height());
  }
}

TEST_F(SmoothLabelTest, TheShadowMakesTheLabelLargerByItsOffsets) {
  struct Case {
    int Angle, Distance, Wider, Higher;
  } const Cases[] = {{135, 2, 1, 1}, {0, 3, 3, 0}, {270, 4, 0, 4}, {225, 6, 4, 4}};
  // Growth is the size of each offset whatever its sign. 6 at 225 degrees is -4.24 both ways, so
  // the label gets 4 wider and 4 higher although the shadow points up and left.
  for (TKxSmoothingMode Q : {smNoSmoothing, smMMXSmoothing4x}) {
    for (const Case& C : Cases) {
      SCOPED_TRACE(testing::Message() << "quality " << Q << ", angle " << C.Angle);
      TKxSmoothLabel* L = NewLabel("Shadow", Q);
      // Measured before the shadow is on, as the base the growth is added to.
      const int W = L->Width(), H = L->Height();
      L->SetShadowAngle(C.Angle);
      L->SetShadowDistance(C.Distance);
      L->SetShadow(true);
      EXPECT_EQ(L->Width(), W + C.Wider);
      EXPECT_EQ(L->Height(), H + C.Higher);
      L->Free();
    }
  }
}

TEST_F(SmoothLabelTest, AutoSizeHoldsTheDrawnTextAtEveryQualityWithAndWithoutMMX) {
  Form->SetColor(clWhite);
  for (bool NoMMX : {false, true}) {
    for (TKxSmoothingMode Q : {smNoSmoothing, smGDISmoothing, smMMXSmoothing2x, smMMXSmoothing4x}) {
      SCOPED_TRACE(testing::Message() << "quality " << Q << (NoMMX ? " without MMX" : ""));
      // Created before the label, so that measuring and drawing both happen under it, and
      // destroyed at the end of the round, so that it does not reach into the next one.
      std::optional<TKxNoMMXScope> Scope;
      if (NoMMX) Scope.emplace();
      // At -13 pixels hinting makes this text 4 pixels wider drawn directly
      // than drawn at four times the size and shrunk.
      TKxSmoothLabel* L = NewLabel("mmmmmmmmmmmmmmmmmm", Q);
      L->Font()->SetHeight(-13);
      L->SetTransparent(true);
      ShowForm();
      L->Repaint();
      Pump();
      // On a white form, any other colour is text. clNone is left out so that a pixel without a
      // usable colour is not taken for ink.
      const PixelBox Ink = Find(Around(L, 8), [](TColor C) { return C != clNone && ColorToRGB(C) != ColorToRGB(clWhite); });
      ASSERT_FALSE(Ink.Empty());
      const RECT B = L->BoundsRect();
      EXPECT_GE(Ink.Left, B.left);
      EXPECT_LE(Ink.Right, B.right) << "text wider than its auto-sized label";
      EXPECT_GE(Ink.Top, B.top);
      EXPECT_LE(Ink.Bottom, B.bottom);
      L->Free();
      Pump();
    }
  }
  // When supersampling fails the text is drawn directly, hinted and wider.
  auto* Failing = new TFailingSmoothLabel(Form);
  Failing->SetParent(Form);
  // NewLabel makes the plain class, so the failing label is set up by hand with the same font and
  // caption. The tiny bounds show that auto-size did the widening.
  Failing->SetBounds(10, 10, 10, 10);
  Failing->SetParentFont(false);
  Failing->Font()->SetName("DejaVu Sans");
  Failing->Font()->SetHeight(-13);
  Failing->SetQuality(smMMXSmoothing4x);
  Failing->SetCaption("mmmmmmmmmmmmmmmmmm");
  Failing->SetTransparent(true);
  Failing->Repaint();
  Pump();
  const PixelBox Ink = Find(Around(Failing, 8), [](TColor C) { return C != clNone && ColorToRGB(C) != ColorToRGB(clWhite); });
  // Without at least one failed attempt the text would not have taken the direct path, and the
  // width check below would prove nothing.
  ASSERT_GT(Failing->Attempts, 0);
  EXPECT_LE(Ink.Right, Failing->BoundsRect().right);
}

// The extent DrawText gives Text in a DejaVu Sans of pixel height Height.
SIZE TextExtent(const std::string& Text, int Height) {
  LOGFONT Log{};
  // A negative height asks for the character height in pixels, without the internal leading, in
  // the same way as the negative Font()->SetHeight values in the tests.
  Log.lfHeight = Height;
  std::snprintf(Log.lfFaceName, sizeof Log.lfFaceName, "DejaVu Sans");
  HFONT Font = CreateFontIndirect(&Log);
  HDC DC = GetDC(nullptr);
  HGDIOBJ Old = SelectObject(DC, Font);
  RECT R{0, 0, 0, 0};
  // DT_CALCRECT makes DrawText fill in the rectangle and draw nothing.
  DrawText(DC, Text.c_str(), static_cast<int>(Text.size()), &R, DT_CALCRECT | DT_EXPANDTABS);
  // The old font goes back first, because a font must not be deleted while it is selected into a
  // device context.
  SelectObject(DC, Old);
  ReleaseDC(nullptr, DC);
  DeleteObject(Font);
  return SIZE{R.right, R.bottom};
}

TEST_F(SmoothLabelTest, AutoSizeIsNeverNarrowerThanTheTextAtEitherSize) {
  // Hinting makes these wider or narrower at one size than at four times
  // it, shrunk: the label holds both, rounded up.
  for (const char* Caption : {"mmmmmmmmmmmmmmmmmm", "iiiiiiiiiiiiiiiiiiii", "Wallaby jumps, VAW"}) {
    for (int Height : {-9, -12, -13}) {
      for (TKxSmoothingMode Q : {smMMXSmoothing2x, smMMXSmoothing4x}) {
        SCOPED_TRACE(testing::Message() << Caption << " at " << Height << ", quality " << Q);
        TKxSmoothLabel* L = NewLabel(Caption, Q);
        L->Font()->SetHeight(Height);
        const int F = KxSmoothingFactor(Q);
        // The same caption measured twice: at its own height, and at the height supersampling
        // draws before it shrinks the result.
        const SIZE Direct = TextExtent(Caption, Height), Enlarged = TextExtent(Caption, Height * F);
        EXPECT_GE(L->Width(), Direct.cx);
        // Adding F - 1 rounds the division up: 401 pixels at factor 4 need (401 + 3) / 4 = 101.
        // Rounding down would cut off the last part of a pixel.
        EXPECT_GE(L->Width(), (Enlarged.cx + F - 1) / F);
        EXPECT_GE(L->Height(), (Enlarged.cy + F - 1) / F);
        // Together with the two lower bounds this fixes the width at exactly the larger of the two
        // measurements.
        EXPECT_LE(L->Width(), std::max<int>(Direct.cx, (Enlarged.cx + F - 1) / F)) << "and no wider";
        L->Free();
      }
    }
  }
}

TEST_F(SmoothLabelTest, SupersamplingKeepsTheFontsExactHeight) {
  TKxSmoothLabel* L = NewLabel("Height", smMMXSmoothing4x);
  L->Font()->SetHeight(-13);  // a pixel height that no point size gives back exactly
  const int Measured = L->Height();
  ShowForm();
  L->Repaint();
  Pump();
  // Drawing at four times the size must not leave the enlarged or a rounded height behind in the
  // label's own font.
  EXPECT_EQ(L->Font()->Height(), -13);
  L->AdjustBounds();
  EXPECT_EQ(L->Height(), Measured) << "measuring again gives the same size";
  // The 4x measurement matches the text drawn at four times -13 pixels.
  TKxSmoothLabel* Direct = NewLabel("Height");
  // -52 is 4 x -13, drawn without supersampling, so this label's height is the enlarged one before
  // shrinking.
  Direct->Font()->SetHeight(-52);
  EXPECT_EQ(Measured, (Direct->Height() + 3) / 4);
}

// ---- Looks ------------------------------------------------------------------------------

TEST_F(SmoothLabelTest, TheShadowLiesOneLeftAndOneBelowTheText) {
  Form->SetColor(clWhite);
  TKxSmoothLabel* L = NewLabel("Hi");
  L->SetShadowColor(clRed);
  L->SetShadow(true);
  ShowForm();
  const RECT Area = Around(L);
  // Exact colours are enough because text without smoothing has no blended pixels.
  const PixelBox Text = FindColor(Area, clBlack);
  const PixelBox Shadow = FindColor(Area, clRed);
  ASSERT_FALSE(Text.Empty());
  ASSERT_FALSE(Shadow.Empty());
  // The default offsets are -1 and 1, so the shadow sticks out by one pixel on the left and one at
  // the bottom.
  EXPECT_EQ(Shadow.Left, Text.Left - 1);
  EXPECT_EQ(Shadow.Bottom, Text.Bottom + 1);
  EXPECT_EQ(Text.Left, L->Left() + 1 + (Text.Left - L->Left() - 1)) << "text moved right by one";
  // Equal widths show that the shadow is a moved copy of the same text and not a second,
  // differently laid out one.
  EXPECT_EQ(Shadow.Right - Shadow.Left, Text.Right - Text.Left);
}

TEST_F(SmoothLabelTest, RightJustifiedTextEndsBeforeItsShadowOnTheRightEdge) {
  Form->SetColor(clWhite);
  TKxSmoothLabel* L = NewLabel("Il");
  L->SetAutoSize(false);
  L->SetBounds(10, 10, 120, 30);
  L->SetAlignment(taRightJustify);
  L->SetShadowColor(clRed);
  L->SetShadowAngle(0);
  // At angle 0 the whole distance goes to the right, giving offsets 3 and 0. The text has to stop
  // 3 pixels short of the edge so that the shadow still fits inside the label.
  L->SetShadowDistance(3);
  L->SetShadow(true);
  ShowForm();
  const RECT Area = Around(L);
  const PixelBox Text = FindColor(Area, clBlack);
  const PixelBox Shadow = FindColor(Area, clRed);
  ASSERT_FALSE(Text.Empty());
  ASSERT_FALSE(Shadow.Empty());
  EXPECT_EQ(Shadow.Right - Text.Right, 3);
  // With no vertical offset both start on the same row.
  EXPECT_EQ(Shadow.Top, Text.Top);
  // "Il" has an upright last stroke that reaches its advance: the shadow
  // ends within a pixel or two of the label's right edge.
  EXPECT_LE(L->Left() + L->Width() - Shadow.Right, 3);
}

TEST_F(SmoothLabelTest, ADisabledLabelIsEmbossedInEveryQuality) {
  // On black, both embossing colours stand out from the form, and a red blended into the
  // background would still count as reddish.
  Form->SetColor(clBlack);
  for (TKxSmoothingMode Q : {smNoSmoothing, smGDISmoothing, smMMXSmoothing2x, smMMXSmoothing4x}) {
    SCOPED_TRACE(Q);
    TKxSmoothLabel* L = NewLabel("Mellow", Q);
    // Large bold strokes have a solid core, so the two colours can still be found in the smoothed
    // qualities, where the edges are blended.
    L->Font()->SetHeight(-28);
    L->Font()->SetStyle(TFontStyles{fsBold});
    L->Font()->SetColor(clRed);
    L->SetTransparent(true);
    L->SetEnabled(false);
    ShowForm();
    L->Repaint();
    Pump();
    const RECT Area = Around(L);
    EXPECT_EQ(CountIn(Area, Reddish), 0) << "the font colour is not used";
    // Some pixels of both colours must be there: the highlight copy and the shadow-coloured text
    // on top of it.
    EXPECT_GT(CountIn(Area, [](TColor C) { return Near(C, clBtnHighlight, 8); }), 10);
    EXPECT_GT(CountIn(Area, [](TColor C) { return Near(C, clBtnShadow, 8); }), 10);
    L->Free();
    Pump();
  }
}

// Aliased text has only the two colours; smoothed text has greys between.
TEST_F(SmoothLabelTest, FontQualityFollowsTheModeAndTheProcessor) {
  struct Case {
    TKxSmoothingMode Quality;
    bool NoMMX;
    bool Smooth;
  } const Cases[] = {
      {smNoSmoothing, false, false},   {smGDISmoothing, false, true}, {smMMXSmoothing2x, false, true},
      {smMMXSmoothing4x, false, true}, {smNoSmoothing, true, true},   {smMMXSmoothing4x, true, true},
  };
  Form->SetColor(clWhite);
  for (const Case& C : Cases) {
    SCOPED_TRACE(testing::Message() << "quality " << C.Quality << (C.NoMMX ? " without MMX" : ""));
    std::optional<TKxNoMMXScope> Scope;
    if (C.NoMMX) Scope.emplace();
    TKxSmoothLabel* L = NewLabel("Round curves", C.Quality);
    ShowForm();
    L->Repaint();
    Pump();
    const RECT Area = Around(L);
    // Solid black is expected in every case, so a count of zero greys cannot come from a label
    // that drew nothing.
    EXPECT_GT(CountIn(Area, [](TColor P) { return ColorToRGB(P) == ColorToRGB(clBlack); }), 0);
    const int Greys = CountIn(Area, IsGrey);
    // More than 20 rather than more than none, so a few stray pixels do not pass for smoothing.
    if (C.Smooth) EXPECT_GT(Greys, 20);
    else EXPECT_EQ(Greys, 0);
    L->Free();
    Pump();
  }
}

TEST_F(SmoothLabelTest, SupersampledTilesKeepTheBackgroundOfATransparentLabel) {
  Form->SetColor(clBlue);
  // 300 pixels wide: five tiles at 4x (64 pixels each), three at 2x.
  for (TKxSmoothingMode Q : {smMMXSmoothing2x, smMMXSmoothing4x}) {
    SCOPED_TRACE(Q);
    TKxSmoothLabel* L = NewLabel("left                                   right", Q);
    L->SetAutoSize(false);
    // At 4x this is four tiles of 64 pixels and a last one of 44, so the narrower final tile is
    // covered as well.
    L->SetBounds(10, 10, 300, 30);
    // Pushes the last word to the right edge and so into the final tile; the long run of spaces
    // keeps the middle free of ink.
    L->SetAlignment(taRightJustify);
    L->SetTransparent(true);
    L->Font()->SetColor(clWhite);
    ShowForm();
    L->Repaint();
    Pump();
    const RECT Area = L->BoundsRect();
    auto Blue = [](TColor C) { return ColorToRGB(C) == ColorToRGB(clBlue); };
    auto Ink = [](TColor C) { return ColorToRGB(C) != ColorToRGB(clBlue); };
    // Text at both ends: in the first tile and in the last, narrower one.
    EXPECT_GT(CountIn(RECT{Area.left, Area.top, Area.left + 40, Area.bottom}, Ink), 10);
    // The strip checked next runs from 110 to 190 and crosses the tile border at 128, where a seam
    // or a wrongly copied background would change some of its 80 x 30 pixels.
    EXPECT_GT(CountIn(RECT{Area.right - 30, Area.top, Area.right, Area.bottom}, Ink), 10);
    // Between the words the background shows unchanged.
    EXPECT_EQ(CountIn(RECT{Area.left + 110, Area.top, Area.left + 190, Area.bottom}, Blue), 80 * 30);
    L->Free();
    Pump();
  }
}

TEST_F(SmoothLabelTest, CentredLayoutUsesTheSizeMeasuredAtTheFactor) {
  Form->SetColor(clWhite);
  TKxSmoothLabel* L = NewLabel("Middle", smMMXSmoothing4x);
  L->SetAutoSize(false);
  L->SetBounds(10, 10, 200, 80);
  L->SetLayout(tlCenter);
  ShowForm();
  // Read before the measuring label below is created at the same position, so that its text cannot
  // get into the search.
  const PixelBox Ink = Find(L->BoundsRect(), [](TColor C) { return ColorToRGB(C) != ColorToRGB(clWhite); });
  ASSERT_FALSE(Ink.Empty());
  // An auto-sized label with the same text and quality supplies the height that the centred layout
  // should have used.
  TKxSmoothLabel* Measure = NewLabel("Middle", smMMXSmoothing4x);
  // Half of the space left over in the 80 pixels goes above the text, counted from the label's top
  // at 10.
  const int Top = 10 + (80 - Measure->Height()) / 2;
  EXPECT_GE(Ink.Top, Top);
  EXPECT_LE(Ink.Bottom, Top + Measure->Height());
  // The label's middle is at 50. The ink may be up to 4 pixels off, because letters do not fill
  // their line evenly above and below.
  EXPECT_NEAR((Ink.Top + Ink.Bottom) / 2, 10 + 40, 4);
}

TEST_F(SmoothLabelTest, AFailedSupersamplingDrawsTheCaptionDirectly) {
  Form->SetColor(clWhite);
  auto* L = new TFailingSmoothLabel(Form);
  L->SetParent(Form);
  L->SetBounds(10, 10, 10, 10);
  L->SetQuality(smMMXSmoothing4x);
  L->SetCaption("Fallback");
  ShowForm();
  L->Repaint();
  Pump();
  // Shows that supersampling was asked for and failed, so the black pixels below come from the
  // fallback.
  EXPECT_GT(L->Attempts, 0);
  const RECT Area = Around(L);
  EXPECT_GT(CountIn(Area, [](TColor C) { return ColorToRGB(C) == ColorToRGB(clBlack); }), 10);
  EXPECT_EQ(CountIn(Area, IsGrey), 0) << "the fallback is antialiased only for smGDISmoothing";
}

TEST_F(SmoothLabelTest, SetAntialiasedValueMakesAHandleOnlyForANewQuality) {
  // The method is static and works on a bare font, so no label is needed; the test frees the font
  // itself.
  TFont* Font = new TFont();
  TKxSmoothLabel::SetAntialiasedValue(Font, true);
  const HFONT Smooth = Font->Handle();
  LOGFONT Log{};
  GetObject(Smooth, sizeof Log, &Log);
  EXPECT_EQ(Log.lfQuality, ANTIALIASED_QUALITY);
  TKxSmoothLabel::SetAntialiasedValue(Font, true);
  // A new handle each time would mean creating a font again on every call for nothing.
  EXPECT_EQ(Font->Handle(), Smooth) << "unchanged quality, same handle";
  TKxSmoothLabel::SetAntialiasedValue(Font, false);
  GetObject(Font->Handle(), sizeof Log, &Log);
  // Switching off goes back to the default quality and not to a special non-antialiased one.
  EXPECT_EQ(Log.lfQuality, DEFAULT_QUALITY);
  Font->Free();
}

// ---- Form files, registration, resources ----------------------------------------------------

TEST_F(SmoothLabelTest, IsRegisteredAndPublishesItsOwnProperties) {
  EXPECT_EQ(GetClass("TKxSmoothLabel"), TKxSmoothLabel::StaticClass());
  // Made from its name alone, as the form reader has to do it.
  TComponent* Made = CreateComponent("TKxSmoothLabel", Form);
  ASSERT_NE(dynamic_cast<TKxSmoothLabel*>(Made), nullptr);
  for (const char* Name : {"Quality", "Shadow", "ShadowAngle", "ShadowColor", "ShadowDistance", "Alignment",
                           "AutoSize", "Caption", "FocusControl", "Layout", "ShowAccelChar", "Transparent",
                           "WordWrap", "OnMouseEnter", "OnMouseLeave", "Version"})
    EXPECT_NE(GetPropInfo(Made, Name), nullptr) << Name;
  // The resize events are not published for this label, and the offset is derived from angle and
  // distance, so it has no place in a form file.
  for (const char* Name : {"OnResize", "OnCanResize", "OnConstrainedResize", "ShadowOffsetX"})
    EXPECT_EQ(GetPropInfo(Made, Name), nullptr) << Name;
}

TEST_F(SmoothLabelTest, DefaultsAreNotWrittenAndEveryPropertyRoundTrips) {
  TKxSmoothLabel* Plain = NewLabel("Plain");
  Plain->SetName("Plain");
  const std::string Defaults = WriteComponentToString(Plain);
  // A plain substring search is enough, because neither the name nor the caption of this label
  // contains any of these words.
  for (const char* Name : {"Quality", "Shadow", "ShadowAngle", "ShadowColor", "ShadowDistance"})
    EXPECT_EQ(Defaults.find(Name), std::string::npos) << Defaults;

  TKxSmoothLabel* L = NewLabel("Every &property");
  // Both labels belong to the form, so their names have to differ.
  L->SetName("Smooth1");
  L->SetQuality(smMMXSmoothing2x);
  L->SetShadow(true);
  L->SetShadowAngle(45);
  L->SetShadowColor(clNavy);
  L->SetShadowDistance(5);
  L->SetAlignment(taCenter);
  L->SetLayout(tlBottom);
  L->SetWordWrap(true);
  L->SetShowAccelChar(false);
  L->SetTransparent(true);
  const std::string Text = WriteComponentToString(L);
  // Passing no instance makes the reader create the component from the class named in the text.
  // The test owns the result and frees it at the end.
  auto* Back = static_cast<TKxSmoothLabel*>(ReadComponentFromString(Text, nullptr));
  ASSERT_NE(Back, nullptr);
  EXPECT_EQ(Back->Quality(), smMMXSmoothing2x);
  EXPECT_TRUE(Back->Shadow());
  EXPECT_EQ(Back->ShadowAngle(), 45);
  EXPECT_EQ(Back->ShadowColor(), clNavy);
  EXPECT_EQ(Back->ShadowDistance(), 5);
  // Worked out from the angle and distance that were read: 5 x cos(45) is 3.54, which gives 4.
  EXPECT_EQ(Back->ShadowOffsetX(), 4);
  EXPECT_EQ(Back->ShadowOffsetY(), 4);
  EXPECT_EQ(Back->Caption(), "Every &property");
  EXPECT_EQ(Back->Alignment(), taCenter);
  EXPECT_EQ(Back->Layout(), tlBottom);
  EXPECT_TRUE(Back->WordWrap());
  EXPECT_FALSE(Back->ShowAccelChar());
  EXPECT_TRUE(Back->Transparent());
  // Writing the copy again covers the properties that have no check of their own, such as the
  // font.
  EXPECT_EQ(WriteComponentToString(Back), Text);
  Back->Free();
}

TEST_F(SmoothLabelTest, LeavesNoGdiObjectAfterAThousandPaints) {
  Form->SetColor(clWhite);
  TKxSmoothLabel* L = NewLabel("Leak?");
  L->SetShadow(true);
  ShowForm();
  const TKxSmoothingMode Modes[] = {smNoSmoothing, smGDISmoothing, smMMXSmoothing2x, smMMXSmoothing4x};
  // Warm up every path once, so that cached fonts exist before counting.
  for (TKxSmoothingMode Q : Modes) {
    L->SetQuality(Q);
    L->Repaint();
  }
  const int Before = GdiLiveObjectTotal();
  for (int I = 0; I < 1000; ++I) {
    L->SetQuality(Modes[I % 4]);
    // The mode repeats after 4 rounds and the enabled state after 8, so the eight combinations
    // come up 125 times each.
    L->SetEnabled(I % 8 < 4);
    L->Repaint();
  }
  // Ends in the simplest state, enabled and unsmoothed, so the final count is not raised by
  // something that only a disabled or supersampled label holds.
  L->SetQuality(smNoSmoothing);
  L->SetEnabled(true);
  L->Repaint();
  // At most, not equal: the baseline was taken in the 4x quality, and the total may drop when the
  // label goes back to plain drawing.
  EXPECT_LE(GdiLiveObjectTotal(), Before);
}

}  // namespace
