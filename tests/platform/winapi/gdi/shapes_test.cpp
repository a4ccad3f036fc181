/*
 * Draws shapes with GDI calls into small in-memory canvases and compares the resulting pixels with
 * expected colours, counts, bounding boxes or character pictures. A test typically clears the
 * canvas, selects a pen and brush through the scoped Tools helper, makes the call, then reads the
 * canvas back. Pen ink and brush fill mostly get different colours, so that each can be measured
 * on its own. The device context carries state such as the current position, raster operation and
 * background mode, so a setting stays in force for later calls on the same canvas. Boxes are
 * half-open: right and bottom name the first column and row outside.
 */
#include "GdiTestSupport.h"

#include <cmath>
#include <stdexcept>

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// Selects a pen and a brush for the scope.
struct Tools {
  // Must outlive this object, because the destructor still selects into it. The tests declare the
  // canvas first, so it is destroyed last.
  HDC dc;
  HPEN pen;
  HBRUSH brush;
  HGDIOBJ oldPen, oldBrush;
  // Takes over the pen and brush and deletes them at the end of the scope, so callers can pass a
  // freshly created handle and forget it.
  Tools(HDC d, HPEN p, HBRUSH b) : dc(d), pen(p), brush(b) {
    // A null pen means no outline: the stock NULL_PEN is selected, while the pen field stays null
    // so the destructor does not try to delete a stock object.
    oldPen = SelectObject(dc, pen ? HGDIOBJ(pen) : GetStockObject(NULL_PEN));
    oldBrush = SelectObject(dc, brush ? HGDIOBJ(brush) : GetStockObject(NULL_BRUSH));
  }
  ~Tools() {
    // The old objects go back before the deletes, because GDI does not delete a pen or brush
    // properly while it is selected into a device context. With nested instances the inner one
    // restores the outer one's tools, so destruction must run in reverse order.
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    if (pen) DeleteObject(pen);
    if (brush) DeleteObject(brush);
  }
};

}  // namespace

using GdiShapesTest = GdiTest;

TEST_F(GdiShapesTest, FillRectIsHalfOpen) {
  struct Case {
    RECT r;
    RECT painted;  // empty = nothing
  };
  // The last two rows reach past the 12 by 12 canvas and are cut to it: {-5,-5,3,2} leaves 3 by 2
  // pixels, {8,8,40,40} leaves 4 by 4.
  const Case cases[] = {
      {{0, 0, 10, 10}, {0, 0, 10, 10}},
      {{2, 3, 5, 4}, {2, 3, 5, 4}},
      {{4, 4, 4, 9}, {}},       // zero width
      {{6, 6, 2, 2}, {}},       // inverted: nothing, as GDI
      {{-5, -5, 3, 2}, {0, 0, 3, 2}},
      {{8, 8, 40, 40}, {8, 8, 12, 12}},
  };
  Canvas c(12, 12);
  Owned<HBRUSH> red(CreateSolidBrush(kRed));
  for (const Case& k : cases) {
    c.clear(kWhite);
    // The call reports success even for the empty and inverted rectangles that paint nothing.
    EXPECT_EQ(FillRect(c.dc, &k.r, red), 1);
    EXPECT_EQ(c.bounds(kRed), k.painted) << k.r.left << "," << k.r.top << "," << k.r.right << "," << k.r.bottom;
    // For a row that paints nothing the rectangle is all zeros and the area is 0. Comparing the
    // count with the area also catches holes, which the bounding box alone would let through.
    const int area = (k.painted.right - k.painted.left) * (k.painted.bottom - k.painted.top);
    EXPECT_EQ(c.count(kRed), area);
  }
}

TEST_F(GdiShapesTest, FillRectTakesASystemColourIndexPlusOne) {
  Canvas c(4, 4);
  RECT r{0, 0, 4, 4};
  // FillRect accepts a system colour index in place of a brush handle. The added one keeps index 0
  // from looking like a null handle, and there is no object to delete afterwards.
  FillRect(c.dc, &r, reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_BTNFACE + 1)));
  EXPECT_EQ(c.at(2, 2), GetSysColor(COLOR_BTNFACE));
}

TEST_F(GdiShapesTest, LineToLeavesOutItsEndPoint) {
  struct Case {
    POINT a, b;
    // The larger of the horizontal and vertical distances, since a line has one pixel per step
    // along its longer axis and leaves out the end. From (1,1) to (8,4) that is max(7, 3) = 7.
    int pixels;
  };
  const Case cases[] = {
      {{1, 1}, {8, 1}, 7},  // horizontal
      {{3, 9}, {3, 2}, 7},  // vertical, upwards
      {{0, 0}, {6, 6}, 6},  // diagonal
      {{1, 1}, {8, 4}, 7},  // x-major
      {{5, 5}, {5, 5}, 0},  // empty
  };
  Canvas c(12, 12);
  for (const Case& k : cases) {
    c.clear(kWhite);
    // LineTo starts at the current position, so each case has to set it; otherwise the line would
    // begin where the previous case ended. No pen is selected, so the default black one draws.
    MoveToEx(c.dc, k.a.x, k.a.y, nullptr);
    LineTo(c.dc, k.b.x, k.b.y);
    EXPECT_EQ(c.count(kBlack), k.pixels);
    EXPECT_EQ(c.at(k.b.x, k.b.y), kWhite) << "end point painted";
    // The zero-length case has the same start and end, and that pixel was just required to be
    // white.
    if (k.pixels > 0) {
      EXPECT_EQ(c.at(k.a.x, k.a.y), kBlack) << "start point missing";
    }
    POINT p{};
    GetCurrentPositionEx(c.dc, &p);
    // The position moves to the end point although that pixel is not painted, so a following
    // LineTo paints it as its own start and a joint is drawn once.
    EXPECT_EQ(p, k.b);
  }
}

TEST_F(GdiShapesTest, LineDDAReportsThePointsOfLineTo) {
  struct Collect {
    // The callback is a plain function pointer without captures, so the vector to fill travels
    // through the LPARAM argument.
    static void proc(int x, int y, LPARAM data) {
      reinterpret_cast<std::vector<POINT>*>(data)->push_back(POINT{x, y});
    }
  };
  Canvas c(16, 16);
  // One mostly horizontal segment, one mostly vertical going left, one purely leftward and one of
  // zero length. Taking the longer distance as above, they have 12, 13, 5 and 0 points.
  const POINT ends[][2] = {{{1, 2}, {13, 7}}, {{12, 1}, {3, 14}}, {{7, 7}, {2, 7}}, {{4, 4}, {4, 4}}};
  for (const auto& e : ends) {
    std::vector<POINT> points;
    LineDDA(e[0].x, e[0].y, e[1].x, e[1].y, &Collect::proc, reinterpret_cast<LPARAM>(&points));
    c.clear(kWhite);
    MoveToEx(c.dc, e[0].x, e[0].y, nullptr);
    LineTo(c.dc, e[1].x, e[1].y);
    // Equal counts here, together with every reported point being black below, mean that both
    // calls visit the same pixels.
    EXPECT_EQ(static_cast<int>(points.size()), c.count(kBlack));
    for (const POINT& p : points) EXPECT_EQ(c.at(p.x, p.y), kBlack);
    // The zero-length segment reports no points, and front() on an empty vector is undefined.
    if (!points.empty()) {
      EXPECT_EQ(points.front(), e[0]);
    }
    for (const POINT& p : points) EXPECT_FALSE(p == e[1]);
  }
}

