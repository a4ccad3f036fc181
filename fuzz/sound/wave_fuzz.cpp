// Any bytes: ParseWave either rejects them or returns samples that lie
// inside the buffer and make whole frames.
#include "winapi/WaveFile.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto pcm = ParseWave(data, size);
  if (!pcm) return 0;
  if (pcm->samples < data || pcm->samples + pcm->sampleBytes > data + size) std::abort();
  if (pcm->sampleBytes % (pcm->channels * (pcm->bitsPerSample / 8)) != 0) std::abort();
  return 0;
}
