// Downsampling of a 4096 x 4096 32-bit picture by 2 and by 4: each version
// of the box filter, Qt's smooth scaling to the same size, and a plain copy
// of the source bytes.  The "tile" runs shrink one 256 x 256 destination
// tile, the size the controls draw in (a 512 x 512 source at 2x, 1024 x 1024
// at 4x), with each version and with Qt.
//
// The "limit" runs time the bytes that must move: reading the source and
// writing the result once is (source + result) bytes of traffic, which a
// memcpy of half that many bytes also moves (it reads and writes each).
//
// Qt's smooth scaling splits a large picture into sections for its global
// thread pool.  The "1-thread" runs set that pool's maximum thread count to
// 1 for their duration: the sections then run one after another on a single
// pool thread while the caller waits, so real time measures one thread's
// work.  The library's routines start no thread.
//
// After the runs a table gives the times in one run as ratios.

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

// Copies half of (source + result) bytes between two buffers of their own.
void Limit(benchmark::State& state, std::size_t sourceBytes, std::size_t resultBytes) {
  const std::size_t bytes = (sourceBytes + resultBytes) / 2;
  std::vector<std::uint8_t> from(SourcePixels().begin(), SourcePixels().begin() + bytes), to(bytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(sourceBytes));
}

constexpr int kTile = 256;

// A tile bitmap of its own, as the controls draw into.
const std::vector<std::uint8_t>& TileSource(int factor) {
  static std::map<int, std::vector<std::uint8_t>> tiles;
  std::vector<std::uint8_t>& tile = tiles[factor];
  if (tile.empty()) {
    const int sourceSide = kTile * factor;
    tile.assign(SourcePixels().begin(), SourcePixels().begin() + std::size_t(sourceSide) * sourceSide * 4);
  }
  return tile;
}

