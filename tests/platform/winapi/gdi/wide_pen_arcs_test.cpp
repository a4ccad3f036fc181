// Pies and chords with a wide pen outline their straight edges as well as
// the arc, and a pie on a flattened ellipse is cut along its true radii.
#include "GdiTestSupport.h"

namespace {

class WidePenArcsTest : public GdiTest {};

constexpr COLORREF kPen = RGB(255, 0, 0);
constexpr COLORREF kFill = RGB(0, 0, 255);

struct Tools {
  explicit Tools(HDC dc, int width) : dc(dc) {
    pen = CreatePen(PS_SOLID, width, kPen);
    brush = CreateSolidBrush(kFill);
    oldPen = SelectObject(dc, pen);
    oldBrush = SelectObject(dc, brush);
  }
  ~Tools() {
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(pen);
    DeleteObject(brush);
  }
  HDC dc;
  HGDIOBJ pen, brush, oldPen, oldBrush;
};

TEST_F(WidePenArcsTest, APieOutlinesBothRadii) {
  for (int width : {2, 3, 4, 6}) {
    SCOPED_TRACE(width);
    Canvas c(64, 64);
    Tools t(c.dc, width);
    // The lower right quarter: counter-clockwise from south to east.
    Pie(c.dc, 4, 4, 60, 60, 32, 60, 60, 32);
    // Midway along each radius the pen colour shows, with the fill beside it.
    EXPECT_EQ(c.at(44, 32), kPen) << c.picture(kPen);
    EXPECT_EQ(c.at(32, 44), kPen) << c.picture(kPen);
    EXPECT_EQ(c.at(32 + width + 4, 32 + width + 4), kFill);
    // The stroke is as wide as the pen across the radius.
    int across = 0;
    for (int y = 26; y < 40; ++y) across += c.at(44, y) == kPen;
    EXPECT_GE(across, width - 1);
    EXPECT_LE(across, width + 1);
  }
}

TEST_F(WidePenArcsTest, AChordOutlinesItsChord) {
  Canvas c(64, 64);
  Tools t(c.dc, 4);
  // The half below the horizontal diameter: from east to west clockwise.
  Chord(c.dc, 4, 4, 60, 60, /*start*/ 60, 32, /*end*/ 4, 32);
  // The straight edge runs along y = 32 across the middle.
  for (int x : {16, 32, 48}) EXPECT_EQ(c.at(x, 32), kPen) << x << "\n" << c.picture(kPen);
}

TEST_F(WidePenArcsTest, AFlattenedPieIsCutAlongItsRadii) {
  Canvas c(200, 80);
  Tools t(c.dc, 1);
  // The quarter from east (0 degrees) to north (90) of a wide, low ellipse:
  // the straight edges are the horizontal and the vertical radius.
  Pie(c.dc, 0, 0, 200, 80, /*start*/ 200, 40, /*end*/ 100, 0);
  EXPECT_EQ(c.at(150, 30), kFill);   // inside the quarter, near the rim's middle
  EXPECT_EQ(c.at(190, 38), kFill);   // near the east tip
  EXPECT_EQ(c.at(105, 5), kFill);    // near the top
  EXPECT_EQ(c.at(95, 20), RGB(255, 255, 255));   // the other side of the vertical radius
  EXPECT_EQ(c.at(150, 45), RGB(255, 255, 255));  // below the horizontal radius
}

}  // namespace
