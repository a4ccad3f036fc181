// The mouse on a scroll bar.  A press on an arrow or the track sends its
// scroll request at once and repeats it while the button is held (after a
// first delay, on a window timer); a press on the thumb drags it, sending
// SB_THUMBTRACK as the position changes and SB_THUMBPOSITION on release.
// Every press ends with SB_ENDSCROLL.  While a press lasts, the window's
// procedure is subclassed so that the captured mouse and the repeat timer
// reach the bar first.
#include "CommCtrl.h"
#include "Input.h"
#include "MessageQueue.h"
#include "Messages.h"
#include "NonClient.h"
#include "ScrollBarInternal.h"
#include "Timers.h"
#include "Window.h"
#include "WindowClass.h"
#include "SystemMetrics.h"
#include "WindowStyles.h"


namespace kxsb {
namespace {

// Timer identifier of the repeat; high enough to stay clear of the
// identifiers that controls choose.
constexpr UINT_PTR kRepeatTimer = 0xFFFF5B01;
constexpr UINT kFirstRepeatDelay = 250;
constexpr UINT kRepeatInterval = 50;

struct Press {
  HWND hwnd = nullptr;
  int bar = SB_VERT;
  ScrollPart part = ScrollPart::None;
  int grab = 0;  // pointer offset inside the thumb, along the bar
  WNDPROC original = nullptr;
};
Press press;

UINT ScrollMessage(int bar) { return bar == SB_HORZ ? WM_HSCROLL : WM_VSCROLL; }

int RequestOf(ScrollPart part) {
  switch (part) {
    case ScrollPart::LineUp: return SB_LINEUP;
    case ScrollPart::LineDown: return SB_LINEDOWN;
    case ScrollPart::PageUp: return SB_PAGEUP;
    case ScrollPart::PageDown: return SB_PAGEDOWN;
    default: return SB_ENDSCROLL;
  }
}

void Send(HWND hwnd, int bar, int request, int pos = 0) {
  SendMessage(hwnd, ScrollMessage(bar), MAKEWPARAM(static_cast<WORD>(request), static_cast<WORD>(pos)), 0);
}

// A screen point in window coordinates.
POINT ToWindow(HWND hwnd, POINT screen) {
  RECT w{};
  GetWindowRect(hwnd, &w);
  return POINT{screen.x - w.left, screen.y - w.top};
}

int Along(int bar, POINT p, const RECT& barRect) {
  return bar == SB_VERT ? p.y - barRect.top : p.x - barRect.left;
}

LRESULT TrackingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

void EndPress(bool sendPosition) {
  if (!press.hwnd) return;
  Press ended = press;
  press = Press{};
  BarState& s = BarsOf(ended.hwnd).bars[ended.bar];
  KillTimer(ended.hwnd, kRepeatTimer);
  SetWindowLongPtr(ended.hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ended.original));
  bool wasThumb = ended.part == ScrollPart::Thumb;
  int finalPos = s.trackPos;
  s.pressed = ScrollPart::None;
  s.dragThumbStart = -1;
  if (GetCapture() == ended.hwnd) ReleaseCapture();
  // As in Windows, SIF_TRACKPOS still reads the dropped position while
  // SB_THUMBPOSITION is handled: its 16-bit copy in the message cannot
  // carry a position above 65535.
  if (wasThumb && sendPosition) Send(ended.hwnd, ended.bar, SB_THUMBPOSITION, finalPos);
  // The handler may have destroyed the window with its bars.
  if (WindowBars* bars = FindBars(ended.hwnd)) {
    bars->bars[ended.bar].tracking = false;
    bars->bars[ended.bar].trackPos = bars->bars[ended.bar].pos;
  }
  Send(ended.hwnd, ended.bar, SB_ENDSCROLL);
  RedrawBar(ended.hwnd, ended.bar);
}

// The part under the pointer now, for the repeat and the pressed look.
ScrollPart PartUnderCursor() {
  POINT screen{};
  GetCursorPos(&screen);
  const BarState& s = BarsOf(press.hwnd).bars[press.bar];
  return HitTestScrollBar(LayoutOf(press.hwnd, press.bar, s), ToWindow(press.hwnd, screen));
}

void DragThumb(POINT screen) {
  BarState& s = BarsOf(press.hwnd).bars[press.bar];
  RECT barRect = BarRect(press.hwnd, press.bar);
  ScrollBarLayout layout = LayoutScrollBar(barRect, press.bar == SB_VERT, SizesOf(s, press.bar == SB_VERT),
                                           s.Values());
  int start = Along(press.bar, ToWindow(press.hwnd, screen), barRect) - press.grab;
  start = std::max(layout.trackStart, std::min(start, layout.trackStart + layout.trackLength - layout.thumbLength));
  s.dragThumbStart = start;
  int pos = PositionFromThumbStart(layout, s.Values(), start);
  RedrawBar(press.hwnd, press.bar);
  if (pos == s.trackPos) return;
  s.trackPos = pos;
  Send(press.hwnd, press.bar, SB_THUMBTRACK, pos);
}

void Repeat() {
  BarState& s = BarsOf(press.hwnd).bars[press.bar];
  ScrollPart under = PartUnderCursor();
  ScrollPart shown = under == press.part ? press.part : ScrollPart::None;
  if (shown != s.pressed) {
    s.pressed = shown;
    RedrawBar(press.hwnd, press.bar);
  }
  if (shown != ScrollPart::None) Send(press.hwnd, press.bar, RequestOf(press.part));
  SetTimer(press.hwnd, kRepeatTimer, kRepeatInterval, nullptr);
}

LRESULT TrackingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (hwnd != press.hwnd) return DefWindowProc(hwnd, message, wParam, lParam);
  WNDPROC original = press.original;
  switch (message) {
    case WM_MOUSEMOVE:
      if (press.part == ScrollPart::Thumb) {
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ClientToScreen(hwnd, &p);
        DragThumb(p);
      } else {
        BarState& s = BarsOf(hwnd).bars[press.bar];
        ScrollPart shown = PartUnderCursor() == press.part ? press.part : ScrollPart::None;
        if (shown != s.pressed) {
          s.pressed = shown;
          RedrawBar(hwnd, press.bar);
        }
      }
      return 0;
    case WM_LBUTTONUP:
      EndPress(true);
      return 0;
    case WM_TIMER:
      if (wParam == kRepeatTimer) {
        Repeat();
        return 0;
      }
      break;
    case WM_CAPTURECHANGED:
      // Someone else took the mouse: the press ends where it is.
      EndPress(true);
      break;
    case WM_DESTROY:
      EndPress(false);
      break;
    default:
      break;
  }
  return CallWindowProc(original, hwnd, message, wParam, lParam);
}

