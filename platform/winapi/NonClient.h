// The non-client area of a window: frames and the space of the scroll
// bars, and the hooks through which a scroll-bar module paints the bars and
// handles the mouse on them.
//
// DefWindowProc(WM_NCCALCSIZE) reserves, from the outside in: the frame of
// the styles (see Window.h), then the vertical bar (SM_CXVSCROLL wide, on the
// right) for WS_VSCROLL and the horizontal bar (SM_CYHSCROLL high, at the
// bottom) for WS_HSCROLL; the corner between two bars is the size box.
#pragma once

#include "winapi/base/WinTypes.h"

#include <functional>

// Where the parts of a window lie, in window coordinates (0, 0 is the
// window's top-left corner).  A missing bar has an empty rectangle.
struct NonClientLayout {
  RECT window{};
  RECT client{};
  RECT frameInner{};  // inside the frame: client plus the bars
  RECT vScroll{};
  RECT hScroll{};
  RECT sizeBox{};
};
BOOL GetNonClientLayout(HWND hwnd, NonClientLayout* layout);
// The frame thickness the styles reserve on each side (no scroll bars).
RECT NonClientFrameWidths(HWND hwnd);

struct ScrollBarHooks {
  // Paints bar SB_HORZ or SB_VERT of `hwnd` into `windowDC` (window
  // coordinates) within `bar`.
  std::function<void(HWND hwnd, HDC windowDC, int bar, const RECT& rect)> paint;
  // Offered every non-client mouse message (WM_NCMOUSEMOVE, WM_NCLBUTTONDOWN,
  // ...) whose hit code is HTHSCROLL or HTVSCROLL before DefWindowProc
  // handles it; returns true when it handled it and sets *result.
  std::function<bool(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)>
      mouse;
  // Offered every message DispatchMessage is about to deliver; returns true
  // when it took the message.  A bar that tracks a drag sets the capture on
  // WM_NCLBUTTONDOWN and takes the captured mouse messages here until the
  // button goes up, so no modal loop is needed.
  std::function<bool(const MSG& msg)> dispatchFilter;
  // The thickness of bar SB_HORZ or SB_VERT of `hwnd`; 0 for the system
  // metric.
  std::function<int(HWND hwnd, int bar)> thickness;
};

// Installs the hooks (empty functions: plain bars drawn in COLOR_SCROLLBAR).
void SetScrollBarHooks(ScrollBarHooks hooks);

// Paints the frame and the bars of `hwnd` into a window DC; what
// DefWindowProc(WM_NCPAINT) and WM_PRINT with PRF_NONCLIENT do.
void PaintNonClient(HWND hwnd, HDC windowDC);
