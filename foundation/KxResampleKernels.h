// The instruction-set versions behind KxResample2x32MMX and
// KxResample4x32MMX.  All give bit-identical results; the public routines
// use the fastest one the processor offers.  Tests and benchmarks reach
// each version here.
#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/KxUtils.h"

enum TKxResampleKernel : std::uint8_t { rkScalar, rkSSE2, rkAVX2 };

// From this destination size on (bytes), the vector versions treat the
// picture as large: they prefetch the source and write with streaming
// stores.  A tile the controls draw in stays below it.
inline constexpr std::size_t kKxResampleLargeDestBytes = std::size_t(1) << 20;

using TKxResampleProc = void (*)(void* Dest, std::int32_t DestStride, const TRect& DestRect, const void* Source,
                                 std::int32_t SourceStride, std::int32_t SourceX, std::int32_t SourceY);

// Whether this build has the version and this processor can run it.
bool KxResampleKernelSupported(TKxResampleKernel kernel);
// The routine of a version; null when it is not supported.
TKxResampleProc KxResample2xKernel(TKxResampleKernel kernel);
TKxResampleProc KxResample4xKernel(TKxResampleKernel kernel);
// The fastest supported version.
TKxResampleKernel KxBestResampleKernel();
const char* KxResampleKernelName(TKxResampleKernel kernel);
