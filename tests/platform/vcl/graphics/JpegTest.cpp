// TJPEGImage: round trips within a tolerance, settings, bitmaps and
// damaged files.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "GraphicsTestSupport.h"
#include "vcl/graphics/Graphics.h"
#include "vcl/graphics/kxjpeg.h"
#include "vcl/rtl/Streams.h"

// Last: libjpeg defines TRUE and FALSE as macros, and needs FILE declared.
#include <jpeglib.h>

namespace {

// Frees the image at scope end. The conversion to a pointer lets a Jpeg be passed straight to
// calls such as StretchDraw.
struct Jpeg {
  TJPEGImage* j = new TJPEGImage;
  ~Jpeg() { j->Free(); }
  TJPEGImage* operator->() const { return j; }
  operator TJPEGImage*() const { return j; }
};

struct Memory {
  TMemoryStream* s = new TMemoryStream;
  ~Memory() { s->Free(); }
  TMemoryStream* operator->() const { return s; }
  // Copies the whole stream from its start, whatever the current position is, and leaves that
  // position alone.
  std::vector<std::uint8_t> Bytes() const {
    const auto* p = static_cast<const std::uint8_t*>(s->Memory());
    return {p, p + s->Size()};
  }
  void Set(const std::vector<std::uint8_t>& bytes) {
    s->Clear();
    s->WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    // Writing leaves the position at the end, where a following load would find nothing.
    s->SetPosition(0);
  }
};

// Four flat 8 x 8 quadrants: JPEG keeps flat blocks nearly exactly.
TBitmap* Quadrants() {
  TBitmap* bitmap = MakeBitmap(16, 16, 0);
  const TColor colours[4] = {clRed, clLime, clBlue, static_cast<TColor>(0x00808080)};
  for (int q = 0; q < 4; ++q) {
    bitmap->Canvas()->Brush()->SetColor(colours[q]);
    // The remainder picks the column and the quotient the row: q = 2 gives (0, 8), the blue lower
    // left. FillRect leaves out the right and bottom edges, so the squares meet without overlap.
    const int x = (q % 2) * 8, y = (q / 2) * 8;
    bitmap->Canvas()->FillRect(RECT{x, y, x + 8, y + 8});
  }
  return bitmap;
}

// Returns the largest difference in a single channel, ignoring alpha. For 0xFF0000 and 0xF50203
// the differences are 10, 2 and 3, so the result is 10.
int Distance(std::uint32_t a, std::uint32_t b) {
  int worst = 0;
  for (int shift : {0, 8, 16}) worst = std::max(worst, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
  return worst;
}

}  // namespace

TEST(Jpeg, RoundTripsABitmapWithinATolerance) {
  TBitmap* source = Quadrants();
  Jpeg jpeg;
  jpeg->Assign(source);
  EXPECT_EQ(jpeg->Width(), 16);
  Memory m;
  jpeg->SaveToStream(m.s);
  const std::vector<std::uint8_t> bytes = m.Bytes();
  ASSERT_GT(bytes.size(), 100u);
  // FF D8 is the marker that starts a JPEG file.
  EXPECT_EQ(bytes[0], 0xFF);
  EXPECT_EQ(bytes[1], 0xD8);
  m->SetPosition(0);
  Jpeg loaded;
  loaded->LoadFromStream(m.s);
  TBitmap* decoded = new TBitmap;
  decoded->Assign(loaded.j);
  EXPECT_EQ(decoded->PixelFormat(), pf24bit);
  // PixelAt reads four bytes for a pixel, so the 24-bit result must be converted before it is
  // sampled.
  decoded->SetPixelFormat(pf32bit);
  // These points lie inside the 8 x 8 blocks. Pixels at the borders may mix neighbouring colours
  // and would need a wider tolerance.
  for (int y : {2, 5, 10, 13})
    for (int x : {2, 5, 10, 13})
      EXPECT_LE(Distance(PixelAt(decoded, x, y), PixelAt(source, x, y)), 12) << x << "," << y;
  decoded->Free();
  source->Free();
}

TEST(Jpeg, QualityAndGrayscaleChangeWhatIsSaved) {
  TBitmap* source = Quadrants();
  source->Canvas()->Pen()->SetColor(clWhite);
  // Slanted white lines add detail. Flat squares alone compress so well that the quality setting
  // might hardly change the size.
  for (int i = 0; i < 16; i += 3) {
    source->Canvas()->MoveTo(0, i);
    source->Canvas()->LineTo(16, 15 - i);
  }
  Jpeg jpeg;
  jpeg->Assign(source);
  source->Free();
  Memory best, worst;
  jpeg->SetCompressionQuality(100);
  jpeg->SaveToStream(best.s);
  // Changing the quality has to make the next save encode again; reusing the first result would
  // give two equal sizes.
  jpeg->SetCompressionQuality(5);
  jpeg->SaveToStream(worst.s);
  EXPECT_LT(worst->Size(), best->Size());
  jpeg->SetGrayscale(true);
  Memory grey;
  jpeg->SaveToStream(grey.s);
  grey->SetPosition(0);
  Jpeg loaded;
  loaded->LoadFromStream(grey.s);
  TBitmap* decoded = new TBitmap;
  decoded->Assign(loaded.j);
  decoded->SetPixelFormat(pf32bit);
  const std::uint32_t p = PixelAt(decoded, 3, 12);
  // Grey means equal channels. They are compared exactly, since compression loss in the brightness
  // moves the three together.
  EXPECT_EQ(p & 0xFF, (p >> 8) & 0xFF);
  EXPECT_EQ(p & 0xFF, (p >> 16) & 0xFF);
  decoded->Free();
  EXPECT_EQ(jpeg->CompressionQuality(), 5);
  // Zero is below the range and is raised to 1.
  jpeg->SetCompressionQuality(0);
  EXPECT_EQ(jpeg->CompressionQuality(), 1);
}

TEST(Jpeg, UnchangedImagesSaveTheirOwnFileAndScaleDecodesSmaller) {
  TBitmap* source = Quadrants();
  Jpeg jpeg;
  jpeg->Assign(source);
  source->Free();
  Memory first;
  jpeg->SaveToStream(first.s);
  first->SetPosition(0);
  Jpeg loaded;
  loaded->LoadFromStream(first.s);
  Memory second;
  // An image that was loaded and not changed writes back the bytes it read. Encoding it again
  // would lose quality with each load and save.
  loaded->SaveToStream(second.s);
  EXPECT_EQ(second.Bytes(), first.Bytes());
  loaded->SetScale(jsHalf);
  // Half of 16 is 8: the reported size follows the scale. The width can't be set directly, so the
  // next call throws.
  EXPECT_EQ(loaded->Width(), 8);
  EXPECT_THROW(loaded->SetWidth(3), EInvalidGraphicOperation);
}

TEST(Jpeg, FastDecodingStaysCloseToTheBestQuality) {
  TBitmap* source = Quadrants();
  Jpeg jpeg;
  jpeg->Assign(source);
  Memory m;
  jpeg->SaveToStream(m.s);
  m->SetPosition(0);
  Jpeg fast;
  // Set before loading, so that no decoding has happened yet with the default setting.
  fast->SetPerformance(jpBestSpeed);
  fast->LoadFromStream(m.s);
  TBitmap* decoded = new TBitmap;
  decoded->Assign(fast.j);
  decoded->SetPixelFormat(pf32bit);
  // The four combinations of 3 and 12 put one point in each quadrant.
  for (int y : {3, 12})
    for (int x : {3, 12}) EXPECT_LE(Distance(PixelAt(decoded, x, y), PixelAt(source, x, y)), 16) << x << "," << y;
  decoded->Free();
  source->Free();
}

TEST(Jpeg, DrawsItsDecodedPixels) {
  TBitmap* source = Quadrants();
  Jpeg jpeg;
  jpeg->Assign(source);
  source->Free();
  TBitmap* target = MakeBitmap(32, 32, 0xFFFFFF);
  target->Canvas()->StretchDraw(RECT{0, 0, 32, 32}, jpeg);
  // The image is drawn at twice its size, so target (4, 4) shows source (2, 2), which is red, and
  // (28, 4) shows (14, 2), which is lime.
  EXPECT_LE(Distance(PixelAt(target, 4, 4), 0xFF0000), 12);
  EXPECT_LE(Distance(PixelAt(target, 28, 4), 0x00FF00), 12);
  target->Free();
}

TEST(Jpeg, DamagedFilesRaiseAClearErrorAndKeepTheImage) {
  GdiLeakCheck leaks;
  TBitmap* source = Quadrants();
  Jpeg good;
  good->Assign(source);
  source->Free();
  Memory m;
  good->SaveToStream(m.s);
  const std::vector<std::uint8_t> file = m.Bytes();
  Jpeg jpeg;
  m->SetPosition(0);
  // A good image is loaded first, so that the width check after the failures can show it survived
  // them.
  jpeg->LoadFromStream(m.s);
  // Two bytes are just the start marker, and size - 2 loses just the end marker. libjpeg merely
  // warns when data ends early, so refusing these files takes stricter handling than its default.
  for (std::size_t size : {std::size_t{2}, std::size_t{20}, file.size() / 2, file.size() - 2}) {
    m.Set({file.begin(), file.begin() + static_cast<std::ptrdiff_t>(size)});
    try {
      jpeg->LoadFromStream(m.s);
      ADD_FAILURE() << "accepted " << size << " bytes";
    } catch (const EJPEG& e) {
      EXPECT_NE(e.Message().find("JPEG"), std::string::npos) << e.Message();
    }
  }
  m.Set({'B', 'M', 0, 0});
  EXPECT_THROW(jpeg->LoadFromStream(m.s), EJPEG);
  m.Set({});
  EXPECT_THROW(jpeg->LoadFromStream(m.s), EJPEG);
  EXPECT_EQ(jpeg->Width(), 16);
  // An image that was never given data is empty, and saving it raises an error instead of writing
  // an empty file.
  Jpeg empty;
  EXPECT_TRUE(empty->Empty());
  EXPECT_THROW(empty->SaveToStream(m.s), EJPEG);
}

// A CMYK file as Adobe programs write it (inks stored inverted), made with
// libjpeg directly.
std::vector<std::uint8_t> CmykJpeg(const std::uint8_t cmyk[4], int size) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  // The error manager must be in place before the compressor is created, because creation can
  // already report errors through it.
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long length = 0;
  jpeg_mem_dest(&info, &buffer, &length);
  info.image_width = static_cast<JDIMENSION>(size);
  info.image_height = static_cast<JDIMENSION>(size);
  info.input_components = 4;
  // Must be set before jpeg_set_defaults, which chooses the file's colour space from it. For CMYK
  // that also turns on the Adobe marker.
  info.in_color_space = JCS_CMYK;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 100, TRUE);
  jpeg_start_compress(&info, TRUE);
  std::vector<std::uint8_t> row;
  for (int x = 0; x < size; ++x) row.insert(row.end(), cmyk, cmyk + 4);
  // jpeg_write_scanlines advances next_scanline, which is what ends the loop. The same row is
  // written each time.
  while (info.next_scanline < info.image_height) {
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  // Buffer and length are final only after jpeg_finish_compress. The buffer belongs to the caller
  // and outlives the compressor, so it is copied and then freed by hand.
  std::vector<std::uint8_t> file(buffer, buffer + length);
  std::free(buffer);
  return file;
}

