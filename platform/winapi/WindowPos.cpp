// Position, size, z-order, visibility and enabled state of windows, and
// coordinate conversion.
#include "winapi/WindowManagerInternal.h"
#include "winapi/InputInternal.h"

#include <algorithm>

using namespace kxwm;

namespace {

bool isTopMost(const WindowObject* w) { return (w->exStyle & WS_EX_TOPMOST) != 0; }

// Moves `w` among its siblings; returns whether the order changed.
bool applyZOrder(WindowObject* w, HWND insertAfter) {
  // The list runs from front to back, so index 0 is the window on top.
  auto& siblings = w->parent->children;
  // This copy serves two purposes: it restores the list when the reference window is not found,
  // and it tells at the end whether the order really changed.
  const std::vector<WindowObject*> before = siblings;
  const bool top = isTopLevel(w);
  siblings.erase(std::remove(siblings.begin(), siblings.end(), w), siblings.end());
  // For a top-level window this finds the slot just behind the leading topmost windows; a child
  // window simply gets the front. With siblings [T, A, B], where only T is topmost, HWND_TOP on B
  // gives [T, B, A].
  auto firstOrdinary = [&] {
    auto it = siblings.begin();
    if (top)
      while (it != siblings.end() && isTopMost(*it)) ++it;
    return it;
  };
  if (insertAfter == HWND_TOPMOST && top) {
    w->exStyle |= WS_EX_TOPMOST;
    siblings.insert(siblings.begin(), w);
  } else if (insertAfter == HWND_NOTOPMOST && top) {
    w->exStyle &= ~WS_EX_TOPMOST;
    siblings.insert(firstOrdinary(), w);
  } else if (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST ||
             insertAfter == HWND_NOTOPMOST) {
    // Child windows have no topmost group, so HWND_TOPMOST and HWND_NOTOPMOST mean the same as
    // HWND_TOP for them and leave the style alone.
    siblings.insert(isTopMost(w) ? siblings.begin() : firstOrdinary(), w);
  } else if (insertAfter == HWND_BOTTOM) {
    // A topmost window sent to the bottom gives up the style, because firstOrdinary relies on
    // topmost windows standing together at the front.
    if (top) w->exStyle &= ~WS_EX_TOPMOST;
    siblings.push_back(w);
  } else {
    WindowObject* after = fromHandle(insertAfter);
    // `w` has already been taken out, so a call that names the window itself finds nothing, just
    // like a window with another parent. The old order is then put back and no change is reported.
    auto it = std::find(siblings.begin(), siblings.end(), after);
    if (it == siblings.end()) {
      siblings = before;
      return false;
    }
    siblings.insert(it + 1, w);
  }
  return siblings != before;
}

// Sets the flags for the parts that do not change, as Windows does before
// WM_WINDOWPOSCHANGING.
void normaliseFlags(const WindowObject* w, WINDOWPOS& pos) {
  // Negative sizes become 0, so the rectangle built later from these values cannot have its right
  // edge left of its left edge.
  pos.cx = std::max(0, pos.cx);
  pos.cy = std::max(0, pos.cy);
  if (!(pos.flags & SWP_NOMOVE) && pos.x == w->rect.left && pos.y == w->rect.top)
    pos.flags |= SWP_NOMOVE;
  if (!(pos.flags & SWP_NOSIZE) && pos.cx == w->width() && pos.cy == w->height())
    pos.flags |= SWP_NOSIZE;
  // Showing a visible window or hiding a hidden one is dropped here, so a flag that survives
  // stands for a real transition and the later steps can act on it unchecked.
  if ((pos.flags & SWP_SHOWWINDOW) && w->visibleFlag()) pos.flags &= ~SWP_SHOWWINDOW;
  if ((pos.flags & SWP_HIDEWINDOW) && !w->visibleFlag()) pos.flags &= ~SWP_HIDEWINDOW;
  // Callers pass zeros for the parts they leave alone. The real values must replace them, since
  // SetWindowPos builds the new rectangle from all four numbers; without this a SWP_NOMOVE call
  // would put the window at 0,0.
  if (pos.flags & SWP_NOMOVE) {
    pos.x = w->rect.left;
    pos.y = w->rect.top;
  }
  if (pos.flags & SWP_NOSIZE) {
    pos.cx = w->width();
    pos.cy = w->height();
  }
}

bool changesNothing(UINT flags) {
  // Expects flags that went through normaliseFlags. SW_SHOW on a window that is already visible
  // ends up here as "nothing", so no messages are sent and no activation follows.
  return (flags & SWP_NOMOVE) && (flags & SWP_NOSIZE) && (flags & SWP_NOZORDER) &&
         !(flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW | SWP_FRAMECHANGED));
}

