/*
 * Loads a WAVE sound from a file, a resource or memory, reports the request to an observer and
 * plays the sound through ALSA. PlaySound gathers the bytes in a SoundData, lets ParseWave find
 * the samples, reports, stops the current sound and hands the new one to the Player. The Player
 * keeps one waiting job, which Run takes on a background thread and Render writes out in chunks.
 * Stop and Play raise a generation count that Render checks between chunks, so an outdated sound
 * ends early.
 */
#include "MMSystem.h"

#include "WaveFile.h"
#include "winapi/base/Resources.h"

#include <atomic>
#include <condition_variable>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#if KX_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif

namespace {

std::mutex observerLock;
std::function<void(const PlaySoundRequest&)> observer;
std::atomic<bool> outputEnabled{true};

// The observer runs with observerLock held, so it must not call PlaySound or SetPlaySoundObserver,
// which lock the same non-recursive mutex.
void Report(const PlaySoundRequest& request) {
  std::lock_guard guard(observerLock);
  if (observer) observer(request);
}

// The bytes of one sound; owns them when they came from a file.
struct SoundData {
  std::vector<std::uint8_t> owned;
  // After LoadFile this points into `owned`, so a copied SoundData would still refer to the
  // original's buffer.
  const void* data = nullptr;
  std::size_t size = 0;
};

bool LoadFile(LPCSTR name, SoundData& out) {
  std::ifstream file(name, std::ios::binary);
  if (!file) return false;
  out.owned.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  out.data = out.owned.data();
  out.size = out.owned.size();
  return true;
}

bool LoadResourceSound(LPCSTR name, HMODULE module, SoundData& out) {
  HRSRC found = FindResource(module, name, "WAVE");
  if (!found) return false;
  out.data = LockResource(LoadResource(module, found));
  out.size = SizeofResource(module, found);
  return out.data != nullptr;
}

std::string SourceText(LPCSTR sound, DWORD flags) {
  // The full mask is compared, and before SND_MEMORY, because in the Windows API SND_RESOURCE
  // includes the SND_MEMORY bit.
  if ((flags & SND_RESOURCE) == SND_RESOURCE) {
    // An integer id is the pointer value itself and must not be read as a string; id 101 gives
    // "resource:#101".
    if (IS_INTRESOURCE(sound)) return "resource:#" + std::to_string(reinterpret_cast<std::uintptr_t>(sound));
    return std::string("resource:") + sound;
  }
  if (flags & SND_MEMORY) return "memory";
  return std::string("file:") + sound;
}

// The background player.  One sound plays at a time; a new request or a
// stop cuts the current one short.
class Player {
public:
  static Player& Instance() {
    static Player* player = new Player;  // never destroyed: outlives static teardown
    return *player;
  }

  // Drops a waiting job and blocks until Render has noticed the new generation and returned.
  void Stop() {
    std::unique_lock guard(lock_);
    ++generation_;
    pending_.reset();
    idle_.wait(guard, [&] { return !playing_; });
  }

  bool Play(std::shared_ptr<SoundData> sound, const WavePcm& pcm, bool wait);

private:
  struct Job {
    // Shared ownership keeps a file's bytes alive after an asynchronous PlaySound has returned.
    std::shared_ptr<SoundData> sound;
    WavePcm pcm;
    unsigned generation;
  };

  void Run();
  void Render(const Job& job);