void BeginPress(HWND hwnd, int bar, ScrollPart part, POINT windowPoint) {
  BarState& s = BarsOf(hwnd).bars[bar];
  ScrollBarLayout layout = LayoutOf(hwnd, bar, s);
  press.hwnd = hwnd;
  press.bar = bar;
  press.part = part;
  press.original = reinterpret_cast<WNDPROC>(
      SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TrackingProc)));
  SetCapture(hwnd);
  if (part == ScrollPart::Thumb) {
    RECT barRect = BarRect(hwnd, bar);
    int thumbStart = bar == SB_VERT ? layout.thumb.top - barRect.top : layout.thumb.left - barRect.left;
    press.grab = Along(bar, windowPoint, barRect) - thumbStart;
    s.tracking = true;
    s.dragThumbStart = thumbStart;
    s.trackPos = s.pos;
  } else {
    s.pressed = part;
    Send(hwnd, bar, RequestOf(part));
    // The request may have ended the press (a handler took the capture).
    if (press.hwnd == hwnd) SetTimer(hwnd, kRepeatTimer, kFirstRepeatDelay, nullptr);
  }
  RedrawBar(hwnd, bar);
}

bool Disabled(HWND hwnd, const BarState& s, ScrollPart part, const ScrollBarLayout& layout) {
  if (!IsWindowEnabled(hwnd) || layout.thumbLength == 0) return true;
  if (part == ScrollPart::LineUp && (s.disabledArrows & ESB_DISABLE_LTUP)) return true;
  if (part == ScrollPart::LineDown && (s.disabledArrows & ESB_DISABLE_RTDN)) return true;
  return false;
}

}  // namespace

bool HandleBarMouse(HWND hwnd, UINT message, WPARAM hitCode, LPARAM lParam, LRESULT* result) {
  *result = 0;
  if (message != WM_NCLBUTTONDOWN && message != WM_NCLBUTTONDBLCLK) return false;
  if (press.hwnd) return true;  // one press at a time
  int bar = hitCode == static_cast<WPARAM>(HTVSCROLL) ? SB_VERT : SB_HORZ;
  POINT screen{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  POINT p = ToWindow(hwnd, screen);
  BarState& s = BarsOf(hwnd).bars[bar];
  ScrollBarLayout layout = LayoutOf(hwnd, bar, s);
  ScrollPart part = HitTestScrollBar(layout, p);
  if (part == ScrollPart::None || Disabled(hwnd, s, part, layout)) return true;
  BeginPress(hwnd, bar, part, p);
  return true;
}

void EnsureHooks() {
  static const bool installed = [] {
    ScrollBarHooks hooks;
    hooks.paint = [](HWND hwnd, HDC dc, int bar, const RECT& rect) { PaintBar(hwnd, dc, bar, rect); };
    hooks.mouse = [](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
      return HandleBarMouse(hwnd, message, wParam, lParam, result);
    };
    hooks.thickness = [](HWND hwnd, int bar) {
      WindowBars* bars = FindBars(hwnd);
      return bars && bars->flat ? bars->bars[bar].barSize : 0;
    };
    SetScrollBarHooks(std::move(hooks));
    return true;
  }();
  (void)installed;
}

}  // namespace kxsb
