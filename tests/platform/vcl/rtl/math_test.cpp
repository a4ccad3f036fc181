/*
 * Checks numeric helpers for exact results at their edges: scaled division, rounding and
 * truncation, a seeded random generator and range functions. MulDiv runs from a table of cases,
 * the rest from direct calls. The random tests share the global RandSeed and set it before
 * drawing, so their results do not depend on test order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

#include "vcl/rtl/Math.h"
#include "vcl/rtl/SysUtils.h"

namespace {

struct MulDivCase {
  int number, numerator, denominator, expected;
};

class MulDivTable : public ::testing::TestWithParam<MulDivCase> {};

TEST_P(MulDivTable, RoundsHalfAwayFromZero) {
  const MulDivCase& c = GetParam();
  EXPECT_EQ(MulDiv(c.number, c.numerator, c.denominator), c.expected)
      << c.number << "*" << c.numerator << "/" << c.denominator;
}

// The result -1 also reports overflow and a zero divisor, so a caller cannot tell it from a true
// -1, as in the row -1, 1, 2. The product is formed in more than 32 bits: 2147483647 * 2 / 2
// succeeds, and only the final quotient has to fit.
INSTANTIATE_TEST_SUITE_P(
    Cases, MulDivTable,
    ::testing::Values(MulDivCase{10, 3, 4, 8},      // 7.5 -> 8
                      MulDivCase{-10, 3, 4, -8},    // -7.5 -> -8
                      MulDivCase{10, -3, 4, -8}, MulDivCase{10, 3, -4, -8},
                      MulDivCase{-10, 3, -4, 8},
                      MulDivCase{7, 1, 3, 2},       // 2.33 -> 2
                      MulDivCase{5, 1, 3, 2},       // 1.67 -> 2
                      MulDivCase{1, 1, 2, 1},       // 0.5 -> 1
                      MulDivCase{-1, 1, 2, -1},
                      MulDivCase{0, 5, 7, 0},
                      MulDivCase{100000, 100000, 100000, 100000},  // needs 64 bits inside
                      MulDivCase{2147483647, 2, 2, 2147483647},
                      MulDivCase{-2147483647 - 1, 1, 1, -2147483647 - 1},
                      MulDivCase{2147483647, 2, 1, -1},  // overflow
                      MulDivCase{-2147483647 - 1, -1, 1, -1},
                      MulDivCase{5, 5, 0, -1}));     // zero divisor

// Differs from MulDiv on halves: 2.5 goes to 2 and 3.5 to 4. Values beside the half, such as
// 2.5001, round to the nearest integer as usual.
TEST(Round, HalvesGoToTheEvenNeighbour) {
  const std::pair<double, std::int64_t> cases[] = {
      {0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {-0.5, 0}, {-1.5, -2}, {-2.5, -2},
      {2.4999, 2}, {2.5001, 3}, {-2.6, -3}, {1e15 + 0.5, 1000000000000000}, {7.0, 7}};
  for (const auto& [x, expected] : cases) EXPECT_EQ(Round(x), expected) << x;
}

TEST(Truncation, TowardZeroFloorAndCeil) {
  EXPECT_EQ(Trunc(2.9), 2);
  EXPECT_EQ(Trunc(-2.9), -2);
  EXPECT_EQ(Trunc(1e12), 1000000000000);
  EXPECT_EQ(Floor(-2.1), -3);
  EXPECT_EQ(Floor(2.9), 2);
  EXPECT_EQ(Ceil(-2.9), -2);
  EXPECT_EQ(Ceil(2.1), 3);
}

// The limits differ by function. Trunc returns 64 bits, so it takes 1e12 but not 1e19, while Floor
// and Ceil already refuse 3e9 and -3e9, which lie outside a 32-bit integer.
TEST(Truncation, ValuesThatDoNotFitRaiseInvalidOp) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_THROW(Trunc(nan), EInvalidOp);
  EXPECT_THROW(Round(inf), EInvalidOp);
  EXPECT_THROW(Trunc(1e19), EInvalidOp);
  EXPECT_THROW(Floor(3e9), EInvalidOp);
  EXPECT_THROW(Ceil(-3e9), EInvalidOp);
  try {
    Round(nan);
  } catch (const EMathError& e) {
    EXPECT_EQ(e.Message(), "Invalid floating point operation");
  }
}

TEST(Random, TheSameSeedGivesTheSameSequence) {
  RandSeed = 12345;
  int first[20];
  for (int& v : first) v = Random(1000);
  RandSeed = 12345;
  for (int v : first) EXPECT_EQ(Random(1000), v);
  // The generator is the framework's: seed * 0x08088405 + 1 per draw.
  RandSeed = 0;
  EXPECT_EQ(Random(100), 0);  // first seed 1: (1 * 100) >> 32
  EXPECT_EQ(RandSeed, 1);
  // The second draw starts from seed 1, so the new seed is 0x08088405 + 1. The result is the upper
  // half of the 64-bit product of seed and range.
  EXPECT_EQ(Random(100), static_cast<int>((UINT64_C(0x08088406) * 100) >> 32));
  EXPECT_EQ(RandSeed, 0x08088406);
}

// The upper bound is excluded, and RandomRange accepts its bounds in either order. An empty range
// gives its single value, 0 for Random(0) and 5 for RandomRange(5, 5).
TEST(Random, StaysInItsRanges) {
  RandSeed = 42;
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    const int v = Random(16);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 16);
    seen.insert(v);
    const int r = RandomRange(10, 50);
    ASSERT_GE(r, 10);
    ASSERT_LT(r, 50);
    const int reversed = RandomRange(50, 10);
    ASSERT_GE(reversed, 10);
    ASSERT_LT(reversed, 50);
    const double d = Random();
    ASSERT_GE(d, 0.0);
    ASSERT_LT(d, 1.0);
  }
  // 2000 draws are plenty to hit all 16 values, so a generator stuck on part of the range is
  // noticed.
  EXPECT_EQ(seen.size(), 16u);
  EXPECT_EQ(Random(0), 0);
  EXPECT_EQ(RandomRange(5, 5), 5);
}

TEST(Random, RandomizeChangesTheSeed) {
  RandSeed = 0;
  Randomize();
  const std::int32_t a = RandSeed;
  Randomize();
  // Zero is a possible seed, so one zero is tolerated and the test fails only if both calls leave
  // it at zero.
  EXPECT_TRUE(a != 0 || RandSeed != 0);
}

// Both ends belong to the range: InRange accepts 10 for 0 to 10, and EnsureRange moves 15 to 10
// and -1 to 0. The 64-bit and floating-point calls must not be narrowed to int.
TEST(Ranges, MinMaxEnsureRangeInRange) {
  EXPECT_EQ(Min(3, -4), -4);
  EXPECT_EQ(Max(INT64_C(5000000000), INT64_C(-1)), INT64_C(5000000000));
  EXPECT_DOUBLE_EQ(Min(0.5, 0.25), 0.25);
  EXPECT_EQ(EnsureRange(15, 0, 10), 10);
  EXPECT_EQ(EnsureRange(-1, 0, 10), 0);
  EXPECT_EQ(EnsureRange(5, 0, 10), 5);
  EXPECT_DOUBLE_EQ(EnsureRange(1.5, 0.0, 1.0), 1.0);
  EXPECT_TRUE(InRange(10, 0, 10));
  EXPECT_FALSE(InRange(11, 0, 10));
  EXPECT_TRUE(InRange(0.5, 0.0, 1.0));
}

}  // namespace
