// The default processing of window messages.
#include "winapi/WindowManagerInternal.h"

#include <algorithm>
#include <cstring>

using namespace kxwm;

namespace {

// The class brush may be a real handle or a small number. With 6 in it the range test passes and
// the brush of system colour 5 comes back; nullptr has the value 0, fails the test and is returned
// as it is.
HBRUSH backgroundBrush(const WindowObject* w) {
  HBRUSH brush = w->cls ? w->cls->background : nullptr;
  const auto value = reinterpret_cast<std::uintptr_t>(brush);
  // COLOR_xxx + 1 stands for the system colour's brush.
  if (value > 0 && value <= static_cast<std::uintptr_t>(COLOR_COUNT))
    return GetSysColorBrush(static_cast<int>(value) - 1);
  return brush;
}

LRESULT eraseBackground(WindowObject* w, HDC dc) {
  HBRUSH brush = backgroundBrush(w);
  // The result 0 tells the sender that the background was not erased.
  if (!brush || !dc) return 0;
  RECT r{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
  FillRect(dc, &r, brush);
  return 1;
}

LRESULT setCursor(WindowObject* w, WPARAM wParam, LPARAM lParam) {
  if ((w->style & WS_CHILD) && w->parent && w->parent != desktopWindow()) {
    // The parent is asked before this window decides, so an outer window can override the cursor;
    // a nonzero answer ends the search.
    if (callProc(w->parent, WM_SETCURSOR, wParam, lParam)) return TRUE;
    if (!(w = fromHandle(w->handle))) return TRUE;
  }
  // HTERROR is -2 and arrives as 0xFFFE in the low word. Without the cast to SHORT it would read
  // as 65534 and miss its case.
  const auto hit = static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(lParam)));
  switch (hit) {
    case HTCLIENT:
      if (w->cls && w->cls->cursor) {
        SetCursor(w->cls->cursor);
        return TRUE;
      }
      return FALSE;
    case HTERROR: {
      // hitTestFromTop reports HTERROR for a disabled top-level window, so a press on one beeps
      // while mere movement stays silent.
      const WORD mouse = HIWORD(static_cast<DWORD_PTR>(lParam));
      if (mouse == WM_LBUTTONDOWN || mouse == WM_RBUTTONDOWN || mouse == WM_MBUTTONDOWN)
        MessageBeep(0);
      SetCursor(LoadCursor(nullptr, IDC_ARROW));
      return FALSE;
    }
    case HTLEFT:
    case HTRIGHT: SetCursor(LoadCursor(nullptr, IDC_SIZEWE)); return TRUE;
    case HTTOP:
    case HTBOTTOM: SetCursor(LoadCursor(nullptr, IDC_SIZENS)); return TRUE;
    case HTTOPLEFT:
    case HTBOTTOMRIGHT: SetCursor(LoadCursor(nullptr, IDC_SIZENWSE)); return TRUE;
    case HTTOPRIGHT:
    case HTBOTTOMLEFT: SetCursor(LoadCursor(nullptr, IDC_SIZENESW)); return TRUE;
    default: SetCursor(LoadCursor(nullptr, IDC_ARROW)); return FALSE;
  }
}

LRESULT copyText(const WindowObject* w, WPARAM size, LPARAM buffer) {
  auto* out = reinterpret_cast<char*>(buffer);
  // The size counts the terminating zero, and size 0 is turned away before the subtraction can
  // wrap. For the text "hello" and size 4, n is min(5, 3) = 3: the buffer gets "hel" and a zero,
  // and 3 is returned.
  if (!out || size == 0) return 0;
  const std::size_t n = std::min(w->text.size(), static_cast<std::size_t>(size) - 1);
  std::memcpy(out, w->text.data(), n);
  out[n] = '\0';
  return static_cast<LRESULT>(n);
}

LRESULT setText(WindowObject* w, LPARAM text) {
  const char* s = reinterpret_cast<const char*>(text);
  w->text = s ? s : "";
  if (isTopLevel(w) && !w->messageOnly && host()) host()->WindowTextChanged(w->handle, w->text.c_str());
  return TRUE;
}

// Turns one position change into WM_SIZE and then WM_MOVE, each left out if its SWP_NO flag is
// set. SWP_FRAMECHANGED sends both anyway, since a new frame can resize or shift the client area
// within an unmoved window.
void sizeAndMoveAfterPositionChange(WindowObject* w, const WINDOWPOS* pos) {
  if (!pos) return;
  HWND hwnd = w->handle;
  if (!(pos->flags & SWP_NOSIZE) || (pos->flags & SWP_FRAMECHANGED)) {
    const WPARAM kind = (w->style & WS_MINIMIZE)   ? SIZE_MINIMIZED
                        : (w->style & WS_MAXIMIZE) ? SIZE_MAXIMIZED
                                                   : SIZE_RESTORED;
    callProc(w, WM_SIZE, kind,
             MAKELPARAM(static_cast<WORD>(w->client.right - w->client.left),
                        static_cast<WORD>(w->client.bottom - w->client.top)));
    // The WM_SIZE handler may have destroyed the window, so it is looked up again by handle.
    if (!(w = fromHandle(hwnd))) return;
  }
  if (!(pos->flags & SWP_NOMOVE) || (pos->flags & SWP_FRAMECHANGED))
    callProc(w, WM_MOVE, 0,
             MAKELPARAM(static_cast<WORD>(w->rect.left + w->client.left),
                        static_cast<WORD>(w->rect.top + w->client.top)));
}

