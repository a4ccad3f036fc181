// What the window manager needs from GDI to paint windows into their
// top-level backing bitmaps.
#pragma once

#include <functional>

#include "winapi/base/WinTypes.h"

// A device context that draws into the 32-bit bitmap `surface` with its device origin at
// `origin` (logical (0,0) maps to surface pixel `origin` before any window/viewport origin set
// on the DC) and clipped to `visible`, a region in surface coordinates (nullptr: the whole
// surface). The DC copies the region; the caller keeps its own. Free with DeleteDC.
HDC GdiCreateSurfaceDC(HBITMAP surface, POINT origin, HRGN visible);
// Changes origin and visible region of such a DC (for reuse across child windows).
void GdiSetSurfaceDCVisible(HDC dc, POINT origin, HRGN visible);

// The bitmap a DC draws into (the selected bitmap of a memory DC, the surface
// of a surface DC); nullptr for an invalid DC.
HBITMAP GdiGetSurfaceBitmap(HDC dc);

// Text needs a QGuiApplication.  When a program has none at its first use
// of a font, GDI makes one (headless unless QT_QPA_PLATFORM says otherwise)
// that lives until the process ends; a host that makes its own must check
// QGuiApplication::instance() first, or make it before drawing any text.

// Called after SetSysColors changed the palette (the window manager
// broadcasts WM_SYSCOLORCHANGE from it).  An empty function removes the hook.
void GdiSetSysColorChangeHook(std::function<void()> hook);
