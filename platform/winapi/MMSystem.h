// Sound output: PlaySound of WAVE data from a file, memory or a module
// resource, played on a background thread.
#pragma once

#include "winapi/base/WinTypes.h"

#include <functional>
#include <string>

inline constexpr DWORD SND_SYNC = 0x0000;
inline constexpr DWORD SND_ASYNC = 0x0001;
inline constexpr DWORD SND_NODEFAULT = 0x0002;
inline constexpr DWORD SND_MEMORY = 0x0004;
inline constexpr DWORD SND_LOOP = 0x0008;
inline constexpr DWORD SND_NOSTOP = 0x0010;
inline constexpr DWORD SND_PURGE = 0x0040;
inline constexpr DWORD SND_APPLICATION = 0x0080;
inline constexpr DWORD SND_NOWAIT = 0x2000;
inline constexpr DWORD SND_ALIAS = 0x10000;
inline constexpr DWORD SND_FILENAME = 0x20000;
inline constexpr DWORD SND_RESOURCE = 0x40004;  // includes the SND_MEMORY bit, as in Windows

// Plays WAVE data (PCM, 8 or 16 bit).  `sound` is a file name
// (SND_FILENAME), a pointer to the data (SND_MEMORY) or a resource name of
// type "WAVE" in `module` (SND_RESOURCE; a number through
// MAKEINTRESOURCE).  A null `sound` or SND_PURGE stops what plays.  Each
// call stops the sound before it.  Returns FALSE, quietly, when the data
// cannot be found or read or when no sound device can be opened.
BOOL PlaySound(LPCSTR sound, HMODULE module, DWORD flags);
BOOL PlaySoundA(LPCSTR sound, HMODULE module, DWORD flags);

// What a PlaySound call asked for, for tests and diagnostics.
struct PlaySoundRequest {
  std::string source;  // "file:<name>", "memory", "resource:<name>", "stop"
  DWORD flags = 0;
  bool parsed = false;  // the data was found and is playable PCM
  unsigned channels = 0;
  unsigned samplesPerSecond = 0;
  unsigned bitsPerSample = 0;
  std::size_t sampleBytes = 0;
};

// Observes every PlaySound call (an empty function removes the observer).
void SetPlaySoundObserver(std::function<void(const PlaySoundRequest&)> observer);
// Turns the sound device off (PlaySound then returns FALSE after parsing),
// so tests never make a noise.  On by default.
void SetSoundOutputEnabled(bool enabled);
