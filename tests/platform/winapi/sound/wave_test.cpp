/*
 * Checks ParseWave against wave files built in memory. MakeWave turns a WaveSpec into bytes, the
 * tests change a few fields of the spec or damage the result, and ParseWave must then either
 * return the format and sample bytes or return nothing and fill in the error text. The sample
 * bytes count up from 0, so a wrong start offset shows in their values.
 */
#include "winapi/WaveFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

void Put32(std::vector<std::uint8_t>& v, std::uint32_t x) {
  for (int i = 0; i < 4; ++i) v.push_back(std::uint8_t(x >> (8 * i)));
}
void Put16(std::vector<std::uint8_t>& v, std::uint16_t x) {
  v.push_back(std::uint8_t(x));
  v.push_back(std::uint8_t(x >> 8));
}
void PutTag(std::vector<std::uint8_t>& v, const char* tag) { v.insert(v.end(), tag, tag + 4); }

struct WaveSpec {
  std::uint16_t format = 1;
  std::uint16_t channels = 1;
  std::uint32_t rate = 22050;
  std::uint16_t bits = 8;
  std::uint32_t dataBytes = 10;
  // Goes into the data chunk's size field, while dataBytes says how many bytes really follow;
  // setting them apart makes a file that promises more than it holds.
  std::uint32_t claimedDataBytes = 10;
  bool extraChunk = false;
};

std::vector<std::uint8_t> MakeWave(const WaveSpec& s) {
  std::vector<std::uint8_t> v;
  PutTag(v, "RIFF");
  // The RIFF size stays 0 in each file built here, so the accepting tests also need ParseWave not
  // to depend on it.
  Put32(v, 0);
  PutTag(v, "WAVE");
  if (s.extraChunk) {  // an odd-sized chunk before the format: padded to even
    PutTag(v, "LIST");
    Put32(v, 3);
    v.insert(v.end(), {1, 2, 3, 0});
  }
  PutTag(v, "fmt ");
  Put32(v, 16);
  Put16(v, s.format);
  Put16(v, s.channels);
  Put32(v, s.rate);
  Put32(v, s.rate * s.channels * s.bits / 8);
  Put16(v, std::uint16_t(s.channels * s.bits / 8));
  Put16(v, s.bits);
  PutTag(v, "data");
  Put32(v, s.claimedDataBytes);
  for (std::uint32_t i = 0; i < s.dataBytes; ++i) v.push_back(std::uint8_t(i));
  return v;
}

}  // namespace

TEST(WaveFile, ReadsPcmFormatAndSamples) {
  auto bytes = MakeWave({.channels = 2, .rate = 44100, .bits = 16, .dataBytes = 16, .claimedDataBytes = 16});
  std::string error;
  auto pcm = ParseWave(bytes.data(), bytes.size(), &error);
  ASSERT_TRUE(pcm) << error;
  EXPECT_EQ(pcm->channels, 2);
  EXPECT_EQ(pcm->samplesPerSecond, 44100u);
  EXPECT_EQ(pcm->bitsPerSample, 16);
  EXPECT_EQ(pcm->sampleBytes, 16u);
  EXPECT_EQ(pcm->samples[3], 3);
}

TEST(WaveFile, SkipsOddSizedChunksWithTheirPadding) {
  auto bytes = MakeWave({.extraChunk = true});
  auto pcm = ParseWave(bytes.data(), bytes.size());
  ASSERT_TRUE(pcm);
  EXPECT_EQ(pcm->samples[0], 0);
  EXPECT_EQ(pcm->sampleBytes, 10u);
}

TEST(WaveFile, CutsAnOverlongDataChunkToWholeFrames) {
  auto bytes = MakeWave({.channels = 1, .bits = 16, .dataBytes = 7, .claimedDataBytes = 1000});
  auto pcm = ParseWave(bytes.data(), bytes.size());
  ASSERT_TRUE(pcm);
  // A 16-bit mono frame is 2 bytes, so the 7 bytes present hold 3 whole frames, 6 bytes, and the
  // odd byte is dropped.
  EXPECT_EQ(pcm->sampleBytes, 6u);
}

TEST(WaveFile, RejectsWhatItCannotPlay) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  };
  auto truncatedHeader = MakeWave({});
  // The format chunk's 16 bytes start at offset 20 (12 for RIFF and WAVE, 8 for the chunk header)
  // and end at 36, so 30 cuts through them.
  truncatedHeader.resize(30);
  auto notRiff = MakeWave({});
  notRiff[0] = 'X';
  const Case cases[] = {
      {"compressed format", MakeWave({.format = 2})},
      {"24-bit samples", MakeWave({.bits = 24})},
      {"no channels", MakeWave({.channels = 0})},
      {"zero rate", MakeWave({.rate = 0})},
      {"cut inside the format chunk", truncatedHeader},
      {"not RIFF", notRiff},
      {"empty", {}},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseWave(c.bytes.data(), c.bytes.size(), &error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
}
