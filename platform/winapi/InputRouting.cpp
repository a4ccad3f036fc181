// Raw mouse and keyboard input and its routing into window messages.
//
// Raw events wait in order; when the queue reaches one it is routed with
// the windows as they are at that moment (capture, hit test, focus), which
// may send WM_NCHITTEST, WM_MOUSEACTIVATE and WM_SETCURSOR, and becomes one
// or more input messages.
#include "winapi/WindowManagerInternal.h"
#include "winapi/InputInternal.h"
#include "winapi/InputSimulator.h"
#include "winapi/MessageQueueInternal.h"
#include "winapi/Clock.h"

#include <cstdlib>
#include <deque>
#include <map>

using namespace kxwm;

namespace {

// Input passes through two queues here. The Simulate functions update asyncKeys and the cursor at
// once and append a RawEvent, while takeInputMessage later feeds raw events one by one to cook,
// which brings syncKeys up to date and picks a route function. The route functions choose a window
// and append finished messages to the cooked queue, from which takeInputMessage answers its
// caller. Routing code therefore reads syncKeys, and code that runs at injection reads asyncKeys.
// Routing can send messages to window procedures, so a window handle has to be checked again after
// such a send.
enum class RawKind { Move, Down, Up, Wheel, Leave, KeyDown, KeyUp, Text };

struct RawEvent {
  RawKind kind = RawKind::Move;
  MouseButton button = MouseButton::Left;
  POINT pos{};
  int delta = 0;
  UINT vk = 0;
  bool repeat = false;
  std::u32string text;
  // Stamped by queueRaw and copied to MSG::time, so double clicks are timed by when the input came
  // in, not by when it was routed.
  DWORD time = 0;
};

// The last press that could be the first half of a double click. It counts only while valid is
// set.
struct ClickHistory {
  HWND hwnd = nullptr;
  MouseButton button = MouseButton::Left;
  DWORD time = 0;
  POINT pos{};
  bool valid = false;
};

// raw holds events with no window chosen yet, cooked holds routed messages nobody has removed yet.
// keyTexts keeps the text of key presses under the id carried in the message's lPrivate.
struct RoutingState {
  std::deque<RawEvent> raw;
  std::deque<MSG> cooked;
  ClickHistory lastClick;
  std::map<DWORD, std::u32string> keyTexts;
  // Zero is kept free to mean a message without text.
  DWORD nextTextId = 1;
};

RoutingState& routing() {
  static auto* state = new RoutingState;  // process lifetime, as the input state
  return *state;
}

DWORD now32() { return static_cast<DWORD>(ClockNow()); }

// The high bits of the lead byte tell how many continuation bytes follow, each adding six bits.
// For E2 82 AC: 0xE2 & 0x0F is 2, then (2 << 6) | 0x02 is 0x82, then (0x82 << 6) | 0x2C is U+20AC.
// Null gives an empty string.
std::u32string decodeUtf8(const char* s) {
  std::u32string out;
  if (!s) return out;
  const auto* p = reinterpret_cast<const unsigned char*>(s);
  while (*p) {
    char32_t c = *p;
    int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    if (extra < 0) {  // a stray byte: skip it
      ++p;
      continue;
    }
    c = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
    ++p;
    bool ok = true;
    for (int i = 0; i < extra; ++i, ++p) {
      // The terminating zero fails this test too, so a sequence cut short never reads past the end
      // of the string. The failing byte is not consumed; the outer loop looks at it again as a
      // possible lead byte.
      if ((*p & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      c = (c << 6) | (*p & 0x3F);
    }
    if (ok) out.push_back(c);
  }
  return out;
}

// Injection reads the keys as they are now; routing as of the input
// already taken, so a key released after a click still counts for it.
bool keyDown(UINT vk) { return (input().asyncKeys[vk & 0xFF] & 0x80) != 0; }
bool keyDownWhenRouted(UINT vk) { return (input().syncKeys[vk & 0xFF] & 0x80) != 0; }

// The character a US keyboard makes for a key in the current shift state.
std::u32string usLayoutText(UINT vk) {
  const bool shift = keyDown(VK_SHIFT);
  const bool caps = (input().asyncKeys[VK_CAPITAL] & 0x01) != 0;
  const bool ctrl = keyDown(VK_CONTROL);
  const bool alt = keyDown(VK_MENU);
  if (vk >= 'A' && vk <= 'Z') {
    // Ctrl with a letter makes the control characters 1 to 26: Ctrl+C is 'C' - 'A' + 1 = 3. With
    // Alt held as well, the key makes its ordinary character.
    if (ctrl && !alt) return std::u32string(1, static_cast<char32_t>(vk - 'A' + 1));
    // Shift and Caps Lock cancel each other out; Caps Lock has no effect on the digits and
    // punctuation below.
    const bool upper = shift != caps;
    return std::u32string(1, static_cast<char32_t>(upper ? vk : vk + 32));
  }
  // An empty result means the key press carries no text id.
  if (ctrl && !alt) return {};
  if (vk >= '0' && vk <= '9') {
    static const char shifted[] = ")!@#$%^&*(";
    return std::u32string(1, static_cast<char32_t>(shift ? shifted[vk - '0'] : vk));
  }
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return std::u32string(1, U'0' + (vk - VK_NUMPAD0));
  struct Pair {
    UINT vk;
    char plain;
    char shifted;
  };
  static const Pair table[] = {
      {VK_SPACE, ' ', ' '},      {VK_RETURN, '\r', '\r'},   {VK_BACK, '\b', '\b'},
      {VK_TAB, '\t', '\t'},      {VK_ESCAPE, 27, 27},       {VK_OEM_1, ';', ':'},
      {VK_OEM_PLUS, '=', '+'},   {VK_OEM_COMMA, ',', '<'},  {VK_OEM_MINUS, '-', '_'},
      {VK_OEM_PERIOD, '.', '>'}, {VK_OEM_2, '/', '?'},      {VK_OEM_3, '`', '~'},
      {VK_OEM_4, '[', '{'},      {VK_OEM_5, '\\', '|'},     {VK_OEM_6, ']', '}'},
      {VK_OEM_7, '\'', '"'},     {VK_MULTIPLY, '*', '*'},   {VK_ADD, '+', '+'},
      {VK_SUBTRACT, '-', '-'},   {VK_DECIMAL, '.', '.'},    {VK_DIVIDE, '/', '/'},
  };
  for (const Pair& p : table)
    if (p.vk == vk) return std::u32string(1, static_cast<char32_t>(shift ? p.shifted : p.plain));
  return {};
}

// cook updates syncKeys before it routes, so a button's own down message includes its flag and its
// up message does not.
WPARAM mouseKeyFlags() {
  WPARAM flags = 0;
  if (keyDownWhenRouted(VK_LBUTTON)) flags |= MK_LBUTTON;
  if (keyDownWhenRouted(VK_RBUTTON)) flags |= MK_RBUTTON;
  if (keyDownWhenRouted(VK_MBUTTON)) flags |= MK_MBUTTON;
  if (keyDownWhenRouted(VK_SHIFT)) flags |= MK_SHIFT;
  if (keyDownWhenRouted(VK_CONTROL)) flags |= MK_CONTROL;
  return flags;
}

// With swapped buttons the physical left button acts as VK_RBUTTON in the key state and in the
// messages alike.
UINT buttonKey(MouseButton b) {
  const bool swap = input().swapButtons;
  switch (b) {
    case MouseButton::Left: return swap ? VK_RBUTTON : VK_LBUTTON;
    case MouseButton::Right: return swap ? VK_LBUTTON : VK_RBUTTON;
    case MouseButton::Middle: return VK_MBUTTON;
  }
  return VK_LBUTTON;
}

// Message numbers for a button: down, up, double click (client).
UINT buttonMessage(UINT vk, int which) {
  // Relies on each button's messages being numbered down, up, double click in a row:
  // WM_RBUTTONDOWN 0x0204, up 0x0205, double click 0x0206.
  const UINT base = vk == VK_LBUTTON ? WM_LBUTTONDOWN : vk == VK_RBUTTON ? WM_RBUTTONDOWN : WM_MBUTTONDOWN;
  return base + static_cast<UINT>(which);
}

// The client and non-client mouse messages run in parallel, so a fixed offset converts them:
// WM_LBUTTONDOWN 0x0201 - 0x0200 + 0x00A0 gives WM_NCLBUTTONDOWN 0x00A1.
UINT toNonClient(UINT clientMessage) { return clientMessage - WM_MOUSEMOVE + WM_NCMOUSEMOVE; }

// Keeps the low 16 bits of each coordinate, so -5 becomes 0xFFFB; a receiver must read the halves
// as signed to get negative positions back.
LPARAM packPoint(int x, int y) { return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)); }

void pushMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, const RawEvent& e,
                 DWORD privateId = 0) {
  MSG msg;
  msg.hwnd = hwnd;
  msg.message = message;
  msg.wParam = wParam;
  msg.lParam = lParam;
  msg.time = e.time;
  msg.pt = e.pos;
  msg.lPrivate = privateId;
  routing().cooked.push_back(msg);
}

