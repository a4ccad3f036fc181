// The system cursors, the current cursor and the cursor display counter.
#include "winapi/WindowManagerInternal.h"

#include <array>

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
  if (cursor && !isSystemCursor(cursor)) return old;
  g_cursor = cursor;
  if (old != cursor) notifyCursorChanged();
  return old;
}

HCURSOR GetCursor() { return g_cursor; }

int ShowCursor(BOOL show) {
  const int before = g_showCount;
  g_showCount += show ? 1 : -1;
  if ((before >= 0) != (g_showCount >= 0)) notifyCursorChanged();
  return g_showCount;
}

BOOL DestroyCursor(HCURSOR cursor) { return isSystemCursor(cursor) ? TRUE : FALSE; }

int CursorShapeId(HCURSOR cursor) { return isSystemCursor(cursor) ? cursor->shapeId : 0; }
