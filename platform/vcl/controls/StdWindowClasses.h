// The system's predefined window classes that controls subclass
// (TWinControl::CreateSubClass): "BUTTON" (push buttons, check boxes,
// radio buttons, group boxes) and "STATIC" (text).  They behave as the
// system's: a button tells its parent WM_COMMAND with BN_CLICKED when it is
// clicked (by mouse, Space or BM_CLICK), auto check boxes and radio buttons
// toggle themselves, a static asks its parent for its colours with
// WM_CTLCOLORSTATIC.
#pragma once

#include "winapi/base/WinTypes.h"

// Button styles (the low four bits choose the kind).
inline constexpr DWORD BS_PUSHBUTTON = 0x0;
inline constexpr DWORD BS_DEFPUSHBUTTON = 0x1;
inline constexpr DWORD BS_CHECKBOX = 0x2;
inline constexpr DWORD BS_AUTOCHECKBOX = 0x3;
inline constexpr DWORD BS_RADIOBUTTON = 0x4;
inline constexpr DWORD BS_3STATE = 0x5;
inline constexpr DWORD BS_AUTO3STATE = 0x6;
inline constexpr DWORD BS_GROUPBOX = 0x7;
inline constexpr DWORD BS_AUTORADIOBUTTON = 0x9;
inline constexpr DWORD BS_OWNERDRAW = 0xB;
inline constexpr DWORD BS_TYPEMASK = 0xF;
inline constexpr DWORD BS_LEFTTEXT = 0x20;
inline constexpr DWORD BS_FLAT = 0x8000;

// Button notifications (high word of WM_COMMAND's WParam).
inline constexpr WORD BN_CLICKED = 0;

// Button messages.
inline constexpr UINT BM_GETCHECK = 0x00F0;
inline constexpr UINT BM_SETCHECK = 0x00F1;
inline constexpr UINT BM_GETSTATE = 0x00F2;
inline constexpr UINT BM_SETSTATE = 0x00F3;
inline constexpr UINT BM_SETSTYLE = 0x00F4;
inline constexpr UINT BM_CLICK = 0x00F5;

inline constexpr WPARAM BST_UNCHECKED = 0;
inline constexpr WPARAM BST_CHECKED = 1;
inline constexpr WPARAM BST_INDETERMINATE = 2;
inline constexpr LRESULT BST_PUSHED = 4;
inline constexpr LRESULT BST_FOCUS = 8;

// Static styles.
inline constexpr DWORD SS_LEFT = 0x0;
inline constexpr DWORD SS_CENTER = 0x1;
inline constexpr DWORD SS_RIGHT = 0x2;
inline constexpr DWORD SS_NOTIFY = 0x100;
inline constexpr DWORD SS_NOPREFIX = 0x80;

// Registers "BUTTON" and "STATIC" once (later calls do nothing).
void RegisterStandardWindowClasses();
