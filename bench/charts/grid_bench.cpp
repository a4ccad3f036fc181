// One time step of a 1600 x 400 value grid with 8 graphs, beside what it
// must cost: a memmove of the whole picture plus drawing the new strip
// alone.  The step is timed after a short and after a long history, which
// must cost the same.  After the runs the ratio step / (memmove + strip) is
// printed (the goal is at most 2.0).
#include <benchmark/benchmark.h>

#include <QtGui/QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "charts/KxGrid.h"

namespace {

constexpr int kWidth = 1600;
constexpr int kHeight = 400;
constexpr int kGraphs = 8;

// Exposes the two halves of a step.
class TBenchGrid : public TKxGrid {
public:
  using TKxGrid::TKxGrid;
  using TKxGrid::DrawNewStrip;
  using TKxGrid::ScrollHistory;
};

struct GridFixture {
  TBenchGrid* Grid;
  int Step = 0;

  GridFixture() : Grid(new TBenchGrid(nullptr)) {
    Grid->SetBounds(0, 0, kWidth, kHeight);
    for (int I = 0; I < kGraphs; ++I) {
      TKxGridValue* G = Grid->Graphs()->Add();
      G->SetTopShowLineColor(RGB(255, 32 * I, 0));
      G->SetBarShowLine(I % 4 == 3);
      G->SetLineThickness(I % 3 == 0 ? 2 : 1);
    }
    Grid->MarkerLines()->Add();
  }
  ~GridFixture() { Grid->Free(); }
  // Values that move every step: sloped segments, as a monitor shows.
  void NextValues() {
    ++Step;
    for (int I = 0; I < kGraphs; ++I) Grid->Graphs()->Items(I)->SetDynamicValue((Step * (7 + 5 * I)) % 101);
  }
};

void BM_GridStep(benchmark::State& state) {
  GridFixture F;
  for (int I = 0; I < state.range(0); ++I) {
    F.NextValues();
    F.Grid->RepaintGrid();
  }
  for (auto _ : state) {
    F.NextValues();
    F.Grid->RepaintGrid();
  }
}

void BM_GridStripAlone(benchmark::State& state) {
  GridFixture F;
  for (auto _ : state) {
    F.NextValues();
    F.Grid->DrawNewStrip();
  }
}

void BM_GridScrollAlone(benchmark::State& state) {
  GridFixture F;
  for (auto _ : state) F.Grid->ScrollHistory();
}

// The whole picture (the control and the strip drawn ahead) moved by one
// pixel.
void BM_BufferMemmove(benchmark::State& state) {
  GridFixture F;
  std::vector<std::uint32_t> Pixels(std::size_t(F.Grid->BufferWidth()) * kHeight, 0x80808080u);
  for (auto _ : state) {
    std::memmove(Pixels.data(), Pixels.data() + 1, (Pixels.size() - 1) * 4);
    benchmark::ClobberMemory();
  }
}

BENCHMARK(BM_GridStep)->Arg(10)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GridStripAlone)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GridScrollAlone)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BufferMemmove)->Unit(benchmark::kMicrosecond);

class RatioReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) times_[run.benchmark_name()] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  void printRatios() const {
    const double Budget = Time("BM_BufferMemmove") + Time("BM_GridStripAlone");
    if (Budget <= 0) return;
    std::printf("\nstep / (memmove + strip alone) (goal <= 2.00)\n");
    for (const char* Run : {"BM_GridStep/10", "BM_GridStep/10000"})
      if (Time(Run) > 0) std::printf("  %-20s %6.2f\n", Run, Time(Run) / Budget);
  }

private:
  double Time(const std::string& Name) const {
    const auto It = times_.find(Name);
    return It == times_.end() ? 0 : It->second;
  }
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication App(argc, argv);
  benchmark::Initialize(&argc, argv);
  RatioReporter Reporter;
  benchmark::RunSpecifiedBenchmarks(&Reporter);
  Reporter.printRatios();
  benchmark::Shutdown();
  return 0;
}
