// Mouse and keyboard input as the user makes it, at screen coordinates.
//
// The host turns its window system's events into these calls, and tests
// call them directly, so both go one way: the input waits in the queue, and
// when the queue gives it out it is routed to a window by capture or by hit
// testing (mouse) or by focus (keyboard), with WM_NCHITTEST, WM_SETCURSOR,
// mouse-leave tracking and double-click detection on the way.
#pragma once

#include "winapi/base/WinTypes.h"

enum class MouseButton { Left, Right, Middle };

void SimulateMouseMove(int x, int y);
void SimulateMouseDown(MouseButton button, int x, int y);
void SimulateMouseUp(MouseButton button, int x, int y);
// Down and up at one point.
void SimulateClick(MouseButton button, int x, int y);
// `delta` in wheel units: 120 per notch, negative towards the user.
void SimulateMouseWheel(int delta, int x, int y);
// The pointer left every window of ours (it went to another program).
void SimulateMouseLeave();

// A key went down (again, with `autoRepeat`); `text` is the UTF-8 text the
// key makes, which TranslateMessage turns into WM_CHAR (nullptr: the
// character of a US keyboard for the key and the shift state).
void SimulateKeyDown(UINT virtualKey, const char* text = nullptr, bool autoRepeat = false);
void SimulateKeyUp(UINT virtualKey);
// Down and up.
void SimulateKeyPress(UINT virtualKey, const char* text = nullptr);
// Text that comes without a key (an input method): WM_CHAR per character to
// the focus window.
void SimulateText(const char* utf8);

// Forgets buttons and keys held down and the double-click history (tests
// start from rest).
void ResetInputState();
