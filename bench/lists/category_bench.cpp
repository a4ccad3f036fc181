// Painting and hit-testing a category group of 10^4 categories beside the
// same with 10^2: only the categories in view are walked, so the ratio
// stays near 1 (the goal is at most 1.5).  After the runs the ratios are
// printed.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "lists/KxCategoryGroup.h"
#include "vcl/Forms.h"
#include "winapi/Windows.h"

namespace {

// The form owns the group, so freeing the form in the destructor frees the group and its
// categories as well.
struct GroupScene {
  TCustomForm* Form;
  TKxCategoryGroup* Group;

  explicit GroupScene(int Count) : Form(TCustomForm::Create<TForm>(nullptr)) {
    Form->SetBorderStyle(bsNone);
    Form->SetBounds(0, 0, 240, 420);
    Group = new TKxCategoryGroup(Form);
    Group->SetParent(Form);
    // Without alignment the group keeps the 200 x 400 bounds set next, which the hit test below
    // relies on for its coordinates.
    Group->SetAlign(alNone);
    Group->SetBounds(0, 0, 200, 400);
    Group->Categories()->BeginUpdate();
    // Every ninth category starts selected, counting from index 0: 12 of 100 and 1112 of 10000, so
    // both sizes hold the same mix.
    for (int I = 0; I < Count; ++I) Group->Categories()->Add()->SetSelected(I % 9 == 0);
    Group->Categories()->EndUpdate();
    Form->Show();
    Pump();
  }
  ~GroupScene() { Form->Free(); }
  static void Pump() {
    Application->ProcessMessages();
    PumpMessages();
  }
};

void BM_CategoryPaint(benchmark::State& state) {
  GroupScene S(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    // This only marks the whole client area invalid; the painting happens when the messages are
    // pumped, so the pump must stay inside the timed loop.
    RedrawWindow(S.Group->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
    GroupScene::Pump();
  }
}

void BM_CategoryHitTest(benchmark::State& state) {
  GroupScene S(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    // One iteration makes 100 hit tests, at Y = 0, 4, ... 396 down the middle of the group, so the
    // reported time is for the hundred and not for one.
    for (int Y = 0; Y < 400; Y += 4) benchmark::DoNotOptimize(S.Group->GetCategoryAtXY(100, Y));
  }
}

BENCHMARK(BM_CategoryPaint)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CategoryHitTest)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

class RatioReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override {
    // The adjusted time is per iteration in the benchmark's own unit. Both sizes of a benchmark
    // are registered in microseconds, so the unit cancels in the ratio.
    for (const Run& run : runs) times_[run.benchmark_name()] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  void printRatios() const {
    std::printf("\n10^4 categories / 10^2 categories (goal <= 1.50)\n");
    for (const char* Name : {"BM_CategoryPaint", "BM_CategoryHitTest"}) {
      const auto Small = times_.find(std::string(Name) + "/100");
      const auto Large = times_.find(std::string(Name) + "/10000");
      // Skips a pair when a filter left out either size, and keeps a zero time out of the divisor.
      if (Small == times_.end() || Large == times_.end() || Small->second <= 0) continue;
      std::printf("  %-20s %6.2f\n", Name, Large->second / Small->second);
    }
  }

private:
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter Reporter;
  benchmark::RunSpecifiedBenchmarks(&Reporter);
  Reporter.printRatios();
  benchmark::Shutdown();
  return 0;
}
