// GetColorFromString on arbitrary text: it must never raise, a "#" text
// never yields a system colour, and what it yields goes through the other
// colour functions without fault.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "foundation/KxColorUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 8) return 0;
  int position, count;
  std::memcpy(&position, data, 4);
  std::memcpy(&count, data + 4, 4);
  const std::string text(reinterpret_cast<const char*>(data + 8), size - 8);

  constexpr TColor kDefault = 0x00123456;
  const TColor color = GetColorFromString(text, kDefault);
  if (!text.empty() && text[0] == '#' && (static_cast<std::uint32_t>(color) >> 24) != 0) std::abort();

  const THSBColor hsb = RgbToHsb(color);
  if (hsb.H < 0 || hsb.H > 360 || hsb.S < 0 || hsb.S > 100 || hsb.B < 0 || hsb.B > 100) std::abort();
  GetGradientColor(color, kDefault, position, count);
  for (int edge = SurfaceColor; edge <= FullContrast; ++edge)
    GetRenderingColor(static_cast<TEdgeColorType>(edge), color & 0x00FFFFFF);
  return 0;
}
