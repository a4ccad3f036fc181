/*
 * These tests check pixel transfers between 32-bit GDI bitmaps: plain, stretched, blended and
 * colour-keyed copies, and transfers to and from caller memory. A test fills canvases with known
 * pixels, calls the transfer, then reads the result back as a COLORREF or as the stored 32-bit
 * word. Expected values are worked out by hand or by a small scalar rule inside the test, so they
 * don't depend on the code under test. Clips, origins and selected brushes stay on a device
 * context between calls, and blends change their destination, so the order of steps and the resets
 * between them matter.
 */
#include "GdiTestSupport.h"

namespace {
// The colour expected where a transfer must not write. Tests that don't clear their destination
// first rely on a new canvas starting out white.
constexpr COLORREF kWhite = RGB(255, 255, 255);

// Packs a pixel with blue in the lowest byte, so bgra(1, 2, 3, 0x40) is 0x40030201. A COLORREF has
// red lowest and no alpha, so compare this with raw words, not with RGB values. Widening before
// the shift keeps an alpha of 128 or more out of the sign bit of an int.
std::uint32_t bgra(BYTE b, BYTE g, BYTE r, BYTE a) {
  return std::uint32_t(b) | (std::uint32_t(g) << 8) | (std::uint32_t(r) << 16) | (std::uint32_t(a) << 24);
}

// A source whose pixel (x, y) is RGB(x * 10, y * 10, 7).
void paintGradient(Canvas& c) {
  // RGB cuts each channel to a byte, so coordinates above 25 would wrap (26 * 10 becomes 4) and
  // pixels would no longer be unique. The largest canvas painted here is 12 x 10.
  for (int y = 0; y < c.height; ++y) {
    for (int x = 0; x < c.width; ++x) c.set(x, y, RGB(x * 10, y * 10, 7));
  }
}
}  // namespace

using GdiTransferTest = GdiTest;

TEST_F(GdiTransferTest, BitBltCopiesWithOriginsAndClip) {
  Canvas src(8, 8), dst(10, 10);
  paintGradient(src);
  SetWindowOrgEx(src.dc, 2, 0, nullptr);  // logical (2,0) is source pixel (0,0)
  // Logical source (4, 5) less the origin (2, 0) is pixel (2, 5), hence RGB(20, 50, 7) at the
  // first destination pixel. The last one, (3, 2), lies 2 right and 1 down and so reads pixel (4,
  // 6).
  ASSERT_TRUE(BitBlt(dst.dc, 1, 1, 3, 2, src.dc, 4, 5, SRCCOPY));
  EXPECT_EQ(dst.at(1, 1), RGB(20, 50, 7));
  EXPECT_EQ(dst.at(3, 2), RGB(40, 60, 7));
  // The 3 x 2 rectangle ends before column 4 and row 3, so these two pixels catch a copy that is
  // one too wide or too tall.
  EXPECT_EQ(dst.at(4, 1), kWhite);
  EXPECT_EQ(dst.at(1, 3), kWhite);
  // The destination clip cuts the copy.
  dst.clear(kWhite);
  // The right edge is exclusive, so only columns 0 and 1 stay writable. The source origin set
  // above still applies, which makes logical (2, 0) in the next call the source's corner.
  IntersectClipRect(dst.dc, 0, 0, 2, 10);
  BitBlt(dst.dc, 0, 0, 10, 10, src.dc, 2, 0, SRCCOPY);
  EXPECT_EQ(dst.at(1, 4), RGB(10, 40, 7));
  EXPECT_EQ(dst.at(2, 4), kWhite);
}

// Alpha can't be seen through a COLORREF, so this compares raw words. The second pixel has alpha
// 0: a plain copy must neither skip it nor turn it opaque.
TEST_F(GdiTransferTest, SrcCopyKeepsAllFourBytes) {
  Canvas src(2, 1), dst(2, 1);
  src.row(0)[0] = bgra(1, 2, 3, 0x40);
  src.row(0)[1] = bgra(4, 5, 6, 0x00);
  BitBlt(dst.dc, 0, 0, 2, 1, src.dc, 0, 0, SRCCOPY);
  EXPECT_EQ(dst.raw(0, 0), bgra(1, 2, 3, 0x40));
  EXPECT_EQ(dst.raw(1, 0), bgra(4, 5, 6, 0x00));
}

