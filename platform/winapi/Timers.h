// Window timers and time.
//
// A timer's WM_TIMER is made by the message queue when the timer is due and
// nothing else waits; a timer never has more than one tick waiting.  Times
// come from the clock service of Clock.h (real time, or a manual clock in
// tests).
#pragma once

#include "winapi/base/WinTypes.h"

using TIMERPROC = void (*)(HWND hwnd, UINT message, UINT_PTR id, DWORD time);

// Starts (or restarts) timer `id` of `hwnd` with an interval in ms (at
// least 10, as Windows); with `hwnd` nullptr a new identifier is made and
// returned.  Returns 0 when `hwnd` is not a window.  With a TIMERPROC,
// DispatchMessage calls it instead of the window procedure.
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc);
BOOL KillTimer(HWND hwnd, UINT_PTR id);

DWORD GetTickCount();
std::uint64_t GetTickCount64();
DWORD timeGetTime();
// Waits (on the manual clock: advances it, running due timers' messages is
// left to the next message loop).
void Sleep(DWORD milliseconds);
