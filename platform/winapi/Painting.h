// Invalid regions, WM_PAINT, window device contexts and scrolling.
//
// Each window keeps an update region in client coordinates, an erase flag
// and a frame flag.  WM_PAINT is made when the queue holds nothing else,
// for visible windows only and parents before children.  BeginPaint sends
// WM_NCPAINT for a pending frame and WM_ERASEBKGND for a pending erase, and
// validates.  Every window of a top-level window draws into that window's
// 32-bit backing bitmap, clipped as Windows clips: to its client area and
// its ancestors' client areas, minus its children with WS_CLIPCHILDREN,
// minus the siblings above it with WS_CLIPSIBLINGS, within the window
// regions of itself and its ancestors, and for BeginPaint within the update
// region.
#pragma once

#include "winapi/base/WinTypes.h"

struct PAINTSTRUCT {
  HDC hdc = nullptr;
  BOOL fErase = FALSE;  // TRUE when WM_ERASEBKGND did not erase
  RECT rcPaint{};       // the bounds of the area to paint, client coordinates
  BOOL fRestore = FALSE;
  BOOL fIncUpdate = FALSE;
  BYTE rgbReserved[32]{};
};
using LPPAINTSTRUCT = PAINTSTRUCT*;

// RedrawWindow flags.
inline constexpr UINT RDW_INVALIDATE = 0x0001;
inline constexpr UINT RDW_INTERNALPAINT = 0x0002;
inline constexpr UINT RDW_ERASE = 0x0004;
inline constexpr UINT RDW_VALIDATE = 0x0008;
inline constexpr UINT RDW_NOINTERNALPAINT = 0x0010;
inline constexpr UINT RDW_NOERASE = 0x0020;
inline constexpr UINT RDW_NOCHILDREN = 0x0040;
inline constexpr UINT RDW_ALLCHILDREN = 0x0080;
inline constexpr UINT RDW_UPDATENOW = 0x0100;
inline constexpr UINT RDW_ERASENOW = 0x0200;
inline constexpr UINT RDW_FRAME = 0x0400;
inline constexpr UINT RDW_NOFRAME = 0x0800;

// GetDCEx flags.
inline constexpr DWORD DCX_WINDOW = 0x00000001;
inline constexpr DWORD DCX_CACHE = 0x00000002;
inline constexpr DWORD DCX_NORESETATTRS = 0x00000004;
inline constexpr DWORD DCX_CLIPCHILDREN = 0x00000008;
inline constexpr DWORD DCX_CLIPSIBLINGS = 0x00000010;
inline constexpr DWORD DCX_PARENTCLIP = 0x00000020;
inline constexpr DWORD DCX_EXCLUDERGN = 0x00000040;
inline constexpr DWORD DCX_INTERSECTRGN = 0x00000080;
inline constexpr DWORD DCX_EXCLUDEUPDATE = 0x00000100;
inline constexpr DWORD DCX_INTERSECTUPDATE = 0x00000200;
inline constexpr DWORD DCX_LOCKWINDOWUPDATE = 0x00000400;
inline constexpr DWORD DCX_VALIDATE = 0x00200000;

// ScrollWindowEx flags.
inline constexpr UINT SW_SCROLLCHILDREN = 0x0001;
inline constexpr UINT SW_INVALIDATE = 0x0002;
inline constexpr UINT SW_ERASE = 0x0004;
inline constexpr UINT SW_SMOOTHSCROLL = 0x0010;

// Rect and region arguments are in client coordinates; a null rect or
// region means the whole client area (with RDW_FRAME the whole window).
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
BOOL InvalidateRgn(HWND hwnd, HRGN region, BOOL erase);
BOOL ValidateRect(HWND hwnd, const RECT* rect);
BOOL ValidateRgn(HWND hwnd, HRGN region);
// The bounds of the update region; TRUE when it is not empty.  With `erase`
// a pending erase (and frame) is carried out first.
BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase);
int GetUpdateRgn(HWND hwnd, HRGN region, BOOL erase);
// Sends WM_PAINT now if the window has anything to paint (not its children).
BOOL UpdateWindow(HWND hwnd);
BOOL RedrawWindow(HWND hwnd, const RECT* updateRect, HRGN updateRegion, UINT flags);
// Draws nothing into the window and its children until unlocked (nullptr),
// which invalidates the window.  One window at a time: FALSE while another
// is locked.
BOOL LockWindowUpdate(HWND hwnd);

HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT paint);
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint);

// Client-area DC (GetDC), whole-window DC (GetWindowDC) and the general form.
// `clip` of GetDCEx is in screen coordinates; with DCX_INTERSECTRGN or
// DCX_EXCLUDERGN the DC takes it over and deletes it on ReleaseDC.
// GetDC(nullptr) gives a DC of the screen's properties that draws nowhere.
HDC GetDC(HWND hwnd);
HDC GetDCEx(HWND hwnd, HRGN clip, DWORD flags);
HDC GetWindowDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC dc);
HWND WindowFromDC(HDC dc);

// Moves the pixels of the client area (or of `scroll`, within `clip`) by
// (dx, dy) in the backing bitmap; what it uncovers becomes invalid with
// SW_INVALIDATE (erased with SW_ERASE) and is returned in `update` /
// `updateRect`.  SW_SCROLLCHILDREN moves the children along.  The result is
// the kind of the uncovered region (NULLREGION, SIMPLEREGION, COMPLEXREGION)
// or ERROR.
int ScrollWindowEx(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip,
                   HRGN update, LPRECT updateRect, UINT flags);
// As ScrollWindowEx with SW_INVALIDATE | SW_ERASE; with a null `scroll`
// the children move too.
BOOL ScrollWindow(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip);
// Scrolls the pixels of a window DC (from GetDC, GetDCEx or BeginPaint);
// `update`/`updateRect` receive the uncovered part in logical coordinates.
BOOL ScrollDC(HDC dc, int dx, int dy, const RECT* scroll, const RECT* clip, HRGN update,
              LPRECT updateRect);
