// Finding the window under a point: hit testing for input and the
// WindowFromPoint family.
#include "winapi/WindowManagerInternal.h"
#include "winapi/InputInternal.h"

using namespace kxwm;

namespace {

// The shape is in window coordinates, so the screen point is first made relative to the window's
// origin.
bool containsScreenPoint(const WindowObject* w, POINT screen) {
  const POINT o = windowOriginOnScreen(w);
  return windowShape(w).contains(QPoint(screen.x - o.x, screen.y - o.y));
}

// The right and bottom edges are outside: a client area 100 wide holds x from 0 to 99.
bool inClientArea(const WindowObject* w, POINT screen) {
  const POINT o = clientOriginOnScreen(w);
  const int x = screen.x - o.x;
  const int y = screen.y - o.y;
  return x >= 0 && y >= 0 && x < w->client.right - w->client.left &&
         y < w->client.bottom - w->client.top;
}

LPARAM packScreen(POINT p) {
  // Each coordinate keeps its low 16 bits: -5 travels as 0xFFFB and GET_X_LPARAM makes it -5
  // again.
  return MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y));
}

// The deepest child under the point whose WM_NCHITTEST does not answer
// HTTRANSPARENT; disabled children are passed over, so their parent gets
// the input.
HWND searchChildren(WindowObject* parent, POINT screen, LRESULT* hit) {
  // WM_NCHITTEST runs window code that can change the child list, so the walk uses a copy of the
  // handles and looks each one up again.
  std::vector<HWND> order;
  for (WindowObject* c : parent->children) order.push_back(c->handle);
  for (HWND h : order) {
    WindowObject* c = fromHandle(h);
    if (!c || !c->visibleFlag() || c->messageOnly || (c->style & WS_DISABLED)) continue;
    if (!containsScreenPoint(c, screen)) continue;
    // Children lie within the client area, so a point on the frame skips them and goes straight to
    // this window's own hit test.
    if (inClientArea(c, screen)) {
      if (HWND deeper = searchChildren(c, screen, hit)) return deeper;
      if (!(c = fromHandle(h))) continue;
    }
    const LRESULT code = callProc(c, WM_NCHITTEST, 0, packScreen(screen));
    // A transparent window lets the search go on to the next sibling behind it.
    if (code == HTTRANSPARENT) continue;
    *hit = code;
    return h;
  }
  return nullptr;
}

}  // namespace

namespace kxwm {

HWND hitTestFromTop(POINT screen, LRESULT* hit) {
  *hit = HTNOWHERE;
  std::vector<HWND> tops;
  for (WindowObject* t : desktopWindow()->children) tops.push_back(t->handle);
  for (HWND h : tops) {
    WindowObject* t = fromHandle(h);
    if (!t || !t->visibleFlag() || t->messageOnly || !containsScreenPoint(t, screen)) continue;
    // A disabled top-level window stops the search, so the click does not fall through to a window
    // behind it.
    if (t->style & WS_DISABLED) {
      *hit = HTERROR;
      return h;
    }
    if (inClientArea(t, screen))
      if (HWND child = searchChildren(t, screen, hit)) return child;
    if (!(t = fromHandle(h))) continue;
    const LRESULT code = callProc(t, WM_NCHITTEST, 0, packScreen(screen));
    if (code == HTTRANSPARENT) continue;
    *hit = code;
    return h;
  }
  return nullptr;
}

HWND routeMouse(POINT screen, LRESULT* hit) {
  // The capturing window gets all mouse input as client input, wherever the pointer is.
  if (HWND capture = GetCapture()) {
    *hit = HTCLIENT;
    return capture;
  }
  return hitTestFromTop(screen, hit);
}

}  // namespace kxwm

HWND WindowFromPoint(POINT point) {
  LRESULT hit = HTNOWHERE;
  return hitTestFromTop(point, &hit);
}

// Looks one level down only and sends no messages, unlike WindowFromPoint. The point is in the
// parent's client coordinates: for a client area of 200 by 100, (200, 50) gives nullptr, while a
// point inside that meets no child gives the parent.
HWND ChildWindowFromPointEx(HWND parent, POINT point, UINT flags) {
  WindowObject* p = fromHandle(parent);
  if (!p) return nullptr;
  const int cw = p->client.right - p->client.left;
  const int ch = p->client.bottom - p->client.top;
  if (p != desktopWindow() && (point.x < 0 || point.y < 0 || point.x >= cw || point.y >= ch))
    return nullptr;
  for (WindowObject* c : p->children) {
    if ((flags & CWP_SKIPINVISIBLE) && !c->visibleFlag()) continue;
    if ((flags & CWP_SKIPDISABLED) && (c->style & WS_DISABLED)) continue;
    if ((flags & CWP_SKIPTRANSPARENT) && (c->exStyle & WS_EX_TRANSPARENT)) continue;
    if (windowShape(c).contains(QPoint(point.x - c->rect.left, point.y - c->rect.top)))
      return c->handle;
  }
  return parent;
}

HWND ChildWindowFromPoint(HWND parent, POINT point) {
  return ChildWindowFromPointEx(parent, point, CWP_ALL);
}

HWND RealChildWindowFromPoint(HWND parent, POINT point) {
  return ChildWindowFromPointEx(parent, point, CWP_SKIPINVISIBLE);
}
