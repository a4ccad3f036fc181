/*
 * Checks region shapes, region arithmetic and DC clipping by probing single pixels, comparing
 * drawn pictures and measuring what was painted. Regions are half open: left and top edges belong
 * to them, right and bottom do not. The clip tests build on this by limiting what a DC may paint,
 * where the effective area is the overlap of the DC's clip and the visible region of its surface.
 * Regions and clips are kept in device pixels, while clip boxes and rectangles passed to a DC are
 * logical, so the window origin shifts the numbers but not the pixels.
 */
#include "GdiTestSupport.h"

namespace {
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);

// Counts by hit-testing every pixel, so it does not depend on how the region is stored. The scan
// starts at -2 to catch pixels that stray left of or above the origin; anything at or beyond w or
// h is missed, so callers pass a size larger than the shape.
int pixelCount(HRGN r, int w, int h) {
  int n = 0;
  for (int y = -2; y < h; ++y) {
    for (int x = -2; x < w; ++x) n += PtInRegion(r, x, y) ? 1 : 0;
  }
  return n;
}
}  // namespace

using GdiRegionsTest = GdiTest;

TEST_F(GdiRegionsTest, EllipticRegionStopsOnePixelShortOfRightAndBottom) {
  Owned<HRGN> r(CreateEllipticRgn(0, 0, 10, 10));
  EXPECT_EQ(regionPicture(r, 10, 10), rows({"...###....",
                                            ".#######..",
                                            ".#######..",
                                            "#########.",
                                            "#########.",
                                            "#########.",
                                            ".#######..",
                                            ".#######..",
                                            "...###....",
                                            ".........."}));
  // The box confirms the picture: a 10 x 10 request covers 9 x 9 pixels.
  RECT box{};
  EXPECT_EQ(GetRgnBox(r, &box), COMPLEXREGION);
  EXPECT_EQ(box, (RECT{0, 0, 9, 9}));
}

TEST_F(GdiRegionsTest, SmallEllipticRegions) {
  struct Case {
    RECT box;
    std::string picture;
  };
  const Case cases[] = {
      {{0, 0, 2, 2}, rows({"#.", ".."})},
      {{0, 0, 4, 4}, rows({".#..", "###.", ".#..", "...."})},
      {{0, 0, 7, 5}, rows({"..##...", "######.", "######.", "..##...", "......."})},
      {{1, 1, 1, 6}, rows({"...", "...", "...", "...", "...", "...", "..."})},
  };
  for (const Case& k : cases) {
    Owned<HRGN> r(CreateEllipticRgnIndirect(&k.box));
    // The picture's size is worked out from its text, which relies on every row ending in a
    // newline. "#." and ".." make 6 characters, so w is 2 and h is 6 / 3 = 2. The last case has no
    // width and must give an empty picture.
    const int w = static_cast<int>(k.picture.find('\n'));
    const int h = static_cast<int>(k.picture.size()) / (w + 1);
    EXPECT_EQ(regionPicture(r, w, h), k.picture) << k.box.right << "x" << k.box.bottom;
  }
}

TEST_F(GdiRegionsTest, RoundRectRegionRoundsOnlyTheCornersAndIsSymmetric) {
  Owned<HRGN> r(CreateRoundRectRgn(0, 0, 12, 9, 6, 6));
  // The 12 x 9 request covers 11 x 8 pixels, hence the picture size and the two misses at x = 11
  // and y = 8 below.
  const std::string pic = regionPicture(r, 11, 8);
  EXPECT_EQ(pic, rows({"..#######..",
                       ".#########.",
                       "###########",
                       "###########",
                       "###########",
                       "###########",
                       ".#########.",
                       "..#######.."}));
  EXPECT_FALSE(PtInRegion(r, 11, 4));
  EXPECT_FALSE(PtInRegion(r, 5, 8));
}

