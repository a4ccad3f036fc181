// The formatted label against Qt's QTextDocument on one 10 KB caption with
// 200 links, 600 pixels wide: parse, lay out and draw at 1x, and at 4x
// (QTextDocument drawn at four times the size and shrunk smoothly).  A
// third pair measures a hover repaint (the two links the pointer moves
// between) against a full repaint of the same label.  After the runs a
// table gives the ratios against their goals; the label runs report their
// layouts and tiles per paint as counters.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTextDocument>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "foundation/KxUtils.h"
#include "text/KxLabel.h"
#include "text/KxLabelInternal.h"
#include "vcl/Forms.h"
#include "vcl/graphics/Bitmap.h"
#include "winapi/Windows.h"

namespace {

constexpr int kWidth = 600;

// About 10 KB of markup with 200 links, bold, italic and coloured runs.
const std::string& Caption() {
  static const std::string Text = [] {
    std::string S;
    for (int I = 0; I < 200; ++I) {
      S += "Text <a href=\"u" + std::to_string(I) + "\">link " + std::to_string(I) + "</a> ";
      if (I % 2 == 0) S += "<b>bold</b> ";
      if (I % 3 == 0) S += "<i>italic</i> ";
      if (I % 4 == 0) S += "<font color=\"#C00000\">red</font> ";
      if (I % 25 == 24) S += "<br>";
    }
    return S;
  }();
  return Text;
}

// A form that is never shown, with one label on it, and a bitmap to paint
// the label into.
struct LabelScene {
  TCustomForm* Form = nullptr;
  TKxLabel* Label = nullptr;
  TBitmap* Target = nullptr;

