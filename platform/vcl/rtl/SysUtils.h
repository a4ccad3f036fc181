// Run-time library: exceptions, formatting, conversions, string, file-name
// and file-system helpers.
//
// Strings are std::string holding UTF-8.  Positions are 1-based byte
// positions, as the framework counts them.  Upper/LowerCase, CompareText and
// SameText fold ASCII letters only; the Ansi* functions fold every letter.
#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "winapi/base/Locale.h"

// ---- Format arguments ------------------------------------------------------

// One argument of Format: a small tagged value, built implicitly from the
// usual C++ types so that both Format("%d items", {3}) and
// Format("%s=%d", "a", 3) read naturally.  It owns a copy of string data, so
// an argument list can be kept and reused.
class TVarRec {
public:
  enum class Kind { Integer, Int64, UInt64, Double, String, Pointer, Char };

  // char is a character; other integers of up to 32 bits are Integer, wider
  // ones Int64 or UInt64 (so %x and %u render -1 as 8 or 16 digits, as the
  // framework does for Integer and Int64).
  TVarRec(char c) : kind_(Kind::Char), value_(c) {}
  template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>)
  TVarRec(T v) : kind_(KindOf<T>()), value_(Store(v)) {}
  template <class E>
    requires std::is_enum_v<E>
  TVarRec(E v) : TVarRec(static_cast<std::underlying_type_t<E>>(v)) {}
  TVarRec(double v) : kind_(Kind::Double), value_(v) {}
  TVarRec(float v) : kind_(Kind::Double), value_(static_cast<double>(v)) {}
  TVarRec(long double v) : kind_(Kind::Double), value_(static_cast<double>(v)) {}
  TVarRec(const char* s) : kind_(Kind::String), value_(std::string(s ? s : "")) {}
  TVarRec(std::string s) : kind_(Kind::String), value_(std::move(s)) {}
  TVarRec(std::string_view s) : kind_(Kind::String), value_(std::string(s)) {}
  TVarRec(const void* p) : kind_(Kind::Pointer), value_(p) {}
  TVarRec(std::nullptr_t) : kind_(Kind::Pointer), value_(static_cast<const void*>(nullptr)) {}
  // A Boolean has no format specifier; say which text you mean.
  TVarRec(bool) = delete;

  Kind kind() const { return kind_; }
  bool IsInteger() const { return kind_ == Kind::Integer || kind_ == Kind::Int64 || kind_ == Kind::UInt64; }
  std::int64_t AsInt64() const;    // Integer, Int64 (UInt64 reinterpreted)
  std::uint64_t AsUInt64() const;  // the bits, widened as the kind says
  double AsDouble() const { return std::get<double>(value_); }
  const std::string& AsString() const { return std::get<std::string>(value_); }
  const void* AsPointer() const { return std::get<const void*>(value_); }
  char AsChar() const { return std::get<char>(value_); }

private:
  using Value = std::variant<std::int64_t, std::uint64_t, double, std::string, const void*, char>;

  template <class T>
  static constexpr Kind KindOf() {
    if constexpr (sizeof(T) <= 4) return std::is_signed_v<T> || sizeof(T) < 4 ? Kind::Integer : Kind::Int64;
    else return std::is_signed_v<T> ? Kind::Int64 : Kind::UInt64;
  }
  template <class T>
  static Value Store(T v) {
    if constexpr (KindOf<T>() == Kind::UInt64) return static_cast<std::uint64_t>(v);
    else return static_cast<std::int64_t>(v);
  }

  Kind kind_;
  Value value_;
};

// ---- Locale settings -------------------------------------------------------

struct TFormatSettings {
  char DecimalSeparator = '.';
  char ThousandSeparator = ',';
  std::string CurrencyString = "$";
  // 0 "$1", 1 "1$", 2 "$ 1", 3 "1 $".
  int CurrencyFormat = 0;
  // 0 "($1)", 1 "-$1", 2 "$-1", 3 "$1-", 4 "(1$)", 5 "-1$", 6 "1-$", 7 "1$-",
  // 8 "-1 $", 9 "-$ 1", 10 "1 $-", 11 "$ 1-", 12 "$ -1", 13 "1- $", 14 "($ 1)",
  // 15 "(1 $)".
  int NegCurrFormat = 0;
  int CurrencyDecimals = 2;
};
// The process-wide settings that the functions without a settings argument
// use.
extern TFormatSettings FormatSettings;

