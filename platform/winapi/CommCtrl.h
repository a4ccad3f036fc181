// The common controls' flat scroll bars: the window's standard scroll bars
// drawn in one of three looks, with their sizes and colours settable.
#pragma once

#include "winapi/CommCtrlMessages.h"  // tab and header control messages
#include "winapi/ScrollBars.h"

inline constexpr int WSB_PROP_CYVSCROLL = 0x00000001;  // arrow button height, vertical bar
inline constexpr int WSB_PROP_CXHSCROLL = 0x00000002;  // arrow button width, horizontal bar
inline constexpr int WSB_PROP_CYHSCROLL = 0x00000004;  // thickness of the horizontal bar
inline constexpr int WSB_PROP_CXVSCROLL = 0x00000008;  // thickness of the vertical bar
inline constexpr int WSB_PROP_CXHTHUMB = 0x00000010;   // thumb length, horizontal bar
inline constexpr int WSB_PROP_CYVTHUMB = 0x00000020;   // thumb length, vertical bar
inline constexpr int WSB_PROP_VBKGCOLOR = 0x00000040;
inline constexpr int WSB_PROP_HBKGCOLOR = 0x00000080;
inline constexpr int WSB_PROP_VSTYLE = 0x00000100;
inline constexpr int WSB_PROP_HSTYLE = 0x00000200;
inline constexpr int WSB_PROP_WINSTYLE = 0x00000400;
inline constexpr int WSB_PROP_PALETTE = 0x00000800;
inline constexpr int WSB_PROP_MASK = 0x00000FFF;

inline constexpr int FSB_REGULAR_MODE = 0;  // classic raised buttons and thumb
inline constexpr int FSB_ENCARTA_MODE = 1;  // flat parts that rise under the mouse
inline constexpr int FSB_FLAT_MODE = 2;     // flat parts that light up under the mouse

BOOL InitializeFlatSB(HWND hwnd);
HRESULT UninitializeFlatSB(HWND hwnd);
BOOL FlatSB_GetScrollProp(HWND hwnd, int index, LPINT value);
// Sets one property.  Returns FALSE for an unknown index or a window
// without flat bars.
BOOL FlatSB_SetScrollProp(HWND hwnd, UINT index, INT_PTR value, BOOL redraw);
int FlatSB_SetScrollInfo(HWND hwnd, int bar, LPCSCROLLINFO info, BOOL redraw);
BOOL FlatSB_GetScrollInfo(HWND hwnd, int bar, LPSCROLLINFO info);
int FlatSB_SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw);
int FlatSB_GetScrollPos(HWND hwnd, int bar);
BOOL FlatSB_SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, BOOL redraw);
BOOL FlatSB_GetScrollRange(HWND hwnd, int bar, LPINT minPos, LPINT maxPos);
BOOL FlatSB_ShowScrollBar(HWND hwnd, int bar, BOOL show);
BOOL FlatSB_EnableScrollBar(HWND hwnd, UINT bar, UINT arrows);
