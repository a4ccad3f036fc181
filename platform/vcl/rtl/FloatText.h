// Decimal digits of a double, rounded the way the framework's float-to-text
// routines round: the value is first taken to 15 significant digits (what a
// double reliably holds), then rounded half away from zero at the place the
// format asks for.  So 0.125 shows as 0.13 and 1.005 as 1.01 at two decimals.
#pragma once

#include <string>

struct TDecimal {
  bool negative = false;
  // Significant digits without leading or trailing zeros; empty for zero.
  std::string digits;
  // The value is 0.digits x 10^exponent.
  int exponent = 0;

  bool IsZero() const { return digits.empty(); }
  // The digit at position Index counted from the first significant one, '0'
  // outside the stored digits.
  char DigitAt(int Index) const {
    return Index >= 0 && Index < static_cast<int>(digits.size()) ? digits[Index] : '0';
  }
};

// Value (finite) with at most Significant (1..17) significant digits.
TDecimal DecimalOf(double Value, int Significant = 15);
// Rounds half away from zero, keeping Keep significant digits (none: zero).
void RoundDecimal(TDecimal& D, int Keep);
// Value rounded to Decimals places after the point.
TDecimal FixedDecimal(double Value, int Decimals);

// Text of D's integer part ("0" for none), with Separator between groups of
// three digits when Separator is not 0.
std::string IntegerDigits(const TDecimal& D, char Separator);
// Exactly Decimals digits after the point.
std::string FractionDigits(const TDecimal& D, int Decimals);