TEST_F(GdiTransferTest, TernaryRasterOperations) {
  struct Case {
    const char* name;
    DWORD rop;
    COLORREF result;  // for source S, destination D and a red brush P
  };
  // The red bytes 0xF0 and 0x3C contain all four pairs of source and destination bits (1-0, 1-1,
  // 0-1, 0-0), so one pixel exercises the whole truth table. With these values the listed
  // operations all give different results, and a mixed-up code can't pass by chance.
  const COLORREF S = RGB(0xF0, 0x0F, 0x55);
  const COLORREF D = RGB(0x3C, 0x3C, 0xFF);
  const COLORREF P = RGB(0xFF, 0x00, 0x00);
  // Flips only the 24 colour bits. A plain ~ would also set the top byte, which is zero in an RGB
  // value, and the comparison would fail.
  auto inv = [](COLORREF c) { return c ^ 0xFFFFFFu; };
  const Case cases[] = {
      {"SRCCOPY", SRCCOPY, S},
      {"SRCPAINT", SRCPAINT, S | D},
      {"SRCAND", SRCAND, S & D},
      {"SRCINVERT", SRCINVERT, S ^ D},
      {"SRCERASE", SRCERASE, S & inv(D)},
      {"NOTSRCCOPY", NOTSRCCOPY, inv(S)},
      {"MERGECOPY", MERGECOPY, S & P},
      {"PATCOPY", PATCOPY, P},
      {"PATINVERT", PATINVERT, P ^ D},
      {"DSTINVERT", DSTINVERT, inv(D)},
      {"BLACKNESS", BLACKNESS, RGB(0, 0, 0)},
      {"WHITENESS", WHITENESS, kWhite},
  };
  Canvas src(3, 3), dst(3, 3);
  src.clear(S);
  Owned<HBRUSH> brush(CreateSolidBrush(P));
  HGDIOBJ old = SelectObject(dst.dc, brush);
  for (const Case& k : cases) {
    // Several operations read the destination, so it must be D again before each case and not the
    // previous result.
    dst.clear(D);
    // Only the middle pixel is written. The corner check below shows that the operation doesn't
    // spread beyond its 1 x 1 rectangle.
    EXPECT_TRUE(BitBlt(dst.dc, 1, 1, 1, 1, src.dc, 0, 0, k.rop)) << k.name;
    EXPECT_EQ(dst.at(1, 1), k.result) << k.name;
    EXPECT_EQ(dst.at(0, 0), D) << k.name;
  }
  // GDI can't delete a brush while it is selected into a device context, so the old one goes back
  // before the new brush leaves scope.
  SelectObject(dst.dc, old);
  // Without a source context an operation that needs source pixels must fail, while BLACKNESS uses
  // none and must succeed.
  EXPECT_FALSE(BitBlt(dst.dc, 0, 0, 1, 1, nullptr, 0, 0, SRCCOPY));
  EXPECT_TRUE(BitBlt(dst.dc, 0, 0, 1, 1, nullptr, 0, 0, BLACKNESS));
}

TEST_F(GdiTransferTest, OverlappingBlitWithinOneBitmap) {
  Canvas c(6, 1);
  paintGradient(c);
  // Source and destination overlap by four pixels, shifted one to the right. Copying left to right
  // in place would read pixels already written and smear pixel 0 over the row; pixel 5 must get
  // the old pixel 4, RGB(40, 0, 7).
  BitBlt(c.dc, 1, 0, 5, 1, c.dc, 0, 0, SRCCOPY);
  for (int x = 1; x < 6; ++x) EXPECT_EQ(c.at(x, 0), RGB((x - 1) * 10, 0, 7)) << x;
}

// The sampled source pixel is the one under the destination pixel's centre, (x + 0.5) * source
// width / destination width rounded down. For 4 -> 8, x = 1 gives 0.75 and so pixel 0; for 4 -> 2,
// x = 1 gives 3.
TEST_F(GdiTransferTest, StretchBltPicksNearestPixelsAndMirrors) {
  Canvas src(4, 1), dst(8, 2);
  paintGradient(src);
  // Enlarging 4 -> 8 doubles every pixel.
  StretchBlt(dst.dc, 0, 0, 8, 1, src.dc, 0, 0, 4, 1, SRCCOPY);
  for (int x = 0; x < 8; ++x) EXPECT_EQ(dst.at(x, 0), RGB((x / 2) * 10, 0, 7)) << x;
  // Shrinking 4 -> 2 takes the pixel under each destination centre: 1 and 3.
  dst.clear(kWhite);
  StretchBlt(dst.dc, 0, 0, 2, 1, src.dc, 0, 0, 4, 1, SRCCOPY);
  EXPECT_EQ(dst.at(0, 0), RGB(10, 0, 7));
  EXPECT_EQ(dst.at(1, 0), RGB(30, 0, 7));
  // A negative destination width mirrors.
  dst.clear(kWhite);
  // The start column belongs to the rectangle: from 3 with width -4 it covers columns 3, 2, 1 and
  // 0, and source pixel 0 lands on column 3.
  StretchBlt(dst.dc, 3, 1, -4, 1, src.dc, 0, 0, 4, 1, SRCCOPY);
  for (int x = 0; x < 4; ++x) EXPECT_EQ(dst.at(x, 1), RGB((3 - x) * 10, 0, 7)) << x;
  // So does a negative source width, and both together cancel.
  dst.clear(kWhite);
  StretchBlt(dst.dc, 0, 1, 4, 1, src.dc, 3, 0, -4, 1, SRCCOPY);
  for (int x = 0; x < 4; ++x) EXPECT_EQ(dst.at(x, 1), RGB((3 - x) * 10, 0, 7)) << x;
  dst.clear(kWhite);
  StretchBlt(dst.dc, 3, 1, -4, 1, src.dc, 3, 0, -4, 1, SRCCOPY);
  for (int x = 0; x < 4; ++x) EXPECT_EQ(dst.at(x, 1), RGB(x * 10, 0, 7)) << x;
}

