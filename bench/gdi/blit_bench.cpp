// A copy inside one bitmap (the scroll of a picture by a few pixels, as the
// history charts do on every tick) beside memmove of the same bytes.  After
// the runs the ratio BitBlt / memmove is printed for every shift (the goal
// is at most 1.5).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "winapi/gdi/Gdi.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

struct Surface {
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ old = nullptr;
  void* bits = nullptr;
  Surface(int w, int h) {
    BITMAPINFO info{};
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biBitCount = 32;
    dc = CreateCompatibleDC(nullptr);
    bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    old = SelectObject(dc, bitmap);
    std::memset(bits, 0x80, std::size_t(w) * h * 4);
  }
  ~Surface() {
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
};

// The picture moves Shift pixels to the left (negative: up by -Shift rows).
void BM_BitBlt_WithinBitmap(benchmark::State& state) {
  const int shift = static_cast<int>(state.range(0));
  Surface s(kWidth, kHeight);
  for (auto _ : state) {
    if (shift > 0) BitBlt(s.dc, 0, 0, kWidth - shift, kHeight, s.dc, shift, 0, SRCCOPY);
    else BitBlt(s.dc, 0, 0, kWidth, kHeight + shift, s.dc, 0, -shift, SRCCOPY);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * std::int64_t(kWidth) * kHeight * 4);
}

// The same bytes in one memmove.
void BM_Memmove_WithinBitmap(benchmark::State& state) {
  const int shift = static_cast<int>(state.range(0));
  std::vector<std::uint32_t> pixels(std::size_t(kWidth) * kHeight, 0x80808080u);
  const std::size_t offset = shift > 0 ? std::size_t(shift) : std::size_t(-shift) * kWidth;
  for (auto _ : state) {
    std::memmove(pixels.data(), pixels.data() + offset, (pixels.size() - offset) * 4);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * std::int64_t(kWidth) * kHeight * 4);
}

BENCHMARK(BM_BitBlt_WithinBitmap)->Arg(1)->Arg(16)->Arg(-1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Memmove_WithinBitmap)->Arg(1)->Arg(16)->Arg(-1)->Unit(benchmark::kMicrosecond);

// Keeps every run's time so that the pairs can be compared at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) times_[run.benchmark_name()] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  void printRatios() const {
    std::printf("\nBitBlt within one bitmap / memmove (goal <= 1.50)\n");
    for (const char* shift : {"1", "16", "-1"}) {
      const auto blit = times_.find(std::string("BM_BitBlt_WithinBitmap/") + shift);
      const auto move = times_.find(std::string("BM_Memmove_WithinBitmap/") + shift);
      if (blit == times_.end() || move == times_.end() || move->second <= 0) continue;
      std::printf("  shift %-4s %6.2f\n", shift, blit->second / move->second);
    }
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.printRatios();
  benchmark::Shutdown();
  return 0;
}
