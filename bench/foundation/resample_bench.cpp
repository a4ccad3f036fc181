// Downsampling of a 4096 x 4096 32-bit picture by 2 and by 4: each version
// of the box filter, Qt's smooth scaling to the same size, and a plain copy
// of the source bytes.  After the runs a table gives every time as a ratio
// to the copy.  The "tile" runs shrink one 256 x 256 destination tile, the
// size the controls draw in, whose source stays in the cache.

#include <benchmark/benchmark.h>

#include <QImage>
#include <QThreadPool>

#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "foundation/KxResampleKernels.h"

namespace {

std::string Label(int factor, const char* middle, const char* version) {
  char text[96];
  std::snprintf(text, sizeof text, "%dx/%s%s", factor, middle, version);
  return text;
}

constexpr int kSide = 4096;
constexpr int kStride = kSide * 4;

std::vector<std::uint8_t>& SourcePixels() {
  static std::vector<std::uint8_t> pixels = [] {
    std::vector<std::uint8_t> bytes(std::size_t(kStride) * kSide);
    std::mt19937 random(42);
    for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
    return bytes;
  }();
  return pixels;
}

void SetBytes(benchmark::State& state) {
  state.SetBytesProcessed(std::int64_t(state.iterations()) * kStride * kSide);
}

void Memcpy(benchmark::State& state) {
  const std::vector<std::uint8_t>& source = SourcePixels();
  std::vector<std::uint8_t> dest(source.size());
  for (auto _ : state) {
    std::memcpy(dest.data(), source.data(), source.size());
    benchmark::DoNotOptimize(dest.data());
    benchmark::ClobberMemory();
  }
  SetBytes(state);
}

void Resample(benchmark::State& state, int factor, TKxResampleKernel kernel) {
  TKxResampleProc proc = factor == 2 ? KxResample2xKernel(kernel) : KxResample4xKernel(kernel);
  if (!proc) {
    state.SkipWithError("not supported by this processor");
    return;
  }
  const std::vector<std::uint8_t>& source = SourcePixels();
  const int side = kSide / factor;
  std::vector<std::uint8_t> dest(std::size_t(side) * side * 4);
  const TRect rect{0, 0, side, side};
  for (auto _ : state) {
    proc(dest.data(), side * 4, rect, source.data(), kStride, 0, 0);
    benchmark::DoNotOptimize(dest.data());
    benchmark::ClobberMemory();
  }
  SetBytes(state);
}

void ResampleTile(benchmark::State& state, int factor, TKxResampleKernel kernel) {
  TKxResampleProc proc = factor == 2 ? KxResample2xKernel(kernel) : KxResample4xKernel(kernel);
  if (!proc) {
    state.SkipWithError("not supported by this processor");
    return;
  }
  constexpr int kTile = 256;
  const int sourceSide = kTile * factor;
  // A tile bitmap of its own, as the controls draw into.
  const std::vector<std::uint8_t> source(SourcePixels().begin(),
                                         SourcePixels().begin() + std::size_t(sourceSide) * sourceSide * 4);
  std::vector<std::uint8_t> dest(std::size_t(kTile) * kTile * 4);
  const TRect rect{0, 0, kTile, kTile};
  for (auto _ : state) {
    proc(dest.data(), kTile * 4, rect, source.data(), sourceSide * 4, 0, 0);
    benchmark::DoNotOptimize(dest.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * sourceSide * sourceSide * 4);
}

// Qt spreads a large smooth scaling over its global thread pool; with
// `threads` = 1 it runs on one thread like the library's routines.
void QtSmooth(benchmark::State& state, int factor, int threads) {
  QThreadPool* pool = QThreadPool::globalInstance();
  const int poolSize = pool->maxThreadCount();
  if (threads > 0) pool->setMaxThreadCount(threads);
  const QImage source(SourcePixels().data(), kSide, kSide, kStride, QImage::Format_ARGB32_Premultiplied);
  const int side = kSide / factor;
  for (auto _ : state) {
    QImage scaled = source.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    benchmark::DoNotOptimize(scaled.constBits());
  }
  pool->setMaxThreadCount(poolSize);
  SetBytes(state);
}

// Keeps the console output and remembers each run's time per iteration.
class RatioReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (!run.error_occurred && run.iterations > 0)
        seconds_[BaseName(run.benchmark_name())] = run.real_accumulated_time / double(run.iterations);
    ConsoleReporter::ReportRuns(runs);
  }

  static std::string BaseName(std::string name) {
    const std::string suffix = "/real_time";
    if (name.size() > suffix.size() && name.ends_with(suffix)) name.resize(name.size() - suffix.size());
    return name;
  }

  double Seconds(int factor, const char* version) const {
    auto it = seconds_.find(Label(factor, "", version));
    return it == seconds_.end() ? 0 : it->second;
  }

  void PrintRatios() const {
    auto copy = seconds_.find("memcpy");
    if (copy == seconds_.end()) return;
    std::printf("\nTime as a ratio to memcpy of the %d x %d source (%.2f ms):\n", kSide, kSide, copy->second * 1e3);
    for (int factor : {2, 4}) {
      std::printf("  %dx:", factor);
      double fastest = 0;
      for (const char* version : {"scalar", "SSE2", "AVX2", "QImage::scaled/1-thread", "QImage::scaled/pool"}) {
        const double seconds = Seconds(factor, version);
        if (seconds <= 0) continue;
        std::printf("  %s %.2f", version, seconds / copy->second);
        if (!std::string(version).starts_with("QImage") && (fastest == 0 || seconds < fastest)) fastest = seconds;
      }
      std::printf("\n");
      if (fastest > 0 && Seconds(factor, "QImage::scaled/1-thread") > 0)
        std::printf("       fastest version is %.1fx faster than QImage::scaled on one thread, %.1fx on the pool\n",
                    Seconds(factor, "QImage::scaled/1-thread") / fastest, Seconds(factor, "QImage::scaled/pool") / fastest);
    }
  }

private:
  std::map<std::string, double> seconds_;
};

}  // namespace

int main(int argc, char** argv) {
  // Real time throughout: Qt's scaling works on pool threads, where the
  // calling thread's processor time would not see it.
  benchmark::RegisterBenchmark("memcpy", Memcpy)->Unit(benchmark::kMillisecond)->UseRealTime();
  for (int factor : {2, 4}) {
    for (TKxResampleKernel kernel : {rkScalar, rkSSE2, rkAVX2})
      benchmark::RegisterBenchmark(Label(factor, "", KxResampleKernelName(kernel)).c_str(), Resample, factor, kernel)
          ->Unit(benchmark::kMillisecond)
          ->UseRealTime();
    benchmark::RegisterBenchmark(Label(factor, "", "QImage::scaled/1-thread").c_str(), QtSmooth, factor, 1)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark(Label(factor, "", "QImage::scaled/pool").c_str(), QtSmooth, factor, 0)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
  }
  for (int factor : {2, 4})
    for (TKxResampleKernel kernel : {rkScalar, rkSSE2, rkAVX2})
      benchmark::RegisterBenchmark(Label(factor, "tile/", KxResampleKernelName(kernel)).c_str(), ResampleTile,
                                   factor, kernel)
          ->Unit(benchmark::kMicrosecond)
          ->UseRealTime();
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