TEST_F(GdiShapesTest, ClosedShapesFitInsideTheirHalfOpenBox) {
  Canvas c(20, 20);
  Tools t(c.dc, CreatePen(PS_SOLID, 1, kBlack), CreateSolidBrush(kRed));
  const RECT box{3, 2, 15, 11};
  // Runs one drawing call on a cleared canvas and measures outline and fill separately. The
  // outline must touch all four sides of the box: for {3,2,15,11} that is columns 3 to 14 and rows
  // 2 to 10.
  auto check = [&](const char* name, auto draw) {
    c.clear(kWhite);
    draw();
    RECT ink = c.bounds(kBlack);
    EXPECT_EQ(ink, box) << name;
    const RECT fill = c.bounds(kRed);
    // The strict comparison also fails when there is no fill at all, because the bounds of an
    // absent colour are all zeros and 0 is not greater than 3.
    EXPECT_GT(fill.left, box.left) << name;
    EXPECT_LT(fill.right, box.right) << name;
  };
  check("Rectangle", [&] { Rectangle(c.dc, 3, 2, 15, 11); });
  check("Ellipse", [&] { Ellipse(c.dc, 3, 2, 15, 11); });
  check("RoundRect", [&] { RoundRect(c.dc, 3, 2, 15, 11, 6, 6); });
  // Both radial points are the same, which GDI takes as the complete ellipse and not as an empty
  // sector.
  check("full Pie", [&] { Pie(c.dc, 3, 2, 15, 11, 15, 6, 15, 6); });
  check("full Chord", [&] { Chord(c.dc, 3, 2, 15, 11, 15, 6, 15, 6); });
}

TEST_F(GdiShapesTest, RectangleOutlineAndFill) {
  Canvas c(8, 7);
  Tools t(c.dc, CreatePen(PS_SOLID, 1, kBlack), CreateSolidBrush(kRed));
  Rectangle(c.dc, 1, 1, 7, 6);
  EXPECT_EQ(c.picture(kBlack), rows({"........",
                                     ".######.",
                                     ".#....#.",
                                     ".#....#.",
                                     ".#....#.",
                                     ".######.",
                                     "........"}));
  // The outline is 6 by 5 pixels; taking one pixel off each side leaves 4 by 3 for the brush.
  EXPECT_EQ(c.count(kRed), 4 * 3);
}

TEST_F(GdiShapesTest, WithoutAPenRectangleFillsOnePixelLess) {
  Canvas c(8, 8);
  Tools t(c.dc, nullptr, CreateSolidBrush(kRed));
  Rectangle(c.dc, 1, 1, 6, 5);
  // The box would span columns 1 to 5 and rows 1 to 4 with a pen. Without one the fill stops a
  // column and a row earlier, so the exclusive edges are 5 and 4 in place of 6 and 5.
  EXPECT_EQ(c.bounds(kRed), (RECT{1, 1, 5, 4}));
}

TEST_F(GdiShapesTest, WidePensAreCentredAndInsideFrameStaysInside) {
  Canvas c(20, 20);
  {
    // Each pen lives in its own block, so the first is deselected and deleted before the next one
    // is created.
    Tools t(c.dc, CreatePen(PS_SOLID, 3, kBlack), nullptr);
    Rectangle(c.dc, 5, 5, 15, 15);
    // The thin outline would run along columns and rows 5 to 14. Three pixels centred on it add
    // one on either side, giving 4 to 15 and an exclusive edge of 16.
    EXPECT_EQ(c.bounds(kBlack), (RECT{4, 4, 16, 16}));
    // The left and top bands cover 4, 5 and 6, so (7,7) is the first pixel inside them.
    EXPECT_EQ(c.at(7, 7), kWhite);
    EXPECT_EQ(c.at(6, 10), kBlack);
  }
  c.clear(kWhite);
  {
    Tools t(c.dc, CreatePen(PS_INSIDEFRAME, 3, kBlack), nullptr);
    Rectangle(c.dc, 5, 5, 15, 15);
    // The same box and width now keep the outer edge at 5, and the thickness grows inwards:
    // columns 5, 6 and 7 are black and 8 is the first clear one.
    EXPECT_EQ(c.bounds(kBlack), (RECT{5, 5, 15, 15}));
    EXPECT_EQ(c.at(7, 10), kBlack);
    EXPECT_EQ(c.at(8, 10), kWhite);
  }
}

TEST_F(GdiShapesTest, EllipseOutlineIsOnePixelAndClosed) {
  Canvas c(12, 12);
  Tools t(c.dc, CreatePen(PS_SOLID, 1, kBlack), CreateSolidBrush(kRed));
  Ellipse(c.dc, 0, 0, 10, 10);
  const std::string ink = c.picture(kBlack, 0, 0, 10, 10);
  // Mirror symmetric in both directions.
  for (int y = 0; y < 10; ++y) {
    // The box is ten pixels wide and high, so x is mirrored by 9 - x and y by 9 - y.
    for (int x = 0; x < 10; ++x) {
      EXPECT_EQ(c.at(x, y), c.at(9 - x, y)) << x << "," << y;
      EXPECT_EQ(c.at(x, y), c.at(x, 9 - y)) << x << "," << y;
    }
  }
  // Every fill pixel is enclosed: its four neighbours are fill or outline.
  for (int y = 1; y < 9; ++y) {
    for (int x = 1; x < 9; ++x) {
      // Only fill pixels are examined. The loops stop at 8 so that the neighbour lookups stay
      // within the 10 by 10 box.
      if (c.at(x, y) != kRed) continue;
      // Diagonal neighbours are left out, because an outline that steps diagonally is closed for a
      // fill that spreads in four directions.
      for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
        EXPECT_NE(c.at(x + dx, y + dy), kWhite) << x << "," << y;
      }
    }
  }
  EXPECT_EQ(c.at(5, 0), kBlack);
  EXPECT_EQ(c.at(0, 5), kBlack);
  EXPECT_EQ(c.at(0, 0), kWhite);
  EXPECT_EQ(c.at(5, 5), kRed);
}