// The system locale as the framework notes it at start-up: the user's
// language identifier split into its primary and sub-language, and whether
// it is an East-Asian or a Middle-East (right-to-left) one.  Tests may
// change it.
struct TSysLocale {
  LCID DefaultLCID = 0;
  int PriLangID = 0;
  int SubLangID = 0;
  bool FarEast = false;
  bool MiddleEast = false;
};
extern TSysLocale SysLocale;

// ---- Operating-system version ----------------------------------------------

// As GetVersionEx reports it at start-up (the NT family, see
// winapi/base/Version.h).
extern int Win32Platform;
extern int Win32MajorVersion;
extern int Win32MinorVersion;
extern int Win32BuildNumber;
extern std::string Win32CSDVersion;
// The version is at least Major.Minor.
bool CheckWin32Version(int AMajor, int AMinor = 0);

// ---- Format ----------------------------------------------------------------

// Format(Fmt, Args): "%" ["index:"] ["-"] [width] ["." precision] type, where
// index, width and precision may be "*" (taken from the next argument) and
// type is one of d u x e f g n m p s (either case), plus "%%".  A missing
// argument raises EConvertError "No argument for format '%s'", a bad
// specifier, a mismatched argument or a width or precision above 65535
// EConvertError "Format '%s' invalid or incompatible with argument".
std::string Format(std::string_view Fmt, std::span<const TVarRec> Args,
                   const TFormatSettings& Settings);
std::string Format(std::string_view Fmt, std::span<const TVarRec> Args);
inline std::string Format(std::string_view Fmt, std::initializer_list<TVarRec> Args = {}) {
  return Format(Fmt, std::span<const TVarRec>(Args.begin(), Args.size()));
}
template <class... A>
  requires(sizeof...(A) > 0 && (std::constructible_from<TVarRec, const A&> && ...))
std::string Format(std::string_view Fmt, const A&... Args) {
  const TVarRec list[] = {TVarRec(Args)...};
  return Format(Fmt, std::span<const TVarRec>(list, sizeof...(A)));
}

// ---- Exceptions ------------------------------------------------------------

// The framework's exception base.  Message is UTF-8.
class Exception : public std::exception {
public:
  explicit Exception(std::string message) : message_(std::move(message)) {}
  const std::string& Message() const noexcept { return message_; }
  void SetMessage(std::string message) { message_ = std::move(message); }
  const char* what() const noexcept override { return message_.c_str(); }
  // The class name as the framework reports it ("EListError").
  virtual const char* ClassName() const noexcept { return "Exception"; }

  // Exception::CreateFmt("List index out of bounds (%d)", {Index}); every
  // class below has its own CreateFmt that makes an object of that class.
  static Exception CreateFmt(std::string_view Fmt, std::initializer_list<TVarRec> Args) {
    return Exception(Format(Fmt, Args));
  }

private:
  std::string message_;
};