TEST_F(GdiTransferTest, StretchBltVerticalMirrorAndHalftoneAsNearest) {
  Canvas src(1, 3), dst(1, 6);
  paintGradient(src);
  SetStretchBltMode(dst.dc, HALFTONE);
  EXPECT_EQ(GetStretchBltMode(dst.dc), HALFTONE);
  // Height -6 from row 5 covers rows 5 up to 0, so source row 0 fills rows 5 and 4, and row 2
  // fills rows 1 and 0. HALFTONE is set, yet the expected values are exact source rows, not
  // averages.
  StretchBlt(dst.dc, 0, 5, 1, -6, src.dc, 0, 0, 1, 3, SRCCOPY);
  for (int y = 0; y < 6; ++y) EXPECT_EQ(dst.at(0, y), RGB(0, (2 - y / 2) * 10, 7)) << y;
}

// With the format field 0 the source's alpha byte doesn't weight anything. It is blended like a
// colour channel, which is why all four bytes of the result are compared.
TEST_F(GdiTransferTest, AlphaBlendWithConstantAlphaIsExact) {
  struct Case {
    BYTE src, dst, alpha, result;
  };
  // The rows include ends of the range: alpha 1 and 254 must still leave a trace of the weaker
  // side (255 / 255 = 1), equal inputs must not drift, and alpha 255 must give the source
  // unchanged.
  const Case cases[] = {
      {200, 100, 128, 150},  // (200*128 + 100*127) / 255 = 150.19
      {255, 0, 1, 1},
      {0, 255, 254, 1},
      {255, 255, 77, 255},
      {10, 250, 255, 10},
      {90, 30, 155, 66},  // (13950 + 3000) / 255 = 66.47
  };
  for (const Case& k : cases) {
    Canvas src(2, 2), dst(2, 2);
    src.row(0)[0] = bgra(k.src, k.src, k.src, k.src);
    dst.row(0)[0] = bgra(k.dst, k.dst, k.dst, k.dst);
    BLENDFUNCTION bf{AC_SRC_OVER, 0, k.alpha, 0};
    ASSERT_TRUE(AlphaBlend(dst.dc, 0, 0, 1, 1, src.dc, 0, 0, 1, 1, bf));
    EXPECT_EQ(dst.raw(0, 0), bgra(k.result, k.result, k.result, k.result))
        << int(k.src) << " over " << int(k.dst) << " at " << int(k.alpha);
  }
}

TEST_F(GdiTransferTest, AlphaBlendConstantIsExactOnLongRows) {
  // Long rows go through the vector code; every byte must still follow
  // (src*a + dst*(255-a)) / 255 truncated.
  const int w = 67;
  // A width of 67 leaves three pixels over after blocks of 4, 8 or 16, so the tail of a row is
  // tested along with its blocks.
  Canvas src(w, 2), dst(w, 2);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < w; ++x) {
      // The byte casts wrap on purpose of the pattern, for example 7 * 37 = 259 becomes 3, which
      // gives the four channels unrelated values along the row.
      src.row(y)[x] = bgra(BYTE(x * 37 + y), BYTE(x * 11), BYTE(255 - x), BYTE(x * 3));
      dst.row(y)[x] = bgra(BYTE(x * 5), BYTE(200 - x), BYTE(x * 19 + 7), BYTE(255 - 2 * x));
    }
  }
  // Snapshots of both bitmaps, two rows of four bytes per pixel without padding. The destination
  // copy is needed because each blend overwrites the bitmap.
  std::vector<std::uint8_t> s(src.bits, src.bits + w * 2 * 4), d(dst.bits, dst.bits + w * 2 * 4);
  for (unsigned alpha : {1u, 77u, 128u, 254u}) {
    std::vector<std::uint8_t> expect = d;
    // The products are added before the one division. For 200 over 100 at 128 that gives 150,
    // while dividing each part separately would give 100 + 49 = 149.
    for (std::size_t i = 0; i < expect.size(); ++i) expect[i] = BYTE((s[i] * alpha + d[i] * (255 - alpha)) / 255);
    std::memcpy(dst.bits, d.data(), d.size());
    BLENDFUNCTION bf{AC_SRC_OVER, 0, BYTE(alpha), 0};
    ASSERT_TRUE(AlphaBlend(dst.dc, 0, 0, w, 2, src.dc, 0, 0, w, 2, bf));
    EXPECT_EQ(std::vector<std::uint8_t>(dst.bits, dst.bits + d.size()), expect) << alpha;
    // Stretched blending uses the same arithmetic.
    std::memcpy(dst.bits, d.data(), d.size());
    // One source row stretched over two destination rows, so the sizes differ and both rows must
    // blend from source row 0.
    ASSERT_TRUE(AlphaBlend(dst.dc, 0, 0, w, 2, src.dc, 0, 0, w, 1, bf));
    for (int x = 0; x < w; ++x) {
      for (int k = 0; k < 4; ++k) {
        const std::size_t di = std::size_t(w + x) * 4 + k;  // row 1 takes source row 0
        EXPECT_EQ(dst.bits[di], BYTE((s[std::size_t(x) * 4 + k] * alpha + d[di] * (255 - alpha)) / 255));
      }
    }
  }
}

