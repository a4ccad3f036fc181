/*
 * Inner loops that fill, blend and remap runs of pixels. The functions outside the unnamed
 * namespace pick a variant the processor can run, and the vector blends hand the rest that fills
 * no whole vector to a scalar tail. Vector and scalar code round down identically, so a pixel's
 * result depends neither on the machine nor on its place in the run. Blend alphas must lie in 0 to
 * 255, or the products and sums no longer fit the 16-bit lanes.
 */
#include "winapi/gdi/PixelKernels.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace kxgdi {

#if defined(__x86_64__) && defined(__GNUC__)
// Builds the function twice, for AVX2 and for the baseline, and lets the loader choose, so the
// caller needs no processor check.
#define KX_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define KX_VECTOR_CLONES
#endif


// floor(t / 255) for t <= 65025 in 16-bit lanes: (t + 1 + (t >> 8)) >> 8.
namespace {

// The weights alpha and 255 - alpha add up to 255, which keeps t within 65025. Example: source
// 200, destination 100, alpha 128 give t = 25600 + 12700 = 38300, and (38300 + 1 + 149) >> 8 =
// 150.
void blendTail(std::uint8_t* dest, const std::uint8_t* src, int bytes, unsigned alpha) {
  const unsigned na = 255 - alpha;
  for (int i = 0; i < bytes; ++i) {
    const unsigned t = src[i] * alpha + dest[i] * na;
    dest[i] = static_cast<std::uint8_t>((t + 1 + (t >> 8)) >> 8);
  }
}

#if defined(__x86_64__) && defined(__GNUC__)
// The largest intermediate is 65025 + 1 + 254 = 65280, so nothing wraps in an unsigned 16-bit
// lane. The shifts must be logical ones, because sums above 32767 would count as negative in an
// arithmetic shift.
__attribute__((target("avx2"))) inline __m256i blend16(__m256i s, __m256i d, __m256i a, __m256i na,
                                                       __m256i one) {
  const __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(s, a), _mm256_mullo_epi16(d, na));
  return _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(t, one), _mm256_srli_epi16(t, 8)), 8);
}

// Uses AVX2 instructions whatever the rest of the build targets, so it may be called only after
// the processor check in blendConstantBytes.
__attribute__((target("avx2"))) void blendAvx2(std::uint8_t* dest, const std::uint8_t* src, int bytes,
                                               unsigned alpha) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i a = _mm256_set1_epi16(static_cast<short>(alpha));
  const __m256i na = _mm256_set1_epi16(static_cast<short>(255 - alpha));
  const __m256i one = _mm256_set1_epi16(1);
  int i = 0;
  for (; i + 32 <= bytes; i += 32) {
    const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
    const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dest + i));
    // Unpacking and packing within each 128-bit lane keeps the byte order.
    const __m256i lo = blend16(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(d, zero), a, na, one);
    const __m256i hi = blend16(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(d, zero), a, na, one);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dest + i), _mm256_packus_epi16(lo, hi));
  }
  blendTail(dest + i, src + i, bytes - i, alpha);
}

__attribute__((target("avx2"))) void fillAvx2(std::uint32_t* dest, int count, std::uint32_t value) {
  const __m256i v = _mm256_set1_epi32(static_cast<int>(value));
  int i = 0;
  for (; i + 32 <= count; i += 32) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dest + i), v);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dest + i + 8), v);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dest + i + 16), v);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dest + i + 24), v);
  }
  for (; i < count; ++i) dest[i] = value;
}

// Handles 8 bytes a round; the half-register load and store touch exactly those 8, so nothing past
// the run is read or written.
void blendSse2(std::uint8_t* dest, const std::uint8_t* src, int bytes, unsigned alpha) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i a = _mm_set1_epi16(static_cast<short>(alpha));
  const __m128i na = _mm_set1_epi16(static_cast<short>(255 - alpha));
  const __m128i one = _mm_set1_epi16(1);
  int i = 0;
  for (; i + 8 <= bytes; i += 8) {
    const __m128i s = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(src + i)), zero);
    const __m128i d = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(dest + i)), zero);
    __m128i t = _mm_add_epi16(_mm_mullo_epi16(s, a), _mm_mullo_epi16(d, na));
    t = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(t, one), _mm_srli_epi16(t, 8)), 8);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(dest + i), _mm_packus_epi16(t, t));
  }
  blendTail(dest + i, src + i, bytes - i, alpha);
}
#endif

// floor(t / 255) for t <= 65025, the same expression as the scalar blends.
inline unsigned div255(unsigned t) { return (t * 0x8081u) >> 23; }