TEST_F(GdiRegionsTest, PanelHeaderShapeHasRoundTopAndSquareBottom) {
  // The header idiom: a round rect reaching EdgeWidth below the header, cut
  // at the header's bottom.
  const int w = 170, h = 23, e = 3;
  // The extra 1 makes up for the missing last column and row. The shape then covers 170 columns
  // and 26 rows, so its rounded bottom corners fall in the 3 rows below the header and the cut
  // takes them away.
  Owned<HRGN> shape(CreateRoundRectRgn(0, 0, w + 1, h + 1 + e, e, e));
  Owned<HRGN> cut(CreateRectRgn(0, 0, w + 1, h));
  // The destination may also be a source: shape is read and then replaced by the result.
  EXPECT_EQ(CombineRgn(shape, shape, cut, RGN_AND), COMPLEXREGION);
  EXPECT_FALSE(PtInRegion(shape, 0, 0));
  EXPECT_FALSE(PtInRegion(shape, w - 1, 0));
  EXPECT_TRUE(PtInRegion(shape, 1, 0));
  EXPECT_TRUE(PtInRegion(shape, 0, 1));
  EXPECT_TRUE(PtInRegion(shape, 0, h - 1));
  EXPECT_TRUE(PtInRegion(shape, w - 1, h - 1));
  EXPECT_FALSE(PtInRegion(shape, w, 10));
  EXPECT_FALSE(PtInRegion(shape, 5, h));
  RECT box{};
  GetRgnBox(shape, &box);
  EXPECT_EQ(box, (RECT{0, 0, w, h}));
}

TEST_F(GdiRegionsTest, PolygonRegionsUseTheTopLeftRuleAndFillMode) {
  const POINT square[] = {{1, 1}, {5, 1}, {5, 4}, {1, 4}};
  Owned<HRGN> sq(CreatePolygonRgn(square, 4, ALTERNATE));
  RECT box{};
  EXPECT_EQ(GetRgnBox(sq, &box), SIMPLEREGION);
  // The box equals the polygon's own corners, so unlike the elliptic shapes no extra row or column
  // is lost.
  EXPECT_EQ(box, (RECT{1, 1, 5, 4}));

  // Two overlapping squares in one polygon list: the overlap is a hole with
  // ALTERNATE and filled with WINDING (same orientation).
  const POINT pts[] = {{0, 0}, {6, 0}, {6, 6}, {0, 6}, {3, 3}, {9, 3}, {9, 9}, {3, 9}};
  const INT counts[] = {4, 4};
  Owned<HRGN> alt(CreatePolyPolygonRgn(pts, counts, 2, ALTERNATE));
  Owned<HRGN> wind(CreatePolyPolygonRgn(pts, counts, 2, WINDING));
  EXPECT_FALSE(PtInRegion(alt, 4, 4));
  EXPECT_TRUE(PtInRegion(wind, 4, 4));
  EXPECT_TRUE(PtInRegion(alt, 1, 1));
  // Each square has 36 pixels and the overlap, 3 to 6 both ways, has 9. ALTERNATE drops the
  // overlap from both squares, leaving 54; WINDING counts it once, giving 63.
  EXPECT_EQ(pixelCount(alt, 10, 10), 36 + 36 - 2 * 9);
  EXPECT_EQ(pixelCount(wind, 10, 10), 36 + 36 - 9);

  // A triangle: the top vertex row is in, the bottom edge row is out.
  const POINT tri[] = {{4, 0}, {8, 8}, {0, 8}};
  Owned<HRGN> t(CreatePolygonRgn(tri, 3, WINDING));
  EXPECT_FALSE(PtInRegion(t, 4, 0));  // the apex row has no width
  EXPECT_TRUE(PtInRegion(t, 4, 1));
  // The slanted edge passes close to the left corner here, so either of the first two pixels may
  // be the first one inside.
  EXPECT_TRUE(PtInRegion(t, 0, 7) || PtInRegion(t, 1, 7));
  EXPECT_FALSE(PtInRegion(t, 4, 8));
  // 9 is neither ALTERNATE nor WINDING, so no region is made.
  EXPECT_EQ(CreatePolygonRgn(tri, 3, 9), nullptr);
}

