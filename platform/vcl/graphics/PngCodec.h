// Reading and writing PNG files on byte buffers, over libpng.
//
// The decoded image keeps the file's own format: the colour type and bit
// depth of its header, its palette and its transparency.  TPNGObject wraps
// one TPngData; the fuzz target and tests use the codec directly too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "vcl/rtl/SysUtils.h"

inline constexpr std::uint8_t COLOR_GRAYSCALE = 0;
inline constexpr std::uint8_t COLOR_RGB = 2;
inline constexpr std::uint8_t COLOR_PALETTE = 3;
inline constexpr std::uint8_t COLOR_GRAYSCALEALPHA = 4;
inline constexpr std::uint8_t COLOR_RGBALPHA = 6;

// Errors of the PNG image class.  Every message names what is wrong.
KX_DECLARE_EXCEPTION(EPNGError, EInvalidGraphic);
KX_DECLARE_EXCEPTION(EPNGInvalidFileHeader, EPNGError);
KX_DECLARE_EXCEPTION(EPNGInvalidCRC, EPNGError);
KX_DECLARE_EXCEPTION(EPNGUnexpectedEnd, EPNGError);
KX_DECLARE_EXCEPTION(EPNGUnknownCriticalChunk, EPNGError);
KX_DECLARE_EXCEPTION(EPNGInvalidSize, EPNGError);
KX_DECLARE_EXCEPTION(EPNGUnsupportedFormat, EPNGError);
KX_DECLARE_EXCEPTION(EPNGMissingPalette, EPNGError);
KX_DECLARE_EXCEPTION(EPNGCorruptData, EPNGError);

struct TPngHeader {
  std::uint32_t Width = 0;
  std::uint32_t Height = 0;
  std::uint8_t BitDepth = 8;
  std::uint8_t ColorType = COLOR_RGB;
  std::uint8_t CompressionMethod = 0;
  std::uint8_t FilterMethod = 0;
  std::uint8_t InterlaceMethod = 0;
};

struct TPngPaletteEntry {
  std::uint8_t Red = 0, Green = 0, Blue = 0;
  friend bool operator==(const TPngPaletteEntry&, const TPngPaletteEntry&) = default;
};

// Largest image accepted, in pixels (each side is also limited to 2^20).
inline constexpr std::uint64_t kMaxPngPixels = std::uint64_t{1} << 25;

// The pixels of an image in the layout TPNGObject's Scanline exposes:
//  - greyscale and palette of 1, 2, 4, 8 bits: the samples packed as in the
//    file, most significant bits first;
//  - greyscale of 16 bits: one byte per pixel (the high byte);
//  - RGB of 8 or 16 bits: three bytes per pixel in the order blue, green,
//    red (the high bytes for 16 bits).
// Alpha, when the colour type has it, is a separate plane of one byte per
// pixel.  For 16-bit images the low bytes live in Extra/AlphaExtra so that a
// save writes the samples back unchanged.
struct TPngData {
  TPngHeader Header;
  std::vector<std::uint8_t> Pixels;
  std::vector<std::uint8_t> Extra;
  std::vector<std::uint8_t> Alpha;
  std::vector<std::uint8_t> AlphaExtra;
  std::vector<TPngPaletteEntry> Palette;
  // tRNS: alpha of the first palette entries, or one transparent sample
  // value (grey in TransparentGray, RGB in the three others; full depth).
  std::vector<std::uint8_t> PaletteAlpha;
  bool HasTransparentColor = false;
  std::uint16_t TransparentGray = 0;
  std::uint16_t TransparentRed = 0, TransparentGreen = 0, TransparentBlue = 0;

  bool Empty() const { return Header.Width == 0 || Header.Height == 0; }
  bool HasAlphaChannel() const {
    return Header.ColorType == COLOR_GRAYSCALEALPHA || Header.ColorType == COLOR_RGBALPHA;
  }
  // Bytes of one row of Pixels.
  std::size_t RowBytes() const;
  std::uint8_t* Row(std::uint32_t y) { return Pixels.data() + RowBytes() * y; }
  const std::uint8_t* Row(std::uint32_t y) const { return Pixels.data() + RowBytes() * y; }
  std::uint8_t* AlphaRow(std::uint32_t y) { return HasAlphaChannel() ? Alpha.data() + std::size_t{Header.Width} * y : nullptr; }

  // Sets a new header and zeroed planes of the right sizes; keeps the
  // palette.  Raises EPNGUnsupportedFormat for a combination PNG does not
  // allow and EPNGInvalidSize for sizes over the limits.
  void Reset(std::uint8_t ColorType, std::uint8_t BitDepth, std::uint32_t Width, std::uint32_t Height);

  // The sample of a packed or 8-bit pixel (palette index or grey value at
  // the file's depth).
  std::uint32_t PackedSample(std::uint32_t x, std::uint32_t y) const;
  void SetPackedSample(std::uint32_t x, std::uint32_t y, std::uint32_t value);

  // The colour of a pixel as 0x00BBGGRR (a TColor) and its opacity 0..255,
  // with palette alpha and the transparent colour applied.
  std::uint32_t PixelColor(std::uint32_t x, std::uint32_t y) const;
  std::uint8_t PixelAlpha(std::uint32_t x, std::uint32_t y) const;
  // Stores a colour (0x00BBGGRR): the nearest palette entry for palette
  // images, the luminance for greyscale ones.
  void SetPixelColor(std::uint32_t x, std::uint32_t y, std::uint32_t color);
  // True when some pixel can be less than opaque.
  bool HasTransparency() const;
};

// Reads one PNG file from `read` (which returns the bytes it could give, 0
// at the end): the signature and every chunk up to and including IEND, and
// not a byte more, so a PNG inside a larger stream leaves the rest unread.
// Checks the chunk structure: signature, CRCs, IHDR first and valid,
// no unknown critical chunk, no end before IEND.
using TPngReadFunction = std::function<std::size_t(std::uint8_t* buffer, std::size_t count)>;
std::vector<std::uint8_t> ReadPngFile(const TPngReadFunction& read);

// Decodes a whole file held in memory (checked as ReadPngFile checks it).
TPngData DecodePng(const std::uint8_t* data, std::size_t size);
// Encodes an image with zlib's compression level 0..9; an empty image
// cannot be saved (EPNGError).
std::vector<std::uint8_t> EncodePng(const TPngData& image, int compressionLevel = 7);
