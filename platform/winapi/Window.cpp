// Creating and destroying windows, the window tree, window longs, text and
// window regions.
#include "winapi/WindowManagerInternal.h"
#include "winapi/InputInternal.h"

#include <algorithm>
#include <cstring>

using namespace kxwm;

namespace {

constexpr int kDefaultX = 100;
constexpr int kDefaultY = 100;
constexpr int kDefaultWidth = 640;
constexpr int kDefaultHeight = 480;

bool isTopMost(const WindowObject* w) { return (w->exStyle & WS_EX_TOPMOST) != 0; }

// New top-level windows go above all others of their kind; topmost ones
// stay above ordinary ones.
void linkWindow(WindowObject* w) {
  auto& siblings = w->parent->children;
  if (!isTopLevel(w)) {
    siblings.push_back(w);
    return;
  }
  // The list runs from front to back. With topmost T1 and T2 before ordinary A, a new ordinary B
  // gives T1, T2, B, A, while a new topmost window goes before T1.
  auto pos = siblings.begin();
  if (!isTopMost(w))
    while (pos != siblings.end() && isTopMost(*pos)) ++pos;
  siblings.insert(pos, w);
}

// Leaves w->parent as it was; SetParent sets the new parent right after this call.
void unlinkWindow(WindowObject* w) {
  if (!w->parent) return;
  auto& siblings = w->parent->children;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), w), siblings.end());
}

// x decides for the whole position and cx for the whole size: CW_USEDEFAULT there replaces y or cy
// too, whatever they hold. Children get zeros instead of the top-level defaults. Negative sizes
// end as 0.
void resolveDefaultBounds(bool topLevel, int& x, int& y, int& cx, int& cy) {
  if (x == CW_USEDEFAULT) {
    x = topLevel ? kDefaultX : 0;
    y = topLevel ? kDefaultY : 0;
  }
  if (cx == CW_USEDEFAULT) {
    cx = topLevel ? kDefaultWidth : 0;
    cy = topLevel ? kDefaultHeight : 0;
  }
  cx = std::max(0, cx);
  cy = std::max(0, cy);
}

// Takes the window out of the tree and the handle map. The object moves to the graveyard instead
// of being freed, because callers further up the stack may still hold raw pointers to it.
void releaseWindowObject(WindowObject* w) {
  WindowManager& state = wm();
  // CreateWindowEx does not announce message-only windows to the host, so their end is not
  // reported either.
  bool top = isTopLevel(w) && !w->messageOnly;
  forgetWindowDCs(w);
  unlinkWindow(w);
  if (w->windowRgnHandle) DeleteObject(w->windowRgnHandle);
  w->windowRgnHandle = nullptr;
  if (w->cls) --w->cls->windows;
  w->surface.reset();
  w->destroyed = true;
  auto it = state.windows.find(w->handle);
  if (it != state.windows.end()) {
    state.graveyard.push_back(std::move(it->second));
    state.windows.erase(it);
  }
  if (top && host()) host()->WindowDestroyed(w->handle);
}

// Marks the whole subtree before the first WM_DESTROY, so that a handler calling DestroyWindow on
// a window in it gets FALSE instead of starting a second teardown.
void markDestroying(WindowObject* w) {
  w->destroying = true;
  for (WindowObject* c : w->children) markDestroying(c);
}

// WM_DESTROY goes to a window before its children.
void sendDestroy(HWND hwnd) {
  WindowObject* w = fromHandle(hwnd);
  if (!w) return;
  windowGoingAway(w);
  callProc(w, WM_DESTROY, 0, 0);
  // The window procedure may have destroyed the window, so the pointer is looked up again. The
  // children are copied as handles for the same reason: their own handlers can change the list
  // during the loop.
  w = fromHandle(hwnd);
  if (!w) return;
  std::vector<HWND> children;
  for (WindowObject* c : w->children) children.push_back(c->handle);
  for (HWND c : children) sendDestroy(c);
}

// WM_NCDESTROY goes to the children first; then the object is released.
void finishDestroy(HWND hwnd) {
  // Works from the leaves up, so a parent object is still there when its children unlink
  // themselves from it.
  WindowObject* w = fromHandle(hwnd);
  if (!w) return;
  std::vector<HWND> children;
  for (WindowObject* c : w->children) children.push_back(c->handle);
  for (HWND c : children) finishDestroy(c);
  w = fromHandle(hwnd);
  if (!w) return;
  callProc(w, WM_NCDESTROY, 0, 0);
  w = fromHandle(hwnd);
  if (w) releaseWindowObject(w);
}

