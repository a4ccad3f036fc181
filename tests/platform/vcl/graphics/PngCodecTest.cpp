// The PNG codec: every colour type and depth as libpng writes it, kept as
// the header says, and damaged files rejected with the class's own errors.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <string>

#include "PngFixtures.h"
#include "vcl/graphics/PngCodec.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

TPngData Decode(const Bytes& file) { return DecodePng(file.data(), file.size()); }

// Brings a raw sample down to the 8 bits that PixelColor and PixelAlpha report. 16-bit samples
// keep their high byte, so 0x1234 gives 0x12. Smaller depths are scaled so that the largest sample
// becomes 255: at depth 2 the sample 2 gives 2 * 255 / 3 = 170. Depth 8 divides by 255 and comes
// out unchanged.
std::uint8_t To8(std::uint32_t sample, int depth) {
  if (depth == 16) return static_cast<std::uint8_t>(sample >> 8);
  return static_cast<std::uint8_t>(sample * 255 / ((1u << depth) - 1));
}

// The colour (0x00BBGGRR) the fixture's pixel must show.
std::uint32_t ExpectedColor(const PngFixture& f, int x, int y) {
  // A palette sample is an index and must not be scaled by To8. Index 3 reads palette bytes 9 to
  // 11, which are 10, 20, 30 in the pattern palette, and yields 0x1E140A.
  if (f.colorType == 3) {
    const std::uint32_t i = f.Sample(x, y, 0);
    return f.palette[3 * i] | (f.palette[3 * i + 1] << 8) | (f.palette[3 * i + 2] << 16);
  }
  // The single grey sample fills all three colour bytes. The alpha channel of type 4 is left out
  // here and checked separately.
  if (f.colorType == 0 || f.colorType == 4) {
    const std::uint32_t g = To8(f.Sample(x, y, 0), f.bitDepth);
    return g | (g << 8) | (g << 16);
  }
  return To8(f.Sample(x, y, 0), f.bitDepth) | (To8(f.Sample(x, y, 1), f.bitDepth) << 8) |
         (To8(f.Sample(x, y, 2), f.bitDepth) << 16);
}

}  // namespace

struct PngFormatCase {
  int colorType;
  int bitDepth;
  bool interlaced;
};

// Runs each test below once per format. The 7 x 5 size is chosen for the packed depths: seven
// pixels take 7, 14 or 28 bits, so those rows end inside a byte and row rounding is exercised.
class PngEveryFormat : public ::testing::TestWithParam<PngFormatCase> {
protected:
  PngFixture Fixture() const {
    PngFixture f = MakePatternFixture(GetParam().colorType, GetParam().bitDepth, 7, 5);
    // May be set after the pattern is made, because raw holds whole rows in normal order either
    // way; only the writer looks at this flag.
    f.interlaced = GetParam().interlaced;
    return f;
  }
};

TEST_P(PngEveryFormat, DecodesThePixelsAndKeepsTheHeader) {
  const PngFixture f = Fixture();
  const TPngData image = Decode(WriteFixturePng(f));
  EXPECT_EQ(image.Header.Width, 7u);
  EXPECT_EQ(image.Header.Height, 5u);
  EXPECT_EQ(image.Header.ColorType, f.colorType);
  EXPECT_EQ(image.Header.BitDepth, f.bitDepth);
  const bool alpha = f.colorType == 4 || f.colorType == 6;
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) {
      SCOPED_TRACE(testing::Message() << x << "," << y);
      EXPECT_EQ(image.PixelColor(x, y), ExpectedColor(f, x, y));
      // Alpha is the last channel, number 1 for type 4 and number 3 for type 6. The other types
      // must report 255, as these fixtures carry no tRNS chunk.
      const std::uint8_t a = alpha ? To8(f.Sample(x, y, f.Channels() - 1), f.bitDepth) : 255;
      EXPECT_EQ(image.PixelAlpha(x, y), a);
    }
}

// Compares raw bytes after fixture, decode, encode and libpng again. This also sees the low bytes
// of 16-bit samples, which the 8-bit comparison in the decoding test cannot.
TEST_P(PngEveryFormat, EncodingWritesEverySampleBackUnchanged) {
  const PngFixture f = Fixture();
  const PngFixture back = ReadFixturePng(EncodePng(Decode(WriteFixturePng(f))));
  EXPECT_EQ(back.colorType, f.colorType);
  EXPECT_EQ(back.bitDepth, f.bitDepth);
  EXPECT_EQ(back.interlaced, f.interlaced);
  EXPECT_EQ(back.palette, f.palette);
  EXPECT_EQ(back.raw, f.raw);
}

