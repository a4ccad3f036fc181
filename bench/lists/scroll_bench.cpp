// A one-line scroll of a window with 500 children costs the strip it
// uncovers, not a repaint of the whole window; the automatic range grows
// linearly with the number of children.
#include <benchmark/benchmark.h>

#include <chrono>

#include "lists/KxScrollWindow.h"
#include "vcl/Forms.h"
#include "winapi/Windows.h"
#include "winapi/CommCtrl.h"

namespace {

// 500 rows of 20 pixels make 10000 pixels of content, of which the 400-pixel view shows about 20
// rows at a time.
constexpr int kChildren = 500;
constexpr int kRowHeight = 20;
constexpr int kViewWidth = 400;
constexpr int kViewHeight = 400;

// A row that fills itself and draws its frame and a line of text, as a
// list row would.
class TBenchRow : public TGraphicControl {
  KX_CLASS(TBenchRow, TGraphicControl)
public:
  explicit TBenchRow(TComponent* AOwner) : TGraphicControl(AOwner) {}

protected:
  // Odd and even tags get different fills, so neighbouring rows differ. The frame comes after the
  // fill, which would otherwise cover it.
  void Paint() override {
    Canvas()->Brush()->SetColor(Tag() % 2 ? clWhite : clInfoBk);
    Canvas()->FillRect(ClientRect());
    Canvas()->Brush()->SetColor(clGray);
    Canvas()->FrameRect(ClientRect());
    Canvas()->TextOut(4, 3, "Row of the benchmark");
  }
};

// The same row in a window of its own.
class TBenchWindowRow : public TCustomControl {
  KX_CLASS(TBenchWindowRow, TCustomControl)
public:
  explicit TBenchWindowRow(TComponent* AOwner) : TCustomControl(AOwner) {}

protected:
  // Draws exactly what TBenchRow draws, so the two kinds of row differ in having a window and not
  // in their painting.
  void Paint() override {
    Canvas()->Brush()->SetColor(Tag() % 2 ? clWhite : clInfoBk);
    Canvas()->FillRect(ClientRect());
    Canvas()->Brush()->SetColor(clGray);
    Canvas()->FrameRect(ClientRect());
    Canvas()->TextOut(4, 3, "Row of the benchmark");
  }
};

class TBenchScroller : public TKxScrollingWinControl {
  KX_CLASS(TBenchScroller, TKxScrollingWinControl)
public:
  explicit TBenchScroller(TComponent* AOwner) : TKxScrollingWinControl(AOwner) {}
};

struct Scene {
  TCustomForm* Form = nullptr;
  TBenchScroller* Scroller = nullptr;

  explicit Scene(bool Windowed) {
    Form = TCustomForm::Create<TForm>(nullptr);
    Form->SetBorderStyle(bsNone);
    Form->SetBounds(0, 0, kViewWidth + 20, kViewHeight + 20);
    Scroller = new TBenchScroller(Form);
    Scroller->SetParent(Form);
    Scroller->SetBounds(0, 0, kViewWidth, kViewHeight);
    // Holds the range calculation back while rows are added, so it need not run for each of the
    // 500.
    Scroller->DisableAutoRange();
    for (int I = 0; I < kChildren; ++I) {
      // The cast gives both branches the common type TControl*. The form owns either kind of row
      // and frees it.
      TControl* Row = Windowed ? static_cast<TControl*>(new TBenchWindowRow(Form)) : new TBenchRow(Form);
      Row->SetTag(I);
      Row->SetBounds(0, I * kRowHeight, kViewWidth - 40, kRowHeight);
      Row->SetParent(Scroller);
    }
    Scroller->EnableAutoRange();
    Form->Show();
    Pump();
  }
  ~Scene() { Form->Free(); }

  static void Pump() {
    Application->ProcessMessages();
    PumpMessages();
  }
  void FullRepaint() {
    // RDW_ALLCHILDREN matters for the windowed rows, which have update regions of their own and
    // would otherwise not be marked for repainting.
    RedrawWindow(Scroller->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    Pump();
  }
  // Down one line, or back up at the end.
  void ScrollOneLine() {
    TKxControlScrollBar* Bar = Scroller->VertScrollBar();
    const int Step = Bar->Increment();
    // With a step of 10 and a maximum of 95, position 85 moves to 95, and the next call returns to
    // 0. That jump back is timed like any other scroll.
    Bar->SetPosition(Bar->Position() + Step <= Bar->MaxPosition() ? Bar->Position() + Step : 0);
    Pump();
  }
};

// Each round times one full repaint and then ten scrolls. The benchmark's own time covers all
// eleven, so the counters are the figures to read.
void ShareOfFullRepaint(benchmark::State& state, bool Windowed) {
  Scene S(Windowed);
  using Clock = std::chrono::steady_clock;
  double Full = 0, Line = 0;
  long Rounds = 0;
  for (auto _ : state) {
    const auto T0 = Clock::now();
    S.FullRepaint();
    const auto T1 = Clock::now();
    for (int I = 0; I < 10; ++I) S.ScrollOneLine();
    const auto T2 = Clock::now();
    Full += std::chrono::duration<double>(T1 - T0).count();
    // Divided by ten, so Line adds up the cost of one scroll per round, just as Full adds up one
    // repaint.
    Line += std::chrono::duration<double>(T2 - T1).count() / 10;
    ++Rounds;
  }
  state.counters["full_us"] = Full / Rounds * 1e6;
  state.counters["line_us"] = Line / Rounds * 1e6;
  // Both sums cover the same number of rounds, so the count cancels: 0.1 s of Line against 2 s of
  // Full gives 5 percent.
  state.counters["share_percent"] = 100.0 * Line / Full;
}

// Goal: one line costs at most 10 % of a full repaint.
void BM_ScrollLineShareWindowlessRows(benchmark::State& state) { ShareOfFullRepaint(state, false); }
BENCHMARK(BM_ScrollLineShareWindowlessRows)->Unit(benchmark::kMillisecond);
void BM_ScrollLineShareWindowedRows(benchmark::State& state) { ShareOfFullRepaint(state, true); }
BENCHMARK(BM_ScrollLineShareWindowedRows)->Unit(benchmark::kMillisecond);

// The automatic range over N children: linear.
void BM_AutoRange(benchmark::State& state) {
  // This scroller has no owner and no form, so it is freed by hand at the end, and the rows it
  // owns go with it.
  TBenchScroller* Scroller = new TBenchScroller(nullptr);
  Scroller->SetBounds(0, 0, kViewWidth, kViewHeight);
  Scroller->DisableAutoRange();
  // Alignment is held off as well, so adding a row does not lay out the ones before it.
  Scroller->DisableAlign();
  for (int I = 0; I < state.range(0); ++I) {
    auto* Row = new TBenchRow(Scroller);
    // Each row reaches 3 pixels lower than the last, so the final one sets the vertical extent: 99
    // * 3 + 20 = 317 for 100 rows.
    Row->SetBounds(I % 7, I * 3, 50, 20);
    Row->SetParent(Scroller);
  }
  Scroller->EnableAlign();
  Scroller->EnableAutoRange();
  for (auto _ : state) {
    Scroller->CalcAutoRange();
    benchmark::DoNotOptimize(Scroller->VertScrollBar()->Range());
  }
  state.SetComplexityN(state.range(0));
  Scroller->Free();
}
// Runs 100, 1000 and 10000 children, and fits the times to a line using the count given to
// SetComplexityN.
BENCHMARK(BM_AutoRange)->RangeMultiplier(10)->Range(100, 10000)->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
