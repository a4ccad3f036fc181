// PNG files written and read with libpng directly, so that the PNG image
// class is checked against an independent encoder and decoder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct PngFixture {
  int colorType = 2;
  int bitDepth = 8;
  int width = 0;
  int height = 0;
  bool interlaced = false;
  // Rows in the file's layout (samples big-endian, channels interleaved).
  std::vector<std::uint8_t> raw;
  std::vector<std::uint8_t> palette;  // r, g, b triples
  std::vector<std::uint8_t> paletteAlpha;
  bool hasTransparentColor = false;
  std::uint16_t transparent[3] = {0, 0, 0};  // grey in [0], or r, g, b

  std::size_t RowBytes() const;
  // Sample c of pixel (x, y) at the file's depth.
  std::uint32_t Sample(int x, int y, int channel) const;
  int Channels() const;
};

// Fills raw with a pattern that uses every sample value range of the depth.
PngFixture MakePatternFixture(int colorType, int bitDepth, int width, int height);

std::vector<std::uint8_t> WriteFixturePng(const PngFixture& fixture);
PngFixture ReadFixturePng(const std::vector<std::uint8_t>& file);

// Recomputes the CRC of the chunk that starts at `chunkAt` (its length field).
void FixChunkCrc(std::vector<std::uint8_t>& file, std::size_t chunkAt);
// Offset of the first chunk of the given type, or npos.
std::size_t FindChunk(const std::vector<std::uint8_t>& file, const std::string& type);
