// The push-button kinds of the system's BUTTON window class: a classic
// raised face (DrawFrameControl), the caption (DrawText), the focus
// rectangle and the black frame of the default button; the pressed look
// while the left button is held inside; WM_COMMAND/BN_CLICKED to the parent
// on a release inside, on Space or BM_CLICK.  A BS_OWNERDRAW button paints
// nothing itself: it asks its parent with WM_MEASUREITEM once and with
// WM_DRAWITEM whenever it must be drawn (whole, new selection or new focus).
// Check boxes, radio buttons and group boxes keep the standard procedure.
#pragma once

#include "vcl/StdWindowClasses.h"
#include "winapi/WindowClass.h"
#include "winapi/base/WinTypes.h"

// Owner-draw control types, actions and states.
inline constexpr UINT ODT_MENU = 1;
inline constexpr UINT ODT_LISTBOX = 2;
inline constexpr UINT ODT_COMBOBOX = 3;
inline constexpr UINT ODT_BUTTON = 4;
inline constexpr UINT ODT_STATIC = 5;

inline constexpr UINT ODA_DRAWENTIRE = 0x0001;
inline constexpr UINT ODA_SELECT = 0x0002;
inline constexpr UINT ODA_FOCUS = 0x0004;

inline constexpr UINT ODS_SELECTED = 0x0001;
inline constexpr UINT ODS_GRAYED = 0x0002;
inline constexpr UINT ODS_DISABLED = 0x0004;
inline constexpr UINT ODS_CHECKED = 0x0008;
inline constexpr UINT ODS_FOCUS = 0x0010;
inline constexpr UINT ODS_DEFAULT = 0x0020;

// WM_DRAWITEM's LParam.
struct DRAWITEMSTRUCT {
  UINT CtlType = 0;
  UINT CtlID = 0;
  UINT itemID = 0;
  UINT itemAction = 0;
  UINT itemState = 0;
  HWND hwndItem = nullptr;
  HDC hDC = nullptr;
  RECT rcItem{};
  DWORD_PTR itemData = 0;
};
using TDrawItemStruct = DRAWITEMSTRUCT;
using PDrawItemStruct = DRAWITEMSTRUCT*;

// WM_MEASUREITEM's LParam; the receiver fills in the item size.
struct MEASUREITEMSTRUCT {
  UINT CtlType = 0;
  UINT CtlID = 0;
  UINT itemID = 0;
  UINT itemWidth = 0;
  UINT itemHeight = 0;
  DWORD_PTR itemData = 0;
};
using TMeasureItemStruct = MEASUREITEMSTRUCT;
using PMeasureItemStruct = MEASUREITEMSTRUCT*;

// The window procedure for push buttons; other button kinds go on to the
// standard BUTTON procedure.
LRESULT PushButtonWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// A framework control that receives a reflected CN_DRAWITEM/CN_MEASUREITEM
// reports it here, so that the button knows its parent passed the request
// on and does not hand it to the control a second time.
void NotePushButtonReflection();
