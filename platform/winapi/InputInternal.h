// Private to kxwinapi: the input state shared by focus, capture, tracking
// and the routing of simulated input.
#pragma once

#include "winapi/Windows.h"

namespace kxwm {

struct InputState {
  BYTE asyncKeys[256]{};  // now: bit 0x80 down, bit 0x01 toggled
  BYTE syncKeys[256]{};   // as of the last input message taken
  POINT cursor{};
  HWND tracking = nullptr;  // TrackMouseEvent window
  DWORD trackingFlags = 0;  // TME_LEAVE, TME_HOVER, TME_NONCLIENT
  DWORD hoverTime = 400;
  POINT hoverAnchor{};      // where the pointer came to rest
  HWND under = nullptr;  // the window the pointer was last routed to
  LRESULT underHit = HTNOWHERE;
  bool swapButtons = false;
  bool pointerOverUs = false;   // the last mouse input was over one of our windows
  bool recheckPointer = false;  // windows changed under it since
};

InputState& input();

// Mouse routing: the window and hit code for a screen point (capture
// first).  Sends WM_NCHITTEST on the way.
HWND routeMouse(POINT screen, LRESULT* hit);
// The hit-test search from the top-level windows down.
HWND hitTestFromTop(POINT screen, LRESULT* hit);
// The window a key message goes to: the focus, else the active window.
HWND keyboardTarget();
// Removes waiting input for a window that goes away.
void dropInputFor(HWND hwnd);
// Hover tracking: (re)starts the rest timer from the pointer's position, or
// stops it.
void restartHover(POINT pointer);
void stopHover();
// Windows moved, appeared or went away: once the queue is idle the pointer
// is routed again, so the window now under it gets a mouse move (and the
// one it left its leave), as Windows does.
void pointerMayHaveChanged();

}  // namespace kxwm