TEST_F(GdiRegionsTest, CombineRgnModesAndResults) {
  struct Case {
    int mode;
    RECT a, b;
    int kind;
    int pixels;
  };
  // Two 4 x 4 squares sharing 2 x 2 pixels give 4 for AND, 16 + 16 - 4 = 28 for OR, 24 for XOR and
  // 12 for DIFF. The touching pair under OR must merge into one 6 x 4 rectangle, since it is
  // expected to be simple. RGN_COPY ignores the second region.
  const Case cases[] = {
      {RGN_AND, {0, 0, 4, 4}, {2, 2, 6, 6}, SIMPLEREGION, 4},
      {RGN_AND, {0, 0, 2, 2}, {5, 5, 6, 6}, NULLREGION, 0},
      {RGN_OR, {0, 0, 4, 4}, {2, 2, 6, 6}, COMPLEXREGION, 28},
      {RGN_OR, {0, 0, 4, 4}, {4, 0, 6, 4}, SIMPLEREGION, 24},
      {RGN_XOR, {0, 0, 4, 4}, {2, 2, 6, 6}, COMPLEXREGION, 24},
      {RGN_DIFF, {0, 0, 4, 4}, {2, 2, 6, 6}, COMPLEXREGION, 12},
      {RGN_DIFF, {0, 0, 4, 4}, {0, 0, 9, 9}, NULLREGION, 0},
      {RGN_COPY, {1, 1, 3, 3}, {0, 0, 0, 0}, SIMPLEREGION, 4},
  };
  for (const Case& k : cases) {
    Owned<HRGN> a(CreateRectRgnIndirect(&k.a));
    Owned<HRGN> b(CreateRectRgnIndirect(&k.b));
    // CombineRgn writes into an existing region, so an empty one is made first to receive the
    // result.
    Owned<HRGN> d(CreateRectRgn(0, 0, 0, 0));
    EXPECT_EQ(CombineRgn(d, a, b, k.mode), k.kind) << "mode " << k.mode;
    EXPECT_EQ(pixelCount(d, 10, 10), k.pixels) << "mode " << k.mode;
  }
  Owned<HRGN> a(CreateRectRgn(0, 0, 1, 1));
  // OR needs a second source. An unknown mode and a missing destination fail in the same way
  // below.
  EXPECT_EQ(CombineRgn(a, a, nullptr, RGN_OR), ERROR);
  EXPECT_EQ(CombineRgn(a, a, a, 99), ERROR);
  EXPECT_EQ(CombineRgn(nullptr, a, a, RGN_OR), ERROR);
}

TEST_F(GdiRegionsTest, RegionQueriesAndEdits) {
  Owned<HRGN> r(CreateRectRgn(2, 2, 6, 5));
  EXPECT_TRUE(PtInRegion(r, 2, 2));
  EXPECT_FALSE(PtInRegion(r, 6, 2));
  // This one shares the single pixel (5,4) with the region, while the next starts exactly on the
  // exclusive right and bottom edges and shares none.
  const RECT touching{5, 4, 8, 8};
  const RECT outside{6, 5, 8, 8};
  EXPECT_TRUE(RectInRegion(r, &touching));
  EXPECT_FALSE(RectInRegion(r, &outside));
  // Adding 10 to x and -2 to y turns (2,2,6,5) into (12,0,16,3).
  EXPECT_EQ(OffsetRgn(r, 10, -2), SIMPLEREGION);
  RECT box{};
  GetRgnBox(r, &box);
  EXPECT_EQ(box, (RECT{12, 0, 16, 3}));
  Owned<HRGN> same(CreateRectRgn(12, 0, 16, 3));
  EXPECT_TRUE(EqualRgn(r, same));
  EXPECT_TRUE(SetRectRgn(r, 8, 8, 3, 3));  // normalised
  GetRgnBox(r, &box);
  EXPECT_EQ(box, (RECT{3, 3, 8, 8}));
  EXPECT_FALSE(EqualRgn(r, same));
  // Left equals right, so the region has no pixels whatever its height, and its box is reported as
  // all zeros instead of the given corners.
  Owned<HRGN> empty(CreateRectRgn(4, 4, 4, 9));
  EXPECT_EQ(GetRgnBox(empty, &box), NULLREGION);
  EXPECT_EQ(box, (RECT{}));
}

