// TPNGObject: creation, alpha, CopyPartOf, streams, drawing and the
// exchange with bitmaps.
#include <gtest/gtest.h>

#include <cstring>

#include "GraphicsTestSupport.h"
#include "PngFixtures.h"
#include "vcl/graphics/Graphics.h"
#include "vcl/graphics/kxpngimage.h"
#include "vcl/rtl/Streams.h"
#include "winapi/base/Resources.h"

namespace {

// Owns the object it is given and calls Free at the end of the scope, including when an exception
// leaves the test. The conversion lets it be passed wherever a TPNGObject pointer is expected.
struct Png {
  TPNGObject* p;
  explicit Png(TPNGObject* png = new TPNGObject) : p(png) {}
  ~Png() { p->Free(); }
  TPNGObject* operator->() const { return p; }
  operator TPNGObject*() const { return p; }
};

// Owns a memory stream in the same way and moves its contents to and from byte vectors.
struct Memory {
  TMemoryStream* s = new TMemoryStream;
  ~Memory() { s->Free(); }
  TMemoryStream* operator->() const { return s; }
  std::vector<std::uint8_t> Bytes() const {
    const auto* p = static_cast<const std::uint8_t*>(s->Memory());
    return {p, p + s->Size()};
  }
  void Set(const std::vector<std::uint8_t>& bytes) {
    // Clearing first keeps a longer previous content from leaving a tail, and the rewind makes the
    // next load start at byte 0.
    s->Clear();
    s->WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    s->SetPosition(0);
  }
};

// Takes the fixture through the normal stream loading. The stream is freed on return, so the tests
// use the image when its source is gone.
Png Load(const PngFixture& fixture) {
  Memory m;
  m.Set(WriteFixturePng(fixture));
  Png png;
  png->LoadFromStream(m.s);
  return png;
}

}  // namespace

TEST(PngObject, StartsEmptyAndCanBeMadeBlank) {
  Png empty;
  EXPECT_TRUE(empty->Empty());
  EXPECT_EQ(empty->Width(), 0);
  Png blank(new TPNGObject(COLOR_GRAYSCALEALPHA, 16, 4, 3));
  EXPECT_EQ(blank->Header().ColorType, COLOR_GRAYSCALEALPHA);
  EXPECT_EQ(blank->Header().BitDepth, 16);
  EXPECT_EQ(blank->Width(), 4);
  EXPECT_EQ(blank->Height(), 3);
  // The last pixel of the last row: a blank image starts fully opaque.
  EXPECT_EQ(blank->AlphaScanline(2)[3], 255);
  // Depth 3 exists for no colour type. The constructor throws, so there is no object to free.
  EXPECT_THROW(new TPNGObject(COLOR_RGB, 3, 1, 1), EPNGUnsupportedFormat);
}

TEST(PngObject, ScanlinesFollowTheHeaderAndAlphaScanlineOnlyExistsWithAlpha) {
  Png rgb(new TPNGObject(COLOR_RGB, 8, 2, 2));
  EXPECT_EQ(rgb->AlphaScanline(0), nullptr);
  auto* row = static_cast<std::uint8_t*>(rgb->Scanline(1));
  // Each pixel takes three bytes, so pixel 1 starts at byte 3, blue first. The colour value has
  // blue in bits 16 to 23 and red in the low byte, giving 0x00110033.
  row[3] = 0x11;  // pixel (1, 1): blue
  row[5] = 0x33;  // red
  EXPECT_EQ(rgb->Pixels(1, 1), 0x00110033);
  // Row 1 follows row 0 directly, 2 * 3 = 6 bytes on, without padding.
  EXPECT_EQ(static_cast<std::uint8_t*>(rgb->Scanline(1)) - static_cast<std::uint8_t*>(rgb->Scanline(0)), 6);
  EXPECT_THROW(rgb->Scanline(2), EPNGError);
  Png palette(new TPNGObject(COLOR_PALETTE, 4, 3, 1));
  EXPECT_EQ(palette->AlphaScanline(0), nullptr);
  palette->SetPixels(1, 0, clWhite);  // nearest entry of the black-and-white palette
  // At 4 bits the first pixel is the high half of the byte. Pixel 0 keeps index 0 and pixel 1 gets
  // index 1 for white, together 0x01.
  EXPECT_EQ(static_cast<std::uint8_t*>(palette->Scanline(0))[0], 0x01);
}

