// Numbers: rounding, ranges, the framework's random generator and MulDiv.
#pragma once

#include <cstdint>

// (Number * Numerator) / Denominator with a 64-bit intermediate, rounded half
// away from zero; -1 when Denominator is 0 or the result does not fit.
int MulDiv(int Number, int Numerator, int Denominator);

// The framework's generator: RandSeed := RandSeed * 0x08088405 + 1 per draw,
// so a given seed always yields the same sequence.
extern std::int32_t RandSeed;
// Seeds RandSeed from the clock.
void Randomize();
// An integer in 0..Range-1 (0 when Range <= 0).
int Random(int Range);
// A double in [0, 1).
double Random();
// An integer from the lower of the two bounds up to, not including, the
// higher one.
int RandomRange(int AFrom, int ATo);

// Rounding to integers.  Values that do not fit (and NaN) raise EInvalidOp
// "Invalid floating point operation".
std::int64_t Trunc(double X);
// Halves go to the even neighbour (2.5 -> 2, 3.5 -> 4), as the framework's
// Round does.
std::int64_t Round(double X);
int Floor(double X);
int Ceil(double X);

inline int Min(int A, int B) { return A < B ? A : B; }
inline std::int64_t Min(std::int64_t A, std::int64_t B) { return A < B ? A : B; }
inline double Min(double A, double B) { return A < B ? A : B; }
inline int Max(int A, int B) { return A > B ? A : B; }
inline std::int64_t Max(std::int64_t A, std::int64_t B) { return A > B ? A : B; }
inline double Max(double A, double B) { return A > B ? A : B; }

// AMin when below, AMax when above, else the value.
inline int EnsureRange(int AValue, int AMin, int AMax) {
  return AValue < AMin ? AMin : AValue > AMax ? AMax : AValue;
}
inline std::int64_t EnsureRange(std::int64_t AValue, std::int64_t AMin, std::int64_t AMax) {
  return AValue < AMin ? AMin : AValue > AMax ? AMax : AValue;
}
inline double EnsureRange(double AValue, double AMin, double AMax) {
  return AValue < AMin ? AMin : AValue > AMax ? AMax : AValue;
}

// AMin <= AValue <= AMax.
inline bool InRange(int AValue, int AMin, int AMax) { return AValue >= AMin && AValue <= AMax; }
inline bool InRange(std::int64_t AValue, std::int64_t AMin, std::int64_t AMax) {
  return AValue >= AMin && AValue <= AMax;
}
inline bool InRange(double AValue, double AMin, double AMax) {
  return AValue >= AMin && AValue <= AMax;
}
