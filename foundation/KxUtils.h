// KxUtils: what the controls need to know about the machine (processor
// features and name, operating-system family) and the 2x/4x box
// downsampling of 32-bit pixels on which supersampled drawing rests.
//
// Everything is a free function or a global of the unit.  CPUFlags and the
// NT flag are filled by the unit initialization when the library loads.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "vcl/rtl/Types.h"
#include "winapi/base/WinTypes.h"

enum TKxCPUFlag : std::uint8_t { pcfPentium, pcfMMX, pcfSSE, pcfSSE2, pcf3DNow, pcf3DNowExt };

// A set of TKxCPUFlag in one byte: bit n set means value n is present.
struct TKxCPUFlags {
  std::uint8_t Bits = 0;

  constexpr TKxCPUFlags() = default;
  constexpr TKxCPUFlags(std::initializer_list<TKxCPUFlag> flags) {
    for (TKxCPUFlag f : flags) Include(f);
  }
  constexpr bool Contains(TKxCPUFlag flag) const { return (Bits >> flag) & 1u; }
  constexpr TKxCPUFlags& Include(TKxCPUFlag flag) {
    Bits = static_cast<std::uint8_t>(Bits | (1u << flag));
    return *this;
  }
  constexpr bool Empty() const { return Bits == 0; }
  friend constexpr bool operator==(TKxCPUFlags, TKxCPUFlags) = default;
};
static_assert(sizeof(TKxCPUFlags) == 1);

// EAX, EBX, ECX, EDX of one CPUID leaf, in this order.
struct TKxCPUIDResult {
  std::uint32_t EAX = 0;
  std::uint32_t EBX = 0;
  std::uint32_t ECX = 0;
  std::uint32_t EDX = 0;
  friend bool operator==(const TKxCPUIDResult&, const TKxCPUIDResult&) = default;
};

// Twelve characters, not zero-terminated ("GenuineIntel").
using TKxCPUVendor = std::array<char, 12>;

// Filled once by the unit initialization; empty before it.
extern TKxCPUFlags CPUFlags;

bool NTPresent();
// Evaluated afresh on every call.  Where the processor has no CPUID it
// answers whether the resampling routines can run, which they always can.
bool MMXCPU();
// Leaf 1 and leaf 0 of CPUID; the caller makes sure that CPUID exists.
TKxCPUIDResult GetCPUID();
TKxCPUVendor GetCPUVendor();
std::string GetCPUName();
// The resampling routines leave no MMX state behind on this platform, so
// there is nothing to finish; kept for callers written against it.
void FinishMMX();

// 2x2 and 4x4 box downsampling of 32-bit pixels: every byte of a
// destination pixel is the truncated mean of the same byte of its source
// block.  Dest and Source address pixel row 0; strides are in bytes and may
// be negative (bottom-up bitmaps).  Writes columns Left..Right-1 of rows
// Top..Bottom-1; the block of (DestRect.Left, DestRect.Top) starts at source
// pixel (SourceX, SourceY).  Works in place when both surfaces are the same
// and the rectangle and source corner start at (0, 0).  No checks: the
// source must hold the whole 2W x 2H (4W x 4H) block area.
void KxResample2x32MMX(void* Dest, std::int32_t DestStride, const TRect& DestRect, const void* Source,
                       std::int32_t SourceStride, std::int32_t SourceX, std::int32_t SourceY);
void KxResample4x32MMX(void* Dest, std::int32_t DestStride, const TRect& DestRect, const void* Source,
                       std::int32_t SourceStride, std::int32_t SourceX, std::int32_t SourceY);

// The processor questions answered from any source of CPUID leaves, so that
// a recorded processor can be examined exactly like the one we run on.
struct TKxCPUIDSource {
  bool Present = false;  // the EFLAGS ID bit could be toggled
  std::function<TKxCPUIDResult(std::uint32_t leaf)> Query;
};
TKxCPUIDSource KxMachineCPUID();
bool KxHasMMX(const TKxCPUIDSource& cpu);
TKxCPUFlags KxDetectCPUFlags(const TKxCPUIDSource& cpu);
std::string KxCPUName(const TKxCPUIDSource& cpu);
// The display name of a vendor's processor signature (EAX of leaf 1).
std::string KxCPUNameOf(const TKxCPUVendor& vendor, std::uint32_t signature);

// Run by the library's unit initialization.
void KxUtilsInitialize();

// While one lives, the machine answers as a processor without MMX: MMXCPU()
// is false and CPUFlags lacks pcfMMX, so that tests reach the portable
// drawing paths of the supersampling controls.  Scopes nest.
class TKxNoMMXScope {
public:
  TKxNoMMXScope();
  ~TKxNoMMXScope();
  TKxNoMMXScope(const TKxNoMMXScope&) = delete;
  TKxNoMMXScope& operator=(const TKxNoMMXScope&) = delete;

private:
  TKxCPUFlags FSavedFlags;
};
