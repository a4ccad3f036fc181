/*
 * Keeps the state of the horizontal and vertical bar of a window in one table keyed by window
 * handle, and implements the public scroll-bar calls on top of it. The setters of position and
 * range build a SCROLLINFO and go through SetInfo, which stores the masked values, brings them
 * into range, switches the window style and repaints. The getters go through GetInfo, which does
 * not create an entry. BarsOf creates entries and installs the hooks through which frame painting
 * and mouse input reach the same state. ForgetScrollBars ends an entry's life.
 */
#include "ScrollBars.h"

#include "CommCtrl.h"
#include "NonClient.h"
#include "Painting.h"
#include "ScrollBarInternal.h"
#include "SystemMetrics.h"
#include "Window.h"
#include "WindowStyles.h"
#include "Rectangles.h"
#include "winapi/gdi/Gdi.h"

#include <algorithm>
#include <unordered_map>

namespace kxsb {
namespace {

// The map is allocated once and not deleted, so it stays usable during static destruction.
// References to its elements survive later insertions; only erasing the window's entry invalidates
// them.
std::unordered_map<HWND, WindowBars>& table() {
  static auto* bars = new std::unordered_map<HWND, WindowBars>;
  return *bars;
}

// SB_BOTH is rejected because the value indexes the two-element array in WindowBars.
bool ValidBar(int bar) { return bar == SB_HORZ || bar == SB_VERT; }

DWORD StyleBit(int bar) { return bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL; }

// Nothing to scroll: the page covers the whole range.
bool NothingToScroll(const BarState& s) {
  // The first test also catches 0..0 with page 0. For 0..99, page 100 leaves nothing to scroll,
  // while page 99 leaves one step.
  return s.max <= s.min || static_cast<long long>(s.page) > static_cast<long long>(s.max) - s.min;
}

void ClampPosition(BarState& s) {
  int last = s.min + ScrollableRange(s.Values());
  s.pos = std::clamp(s.pos, s.min, last);
  // During a drag trackPos belongs to the mouse code, so a handler that sets the position leaves
  // it alone.
  if (!s.tracking) s.trackPos = s.pos;
}

// Shows or hides a bar by its window style and recomputes the frame.
void SetBarVisible(HWND hwnd, int bar, bool visible) {
  LONG style = GetWindowLong(hwnd, GWL_STYLE);
  DWORD bit = StyleBit(bar);
  bool shown = (style & bit) != 0;
  if (shown == visible) return;
  // The style must change before SetWindowPos, since SWP_FRAMECHANGED recomputes the frame from
  // it.
  SetWindowLong(hwnd, GWL_STYLE, visible ? (style | bit) : (style & ~bit));
  SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
               SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

WindowBars& BarsOf(HWND hwnd) {
  EnsureHooks();
  return table()[hwnd];
}

WindowBars* FindBars(HWND hwnd) {
  auto it = table().find(hwnd);
  return it == table().end() ? nullptr : &it->second;
}

RECT BarRect(HWND hwnd, int bar) {
  NonClientLayout layout;
  if (!GetNonClientLayout(hwnd, &layout)) return RECT{};
  return bar == SB_HORZ ? layout.hScroll : layout.vScroll;
}

ScrollBarSizes SizesOf(const BarState& s, bool vertical) {
  ScrollBarSizes sizes;
  sizes.button = s.buttonSize > 0 ? s.buttonSize : GetSystemMetrics(vertical ? SM_CYVSCROLL : SM_CXHSCROLL);
  sizes.thumb = s.thumbSize > 0 ? s.thumbSize : GetSystemMetrics(vertical ? SM_CYVTHUMB : SM_CXHTHUMB);
  // A custom thumb size is also its minimum: 30 gives 30 and 30, while 0 gives the system size and
  // 8.
  sizes.minThumb = s.thumbSize > 0 ? s.thumbSize : 8;
  return sizes;
}

ScrollBarLayout LayoutOf(HWND hwnd, int bar, const BarState& s) {
  bool vertical = bar == SB_VERT;
  return LayoutScrollBar(BarRect(hwnd, bar), vertical, SizesOf(s, vertical), s.Values(),
                         s.tracking ? s.dragThumbStart : -1);
}

// The bar is painted at once, as Windows paints a bar whose values change:
// only the bar's own rectangle, through the window DC, with no non-client
// repaint of the frame and nothing in the client area.
void RedrawBar(HWND hwnd, int bar) {
  if (!IsWindowVisible(hwnd)) return;
  NonClientLayout layout;
  if (!GetNonClientLayout(hwnd, &layout)) return;
  const bool vert = (bar == SB_VERT || bar == SB_BOTH) && !IsRectEmpty(&layout.vScroll);
  const bool horz = (bar == SB_HORZ || bar == SB_BOTH) && !IsRectEmpty(&layout.hScroll);
  if (!vert && !horz) return;
  // The window DC has its origin at the window's corner, matching the layout's coordinates.
  HDC dc = GetWindowDC(hwnd);
  if (!dc) return;
  if (vert) PaintBar(hwnd, dc, SB_VERT, layout.vScroll);
  if (horz) PaintBar(hwnd, dc, SB_HORZ, layout.hScroll);
  ReleaseDC(hwnd, dc);
}

int SetInfo(HWND hwnd, int bar, const SCROLLINFO& info, bool redraw) {
  if (!IsWindow(hwnd) || !ValidBar(bar)) return 0;
  BarState& s = BarsOf(hwnd).bars[bar];
  if (info.fMask & SIF_RANGE) {
    s.min = info.nMin;
    // A reversed range collapses onto its minimum: 10..5 becomes 10..10.
    s.max = std::max(info.nMax, info.nMin);
  }
  if (info.fMask & SIF_PAGE) s.page = info.nPage;
  if (info.fMask & SIF_POS) s.pos = info.nPos;
  // The page never exceeds the range it pages through.
  long long total = static_cast<long long>(s.max) - s.min + 1;
  // Computed in 64 bits because the span can exceed an int. For 0..99 a page of 500 becomes 100.
  if (static_cast<long long>(s.page) > total) s.page = static_cast<unsigned>(total);
  // Runs after range and page are settled, as either can move the last position: with 0..99 and
  // page 10 it is 90.
  ClampPosition(s);

  if (info.fMask & (SIF_RANGE | SIF_PAGE)) {
    bool keep = (info.fMask & SIF_DISABLENOSCROLL) != 0;
    // With SIF_DISABLENOSCROLL an unscrollable bar is left as it is, neither hidden nor shown.
    if (NothingToScroll(s) && !keep)
      SetBarVisible(hwnd, bar, false);
    else if (!NothingToScroll(s))
      SetBarVisible(hwnd, bar, true);
  }
  if (redraw) RedrawBar(hwnd, bar);
  return s.pos;
}

BOOL GetInfo(HWND hwnd, int bar, SCROLLINFO& info) {
  if (!IsWindow(hwnd) || !ValidBar(bar)) return FALSE;
  WindowBars* bars = FindBars(hwnd);
  if (!bars) return FALSE;
  const BarState& s = bars->bars[bar];
  if (info.fMask & SIF_RANGE) {
    info.nMin = s.min;
    info.nMax = s.max;
  }
  if (info.fMask & SIF_PAGE) info.nPage = s.page;
  if (info.fMask & SIF_POS) info.nPos = s.pos;
  if (info.fMask & SIF_TRACKPOS) info.nTrackPos = s.tracking ? s.trackPos : s.pos;
  return TRUE;
}

}  // namespace kxsb

using namespace kxsb;

void ForgetScrollBars(HWND hwnd) { table().erase(hwnd); }

int SetScrollInfo(HWND hwnd, int bar, LPCSCROLLINFO info, BOOL redraw) {
  if (!info) return 0;
  return SetInfo(hwnd, bar, *info, redraw != FALSE);
}

BOOL GetScrollInfo(HWND hwnd, int bar, LPSCROLLINFO info) { return info ? GetInfo(hwnd, bar, *info) : FALSE; }

int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw) {
  // Read before SetInfo overwrites it; a window without state reports 0.
  int old = GetScrollPos(hwnd, bar);
  SCROLLINFO info;
  info.fMask = SIF_POS;
  info.nPos = pos;
  SetInfo(hwnd, bar, info, redraw != FALSE);
  return old;
}

int GetScrollPos(HWND hwnd, int bar) {
  SCROLLINFO info;
  info.fMask = SIF_POS;
  return GetInfo(hwnd, bar, info) ? info.nPos : 0;
}

BOOL SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, BOOL redraw) {
  if (!IsWindow(hwnd)) return FALSE;
  SCROLLINFO info;
  info.fMask = SIF_RANGE;
  info.nMin = minPos;
  info.nMax = maxPos;
  SetInfo(hwnd, bar, info, redraw != FALSE);
  return TRUE;
}