TEST_F(GdiRegionsTest, GetRegionDataListsTheRectangles) {
  Owned<HRGN> r(CreateRectRgn(0, 0, 4, 4));
  Owned<HRGN> b(CreateRectRgn(2, 2, 6, 6));
  CombineRgn(r, r, b, RGN_OR);
  // The first call, without a buffer, returns the bytes needed; the second fills a buffer of that
  // size. The union is cut into three horizontal bands, hence three rectangles after the header.
  const DWORD size = GetRegionData(r, 0, nullptr);
  ASSERT_EQ(size, sizeof(RGNDATAHEADER) + 3 * sizeof(RECT));
  std::vector<char> buffer(size);
  auto* data = reinterpret_cast<RGNDATA*>(buffer.data());
  ASSERT_EQ(GetRegionData(r, size, data), size);
  EXPECT_EQ(data->rdh.nCount, 3u);
  EXPECT_EQ(data->rdh.rcBound, (RECT{0, 0, 6, 6}));
  const auto* rects = reinterpret_cast<const RECT*>(buffer.data() + sizeof(RGNDATAHEADER));
  int area = 0;
  // The bands are 4 x 2, 6 x 2 and 4 x 2, so 8 + 12 + 8 = 28. Reaching the pixel count of the
  // union shows that they do not overlap.
  for (int i = 0; i < 3; ++i) area += (rects[i].right - rects[i].left) * (rects[i].bottom - rects[i].top);
  EXPECT_EQ(area, 28);
}

TEST_F(GdiRegionsTest, FrameRgnPaintsWithinWidthAndHeightOfTheBorder) {
  struct Case {
    int w, h;
    // The frame takes w columns from each side and h rows from top and bottom, so the untouched
    // inside is (10 - 2w) x (8 - 2h). For 2 and 1 that is 6 x 6, leaving 44 painted; for 5 and 4
    // nothing is left inside and all 80 are painted.
    int painted;
  };
  // A 10 x 8 rectangle region.
  const Case cases[] = {
      {1, 1, 80 - 8 * 6},
      {2, 1, 80 - 6 * 6},
      {1, 2, 80 - 8 * 4},
      {0, 2, 80 - 10 * 4},  // only top and bottom
      {3, 0, 80 - 4 * 8},   // only left and right
      {0, 0, 0},
      {5, 4, 80},
  };
  for (const Case& k : cases) {
    Canvas c(12, 10);
    Owned<HRGN> r(CreateRectRgn(1, 1, 11, 9));
    Owned<HBRUSH> red(CreateSolidBrush(kRed));
    // Zero for both sizes still reports success, although nothing is painted.
    EXPECT_TRUE(FrameRgn(c.dc, r, red, k.w, k.h));
    EXPECT_EQ(c.count(kRed), k.painted) << k.w << "x" << k.h;
    EXPECT_EQ(c.at(0, 0), kWhite);
  }
}

TEST_F(GdiRegionsTest, FrameRgnOfAnEllipseFollowsItsOutline) {
  Canvas c(12, 12);
  Owned<HRGN> r(CreateEllipticRgn(0, 0, 11, 11));
  Owned<HBRUSH> red(CreateSolidBrush(kRed));
  FrameRgn(c.dc, r, red, 1, 1);
  EXPECT_EQ(c.at(5, 5), kWhite);
  EXPECT_EQ(c.at(5, 0), kRed);
  EXPECT_EQ(c.at(0, 5), kRed);
  EXPECT_EQ(c.at(0, 0), kWhite);
  // Every painted pixel is in the region and touches its outside.
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < 12; ++x) {
      if (c.at(x, y) != kRed) continue;
      EXPECT_TRUE(PtInRegion(r, x, y));
      // A pixel is on the border if one of its four direct neighbours lies outside; diagonal
      // neighbours do not count. The loop tests painted pixels, so it catches a frame that is too
      // thick, and the fixed points above catch one that is missing.
      const bool border = !PtInRegion(r, x - 1, y) || !PtInRegion(r, x + 1, y) ||
                          !PtInRegion(r, x, y - 1) || !PtInRegion(r, x, y + 1);
      EXPECT_TRUE(border) << x << "," << y;
    }
  }
}

