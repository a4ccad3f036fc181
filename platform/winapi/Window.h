// Windows: creation and destruction, the window tree and its z-order,
// position and size, visibility and enabled state, window longs, text,
// window regions and finding windows by point.
//
// A child window's position is in its parent's client coordinates; a
// top-level window's in screen coordinates.  Children are kept in z-order,
// topmost first: GetWindow(parent, GW_CHILD) is the top child and
// GW_HWNDNEXT walks downwards.  New child windows go to the bottom of their
// siblings (so creation order is tab order), new top-level windows to the top.
//
// A top-level window's caption and outer frame belong to the host's window
// system: WS_CAPTION, WS_THICKFRAME and WS_DLGFRAME reserve no non-client
// space on a top-level window.  On child windows WS_BORDER (1 pixel),
// WS_DLGFRAME (3), WS_THICKFRAME (4), WS_EX_CLIENTEDGE (2, sunken) and
// WS_EX_STATICEDGE (1) reserve their frames, and WS_VSCROLL / WS_HSCROLL the
// space of the scroll bars on every window.
#pragma once

#include "winapi/base/WinTypes.h"
#include "winapi/Messages.h"

#include <string>

// CreateWindowEx position placeholder for top-level windows.
inline constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000);

// SetWindowPos insert-after values.
inline const HWND HWND_TOP = reinterpret_cast<HWND>(static_cast<std::intptr_t>(0));
inline const HWND HWND_BOTTOM = reinterpret_cast<HWND>(static_cast<std::intptr_t>(1));
inline const HWND HWND_TOPMOST = reinterpret_cast<HWND>(static_cast<std::intptr_t>(-1));
inline const HWND HWND_NOTOPMOST = reinterpret_cast<HWND>(static_cast<std::intptr_t>(-2));
// SendMessage / PostMessage to every top-level window.
inline const HWND HWND_BROADCAST = reinterpret_cast<HWND>(static_cast<std::intptr_t>(0xFFFF));
// CreateWindowEx parent of a message-only window (never shown, never hit).
inline const HWND HWND_MESSAGE = reinterpret_cast<HWND>(static_cast<std::intptr_t>(-3));

// SetWindowPos flags.
inline constexpr UINT SWP_NOSIZE = 0x0001;
inline constexpr UINT SWP_NOMOVE = 0x0002;
inline constexpr UINT SWP_NOZORDER = 0x0004;
inline constexpr UINT SWP_NOREDRAW = 0x0008;
inline constexpr UINT SWP_NOACTIVATE = 0x0010;
inline constexpr UINT SWP_FRAMECHANGED = 0x0020;
inline constexpr UINT SWP_DRAWFRAME = SWP_FRAMECHANGED;
inline constexpr UINT SWP_SHOWWINDOW = 0x0040;
inline constexpr UINT SWP_HIDEWINDOW = 0x0080;
inline constexpr UINT SWP_NOCOPYBITS = 0x0100;
inline constexpr UINT SWP_NOOWNERZORDER = 0x0200;
inline constexpr UINT SWP_NOREPOSITION = SWP_NOOWNERZORDER;
inline constexpr UINT SWP_NOSENDCHANGING = 0x0400;
inline constexpr UINT SWP_DEFERERASE = 0x2000;
inline constexpr UINT SWP_ASYNCWINDOWPOS = 0x4000;

// ShowWindow commands.
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_NORMAL = 1;
inline constexpr int SW_SHOWMINIMIZED = 2;
inline constexpr int SW_SHOWMAXIMIZED = 3;
inline constexpr int SW_MAXIMIZE = 3;
inline constexpr int SW_SHOWNOACTIVATE = 4;
inline constexpr int SW_SHOW = 5;
inline constexpr int SW_MINIMIZE = 6;
inline constexpr int SW_SHOWMINNOACTIVE = 7;
inline constexpr int SW_SHOWNA = 8;
inline constexpr int SW_RESTORE = 9;
inline constexpr int SW_SHOWDEFAULT = 10;

// GetWindow relations.
inline constexpr UINT GW_HWNDFIRST = 0;
inline constexpr UINT GW_HWNDLAST = 1;
inline constexpr UINT GW_HWNDNEXT = 2;
inline constexpr UINT GW_HWNDPREV = 3;
inline constexpr UINT GW_OWNER = 4;
inline constexpr UINT GW_CHILD = 5;
inline constexpr UINT GW_ENABLEDPOPUP = 6;

// GetAncestor.
inline constexpr UINT GA_PARENT = 1;
inline constexpr UINT GA_ROOT = 2;
inline constexpr UINT GA_ROOTOWNER = 3;

// Window longs.  Non-negative indexes address the class's cbWndExtra bytes.
inline constexpr int GWLP_WNDPROC = -4;
inline constexpr int GWLP_HINSTANCE = -6;
inline constexpr int GWLP_HWNDPARENT = -8;
inline constexpr int GWLP_ID = -12;
inline constexpr int GWL_ID = GWLP_ID;
inline constexpr int GWL_STYLE = -16;
inline constexpr int GWL_EXSTYLE = -20;
inline constexpr int GWLP_USERDATA = -21;
inline constexpr int GWL_USERDATA = GWLP_USERDATA;

