// Filling a collection costs the same per item at any size: Add at the end,
// Index and FindItemID are constant time, so 10^6 items take ten times as
// long as 10^5.
#include <benchmark/benchmark.h>

#include "vcl/classes/Classes.h"

namespace {

class TBenchItem : public TCollectionItem {
  KX_CLASS(TBenchItem, TCollectionItem)
public:
  explicit TBenchItem(TCollection* Collection) : TCollectionItem(Collection) {}
};

class TBenchCollection : public TCollection {
  KX_CLASS(TBenchCollection, TCollection)
public:
  TBenchCollection() : TCollection(TBenchItem::StaticClass()) {}
  long updates = 0;

protected:
  // Reads the new item's place, as a collection feeding a list would.
  void Notify(TCollectionItem* Item, TCollectionNotification Action) override {
    if (Action == cnAdded) updates += Item->Index();
  }
  void Update(TCollectionItem*) override { ++updates; }
};

void BM_FillCollection(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    auto* items = new TBenchCollection();
    for (int i = 0; i < n; ++i) items->Add();
    long sum = 0;
    for (int i = 0; i < n; i += 97) sum += items->Items(i)->Index() + items->FindItemID(i)->ID();
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(items->updates);
    items->Free();
  }
  state.SetItemsProcessed(state.iterations() * n);
  state.SetComplexityN(n);
}
BENCHMARK(BM_FillCollection)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void BM_MoveItemByOne(benchmark::State& state) {
  auto* items = new TBenchCollection();
  for (int i = 0; i < 1000000; ++i) items->Add();
  TCollectionItem* item = items->Items(500000);
  int step = 1;
  for (auto _ : state) {
    item->SetIndex(item->Index() + step);
    step = -step;
  }
  items->Free();
}
BENCHMARK(BM_MoveItemByOne);

}  // namespace

BENCHMARK_MAIN();