// Does nothing unless `leaving` is the active window. A shown owner is preferred, then the
// frontmost top-level window that is shown, enabled and willing to be activated; if there is none,
// no window stays active.
void activateAnotherThan(HWND leaving) {
  WindowManager& state = wm();
  if (state.active != leaving) return;
  WindowObject* w = fromHandle(leaving);
  WindowObject* owner = w ? fromHandle(w->owner) : nullptr;
  if (owner && isShown(owner)) {
    SetActiveWindow(owner->handle);
    return;
  }
  for (WindowObject* t : desktopWindow()->children) {
    if (t->handle != leaving && isShown(t) && !(t->style & WS_DISABLED) &&
        !(t->exStyle & WS_EX_NOACTIVATE)) {
      SetActiveWindow(t->handle);
      return;
    }
  }
  SetActiveWindow(nullptr);
}

bool containsFocus(const WindowObject* w) {
  // Walks from the focused window up through its parents, so focus on the window itself counts as
  // well as focus on a descendant.
  for (WindowObject* f = fromHandle(wm().focus); f; f = f->parent)
    if (f == w) return true;
  return false;
}

// The part of the window whose pixels must be redrawn after a size change
// that keeps its position, in client coordinates.
QRegion exposedAfterResize(const WindowObject* w, const RECT& oldClient, int oldWidth,
                           int oldHeight) {
  // The class styles CS_HREDRAW and CS_VREDRAW ask for a full repaint when that dimension changes.
  // A client area that starts at another offset inside the window also makes the old pixels
  // useless.
  const UINT classStyle = w->cls ? w->cls->style : 0;
  const bool widthChanged = oldWidth != w->width();
  const bool heightChanged = oldHeight != w->height();
  QRect clientNow(0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top);
  if ((widthChanged && (classStyle & CS_HREDRAW)) || (heightChanged && (classStyle & CS_VREDRAW)) ||
      oldClient.left != w->client.left || oldClient.top != w->client.top)
    return QRegion(clientNow);
  QRect oldArea(0, 0, oldClient.right - oldClient.left, oldClient.bottom - oldClient.top);
  // Only the gained strip is left: a client area growing from 100x50 to 120x50 yields the 20x50
  // piece starting at x = 100, and a shrinking one yields an empty region.
  return QRegion(clientNow) - QRegion(oldArea);
}

// The window or a window inside it still waits for painting: its pixels in
// the surface are not all valid.
bool paintPending(const WindowObject* w) {
  // Children are searched too, because they share the surface, and copying the window would carry
  // their outdated pixels along.
  if (w->needsPaint() || w->erasePending) return true;
  for (const WindowObject* c : w->children)
    if (paintPending(c)) return true;
  return false;
}

// A shown child window that only changes its place keeps its pixels: they
// are copied to the new place, as the system does without SWP_NOCOPYBITS.
bool keepsPixelsOnMove(const WindowObject* w, UINT flags) {
  constexpr UINT kOtherChanges = SWP_NOZORDER | SWP_NOSIZE;
  // Has to be asked before the rectangle changes. Both "no z-order" and "no size" must be set
  // while SWP_NOMOVE is not, so the move is the only change; a pending paint rules the copy out
  // because there are no complete pixels to copy.
  return !isTopLevel(w) && isShown(w) && (flags & kOtherChanges) == kOtherChanges && !(flags & SWP_NOMOVE) &&
         !(flags & (SWP_NOCOPYBITS | SWP_NOREDRAW | SWP_FRAMECHANGED | SWP_SHOWWINDOW | SWP_HIDEWINDOW)) &&
         !paintPending(w);
}

