// Keyboard focus, activation, mouse capture, key state and mouse tracking.
#include "winapi/WindowManagerInternal.h"
#include "winapi/InputInternal.h"
#include "winapi/InputSimulator.h"
#include "winapi/MessageQueueInternal.h"

#include <cstdlib>

using namespace kxwm;

namespace kxwm {

InputState& input() {
  // Lives as long as the process: windows destroyed at exit still clear
  // the focus and capture they hold.
  static auto* state = new InputState;
  return *state;
}

// Takes a window out of the shared input state while its object can still receive messages. Focus
// and capture are cleared before their messages go out, so a handler that asks for them no longer
// finds this window. Timers and queued input go last, which also covers what those handlers added.
void windowGoingAway(WindowObject* w) {
  WindowManager& state = wm();
  HWND hwnd = w->handle;
  if (state.focus == hwnd) {
    state.focus = nullptr;
    callProc(w, WM_KILLFOCUS, 0, 0);
  }
  if (state.capture == hwnd) {
    state.capture = nullptr;
    callProc(w, WM_CAPTURECHANGED, 0, 0);
    if (host()) host()->CaptureChanged(nullptr);
  }
  InputState& in = input();
  if (in.tracking == hwnd) {
    in.tracking = nullptr;
    stopHover();
  }
  if (in.under == hwnd) in.under = nullptr;
  killWindowTimers(hwnd);
  dropInputFor(hwnd);
}

HWND keyboardTarget() {
  WindowManager& state = wm();
  // Keys go to the focus window, or to the active window if nothing has the focus; stale handles
  // are skipped.
  if (fromHandle(state.focus)) return state.focus;
  if (fromHandle(state.active)) return state.active;
  return nullptr;
}

}  // namespace kxwm

namespace {

void broadcastActivateApp(bool active) {
  // The handles are copied first because a WM_ACTIVATEAPP handler may create or destroy top-level
  // windows.
  std::vector<HWND> tops;
  for (WindowObject* t : desktopWindow()->children)
    if (!t->messageOnly) tops.push_back(t->handle);
  for (HWND t : tops) sendTo(t, WM_ACTIVATEAPP, active ? TRUE : FALSE, 0);
}

}  // namespace

// Activates the window's top-level window first, then moves the focus. For an edit field in an
// inactive form, the default WM_ACTIVATE processing may focus the form itself; old is read after
// that, so the form then gets WM_KILLFOCUS and the field WM_SETFOCUS. The result is the previous
// focus window, or nullptr if it is gone.
HWND SetFocus(HWND hwnd) {
  WindowManager& state = wm();
  WindowObject* w = nullptr;
  if (hwnd) {
    w = fromHandle(hwnd);
    if (!w || w == desktopWindow()) return nullptr;
    WindowObject* top = topLevelOf(w);
    if (top && state.active != top->handle && !top->messageOnly) {
      SetActiveWindow(top->handle);
      // The activation handlers may have destroyed the target.
      if (!fromHandle(hwnd)) return nullptr;
    }
  }
  HWND old = state.focus;
  if (old == hwnd) return old;
  if (WindowObject* o = fromHandle(old)) {
    callProc(o, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    if (state.focus != old) return old;  // the handler moved the focus itself
  }
  // The WM_KILLFOCUS handler may have destroyed the new window, in which case nothing gets the
  // focus.
  state.focus = fromHandle(hwnd) ? hwnd : nullptr;
  if (state.focus) sendTo(state.focus, WM_SETFOCUS, reinterpret_cast<WPARAM>(fromHandle(old) ? old : nullptr), 0);
  return fromHandle(old) ? old : nullptr;
}

HWND GetFocus() { return fromHandle(wm().focus) ? wm().focus : nullptr; }

// A child handle stands for its top-level window, and nullptr deactivates. The old window is told
// before the new one, and the host last. Returns the previously active window.
HWND SetActiveWindow(HWND hwnd) {
  WindowManager& state = wm();
  if (hwnd) {
    WindowObject* w = fromHandle(hwnd);
    if (!w || w == desktopWindow()) return nullptr;
    WindowObject* top = topLevelOf(w);
    hwnd = top ? top->handle : nullptr;
  }
  HWND old = fromHandle(state.active) ? state.active : nullptr;
  if (old == hwnd) return old;
  // Set before any message goes out, so a SetFocus from a handler finds the window already active
  // and does not activate it again.
  state.active = hwnd;
  // WM_ACTIVATEAPP marks the step from no active window to one, and below the step back; a switch
  // between two windows does not send it.
  if (!old && hwnd) broadcastActivateApp(true);
  if (old) {
    sendTo(old, WM_NCACTIVATE, FALSE, reinterpret_cast<LPARAM>(hwnd));
    sendTo(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, IsIconic(old) ? 1 : 0),
           reinterpret_cast<LPARAM>(hwnd));
  }
  // A handler of the old window may have activated another one; then this window is not told that
  // it is active.
  if (hwnd && state.active == hwnd) {
    sendTo(hwnd, WM_NCACTIVATE, TRUE, reinterpret_cast<LPARAM>(old));
    sendTo(hwnd, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, IsIconic(hwnd) ? 1 : 0),
           reinterpret_cast<LPARAM>(old));
  } else if (!hwnd) {
    SetFocus(nullptr);
    broadcastActivateApp(false);
  }
  if (host()) host()->ActiveWindowChanged(state.active);
  return old;
}