// Tells the parent of a child window about its creation or destruction, with the event in the low
// word of wParam and the low 16 bits of the child's id in the high word. The parent's handler may
// destroy the child, so callers look their window up again afterwards.
void notifyParent(WindowObject* w, WORD event) {
  if (!(w->style & WS_CHILD) || (w->exStyle & WS_EX_NOPARENTNOTIFY) || !w->parent ||
      w->parent == desktopWindow())
    return;
  callProc(w->parent, WM_PARENTNOTIFY, MAKEWPARAM(event, static_cast<WORD>(w->id)),
           reinterpret_cast<LPARAM>(w->handle));
}

// Registers the object in the handle map and links it into the tree before any message is sent, so
// that handlers can already use the handle. The map owns the object; the returned pointer is only
// borrowed.
WindowObject* createObject(WindowClassInfo* cls, WindowObject* parent, HWND owner, DWORD style,
                           DWORD exStyle, const RECT& rect, HMENU menu, HINSTANCE instance) {
  WindowManager& state = wm();
  auto object = std::make_unique<WindowObject>();
  WindowObject* w = object.get();
  w->handle = reinterpret_cast<HWND>(state.nextHandle);
  state.nextHandle += 4;
  w->cls = cls;
  w->proc = cls->proc;
  w->style = style;
  w->exStyle = exStyle;
  w->parent = parent;
  w->owner = owner;
  w->rect = rect;
  // A provisional client area covering the whole window, until CreateWindowEx computes the real
  // one after WM_NCCREATE.
  w->client = {0, 0, rect.right - rect.left, rect.bottom - rect.top};
  w->instance = instance;
  // For a child window the menu argument carries the control id, which GetDlgItem later searches
  // for.
  if (style & WS_CHILD) w->id = reinterpret_cast<LONG_PTR>(menu);
  w->extra.assign(static_cast<std::size_t>(cls->wndExtra), 0);
  ++cls->windows;
  state.windows.emplace(w->handle, std::move(object));
  linkWindow(w);
  return w;
}

}  // namespace

