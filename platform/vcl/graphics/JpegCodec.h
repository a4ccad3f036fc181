// Reading and writing JPEG files on byte buffers, over libjpeg.
//
// libjpeg reports errors through a longjmp out of the codec, which turns
// them into EJPEG exceptions; a file that ends early or whose entropy data
// is damaged is an error too, not a grey picture.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "vcl/rtl/SysUtils.h"

KX_DECLARE_EXCEPTION(EJPEG, EInvalidGraphic);

// Largest picture accepted, in pixels.
inline constexpr std::uint64_t kMaxJpegPixels = std::uint64_t{1} << 26;

struct TJpegPixels {
  int Width = 0;
  int Height = 0;
  bool Grayscale = false;  // the file's own colour space
  // Top-down 32-bit pixels, bytes blue, green, red, 0xFF.
  std::vector<std::uint32_t> Pixels;
};

// Scale 1, 2, 4 or 8 divides both sides while decoding; Grayscale decodes
// to grey whatever the file holds; Fast trades precision for speed (the
// integer DCT without smooth upsampling).
TJpegPixels DecodeJpeg(const std::uint8_t* data, std::size_t size, int scaleDenominator = 1,
                       bool grayscale = false, bool fast = false);
// Reads only the header: size and colour space.
TJpegPixels ReadJpegHeader(const std::uint8_t* data, std::size_t size);
// Quality 1..100.
std::vector<std::uint8_t> EncodeJpeg(const TJpegPixels& image, int quality, bool grayscale, bool progressive);
