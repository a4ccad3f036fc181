// Keyboard focus, activation, mouse capture, key state and mouse tracking.
#pragma once

#include "winapi/base/WinTypes.h"

// Focus moves with WM_KILLFOCUS to the old window (WParam the new one) before
// WM_SETFOCUS to the new one (WParam the old one); the top-level window of
// the new focus becomes active first.  Returns the previous focus window.
HWND SetFocus(HWND hwnd);
HWND GetFocus();
// Activation of top-level windows: WM_NCACTIVATE and WM_ACTIVATE (WA_INACTIVE)
// to the old window, then WM_NCACTIVATE and WM_ACTIVATE to the new one, whose
// DefWindowProc gives itself the focus.  When the application as a whole
// gains or loses activation (from or to no active window: the host reports
// another program taking over with nullptr) every top-level window gets
// WM_ACTIVATEAPP first (TRUE) or last (FALSE).
HWND SetActiveWindow(HWND hwnd);
HWND GetActiveWindow();
HWND GetForegroundWindow();
BOOL SetForegroundWindow(HWND hwnd);

// While a window has the capture every mouse message goes to it, in its
// client coordinates.  The window losing the capture gets
// WM_CAPTURECHANGED (LParam the new capture window).
HWND SetCapture(HWND hwnd);
BOOL ReleaseCapture();
HWND GetCapture();

// Key state as of the last input message taken from the queue (high bit:
// down; low bit: toggled), and the state of the keys now.
SHORT GetKeyState(int virtualKey);
SHORT GetAsyncKeyState(int virtualKey);
BOOL GetKeyboardState(BYTE* keyState);  // 256 bytes

BOOL GetCursorPos(LPPOINT point);
// Moves the pointer; the window under it gets the mouse move as if the
// user had moved it.
BOOL SetCursorPos(int x, int y);

// TrackMouseEvent: WM_MOUSELEAVE once the pointer leaves the window's
// client area (or, with TME_NONCLIENT, WM_NCMOUSELEAVE once it leaves the
// window), WM_MOUSEHOVER after it rested for the hover time.
inline constexpr DWORD TME_HOVER = 0x00000001;
inline constexpr DWORD TME_LEAVE = 0x00000002;
inline constexpr DWORD TME_NONCLIENT = 0x00000010;
inline constexpr DWORD TME_QUERY = 0x40000000;
inline constexpr DWORD TME_CANCEL = 0x80000000;
inline constexpr DWORD HOVER_DEFAULT = 0xFFFFFFFF;

struct TRACKMOUSEEVENT {
  DWORD cbSize = sizeof(TRACKMOUSEEVENT);
  DWORD dwFlags = 0;
  HWND hwndTrack = nullptr;
  DWORD dwHoverTime = HOVER_DEFAULT;
};
using LPTRACKMOUSEEVENT = TRACKMOUSEEVENT*;
BOOL TrackMouseEvent(LPTRACKMOUSEEVENT track);
BOOL _TrackMouseEvent(LPTRACKMOUSEEVENT track);

BOOL SwapMouseButton(BOOL swap);