TEST_F(GdiRegionsTest, PaintFillAndInvertRegionsInLogicalCoordinates) {
  Canvas c(10, 10);
  Owned<HRGN> r(CreateRectRgn(0, 0, 2, 2));
  Owned<HBRUSH> red(CreateSolidBrush(kRed));
  SetWindowOrgEx(c.dc, -3, -4, nullptr);  // logical (0,0) is pixel (3,4)
  FillRgn(c.dc, r, red);
  EXPECT_EQ(c.bounds(kRed), (RECT{3, 4, 5, 6}));
  HGDIOBJ old = SelectObject(c.dc, GetStockObject(BLACK_BRUSH));
  // The region, now logical (3,0) to (5,2), lands on pixels (6,4) to (8,6). PaintRgn uses the
  // brush selected in the DC, where FillRgn was given its own.
  OffsetRgn(r, 3, 0);
  PaintRgn(c.dc, r);
  EXPECT_EQ(c.bounds(RGB(0, 0, 0)), (RECT{6, 4, 8, 6}));
  // Inverting the black pixels turns them white.
  InvertRgn(c.dc, r);
  EXPECT_EQ(c.at(6, 4), kWhite);
  SelectObject(c.dc, old);
}

using GdiClipTest = GdiTest;

TEST_F(GdiClipTest, SelectClipRgnCopiesTheRegionAndClipsDrawing) {
  Canvas c(10, 10);
  Owned<HBRUSH> red(CreateSolidBrush(kRed));
  {
    HRGN r = CreateRectRgn(2, 2, 5, 5);
    EXPECT_EQ(SelectClipRgn(c.dc, r), SIMPLEREGION);
    DeleteObject(r);  // the DC keeps its own copy
  }
  const RECT all{0, 0, 10, 10};
  FillRect(c.dc, &all, red);
  EXPECT_EQ(c.bounds(kRed), (RECT{2, 2, 5, 5}));
  RECT box{};
  EXPECT_EQ(GetClipBox(c.dc, &box), SIMPLEREGION);
  EXPECT_EQ(box, (RECT{2, 2, 5, 5}));
  // A null region removes the clip, so the box grows back to the whole canvas.
  EXPECT_EQ(SelectClipRgn(c.dc, nullptr), SIMPLEREGION);
  GetClipBox(c.dc, &box);
  EXPECT_EQ(box, (RECT{0, 0, 10, 10}));
  Owned<HRGN> probe(CreateRectRgn(0, 0, 0, 0));
  // 0 means that no clip is set, which differs from an empty clip; with a clip set the call
  // returns 1 and fills the region.
  EXPECT_EQ(GetClipRgn(c.dc, probe), 0);
}