// Lists the 15 pairs of colour type and depth that PNG allows, then two interlaced cases, one with
// whole-byte pixels and one with 2-bit pixels.
INSTANTIATE_TEST_SUITE_P(
    AllColourTypes, PngEveryFormat,
    ::testing::Values(PngFormatCase{0, 1, false}, PngFormatCase{0, 2, false}, PngFormatCase{0, 4, false},
                      PngFormatCase{0, 8, false}, PngFormatCase{0, 16, false}, PngFormatCase{2, 8, false},
                      PngFormatCase{2, 16, false}, PngFormatCase{3, 1, false}, PngFormatCase{3, 2, false},
                      PngFormatCase{3, 4, false}, PngFormatCase{3, 8, false}, PngFormatCase{4, 8, false},
                      PngFormatCase{4, 16, false}, PngFormatCase{6, 8, false}, PngFormatCase{6, 16, false},
                      PngFormatCase{6, 8, true}, PngFormatCase{3, 2, true}),
    [](const auto& info) {
      // Test names must be unique within the suite, so the interlaced cases need the suffix: type
      // 6 at depth 8 occurs both with and without it.
      return "type" + std::to_string(info.param.colorType) + "_depth" + std::to_string(info.param.bitDepth) +
             (info.param.interlaced ? "_interlaced" : "");
    });

TEST(PngLayout, RgbRowsHoldBlueGreenRedAndAlphaIsItsOwnPlane) {
  PngFixture f;
  f.colorType = 6;
  f.width = 2;
  f.height = 1;
  f.raw = {10, 20, 30, 40, 50, 60, 70, 80};
  const TPngData image = Decode(WriteFixturePng(f));
  // Two pixels of three bytes: alpha takes no room in the row, and the row is not padded to four
  // bytes.
  EXPECT_EQ(image.RowBytes(), 6u);
  EXPECT_EQ(Bytes(image.Row(0), image.Row(0) + 6), (Bytes{30, 20, 10, 70, 60, 50}));
  EXPECT_EQ(image.Alpha, (Bytes{40, 80}));
  // The row stores blue first, but the colour value has red in its low byte, so 10, 20, 30 reads
  // as 0x1E140A.
  EXPECT_EQ(image.PixelColor(0, 0), 10u | (20u << 8) | (30u << 16));
}

TEST(PngTransparency, PaletteAlphaAndTransparentColoursAreKeptAndApplied) {
  PngFixture palette = MakePatternFixture(3, 8, 4, 1);
  // At depth 8 each byte is one palette index. Indexes 0 and 1 have an entry in the two-entry
  // alpha table; 2 and 4 lie beyond it.
  palette.raw = {0, 1, 2, 4};
  palette.paletteAlpha = {0, 128};
  const TPngData p = Decode(WriteFixturePng(palette));
  EXPECT_TRUE(p.HasTransparency());
  EXPECT_EQ(p.PixelAlpha(0, 0), 0);
  EXPECT_EQ(p.PixelAlpha(1, 0), 128);
  EXPECT_EQ(p.PixelAlpha(2, 0), 255);  // entries past the table are opaque
  EXPECT_EQ(ReadFixturePng(EncodePng(p)).paletteAlpha, palette.paletteAlpha);

  PngFixture rgb;
  rgb.colorType = 2;
  rgb.bitDepth = 16;
  rgb.width = 2;
  rgb.height = 1;
  // Two pixels of three big-endian samples: 0x1234, 0, 0xFFFF and 0x1235, 0, 0xFFFF. Cut to 8
  // bits, both would match the transparent colour.
  rgb.raw = {0x12, 0x34, 0, 0, 0xFF, 0xFF, 0x12, 0x35, 0, 0, 0xFF, 0xFF};
  rgb.hasTransparentColor = true;
  rgb.transparent[0] = 0x1234;
  rgb.transparent[1] = 0;
  rgb.transparent[2] = 0xFFFF;
  const TPngData c = Decode(WriteFixturePng(rgb));
  // Compared at full depth: the second pixel differs only in its low byte.
  EXPECT_EQ(c.PixelAlpha(0, 0), 0);
  EXPECT_EQ(c.PixelAlpha(1, 0), 255);
  // The transparent colour has to be written back with all 16 bits, or it would no longer match
  // its pixel in the saved file.
  const PngFixture back = ReadFixturePng(EncodePng(c));
  EXPECT_TRUE(back.hasTransparentColor);
  EXPECT_EQ(back.transparent[0], 0x1234);
  EXPECT_EQ(back.transparent[2], 0xFFFF);
}

