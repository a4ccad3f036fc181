/*
 * Records shapes between BeginPath and EndPath, then turns the path into a region, a fill or a
 * stroke and checks the outcome. The path is state held by the DC: while it is open, drawing calls
 * add to it and leave the canvas alone. It must be ended before it is used, and using it consumes
 * it, so every further result needs a new BeginPath.
 */
#include "GdiTestSupport.h"

namespace {
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
}  // namespace

using GdiPathsTest = GdiTest;

TEST_F(GdiPathsTest, ShapesInAnOpenPathAreRecordedNotDrawn) {
  Canvas c(20, 20);
  ASSERT_TRUE(BeginPath(c.dc));
  Rectangle(c.dc, 2, 2, 8, 8);
  Ellipse(c.dc, 10, 10, 18, 18);
  MoveToEx(c.dc, 0, 0, nullptr);
  LineTo(c.dc, 19, 19);
  ASSERT_TRUE(EndPath(c.dc));
  // All 20 x 20 pixels are still white, so none of the three shapes was painted.
  EXPECT_EQ(c.count(kWhite), 400);
  HRGN r = PathToRegion(c.dc);
  ASSERT_NE(r, nullptr);
  EXPECT_TRUE(PtInRegion(r, 2, 2));
  EXPECT_TRUE(PtInRegion(r, 7, 7));
  // The rectangle's right and bottom edges are exclusive: 7 is the last pixel inside, 8 is out.
  EXPECT_FALSE(PtInRegion(r, 8, 8));
  EXPECT_TRUE(PtInRegion(r, 14, 14));
  DeleteObject(r);
  EXPECT_EQ(PathToRegion(c.dc), nullptr);  // consumed
}

TEST_F(GdiPathsTest, PathToRegionOfARectangleIsTheHalfOpenRectangle) {
  Canvas c(10, 10);
  BeginPath(c.dc);
  Rectangle(c.dc, 1, 2, 6, 9);
  EndPath(c.dc);
  Owned<HRGN> r(PathToRegion(c.dc));
  Owned<HRGN> rect(CreateRectRgn(1, 2, 6, 9));
  EXPECT_TRUE(EqualRgn(r, rect));
}

TEST_F(GdiPathsTest, PathToRegionUsesThePolyFillModeAndDeviceCoordinates) {
  Canvas c(12, 12);
  const POINT pts[] = {{0, 0}, {6, 0}, {6, 6}, {0, 6}, {3, 3}, {9, 3}, {9, 9}, {3, 9}};
  const INT counts[] = {4, 4};
  // Puts logical (0,0) at pixel (1,1). The region comes out in pixels, so the probes below are one
  // higher than the logical points.
  SetWindowOrgEx(c.dc, -1, -1, nullptr);
  for (int mode : {ALTERNATE, WINDING}) {
    SetPolyFillMode(c.dc, mode);
    BeginPath(c.dc);
    PolyPolygon(c.dc, pts, counts, 2);
    EndPath(c.dc);
    Owned<HRGN> r(PathToRegion(c.dc));
    // The point lies in both squares. ALTERNATE counts two crossings and leaves a hole; WINDING
    // fills it because both squares turn the same way.
    EXPECT_EQ(PtInRegion(r, 5, 5) != 0, mode == WINDING);  // logical (4,4)
    EXPECT_TRUE(PtInRegion(r, 1, 1));
    EXPECT_FALSE(PtInRegion(r, 0, 0));
  }
}

