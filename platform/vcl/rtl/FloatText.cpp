/*
 * Turns a double into decimal digits and an exponent, rounds those digits as text and lays them
 * out as integer and fraction parts. FixedDecimal converts through DecimalOf and then rounds; the
 * layout functions read the result through DigitAt. Having no digits means zero, and
 * StripTrailingZeros runs after conversion and after rounding to keep that form unique.
 */
#include "vcl/rtl/FloatText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {
void StripTrailingZeros(TDecimal& D) {
  while (!D.digits.empty() && D.digits.back() == '0') D.digits.pop_back();
  if (D.digits.empty()) D.exponent = 0;
}
}  // namespace

TDecimal DecimalOf(double Value, int Significant) {
  TDecimal d;
  d.negative = std::signbit(Value);
  const double magnitude = std::fabs(Value);
  if (magnitude == 0 || !std::isfinite(magnitude)) return d;
  Significant = std::clamp(Significant, 1, 17);
  // "%.*e" gives the correctly rounded digits: d.ddddde+XX.
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*e", Significant - 1, magnitude);
  const char* p = buffer;
  for (; *p && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') d.digits += *p;
  // printf puts the point after the first digit, this form before it, hence the + 1: 1.5 becomes
  // digits 15, exponent 1.
  d.exponent = (*p == 'e' ? std::atoi(p + 1) : 0) + 1;
  StripTrailingZeros(d);
  return d;
}

void RoundDecimal(TDecimal& D, int Keep) {
  if (Keep >= static_cast<int>(D.digits.size())) return;
  if (Keep < 0) {
    D.digits.clear();
    D.exponent = 0;
    return;
  }
  const bool up = D.digits[Keep] >= '5';
  D.digits.resize(Keep);
  // 99.96 at one decimal is 9996 with Keep 3: 999 turns to 000, then 1000 with exponent 3,
  // stripped to 1.
  if (up) {
    int i = Keep - 1;
    while (i >= 0 && D.digits[i] == '9') D.digits[i--] = '0';
    if (i < 0) {
      D.digits.insert(D.digits.begin(), '1');
      ++D.exponent;
    } else {
      ++D.digits[i];
    }
  }
  StripTrailingZeros(D);
}

TDecimal FixedDecimal(double Value, int Decimals) {
  TDecimal d = DecimalOf(Value, 15);
  if (!d.IsZero()) RoundDecimal(d, d.exponent + Decimals);
  return d;
}

std::string IntegerDigits(const TDecimal& D, char Separator) {
  if (D.IsZero() || D.exponent <= 0) return "0";
  std::string result;
  const int n = D.exponent;
  result.reserve(n + n / 3);
  for (int i = 0; i < n; ++i) {
    if (Separator && i > 0 && (n - i) % 3 == 0) result += Separator;
    result += D.DigitAt(i);
  }
  return result;
}

std::string FractionDigits(const TDecimal& D, int Decimals) {
  std::string result;
  result.reserve(std::max(Decimals, 0));
  // For 0.05 (digits 5, exponent -1), j = 0 reads position -1, a 0, and j = 1 the 5.
  for (int j = 0; j < Decimals; ++j) result += D.IsZero() ? '0' : D.DigitAt(D.exponent + j);
  return result;
}