TEST(PngObject, CreateAlphaTurnsEachColourTypeIntoItsAlphaForm) {
  struct Case {
    std::uint8_t type, depth, alphaType, alphaDepth;
  };
  // PNG has alpha types only at 8 and 16 bits, so greyscale at 1 or 4 bits has to be widened to 8.
  // The last case already has alpha and must stay as it is.
  for (const Case c : {Case{COLOR_GRAYSCALE, 1, COLOR_GRAYSCALEALPHA, 8}, Case{COLOR_GRAYSCALE, 4, COLOR_GRAYSCALEALPHA, 8},
                       Case{COLOR_GRAYSCALE, 16, COLOR_GRAYSCALEALPHA, 16}, Case{COLOR_RGB, 8, COLOR_RGBALPHA, 8},
                       Case{COLOR_RGB, 16, COLOR_RGBALPHA, 16}, Case{COLOR_RGBALPHA, 8, COLOR_RGBALPHA, 8}}) {
    SCOPED_TRACE(testing::Message() << int(c.type) << "/" << int(c.depth));
    Png png = Load(MakePatternFixture(c.type, c.depth, 5, 3));
    // Colours are recorded before the conversion, as widening the samples must not change what
    // Pixels returns.
    std::vector<TColor> before;
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 5; ++x) before.push_back(png->Pixels(x, y));
    png->CreateAlpha();
    EXPECT_EQ(png->Header().ColorType, c.alphaType);
    EXPECT_EQ(png->Header().BitDepth, c.alphaDepth);
    ASSERT_NE(png->AlphaScanline(0), nullptr);
    std::vector<TColor> after;
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 5; ++x) after.push_back(png->Pixels(x, y));
    EXPECT_EQ(after, before);
    // The RGBA fixture brings its own pattern of alpha values, so only the converted images are
    // expected to be opaque.
    if (c.type != COLOR_RGBALPHA) {
      for (int y = 0; y < 3; ++y) EXPECT_EQ(png->AlphaScanline(y)[4], 255);
    }
  }
  // A tRNS colour becomes transparent alpha; a palette gets an opaque table.
  PngFixture keyed = MakePatternFixture(COLOR_RGB, 8, 2, 1);
  // The second pixel equals the transparent colour 4, 5, 6 and must get alpha 0; the first must
  // stay opaque.
  keyed.raw = {1, 2, 3, 4, 5, 6};
  keyed.hasTransparentColor = true;
  keyed.transparent[0] = 4;
  keyed.transparent[1] = 5;
  keyed.transparent[2] = 6;
  Png withKey = Load(keyed);
  withKey->CreateAlpha();
  EXPECT_EQ(withKey->AlphaScanline(0)[0], 255);
  EXPECT_EQ(withKey->AlphaScanline(0)[1], 0);
  // Once the alpha row carries the transparency, the transparent colour has to go.
  EXPECT_FALSE(withKey->Data().HasTransparentColor);
  Png palette = Load(MakePatternFixture(COLOR_PALETTE, 8, 2, 2));
  palette->CreateAlpha();
  EXPECT_EQ(palette->Header().ColorType, COLOR_PALETTE);
  EXPECT_EQ(palette->AlphaScanline(0), nullptr);
  // One opaque entry for each of the five colours in the fixture's palette; the colour type stays
  // the same.
  EXPECT_EQ(palette->Data().PaletteAlpha, std::vector<std::uint8_t>(5, 255));
  EXPECT_EQ(palette->TransparencyMode(), ptmBit);
}

TEST(PngObject, HalvingAlphaThroughAlphaScanlineKeepsColours) {
  Png png(new TPNGObject(COLOR_RGB, 8, 2, 1));
  png->SetPixels(0, 0, clRed);
  png->CreateAlpha();
  png->AlphaScanline(0)[1] = 1;
  // Halves in place through the returned row: 255 becomes 127 and 1 becomes 0. The colours must
  // not change with it, so pixel 0 still reads as full red.
  for (int x = 0; x < 2; ++x) png->AlphaScanline(0)[x] >>= 1;
  EXPECT_EQ(png->AlphaScanline(0)[0], 127);
  EXPECT_EQ(png->AlphaScanline(0)[1], 0);
  EXPECT_EQ(png->Pixels(0, 0), clRed);
  EXPECT_EQ(png->TransparencyMode(), ptmPartial);
}

