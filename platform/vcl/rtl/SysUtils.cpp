/*
 * Implements the run-time library's text conversions: numbers to and from text, Format and picture
 * formats, string functions for UTF-8 text, file-name parts and a few system queries. Formatting a
 * finite double goes in two steps: it becomes a TDecimal of rounded digits and an exponent, then
 * the layout code places sign, separators and digits. String functions such as Pos and Copy count
 * positions in bytes from 1. Functions without a settings argument read the global FormatSettings
 * at the time of the call. The Try functions report failure by their result, and the raising and
 * defaulting conversions build on them.
 */
#include "vcl/rtl/SysUtils.h"
#include "vcl/rtl/SysConst.h"

#include <locale.h>
#include <sys/stat.h>
#include <wctype.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "vcl/rtl/FloatText.h"
#include "winapi/base/Version.h"

TFormatSettings FormatSettings;

// ---- System locale and version ---------------------------------------------

namespace {

// Primary languages written right to left: Arabic, Hebrew, Urdu, Persian.
bool IsMiddleEastLanguage(int Primary) {
  return Primary == 0x01 || Primary == 0x0D || Primary == 0x20 || Primary == 0x29;
}
// Chinese, Japanese, Korean.
bool IsFarEastLanguage(int Primary) { return Primary == 0x04 || Primary == 0x11 || Primary == 0x12; }

TSysLocale ReadSysLocale() {
  TSysLocale L;
  L.DefaultLCID = GetUserDefaultLCID();
  // A locale identifier holds the primary language in its low 10 bits and the sublanguage in the
  // next 6: 0x0409 gives 0x09 and 1.
  L.PriLangID = static_cast<int>(L.DefaultLCID & 0x3FF);
  L.SubLangID = static_cast<int>((L.DefaultLCID >> 10) & 0x3F);
  L.FarEast = IsFarEastLanguage(L.PriLangID);
  L.MiddleEast = IsMiddleEastLanguage(L.PriLangID);
  return L;
}

OSVERSIONINFOA ReadVersion() {
  OSVERSIONINFOA Info;
  GetVersionExA(&Info);
  return Info;
}
// Defined ahead of the Win32 variables below: within one source file such objects are initialised
// in order of definition, so this must come first for them to copy filled-in values.
const OSVERSIONINFOA kVersion = ReadVersion();

}  // namespace

TSysLocale SysLocale = ReadSysLocale();
int Win32Platform = static_cast<int>(kVersion.dwPlatformId);
int Win32MajorVersion = static_cast<int>(kVersion.dwMajorVersion);
int Win32MinorVersion = static_cast<int>(kVersion.dwMinorVersion);
int Win32BuildNumber = static_cast<int>(kVersion.dwBuildNumber);
std::string Win32CSDVersion = kVersion.szCSDVersion;

bool CheckWin32Version(int AMajor, int AMinor) {
  return Win32MajorVersion > AMajor || (Win32MajorVersion == AMajor && Win32MinorVersion >= AMinor);
}

// ---- TVarRec ---------------------------------------------------------------

std::int64_t TVarRec::AsInt64() const {
  if (kind_ == Kind::UInt64) return static_cast<std::int64_t>(std::get<std::uint64_t>(value_));
  return std::get<std::int64_t>(value_);
}

// An Integer is cut to 32 bits before widening, so -1 becomes 4294967295 and prints as FFFFFFFF
// under %x; a signed value of another kind keeps all 64 bits.
std::uint64_t TVarRec::AsUInt64() const {
  switch (kind_) {
    case Kind::Integer: return static_cast<std::uint32_t>(std::get<std::int64_t>(value_));
    case Kind::UInt64: return std::get<std::uint64_t>(value_);
    default: return static_cast<std::uint64_t>(std::get<std::int64_t>(value_));
  }
}

// ---- Errors ----------------------------------------------------------------

void OutOfMemoryError() { throw EOutOfMemory(SOutOfMemory); }

std::string SysErrorMessage(int ErrorCode) {
  char buffer[256];
  // GNU strerror_r returns the text, which may or may not be in buffer.
  return strerror_r(ErrorCode, buffer, sizeof buffer);
}

// ---- Floating point to text ------------------------------------------------

