// TBitmap: size and pixel formats, scan lines, BMP streams, handles and
// the GDI objects it holds.
#include <gtest/gtest.h>

#include <cstring>

#include "GraphicsTestSupport.h"
#include "vcl/graphics/BmpCodec.h"
#include "vcl/graphics/Graphics.h"
#include "vcl/graphics/kxpngimage.h"
#include "vcl/rtl/Streams.h"
#include "vcl/rtl/SysUtils.h"
#include "winapi/base/Resources.h"
#include "winapi/gdi/Gdi.h"

namespace {

// These tests drive TBitmap through its public calls and read the result back as pixels, formats,
// stream bytes and counts of live GDI objects. Bitmaps are mostly held in Owned and file data in
// Stream; both call Free when the scope ends, also after a failed ASSERT. Where a GdiLeakCheck is
// used it is declared first, so it is destroyed last, once those holders have given up their
// objects. Two colour orders meet here: PixelAt is compared with 0xRRGGBB, while canvas pixels are
// TColor, 0x00BBGGRR.
struct Stream {
  TMemoryStream* s = new TMemoryStream;
  ~Stream() { s->Free(); }
  TMemoryStream* operator->() const { return s; }
  std::vector<std::uint8_t> Bytes() const {
    const auto* p = static_cast<const std::uint8_t*>(s->Memory());
    // Takes the whole contents from the start of the memory, whatever the current position is, and
    // leaves that position alone.
    return {p, p + s->Size()};
  }
  // Clearing first keeps the tail of a longer earlier file from surviving behind a shorter one;
  // the rewind makes the next load start at byte 0.
  void Set(const std::vector<std::uint8_t>& bytes) {
    s->Clear();
    s->WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    s->SetPosition(0);
  }
};

// Takes ownership of the bitmap it is given, so nothing else may free it and the holder itself
// must not be copied. The default argument is evaluated at each construction, so every plain Owned
// gets its own empty TBitmap.
struct Owned {
  TBitmap* b;
  explicit Owned(TBitmap* bitmap = new TBitmap) : b(bitmap) {}
  ~Owned() { b->Free(); }
  TBitmap* operator->() const { return b; }
  operator TBitmap*() const { return b; }
};

// A 3 x 2 pattern of colours every format can hold exactly (black and
// white only, for 1 bit).
void Paint(TBitmap* bitmap, bool twoColours) {
  const std::uint32_t colours[6] = {0x000000, 0xFFFFFF, twoColours ? 0xFFFFFFu : 0xFF0000u,
                                    twoColours ? 0x000000u : 0x00FF00u, twoColours ? 0xFFFFFFu : 0x0000FFu,
                                    0x000000};
  // Index i becomes column i % 3 and row i / 3, and red and blue change places to make a TColor.
  // For i = 2 in the full palette, 0xFF0000 is written at (2, 0) as 0x0000FF.
  for (int i = 0; i < 6; ++i) bitmap->Canvas()->SetPixels(i % 3, i / 3, static_cast<TColor>(
                                                               ((colours[i] & 0xFF) << 16) | (colours[i] & 0xFF00) |
                                                               (colours[i] >> 16)));
}

}  // namespace

TEST(Bitmap, ScanLinesAreBottomUpRowsOfTheDib) {
  Owned bitmap;
  bitmap->SetPixelFormat(pf32bit);
  bitmap->SetSize(5, 4);
  auto* row0 = static_cast<std::uint8_t*>(bitmap->ScanLine(0));
  auto* row1 = static_cast<std::uint8_t*>(bitmap->ScanLine(1));
  // Five pixels of 4 bytes make 20 bytes a row. Row 1 lies below row 0 in the picture but before
  // it in memory, hence the minus sign; the stride is reported without it.
  EXPECT_EQ(row1 - row0, -20);
  EXPECT_EQ(bitmap->ScanLineStride(), 20);
  // The 32-bit value reads as alpha, red, green, blue: red 0x12, green 0x34, blue 0x56. As a
  // TColor that is 0x00563412, with the alpha byte left out.
  static_cast<std::uint32_t*>(bitmap->ScanLine(3))[4] = 0xFF123456u;
  EXPECT_EQ(bitmap->Canvas()->Pixels(4, 3), 0x00563412);
  // Valid rows are 0 to Height - 1, here 0 to 3, so these two calls test the first index past each
  // end.
  EXPECT_THROW(bitmap->ScanLine(4), EInvalidGraphicOperation);
  EXPECT_THROW(bitmap->ScanLine(-1), EInvalidGraphicOperation);
}