// The source colours are already multiplied by their alpha, so they are added as they are. At
// constant 255 blue is 50 + 200 * 55 / 255 = 50 + 43 = 93. At 128 the source first shrinks to (25,
// 50, 75, 100), and blue becomes 25 + 200 * 155 / 255 = 25 + 121 = 146.
TEST_F(GdiTransferTest, AlphaBlendWithPerPixelAlpha) {
  struct Case {
    BYTE constant;
    std::uint32_t expected;
  };
  // Source premultiplied (B,G,R,A) = (50,100,150,200) over (200,200,200,255).
  const Case cases[] = {
      {255, bgra(93, 143, 193, 255)},  // s + d*(255-200)/255
      {128, bgra(146, 171, 196, 255)}, // s*128/255, then d*(255-100)/255
  };
  for (const Case& k : cases) {
    Canvas src(1, 1), dst(1, 1);
    src.row(0)[0] = bgra(50, 100, 150, 200);
    dst.row(0)[0] = bgra(200, 200, 200, 255);
    BLENDFUNCTION bf{AC_SRC_OVER, 0, k.constant, AC_SRC_ALPHA};
    ASSERT_TRUE(AlphaBlend(dst.dc, 0, 0, 1, 1, src.dc, 0, 0, 1, 1, bf));
    EXPECT_EQ(dst.raw(0, 0), k.expected) << int(k.constant);
  }
}

// Rows of transparent, opaque and partial pixels (and non-premultiplied
// bytes under alpha 0) blend exactly by the per-pixel rule: the source
// scaled by the constant alpha, then added to the destination kept by the
// complement of the scaled source alpha (divisions truncate, sums clamp).
TEST_F(GdiTransferTest, AlphaBlendPerPixelRowsFollowTheRuleByteForByte) {
  const std::uint32_t pixels[] = {0, bgra(255, 255, 255, 255), bgra(50, 100, 150, 200), bgra(9, 0, 0, 0),
                                  bgra(0, 0, 0, 255), bgra(1, 2, 3, 4), bgra(200, 10, 30, 255), 0};
  const std::uint32_t back = bgra(120, 60, 240, 255);
  // Scalar model of the blend for one pixel. Pixel (1, 2, 3, 4) at constant 255 gives blue 1 + 120
  // * 251 / 255 = 119; at constant 1 every scaled byte truncates to 0 and the background stays.
  auto rule = [&](std::uint32_t s, unsigned a) {
    unsigned sc[4], d[4], out[4];
    for (int k = 0; k < 4; ++k) {
      const unsigned v = (s >> (8 * k)) & 0xFF;
      sc[k] = a == 255 ? v : v * a / 255;
      d[k] = (back >> (8 * k)) & 0xFF;
    }
    // This needs a second loop because each channel uses the scaled alpha, which the first loop
    // computes last. The destination term is divided on its own, unlike the single division of the
    // constant-alpha formula.
    for (int k = 0; k < 4; ++k) out[k] = std::min(255u, sc[k] + d[k] * (255 - sc[3]) / 255);
    return out[0] | (out[1] << 8) | (out[2] << 16) | (out[3] << 24);
  };
  for (BYTE constant : {BYTE(255), BYTE(128), BYTE(1)}) {
    Canvas src(8, 1), dst(8, 1);
    for (int x = 0; x < 8; ++x) {
      src.row(0)[x] = pixels[x];
      dst.row(0)[x] = back;
    }
    BLENDFUNCTION bf{AC_SRC_OVER, 0, constant, AC_SRC_ALPHA};
    ASSERT_TRUE(AlphaBlend(dst.dc, 0, 0, 8, 1, src.dc, 0, 0, 8, 1, bf));
    for (int x = 0; x < 8; ++x)
      EXPECT_EQ(dst.raw(x, 0), rule(pixels[x], constant)) << "pixel " << x << " at " << int(constant);
  }
}