TEST_F(GdiPathsTest, StrokeAndFillPathOfAPieFrontWall) {
  // The shape the pie chart uses for a wall: lower rim, up, upper rim back.
  Canvas c(60, 40);
  Owned<HPEN> pen(CreatePen(PS_SOLID, 1, kBlack));
  Owned<HBRUSH> brush(CreateSolidBrush(kRed));
  HGDIOBJ oldPen = SelectObject(c.dc, pen);
  HGDIOBJ oldBrush = SelectObject(c.dc, brush);
  const RECT r{5, 5, 55, 25};
  const int depth = 8;
  BeginPath(c.dc);
  MoveToEx(c.dc, 55, 15 + depth, nullptr);
  SetArcDirection(c.dc, AD_CLOCKWISE);
  // From the right end, clockwise on screen runs along the bottom of the ellipse to the left end.
  // The upper rim is then followed back counterclockwise, again along its bottom, which leaves a
  // band 8 pixels high.
  ArcTo(c.dc, r.left, r.top + depth, r.right, r.bottom + depth, 55, 15 + depth, 5, 15 + depth);
  LineTo(c.dc, 5, 15 + depth);
  LineTo(c.dc, 5, 15);
  SetArcDirection(c.dc, AD_COUNTERCLOCKWISE);
  ArcTo(c.dc, r.left, r.top, r.right, r.bottom, 5, 15, 55, 15);
  LineTo(c.dc, 55, 15);
  LineTo(c.dc, 55, 15 + depth);
  CloseFigure(c.dc);
  EndPath(c.dc);
  // At x = 30 the upper rim reaches y = 25 and the lower one y = 33. So 29 is in the wall, 10 is
  // above it and 36 below.
  EXPECT_TRUE(StrokeAndFillPath(c.dc));
  // Filled between the rims, in front; nothing above the upper rim's front.
  EXPECT_EQ(c.at(30, 29), kRed);
  EXPECT_EQ(c.at(30, 10), kWhite);
  EXPECT_EQ(c.at(30, 36), kWhite);
  EXPECT_GT(c.count(kBlack), 60);
  const RECT ink = c.bounds(kBlack);
  EXPECT_GE(ink.left, 4);
  EXPECT_LE(ink.right, 57);
  EXPECT_LE(ink.bottom, 35);
  SelectObject(c.dc, oldPen);
  SelectObject(c.dc, oldBrush);
}

TEST_F(GdiPathsTest, StrokePathOutlinesWithoutFilling) {
  Canvas c(20, 20);
  // A black brush is selected so that any filling would show up as black pixels.
  HGDIOBJ oldBrush = SelectObject(c.dc, GetStockObject(BLACK_BRUSH));
  Owned<HPEN> pen(CreatePen(PS_SOLID, 1, kRed));
  HGDIOBJ oldPen = SelectObject(c.dc, pen);
  BeginPath(c.dc);
  MoveToEx(c.dc, 2, 2, nullptr);
  LineTo(c.dc, 12, 2);
  LineTo(c.dc, 12, 12);
  // Adds the line from (12,12) back to (2,2), which passes through (7,7).
  CloseFigure(c.dc);
  EndPath(c.dc);
  EXPECT_TRUE(StrokePath(c.dc));
  EXPECT_EQ(c.count(kBlack), 0);
  EXPECT_EQ(c.at(7, 2), kRed);
  EXPECT_EQ(c.at(12, 7), kRed);
  EXPECT_EQ(c.at(7, 7), kRed);  // the closing diagonal
  SelectObject(c.dc, oldPen);
  SelectObject(c.dc, oldBrush);
}

TEST_F(GdiPathsTest, FillPathAndAbort) {
  Canvas c(10, 10);
  HGDIOBJ old = SelectObject(c.dc, GetStockObject(BLACK_BRUSH));
  EXPECT_FALSE(FillPath(c.dc));  // no path yet
  BeginPath(c.dc);
  Rectangle(c.dc, 0, 0, 4, 4);
  AbortPath(c.dc);
  // Aborting throws the recorded rectangle away, so there is nothing to fill.
  EXPECT_FALSE(FillPath(c.dc));
  Rectangle(c.dc, 0, 0, 4, 4);  // drawn again now
  EXPECT_GT(c.count(kBlack), 0);
  c.clear(kWhite);
  BeginPath(c.dc);
  Ellipse(c.dc, 0, 0, 10, 10);
  EndPath(c.dc);
  EXPECT_TRUE(FillPath(c.dc));
  EXPECT_EQ(c.at(5, 5), kBlack);
  EXPECT_EQ(c.at(0, 0), kWhite);
  // With the path used up and none open, there is no figure to close or path to end.
  EXPECT_FALSE(CloseFigure(c.dc));
  EXPECT_FALSE(EndPath(c.dc));
  SelectObject(c.dc, old);
}

TEST_F(GdiPathsTest, PiePathRegionLiesInsideItsEllipse) {
  Canvas c(30, 30);
  BeginPath(c.dc);
  // The radials point right and up from the centre (15,15), and the default direction is
  // counterclockwise, giving the upper right quarter. (28,1) is in that quarter but beyond the
  // radius of 15.
  Pie(c.dc, 0, 0, 30, 30, 30, 15, 15, 0);
  EndPath(c.dc);
  Owned<HRGN> r(PathToRegion(c.dc));
  EXPECT_TRUE(PtInRegion(r, 20, 8));
  EXPECT_FALSE(PtInRegion(r, 8, 8));
  EXPECT_FALSE(PtInRegion(r, 20, 20));
  EXPECT_FALSE(PtInRegion(r, 28, 1));
}