TEST(Bitmap, TwentyFourBitScanLinesHoldThreeBytePixelsKeptInStepWithTheCanvas) {
  Owned bitmap;
  bitmap->SetPixelFormat(pf24bit);
  bitmap->SetSize(3, 2);
  auto* row0 = static_cast<std::uint8_t*>(bitmap->ScanLine(0));
  auto* row1 = static_cast<std::uint8_t*>(bitmap->ScanLine(1));
  EXPECT_EQ(row1 - row0, -12);  // 9 bytes padded to 12
  row0[3] = 0x10;  // pixel (1, 0): blue, green, red
  row0[4] = 0x20;
  row0[5] = 0x30;
  // Bytes written straight into the row are visible to the canvas with no call in between to
  // announce them.
  EXPECT_EQ(bitmap->Canvas()->Pixels(1, 0), 0x00102030);
  bitmap->Canvas()->SetPixels(2, 1, clRed);
  // The row is asked for again after the canvas has drawn. Pixel 2 starts at byte 6, so its blue
  // is byte 6 and its red byte 8.
  auto* again = static_cast<std::uint8_t*>(bitmap->ScanLine(1));
  EXPECT_EQ(again[6], 0x00);
  EXPECT_EQ(again[8], 0xFF);
}

TEST(Bitmap, ResizingKeepsTheOldPixelsAndFillsWithTheBrush) {
  Owned bitmap(MakeBitmap(2, 2, 0x112233));
  // One call grows the width and cuts the height. Column 1 still holds the old colour; column 2 is
  // new and gets the brush, which is still white.
  bitmap->SetSize(3, 1);
  EXPECT_EQ(PixelAt(bitmap, 1, 0), 0x112233u);
  EXPECT_EQ(PixelAt(bitmap, 2, 0), 0xFFFFFFu);
  bitmap->Canvas()->Brush()->SetColor(clRed);
  // Only row 1 is new here, so it alone takes the red brush set just before.
  bitmap->SetHeight(2);
  EXPECT_EQ(PixelAt(bitmap, 0, 1), 0xFF0000u);
  EXPECT_EQ(bitmap->Width(), 3);
  bitmap->SetSize(0, 0);
  EXPECT_TRUE(bitmap->Empty());
  EXPECT_EQ(bitmap->Handle(), nullptr);
}

// The bits field is the depth expected in the file, which the format's name does not always give:
// pf15bit is stored in 16 bits and pfDevice in 32.
struct BitmapFormatCase {
  TPixelFormat format;
  int bits;
};

class BitmapStreamFormat : public ::testing::TestWithParam<BitmapFormatCase> {};

