// The flat scroll-bar calls: the standard bars plus their look, sizes and
// colours.  A window's bars become flat with InitializeFlatSB; the FlatSB_
// scroll calls work on any window, as the common controls' do.
#include "CommCtrl.h"

#include "ScrollBarInternal.h"
#include "Window.h"

using namespace kxsb;

// Only the look is switched on; range and position are not touched. The window is checked first
// because BarsOf returns a reference and so cannot report that there is no record.
BOOL InitializeFlatSB(HWND hwnd) {
  if (!IsWindow(hwnd)) return FALSE;
  BarsOf(hwnd).flat = true;
  RedrawBar(hwnd, SB_BOTH);
  return TRUE;
}

// Puts the look, sizes and colours back to their defaults but keeps the record itself. A second
// call therefore still finds it and returns S_OK; E_FAIL means that the window has no record.
HRESULT UninitializeFlatSB(HWND hwnd) {
  WindowBars* bars = FindBars(hwnd);
  if (!bars) return E_FAIL;
  bars->flat = false;
  for (BarState& s : bars->bars) {
    s.style = FSB_REGULAR_MODE;
    s.buttonSize = s.thumbSize = s.barSize = 0;
    s.background = kDefaultBackground;
  }
  // Nothing moves or changes size or order; SWP_FRAMECHANGED makes the window work out its frame
  // again, as a custom bar thickness has just been dropped.
  SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
               SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  RedrawBar(hwnd, SB_BOTH);
  return S_OK;
}

namespace {

// The field a property index names, and the bar it belongs to.
int* PropertyField(WindowBars& bars, UINT index) {
  BarState& h = bars.bars[SB_HORZ];
  BarState& v = bars.bars[SB_VERT];
  // For each bar, buttonSize and thumbSize run along it and barSize across it. That is why
  // CYVSCROLL is the button size of the vertical bar while CXVSCROLL is its thickness. The colours
  // are not int fields and get nullptr here, as unknown indexes do, so both callers handle them
  // first.
  switch (index) {
    case WSB_PROP_CYVSCROLL: return &v.buttonSize;
    case WSB_PROP_CXHSCROLL: return &h.buttonSize;
    case WSB_PROP_CYHSCROLL: return &h.barSize;
    case WSB_PROP_CXVSCROLL: return &v.barSize;
    case WSB_PROP_CXHTHUMB: return &h.thumbSize;
    case WSB_PROP_CYVTHUMB: return &v.thumbSize;
    case WSB_PROP_VSTYLE: return &v.style;
    case WSB_PROP_HSTYLE: return &h.style;
    default: return nullptr;
  }
}

}  // namespace

BOOL FlatSB_SetScrollProp(HWND hwnd, UINT index, INT_PTR value, BOOL redraw) {
  if (!IsWindow(hwnd)) return FALSE;
  WindowBars& bars = BarsOf(hwnd);
  // Properties can be set only between InitializeFlatSB and UninitializeFlatSB.
  if (!bars.flat) return FALSE;
  if (index == WSB_PROP_VBKGCOLOR || index == WSB_PROP_HBKGCOLOR) {
    bars.bars[index == WSB_PROP_VBKGCOLOR ? SB_VERT : SB_HORZ].background = static_cast<COLORREF>(value);
  } else if (int* field = PropertyField(bars, index)) {
    // Styles run from 0 to 2. A value of 3 returns FALSE before the field is written, so the old
    // style stays.
    if ((index == WSB_PROP_VSTYLE || index == WSB_PROP_HSTYLE) &&
        (value < FSB_REGULAR_MODE || value > FSB_FLAT_MODE))
      return FALSE;
    *field = static_cast<int>(value);
    // A new bar thickness changes the frame and the client area.
    if (index == WSB_PROP_CXVSCROLL || index == WSB_PROP_CYHSCROLL)
      SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                   SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  } else {
    return FALSE;
  }
  if (redraw) RedrawBar(hwnd, SB_BOTH);
  return TRUE;
}

// FindBars may give nullptr, so a window without a record gets FALSE, as does one whose bars are
// not flat. On failure the caller's value is left unwritten.
BOOL FlatSB_GetScrollProp(HWND hwnd, int index, LPINT value) {
  WindowBars* bars = FindBars(hwnd);
  if (!bars || !bars->flat || !value) return FALSE;
  if (index == WSB_PROP_VBKGCOLOR || index == WSB_PROP_HBKGCOLOR) {
    *value = static_cast<int>(bars->bars[index == WSB_PROP_VBKGCOLOR ? SB_VERT : SB_HORZ].background);
    return TRUE;
  }
  // A negative index becomes a large unsigned number, matches no case and ends in FALSE.
  if (int* field = PropertyField(*bars, static_cast<UINT>(index))) {
    *value = *field;
    return TRUE;
  }
  return FALSE;
}

// This and the calls below forward to the standard functions, so there is one set of scroll
// values: a position set through either family is seen by the other.
int FlatSB_SetScrollInfo(HWND hwnd, int bar, LPCSCROLLINFO info, BOOL redraw) {
  return SetScrollInfo(hwnd, bar, info, redraw);
}
BOOL FlatSB_GetScrollInfo(HWND hwnd, int bar, LPSCROLLINFO info) { return GetScrollInfo(hwnd, bar, info); }
int FlatSB_SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw) { return SetScrollPos(hwnd, bar, pos, redraw); }
int FlatSB_GetScrollPos(HWND hwnd, int bar) { return GetScrollPos(hwnd, bar); }
BOOL FlatSB_SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, BOOL redraw) {
  return SetScrollRange(hwnd, bar, minPos, maxPos, redraw);
}
BOOL FlatSB_GetScrollRange(HWND hwnd, int bar, LPINT minPos, LPINT maxPos) {
  return GetScrollRange(hwnd, bar, minPos, maxPos);
}
BOOL FlatSB_ShowScrollBar(HWND hwnd, int bar, BOOL show) { return ShowScrollBar(hwnd, bar, show); }
BOOL FlatSB_EnableScrollBar(HWND hwnd, UINT bar, UINT arrows) { return EnableScrollBar(hwnd, bar, arrows); }