// WM_PRINT: the window's frame, background, client and children into `dc`.
void printWindow(WindowObject* w, HDC dc, LPARAM options) {
  HWND hwnd = w->handle;
  if ((options & PRF_CHECKVISIBLE) && !isShown(w)) return;
  if (options & PRF_NONCLIENT) PaintNonClient(hwnd, dc);
  // The DC is still unchanged here, so this return has nothing to undo.
  if (!(w = fromHandle(hwnd))) return;
  POINT previous{};
  OffsetViewportOrgEx(dc, w->client.left, w->client.top, &previous);
  // Saved after the origin moved, so RestoreDC below removes the clip but leaves the shifted
  // origin; the final SetViewportOrgEx puts that back.
  const int saved = SaveDC(dc);
  IntersectClipRect(dc, 0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top);
  if (options & PRF_ERASEBKGND) callProc(w, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
  if ((options & PRF_CLIENT) && (w = fromHandle(hwnd)))
    callProc(w, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), options);
  if ((options & PRF_CHILDREN) && (w = fromHandle(hwnd))) {
    // The child list runs from front to back, so it is walked in reverse and the frontmost child
    // is painted last, over its siblings. Handles are kept instead of pointers because a child's
    // handler may destroy other windows.
    std::vector<HWND> bottomUp;
    for (auto it = w->children.rbegin(); it != w->children.rend(); ++it)
      if ((*it)->visibleFlag()) bottomUp.push_back((*it)->handle);
    for (HWND c : bottomUp) {
      WindowObject* child = fromHandle(c);
      if (!child) continue;
      const int childSaved = SaveDC(dc);
      // A child's rect is relative to the parent's client area, which is where the origin stands
      // now. RestoreDC undoes this shift and the clip before the next sibling is drawn.
      OffsetViewportOrgEx(dc, child->rect.left, child->rect.top, nullptr);
      IntersectClipRect(dc, 0, 0, child->width(), child->height());
      callProc(child, WM_PRINT, reinterpret_cast<WPARAM>(dc),
               (options & ~PRF_CHECKVISIBLE) | PRF_NONCLIENT | PRF_CLIENT | PRF_ERASEBKGND);
      RestoreDC(dc, childSaved);
    }
  }
  RestoreDC(dc, saved);
  SetViewportOrgEx(dc, previous.x, previous.y, nullptr);
}

LRESULT bubbleToParent(WindowObject* w, UINT message, WPARAM wParam, LPARAM lParam) {
  // The desktop is not asked, so the climb ends at a top-level window with 0.
  if ((w->style & WS_CHILD) && w->parent && w->parent != desktopWindow())
    return callProc(w->parent, message, wParam, lParam);
  return 0;
}

LRESULT systemCommand(HWND hwnd, WPARAM command) {
  // The low four bits are not part of the command: 0xF063 is masked to 0xF060, which is SC_CLOSE.
  switch (command & 0xFFF0) {
    case SC_CLOSE: SendMessage(hwnd, WM_CLOSE, 0, 0); break;
    case SC_MINIMIZE: ShowWindow(hwnd, SW_MINIMIZE); break;
    case SC_MAXIMIZE: ShowWindow(hwnd, SW_MAXIMIZE); break;
    case SC_RESTORE: ShowWindow(hwnd, SW_RESTORE); break;
    default: break;
  }
  return 0;
}

}  // namespace

