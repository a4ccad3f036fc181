// Scrolling the pixels of a window (ScrollWindowEx) or of a window DC
// (ScrollDC) inside the backing bitmap.
#include "winapi/WindowManagerInternal.h"

#include <algorithm>
#include <cstring>
#include <memory>

using namespace kxwm;

namespace kxwm {

// Moves the pixels of `source` (surface coordinates) by (dx, dy), writing
// only inside `allowed`; returns the destination written.
QRegion movePixels(Surface& s, const QRegion& source, const QRegion& allowed, int dx, int dy) {
  // The destination is cut to the allowed region and to the surface, so no write can leave the
  // bitmap.
  const QRect bounds(0, 0, s.width, s.height);
  const QRegion dest = source.translated(dx, dy) & allowed & bounds;
  if (dest.isEmpty()) return dest;
  if (dest.rectCount() == 1) {
    // One rectangle: a single overlapping move, row by row in the order
    // that reads each source row before it is overwritten.
    const QRect to = dest.boundingRect();
    const QRect from = to.translated(-dx, -dy);
    // The clipped destination may still read from outside the surface; that case falls through to
    // the buffered copy, which trims it.
    if (bounds.contains(from)) {
      const std::size_t rowBytes = static_cast<std::size_t>(to.width()) * 4;
      const int rows = to.height();
      for (int i = 0; i < rows; ++i) {
        // Moving down starts at the bottom: with dy = 1, row 5 takes row 4 before row 4 is
        // overwritten. Moving up starts at the top. When dy is 0 source and destination share a
        // row, and memmove handles that overlap.
        const int y = dy > 0 ? rows - 1 - i : i;
        std::memmove(s.bits + static_cast<std::size_t>(to.top() + y) * s.width + to.left(),
                     s.bits + static_cast<std::size_t>(from.top() + y) * s.width + from.left(), rowBytes);
      }
      return dest;
    }
  }
  // Copy through a buffer: the rectangles of one region may overlap the
  // source pixels of another.
  const QRect box = dest.boundingRect().translated(-dx, -dy) & bounds;
  std::unique_ptr<std::uint32_t[]> buffer(new std::uint32_t[static_cast<std::size_t>(box.width()) * box.height()]);
  for (int y = 0; y < box.height(); ++y)
    std::memcpy(buffer.get() + static_cast<std::size_t>(y) * box.width(),
                s.bits + static_cast<std::size_t>(box.top() + y) * s.width + box.left(),
                static_cast<std::size_t>(box.width()) * 4);
  // Can be smaller than `dest`, because pixels without a source on the surface are left out.
  // Callers subtract it from the scrolled area to find what needs repainting.
  QRegion written;
  for (const QRect& r : dest) {
    const QRect from = r.translated(-dx, -dy) & box;
    if (from.isEmpty()) continue;
    const QRect to = from.translated(dx, dy);
    for (int y = 0; y < to.height(); ++y)
      std::memcpy(s.bits + static_cast<std::size_t>(to.top() + y) * s.width + to.left(),
                  buffer.get() + static_cast<std::size_t>(from.top() - box.top() + y) * box.width() +
                      (from.left() - box.left()),
                  static_cast<std::size_t>(to.width()) * 4);
    written += to;
  }
  return written;
}

}  // namespace kxwm

namespace {

// Handles are collected first and looked up again one by one, since moving a child can run code
// that destroys windows or changes the child list. A null `scrollArea` moves all children.
void moveChildren(WindowObject* w, const QRect* scrollArea, int dx, int dy) {
  std::vector<HWND> children;
  for (WindowObject* c : w->children)
    if (!scrollArea || toQRect(c->rect).intersects(*scrollArea)) children.push_back(c->handle);
  for (HWND c : children) {
    WindowObject* child = fromHandle(c);
    if (!child) continue;
    SetWindowPos(c, nullptr, child->rect.left + dx, child->rect.top + dy, 0, 0,
                 SWP_NOZORDER | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOREDRAW);
  }
}

}  // namespace