// ChildWindowFromPointEx flags.
inline constexpr UINT CWP_ALL = 0x0000;
inline constexpr UINT CWP_SKIPINVISIBLE = 0x0001;
inline constexpr UINT CWP_SKIPDISABLED = 0x0002;
inline constexpr UINT CWP_SKIPTRANSPARENT = 0x0004;

HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x,
                    int y, int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                    LPVOID param);
inline HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style,
                            int x, int y, int width, int height, HWND parent, HMENU menu,
                            HINSTANCE instance, LPVOID param) {
  return CreateWindowEx(exStyle, className, windowName, style, x, y, width, height, parent,
                        menu, instance, param);
}
inline HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                         int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                         LPVOID param) {
  return CreateWindowEx(0, className, windowName, style, x, y, width, height, parent, menu,
                        instance, param);
}
// Destroys the window, its owned windows and its children: WM_DESTROY goes to
// the window and then to its children (parents first), WM_NCDESTROY to the
// children first and the window last.
BOOL DestroyWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);
HWND GetDesktopWindow();

// The tree.
HWND GetParent(HWND hwnd);  // the parent of a child, the owner of a popup
HWND SetParent(HWND child, HWND newParent);
HWND GetAncestor(HWND hwnd, UINT flags);
HWND GetWindow(HWND hwnd, UINT relation);
HWND GetTopWindow(HWND hwnd);
HWND GetNextWindow(HWND hwnd, UINT relation);
BOOL IsChild(HWND parent, HWND hwnd);
using WNDENUMPROC = BOOL (*)(HWND hwnd, LPARAM lParam);
// Every descendant, parents before their children, in z-order; stops when
// the callback returns FALSE.
BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam);
BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam);

// Position, size and z-order.
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int width, int height, UINT flags);
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
BOOL BringWindowToTop(HWND hwnd);
BOOL GetWindowRect(HWND hwnd, LPRECT rect);  // screen coordinates
BOOL GetClientRect(HWND hwnd, LPRECT rect);  // (0, 0, width, height)
BOOL ClientToScreen(HWND hwnd, LPPOINT point);
BOOL ScreenToClient(HWND hwnd, LPPOINT point);
// Converts points between client coordinates of two windows (nullptr: the
// screen).  Returns the offset: LOWORD horizontal, HIWORD vertical.
int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count);
BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle);
// The size limits of a top-level window: the defaults (the screen, SM_CXMIN
// x SM_CYMIN) as the window's WM_GETMINMAXINFO handler changes them.
BOOL GetWindowSizeLimits(HWND hwnd, MINMAXINFO* info);

// Visibility and state.
BOOL ShowWindow(HWND hwnd, int command);
BOOL IsWindowVisible(HWND hwnd);  // the window and all its ancestors are visible
BOOL IsIconic(HWND hwnd);
BOOL IsZoomed(HWND hwnd);
BOOL EnableWindow(HWND hwnd, BOOL enable);  // returns TRUE if it was disabled
BOOL IsWindowEnabled(HWND hwnd);

// Window longs.
LONG_PTR GetWindowLongPtr(HWND hwnd, int index);
LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value);
inline LONG GetWindowLong(HWND hwnd, int index) { return static_cast<LONG>(GetWindowLongPtr(hwnd, index)); }
inline LONG SetWindowLong(HWND hwnd, int index, LONG value) { return static_cast<LONG>(SetWindowLongPtr(hwnd, index, value)); }
int GetDlgCtrlID(HWND hwnd);
HWND GetDlgItem(HWND parent, int id);

// Text, through WM_SETTEXT / WM_GETTEXT / WM_GETTEXTLENGTH.
BOOL SetWindowText(HWND hwnd, LPCSTR text);
int GetWindowText(HWND hwnd, LPSTR buffer, int maxCount);
int GetWindowTextLength(HWND hwnd);
// The whole window text as a string (GetWindowTextLength, then GetWindowText).
inline std::string WindowText(HWND hwnd) {
  const int length = GetWindowTextLength(hwnd);
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  GetWindowText(hwnd, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(length));
  return text;
}
inline BOOL SetWindowTextA(HWND hwnd, LPCSTR text) { return SetWindowText(hwnd, text); }
inline int GetWindowTextA(HWND hwnd, LPSTR buffer, int maxCount) { return GetWindowText(hwnd, buffer, maxCount); }

// Window regions, in window coordinates (relative to the window's top-left
// corner).  The window owns a region given to SetWindowRgn and deletes it;
// nullptr removes the region.  GetWindowRgn copies it into `region`.
int SetWindowRgn(HWND hwnd, HRGN region, BOOL redraw);
int GetWindowRgn(HWND hwnd, HRGN region);
int GetWindowRgnBox(HWND hwnd, LPRECT box);

// Finding windows.  WindowFromPoint descends to the deepest visible, enabled
// window under the point (window regions honoured), passing over windows
// whose WM_NCHITTEST answers HTTRANSPARENT.
HWND WindowFromPoint(POINT point);
// An immediate child of `parent` under a point in parent client
// coordinates; `parent` itself when no child is, nullptr outside it.
HWND ChildWindowFromPoint(HWND parent, POINT point);
HWND ChildWindowFromPointEx(HWND parent, POINT point, UINT flags);
HWND RealChildWindowFromPoint(HWND parent, POINT point);
HWND FindWindow(LPCSTR className, LPCSTR windowName);
