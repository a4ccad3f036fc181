/*
 * Checks the pure geometry of a scroll bar, without any window. LayoutScrollBar turns a rectangle
 * and scroll values into arrows, track and thumb; HitTestScrollBar then names the part under a
 * point, and PositionFromThumbStart turns a thumb start back into a position. The expected pixels
 * follow from the 134-pixel bar and the default sizes declared below.
 */
#include "winapi/ScrollBarGeometry.h"

#include <gtest/gtest.h>

namespace {
const RECT kVerticalBar{0, 0, 17, 134};  // 100-pixel track between two 17-pixel arrows
const ScrollBarSizes kSizes{};
}  // namespace

TEST(ScrollBarGeometry, ThumbLengthFollowsThePageAndItsStartThePosition) {
  struct Case {
    ScrollValues values;
    int thumbTop;
    int thumbLength;
  };
  // The thumb length is page / range of the 100-pixel track, and its top is 17 plus its share of
  // the free travel. Page 50 at position 25 of 50 gives 17 + 50 * 25 / 50 = 42. Page 10 of 1000
  // would be 1 pixel and is raised to 8. The fixed thumb of 17 leaves 83 pixels of travel, so it
  // ends at top 100.
  const Case cases[] = {
      {{0, 99, 50, 0}, 17, 50},    // half the range visible: half the track
      {{0, 99, 50, 50}, 67, 50},   // at the end
      {{0, 99, 50, 25}, 42, 50},   // in the middle
      {{0, 999, 10, 0}, 17, 8},    // a tiny page keeps the shortest thumb
      {{0, 99, 0, 99}, 100, 17},   // no page: the fixed thumb, at the end
      {{0, 99, 50, 500}, 67, 50},  // a position past the end draws at the end
  };
  for (const Case& c : cases) {
    ScrollBarLayout l = LayoutScrollBar(kVerticalBar, true, kSizes, c.values);
    EXPECT_EQ(l.thumb.top, c.thumbTop) << c.values.pos << "/" << c.values.page;
    EXPECT_EQ(l.thumbLength, c.thumbLength) << c.values.pos << "/" << c.values.page;
    EXPECT_EQ(l.thumb.bottom - l.thumb.top, c.thumbLength);
  }
}

TEST(ScrollBarGeometry, NothingToScrollLeavesNoThumb) {
  // Three ways to have nothing to scroll: a single position, a page of 100 that covers all 100
  // positions, and equal ends without a page.
  for (ScrollValues v : {ScrollValues{0, 0, 1, 0}, ScrollValues{0, 99, 100, 0}, ScrollValues{5, 5, 0, 5}}) {
    ScrollBarLayout l = LayoutScrollBar(kVerticalBar, true, kSizes, v);
    EXPECT_EQ(l.thumbLength, 0);
    // Without a thumb to divide it, the track at y 60 counts as PageUp.
    EXPECT_EQ(HitTestScrollBar(l, POINT{8, 60}), ScrollPart::PageUp);
  }
}

TEST(ScrollBarGeometry, HitTestingFindsEachPart) {
  // The thumb covers y 42 up to, but not including, 92, and the track 17 to 117. The points below
  // sit on both sides of these edges.
  ScrollBarLayout l = LayoutScrollBar(kVerticalBar, true, kSizes, ScrollValues{0, 99, 50, 25});
  EXPECT_EQ(HitTestScrollBar(l, POINT{8, 0}), ScrollPart::LineUp);
  EXPECT_EQ(HitTestScrollBar(l, POINT{8, 16}), ScrollPart::LineUp);
  EXPECT_EQ(HitTestScrollBar(l, POINT{8, 17}), ScrollPart::PageUp);
  EXPECT_EQ(HitTestScrollBar(l, POINT{8, 42}), ScrollPart::Thumb);
  EXPECT_EQ(HitTestScrollBar(l, POINT{8, 91}), ScrollPart::Thumb);
  EXPECT_EQ(HitTestScrollBar(l, POINT{8, 92}), ScrollPart::PageDown);
  EXPECT_EQ(HitTestScrollBar(l, POINT{8, 117}), ScrollPart::LineDown);
  EXPECT_EQ(HitTestScrollBar(l, POINT{8, 134}), ScrollPart::None);
  EXPECT_EQ(HitTestScrollBar(l, POINT{17, 60}), ScrollPart::None);
}

TEST(ScrollBarGeometry, ShortBarsShareTheirLengthBetweenTheArrows) {
  // Two 17-pixel arrows need 34 pixels and the bar has 20, so each gets 10 and no track remains
  // for a thumb.
  ScrollBarLayout l = LayoutScrollBar(RECT{0, 0, 20, 17}, false, kSizes, ScrollValues{0, 99, 10, 0});
  EXPECT_EQ(l.lineUp.right - l.lineUp.left, 10);
  EXPECT_EQ(l.lineDown.left, 10);
  EXPECT_EQ(l.thumbLength, 0);
}

TEST(ScrollBarGeometry, ThumbStartsMapBackToPositions) {
  // The scrollable range is 1000 - (101 - 1) = 900. The thumb takes about 10 of the 100 track
  // pixels, which leaves some 90 of travel, or about 10 positions a pixel.
  ScrollValues v{0, 1000, 101, 0};
  ScrollBarLayout l = LayoutScrollBar(kVerticalBar, true, kSizes, v);
  const int travel = l.trackLength - l.thumbLength;
  EXPECT_EQ(PositionFromThumbStart(l, v, l.trackStart), 0);
  EXPECT_EQ(PositionFromThumbStart(l, v, l.trackStart + travel), ScrollableRange(v));
  // A thumb start 30 pixels before or beyond the track is held at the nearest end of the range.
  EXPECT_EQ(PositionFromThumbStart(l, v, l.trackStart - 30), 0);
  EXPECT_EQ(PositionFromThumbStart(l, v, l.trackStart + travel + 30), ScrollableRange(v));
  for (int pos : {0, 100, 450, 900}) {
    v.pos = pos;
    ScrollBarLayout placed = LayoutScrollBar(kVerticalBar, true, kSizes, v);
    int back = PositionFromThumbStart(placed, v, placed.thumb.top);
    // One pixel of thumb travel covers several positions.
    EXPECT_NEAR(back, pos, ScrollableRange(v) / travel + 1) << pos;
  }
}

TEST(ScrollBarGeometry, ScrollableRangeTakesThePageOff) {
  // The last page stays in view, so the largest offset is 99 - (10 - 1) = 90; a page of 0 takes
  // nothing off.
  EXPECT_EQ(ScrollableRange({0, 99, 10, 0}), 90);
  EXPECT_EQ(ScrollableRange({0, 99, 0, 0}), 99);
  EXPECT_EQ(ScrollableRange({10, 5, 0, 0}), 0);
  // The distance between the two int limits does not fit in an int, so the result is held at the
  // largest int.
  EXPECT_EQ(ScrollableRange({-2147483647 - 1, 2147483647, 0, 0}), 2147483647);
}
