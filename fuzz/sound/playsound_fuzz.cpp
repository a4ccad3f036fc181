// Any bytes as a sound file given to PlaySound by name, and as a memory
// sound when their RIFF header's length fits them.  The device is off, so
// every call reads and parses and reports, and makes no noise.  What the
// report says was parsed must be a playable format whose samples fit in
// the file; the same bytes must parse the same way from a file and from
// memory.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "winapi/MMSystem.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

PlaySoundRequest last;

const std::string& Scratch() {
  static const std::string path = "/tmp/playsound_fuzz_" + std::to_string(getpid()) + ".wav";
  return path;
}

const bool prepared = [] {
  SetSoundOutputEnabled(false);
  SetPlaySoundObserver([](const PlaySoundRequest& r) { last = r; });
  std::atexit([] { std::remove(Scratch().c_str()); });
  return true;
}();

void CheckReport(std::size_t size) {
  if (!last.parsed) return;
  Check(last.channels >= 1);
  Check(last.bitsPerSample == 8 || last.bitsPerSample == 16);
  Check(last.samplesPerSecond > 0);
  Check(last.sampleBytes <= size);
  Check(last.sampleBytes % (last.channels * (last.bitsPerSample / 8)) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::FILE* f = std::fopen(Scratch().c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);

  Check(PlaySound(Scratch().c_str(), nullptr, SND_FILENAME | SND_SYNC | SND_NODEFAULT) == FALSE);
  Check(last.source == "file:" + Scratch());
  CheckReport(size);
  const PlaySoundRequest fromFile = last;

  // A memory sound is trusted to be as long as its header says.
  if (size < 8) return 0;
  const std::size_t declared = 8 + (std::size_t(data[4]) | std::size_t(data[5]) << 8 |
                                    std::size_t(data[6]) << 16 | std::size_t(data[7]) << 24);
  const bool riff = data[0] == 'R' && data[1] == 'I' && data[2] == 'F' && data[3] == 'F';
  if (riff && declared > size) return 0;
  std::vector<std::uint8_t> copy(data, data + size);
  Check(PlaySound(reinterpret_cast<LPCSTR>(copy.data()), nullptr, SND_MEMORY | SND_SYNC | SND_NODEFAULT) == FALSE);
  Check(last.source == "memory");
  CheckReport(size);
  if (riff && declared == size) {
    Check(last.parsed == fromFile.parsed && last.sampleBytes == fromFile.sampleBytes &&
          last.channels == fromFile.channels && last.bitsPerSample == fromFile.bitsPerSample);
  }
  return 0;
}
