// The rectangle helpers, half-open as everywhere.
#include <gtest/gtest.h>

#include "winapi/Rectangles.h"

// One table row for the three suites below: operands a and b, the return value the call must give,
// and the rectangle it must write.
struct TwoRects {
  RECT a, b;
  BOOL result;
  RECT expected;
};

class Intersect : public ::testing::TestWithParam<TwoRects> {};
TEST_P(Intersect, KeepsTheCommonPartOrNothing) {
  // The nines match no expected rectangle, so a call that returns FALSE without writing its output
  // fails the second check.
  RECT r{9, 9, 9, 9};
  EXPECT_EQ(IntersectRect(&r, &GetParam().a, &GetParam().b), GetParam().result);
  EXPECT_EQ(r, GetParam().expected);
}
// Row two only touches: the left edge is max(0, 10) = 10 and the right edge min(10, 20) = 10,
// which leaves no width. In row three b itself has no width, although it lies inside a.
INSTANTIATE_TEST_SUITE_P(Cases, Intersect,
                         ::testing::Values(TwoRects{{0, 0, 10, 10}, {5, 5, 20, 20}, TRUE, {5, 5, 10, 10}},
                                           TwoRects{{0, 0, 10, 10}, {10, 0, 20, 10}, FALSE, {0, 0, 0, 0}},
                                           TwoRects{{0, 0, 10, 10}, {3, 3, 3, 8}, FALSE, {0, 0, 0, 0}}));

class Union : public ::testing::TestWithParam<TwoRects> {};
TEST_P(Union, IgnoresEmptyRectangles) {
  RECT r{9, 9, 9, 9};
  EXPECT_EQ(UnionRect(&r, &GetParam().a, &GetParam().b), GetParam().result);
  EXPECT_EQ(r, GetParam().expected);
}
// An empty operand adds nothing, so row two gives b back instead of stretching it to the origin.
// In row three {4, 4, 4, 9} has height but no width, which makes both operands empty and the
// result FALSE.
INSTANTIATE_TEST_SUITE_P(Cases, Union,
                         ::testing::Values(TwoRects{{0, 0, 10, 10}, {5, 5, 20, 20}, TRUE, {0, 0, 20, 20}},
                                           TwoRects{{0, 0, 0, 0}, {5, 5, 20, 20}, TRUE, {5, 5, 20, 20}},
                                           TwoRects{{4, 4, 4, 9}, {0, 0, 0, 0}, FALSE, {0, 0, 0, 0}}));

class Subtract : public ::testing::TestWithParam<TwoRects> {};
TEST_P(Subtract, CutsOnlyWhenARectangleRemains) {
  RECT r{9, 9, 9, 9};
  EXPECT_EQ(SubtractRect(&r, &GetParam().a, &GetParam().b), GetParam().result);
  EXPECT_EQ(r, GetParam().expected);
}
// A cut happens where b spans a's full width or full height: row one loses y 0 to 4, row two x 6
// to 10. The hole in row three would leave a frame, which one RECT cannot hold, so a comes back
// whole.
INSTANTIATE_TEST_SUITE_P(Cases, Subtract,
                         ::testing::Values(TwoRects{{0, 0, 10, 10}, {0, 0, 10, 4}, TRUE, {0, 4, 10, 10}},
                                           TwoRects{{0, 0, 10, 10}, {6, -5, 20, 20}, TRUE, {0, 0, 6, 10}},
                                           TwoRects{{0, 0, 10, 10}, {2, 2, 4, 4}, TRUE, {0, 0, 10, 10}},
                                           TwoRects{{0, 0, 10, 10}, {-1, -1, 11, 11}, FALSE, {0, 0, 0, 0}}));

TEST(Rectangles, InflateOffsetEqualEmptyAndPointTests) {
  RECT r;
  ASSERT_TRUE(SetRect(&r, 10, 20, 30, 40));
  // A negative amount shrinks: top 20 + 3 = 23, bottom 40 - 3 = 37.
  InflateRect(&r, 2, -3);
  EXPECT_EQ(r, (RECT{8, 23, 32, 37}));
  OffsetRect(&r, -8, 1);
  EXPECT_EQ(r, (RECT{0, 24, 24, 38}));
  RECT copy;
  CopyRect(&copy, &r);
  EXPECT_TRUE(EqualRect(&copy, &r));
  EXPECT_TRUE(PtInRect(&r, POINT{0, 24}));
  EXPECT_FALSE(PtInRect(&r, POINT{24, 30})) << "the right edge lies outside";
  EXPECT_FALSE(IsRectEmpty(&r));
  SetRectEmpty(&r);
  EXPECT_TRUE(IsRectEmpty(&r));
  EXPECT_FALSE(InflateRect(nullptr, 1, 1));
}
