// Drawing a 16 x 16 and a 32 x 32 PNG from the PNG image list, enabled and
// disabled, against QPainter::drawImage of a premultiplied QImage of the
// same size; and rebuilding the list's copies for 1000 items.  After the
// runs the drawing times are printed as ratios to Qt's.

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include <cstdio>
#include <map>
#include <string>

#include "images/KxPngImageList.h"
#include "vcl/graphics/Bitmap.h"

namespace {

// Builds a Side x Side picture whose alpha grows along the diagonal from 0 at the top left. At
// side 16 the last pixel gets 30 * 255 / 32 = 239, at side 32 it gets 62 * 255 / 64 = 247, so no
// pixel is fully opaque and a draw has real blending to do.
TOwned<TPNGObject> Icon(int Side) {
  TOwned<TPNGObject> Png(new TPNGObject(COLOR_RGBALPHA, 8, Side, Side));
  for (int Y = 0; Y < Side; ++Y)
    for (int X = 0; X < Side; ++X) {
      Png->SetPixels(X, Y, static_cast<TColor>(0x2040C0 + X * 4));
      Png->AlphaScanline(Y)[X] = static_cast<std::uint8_t>((X + Y) * 255 / (2 * Side));
    }
  return Png;
}

struct ListScene {
  TOwned<TKxPngImageCollection> Collection{new TKxPngImageCollection(nullptr)};
  TOwned<TKxPngImageList> List{new TKxPngImageList(nullptr)};
  TOwned<TBitmap> Target{new TBitmap(64, 64)};

  explicit ListScene(int Side, int Items = 1) {
    List->SetSize(Side, Side);
    // The pictures are added inside one update bracket and before the list is attached, so the
    // list first meets a collection that already holds all its items.
    Collection->Items()->BeginUpdate();
    for (int I = 0; I < Items; ++I) Collection->Items()->Add()->SetPngImage(Icon(Side));
    Collection->Items()->EndUpdate();
    List->SetPngImageCollection(Collection);
    Target->SetPixelFormat(pf32bit);
  }
  // Runs before the members are destroyed, so the list lets go of the collection while both
  // objects still exist.
  ~ListScene() { List->SetPngImageCollection(nullptr); }
};

// The scene is built outside the timed loop. The target is not cleared between rounds, so each
// draw lands on the result of the one before.
void ListDraw(benchmark::State& state, int Side, bool Enabled) {
  ListScene Scene(Side);
  TCanvas* Canvas = Scene.Target->Canvas();
  for (auto _ : state) {
    Scene.List->Draw(Canvas, 4, 4, 0, Enabled);
    benchmark::ClobberMemory();
  }
}

// The painter stays open across all rounds, so its set-up is not timed. Source and target share
// one premultiplied format, which spares drawImage a conversion.
void QtDrawImage(benchmark::State& state, int Side) {
  QImage Icon(Side, Side, QImage::Format_ARGB32_Premultiplied);
  Icon.fill(QColor(30, 60, 200, 128));
  QImage Target(64, 64, QImage::Format_ARGB32_Premultiplied);
  Target.fill(Qt::white);
  QPainter Painter(&Target);
  for (auto _ : state) {
    Painter.drawImage(4, 4, Icon);
    benchmark::ClobberMemory();
  }
}

void RebuildCopies(benchmark::State& state) {
  ListScene Scene(16, 1000);
  // The thousand pictures were made once by the scene; only the copying is timed, with the list
  // passed as its own source.
  for (auto _ : state) Scene.List->CopyPngs(Scene.List);
  state.SetComplexityN(1000);
}

class RatioReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override {
    // Keeps seconds per iteration, whatever unit a benchmark prints in. Failed runs and runs
    // without iterations are left out, which also avoids a division by zero, and a later run of
    // the same name replaces the earlier one.
    for (const Run& run : runs)
      if (!run.error_occurred && run.iterations > 0)
        seconds_[run.benchmark_name()] = run.real_accumulated_time / double(run.iterations);
    ConsoleReporter::ReportRuns(runs);
  }
  void PrintRatios() const {
    for (int Side : {16, 32})
      for (const char* Kind : {"enabled", "disabled"}) {
        const std::string Side_ = std::to_string(Side);
        // The enabled and the disabled draw of one size are both divided by the same Qt time:
        // "List/16/enabled" and "List/16/disabled" over "Qt/16".
        auto L = seconds_.find("List/" + Side_ + "/" + Kind), Q = seconds_.find("Qt/" + Side_);
        // A benchmark left out by a command-line filter has no entry, and its ratio is skipped.
        if (L == seconds_.end() || Q == seconds_.end()) continue;
        std::printf("%d x %d %s: %.2f times QPainter::drawImage (%.2f us against %.2f us)\n", Side, Side, Kind,
                    L->second / Q->second, L->second * 1e6, Q->second * 1e6);
      }
  }

private:
  std::map<std::string, double> seconds_;
};

}  // namespace

int main(int argc, char** argv) {
  for (int Side : {16, 32}) {
    const std::string S = std::to_string(Side);
    // PrintRatios puts these names together again as its lookup keys, so a change here must be
    // made there too.
    benchmark::RegisterBenchmark(("List/" + S + "/enabled").c_str(), ListDraw, Side, true)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("List/" + S + "/disabled").c_str(), ListDraw, Side, false)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("Qt/" + S).c_str(), QtDrawImage, Side)->Unit(benchmark::kMicrosecond);
  }
  benchmark::RegisterBenchmark("List/rebuild-1000-copies", RebuildCopies)->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  RatioReporter Reporter;
  benchmark::RunSpecifiedBenchmarks(&Reporter);
  Reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