// Rows of every length around the vector width, at odd destination
// columns, through a clip and between top-down and bottom-up bitmaps: each
// destination pixel inside the clip follows the per-pixel rule byte for
// byte (runs of transparent pixels, opaque ones, partial ones and bytes
// above their alpha that make the sums clamp), every other one is kept.
TEST_F(GdiTransferTest, AlphaBlendPerPixelFollowsTheRuleOnEveryRowShape) {
  struct Case {
    int width;
    int destX;
    bool sourceTopDown;
    bool destTopDown;
    BYTE constant;
    RECT clip;  // empty: no clip
  };
  const Case cases[] = {
      {1, 0, true, true, 255, {}},          {3, 1, true, true, 255, {}},
      {4, 0, true, true, 255, {}},          {5, 3, true, true, 200, {}},
      {7, 2, false, true, 255, {}},         {8, 1, true, false, 77, {}},
      {9, 0, false, false, 255, {}},        {13, 5, true, true, 1, {}},
      {16, 2, true, true, 255, {3, 1, 11, 3}}, {23, 1, false, true, 128, {0, 0, 6, 4}},
      {33, 4, true, false, 255, {9, 2, 30, 4}}, {12, 0, true, true, 254, {2, 0, 7, 4}},
  };
  // Takes the destination pixel as an argument because the background here varies from pixel to
  // pixel, its alpha included.
  auto rule = [](std::uint32_t s, std::uint32_t d, unsigned a) {
    unsigned sc[4];
    for (int k = 0; k < 4; ++k) {
      const unsigned v = (s >> (8 * k)) & 0xFF;
      sc[k] = a == 255 ? v : v * a / 255;
    }
    // The clamp also protects the packing: a sum above 255 would spill bits into the next channel.
    std::uint32_t out = 0;
    for (int k = 0; k < 4; ++k)
      out |= std::min(255u, sc[k] + ((d >> (8 * k)) & 0xFF) * (255 - sc[3]) / 255) << (8 * k);
    return out;
  };
  // Groups of four: transparent, opaque, partial, then bytes over alpha.
  auto sourcePixel = [](int x, int y) -> std::uint32_t {
    // Each row starts five steps further on, so the groups of four begin at different columns: row
    // 0 starts a transparent group, row 1 starts one pixel into the opaque group.
    const unsigned n = unsigned(x + 5 * y);
    switch ((n / 4) % 4) {
      case 0: return 0;
      case 1: return bgra(BYTE(n * 29), BYTE(n * 7), BYTE(255 - n), 255);
      case 2: {
        // The colours are fractions of this alpha and never exceed it, so these are valid
        // premultiplied pixels whose sums stay within 255.
        const BYTE a = BYTE(n * 41 + 3);
        return bgra(BYTE(a * (n % 5) / 5), BYTE(a / 2), BYTE(a * (n % 3) / 3), a);
      }
      // Red is 250 while alpha stays below 120, so most backgrounds push the sum past 255. At n =
      // 12 alpha is 204 % 120 = 84, and a destination red of 9 already gives 250 + 6.
      default: return bgra(BYTE(200 + n % 50), BYTE(n * 13), BYTE(250), BYTE(n * 17 % 120));
    }
  };
  auto backPixel = [](int x, int y) { return bgra(BYTE(x * 31 + y), BYTE(240 - x * 3), BYTE(y * 60 + x), BYTE(x * 9 + 100)); };
  for (const Case& k : cases) {
    const int rows = 3;
    // The extra row and six extra columns leave a border. The blend starts at row 1 and at column
    // 5 at most, so row 0 and at least the last column must keep the background.
    Canvas src(k.width, rows, k.sourceTopDown), dst(k.width + 6, rows + 1, k.destTopDown);
    for (int y = 0; y < rows; ++y)
      for (int x = 0; x < k.width; ++x) src.row(y)[x] = sourcePixel(x, y);
    for (int y = 0; y < dst.height; ++y)
      for (int x = 0; x < dst.width; ++x) dst.row(y)[x] = backPixel(x, y);
    // A zeroed RECT has no width, which marks a case without a clip.
    const bool clipped = k.clip.right > k.clip.left;
    if (clipped) IntersectClipRect(dst.dc, k.clip.left, k.clip.top, k.clip.right, k.clip.bottom);
    BLENDFUNCTION bf{AC_SRC_OVER, 0, k.constant, AC_SRC_ALPHA};
    ASSERT_TRUE(AlphaBlend(dst.dc, k.destX, 1, k.width, rows, src.dc, 0, 0, k.width, rows, bf));
    for (int y = 0; y < dst.height; ++y)
      for (int x = 0; x < dst.width; ++x) {
        // Clip edges are half-open. In the case of width 16 at column 2, the clip starts at column
        // 3, so the first pixel blended in a row is source column 1, not 0.
        const bool inClip = !clipped || (x >= k.clip.left && x < k.clip.right && y >= k.clip.top && y < k.clip.bottom);
        const bool covered = x >= k.destX && x < k.destX + k.width && y >= 1 && y < 1 + rows;
        // The background is computed again from the coordinates because the blend has already
        // overwritten it in the bitmap.
        const std::uint32_t expected =
            covered && inClip ? rule(sourcePixel(x - k.destX, y - 1), backPixel(x, y), k.constant) : backPixel(x, y);
        ASSERT_EQ(dst.row(y)[x], expected) << "width " << k.width << " at " << int(k.constant) << ", pixel (" << x
                                           << ", " << y << ")";
      }
  }
}

