// The list view at a million rows: filling (compare with
// bench_lists_qt_model, the same captions in Qt's item model); painting the visible page, hit tests,
// PageDown and End at 10^6 rows against 10^3; sorting 10^6 against 10^5;
// the memory an item takes.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <memory>
#include <random>
#include <string>

#include "lists/KxListView.h"
#include "vcl/Forms.h"
#include "winapi/Windows.h"

namespace {

void Pump() {
  Application->ProcessMessages();
  PumpMessages();
}

// The update bracket holds back change handling until every row is in, so a fill is measured as
// one change and not as Count separate ones.
void FillRows(TKxSectionItems* Items, int Count) {
  Items->BeginUpdate();
  for (int I = 0; I < Count; ++I) Items->Add()->SetCaption("Row " + std::to_string(I));
  Items->EndUpdate();
}

std::size_t HeapInUse() { return mallinfo2().uordblks; }

void BM_FillListView(benchmark::State& state) {
  const int Count = static_cast<int>(state.range(0));
  std::size_t Bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    TKxListView* List = new TKxListView(nullptr);
    TKxSectionItems* Items = List->Sections()->Add()->Items();
    // Read after the list and its section exist, so the difference taken later covers the rows and
    // not the empty control.
    const std::size_t Before = HeapInUse();
    state.ResumeTiming();
    FillRows(Items, Count);
    state.PauseTiming();
    // Must be read before the list is freed. Each iteration overwrites the value, so the counter
    // reports the last fill.
    Bytes = HeapInUse() - Before;
    List->Free();
    state.ResumeTiming();
  }
  state.counters["bytes_per_item"] = static_cast<double>(Bytes) / Count;
}
BENCHMARK(BM_FillListView)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

// A shown list of N rows in two sections.
struct ShownList {
  TCustomForm* Form;
  TKxListView* List;
  explicit ShownList(int Count) {
    Form = TCustomForm::Create<TForm>(nullptr);
    Form->SetBorderStyle(bsNone);
    Form->SetBounds(0, 0, 300, 440);
    List = new TKxListView(Form);
    List->SetParent(Form);
    List->SetBounds(0, 0, 280, 420);
    // The first section holds a single item and the second holds the Count rows, so the rows sit
    // below another section.
    List->Sections()->Add()->Items()->Add();
    FillRows(List->Sections()->Add()->Items(), Count);
    Form->Show();
    Pump();
  }
  ~ShownList() { Form->Free(); }
  TKxSectionItems* Rows() const { return List->Sections()->Items(1)->Items(); }
};

void BM_PaintVisiblePage(benchmark::State& state) {
  ShownList S(static_cast<int>(state.range(0)));
  // Half way down, the view is filled from the middle of the rows, away from both ends.
  S.List->VertScrollBar()->SetPosition(S.List->VertScrollBar()->MaxPosition() / 2);
  for (auto _ : state) {
    S.List->Invalidate();
    // Update paints the invalid area at once, so no message pump is needed in the loop.
    S.List->Update();
  }
}
BENCHMARK(BM_PaintVisiblePage)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

void BM_GetItemAtXY(benchmark::State& state) {
  ShownList S(static_cast<int>(state.range(0)));
  S.List->VertScrollBar()->SetPosition(S.List->VertScrollBar()->MaxPosition() / 2);
  int Y = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(S.List->GetItemAtXY(40, Y));
    // 7 and 400 have no common factor, so the probe visits all 400 heights before it repeats: 0,
    // 7, ... 399, then 6, 13 and so on.
    Y = (Y + 7) % 400;
  }
}
BENCHMARK(BM_GetItemAtXY)->Arg(1000)->Arg(1000000);

void BM_PageDownAndEnd(benchmark::State& state) {
  ShownList S(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    // Going home first undoes the DoEnd of the previous round, so each round covers the same
    // ground.
    S.List->DoHome();
    S.List->DoPageDown();
    S.List->DoEnd();
    // One pump after the three moves puts the painting they leave pending into the measured time.
    Pump();
  }
}
BENCHMARK(BM_PageDownAndEnd)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

// Captions compare as text and not as numbers, so "10" comes before "9".
int ByCaption(TKxSectionItems* Items, int A, int B, int) {
  return Items->Items(A)->Caption().compare(Items->Items(B)->Caption());
}

void BM_Sort(benchmark::State& state) {
  const int Count = static_cast<int>(state.range(0));
  TKxListView* List = new TKxListView(nullptr);
  TKxSectionItems* Items = List->Sections()->Add()->Items();
  FillRows(Items, Count);
  // A fixed seed gives the same captions in every run of the program, which keeps results
  // comparable.
  std::mt19937 Random(42);
  for (auto _ : state) {
    state.PauseTiming();
    Items->BeginUpdate();
    // New captions are set with the clock stopped; otherwise the second iteration would sort rows
    // that are already in order.
    for (int I = 0; I < Count; ++I) Items->Items(I)->SetCaption(std::to_string(Random()));
    Items->EndUpdate();
    state.ResumeTiming();
    Items->Sort(ByCaption, 0);
  }
  List->Free();
}
BENCHMARK(BM_Sort)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
