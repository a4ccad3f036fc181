// Half transparency of PNG images: the alpha bytes of every colour type,
// colours kept, 16-bit alpha halved as a whole, palettes made see-through.
#include <gtest/gtest.h>

#include <vector>

#include "images/KxPngFunctions.h"
#include "vcl/classes/Ownership.h"
#include "vcl/graphics/kxpngimage.h"

namespace {

// A 4 x 1 image of the type with the given alphas (when it has alpha).
TOwned<TPNGObject> Strip(std::uint8_t ColorType, std::uint8_t BitDepth, const std::vector<std::uint8_t>& Alphas) {
  TOwned<TPNGObject> Png(new TPNGObject(ColorType, BitDepth, 4, 1));
  if (ColorType == COLOR_PALETTE) Png->Data().Palette = {{10, 20, 30}, {200, 100, 50}};
  // TColor keeps red in the low byte, so 0x1E140A is red 10, green 20, blue 30, exactly the first
  // palette entry.
  for (int X = 0; X < 4; ++X) Png->SetPixels(X, 0, ColorType == COLOR_PALETTE ? 0x1E140A : 0x336699);
  // Types without an alpha row give null here, which is why their callers may pass an empty list.
  // The others must bring four values.
  if (std::uint8_t* A = Png->AlphaScanline(0))
    for (int X = 0; X < 4; ++X) A[X] = Alphas[X];
  return Png;
}

// Reads the first row only and indexes it without a test, so the image must have alpha by the time
// this is called.
std::vector<std::uint8_t> Alphas(TPNGObject* Png) {
  std::vector<std::uint8_t> Result;
  for (int X = 0; X < Png->Width(); ++X) Result.push_back(Png->AlphaScanline(0)[X]);
  return Result;
}

TEST(MakeImageHalfTransparent, HalvesEveryAlphaAndKeepsTheColours) {
  struct Case {
    const char* Name;
    std::uint8_t Type;
    std::uint8_t Depth;
    // Halving drops the remainder: 255 gives 127, 3 gives 1 and 1 gives 0. Types without alpha
    // count as opaque, so they change to the matching type with alpha and hold 127 throughout.
    std::vector<std::uint8_t> Before, After;
    std::uint8_t TypeAfter;
  } const Cases[] = {
      {"RGB", COLOR_RGB, 8, {}, {127, 127, 127, 127}, COLOR_RGBALPHA},
      {"greyscale", COLOR_GRAYSCALE, 8, {}, {127, 127, 127, 127}, COLOR_GRAYSCALEALPHA},
      {"greyscale of 4 bits", COLOR_GRAYSCALE, 4, {}, {127, 127, 127, 127}, COLOR_GRAYSCALEALPHA},
      {"RGB with alpha", COLOR_RGBALPHA, 8, {255, 200, 1, 0}, {127, 100, 0, 0}, COLOR_RGBALPHA},
      {"greyscale with alpha", COLOR_GRAYSCALEALPHA, 8, {128, 3, 2, 254}, {64, 1, 1, 127}, COLOR_GRAYSCALEALPHA},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    TOwned<TPNGObject> Png = Strip(C.Type, C.Depth, C.Before);
    // Read back instead of compared with 0x336699, because a greyscale image can only hold a shade
    // of it. In the RGB case with alpha this pixel goes from alpha 1 to 0 and must still keep its
    // colour.
    const TColor Colour = Png->Pixels(2, 0);
    MakeImageHalfTransparent(Png);
    EXPECT_EQ(Png->Header().ColorType, C.TypeAfter);
    EXPECT_EQ(Alphas(Png), C.After);
    EXPECT_EQ(Png->Pixels(2, 0), Colour) << "colours stay";
  }
}

TEST(MakeImageHalfTransparent, SixteenBitAlphaIsHalvedAsOneNumber) {
  TOwned<TPNGObject> Png(new TPNGObject(COLOR_RGBALPHA, 16, 2, 1));
  Png->AlphaScanline(0)[0] = 0x01;
  Png->AlphaScanline(0)[1] = 0xFF;
  ASSERT_EQ(Png->Data().AlphaExtra.size(), 2u);
  // AlphaExtra holds the low bytes and the scanline the high ones, so the two alphas are 0x0100
  // and 0xFFFF. Halving byte by byte would lose the bit that moves down from the high byte and
  // give 0x0000 and 0x7F7F.
  Png->Data().AlphaExtra = {0x00, 0xFF};
  MakeImageHalfTransparent(Png);
  EXPECT_EQ(Png->AlphaScanline(0)[0], 0x00);
  EXPECT_EQ(Png->Data().AlphaExtra[0], 0x80) << "0x0100 / 2 = 0x0080";
  EXPECT_EQ(Png->AlphaScanline(0)[1], 0x7F);
  EXPECT_EQ(Png->Data().AlphaExtra[1], 0xFF) << "0xFFFF / 2 = 0x7FFF";
}

TEST(MakeImageHalfTransparent, APaletteImageLooksDisabledToo) {
  TOwned<TPNGObject> Png = Strip(COLOR_PALETTE, 8, {});
  Png->Data().PaletteAlpha = {255};  // the second entry is opaque by omission
  MakeImageHalfTransparent(Png);
  EXPECT_EQ(Png->Header().ColorType, COLOR_PALETTE) << "still a palette image";
  // The list grows from one entry to two: the omitted alpha stood for 255, so its half has to be
  // written out.
  EXPECT_EQ(Png->Data().PaletteAlpha, (std::vector<std::uint8_t>{127, 127}));
  EXPECT_EQ(Png->Data().Palette.size(), 2u);
}

TEST(MakeImageHalfTransparent, LeavesNilAndEmptyImagesAlone) {
  MakeImageHalfTransparent(nullptr);
  TOwned<TPNGObject> Empty(new TPNGObject());
  MakeImageHalfTransparent(Empty);
  EXPECT_TRUE(Empty->Empty());
  // An RGB image with pixels would have become COLOR_RGBALPHA, so the unchanged type shows that no
  // conversion took place.
  EXPECT_EQ(Empty->Header().ColorType, COLOR_RGB);
}

}  // namespace