// Creates the object, then sends WM_NCCREATE, WM_CREATE, WM_SIZE and WM_MOVE, notifies the parent
// and finally shows the window. Each of these steps can run code that destroys the window, so w is
// fetched again from hwnd before further use, and the result is nullptr once the window is gone.
HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x,
                    int y, int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                    LPVOID param) {
  WindowClassInfo* cls = findClass(className);
  if (!cls) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  WindowObject* parentObject = desktopWindow();
  HWND owner = nullptr;
  bool messageOnly = false;
  if (parent == HWND_MESSAGE) {
    // A message-only window still hangs under the desktop in the tree; the flag is what keeps it
    // out of EnumWindows and away from the host.
    messageOnly = true;
    style &= ~WS_CHILD;
  } else if (style & WS_CHILD) {
    parentObject = fromHandle(parent);
    if (!parentObject) {
      SetLastError(ERROR_INVALID_HANDLE);
      return nullptr;
    }
  } else if (parent) {
    WindowObject* ownerObject = fromHandle(parent);
    if (!ownerObject) {
      SetLastError(ERROR_INVALID_HANDLE);
      return nullptr;
    }
    // An owner is raised to its top-level window: passing a button inside a dialog makes the
    // dialog the owner.
    WindowObject* root = topLevelOf(ownerObject);
    owner = root ? root->handle : nullptr;
  }
  bool topLevel = parentObject == desktopWindow();
  if (topLevel) style |= WS_CLIPSIBLINGS;
  resolveDefaultBounds(topLevel, x, y, width, height);
  // WS_VISIBLE is held back until the creation messages are done, so the window is not shown half
  // set up; ShowWindow at the end does the showing.
  const bool showAfterCreate = (style & WS_VISIBLE) != 0;
  style &= ~WS_VISIBLE;

  WindowObject* w = createObject(cls, parentObject, owner, style, exStyle,
                                 RECT{x, y, x + width, y + height}, menu, instance);
  w->messageOnly = messageOnly;
  HWND hwnd = w->handle;

  CREATESTRUCT cs;
  cs.lpCreateParams = param;
  cs.hInstance = instance;
  cs.hMenu = menu;
  cs.hwndParent = parent;
  cs.cx = width;
  cs.cy = height;
  cs.x = x;
  cs.y = y;
  cs.style = static_cast<LONG>(style);
  cs.lpszName = windowName;
  cs.lpszClass = className;
  cs.dwExStyle = exStyle;

  if (topLevel && !messageOnly) {
    MINMAXINFO limits;
    GetWindowSizeLimits(hwnd, &limits);  // as Windows asks before WM_NCCREATE
    if (!(w = fromHandle(hwnd))) return nullptr;
  }
  // A refusal here skips WM_DESTROY: only WM_NCDESTROY is sent before the object is released.
  if (!callProc(w, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
    if (fromHandle(hwnd)) finishDestroy(hwnd);
    collectGarbage();
    return nullptr;
  }
  if (!(w = fromHandle(hwnd))) return nullptr;
  computeClientRect(w, w->rect, true, nullptr, nullptr, nullptr);
  if (topLevel && !messageOnly && host()) host()->WindowCreated(hwnd);
  // From here on a failure takes the full DestroyWindow path, which also tells the host that the
  // window it was just given is gone.
  if (callProc(w, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    DestroyWindow(hwnd);
    return nullptr;
  }
  if (!(w = fromHandle(hwnd))) return nullptr;
  callProc(w, WM_SIZE, SIZE_RESTORED,
           MAKELPARAM(static_cast<WORD>(w->client.right - w->client.left),
                      static_cast<WORD>(w->client.bottom - w->client.top)));
  if (!(w = fromHandle(hwnd))) return nullptr;
  // The client rectangle is relative to the window, so its origin is added to the window's: a
  // window at 100 with client.left 4 reports 104.
  callProc(w, WM_MOVE, 0,
           MAKELPARAM(static_cast<WORD>(w->rect.left + w->client.left),
                      static_cast<WORD>(w->rect.top + w->client.top)));
  if (!(w = fromHandle(hwnd))) return nullptr;
  notifyParent(w, static_cast<WORD>(WM_CREATE));
  if (showAfterCreate && fromHandle(hwnd)) ShowWindow(hwnd, SW_SHOW);
  collectGarbage();
  return fromHandle(hwnd) ? hwnd : nullptr;
}

// Destroys the owned windows first, then hides the window, notifies the parent, and walks the
// subtree twice, for WM_DESTROY and then for WM_NCDESTROY. If a handler gets rid of the window in
// between, the result is still TRUE, as the window is gone.
BOOL DestroyWindow(HWND hwnd) {
  WindowObject* w = fromHandle(hwnd);
  if (!w || w == desktopWindow() || w->destroying) return FALSE;
  WindowManager& state = wm();

  // Collected first, because each nested DestroyWindow removes entries from the desktop's child
  // list.
  std::vector<HWND> owned;
  for (WindowObject* t : desktopWindow()->children)
    if (t->owner == hwnd) owned.push_back(t->handle);
  for (HWND o : owned) DestroyWindow(o);
  if (!(w = fromHandle(hwnd))) return TRUE;

  // Read now, because the object is released before the owner is needed for activation.
  HWND owner = w->owner;
  const bool wasActive = state.active == hwnd;
  if (w->visibleFlag())
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                 SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  if (!(w = fromHandle(hwnd))) return TRUE;
  notifyParent(w, static_cast<WORD>(WM_DESTROY));
  if (!(w = fromHandle(hwnd))) return TRUE;
  markDestroying(w);
  sendDestroy(hwnd);
  finishDestroy(hwnd);
  pointerMayHaveChanged();
  // The second test catches a window that became active during its own teardown. Activation passes
  // to the owner only if that is shown.
  if (wasActive || state.active == hwnd) {
    state.active = nullptr;
    WindowObject* next = fromHandle(owner);
    if (next && isShown(next)) SetActiveWindow(owner);
  }
  collectGarbage();
  return TRUE;
}

BOOL IsWindow(HWND hwnd) { return fromHandle(hwnd) ? TRUE : FALSE; }

HWND GetDesktopWindow() { return desktopWindow()->handle; }

// Goes by the WS_CHILD style: a child yields its parent, any other window its owner, which may be
// nullptr.
HWND GetParent(HWND hwnd) {
  WindowObject* w = fromHandle(hwnd);
  if (!w || w == desktopWindow()) return nullptr;
  if (w->style & WS_CHILD) return w->parent ? w->parent->handle : nullptr;
  return w->owner;
}

HWND GetAncestor(HWND hwnd, UINT flags) {
  WindowObject* w = fromHandle(hwnd);
  if (!w || w == desktopWindow()) return nullptr;
  switch (flags) {
    // Unlike GetParent this ignores ownership, so a top-level window yields the desktop.
    case GA_PARENT: return w->parent ? w->parent->handle : nullptr;
    case GA_ROOT: return topLevelOf(w)->handle;
    // Climbs the owner chain from the top-level window: for a tool window owned by a dialog that a
    // frame owns, the result is the frame.
    case GA_ROOTOWNER: {
      WindowObject* root = topLevelOf(w);
      while (WindowObject* o = fromHandle(root->owner)) root = o;
      return root->handle;
    }
    default: return nullptr;
  }
}

// Moves a window in the tree and returns the previous parent. The style is not touched, so
// GetParent and IsChild keep judging the window by the WS_CHILD bit it already has.
HWND SetParent(HWND child, HWND newParent) {
  WindowObject* w = fromHandle(child);
  WindowObject* p = newParent ? fromHandle(newParent) : desktopWindow();
  if (!w || !p || w == desktopWindow()) return nullptr;
  for (WindowObject* a = p; a; a = a->parent)
    if (a == w) return nullptr;  // no window becomes its own descendant
  WindowObject* old = w->parent;
  if (old == p) return old->handle;
  const bool shown = isShown(w);
  const bool wasTop = isTopLevel(w);
  // Has to run before the window is unlinked, since w->rect is still in the old parent's
  // coordinates and the uncovered area belongs to that parent.
  if (shown) invalidateParentArea(w, windowShape(w).translated(w->rect.left, w->rect.top));
  // Only the host's side of the window ends here; the object and its handle live on. A window that
  // becomes top-level is announced to the host again below.
  if (wasTop && host()) host()->WindowDestroyed(child);
  unlinkWindow(w);
  w->surface.reset();
  w->parent = p;
  if (isTopLevel(w)) w->owner = nullptr;
  linkWindow(w);
  if (isTopLevel(w) && host()) {
    host()->WindowCreated(child);
    if (w->visibleFlag()) host()->WindowShown(child, true);
  }
  if (isShown(w)) invalidateWindowArea(w);
  return old->handle;
}

HWND GetWindow(HWND hwnd, UINT relation) {
  WindowObject* w = fromHandle(hwnd);
  if (!w) return nullptr;
  // The child and owner relations come before the parent check, so they also work for a window
  // without a parent.
  if (relation == GW_CHILD) return w->children.empty() ? nullptr : w->children.front()->handle;
  if (relation == GW_OWNER) return isTopLevel(w) ? w->owner : nullptr;
  if (!w->parent) return nullptr;
  const auto& siblings = w->parent->children;
  auto it = std::find(siblings.begin(), siblings.end(), w);
  if (it == siblings.end()) return nullptr;
  switch (relation) {
    case GW_HWNDFIRST: return siblings.front()->handle;
    case GW_HWNDLAST: return siblings.back()->handle;
    // Siblings are ordered from front to back, so the next window is the one just behind and the
    // previous one the one just in front.
    case GW_HWNDNEXT: return (it + 1) == siblings.end() ? nullptr : (*(it + 1))->handle;
    case GW_HWNDPREV: return it == siblings.begin() ? nullptr : (*(it - 1))->handle;
    case GW_ENABLEDPOPUP: return nullptr;
    default: return nullptr;
  }
}

HWND GetTopWindow(HWND hwnd) { return GetWindow(hwnd ? hwnd : GetDesktopWindow(), GW_CHILD); }
HWND GetNextWindow(HWND hwnd, UINT relation) { return GetWindow(hwnd, relation); }

BOOL IsChild(HWND parent, HWND hwnd) {
  WindowObject* p = fromHandle(parent);
  WindowObject* w = fromHandle(hwnd);
  if (!p || !w) return FALSE;
  // Steps up before comparing, so a window is not its own child. The climb stops at the first
  // window without WS_CHILD, so owned popups do not count as children of their owner.
  while (w && (w->style & WS_CHILD)) {
    w = w->parent;
    if (w == p) return TRUE;
  }
  return FALSE;
}

namespace {

// Lists each window before its own descendants, and siblings from front to back.
void collectDescendants(const WindowObject* w, std::vector<HWND>& out) {
  for (const WindowObject* c : w->children) {
    out.push_back(c->handle);
    collectDescendants(c, out);
  }
}

}  // namespace

BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam) {
  WindowObject* p = parent ? fromHandle(parent) : desktopWindow();
  if (!p || !proc) return FALSE;
  // The callback may create or destroy windows, so it runs over a copied list of handles and those
  // that have died meanwhile are skipped. Windows created during the enumeration are not visited.
  std::vector<HWND> handles;
  collectDescendants(p, handles);
  for (HWND h : handles)
    if (fromHandle(h) && !proc(h, lParam)) return FALSE;
  return TRUE;
}

BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam) {
  if (!proc) return FALSE;
  std::vector<HWND> handles;
  for (WindowObject* t : desktopWindow()->children)
    if (!t->messageOnly) handles.push_back(t->handle);
  for (HWND h : handles)
    if (fromHandle(h) && !proc(h, lParam)) return FALSE;
  return TRUE;
}

