/*
 * Holds each available version of the 2x and 4x shrinking routines to one result: the truncated
 * mean of each byte over a block of pixels. Random pictures are shrunk by the scalar kernel and by
 * the other kernels the processor supports, and whole buffers are compared, padding and
 * surroundings included. A filter written out per pixel checks the scalar result independently.
 * Further tests cover large pictures, shrinking a picture over itself, single blocks with known
 * sums and empty rectangles, partly through the public routines.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "foundation/KxResampleKernels.h"
#include "foundation/KxUtils.h"

namespace {

// A 32-bit surface with padding at the end of each row; bottom-up surfaces
// keep row 0 at the end of the buffer and have a negative stride, as a
// Windows DIB does.
struct Surface {
  int width = 0;
  int height = 0;
  int stride = 0;  // bytes, signed
  std::vector<std::uint8_t> bytes;

  // The fill value 0xA5 marks bytes that nobody wrote, so a kernel that strays outside its
  // rectangle shows up when buffers are compared. A width of 3 with padding 5 gives a stride of
  // 17, or -17 when bottom-up.
  Surface(int w, int h, int padding, bool bottomUp)
      : width(w), height(h), stride((w * 4 + padding) * (bottomUp ? -1 : 1)),
        bytes(std::size_t(w * 4 + padding) * h, 0xA5) {}

  // A negative stride added to the end of the buffer gives the start of the last row in memory.
  // With three rows of 17 bytes, row 0 starts at byte 34, row 1 at 17 and row 2 at 0.
  std::uint8_t* Row0() { return stride < 0 ? bytes.data() + bytes.size() + stride : bytes.data(); }
  std::uint8_t* Pixel(int x, int y) { return Row0() + std::ptrdiff_t(y) * stride + x * 4; }

  // Fills the padding with random bytes too, so a kernel that reads padding as pixels gives a
  // wrong result.
  void Randomize(std::mt19937& random) {
    for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
  }
  // Goes through memcpy because odd paddings can put a pixel at an address that is not a multiple
  // of 4.
  void SetPixel(int x, int y, std::uint32_t value) { std::memcpy(Pixel(x, y), &value, 4); }
  std::uint32_t GetPixel(int x, int y) {
    std::uint32_t value;
    std::memcpy(&value, Pixel(x, y), 4);
    return value;
  }
};

struct ResampleCall {
  TKxResampleProc proc;
  int factor;
};

// The box filter written out per pixel, independent of the library's row
// walking: the expectation every version is held to.
void ExpectBoxFiltered(Surface& dest, const TRect& rect, Surface& source, int sourceX, int sourceY, int factor,
                       const char* what) {
  // A 2x2 block has 4 samples and a 4x4 block has 16, so shifting by 2 or 4 divides by the count
  // and drops the remainder.
  const int shift = factor == 2 ? 2 : 4;
  for (int y = rect.top; y < rect.bottom; ++y)
    for (int x = rect.left; x < rect.right; ++x)
      for (int byte = 0; byte < 4; ++byte) {
        unsigned sum = 0;
        // Each destination pixel, counted from the corner of the rectangle, stands for one block
        // of factor by factor source pixels. The largest sum is 16 * 255 = 4080.
        for (int i = 0; i < factor; ++i)
          for (int j = 0; j < factor; ++j)
            sum += source.Pixel(sourceX + (x - rect.left) * factor + j, sourceY + (y - rect.top) * factor + i)[byte];
        ASSERT_EQ(dest.Pixel(x, y)[byte], sum >> shift) << what << " at " << x << "," << y << " byte " << byte;
      }
}

std::vector<TKxResampleKernel> SupportedKernels() {
  std::vector<TKxResampleKernel> kernels;
  // Unsupported kernels are left out because running their instructions would stop the program.
  // The scalar kernel comes first and is compared with itself too.
  for (TKxResampleKernel k : {rkScalar, rkSSE2, rkAVX2})
    if (KxResampleKernelSupported(k)) kernels.push_back(k);
  return kernels;
}

TKxResampleProc Kernel(int factor, TKxResampleKernel kernel) {
  return factor == 2 ? KxResample2xKernel(kernel) : KxResample4xKernel(kernel);
}

TEST(ResampleKernels, ScalarIsAlwaysThereAndTheBestIsSupported) {
  EXPECT_TRUE(KxResampleKernelSupported(rkScalar));
  EXPECT_TRUE(KxResampleKernelSupported(KxBestResampleKernel()));
#if defined(__x86_64__)
  EXPECT_TRUE(KxResampleKernelSupported(rkSSE2));
  EXPECT_EQ(KxResampleKernelSupported(rkAVX2), __builtin_cpu_supports("avx2") != 0);
#endif
  // 7 lies outside the three kernels, so it has to be reported as unsupported and its lookup has
  // to return null.
  EXPECT_FALSE(KxResampleKernelSupported(static_cast<TKxResampleKernel>(7)));
  EXPECT_EQ(KxResample2xKernel(static_cast<TKxResampleKernel>(7)), nullptr);
}

// Every version on random pictures: widths around the vector step sizes,
// odd paddings, both row orders, offsets in source and destination.  The
// pixels outside the destination rectangle must stay untouched.
TEST(ResampleKernels, EveryVersionMatchesTheBoxFilterAndTheScalarReference) {
  std::mt19937 random(1234);
  for (int factor : {2, 4})
    for (int width : {1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 31, 33})
      for (int height : {1, 2, 3})
        for (bool bottomUp : {false, true}) {
          const int padding = (width * 3 + height) % 7;  // strides that are not multiples of 4
          const int sourceX = width % 3, sourceY = height % 2;
          // The left edge is at least 1, so there is a column in front of the rectangle in which a
          // write too far left can be seen.
          const int destLeft = 1 + width % 2, destTop = height % 2;
          Surface source(sourceX + width * factor + 1, sourceY + height * factor, padding, bottomUp);
          source.Randomize(random);
          const TRect rect{destLeft, destTop, destLeft + width, destTop + height};
          // The destination has the opposite row order to the source and its own padding, so
          // mixing up the two strides cannot go unnoticed. Two columns and one row beyond the
          // rectangle catch writes past its end.
          Surface reference(destLeft + width + 2, destTop + height + 1, padding + 1, !bottomUp);
          Kernel(factor, rkScalar)(reference.Row0(), reference.stride, rect, source.Row0(), source.stride, sourceX,
                                   sourceY);
          for (TKxResampleKernel kernel : SupportedKernels()) {
            // Same shape as reference, down to the padding, so the buffers can be compared as a
            // whole and the untouched 0xA5 bytes count as well.
            Surface dest(destLeft + width + 2, destTop + height + 1, padding + 1, !bottomUp);
            const std::vector<std::uint8_t> sourceBefore = source.bytes;
            Kernel(factor, kernel)(dest.Row0(), dest.stride, rect, source.Row0(), source.stride, sourceX, sourceY);
            SCOPED_TRACE(testing::Message() << KxResampleKernelName(kernel) << " " << factor << "x w=" << width
                                            << " h=" << height << (bottomUp ? " bottom-up" : " top-down"));
            ExpectBoxFiltered(dest, rect, source, sourceX, sourceY, factor, KxResampleKernelName(kernel));
            EXPECT_EQ(dest.bytes, reference.bytes);
            EXPECT_EQ(source.bytes, sourceBefore);
          }
        }
}

TEST(ResampleKernels, WideRowsMatchTheScalarReference) {
  std::mt19937 random(99);
  for (int factor : {2, 4}) {
    const int width = 257, height = 5;
    Surface source(width * factor, height * factor, 12, true);
    source.Randomize(random);
    const TRect rect{0, 0, width, height};
    Surface reference(width, height, 0, false);
    Kernel(factor, rkScalar)(reference.Row0(), reference.stride, rect, source.Row0(), source.stride, 0, 0);
    // Once the scalar result is proved against the filter, the other kernels need just the cheaper
    // comparison with it.
    ExpectBoxFiltered(reference, rect, source, 0, 0, factor, "scalar");
    for (TKxResampleKernel kernel : SupportedKernels()) {
      Surface dest(width, height, 0, false);
      Kernel(factor, kernel)(dest.Row0(), dest.stride, rect, source.Row0(), source.stride, 0, 0);
      EXPECT_EQ(dest.bytes, reference.bytes) << KxResampleKernelName(kernel) << " " << factor << "x";
    }
  }
}

// Shrinking over the top-left corner of the large picture, as the labels
// do, gives what shrinking into a separate bitmap gives.
TEST(ResampleKernels, InPlaceShrinkingOfABottomUpBitmap) {
  std::mt19937 random(7);
  for (int factor : {2, 4})
    for (TKxResampleKernel kernel : SupportedKernels())
      for (int width : {1, 6, 13, 40}) {
        const int height = 9;
        Surface big(width * factor, height * factor, 0, true);
        big.Randomize(random);
        // The separate result has to be made first, since the in-place call overwrites pixels of
        // the source.
        Surface separate(width, height, 0, true);
        const TRect rect{0, 0, width, height};
        Kernel(factor, kernel)(separate.Row0(), separate.stride, rect, big.Row0(), big.stride, 0, 0);
        // This works as long as pixels are written in reading order. At factor 2, pixel 3 of row 0
        // reads columns 6 and 7 and writes column 3, which has been read already; row 1 is written
        // after row 0 has used it.
        Kernel(factor, kernel)(big.Row0(), big.stride, rect, big.Row0(), big.stride, 0, 0);
        // Just the top-left part holds the result. The rest of the big picture still has old
        // pixels, so the buffers cannot be compared whole.
        for (int y = 0; y < height; ++y)
          for (int x = 0; x < width; ++x)
            ASSERT_EQ(big.GetPixel(x, y), separate.GetPixel(x, y))
                << KxResampleKernelName(kernel) << " " << factor << "x w=" << width << " at " << x << "," << y;
      }
}

// Pictures past the size from which the vector versions prefetch and
// stream their stores: widths that are not a multiple of the vector step,
// destinations that start off the store alignment, both row orders, a
// destination stride that rules streaming out, and shrinking in place.
struct LargeCase {
  // One shape of a large picture. A row with inPlace set needs destLeft 0, which the test asserts.
  int factor;
  int width;
  int destLeft;
  int destPadding;  // bytes at the end of each destination row
  bool bottomUp;
  bool inPlace;
};

class ResampleLarge : public testing::TestWithParam<LargeCase> {};

TEST_P(ResampleLarge, EveryVersionMatchesTheScalarReference) {
  const LargeCase& c = GetParam();
  std::mt19937 random(c.width * 31 + c.destLeft);
  // The division rounds down and may lose part of a row; the 3 added rows take the rectangle past
  // the threshold for any width, as the next line confirms.
  const int height = int(kKxResampleLargeDestBytes / (std::size_t(c.width) * 4)) + 3;
  ASSERT_GE(std::size_t(c.width) * height * 4, kKxResampleLargeDestBytes);
  const TRect rect{c.destLeft, 0, c.destLeft + c.width, height};
  // Shrinking in place starts at the source's first column. Otherwise the source is read from
  // column 1, so its start differs from the start of its row.
  const int sourceX = c.inPlace ? 0 : 1;
  Surface source(sourceX + c.width * c.factor + 1, height * c.factor, 8, c.bottomUp);
  source.Randomize(random);
  Surface reference(c.destLeft + c.width + 3, height, c.destPadding, c.bottomUp);
  Kernel(c.factor, rkScalar)(reference.Row0(), reference.stride, rect, source.Row0(), source.stride, sourceX, 0);
  for (TKxResampleKernel kernel : SupportedKernels()) {
    SCOPED_TRACE(testing::Message() << KxResampleKernelName(kernel) << " " << c.factor << "x w=" << c.width);
    if (c.inPlace) {
      // The destination rectangle starts at the source's top-left pixel.
      ASSERT_EQ(c.destLeft, 0);
      // Each kernel gets a fresh copy, because it destroys its own source.
      Surface big = source;
      Kernel(c.factor, kernel)(big.Row0(), big.stride, rect, big.Row0(), big.stride, 0, 0);
      // The big picture has longer rows than the reference, so the comparison goes row by row over
      // the width of the result.
      for (int y = 0; y < height; ++y)
        ASSERT_EQ(std::memcmp(big.Pixel(0, y), reference.Pixel(0, y), std::size_t(c.width) * 4), 0) << "row " << y;
    } else {
      Surface dest(c.destLeft + c.width + 3, height, c.destPadding, c.bottomUp);
      const std::vector<std::uint8_t> sourceBefore = source.bytes;
      Kernel(c.factor, kernel)(dest.Row0(), dest.stride, rect, source.Row0(), source.stride, sourceX, 0);
      EXPECT_EQ(dest.bytes, reference.bytes);
      EXPECT_EQ(source.bytes, sourceBefore);
    }
  }
}

// A destination row takes (destLeft + width + 3) * 4 + destPadding bytes. For width 509 with left
// 3 and padding 2 that is 515 * 4 + 2 = 2062, which is not a multiple of 4.
INSTANTIATE_TEST_SUITE_P(Streaming, ResampleLarge,
                         testing::Values(LargeCase{2, 515, 1, 0, false, false},   // head off the alignment
                                         LargeCase{2, 512, 0, 4, true, false},    // bottom-up, odd rows
                                         LargeCase{2, 509, 3, 2, false, false},   // stride not a multiple of 4
                                         LargeCase{2, 517, 0, 0, true, true},     // in place
                                         LargeCase{4, 259, 2, 4, true, false},
                                         LargeCase{4, 256, 0, 0, false, false},
                                         LargeCase{4, 263, 1, 1, false, false},
                                         LargeCase{4, 261, 0, 0, true, true}));

// The byte sums of single blocks, through the public routines.
struct BlockCase {
  int factor;
  std::vector<std::uint32_t> pixels;  // factor*factor pixels, row by row
  std::uint32_t expected;
};

class ResampleBlocks : public testing::TestWithParam<BlockCase> {};

TEST_P(ResampleBlocks, ShrinkToTheTruncatedMeanOfEachByte) {
  const BlockCase& c = GetParam();
  Surface source(c.factor, c.factor, 0, false);
  // The index runs along the rows: in a 4x4 block, pixel 5 lands at x = 1, y = 1.
  for (int i = 0; i < c.factor * c.factor; ++i) source.SetPixel(i % c.factor, i / c.factor, c.pixels[i]);
  Surface dest(1, 1, 0, false);
  const TRect rect{0, 0, 1, 1};
  if (c.factor == 2)
    KxResample2x32MMX(dest.Row0(), dest.stride, rect, source.Row0(), source.stride, 0, 0);
  else
    KxResample4x32MMX(dest.Row0(), dest.stride, rect, source.Row0(), source.stride, 0, 0);
  EXPECT_EQ(dest.GetPixel(0, 0), c.expected);
}

std::vector<std::uint32_t> Repeat(std::uint32_t value, int count) { return std::vector<std::uint32_t>(count, value); }

// Each byte sums to 15, one short of a full 16, so truncation gives 0 where rounding would give 1.
std::vector<std::uint32_t> FifteenOnesAndZero() {
  std::vector<std::uint32_t> pixels(16, 0x01010101);
  pixels[5] = 0;
  return pixels;
}

// In the fourth row the top byte sums to 3 * 255 = 765, and 765 / 4 truncates to 191, which is
// 0xBF. The lower bytes stay 0, so a sum must not spill into its neighbours.
INSTANTIATE_TEST_SUITE_P(
    Sums, ResampleBlocks,
    testing::Values(BlockCase{2, Repeat(0x80C03F12, 4), 0x80C03F12},           // one colour stays
                    BlockCase{2, {0x00, 0x01, 0x01, 0x01}, 0x00},              // 3 / 4 truncates to 0
                    BlockCase{2, {0x04, 0x01, 0x01, 0x01}, 0x01},              // 7 / 4
                    BlockCase{2, {0xFF000000, 0xFF000000, 0xFF000000, 0}, 0xBF000000},  // fourth byte too
                    BlockCase{2, Repeat(0xFFFFFFFF, 4), 0xFFFFFFFF},           // 1020 / 4
                    BlockCase{4, Repeat(0xFFFFFFFF, 16), 0xFFFFFFFF},          // 4080 / 16
                    BlockCase{4, FifteenOnesAndZero(), 0x00000000},             // 15 / 16
                    BlockCase{4, Repeat(0x10203040, 16), 0x10203040}));

TEST(ResampleRoutines, AnEmptyRectangleWritesNothing) {
  Surface source(8, 8, 0, false);
  source.bytes.assign(source.bytes.size(), 0xFF);
  // The first rectangle has top equal to bottom; the second has bottom above top, a height of -2.
  // A row loop that ran until its counter reached zero would not stop there, so both cases have to
  // be turned away first. The source is all 0xFF, which differs from the 0xA5 fill and makes any
  // write visible.
  for (const TRect& rect : {TRect{0, 2, 2, 2}, TRect{0, 3, 2, 1}}) {
    Surface dest(4, 4, 0, false);
    const std::vector<std::uint8_t> before = dest.bytes;
    KxResample2x32MMX(dest.Row0(), dest.stride, rect, source.Row0(), source.stride, 0, 0);
    KxResample4x32MMX(dest.Row0(), dest.stride, rect, source.Row0(), source.stride, 0, 0);
    EXPECT_EQ(dest.bytes, before);
  }
}

TEST(ResampleRoutines, GiveTheScalarReferenceResult) {
  std::mt19937 random(5);
  Surface source(64, 16, 0, false);
  source.Randomize(random);
  const TRect rect{0, 0, 16, 4};
  Surface viaPublic(16, 4, 0, false), viaScalar(16, 4, 0, false);
  // The public routine may pick a faster kernel, and the bytes must still equal those of the
  // scalar one. At factor 4 the 64 by 16 source fills the 16 by 4 result exactly.
  KxResample4x32MMX(viaPublic.Row0(), viaPublic.stride, rect, source.Row0(), source.stride, 0, 0);
  KxResample4xKernel(rkScalar)(viaScalar.Row0(), viaScalar.stride, rect, source.Row0(), source.stride, 0, 0);
  EXPECT_EQ(viaPublic.bytes, viaScalar.bytes);
  FinishMMX();  // nothing to undo; must be callable at any time
}

}  // namespace