TEST_F(GdiShapesTest, PieRunsCounterClockwiseFromTheFirstRadialPoint) {
  struct Case {
    const char* name;
    POINT start, end;
    // Decides which of the two sectors between the same radial points is meant; the first and
    // third rows differ in nothing else and fill complementary parts.
    int direction;
    RECT filled;  // the quarter (or three quarters) that must hold the brush
  };
  // Box (0,0,21,21): centre pixel (10,10).  East = (20,10), north = (10,0).
  const Case cases[] = {
      {"east to north: top right", {20, 10}, {10, 0}, AD_COUNTERCLOCKWISE, {11, 1, 20, 10}},
      {"north to east: all but top right", {10, 0}, {20, 10}, AD_COUNTERCLOCKWISE, {1, 11, 10, 20}},
      {"clockwise east to north", {20, 10}, {10, 0}, AD_CLOCKWISE, {1, 11, 10, 20}},
  };
  for (const Case& k : cases) {
    // A fresh canvas for each case, since the arc direction set below stays in the device context.
    Canvas c(22, 22);
    Tools t(c.dc, CreatePen(PS_SOLID, 1, kBlack), CreateSolidBrush(kRed));
    SetArcDirection(c.dc, k.direction);
    Pie(c.dc, 0, 0, 21, 21, k.start.x, k.start.y, k.end.x, k.end.y);
    // Probe the centre of each quarter.
    const bool topRight = c.at(15, 5) == kRed;
    const bool bottomLeft = c.at(5, 15) == kRed;
    const bool topLeft = c.at(5, 5) == kRed;
    const bool bottomRight = c.at(15, 15) == kRed;
    // Only the left edge of the rectangle is read: 11 means the top right quarter alone, 1 means
    // the other three. Each probe below is then expected to be red or not from this one flag.
    const bool wantTopRight = k.filled.left > 10;
    EXPECT_EQ(topRight, wantTopRight) << k.name;
    EXPECT_EQ(bottomLeft, !wantTopRight) << k.name;
    EXPECT_EQ(topLeft, !wantTopRight) << k.name;
    EXPECT_EQ(bottomRight, !wantTopRight) << k.name;
    // The radial edges pass through the centre pixel.
    EXPECT_EQ(c.at(10, 10), kBlack) << k.name;
  }
}

TEST_F(GdiShapesTest, ArcDirectionIsKeptPerDC) {
  Canvas c(2, 2);
  EXPECT_EQ(GetArcDirection(c.dc), AD_COUNTERCLOCKWISE);
  // The setter returns the previous direction, not the new one.
  EXPECT_EQ(SetArcDirection(c.dc, AD_CLOCKWISE), AD_COUNTERCLOCKWISE);
  EXPECT_EQ(GetArcDirection(c.dc), AD_CLOCKWISE);
  // An unknown direction is refused with 0, which is neither of the two direction values.
  EXPECT_EQ(SetArcDirection(c.dc, 7), 0);
}

TEST_F(GdiShapesTest, ArcDrawsOnlyTheOutlineOfItsSector) {
  Canvas c(22, 22);
  Tools t(c.dc, CreatePen(PS_SOLID, 1, kBlack), CreateSolidBrush(kRed));
  Arc(c.dc, 0, 0, 21, 21, 20, 10, 10, 0);  // top-right quarter of the rim
  // The red brush is selected only to show that Arc does not use it.
  EXPECT_EQ(c.count(kRed), 0);
  const RECT ink = c.bounds(kBlack);
  // From east to north the arc stays in columns 10 and up and rows 10 and down to 0, hence the
  // exclusive bottom limit of 11.
  EXPECT_GE(ink.left, 10);
  EXPECT_LE(ink.bottom, 11);
  EXPECT_EQ(c.at(20, 10), kBlack);
  EXPECT_EQ(c.at(10, 0), kBlack);
  EXPECT_EQ(c.at(0, 10), kWhite);
}

TEST_F(GdiShapesTest, PolygonFillModesDifferOnOverlaps) {
  // A pentagram: the centre is inside twice.
  const POINT star[] = {{10, 0}, {16, 19}, {0, 7}, {20, 7}, {4, 19}};
  for (int mode : {ALTERNATE, WINDING}) {
    Canvas c(21, 21);
    // Without a pen no outline can colour the probed pixels, so they show the fill rule alone.
    Tools t(c.dc, nullptr, CreateSolidBrush(kRed));
    SetPolyFillMode(c.dc, mode);
    Polygon(c.dc, star, 5);
    // The outline winds around the centre twice. ALTERNATE counts crossings and leaves an even
    // region empty, while WINDING fills whatever has a non-zero winding number. The comparison
    // checks both modes: red is required for one and forbidden for the other.
    EXPECT_EQ(c.at(10, 10) == kRed, mode == WINDING) << mode;
    EXPECT_EQ(c.at(10, 3), kRed) << mode;  // a point of the star
  }
}

TEST_F(GdiShapesTest, PolygonFillFollowsTheTopLeftRule) {
  Canvas c(12, 12);
  Tools t(c.dc, nullptr, CreateSolidBrush(kRed));
  const POINT square[] = {{2, 2}, {8, 2}, {8, 7}, {2, 7}};
  Polygon(c.dc, square, 4);
  // Left and top edges belong to the fill, right and bottom do not: columns 2 to 7 and rows 2 to
  // 6, so that polygons sharing an edge do not overlap.
  EXPECT_EQ(c.bounds(kRed), (RECT{2, 2, 8, 7}));
  // With a pen the outline runs along the vertices, right and bottom included.
  c.clear(kWhite);
  // Nested on top of the first Tools, which is still alive. Destruction runs backwards, so this
  // one puts the first red brush back before the first one restores the original.
  Tools withPen(c.dc, CreatePen(PS_SOLID, 1, kBlack), CreateSolidBrush(kRed));
  Polygon(c.dc, square, 4);
  // The outline covers the vertices at x = 8 and y = 7, so the exclusive edges are 9 and 8.
  EXPECT_EQ(c.bounds(kBlack), (RECT{2, 2, 9, 8}));
  EXPECT_EQ(c.bounds(kRed), (RECT{3, 3, 8, 7}));
}

