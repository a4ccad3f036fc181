/*
 * Checks that Rect takes four edges and works in constant expressions, while Bounds adds a size to
 * a corner, so 5 + 10 gives the right edge 15.
 */
#include <gtest/gtest.h>

#include "vcl/rtl/Types.h"

TEST(GeometryTypes, RectBoundsAndPointBuildHalfOpenValues) {
  constexpr TRect R = Rect(1, 2, 11, 22);
  static_assert(R.left == 1 && R.top == 2 && R.right == 11 && R.bottom == 22);
  const TRect B = Bounds(5, 6, 10, 20);
  EXPECT_EQ(B.left, 5);
  EXPECT_EQ(B.top, 6);
  EXPECT_EQ(B.right, 15) << "Bounds takes a width, not a right edge";
  EXPECT_EQ(B.bottom, 26);
  const TRect Empty = Bounds(3, 3, 0, 0);
  EXPECT_EQ(Empty.left, Empty.right);
  const TPoint P = Point(-4, 7);
  EXPECT_EQ(P.x, -4);
  EXPECT_EQ(P.y, 7);
}