TEST_F(GdiTransferTest, AlphaBlendStretchesAndRefusesBadRectangles) {
  Canvas src(2, 1), dst(4, 1);
  src.set(0, 0, RGB(0, 0, 0));
  src.set(1, 0, RGB(200, 200, 200));
  BLENDFUNCTION opaque{AC_SRC_OVER, 0, 255, 0};
  // Constant alpha 255 gives plain source pixels, so this shows the sampling alone: columns 0 and
  // 1 take source pixel 0, columns 2 and 3 take pixel 1, with no mixing at the boundary.
  ASSERT_TRUE(AlphaBlend(dst.dc, 0, 0, 4, 1, src.dc, 0, 0, 2, 1, opaque));
  EXPECT_EQ(dst.at(1, 0), RGB(0, 0, 0));
  EXPECT_EQ(dst.at(2, 0), RGB(200, 200, 200));
  // Columns 1 and 2 are requested from a source two wide. The destination rectangle is valid, so
  // the source range is what makes the call fail.
  EXPECT_FALSE(AlphaBlend(dst.dc, 0, 0, 1, 1, src.dc, 1, 0, 2, 1, opaque));  // past the source
  EXPECT_FALSE(AlphaBlend(dst.dc, 0, 0, 1, 1, src.dc, -1, 0, 1, 1, opaque));
  // A negative width mirrors in StretchBlt, but here it must be refused.
  EXPECT_FALSE(AlphaBlend(dst.dc, 0, 0, -1, 1, src.dc, 0, 0, 1, 1, opaque));
  // AC_SRC_OVER is 0, so 1 is a different blend operation and must be rejected.
  BLENDFUNCTION badOp{1, 0, 255, 0};
  EXPECT_FALSE(AlphaBlend(dst.dc, 0, 0, 1, 1, src.dc, 0, 0, 1, 1, badOp));
}

TEST_F(GdiTransferTest, AlphaBlendHonoursTheDestinationClipEllipse) {
  // The pie shadow: a colour blended through an elliptic clip.
  Canvas colour(8, 8), dst(8, 8);
  colour.clear(RGB(0, 0, 0));
  Owned<HRGN> ellipse(CreateEllipticRgn(0, 0, 8, 8));
  // The context takes a copy of the region, so the ellipse remains this test's to delete.
  SelectClipRgn(dst.dc, ellipse);
  BLENDFUNCTION half{AC_SRC_OVER, 0, 128, 0};
  AlphaBlend(dst.dc, 0, 0, 8, 8, colour.dc, 0, 0, 8, 8, half);
  EXPECT_EQ(dst.at(0, 0), kWhite);
  // Black over white at alpha 128 leaves 255 * 127 / 255 = 127. The corner checked above lies
  // outside the ellipse and stays white.
  EXPECT_EQ(dst.at(3, 3), RGB(127, 127, 127));
}

TEST_F(GdiTransferTest, TransparentBltSkipsTheKeyColour) {
  Canvas src(3, 1), dst(3, 1);
  src.set(0, 0, RGB(255, 0, 255));
  src.set(1, 0, RGB(1, 2, 3));
  src.set(2, 0, RGB(255, 0, 255));
  dst.clear(RGB(9, 9, 9));
  // The key is compared with source pixels. Where it matches, the destination keeps its own
  // colour; elsewhere the source is copied.
  ASSERT_TRUE(TransparentBlt(dst.dc, 0, 0, 3, 1, src.dc, 0, 0, 3, 1, RGB(255, 0, 255)));
  EXPECT_EQ(dst.at(0, 0), RGB(9, 9, 9));
  EXPECT_EQ(dst.at(1, 0), RGB(1, 2, 3));
  EXPECT_EQ(dst.at(2, 0), RGB(9, 9, 9));
}