int ScrollWindowEx(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip, HRGN update,
                   LPRECT updateRect, UINT flags) {
  WindowObject* w = fromHandle(hwnd);
  if (!w || w == desktopWindow()) return ERROR;
  const QRect client(0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top);
  const QRect scrollArea = scroll ? toQRect(*scroll) & client : client;
  const QRect clipArea = clip ? toQRect(*clip) & client : client;
  const bool withChildren = (flags & SW_SCROLLCHILDREN) != 0;
  QRegion invalid;
  if (isShown(w) && (dx || dy)) {
    const POINT o = clientOriginInSurface(w);
    // When the children scroll too, their pixels stay in the visible region and move with the
    // parent's. That is why moveChildren can pass SWP_NOREDRAW.
    const bool clipChildren = (w->style & WS_CLIPCHILDREN) && !withChildren;
    QRegion visible = visibleRegion(w, false, clipChildren, (w->style & WS_CLIPSIBLINGS) != 0)
                          .translated(-o.x, -o.y);
    Surface* s = surfaceFor(w);
    QRegion written;
    if (s && s->bits) {
      // Regions here are in client coordinates; movePixels needs surface coordinates, so they are
      // shifted by the origin and the result is shifted back.
      written = movePixels(*s, (visible & scrollArea).translated(o.x, o.y),
                           (visible & clipArea).translated(o.x, o.y), dx, dy)
                    .translated(-o.x, -o.y);
      addDamage(topLevelOf(w), written.translated(o.x, o.y));
    }
    // The strip uncovered by the move: in a fully visible 100-row client with dy = -10, rows 0..89
    // are written and 90..99 become invalid. Without a bitmap nothing is written and the whole
    // visible area is invalid.
    invalid = (visible & scrollArea & clipArea) - written;
    // Pending updates inside the area move with the pixels.
    const QRegion area = QRegion(scrollArea) & clipArea;
    const QRegion moving = w->update & area;
    // A pending update on rows 40..49 scrolled by -10 becomes 30..39; parts pushed out of the area
    // are dropped, and updates outside it stay.
    w->update = (w->update - area) + (moving.translated(dx, dy) & area);
  }
  if (withChildren) moveChildren(w, scroll ? &scrollArea : nullptr, dx, dy);
  // The window is looked up again because moving the children may have destroyed it.
  if ((flags & SW_INVALIDATE) && (w = fromHandle(hwnd)) && !invalid.isEmpty())
    redraw(w, &invalid,
           RDW_INVALIDATE | ((flags & SW_ERASE) ? RDW_ERASE : 0) | (withChildren ? RDW_ALLCHILDREN : 0));
  if (update) copyRegionToHandle(invalid, update);
  if (updateRect) *updateRect = toRect(invalid.boundingRect());
  return regionKind(invalid);
}

BOOL ScrollWindow(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip) {
  // Children move along only when the whole client area is scrolled, not when a rectangle is
  // given.
  const UINT flags = SW_INVALIDATE | SW_ERASE | (scroll ? 0 : SW_SCROLLCHILDREN);
  return ScrollWindowEx(hwnd, dx, dy, scroll, clip, nullptr, nullptr, flags) != ERROR;
}

// Moves pixels only: child windows and pending updates stay untouched, and the uncovered area is
// just reported, so repainting it is up to the caller.
BOOL ScrollDC(HDC dc, int dx, int dy, const RECT* scroll, const RECT* clip, HRGN update,
              LPRECT updateRect) {
  HWND hwnd = nullptr;
  POINT origin{};
  QRegion visible;
  if (!windowDCInfo(dc, &hwnd, &origin, &visible)) return FALSE;
  WindowObject* w = fromHandle(hwnd);
  Surface* s = w ? surfaceFor(w) : nullptr;
  if (!s || !s->bits) return FALSE;
  const QRect all = visible.boundingRect();
  // The caller's rectangles are relative to the DC origin, while the visible region is in surface
  // coordinates.
  const QRect scrollArea = scroll ? toQRect(*scroll).translated(origin.x, origin.y) : all;
  const QRect clipArea = clip ? toQRect(*clip).translated(origin.x, origin.y) : all;
  const QRegion written = movePixels(*s, visible & scrollArea, visible & clipArea, dx, dy);
  addDamage(topLevelOf(w), written);
  const QRegion invalid = ((visible & scrollArea & clipArea) - written).translated(-origin.x, -origin.y);
  if (update) copyRegionToHandle(invalid, update);
  if (updateRect) *updateRect = toRect(invalid.boundingRect());
  return TRUE;
}
