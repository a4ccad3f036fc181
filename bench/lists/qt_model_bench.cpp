// The reference for the list view's fill: a million captions appended to a
// QStandardItemModel shown by a QListView with uniform item sizes.  A
// program of its own, so that Qt's widget application is the only one.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <QtGui/QStandardItemModel>
#include <QtWidgets/QApplication>
#include <QtWidgets/QListView>

#include <memory>
#include <string>

namespace {

void BM_FillQtStandardItemModel(benchmark::State& state) {
  const int Count = static_cast<int>(state.range(0));
  std::size_t Bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto Model = std::make_unique<QStandardItemModel>();
    QListView View;
    View.setUniformItemSizes(true);
    View.setModel(Model.get());
    View.resize(260, 400);
    View.show();
    QCoreApplication::processEvents();
    const std::size_t Before = mallinfo2().uordblks;
    state.ResumeTiming();
    for (int I = 0; I < Count; ++I)
      Model->appendRow(new QStandardItem(QString::fromStdString("Row " + std::to_string(I))));
    QCoreApplication::processEvents();
    state.PauseTiming();
    Bytes = mallinfo2().uordblks - Before;
    View.setModel(nullptr);
    Model.reset();
    state.ResumeTiming();
  }
  state.counters["bytes_per_item"] = static_cast<double>(Bytes) / Count;
}
BENCHMARK(BM_FillQtStandardItemModel)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  QApplication App(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
