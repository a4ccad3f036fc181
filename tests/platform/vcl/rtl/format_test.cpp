/*
 * Drives Format with table rows and single cases, comparing the text it builds or the
 * EConvertError it raises. Rows that must succeed run through FormatTable and rows that must fail
 * through FormatErrors; both pass their stored vector as the argument list, while the plain tests
 * cover braced and variadic calls, the width and precision limit, custom settings and message
 * texts. The last test sends a format through CreateFmt, which puts the resulting text into an
 * exception object.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "vcl/rtl/SysUtils.h"

namespace {

struct FormatCase {
  const char* fmt;
  std::vector<TVarRec> args;
  const char* expected;
};

// Each row becomes its own test, so one wrong specifier does not hide the results of the others.
class FormatTable : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatTable, GivesTheFrameworkText) {
  const FormatCase& c = GetParam();
  EXPECT_EQ(Format(c.fmt, std::span<const TVarRec>(c.args)), c.expected) << "format: " << c.fmt;
}

// Rows that fix less obvious rules: halves round away from zero (0.125 gives 0.13), and a negative
// that rounds to zero loses its sign. A string precision counts bytes but does not split a UTF-8
// character, so a limit of 1 on a two-byte letter gives empty text. After an explicit index, plain
// specifiers continue from it: "%1:s %s %0:s" takes arguments 1, 2, 0. A star takes its width or
// precision from the argument before the value. Hex output of -1 has 8 or 16 digits, depending on
// the argument's integer size.
INSTANTIATE_TEST_SUITE_P(
    Specifiers, FormatTable,
    ::testing::Values(
        FormatCase{"%d items", {3}, "3 items"},
        FormatCase{"%d", {-42}, "-42"},
        FormatCase{"%5d|", {42}, "   42|"},
        FormatCase{"%-5d|", {42}, "42   |"},
        FormatCase{"%.4d", {-42}, "-0042"},
        FormatCase{"%d", {INT64_C(-9223372036854775807) - 1}, "-9223372036854775808"},
        FormatCase{"%d", {UINT64_C(18446744073709551615)}, "18446744073709551615"},
        FormatCase{"%u", {-1}, "4294967295"},
        FormatCase{"%u", {INT64_C(-1)}, "18446744073709551615"},
        FormatCase{"%x", {255}, "FF"},
        FormatCase{"%X", {-1}, "FFFFFFFF"},
        FormatCase{"%x", {INT64_C(-1)}, "FFFFFFFFFFFFFFFF"},
        FormatCase{"%.4x", {255}, "00FF"},
        FormatCase{"%f", {25.0}, "25.00"},
        FormatCase{"%f", {0.125}, "0.13"},
        FormatCase{"%f", {-0.125}, "-0.13"},
        FormatCase{"%f", {-0.001}, "0.00"},
        FormatCase{"%.0f", {2.5}, "3"},
        FormatCase{"%.3f", {1.0005}, "1.001"},
        FormatCase{"%8.1f|", {3.14159}, "     3.1|"},
        FormatCase{"%n", {1234567.891}, "1,234,567.89"},
        FormatCase{"%.0n", {999.5}, "1,000"},
        FormatCase{"%n", {-1234.5}, "-1,234.50"},
        FormatCase{"%m", {1234.5}, "$1,234.50"},
        FormatCase{"%m", {-1234.5}, "($1,234.50)"},
        FormatCase{"%.0m", {7.0}, "$7"},
        FormatCase{"%e", {1234.5}, "1.23450000000000E+003"},
        FormatCase{"%.3e", {-0.000123456}, "-1.23E-004"},
        FormatCase{"%.2e", {0.0}, "0.0E+000"},
        FormatCase{"%g", {1234.5}, "1234.5"},
        FormatCase{"%g", {0.1 + 0.2}, "0.3"},
        FormatCase{"%.3g", {1234.5}, "1.23E003"},
        FormatCase{"%g", {0.00001}, "1E-005"},
        FormatCase{"%f", {1.0 / 0.0}, "INF"},
        FormatCase{"%g", {-1.0 / 0.0}, "-INF"},
        FormatCase{"%s", {"text"}, "text"},
        FormatCase{"[%6s]", {"ab"}, "[    ab]"},
        FormatCase{"[%-6s]", {"ab"}, "[ab    ]"},
        FormatCase{"%.2s", {"abc"}, "ab"},
        FormatCase{"%.2s", {"\xC3\xA9t\xC3\xA9"}, "\xC3\xA9"},
        FormatCase{"%.1s", {"\xC3\xA9"}, ""},
        FormatCase{"%s", {'c'}, "c"},
        FormatCase{"%s", {std::string("std")}, "std"},
        FormatCase{"100%%", {}, "100%"},
        FormatCase{"%1:s %0:s", {"a", "b"}, "b a"},
        FormatCase{"%1:s %s %0:s", {"a", "b", "c"}, "b c a"},
        FormatCase{"%0:s-%0:s", {"x"}, "x-x"},
        FormatCase{"%*d|", {4, 7}, "   7|"},
        FormatCase{"%-*d|", {4, 7}, "7   |"},
        FormatCase{"%.*f", {1, 2.25}, "2.3"},
        FormatCase{"%*.*f|", {6, 1, 2.25}, "   2.3|"},
        FormatCase{"%p", {reinterpret_cast<const void*>(std::uintptr_t{0xBEEF})}, "000000000000BEEF"},
        FormatCase{"", {}, ""},
        FormatCase{"no specifiers", {1}, "no specifiers"}));

TEST(Format, ReadsNaturallyWithBracesOrPlainArguments) {
  EXPECT_EQ(Format("%d items", {3}), "3 items");
  EXPECT_EQ(Format("%s=%d", "a", 3), "a=3");
  EXPECT_EQ(Format("PngImage%d", {7}), "PngImage7");
  const std::string name = "n";
  EXPECT_EQ(Format("%s:%u:%s", name, 5u, std::string_view("v")), "n:5:v");
  // An unscoped enum must be accepted as an integer argument; Green has the value 1.
  enum Color { Red, Green };
  EXPECT_EQ(Format("%d", Green), "1");
}

// 65535 is the largest width and precision accepted, whether taken from an argument or written in
// the format. FormatErrors holds the matching rows with 65536, which must raise.
TEST(Format, WidthAndPrecisionUpToTheLimit) {
  EXPECT_EQ(Format("%*d", {65535, 1}).size(), 65535u);
  EXPECT_EQ(Format("%.65535d", {1}).size(), 65535u);
}

TEST(Format, UsesTheGivenSettings) {
  TFormatSettings german;
  german.DecimalSeparator = ',';
  german.ThousandSeparator = '.';
  german.CurrencyString = "EUR";
  german.CurrencyFormat = 3;
  // With this value a negative amount is laid out as sign, number, blank, symbol, as the "%m" line
  // below shows.
  german.NegCurrFormat = 8;
  const TVarRec value[] = {-1234.5};
  EXPECT_EQ(Format("%n", value, german), "-1.234,50");
  EXPECT_EQ(Format("%m", value, german), "-1.234,50 EUR");
  // "%f" takes the decimal separator from the settings but does not group thousands, unlike "%n".
  EXPECT_EQ(Format("%f", value, german), "-1234,50");
}

// Both messages quote the complete format string, not just the failing specifier, and differ by
// cause: an argument of the wrong type, or too few arguments.
TEST(Format, TheExceptionNamesTheWholeFormat) {
  try {
    Format("%d apples", {"three"});
    FAIL() << "no exception";
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "Format '%d apples' invalid or incompatible with argument");
  }
  try {
    Format("%s and %s", {"one"});
    FAIL() << "no exception";
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "No argument for format '%s and %s'");
  }
}

struct BadFormat {
  const char* fmt;
  std::vector<TVarRec> args;
};

class FormatErrors : public ::testing::TestWithParam<BadFormat> {};

TEST_P(FormatErrors, RaiseConvertError) {
  const BadFormat& c = GetParam();
  EXPECT_THROW(Format(c.fmt, std::span<const TVarRec>(c.args)), EConvertError) << c.fmt;
}

// Arguments are not converted between kinds: an integer is refused for "%f", a float for "%d", and
// a character for "%d" although "%s" takes one. The other rows cover an unknown type letter, a
// format that ends inside a specifier, an index past the last argument, and widths that are too
// large or not numbers.
INSTANTIATE_TEST_SUITE_P(
    Mismatches, FormatErrors,
    ::testing::Values(BadFormat{"%d", {1.5}}, BadFormat{"%f", {1}}, BadFormat{"%s", {1}},
                      BadFormat{"%x", {"a"}}, BadFormat{"%p", {1}}, BadFormat{"%e", {'c'}},
                      BadFormat{"%d", {'c'}}, BadFormat{"%*d", {"w", 1}}, BadFormat{"%q", {1}},
                      BadFormat{"%", {1}}, BadFormat{"%5", {1}}, BadFormat{"%d %d", {1}},
                      BadFormat{"%3:d", {1, 2}}, BadFormat{"%d", {}},
                      BadFormat{"%99999999999d", {1}}, BadFormat{"%*d", {65536, 1}}, BadFormat{"%.65536d", {1}}));

// CreateFmt must return the class it is called on. If it gave back a plain Exception, the throw
// would slip past the EListError handler.
TEST(ExceptionCreateFmt, MakesTheNamedClassWithAFormattedMessage) {
  try {
    throw EListError::CreateFmt("List index out of bounds (%d)", {5});
  } catch (const EListError& e) {
    EXPECT_EQ(e.Message(), "List index out of bounds (5)");
    EXPECT_STREQ(e.ClassName(), "EListError");
  }
  const Exception base = Exception::CreateFmt("%s!", {"x"});
  EXPECT_EQ(base.Message(), "x!");
}

}  // namespace