// A client hit carries key flags and client coordinates; another hit code takes the place of the
// flags, and the point stays in screen coordinates.
void pushMouse(HWND target, LRESULT hit, UINT clientMessage, const RawEvent& e) {
  if (hit == HTCLIENT) {
    POINT p = e.pos;
    ScreenToClient(target, &p);
    pushMessage(target, clientMessage, mouseKeyFlags(), packPoint(p.x, p.y), e);
  } else {
    pushMessage(target, toNonClient(clientMessage), static_cast<WPARAM>(hit),
                packPoint(e.pos.x, e.pos.y), e);
  }
}

// WM_MOUSELEAVE (WM_NCMOUSELEAVE) once the pointer left the tracked area.
void checkLeave(HWND target, LRESULT hit, const RawEvent& e) {
  InputState& in = input();
  if (!in.tracking) return;
  const bool nonClient = (in.trackingFlags & TME_NONCLIENT) != 0;
  const bool stillInside =
      target == in.tracking && (nonClient ? (hit != HTCLIENT && hit != HTNOWHERE) : hit == HTCLIENT);
  if (stillInside) {
    // Each move inside the tracked area starts the rest time again.
    restartHover(e.pos);
    return;
  }
  HWND left = in.tracking;
  const bool leave = (in.trackingFlags & TME_LEAVE) != 0;
  // Tracking ends with the first leave; a window that wants another one has to ask again.
  in.tracking = nullptr;
  in.trackingFlags = 0;
  stopHover();
  if (leave && fromHandle(left)) pushMessage(left, nonClient ? WM_NCMOUSELEAVE : WM_MOUSELEAVE, 0, 0, e);
}