HWND GetActiveWindow() { return fromHandle(wm().active) ? wm().active : nullptr; }
HWND GetForegroundWindow() { return GetActiveWindow(); }

BOOL SetForegroundWindow(HWND hwnd) {
  if (!fromHandle(hwnd)) return FALSE;
  SetActiveWindow(hwnd);
  return TRUE;
}

HWND SetCapture(HWND hwnd) {
  WindowManager& state = wm();
  HWND old = fromHandle(state.capture) ? state.capture : nullptr;
  // An unknown handle leaves the current capture in place, while nullptr releases it.
  if (hwnd && !fromHandle(hwnd)) return old;
  state.capture = hwnd;
  // The new owner is already recorded, so GetCapture in this handler returns it. Setting the same
  // window again sends nothing.
  if (old && old != hwnd) sendTo(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
  if (host() && old != hwnd) host()->CaptureChanged(hwnd);
  return old;
}

BOOL ReleaseCapture() {
  WindowManager& state = wm();
  HWND old = state.capture;
  // Cleared before the message, so the handler sees the capture as gone. With no live owner
  // nothing is sent, and the result is still TRUE.
  state.capture = nullptr;
  if (fromHandle(old)) {
    sendTo(old, WM_CAPTURECHANGED, 0, 0);
    if (host()) host()->CaptureChanged(nullptr);
  }
  return TRUE;
}

HWND GetCapture() { return fromHandle(wm().capture) ? wm().capture : nullptr; }

namespace {

// Turns a key byte into the API's form: 0x80 (down) becomes the sign bit and 0x01 (toggled) stays
// the lowest bit, so 0x81 gives 0x8001. Codes outside 0 to 255 read as up.
SHORT keyStateValue(const BYTE* keys, int vk) {
  if (vk < 0 || vk > 255) return 0;
  SHORT value = 0;
  if (keys[vk] & 0x80) value = static_cast<SHORT>(0x8000 | value);
  if (keys[vk] & 0x01) value = static_cast<SHORT>(value | 0x0001);
  return value;
}

}  // namespace

SHORT GetKeyState(int virtualKey) { return keyStateValue(input().syncKeys, virtualKey); }
SHORT GetAsyncKeyState(int virtualKey) {
  // Only the down bit is passed on; the toggle state is available from GetKeyState.
  return static_cast<SHORT>(keyStateValue(input().asyncKeys, virtualKey) & 0x8000);
}

BOOL GetKeyboardState(BYTE* keyState) {
  if (!keyState) return FALSE;
  for (int i = 0; i < 256; ++i) keyState[i] = input().syncKeys[i];
  return TRUE;
}

BOOL GetCursorPos(LPPOINT point) {
  if (!point) return FALSE;
  *point = input().cursor;
  return TRUE;
}

BOOL SetCursorPos(int x, int y) {
  SimulateMouseMove(x, y);
  return TRUE;
}

namespace {

// The thread timer of hover tracking (SetTimer picks thread timer ids).
UINT_PTR g_hoverTimer = 0;

// The pointer rested for the hover time: WM_MOUSEHOVER once, as Windows.
void hoverElapsed(HWND, UINT, UINT_PTR id, DWORD) {
  // SetTimer's timers repeat, so this one is stopped at its first tick. With the stored id
  // cleared, a later restartHover starts a new timer even if the pointer has not moved.
  KillTimer(nullptr, id);
  g_hoverTimer = 0;
  InputState& in = input();
  if (!in.tracking || !(in.trackingFlags & TME_HOVER) || (in.trackingFlags & TME_NONCLIENT)) return;
  // The pointer may have left since the timer started; the hover request then stays open.
  if (in.under != in.tracking || in.underHit != HTCLIENT) return;
  POINT p = in.cursor;
  ScreenToClient(in.tracking, &p);
  WPARAM keys = 0;
  if (GetKeyState(VK_LBUTTON) & 0x8000) keys |= MK_LBUTTON;
  if (GetKeyState(VK_RBUTTON) & 0x8000) keys |= MK_RBUTTON;
  if (GetKeyState(VK_MBUTTON) & 0x8000) keys |= MK_MBUTTON;
  if (GetKeyState(VK_SHIFT) & 0x8000) keys |= MK_SHIFT;
  if (GetKeyState(VK_CONTROL) & 0x8000) keys |= MK_CONTROL;
  PostMessage(in.tracking, WM_MOUSEHOVER, keys, MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)));
  // Hover is reported once per request. Tracking goes on only if WM_MOUSELEAVE was asked for as
  // well.
  in.trackingFlags &= ~TME_HOVER;
  if (!(in.trackingFlags & TME_LEAVE)) in.tracking = nullptr;
}

}  // namespace