TEST(PngReset, RejectsCombinationsThatPngDoesNotAllow) {
  TPngData image;
  EXPECT_THROW(image.Reset(COLOR_RGB, 4, 1, 1), EPNGUnsupportedFormat);
  EXPECT_THROW(image.Reset(COLOR_PALETTE, 16, 1, 1), EPNGUnsupportedFormat);
  EXPECT_THROW(image.Reset(5, 8, 1, 1), EPNGUnsupportedFormat);
  // The format itself is legal here; the width of 2,097,152 is what must be refused, hence the
  // different exception class.
  EXPECT_THROW(image.Reset(COLOR_RGB, 8, 1u << 21, 1), EPNGInvalidSize);
  EXPECT_NO_THROW(image.Reset(COLOR_GRAYSCALEALPHA, 16, 3, 2));
  // One entry per pixel, 3 * 2 = 6. At 16 bits AlphaExtra must have the same size as Alpha.
  EXPECT_EQ(image.Alpha.size(), 6u);
  EXPECT_EQ(image.AlphaExtra.size(), 6u);
  EXPECT_THROW(EncodePng(TPngData{}), EPNGError);
}

// ---- damaged files ----------------------------------------------------------

namespace {

// A 4 x 4 RGB file that the tests below damage at fixed offsets: the signature fills bytes 0 to 7,
// IHDR starts at 8, width is at 16, height at 20 and bit depth at 24.
Bytes ValidFile() { return WriteFixturePng(MakePatternFixture(2, 8, 4, 4)); }

// Passes only if decoding throws E, or a class derived from it, with both phrases in its message.
// The handler for E must come before the one for std::exception, which turns any other standard
// exception into a failure that shows its text.
template <class E>
void ExpectError(const Bytes& file, const char* words) {
  try {
    Decode(file);
    ADD_FAILURE() << "accepted";
  } catch (const E& e) {
    const std::string text = e.what();
    EXPECT_NE(text.find("Portable Network Graphics"), std::string::npos) << text;
    EXPECT_NE(text.find(words), std::string::npos) << text;
  } catch (const std::exception& e) {
    ADD_FAILURE() << "wrong exception: " << e.what();
  }
}

// Stores v big-endian, as PNG does. The chunk's CRC is stale afterwards, so callers follow up with
// FixChunkCrc to get past the CRC check.
void SetU32(Bytes& file, std::size_t at, std::uint32_t v) {
  file[at] = v >> 24;
  file[at + 1] = (v >> 16) & 0xFF;
  file[at + 2] = (v >> 8) & 0xFF;
  file[at + 3] = v & 0xFF;
}

}  // namespace

TEST(PngErrors, ABadSignatureIsAnInvalidHeader) {
  Bytes file = ValidFile();
  file[1] = 'Q';
  ExpectError<EPNGInvalidFileHeader>(file, "invalid header");
  // Shorter than the 8-byte signature but already wrong in its first byte, so it counts as a bad
  // header and not as a truncated file.
  ExpectError<EPNGInvalidFileHeader>(Bytes{'G', 'I', 'F', '8', '9', 'a'}, "invalid header");
  ExpectError<EPNGInvalidFileHeader>(Bytes{}, "invalid header");
}

TEST(PngErrors, ADamagedChunkIsACrcError) {
  Bytes file = ValidFile();
  const std::size_t idat = FindChunk(file, "IDAT");
  // Length and type take 8 bytes, so this flips a bit in the second data byte. The CRC is
  // deliberately left alone: the mismatch must be reported before the damaged data is.
  file[idat + 9] ^= 0x40;
  ExpectError<EPNGInvalidCRC>(file, "\"IDAT\" chunk is damaged (CRC error)");
}

TEST(PngErrors, EveryTruncationIsAnUnexpectedEnd) {
  const Bytes file = ValidFile();
  // Starts at 1 because an empty input is an invalid header, while a correct beginning of the
  // signature is a truncated file. The last round lacks just the final CRC byte of IEND.
  for (std::size_t size = 1; size < file.size(); ++size) {
    SCOPED_TRACE(size);
    EXPECT_THROW(DecodePng(file.data(), size), EPNGUnexpectedEnd);
  }
}

