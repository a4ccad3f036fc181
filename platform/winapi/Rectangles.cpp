// Rectangle helpers.
#include "winapi/Rectangles.h"

#include <algorithm>

namespace {

// Zero or negative width or height counts as empty, so inverted rectangles do too.
bool empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

}  // namespace

BOOL SetRect(LPRECT rect, int left, int top, int right, int bottom) {
  if (!rect) return FALSE;
  *rect = {left, top, right, bottom};
  return TRUE;
}

BOOL SetRectEmpty(LPRECT rect) { return SetRect(rect, 0, 0, 0, 0); }

BOOL CopyRect(LPRECT dest, const RECT* src) {
  if (!dest || !src) return FALSE;
  *dest = *src;
  return TRUE;
}

// Shrinking by more than half the size inverts the rectangle: {0, 0, 10, 10} by -6 becomes {6, 6,
// 4, 4}, which the other helpers treat as empty.
BOOL InflateRect(LPRECT rect, int dx, int dy) {
  if (!rect) return FALSE;
  rect->left -= dx;
  rect->top -= dy;
  rect->right += dx;
  rect->bottom += dy;
  return TRUE;
}

BOOL OffsetRect(LPRECT rect, int dx, int dy) {
  if (!rect) return FALSE;
  rect->left += dx;
  rect->top += dy;
  rect->right += dx;
  rect->bottom += dy;
  return TRUE;
}

BOOL IntersectRect(LPRECT dest, const RECT* a, const RECT* b) {
  if (!dest || !a || !b) return FALSE;
  // Computed into a local first, so `dest` may be the same rectangle as `a` or `b`.
  const RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
               std::min(a->bottom, b->bottom)};
  if (empty(*a) || empty(*b) || empty(r)) {
    *dest = RECT{};
    return FALSE;
  }
  *dest = r;
  return TRUE;
}

BOOL UnionRect(LPRECT dest, const RECT* a, const RECT* b) {
  if (!dest || !a || !b) return FALSE;
  if (empty(*a) && empty(*b)) {
    *dest = RECT{};
    return FALSE;
  }
  if (empty(*a)) *dest = *b;
  else if (empty(*b)) *dest = *a;
  else
    *dest = {std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
             std::max(a->bottom, b->bottom)};
  return TRUE;
}

BOOL SubtractRect(LPRECT dest, const RECT* a, const RECT* b) {
  if (!dest || !a || !b) return FALSE;
  RECT r = *a;
  RECT cut;
  // Only the overlap matters, so `b` may reach beyond `a`. Taking {0, 0, 10, 4} from {0, 0, 10,
  // 10} moves the top to 4; a band from 3 to 6 touches neither edge and leaves `a` whole. If `b`
  // covers all of `a`, the first case makes the result empty.
  if (IntersectRect(&cut, a, b)) {
    const bool fullWidth = cut.left == a->left && cut.right == a->right;
    const bool fullHeight = cut.top == a->top && cut.bottom == a->bottom;
    if (fullWidth && cut.top == a->top) r.top = cut.bottom;
    else if (fullWidth && cut.bottom == a->bottom) r.bottom = cut.top;
    else if (fullHeight && cut.left == a->left) r.left = cut.right;
    else if (fullHeight && cut.right == a->right) r.right = cut.left;
  }
  if (empty(r)) {
    *dest = RECT{};
    return FALSE;
  }
  *dest = r;
  return TRUE;
}

BOOL EqualRect(const RECT* a, const RECT* b) {
  if (!a || !b) return FALSE;
  return *a == *b ? TRUE : FALSE;
}

// A null pointer counts as empty and gives TRUE.
BOOL IsRectEmpty(const RECT* rect) { return !rect || empty(*rect) ? TRUE : FALSE; }

BOOL PtInRect(const RECT* rect, POINT p) {
  if (!rect) return FALSE;
  // With the right and bottom edges excluded, a point on the border shared by two adjacent
  // rectangles belongs to just one.
  return p.x >= rect->left && p.x < rect->right && p.y >= rect->top && p.y < rect->bottom ? TRUE : FALSE;
}
