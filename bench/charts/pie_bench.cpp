// The pie chart: an 800 x 600 pie of 8 sections with walls, shadow and
// legend rendered at 4x and at 1x, beside Qt drawing the same sections
// antialiased with QPainter::drawPie (into a 4x image shrunk with smooth
// scaling for the 4x case), and the hit test of GetValueAtXY.  After the
// runs the ratios are printed (goals: 4x at most 1.0, 1x at most 2.0).
#include <benchmark/benchmark.h>

#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "charts/KxPie.h"

namespace {

// Charts, images and painters are prepared so that the timed loops repeat the drawing or the
// query, not the chart's setup. Both sides take their sections from the same two arrays and so
// draw equal proportions and colours. The reporter files each time under its benchmark's name in
// one shared map and looks the pairs up when all runs are over.
constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr double kValues[8] = {30, 22, 18, 12, 10, 8, 6, 4};
// These have no alpha byte: QColor::fromRgb ignores it and paints opaque, while NewPie repacks the
// channels with red in the low byte.
constexpr QRgb kColors[8] = {0xE68C3C, 0x4682B4, 0x5AB450, 0xC83C3C, 0xA05AA0, 0xDCC828, 0x3CB4B4, 0x808080};

std::map<std::string, double>& Times() {
  static std::map<std::string, double> times;
  return times;
}

TKxPie* NewPie(TKxSmoothingMode Quality) {
  auto* Pie = new TKxPie(nullptr);
  Pie->SetBounds(0, 0, kWidth, kHeight);
  Pie->SetColor(clWhite);
  Pie->Values()->BeginUpdate();
  for (int I = 0; I < 8; ++I) {
    TKxPieValue* V = Pie->Values()->Add();
    V->SetValue(kValues[I]);
    const QRgb C = kColors[I];
    V->SetColor(static_cast<TColor>(RGB(qRed(C), qGreen(C), qBlue(C))));
    V->SetLegend("Section " + std::to_string(I + 1));
    V->SetShowLegend(true);
  }
  Pie->Values()->EndUpdate();
  Pie->SetPieZAngle(50);
  Pie->SetPieHeight(30);
  Pie->SetShowLegend(true);
  Pie->PieText()->SetTextType(ctNone);
  Pie->SetQuality(Quality);
  return Pie;
}

void RenderPie(benchmark::State& State, TKxSmoothingMode Quality) {
  TKxPie* Pie = NewPie(Quality);
  for (auto _ : State) Pie->InitPieData(true);
  Pie->Free();
}

// The same sections as antialiased pies on an ellipse of the same shape.
void QtPies(QImage& Image, int Scale) {
  Image.fill(Qt::white);
  QPainter P(&Image);
  P.setRenderHint(QPainter::Antialiasing);
  // The pen grows with the scale: 4 pixels wide in the 4x image, it shrinks to 1 pixel in the
  // result.
  P.setPen(QPen(Qt::black, Scale));
  const QRectF Box(200 * Scale, 80 * Scale, 560 * Scale, 360 * Scale);
  int Start = 0;
  for (int I = 0; I < 8; ++I) {
    // drawPie counts in sixteenths of a degree and the values add up to 110, so 30 gives 1570.9,
    // cut to 1570. The cuts leave a gap of a few sixteenths at the end of the circle. Negative
    // angles run clockwise.
    const int Span = static_cast<int>(kValues[I] / 110.0 * 360 * 16);
    P.setBrush(QColor::fromRgb(kColors[I]));
    P.drawPie(Box, -Start, -Span);
    Start += Span;
  }
}

void BM_Pie4x(benchmark::State& State) { RenderPie(State, smMMXSmoothing4x); }
void BM_Pie1x(benchmark::State& State) { RenderPie(State, smNoSmoothing); }

void BM_QtPie4x(benchmark::State& State) {
  QImage Large(4 * kWidth, 4 * kHeight, QImage::Format_RGB32);
  for (auto _ : State) {
    // The painter ends when QtPies returns, so scaled reads a finished picture.
    QtPies(Large, 4);
    QImage Small = Large.scaled(kWidth, kHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    benchmark::DoNotOptimize(Small.constBits());
  }
}

void BM_QtPie1x(benchmark::State& State) {
  QImage Image(kWidth, kHeight, QImage::Format_RGB32);
  for (auto _ : State) {
    QtPies(Image, 1);
    benchmark::DoNotOptimize(Image.constBits());
  }
}

void BM_GetValueAtXY(benchmark::State& State) {
  TKxPie* Pie = NewPie(smNoSmoothing);
  int X = 0, Y = 0;
  for (auto _ : State) {
    benchmark::DoNotOptimize(Pie->GetValueAtXY(X, Y));
    // 37 and 800 share no factor, nor do 23 and 600, so the queries reach every column and every
    // row; the points repeat after 2400 calls.
    X = (X + 37) % kWidth;
    Y = (Y + 23) % kHeight;
  }
  Pie->Free();
}

// The reported times are in each run's own unit, so both members of a pair need the same one.
BENCHMARK(BM_Pie4x)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QtPie4x)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pie1x)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QtPie1x)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetValueAtXY);

class RatioReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& Runs) override {
    ConsoleReporter::ReportRuns(Runs);
    for (const Run& R : Runs) Times()[R.benchmark_name()] = R.GetAdjustedRealTime();
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    auto Ratio = [](const char* A, const char* B) {
      // operator[] adds an absent name with time 0, so a pair left out by a filter prints 0.00 and
      // nothing is divided by zero.
      return Times()[B] > 0 ? Times()[A] / Times()[B] : 0.0;
    };
    std::printf("\npie 4x / Qt drawPie 4x + smooth scaling (goal <= 1.0): %.2f\n", Ratio("BM_Pie4x", "BM_QtPie4x"));
    std::printf("pie 1x / Qt drawPie antialiased (goal <= 2.0): %.2f\n", Ratio("BM_Pie1x", "BM_QtPie1x"));
  }
};

}  // namespace

int main(int argc, char** argv) {
  // Must precede QGuiApplication, whose constructor picks the platform plugin; a value already set
  // stays.
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication App(argc, argv);
  benchmark::Initialize(&argc, argv);
  RatioReporter Reporter;
  benchmark::RunSpecifiedBenchmarks(&Reporter);
  benchmark::Shutdown();
  return 0;
}