TEST(PngErrors, AnUnknownCriticalChunkIsRefusedAndAnAncillaryOneSkipped) {
  const Bytes valid = ValidFile();
  const std::size_t idat = FindChunk(valid, "IDAT");
  // The case of the first letter decides: upper case marks a chunk as critical, lower case as
  // ancillary.
  for (const char* type : {"ZZZZ", "zZZZ"}) {
    Bytes file = valid;
    // Length 1, the type, one data byte and four zero bytes that FixChunkCrc fills in.
    const Bytes chunk = {0, 0, 0, 1, static_cast<std::uint8_t>(type[0]), 'Z', 'Z', 'Z', 7, 0, 0, 0, 0};
    file.insert(file.begin() + static_cast<std::ptrdiff_t>(idat), chunk.begin(), chunk.end());
    // The new chunk went in where IDAT began, so idat is now its offset.
    FixChunkCrc(file, idat);
    if (type[0] == 'Z')
      ExpectError<EPNGUnknownCriticalChunk>(file, "unknown critical chunk \"ZZZZ\"");
    else
      EXPECT_EQ(Decode(file).PixelColor(1, 1), Decode(valid).PixelColor(1, 1));
  }
}

TEST(PngErrors, ZeroOrHugeDimensionsAreInvalidSizes) {
  // 0x7FFFFFFF is the largest width PNG permits, so the second case tests the codec's own limit.
  for (std::uint32_t width : {0u, 0x7FFFFFFFu}) {
    Bytes file = ValidFile();
    SetU32(file, 16, width);
    FixChunkCrc(file, 8);
    ExpectError<EPNGInvalidSize>(file, "zero or too large");
  }
}

TEST(PngErrors, ForbiddenDepthAndMissingPaletteAreNamed) {
  Bytes depth = ValidFile();
  depth[24] = 4;  // RGB at 4 bits
  FixChunkCrc(depth, 8);
  ExpectError<EPNGUnsupportedFormat>(depth, "bit depth 4 is not allowed with colour type 2");

  PngFixture f = MakePatternFixture(3, 8, 2, 2);
  Bytes noPalette = WriteFixturePng(f);
  const std::size_t plte = FindChunk(noPalette, "PLTE");
  // Length, type and CRC take 12 bytes and the five palette entries 15. Cutting exactly these 27
  // bytes keeps the following chunks readable.
  const std::size_t length = 12 + 15;
  noPalette.erase(noPalette.begin() + static_cast<std::ptrdiff_t>(plte),
                  noPalette.begin() + static_cast<std::ptrdiff_t>(plte + length));
  ExpectError<EPNGMissingPalette>(noPalette, "no PLTE chunk");
}

TEST(PngErrors, CorruptCompressedDataIsReported) {
  Bytes file = ValidFile();
  const std::size_t idat = FindChunk(file, "IDAT");
  file[idat + 8] = 0xFF;  // not a zlib header
  // With a matching CRC the bad byte gets as far as decompression, which is the step under test.
  FixChunkCrc(file, idat);
  ExpectError<EPNGCorruptData>(file, "image data is damaged");
}

TEST(PngStreaming, ReadingStopsAfterIend) {
  Bytes file = ValidFile();
  const std::size_t pngSize = file.size();
  file.insert(file.end(), {'t', 'a', 'i', 'l'});
  std::size_t pos = 0;
  const Bytes read = ReadPngFile([&](std::uint8_t* out, std::size_t count) {
    // Hands out at most what is left, and 0 at the end. pos counts the bytes taken, so it shows
    // whether the reader touched the four bytes after IEND.
    const std::size_t n = std::min(count, file.size() - pos);
    std::copy_n(file.data() + pos, n, out);
    pos += n;
    return n;
  });
  EXPECT_EQ(read.size(), pngSize);
  EXPECT_EQ(pos, pngSize);
}

namespace {
// How much the process's peak of resident memory grew, in MiB.
long PeakGrowthMiB(long beforeKiB) {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // Linux gives ru_maxrss in KiB. The peak never falls, so the difference counts only growth
  // beyond what the process had reached before.
  return (usage.ru_maxrss - beforeKiB) / 1024;
}
long PeakKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}
}  // namespace

TEST(PngErrors, ImageDataTooShortForTheSizeIsRefusedBeforeTheImageIsMade) {
  // A small valid file claiming 5792 x 5792 pixels: its few bytes of image
  // data could never inflate to that many rows.
  Bytes file = ValidFile();
  // As RGB at 8 bits this size needs 5792 * 5792 * 3 bytes, about 96 MiB, three times the growth
  // allowed below.
  SetU32(file, 16, 5792);
  SetU32(file, 20, 5792);
  FixChunkCrc(file, 8);
  // Deflate expands by at most about 1032 to 1, so fewer than 400 bytes can give roughly 0.4 MB.
  ASSERT_LT(file.size(), 400u);
  const long before = PeakKiB();
  ExpectError<EPNGCorruptData>(file, "too short for its size");
  EXPECT_LT(PeakGrowthMiB(before), 32) << "the failure cost memory in proportion to the file";
}
