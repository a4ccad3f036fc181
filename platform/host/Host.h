// The host: shows our top-level windows in real windows of the window
// system (X11 through xcb when DISPLAY is set, otherwise Qt's offscreen
// platform, which behaves the same without a screen), turns the window
// system's input into our input, and runs the message loop with real
// timers.
#pragma once

#include "winapi/base/WinTypes.h"

// Creates the application object of the window system once; later calls
// return true and do nothing.  argc/argv may be 0/nullptr.
bool HostInitialize(int argc, char** argv);
bool HostInitialized();
// Closes every host window and the application object.
void HostShutdown();

// The message loop: GetMessage / TranslateMessage / DispatchMessage until
// WM_QUIT; returns its exit code.
int HostRun();
// Delivers what the window system has (without waiting), runs our queue
// and shows what changed.  Tests use it in place of HostRun.
void HostProcessEvents();

// Writes the backing bitmap of a top-level window as a PNG file.
bool HostSaveScreenshot(HWND hwnd, const char* path);

// The area copied to the screen by the last update of a window (surface
// pixels); empty when none happened yet.
RECT HostLastFlushBounds(HWND hwnd);
// The number of pixels copied to the screen for a window so far.
std::uint64_t HostFlushedPixelCount(HWND hwnd);
// The native window id of a window's real window (X11 window id on xcb), 0
// when it has none.
std::uintptr_t HostNativeWindowId(HWND hwnd);
