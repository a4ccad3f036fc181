// Reading and writing Windows bitmap files (BMP) on byte buffers.
//
// The codec knows nothing of device contexts: it turns a file into 32-bit
// pixels and back, so TBitmap and the fuzz target share one parser.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "winapi/base/WinTypes.h"

// A decoded bitmap.  Pixels are top-down rows of 32-bit values laid out as a
// 32-bit DIB stores them (bytes blue, green, red, reserved/alpha).
struct TBmpImage {
  int Width = 0;
  int Height = 0;
  // As stored in the file (1, 4, 8, 16, 24 or 32) and as written back.
  int BitsPerPixel = 32;
  // For 16 bits: 5-6-5 instead of 5-5-5.
  bool Rgb565 = false;
  // The colour table of an indexed file, in the file's order (0x00RRGGBB).
  // Saving an indexed format writes this table when it is set.
  std::vector<std::uint32_t> Palette;
  std::vector<std::uint32_t> Pixels;
};

// Largest bitmap the codec accepts, in pixels; guards against files whose
// header asks for more memory than any real picture needs.
inline constexpr std::int64_t kMaxBmpPixels = std::int64_t{1} << 26;

// Reads a whole BMP file (BITMAPFILEHEADER first).  Raises EInvalidGraphic
// "Bitmap image is not valid: <reason>" for truncated or malformed data.
TBmpImage DecodeBmp(const std::uint8_t* data, std::size_t size);

// Writes a bottom-up BMP file of Image.BitsPerPixel bits (1, 4, 8, 16, 24 or
// 32).  Indexed formats use Image.Palette or, without one, a standard table
// for the depth (8 bits: the used colours, or a 3-3-2 cube when there are
// more than 256); each pixel takes the nearest entry.
std::vector<std::uint8_t> EncodeBmp(const TBmpImage& Image);

// The standard colour table of an indexed depth when a bitmap has none.
std::vector<std::uint32_t> DefaultBmpPalette(int BitsPerPixel, const std::vector<std::uint32_t>& Pixels);
