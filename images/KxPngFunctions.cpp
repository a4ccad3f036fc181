#include "images/KxPngFunctions.h"

#include <cstdint>

#include "vcl/graphics/kxpngimage.h"

namespace {

// Halves a plane of alpha bytes; for 16-bit images the low bytes (Low, may
// be empty) take the bit that the high byte gives up.
void HalveAlpha(std::uint8_t* High, std::uint8_t* Low, std::size_t Count) {
  for (std::size_t I = 0; I < Count; ++I) {
    if (Low) Low[I] = static_cast<std::uint8_t>(((High[I] & 1u) << 7) | (Low[I] >> 1));
    High[I] = static_cast<std::uint8_t>(High[I] >> 1);
  }
}

}  // namespace

void MakeImageHalfTransparent(TPNGObject* Png) {
  if (!Png || Png->Empty()) return;
  TPngData& Data = Png->Data();
  const std::uint8_t Type = Data.Header.ColorType;
  if (Type == COLOR_GRAYSCALE || Type == COLOR_RGB || Type == COLOR_PALETTE) Png->CreateAlpha();
  if (Data.Header.ColorType == COLOR_PALETTE) {
    // Entries past the end of the table are opaque.
    if (Data.PaletteAlpha.size() < Data.Palette.size()) Data.PaletteAlpha.resize(Data.Palette.size(), 0xFF);
    HalveAlpha(Data.PaletteAlpha.data(), nullptr, Data.PaletteAlpha.size());
    return;
  }
  if (!Data.HasAlphaChannel()) return;
  const int Width = Png->Width();
  for (int Y = 0; Y < Png->Height(); ++Y) {
    std::uint8_t* Low = Data.AlphaExtra.empty() ? nullptr : Data.AlphaExtra.data() + std::size_t(Width) * Y;
    HalveAlpha(Png->AlphaScanline(Y), Low, std::size_t(Width));
  }
}
