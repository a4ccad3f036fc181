// Shared state of the scroll-bar module: what each window's two bars hold.
#pragma once

#include "ScrollBarGeometry.h"
#include "winapi/base/WinTypes.h"

namespace kxsb {

struct BarState {
  int min = 0;
  int max = 0;
  unsigned page = 0;
  int pos = 0;
  int trackPos = 0;
  bool tracking = false;     // the thumb is being dragged
  int dragThumbStart = -1;   // thumb offset along the bar while dragged
  UINT disabledArrows = 0;   // ESB_DISABLE_LTUP / ESB_DISABLE_RTDN
  ScrollPart pressed = ScrollPart::None;
  ScrollPart hot = ScrollPart::None;
  // Flat-bar properties; 0 (or CLR_DEFAULT for the colour) = system default.
  int style = 0;
  int buttonSize = 0;
  int thumbSize = 0;
  int barSize = 0;
  COLORREF background = 0xFF000000;  // "use the system scroll-bar colour"

  ScrollValues Values() const { return ScrollValues{min, max, page, pos}; }
};

inline constexpr COLORREF kDefaultBackground = 0xFF000000;

struct WindowBars {
  BarState bars[2];  // SB_HORZ, SB_VERT
  bool flat = false;
};

// The bars of a window; created on first use.
WindowBars& BarsOf(HWND hwnd);
// The bars of a window, or nullptr when it never used them.
WindowBars* FindBars(HWND hwnd);

// The bar's rectangle in window coordinates (empty when hidden).
RECT BarRect(HWND hwnd, int bar);
ScrollBarSizes SizesOf(const BarState& state, bool vertical);
ScrollBarLayout LayoutOf(HWND hwnd, int bar, const BarState& state);

void PaintBar(HWND hwnd, HDC windowDC, int bar, const RECT& rect);
bool HandleBarMouse(HWND hwnd, UINT message, WPARAM hitCode, LPARAM lParam, LRESULT* result);
void RedrawBar(HWND hwnd, int bar);
// Installs the painting and mouse hooks of the window manager once.
void EnsureHooks();

}  // namespace kxsb

// Drops the scroll-bar state of a window that is being destroyed.
void ForgetScrollBars(HWND hwnd);
