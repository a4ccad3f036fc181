// Reading RIFF WAVE data: the PCM format and the sample bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

struct WavePcm {
  std::uint16_t channels = 0;
  std::uint32_t samplesPerSecond = 0;
  std::uint16_t bitsPerSample = 0;  // 8 (unsigned) or 16 (signed, little endian)
  const std::uint8_t* samples = nullptr;  // points into the parsed buffer
  std::size_t sampleBytes = 0;
};

// Parses a WAVE file held in memory.  Only uncompressed PCM of 8 or 16 bits
// is accepted; anything else, a truncated header or a chunk that runs past
// the end gives std::nullopt and, when `error` is set, a reason.  A data
// chunk that claims more bytes than exist is cut to what is there, as
// players do.
std::optional<WavePcm> ParseWave(const void* data, std::size_t size, std::string* error = nullptr);
