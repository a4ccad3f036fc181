// What the host (the layer that shows top-level windows in real windows)
// and the window manager tell each other.
//
// The window manager calls the host's methods as top-level windows come,
// change and go; the host reads their backing bitmaps, feeds input through
// InputSimulator.h and lends the message loop its event wait.
#pragma once

#include "winapi/base/WinTypes.h"

#include <vector>

class WindowHost {
 public:
  virtual ~WindowHost() = default;

  virtual void WindowCreated(HWND hwnd) {}
  virtual void WindowDestroyed(HWND hwnd) {}
  virtual void WindowShown(HWND hwnd, bool visible) {}
  // New position and size, screen coordinates.
  virtual void WindowGeometryChanged(HWND hwnd, const RECT& rect) {}
  virtual void WindowTextChanged(HWND hwnd, const char* text) {}
  virtual void WindowStateChanged(HWND hwnd) {}  // minimised, maximised, restored
  // Pixels of the window's backing bitmap changed (TakeSurfaceDamage).
  virtual void SurfaceDamaged(HWND hwnd) {}
  virtual void CursorChanged(HCURSOR cursor) {}
  virtual void CaptureChanged(HWND hwnd) {}
  virtual void ActiveWindowChanged(HWND hwnd) {}

  // The message queue has nothing to do: wait up to `timeoutMs` (-1: until
  // something happens) for the window system and feed what comes in.
  virtual void WaitForEvents(int timeoutMs) = 0;
  // Another thread posted a message: end a WaitForEvents early.
  virtual void Wake() {}
};

// nullptr removes the host.
void SetWindowHost(WindowHost* host);
WindowHost* GetWindowHost();

// The backing bitmap of a top-level window: 32-bit pixels, rows top-down,
// B, G, R, X bytes.  The memory changes when the window changes size.
struct WindowSurface {
  HBITMAP bitmap = nullptr;
  void* bits = nullptr;
  int width = 0;
  int height = 0;
  int stride = 0;  // bytes per row
};
bool GetWindowSurface(HWND topLevel, WindowSurface* surface);
// The rectangles of the backing bitmap that changed since the last call
// (surface pixels); false when nothing changed.
bool TakeSurfaceDamage(HWND topLevel, std::vector<RECT>* rects);
// Marks the whole bitmap changed (the host lost what it showed).
void DamageWholeSurface(HWND topLevel);