TEST_F(GdiClipTest, ClipRectanglesAreLogicalAndClipBoxFollowsTheOrigin) {
  Canvas c(20, 20);
  SetWindowOrgEx(c.dc, 5, 5, nullptr);  // logical (5,5) is pixel (0,0)
  // With the origin at 5, logical 6 to 10 becomes pixels 1 to 5, which is where the red lands.
  EXPECT_EQ(IntersectClipRect(c.dc, 6, 6, 10, 10), SIMPLEREGION);
  RECT box{};
  GetClipBox(c.dc, &box);
  EXPECT_EQ(box, (RECT{6, 6, 10, 10}));
  Owned<HBRUSH> red(CreateSolidBrush(kRed));
  const RECT all{0, 0, 40, 40};
  FillRect(c.dc, &all, red);
  EXPECT_EQ(c.bounds(kRed), (RECT{1, 1, 5, 5}));
  // The selected clip region is in device pixels, not moved by the origin.
  Owned<HRGN> r(CreateRectRgn(0, 0, 3, 3));
  Owned<HRGN> copy(CreateRectRgn(0, 0, 0, 0));
  EXPECT_EQ(GetClipRgn(c.dc, copy), 1);
  GetRgnBox(copy, &box);
  EXPECT_EQ(box, (RECT{1, 1, 5, 5}));
  SelectClipRgn(c.dc, r);
  GetClipBox(c.dc, &box);
  // Pixels 0 to 3 read as logical 5 to 8.
  EXPECT_EQ(box, (RECT{5, 5, 8, 8}));
  const RECT in{6, 6, 7, 7};
  const RECT out{8, 8, 12, 12};
  EXPECT_TRUE(RectVisible(c.dc, &in));
  EXPECT_FALSE(RectVisible(c.dc, &out));
  EXPECT_TRUE(PtVisible(c.dc, 7, 7));
  EXPECT_FALSE(PtVisible(c.dc, 8, 7));
}

TEST_F(GdiClipTest, ExcludeAndExtendedSelection) {
  Canvas c(10, 10);
  // With no clip set, the rectangle is cut out of the whole canvas, leaving a frame around a hole.
  EXPECT_EQ(ExcludeClipRect(c.dc, 2, 2, 4, 4), COMPLEXREGION);
  EXPECT_FALSE(PtVisible(c.dc, 3, 3));
  EXPECT_TRUE(PtVisible(c.dc, 4, 4));
  Owned<HRGN> r(CreateRectRgn(0, 0, 3, 10));
  // Keeps columns 0 to 2 of that frame. The hole still bites into column 2, so the result is not a
  // plain rectangle.
  EXPECT_EQ(ExtSelectClipRgn(c.dc, r, RGN_AND), COMPLEXREGION);
  EXPECT_FALSE(PtVisible(c.dc, 5, 5));
  EXPECT_TRUE(PtVisible(c.dc, 1, 1));
  EXPECT_FALSE(PtVisible(c.dc, 2, 2));
  EXPECT_EQ(ExtSelectClipRgn(c.dc, r, RGN_OR), SIMPLEREGION);
  EXPECT_TRUE(PtVisible(c.dc, 2, 2));
  // The clip is now empty but still set, so nothing is visible. The XOR that follows starts from
  // this empty area and gives back r.
  EXPECT_EQ(ExtSelectClipRgn(c.dc, r, RGN_DIFF), NULLREGION);
  EXPECT_FALSE(PtVisible(c.dc, 1, 1));
  EXPECT_EQ(ExtSelectClipRgn(c.dc, r, RGN_XOR), SIMPLEREGION);
  // Null is accepted with RGN_COPY, where it removes the clip; with RGN_AND it is an error.
  EXPECT_EQ(ExtSelectClipRgn(c.dc, nullptr, RGN_COPY), SIMPLEREGION);
  EXPECT_TRUE(PtVisible(c.dc, 3, 3));
  EXPECT_EQ(ExtSelectClipRgn(c.dc, nullptr, RGN_AND), ERROR);
  // There is no clip to move, so this has no lasting effect. Had it left a clip shifted by 1, the
  // final box would start at 4 instead of 3.
  EXPECT_EQ(OffsetClipRgn(c.dc, 1, 1), SIMPLEREGION);
  IntersectClipRect(c.dc, 0, 0, 2, 2);
  EXPECT_EQ(OffsetClipRgn(c.dc, 3, 3), SIMPLEREGION);
  RECT box{};
  GetClipBox(c.dc, &box);
  EXPECT_EQ(box, (RECT{3, 3, 5, 5}));
}

