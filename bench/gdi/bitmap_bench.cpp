// TBitmap::SetSize of a large bitmap beside memset of the same bytes: an
// empty bitmap sized to 3200 x 2400 (new pixels in the brush colour), and,
// for reference, a resize by one column that keeps the old pixels (a copy
// besides the fill).  After the runs the ratio SetSize / memset is printed
// (the goal is at most 1.5).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "vcl/graphics/Bitmap.h"

namespace {

constexpr int kWidth = 3200;
constexpr int kHeight = 2400;

std::map<std::string, double>& Times() {
  static std::map<std::string, double> times;
  return times;
}

void Record(benchmark::State& state) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kWidth * kHeight * 4);
}

void BM_SetSize(benchmark::State& state) {
  for (auto _ : state) {
    TBitmap* bitmap = new TBitmap();
    bitmap->SetPixelFormat(pf32bit);
    bitmap->Canvas()->Brush()->SetColor(clWhite);
    bitmap->SetSize(kWidth, kHeight);
    benchmark::DoNotOptimize(bitmap->ScanLine(0));
    bitmap->Free();
  }
  Record(state);
}

void BM_SetSizeKeepingPixels(benchmark::State& state) {
  TBitmap* bitmap = new TBitmap();
  bitmap->SetPixelFormat(pf32bit);
  bitmap->Canvas()->Brush()->SetColor(clWhite);
  int width = kWidth;
  for (auto _ : state) {
    width = width == kWidth ? kWidth - 1 : kWidth;
    bitmap->SetSize(width, kHeight);
    benchmark::DoNotOptimize(bitmap->ScanLine(0));
  }
  Record(state);
  bitmap->Free();
}

// The same bytes written once into memory freshly taken for them, as a new
// bitmap is.
void BM_Memset(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<std::uint8_t>* pixels = new std::vector<std::uint8_t>();
    pixels->resize(std::size_t(kWidth) * kHeight * 4, 0xFF);
    benchmark::DoNotOptimize(pixels->data());
    delete pixels;
  }
  Record(state);
}

BENCHMARK(BM_SetSize)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SetSizeKeepingPixels)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Memset)->Unit(benchmark::kMillisecond);

// Prints SetSize / memset from the runs' real times.
class RatioReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) Times()[run.benchmark_name()] = run.GetAdjustedRealTime();
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    const double setSize = Times()["BM_SetSize"], memsetTime = Times()["BM_Memset"];
    if (memsetTime > 0) std::printf("\nSetSize 3200 x 2400 / memset (goal <= 1.50): %.2f\n", setSize / memsetTime);
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
