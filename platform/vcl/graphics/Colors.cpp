/*
 * Translates colours between a 32-bit TColor, its identifier such as clRed, and the RGB value that
 * GDI takes. One constant table of names and values serves the lookups in both directions, the
 * listing and the streaming system, where the lookups are registered while the library loads.
 * Numbers are the fallback for text: a value without a name is written as eight hex digits, and
 * StringToColor tries the names before it parses a number.
 */
#include "vcl/graphics/Colors.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <strings.h>

#include "vcl/classes/TypInfo.h"
#include "vcl/rtl/SysUtils.h"

#include "winapi/gdi/SysColors.h"

namespace {

struct ColorIdent {
  TColor value;
  const char* name;
};

// The framework's colour table, in its order; GetColorValues reports it so.
constexpr std::array<ColorIdent, 52> kColorTable{{
    {clBlack, "clBlack"},
    {clMaroon, "clMaroon"},
    {clGreen, "clGreen"},
    {clOlive, "clOlive"},
    {clNavy, "clNavy"},
    {clPurple, "clPurple"},
    {clTeal, "clTeal"},
    {clGray, "clGray"},
    {clSilver, "clSilver"},
    {clRed, "clRed"},
    {clLime, "clLime"},
    {clYellow, "clYellow"},
    {clBlue, "clBlue"},
    {clFuchsia, "clFuchsia"},
    {clAqua, "clAqua"},
    {clWhite, "clWhite"},
    {clMoneyGreen, "clMoneyGreen"},
    {clSkyBlue, "clSkyBlue"},
    {clCream, "clCream"},
    {clMedGray, "clMedGray"},
    {clActiveBorder, "clActiveBorder"},
    {clActiveCaption, "clActiveCaption"},
    {clAppWorkSpace, "clAppWorkSpace"},
    {clBackground, "clBackground"},
    {clBtnFace, "clBtnFace"},
    {clBtnHighlight, "clBtnHighlight"},
    {clBtnShadow, "clBtnShadow"},
    {clBtnText, "clBtnText"},
    {clCaptionText, "clCaptionText"},
    {clDefault, "clDefault"},
    {clGradientActiveCaption, "clGradientActiveCaption"},
    {clGradientInactiveCaption, "clGradientInactiveCaption"},
    {clGrayText, "clGrayText"},
    {clHighlight, "clHighlight"},
    {clHighlightText, "clHighlightText"},
    {clHotLight, "clHotLight"},
    {clInactiveBorder, "clInactiveBorder"},
    {clInactiveCaption, "clInactiveCaption"},
    {clInactiveCaptionText, "clInactiveCaptionText"},
    {clInfoBk, "clInfoBk"},
    {clInfoText, "clInfoText"},
    {clMenu, "clMenu"},
    {clMenuBar, "clMenuBar"},
    {clMenuHighlight, "clMenuHighlight"},
    {clMenuText, "clMenuText"},
    {clNone, "clNone"},
    {clScrollBar, "clScrollBar"},
    {cl3DDkShadow, "cl3DDkShadow"},
    {cl3DLight, "cl3DLight"},
    {clWindow, "clWindow"},
    {clWindowFrame, "clWindowFrame"},
    {clWindowText, "clWindowText"},
}};

// The framework's integer syntax for a 32-bit value: leading blanks, a sign,
// then decimal digits or hex digits after "$", "x" or "0x".  Hex may use all
// 32 bits (so "$FF000000" is a system colour); decimal must fit the range.
bool TryParseInteger(const std::string& text, std::int32_t& value) {
  // One index moves through blanks, sign, prefix and digits in that order, so a sign after the
  // prefix ("$-1") or a trailing blank fails as a bad digit. value is written only on success.
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  bool hex = false;
  if (i < text.size() && text[i] == '$') {
    hex = true;
    ++i;
  } else if (i < text.size() && (text[i] == 'x' || text[i] == 'X')) {
    hex = true;
    ++i;
  } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    hex = true;
    i += 2;
  }
  // Empty text, a lone sign or a lone "$" has no digits and is refused. A plain "0" arrives here
  // as decimal, because the "0x" test needs a second character.
  if (i == text.size()) return false;
  const std::uint64_t limit = hex ? 0xFFFFFFFFull : (negative ? 0x80000000ull : 0x7FFFFFFFull);
  std::uint64_t magnitude = 0;
  for (; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    unsigned digit;
    if (std::isdigit(c)) digit = c - '0';
    else if (hex && std::isxdigit(c)) digit = static_cast<unsigned>(std::tolower(c) - 'a' + 10);
    else return false;
    magnitude = magnitude * (hex ? 16 : 10) + digit;
    // Checking after every digit keeps magnitude within 32 bits before the next multiplication, so
    // the 64-bit arithmetic cannot wrap however long the text is.
    if (magnitude > limit) return false;
  }
  const auto bits = static_cast<std::uint32_t>(magnitude);
  // The negation is unsigned because it must wrap: "-2147483648" gives bits 0x80000000, and 0
  // minus that is 0x80000000 again, the lowest int32_t. Without a sign, "$FFFFFFFF" becomes -1.
  value = static_cast<std::int32_t>(negative ? 0u - bits : bits);
  return true;
}

bool IdentToColorValue(const std::string& ident, std::int32_t& color) { return IdentToColor(ident, color); }
bool ColorValueToIdent(std::int32_t color, std::string& ident) { return ColorToIdent(color, ident); }

// Colour properties stream as clRed where a name fits, from the moment the
// library is loaded, as the framework's graphics unit registers them.
const bool kColorIdentsRegistered = [] {
  // The table is constexpr, so it is ready however early during loading this initializer runs.
  RegisterIntegerConsts(ColorTypeInfo(), IdentToColorValue, ColorValueToIdent);
  return true;
}();

}  // namespace

COLORREF ColorToRGB(TColor Color) {
  // A system colour has its top bit set and is therefore negative; its low byte is the GetSysColor
  // index, so 0xFF00000F asks for index 15.
  if (Color < 0) return GetSysColor(Color & 0xFF);
  return static_cast<COLORREF>(Color);
}

// Letter case is ignored, and Color keeps its old value when the name is unknown.
bool IdentToColor(const std::string& Ident, std::int32_t& Color) {
  for (const ColorIdent& entry : kColorTable) {
    if (strcasecmp(entry.name, Ident.c_str()) == 0) {
      Color = entry.value;
      return true;
    }
  }
  return false;
}

// The scan stops at the first match, so if two names shared a value the earlier entry would win.
bool ColorToIdent(std::int32_t Color, std::string& Ident) {
  for (const ColorIdent& entry : kColorTable) {
    if (entry.value == Color) {
      Ident = entry.name;
      return true;
    }
  }
  return false;
}

std::string ColorToString(TColor Color) {
  std::string ident;
  if (ColorToIdent(Color, ident)) return ident;
  char text[16];
  // The "$", eight digits and the terminator take 10 of the 16 bytes. StringToColor reads this
  // form back to the same value, negative ones included.
  std::snprintf(text, sizeof text, "$%.8X", static_cast<unsigned>(Color));
  return text;
}

TColor StringToColor(const std::string& S) {
  std::int32_t color = 0;
  if (IdentToColor(S, color)) return color;
  // Empty text matches no name and has no digits, so it ends in the exception too.
  if (!TryParseInteger(S, color))
    throw EConvertError("'" + S + "' is not a valid integer value");
  return color;
}

void GetColorValues(const TGetStrProc& Proc) {
  for (const ColorIdent& entry : kColorTable) Proc(entry.name);
}