namespace {

// "INF", "-INF" or "NAN", or empty for a finite value.
std::string NonFiniteText(double Value) {
  if (std::isnan(Value)) return "NAN";
  if (std::isinf(Value)) return Value < 0 ? "-INF" : "INF";
  return {};
}

std::string ExponentText(int Exponent, bool AlwaysSign, int MinDigits) {
  std::string result;
  if (Exponent < 0) result += '-';
  else if (AlwaysSign) result += '+';
  std::string digits = std::to_string(std::abs(Exponent));
  if (static_cast<int>(digits.size()) < MinDigits) digits.insert(0, MinDigits - digits.size(), '0');
  return result + digits;
}

// Fixed notation: [-]int[.frac], the sign only when a non-zero digit shows.
std::string FixedText(double Value, int Decimals, char Thousands, const TFormatSettings& Settings) {
  const TDecimal d = FixedDecimal(Value, Decimals);
  std::string result = d.negative && !d.IsZero() ? "-" : "";
  result += IntegerDigits(d, Thousands);
  if (Decimals > 0) {
    result += Settings.DecimalSeparator;
    result += FractionDigits(d, Decimals);
  }
  return result;
}

// Scientific notation with Precision significant digits, all shown:
// [-]d.dddE+ddd.
std::string ExponentNotation(double Value, int Precision, int MinExponentDigits,
                             const TFormatSettings& Settings) {
  TDecimal d = DecimalOf(Value, std::min(Precision, 15) > 0 ? std::min(Precision, 15) : 1);
  RoundDecimal(d, Precision);
  std::string result = d.negative && !d.IsZero() ? "-" : "";
  result += d.IsZero() ? '0' : d.DigitAt(0);
  if (Precision > 1) {
    result += Settings.DecimalSeparator;
    for (int i = 1; i < Precision; ++i) result += d.IsZero() ? '0' : d.DigitAt(i);
  }
  result += 'E';
  // TDecimal counts its exponent as the number of digits before the point, one more than
  // scientific notation does: 1234.5 has 4 there and is written 1.2345E+003 with five digits. Zero
  // has no leading digit to count from and gets 0.
  result += ExponentText(d.IsZero() ? 0 : d.exponent - 1, true, MinExponentDigits);
  return result;
}

// The shortest of fixed and scientific notation with at most Precision
// significant digits; scientific when the value needs more than Precision
// digits before the point or is below 0.0001.
std::string GeneralText(double Value, int Precision, int MinExponentDigits,
                        const TFormatSettings& Settings) {
  const std::string special = NonFiniteText(Value);
  if (!special.empty()) return special;
  const TDecimal d = DecimalOf(Value, std::clamp(Precision, 1, 15));
  if (d.IsZero()) return "0";
  std::string result = d.negative ? "-" : "";
  const int count = static_cast<int>(d.digits.size());
  // Both limits apply to the count of digits before the point. With Precision 15, 1e15 has 16 and
  // becomes 1E15; 0.0001 has -3 and stays fixed; 0.00001 has -4 and becomes 1E-5 when no exponent
  // padding is asked for.
  if (d.exponent > Precision || d.exponent < -3) {
    result += d.digits[0];
    if (count > 1) {
      result += Settings.DecimalSeparator;
      result.append(d.digits, 1);
    }
    result += 'E';
    result += ExponentText(d.exponent - 1, false, MinExponentDigits);
    return result;
  }
  if (d.exponent <= 0) {
    result += '0';
    result += Settings.DecimalSeparator;
    // These are the zeros between the point and the first digit: 0.05 has the digit 5 and exponent
    // -1, so one zero goes in.
    result.append(-d.exponent, '0');
    result += d.digits;
    return result;
  }
  for (int i = 0; i < d.exponent; ++i) result += d.DigitAt(i);
  if (count > d.exponent) {
    result += Settings.DecimalSeparator;
    result.append(d.digits, d.exponent);
  }
  return result;
}

// The patterns are templates in which $ stands for the currency string and 1 for the number; other
// characters are copied. Under NegCurrFormat 0, -1234.5 with two decimals and a comma for
// thousands becomes ($1,234.50) when the currency string is $. The number is built without a sign,
// as the pattern supplies it.
std::string CurrencyText(double Value, int Decimals, const TFormatSettings& Settings) {
  static const char* const kPositive[] = {"$1", "1$", "$ 1", "1 $"};
  static const char* const kNegative[] = {"($1)", "-$1",  "$-1",  "$1-",  "(1$)",  "-1$",
                                          "1-$",  "1$-",  "-1 $", "-$ 1", "1 $-",  "$ 1-",
                                          "$ -1", "1- $", "($ 1)", "(1 $)"};
  const TDecimal d = FixedDecimal(Value, Decimals);
  std::string number = IntegerDigits(d, Settings.ThousandSeparator);
  if (Decimals > 0) number += Settings.DecimalSeparator + FractionDigits(d, Decimals);
  // An amount that rounds to zero takes the positive pattern, so no ($0.00) appears.
  const bool negative = d.negative && !d.IsZero();
  const char* pattern = negative ? kNegative[std::clamp(Settings.NegCurrFormat, 0, 15)]
                                 : kPositive[std::clamp(Settings.CurrencyFormat, 0, 3)];
  std::string result;
  for (const char* p = pattern; *p; ++p) {
    if (*p == '$') result += Settings.CurrencyString;
    else if (*p == '1') result += number;
    else result += *p;
  }
  return result;
}

}  // namespace

// 15 significant digits are as many as a double holds reliably for any decimal number in its
// range; the 0 leaves exponents unpadded.
std::string FloatToStr(double Value, const TFormatSettings& Settings) {
  return GeneralText(Value, 15, 0, Settings);
}

std::string FloatToStr(double Value) { return FloatToStr(Value, FormatSettings); }

// ---- Format ----------------------------------------------------------------

namespace {

// Widths and precisions beyond this are treated as a bad format rather than
// an attempt to allocate gigabytes of padding.
constexpr int kMaxFormatWidth = 65535;

// Cuts S to at most Max bytes without splitting a UTF-8 sequence.
std::string_view Utf8Prefix(std::string_view S, int Max) {
  if (static_cast<int>(S.size()) <= Max) return S;
  // S[cut] is the first byte left out. While it is a continuation byte (10xxxxxx) the cut lies
  // inside a character and moves back: for the letter a followed by the two bytes C3 A9 and Max 2,
  // it goes from 2 to 1 and leaves just a.
  std::size_t cut = static_cast<std::size_t>(Max);
  while (cut > 0 && (static_cast<unsigned char>(S[cut]) & 0xC0) == 0x80) --cut;
  return S.substr(0, cut);
}

std::string HexDigits(std::uint64_t Value) {
  char buffer[20];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, Value, 16);
  std::string result(buffer, end);
  for (char& c : result) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return result;
}

// Expands one format string. Run copies plain text and hands each specifier to Specifier, which
// reads index, width and precision, calls Convert for the text and pads it. Arguments are taken
// through the shared argIndex_, so the order of reading decides which argument goes where. The
// object keeps views and a reference to its inputs and must not outlive them.
class FormatWriter {
public:
  FormatWriter(std::string_view fmt, std::span<const TVarRec> args, const TFormatSettings& settings)
      : fmt_(fmt), args_(args), settings_(settings) {}

  std::string Run() {
    std::string out;
    std::size_t i = 0;
    while (i < fmt_.size()) {
      const std::size_t percent = fmt_.find('%', i);
      if (percent == std::string_view::npos) {
        out.append(fmt_, i);
        break;
      }
      out.append(fmt_, i, percent - i);
      i = percent + 1;
      if (i < fmt_.size() && fmt_[i] == '%') {
        out += '%';
        ++i;
        continue;
      }
      i = Specifier(i, out);
    }
    return out;
  }

private:
  [[noreturn]] void Invalid() const {
    throw EConvertError::CreateFmt(SInvalidFormat, {std::string(fmt_)});
  }
  [[noreturn]] void Missing() const {
    throw EConvertError::CreateFmt(SArgumentMissing, {std::string(fmt_)});
  }