// A null argument matches anything. Only direct children of the desktop are searched, and the
// frontmost match wins; a class name that is not registered finds nothing.
HWND FindWindow(LPCSTR className, LPCSTR windowName) {
  WindowClassInfo* cls = className ? findClass(className) : nullptr;
  if (className && !cls) return nullptr;
  for (WindowObject* t : desktopWindow()->children) {
    if (cls && t->cls != cls) continue;
    if (windowName && t->text != windowName) continue;
    return t->handle;
  }
  return nullptr;
}

// ------------------------------------------------------------ window longs

namespace {

// Returns the old bits even if a handler destroys the window midway.
LONG_PTR changeStyle(WindowObject* w, int index, DWORD value) {
  HWND hwnd = w->handle;
  DWORD old = index == GWL_STYLE ? w->style : w->exStyle;
  STYLESTRUCT ss{old, value};
  // The handler gets a pointer to ss and may change styleNew, so the value stored below is read
  // from ss and not from the argument.
  callProc(w, WM_STYLECHANGING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&ss));
  if (!(w = fromHandle(hwnd))) return static_cast<LONG_PTR>(old);
  if (index == GWL_STYLE) {
    w->style = ss.styleNew;
    markPaintPending();  // WS_VISIBLE may have come back
  } else {
    // Topmost is changed through SetWindowPos only.
    w->exStyle = (ss.styleNew & ~WS_EX_TOPMOST) | (w->exStyle & WS_EX_TOPMOST);
  }
  ss.styleOld = old;
  // Reports what was really stored: a request to make an ordinary window topmost is dropped, and
  // WM_STYLECHANGED then shows the style without that bit.
  ss.styleNew = index == GWL_STYLE ? w->style : w->exStyle;
  callProc(w, WM_STYLECHANGED, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&ss));
  return static_cast<LONG_PTR>(old);
}