// Source-over for premultiplied pixels: alpha scales all four source channels, then the
// destination keeps 255 minus the scaled source alpha. Example: colour 100 with source alpha 200
// at alpha 128 becomes 50 with 100; a destination of 80 keeps 80 * 155 / 255 = 48, giving 98.
void blendPremultipliedTail(std::uint32_t* dest, const std::uint32_t* src, int count, unsigned alpha) {
  for (int i = 0; i < count; ++i) {
    const std::uint32_t p = src[i];
    unsigned sc[4];
    for (int k = 0; k < 4; ++k) {
      const unsigned v = (p >> (8 * k)) & 0xFF;
      sc[k] = alpha == 255 ? v : div255(v * alpha);
    }
    const unsigned keep = 255 - sc[3];
    const std::uint32_t q = dest[i];
    std::uint32_t out = 0;
    for (int k = 0; k < 4; ++k) {
      const unsigned v = sc[k] + div255(((q >> (8 * k)) & 0xFF) * keep);
      // The clamp matters only where a source colour exceeds its own alpha: 255 with alpha 128
      // over 200 would reach 255 + 99 = 354 and spill into the next channel.
      out |= (v > 255 ? 255u : v) << (8 * k);
    }
    dest[i] = out;
  }
}

#if defined(__x86_64__)
// Two pixels in 16-bit lanes: the products stay below 65536, and
// (t * 0x8081) >> 23 is mulhi by 0x8081 followed by a shift of 7.
inline __m128i overSse2(__m128i s, __m128i d, __m128i alpha, bool scale, __m128i magic, __m128i full) {
  if (scale) s = _mm_srli_epi16(_mm_mulhi_epu16(_mm_mullo_epi16(s, alpha), magic), 7);
  // Copies each pixel's fourth word, its alpha, over its four lanes, so that one subtraction
  // yields the weight for every channel. This must follow the scaling above, as the weight depends
  // on the scaled alpha.
  __m128i a = _mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3));
  a = _mm_shufflehi_epi16(a, _MM_SHUFFLE(3, 3, 3, 3));
  const __m128i keep = _mm_sub_epi16(full, a);
  const __m128i kept = _mm_srli_epi16(_mm_mulhi_epu16(_mm_mullo_epi16(d, keep), magic), 7);
  return _mm_add_epi16(s, kept);
}

void blendPremultipliedSse2(std::uint32_t* dest, const std::uint32_t* src, int count, unsigned alpha) {
  const __m128i zero = _mm_setzero_si128();
  // The cast turns 0x8081 negative but keeps its bits, and _mm_mulhi_epu16 reads them as unsigned.
  const __m128i magic = _mm_set1_epi16(static_cast<short>(0x8081));
  const __m128i full = _mm_set1_epi16(255);
  const __m128i a = _mm_set1_epi16(static_cast<short>(alpha));
  const bool scale = alpha != 255;
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    // The test below compares whole pixels, not just their alpha: a pixel with zero alpha but some
    // colour still adds that colour, as in the scalar tail.
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    // Fully transparent source pixels leave the destination as it is.
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(s, zero)) == 0xFFFF) continue;
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dest + i));
    const __m128i lo = overSse2(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero), a, scale, magic, full);
    const __m128i hi = overSse2(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero), a, scale, magic, full);
    // Saturating packing clamps the sums to 255.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dest + i), _mm_packus_epi16(lo, hi));
  }
  blendPremultipliedTail(dest + i, src + i, count - i, alpha);
}
#endif

}  // namespace

void blendPremultipliedPixels(std::uint32_t* dest, const std::uint32_t* src, int count, unsigned alpha) {
#if defined(__x86_64__)
  blendPremultipliedSse2(dest, src, count, alpha);
#else
  blendPremultipliedTail(dest, src, count, alpha);
#endif
}

// A count of zero or less writes nothing. The processor is queried once, on the first call.
void fillPixels(std::uint32_t* dest, int count, std::uint32_t value) {
#if defined(__x86_64__) && defined(__GNUC__)
  static const bool avx2 = __builtin_cpu_supports("avx2");
  if (avx2) {
    fillAvx2(dest, count, value);
    return;
  }
#endif
  for (int i = 0; i < count; ++i) dest[i] = value;
}

// Counts bytes, not pixels, and weights the fourth byte like the colours. Alpha 255 yields the
// source exactly and alpha 0 leaves the destination unchanged.
void blendConstantBytes(std::uint8_t* dest, const std::uint8_t* src, int bytes, unsigned alpha) {
#if defined(__x86_64__) && defined(__GNUC__)
  static const bool avx2 = __builtin_cpu_supports("avx2");
  if (avx2) {
    blendAvx2(dest, src, bytes, alpha);
  } else {
    blendSse2(dest, src, bytes, alpha);
  }
#else
  blendTail(dest, src, bytes, alpha);
#endif
}

// Each map entry is an index into row and is not checked. Repeated entries stretch and skipped
// ones shrink: the map 0, 0, 1, 1 doubles two pixels to four.
KX_VECTOR_CLONES
void gatherPixels(std::uint32_t* dest, const std::uint32_t* row, const int* map, int count) {
  for (int i = 0; i < count; ++i) dest[i] = row[map[i]];
}

}  // namespace kxgdi