// Copies what showed of the window before the move (surface coordinates)
// to its new place and invalidates only what is left over.
void moveWindowPixels(WindowObject* w, const QRegion& oldVisible, int dx, int dy) {
  Surface* s = surfaceFor(w);
  // Without a surface there is nothing to copy, so the whole window is painted afresh.
  if (!s || !s->bits) return invalidateWindowArea(w);
  const QRegion newVisible = visibleRegion(w, true, false, true);
  const QRegion written = movePixels(*s, oldVisible, newVisible, dx, dy);
  addDamage(topLevelOf(w), written);
  const POINT origin = windowOriginInSurface(w);
  // Whatever is visible now but was not written had no source pixels, for example a strip that the
  // parent's edge cut off before the move. It is shifted from surface coordinates to window
  // coordinates.
  const QRegion leftOver = (newVisible - written).translated(-origin.x, -origin.y);
  if (leftOver.isEmpty()) return;
  const QRect client(w->client.left, w->client.top, w->client.right - w->client.left,
                     w->client.bottom - w->client.top);
  // `client` is measured from the window's own corner, while redraw takes client coordinates,
  // hence the second shift.
  const QRegion inClient = (leftOver & client).translated(-w->client.left, -w->client.top);
  if (!inClient.isEmpty()) redraw(w, &inClient, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
  // Anything left outside the client area belongs to the frame, which is painted separately from
  // the client area.
  if (!(leftOver - client).isEmpty()) {
    w->framePending = true;
    markPaintPending();
  }
}

// Decides what to repaint once the new geometry, order and visibility are stored. The old shape
// and rectangles must have been taken beforehand, and `keptPixels` is null unless the pixels may
// be copied.
void updateAfterMove(WindowObject* w, const WINDOWPOS& pos, bool wasShown, const QRegion& oldShape,
                     const RECT& oldRect, const RECT& oldClient, bool zChanged,
                     const QRegion* keptPixels) {
  const UINT flags = pos.flags;
  const bool moved = !(flags & SWP_NOMOVE);
  const bool sized = !(flags & SWP_NOSIZE);
  const bool nowShown = isShown(w);
  // A top-level window has its own surface, so moving it needs no repaint and uncovers nothing in
  // a parent. Only a new size, becoming shown or a changed frame matters.
  if (isTopLevel(w)) {
    if (sized) {
      resizeSurface(w);
      if (nowShown) invalidateWindowArea(w);
    } else if (nowShown && (!wasShown || (flags & SWP_FRAMECHANGED))) {
      invalidateWindowArea(w);
    }
    return;
  }
  if (flags & SWP_NOREDRAW) return;
  const QRegion newShape = windowShape(w).translated(w->rect.left, w->rect.top);
  // The parent must repaint what the child no longer covers. A child 100 wide moved 10 to the
  // right uncovers a strip 10 wide; when it is hidden or changes its order, its whole old shape is
  // invalidated.
  if (wasShown && (moved || sized || zChanged || !nowShown)) {
    QRegion uncovered = oldShape;
    if (nowShown && !zChanged) uncovered -= newShape;
    if (!uncovered.isEmpty()) invalidateParentArea(w, uncovered);
  }
  if (!nowShown) return;
  if (keptPixels && moved && !sized && !zChanged) {
    moveWindowPixels(w, *keptPixels, w->rect.left - oldRect.left, w->rect.top - oldRect.top);
  } else if (!wasShown || moved || zChanged) {
    invalidateWindowArea(w);
  } else if (sized) {
    // The window stayed in place, so the client pixels that remain valid are kept and only the
    // exposed part is redrawn. The frame is repainted as well, since its right or bottom edge has
    // moved.
    QRegion exposed = exposedAfterResize(w, oldClient, oldRect.right - oldRect.left,
                                         oldRect.bottom - oldRect.top);
    redraw(w, &exposed, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    w->framePending = true;
    markPaintPending();
  } else if (flags & SWP_FRAMECHANGED) {
    invalidateWindowArea(w);
  }
}

void tellHost(WindowObject* w, const WINDOWPOS& pos, bool wasVisible) {
  // The host hears only about top-level windows that can appear on the screen. Visibility is
  // compared with the value from before the call, so it is reported only when it changed.
  if (!isTopLevel(w) || w->messageOnly || !host()) return;
  if (!(pos.flags & SWP_NOMOVE) || !(pos.flags & SWP_NOSIZE)) {
    RECT r = w->rect;
    host()->WindowGeometryChanged(w->handle, r);
  }
  if (wasVisible != w->visibleFlag()) host()->WindowShown(w->handle, w->visibleFlag());
}

}  // namespace

// Nearly every change of place, size, order and visibility in the functions below goes through
// here. The order is: ask the window, record the old state, apply the change, repaint, tell the
// host, notify the window, then settle activation.
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  WindowObject* w = fromHandle(hwnd);
  if (!w || w == desktopWindow()) return FALSE;
  WINDOWPOS pos{hwnd, insertAfter, x, y, cx, cy, flags};
  normaliseFlags(w, pos);
  if (changesNothing(pos.flags)) return TRUE;
  // The handler receives a pointer to `pos` and may change any part of it, so the flags are
  // brought into line a second time. It may also destroy the window, which is why the handle is
  // looked up again after each callback.
  if (!(pos.flags & SWP_NOSENDCHANGING)) {
    callProc(w, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
    if (!(w = fromHandle(hwnd))) return FALSE;
    normaliseFlags(w, pos);
  }
  // The old state is recorded after the message, not before, because the handler may itself have
  // moved or shown the window.
  const RECT oldRect = w->rect;
  const RECT oldClient = w->client;
  const bool wasShown = isShown(w);
  const bool wasVisible = w->visibleFlag();
  // The old shape only matters to a child window that is redrawn.
  const QRegion oldShape = !isTopLevel(w) && !(pos.flags & SWP_NOREDRAW)
                               ? windowShape(w).translated(oldRect.left, oldRect.top)
                               : QRegion();
  // Both the decision and the visible region depend on the old position, so they must be taken
  // before `rect` is overwritten.
  const bool keepPixels = keepsPixelsOnMove(w, pos.flags);
  const QRegion oldVisible = keepPixels ? visibleRegion(w, true, false, true) : QRegion();

  const RECT newRect{pos.x, pos.y, pos.x + pos.cx, pos.y + pos.cy};
  // A new size or frame needs the client area worked out again, which can run window code. A pure
  // move leaves it alone, since it is stored relative to the window's corner.
  if (!(pos.flags & SWP_NOSIZE) || (pos.flags & SWP_FRAMECHANGED)) {
    computeClientRect(w, newRect, true, &oldRect, &oldClient, &pos);
    if (!(w = fromHandle(hwnd))) return FALSE;
  } else {
    w->rect = newRect;
  }
  bool zChanged = false;
  if (!(pos.flags & SWP_NOZORDER)) zChanged = applyZOrder(w, pos.hwndInsertAfter);
  if (pos.flags & SWP_SHOWWINDOW) {
    w->style |= WS_VISIBLE;
    markPaintPending();
  }
  if (pos.flags & SWP_HIDEWINDOW) {
    // The visible bit is cleared before the focus moves, so code run by the focus change already
    // sees the window as hidden. Focus inside a hidden child goes to its parent.
    w->style &= ~WS_VISIBLE;
    if (!isTopLevel(w) && containsFocus(w)) SetFocus(w->parent->handle);
  }
  if (!(w = fromHandle(hwnd))) return FALSE;
  updateAfterMove(w, pos, wasShown, oldShape, oldRect, oldClient, zChanged, keepPixels ? &oldVisible : nullptr);
  // Another window may now lie under a mouse that has not moved; a window hidden both before and
  // after cannot cause that.
  if (wasShown || isShown(w)) pointerMayHaveChanged();
  tellHost(w, pos, wasVisible);

  // Sent after the geometry, the invalidation and the host are up to date, so the handler sees the
  // finished state.
  callProc(w, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
  // The change has been carried out by now, so a window destroyed in its handler still counts as
  // success, unlike in the earlier checks.
  if (!(w = fromHandle(hwnd))) return TRUE;
  if (isTopLevel(w)) {
    // Showing activates unless the caller or the window's style forbids it, and hiding passes
    // activation on. Raising with HWND_TOP activates only if the order changed, so a window
    // already in front is not activated by it.
    if ((pos.flags & SWP_SHOWWINDOW) && !(pos.flags & SWP_NOACTIVATE) &&
        !(w->exStyle & WS_EX_NOACTIVATE))
      SetActiveWindow(hwnd);
    else if (pos.flags & SWP_HIDEWINDOW)
      activateAnotherThan(hwnd);
    else if (zChanged && !(pos.flags & SWP_NOACTIVATE) && pos.hwndInsertAfter == HWND_TOP &&
             isShown(w))
      SetActiveWindow(hwnd);
  }
  return TRUE;
}

BOOL GetWindowSizeLimits(HWND hwnd, MINMAXINFO* info) {
  WindowObject* w = fromHandle(hwnd);
  if (!w || !info || w == desktopWindow()) return FALSE;
  const int cx = GetSystemMetrics(SM_CXSCREEN);
  const int cy = GetSystemMetrics(SM_CYSCREEN);
  *info = MINMAXINFO{};
  // The defaults are filled in first, because the window's handler edits this structure in place
  // and may leave some of the members untouched.
  info->ptMaxSize = {cx, cy};
  info->ptMaxPosition = {0, 0};
  info->ptMinTrackSize = {GetSystemMetrics(SM_CXMIN), GetSystemMetrics(SM_CYMIN)};
  info->ptMaxTrackSize = {cx, cy};
  callProc(w, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(info));
  return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
  // The null insert-after handle equals HWND_TOP but has no effect, as SWP_NOZORDER is set.
  return SetWindowPos(hwnd, nullptr, x, y, width, height,
                      SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL BringWindowToTop(HWND hwnd) {
  // SWP_NOACTIVATE is left out, so a shown top-level window that really moves up is activated too.
  return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

BOOL GetWindowRect(HWND hwnd, LPRECT rect) {
  WindowObject* w = fromHandle(hwnd);
  if (!w || !rect) return FALSE;
  // `rect` is relative to the parent, so the screen position is looked up and only the size is
  // taken from the window.
  POINT p = windowOriginOnScreen(w);
  *rect = {p.x, p.y, p.x + w->width(), p.y + w->height()};
  return TRUE;
}

BOOL GetClientRect(HWND hwnd, LPRECT rect) {
  WindowObject* w = fromHandle(hwnd);
  if (!w || !rect) return FALSE;
  *rect = {0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
  return TRUE;
}

BOOL ClientToScreen(HWND hwnd, LPPOINT point) {
  WindowObject* w = fromHandle(hwnd);
  if (!w || !point) return FALSE;
  POINT o = clientOriginOnScreen(w);
  point->x += o.x;
  point->y += o.y;
  return TRUE;
}

BOOL ScreenToClient(HWND hwnd, LPPOINT point) {
  WindowObject* w = fromHandle(hwnd);
  if (!w || !point) return FALSE;
  POINT o = clientOriginOnScreen(w);
  point->x -= o.x;
  point->y -= o.y;
  return TRUE;
}

// A null handle stands for the desktop, that is, screen coordinates. With `from` at (100, 50) and
// `to` at (30, 20) the shift is (70, 30), so the point (5, 5) becomes (75, 35).
int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
  WindowObject* a = from ? fromHandle(from) : desktopWindow();
  WindowObject* b = to ? fromHandle(to) : desktopWindow();
  if (!a || !b) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  POINT oa = clientOriginOnScreen(a);
  POINT ob = clientOriginOnScreen(b);
  const int dx = oa.x - ob.x;
  const int dy = oa.y - ob.y;
  for (UINT i = 0; points && i < count; ++i) {
    points[i].x += dx;
    points[i].y += dy;
  }
  // The shift is packed with x in the low word and y in the high word. Two windows with the same
  // origin also give 0, the value returned for a bad handle.
  return static_cast<int>(MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy)));
}

// The result tells whether the window was visible before the call, not whether the call succeeded.
BOOL ShowWindow(HWND hwnd, int command) {
  WindowObject* w = fromHandle(hwnd);
  if (!w || w == desktopWindow()) return FALSE;
  const bool wasVisible = w->visibleFlag();
  const bool top = isTopLevel(w);
  if (command == SW_HIDE) {
    if (!wasVisible) return FALSE;
    callProc(w, WM_SHOWWINDOW, FALSE, 0);
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                 SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
  }
  UINT flags = SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER;
  if (!top || command == SW_SHOWNA || command == SW_SHOWNOACTIVATE ||
      command == SW_SHOWMINNOACTIVE || command == SW_MINIMIZE)
    flags |= SWP_NOACTIVATE;
  RECT target = w->rect;
  // Remembered so that the end of the function can tell whether the maximised or minimised state
  // changed.
  const DWORD stateBefore = w->style & (WS_MAXIMIZE | WS_MINIMIZE);
  if (top) {
    switch (command) {
      case SW_MAXIMIZE:
        if (!(w->style & WS_MAXIMIZE)) {
          // A minimised window already stored its normal rectangle when it was minimised, so it is
          // not stored again here.
          if (!(w->style & WS_MINIMIZE)) w->restoreRect = w->rect;
          w->style = (w->style & ~WS_MINIMIZE) | WS_MAXIMIZE;
          target = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
          flags &= ~(SWP_NOMOVE | SWP_NOSIZE);
        }
        break;
      case SW_MINIMIZE:
      case SW_SHOWMINIMIZED:
      case SW_SHOWMINNOACTIVE:
        // Minimising sets only the style bit and leaves the rectangle as it is. A maximised window
        // keeps its earlier restoreRect, which would otherwise be overwritten with the full-screen
        // size.
        if (!(w->style & WS_MINIMIZE)) {
          if (!(w->style & WS_MAXIMIZE)) w->restoreRect = w->rect;
          w->style |= WS_MINIMIZE;
        }
        break;
      case SW_RESTORE:
      case SW_SHOWNORMAL:
        if (w->style & (WS_MAXIMIZE | WS_MINIMIZE)) {
          const bool wasMaximized = (w->style & WS_MAXIMIZE) && !(w->style & WS_MINIMIZE);
          w->style &= ~(WS_MAXIMIZE | WS_MINIMIZE);
          if (wasMaximized) {
            // Clearing both flags makes SetWindowPos apply the saved rectangle, for example {50,
            // 50, 450, 350} from before maximising.
            target = w->restoreRect;
            flags &= ~(SWP_NOMOVE | SWP_NOSIZE);
          }
        }
        break;
      default: break;
    }
  }
  if (!wasVisible) {
    // Announced only when a hidden window appears, and before SetWindowPos sets the visible bit.
    callProc(w, WM_SHOWWINDOW, TRUE, 0);
    if (!fromHandle(hwnd)) return FALSE;
  }
  SetWindowPos(hwnd, nullptr, target.left, target.top, target.right - target.left,
               target.bottom - target.top, flags);
  w = fromHandle(hwnd);
  // Runs after SetWindowPos, so the host learns of the new state when the geometry is already in
  // place.
  if (w && top && stateBefore != (w->style & (WS_MAXIMIZE | WS_MINIMIZE))) {
    if (w->style & WS_MINIMIZE) callProc(w, WM_SIZE, SIZE_MINIMIZED, 0);
    if ((w = fromHandle(hwnd)) && host()) host()->WindowStateChanged(hwnd);
  }
  return wasVisible ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND hwnd) {
  WindowObject* w = fromHandle(hwnd);
  // Uses isShown, whereas the result of ShowWindow comes from the window's own visible flag.
  return w && isShown(w) ? TRUE : FALSE;
}

BOOL IsIconic(HWND hwnd) {
  WindowObject* w = fromHandle(hwnd);
  return w && (w->style & WS_MINIMIZE) ? TRUE : FALSE;
}

BOOL IsZoomed(HWND hwnd) {
  WindowObject* w = fromHandle(hwnd);
  return w && (w->style & WS_MAXIMIZE) ? TRUE : FALSE;
}

// Returns whether the window was disabled before. A call that asks for the present state sends no
// messages.
BOOL EnableWindow(HWND hwnd, BOOL enable) {
  WindowObject* w = fromHandle(hwnd);
  if (!w || w == desktopWindow()) return FALSE;
  const bool wasDisabled = (w->style & WS_DISABLED) != 0;
  if (enable && wasDisabled) {
    w->style &= ~WS_DISABLED;
    pointerMayHaveChanged();
    callProc(w, WM_ENABLE, TRUE, 0);
  } else if (!enable && !wasDisabled) {
    // Sent while the window is still enabled, so that it can end a drag, menu or similar mode
    // first.
    callProc(w, WM_CANCELMODE, 0, 0);
    if (!(w = fromHandle(hwnd))) return FALSE;
    w->style |= WS_DISABLED;
    pointerMayHaveChanged();
    // Moving the focus can run window code, so the capture test that follows compares only the
    // handle, and the window is looked up anew before WM_ENABLE.
    if (containsFocus(w)) SetFocus(nullptr);
    if (wm().capture == hwnd) ReleaseCapture();
    if ((w = fromHandle(hwnd))) callProc(w, WM_ENABLE, FALSE, 0);
  }
  return wasDisabled ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND hwnd) {
  WindowObject* w = fromHandle(hwnd);
  return w && !(w->style & WS_DISABLED) ? TRUE : FALSE;
}
