/*
 * Walks the chunks of a RIFF WAVE buffer in memory and returns a view of its PCM samples. Numbers
 * are put together byte by byte, so neither alignment nor the host's byte order matters. The
 * format chunk has to come before the data chunk, because its frame size is needed to trim the
 * sample data, and the walk ends at the first data chunk. No samples are copied, so the caller's
 * buffer must outlive the result.
 */
#include "WaveFile.h"

#include <cstring>

namespace {

std::uint32_t ReadU32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}
std::uint16_t ReadU16(const std::uint8_t* p) { return std::uint16_t(p[0] | p[1] << 8); }

std::optional<WavePcm> Fail(std::string* error, const char* reason) {
  if (error) *error = reason;
  return std::nullopt;
}

constexpr std::uint16_t kFormatPcm = 1;

}  // namespace

std::optional<WavePcm> ParseWave(const void* data, std::size_t size, std::string* error) {
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  if (!bytes || size < 12) return Fail(error, "too short for a RIFF header");
  if (std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0)
    return Fail(error, "not a RIFF WAVE file");

  WavePcm pcm;
  bool haveFormat = false;
  std::size_t pos = 12;
  while (pos + 8 <= size) {
    const std::uint8_t* chunk = bytes + pos;
    std::uint32_t chunkSize = ReadU32(chunk + 4);
    std::size_t bodyStart = pos + 8;
    // The loop condition keeps bodyStart within size, so this subtraction cannot wrap.
    std::size_t available = size - bodyStart;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (chunkSize < 16 || chunkSize > available) return Fail(error, "bad format chunk");
      const std::uint8_t* f = bytes + bodyStart;
      if (ReadU16(f) != kFormatPcm) return Fail(error, "not PCM data");
      pcm.channels = ReadU16(f + 2);
      pcm.samplesPerSecond = ReadU32(f + 4);
      pcm.bitsPerSample = ReadU16(f + 14);
      if (pcm.channels == 0 || pcm.channels > 8) return Fail(error, "bad channel count");
      if (pcm.samplesPerSecond == 0 || pcm.samplesPerSecond > 384000) return Fail(error, "bad sample rate");
      if (pcm.bitsPerSample != 8 && pcm.bitsPerSample != 16) return Fail(error, "only 8 and 16 bit PCM is supported");
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!haveFormat) return Fail(error, "data chunk before format chunk");
      pcm.samples = bytes + bodyStart;
      pcm.sampleBytes = chunkSize < available ? chunkSize : available;
      std::size_t frame = std::size_t(pcm.channels) * (pcm.bitsPerSample / 8);
      // Drops a partial last frame: 16 bit stereo has 4 byte frames, so 10 bytes become 8. The
      // format checks keep frame from being zero.
      pcm.sampleBytes -= pcm.sampleBytes % frame;
      return pcm;
    }
    if (chunkSize > available) return Fail(error, "chunk runs past the end");
    // Chunks are padded to an even size.
    pos = bodyStart + chunkSize + (chunkSize & 1);
  }
  return Fail(error, haveFormat ? "no data chunk" : "no format chunk");
}