TEST(PngObject, RemoveTransparencyDropsAlphaAndTrns) {
  Png png(new TPNGObject(COLOR_GRAYSCALEALPHA, 8, 1, 1));
  png->RemoveTransparency();
  EXPECT_EQ(png->Header().ColorType, COLOR_GRAYSCALE);
  EXPECT_FALSE(png->Transparent());
  PngFixture keyed = MakePatternFixture(COLOR_PALETTE, 8, 2, 1);
  // A table with a single entry, which makes palette index 0 fully transparent.
  keyed.paletteAlpha = {0};
  Png palette = Load(keyed);
  EXPECT_TRUE(palette->Transparent());
  palette->RemoveTransparency();
  EXPECT_FALSE(palette->Transparent());
}

TEST(PngObject, CopyPartOfKeepsTheFormatAndTheAlpha) {
  for (const auto& [type, depth] : {std::pair{COLOR_RGBALPHA, 8}, std::pair{COLOR_RGBALPHA, 16},
                                    std::pair{COLOR_GRAYSCALE, 2}, std::pair{COLOR_PALETTE, 4},
                                    std::pair{COLOR_GRAYSCALEALPHA, 8}}) {
    SCOPED_TRACE(testing::Message() << int(type) << "/" << depth);
    const PngFixture f = MakePatternFixture(type, depth, 6, 5);
    Png source = Load(f);
    Png part;
    // Takes columns 2 to 4 and rows 1 to 4. At 2 bits per pixel column 2 starts in the middle of a
    // byte, so the packed samples have to be shifted and not just copied by bytes.
    part->CopyPartOf(source, 2, 1, 3, 4);
    EXPECT_EQ(part->Header().ColorType, type);
    EXPECT_EQ(part->Header().BitDepth, depth);
    EXPECT_EQ(part->Width(), 3);
    EXPECT_EQ(part->Height(), 4);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 3; ++x) {
        EXPECT_EQ(part->Pixels(x, y), source->Pixels(x + 2, y + 1));
        EXPECT_EQ(part->Data().PixelAlpha(x, y), source->Data().PixelAlpha(x + 2, y + 1));
      }
    // The copy saves as a file of the same format.
    Memory m;
    part->SaveToStream(m.s);
    const PngFixture saved = ReadFixturePng(m.Bytes());
    EXPECT_EQ(saved.colorType, type);
    EXPECT_EQ(saved.bitDepth, depth);
    // Compares the saved sample at the file's full depth; at 16 bits a lost low byte, which Pixels
    // would not show, is noticed here.
    EXPECT_EQ(saved.Sample(0, 0, 0), f.Sample(2, 1, 0));
  }
}

TEST(PngObject, CopyPartOfClipsToTheSourceAndRefusesEmptyParts) {
  Png source(new TPNGObject(COLOR_RGBALPHA, 8, 4, 4));
  Png part;
  // Asks for columns 3 to 7 of an image four pixels wide, so one column remains.
  part->CopyPartOf(source, 3, 0, 5, 1);  // the single column 3
  EXPECT_EQ(part->Width(), 1);
  // Column 4 is just past the last one, so nothing is left after clipping. A width of 0 is refused
  // in the same way.
  EXPECT_THROW(part->CopyPartOf(source, 4, 0, 1, 1), EPNGError);
  EXPECT_THROW(part->CopyPartOf(source, 0, 0, 0, 1), EPNGError);
  // Source and target are the same object, so the pixels must be read before the target is
  // replaced.
  part->CopyPartOf(part, 0, 0, 1, 1);  // from itself
  EXPECT_EQ(part->Width(), 1);
}

