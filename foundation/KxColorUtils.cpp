/*
 * Does colour arithmetic on TColor values whose low three bytes are red, green and blue.
 * ChannelsOf splits a colour, the work is done per channel, and ColorOf joins the results again.
 * GetRenderingColor runs the longest path: it turns a system colour into a real one, resolves the
 * two contrast kinds by the surface's brightness, then shifts the channels by a fixed factor. The
 * translation has to come first, since the low bytes of a system colour hold an index and not
 * channels.
 */
#include "foundation/KxColorUtils.h"

#include <cctype>
#include <cmath>

#include "vcl/rtl/Math.h"
#include "winapi/gdi/SysColors.h"

namespace {

constexpr std::uint32_t kSystemColorFlag = 0xFF000000u;

struct Channels {
  int r, g, b;
};

Channels ChannelsOf(TColor color) {
  const auto value = static_cast<std::uint32_t>(color);
  return {int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF)};
}

// Channels wrap instead of clamping: 256 becomes 0 and -1 becomes 255.
TColor ColorOf(std::int64_t r, std::int64_t g, std::int64_t b) {
  return static_cast<TColor>(RGB(BYTE(r & 0xFF), BYTE(g & 0xFF), BYTE(b & 0xFF)));
}

// The hue sector formula: the integer difference times the factor, divided
// in floating point, kept in single precision.
float Ratio(int scale, int numerator, int denominator, int offset = 0) {
  return static_cast<float>(double(scale * numerator) / double(denominator) + offset);
}

float RoundHalfUp(float value) { return static_cast<float>(std::floor(double(value) + 0.5)); }

// Plain rounding would turn 254 (99.6) into 100 and 1 (0.39) into 0, hence the two cases; 128
// gives 50.
float Brightness(int value) {
  if (value == 254) return 99;  // only full white reads as 100
  if (value == 1) return 1;     // and only black as 0
  return static_cast<float>(std::floor(value * 100.0 / 255.0 + 0.5));
}

// Brightness depends on the largest channel alone, so pure blue counts as light. Exactly 40
// percent is still dark: a largest channel of 103 rounds to 40, and 104 to 41, the first light
// value.
bool IsLightSurface(TColor color) { return RgbToHsb(color).B / 100.0 > 0.4; }

// Upper-case letters give -1, so the caller lowers the text first.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// "#" then up to three hexadecimal pairs: red, green, blue.  Reading stops
// at the first pair that is not two digits; unread bytes stay 0.
TColor ColorFromHashText(const std::string& text) {
  std::string digits = text.substr(1, 6);
  for (char& c : digits) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::uint32_t value = 0;
  for (std::size_t pair = 0; pair < 3 && 2 * pair + 1 < digits.size(); ++pair) {
    const int high = HexDigit(digits[2 * pair]), low = HexDigit(digits[2 * pair + 1]);
    if (high < 0 || low < 0) break;
    // Red is first in the text but lowest in the value: "#FF8000" gives 0x0080FF.
    value |= std::uint32_t(high * 16 + low) << (8 * pair);
  }
  return static_cast<TColor>(value);
}

}  // namespace

TColor IfThen(bool Condition, TColor TrueColor, TColor FalseColor) { return Condition ? TrueColor : FalseColor; }

TColor GetColorFromString(const std::string& Text, TColor Default) {
  if (Text.empty()) return Default;
  try {
    if (Text[0] == '#') return ColorFromHashText(Text);
    return StringToColor(Text);
  } catch (...) {
    return Default;
  }
}

TColor CheckTranslateColor(TColor Color) {
  const auto value = static_cast<std::uint32_t>(Color);
  if ((value & kSystemColorFlag) != kSystemColorFlag) return Color;
  return static_cast<TColor>(GetSysColor(static_cast<int>(value & 0xFFFFFF)));
}

// The divisor grows with the row. With Count 11, row 5 divides by (5 + 11) / 2 = 8, so a channel
// going from 0 to 200 stands at 125; row 10 divides by 10 and reaches the end colour.
TColor GetGradientColor(TColor StartColor, TColor EndColor, int Position, int Count) {
  const Channels start = ChannelsOf(static_cast<TColor>(ColorToRGB(StartColor)));
  const Channels end = ChannelsOf(static_cast<TColor>(ColorToRGB(EndColor)));
  // The mean of two integers always fits; the sum itself may not.
  const int divisor = static_cast<int>((std::int64_t(Position) + Count) / 2);
  // Row 0 of a one-row gradient gets here, as 1 / 2 is 0 and cannot divide.
  if (divisor == 0) return ColorOf(start.r, start.g, start.b);
  return ColorOf(start.r + MulDiv(Position, end.r - start.r, divisor),
                 start.g + MulDiv(Position, end.g - start.g, divisor),
                 start.b + MulDiv(Position, end.b - start.b, divisor));
}

