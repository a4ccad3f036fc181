// The BMP codec on hand-made files of every depth, and on damaged ones.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstdint>
#include <vector>

#include "vcl/graphics/BmpCodec.h"
#include "vcl/rtl/SysUtils.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

void Put16(Bytes& b, std::uint32_t v) {
  b.push_back(v & 0xFF);
  b.push_back((v >> 8) & 0xFF);
}
void Put32(Bytes& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back((v >> (8 * i)) & 0xFF);
}

// A BMP file written field by field, as a paint program would: the rows are
// given exactly as they are stored (bottom row first unless top-down).
struct BmpFixture {
  std::int32_t width = 2;
  std::int32_t height = 2;
  std::uint16_t bpp = 24;
  std::uint32_t compression = 0;
  std::vector<std::uint32_t> palette;  // 0x00RRGGBB
  std::vector<std::uint32_t> masks;    // BI_BITFIELDS masks after the header
  Bytes bits;

  Bytes Build() const {
    Bytes b;
    const std::uint32_t bitsAt = 14 + 40 + 4 * static_cast<std::uint32_t>(masks.size() + palette.size());
    b.push_back('B');
    b.push_back('M');
    Put32(b, bitsAt + static_cast<std::uint32_t>(bits.size()));
    Put32(b, 0);
    Put32(b, bitsAt);
    Put32(b, 40);
    Put32(b, static_cast<std::uint32_t>(width));
    Put32(b, static_cast<std::uint32_t>(height));
    Put16(b, 1);
    Put16(b, bpp);
    Put32(b, compression);
    Put32(b, static_cast<std::uint32_t>(bits.size()));
    Put32(b, 2835);
    Put32(b, 2835);
    Put32(b, static_cast<std::uint32_t>(palette.size()));
    Put32(b, 0);
    for (std::uint32_t m : masks) Put32(b, m);
    for (std::uint32_t c : palette) Put32(b, c);
    b.insert(b.end(), bits.begin(), bits.end());
    return b;
  }
};

TBmpImage Decode(const Bytes& file) { return DecodeBmp(file.data(), file.size()); }

// Pixel values of a decoded image: 0x00RRGGBB (the alpha byte of 32-bit
// files is kept and compared too).
using Pixels = std::vector<std::uint32_t>;

}  // namespace

struct BmpDepthCase {
  const char* name;
  BmpFixture fixture;
  Pixels expected;  // top-down
};

class BmpDecodeDepth : public ::testing::TestWithParam<BmpDepthCase> {};