  // An explicit index moves argIndex_ for good, so %1:s followed by %s takes arguments 1 and 2.
  // The test for a negative index catches a -1 that came from an index given as *.
  const TVarRec& NextArg() {
    if (argIndex_ < 0 || argIndex_ >= static_cast<int>(args_.size())) Missing();
    return args_[argIndex_++];
  }

  // Reads digits or "*" at i; returns false when neither is there.
  bool Number(std::size_t& i, int& value) {
    if (i < fmt_.size() && fmt_[i] == '*') {
      ++i;
      const TVarRec& arg = NextArg();
      if (!arg.IsInteger()) Invalid();
      const std::int64_t v = arg.AsInt64();
      if (v > kMaxFormatWidth) Invalid();
      // Negative values all become -1, which means no precision where a precision is read and no
      // padding where a width is read.
      value = static_cast<int>(std::max<std::int64_t>(v, -1));
      return true;
    }
    if (i >= fmt_.size() || fmt_[i] < '0' || fmt_[i] > '9') return false;
    std::int64_t v = 0;
    while (i < fmt_.size() && fmt_[i] >= '0' && fmt_[i] <= '9') {
      v = v * 10 + (fmt_[i++] - '0');
      // Checked at every digit, so v stays small and a long row of digits cannot overflow it.
      if (v > kMaxFormatWidth) Invalid();
    }
    value = static_cast<int>(v);
    return true;
  }

  // Parses one specifier starting after its '%' and appends its text;
  // returns the index after it.
  std::size_t Specifier(std::size_t i, std::string& out) {
    // The parts come in the order index and colon, minus, width, point and precision, type letter.
    // In %0:-8.3s the 0 is the index, 8 the width, and at most 3 bytes of the string are kept,
    // padded on the right to 8.
    bool left = false;
    int width = 0;
    int precision = -1;
    if (i < fmt_.size() && fmt_[i] == '-') {
      left = true;
      ++i;
    }
    int number = 0;
    if (Number(i, number)) {
      // The first number is an index if a colon follows, otherwise it is the width. After a
      // leading minus it can only be a width.
      if (!left && i < fmt_.size() && fmt_[i] == ':') {
        argIndex_ = number;
        ++i;
        if (i < fmt_.size() && fmt_[i] == '-') {
          left = true;
          ++i;
        }
        Number(i, width);
      } else {
        width = number;
      }
    }
    if (i < fmt_.size() && fmt_[i] == '.') {
      ++i;
      // A point with no number after it means precision 0, unlike no point at all, which leaves -1
      // for the type's default.
      if (!Number(i, precision)) precision = 0;
    }
    if (i >= fmt_.size()) Invalid();
    const char type = static_cast<char>(std::toupper(static_cast<unsigned char>(fmt_[i++])));
    std::string text = Convert(type, precision);
    if (width > static_cast<int>(text.size())) {
      const std::size_t pad = width - text.size();
      if (left) text.append(pad, ' ');
      else text.insert(0, pad, ' ');
    }
    out += text;
    return i;
  }

  std::string Convert(char type, int precision) {
    switch (type) {
      case 'D': {
        const TVarRec& arg = IntegerArg();
        // Goes through the unsigned form for UInt64, because AsInt64 would turn values from 2^63
        // up into negative ones.
        std::string digits = arg.kind() == TVarRec::Kind::UInt64 ? UIntToStr(arg.AsUInt64())
                                                                 : IntToStr(arg.AsInt64());
        const bool negative = !digits.empty() && digits[0] == '-';
        // The sign is taken off so that the zeros go behind it: -5 with precision 3 gives -005.
        if (negative) digits.erase(0, 1);
        ZeroPad(digits, precision);
        return negative ? "-" + digits : digits;
      }
      case 'U': {
        std::string digits = UIntToStr(IntegerArg().AsUInt64());
        ZeroPad(digits, precision);
        return digits;
      }
      case 'X': {
        std::string digits = HexDigits(IntegerArg().AsUInt64());
        ZeroPad(digits, precision);
        return digits;
      }
      case 'E': {
        const double v = FloatArg();
        if (const std::string s = NonFiniteText(v); !s.empty()) return s;
        // Precision counts all the digits shown, not those after the point: 3 turns 1234.5 into
        // 1.23E+003.
        return ExponentNotation(v, precision < 0 ? 15 : std::clamp(precision, 1, 17), 3, settings_);
      }
      case 'F':
      case 'N': {
        const double v = FloatArg();
        if (const std::string s = NonFiniteText(v); !s.empty()) return s;
        // For F and N precision counts digits after the point, with 2 as the default; only N
        // groups the integer part.
        return FixedText(v, precision < 0 ? 2 : precision,
                         type == 'N' ? settings_.ThousandSeparator : '\0', settings_);
      }
      case 'G': {
        const double v = FloatArg();
        return GeneralText(v, precision < 0 ? 15 : std::clamp(precision, 1, 15), 3, settings_);
      }
      case 'M': {
        const double v = FloatArg();
        if (const std::string s = NonFiniteText(v); !s.empty()) return s;
        return CurrencyText(v, precision < 0 ? settings_.CurrencyDecimals : precision, settings_);
      }
      case 'P': {
        const TVarRec& arg = NextArg();
        if (arg.kind() != TVarRec::Kind::Pointer) Invalid();
        std::string digits = HexDigits(reinterpret_cast<std::uintptr_t>(arg.AsPointer()));
        ZeroPad(digits, static_cast<int>(sizeof(void*) * 2));
        return digits;
      }
      case 'S': {
        const TVarRec& arg = NextArg();
        std::string text;
        if (arg.kind() == TVarRec::Kind::String) text = arg.AsString();
        else if (arg.kind() == TVarRec::Kind::Char) text = std::string(1, arg.AsChar());
        else Invalid();
        if (precision >= 0) return std::string(Utf8Prefix(text, precision));
        return text;
      }
      default: Invalid();
    }
  }