  std::mutex lock_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::unique_ptr<Job> pending_;
  bool playing_ = false;
  unsigned generation_ = 0;
  std::thread thread_;
};

#if KX_HAVE_ALSA
void SilentAlsaErrors(const char*, int, const char*, int, const char*, ...) {}

snd_pcm_t* OpenDevice(const WavePcm& pcm) {
  static std::once_flag quiet;
  std::call_once(quiet, [] { snd_lib_error_set_handler(SilentAlsaErrors); });
  snd_pcm_t* device = nullptr;
  if (snd_pcm_open(&device, "default", SND_PCM_STREAM_PLAYBACK, 0) < 0) return nullptr;
  snd_pcm_format_t format = pcm.bitsPerSample == 8 ? SND_PCM_FORMAT_U8 : SND_PCM_FORMAT_S16_LE;
  // Lets ALSA resample if needed and asks for a latency of 100000 microseconds, a tenth of a
  // second.
  if (snd_pcm_set_params(device, format, SND_PCM_ACCESS_RW_INTERLEAVED, pcm.channels, pcm.samplesPerSecond, 1,
                         100000) < 0) {
    snd_pcm_close(device);
    return nullptr;
  }
  return device;
}
#endif

// Opens and closes the device as a probe, so that Play can fail in the caller before a job is
// queued. Without ALSA no sound is ever queued.
bool DeviceAvailable(const WavePcm& pcm) {
#if KX_HAVE_ALSA
  snd_pcm_t* device = OpenDevice(pcm);
  if (!device) return false;
  snd_pcm_close(device);
  return true;
#else
  (void)pcm;
  return false;
#endif
}

bool Player::Play(std::shared_ptr<SoundData> sound, const WavePcm& pcm, bool wait) {
  if (!DeviceAvailable(pcm)) return false;
  std::unique_lock guard(lock_);
  unsigned generation = ++generation_;
  pending_ = std::make_unique<Job>(Job{std::move(sound), pcm, generation});
  if (!thread_.joinable()) {
    thread_ = std::thread([this] { Run(); });
    thread_.detach();
  }
  wake_.notify_all();
  if (wait) idle_.wait(guard, [&] { return !pending_ && !playing_; });
  return true;
}

void Player::Run() {
  std::unique_lock guard(lock_);
  for (;;) {
    wake_.wait(guard, [&] { return pending_ != nullptr; });
    Job job = std::move(*pending_);
    pending_.reset();
    // Set before the lock is released, so a waiter cannot find the slot empty and nothing playing
    // while the job is about to start.
    playing_ = true;
    guard.unlock();
    Render(job);
    guard.lock();
    playing_ = false;
    idle_.notify_all();
  }
}

void Player::Render(const Job& job) {
#if KX_HAVE_ALSA
  snd_pcm_t* device = OpenDevice(job.pcm);
  if (!device) return;
  // 16-bit stereo has 2 * 2 = 4 bytes per frame. The division below drops an incomplete last
  // frame.
  const std::size_t frameBytes = std::size_t(job.pcm.channels) * (job.pcm.bitsPerSample / 8);
  const std::size_t chunkFrames = 1024;
  std::size_t frames = job.pcm.sampleBytes / frameBytes;
  const std::uint8_t* p = job.pcm.samples;
  bool cut = false;
  while (frames > 0) {
    {
      std::lock_guard guard(lock_);
      cut = generation_ != job.generation;  // stopped or replaced
    }
    if (cut) break;
    std::size_t n = frames < chunkFrames ? frames : chunkFrames;
    snd_pcm_sframes_t written = snd_pcm_writei(device, p, n);
    // A recovered error counts as zero frames written, so the same chunk is tried again; an
    // unrecoverable one ends the loop.
    if (written < 0) written = snd_pcm_recover(device, int(written), 1) < 0 ? -1 : 0;
    if (written < 0) break;
    p += std::size_t(written) * frameBytes;
    frames -= std::size_t(written);
  }
  // A cut sound stops at once; a finished one plays out its buffer.
  if (cut)
    snd_pcm_drop(device);
  else
    snd_pcm_drain(device);
  snd_pcm_close(device);
#else
  (void)job;
#endif
}

}  // namespace

void SetPlaySoundObserver(std::function<void(const PlaySoundRequest&)> fn) {
  std::lock_guard guard(observerLock);
  observer = std::move(fn);
}

void SetSoundOutputEnabled(bool enabled) { outputEnabled = enabled; }

BOOL PlaySound(LPCSTR sound, HMODULE module, DWORD flags) {
  if (!sound || (flags & SND_PURGE)) {
    Player::Instance().Stop();
    Report(PlaySoundRequest{"stop", flags});
    return TRUE;
  }

  auto data = std::make_shared<SoundData>();
  bool found;
  if ((flags & SND_RESOURCE) == SND_RESOURCE) {
    found = LoadResourceSound(sound, module, *data);
  } else if (flags & SND_MEMORY) {
    // A memory sound carries its length in its RIFF header.
    data->data = sound;
    data->size = 8;
    // The header stores the length in little-endian order and leaves out its own first 8 bytes: 24
    // 08 00 00 (hex) is 2084, so the size is 2092. Without the RIFF tag the size stays 8.
    if (auto* b = reinterpret_cast<const std::uint8_t*>(sound); b[0] == 'R' && b[1] == 'I' && b[2] == 'F' && b[3] == 'F')
      data->size = 8 + (std::size_t(b[4]) | std::size_t(b[5]) << 8 | std::size_t(b[6]) << 16 | std::size_t(b[7]) << 24);
    found = true;
  } else {
    found = LoadFile(sound, *data);
  }

  PlaySoundRequest request{SourceText(sound, flags), flags};
  std::optional<WavePcm> pcm;
  if (found) pcm = ParseWave(data->data, data->size);
  if (pcm) {
    request.parsed = true;
    request.channels = pcm->channels;
    request.samplesPerSecond = pcm->samplesPerSecond;
    request.bitsPerSample = pcm->bitsPerSample;
    request.sampleBytes = pcm->sampleBytes;
  }
  Report(request);

  if (!pcm) return FALSE;
  // Reached only by a sound that parsed, so a bad request leaves the current sound playing. With
  // output disabled the current sound is still stopped.
  Player::Instance().Stop();
  if (!outputEnabled) return FALSE;
  return Player::Instance().Play(std::move(data), *pcm, (flags & SND_ASYNC) == 0) ? TRUE : FALSE;
}

BOOL PlaySoundA(LPCSTR sound, HMODULE module, DWORD flags) { return PlaySound(sound, module, flags); }
