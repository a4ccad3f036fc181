/*
 * Checks the conversions between numbers and text in both directions: formatting by picture,
 * shortest decimal text, hexadecimal, and reading integers and floating point numbers. Larger sets
 * of cases are tables of small structs, each fed to one parameterised test, so a new case is one
 * more row. The readers are tested through their three forms together: the Try form must leave its
 * output untouched on failure, the Def form must return the default, and the plain form must raise
 * EConvertError. A last test sends values through FloatToStr and back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "vcl/rtl/SysUtils.h"

namespace {

struct FloatPicture {
  const char* fmt;
  double value;
  const char* expected;
};

class FormatFloatTable : public ::testing::TestWithParam<FloatPicture> {};

TEST_P(FormatFloatTable, RendersThePicture) {
  const FloatPicture& c = GetParam();
  EXPECT_EQ(FormatFloat(c.fmt, c.value), c.expected) << c.fmt << " with " << c.value;
}

// Rounding goes by decimal digits, halves away from zero: -1.005 gives "-1.01" although the stored
// double is slightly nearer zero. A result that rounds to nothing loses its sign, so -0.001 gives
// "0.00". Rounding may add a digit: 999.6 becomes "1,000", and 9.96 in "0.0E+0" becomes "1.0E+1".
// Sections stand for positive, negative and zero; an empty one falls back to the first, so -2 with
// "0.00;;\"zero\"" gives "-2.00". Quoted text is copied, including a semicolon. With "0.00", 1e20
// is too large for the picture and comes out in general form.
INSTANTIATE_TEST_SUITE_P(
    Masks, FormatFloatTable,
    ::testing::Values(
        FloatPicture{"0.00", 25.0, "25.00"},
        FloatPicture{"0.00", -1.005, "-1.01"},
        FloatPicture{"0.00", 0.125, "0.13"},
        FloatPicture{"0.00", -0.001, "0.00"},
        FloatPicture{"0", 2.5, "3"},
        FloatPicture{"0", 1234.4, "1234"},
        FloatPicture{"#", 0.0, ""},
        FloatPicture{"#", 7.0, "7"},
        FloatPicture{"#.##", 0.5, ".5"},
        FloatPicture{"#.##", 3.0, "3"},
        FloatPicture{"0.##", 1.2, "1.2"},
        FloatPicture{"0.0#", 1.0, "1.0"},
        FloatPicture{"000", 7.0, "007"},
        FloatPicture{"00", 12345.0, "12345"},
        FloatPicture{"#,##0.0", 1234567.25, "1,234,567.3"},
        FloatPicture{"#,##0.0", 12.0, "12.0"},
        FloatPicture{"#,##0", -1000.0, "-1,000"},
        FloatPicture{"#,##0", 999.6, "1,000"},
        FloatPicture{"0.00E+00", 1234.5, "1.23E+03"},
        FloatPicture{"0.00E-00", 1234.5, "1.23E03"},
        FloatPicture{"0.00E-00", 0.00012345, "1.23E-04"},
        FloatPicture{"00.0e+0", 1234.5, "12.3e+2"},
        FloatPicture{"0.0E+00", 0.0, "0.0E+00"},
        FloatPicture{"0.0E+0", 9.96, "1.0E+1"},
        FloatPicture{"\"$\"#,##0.00", 1234.5, "$1,234.50"},
        FloatPicture{"0.0 'kg'", 2.25, "2.3 kg"},
        FloatPicture{"'a;b' 0", 5.0, "a;b 5"},
        FloatPicture{"0.0%", 12.3, "12.3%"},
        FloatPicture{"0.00;(0.00)", -3.5, "(3.50)"},
        FloatPicture{"0.00;(0.00)", 3.5, "3.50"},
        FloatPicture{"0.00;(0.00);\"zero\"", 0.0, "zero"},
        FloatPicture{"0.00;;\"zero\"", -2.0, "-2.00"},
        FloatPicture{"0.00;(0.00);", 0.0, "0.00"},
        FloatPicture{"", 1.5, "1.5"},
        FloatPicture{"0.00", 1e20, "1E20"}));

TEST(FormatFloat, UsesTheSettingsSeparators) {
  TFormatSettings settings;
  settings.DecimalSeparator = ',';
  settings.ThousandSeparator = '.';
  // The picture keeps its comma and point whatever the settings say; only the output uses the
  // changed separators.
  EXPECT_EQ(FormatFloat("#,##0.00", 1234567.891, settings), "1.234.567,89");
}

struct FloatText {
  double value;
  const char* expected;
};

class FloatToStrTable : public ::testing::TestWithParam<FloatText> {};

TEST_P(FloatToStrTable, ShortestWithFifteenDigits) {
  EXPECT_EQ(FloatToStr(GetParam().value), GetParam().expected);
}

// At most fifteen significant digits are kept, which turns 0.1 + 0.2 into "0.3". A number needing
// sixteen digits before the point switches to an exponent, so 123456789012345 stays plain and 1e15
// becomes "1E15". On the small side 0.0001 is still plain and 0.00001 is "1E-5". Negative zero
// loses its sign.
INSTANTIATE_TEST_SUITE_P(
    General, FloatToStrTable,
    ::testing::Values(FloatText{0.0, "0"}, FloatText{-0.0, "0"}, FloatText{1.0, "1"},
                      FloatText{-2.5, "-2.5"}, FloatText{0.1, "0.1"}, FloatText{0.1 + 0.2, "0.3"},
                      FloatText{1.0 / 3.0, "0.333333333333333"},
                      FloatText{123456789012345.0, "123456789012345"},
                      FloatText{1e15, "1E15"}, FloatText{1.5e-10, "1.5E-10"},
                      FloatText{0.0001, "0.0001"}, FloatText{0.00001, "1E-5"},
                      FloatText{std::numeric_limits<double>::infinity(), "INF"},
                      FloatText{-std::numeric_limits<double>::infinity(), "-INF"},
                      FloatText{std::nan(""), "NAN"}));

TEST(IntToStr, IntegersOfEveryWidth) {
  EXPECT_EQ(IntToStr(0), "0");
  // Written as a subtraction because 2147483648 does not fit an int, so the plain negative literal
  // would have a wider type and test another width.
  EXPECT_EQ(IntToStr(-2147483647 - 1), "-2147483648");
  EXPECT_EQ(IntToStr(INT64_C(9223372036854775807)), "9223372036854775807");
  EXPECT_EQ(IntToStr(std::size_t{42}), "42");
  EXPECT_EQ(IntToStr(UINT64_C(18446744073709551615)), "18446744073709551615");
  EXPECT_EQ(IntToStr(static_cast<short>(-5)), "-5");
}

// The digit count is a minimum: 255 at one digit is still "FF". Negative numbers show every bit of
// their own type, so -1 gives eight F's as an int and sixteen as a 64-bit integer.
TEST(IntToHex, UpperCaseAtLeastDigitsWide) {
  EXPECT_EQ(IntToHex(255, 4), "00FF");
  EXPECT_EQ(IntToHex(255, 1), "FF");
  EXPECT_EQ(IntToHex(0, 0), "0");
  EXPECT_EQ(IntToHex(-1, 2), "FFFFFFFF");
  EXPECT_EQ(IntToHex(INT64_C(-1), 2), "FFFFFFFFFFFFFFFF");
  EXPECT_EQ(IntToHex(static_cast<std::uint8_t>(10), 2), "0A");
}

struct IntText {
  const char* text;
  bool valid;
  int value;
};

class StrToIntTable : public ::testing::TestWithParam<IntText> {};

TEST_P(StrToIntTable, DecimalAndHexadecimal) {
  const IntText& c = GetParam();
  // A value that no row expects, so a failed conversion that writes to its output is noticed.
  int value = 12345;
  EXPECT_EQ(TryStrToInt(c.text, value), c.valid) << '"' << c.text << '"';
  if (c.valid) {
    EXPECT_EQ(value, c.value) << c.text;
    EXPECT_EQ(StrToInt(c.text), c.value);
  } else {
    EXPECT_EQ(value, 12345) << "untouched on failure";
    EXPECT_EQ(StrToIntDef(c.text, -7), -7);
    try {
      StrToInt(c.text);
      ADD_FAILURE() << "no exception for " << c.text;
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), "'" + std::string(c.text) + "' is not a valid integer value");
    }
  }
}

// Leading blanks are accepted but trailing ones are not. Decimal text must fit the signed range,
// so 2147483648 fails, while hexadecimal may fill all 32 bits: $FFFFFFFF is -1 and $100000000
// fails. A sign may stand before the prefix, as in -$10 for -16, but a sign or prefix without
// digits is refused.
INSTANTIATE_TEST_SUITE_P(
    Texts, StrToIntTable,
    ::testing::Values(IntText{"0", true, 0}, IntText{"42", true, 42}, IntText{"-42", true, -42},
                      IntText{"+7", true, 7}, IntText{"  12", true, 12},
                      IntText{"2147483647", true, 2147483647},
                      IntText{"-2147483648", true, -2147483647 - 1},
                      IntText{"$FF", true, 255}, IntText{"0x1f", true, 31}, IntText{"0X10", true, 16},
                      IntText{"-$10", true, -16}, IntText{"$FFFFFFFF", true, -1},
                      IntText{"$7fffffff", true, 2147483647},
                      IntText{"", false, 0}, IntText{" ", false, 0}, IntText{"12 ", false, 0},
                      IntText{"1.5", false, 0}, IntText{"abc", false, 0}, IntText{"-", false, 0},
                      IntText{"$", false, 0}, IntText{"0x", false, 0}, IntText{"$G1", false, 0},
                      IntText{"2147483648", false, 0}, IntText{"-2147483649", false, 0},
                      IntText{"$100000000", false, 0}, IntText{"99999999999999999999", false, 0}));

TEST(StrToInt64, CoversTheWholeRange) {
  EXPECT_EQ(StrToInt64("9223372036854775807"), INT64_C(9223372036854775807));
  EXPECT_EQ(StrToInt64("-9223372036854775808"), INT64_MIN);
  EXPECT_EQ(StrToInt64("$FFFFFFFFFFFFFFFF"), -1);
  // Eight F's fill only the lower half here, so the result is positive, unlike the -1 that
  // StrToInt gives for the same text.
  EXPECT_EQ(StrToInt64("$FFFFFFFF"), INT64_C(4294967295));
  EXPECT_THROW(StrToInt64("9223372036854775808"), EConvertError);
  EXPECT_EQ(StrToInt64Def("x", 5), 5);
}

TEST(StrToFloat, ReadsDecimalNumbers) {
  EXPECT_DOUBLE_EQ(StrToFloat("2.5"), 2.5);
  // Blanks are allowed on both sides here, unlike for integers.
  EXPECT_DOUBLE_EQ(StrToFloat(" -1.25e2 "), -125.0);
  EXPECT_DOUBLE_EQ(StrToFloat(".5"), 0.5);
  EXPECT_DOUBLE_EQ(StrToFloat("5."), 5.0);
  EXPECT_DOUBLE_EQ(StrToFloat("1E-3"), 0.001);
  // A number too small for a double is read as zero, whereas one too large, such as 1e999, is
  // rejected in the next test.
  EXPECT_DOUBLE_EQ(StrToFloat("1e-400"), 0.0);
  TFormatSettings comma;
  comma.DecimalSeparator = ',';
  EXPECT_DOUBLE_EQ(StrToFloat("3,75", comma), 3.75);
  // The chosen separator replaces the point; it is not accepted beside it.
  EXPECT_THROW(StrToFloat("3.75", comma), EConvertError);
}

TEST(StrToFloat, RejectsWhatIsNotADecimalNumber) {
  // Includes forms that the C library's strtod would take, such as 0x10, inf and nan. "1,5" fails
  // because the default separator is the point.
  for (const char* text : {"", ".", "e5", "1e", "1e+", "1,5", "0x10", "inf", "nan", "1.2.3", "--1",
                           "1e999", "12abc"}) {
    double value = 9;
    EXPECT_FALSE(TryStrToFloat(text, value)) << text;
    EXPECT_EQ(value, 9);
    EXPECT_DOUBLE_EQ(StrToFloatDef(text, -1.5), -1.5);
  }
  try {
    StrToFloat("abc");
    FAIL() << "no exception";
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "'abc' is not a valid floating point value");
  }
}

TEST(FloatText, RoundTripsThroughStrToFloat) {
  // Each value has no more than fifteen significant digits, which is all FloatToStr keeps. One
  // third would come back as 0.333333333333333, a different double.
  for (double v : {0.5, -3.25, 1234.5678, 1e-7, 6.02214076e23}) {
    EXPECT_DOUBLE_EQ(StrToFloat(FloatToStr(v)), v) << v;
  }
}

}  // namespace
