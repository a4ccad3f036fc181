// Update regions, WM_PAINT, backing bitmaps, visible regions and window
// device contexts.
#include "winapi/WindowManagerInternal.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <unordered_map>

using namespace kxwm;

namespace {

// Windows are marked as needing paint, and device contexts are handed out that draw into one
// bitmap shared by a whole top-level window. redraw records update regions and pending frame,
// erase and internal-paint marks; nextWindowToPaint finds marked windows for the message queue,
// and updateNow paints them at once. BeginPaint clears the marks and returns a DC clipped to the
// old update region, and ReleaseDC turns the DC's visible region into damage for the host. Window
// procedures may destroy windows, so code that still needs one afterwards looks it up again by
// handle.
struct WindowDC {
  HWND hwnd = nullptr;
  HWND top = nullptr;
  QRegion visible;  // surface coordinates
  POINT origin{};   // surface position of logical (0, 0)
  bool screen = false;
};

std::unordered_map<HDC, WindowDC>& windowDCs() {
  // Lives as long as the process, so DCs released at exit find it.
  static auto* dcs = new std::unordered_map<HDC, WindowDC>;
  return *dcs;
}

// In client coordinates, so it starts at 0, 0; an inverted client rectangle counts as empty.
QRect clientArea(const WindowObject* w) {
  return QRect(0, 0, std::max(0, w->client.right - w->client.left),
               std::max(0, w->client.bottom - w->client.top));
}

// True when anything lies outside the client area, so a window with only a scroll bar counts as
// framed.
bool hasFrame(const WindowObject* w) {
  return w->client.left != 0 || w->client.top != 0 || w->client.right != w->width() ||
         w->client.bottom != w->height();
}

// The area a sibling covers, in its parent's client coordinates.
QRegion coverage(const WindowObject* w) {
  return windowShape(w).translated(w->rect.left, w->rect.top);
}

QRegion siblingsAbove(const WindowObject* w) {
  QRegion covered;
  if (!w->parent) return covered;
  const QRect mine = toQRect(w->rect);
  for (const WindowObject* s : w->parent->children) {
    // Children are kept topmost first, so the siblings before this window are the ones above it.
    if (s == w) break;
    if (!s->visibleFlag() || !toQRect(s->rect).intersects(mine)) continue;
    covered += coverage(s);
  }
  return covered;
}

// Drawing into a window locked by LockWindowUpdate, or into its children,
// goes nowhere until it is unlocked.
bool insideLockedWindow(const WindowObject* w) {
  WindowObject* locked = fromHandle(wm().updateLocked);
  for (; locked && w; w = w->parent)
    if (w == locked) return true;
  return false;
}

HDC createWindowDC(WindowObject* w, bool wholeWindow, bool clipChildren, bool clipSiblings,
                   const QRegion* limitSurface) {
  WindowObject* top = topLevelOf(w);
  if (!top) return nullptr;
  Surface* surface = surfaceFor(top);
  if (!surface) return nullptr;
  QRegion visible;
  // A hidden or locked window still gets a DC, but with an empty visible region, so its drawing
  // has no effect and callers need no special case.
  if (isShown(w) && !insideLockedWindow(w))
    visible = visibleRegion(w, wholeWindow, clipChildren, clipSiblings);
  if (limitSurface) visible &= *limitSurface;
  const POINT origin = wholeWindow ? windowOriginInSurface(w) : clientOriginInSurface(w);
  HRGN region = handleFromRegion(visible);
  HDC dc = GdiCreateSurfaceDC(surface->bitmap, origin, region);
  // Deleted before the result is checked, so a failed creation leaves no region behind.
  DeleteObject(region);
  if (!dc) return nullptr;
  // ReleaseDC, WindowFromDC and windowDCInfo know a DC only through this entry.
  windowDCs()[dc] = WindowDC{w->handle, top->handle, visible, origin, false};
  return dc;
}

void paintWindowNow(WindowObject* w) {
  if (!w->needsPaint() || !isShown(w)) return;
  HWND hwnd = w->handle;
  sendPendingNonClientPaint(w);
  if (!(w = fromHandle(hwnd))) return;
  // Checked afresh because the WM_NCPAINT handler may have validated the window. One that had only
  // its frame pending gets no WM_PAINT.
  if (!w->update.isEmpty() || w->internalPaint) callProc(w, WM_PAINT, 0, 0);
}

void updateNow(HWND hwnd, bool children) {
  WindowObject* w = fromHandle(hwnd);
  if (!w) return;
  // A parent paints before its children, so a parent that does not clip them is painted over by
  // them and not the reverse.
  paintWindowNow(w);
  if (!children || !(w = fromHandle(hwnd))) return;
  // Handles are copied because painting may add, remove or destroy children during the walk.
  std::vector<HWND> kids;
  for (WindowObject* c : w->children) kids.push_back(c->handle);
  for (HWND c : kids) updateNow(c, true);
}

// Walks like updateNow but sends only the frame and background messages; update regions stay, so
// WM_PAINT still follows.
void eraseNow(HWND hwnd, bool children) {
  WindowObject* w = fromHandle(hwnd);
  if (!w) return;
  sendPendingNonClientPaint(w);
  if ((w = fromHandle(hwnd))) sendPendingErase(w);
  if (!children || !(w = fromHandle(hwnd))) return;
  std::vector<HWND> kids;
  for (WindowObject* c : w->children) kids.push_back(c->handle);
  for (HWND c : kids) eraseNow(c, true);
}

bool childrenIncluded(const WindowObject* w, UINT flags) {
  // An explicit flag decides first; without one, a parent with WS_CLIPCHILDREN leaves its children
  // alone, since it does not draw over them.
  if (flags & RDW_ALLCHILDREN) return true;
  if (flags & RDW_NOCHILDREN) return false;
  return !(w->style & WS_CLIPCHILDREN);
}

void redrawChildren(WindowObject* w, const QRegion* clientRegion, UINT flags) {
  for (WindowObject* c : w->children) {
    if (!c->visibleFlag() || c->messageOnly) continue;
    QRegion inWindow = windowShape(c);
    if (clientRegion) {
      if (!clientRegion->boundingRect().intersects(toQRect(c->rect))) continue;
      // From the parent's client coordinates to the child's window coordinates, and below to its
      // client coordinates: with the child at left 50 and its client at 2, parent x 60 to 100
      // becomes 10 to 50 and then 8 to 48.
      inWindow &= clientRegion->translated(-c->rect.left, -c->rect.top);
      if (inWindow.isEmpty()) continue;
    }
    const QRegion inClient = inWindow.translated(-c->client.left, -c->client.top) & clientArea(c);
    // The region passed on is cut to the child's client area, so redraw could not tell that the
    // frame was touched. The frame is therefore judged here and the flag removed.
    UINT childFlags = flags & ~RDW_FRAME;
    if ((flags & RDW_INVALIDATE) && hasFrame(c) &&
        !(inWindow - inClient.translated(c->client.left, c->client.top)).isEmpty()) {
      c->framePending = true;
      markPaintPending();
    }
    // Always a real pointer: an empty region means nothing is affected, whereas null would mean
    // the whole client area.
    redraw(c, &inClient, childFlags);
  }
}

}  // namespace

