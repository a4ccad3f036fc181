#include "foundation/KxResampleKernels.h"

#include <cstddef>

#if defined(__x86_64__)
#include <immintrin.h>
#define KX_RESAMPLE_X86 1
#endif

// Every version walks the destination row by row with the same pointer
// arithmetic; only the work on one row differs.  A row routine produces the
// destination pixels from..to-1 of one row; the vector ones hand their last
// few pixels to the scalar row so that any width works.  Each vector step
// loads its whole source block before it stores, which keeps in-place use
// safe: a destination pixel never lies after a source pixel still unread.
//
// A large picture takes the versions' "large" rows: they ask for the source
// a few cache lines ahead of the step in each of the rows that feed the
// destination row, and they write the destination with streaming stores
// that bypass the cache (no read of the destination lines, and no eviction
// of the source by a destination nobody reads back).  A streaming store
// needs an aligned address, so those rows produce their first few pixels
// with the scalar row until the destination is aligned.  Streaming stores
// are seen in order by the thread that made them, so in-place use stays
// safe; a fence at the end makes them visible to other threads too.

namespace {

using Byte = std::uint8_t;

template <int Factor>
constexpr int kShift = Factor == 2 ? 2 : 4;

template <int Factor>
inline void ScalarRow(Byte* dest, const Byte* source, std::ptrdiff_t sourceStride, int from, int to) {
  for (int x = from; x < to; ++x) {
    const Byte* block = source + std::ptrdiff_t(x) * Factor * 4;
    unsigned sums[4] = {0, 0, 0, 0};
    for (int row = 0; row < Factor; ++row, block += sourceStride)
      for (int column = 0; column < Factor; ++column)
        for (int byte = 0; byte < 4; ++byte) sums[byte] += block[column * 4 + byte];
    Byte* pixel = dest + std::ptrdiff_t(x) * 4;
    for (int byte = 0; byte < 4; ++byte) pixel[byte] = static_cast<Byte>(sums[byte] >> kShift<Factor>);
  }
}

// Cache lines at the start of each source row of the next block of rows
// that a large picture asks for ahead.
constexpr int kPrefetchLines = 8;

using RowProc = void (*)(Byte*, const Byte*, std::ptrdiff_t, int, int);

template <int Factor, RowProc Row, RowProc LargeRow = Row>
void ResampleRows(void* Dest, std::int32_t DestStride, const TRect& DestRect, const void* Source,
                  std::int32_t SourceStride, std::int32_t SourceX, std::int32_t SourceY) {
  const int width = DestRect.right - DestRect.left;
  const int height = DestRect.bottom - DestRect.top;
  if (height <= 0) return;
  Byte* dest = static_cast<Byte*>(Dest) + std::ptrdiff_t(DestRect.top) * DestStride + std::ptrdiff_t(DestRect.left) * 4;
  const Byte* source =
      static_cast<const Byte*>(Source) + std::ptrdiff_t(SourceY) * SourceStride + std::ptrdiff_t(SourceX) * 4;
  const std::ptrdiff_t sourceRowStep = std::ptrdiff_t(SourceStride) * Factor;
  const bool large = LargeRow != Row && width > 0 &&
                     std::size_t(width) * std::size_t(height) * 4 >= kKxResampleLargeDestBytes &&
                     (reinterpret_cast<std::uintptr_t>(dest) | std::uintptr_t(DestStride)) % 4 == 0;
  const RowProc row = large ? LargeRow : Row;
  for (int y = 0; y < height; ++y) {
#if KX_RESAMPLE_X86
    // The processor's own prefetcher follows each source row once it runs,
    // but cannot foresee the jump to the next block of rows: ask for their
    // first lines while this destination row is worked on.
    if (large && y + 1 < height)
      for (int r = 0; r < Factor; ++r)
        for (int line = 0; line < kPrefetchLines; ++line)
          _mm_prefetch(reinterpret_cast<const char*>(source + sourceRowStep + std::ptrdiff_t(r) * SourceStride +
                                                     line * 64),
                       _MM_HINT_T0);
#endif
    row(dest, source, SourceStride, 0, width);
    dest += DestStride;
    source += sourceRowStep;
  }
#if KX_RESAMPLE_X86
  if (large) _mm_sfence();
#endif
}

#if KX_RESAMPLE_X86

// ---- SSE2: four destination pixels per step ------------------------------

inline __m128i Load128(const Byte* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }

// The first destination pixel from `x` on whose address is a multiple of
// `alignment` (the destination is 4-byte aligned), at most `to`.
inline int AlignedStart(const Byte* dest, int x, int to, std::uintptr_t alignment) {
  const std::uintptr_t address = reinterpret_cast<std::uintptr_t>(dest + std::ptrdiff_t(x) * 4);
  const int head = int(((alignment - address % alignment) % alignment) / 4);
  return head < to - x ? x + head : to;
}

template <bool Large>
inline void Store128(Byte* p, __m128i v) {
  if constexpr (Large)
    _mm_stream_si128(reinterpret_cast<__m128i*>(p), v);
  else
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

// Sums of two destination pixels from per-pixel sums laid out as
// [a0 | a1] and [b0 | b1] (four 16-bit lanes each half): [a0+a1 | b0+b1].
inline __m128i PairSums(__m128i a, __m128i b) {
  return _mm_add_epi16(_mm_unpacklo_epi64(a, b), _mm_unpackhi_epi64(a, b));
}

template <bool Large>
void Sse2Row2x(Byte* dest, const Byte* source, std::ptrdiff_t stride, int from, int to) {
  const __m128i zero = _mm_setzero_si128();
  int x = from;
  if constexpr (Large) {
    x = AlignedStart(dest, from, to, 16);
    ScalarRow<2>(dest, source, stride, from, x);
  }
  for (; x + 4 <= to; x += 4) {
    const Byte* top = source + std::ptrdiff_t(x) * 8;
    const Byte* bottom = top + stride;
    const __m128i t0 = Load128(top), t1 = Load128(top + 16);
    const __m128i b0 = Load128(bottom), b1 = Load128(bottom + 16);
    // Column sums of the source pixels 0-1, 2-3, 4-5, 6-7.
    const __m128i c01 = _mm_add_epi16(_mm_unpacklo_epi8(t0, zero), _mm_unpacklo_epi8(b0, zero));
    const __m128i c23 = _mm_add_epi16(_mm_unpackhi_epi8(t0, zero), _mm_unpackhi_epi8(b0, zero));
    const __m128i c45 = _mm_add_epi16(_mm_unpacklo_epi8(t1, zero), _mm_unpacklo_epi8(b1, zero));
    const __m128i c67 = _mm_add_epi16(_mm_unpackhi_epi8(t1, zero), _mm_unpackhi_epi8(b1, zero));
    const __m128i d01 = _mm_srli_epi16(PairSums(c01, c23), 2);
    const __m128i d23 = _mm_srli_epi16(PairSums(c45, c67), 2);
    Store128<Large>(dest + std::ptrdiff_t(x) * 4, _mm_packus_epi16(d01, d23));
  }
  ScalarRow<2>(dest, source, stride, x, to);
}

// The 16 source pixels of one destination pixel as [p0+p2 | p1+p3].
inline __m128i Block4x(const Byte* block, std::ptrdiff_t stride) {
  const __m128i zero = _mm_setzero_si128();
  __m128i sum = zero;
  for (int row = 0; row < 4; ++row, block += stride) {
    const __m128i v = Load128(block);
    sum = _mm_add_epi16(sum, _mm_add_epi16(_mm_unpacklo_epi8(v, zero), _mm_unpackhi_epi8(v, zero)));
  }
  return sum;
}

template <bool Large>
void Sse2Row4x(Byte* dest, const Byte* source, std::ptrdiff_t stride, int from, int to) {
  int x = from;
  if constexpr (Large) {
    x = AlignedStart(dest, from, to, 16);
    ScalarRow<4>(dest, source, stride, from, x);
  }
  for (; x + 4 <= to; x += 4) {
    const Byte* block = source + std::ptrdiff_t(x) * 16;
    const __m128i s0 = Block4x(block, stride), s1 = Block4x(block + 16, stride);
    const __m128i s2 = Block4x(block + 32, stride), s3 = Block4x(block + 48, stride);
    const __m128i d01 = _mm_srli_epi16(PairSums(s0, s1), 4);
    const __m128i d23 = _mm_srli_epi16(PairSums(s2, s3), 4);
    Store128<Large>(dest + std::ptrdiff_t(x) * 4, _mm_packus_epi16(d01, d23));
  }
  ScalarRow<4>(dest, source, stride, x, to);
}

// ---- AVX2: eight destination pixels per step -----------------------------
// A byte shuffle puts the same channel of two neighbouring pixels side by
// side, and a multiply-add with ones sums each such pair into a 16-bit lane:
// one step gives the horizontal pair sums of a whole load.  The 256-bit
// instructions work on each 128-bit half separately, so the results come out
// interleaved and one permute puts the eight pixels back in order.

#define KX_AVX2 __attribute__((target("avx2")))

KX_AVX2 inline __m256i Load256(const Byte* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }

// Per 128-bit half of eight source bytes pairs p0 p1 and p2 p3:
// [c0(p0+p1) c1 c2 c3 | c0(p2+p3) c1 c2 c3] in 16-bit lanes.
KX_AVX2 inline __m256i NeighbourSums(__m256i pixels) {
  const __m256i pairChannels =
      _mm256_setr_epi8(0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15,
                       0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15);
  return _mm256_maddubs_epi16(_mm256_shuffle_epi8(pixels, pairChannels), _mm256_set1_epi8(1));
}

template <bool Large>
KX_AVX2 inline void Store256(Byte* p, __m256i v) {
  if constexpr (Large)
    _mm256_stream_si256(reinterpret_cast<__m256i*>(p), v);
  else
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
}

KX_AVX2 inline __m256i PairSums256(__m256i a, __m256i b) {
  return _mm256_add_epi16(_mm256_unpacklo_epi64(a, b), _mm256_unpackhi_epi64(a, b));
}

template <bool Large>
KX_AVX2 void Avx2Row2x(Byte* dest, const Byte* source, std::ptrdiff_t stride, int from, int to) {
  int x = from;
  if constexpr (Large) {
    x = AlignedStart(dest, from, to, 32);
    Sse2Row2x<false>(dest, source, stride, from, x);
  }
  for (; x + 8 <= to; x += 8) {
    const Byte* top = source + std::ptrdiff_t(x) * 8;
    const Byte* bottom = top + stride;
    // [d0 d1 | d2 d3] and [d4 d5 | d6 d7]; packed: [d0 d1 d4 d5 | d2 d3 d6 d7].
    const __m256i lower = _mm256_add_epi16(NeighbourSums(Load256(top)), NeighbourSums(Load256(bottom)));
    const __m256i upper = _mm256_add_epi16(NeighbourSums(Load256(top + 32)), NeighbourSums(Load256(bottom + 32)));
    const __m256i packed = _mm256_packus_epi16(_mm256_srli_epi16(lower, 2), _mm256_srli_epi16(upper, 2));
    Store256<Large>(dest + std::ptrdiff_t(x) * 4, _mm256_permute4x64_epi64(packed, 0xD8));
  }
  Sse2Row2x<false>(dest, source, stride, x, to);
}

// Two destination pixels side by side: [k: p0+p1, p2+p3 | k+1: same].
KX_AVX2 inline __m256i Block4x256(const Byte* block, std::ptrdiff_t stride) {
  __m256i sum = NeighbourSums(Load256(block));
  for (int row = 1; row < 4; ++row) sum = _mm256_add_epi16(sum, NeighbourSums(Load256(block + row * stride)));
  return sum;
}

template <bool Large>
KX_AVX2 void Avx2Row4x(Byte* dest, const Byte* source, std::ptrdiff_t stride, int from, int to) {
  const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
  int x = from;
  if constexpr (Large) {
    x = AlignedStart(dest, from, to, 32);
    Sse2Row4x<false>(dest, source, stride, from, x);
  }
  for (; x + 8 <= to; x += 8) {
    const Byte* block = source + std::ptrdiff_t(x) * 16;
    const __m256i s01 = Block4x256(block, stride), s23 = Block4x256(block + 32, stride);
    const __m256i s45 = Block4x256(block + 64, stride), s67 = Block4x256(block + 96, stride);
    // [d0 d2 | d1 d3] and [d4 d6 | d5 d7]; packed: [d0 d2 d4 d6 | d1 d3 d5 d7].
    const __m256i lower = _mm256_srli_epi16(PairSums256(s01, s23), 4);
    const __m256i upper = _mm256_srli_epi16(PairSums256(s45, s67), 4);
    const __m256i packed = _mm256_packus_epi16(lower, upper);
    Store256<Large>(dest + std::ptrdiff_t(x) * 4, _mm256_permutevar8x32_epi32(packed, order));
  }
  Sse2Row4x<false>(dest, source, stride, x, to);
}

#endif  // KX_RESAMPLE_X86

constexpr TKxResampleProc kResample2x[] = {
    ResampleRows<2, ScalarRow<2>>,
#if KX_RESAMPLE_X86
    ResampleRows<2, Sse2Row2x<false>, Sse2Row2x<true>>,
    ResampleRows<2, Avx2Row2x<false>, Avx2Row2x<true>>,
#endif
};

constexpr TKxResampleProc kResample4x[] = {
    ResampleRows<4, ScalarRow<4>>,
#if KX_RESAMPLE_X86
    ResampleRows<4, Sse2Row4x<false>, Sse2Row4x<true>>,
    ResampleRows<4, Avx2Row4x<false>, Avx2Row4x<true>>,
#endif
};

constexpr std::size_t kKernelCount = sizeof kResample2x / sizeof kResample2x[0];

}  // namespace

bool KxResampleKernelSupported(TKxResampleKernel kernel) {
  if (kernel >= kKernelCount) return false;
#if KX_RESAMPLE_X86
  // SSE2 is part of every x86-64 processor; AVX2 needs the processor and
  // the operating system (saved YMM state).
  if (kernel == rkAVX2) {
    __builtin_cpu_init();  // may run before the run-time's own set-up
    return __builtin_cpu_supports("avx2");
  }
#endif
  return true;
}

TKxResampleProc KxResample2xKernel(TKxResampleKernel kernel) {
  return KxResampleKernelSupported(kernel) ? kResample2x[kernel] : nullptr;
}

TKxResampleProc KxResample4xKernel(TKxResampleKernel kernel) {
  return KxResampleKernelSupported(kernel) ? kResample4x[kernel] : nullptr;
}

TKxResampleKernel KxBestResampleKernel() {
  for (TKxResampleKernel kernel : {rkAVX2, rkSSE2})
    if (KxResampleKernelSupported(kernel)) return kernel;
  return rkScalar;
}

const char* KxResampleKernelName(TKxResampleKernel kernel) {
  switch (kernel) {
    case rkScalar: return "scalar";
    case rkSSE2: return "SSE2";
    case rkAVX2: return "AVX2";
  }
  return "?";
}