namespace kxwm {

void restartHover(POINT pointer) {
  InputState& in = input();
  if (!in.tracking || !(in.trackingFlags & TME_HOVER)) return;
  UINT rest = 4;
  SystemParametersInfo(SPI_GETMOUSEHOVERWIDTH, 0, &rest, 0);
  // The pointer may drift by half the width from the anchor. With 4 the limit is 2: a move of 2
  // pixels lets the timer run on, one of 3 starts the wait again from the new place.
  const bool moved = std::abs(pointer.x - in.hoverAnchor.x) > static_cast<int>(rest) / 2 ||
                     std::abs(pointer.y - in.hoverAnchor.y) > static_cast<int>(rest) / 2;
  if (!moved && g_hoverTimer) return;
  in.hoverAnchor = pointer;
  g_hoverTimer = SetTimer(nullptr, g_hoverTimer, in.hoverTime, hoverElapsed);
}

void stopHover() {
  if (g_hoverTimer) KillTimer(nullptr, g_hoverTimer);
  g_hoverTimer = 0;
}

}  // namespace kxwm

namespace {

bool pointerInside(HWND hwnd, bool nonClient) {
  InputState& in = input();
  if (in.under != hwnd) return false;
  // HTNOWHERE counts as neither client nor frame.
  return nonClient ? in.underHit != HTCLIENT && in.underHit != HTNOWHERE
                   : in.underHit == HTCLIENT;
}

}  // namespace

// Keeps one tracked window for the whole process. A query is answered before the handle is
// checked, as it needs no window. Requests for the window already tracked add up, while a new
// window starts with none of the old flags.
BOOL TrackMouseEvent(LPTRACKMOUSEEVENT track) {
  if (!track || track->cbSize != sizeof(TRACKMOUSEEVENT)) return FALSE;
  InputState& in = input();
  if (track->dwFlags & TME_QUERY) {
    track->dwFlags = in.tracking ? in.trackingFlags : 0;
    track->hwndTrack = in.tracking;
    track->dwHoverTime = in.hoverTime;
    return TRUE;
  }
  if (!fromHandle(track->hwndTrack)) return FALSE;
  const bool nonClient = (track->dwFlags & TME_NONCLIENT) != 0;
  if (track->dwFlags & TME_CANCEL) {
    if (in.tracking == track->hwndTrack) {
      // Only the requests named are withdrawn: cancelling hover leaves a leave request working.
      in.trackingFlags &= ~(track->dwFlags & (TME_LEAVE | TME_HOVER));
      if (!(in.trackingFlags & (TME_LEAVE | TME_HOVER))) in.tracking = nullptr;
      if (!(in.trackingFlags & TME_HOVER)) stopHover();
    }
    return TRUE;
  }
  if (!(track->dwFlags & (TME_LEAVE | TME_HOVER))) return TRUE;
  // With the pointer already elsewhere, a leave request is answered at once and no tracking
  // starts.
  if (!pointerInside(track->hwndTrack, nonClient)) {
    if (track->dwFlags & TME_LEAVE)
      PostMessage(track->hwndTrack, nonClient ? WM_NCMOUSELEAVE : WM_MOUSELEAVE, 0, 0);
    return TRUE;
  }
  if (in.tracking != track->hwndTrack) in.trackingFlags = 0;
  in.tracking = track->hwndTrack;
  in.trackingFlags |= track->dwFlags & (TME_LEAVE | TME_HOVER | TME_NONCLIENT);
  if (track->dwFlags & TME_HOVER) {
    // The value 400 stands if the system call does not fill in another.
    UINT hover = 400;
    SystemParametersInfo(SPI_GETMOUSEHOVERTIME, 0, &hover, 0);
    in.hoverTime = track->dwHoverTime == HOVER_DEFAULT ? hover : track->dwHoverTime;
    in.hoverAnchor = in.cursor;
    g_hoverTimer = SetTimer(nullptr, g_hoverTimer, in.hoverTime, hoverElapsed);
  }
  return TRUE;
}

BOOL _TrackMouseEvent(LPTRACKMOUSEEVENT track) { return TrackMouseEvent(track); }

BOOL SwapMouseButton(BOOL swap) {
  const bool old = input().swapButtons;
  input().swapButtons = swap != FALSE;
  return old ? TRUE : FALSE;
}