namespace kxwm {

// The surface owns its bitmap; bits points into it and is invalid once it is deleted.
Surface::~Surface() {
  if (bitmap) DeleteObject(bitmap);
}

QRegion visibleRegion(const WindowObject* w, bool wholeWindow, bool clipChildren,
                      bool clipSiblings) {
  // Built in window coordinates and later moved to surface coordinates, in which the ancestors are
  // applied.
  QRegion visible = windowShape(w);
  if (!wholeWindow) visible &= clientArea(w).translated(w->client.left, w->client.top);
  if (clipChildren) {
    // Children show only inside the client area: a child that reaches past
    // it must not hide the frame or the scroll bars.
    // Only children over what is visible of the client area take part: a
    // scrolled window's children far outside it cost nothing.
    const QRect reach =
        clientArea(w) & visible.boundingRect().translated(-w->client.left, -w->client.top);
    QRegion kids;
    for (const WindowObject* c : w->children)
      if (c->visibleFlag() && !c->messageOnly && toQRect(c->rect).intersects(reach))
        kids += coverage(c).translated(w->client.left, w->client.top);
    visible -= kids & clientArea(w).translated(w->client.left, w->client.top);
  }
  const POINT windowOrigin = windowOriginInSurface(w);
  visible.translate(windowOrigin.x, windowOrigin.y);
  // A top-level window has a surface of its own, so no sibling or ancestor can cover it there.
  if (isTopLevel(w)) return visible;
  if (clipSiblings) {
    const POINT po = clientOriginInSurface(w->parent);
    visible -= siblingsAbove(w).translated(po.x, po.y);
  }
  // Each ancestor up to the top-level window cuts the region to its client area and window region.
  // One with WS_CLIPSIBLINGS also removes what its higher siblings cover, as they hide its
  // descendants too.
  for (const WindowObject* a = w->parent; a; a = a->parent) {
    const POINT ao = windowOriginInSurface(a);
    visible &= clientArea(a).translated(a->client.left + ao.x, a->client.top + ao.y);
    if (a->hasWindowRgn) visible &= a->windowRgn.translated(ao.x, ao.y);
    if (isTopLevel(a)) break;
    if (a->style & WS_CLIPSIBLINGS) {
      const POINT po = clientOriginInSurface(a->parent);
      visible -= siblingsAbove(a).translated(po.x, po.y);
    }
  }
  return visible;
}

Surface* surfaceFor(WindowObject* w) {
  WindowObject* top = topLevelOf(w);
  if (!top) return nullptr;
  if (!top->surface) {
    top->surface = std::make_unique<Surface>();
    resizeSurface(top);
  }
  return top->surface.get();
}

void resizeSurface(WindowObject* top) {
  if (!top->surface) return;  // made when first needed
  Surface& s = *top->surface;
  // A bitmap needs at least one pixel each way, so an empty window gets a side of 1.
  const int width = std::max(1, top->width());
  const int height = std::max(1, top->height());
  if (s.bitmap && s.width == width && s.height == height) return;
  BITMAPINFO info;
  info.bmiHeader.biWidth = width;
  // A negative height makes the bitmap top-down, so row y starts at y * width, as the copy below
  // expects.
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  // On failure the old bitmap, if there is one, stays in use with its old size.
  if (!bitmap || !bits) return;
  auto* pixels = static_cast<std::uint32_t*>(bits);
  const std::uint32_t face = GetSysColor(COLOR_BTNFACE);
  // GetSysColor keeps red in the low byte, while the bitmap's pixels keep blue there, so the two
  // are swapped: 0x112233 becomes 0x332211.
  const std::uint32_t bgrx = ((face & 0xFF) << 16) | (face & 0xFF00) | ((face >> 16) & 0xFF);
  // Filled before the copy, so the part a larger window gains shows the button face until it is
  // painted.
  std::fill(pixels, pixels + static_cast<std::size_t>(width) * height, bgrx);
  if (s.bitmap) {
    // Only the overlap of old and new size is copied, row by row because the widths may differ.
    // Rows of 32-bit pixels have no padding, so a row is four bytes times the width.
    const int w = std::min(width, s.width);
    for (int y = 0; y < std::min(height, s.height); ++y)
      std::memcpy(pixels + static_cast<std::size_t>(y) * width,
                  s.bits + static_cast<std::size_t>(y) * s.width, static_cast<std::size_t>(w) * 4);
    DeleteObject(s.bitmap);
  }
  s.bitmap = bitmap;
  s.bits = pixels;
  s.width = width;
  s.height = height;
  // The bitmap is new, so all of it counts as damage, the copied part included.
  s.damage = QRegion(0, 0, width, height);
  if (host()) host()->SurfaceDamaged(top->handle);
}

void addDamage(WindowObject* top, const QRegion& region) {
  if (!top || !top->surface || region.isEmpty()) return;
  // Cut to the bitmap, since a DC's visible region may be older than the last resize.
  top->surface->damage += region & QRect(0, 0, top->surface->width, top->surface->height);
  if (host()) host()->SurfaceDamaged(top->handle);
}

// Applies the RedrawWindow flags to one window and then to its children. The region is in client
// coordinates and null means everything. Validation comes after invalidation, so if both are given
// the validated area ends up clean.
void redraw(WindowObject* w, const QRegion* clientRegion, UINT flags) {
  if (!w->visibleFlag() || w->messageOnly) return;
  const QRect area = clientArea(w);
  if (flags & RDW_INVALIDATE) {
    QRegion add = clientRegion ? (*clientRegion & area) : QRegion(area);
    if (!add.isEmpty()) {
      w->update += add;
      markPaintPending();
      // Set only when something was added, and not cleared by a later invalidation without
      // RDW_ERASE, so an earlier request to erase survives.
      if (flags & RDW_ERASE) w->erasePending = true;
    }
    if ((flags & RDW_FRAME) && hasFrame(w)) {
      // A region that stays within the client area does not touch the frame; one that reaches
      // beyond it, or no region at all, does.
      if (!clientRegion || !(*clientRegion - area).isEmpty()) {
        w->framePending = true;
        markPaintPending();
      }
    }
  }
  if (flags & RDW_INTERNALPAINT) {
    w->internalPaint = true;
    markPaintPending();
  }
  if (flags & RDW_VALIDATE) {
    if (clientRegion) w->update -= *clientRegion;
    else w->update = QRegion();
    // The erase belongs to the update region, so it goes once nothing of that region is left.
    if (w->update.isEmpty()) w->erasePending = false;
    // Validating a mere part does not settle the frame, so without RDW_NOFRAME this needs
    // RDW_FRAME and no region.
    if ((flags & RDW_NOFRAME) || ((flags & RDW_FRAME) && !clientRegion)) w->framePending = false;
  }
  if (flags & RDW_NOINTERNALPAINT) w->internalPaint = false;
  if (flags & RDW_NOERASE) w->erasePending = false;
  if (childrenIncluded(w, flags)) redrawChildren(w, clientRegion, flags);
}

void invalidateWindowArea(WindowObject* w) {
  if (!isShown(w)) return;
  redraw(w, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

void invalidateParentArea(WindowObject* w, const QRegion& parentRegion) {
  WindowObject* p = w->parent;
  if (!p || p == desktopWindow() || !isShown(p) || parentRegion.isEmpty()) return;
  // The region is in the parent's client coordinates. RDW_FRAME is absent, so the parent's own
  // frame is not painted again.
  redraw(p, &parentRegion, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

namespace {

WindowObject* findPaint(WindowObject* w, bool inside, const WindowObject* filter) {
  if (!w->visibleFlag() || w->messageOnly) return nullptr;
  // Becomes true at the filter window and stays so below it, so its descendants qualify while
  // other windows are only searched through.
  inside = inside || w == filter;
  // A window comes before its children, which gives the queue the same parent-first order as
  // updateNow.
  if (inside && w->needsPaint()) return w;
  for (WindowObject* c : w->children)
    if (WindowObject* found = findPaint(c, inside, filter)) return found;
  return nullptr;
}

}  // namespace

WindowObject* nextWindowToPaint(HWND filter) {
  if (!wm().paintMaybePending) return nullptr;
  WindowObject* f = filter ? fromHandle(filter) : nullptr;
  if (filter && !f) return nullptr;
  for (WindowObject* t : desktopWindow()->children)
    if (WindowObject* found = findPaint(t, f == nullptr, f)) return found;
  // The flag only hints that something may need paint. A search limited to one window proves
  // nothing about the rest, so only an unfiltered miss clears it.
  if (!filter) wm().paintMaybePending = false;
  return nullptr;
}

void sendPendingNonClientPaint(WindowObject* w) {
  if (!w->framePending) return;
  // Cleared before the call, so a handler that invalidates the frame again leaves a new mark that
  // is not lost. The wParam of 1 stands for the whole window.
  w->framePending = false;
  if (hasFrame(w) && isShown(w)) callProc(w, WM_NCPAINT, 1, 0);
}

void sendPendingErase(WindowObject* w) {
  if (!w->erasePending) return;
  w->erasePending = false;
  if (!isShown(w)) return;
  HWND hwnd = w->handle;
  // Erasing is limited to the update region, which is not cleared here, so the WM_PAINT to come
  // still covers it.
  QRegion limit = w->update.translated(clientOriginInSurface(w).x, clientOriginInSurface(w).y);
  HDC dc = createWindowDC(w, false, (w->style & WS_CLIPCHILDREN) != 0,
                          (w->style & WS_CLIPSIBLINGS) != 0, &limit);
  if (!dc) return;
  callProc(w, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
  ReleaseDC(hwnd, dc);
}

void forgetWindowDCs(WindowObject* w) {
  auto& dcs = windowDCs();
  for (auto it = dcs.begin(); it != dcs.end();) {
    // DCs of child windows match through the top-level window, because they draw into its bitmap.
    if (it->second.hwnd == w->handle || it->second.top == w->handle) {
      DeleteDC(it->first);
      it = dcs.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace kxwm

// ------------------------------------------------------------------ public

BOOL RedrawWindow(HWND hwnd, const RECT* updateRect, HRGN updateRegion, UINT flags) {
  if (!hwnd) {
    std::vector<HWND> tops;
    for (WindowObject* t : desktopWindow()->children) tops.push_back(t->handle);
    // Without a window the rectangle and region are dropped and each top-level window is treated
    // whole.
    for (HWND t : tops) RedrawWindow(t, nullptr, nullptr, flags);
    return TRUE;
  }
  WindowObject* w = fromHandle(hwnd);
  if (!w) return FALSE;
  QRegion region;
  const QRegion* regionPtr = nullptr;
  // The region wins when both are given.
  if (updateRegion) {
    region = regionFromHandle(updateRegion);
    regionPtr = &region;
  } else if (updateRect) {
    region = QRegion(toQRect(*updateRect));
    regionPtr = &region;
  }
  // A hidden window records nothing, yet the call still succeeds.
  if (isShown(w)) redraw(w, regionPtr, flags);
  // Worked out before the calls below, which may destroy the window.
  const bool children = !(flags & RDW_NOCHILDREN) &&
                        ((flags & RDW_ALLCHILDREN) || !(w->style & WS_CLIPCHILDREN));
  if (flags & RDW_UPDATENOW)
    updateNow(hwnd, children);
  else if (flags & RDW_ERASENOW)
    eraseNow(hwnd, children);
  return TRUE;
}

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
  return RedrawWindow(hwnd, rect, nullptr, RDW_INVALIDATE | (erase ? RDW_ERASE : 0));
}

BOOL InvalidateRgn(HWND hwnd, HRGN region, BOOL erase) {
  if (!region) return InvalidateRect(hwnd, nullptr, erase);
  return RedrawWindow(hwnd, nullptr, region, RDW_INVALIDATE | (erase ? RDW_ERASE : 0));
}

// As InvalidateRect, validating takes in the children under the area when
// the window lacks WS_CLIPCHILDREN: a child that had its parent paint under
// it with the style removed validates there and paints no second time.
BOOL ValidateRect(HWND hwnd, const RECT* rect) { return RedrawWindow(hwnd, rect, nullptr, RDW_VALIDATE); }

BOOL ValidateRgn(HWND hwnd, HRGN region) {
  if (!region) return ValidateRect(hwnd, nullptr);
  return RedrawWindow(hwnd, nullptr, region, RDW_VALIDATE);
}

BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase) {
  WindowObject* w = fromHandle(hwnd);
  if (!w) return FALSE;
  if (erase) {
    eraseNow(hwnd, false);
    if (!(w = fromHandle(hwnd))) return FALSE;
  }
  // Cut to the present client area, since the window may have shrunk after it was invalidated.
  const QRegion update = w->update & clientArea(w);
  if (rect) *rect = toRect(update.boundingRect());
  return update.isEmpty() ? FALSE : TRUE;
}

int GetUpdateRgn(HWND hwnd, HRGN region, BOOL erase) {
  WindowObject* w = fromHandle(hwnd);
  if (!w || !region) return ERROR;
  if (erase) {
    eraseNow(hwnd, false);
    if (!(w = fromHandle(hwnd))) return ERROR;
  }
  const QRegion update = w->update & clientArea(w);
  copyRegionToHandle(update, region);
  return regionKind(update);
}

BOOL UpdateWindow(HWND hwnd) {
  if (!fromHandle(hwnd)) return FALSE;
  // Children are always included here, even under WS_CLIPCHILDREN.
  updateNow(hwnd, true);
  return TRUE;
}

BOOL LockWindowUpdate(HWND hwnd) {
  WindowManager& state = wm();
  WindowObject* locked = fromHandle(state.updateLocked);
  if (hwnd) {
    // One window can be locked at a time; locking the same one again succeeds, and a lock whose
    // window was destroyed no longer blocks.
    if (!fromHandle(hwnd) || (locked && state.updateLocked != hwnd)) return FALSE;
    state.updateLocked = hwnd;
    return TRUE;
  }
  state.updateLocked = nullptr;
  // What was drawn meanwhile went nowhere: paint it all again.
  if (locked) redraw(locked, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
  return TRUE;
}

HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT paint) {
  WindowObject* w = fromHandle(hwnd);
  if (!w || !paint) return nullptr;
  sendPendingNonClientPaint(w);
  if (!(w = fromHandle(hwnd))) return nullptr;
  const QRegion update = w->update & clientArea(w);
  const bool erase = w->erasePending;
  // The marks are cleared before WM_ERASEBKGND and the caller's drawing, so an invalidation made
  // during painting starts a new update region and brings another WM_PAINT.
  w->update = QRegion();
  w->erasePending = false;
  w->internalPaint = false;
  const POINT origin = clientOriginInSurface(w);
  // The DC is clipped in surface coordinates, while rcPaint below is in client coordinates.
  const QRegion limit = update.translated(origin.x, origin.y);
  HDC dc = createWindowDC(w, false, (w->style & WS_CLIPCHILDREN) != 0,
                          (w->style & WS_CLIPSIBLINGS) != 0, &limit);
  *paint = PAINTSTRUCT{};
  paint->hdc = dc;
  paint->rcPaint = toRect(update.boundingRect());
  if (dc && erase) {
    // A nonzero answer means the background was erased, so fErase is TRUE only when the caller
    // still has to do it.
    paint->fErase = callProc(w, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) ? FALSE : TRUE;
  }
  return dc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint) {
  if (!paint || !paint->hdc) return FALSE;
  // Validation already happened in BeginPaint, so all that is left is to release the DC and report
  // its damage.
  ReleaseDC(hwnd, paint->hdc);
  return TRUE;
}

HDC GetDCEx(HWND hwnd, HRGN clip, DWORD flags) {
  if (!hwnd) {
    HDC dc = CreateCompatibleDC(nullptr);
    // A DC without a window is a memory DC tied to no surface; the last field tells ReleaseDC to
    // report no damage.
    if (dc) windowDCs()[dc] = WindowDC{nullptr, nullptr, QRegion(), POINT{}, true};
    return dc;
  }
  WindowObject* w = fromHandle(hwnd);
  if (!w || w == desktopWindow()) return nullptr;
  const bool whole = (flags & DCX_WINDOW) != 0;
  // The flags can add clipping but not remove what the window's style asks for.
  const bool clipChildren = (flags & DCX_CLIPCHILDREN) || (w->style & WS_CLIPCHILDREN);
  const bool clipSiblings = (flags & DCX_CLIPSIBLINGS) || (w->style & WS_CLIPSIBLINGS);
  // Only a real region with one of the two flags is used, and it then belongs to this call, which
  // deletes it; the caller must not use it again.
  const bool ownsClip = clip && clip != reinterpret_cast<HRGN>(1) &&
                        (flags & (DCX_INTERSECTRGN | DCX_EXCLUDERGN));
  std::optional<QRegion> limit;
  const POINT surfaceOnScreen = windowOriginOnScreen(topLevelOf(w));
  if (ownsClip) {
    // The region comes in screen coordinates: with the top-level window at 200, 100, a point at
    // 250, 130 becomes 50, 30 on the surface.
    QRegion screenClip = regionFromHandle(clip).translated(-surfaceOnScreen.x, -surfaceOnScreen.y);
    if (flags & DCX_INTERSECTRGN) {
      limit = screenClip;
    } else {
      // Exclusion is expressed as a limit: a square of 1048576 pixels a side, larger than usual
      // surfaces, minus the region.
      limit = QRegion(0, 0, 1 << 20, 1 << 20) - screenClip;
    }
    DeleteObject(clip);
  }
  if (flags & DCX_INTERSECTUPDATE) {
    const POINT o = clientOriginInSurface(w);
    QRegion update = w->update.translated(o.x, o.y);
    limit = limit ? (*limit & update) : update;
  }
  HDC dc = createWindowDC(w, whole, clipChildren, clipSiblings, limit ? &*limit : nullptr);
  // Validates only when the DC was limited to the update region and was really created, so a
  // failure loses no pending paint.
  if (dc && (flags & DCX_VALIDATE) && (flags & DCX_INTERSECTUPDATE)) w->update = QRegion();
  return dc;
}

HDC GetDC(HWND hwnd) { return GetDCEx(hwnd, nullptr, 0); }
HDC GetWindowDC(HWND hwnd) { return GetDCEx(hwnd, nullptr, DCX_WINDOW); }

int ReleaseDC(HWND, HDC dc) {
  auto& dcs = windowDCs();
  auto it = dcs.find(dc);
  // An unknown DC is refused and not deleted, so releasing one twice does nothing the second time.
  if (it == dcs.end()) return 0;
  WindowDC info = it->second;
  dcs.erase(it);
  // The whole visible region counts as damage, whether or not anything was drawn. If the top-level
  // window is gone, the lookup gives null and addDamage ignores it.
  if (!info.screen) addDamage(fromHandle(info.top), info.visible);
  DeleteDC(dc);
  return 1;
}

HWND WindowFromDC(HDC dc) {
  auto& dcs = windowDCs();
  auto it = dcs.find(dc);
  // Null stands both for an unknown DC and for one made without a window.
  return it == dcs.end() ? nullptr : it->second.hwnd;
}

namespace kxwm {

// For ScrollDC: the window, origin and visible region behind a window DC.
bool windowDCInfo(HDC dc, HWND* hwnd, POINT* origin, QRegion* visible) {
  auto& dcs = windowDCs();
  auto it = dcs.find(dc);
  // On failure the three outputs are left untouched, so callers must test the result first.
  if (it == dcs.end() || it->second.screen) return false;
  *hwnd = it->second.hwnd;
  *origin = it->second.origin;
  *visible = it->second.visible;
  return true;
}

}  // namespace kxwm