// The whole value has to fit: with 8 byte values and 16 extra bytes, index 8 passes and index 9
// does not. Testing for a negative index first keeps the cast from turning it into a huge offset.
bool extraInRange(const WindowObject* w, int index) {
  return index >= 0 &&
         static_cast<std::size_t>(index) + sizeof(LONG_PTR) <= w->extra.size();
}

}  // namespace

LONG_PTR GetWindowLongPtr(HWND hwnd, int index) {
  WindowObject* w = fromHandle(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  switch (index) {
    case GWL_STYLE: return static_cast<LONG_PTR>(w->style);
    case GWL_EXSTYLE: return static_cast<LONG_PTR>(w->exStyle);
    case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(w->proc);
    case GWLP_USERDATA: return w->userData;
    case GWLP_ID: return w->id;
    case GWLP_HINSTANCE: return reinterpret_cast<LONG_PTR>(w->instance);
    case GWLP_HWNDPARENT: return reinterpret_cast<LONG_PTR>(GetParent(hwnd));
    default: break;
  }
  if (extraInRange(w, index)) {
    LONG_PTR value = 0;
    // Copied bytewise, because the index need not be aligned for a LONG_PTR.
    std::memcpy(&value, w->extra.data() + index, sizeof value);
    return value;
  }
  SetLastError(ERROR_INVALID_PARAMETER);
  return 0;
}

LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value) {
  WindowObject* w = fromHandle(hwnd);
  if (!w || w == desktopWindow()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  LONG_PTR old = 0;
  switch (index) {
    case GWL_STYLE:
    case GWL_EXSTYLE:
      return changeStyle(w, index, static_cast<DWORD>(value));
    case GWLP_WNDPROC:
      // The caller gets the former procedure back, so a subclass can pass messages on to it.
      old = reinterpret_cast<LONG_PTR>(w->proc);
      w->proc = reinterpret_cast<WNDPROC>(value);
      return old;
    case GWLP_USERDATA:
      old = w->userData;
      w->userData = value;
      return old;
    case GWLP_ID:
      old = w->id;
      w->id = value;
      return old;
    case GWLP_HINSTANCE:
      old = reinterpret_cast<LONG_PTR>(w->instance);
      w->instance = reinterpret_cast<HINSTANCE>(value);
      return old;
    case GWLP_HWNDPARENT:
      old = reinterpret_cast<LONG_PTR>(GetParent(hwnd));
      if (isTopLevel(w)) w->owner = reinterpret_cast<HWND>(value);
      return old;
    default: break;
  }
  if (extraInRange(w, index)) {
    std::memcpy(&old, w->extra.data() + index, sizeof old);
    std::memcpy(w->extra.data() + index, &value, sizeof value);
    return old;
  }
  SetLastError(ERROR_INVALID_PARAMETER);
  return 0;
}

int GetDlgCtrlID(HWND hwnd) {
  WindowObject* w = fromHandle(hwnd);
  return w && (w->style & WS_CHILD) ? static_cast<int>(w->id) : 0;
}

HWND GetDlgItem(HWND parent, int id) {
  WindowObject* p = fromHandle(parent);
  if (!p) return nullptr;
  // Looks at direct children only; when ids repeat, the first in sibling order wins.
  for (WindowObject* c : p->children)
    if (c->id == id) return c->handle;
  return nullptr;
}

// -------------------------------------------------------------------- text

BOOL SetWindowText(HWND hwnd, LPCSTR text) {
  if (!fromHandle(hwnd)) return FALSE;
  // Text goes through messages, so a window procedure can keep or refuse it in its own way. A null
  // text is sent as an empty string.
  return SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) ? TRUE
                                                                                      : FALSE;
}