TEST_F(GdiShapesTest, DashStylesAreCosmeticPatterns) {
  struct Case {
    int style;
    // Lengths in pixels from the start of the line, beginning with ink. For PS_DASHDOT, 9 + 6 + 3
    // + 6 = 24 pixels form a period, and the last 9 begin the next one.
    std::vector<int> runs;  // on, off, on, off, ...
  };
  const Case cases[] = {
      {PS_DASH, {18, 6, 18, 6}},
      {PS_DOT, {3, 3, 3, 3}},
      {PS_DASHDOT, {9, 6, 3, 6, 9}},
      {PS_DASHDOTDOT, {9, 3, 3, 3, 3, 3, 9}},
  };
  for (const Case& k : cases) {
    Canvas c(60, 3);
    Tools t(c.dc, CreatePen(k.style, 1, kBlack), nullptr);
    // In this mode the gaps keep the canvas pixels, which are expected to be white below.
    SetBkMode(c.dc, TRANSPARENT);
    MoveToEx(c.dc, 0, 1, nullptr);
    LineTo(c.dc, 60, 1);
    // Carries on across the runs, so each run starts where the one before it ended. The longest
    // list adds up to 48, inside the 60 pixels drawn.
    int x = 0;
    for (std::size_t i = 0; i < k.runs.size(); ++i) {
      const COLORREF want = i % 2 == 0 ? kBlack : kWhite;
      for (int n = 0; n < k.runs[i]; ++n, ++x) EXPECT_EQ(c.at(x, 1), want) << k.style << " at " << x;
    }
  }
}

TEST_F(GdiShapesTest, OpaqueBackgroundFillsTheGapsOfStyledLines) {
  Canvas c(30, 3);
  Tools t(c.dc, CreatePen(PS_DOT, 1, kBlack), nullptr);
  SetBkColor(c.dc, kBlue);
  SetBkMode(c.dc, OPAQUE);
  MoveToEx(c.dc, 0, 1, nullptr);
  // The end column 12 is left out, so exactly two periods of three on and three off are drawn in
  // columns 0 to 11.
  LineTo(c.dc, 12, 1);
  EXPECT_EQ(c.picture(kBlack, 0, 1, 12, 2), "###...###...\n");
  // Exact complement of the black picture: in OPAQUE mode every gap pixel takes the background
  // colour.
  EXPECT_EQ(c.picture(kBlue, 0, 1, 12, 2), "...###...###\n");
}

TEST_F(GdiShapesTest, BinaryRasterOperations) {
  struct Case {
    int rop;
    // The operation combines pen and dest bit by bit in each channel. For R2_XORPEN, 0xF0 ^ 0xFF =
    // 0x0F, 0x0F ^ 0xFF = 0xF0 and 0xFF ^ 0x00 = 0xFF. R2_NOT ignores the pen: the inverse of 0x12
    // is 0xED.
    COLORREF pen, dest, result;
  };
  const Case cases[] = {
      {R2_COPYPEN, RGB(10, 20, 30), RGB(200, 100, 50), RGB(10, 20, 30)},
      {R2_XORPEN, RGB(0xF0, 0x0F, 0xFF), RGB(0xFF, 0xFF, 0x00), RGB(0x0F, 0xF0, 0xFF)},
      {R2_NOT, RGB(1, 2, 3), RGB(0x12, 0x34, 0x56), RGB(0xED, 0xCB, 0xA9)},
      {R2_NOP, RGB(1, 2, 3), RGB(9, 8, 7), RGB(9, 8, 7)},
      {R2_BLACK, RGB(1, 2, 3), RGB(9, 8, 7), RGB(0, 0, 0)},
      {R2_WHITE, RGB(1, 2, 3), RGB(9, 8, 7), RGB(255, 255, 255)},
      {R2_MASKPEN, RGB(0x0F, 0xFF, 0x00), RGB(0xFF, 0x3C, 0xFF), RGB(0x0F, 0x3C, 0x00)},
      {R2_MERGEPEN, RGB(0x0F, 0x00, 0x00), RGB(0xF0, 0x01, 0x00), RGB(0xFF, 0x01, 0x00)},
      {R2_NOTCOPYPEN, RGB(0x00, 0xFF, 0x0F), RGB(9, 9, 9), RGB(0xFF, 0x00, 0xF0)},
  };
  for (const Case& k : cases) {
    Canvas c(6, 3);
    c.clear(k.dest);
    Tools t(c.dc, CreatePen(PS_SOLID, 1, k.pen), nullptr);
    SetROP2(c.dc, k.rop);
    MoveToEx(c.dc, 0, 1, nullptr);
    LineTo(c.dc, 6, 1);
    EXPECT_EQ(c.at(3, 1), k.result) << "rop " << k.rop;
    // The row above the line must keep its colour, so the operation touches the pixels of the line
    // only.
    EXPECT_EQ(c.at(3, 0), k.dest) << "rop " << k.rop;
  }
}

TEST_F(GdiShapesTest, XorTwiceRestoresEveryByte) {
  Canvas c(10, 10);
  for (int y = 0; y < 10; ++y) {
    // Gives every pixel its own value with the fourth byte in use as well, so a change to any byte
    // can be noticed.
    for (int x = 0; x < 10; ++x) c.row(y)[x] = 0x01020304u * static_cast<std::uint32_t>(x + 10 * y);
  }
  // The raw memory is 10 * 10 pixels of 4 bytes. Comparing it byte by byte also covers the fourth
  // byte, which a COLORREF does not carry as colour.
  const std::vector<std::uint8_t> before(c.bits, c.bits + 400);
  Tools t(c.dc, CreatePen(PS_SOLID, 1, RGB(0x5A, 0xA5, 0x3C)), nullptr);
  SetROP2(c.dc, R2_XORPEN);
  // XOR with the same value undoes itself, provided the second pass visits exactly the same pixels
  // as the first.
  for (int pass = 0; pass < 2; ++pass) {
    MoveToEx(c.dc, 0, 0, nullptr);
    LineTo(c.dc, 9, 7);
  }
  EXPECT_EQ(std::vector<std::uint8_t>(c.bits, c.bits + 400), before);
}

TEST_F(GdiShapesTest, DrawFocusRectIsDottedAndTwiceRestoresThePixels) {
  Canvas c(12, 10);
  for (int y = 0; y < 10; ++y) {
    // Each pixel gets its own colour; the largest factors give 11 * 20 = 220 and 9 * 25 = 225,
    // which still fit in a byte.
    for (int x = 0; x < 12; ++x) c.set(x, y, RGB(x * 20, y * 25, 77));
  }
  const std::vector<std::uint8_t> before(c.bits, c.bits + 12 * 10 * 4);
  const RECT r{1, 1, 11, 9};
  DrawFocusRect(c.dc, &r);
  int changed = 0;
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 12; ++x) {
      // The half-open rectangle {1,1,11,9} has its last column at 10 and its last row at 8. The
      // range checks are needed because a column or row test alone would run on past the corners.
      const bool onFrame = (x == 1 || x == 10 || y == 1 || y == 8) && x >= 1 && x <= 10 && y >= 1 && y <= 8;
      const bool differs = c.at(x, y) != RGB(x * 20, y * 25, 77);
      if (!onFrame) {
        EXPECT_FALSE(differs) << x << "," << y;
      }
      changed += differs;
      // Dots alternate: no two horizontally adjacent frame pixels both change.
      if (differs && x + 1 < 12 && (y == 1 || y == 8)) {
        EXPECT_EQ(c.at(x + 1, y), RGB((x + 1) * 20, y * 25, 77));
      }
    }
  }
  // The frame has two rows of 10 and two columns of 6 further pixels, the corners being counted
  // with the rows: 20 + 12 = 32.
  EXPECT_EQ(changed, 16);  // half of the 32 frame pixels
  // The dots are drawn by inverting, so an identical second call takes them away again. The
  // rectangle must be the same, or dots of both calls remain.
  DrawFocusRect(c.dc, &r);
  EXPECT_EQ(std::vector<std::uint8_t>(c.bits, c.bits + 12 * 10 * 4), before);
}

