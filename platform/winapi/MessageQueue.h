// The application's message queue (one user-interface thread).
//
// GetMessage and PeekMessage take, in this order: posted messages, input
// messages (mouse and keyboard, made by InputSimulator.h or the host),
// WM_QUIT after PostQuitMessage, WM_PAINT for invalid windows, and WM_TIMER
// for due timers.  WM_PAINT and WM_TIMER are never stored: they are made
// when nothing else waits, so a timer has at most one tick waiting.
#pragma once

#include "winapi/base/WinTypes.h"
#include "winapi/Messages.h"

// PeekMessage options.
inline constexpr UINT PM_NOREMOVE = 0x0000;
inline constexpr UINT PM_REMOVE = 0x0001;
inline constexpr UINT PM_NOYIELD = 0x0002;

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
inline LRESULT SendMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return SendMessage(hwnd, message, wParam, lParam);
}
// Posts to a window (nullptr: a thread message with no window).  Safe to call
// from any thread; the user-interface thread wakes up.
BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
inline BOOL PostMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return PostMessage(hwnd, message, wParam, lParam);
}
BOOL PostThreadMessage(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);

// `hwnd` filters to that window and its descendants, (HWND)-1 to thread
// messages; `first`..`last` filter message numbers (0, 0: all).
// GetMessage waits; it returns 0 for WM_QUIT and -1 for an invalid window.
BOOL GetMessage(LPMSG msg, HWND hwnd, UINT first, UINT last);
BOOL PeekMessage(LPMSG msg, HWND hwnd, UINT first, UINT last, UINT remove);
inline BOOL GetMessageA(LPMSG msg, HWND hwnd, UINT first, UINT last) { return GetMessage(msg, hwnd, first, last); }
inline BOOL PeekMessageA(LPMSG msg, HWND hwnd, UINT first, UINT last, UINT remove) {
  return PeekMessage(msg, hwnd, first, last, remove);
}
// Posts WM_CHAR (WM_SYSCHAR) for a WM_KEYDOWN (WM_SYSKEYDOWN) that makes a
// character; the character is a Unicode code point.  TRUE if it did.
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessage(const MSG* msg);
inline LRESULT DispatchMessageA(const MSG* msg) { return DispatchMessage(msg); }
// Waits until a message may be there.
BOOL WaitMessage();

DWORD GetMessageTime();
DWORD GetMessagePos();  // screen position: LOWORD x, HIWORD y
BOOL InSendMessage();
DWORD GetCurrentThreadId();

// Message pumping for tests and the host: takes and dispatches (with
// TranslateMessage) everything waiting, paints and due timers included,
// without waiting.  Returns the number of messages dispatched; stops early
// and leaves WM_QUIT in place when it comes (see QuitRequested).
int PumpMessages();
// TRUE after PostQuitMessage until a GetMessage/PeekMessage took WM_QUIT.
bool QuitRequested();
// Forgets a pending WM_QUIT (tests that end a loop start the next one clean).
void ResetQuitRequest();
