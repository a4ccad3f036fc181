// The PNG speed button: the two-frame glyph, the PNG drawn with its alpha
// (no colour of it keyed out), the disabled look, loading, design time,
// form files.
#include "platform/vcl/controls/stdctrls/StdCtrlsTestSupport.h"

#include "images/KxPngSpeedButton.h"
#include "vcl/classes/ClassRegistry.h"
#include "vcl/classes/Filer.h"
#include "vcl/graphics/Bitmap.h"

using namespace stdtest;
using vcltest::Pump;

namespace {

// A 16 x 16 RGB image: red, with a green square in the middle.  Its
// bottom-left pixel is red, the colour a keyed glyph would punch out.
TOwned<TPNGObject> RedWithGreen() {
  TOwned<TPNGObject> Png(new TPNGObject(COLOR_RGB, 8, 16, 16));
  for (int Y = 0; Y < 16; ++Y)
    for (int X = 0; X < 16; ++X) Png->SetPixels(X, Y, X >= 4 && X < 12 && Y >= 4 && Y < 12 ? clLime : clRed);
  return Png;
}

int Channel(COLORREF C, int Shift) { return (C >> Shift) & 0xFF; }

// The colour Colour at alpha 127 over Back, per channel.
COLORREF Blended(TColor Colour, TColor Back) {
  const COLORREF F = ColorToRGB(Colour), B = ColorToRGB(Back);
  // The two weights make 255, and adding 127 before the division rounds to the nearest value.
  auto Mix = [&](int Shift) { return (Channel(F, Shift) * 127 + Channel(B, Shift) * 128 + 127) / 255; };
  return RGB(Mix(0), Mix(8), Mix(16));
}

// Leaves room for rounding, up to 2 in each channel.
bool Close(COLORREF A, COLORREF B) {
  for (int Shift : {0, 8, 16})
    if (std::abs(Channel(A, Shift) - Channel(B, Shift)) > 2) return false;
  return true;
}

class PngSpeedButtonTest : public ControlTest {
protected:
  TKxPngSpeedButton* NewButton() {
    auto* B = new TKxPngSpeedButton(Form);
    B->SetParent(Form);
    // The fixed bounds matter to the design-time test, which works out from them where the image
    // must appear.
    B->SetBounds(10, 10, 40, 40);
    return B;
  }
};

TEST_F(PngSpeedButtonTest, ThePngBecomesATwoFrameGlyph) {
  TKxPngSpeedButton* B = NewButton();
  TOwned<TPNGObject> Png = RedWithGreen();
  B->SetPngImage(Png);
  // Two frames of 16 pixels side by side: the normal look in columns 0 to 15 and the disabled one
  // in 16 to 31. So (16, 0) is the corner of the disabled frame and (24, 8) lies in its green
  // square.
  ASSERT_EQ(B->Glyph()->Width(), 32);
  EXPECT_EQ(B->Glyph()->Height(), 16);
  EXPECT_EQ(B->NumGlyphs(), 2);
  TCanvas* G = B->Glyph()->Canvas();
  EXPECT_EQ(ColorToRGB(G->Pixels(0, 0)), ColorToRGB(clRed));
  EXPECT_EQ(ColorToRGB(G->Pixels(8, 8)), ColorToRGB(clLime));
  EXPECT_TRUE(Close(ColorToRGB(G->Pixels(16, 0)), Blended(clRed, clBtnFace))) << "the right frame at alpha 127";
  EXPECT_TRUE(Close(ColorToRGB(G->Pixels(24, 8)), Blended(clLime, clBtnFace)));
}

TEST_F(PngSpeedButtonTest, AnEmptyPngGivesAnEmptyGlyphOfTwoFrames) {
  TKxPngSpeedButton* B = NewButton();
  TOwned<TPNGObject> Empty(new TPNGObject());
  B->SetPngImage(Empty);
  EXPECT_TRUE(B->Glyph()->Empty());
  // The frame count is set even when there is nothing to show.
  EXPECT_EQ(B->NumGlyphs(), 2);
}

TEST_F(PngSpeedButtonTest, NoColourOfTheImageIsKeyedOutAndDisabledIsHalfTransparent) {
  TKxPngSpeedButton* B = NewButton();
  TOwned<TPNGObject> Png = RedWithGreen();
  B->SetPngImage(Png);
  ShowForm();
  const RECT Area = B->BoundsRect();
  // 192 red pixels. If red were treated as the transparent colour, the button face would show in
  // their place.
  EXPECT_EQ(CountColor(Area, clRed), 16 * 16 - 8 * 8) << "every red pixel shows, the corner's colour too";
  EXPECT_EQ(CountColor(Area, clLime), 8 * 8);
  B->SetEnabled(false);
  // The disabled look is read from the screen, so the repaint has to be processed first.
  Pump();
  EXPECT_EQ(CountColor(Area, clRed), 0);
  const PixelBox Faded = Find(Area, [](TColor C) { return Close(ColorToRGB(C), Blended(clRed, clBtnFace)); });
  // The faded red runs along all four edges of the image, so the box around it has the full 16 x
  // 16 size.
  EXPECT_EQ(Faded.Right - Faded.Left, 16);
  EXPECT_EQ(Faded.Bottom - Faded.Top, 16);
}

TEST_F(PngSpeedButtonTest, LoadingWithoutAPngKeepsTheStoredGlyph) {
  TKxPngSpeedButton* B = NewButton();
  TOwned<TBitmap> Stored(new TBitmap(20, 10));
  B->SetGlyph(Stored);
  // Called directly, as the end of reading a form would do. Without a PNG it must leave the glyph
  // alone, or a button that has just a stored bitmap would lose it.
  B->Loaded();
  EXPECT_EQ(B->Glyph()->Width(), 20) << "not replaced by an empty glyph";
}

TEST_F(PngSpeedButtonTest, AtDesignTimeThePngIsPaintedCentredAndNoGlyphIsMade) {
  auto* Orphan = new TKxPngSpeedButton(nullptr);
  Orphan->SetDesigning(true);
  TOwned<TPNGObject> Png = RedWithGreen();
  Orphan->SetPngImage(Png);  // no parent: nothing to paint on yet
  EXPECT_TRUE(Orphan->Glyph()->Empty());
  Orphan->Free();

  TKxPngSpeedButton* B = NewButton();
  // Must come before SetPngImage, which would otherwise build the two-frame glyph at once.
  B->SetDesigning(true);
  B->SetPngImage(Png);
  EXPECT_TRUE(B->Glyph()->Empty());
  ShowForm();
  B->Invalidate();
  Pump();
  const PixelBox Green = FindColor(B->BoundsRect(), clLime);
  // The button starts at 10, centring adds (40 - 16) / 2 = 12 and the green square begins 4 pixels
  // into the image, so its edge is at 26.
  EXPECT_EQ(Green.Left, 10 + (40 - 16) / 2 + 4);
  EXPECT_EQ(Green.Top, 10 + (40 - 16) / 2 + 4);
}

TEST_F(PngSpeedButtonTest, IsRegisteredAndItsPngRoundTripsThroughAFormFile) {
  EXPECT_EQ(GetClass("TKxPngSpeedButton"), TKxPngSpeedButton::StaticClass());
  auto* B = new TKxPngSpeedButton(nullptr);
  B->SetName("Png1");
  TOwned<TPNGObject> Png = RedWithGreen();
  B->SetPngImage(Png);
  const std::string Text = WriteComponentToString(B);
  B->Free();
  // Read with a null owner, so the button is freed by hand at the end.
  auto* Back = static_cast<TKxPngSpeedButton*>(ReadComponentFromString(Text, nullptr));
  ASSERT_NE(Back, nullptr);
  EXPECT_EQ(Back->GetPngImage()->Width(), 16);
  EXPECT_EQ(ColorToRGB(Back->GetPngImage()->Pixels(8, 8)), ColorToRGB(clLime));
  EXPECT_EQ(Back->Glyph()->Width(), 32) << "Loaded built the glyph";
  EXPECT_EQ(Back->NumGlyphs(), 2);
  Back->Free();
}

}  // namespace