TEST(PngObject, LoadingStopsAfterTheImageAndBadDataLeavesItUnchanged) {
  GdiLeakCheck leaks;
  Png original = Load(MakePatternFixture(COLOR_RGB, 8, 3, 3));
  const TColor pixel = original->Pixels(1, 1);
  Memory m;
  original->SaveToStream(m.s);
  const std::int64_t pngSize = m->Size();
  // Bytes after the image belong to whatever follows it in the stream, so loading has to leave the
  // position at pngSize.
  m->WriteBuffer("more", 4);
  m->SetPosition(0);
  Png reloaded;
  reloaded->LoadFromStream(m.s);
  EXPECT_EQ(m->Position(), pngSize);
  EXPECT_EQ(reloaded->Pixels(1, 1), pixel);

  std::vector<std::uint8_t> bytes = m.Bytes();
  // Drops the four added bytes and the last six of the PNG, which cuts into the 12-byte IEND
  // chunk. The image data is complete, yet the file must count as truncated.
  bytes.resize(static_cast<std::size_t>(pngSize) - 6);
  m.Set(bytes);
  EXPECT_THROW(reloaded->LoadFromStream(m.s), EPNGUnexpectedEnd);
  m.Set({'n', 'o', 't', ' ', 'p', 'n', 'g', '!', 0, 0});
  EXPECT_THROW(reloaded->LoadFromStream(m.s), EPNGInvalidFileHeader);
  // Both failed loads came after a good one, and the earlier image must still be there.
  EXPECT_EQ(reloaded->Width(), 3);
  EXPECT_EQ(reloaded->Pixels(1, 1), pixel);
  Png empty;
  EXPECT_THROW(empty->SaveToStream(m.s), EPNGError);
}

TEST(PngObject, ExchangesPixelsWithBitmaps) {
  TBitmap* bitmap = MakeBitmap(2, 1, 0x102030);
  bitmap->SetTransparent(true);
  // The same colour as the fill: 0x102030 is written red first, a TColor has red in the low byte,
  // hence 0x00302010.
  bitmap->SetTransparentColor(static_cast<TColor>(0x00302010));
  Png fromBitmap;
  fromBitmap->Assign(bitmap);
  EXPECT_EQ(fromBitmap->Header().ColorType, COLOR_RGB);
  EXPECT_EQ(fromBitmap->Pixels(1, 0), 0x00302010);
  EXPECT_EQ(fromBitmap->Data().PixelAlpha(0, 0), 0);  // the bitmap's transparent colour
  *static_cast<std::uint32_t*>(bitmap->ScanLine(0)) = 0x80FF0000u;
  bitmap->SetTransparent(false);
  // With this setting the top byte of the 32-bit pixel counts as alpha: 0x80FF0000 is red at alpha
  // 0x80. The PNG must store the full red, not one dimmed by the alpha.
  bitmap->SetAlphaFormat(afDefined);
  fromBitmap->Assign(bitmap);
  EXPECT_EQ(fromBitmap->Header().ColorType, COLOR_RGBALPHA);
  EXPECT_EQ(fromBitmap->AlphaScanline(0)[0], 0x80);
  EXPECT_EQ(fromBitmap->Pixels(0, 0), clRed);
  bitmap->Free();

  Png copy;
  copy->Assign(fromBitmap);
  EXPECT_EQ(copy->AlphaScanline(0)[0], 0x80);
  // Writing to the copy must not reach the image it was assigned from.
  copy->AlphaScanline(0)[0] = 0;
  EXPECT_EQ(fromBitmap->AlphaScanline(0)[0], 0x80);
  TFont* font = new TFont;
  EXPECT_THROW(copy->Assign(font), EConvertError);
  font->Free();
}

TEST(PngObject, OpaqueImagesAreCopiedAndPalettesBlendedByTheirTable) {
  TBitmap* target = MakeBitmap(4, 1, 0x0000FF);
  Png opaque(new TPNGObject(COLOR_RGB, 8, 1, 1));
  opaque->SetPixels(0, 0, clLime);
  target->Canvas()->Draw(0, 0, opaque);
  EXPECT_EQ(PixelAt(target, 0, 0), 0x00FF00u);
  PngFixture f = MakePatternFixture(COLOR_PALETTE, 8, 2, 1);
  // Index 0 is transparent, so the blue target shows through at x = 2; index 1 is opaque green and
  // replaces it at x = 3.
  f.raw = {0, 1};  // red, green
  f.paletteAlpha = {0, 255};
  Png palette = Load(f);
  target->Canvas()->Draw(2, 0, palette);
  EXPECT_EQ(PixelAt(target, 2, 0), 0x0000FFu);
  EXPECT_EQ(PixelAt(target, 3, 0), 0x00FF00u);
  // Constant opacity over the per-pixel alpha.
  Png half(new TPNGObject(COLOR_RGBALPHA, 8, 1, 1));
  half->SetPixels(0, 0, clWhite);
  // Opacity 0 hides even an opaque white pixel. The plain Draw that follows paints it, which shows
  // that the image itself was not changed.
  target->Canvas()->Draw(1, 0, half, 0);
  EXPECT_EQ(PixelAt(target, 1, 0), 0x0000FFu);
  half->Draw(target->Canvas(), RECT{1, 0, 2, 1});
  EXPECT_EQ(PixelAt(target, 1, 0), 0xFFFFFFu);
  target->Free();
}

