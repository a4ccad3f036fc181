// The push-button kinds of the system's BUTTON window class: a classic
// raised face (DrawFrameControl), the caption (DrawText), the focus
// rectangle and the black frame of the default button; the pressed look
// while the left button is held inside; WM_COMMAND/BN_CLICKED to the parent
// on a release inside, on Space or BM_CLICK.  A BS_OWNERDRAW button paints
// nothing itself: it asks its parent with WM_MEASUREITEM once and with
// WM_DRAWITEM whenever it must be drawn (whole, new selection or new focus).
// Check boxes, radio buttons and group boxes keep the standard procedure.
#pragma once

#include "vcl/controls/StdWindowClasses.h"
#include "winapi/Messages.h"
#include "winapi/WindowClass.h"
#include "winapi/base/WinTypes.h"

// The window procedure for push buttons; other button kinds go on to the
// standard BUTTON procedure.
LRESULT PushButtonWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