TEST_P(BmpDecodeDepth, GivesThePixelsTopDown) {
  const BmpDepthCase& c = GetParam();
  const TBmpImage image = Decode(c.fixture.Build());
  EXPECT_EQ(image.Width, c.fixture.width);
  EXPECT_EQ(image.Height, std::abs(c.fixture.height));
  EXPECT_EQ(image.BitsPerPixel, c.fixture.bpp);
  EXPECT_EQ(image.Pixels, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    EveryDepth, BmpDecodeDepth,
    ::testing::Values(
        // 1 bit, 3 x 2: rows padded to 4 bytes; the bottom row comes first.
        BmpDepthCase{"mono", {3, 2, 1, 0, {0x000000, 0xFF0000}, {}, {0b10100000, 0, 0, 0, 0b01000000, 0, 0, 0}},
                  {0x000000, 0xFF0000, 0x000000, 0xFF0000, 0x000000, 0xFF0000}},
        // 4 bits, 3 x 1: the high nibble is the left pixel.
        BmpDepthCase{"nibbles", {3, 1, 4, 0, {0x111111, 0x00FF00, 0x0000FF}, {}, {0x12, 0x00, 0, 0}},
                  {0x00FF00, 0x0000FF, 0x111111}},
        // 8 bits, 2 x 2 top-down (negative height).
        BmpDepthCase{"bytes top-down", {2, -2, 8, 0, {0xABCDEF, 0x123456, 0x00FF00}, {}, {0, 1, 0, 0, 2, 0, 0, 0}},
                  {0xABCDEF, 0x123456, 0x00FF00, 0xABCDEF}},
        // 24 bits, 1 x 2: bytes blue, green, red; each row padded to 4.
        BmpDepthCase{"rgb", {1, 2, 24, 0, {}, {}, {0x01, 0x02, 0x03, 0, 0x10, 0x20, 0x30, 0}},
                  {0x302010, 0x030201}},
        // 32 bits: the fourth byte is kept.
        BmpDepthCase{"rgba", {2, 1, 32, 0, {}, {}, {0x01, 0x02, 0x03, 0x80, 0xFF, 0xFF, 0xFF, 0xFF}},
                  {0x80030201, 0xFFFFFFFF}},
        // 16 bits 5-5-5: full red and full blue scale to 255.
        BmpDepthCase{"555", {2, 1, 16, 0, {}, {}, {0x00, 0x7C, 0x1F, 0x00}}, {0xFF0000, 0x0000FF}},
        // 16 bits 5-6-5 through bit fields.
        BmpDepthCase{"565", {2, 1, 16, 3, {}, {0xF800, 0x07E0, 0x001F}, {0xE0, 0x07, 0x00, 0xF8}},
                  {0x00FF00, 0xFF0000}},
        // RLE8, 4 x 2: a run of 3, then an absolute run of 2 on the top row.
        BmpDepthCase{"rle8", {4, 2, 8, 1, {0x000000, 0x0000FF, 0x00FF00},
                           {}, {3, 1, 0, 0, 0, 3, 2, 1, 2, 0, 0, 0, 1}},
                  {0x00FF00, 0x0000FF, 0x00FF00, 0x000000, 0x0000FF, 0x0000FF, 0x0000FF, 0x000000}},
        // RLE4, 5 x 1: a run of 5 alternating nibbles.
        BmpDepthCase{"rle4", {5, 1, 4, 2, {0x000000, 0x0000FF, 0x00FF00}, {}, {5, 0x12, 0, 1}},
                  {0x0000FF, 0x00FF00, 0x0000FF, 0x00FF00, 0x0000FF}}),
    [](const auto& info) {
      std::string name = info.param.name;
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

TEST(BmpDecode, ReadsTheOldCoreHeaderWithThreeBytePaletteEntries) {
  Bytes b = {'B', 'M'};
  Put32(b, 0);
  Put32(b, 0);
  Put32(b, 14 + 12 + 6);
  Put32(b, 12);
  Put16(b, 2);
  Put16(b, 1);
  Put16(b, 1);
  Put16(b, 1);
  b.insert(b.end(), {0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00});  // red, blue
  b.insert(b.end(), {0b01000000, 0, 0, 0});
  const TBmpImage image = Decode(b);
  EXPECT_EQ(image.Pixels, (Pixels{0xFF0000, 0x0000FF}));
}

TEST(BmpDecode, PaletteIndexesBeyondTheTableGiveBlack) {
  const BmpFixture f{2, 1, 8, 0, {0xFFFFFF}, {}, {0, 7, 0, 0}};
  EXPECT_EQ(Decode(f.Build()).Pixels, (Pixels{0xFFFFFF, 0x000000}));
}

TEST(BmpRoundTrip, EveryDepthWritesWhatItReads) {
  // Colours that every depth can hold exactly.
  const Pixels pixels = {0x000000, 0xFFFFFF, 0xFFFFFF, 0x000000, 0x000000, 0xFFFFFF};
  for (int bpp : {1, 4, 8, 16, 24, 32}) {
    SCOPED_TRACE(bpp);
    TBmpImage image;
    image.Width = 3;
    image.Height = 2;
    image.BitsPerPixel = bpp;
    image.Pixels = pixels;
    const Bytes file = EncodeBmp(image);
    const TBmpImage back = Decode(file);
    EXPECT_EQ(back.Width, 3);
    EXPECT_EQ(back.Height, 2);
    EXPECT_EQ(back.BitsPerPixel, bpp);
    EXPECT_EQ(back.Pixels, pixels);
  }
}

TEST(BmpRoundTrip, KeepsThePaletteAndPicksTheNearestEntry) {
  TBmpImage image;
  image.Width = 3;
  image.Height = 1;
  image.BitsPerPixel = 4;
  image.Palette = {0x102030, 0xF0E0D0};
  image.Pixels = {0x102030, 0xF0E0D0, 0xEEEEEE};
  const TBmpImage back = Decode(EncodeBmp(image));
  EXPECT_EQ(back.Palette, image.Palette);
  EXPECT_EQ(back.Pixels, (Pixels{0x102030, 0xF0E0D0, 0xF0E0D0}));
}

TEST(BmpRoundTrip, EightBitsWithManyColoursFallBackToTheCube) {
  TBmpImage image;
  image.Width = 300;
  image.Height = 1;
  image.BitsPerPixel = 8;
  for (int i = 0; i < 300; ++i) image.Pixels.push_back(static_cast<std::uint32_t>(i * 0x010203));
  const TBmpImage back = Decode(EncodeBmp(image));
  ASSERT_EQ(back.Palette.size(), 256u);
  // Full-scale primaries are exact entries of the 3-3-2 cube.
  image.Pixels[0] = 0xFF0000;
  image.Pixels[1] = 0x00FF00;
  image.Pixels[2] = 0x0000FF;
  const TBmpImage primaries = Decode(EncodeBmp(image));
  EXPECT_EQ(primaries.Pixels[0], 0xFF0000u);
  EXPECT_EQ(primaries.Pixels[1], 0x00FF00u);
  EXPECT_EQ(primaries.Pixels[2], 0x0000FFu);
}

TEST(BmpRoundTrip, SixteenBitsKeepsFiveSixFive) {
  TBmpImage image;
  image.Width = 1;
  image.Height = 1;
  image.BitsPerPixel = 16;
  image.Rgb565 = true;
  image.Pixels = {0x00FF00};
  const TBmpImage back = Decode(EncodeBmp(image));
  EXPECT_TRUE(back.Rgb565);
  EXPECT_EQ(back.Pixels, (Pixels{0x00FF00}));
}

TEST(BmpDecodeErrors, EveryTruncationOfAValidFileIsRejected) {
  const BmpFixture f{3, 2, 24, 0, {}, {}, Bytes(24, 0x55)};
  const Bytes file = f.Build();
  // The last row needs no padding, so the file is complete from size - 3.
  for (std::size_t size = 0; size + 3 < file.size(); ++size) {
    SCOPED_TRACE(size);
    EXPECT_THROW(DecodeBmp(file.data(), size), EInvalidGraphic);
  }
  EXPECT_NO_THROW(DecodeBmp(file.data(), file.size() - 3));
}

TEST(BmpDecodeErrors, TruncatedRunLengthDataIsRejected) {
  const BmpFixture f{4, 2, 8, 1, {0, 0xFF}, {}, {4, 1, 0, 0, 4, 1}};  // no end of bitmap, data ends
  EXPECT_THROW(Decode(f.Build()), EInvalidGraphic);
}

TEST(BmpDecodeErrors, MalformedHeadersAreRejectedWithTheirReason) {
  struct Case {
    const char* what;
    BmpFixture fixture;
    const char* reason;
  };
  const Case cases[] = {
      {"zero width", {0, 1, 24, 0, {}, {}, Bytes(4, 0)}, "not positive"},
      {"bit count 7", {1, 1, 7, 0, {}, {}, Bytes(4, 0)}, "bit count"},
      {"huge", {1 << 14, 1 << 14, 24, 0, {}, {}, Bytes(4, 0)}, "too large"},
      {"RLE8 at 4 bits", {1, 1, 4, 1, {0}, {}, Bytes(4, 0)}, "RLE8"},
      {"JPEG inside", {1, 1, 24, 4, {}, {}, Bytes(4, 0)}, "compression"},
      {"top-down RLE", {1, -1, 8, 1, {0}, {}, Bytes(4, 0)}, "top-down"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      Decode(c.fixture.Build());
      ADD_FAILURE() << "accepted";
    } catch (const EInvalidGraphic& e) {
      EXPECT_NE(std::string(e.what()).find("Bitmap image is not valid"), std::string::npos);
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
    }
  }
  Bytes notBmp = BmpFixture{}.Build();
  notBmp[0] = 'X';
  EXPECT_THROW(Decode(notBmp), EInvalidGraphic);
}

namespace {
long PeakKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}
}  // namespace

TEST(BmpDecodeErrors, SmallBadFilesAreRefusedBeforeTheirPictureIsAllocated) {
  // 8192 x 8192 pixels declared (a quarter of a gigabyte as a picture) in
  // files of a few hundred bytes.
  const BmpFixture truncated{8192, 8192, 24, 0, {}, {}, Bytes(108, 0x55)};
  Bytes rle(1000, 0);
  for (std::size_t i = 0; i + 1 < rle.size(); i += 2) rle[i] = 2, rle[i + 1] = 1;  // short runs, no end
  const BmpFixture runs{8192, 8192, 8, 1, {0, 0xFF}, {}, rle};
  for (const BmpFixture* f : {&truncated, &runs}) {
    const Bytes file = f->Build();
    ASSERT_LT(file.size(), 1200u);
    const long before = PeakKiB();
    EXPECT_THROW(Decode(file), EInvalidGraphic);
    EXPECT_LT((PeakKiB() - before) / 1024, 32) << "the failure cost memory in proportion to the file";
  }
}