// The pattern is painted at 32 bits and then converted, and the loaded copy is compared with the
// converted bitmap. DecodeBmp checks the depth in the file separately, so an error shared by
// saving and loading would not hide a wrong bit count.
TEST_P(BitmapStreamFormat, SavesTheFormatAskedForAndLoadsItBack) {
  const BitmapFormatCase c = GetParam();
  Owned bitmap;
  bitmap->SetPixelFormat(pf32bit);
  bitmap->SetSize(3, 2);
  Paint(bitmap, c.format == pf1bit);
  bitmap->SetPixelFormat(c.format);
  Stream stream;
  bitmap->SaveToStream(stream.s);
  const TBmpImage file = DecodeBmp(static_cast<const std::uint8_t*>(stream->Memory()),
                                   static_cast<std::size_t>(stream->Size()));
  EXPECT_EQ(file.BitsPerPixel, c.bits);
  // Saving left the position at the end and DecodeBmp read the memory directly, so the load needs
  // this rewind.
  stream->SetPosition(0);
  Owned back;
  back->LoadFromStream(stream.s);
  // A device-format bitmap is written at the device depth, 32 bits.
  EXPECT_EQ(back->PixelFormat(), c.format == pfDevice ? pf32bit : c.format);
  EXPECT_EQ(back->Width(), 3);
  EXPECT_EQ(back->Height(), 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(back->Canvas()->Pixels(x, y), bitmap->Canvas()->Pixels(x, y)) << x << "," << y;
  // The load must consume exactly the bytes that the save produced.
  EXPECT_EQ(stream->Position(), stream->Size());
}

// The 15-bit and 16-bit cases both give 16-bit files, so the load has to tell the two colour
// layouts apart from the file's other contents.
INSTANTIATE_TEST_SUITE_P(AllDepths, BitmapStreamFormat,
                         ::testing::Values(BitmapFormatCase{pf1bit, 1}, BitmapFormatCase{pf4bit, 4}, BitmapFormatCase{pf8bit, 8},
                                           BitmapFormatCase{pf15bit, 16}, BitmapFormatCase{pf16bit, 16},
                                           BitmapFormatCase{pf24bit, 24}, BitmapFormatCase{pf32bit, 32},
                                           BitmapFormatCase{pfDevice, 32}));

TEST(Bitmap, IndexedFormatsMapThePixelsAtOnce) {
  Owned bitmap(MakeBitmap(2, 1, 0x202020));
  bitmap->SetPixelFormat(pf1bit);
  // Each channel is 0x20, or 32, far nearer to 0 than to 255, so the pixel turns black. No save or
  // reload is needed to see the mapping.
  EXPECT_EQ(PixelAt(bitmap, 0, 0), 0x000000u);
  EXPECT_EQ(bitmap->Palette().size(), 2u);
}

TEST(Bitmap, BadDataRaisesAndLeavesTheBitmapAsItWas) {
  GdiLeakCheck leaks;
  Owned bitmap(MakeBitmap(2, 2, 0xABCDEF));
  Owned good(MakeBitmap(4, 3, 0x000000));
  Stream stream;
  good->SaveToStream(stream.s);
  std::vector<std::uint8_t> file = stream.Bytes();
  // The cuts fall inside the signature, inside the header after the 14-byte file header, and
  // inside the pixels. Five bytes are more than the 3 that can pad a row, so real pixel data is
  // missing.
  for (std::size_t size : {std::size_t{1}, std::size_t{20}, file.size() - 5}) {
    stream.Set({file.begin(), file.begin() + static_cast<std::ptrdiff_t>(size)});
    EXPECT_THROW(bitmap->LoadFromStream(stream.s), EInvalidGraphic) << size;
  }
  // Offset 28 is the 14-byte file header plus 14 bytes of size, width, height and planes. Nine is
  // not a depth that BMP knows.
  file[28] = 9;  // bit count
  stream.Set(file);
  EXPECT_THROW(bitmap->LoadFromStream(stream.s), EInvalidGraphic);
  // After four failed loads the old size and pixels must still be there, so a load may replace
  // them only once decoding has succeeded.
  EXPECT_EQ(bitmap->Width(), 2);
  EXPECT_EQ(PixelAt(bitmap, 1, 1), 0xABCDEFu);
}

TEST(Bitmap, AStreamMayHoldMoreThanTheFile) {
  Owned source(MakeBitmap(2, 2, 0x00FF00));
  Stream stream;
  source->SaveToStream(stream.s);
  const std::int64_t fileSize = stream->Size();
  stream->WriteBuffer("tail", 4);
  stream->SetPosition(0);
  Owned bitmap;
  bitmap->LoadFromStream(stream.s);
  // Loading stops where the BMP ends and leaves the four extra bytes for the next reader.
  EXPECT_EQ(stream->Position(), fileSize);
  EXPECT_EQ(PixelAt(bitmap, 0, 0), 0x00FF00u);
}

TEST(Bitmap, FormDataPutsTheSizeFirst) {
  Owned source(MakeBitmap(3, 1, 0x0000FF));
  source->SetPixelFormat(pf24bit);
  Stream stream;
  source->WriteData(stream.s);
  const std::vector<std::uint8_t> bytes = stream.Bytes();
  std::int32_t size = 0;
  std::memcpy(&size, bytes.data(), 4);
  // The leading number counts the BMP only, not its own four bytes.
  EXPECT_EQ(size + 4, static_cast<std::int32_t>(bytes.size()));
  EXPECT_EQ(bytes[4], 'B');
  stream->SetPosition(0);
  Owned back;
  back->ReadData(stream.s);
  EXPECT_EQ(back->PixelFormat(), pf24bit);
  EXPECT_EQ(back->Canvas()->Pixels(2, 0), clBlue);
  // A size beyond the data is refused.
  std::vector<std::uint8_t> cut(bytes.begin(), bytes.end() - 1);
  // The last byte only pads the 9-byte row to 12, which the decoder could do without. It is the
  // leading size, now one more than the bytes that follow, that makes the read fail.
  stream.Set(cut);
  EXPECT_THROW(back->ReadData(stream.s), EInvalidGraphic);
  Owned empty;
  Stream emptyData;
  empty->WriteData(emptyData.s);
  // An empty bitmap writes just the four-byte size and no BMP headers.
  EXPECT_EQ(emptyData->Size(), 4);
}

TEST(Bitmap, AssignCopiesPixelsFormatAndTransparency) {
  Owned source(MakeBitmap(2, 2, 0x445566));
  source->SetPixelFormat(pf8bit);
  source->SetTransparent(true);
  source->SetTransparentColor(clLime);
  Owned copy;
  copy->Assign(source);
  EXPECT_EQ(copy->Width(), 2);
  EXPECT_EQ(copy->PixelFormat(), pf8bit);
  EXPECT_TRUE(copy->Transparent());
  EXPECT_EQ(copy->TransparentColor(), clLime);
  EXPECT_EQ(PixelAt(copy, 1, 1), 0x445566u);
  // Independent pixels.
  copy->Canvas()->SetPixels(0, 0, clBlack);
  EXPECT_EQ(PixelAt(source, 0, 0), 0x445566u);
  copy->Assign(nullptr);
  EXPECT_TRUE(copy->Empty());
  TFont* font = new TFont;
  // A font cannot be turned into a bitmap, so Assign raises instead of leaving the target silently
  // empty.
  EXPECT_THROW(copy->Assign(font), EConvertError);
  font->Free();
}

TEST(Bitmap, TransparentColourIsTheBottomLeftPixelUntilFixed) {
  Owned bitmap(MakeBitmap(2, 2, 0xFFFFFF));
  bitmap->Canvas()->SetPixels(0, 1, clRed);
  EXPECT_EQ(bitmap->TransparentMode(), tmAuto);
  // In automatic mode the colour comes back with 0x02000000 set on top of the pixel's red.
  EXPECT_EQ(bitmap->TransparentColor(), clRed | 0x02000000);
  // Setting a colour also switches the mode to tmFixed. Going back to tmAuto below drops the blue
  // and reads the corner pixel again.
  bitmap->SetTransparentColor(clBlue);
  EXPECT_EQ(bitmap->TransparentMode(), tmFixed);
  bitmap->SetTransparentMode(tmAuto);
  EXPECT_EQ(bitmap->TransparentColor(), clRed | 0x02000000);
  // Drawing transparently skips the pixels of that colour.
  bitmap->SetTransparent(true);
  Owned target(MakeBitmap(2, 2, 0x00FF00));
  target->Canvas()->Draw(0, 0, bitmap);
  EXPECT_EQ(PixelAt(target, 0, 1), 0x00FF00u);
  EXPECT_EQ(PixelAt(target, 1, 1), 0xFFFFFFu);
}

TEST(Bitmap, DefinedAlphaDrawsBlended) {
  Owned bitmap(MakeBitmap(1, 1, 0));
  *static_cast<std::uint32_t*>(bitmap->ScanLine(0)) = 0x80FF0000u;  // red at half opacity, straight
  // The pixel was written before this call, so setting the format must leave its alpha byte
  // intact.
  bitmap->SetPixelFormat(pf32bit);
  bitmap->SetAlphaFormat(afDefined);
  Owned target(MakeBitmap(1, 1, 0x0000FF));
  target->Canvas()->Draw(0, 0, bitmap);
  // Alpha 0x80 is 128, leaving 127 for the background: red is 255 * 128 / 255 = 128 and blue 255 *
  // 127 / 255 = 127, so the pixel is 0x80007F.
  const std::uint32_t red = 0xFF * 128 / 255 + 0;  // premultiplied red
  const std::uint32_t blue = 0xFF * 127 / 255;
  EXPECT_EQ(PixelAt(target, 0, 0), ((red + 0) << 16) | blue) << std::hex << PixelAt(target, 0, 0);
}

TEST(Bitmap, AssignFromAPngObjectGoesThroughItsAssignTo) {
  TPNGObject* png = new TPNGObject(COLOR_RGBALPHA, 8, 2, 1);
  png->SetPixels(1, 0, clRed);
  png->AlphaScanline(0)[1] = 0x40;
  Owned bitmap;
  bitmap->Assign(png);
  EXPECT_EQ(bitmap->PixelFormat(), pf32bit);
  EXPECT_EQ(bitmap->AlphaFormat(), afDefined);
  // The colour is kept straight: red stays 0xFF beside alpha 0x40 and is not scaled down to 0x40.
  EXPECT_EQ(RawPixelAt(bitmap, 1, 0), 0x40FF0000u);
  png->RemoveTransparency();
  bitmap->Assign(png);
  EXPECT_EQ(bitmap->PixelFormat(), pf24bit);
  png->Free();
}

TEST(Bitmap, DormantGivesItsHandlesBackAndKeepsThePixels) {
  Owned bitmap(MakeBitmap(3, 3, 0x123456));
  // Drawing makes the canvas take a DC, so that Dormant has both a DIB and a DC to give back. The
  // counts are taken after this for the same reason.
  bitmap->Canvas()->FillRect(RECT{0, 0, 1, 1});
  const int bitmaps = GdiLiveObjects(OBJ_BITMAP);
  const int dcs = GdiLiveObjects(OBJ_MEMDC) + GdiLiveObjects(OBJ_DC);
  bitmap->Dormant();
  EXPECT_EQ(GdiLiveObjects(OBJ_BITMAP), bitmaps - 1);
  EXPECT_EQ(GdiLiveObjects(OBJ_MEMDC) + GdiLiveObjects(OBJ_DC), dcs - 1);
  EXPECT_FALSE(bitmap->HandleAllocated());
  EXPECT_EQ(bitmap->Width(), 3);
  // Reading a pixel brings the handle back, so the check that none is allocated has to come before
  // it.
  EXPECT_EQ(PixelAt(bitmap, 2, 2), 0x123456u);
  EXPECT_TRUE(bitmap->HandleAllocated());
  bitmap->FreeImage();
  // Pixel (0, 0) was painted by the FillRect at the start, so white, not 0x123456, is its expected
  // colour here.
  EXPECT_EQ(PixelAt(bitmap, 0, 0), 0xFFFFFFu);
}

TEST(Bitmap, FreeingTheBitmapFreesItsDibAndItsCanvasDc) {
  GdiLeakCheck leaks;
  // Text and rectangle together need font, pen and brush, so each round creates and must release
  // every kind of object the canvas selects.
  for (int i = 0; i < 50; ++i) {
    TBitmap* bitmap = MakeBitmap(8, 8);
    bitmap->Canvas()->Font()->SetColor(clRed);
    bitmap->Canvas()->TextOut(0, 0, "a");
    bitmap->Canvas()->Rectangle(0, 0, 4, 4);
    bitmap->Free();
  }
}

TEST(Bitmap, HandlesAreAdoptedAndReleased) {
  GdiLeakCheck leaks;
  Owned bitmap;
  HDC screen = CreateCompatibleDC(nullptr);
  HBITMAP ddb = CreateCompatibleBitmap(screen, 4, 2);
  DeleteDC(screen);
  // The bitmap owns the handle from here on. The test never deletes it itself, so the leak check
  // also proves that ownership ends with the last holder.
  bitmap->SetHandle(ddb);
  EXPECT_EQ(bitmap->Width(), 4);
  EXPECT_EQ(bitmap->Height(), 2);
  HBITMAP released = bitmap->ReleaseHandle();
  EXPECT_TRUE(bitmap->Empty());
  ASSERT_NE(released, nullptr);
  BITMAP info{};
  // A successful query shows that ReleaseHandle passed on a live GDI object and did not delete it.
  GetObject(released, sizeof info, &info);
  EXPECT_EQ(info.bmWidth, 4);
  Owned adopter;
  adopter->SetHandle(released);
  EXPECT_EQ(adopter->Handle(), released);  // a bottom-up 32-bit DIB is taken as it is
}

TEST(Bitmap, MissingResourcesRaiseResourceNotFound) {
  Owned bitmap;
  try {
    bitmap->LoadFromResourceName(HInstance(), "NO_SUCH_BITMAP");
    ADD_FAILURE() << "loaded a resource that does not exist";
  } catch (const EResNotFound& e) {
    EXPECT_EQ(e.Message(), "Resource NO_SUCH_BITMAP not found");
  }
  EXPECT_THROW(bitmap->LoadFromResourceID(HInstance(), 4711), EResNotFound);
}

TEST(Bitmap, BitmapResourcesAreDibsWithoutAFileHeader) {
  // What a resource compiler stores: the file minus its 14-byte header.
  TBitmap* source = MakeBitmap(3, 2, 0x00FF00);
  source->SetPixelFormat(pf8bit);
  Stream stream;
  source->SaveToStream(stream.s);
  source->Free();
  // Static, so that the registered bytes stay valid after this test has returned.
  static std::vector<std::uint8_t> dib;
  const std::vector<std::uint8_t> file = stream.Bytes();
  dib.assign(file.begin() + 14, file.end());
  RegisterModuleResource(HInstance(), RT_BITMAP, "TEST_BUTTONS", dib.data(), dib.size());
  Owned bitmap;
  // The name was registered in capitals; the lookup ignores case.
  bitmap->LoadFromResourceName(HInstance(), "test_buttons");
  EXPECT_EQ(bitmap->Width(), 3);
  EXPECT_EQ(bitmap->PixelFormat(), pf8bit);
  EXPECT_EQ(bitmap->Canvas()->Pixels(2, 1), clLime);
}

TEST(Bitmap, DrawingOnTheCanvasNotifiesTheBitmap) {
  Owned bitmap(MakeBitmap(2, 2));
  int changes = 0;
  bitmap->OnChange = [&](TObject*) { ++changes; };
  // Clears the flag after the setup, so that only the fill below can set it again.
  bitmap->SetModified(false);
  bitmap->Canvas()->FillRect(RECT{0, 0, 1, 1});
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(bitmap->Modified());
}