void setCursorFor(HWND target, LRESULT hit, UINT mouseMessage) {
  if (GetCapture() || !fromHandle(target)) return;
  sendTo(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target),
         MAKELPARAM(static_cast<WORD>(hit), static_cast<WORD>(mouseMessage)));
}

void routeMove(const RawEvent& e) {
  LRESULT hit = HTNOWHERE;
  HWND target = routeMouse(e.pos, &hit);
  input().pointerOverUs = target != nullptr;
  checkLeave(target, hit, e);
  InputState& in = input();
  // Remembered even when there is no target, because recheckPointerNow compares against this pair
  // to see whether the pointer's window changed.
  in.under = target;
  in.underHit = hit;
  if (!target || hit == HTNOWHERE || hit == HTERROR) {
    if (target) setCursorFor(target, hit, WM_MOUSEMOVE);
    return;
  }
  setCursorFor(target, hit, WM_MOUSEMOVE);
  // The WM_SETCURSOR handler may have destroyed the window. A leave message from checkLeave is
  // already queued, so it comes out before this move.
  if (fromHandle(target)) pushMouse(target, hit, WM_MOUSEMOVE, e);
}

// WM_MOUSEACTIVATE and activation on a click into an inactive window;
// false when the click is to be eaten.
bool activateOnClick(HWND target, LRESULT hit, UINT message) {
  if (GetCapture()) return true;
  WindowObject* w = fromHandle(target);
  WindowObject* top = w ? topLevelOf(w) : nullptr;
  if (!top || top->handle == GetActiveWindow() || (top->exStyle & WS_EX_NOACTIVATE)) return true;
  const LRESULT answer = sendTo(target, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top->handle),
                                MAKELPARAM(static_cast<WORD>(hit), static_cast<WORD>(message)));
  if ((answer == MA_ACTIVATE || answer == MA_ACTIVATEANDEAT) && fromHandle(top->handle))
    SetActiveWindow(top->handle);
  // Eating the click is independent of activating: MA_NOACTIVATE leaves the window inactive but
  // lets the click through, MA_ACTIVATEANDEAT does the reverse.
  return answer != MA_ACTIVATEANDEAT && answer != MA_NOACTIVATEANDEAT;
}