TEST_F(GdiClipTest, SurfaceDCIntersectsItsVisibleRegionWithTheClip) {
  Owned<HBITMAP> surface(CreateCompatibleBitmap(nullptr, 30, 30));
  Owned<HRGN> visible(CreateRectRgn(10, 10, 20, 25));
  // The point is the surface pixel that becomes the DC's (0,0). Taking (8,9) from the visible
  // (10,10,20,25) gives the box (2,1,12,16) below.
  HDC dc = GdiCreateSurfaceDC(surface, POINT{8, 9}, visible);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(GetObjectType(dc), OBJ_DC);
  EXPECT_EQ(GdiGetSurfaceBitmap(dc), surface.h);
  RECT box{};
  GetClipBox(dc, &box);
  EXPECT_EQ(box, (RECT{2, 1, 12, 16}));  // visible in the DC's coordinates
  IntersectClipRect(dc, 0, 0, 5, 5);
  GetClipBox(dc, &box);
  EXPECT_EQ(box, (RECT{2, 1, 5, 5}));
  // Moving the origin renames the same pixels, so each edge of the box goes up by one.
  SetWindowOrgEx(dc, 1, 1, nullptr);
  GetClipBox(dc, &box);
  EXPECT_EQ(box, (RECT{3, 2, 6, 6}));

  Owned<HBRUSH> red(CreateSolidBrush(kRed));
  const RECT all{-50, -50, 50, 50};
  FillRect(dc, &all, red);
  HDC probe = CreateCompatibleDC(nullptr);
  // The surface can be selected into a memory DC while the surface DC still draws on it, which
  // lets the test read the whole bitmap, including what the clip should have protected.
  HGDIOBJ old = SelectObject(probe, surface);
  int painted = 0;
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 30; ++x) {
      const bool red_ = GetPixel(probe, x, y) == kRed;
      painted += red_;
      if (red_) {
        // In surface pixels the clip ends at 8 + 5 = 13 across and 9 + 5 = 14 down, and the
        // visible region begins at 10 both ways, which leaves 3 x 4 pixels.
        EXPECT_TRUE(x >= 10 && x < 13 && y >= 10 && y < 14) << x << "," << y;
      }
    }
  }
  EXPECT_EQ(painted, 3 * 4);
  // The caller's region is untouched; the DC can move to another window.
  RECT vbox{};
  GetRgnBox(visible, &vbox);
  EXPECT_EQ(vbox, (RECT{10, 10, 20, 25}));
  SelectClipRgn(dc, nullptr);
  SetWindowOrgEx(dc, 0, 0, nullptr);
  // A null visible region opens the whole surface. Clip and origin were reset first, so the box is
  // the plain 30 x 30 bitmap.
  GdiSetSurfaceDCVisible(dc, POINT{0, 0}, nullptr);
  GetClipBox(dc, &box);
  EXPECT_EQ(box, (RECT{0, 0, 30, 30}));
  SelectObject(probe, old);
  DeleteDC(probe);
  DeleteDC(dc);
}

TEST_F(GdiClipTest, SaveDCRestoresTheClipButNotTheVisibleRegion) {
  Owned<HBITMAP> surface(CreateCompatibleBitmap(nullptr, 20, 20));
  Owned<HRGN> visible(CreateRectRgn(0, 0, 10, 10));
  HDC dc = GdiCreateSurfaceDC(surface, POINT{0, 0}, visible);
  const int level = SaveDC(dc);
  EXPECT_EQ(level, 1);
  IntersectClipRect(dc, 0, 0, 3, 3);
  // The visible region changes between save and restore, which is what tells the two kinds of
  // state apart.
  GdiSetSurfaceDCVisible(dc, POINT{0, 0}, nullptr);  // the window manager moves on
  RECT box{};
  GetClipBox(dc, &box);
  EXPECT_EQ(box, (RECT{0, 0, 3, 3}));
  // -1 undoes the latest save. If the visible region were saved along with the clip, the box below
  // would shrink to 10 x 10.
  EXPECT_TRUE(RestoreDC(dc, -1));
  GetClipBox(dc, &box);
  EXPECT_EQ(box, (RECT{0, 0, 20, 20}));  // clip gone, visible region as set last
  DeleteDC(dc);
}