TEST_F(GdiTransferTest, DIBitsFollowTheRequestedRowOrder) {
  Canvas c(2, 3);
  paintGradient(c);
  for (bool topDown : {true, false}) {
    BITMAPINFO info{};
    info.bmiHeader.biWidth = 2;
    // A negative height asks for the top row first in memory, a positive one for the bottom row
    // first.
    info.bmiHeader.biHeight = topDown ? -3 : 3;
    info.bmiHeader.biBitCount = 32;
    std::uint32_t bits[6] = {};
    EXPECT_EQ(GetDIBits(c.dc, c.bitmap, 0, 3, bits, &info, DIB_RGB_COLORS), 3);
    const std::uint32_t firstRowFirstPixel = bits[0] & 0xFFFFFF;
    // Row 0 of the image is green 0; row 2 is green 20.
    EXPECT_EQ((firstRowFirstPixel >> 8) & 0xFF, topDown ? 0u : 20u);
    // Write back shifted by one: rows swap for the opposite order.
    std::uint32_t blue[6];
    // As stored words, 0xFF0000FF is blue and 0xFFFF0000 is red, the reverse of how a COLORREF
    // would read them.
    for (auto& p : blue) p = 0xFF0000FFu;
    blue[0] = 0xFFFF0000u;  // first row in memory, first pixel: red
    EXPECT_EQ(SetDIBits(c.dc, c.bitmap, 0, 3, blue, &info, DIB_RGB_COLORS), 3);
    EXPECT_EQ(c.at(0, topDown ? 0 : 2), RGB(255, 0, 0));
    // The next pass expects the gradient again, and the write above replaced it.
    paintGradient(c);
  }
  BITMAPINFO query{};
  // A bit count of 0 with no buffer asks only for the bitmap's format. The header is filled in and
  // no pixels are copied.
  query.bmiHeader.biBitCount = 0;
  EXPECT_EQ(GetDIBits(c.dc, c.bitmap, 0, 0, nullptr, &query, DIB_RGB_COLORS), 3);
  EXPECT_EQ(query.bmiHeader.biWidth, 2);
  EXPECT_EQ(query.bmiHeader.biHeight, 3);
  EXPECT_EQ(query.bmiHeader.biBitCount, 32);
}

TEST_F(GdiTransferTest, StretchDIBitsCountsBottomUpSourceRowsFromTheBottom) {
  // A bottom-up 1 x 3 DIB: memory rows are bottom, middle, top.
  const std::uint32_t bits[3] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu};
  BITMAPINFO info{};
  info.bmiHeader.biWidth = 1;
  info.bmiHeader.biHeight = 3;
  info.bmiHeader.biBitCount = 32;
  Canvas dst(1, 3);
  // The last word in memory is the top row, so blue appears at y = 0 and red, the first word, at y
  // = 2.
  EXPECT_EQ(StretchDIBits(dst.dc, 0, 0, 1, 3, 0, 0, 1, 3, bits, &info, DIB_RGB_COLORS, SRCCOPY), 3);
  EXPECT_EQ(dst.at(0, 0), RGB(0, 0, 255));
  EXPECT_EQ(dst.at(0, 2), RGB(255, 0, 0));
  dst.clear(kWhite);
  // ySrc 0 with height 1 is the bottom row.
  StretchDIBits(dst.dc, 0, 0, 1, 1, 0, 0, 1, 1, bits, &info, DIB_RGB_COLORS, SRCCOPY);
  EXPECT_EQ(dst.at(0, 0), RGB(255, 0, 0));
  dst.clear(kWhite);
  // Source y 0 with height 2 selects the two lowest rows of the image. They keep their upright
  // order: the middle row, green, at y = 1 and the bottom row, red, at y = 2.
  EXPECT_GT(SetDIBitsToDevice(dst.dc, 0, 1, 1, 2, 0, 0, 0, 3, bits, &info, DIB_RGB_COLORS), 0);
  EXPECT_EQ(dst.at(0, 1), RGB(0, 255, 0));
  EXPECT_EQ(dst.at(0, 2), RGB(255, 0, 0));
}

TEST_F(GdiTransferTest, ScanLineStrideOfBottomUpBitmapsIsNegative) {
  Canvas c(5, 4, /*topDown=*/false);
  paintGradient(c);
  DIBSECTION ds{};
  GetObject(c.bitmap, sizeof ds, &ds);
  auto* base = static_cast<std::uint8_t*>(ds.dsBm.bmBits);
  // ScanLine[y] of a bottom-up bitmap: base + (height - 1 - y) * rowBytes.
  auto scan = [&](int y) { return base + std::ptrdiff_t(ds.dsBm.bmHeight - 1 - y) * ds.dsBm.bmWidthBytes; };
  // Five pixels of four bytes make a 20-byte row. Row 0 starts at base + 60 and row 1 at base +
  // 40, so moving down the picture moves back in memory.
  EXPECT_EQ(scan(1) - scan(0), -20);
  const auto* row2 = reinterpret_cast<const std::uint32_t*>(scan(2));
  EXPECT_EQ(row2[3] & 0xFFFFFF, 0x1E1407u);  // RGB(30, 20, 7) as B,G,R bytes
  Owned<HBRUSH> red(CreateSolidBrush(RGB(255, 0, 0)));
  const RECT r{0, 3, 5, 4};
  FillRect(c.dc, &r, red);
  // The fill covers only y = 3, the lowest row of the picture, which is therefore the first one at
  // base.
  EXPECT_EQ(reinterpret_cast<const std::uint32_t*>(base)[0] & 0xFFFFFF, 0xFF0000u);  // bottom row first
}