BOOL GetScrollRange(HWND hwnd, int bar, int* minPos, int* maxPos) {
  SCROLLINFO info;
  info.fMask = SIF_RANGE;
  if (!GetInfo(hwnd, bar, info)) {
    if (minPos) *minPos = 0;
    if (maxPos) *maxPos = 0;
    return FALSE;
  }
  if (minPos) *minPos = info.nMin;
  if (maxPos) *maxPos = info.nMax;
  return TRUE;
}

BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show) {
  if (!IsWindow(hwnd)) return FALSE;
  // This path bypasses BarsOf, so the hooks are installed here.
  EnsureHooks();
  if (bar == SB_BOTH || bar == SB_HORZ) SetBarVisible(hwnd, SB_HORZ, show != FALSE);
  if (bar == SB_BOTH || bar == SB_VERT) SetBarVisible(hwnd, SB_VERT, show != FALSE);
  return TRUE;
}

BOOL EnableScrollBar(HWND hwnd, UINT bar, UINT arrows) {
  if (!IsWindow(hwnd)) return FALSE;
  WindowBars& bars = BarsOf(hwnd);
  // The flags replace the earlier ones, so ESB_ENABLE_BOTH (0) enables both arrows again.
  if (bar == SB_BOTH || bar == SB_HORZ) bars.bars[SB_HORZ].disabledArrows = arrows;
  if (bar == SB_BOTH || bar == SB_VERT) bars.bars[SB_VERT].disabledArrows = arrows;
  RedrawBar(hwnd, SB_BOTH);
  return TRUE;
}