THSBColor RgbToHsb(TColor Color) {
  const auto [r, g, b] = ChannelsOf(Color);
  THSBColor hsb;
  int v = r;
  // The six tests cover every order of unequal channels once, and the strict comparison in each
  // keeps both divisors above 0. For (255, 128, 0) this branch gives hue 30.1 and saturation 100.
  if (b <= g && g < r) {
    hsb.H = Ratio(60, g - b, r - b);
    hsb.S = Ratio(100, r - b, r);
    v = r;
  } else if (b < r && r <= g) {
    hsb.H = Ratio(60, g - r, g - b, 60);
    hsb.S = Ratio(100, g - b, g);
    v = g;
  } else if (r <= b && b < g) {
    hsb.H = Ratio(60, b - r, g - r, 120);
    hsb.S = Ratio(100, g - r, g);
    v = g;
  } else if (r < g && g <= b) {
    hsb.H = Ratio(60, b - g, b - r, 180);
    hsb.S = Ratio(100, b - r, b);
    v = b;
  } else if (g <= r && r < b) {
    hsb.H = Ratio(60, r - g, b - g, 240);
    hsb.S = Ratio(100, b - g, b);
    v = b;
  } else if (g < b && b <= r) {
    hsb.H = Ratio(60, r - b, r - g, 300);
    hsb.S = Ratio(100, r - g, r);
    v = r;
  }  // else grey: r = g = b, hue and saturation 0
  // Rounding can reach 360: (255, 0, 1) gives 359.8, which is not folded back to 0.
  hsb.H = RoundHalfUp(hsb.H);
  hsb.S = RoundHalfUp(hsb.S);
  hsb.B = Brightness(v);
  return hsb;
}

TEdgeColorType GetContrastColorType(TColor Color, TEdgeColorType EdgeType) {
  if (IsLightSurface(Color)) return EdgeType == Contrast ? DarkerThanSurface : DarkerDarkerThanSurface;
  return EdgeType == Contrast ? LighterThanSurface : LighterLighterThanSurface;
}

TColor GetFullContrastColor(TColor Color) {
  return IsLightSurface(Color) ? static_cast<TColor>(RGB(0, 0, 0)) : static_cast<TColor>(RGB(255, 255, 255));
}

TColor CreateColorWithCorrectedLightness(TColor Color, float Factor) {
  if (Factor == 0) return Color;
  const Channels in = ChannelsOf(Color);
  // Each step rounds to single precision, as the channels are kept.
  auto correct = [Factor](int channel) -> std::int64_t {
    const float c = static_cast<float>(channel);
    // The cast to float matters: -0.3f lies slightly below -0.3, so 200 comes to 139.999998 in
    // double, becomes 140 in single precision and survives the truncation, which would otherwise
    // leave 139.
    const float corrected = Factor < 0 ? static_cast<float>(double(c) * (1.0 + double(Factor)))
                                       : static_cast<float>((255.0 - double(c)) * double(Factor) + double(c));
    return static_cast<std::int64_t>(std::trunc(corrected));
  };
  return ColorOf(correct(in.r), correct(in.g), correct(in.b));
}

TColor GetRenderingColor(TEdgeColorType EdgeType, TColor Color) {
  const TColor surface = CheckTranslateColor(Color);
  // From here on EdgeType is a concrete kind; the two contrast kinds never reach the switch.
  if (EdgeType == Contrast || EdgeType == EnhancedContrast) EdgeType = GetContrastColorType(surface, EdgeType);
  switch (EdgeType) {
    case SurfaceColor: return surface;
    case FullContrast: return GetFullContrastColor(surface);
    case DarkerThanSurface: return CreateColorWithCorrectedLightness(surface, -0.3f);
    case DarkerDarkerThanSurface: return CreateColorWithCorrectedLightness(surface, -0.5f);
    case LighterThanSurface: return CreateColorWithCorrectedLightness(surface, 0.3f);
    case LighterLighterThanSurface: return CreateColorWithCorrectedLightness(surface, 0.5f);
    default: return surface;
  }
}
