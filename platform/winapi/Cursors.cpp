// The system cursors, the current cursor and the cursor display counter.
#include "winapi/WindowManagerInternal.h"

#include <array>

// Hands out a fixed set of system cursors and keeps two process-wide values, the current cursor
// and the display counter. LoadCursor turns a name into the address of one entry in a static
// table, and SetCursor accepts only such an address or nullptr. A new cursor, or a counter that
// crosses zero, ends in notifyCursorChanged, which tells the host what to show.
const LPCSTR IDC_ARROW = MAKEINTRESOURCE(32512);
const LPCSTR IDC_IBEAM = MAKEINTRESOURCE(32513);
const LPCSTR IDC_WAIT = MAKEINTRESOURCE(32514);
const LPCSTR IDC_CROSS = MAKEINTRESOURCE(32515);
const LPCSTR IDC_UPARROW = MAKEINTRESOURCE(32516);
const LPCSTR IDC_SIZE = MAKEINTRESOURCE(32640);
const LPCSTR IDC_ICON = MAKEINTRESOURCE(32641);
const LPCSTR IDC_SIZENWSE = MAKEINTRESOURCE(32642);
const LPCSTR IDC_SIZENESW = MAKEINTRESOURCE(32643);
const LPCSTR IDC_SIZEWE = MAKEINTRESOURCE(32644);
const LPCSTR IDC_SIZENS = MAKEINTRESOURCE(32645);
const LPCSTR IDC_SIZEALL = MAKEINTRESOURCE(32646);
const LPCSTR IDC_NO = MAKEINTRESOURCE(32648);
const LPCSTR IDC_HAND = MAKEINTRESOURCE(32649);
const LPCSTR IDC_APPSTARTING = MAKEINTRESOURCE(32650);
const LPCSTR IDC_HELP = MAKEINTRESOURCE(32651);

using namespace kxwm;

// A system cursor is a small object whose only content is its IDC number.
struct HCURSOR__ {
  int shapeId;
};

namespace {

constexpr std::array<int, 16> kSystemShapes = {32512, 32513, 32514, 32515, 32516, 32640,
                                               32641, 32642, 32643, 32644, 32645, 32646,
                                               32648, 32649, 32650, 32651};

HCURSOR__* systemCursor(int shapeId) {
  static std::array<HCURSOR__, kSystemShapes.size()> cursors = [] {
    std::array<HCURSOR__, kSystemShapes.size()> made{};
    for (std::size_t i = 0; i < kSystemShapes.size(); ++i) made[i].shapeId = kSystemShapes[i];
    return made;
  }();
  for (auto& c : cursors)
    if (c.shapeId == shapeId) return &c;
  return nullptr;
}

bool isSystemCursor(HCURSOR cursor) {
  // The number finds the table entry and the address must then match it, so a copy with a valid
  // number is still refused. shapeId is read first, so the handle must point at readable memory.
  return cursor && systemCursor(cursor->shapeId) == cursor;
}

HCURSOR g_cursor = nullptr;
int g_showCount = 0;

}  // namespace

namespace kxwm {

void notifyCursorChanged() {
  if (host()) host()->CursorChanged(g_showCount >= 0 ? g_cursor : nullptr);
}

}  // namespace kxwm

HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name) {
  if (instance || !IS_INTRESOURCE(name)) return nullptr;
  return systemCursor(static_cast<int>(reinterpret_cast<std::uintptr_t>(name)));
}

HCURSOR SetCursor(HCURSOR cursor) {
  HCURSOR old = g_cursor;
  // A foreign handle changes nothing; nullptr passes and hides the cursor.
  if (cursor && !isSystemCursor(cursor)) return old;
  g_cursor = cursor;
  if (old != cursor) notifyCursorChanged();
  return old;
}

HCURSOR GetCursor() { return g_cursor; }

int ShowCursor(BOOL show) {
  const int before = g_showCount;
  g_showCount += show ? 1 : -1;
  // The host hears only of a change in visibility: 0 to -1 hides, -1 to -2 is silent, -1 to 0
  // shows the cursor.
  if ((before >= 0) != (g_showCount >= 0)) notifyCursorChanged();
  return g_showCount;
}

BOOL DestroyCursor(HCURSOR cursor) { return isSystemCursor(cursor) ? TRUE : FALSE; }

int CursorShapeId(HCURSOR cursor) { return isSystemCursor(cursor) ? cursor->shapeId : 0; }