TEST_F(GdiShapesTest, InvertRectAndPixels) {
  Canvas c(6, 6);
  c.clear(RGB(0x10, 0x20, 0x30));
  const RECT r{1, 1, 3, 3};
  InvertRect(c.dc, &r);
  // Each channel becomes 255 minus itself: 0x10 turns into 0xEF. The pixel (3,3) below is the
  // excluded corner and stays.
  EXPECT_EQ(c.at(1, 1), RGB(0xEF, 0xDF, 0xCF));
  EXPECT_EQ(c.at(3, 3), RGB(0x10, 0x20, 0x30));
  EXPECT_EQ(SetPixel(c.dc, 5, 5, RGB(1, 2, 3)), RGB(1, 2, 3));
  EXPECT_EQ(GetPixel(c.dc, 5, 5), RGB(1, 2, 3));
  // On a 6 pixel wide canvas column 6 is the first one outside. Reading or writing out there
  // reports CLR_INVALID.
  EXPECT_EQ(GetPixel(c.dc, 6, 0), CLR_INVALID);
  EXPECT_EQ(GetPixel(c.dc, -1, 0), CLR_INVALID);
  EXPECT_EQ(SetPixel(c.dc, 0, 99, 0), CLR_INVALID);
  // SetPixelV returns only success or failure, while SetPixel returns the colour that was set.
  EXPECT_TRUE(SetPixelV(c.dc, 0, 0, RGB(4, 5, 6)));
  EXPECT_EQ(c.at(0, 0), RGB(4, 5, 6));
}

TEST_F(GdiShapesTest, FrameRectPaintsTheBorderOnly) {
  Canvas c(6, 5);
  Owned<HBRUSH> red(CreateSolidBrush(kRed));
  const RECT r{0, 0, 5, 4};
  FrameRect(c.dc, &r, red);
  // The border is one pixel thick and lies inside the half-open rectangle: columns 0 to 4, rows 0
  // to 3.
  EXPECT_EQ(c.picture(kRed), rows({"#####.", "#...#.", "#...#.", "#####.", "......"}));
}

TEST_F(GdiShapesTest, HatchBrushesUseTheBackgroundWhenOpaque) {
  Canvas c(8, 8);
  Owned<HBRUSH> hatch(CreateHatchBrush(HS_CROSS, kRed));
  SetBkColor(c.dc, kBlue);
  const RECT r{0, 0, 8, 8};
  SetBkMode(c.dc, OPAQUE);
  FillRect(c.dc, &r, hatch);
  // The cross pattern repeats every 8 pixels, so this square holds one full row and one full
  // column sharing a pixel: 8 + 8 - 1 = 15. The other 64 - 15 = 49 are background.
  EXPECT_EQ(c.count(kRed), 15);
  EXPECT_EQ(c.count(kBlue), 49);
  c.clear(kWhite);
  // The mode is looked up when the brush is used, so the same handle now leaves the canvas white
  // between its lines.
  SetBkMode(c.dc, TRANSPARENT);
  FillRect(c.dc, &r, hatch);
  EXPECT_EQ(c.count(kRed), 15);
  EXPECT_EQ(c.count(kWhite), 49);
}

TEST_F(GdiShapesTest, PatternBrushTilesFromTheBrushOrigin) {
  Canvas c(6, 2);
  // Bitmap pixels hold red in the high colour byte and blue in the low one, the reverse of a
  // COLORREF, so these constants cannot be written with RGB().
  const std::uint32_t pattern[] = {0xFFFF0000u, 0xFF0000FFu};  // red, blue
  Owned<HBITMAP> bmp(CreateBitmap(2, 1, 1, 32, pattern));
  Owned<HBRUSH> brush(CreatePatternBrush(bmp));
  const RECT r{0, 0, 6, 1};
  FillRect(c.dc, &r, brush);
  EXPECT_EQ(c.picture(kRed, 0, 0, 6, 1), "#.#.#.\n");
  // Moves the start of the tile to x = 1. Column 0 then shows the tile's second pixel, blue, and
  // the red ones fall on odd columns.
  SetBrushOrgEx(c.dc, 1, 0, nullptr);
  FillRect(c.dc, &r, brush);
  EXPECT_EQ(c.picture(kRed, 0, 0, 6, 1), ".#.#.#\n");
}