  const TVarRec& IntegerArg() {
    const TVarRec& arg = NextArg();
    if (!arg.IsInteger()) Invalid();
    return arg;
  }

  double FloatArg() {
    const TVarRec& arg = NextArg();
    // Integers are not converted: an integer argument for a floating-point type raises
    // EConvertError.
    if (arg.kind() != TVarRec::Kind::Double) Invalid();
    return arg.AsDouble();
  }

  static void ZeroPad(std::string& digits, int precision) {
    if (precision > static_cast<int>(digits.size())) digits.insert(0, precision - digits.size(), '0');
  }

  std::string_view fmt_;
  std::span<const TVarRec> args_;
  const TFormatSettings& settings_;
  int argIndex_ = 0;
};

}  // namespace

std::string Format(std::string_view Fmt, std::span<const TVarRec> Args,
                   const TFormatSettings& Settings) {
  return FormatWriter(Fmt, Args, Settings).Run();
}

std::string Format(std::string_view Fmt, std::span<const TVarRec> Args) {
  return Format(Fmt, Args, FormatSettings);
}

// ---- FormatFloat -----------------------------------------------------------

namespace {

// One section of a picture format, parsed.
struct Picture {
  // Tokens keep the order of the picture, while the counts describe it as a whole. RenderPicture
  // needs the counts first, to know how many digits to produce, and then walks the tokens to place
  // them.
  enum class Part { IntDigit, Point, FracDigit, Exponent, Literal };
  struct Token {
    Part part;
    std::string text;  // Literal text, or "E+"/"e-"... for an exponent
  };
  std::vector<Token> tokens;
  int intCount = 0;        // digit placeholders before the point
  int minInt = 0;          // of them, from the first '0' on
  int fracCount = 0;       // digit placeholders after the point
  int minFrac = 0;         // up to the last '0' after the point
  bool thousands = false;  // a ',' among the integer placeholders
  bool scientific = false;
  int exponentDigits = 0;
};

// In #,##0.00 the first 0 comes after three # signs, so firstZero is 3, intCount 4 and minInt 1:
// at least one integer digit shows. Both places after the point are 0, so fracCount and minFrac
// are 2.
Picture ParsePicture(std::string_view s) {
  Picture p;
  bool afterPoint = false;
  int firstZero = -1;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if ((c == '0' || c == '#') && !p.scientific) {
      if (afterPoint) {
        ++p.fracCount;
        // Overwritten at each 0, so it ends at the last one; 0.0#0 keeps three places.
        if (c == '0') p.minFrac = p.fracCount;
        p.tokens.push_back({Picture::Part::FracDigit, {}});
      } else {
        if (c == '0' && firstZero < 0) firstZero = p.intCount;
        ++p.intCount;
        p.tokens.push_back({Picture::Part::IntDigit, {}});
      }
    } else if (c == '.' && !afterPoint && !p.scientific) {
      afterPoint = true;
      p.tokens.push_back({Picture::Part::Point, {}});
    } else if (c == ',' && !afterPoint && !p.scientific) {
      p.thousands = true;
    } else if ((c == 'E' || c == 'e') && !p.scientific && i + 1 < s.size() &&
               (s[i + 1] == '+' || s[i + 1] == '-')) {
      p.scientific = true;
      p.tokens.push_back({Picture::Part::Exponent, std::string(s.substr(i, 2))});
      i += 2;
      while (i < s.size() && s[i] == '0') {
        if (p.exponentDigits < 4) ++p.exponentDigits;
        ++i;
      }
      // Steps back one character because the loop's own ++i follows.
      --i;
    } else if (c == '"' || c == '\'') {
      const std::size_t close = s.find(c, i + 1);
      const std::size_t end = close == std::string_view::npos ? s.size() : close;
      p.tokens.push_back({Picture::Part::Literal, std::string(s.substr(i + 1, end - i - 1))});
      i = end;
    } else {
      p.tokens.push_back({Picture::Part::Literal, std::string(1, c)});
    }
  }
  p.minInt = firstZero < 0 ? 0 : p.intCount - firstZero;
  return p;
}

// Splits at ';' outside quotes; at most three sections count.
std::vector<std::string_view> Sections(std::string_view s) {
  std::vector<std::string_view> result;
  std::size_t start = 0;
  // Remembers which quote opened the text, so the other kind inside it is plain: in "it's;" the
  // semicolon does not split.
  char quote = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (quote) {
      if (s[i] == quote) quote = 0;
    } else if (s[i] == '"' || s[i] == '\'') {
      quote = s[i];
    } else if (s[i] == ';') {
      result.push_back(s.substr(start, i - start));
      start = i + 1;
    }
  }
  // The remainder is pushed even when empty, so the result has at least one section and index 0 is
  // valid.
  result.push_back(s.substr(start));
  if (result.size() > 3) result.resize(3);
  return result;
}