void ResampleTile(benchmark::State& state, int factor, TKxResampleKernel kernel) {
  TKxResampleProc proc = factor == 2 ? KxResample2xKernel(kernel) : KxResample4xKernel(kernel);
  if (!proc) {
    state.SkipWithError("not supported by this processor");
    return;
  }
  const int sourceSide = kTile * factor;
  const std::vector<std::uint8_t>& source = TileSource(factor);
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
void QtScale(benchmark::State& state, const std::uint8_t* pixels, int sourceSide, int factor, int threads) {
  QThreadPool* pool = QThreadPool::globalInstance();
  const int poolSize = pool->maxThreadCount();
  if (threads > 0) pool->setMaxThreadCount(threads);
  const QImage source(pixels, sourceSide, sourceSide, sourceSide * 4, QImage::Format_ARGB32_Premultiplied);
  const int side = sourceSide / factor;
  for (auto _ : state) {
    QImage scaled = source.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    benchmark::DoNotOptimize(scaled.constBits());
  }
  pool->setMaxThreadCount(poolSize);
  state.SetBytesProcessed(std::int64_t(state.iterations()) * sourceSide * sourceSide * 4);
}

void QtSmooth(benchmark::State& state, int factor, int threads) {
  QtScale(state, SourcePixels().data(), kSide, factor, threads);
}

void QtSmoothTile(benchmark::State& state, int factor, int threads) {
  QtScale(state, TileSource(factor).data(), kTile * factor, factor, threads);
}

// Keeps the console output and remembers each benchmark's time per iteration.
class RatioReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override {
    // With repetitions the median of the runs counts.
    for (const Run& run : runs)
      if (!run.error_occurred && run.iterations > 0 &&
          (run.run_type != Run::RT_Aggregate || run.aggregate_name == "median"))
        seconds_[BaseName(run.run_name.str())] = run.real_accumulated_time / double(run.iterations);
    ConsoleReporter::ReportRuns(runs);
  }

  static std::string BaseName(std::string name) {
    const std::string suffix = "/real_time";
    if (name.size() > suffix.size() && name.ends_with(suffix)) name.resize(name.size() - suffix.size());
    return name;
  }

  double Seconds(const std::string& name) const {
    auto it = seconds_.find(name);
    return it == seconds_.end() ? 0 : it->second;
  }

  void PrintRatios() const {
    const double copy = Seconds("memcpy");
    if (copy > 0) {
      std::printf("\nLarge picture, time as a ratio to memcpy of the %d x %d source (%.2f ms):\n", kSide, kSide,
                  copy * 1e3);
      for (int factor : {2, 4}) {
        std::printf("  %dx:", factor);
        for (const char* version : {"limit", "scalar", "SSE2", "AVX2", "QImage::scaled/1-thread", "QImage::scaled/pool"})
          if (const double seconds = Seconds(Label(factor, "", version)); seconds > 0)
            std::printf("  %s %.2f", version, seconds / copy);
        std::printf("\n");
      }
    }
    for (const char* middle : {"", "tile/"}) {
      std::printf("\n%s:\n", *middle ? "Tile (256 x 256 result)" : "Large picture");
      for (int factor : {2, 4}) {
        double fastest = 0;
        const char* fastestName = "";
        for (const char* version : {"scalar", "SSE2", "AVX2"})
          if (const double seconds = Seconds(Label(factor, middle, version));
              seconds > 0 && (fastest == 0 || seconds < fastest)) {
            fastest = seconds;
            fastestName = version;
          }
        if (fastest == 0) continue;
        std::printf("  %dx: fastest %s %.3f ms", factor, fastestName, fastest * 1e3);
        if (const double limit = Seconds(Label(factor, middle, "limit")); limit > 0)
          std::printf(", byte-traffic limit %.3f ms (reaches %.0f %% of it)", limit * 1e3, 100 * limit / fastest);
        if (const double qt = Seconds(Label(factor, middle, "QImage::scaled/1-thread")); qt > 0)
          std::printf(", %.1fx faster than QImage::scaled on one thread", qt / fastest);
        if (const double qt = Seconds(Label(factor, middle, "QImage::scaled/pool")); qt > 0)
          std::printf(", %.1fx than on the pool", qt / fastest);
        const double sse2 = Seconds(Label(factor, middle, "SSE2")), avx2 = Seconds(Label(factor, middle, "AVX2"));
        if (sse2 > 0 && avx2 > 0) std::printf("; AVX2 takes %.2fx the time of SSE2", avx2 / sse2);
        std::printf("\n");
      }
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
    const std::size_t sourceBytes = std::size_t(kStride) * kSide;
    benchmark::RegisterBenchmark(Label(factor, "", "limit").c_str(), Limit, sourceBytes,
                                 sourceBytes / (factor * factor))
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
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
  for (int factor : {2, 4}) {
    const std::size_t sourceBytes = std::size_t(kTile) * factor * kTile * factor * 4;
    benchmark::RegisterBenchmark(Label(factor, "tile/", "limit").c_str(), Limit, sourceBytes,
                                 std::size_t(kTile) * kTile * 4)
        ->Unit(benchmark::kMicrosecond)
        ->UseRealTime();
    for (TKxResampleKernel kernel : {rkScalar, rkSSE2, rkAVX2})
      benchmark::RegisterBenchmark(Label(factor, "tile/", KxResampleKernelName(kernel)).c_str(), ResampleTile,
                                   factor, kernel)
          ->Unit(benchmark::kMicrosecond)
          ->UseRealTime();
    benchmark::RegisterBenchmark(Label(factor, "tile/", "QImage::scaled/1-thread").c_str(), QtSmoothTile, factor, 1)
        ->Unit(benchmark::kMicrosecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark(Label(factor, "tile/", "QImage::scaled/pool").c_str(), QtSmoothTile, factor, 0)
        ->Unit(benchmark::kMicrosecond)
        ->UseRealTime();
  }
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