int GetWindowText(HWND hwnd, LPSTR buffer, int maxCount) {
  if (!buffer || maxCount <= 0) return 0;
  // Terminated up front, so the caller has a valid empty string even when the window does not
  // exist.
  buffer[0] = '\0';
  if (!fromHandle(hwnd)) return 0;
  return static_cast<int>(SendMessage(hwnd, WM_GETTEXT, static_cast<WPARAM>(maxCount),
                                      reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND hwnd) {
  if (!fromHandle(hwnd)) return 0;
  return static_cast<int>(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

// ---------------------------------------------------------- window regions

int SetWindowRgn(HWND hwnd, HRGN region, BOOL redraw) {
  WindowObject* w = fromHandle(hwnd);
  if (!w || w == desktopWindow()) return 0;
  const bool shown = isShown(w) && redraw;
  // Taken before the region changes, because the repaint below needs the difference between the
  // old and new shapes.
  QRegion oldShape = windowShape(w);
  // The window owns the handle it is given: the previous one is deleted here, and the last one
  // when the window is released. Setting the same handle again must not delete it.
  if (w->windowRgnHandle && w->windowRgnHandle != region) DeleteObject(w->windowRgnHandle);
  w->windowRgnHandle = region;
  w->hasWindowRgn = region != nullptr;
  w->windowRgn = region ? regionFromHandle(region) : QRegion();
  if (shown) {
    // A child that shrinks uncovers its parent, so the lost part is moved into the parent's
    // coordinates and repainted there: for a child at (30, 40), its point (0, 0) becomes (30, 40).
    if (!isTopLevel(w))
      invalidateParentArea(w, (oldShape - windowShape(w)).translated(w->rect.left, w->rect.top));
    invalidateWindowArea(w);
  }
  // Done even without redraw, since a new shape can change which window lies under the pointer.
  if (isShown(w)) pointerMayHaveChanged();
  return 1;
}

// Fills the caller's region with a copy, so the window's own handle is not given out. ERROR means
// that no region is set, no output was passed or the window does not exist.
int GetWindowRgn(HWND hwnd, HRGN region) {
  WindowObject* w = fromHandle(hwnd);
  if (!w || !w->hasWindowRgn || !region) return ERROR;
  copyRegionToHandle(w->windowRgn, region);
  return regionKind(w->windowRgn);
}

int GetWindowRgnBox(HWND hwnd, LPRECT box) {
  WindowObject* w = fromHandle(hwnd);
  if (!w || !w->hasWindowRgn || !box) return ERROR;
  *box = toRect(w->windowRgn.boundingRect());
  return regionKind(w->windowRgn);
}
