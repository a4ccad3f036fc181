// KxColorUtils: colour arithmetic over the framework's TColor: hue,
// saturation and brightness, lighter and darker shades, edge colours for a
// surface, gradients, and colours written as text.  No state.
#pragma once

#include <cstdint>
#include <string>

#include "vcl/classes/TypInfo.h"
#include "vcl/graphics/Colors.h"

enum TEdgeColorType : std::uint8_t {
  SurfaceColor,
  DarkerThanSurface,
  DarkerDarkerThanSurface,
  LighterThanSurface,
  LighterLighterThanSurface,
  Contrast,          // one step away from the surface
  EnhancedContrast,  // two steps away
  FullContrast       // black or white
};
KX_ENUM_TYPE(TEdgeColorType, "SurfaceColor", "DarkerThanSurface", "DarkerDarkerThanSurface", "LighterThanSurface",
             "LighterLighterThanSurface", "Contrast", "EnhancedContrast", "FullContrast");

// Hue in degrees (0 up to 360), saturation and brightness in percent; each
// holds a whole number.
struct THSBColor {
  float H = 0;
  float S = 0;
  float B = 0;
};

TColor IfThen(bool Condition, TColor TrueColor, TColor FalseColor);
// The colour in Text ("#RRGGBB" or whatever StringToColor reads); Default
// when Text holds none.  Never raises.
TColor GetColorFromString(const std::string& Text, TColor Default);
// A system colour becomes its current value; any other value is unchanged.
TColor CheckTranslateColor(TColor Color);
// Row Position of a Count-row gradient: the start colour at row 0, the end
// colour at row Count - 1, two thirds of the way in the middle.
TColor GetGradientColor(TColor StartColor, TColor EndColor, int Position, int Count);
// Of the low three bytes as they are (system colours are not translated).
THSBColor RgbToHsb(TColor Color);
// Contrast and EnhancedContrast resolved to a darker kind on a light
// surface and a lighter kind on a dark one.
TEdgeColorType GetContrastColorType(TColor Color, TEdgeColorType EdgeType);
// Black on a light surface, white on a dark one.
TColor GetFullContrastColor(TColor Color);
// Factor < 0 darkens towards black, Factor > 0 lightens towards white;
// meant for -1..1, channels wrap to their low byte outside it.
TColor CreateColorWithCorrectedLightness(TColor Color, float Factor);
// The edge colour of the given kind for the surface colour Color.
TColor GetRenderingColor(TEdgeColorType EdgeType, TColor Color);