TEST(Jpeg, CmykFilesDecodeToRgb) {
  // No cyan ink, full magenta and yellow, no black: red.
  const std::uint8_t red[4] = {255, 0, 0, 255};
  Memory m;
  m.Set(CmykJpeg(red, 8));
  Jpeg jpeg;
  jpeg->LoadFromStream(m.s);
  TBitmap* decoded = new TBitmap;
  decoded->Assign(jpeg.j);
  decoded->SetPixelFormat(pf32bit);
  // With inverted inks red is C * K / 255 = 255 * 255 / 255 = 255, and green and blue are 0.
  // Reading the inks as not inverted would give a very different colour.
  EXPECT_LE(Distance(PixelAt(decoded, 4, 4), 0xFF0000), 8) << std::hex << PixelAt(decoded, 4, 4);
  decoded->Free();
}

TEST(Jpeg, RecognisesItsSignature) {
  const std::uint8_t jpeg[] = {0xFF, 0xD8, 0xFF, 0xE0};
  const std::uint8_t bmp[] = {'B', 'M', 0, 0};
  EXPECT_TRUE(TJPEGImage::CanLoadFromData(jpeg, 4));
  EXPECT_FALSE(TJPEGImage::CanLoadFromData(bmp, 4));
  // Two matching bytes are too few to decide, even though they are right.
  EXPECT_FALSE(TJPEGImage::CanLoadFromData(jpeg, 2));
}