std::string RenderPicture(const Picture& p, double magnitude, bool minus,
                          const TFormatSettings& settings) {
  std::string intDigits;
  std::string frac;
  int exponent = 0;
  if (p.scientific) {
    const int precision = std::clamp(p.intCount + p.fracCount, 1, 15);
    TDecimal d = DecimalOf(magnitude, 15);
    RoundDecimal(d, precision);
    // Taken after rounding, which can carry into a new leading digit. The exponent is lowered by
    // intCount because that many digits stand before the point: 12345 in 00.0E+0 gives 12.3 and
    // exponent 5 - 2 = 3, written 12.3E+3.
    exponent = d.IsZero() ? 0 : d.exponent - p.intCount;
    for (int k = 0; k < p.intCount; ++k) intDigits += d.IsZero() ? '0' : d.DigitAt(k);
    for (int j = 0; j < p.fracCount; ++j) frac += d.IsZero() ? '0' : d.DigitAt(p.intCount + j);
    minus = minus && !d.IsZero();
  } else {
    const TDecimal d = FixedDecimal(magnitude, p.fracCount);
    // Below 1 there are no integer digits at all; only 0 placeholders bring any back, so 0.5 shows
    // as .5 in #.## and as 0.5 in 0.##.
    if (!d.IsZero() && d.exponent > 0) intDigits = IntegerDigits(d, '\0');
    frac = FractionDigits(d, p.fracCount);
    minus = minus && !d.IsZero();
  }
  if (static_cast<int>(intDigits.size()) < p.minInt)
    intDigits.insert(0, p.minInt - intDigits.size(), '0');
  while (static_cast<int>(frac.size()) > p.minFrac && frac.back() == '0') frac.pop_back();

  const int n = static_cast<int>(intDigits.size());
  const bool group = p.thousands && !p.scientific;
  std::string out = minus ? "-" : "";
  auto emitDigit = [&](int index) {
    // A separator goes before a digit when the number of digits from it to the end is a multiple
    // of three: in 1234567 before index 1 and index 4, giving 1,234,567.
    if (group && index > 0 && (n - index) % 3 == 0) out += settings.ThousandSeparator;
    out += intDigits[index];
  };
  int placeholder = 0;
  int fracIndex = 0;
  for (const Picture::Token& t : p.tokens) {
    switch (t.part) {
      case Picture::Part::IntDigit: {
        // Right-aligned: the first placeholder also takes every digit that
        // has no placeholder of its own.
        const int index = n - p.intCount + placeholder;
        // With 7 digits and the 4 placeholders of #,##0 the first index is 3, so digits 0 to 3
        // come out at once and 4, 5 and 6 follow. With 2 digits the index starts at -2, and the
        // first two placeholders print nothing.
        if (placeholder == 0)
          for (int i = 0; i <= index && i < n; ++i) emitDigit(i);
        else if (index >= 0)
          emitDigit(index);
        ++placeholder;
        break;
      }
      case Picture::Part::Point:
        // Without integer placeholders, as in .00, the integer digits would have no token to print
        // them, so they go out here: 12.5 gives 12.50.
        if (p.intCount == 0)
          for (int i = 0; i < n; ++i) emitDigit(i);
        // When all optional places were trimmed the separator goes too: 3 in 0.## is just 3.
        if (!frac.empty()) out += settings.DecimalSeparator;
        break;
      case Picture::Part::FracDigit:
        if (fracIndex < static_cast<int>(frac.size())) out += frac[fracIndex];
        ++fracIndex;
        break;
      case Picture::Part::Exponent:
        out += t.text[0];
        out += ExponentText(exponent, t.text[1] == '+', p.exponentDigits);
        break;
      case Picture::Part::Literal:
        out += t.text;
        break;
    }
  }
  return out;
}

}  // namespace

std::string FormatFloat(std::string_view Fmt, double Value, const TFormatSettings& Settings) {
  // Beyond what a picture can show digit by digit the general form is used,
  // as the framework does.
  if (Fmt.empty() || !std::isfinite(Value) || std::fabs(Value) >= 1e18)
    return FloatToStr(Value, Settings);
  const std::vector<std::string_view> sections = Sections(Fmt);
  // In 0.00;(0.00) the value -1234.5 picks the second section and gives (1234.50). A missing or
  // empty section falls back to the first, where the minus is added.
  std::size_t chosen = 0;
  if (Value == 0 && sections.size() > 2 && !sections[2].empty()) chosen = 2;
  else if (Value < 0 && sections.size() > 1 && !sections[1].empty()) chosen = 1;
  // The negative section carries its own sign; the others get a minus.
  const bool minus = Value < 0 && chosen == 0;
  return RenderPicture(ParsePicture(sections[chosen]), std::fabs(Value), minus, Settings);
}

std::string FormatFloat(std::string_view Fmt, double Value) {
  return FormatFloat(Fmt, Value, FormatSettings);
}

// ---- Integers --------------------------------------------------------------

std::string IntToStr(std::int64_t Value) {
  // The longest value, -9223372036854775808, has 20 characters, so the buffer is always enough and
  // ec needs no check.
  char buffer[24];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, Value);
  return std::string(buffer, end);
}

std::string UIntToStr(std::uint64_t Value) {
  char buffer[24];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, Value);
  return std::string(buffer, end);
}

// Digits is a minimum and never cuts: 15 with 4 gives 000F. Requests above 64 are not padded at
// all.
std::string IntToHex(std::uint64_t Bits, int Digits) {
  std::string digits = HexDigits(Bits);
  if (Digits > static_cast<int>(digits.size()) && Digits <= 64)
    digits.insert(0, Digits - digits.size(), '0');
  return digits;
}

