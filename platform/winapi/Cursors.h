// Cursors: the standard system cursors, the current cursor and its
// visibility.  The host shows the current cursor over its windows.
#pragma once

#include "winapi/base/WinTypes.h"
#include "winapi/base/Resources.h"

// Defined once in the library that owns them: an inline definition here
// would be made again in every library that uses one, and a library loaded
// later could then have its copy bound by ours and never unload.
extern const LPCSTR IDC_ARROW;  // MAKEINTRESOURCE(32512)
extern const LPCSTR IDC_IBEAM;  // MAKEINTRESOURCE(32513)
extern const LPCSTR IDC_WAIT;  // MAKEINTRESOURCE(32514)
extern const LPCSTR IDC_CROSS;  // MAKEINTRESOURCE(32515)
extern const LPCSTR IDC_UPARROW;  // MAKEINTRESOURCE(32516)
extern const LPCSTR IDC_SIZE;  // MAKEINTRESOURCE(32640)
extern const LPCSTR IDC_ICON;  // MAKEINTRESOURCE(32641)
extern const LPCSTR IDC_SIZENWSE;  // MAKEINTRESOURCE(32642)
extern const LPCSTR IDC_SIZENESW;  // MAKEINTRESOURCE(32643)
extern const LPCSTR IDC_SIZEWE;  // MAKEINTRESOURCE(32644)
extern const LPCSTR IDC_SIZENS;  // MAKEINTRESOURCE(32645)
extern const LPCSTR IDC_SIZEALL;  // MAKEINTRESOURCE(32646)
extern const LPCSTR IDC_NO;  // MAKEINTRESOURCE(32648)
extern const LPCSTR IDC_HAND;  // MAKEINTRESOURCE(32649)
extern const LPCSTR IDC_APPSTARTING;  // MAKEINTRESOURCE(32650)
extern const LPCSTR IDC_HELP;  // MAKEINTRESOURCE(32651)

// A system cursor for `instance` nullptr and one of the IDC_* names; the
// same handle every time.  nullptr for anything else (there are no cursor
// resources).
HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name);
inline HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name) { return LoadCursor(instance, name); }
// Returns the previous cursor; nullptr hides the cursor.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
// Changes the display counter; the cursor shows while it is >= 0.
int ShowCursor(BOOL show);
BOOL DestroyCursor(HCURSOR cursor);  // system cursors stay

// The IDC_* number of a system cursor (32512 for IDC_ARROW, ...), 0 for
// nullptr or an unknown handle.  The host maps it to its own shapes.
int CursorShapeId(HCURSOR cursor);