// Messages that a window procedure does not handle end here with their standard effect. Several
// cases send further messages: Alt+F4 becomes WM_SYSCOMMAND, then WM_CLOSE, then DestroyWindow, so
// a window can step in at each stage. A handle that no longer names a window gives 0.
LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowObject* w = fromHandle(hwnd);
  if (!w) return 0;
  switch (message) {
    case WM_NCCREATE: {
      const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
      // An integer resource name is a number in a pointer's place and must not be read as a
      // string.
      if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) w->text = cs->lpszName;
      return TRUE;
    }
    case WM_NCCALCSIZE: {
      // rgrc[0] in both forms: the proposed window rectangle in, the client
      // rectangle the styles leave out.
      auto* r = reinterpret_cast<RECT*>(lParam);
      if (r) *r = defaultClientRect(w, *r);
      return 0;
    }
    case WM_NCHITTEST: {
      // The coordinates are signed 16-bit values, so 0xFFF6 reads as -10, a point left of or above
      // the screen origin.
      POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      return defaultHitTest(w, p);
    }
    case WM_NCPAINT: {
      HDC dc = GetWindowDC(hwnd);
      if (dc) {
        PaintNonClient(hwnd, dc);
        ReleaseDC(hwnd, dc);
      }
      return 0;
    }
    case WM_NCACTIVATE: return TRUE;
    case WM_NCMOUSEMOVE:
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONUP:
    case WM_NCLBUTTONDBLCLK:
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONUP:
    case WM_NCMBUTTONDOWN:
    case WM_NCMBUTTONUP: {
      bool handled = false;
      // The scroll bars get the first chance at mouse messages on the frame; only what they leave
      // unhandled can open a context menu.
      LRESULT r = scrollBarMouseHook(hwnd, message, wParam, lParam, &handled);
      if (handled) return r;
      if (message == WM_NCRBUTTONUP)
        SendMessage(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), lParam);
      return 0;
    }
    case WM_ERASEBKGND: return eraseBackground(w, reinterpret_cast<HDC>(wParam));
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // Nothing is drawn, but the pair validates the update region; otherwise WM_PAINT would keep
      // coming back.
      if (BeginPaint(hwnd, &ps)) EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_PRINT: printWindow(w, reinterpret_cast<HDC>(wParam), lParam); return 0;
    case WM_SETTEXT: return setText(w, lParam);
    case WM_GETTEXT: return copyText(w, wParam, lParam);
    // The terminating zero is not counted, so a buffer for WM_GETTEXT needs one byte more.
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(w->text.size());
    case WM_SETFONT:
      w->font = reinterpret_cast<HFONT>(wParam);
      if (LOWORD(static_cast<DWORD_PTR>(lParam))) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(w->font);
    // A window that wants to stay open must handle WM_CLOSE without passing it on to here.
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_SETCURSOR: return setCursor(w, wParam, lParam);
    case WM_MOUSEACTIVATE: {
      LRESULT r = bubbleToParent(w, message, wParam, lParam);
      return r ? r : MA_ACTIVATE;
    }
    case WM_ACTIVATE:
      // A nonzero high word means the window is minimized, and then the focus is left alone. Focus
      // already on a child is kept too, so activation does not take it away from a control.
      if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam)) {
        HWND focus = GetFocus();
        if (!focus || !IsChild(hwnd, focus)) SetFocus(hwnd);
      }
      return 0;
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
      // As in Windows: the default procedure never scrolls by itself, it
      // asks the parent; a window that scrolls by the wheel handles it.
      return bubbleToParent(w, message, wParam, lParam);
    case WM_CONTEXTMENU:
      return bubbleToParent(w, message, wParam, lParam);
    case WM_WINDOWPOSCHANGED:
      sizeAndMoveAfterPositionChange(w, reinterpret_cast<const WINDOWPOS*>(lParam));
      return 0;
    case WM_SETREDRAW:
      // As in Windows: redraw off makes the window invisible to painting
      // without hiding it; turning it on again repaints nothing by itself.
      if (wParam) {
        w->style |= WS_VISIBLE;
        markPaintPending();  // what was invalid before counts again
      }
      else w->style &= ~WS_VISIBLE;
      return 0;
    case WM_SYSCOMMAND: return systemCommand(hwnd, wParam);
    case WM_RBUTTONUP: {
      POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      // WM_RBUTTONUP carries client coordinates and WM_CONTEXTMENU screen coordinates. The
      // non-client case above passes lParam on as it is because it holds screen coordinates
      // already.
      ClientToScreen(hwnd, &p);
      SendMessage(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd),
                  MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)));
      return 0;
    }
    case WM_KEYUP:
    case WM_SYSKEYUP:
      // The menu key and Shift+F10 ask for a context menu at the keyboard
      // position (-1, -1).
      if (wParam == VK_APPS || (wParam == VK_F10 && (GetKeyState(VK_SHIFT) & 0x8000)))
        SendMessage(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), -1);
      return 0;
    case WM_SYSKEYDOWN:
      // The focused control receives the key, but the close command goes to its top-level window.
      if (wParam == VK_F4 && (GetKeyState(VK_MENU) & 0x8000) && isTopLevel(topLevelOf(w)))
        SendMessage(topLevelOf(w)->handle, WM_SYSCOMMAND, SC_CLOSE, 0);
      return 0;
    case WM_CANCELMODE:
      // Capture held by another window is not touched.
      if (GetCapture() == hwnd) ReleaseCapture();
      return 0;
    case WM_GETDLGCODE:
    case WM_SHOWWINDOW:
    case WM_GETMINMAXINFO:
    default:
      return 0;
  }
}