namespace {

// Parses S into a signed integer of Bits (32 or 64) bits.
bool ParseInteger(const std::string& S, int Bits, std::int64_t& Value) {
  // Accepts leading spaces, a sign, then $, x or 0x for hexadecimal. Once the digits begin, a
  // character that is not one, a trailing space included, makes it fail. Value is written only on
  // success.
  std::size_t i = 0;
  const std::size_t n = S.size();
  while (i < n && S[i] == ' ') ++i;
  bool negative = false;
  if (i < n && (S[i] == '-' || S[i] == '+')) negative = S[i++] == '-';
  bool hex = false;
  if (i < n && (S[i] == '$' || S[i] == 'x' || S[i] == 'X')) {
    hex = true;
    ++i;
  } else if (i + 1 < n && S[i] == '0' && (S[i + 1] == 'x' || S[i + 1] == 'X')) {
    hex = true;
    i += 2;
  }
  if (i >= n) return false;
  // Decimal text must fit the signed type, with one more allowed below zero: for 32 bits
  // 2147483647, or 2147483648 after a minus. Hexadecimal text may fill all bits. Its 64-bit limit
  // is written separately because shifting by 64 is undefined.
  const std::uint64_t limit =
      hex ? (Bits == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << Bits) - 1)
          : (std::uint64_t{1} << (Bits - 1)) - (negative ? 0 : 1);
  std::uint64_t magnitude = 0;
  const unsigned base = hex ? 16 : 10;
  for (; i < n; ++i) {
    const char c = S[i];
    unsigned digit;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (hex && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else if (hex && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    else return false;
    // Tested before multiplying so that nothing overflows: with limit 2147483647 and 214748364
    // read so far, a 7 gives a bound of 214748364 and passes, an 8 gives 214748363 and fails.
    if (magnitude > (limit - digit) / base) return false;
    magnitude = magnitude * base + digit;
  }
  std::int64_t result;
  // A full 32-bit pattern is read as signed, so $FFFFFFFF is -1.
  if (hex && Bits == 32) result = static_cast<std::int32_t>(static_cast<std::uint32_t>(magnitude));
  else result = static_cast<std::int64_t>(magnitude);
  // Negating the most negative value wraps to itself, which is what it is.
  Value = negative ? static_cast<std::int64_t>(0 - static_cast<std::uint64_t>(result)) : result;
  // The negation was done in 64 bits and can leave the 32-bit range: -$80000000 becomes 2147483648
  // and is brought back to -2147483648.
  if (Bits == 32 && hex) Value = static_cast<std::int32_t>(static_cast<std::uint32_t>(Value));
  return true;
}

[[noreturn]] void InvalidInteger(const std::string& S) {
  throw EConvertError::CreateFmt(SInvalidInteger, {S});
}

}  // namespace

bool TryStrToInt(const std::string& S, int& Value) {
  std::int64_t v = 0;
  if (!ParseInteger(S, 32, v)) return false;
  Value = static_cast<int>(v);
  return true;
}

int StrToInt(const std::string& S) {
  int v = 0;
  if (!TryStrToInt(S, v)) InvalidInteger(S);
  return v;
}

int StrToIntDef(const std::string& S, int Default) {
  int v = 0;
  return TryStrToInt(S, v) ? v : Default;
}

bool TryStrToInt64(const std::string& S, std::int64_t& Value) { return ParseInteger(S, 64, Value); }

std::int64_t StrToInt64(const std::string& S) {
  std::int64_t v = 0;
  if (!TryStrToInt64(S, v)) InvalidInteger(S);
  return v;
}

std::int64_t StrToInt64Def(const std::string& S, std::int64_t Default) {
  std::int64_t v = 0;
  return TryStrToInt64(S, v) ? v : Default;
}

// ---- Text to floating point ------------------------------------------------

bool TryStrToFloat(const std::string& S, double& Value, const TFormatSettings& Settings) {
  std::size_t i = 0;
  std::size_t n = S.size();
  while (i < n && static_cast<unsigned char>(S[i]) <= ' ') ++i;
  while (n > i && static_cast<unsigned char>(S[n - 1]) <= ' ') --n;
  // Rebuild the number in the C form that strtod_l reads, checking the
  // syntax on the way so that nothing strtod would also accept ("0x1p3",
  // "inf", "nan") slips through.
  std::string c;
  if (i < n && (S[i] == '-' || S[i] == '+')) c += S[i++];
  // Counts digits on both sides of the separator, so with a point .5 and 5. are accepted and a
  // lone separator is not.
  int mantissaDigits = 0;
  while (i < n && S[i] >= '0' && S[i] <= '9') {
    c += S[i++];
    ++mantissaDigits;
  }
  // Only the separator from Settings is taken: with a comma, 1,5 reads as one and a half and 1.5
  // is refused. Grouped digits such as 1,000 are refused when the separator is a point.
  if (i < n && S[i] == Settings.DecimalSeparator) {
    c += '.';
    ++i;
    while (i < n && S[i] >= '0' && S[i] <= '9') {
      c += S[i++];
      ++mantissaDigits;
    }
  }
  if (mantissaDigits == 0) return false;
  if (i < n && (S[i] == 'e' || S[i] == 'E')) {
    c += 'e';
    ++i;
    if (i < n && (S[i] == '-' || S[i] == '+')) c += S[i++];
    int exponentDigits = 0;
    while (i < n && S[i] >= '0' && S[i] <= '9') {
      c += S[i++];
      ++exponentDigits;
    }
    if (exponentDigits == 0) return false;
  }
  if (i != n) return false;
  // Made once and kept for the life of the program. Reading in the C locale makes the point the
  // decimal sign whatever locale the application has set.
  static const locale_t cLocale = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(0));
  const double v = strtod_l(c.c_str(), nullptr, cLocale);
  // Numbers too large come back from strtod_l as infinity and are refused; numbers too small for a
  // double end up at or near zero and are accepted.
  if (std::isinf(v)) return false;  // out of range
  Value = v;
  return true;
}

bool TryStrToFloat(const std::string& S, double& Value) { return TryStrToFloat(S, Value, FormatSettings); }

double StrToFloat(const std::string& S, const TFormatSettings& Settings) {
  double v = 0;
  if (!TryStrToFloat(S, v, Settings))
    throw EConvertError::CreateFmt(SInvalidFloat, {S});
  return v;
}

double StrToFloat(const std::string& S) { return StrToFloat(S, FormatSettings); }

double StrToFloatDef(const std::string& S, double Default) {
  double v = 0;
  return TryStrToFloat(S, v) ? v : Default;
}

// ---- Strings ---------------------------------------------------------------

namespace {
bool IsTrimmed(char c) { return static_cast<unsigned char>(c) <= ' '; }
char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }
char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }
int Sign(int v) { return (v > 0) - (v < 0); }
}  // namespace

std::string Trim(std::string_view S) { return TrimRight(TrimLeft(S)); }

std::string TrimLeft(std::string_view S) {
  std::size_t i = 0;
  while (i < S.size() && IsTrimmed(S[i])) ++i;
  return std::string(S.substr(i));
}

std::string TrimRight(std::string_view S) {
  std::size_t n = S.size();
  while (n > 0 && IsTrimmed(S[n - 1])) --n;
  return std::string(S.substr(0, n));
}

int CompareStr(std::string_view S1, std::string_view S2) { return Sign(S1.compare(S2)); }