TEST(PngObject, ResourcesAreFoundByNameOrReportedMissing) {
  Png png;
  try {
    png->LoadFromResourceName(HInstance(), "NO_SUCH_PNG");
    ADD_FAILURE() << "loaded a missing resource";
  } catch (const EResNotFound& e) {
    EXPECT_EQ(e.Message(), "Resource NO_SUCH_PNG not found");
  }
  // Static, so that the bytes behind the registered pointer stay valid after the test has
  // returned.
  static const std::vector<std::uint8_t> file = WriteFixturePng(MakePatternFixture(COLOR_RGBALPHA, 8, 3, 23));
  RegisterModuleResource(HInstance(), RT_RCDATA, "TEST_STRIP", file.data(), file.size());
  png->LoadFromResourceName(HInstance(), "TEST_STRIP");
  EXPECT_EQ(png->Width(), 3);
  EXPECT_EQ(png->Height(), 23);
}

TEST(PngObject, ResizeKeepsThePixelsThatFit) {
  Png png = Load(MakePatternFixture(COLOR_GRAYSCALE, 4, 4, 4));
  const TColor corner = png->Pixels(1, 1);
  // Narrower and taller at once. A 4-bit row shrinks from two bytes to one, so the rows move
  // within the data and must be carried over one by one. Rows 4 and 5 are new and black.
  png->SetSize(2, 6);
  EXPECT_EQ(png->Width(), 2);
  EXPECT_EQ(png->Height(), 6);
  EXPECT_EQ(png->Pixels(1, 1), corner);
  EXPECT_EQ(png->Pixels(1, 5), 0);
}

namespace {

// Drawing keeps a premultiplied copy for the next draw; every way of
// changing the image (rows, alpha rows, the data, pixels, Assign) shows in
// the next drawing.
TEST(PngObject, EveryChangeShowsInTheNextDrawing) {
  Png P(new TPNGObject(COLOR_RGBALPHA, 8, 2, 1));
  P->SetPixels(0, 0, clRed);
  P->SetPixels(1, 0, clRed);
  P->AlphaScanline(0)[0] = P->AlphaScanline(0)[1] = 255;
  TBitmap* Target = new TBitmap(2, 1);
  Target->SetPixelFormat(pf32bit);
  // Fills the target with white before each drawing, so no earlier result shows through and a
  // pixel with alpha 0 reads as white.
  auto DrawnAt = [&](int X) {
    Target->Canvas()->Brush()->SetColor(clWhite);
    Target->Canvas()->FillRect(RECT{0, 0, 2, 1});
    P->Draw(Target->Canvas(), RECT{0, 0, 2, 1});
    return ColorToRGB(Target->Canvas()->Pixels(X, 0));
  };
  EXPECT_EQ(DrawnAt(0), ColorToRGB(clRed));
  // A drawing has already taken place, so a stale premultiplied copy would still show red here.
  P->AlphaScanline(0)[0] = 0;
  EXPECT_EQ(DrawnAt(0), ColorToRGB(clWhite)) << "alpha row";
  // Adds full blue to the red of pixel 1, whose alpha is still 255, which makes fuchsia.
  static_cast<std::uint8_t*>(P->Scanline(0))[3] = 255;  // pixel 1: blue byte first
  EXPECT_EQ(DrawnAt(1), ColorToRGB(clFuchsia)) << "colour row";
  P->Data().Alpha[1] = 0;
  EXPECT_EQ(DrawnAt(1), ColorToRGB(clWhite)) << "the data";
  P->SetPixels(1, 0, clLime);
  // The step before set this alpha to 0, so it has to be 255 again for the lime to be visible.
  P->AlphaScanline(0)[1] = 255;
  EXPECT_EQ(DrawnAt(1), ColorToRGB(clLime)) << "pixels";
  Png Other(new TPNGObject(COLOR_RGB, 8, 2, 1));
  Other->SetPixels(0, 0, clBlue);
  // Pixel 0 had alpha 0 until now. The RGB image assigned has no alpha, so blue appears only if
  // the old alpha is dropped along with the old colours.
  P->Assign(Other);
  EXPECT_EQ(DrawnAt(0), ColorToRGB(clBlue)) << "Assign";
  Target->Free();
}

}  // namespace
