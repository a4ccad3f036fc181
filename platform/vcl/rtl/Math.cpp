/*
 * Does integer scaling, random draws and conversion from double to integer with explicit range
 * checks. All draws go through NextRandom, which advances the shared global RandSeed without a
 * lock, so the order of calls decides the sequence. The conversions first round as a double and
 * then pass through Checked, which raises EInvalidOp before an out-of-range cast can happen.
 */
#include "vcl/rtl/Math.h"

#include <chrono>
#include <cmath>
#include <limits>

#include "vcl/rtl/SysUtils.h"
#include "vcl/rtl/SysConst.h"

std::int32_t RandSeed = 0;

int MulDiv(int Number, int Numerator, int Denominator) {
  if (Denominator == 0) return -1;
  const std::int64_t product = static_cast<std::int64_t>(Number) * Numerator;
  const std::int64_t divisor = Denominator;
  std::int64_t quotient = product / divisor;
  const std::int64_t remainder = product % divisor;
  // Round half away from zero: compare twice the remainder with the divisor,
  // in magnitudes (neither can overflow: both fit in 33 bits doubled).
  const std::uint64_t twiceRest = static_cast<std::uint64_t>(remainder < 0 ? -remainder : remainder) * 2;
  const std::uint64_t absDivisor = static_cast<std::uint64_t>(divisor < 0 ? -divisor : divisor);
  // Division truncates toward zero, so the correction moves one step away from it, with the sign
  // taken from the operands because the quotient may be 0: 7 * 1 / 2 goes from 3 to 4, and -1 * 1
  // / 2 from 0 to -1.
  if (twiceRest >= absDivisor) quotient += ((product < 0) != (divisor < 0)) ? -1 : 1;
  if (quotient > std::numeric_limits<int>::max() || quotient < std::numeric_limits<int>::min())
    return -1;
  return static_cast<int>(quotient);
}

namespace {
std::uint32_t NextRandom() {
  // Unsigned arithmetic makes the wrap modulo 2^32 well defined; a signed product could overflow.
  RandSeed = static_cast<std::int32_t>(static_cast<std::uint32_t>(RandSeed) * 0x08088405u + 1u);
  return static_cast<std::uint32_t>(RandSeed);
}
}  // namespace

void Randomize() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  const auto ticks = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count();
  RandSeed = static_cast<std::int32_t>(static_cast<std::uint64_t>(ticks) ^
                                       (static_cast<std::uint64_t>(ticks) >> 32));
}

int Random(int Range) {
  // Drawn before the range test, so even Random(0) advances the sequence by one step.
  const std::uint32_t draw = NextRandom();
  if (Range <= 0) return 0;
  // Treats the draw as a fraction of 2^32 and keeps the whole part: from seed 0 the second draw is
  // 134775814, and Random(100) gives 3.
  return static_cast<int>((static_cast<std::uint64_t>(draw) * static_cast<std::uint32_t>(Range)) >> 32);
}

double Random() { return NextRandom() / 4294967296.0; }

int RandomRange(int AFrom, int ATo) {
  const int low = AFrom < ATo ? AFrom : ATo;
  const std::int64_t span = static_cast<std::int64_t>(AFrom < ATo ? ATo : AFrom) - low;
  // The span of two ints can exceed int; draw it in 32 unsigned bits.
  const std::uint32_t draw = NextRandom();
  return static_cast<int>(low + static_cast<std::int64_t>((static_cast<std::uint64_t>(draw) * span) >> 32));
}

namespace {
[[noreturn]] void InvalidOp() { throw EInvalidOp(SInvalidOp); }

// The upper limit is the negated minimum, a power of two that double holds exactly, whereas the
// largest 64-bit integer would round up and admit 2^63.
template <class T>
T Checked(double X) {
  // The range test is written so that NaN fails it too.
  if (!(X >= static_cast<double>(std::numeric_limits<T>::min()) &&
        X < -static_cast<double>(std::numeric_limits<T>::min())))
    InvalidOp();
  return static_cast<T>(X);
}
}  // namespace

std::int64_t Trunc(double X) { return Checked<std::int64_t>(std::trunc(X)); }

std::int64_t Round(double X) {
  const double floor = std::floor(X);
  const double rest = X - floor;
  double rounded = floor;
  // An odd floor moves up on a tie, for negatives too: -2.5 has floor -3 and rest 0.5, so it
  // becomes -2.
  if (rest > 0.5 || (rest == 0.5 && std::fmod(floor, 2.0) != 0)) rounded = floor + 1;
  return Checked<std::int64_t>(rounded);
}

int Floor(double X) { return Checked<int>(std::floor(X)); }

int Ceil(double X) { return Checked<int>(std::ceil(X)); }
