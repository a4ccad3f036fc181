// The standard scroll bars of a window (WS_HSCROLL / WS_VSCROLL): range,
// page, position and the thumb's track position, kept per window and bar.
//
// Setting a range that leaves nothing to scroll hides the bar (the window
// loses its WS_xSCROLL style and its frame is recomputed), unless
// SIF_DISABLENOSCROLL asks to keep it; a range that scrolls shows it again.
// The bars are drawn in the window's non-client area and turn clicks, held
// buttons and thumb drags into WM_HSCROLL / WM_VSCROLL messages.
#pragma once

#include "winapi/Messages.h"  // SB_HORZ, SB_VERT, SB_BOTH and the request codes
#include "winapi/base/WinTypes.h"

inline constexpr UINT SIF_RANGE = 0x0001;
inline constexpr UINT SIF_PAGE = 0x0002;
inline constexpr UINT SIF_POS = 0x0004;
inline constexpr UINT SIF_DISABLENOSCROLL = 0x0008;
inline constexpr UINT SIF_TRACKPOS = 0x0010;
inline constexpr UINT SIF_ALL = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;

inline constexpr UINT ESB_ENABLE_BOTH = 0x0000;
inline constexpr UINT ESB_DISABLE_LTUP = 0x0001;
inline constexpr UINT ESB_DISABLE_RTDN = 0x0002;
inline constexpr UINT ESB_DISABLE_BOTH = 0x0003;

struct SCROLLINFO {
  UINT cbSize = sizeof(SCROLLINFO);
  UINT fMask = 0;
  int nMin = 0;
  int nMax = 0;
  UINT nPage = 0;
  int nPos = 0;
  int nTrackPos = 0;
};
using LPSCROLLINFO = SCROLLINFO*;
using LPCSCROLLINFO = const SCROLLINFO*;

// Stores what the mask names, then keeps nPage within 0..nMax-nMin+1 and
// nPos within nMin..nMax-max(nPage-1, 0).  Returns the new position.
int SetScrollInfo(HWND hwnd, int bar, LPCSCROLLINFO info, BOOL redraw);
// Fills what the mask names.  nTrackPos is the thumb's position while it is
// dragged and the position otherwise.  FALSE for a bar without a range.
BOOL GetScrollInfo(HWND hwnd, int bar, LPSCROLLINFO info);
int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw);  // returns the old position
int GetScrollPos(HWND hwnd, int bar);
BOOL SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, BOOL redraw);
BOOL GetScrollRange(HWND hwnd, int bar, int* minPos, int* maxPos);
BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show);
BOOL EnableScrollBar(HWND hwnd, UINT bar, UINT arrows);
