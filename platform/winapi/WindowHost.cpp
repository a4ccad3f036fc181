// The host's view of top-level windows: their backing bitmaps and what
// changed in them; and the broadcast of system colour changes.
#include "winapi/WindowManagerInternal.h"

using namespace kxwm;

bool GetWindowSurface(HWND topLevel, WindowSurface* out) {
  WindowObject* w = fromHandle(topLevel);
  if (!w || !isTopLevel(w) || !out) return false;
  Surface* s = surfaceFor(w);
  if (!s || !s->bitmap) return false;
  out->bitmap = s->bitmap;
  out->bits = s->bits;
  out->width = s->width;
  out->height = s->height;
  out->stride = s->width * 4;
  return true;
}

bool TakeSurfaceDamage(HWND topLevel, std::vector<RECT>* rects) {
  WindowObject* w = fromHandle(topLevel);
  if (!w || !w->surface || w->surface->damage.isEmpty()) return false;
  if (rects) {
    rects->clear();
    for (const QRect& r : w->surface->damage) rects->push_back(toRect(r));
  }
  w->surface->damage = QRegion();
  return true;
}

void DamageWholeSurface(HWND topLevel) {
  WindowObject* w = fromHandle(topLevel);
  if (!w || !isTopLevel(w)) return;
  Surface* s = surfaceFor(w);
  if (s) addDamage(w, QRegion(0, 0, s->width, s->height));
}

namespace kxwm {

void broadcastSysColorChange() {
  std::vector<HWND> tops;
  for (WindowObject* t : desktopWindow()->children)
    if (!t->messageOnly) tops.push_back(t->handle);
  for (HWND t : tops) sendTo(t, WM_SYSCOLORCHANGE, 0, 0);
  collectGarbage();
}

}  // namespace kxwm