// Records the press as well as testing it, so it must run exactly once per delivered press.
bool isDoubleClick(HWND target, const RawEvent& e) {
  WindowObject* w = fromHandle(target);
  ClickHistory& last = routing().lastClick;
  const bool classWants = w && w->cls && (w->cls->style & CS_DBLCLKS);
  // The metrics give the full size of the rectangle around the first click, so half lies on each
  // side: a width of 4 allows 2 pixels left or right.
  const bool near = std::abs(e.pos.x - last.pos.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
                    std::abs(e.pos.y - last.pos.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
  // The unsigned subtraction stays right when the 32-bit clock wraps between the two clicks.
  const bool isDouble = classWants && last.valid && last.hwnd == target && last.button == e.button &&
                        e.time - last.time <= GetDoubleClickTime() && near;
  if (isDouble) {
    last.valid = false;  // a third click starts over
  } else {
    last = ClickHistory{target, e.button, e.time, e.pos, true};
  }
  return isDouble;
}

void routeDown(const RawEvent& e) {
  const UINT vk = buttonKey(e.button);
  LRESULT hit = HTNOWHERE;
  HWND target = routeMouse(e.pos, &hit);
  if (!target) return;
  const UINT downMessage = buttonMessage(vk, 0);
  if (hit == HTERROR) {  // DefWindowProc(WM_SETCURSOR) beeps
    setCursorFor(target, HTERROR, downMessage);
    return;
  }
  // An eaten click returns before isDoubleClick, so it never counts as the first half of a double
  // click.
  if (!activateOnClick(target, hit, downMessage)) return;
  if (!fromHandle(target)) return;
  setCursorFor(target, hit, downMessage);
  if (!fromHandle(target)) return;
  // A double click replaces the second down message; the window does not get both.
  const UINT message = buttonMessage(vk, isDoubleClick(target, e) ? 2 : 0);
  pushMouse(target, hit, message, e);
}

// Routed afresh, so without capture the release can go to another window than the press did.
void routeUp(const RawEvent& e) {
  const UINT vk = buttonKey(e.button);
  LRESULT hit = HTNOWHERE;
  HWND target = routeMouse(e.pos, &hit);
  if (!target || hit == HTERROR || hit == HTNOWHERE) return;
  pushMouse(target, hit, buttonMessage(vk, 1), e);
}

// The wheel goes to the keyboard's window, not the one under the pointer; hit testing is only the
// fallback when there is no such window.
void routeWheel(const RawEvent& e) {
  HWND target = keyboardTarget();
  if (!target) {
    LRESULT hit = HTNOWHERE;
    target = routeMouse(e.pos, &hit);
  }
  if (!target) return;
  // The signed delta sits in the high word, so one notch towards the user, -120, is stored as
  // 0xFF88. The point is in screen coordinates.
  pushMessage(target, WM_MOUSEWHEEL,
              MAKEWPARAM(static_cast<WORD>(mouseKeyFlags()), static_cast<WORD>(static_cast<short>(e.delta))),
              packPoint(e.pos.x, e.pos.y), e);
}

// Releasing the left arrow (0x25) without Alt gives 1 | 0x00250000 | bit 24 | bit 30 | bit 31 =
// 0xC1250001. Bit 30 is set on every release, since the key was down before it.
LPARAM keyLParam(UINT vk, bool up, bool wasDown, bool alt) {
  DWORD value = 1;                               // repeat count
  value |= (static_cast<DWORD>(vk) & 0xFF) << 16;  // the key's code stands in for its scan code
  const bool extended = vk == VK_INSERT || vk == VK_DELETE || vk == VK_HOME || vk == VK_END ||
                        vk == VK_PRIOR || vk == VK_NEXT || (vk >= VK_LEFT && vk <= VK_DOWN) ||
                        vk == VK_RCONTROL || vk == VK_RMENU || vk == VK_DIVIDE;
  if (extended) value |= 1u << 24;
  if (alt) value |= 1u << 29;
  if (wasDown || up) value |= 1u << 30;
  if (up) value |= 1u << 31;
  return static_cast<LPARAM>(value);
}

void routeKeyDown(const RawEvent& e, bool wasDown) {
  HWND target = keyboardTarget();
  if (!target) return;
  const bool alt = keyDownWhenRouted(VK_MENU);
  const bool ctrl = keyDownWhenRouted(VK_CONTROL);
  // Alt alone makes a system key, while Ctrl+Alt does not. Without a focus window the message goes
  // to the active window, and then it is a system key too.
  const bool sys = (alt && !ctrl) || e.vk == VK_F10 || !GetFocus();
  DWORD textId = 0;
  if (!e.text.empty()) {
    RoutingState& r = routing();
    textId = r.nextTextId++;
    if (r.nextTextId == 0) r.nextTextId = 1;
    // The map is ordered by id, so the trimming below drops the oldest texts first until the
    // counter wraps. It bounds the texts whose messages are never translated.
    r.keyTexts[textId] = e.text;
    while (r.keyTexts.size() > 256) r.keyTexts.erase(r.keyTexts.begin());
  }
  pushMessage(target, sys ? WM_SYSKEYDOWN : WM_KEYDOWN, e.vk, keyLParam(e.vk, false, wasDown, alt),
              e, textId);
}

void routeKeyUp(const RawEvent& e) {
  HWND target = keyboardTarget();
  if (!target) return;
  // cook has already cleared Alt in syncKeys when Alt itself is released, so the key is tested as
  // well.
  const bool alt = keyDownWhenRouted(VK_MENU) || e.vk == VK_MENU;
  const bool ctrl = keyDownWhenRouted(VK_CONTROL);
  const bool sys = (alt && !ctrl) || e.vk == VK_MENU || e.vk == VK_F10 || !GetFocus();
  pushMessage(target, sys ? WM_SYSKEYUP : WM_KEYUP, e.vk, keyLParam(e.vk, true, true, alt), e);
}

void routeText(const RawEvent& e) {
  HWND target = keyboardTarget();
  if (!target) return;
  // One message per code point, without splitting into surrogates; the lParam is just a repeat
  // count of 1.
  for (char32_t c : e.text) pushMessage(target, WM_CHAR, static_cast<WPARAM>(c), 1, e);
}

// The low bit flips only when the key goes from up to down. From 0x00 a press gives 0x81, an
// auto-repeat leaves 0x81, the release gives 0x01, and the next press and release give 0x80 and
// 0x00.
void setKey(BYTE* keys, UINT vk, bool down) {
  vk &= 0xFF;
  if (down) {
    if (!(keys[vk] & 0x80)) keys[vk] ^= 0x01;  // toggles on each new press
    keys[vk] |= 0x80;
  } else {
    keys[vk] &= static_cast<BYTE>(~0x80);
  }
}

// Side-specific keys follow the generic ones, as the keyboard reports both.
void setKeyWithSides(BYTE* keys, UINT vk, bool down) {
  setKey(keys, vk, down);
  if (vk == VK_SHIFT) setKey(keys, VK_LSHIFT, down);
  if (vk == VK_CONTROL) setKey(keys, VK_LCONTROL, down);
  if (vk == VK_MENU) setKey(keys, VK_LMENU, down);
}

void cook(const RawEvent& e) {
  InputState& in = input();
  switch (e.kind) {
    case RawKind::Move:
      routeMove(e);
      break;
    case RawKind::Down:
      setKey(in.syncKeys, buttonKey(e.button), true);
      routeDown(e);
      break;
    case RawKind::Up:
      setKey(in.syncKeys, buttonKey(e.button), false);
      routeUp(e);
      break;
    case RawKind::Wheel:
      routeWheel(e);
      break;
    case RawKind::Leave:
      in.pointerOverUs = false;
      // A null target never counts as inside, so any tracking ends here.
      checkLeave(nullptr, HTNOWHERE, e);
      in.under = nullptr;
      in.underHit = HTNOWHERE;
      break;
    case RawKind::KeyDown: {
      // Must be read before the next line marks the key as down, or every press would look like a
      // repeat.
      const bool wasDown = (in.syncKeys[e.vk & 0xFF] & 0x80) != 0;
      setKeyWithSides(in.syncKeys, e.vk, true);
      routeKeyDown(e, wasDown);
      break;
    }
    case RawKind::KeyUp:
      setKeyWithSides(in.syncKeys, e.vk, false);
      routeKeyUp(e);
      break;
    case RawKind::Text:
      routeText(e);
      break;
  }
}

// A range of 0 to 0 means no filter, as with PeekMessage.
bool inRange(UINT message, UINT first, UINT last) {
  if (first == 0 && last == 0) return true;
  return message >= first && message <= last;
}

void queueRaw(RawEvent e) {
  e.time = now32();
  RoutingState& r = routing();
  // Moves in a row melt into the last one, as the system queue merges them.
  if (e.kind == RawKind::Move && !r.raw.empty() && r.raw.back().kind == RawKind::Move) {
    // The merged move has the latest position and time. A press or key between two moves keeps
    // them apart, so the order of events holds.
    r.raw.back() = e;
    return;
  }
  r.raw.push_back(std::move(e));
}

// Queues a move to where the pointer is when windows changed under it and
// the window it is over now is another one.
bool recheckPointerNow() {
  InputState& in = input();
  if (!in.recheckPointer) return false;
  // Cleared before the early returns below, so each change of windows is checked once.
  in.recheckPointer = false;
  if (!in.pointerOverUs || GetCapture()) return false;
  LRESULT hit = HTNOWHERE;
  HWND now = hitTestFromTop(in.cursor, &hit);
  // The hit code counts too: if the same window's border moved under the pointer, a new move is
  // still needed.
  if (now == in.under && hit == in.underHit) return false;
  RawEvent e;
  e.kind = RawKind::Move;
  e.pos = in.cursor;
  e.time = now32();
  // The caller gets here only with an empty raw queue, so this event is the next one routed.
  routing().raw.push_back(e);
  return true;
}

// Moves the cursor at once, before the event is routed.
RawEvent mouseEvent(RawKind kind, int x, int y) {
  RawEvent e;
  e.kind = kind;
  e.pos = {x, y};
  input().cursor = e.pos;
  return e;
}

}  // namespace

namespace kxwm {

void pointerMayHaveChanged() {
  if (input().pointerOverUs) input().recheckPointer = true;
}

// Routes raw events only until a message matches. Messages the filter rejects stay in cooked, in
// order, for a later call.
bool takeInputMessage(MSG* out, HWND filter, UINT first, UINT last, bool remove) {
  RoutingState& r = routing();
  for (;;) {
    for (auto it = r.cooked.begin(); it != r.cooked.end(); ++it) {
      if (!inRange(it->message, first, last) || !matchesWindowFilter(it->hwnd, filter)) continue;
      *out = *it;
      // Without remove the message stays queued, and the same filter finds it again.
      if (remove) r.cooked.erase(it);
      return true;
    }
    // The pointer is rechecked only when no raw input waits. A true result means an event was
    // queued, so front() below is valid.
    if (r.raw.empty() && !recheckPointerNow()) return false;
    RawEvent e = std::move(r.raw.front());
    // Removed before cook, because cook sends messages whose handlers may call back into the queue
    // and would otherwise route the same event twice.
    r.raw.pop_front();
    cook(e);
  }
}

// Hands out each text once; a second call with the same id, or an id of 0, gives an empty string.
std::u32string takeKeyText(DWORD id) {
  RoutingState& r = routing();
  auto it = r.keyTexts.find(id);
  if (it == r.keyTexts.end()) return {};
  std::u32string text = std::move(it->second);
  r.keyTexts.erase(it);
  return text;
}

// Raw events need no cleaning, as they have no window until they are routed. Dropping the click
// history keeps a later window with the same handle from completing a double click.
void dropInputFor(HWND hwnd) {
  RoutingState& r = routing();
  std::erase_if(r.cooked, [hwnd](const MSG& m) { return m.hwnd == hwnd; });
  if (r.lastClick.hwnd == hwnd) r.lastClick.valid = false;
}

}  // namespace kxwm

void SimulateMouseMove(int x, int y) { queueRaw(mouseEvent(RawKind::Move, x, y)); }

void SimulateMouseDown(MouseButton button, int x, int y) {
  RawEvent e = mouseEvent(RawKind::Down, x, y);
  e.button = button;
  // Only asyncKeys changes here; syncKeys follows when cook reaches the event.
  setKey(input().asyncKeys, buttonKey(button), true);
  queueRaw(e);
}

void SimulateMouseUp(MouseButton button, int x, int y) {
  RawEvent e = mouseEvent(RawKind::Up, x, y);
  e.button = button;
  setKey(input().asyncKeys, buttonKey(button), false);
  queueRaw(e);
}

void SimulateClick(MouseButton button, int x, int y) {
  // The move comes first, so the window under the point sees the pointer arrive before the press.
  SimulateMouseMove(x, y);
  SimulateMouseDown(button, x, y);
  SimulateMouseUp(button, x, y);
}

void SimulateMouseWheel(int delta, int x, int y) {
  RawEvent e = mouseEvent(RawKind::Wheel, x, y);
  e.delta = delta;
  queueRaw(e);
}

void SimulateMouseLeave() {
  RawEvent e;
  e.kind = RawKind::Leave;
  e.pos = input().cursor;
  queueRaw(e);
}

void SimulateKeyDown(UINT virtualKey, const char* text, bool autoRepeat) {
  RawEvent e;
  e.kind = RawKind::KeyDown;
  e.vk = virtualKey & 0xFF;
  e.repeat = autoRepeat;
  e.pos = input().cursor;
  // Must come before usLayoutText, which reads asyncKeys.
  setKeyWithSides(input().asyncKeys, e.vk, true);
  // Null asks for the US layout, so 'A' (0x41) without Shift or Caps Lock makes 'a' (0x61). An
  // empty string means a key without text.
  e.text = text ? decodeUtf8(text) : usLayoutText(e.vk);
  queueRaw(e);
}

void SimulateKeyUp(UINT virtualKey) {
  RawEvent e;
  e.kind = RawKind::KeyUp;
  e.vk = virtualKey & 0xFF;
  e.pos = input().cursor;
  setKeyWithSides(input().asyncKeys, e.vk, false);
  queueRaw(e);
}

void SimulateKeyPress(UINT virtualKey, const char* text) {
  SimulateKeyDown(virtualKey, text);
  SimulateKeyUp(virtualKey);
}

void SimulateText(const char* utf8) {
  RawEvent e;
  e.kind = RawKind::Text;
  e.pos = input().cursor;
  e.text = decodeUtf8(utf8);
  // Null or empty text queues nothing.
  if (!e.text.empty()) queueRaw(e);
}

// nextTextId runs on, so a message copied out before the reset cannot pick up the text of a later
// key press.
void ResetInputState() {
  RoutingState& r = routing();
  r.raw.clear();
  r.cooked.clear();
  r.keyTexts.clear();
  r.lastClick = ClickHistory{};
  InputState& in = input();
  for (int i = 0; i < 256; ++i) {
    // Clears the toggle bits too, so Caps Lock starts off.
    in.asyncKeys[i] = 0;
    in.syncKeys[i] = 0;
  }
  in.tracking = nullptr;
  in.under = nullptr;
  in.underHit = HTNOWHERE;
}