// Folds ASCII letters to upper case, while AnsiCompareText folds to lower case, so the two order
// the characters between Z and a differently: here a comes before an underscore, there after it.
int CompareText(std::string_view S1, std::string_view S2) {
  const std::size_t n = std::min(S1.size(), S2.size());
  for (std::size_t i = 0; i < n; ++i) {
    const auto a = static_cast<unsigned char>(AsciiUpper(S1[i]));
    const auto b = static_cast<unsigned char>(AsciiUpper(S2[i]));
    if (a != b) return a < b ? -1 : 1;
  }
  return S1.size() == S2.size() ? 0 : (S1.size() < S2.size() ? -1 : 1);
}

bool SameStr(std::string_view S1, std::string_view S2) { return S1 == S2; }

bool SameText(std::string_view S1, std::string_view S2) {
  return S1.size() == S2.size() && CompareText(S1, S2) == 0;
}

std::string UpperCase(std::string_view S) {
  std::string result(S);
  for (char& c : result) c = AsciiUpper(c);
  return result;
}

std::string LowerCase(std::string_view S) {
  std::string result(S);
  for (char& c : result) c = AsciiLower(c);
  return result;
}

namespace {

// Decodes one UTF-8 sequence at i; an invalid byte comes back as -1 (and i
// moves past it) so that callers can pass it through.
long DecodeUtf8(std::string_view s, std::size_t& i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  int length = b0 >= 0xF0 && b0 <= 0xF4 ? 4 : b0 >= 0xE0 ? 3 : b0 >= 0xC2 && b0 < 0xE0 ? 2 : 0;
  if (length == 0 || i + length > s.size()) {
    ++i;
    return -1;
  }
  // Strips the length marker from the first byte; each later byte adds 6 bits. C3 A9 gives 3, then
  // 3 * 64 + 0x29 = 0xE9.
  long cp = b0 & (0x7F >> length);
  for (int k = 1; k < length; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) {
      // Only the first byte is given up, so an ASCII letter after a broken lead byte is still read
      // as itself.
      ++i;
      return -1;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  // Overlong forms, surrogates and values past U+10FFFF are not characters.
  if ((length == 3 && cp < 0x800) || (length == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
      (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++i;
    return -1;
  }
  i += length;
  return cp;
}

void EncodeUtf8(long cp, std::string& out) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Unicode case data comes from the C library's UTF-8 locale, independent of
// whatever locale the application has set.
locale_t UnicodeLocale() {
  static const locale_t locale = [] {
    // Tried once; if neither locale exists on the system the result is null, and MapCase then
    // changes ASCII letters only.
    locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    if (!l) l = newlocale(LC_CTYPE_MASK, "en_US.UTF-8", static_cast<locale_t>(0));
    return l;
  }();
  return locale;
}

long MapCase(long cp, bool upper) {
  if (cp < 0x80) return upper ? AsciiUpper(static_cast<char>(cp)) : AsciiLower(static_cast<char>(cp));
  const locale_t locale = UnicodeLocale();
  if (!locale) return cp;
  return upper ? static_cast<long>(towupper_l(static_cast<wint_t>(cp), locale))
               : static_cast<long>(towlower_l(static_cast<wint_t>(cp), locale));
}

std::string MapString(std::string_view S, bool upper) {
  std::string out;
  out.reserve(S.size());
  std::size_t i = 0;
  while (i < S.size()) {
    // DecodeUtf8 moves i, so the start is kept to copy a byte that could not be decoded unchanged.
    const std::size_t start = i;
    const long cp = DecodeUtf8(S, i);
    if (cp < 0) out += S[start];
    else EncodeUtf8(MapCase(cp, upper), out);
  }
  return out;
}

}  // namespace

std::string AnsiUpperCase(std::string_view S) { return MapString(S, true); }

std::string AnsiLowerCase(std::string_view S) { return MapString(S, false); }

int AnsiCompareStr(std::string_view S1, std::string_view S2) { return CompareStr(S1, S2); }

int AnsiCompareText(std::string_view S1, std::string_view S2) {
  std::size_t i = 0, j = 0;
  while (i < S1.size() && j < S2.size()) {
    const std::size_t si = i, sj = j;
    long a = DecodeUtf8(S1, i);
    long b = DecodeUtf8(S2, j);
    // A stray byte sorts by its value above every character.
    a = a < 0 ? 0x110000 + static_cast<unsigned char>(S1[si]) : MapCase(a, false);
    // 0x110000 is one past the last Unicode code point, so a stray byte does not compare equal to
    // a real character.
    b = b < 0 ? 0x110000 + static_cast<unsigned char>(S2[sj]) : MapCase(b, false);
    if (a != b) return a < b ? -1 : 1;
  }
  const bool end1 = i >= S1.size(), end2 = j >= S2.size();
  return end1 == end2 ? 0 : (end1 ? -1 : 1);
}

// There is no quick length check here, since the upper and lower case of one character can differ
// in byte length.
bool AnsiSameText(std::string_view S1, std::string_view S2) { return AnsiCompareText(S1, S2) == 0; }

// The result is 0 for not found and otherwise counts from the start of S whatever Offset is: b in
// abcb from 3 gives 4.
int Pos(std::string_view Substr, std::string_view S, int Offset) {
  if (Substr.empty() || Offset < 1 || static_cast<std::size_t>(Offset) > S.size()) return 0;
  const std::size_t found = S.find(Substr, static_cast<std::size_t>(Offset - 1));
  return found == std::string_view::npos ? 0 : static_cast<int>(found) + 1;
}

std::string Copy(std::string_view S, int Index, int Count) {
  // A start before the text is moved to 1 without shortening Count, so copying 2 from abc at 0
  // gives ab; a Count past the end is cut by substr.
  if (Index < 1) Index = 1;
  if (Count <= 0 || static_cast<std::size_t>(Index) > S.size()) return {};
  return std::string(S.substr(static_cast<std::size_t>(Index - 1), static_cast<std::size_t>(Count)));
}

void Delete(std::string& S, int Index, int Count) {
  // Unlike in Copy, an Index below 1 is not moved to the start: nothing is deleted.
  if (Index < 1 || Count <= 0 || static_cast<std::size_t>(Index) > S.size()) return;
  S.erase(static_cast<std::size_t>(Index - 1), static_cast<std::size_t>(Count));
}

void Insert(std::string_view Source, std::string& S, int Index) {
  // Out-of-range positions go to the nearest end: Index 9 in abc appends.
  const std::size_t at =
      Index < 1 ? 0 : std::min(static_cast<std::size_t>(Index - 1), S.size());
  S.insert(at, Source);
}

std::string StringReplace(std::string_view S, std::string_view OldPattern,
                          std::string_view NewPattern, TReplaceFlags Flags) {
  // An empty pattern would match at every position without moving from forward, so replacing all
  // would not end.
  if (OldPattern.empty()) return std::string(S);
  const bool ignoreCase = Flags.Contains(rfIgnoreCase);
  const std::string haystack = ignoreCase ? AnsiUpperCase(S) : std::string();
  const std::string needle = ignoreCase ? AnsiUpperCase(OldPattern) : std::string();
  // Upper-casing can change byte lengths; fall back to ASCII folding then so
  // that positions in the folded text are positions in S.
  const bool folded = ignoreCase && haystack.size() == S.size() && needle.size() == OldPattern.size();
  const std::string asciiHaystack = ignoreCase && !folded ? UpperCase(S) : std::string();
  const std::string asciiNeedle = ignoreCase && !folded ? UpperCase(OldPattern) : std::string();
  const std::string_view search = !ignoreCase ? S : folded ? std::string_view(haystack) : asciiHaystack;
  const std::string_view pattern =
      !ignoreCase ? OldPattern : folded ? std::string_view(needle) : asciiNeedle;

  std::string result;
  std::size_t from = 0;
  while (true) {
    const std::size_t found = search.find(pattern, from);
    if (found == std::string_view::npos) break;
    // The search text only supplies positions; the copied text comes from S, so its case is kept.
    result.append(S, from, found - from);
    result += NewPattern;
    // Goes on behind the match and does not look into NewPattern: replacing every aa by b in aaa
    // gives ba.
    from = found + pattern.size();
    if (!Flags.Contains(rfReplaceAll)) break;
  }
  result.append(S, from);
  return result;
}

std::string QuotedStr(std::string_view S) { return AnsiQuotedStr(S, '\''); }

std::string AnsiQuotedStr(std::string_view S, char Quote) {
  std::string result(1, Quote);
  for (char c : S) {
    result += c;
    if (c == Quote) result += Quote;
  }
  result += Quote;
  return result;
}

std::string AnsiDequotedStr(std::string_view S, char Quote) {
  if (S.empty() || S[0] != Quote) return std::string(S);
  std::string result;
  std::size_t i = 1;
  while (i < S.size()) {
    if (S[i] == Quote) {
      if (i + 1 < S.size() && S[i + 1] == Quote) {
        result += Quote;
        i += 2;
        continue;
      }
      // The closing quote ends the result; anything after it is dropped.
      return result;
    }
    result += S[i++];
  }
  // No closing quote: the text is not a quoted string after all.
  return std::string(S);
}

// ---- File names ------------------------------------------------------------

std::string IncludeTrailingPathDelimiter(std::string_view S) {
  std::string result(S);
  if (result.empty() || result.back() != PathDelim) result += PathDelim;
  return result;
}

std::string ExcludeTrailingPathDelimiter(std::string_view S) {
  std::string result(S);
  if (!result.empty() && result.back() == PathDelim) result.pop_back();
  return result;
}

std::string ExtractFilePath(std::string_view FileName) {
  const std::size_t slash = FileName.rfind(PathDelim);
  return slash == std::string_view::npos ? std::string() : std::string(FileName.substr(0, slash + 1));
}

std::string ExtractFileDir(std::string_view FileName) {
  const std::size_t slash = FileName.rfind(PathDelim);
  if (slash == std::string_view::npos) return {};
  // A name directly under the root keeps the root; an empty result would look like a name without
  // a directory.
  if (slash == 0) return std::string(1, PathDelim);
  return std::string(FileName.substr(0, slash));
}

std::string ExtractFileName(std::string_view FileName) {
  const std::size_t slash = FileName.rfind(PathDelim);
  return std::string(slash == std::string_view::npos ? FileName : FileName.substr(slash + 1));
}

namespace {
// Index of the extension's dot in FileName, or npos.
std::size_t ExtensionDot(std::string_view FileName) {
  const std::size_t dot = FileName.rfind('.');
  // A dot before the last delimiter belongs to a directory name, so it starts no extension. A name
  // whose only dot is its first character counts as all extension.
  const std::size_t slash = FileName.rfind(PathDelim);
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
    return std::string_view::npos;
  return dot;
}
}  // namespace

std::string ExtractFileExt(std::string_view FileName) {
  const std::size_t dot = ExtensionDot(FileName);
  return dot == std::string_view::npos ? std::string() : std::string(FileName.substr(dot));
}

// Extension must bring its own dot. An empty one removes the old extension, and a name without an
// extension has the new one appended.
std::string ChangeFileExt(std::string_view FileName, std::string_view Extension) {
  const std::size_t dot = ExtensionDot(FileName);
  std::string result(dot == std::string_view::npos ? FileName : FileName.substr(0, dot));
  result += Extension;
  return result;
}

// ---- File system and environment -------------------------------------------

bool FileExists(const std::string& FileName) {
  // stat follows symbolic links, and whatever is not a directory counts, devices included. Any
  // failure of stat, such as missing access to the path, gives false.
  struct stat info {};
  return !FileName.empty() && ::stat(FileName.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

bool DirectoryExists(const std::string& Directory) {
  struct stat info {};
  return !Directory.empty() && ::stat(Directory.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// An unset variable and an empty one look the same to the caller. The value is copied, since later
// changes to the environment may overwrite what getenv points to.
std::string GetEnvironmentVariable(const std::string& Name) {
  const char* value = std::getenv(Name.c_str());
  return value ? std::string(value) : std::string();
}