  explicit LabelScene(TKxSmoothingMode Quality) {
    Form = TCustomForm::Create<TForm>(nullptr);
    Form->SetBounds(0, 0, kWidth + 40, 400);
    Label = new TKxLabel(Form);
    Label->SetParent(Form);
    Label->SetAutoSize(false);
    Label->SetWordWrap(true);
    Label->SetColor(clWhite);
    Label->SetQuality(Quality);
    Label->SetCaption(Caption());
    Label->SetBounds(0, 0, kWidth, 100);
    Label->ReInit();
    Label->SetHeight(Label->TextRect().bottom);
    Label->ReInit();
    Target = new TBitmap();
    Target->SetPixelFormat(pf32bit);
    Target->SetSize(kWidth, Label->Height());
  }
  ~LabelScene() {
    Target->Free();
    Form->Free();
  }
  void Paint() {
    const HDC DC = Target->Canvas()->Handle();
    Label->Perform(WM_PAINT, reinterpret_cast<WPARAM>(DC), 0);
  }
};

void ReportCounters(benchmark::State& state) {
  const auto& C = KxLabelRenderCounters();
  state.counters["layouts/paint"] = benchmark::Counter(C.Layouts, benchmark::Counter::kAvgIterations);
  state.counters["tiles/paint"] = benchmark::Counter(C.Tiles, benchmark::Counter::kAvgIterations);
}

void LabelParseLayoutDraw(benchmark::State& state, TKxSmoothingMode Quality) {
  LabelScene Scene(Quality);
  KxLabelRenderCounters().Reset();
  for (auto _ : state) {
    Scene.Label->TryToReinit();  // the caption is parsed and laid out afresh
    Scene.Paint();
    benchmark::ClobberMemory();
  }
  ReportCounters(state);
}

void BM_Label_1x(benchmark::State& state) { LabelParseLayoutDraw(state, smNoSmoothing); }
void BM_Label_4x(benchmark::State& state) { LabelParseLayoutDraw(state, smMMXSmoothing4x); }

void QtParseLayoutDraw(benchmark::State& state, int Factor) {
  const QString Html = QString::fromUtf8(Caption().c_str());
  QFont Font("DejaVu Sans");
  Font.setPixelSize(11 * Factor);
  QTextDocument Probe;
  Probe.setDefaultFont(Font);
  Probe.setHtml(Html);
  Probe.setTextWidth(kWidth * Factor);
  const int Height = static_cast<int>(Probe.size().height());
  QImage Image(kWidth * Factor, Height, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    QTextDocument Document;
    Document.setDefaultFont(Font);
    Document.setHtml(Html);
    Document.setTextWidth(kWidth * Factor);
    Image.fill(Qt::white);
    {
      QPainter Painter(&Image);
      Painter.setRenderHint(QPainter::TextAntialiasing, true);
      Document.drawContents(&Painter);
    }
    if (Factor > 1) {
      QImage Small = Image.scaled(kWidth, Height / Factor, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
      benchmark::DoNotOptimize(Small.constBits());
    }
    benchmark::ClobberMemory();
  }
}

void BM_Qt_1x(benchmark::State& state) { QtParseLayoutDraw(state, 1); }
void BM_Qt_4x(benchmark::State& state) { QtParseLayoutDraw(state, 4); }

// A repaint of the layout as it stands, limited to Region (nullptr: all).
void Repaint(LabelScene& Scene, HRGN Region) {
  const HDC DC = Scene.Target->Canvas()->Handle();
  SelectClipRgn(DC, Region);
  Scene.Paint();
  SelectClipRgn(DC, nullptr);
}

void BM_Label_FullRepaint(benchmark::State& state) {
  LabelScene Scene(smNoSmoothing);
  Scene.Paint();
  KxLabelRenderCounters().Reset();
  for (auto _ : state) Repaint(Scene, nullptr);
  ReportCounters(state);
}

// The area a move from link 100 to link 101 invalidates: both links.
void BM_Label_HoverRepaint(benchmark::State& state) {
  LabelScene Scene(smNoSmoothing);
  Scene.Paint();
  const HRGN Region = CreateRectRgn(0, 0, 0, 0);
  for (int Index : {100, 101}) {
    TLink* Link = Scene.Label->Links()->Link(Index);
    for (int I = 0; I < Link->ItemCount(); ++I) {
      RECT Box = Link->Item(I)->Rect;
      InflateRect(&Box, 3, 1);
      const HRGN Part = CreateRectRgnIndirect(&Box);
      CombineRgn(Region, Region, Part, RGN_OR);
      DeleteObject(Part);
    }
  }
  KxLabelRenderCounters().Reset();
  bool Highlight = false;
  for (auto _ : state) {
    Highlight = !Highlight;
    Scene.Label->DrawClickedLink(Scene.Label->Links()->Link(Highlight ? 100 : 101));
    Repaint(Scene, Region);
  }
  ReportCounters(state);
  DeleteObject(Region);
}

BENCHMARK(BM_Label_1x)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Qt_1x)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Label_4x)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Qt_4x)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Label_FullRepaint)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Label_HoverRepaint)->Unit(benchmark::kMicrosecond);

class RatioReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) times_[run.benchmark_name()] = run.GetAdjustedRealTime() * Scale(run);
    ConsoleReporter::ReportRuns(runs);
  }
  void PrintRatios() const {
    std::printf("\nCaption: %zu bytes, 200 links, %d px wide\n", Caption().size(), kWidth);
    Ratio("label 1x / QTextDocument 1x", "BM_Label_1x", "BM_Qt_1x", 0.5);
    Ratio("label 4x / QTextDocument 4x + smooth shrink", "BM_Label_4x", "BM_Qt_4x", 1.0);
    Ratio("hover repaint / full repaint", "BM_Label_HoverRepaint", "BM_Label_FullRepaint", 0.05);
  }

private:
  static double Scale(const Run& run) {
    switch (run.time_unit) {
      case benchmark::kMillisecond: return 1000.0;
      case benchmark::kSecond: return 1e6;
      case benchmark::kNanosecond: return 1e-3;
      default: return 1.0;
    }
  }
  void Ratio(const char* What, const char* Ours, const char* Theirs, double Goal) const {
    const auto A = times_.find(Ours), B = times_.find(Theirs);
    if (A == times_.end() || B == times_.end() || B->second <= 0) return;
    const double R = A->second / B->second;
    std::printf("  %-46s %6.3f (goal <= %.2f) %s\n", What, R, Goal, R <= Goal ? "met" : "MISSED");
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
  Reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
