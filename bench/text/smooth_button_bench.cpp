// A 400 x 100 smooth label drawn at 2x and 4x against Qt drawing the same
// text antialiased into an image of twice or four times the size and
// shrinking it with QImage::scaled (SmoothTransformation); and the button's
// repaint when the pointer moves onto it and off again.  After the runs the
// label's times are printed as ratios to Qt's.

#include <benchmark/benchmark.h>

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QThreadPool>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "text/KxButton.h"
#include "text/KxSmoothLabel.h"
#include "vcl/Forms.h"
#include "winapi/InputSimulator.h"
#include "winapi/Windows.h"

namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 100;
constexpr int kFontHeight = 22;
const char* const kText = "Smooth text, drawn large\nand shrunk: 0123456789";

// A form with one label, and a 32-bit bitmap of the label's size to paint it into.
struct LabelScene {
  TCustomForm* Form = nullptr;
  TKxSmoothLabel* Label = nullptr;
  HDC DC = nullptr;
  HBITMAP Bitmap = nullptr;
  HGDIOBJ Old = nullptr;

  explicit LabelScene(TKxSmoothingMode Quality) {
    Form = TCustomForm::Create<TForm>(nullptr);
    Form->SetBounds(0, 0, 500, 200);
    Label = new TKxSmoothLabel(Form);
    Label->SetParent(Form);
    Label->SetAutoSize(false);
    Label->SetBounds(0, 0, kWidth, kHeight);
    Label->SetParentFont(false);
    Label->Font()->SetName("DejaVu Sans");
    Label->Font()->SetHeight(-kFontHeight);
    Label->SetQuality(Quality);
    Label->SetCaption(kText);
    BITMAPINFO Info{};
    Info.bmiHeader.biSize = sizeof Info.bmiHeader;
    Info.bmiHeader.biWidth = kWidth;
    Info.bmiHeader.biHeight = -kHeight;
    Info.bmiHeader.biPlanes = 1;
    Info.bmiHeader.biBitCount = 32;
    void* Bits = nullptr;
    DC = CreateCompatibleDC(nullptr);
    Bitmap = CreateDIBSection(DC, &Info, DIB_RGB_COLORS, &Bits, nullptr, 0);
    Old = SelectObject(DC, Bitmap);
  }
  ~LabelScene() {
    SelectObject(DC, Old);
    DeleteObject(Bitmap);
    DeleteDC(DC);
    Form->Free();
  }
  void Paint() { Label->Perform(WM_PAINT, reinterpret_cast<WPARAM>(DC), 0); }
};

void SmoothLabel(benchmark::State& state, TKxSmoothingMode Quality) {
  LabelScene Scene(Quality);
  for (auto _ : state) {
    Scene.Paint();
    benchmark::ClobberMemory();
  }
}

// What the label does, written with Qt: the text at F times the size,
// antialiased, into an image F times as large, then the smooth shrink.
void QtLargeThenScaled(benchmark::State& state, int Factor) {
  QThreadPool::globalInstance()->setMaxThreadCount(1);  // one thread, like the label
  QFont Font("DejaVu Sans");
  Font.setPixelSize(kFontHeight * Factor);
  QImage Large(kWidth * Factor, kHeight * Factor, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    Large.fill(Qt::white);
    QPainter Painter(&Large);
    Painter.setRenderHint(QPainter::TextAntialiasing, true);
    Painter.setFont(Font);
    Painter.setPen(Qt::black);
    Painter.drawText(QRect(0, 0, kWidth * Factor, kHeight * Factor), Qt::AlignLeft | Qt::AlignTop, kText);
    Painter.end();
    QImage Small = Large.scaled(kWidth, kHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    benchmark::DoNotOptimize(Small.constBits());
  }
}

// The pointer goes onto the button and off again: two repaints of the
// button (and of nothing else) per iteration.
void ButtonHover(benchmark::State& state) {
  TCustomForm* Form = TCustomForm::Create<TForm>(nullptr);
  Form->SetBorderStyle(bsNone);
  Form->SetBounds(0, 0, 600, 400);
  auto* Button = new TKxButton(Form);
  Button->SetParent(Form);
  Button->SetBounds(20, 20, 100, 30);
  Button->SetCaption("Hover");
  Form->Show();
  Application->ProcessMessages();
  const POINT On = Button->ClientToScreen(POINT{10, 10});
  const POINT Off = Form->ClientToScreen(POINT{400, 300});
  for (auto _ : state) {
    SimulateMouseMove(On.x, On.y);
    PumpMessages();
    SimulateMouseMove(Off.x, Off.y);
    PumpMessages();
  }
  if (!Button->Hot() && state.iterations() == 0) state.SkipWithError("no hover");
  Form->Free();
}

class RatioReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (!run.error_occurred && run.iterations > 0)
        seconds_[run.benchmark_name()] = run.real_accumulated_time / double(run.iterations);
    ConsoleReporter::ReportRuns(runs);
  }
  void PrintRatios() const {
    for (int Factor : {2, 4}) {
      const std::string Label = "SmoothLabel/" + std::to_string(Factor) + "x";
      const std::string Qt = "Qt/" + std::to_string(Factor) + "x";
      auto L = seconds_.find(Label), Q = seconds_.find(Qt);
      if (L == seconds_.end() || Q == seconds_.end()) continue;
      std::printf("%dx: the smooth label takes %.2f times the time of Qt (%.3f ms against %.3f ms)\n", Factor,
                  L->second / Q->second, L->second * 1e3, Q->second * 1e3);
    }
  }

private:
  std::map<std::string, double> seconds_;
};

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  benchmark::RegisterBenchmark("SmoothLabel/2x", SmoothLabel, smMMXSmoothing2x)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Qt/2x", QtLargeThenScaled, 2)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("SmoothLabel/4x", SmoothLabel, smMMXSmoothing4x)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Qt/4x", QtLargeThenScaled, 4)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("SmoothLabel/direct", SmoothLabel, smGDISmoothing)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Button/hover-on-and-off", ButtonHover)->Unit(benchmark::kMicrosecond);
  benchmark::Initialize(&argc, argv);
  RatioReporter Reporter;
  benchmark::RunSpecifiedBenchmarks(&Reporter);
  Reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