TEST_F(GdiShapesTest, DrawEdgeUsesTheClassicColoursAndAdjusts) {
  Canvas c(10, 10);
  RECT r{0, 0, 10, 10};
  DrawEdge(c.dc, &r, EDGE_RAISED, BF_RECT | BF_MIDDLE | BF_ADJUST);
  // The edge is two lines thick on each side, and BF_ADJUST shrinks the rectangle to what is left
  // inside: 0 + 2 to 10 - 2.
  EXPECT_EQ(r, (RECT{2, 2, 8, 8}));
  EXPECT_EQ(c.at(0, 5), GetSysColor(COLOR_3DLIGHT));
  EXPECT_EQ(c.at(9, 5), GetSysColor(COLOR_3DDKSHADOW));
  EXPECT_EQ(c.at(9, 0), GetSysColor(COLOR_3DDKSHADOW));  // bottom-right owns the corner
  EXPECT_EQ(c.at(1, 5), GetSysColor(COLOR_BTNHIGHLIGHT));
  EXPECT_EQ(c.at(8, 5), GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(c.at(5, 5), GetSysColor(COLOR_BTNFACE));

  c.clear(kWhite);
  // The first call changed the rectangle, so it is set again for the full canvas.
  r = RECT{0, 0, 10, 10};
  DrawEdge(c.dc, &r, EDGE_SUNKEN, BF_LEFT | BF_TOP);
  EXPECT_EQ(c.at(0, 5), GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(c.at(1, 5), GetSysColor(COLOR_3DDKSHADOW));
  // Only the left and top flags are given, so the right and bottom edges and the middle keep the
  // cleared colour.
  EXPECT_EQ(c.at(9, 5), kWhite);
  EXPECT_EQ(c.at(5, 9), kWhite);
}

TEST_F(GdiShapesTest, DrawFrameControlCheckBoxStates) {
  // Draws one state on a freshly cleared canvas, so that no mark from an earlier state is counted.
  auto draw = [](UINT state, Canvas& c) {
    c.clear(RGB(1, 1, 1));
    RECT r{0, 0, 13, 13};
    EXPECT_TRUE(DrawFrameControl(c.dc, &r, DFC_BUTTON, DFCS_BUTTONCHECK | state));
  };
  Canvas c(13, 13);
  draw(0, c);
  EXPECT_EQ(c.at(0, 0), GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(c.at(6, 6), GetSysColor(COLOR_WINDOW));
  // The window-coloured area of the empty box serves as the baseline: the check mark must replace
  // exactly as many of these pixels as it paints.
  const int windowOnly = c.count(GetSysColor(COLOR_WINDOW));
  draw(DFCS_CHECKED, c);
  EXPECT_EQ(c.count(GetSysColor(COLOR_WINDOWTEXT)), 21);  // seven columns of three
  EXPECT_EQ(c.count(GetSysColor(COLOR_WINDOW)), windowOnly - 21);
  draw(DFCS_CHECKED | DFCS_INACTIVE, c);
  // A lower bound, because other parts of the control are counted too if their system colour
  // equals the grey text colour.
  EXPECT_EQ(c.count(GetSysColor(COLOR_GRAYTEXT)) >= 21, true);
  EXPECT_EQ(c.at(6, 6) == GetSysColor(COLOR_WINDOW), false);
  draw(DFCS_PUSHED, c);
  EXPECT_EQ(c.at(6, 6), GetSysColor(COLOR_BTNFACE));
  draw(DFCS_FLAT, c);
  EXPECT_EQ(c.at(0, 6), GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(c.at(1, 6), GetSysColor(COLOR_WINDOW));
}

TEST_F(GdiShapesTest, DrawFrameControlPushButtonAdjustsToItsFace) {
  Canvas c(20, 12);
  RECT r{0, 0, 20, 12};
  EXPECT_TRUE(DrawFrameControl(c.dc, &r, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_ADJUSTRECT));
  EXPECT_EQ(r, (RECT{2, 2, 18, 10}));
  EXPECT_EQ(c.at(10, 6), GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(c.at(19, 6), GetSysColor(COLOR_3DDKSHADOW));
  // The first call shrank the rectangle through DFCS_ADJUSTRECT. Without the reset the pushed
  // button would start at (2,2) and miss the probed column 0.
  r = RECT{0, 0, 20, 12};
  DrawFrameControl(c.dc, &r, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_PUSHED);
  EXPECT_EQ(c.at(0, 6), GetSysColor(COLOR_BTNSHADOW));
  // A caption control is refused with FALSE.
  EXPECT_FALSE(DrawFrameControl(c.dc, &r, DFC_CAPTION, 0));
}

TEST_F(GdiShapesTest, HugeShapesOnlyBuildTheRowsThatCanShow) {
  Canvas c(16, 16);
  Tools t(c.dc, CreatePen(PS_SOLID, 1, kBlack), CreateSolidBrush(kRed));
  // The middle of a giant ellipse covers the whole canvas with brush.
  Ellipse(c.dc, -1000000000, -1000000000, 1000000000, 1000000000);
  // The canvas sits at the centre of the ellipse, with the outline a thousand million pixels away,
  // so all 256 pixels are fill.
  EXPECT_EQ(c.count(kRed), 16 * 16);
  c.clear(kWhite);
  RoundRect(c.dc, -900000000, 4, 900000000, 900000000, 50, 50);
  EXPECT_EQ(c.at(8, 4), kBlack);
  // Row 4 is the top outline of the rounded rectangle, and row 9 is already inside. The rounded
  // corners are far off to either side.
  EXPECT_EQ(c.at(8, 9), kRed);
  const POINT tri[] = {{-400000000, 0}, {400000000, 0}, {0, 400000000}};
  Polygon(c.dc, tri, 3);
  EXPECT_EQ(c.at(8, 12), kRed);
  // Forty million pixels long, of which the canvas can show 16. Row 3 lies above the rounded
  // rectangle drawn before.
  MoveToEx(c.dc, -20000000, 3, nullptr);
  LineTo(c.dc, 20000000, 3);
  EXPECT_EQ(c.at(5, 3), kBlack);
  Owned<HRGN> r(CreateEllipticRgn(0, 0, 2000000000, 2000000000));
  // The x is the middle of the ellipse. A hundred rows below the top it is already several hundred
  // thousand pixels wide, so the point is inside.
  EXPECT_TRUE(PtInRegion(r, 1000000000, 100));
}

TEST_F(GdiShapesTest, WideLinesAreCentredAndGeometricCapsDiffer) {
  Canvas c(40, 20);
  {
    Tools t(c.dc, CreatePen(PS_SOLID, 5, kBlack), nullptr);
    MoveToEx(c.dc, 10, 10, nullptr);
    LineTo(c.dc, 30, 10);
    const RECT ink = c.bounds(kBlack);
    // Five pixels centred on row 10 are rows 8 to 12, so the exclusive bottom is 13.
    EXPECT_EQ(ink.top, 8);
    EXPECT_EQ(ink.bottom, 13);
    EXPECT_LT(ink.left, 10);  // round caps reach past the ends
    EXPECT_GT(ink.right, 30);
  }
  struct Case {
    DWORD cap;
    int left;  // leftmost inked column for a line starting at x = 10
  };
  // A flat cap ends at the starting column, 10. A square cap goes on for half the pen width, two
  // whole pixels, to column 8.
  const Case cases[] = {{PS_ENDCAP_FLAT, 10}, {PS_ENDCAP_SQUARE, 8}};
  for (const Case& k : cases) {
    c.clear(kWhite);
    LOGBRUSH lb{BS_SOLID, kBlack, 0};
    // CreatePen has no parameter for the cap, so the pen is built with ExtCreatePen, which takes
    // its colour from the LOGBRUSH.
    Tools t(c.dc, ExtCreatePen(PS_GEOMETRIC | PS_SOLID | k.cap, 5, &lb, 0, nullptr), nullptr);
    MoveToEx(c.dc, 10, 10, nullptr);
    LineTo(c.dc, 30, 10);
    EXPECT_EQ(c.bounds(kBlack).left, k.left) << k.cap;
    EXPECT_EQ(c.bounds(kBlack).top, 8) << k.cap;
  }
}

TEST_F(GdiShapesTest, InsideFrameEllipseStaysInItsBox) {
  Canvas c(30, 30);
  Tools t(c.dc, CreatePen(PS_INSIDEFRAME, 4, kBlack), CreateSolidBrush(kRed));
  Ellipse(c.dc, 5, 5, 25, 21);
  const RECT ink = c.bounds(kBlack);
  EXPECT_GE(ink.left, 5);
  EXPECT_GE(ink.top, 5);
  EXPECT_LE(ink.right, 25);
  EXPECT_LE(ink.bottom, 21);
  EXPECT_EQ(c.at(15, 5), kBlack);
  EXPECT_EQ(c.at(15, 8), kBlack);   // four pixels thick at the top
  // The band covers rows 5 to 8 at the middle of the ellipse, and the brush starts right below it.
  EXPECT_EQ(c.at(15, 9), kRed);
}

TEST_F(GdiShapesTest, PieFromTheEndPointBackToTheStartFillsAClockwiseSection) {
  // A chart section running clockwise on the screen from east (0 degrees)
  // to south (90 degrees) is drawn as Pie(box, end, start).
  Canvas c(41, 41);
  // Pen and brush share one colour, so the bounds measure the whole section with its outline.
  Tools t(c.dc, CreatePen(PS_SOLID, 1, kRed), CreateSolidBrush(kRed));
  Pie(c.dc, 0, 0, 41, 41, /*end*/ 20, 40, /*start*/ 40, 20);
  EXPECT_EQ(c.at(30, 30), kRed);
  EXPECT_EQ(c.at(10, 30), kWhite);
  EXPECT_EQ(c.at(30, 10), kWhite);
  EXPECT_EQ(c.at(10, 10), kWhite);
  const RECT ink = c.bounds(kRed);
  // The box has its centre at (20,20). The section covers columns and rows 20 to 40 only,
  // including the two radial edges through the centre.
  EXPECT_EQ(ink.left, 20);
  EXPECT_EQ(ink.top, 20);
  EXPECT_EQ(ink.right, 41);
  EXPECT_EQ(ink.bottom, 41);
}

TEST_F(GdiShapesTest, DashPhaseRunsOnOverTheFarPartOfALongLine) {
  Canvas c(60, 3);
  Tools t(c.dc, CreatePen(PS_DASH, 1, kBlack), nullptr);
  SetBkMode(c.dc, TRANSPARENT);
  MoveToEx(c.dc, -24 * 1000, 1, nullptr);  // a whole number of 18 + 6 periods before x = 0
  LineTo(c.dc, 60, 1);
  // Because the start lies 1000 whole periods to the left, the pattern at x = 0 is at the
  // beginning of a dash: columns 0 to 17 are ink, 18 to 23 gap, then it repeats.
  for (int x = 0; x < 60; ++x) EXPECT_EQ(c.at(x, 1), (x % 24) < 18 ? kBlack : kWhite) << x;
}

TEST_F(GdiShapesTest, PolylineToAndAngleArcMoveTheCurrentPosition) {
  Canvas c(40, 40);
  MoveToEx(c.dc, 2, 2, nullptr);
  const POINT pts[] = {{10, 2}, {10, 10}};
  // Begins at the current position (2,2), which is not part of the array, and leaves the position
  // at the last point.
  EXPECT_TRUE(PolylineTo(c.dc, pts, 2));
  POINT p{};
  GetCurrentPositionEx(c.dc, &p);
  EXPECT_EQ(p, (POINT{10, 10}));
  EXPECT_EQ(c.at(6, 2), kBlack);
  EXPECT_EQ(c.at(10, 6), kBlack);
  EXPECT_EQ(c.at(10, 10), kWhite);  // the end point stays out
  // A line to the arc's start, then a quarter circle counter-clockwise.
  MoveToEx(c.dc, 20, 30, nullptr);
  // Angles are in degrees, counter-clockwise from east. The arc starts at (30,20) and ends at
  // (20,10), and a line from the current position (20,30) to its start is drawn first.
  EXPECT_TRUE(AngleArc(c.dc, 20, 20, 10, 0.0f, 90.0f));
  GetCurrentPositionEx(c.dc, &p);
  EXPECT_EQ(p, (POINT{20, 10}));
  // The line from (20,30) to (30,20) holds the points with x + y = 50.
  EXPECT_EQ(c.at(25, 25), kBlack);  // on the line to the start
  EXPECT_EQ(c.at(24, 16), kWhite);  // inside the arc, not on it
  EXPECT_EQ(c.at(15, 25), kWhite);
  const RECT ink = c.bounds(kBlack);
  EXPECT_EQ(ink.right, 31);  // the rim at x = 30 is drawn
}

TEST_F(GdiShapesTest, ChordFillsBetweenArcAndChordLine) {
  Canvas c(21, 21);
  Tools t(c.dc, CreatePen(PS_SOLID, 1, kBlack), CreateSolidBrush(kRed));
  // From east to west counter-clockwise: the upper half.
  Chord(c.dc, 0, 0, 21, 21, 20, 10, 0, 10);
  // The upper half is filled and the lower half stays clear, so the order of the two radial points
  // matters: swapping them would select the other half.
  EXPECT_EQ(c.at(10, 4), kRed);
  EXPECT_EQ(c.at(10, 15), kWhite);
  EXPECT_EQ(c.at(5, 10), kBlack);  // the chord line along the middle row
}

TEST_F(GdiShapesTest, PatBltWithTheSelectedBrush) {
  Canvas c(8, 8);
  c.clear(RGB(0x11, 0x22, 0x33));
  Owned<HBRUSH> brush(CreateSolidBrush(RGB(0xF0, 0xF0, 0x0F)));
  HGDIOBJ old = SelectObject(c.dc, brush);
  // PatBlt takes a width and a height, not a right and bottom edge: 3 by 3 from (2,2) covers
  // columns and rows 2 to 4, so (5,5) is untouched.
  EXPECT_TRUE(PatBlt(c.dc, 2, 2, 3, 3, PATINVERT));
  EXPECT_EQ(c.at(3, 3), RGB(0x11 ^ 0xF0, 0x22 ^ 0xF0, 0x33 ^ 0x0F));
  EXPECT_EQ(c.at(5, 5), RGB(0x11, 0x22, 0x33));
  // PATINVERT is an XOR with the brush, so a second call brings the original colour back.
  EXPECT_TRUE(PatBlt(c.dc, 2, 2, 3, 3, PATINVERT));
  EXPECT_EQ(c.at(3, 3), RGB(0x11, 0x22, 0x33));
  EXPECT_TRUE(PatBlt(c.dc, 7, 7, -2, -2, PATCOPY));  // negative extents count back
  // An extent of -2 from 7 covers 7 and 6, the starting pixel included, so (5,5) is already
  // outside.
  EXPECT_EQ(c.at(6, 6), RGB(0xF0, 0xF0, 0x0F));
  EXPECT_EQ(c.at(5, 5), RGB(0x11, 0x22, 0x33));
  EXPECT_FALSE(PatBlt(c.dc, 0, 0, 1, 1, SRCCOPY));  // needs a source
  // Takes the brush out of the device context before its wrapper goes out of scope, since a
  // selected brush must not be deleted.
  SelectObject(c.dc, old);
}

TEST_F(GdiShapesTest, DrawFrameControlRadioButton) {
  Canvas c(12, 12);
  RECT r{0, 0, 12, 12};
  ASSERT_TRUE(DrawFrameControl(c.dc, &r, DFC_BUTTON, DFCS_BUTTONRADIO));
  // Cleared to a marker colour and drawn again, so that the corner check below can tell that the
  // control leaves the area outside the circle alone.
  c.clear(RGB(1, 1, 1));
  ASSERT_TRUE(DrawFrameControl(c.dc, &r, DFC_BUTTON, DFCS_BUTTONRADIO));
  EXPECT_EQ(c.at(0, 0), RGB(1, 1, 1));  // outside the circle
  // The circle has two rings: the outer one is seen in columns 0 and 11, the inner one in 1 and
  // 10. Left and top use the dark pair of colours, right and bottom the light pair.
  EXPECT_EQ(c.at(0, 5), GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(c.at(1, 5), GetSysColor(COLOR_3DDKSHADOW));
  EXPECT_EQ(c.at(11, 6), GetSysColor(COLOR_BTNHIGHLIGHT));
  EXPECT_EQ(c.at(10, 6), GetSysColor(COLOR_3DLIGHT));
  EXPECT_EQ(c.at(5, 0), GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(c.at(6, 11), GetSysColor(COLOR_BTNHIGHLIGHT));
  EXPECT_EQ(c.at(6, 6), GetSysColor(COLOR_WINDOW));
  c.clear(kWhite);
  DrawFrameControl(c.dc, &r, DFC_BUTTON, DFCS_BUTTONRADIO | DFCS_CHECKED);
  EXPECT_EQ(c.at(5, 5), GetSysColor(COLOR_WINDOWTEXT));
  EXPECT_EQ(c.at(3, 3), GetSysColor(COLOR_WINDOW));
}

// The points reach the callback while the walk goes on (a line of four
// thousand million points is never collected first), and the error term
// holds lines whose length does not fit in 32 bits: the first points of a
// line across the whole range keep its slope of one in four.
TEST_F(GdiShapesTest, LineDDAWalksVeryLongLinesAsItGoes) {
  struct Walk {
    std::vector<POINT> points;
    static void proc(int x, int y, LPARAM data) {
      auto* walk = reinterpret_cast<Walk*>(data);
      walk->points.push_back(POINT{x, y});
      // The callback returns nothing and so has no way to ask for a stop. The exception ends the
      // walk after 4000 points by passing out through LineDDA to the EXPECT_THROW.
      if (walk->points.size() == 4000) throw std::runtime_error("enough");
    }
  };
  // The horizontal distance is 4000000000, more than an int can hold, although both ends fit. The
  // vertical distance is 1000000000, a quarter of it.
  const int x0 = -2000000000, x1 = 2000000000, y0 = -500000000, y1 = 500000000;
  Walk walk;
  EXPECT_THROW(LineDDA(x0, y0, x1, y1, &Walk::proc, reinterpret_cast<LPARAM>(&walk)), std::runtime_error);
  ASSERT_EQ(walk.points.size(), 4000u);
  for (std::size_t k = 0; k < walk.points.size(); ++k) {
    const POINT p = walk.points[k];
    // The walk must advance one column per point, beginning with the start itself.
    ASSERT_EQ(p.x, x0 + static_cast<int>(k)) << k;
    // Computed in double to keep the fraction: point 3 is ideally 0.75 below the start, in
    // increasing y. A tolerance of one pixel leaves the rounding direction open.
    const double ideal = y0 + k / 4.0;
    ASSERT_LE(std::abs(p.y - ideal), 1.0) << k;
  }
}

// A thin-pen pie or chord under a clip of several pieces paints exactly the
// pixels it paints unclipped that lie in the clip, and nothing else.
TEST_F(GdiShapesTest, ThinArcShapesUnderAClipOfSeveralPiecesKeepToIt) {
  const COLORREF kPen = RGB(200, 0, 0), kFill = RGB(0, 150, 0);
  HPEN pen = CreatePen(PS_SOLID, 1, kPen);
  HBRUSH brush = CreateSolidBrush(kFill);
  HRGN clip = CreateEllipticRgn(10, 8, 70, 52);
  HRGN hole = CreateRectRgn(30, 0, 44, 60);
  // Cuts columns 30 to 43 out of the ellipse. CombineRgn may write its result into one of its
  // sources, so no third region is needed.
  CombineRgn(clip, clip, hole, RGN_DIFF);  // two pieces on most rows
  for (int shape = 0; shape < 2; ++shape) {
    Canvas whole(80, 60), clipped(80, 60);
    // Both canvases go through the same steps and differ only in the clip, which makes the
    // unclipped one the reference.
    for (Canvas* c : {&whole, &clipped}) {
      HGDIOBJ oldPen = SelectObject(c->dc, pen);
      HGDIOBJ oldBrush = SelectObject(c->dc, brush);
      if (c == &clipped) SelectClipRgn(c->dc, clip);
      if (shape == 0) Pie(c->dc, 4, 2, 76, 58, 70, 10, 6, 40);
      else Chord(c->dc, 4, 2, 76, 58, 70, 10, 6, 40);
      // SelectClipRgn works with a copy, so the region stays the test's own and serves for both
      // shapes and for PtInRegion below.
      SelectClipRgn(c->dc, nullptr);
      // The pen and brush are reused by the next canvas and deleted at the end, so they may not
      // stay selected here.
      SelectObject(c->dc, oldBrush);
      SelectObject(c->dc, oldPen);
    }
    int painted = 0;
    for (int y = 0; y < 60; ++y) {
      for (int x = 0; x < 80; ++x) {
        // Inside the clip the reference pixel is required, outside it the untouched white canvas.
        const COLORREF expected = PtInRegion(clip, x, y) ? whole.at(x, y) : RGB(255, 255, 255);
        ASSERT_EQ(clipped.at(x, y), expected) << "shape " << shape << " at " << x << "," << y;
        painted += expected != RGB(255, 255, 255);
      }
    }
    // Guards against a comparison of two empty pictures, which would agree without showing
    // anything.
    EXPECT_GT(painted, 300);
    EXPECT_GT(whole.count(kPen), 0);
  }
  DeleteObject(hole);
  DeleteObject(clip);
  DeleteObject(brush);
  DeleteObject(pen);
}
