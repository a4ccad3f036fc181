/*
 * Checks the colour helpers with tables of inputs and expected results. The functions build on one
 * another: brightness from the HSB conversion decides whether a surface is light or dark, that
 * decides the direction of contrast, and the lightness correction produces the edge colour. System
 * colours are looked up in the current palette only by some of these functions, so the tests that
 * depend on the lookup use a fixture with a known button face.
 */
#include <gtest/gtest.h>

#include "foundation/KxColorUtils.h"
#include "winapi/gdi/SysColors.h"

namespace {

// Red lies in the low byte, so Rgb(255, 128, 0) is 0x000080FF. The high byte stays 0, which marks
// a plain colour and not a system colour.
constexpr TColor Rgb(int r, int g, int b) { return static_cast<TColor>(RGB(BYTE(r), BYTE(g), BYTE(b))); }

// Sets the button face to a colour of the test's own and restores the
// palette afterwards, so "current system colour" is observable.
class ColorUtilsWithButtonFace : public testing::Test {
protected:
  // The largest component, 30 of 255, is about 12 percent brightness, so this face counts as dark
  // in the contrast cases.
  static constexpr COLORREF kFace = RGB(10, 20, 30);
  void SetUp() override {
    const INT index = COLOR_BTNFACE;
    SetSysColors(1, &index, &kFace);
  }
  void TearDown() override { GdiResetSysColors(); }
};

struct HsbCase {
  TColor color;
  float h, s, b;
};

TEST(RgbToHsb, FollowsTheSixSectorsAndTheBrightnessRule) {
  // Brightness is the largest component in percent, rounded, but only 0 gives 0 and only 255 gives
  // 100: 254 would round to 100 and is held at 99, 1 would round to 0 and is raised to 1. Hue is
  // rounded without wrapping, so (255, 0, 1) at about 359.8 degrees gives 360 and not 0.
  const HsbCase cases[] = {
      {Rgb(255, 0, 0), 0, 100, 100},     {Rgb(0, 0, 128), 240, 100, 50},   {Rgb(255, 128, 0), 30, 100, 100},
      {Rgb(254, 254, 254), 0, 0, 99},    {Rgb(1, 1, 1), 0, 0, 1},          {Rgb(2, 2, 2), 0, 0, 1},
      {Rgb(0, 0, 0), 0, 0, 0},           {Rgb(192, 192, 192), 0, 0, 75},   {Rgb(255, 255, 255), 0, 0, 100},
      {Rgb(0, 255, 0), 120, 100, 100},   {Rgb(255, 255, 0), 60, 100, 100}, {Rgb(0, 255, 255), 180, 100, 100},
      {Rgb(255, 0, 255), 300, 100, 100}, {Rgb(100, 50, 25), 20, 75, 39},   {Rgb(255, 0, 1), 360, 100, 100},
      {Rgb(102, 102, 102), 0, 0, 40},    {Rgb(50, 100, 200), 220, 75, 78},
  };
  for (const HsbCase& c : cases) {
    const THSBColor hsb = RgbToHsb(c.color);
    // Exact comparison of floats works here because the components come out as whole numbers.
    EXPECT_EQ(hsb.H, c.h) << std::hex << c.color;
    EXPECT_EQ(hsb.S, c.s) << std::hex << c.color;
    EXPECT_EQ(hsb.B, c.b) << std::hex << c.color;
  }
}

TEST(RgbToHsb, ReadsTheLowBytesOfASystemColourAsTheyAre) {
  // No palette lookup takes place: 15 of 255 is 5.9 percent, rounded to 6. A caller who wants the
  // displayed colour has to translate it first.
  const THSBColor hsb = RgbToHsb(clBtnFace);  // 0xFF00000F: red 15
  EXPECT_EQ(hsb.H, 0);
  EXPECT_EQ(hsb.B, 6);
}

// The comparison uses the rounded percentage: 102 of 255 is exactly 40 and still dark, 105 is
// 41.2, taken as 41, and light.
TEST(SurfaceContrast, BrightnessAboveFortyPercentIsLight) {
  struct Case {
    TColor color;
    TEdgeColorType edge, expected;
  } const cases[] = {
      {Rgb(128, 128, 128), Contrast, DarkerThanSurface},
      {Rgb(128, 128, 128), EnhancedContrast, DarkerDarkerThanSurface},
      {Rgb(128, 128, 128), SurfaceColor, DarkerDarkerThanSurface},  // anything but Contrast
      {Rgb(102, 102, 102), Contrast, LighterThanSurface},           // brightness exactly 40
      {Rgb(102, 102, 102), EnhancedContrast, LighterLighterThanSurface},
      {Rgb(105, 105, 105), Contrast, DarkerThanSurface},            // 41
  };
  for (const Case& c : cases) EXPECT_EQ(GetContrastColorType(c.color, c.edge), c.expected) << std::hex << c.color;
  EXPECT_EQ(GetFullContrastColor(clWhite), clBlack);
  EXPECT_EQ(GetFullContrastColor(clBlack), clWhite);
  EXPECT_EQ(GetFullContrastColor(Rgb(102, 102, 102)), clWhite);
  EXPECT_EQ(GetFullContrastColor(Rgb(128, 128, 128)), clBlack);
}

TEST(CorrectedLightness, ScalesTowardsBlackOrWhiteAndTruncates) {
  struct Case {
    TColor color;
    float factor;
    TColor expected;
  } const cases[] = {
      {Rgb(100, 200, 50), -0.5f, Rgb(50, 100, 25)},
      {Rgb(100, 200, 50), 0.5f, Rgb(177, 227, 152)},
      {Rgb(100, 200, 50), -0.3f, Rgb(70, 140, 35)},   // 100 x 0.7 is 70 in single precision
      {Rgb(100, 200, 50), 0.3f, Rgb(146, 216, 111)},
      {Rgb(100, 200, 50), -1.0f, Rgb(0, 0, 0)},
      {Rgb(100, 200, 50), 1.0f, Rgb(255, 255, 255)},
      {Rgb(0, 0, 0), 2.0f, Rgb(254, 254, 254)},       // 510 wraps to its low byte
      {Rgb(100, 0, 0), -2.0f, Rgb(156, 0, 0)},        // -100 likewise
      {clBtnFace, 0.0f, clBtnFace},                    // factor 0 keeps even a system colour
      {static_cast<TColor>(0x12345678), 0.0f, static_cast<TColor>(0x12345678)},
      {static_cast<TColor>(0x12345678), -0.5f, Rgb(0x3C, 0x2B, 0x1A)},  // high byte dropped
  };
  for (const Case& c : cases)
    EXPECT_EQ(CreateColorWithCorrectedLightness(c.color, c.factor), c.expected)
        << std::hex << c.color << " by " << c.factor;
}

TEST_F(ColorUtilsWithButtonFace, TranslatesOnlySystemColours) {
  EXPECT_EQ(CheckTranslateColor(clBtnFace), Rgb(10, 20, 30));
  EXPECT_EQ(CheckTranslateColor(clRed), clRed);
  EXPECT_EQ(CheckTranslateColor(clNone), clNone);
  // The top bit alone does not make a system colour: this value has it set and still comes back
  // unchanged.
  EXPECT_EQ(CheckTranslateColor(static_cast<TColor>(0x80FFFFFF)), static_cast<TColor>(0x80FFFFFF));
}

TEST_F(ColorUtilsWithButtonFace, RenderingColourForEveryEdgeType) {
  struct Case {
    TEdgeColorType edge;
    TColor surface, expected;
  } const cases[] = {
      {SurfaceColor, clBtnFace, Rgb(10, 20, 30)},  // the current face, not the system colour value
      {SurfaceColor, clRed, clRed},
      {DarkerThanSurface, clWhite, Rgb(178, 178, 178)},
      {DarkerDarkerThanSurface, clWhite, Rgb(127, 127, 127)},
      {LighterThanSurface, clBlack, Rgb(76, 76, 76)},
      {LighterLighterThanSurface, clBlack, Rgb(127, 127, 127)},
      {Contrast, clWhite, Rgb(178, 178, 178)},
      {EnhancedContrast, clWhite, Rgb(127, 127, 127)},
      {Contrast, clBlack, Rgb(76, 76, 76)},
      {EnhancedContrast, clBlack, Rgb(127, 127, 127)},
      {Contrast, clBtnFace, Rgb(83, 90, 97)},  // the dark current face gets lighter
      {FullContrast, clWhite, clBlack},
      {FullContrast, clBtnFace, clWhite},
      {static_cast<TEdgeColorType>(12), clBtnFace, Rgb(10, 20, 30)},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GetRenderingColor(c.edge, c.surface), c.expected) << "edge " << int(c.edge) << " on " << std::hex
                                                                 << c.surface;
}

TEST_F(ColorUtilsWithButtonFace, GradientRowsRoundHalfAwayFromZero) {
  struct Case {
    TColor start, end;
    int position, count;
    TColor expected;
  } const cases[] = {
      {clWhite, clBlack, 50, 100, Rgb(85, 85, 85)},  // two thirds of the way in the middle
      {clWhite, clBlack, 99, 100, clBlack},
      {clWhite, clBlack, 0, 100, clWhite},
      {clWhite, clBlack, 0, 1, clWhite},             // divisor 0: the start colour
      {clBlack, clWhite, 1, 4, Rgb(128, 128, 128)},  // 127.5 up
      {clWhite, clBlack, 1, 4, Rgb(127, 127, 127)},  // -127.5 away from zero
      {Rgb(0, 100, 200), Rgb(200, 100, 0), 3, 10, Rgb(100, 100, 100)},  // 3 of divisor 6: half way
      {clBtnFace, clWhite, 0, 10, Rgb(10, 20, 30)},  // system colours resolved
      {clBtnFace, clWhite, 9, 10, clWhite},
      {clBlack, clWhite, 10, 2, Rgb(169, 169, 169)},  // 425 wraps modulo 256
  };
  for (const Case& c : cases)
    EXPECT_EQ(GetGradientColor(c.start, c.end, c.position, c.count), c.expected)
        << c.position << " of " << c.count;
}

TEST(GetColorFromString, ReadsHashPairsOrFrameworkNamesAndNeverRaises) {
  const TColor fallback = Rgb(1, 2, 3);
  struct Case {
    const char* text;
    TColor expected;
  } const cases[] = {
      {"#FF8000", Rgb(255, 128, 0)},
      {"#ff8000", Rgb(255, 128, 0)},
      {"#ff8", Rgb(255, 0, 0)},         // the incomplete pair is not read
      {"#ff80", Rgb(255, 128, 0)},
      {"#12345", Rgb(0x12, 0x34, 0)},
      {"#0000FF", Rgb(0, 0, 255)},
      {"#FF800012", Rgb(255, 128, 0)},  // only six characters count
      {"#FFzz80", Rgb(255, 0, 0)},      // stops at the first bad pair
      {"#zz8000", Rgb(0, 0, 0)},
      {"#", Rgb(0, 0, 0)},
      {"clRed", clRed},
      {"clbtnface", clBtnFace},
      {"$00FF8000", static_cast<TColor>(0x00FF8000)},
      {"255", 255},
      {"bogus", fallback},
      {"#FF8000 ", Rgb(255, 128, 0)},
      {" clRed", fallback},
      {"", fallback},
  };
  for (const Case& c : cases) EXPECT_EQ(GetColorFromString(c.text, fallback), c.expected) << '"' << c.text << '"';
}

TEST(IfThen, PicksByCondition) {
  EXPECT_EQ(IfThen(true, clRed, clBlue), clRed);
  EXPECT_EQ(IfThen(false, clRed, clBlue), clBlue);
}

}  // namespace