// Every direction of a copy inside one bitmap, top-down and bottom-up, with
// the source partly outside the bitmap, a clip of two pieces and a raster
// operation other than a plain copy: the destination shows the source as it
// was before the copy, every other pixel is untouched.
TEST_F(GdiTransferTest, BlitWithinOneBitmapReadsTheSourceAsItWas) {
  struct Case {
    int dx, dy, w, h, sx, sy;
    bool splitClip;
    DWORD rop;
  };
  // The offsets move the copy down, up, right and left, so no single scan order suits them all.
  // With source (-2, -1) the first destination pixel that has a source is (6, 4).
  const Case cases[] = {
      {3, 2, 8, 6, 1, 1, false, SRCCOPY},   {1, 1, 8, 6, 3, 2, false, SRCCOPY},
      {0, 4, 12, 5, 0, 1, false, SRCCOPY},  {0, 1, 12, 5, 0, 4, false, SRCCOPY},
      {1, 0, 11, 10, 2, 0, false, SRCCOPY}, {2, 0, 10, 10, 1, 0, false, SRCCOPY},
      {4, 3, 9, 9, -2, -1, false, SRCCOPY}, {2, 2, 8, 6, 5, 5, false, SRCCOPY},
      {3, 2, 8, 6, 1, 1, true, SRCCOPY},    {1, 1, 8, 6, 3, 2, true, SRCCOPY},
      {3, 2, 8, 6, 1, 1, false, NOTSRCCOPY}};
  for (bool topDown : {true, false}) {
    for (const Case& k : cases) {
      SCOPED_TRACE(testing::Message() << (topDown ? "top-down " : "bottom-up ") << k.dx << "," << k.dy << " "
                                      << k.w << "x" << k.h << " from " << k.sx << "," << k.sy
                                      << (k.splitClip ? " split clip" : ""));
      Canvas c(12, 10, topDown);
      paintGradient(c);
      // Expected values come from this row-by-row snapshot, because the copy destroys parts of its
      // own source.
      std::vector<COLORREF> before;
      for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) before.push_back(c.at(x, y));
      HRGN clip = CreateRectRgn(0, 0, 12, 10);
      if (k.splitClip) {
        // Removing row 4 leaves two pieces, rows 0 to 3 and 5 to 9. Row 4 may not be written but
        // can still be read: in the case from (1, 1) to (3, 2), row 5 copies from it.
        HRGN hole = CreateRectRgn(0, 4, 12, 5);
        CombineRgn(clip, clip, hole, RGN_DIFF);
        DeleteObject(hole);
      }
      SelectClipRgn(c.dc, clip);
      DeleteObject(clip);
      ASSERT_TRUE(BitBlt(c.dc, k.dx, k.dy, k.w, k.h, c.dc, k.sx, k.sy, k.rop));
      SelectClipRgn(c.dc, nullptr);
      for (int y = 0; y < c.height; ++y) {
        for (int x = 0; x < c.width; ++x) {
          COLORREF want = before[std::size_t(y) * c.width + x];
          // Maps a destination pixel back to its source: for the copy from (1, 1) to (3, 2), pixel
          // (3, 2) reads (1, 1).
          const int fx = x - k.dx + k.sx, fy = y - k.dy + k.sy;
          const bool inDest = x >= k.dx && x < k.dx + k.w && y >= k.dy && y < k.dy + k.h;
          const bool inClip = !(k.splitClip && y == 4);
          // A destination pixel whose source lies outside the bitmap must keep its old colour,
          // although the call as a whole succeeds.
          const bool sourceThere = fx >= 0 && fx < c.width && fy >= 0 && fy < c.height;
          if (inDest && inClip && sourceThere) {
            want = before[std::size_t(fy) * c.width + fx];
            // The mask drops the top byte that the inversion sets, since a COLORREF read back has
            // it zero.
            if (k.rop == NOTSRCCOPY) want = ~want & 0xFFFFFF;
          }
          ASSERT_EQ(c.at(x, y), want) << "pixel " << x << "," << y;
        }
      }
    }
  }
}
