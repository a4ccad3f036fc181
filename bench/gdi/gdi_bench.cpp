// Each GDI call on a 1920 x 1080 32-bit bitmap beside the plain QPainter call
// that does the same work; after the runs the ratio ours / QPainter is
// printed for every pair (the goal is at most 1.2).
#include <benchmark/benchmark.h>

#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "winapi/gdi/Gdi.h"

namespace {

// The benchmarks come in pairs, one through GDI handles and one through QPainter, on 32-bit
// surfaces of equal size filled with the same grey. Surfaces, brushes, fonts and painters are made
// before the loop, so that it times little beyond the drawing call. RatioReporter collects the
// times by name during the runs, and main asks it for the quotients once they are over.
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

const char kParagraph[] =
    "The quick brown fox jumps over the lazy dog. Pack my box with five dozen liquor jugs. "
    "How vexingly quick daft zebras jump! Sphinx of black quartz, judge my vow. "
    "The five boxing wizards jump quickly. Jackdaws love my big sphinx of quartz.";

struct Surface {
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ old = nullptr;
  void* bits = nullptr;
  Surface(int w, int h) {
    BITMAPINFO info{};
    info.bmiHeader.biWidth = w;
    // A negative height puts row 0 at the top. Rows of 32-bit pixels need no padding, so w * h * 4
    // bytes, 8294400 for 1920 x 1080, cover the whole bitmap in the memset below.
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biBitCount = 32;
    dc = CreateCompatibleDC(nullptr);
    bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    old = SelectObject(dc, bitmap);
    std::memset(bits, 0x80, std::size_t(w) * h * 4);
  }
  ~Surface() {
    // A bitmap must not be deleted while it is selected into a DC, so the old one goes back first;
    // the DC goes last because this call needs it.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
};

QImage qtImage(int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(QColor(128, 128, 128));
  return image;
}

HFONT benchFont() {
  LOGFONTA lf{};
  // Negative means character height, which matches setPixelSize(13) in qtFont; a positive 13 would
  // be the cell height, with smaller glyphs.
  lf.lfHeight = -13;
  lf.lfQuality = ANTIALIASED_QUALITY;
  std::strcpy(lf.lfFaceName, "DejaVu Sans");
  return CreateFontIndirect(&lf);
}

QFont qtFont() {
  QFont f(QStringLiteral("DejaVu Sans"));
  f.setPixelSize(13);
  return f;
}

void BM_Gdi_FillRect(benchmark::State& state) {
  Surface s(kWidth, kHeight);
  HBRUSH brush = CreateSolidBrush(RGB(10, 120, 200));
  const RECT r{0, 0, kWidth, kHeight};
  for (auto _ : state) {
    FillRect(s.dc, &r, brush);
    benchmark::ClobberMemory();
  }
  DeleteObject(brush);
}

void BM_Qt_FillRect(benchmark::State& state) {
  QImage image = qtImage(kWidth, kHeight);
  // Declared after the image and so destroyed before it, as QPainter needs; its start and end stay
  // outside the timing.
  QPainter p(&image);
  for (auto _ : state) {
    p.fillRect(QRect(0, 0, kWidth, kHeight), QColor(200, 120, 10));
    benchmark::ClobberMemory();
  }
}

void BM_Gdi_BitBlt(benchmark::State& state) {
  Surface dst(kWidth, kHeight), src(kWidth, kHeight);
  for (auto _ : state) {
    BitBlt(dst.dc, 0, 0, kWidth, kHeight, src.dc, 0, 0, SRCCOPY);
    benchmark::ClobberMemory();
  }
}

void BM_Qt_BitBlt(benchmark::State& state) {
  QImage dst = qtImage(kWidth, kHeight), src = qtImage(kWidth, kHeight);
  QPainter p(&dst);
  // Source mode replaces the target pixels, as SRCCOPY does, where the default mode is defined as
  // a blend.
  p.setCompositionMode(QPainter::CompositionMode_Source);
  for (auto _ : state) {
    p.drawImage(0, 0, src);
    benchmark::ClobberMemory();
  }
}

void BM_Gdi_StretchBlt(benchmark::State& state) {
  Surface dst(kWidth, kHeight), src(kWidth / 2, kHeight / 2);
  // This mode stretches without averaging; the QPainter twin sets no SmoothPixmapTransform hint
  // and so does not filter either. Each source pixel covers 2 x 2 target pixels.
  SetStretchBltMode(dst.dc, COLORONCOLOR);
  for (auto _ : state) {
    StretchBlt(dst.dc, 0, 0, kWidth, kHeight, src.dc, 0, 0, kWidth / 2, kHeight / 2, SRCCOPY);
    benchmark::ClobberMemory();
  }
}

void BM_Qt_StretchBlt(benchmark::State& state) {
  QImage dst = qtImage(kWidth, kHeight), src = qtImage(kWidth / 2, kHeight / 2);
  QPainter p(&dst);
  p.setCompositionMode(QPainter::CompositionMode_Source);
  for (auto _ : state) {
    p.drawImage(QRect(0, 0, kWidth, kHeight), src, QRect(0, 0, kWidth / 2, kHeight / 2));
    benchmark::ClobberMemory();
  }
}

void BM_Gdi_AlphaBlend(benchmark::State& state) {
  Surface dst(kWidth, kHeight), src(kWidth, kHeight);
  // The last 0 leaves the source's own alpha bytes unused: only the constant 128 counts, about
  // 50.2 %, the same as setOpacity(128 / 255.0) in the twin.
  const BLENDFUNCTION bf{AC_SRC_OVER, 0, 128, 0};
  for (auto _ : state) {
    AlphaBlend(dst.dc, 0, 0, kWidth, kHeight, src.dc, 0, 0, kWidth, kHeight, bf);
    benchmark::ClobberMemory();
  }
}

void BM_Qt_AlphaBlend(benchmark::State& state) {
  QImage dst = qtImage(kWidth, kHeight), src = qtImage(kWidth, kHeight);
  QPainter p(&dst);
  p.setOpacity(128 / 255.0);
  for (auto _ : state) {
    p.drawImage(0, 0, src);
    benchmark::ClobberMemory();
  }
}

void BM_Gdi_DrawText(benchmark::State& state) {
  Surface s(kWidth, kHeight);
  HFONT font = benchFont();
  HGDIOBJ old = SelectObject(s.dc, font);
  SetBkMode(s.dc, TRANSPARENT);
  for (auto _ : state) {
    // Right and bottom are edges: 610 - 10 and 400 - 10 give the 600 x 390 that the twin's QRect
    // takes as width and height.
    RECT r{10, 10, 610, 400};
    DrawText(s.dc, kParagraph, -1, &r, DT_WORDBREAK | DT_NOPREFIX);
    benchmark::ClobberMemory();
  }
  SelectObject(s.dc, old);
  DeleteObject(font);
}

void BM_Qt_DrawText(benchmark::State& state) {
  QImage image = qtImage(kWidth, kHeight);
  QPainter p(&image);
  p.setFont(qtFont());
  p.setPen(Qt::black);
  for (auto _ : state) {
    // The conversion to QString runs in every iteration and counts towards the QPainter time.
    p.drawText(QRect(10, 10, 600, 390), Qt::TextWordWrap, QString::fromLatin1(kParagraph));
    benchmark::ClobberMemory();
  }
}

// Both names of a pair must end in an operation listed in printRatios, and both need the same
// unit, since the quotient is taken without conversion.
BENCHMARK(BM_Gdi_FillRect)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Qt_FillRect)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Gdi_BitBlt)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Qt_BitBlt)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Gdi_StretchBlt)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Qt_StretchBlt)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Gdi_AlphaBlend)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Qt_AlphaBlend)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Gdi_DrawText)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Qt_DrawText)->Unit(benchmark::kMicrosecond);

// Keeps every run's time so that the pairs can be compared at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) times_[run.benchmark_name()] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  void printRatios() const {
    std::printf("\nours / QPainter (goal <= 1.20)\n");
    for (const char* op : {"FillRect", "BitBlt", "StretchBlt", "AlphaBlend", "DrawText"}) {
      const auto ours = times_.find(std::string("BM_Gdi_") + op);
      const auto qt = times_.find(std::string("BM_Qt_") + op);
      // A pair that lacks a time, for instance under --benchmark_filter, is skipped; 300 us
      // against 250 us would print 1.20.
      if (ours == times_.end() || qt == times_.end() || qt->second <= 0) continue;
      std::printf("  %-10s %6.2f\n", op, ours->second / qt->second);
    }
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  // Qt reads this variable while QGuiApplication is constructed, so it must be set first; the text
  // drawn by QPainter needs that object alive.
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.printRatios();
  benchmark::Shutdown();
  return 0;
}
