// Repainting one small child among many costs a sliver of a full repaint:
// only the invalid window is painted, and finding it, clipping it and
// giving it a DC do not grow with the number of its siblings' pixels.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "winapi/Windows.h"

namespace {

constexpr int kChildren = 500;
constexpr int kColumns = 25;
constexpr int kSize = 16;
constexpr int kPitch = 20;

// One brush shared by the children; the first Scene makes it before creating a window, and
// childProc uses it without a test.
HBRUSH g_brush = nullptr;

LRESULT childProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_PAINT) {
    // BeginPaint validates the update region; without it the window would stay invalid and
    // WM_PAINT would keep coming back.
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    RECT r;
    GetClientRect(h, &r);
    FillRect(dc, &r, g_brush);
    EndPaint(h, &ps);
    return 0;
  }
  return DefWindowProc(h, m, w, l);
}

struct Scene {
  HWND top = nullptr;
  std::vector<HWND> children;

  Scene() {
    static bool registered = false;
    if (!registered) {
      g_brush = CreateSolidBrush(RGB(30, 120, 200));
      WNDCLASS top;
      top.lpfnWndProc = DefWindowProc;
      // A class background may be a system colour index plus one in place of a brush handle; the
      // one keeps index 0 apart from null.
      top.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::intptr_t>(COLOR_BTNFACE + 1));
      top.lpszClassName = "KxBenchTop";
      RegisterClass(&top);
      WNDCLASS child;
      child.lpfnWndProc = childProc;
      child.lpszClassName = "KxBenchChild";
      RegisterClass(&child);
      registered = true;
    }
    this->top = CreateWindowEx(0, "KxBenchTop", "bench", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
                               kColumns * kPitch, (kChildren / kColumns) * kPitch, nullptr, nullptr,
                               nullptr, nullptr);
    for (int i = 0; i < kChildren; ++i) {
      // Child 250 gets column 0 and row 10, so x = 2 and y = 202; the offset of 2 centres 16
      // pixels in a cell of 20.
      const int x = (i % kColumns) * kPitch + 2;
      const int y = (i / kColumns) * kPitch + 2;
      children.push_back(CreateWindowEx(0, "KxBenchChild", "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS,
                                        x, y, kSize, kSize, this->top, nullptr, nullptr, nullptr));
    }
    // The first paints are handled here, so that they do not fall into a measured loop.
    PumpMessages();
  }
  ~Scene() { DestroyWindow(top); }

  void repaintAll() {
    // The top window clips its children, so RDW_ALLCHILDREN is needed to make them invalid too.
    RedrawWindow(top, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
    PumpMessages();
  }
  void repaintOne() {
    InvalidateRect(children[kChildren / 2], nullptr, TRUE);
    PumpMessages();
  }
};

Scene& scene() {
  // Built on the first call, which each benchmark makes before its timed loop; the three share one
  // window tree.
  static Scene s;
  return s;
}

void BM_FullRepaint(benchmark::State& state) {
  Scene& s = scene();
  for (auto _ : state) s.repaintAll();
}
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMicrosecond);

void BM_OneChildRepaint(benchmark::State& state) {
  Scene& s = scene();
  for (auto _ : state) s.repaintOne();
}
BENCHMARK(BM_OneChildRepaint)->Unit(benchmark::kMicrosecond);

// Both in one run, with the share reported: the goal is below 2 %.
void BM_OneChildShareOfFullRepaint(benchmark::State& state) {
  Scene& s = scene();
  using Clock = std::chrono::steady_clock;
  double full = 0, one = 0;
  long rounds = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    s.repaintAll();
    auto t1 = Clock::now();
    // Ten repaints per round lengthen the short interval against the cost of reading the clock.
    for (int i = 0; i < 10; ++i) s.repaintOne();
    auto t2 = Clock::now();
    full += std::chrono::duration<double>(t1 - t0).count();
    one += std::chrono::duration<double>(t2 - t1).count() / 10;
    ++rounds;
  }
  state.counters["full_us"] = full / rounds * 1e6;
  state.counters["one_us"] = one / rounds * 1e6;
  // Both sums cover the same rounds, so the count cancels out: 0.02 s against 2 s gives 1 percent.
  state.counters["share_percent"] = 100.0 * one / full;
}
BENCHMARK(BM_OneChildShareOfFullRepaint)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