#define KX_DECLARE_EXCEPTION(Name, Base)                                            \
  class Name : public Base {                                                        \
  public:                                                                           \
    using Base::Base;                                                               \
    const char* ClassName() const noexcept override { return #Name; }               \
    static Name CreateFmt(std::string_view Fmt, std::initializer_list<TVarRec> Args) { \
      return Name(Format(Fmt, Args));                                               \
    }                                                                               \
  }

KX_DECLARE_EXCEPTION(EListError, Exception);
KX_DECLARE_EXCEPTION(EStringListError, Exception);
KX_DECLARE_EXCEPTION(EConvertError, Exception);
KX_DECLARE_EXCEPTION(EInvalidCast, Exception);
KX_DECLARE_EXCEPTION(EInvalidOperation, Exception);
KX_DECLARE_EXCEPTION(EOutOfResources, Exception);
KX_DECLARE_EXCEPTION(EResNotFound, Exception);
KX_DECLARE_EXCEPTION(EFilerError, Exception);
KX_DECLARE_EXCEPTION(EReadError, EFilerError);
KX_DECLARE_EXCEPTION(EWriteError, EFilerError);
KX_DECLARE_EXCEPTION(EClassNotFound, EFilerError);
KX_DECLARE_EXCEPTION(EStreamError, Exception);
KX_DECLARE_EXCEPTION(EFOpenError, EStreamError);
KX_DECLARE_EXCEPTION(EFCreateError, EStreamError);
KX_DECLARE_EXCEPTION(EComponentError, Exception);
KX_DECLARE_EXCEPTION(EInOutError, Exception);
KX_DECLARE_EXCEPTION(EIntError, Exception);
KX_DECLARE_EXCEPTION(EDivByZero, EIntError);
KX_DECLARE_EXCEPTION(ERangeError, EIntError);
KX_DECLARE_EXCEPTION(EIntOverflow, EIntError);
KX_DECLARE_EXCEPTION(EMathError, Exception);
KX_DECLARE_EXCEPTION(EInvalidOp, EMathError);
KX_DECLARE_EXCEPTION(EZeroDivide, EMathError);
KX_DECLARE_EXCEPTION(EOverflow, EMathError);
KX_DECLARE_EXCEPTION(EInvalidPointer, Exception);
KX_DECLARE_EXCEPTION(EOSError, Exception);
KX_DECLARE_EXCEPTION(EInvalidGraphic, Exception);
KX_DECLARE_EXCEPTION(EInvalidGraphicOperation, Exception);
KX_DECLARE_EXCEPTION(EAbort, Exception);
KX_DECLARE_EXCEPTION(EOutOfMemory, Exception);
KX_DECLARE_EXCEPTION(EArgumentException, Exception);
KX_DECLARE_EXCEPTION(EArgumentOutOfRangeException, EArgumentException);
KX_DECLARE_EXCEPTION(EIniFileException, Exception);

// Raises EOutOfMemory "Out of memory", as the framework does when an
// allocation fails.
[[noreturn]] void OutOfMemoryError();

// The system's text for an errno value ("No such file or directory").
std::string SysErrorMessage(int ErrorCode);

// ---- Number conversions ----------------------------------------------------

std::string IntToStr(std::int64_t Value);
std::string UIntToStr(std::uint64_t Value);
inline std::string IntToStr(int Value) { return IntToStr(static_cast<std::int64_t>(Value)); }
template <std::integral T>
  requires(!std::same_as<T, bool> && !std::same_as<T, int> && !std::same_as<T, std::int64_t>)
std::string IntToStr(T Value) {
  if constexpr (std::is_unsigned_v<T> && sizeof(T) == 8) return UIntToStr(static_cast<std::uint64_t>(Value));
  else return IntToStr(static_cast<std::int64_t>(Value));
}

// Upper-case hexadecimal of at least Digits digits; a negative value shows
// its two's complement in the width of its type (IntToHex(-1, 1) is
// "FFFFFFFF" for an int).
std::string IntToHex(std::uint64_t Bits, int Digits);
template <std::integral T>
  requires(!std::same_as<T, bool> && !std::same_as<T, std::uint64_t>)
std::string IntToHex(T Value, int Digits) {
  using U = std::make_unsigned_t<T>;
  return IntToHex(static_cast<std::uint64_t>(static_cast<U>(Value)), Digits);
}

// Decimal with an optional sign, or hexadecimal after "$", "0x" or "0X";
// leading blanks are skipped.  A bad or out-of-range text raises
// EConvertError "'%s' is not a valid integer value".  Hexadecimal fills all
// bits of the type ("$FFFFFFFF" is -1).
int StrToInt(const std::string& S);
int StrToIntDef(const std::string& S, int Default);
bool TryStrToInt(const std::string& S, int& Value);
std::int64_t StrToInt64(const std::string& S);
std::int64_t StrToInt64Def(const std::string& S, std::int64_t Default);
bool TryStrToInt64(const std::string& S, std::int64_t& Value);

// Floating point: 15 significant digits, shortest form ("0.1", "1E20",
// "INF", "NAN"), the settings' decimal separator.
std::string FloatToStr(double Value);
std::string FloatToStr(double Value, const TFormatSettings& Settings);
// Reads a decimal number with the settings' decimal separator and an optional
// exponent, blanks around it allowed; raises EConvertError
// "'%s' is not a valid floating point value".
double StrToFloat(const std::string& S);
double StrToFloat(const std::string& S, const TFormatSettings& Settings);
double StrToFloatDef(const std::string& S, double Default);
bool TryStrToFloat(const std::string& S, double& Value);
bool TryStrToFloat(const std::string& S, double& Value, const TFormatSettings& Settings);

// The framework's picture formats: "0" digit, "#" optional digit, "."
// decimal point, "," thousands separators, "E+00"/"E-00" scientific,
// quoted literals, and up to three ";"-separated sections for positive,
// negative and zero values.
std::string FormatFloat(std::string_view Fmt, double Value);
std::string FormatFloat(std::string_view Fmt, double Value, const TFormatSettings& Settings);

// ---- Strings ---------------------------------------------------------------

// Trim removes blanks and control characters (every byte up to ' ').
std::string Trim(std::string_view S);
std::string TrimLeft(std::string_view S);
std::string TrimRight(std::string_view S);

// Byte-wise comparisons returning <0, 0 or >0; the *Text forms fold ASCII
// letters.
int CompareStr(std::string_view S1, std::string_view S2);
int CompareText(std::string_view S1, std::string_view S2);
bool SameStr(std::string_view S1, std::string_view S2);
bool SameText(std::string_view S1, std::string_view S2);
std::string UpperCase(std::string_view S);
std::string LowerCase(std::string_view S);

// UTF-8 aware: every letter with a simple case mapping changes; bytes that
// are not valid UTF-8 pass through unchanged.
std::string AnsiUpperCase(std::string_view S);
std::string AnsiLowerCase(std::string_view S);
int AnsiCompareStr(std::string_view S1, std::string_view S2);
int AnsiCompareText(std::string_view S1, std::string_view S2);
bool AnsiSameText(std::string_view S1, std::string_view S2);

// 1-based position of the first Substr in S at or after Offset; 0 when there
// is none or Substr is empty.
int Pos(std::string_view Substr, std::string_view S, int Offset = 1);
// Count bytes from Index (1-based); out-of-range parts are clipped.
std::string Copy(std::string_view S, int Index, int Count = 0x7FFFFFFF);
void Delete(std::string& S, int Index, int Count);
// Inserts Source before position Index (clipped to 1..Length+1).
void Insert(std::string_view Source, std::string& S, int Index);

enum TReplaceFlag : unsigned { rfReplaceAll = 1, rfIgnoreCase = 2 };
// A set of replace flags: rfReplaceAll, {rfReplaceAll, rfIgnoreCase} or {}.
class TReplaceFlags {
public:
  constexpr TReplaceFlags() = default;
  constexpr TReplaceFlags(TReplaceFlag flag) : bits_(flag) {}
  constexpr TReplaceFlags(std::initializer_list<TReplaceFlag> flags) {
    for (TReplaceFlag f : flags) bits_ |= f;
  }
  constexpr bool Contains(TReplaceFlag flag) const { return (bits_ & flag) != 0; }

private:
  unsigned bits_ = 0;
};
std::string StringReplace(std::string_view S, std::string_view OldPattern,
                          std::string_view NewPattern, TReplaceFlags Flags);

// 'It''s' style quoting and its reverse.
std::string QuotedStr(std::string_view S);
std::string AnsiQuotedStr(std::string_view S, char Quote);
// Returns the text inside Quote characters with doubled quotes undone, or S
// itself when it does not start with Quote.
std::string AnsiDequotedStr(std::string_view S, char Quote);

// ---- File names ------------------------------------------------------------

inline constexpr char PathDelim = '/';
inline constexpr char PathSep = ':';

std::string IncludeTrailingPathDelimiter(std::string_view S);
std::string ExcludeTrailingPathDelimiter(std::string_view S);
// "/a/b.txt" gives "/a"; a file in the root gives "/".
std::string ExtractFileDir(std::string_view FileName);
// "/a/b.txt" gives "/a/".
std::string ExtractFilePath(std::string_view FileName);
std::string ExtractFileName(std::string_view FileName);
// ".txt"; empty when the name has no extension.
std::string ExtractFileExt(std::string_view FileName);
std::string ChangeFileExt(std::string_view FileName, std::string_view Extension);

// ---- File system and environment -------------------------------------------

// True for an existing file that is not a directory (links are followed).
bool FileExists(const std::string& FileName);
bool DirectoryExists(const std::string& Directory);
// The value of an environment variable, empty when it is not set.
std::string GetEnvironmentVariable(const std::string& Name);

#include "vcl/rtl/System.h"

// "as": raises EInvalidCast "Invalid class typecast" when the object is not
// of the class; nullptr stays nullptr.
template <class T>
T* ObjectAs(TObject* object) {
  if (!object) return nullptr;
  if (!object->InheritsFrom(T::StaticClass())) throw EInvalidCast("Invalid class typecast");
  return static_cast<T*>(object);
}
