// Mouse and keyboard input: routing by hit testing, capture and focus, the
// order of the messages, enter/leave tracking, double clicks and the wheel.
#include <gtest/gtest.h>

#include "window_test_support.h"

using namespace wintest;
using Log = std::vector<std::string>;

namespace {

// A shown, active top-level window at (100, 100), 300 x 200.
HWND activeTop(TestWindows& t, const char* name = "top") {
  // WS_POPUP has no frame, so the client origin is the window's own corner: a child at (10, 10)
  // starts at screen (110, 110). The tests derive their click points from this.
  HWND top = t.create(name, WS_POPUP | WS_VISIBLE, 100, 100, 300, 200);
  // Drains what creation and activation queued, so that a log recorded afterwards holds only what
  // the test itself causes.
  PumpMessages();
  return top;
}

// Takes the capture on the press and gives it up on the release. Returning nullopt even for these
// two messages leaves them unanswered, so the usual handling still follows.
Handler captureOnPress() {
  return [](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_LBUTTONDOWN) SetCapture(h);
    if (m == WM_LBUTTONUP) ReleaseCapture();
    return std::nullopt;
  };
}

}  // namespace

TEST(MouseClick, DownCaptureUpInOrderWithHitTestAndCursorFirst) {
  TestWindows t;
  HWND top = activeTop(t);
  HWND button = t.create("button", WS_CHILD | WS_VISIBLE, 10, 10, 50, 20, top);
  t.handle(button, captureOnPress());
  PumpMessages();
  // WM_MOUSEMOVE is recorded although none is expected: the exact comparison below then also
  // proves that neither click step produces a move.
  t.record({WM_NCHITTEST, WM_SETCURSOR, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_CAPTURECHANGED, WM_MOUSEMOVE});
  SimulateMouseDown(MouseButton::Left, 120, 115);
  SimulateMouseUp(MouseButton::Left, 500, 500);  // released far outside: the capture keeps it
  PumpMessages();
  // WM_SETCURSOR shows up twice because the button's default handling asks its parent. The release
  // adds neither a hit test nor a cursor message, since the capture already decides the target.
  // WM_CAPTURECHANGED comes last because the handler releases the capture while it is processing
  // WM_LBUTTONUP.
  EXPECT_EQ(t.log(), (Log{"button:WM_NCHITTEST", "button:WM_SETCURSOR", "top:WM_SETCURSOR",
                          "button:WM_LBUTTONDOWN", "button:WM_LBUTTONUP", "button:WM_CAPTURECHANGED"}));
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST(MouseClick, ClientCoordinatesAndKeyFlagsArriveInTheMessage) {
  TestWindows t;
  HWND top = activeTop(t);
  // The one-pixel border shifts the client area to screen (111, 111), so a press at (121, 122)
  // must arrive as (10, 11). Without WS_BORDER it would be (11, 12).
  HWND c = t.create("c", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 50, 50, top);
  std::vector<std::pair<WPARAM, LPARAM>> seen;
  t.handle(c, [&](HWND, UINT m, WPARAM w, LPARAM l) -> std::optional<LRESULT> {
    // Only the right press and the middle release are kept; the middle press in between is left
    // out, which is why exactly two entries are expected.
    if (m == WM_RBUTTONDOWN || m == WM_MBUTTONUP) seen.emplace_back(w, l);
    return std::nullopt;
  });
  SimulateKeyDown(VK_SHIFT);
  SimulateMouseDown(MouseButton::Right, 121, 122);
  SimulateMouseDown(MouseButton::Middle, 121, 122);
  SimulateMouseUp(MouseButton::Middle, 121, 122);
  PumpMessages();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].first, MK_RBUTTON | MK_SHIFT);
  EXPECT_EQ(GET_X_LPARAM(seen[0].second), 10) << "client coordinates inside the border";
  EXPECT_EQ(GET_Y_LPARAM(seen[0].second), 11);
  EXPECT_EQ(seen[1].first, MK_RBUTTON | MK_SHIFT) << "the released button is no longer down";
  // Shift and the right button are still held at this point; letting them go ends the test with
  // nothing pressed.
  SimulateKeyUp(VK_SHIFT);
  SimulateMouseUp(MouseButton::Right, 121, 122);
  PumpMessages();
}

TEST(MouseClick, ClickingAnInactiveWindowActivatesItAndMouseActivateCanEatTheClick) {
  TestWindows t;
  HWND first = activeTop(t, "first");
  HWND second = t.create("second", WS_POPUP | WS_VISIBLE, 500, 100, 100, 100);
  PumpMessages();
  ASSERT_EQ(GetActiveWindow(), second);
  t.record({WM_MOUSEACTIVATE, WM_ACTIVATE, WM_LBUTTONDOWN});
  // Screen (150, 150) lies in "first", which spans x 100 to 400, and well clear of "second", which
  // starts at x = 500.
  SimulateClick(MouseButton::Left, 150, 150);
  PumpMessages();
  EXPECT_EQ(GetActiveWindow(), first);
  // The clicked window is asked first, then the old window hears of its deactivation before the
  // new one of its activation, and only then does the press arrive.
  EXPECT_EQ(t.log(), (Log{"first:WM_MOUSEACTIVATE", "second:WM_ACTIVATE", "first:WM_ACTIVATE",
                          "first:WM_LBUTTONDOWN"}));
  t.handle(second, [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    // This answer still activates the window but discards the mouse message, so both halves are
    // checked below: "second" becomes active and no press is logged.
    if (m == WM_MOUSEACTIVATE) return MA_ACTIVATEANDEAT;
    return std::nullopt;
  });
  t.clearLog();
  SimulateClick(MouseButton::Left, 550, 150);
  PumpMessages();
  EXPECT_EQ(GetActiveWindow(), second);
  EXPECT_TRUE(filtered(t.log(), "WM_LBUTTONDOWN").empty()) << "the activating click was eaten";
}

TEST(HitTesting, WindowRegionsTransparentAndDisabledWindowsPassTheMouseOn) {
  TestWindows t;
  HWND top = activeTop(t);
  HWND round = t.create("round", WS_CHILD | WS_VISIBLE, 0, 0, 100, 100, top);
  // The region is in window coordinates and belongs to the system once SetWindowRgn succeeds, so
  // the test must not delete it. The corner point (2, 2) is about 68 pixels from the centre (50,
  // 50), outside the radius of 50.
  SetWindowRgn(round, CreateEllipticRgn(0, 0, 100, 100), FALSE);
  HWND glass = t.create("glass", WS_CHILD | WS_VISIBLE, 150, 0, 50, 50, top);
  t.handle(glass, [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_NCHITTEST) return HTTRANSPARENT;
    return std::nullopt;
  });
  // Shares its rectangle with "glass" and lies beneath it, as the ChildWindowFromPoint check
  // further down confirms. It can only be hit if HTTRANSPARENT makes the search go on.
  HWND under = t.create("under", WS_CHILD | WS_VISIBLE, 150, 0, 50, 50, top);
  HWND off = t.create("off", WS_CHILD | WS_VISIBLE | WS_DISABLED, 220, 0, 50, 50, top);
  (void)off;
  struct Case {
    POINT screen;
    HWND expected;
  } cases[] = {
      {{150, 150}, round},  // the ellipse's centre
      {{102, 102}, top},    // the ellipse's corner belongs to the parent
      {{260, 110}, under},  // the transparent sibling passes it down
      {{330, 110}, top},    // a disabled child gives the mouse to its parent
      {{50, 50}, nullptr},  // outside every window
  };
  // The points are screen coordinates: (260, 110) is (160, 10) inside the parent, within the 150
  // to 200 span of "glass" and "under", and (330, 110) is (230, 10), within the disabled child.
  for (const Case& c : cases) EXPECT_EQ(WindowFromPoint(c.screen), c.expected) << c.screen.x;
  t.record({WM_LBUTTONDOWN});
  SimulateClick(MouseButton::Left, 260, 110);
  SimulateClick(MouseButton::Left, 330, 110);
  PumpMessages();
  EXPECT_EQ(t.log(), (Log{"under:WM_LBUTTONDOWN", "top:WM_LBUTTONDOWN"}));
  EXPECT_EQ(ChildWindowFromPoint(top, POINT{160, 10}), glass) << "ChildWindowFromPoint skips nothing";
  // These functions take client coordinates of the parent. With the disabled child skipped, the
  // point still lies in the parent, so the parent is returned; a point outside the parent, such as
  // x = -5, gives null.
  EXPECT_EQ(ChildWindowFromPointEx(top, POINT{230, 10}, CWP_SKIPDISABLED), top);
  EXPECT_EQ(ChildWindowFromPoint(top, POINT{-5, 10}), nullptr);
}

TEST(HitTesting, ADisabledTopLevelWindowRefusesClicksWithABeep) {
  TestWindows t;
  HWND top = activeTop(t);
  EnableWindow(top, FALSE);
  t.record({WM_LBUTTONDOWN, WM_SETCURSOR});
  // The counter is compared with its value before the click, so earlier beeps do not matter. One
  // click is a press and a release, yet it may add only one beep.
  const int beeps = MessageBeepCount();
  SimulateClick(MouseButton::Left, 150, 150);
  PumpMessages();
  EXPECT_TRUE(filtered(t.log(), "WM_LBUTTONDOWN").empty());
  EXPECT_FALSE(filtered(t.log(), "WM_SETCURSOR").empty());
  EXPECT_EQ(MessageBeepCount(), beeps + 1);
}

TEST(MouseLeave, MovingBetweenSiblingsLeavesTheFirstBeforeEnteringTheSecond) {
  TestWindows t;
  HWND top = activeTop(t);
  HWND a = t.create("a", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, top);
  HWND b = t.create("b", WS_CHILD | WS_VISIBLE, 60, 0, 50, 50, top);
  // A leave request is used up once its WM_MOUSELEAVE is delivered, so the handler asks again on
  // each move. Without this neither window would get a leave message.
  auto tracker = [](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_MOUSEMOVE) {
      TRACKMOUSEEVENT tme;
      tme.dwFlags = TME_LEAVE;
      tme.hwndTrack = h;
      TrackMouseEvent(&tme);
    }
    return std::nullopt;
  };
  t.handle(a, tracker);
  t.handle(b, tracker);
  t.record({WM_MOUSEMOVE, WM_MOUSELEAVE});
  // "a" covers screen x 100 to 150 and "b" 160 to 210, so the first two moves stay in "a" and the
  // third lands in "b". Pumping after each one lets the handler set up its tracking before the
  // pointer goes on.
  SimulateMouseMove(110, 110);
  PumpMessages();
  SimulateMouseMove(115, 110);
  PumpMessages();
  SimulateMouseMove(170, 110);
  PumpMessages();
  SimulateMouseLeave();
  PumpMessages();
  EXPECT_EQ(t.log(), (Log{"a:WM_MOUSEMOVE", "a:WM_MOUSEMOVE", "a:WM_MOUSELEAVE", "b:WM_MOUSEMOVE",
                          "b:WM_MOUSELEAVE"}));
}

TEST(MouseLeave, TrackingAWindowThePointerIsNotOverLeavesAtOnce) {
  TestWindows t;
  HWND top = activeTop(t);
  HWND a = t.create("a", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, top);
  t.record({WM_MOUSELEAVE});
  TRACKMOUSEEVENT tme;
  tme.dwFlags = TME_LEAVE;
  tme.hwndTrack = a;
  // The request succeeds even though the pointer is elsewhere; the leave message is its answer,
  // and no mouse movement is simulated to cause it.
  ASSERT_TRUE(TrackMouseEvent(&tme));
  PumpMessages();
  EXPECT_EQ(t.log(), (Log{"a:WM_MOUSELEAVE"}));
}

TEST(Focus, KillFocusComesBeforeSetFocusWithTheOtherWindowInWParam) {
  TestWindows t;
  HWND top = activeTop(t);
  HWND a = t.create("a", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, top);
  HWND b = t.create("b", WS_CHILD | WS_VISIBLE, 60, 0, 50, 50, top);
  // Done before the handlers are attached, so that "seen" holds only the change from "a" to "b".
  SetFocus(a);
  std::vector<std::pair<std::string, WPARAM>> seen;
  auto watch = [&](HWND h, UINT m, WPARAM w, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_KILLFOCUS || m == WM_SETFOCUS)
      seen.emplace_back(t.name(h) + ":" + messageName(m), w);
    return std::nullopt;
  };
  t.handle(a, watch);
  t.handle(b, watch);
  // SetFocus returns the previous focus window and sends both messages before it returns, so no
  // pump is needed before "seen" is checked.
  EXPECT_EQ(SetFocus(b), a);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].first, "a:WM_KILLFOCUS");
  EXPECT_EQ(seen[0].second, reinterpret_cast<WPARAM>(b));
  EXPECT_EQ(seen[1].first, "b:WM_SETFOCUS");
  EXPECT_EQ(seen[1].second, reinterpret_cast<WPARAM>(a));
  EXPECT_EQ(GetFocus(), b);
  ShowWindow(b, SW_HIDE);
  EXPECT_EQ(GetFocus(), top) << "hiding the focus window gives the focus to its parent";
}

TEST(Focus, ActivationGivesTheWindowFocusAndFocusingAChildActivatesItsWindow) {
  TestWindows t;
  HWND one = activeTop(t, "one");
  EXPECT_EQ(GetFocus(), one);
  HWND two = t.create("two", WS_POPUP, 0, 0, 10, 10);
  HWND child = t.create("child", WS_CHILD | WS_VISIBLE, 0, 0, 5, 5, two);
  // SW_SHOWNA shows the window without activating it, so "one" stays active and the later change
  // can only come from SetFocus on the child.
  ShowWindow(two, SW_SHOWNA);
  EXPECT_EQ(GetActiveWindow(), one);
  SetFocus(child);
  EXPECT_EQ(GetActiveWindow(), two);
  EXPECT_EQ(GetFocus(), child);
  DestroyWindow(child);
  EXPECT_EQ(GetFocus(), two) << "a focused child that goes away leaves the focus to its parent";
}

TEST(Keyboard, KeysGoToTheFocusWindowAndTranslateIntoCharacters) {
  TestWindows t;
  HWND top = activeTop(t);
  HWND edit = t.create("edit", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, top);
  SetFocus(edit);
  std::vector<std::string> seen;
  t.handle(edit, [&](HWND, UINT m, WPARAM w, LPARAM l) -> std::optional<LRESULT> {
    if (m == WM_KEYDOWN || m == WM_KEYUP || m == WM_CHAR || m == WM_SYSKEYDOWN || m == WM_SYSCHAR) {
      std::string s = messageName(m);
      // The last number is bits 30 and 31 of lParam: 1 if the key was down before, plus 2 if it is
      // being released. A first press gives 0 and a release 3; an auto-repeat would give 1. The
      // cast to DWORD drops any upper half of a wider LPARAM before the shift.
      s += " " + std::to_string(w) + " " + std::to_string((static_cast<DWORD>(l) >> 30) & 3);
      seen.push_back(s);
    }
    return std::nullopt;
  });
  // The key code is 65 either way, but without Shift the character is lower case, 97. With Shift
  // held, 'B' gives 66 for both key and character.
  SimulateKeyPress('A');
  SimulateKeyDown(VK_SHIFT);
  SimulateKeyPress('B');
  SimulateKeyUp(VK_SHIFT);
  SimulateKeyPress(VK_RETURN);
  // The text is two UTF-8 bytes, yet a single WM_CHAR with the code point 233 is expected, not one
  // message per byte.
  SimulateKeyPress('E', "\xC3\xA9");  // é from the layout
  PumpMessages();
  EXPECT_EQ(seen, (Log{"WM_KEYDOWN 65 0", "WM_CHAR 97 0", "WM_KEYUP 65 3",
                       "WM_KEYDOWN 16 0", "WM_KEYDOWN 66 0", "WM_CHAR 66 0", "WM_KEYUP 66 3",
                       "WM_KEYUP 16 3", "WM_KEYDOWN 13 0", "WM_CHAR 13 0", "WM_KEYUP 13 3",
                       "WM_KEYDOWN 69 0", "WM_CHAR 233 0", "WM_KEYUP 69 3"}));
  seen.clear();
  // With Alt held, keys arrive as system keys: 18 is Alt itself, 88 the X key and 120 the lower
  // case character. WM_SYSKEYUP is not among the messages the handler notes, and just the first
  // three entries are compared.
  SimulateKeyDown(VK_MENU);
  SimulateKeyPress('X');
  SimulateKeyUp(VK_MENU);
  PumpMessages();
  ASSERT_GE(seen.size(), 3u);
  EXPECT_EQ(seen[0], "WM_SYSKEYDOWN 18 0");
  EXPECT_EQ(seen[1], "WM_SYSKEYDOWN 88 0");
  EXPECT_EQ(seen[2], "WM_SYSCHAR 120 0");
}

TEST(Keyboard, KeyStateFollowsTheMessagesTakenAndAutoRepeatMarksThePreviousState) {
  TestWindows t;
  HWND top = activeTop(t);
  SHORT during = 0;
  LPARAM repeatParam = 0;
  t.handle(top, [&](HWND, UINT m, WPARAM, LPARAM l) -> std::optional<LRESULT> {
    if (m == WM_KEYDOWN) {
      // Sampled inside the handler, because GetKeyState reflects the input messages taken so far,
      // whereas GetAsyncKeyState already reports the key while its message is still queued. The
      // high bit, 0x8000, means down.
      during = GetKeyState(VK_CONTROL);
      repeatParam = l;
    }
    return std::nullopt;
  });
  SimulateKeyDown(VK_CONTROL);
  EXPECT_TRUE(GetAsyncKeyState(VK_CONTROL) & 0x8000);
  EXPECT_FALSE(GetKeyState(VK_CONTROL) & 0x8000) << "not taken from the queue yet";
  PumpMessages();
  EXPECT_TRUE(during & 0x8000);
  // The last argument marks the press as an auto-repeat, which must set bit 30 of lParam, the
  // previous key state.
  SimulateKeyDown(VK_CONTROL, nullptr, true);
  PumpMessages();
  EXPECT_TRUE(repeatParam & (1 << 30)) << "the key was already down";
  SimulateKeyUp(VK_CONTROL);
  PumpMessages();
  EXPECT_FALSE(GetKeyState(VK_CONTROL) & 0x8000);
  SimulateKeyPress(VK_CAPITAL);
  PumpMessages();
  EXPECT_TRUE(GetKeyState(VK_CAPITAL) & 1) << "Caps Lock toggles";
  // The low bit of the key state is a toggle, so a second press puts Caps Lock back to where it
  // was before the test.
  SimulateKeyPress(VK_CAPITAL);
  PumpMessages();
}

TEST(Wheel, GoesToTheFocusWindowAndBubblesToParentsWhenUnhandled) {
  TestWindows t;
  HWND top = activeTop(t);
  HWND panel = t.create("panel", WS_CHILD | WS_VISIBLE, 0, 0, 100, 100, top);
  HWND edit = t.create("edit", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, panel);
  SetFocus(edit);
  short delta = 0;
  t.handle(top, [&](HWND, UINT m, WPARAM w, LPARAM) -> std::optional<LRESULT> {
    // The wheel delta is the signed high word of wParam; -240 is two notches of 120 and has to
    // keep its sign on the way up through both children.
    if (m == WM_MOUSEWHEEL) delta = GET_WHEEL_DELTA_WPARAM(w);
    return std::nullopt;
  });
  t.record({WM_MOUSEWHEEL});
  SimulateMouseWheel(-240, 350, 250);  // over the top window but away from the focus
  PumpMessages();
  EXPECT_EQ(t.log(), (Log{"edit:WM_MOUSEWHEEL", "panel:WM_MOUSEWHEEL", "top:WM_MOUSEWHEEL"}));
  EXPECT_EQ(delta, -240);
  // A non-empty result answers the message, so it stops at the panel. The earlier handler on the
  // top window is still in place but must no longer be reached.
  t.handle(panel, [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_MOUSEWHEEL) return 1;
    return std::nullopt;
  });
  t.clearLog();
  SimulateMouseWheel(120, 110, 110);
  PumpMessages();
  EXPECT_EQ(t.log(), (Log{"edit:WM_MOUSEWHEEL", "panel:WM_MOUSEWHEEL"})) << "handled: no further";
}

// One pair of clicks: the class to register the window with, the time between the clicks, the
// horizontal shift of the second one in pixels, and the message that second press should produce.
// The last field is printed when the check fails.
struct DoubleClickCase {
  const char* className;
  DWORD gapMs;
  int secondDx;
  UINT secondMessage;
  const char* why;
};

class DoubleClicks : public ::testing::TestWithParam<DoubleClickCase> {};

TEST_P(DoubleClicks, DependOnTheClassTheClockAndTheDistance) {
  // With a manual clock the gap is exact, so 500 and 501 ms can be told apart however slowly the
  // test runs. Declared before the windows, it is destroyed after them.
  ManualClockScope clock;
  TestWindows t;
  HWND top = t.create("top", WS_POPUP | WS_VISIBLE, 100, 100, 300, 200, nullptr, 0, GetParam().className);
  PumpMessages();
  std::vector<UINT> downs;
  t.handle(top, [&](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_LBUTTONDOWN || m == WM_LBUTTONDBLCLK) downs.push_back(m);
    return std::nullopt;
  });
  SimulateClick(MouseButton::Left, 150, 150);
  AdvanceClock(GetParam().gapMs);
  SimulateClick(MouseButton::Left, 150 + GetParam().secondDx, 150);
  // There is no PumpMessages after the clicks: the test relies on AdvanceClock to deliver the
  // queued input before "downs" is checked.
  AdvanceClock(10);
  ASSERT_EQ(downs.size(), 2u);
  EXPECT_EQ(downs[0], WM_LBUTTONDOWN);
  EXPECT_EQ(downs[1], GetParam().secondMessage) << GetParam().why;
}

// The 500 and 501 ms cases pin the time limit as inclusive. The others vary the distance or the
// class while staying quick, so that each refusal has a single cause.
INSTANTIATE_TEST_SUITE_P(
    Clock, DoubleClicks,
    ::testing::Values(
        DoubleClickCase{"KxTestWindow", 300, 1, WM_LBUTTONDBLCLK, "CS_DBLCLKS, quick and close"},
        DoubleClickCase{"KxTestWindow", 500, 0, WM_LBUTTONDBLCLK, "exactly the double-click time"},
        DoubleClickCase{"KxTestWindow", 501, 0, WM_LBUTTONDOWN, "too slow"},
        DoubleClickCase{"KxTestWindow", 100, 3, WM_LBUTTONDOWN, "moved beyond SM_CXDOUBLECLK / 2"},
        DoubleClickCase{"KxPlainTestWindow", 100, 0, WM_LBUTTONDOWN, "the class has no CS_DBLCLKS"}));

TEST(DoubleClicksTriple, AThirdQuickClickStartsOver) {
  ManualClockScope clock;
  TestWindows t;
  HWND top = t.create("top", WS_POPUP | WS_VISIBLE, 100, 100, 300, 200);
  std::vector<UINT> downs;
  t.handle(top, [&](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_LBUTTONDOWN || m == WM_LBUTTONDBLCLK) downs.push_back(m);
    return std::nullopt;
  });
  // The presses fall at 0, 100 and 200 ms. The third is close enough to the second to pair with
  // it, but a double click uses up both of its presses, so it counts as a first press again.
  for (int i = 0; i < 3; ++i) {
    SimulateClick(MouseButton::Left, 150, 150);
    AdvanceClock(100);
  }
  EXPECT_EQ(downs, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_LBUTTONDOWN}));
}

TEST(Cursor, SetCursorAsksTheParentFirstThenUsesTheClassCursor) {
  TestWindows t;
  HWND top = activeTop(t);
  HWND child = t.create("child", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, top);
  // Starts from a shape that neither the class nor the parent would choose, so the arrow seen
  // below must have been set by the mouse move.
  SetCursor(LoadCursor(nullptr, IDC_WAIT));
  SimulateMouseMove(110, 110);
  PumpMessages();
  EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_ARROW)) << "the class cursor";
  t.handle(top, [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m != WM_SETCURSOR) return std::nullopt;
    SetCursor(LoadCursor(nullptr, IDC_HAND));
    // TRUE ends the processing of WM_SETCURSOR. If the message were left unanswered, the child
    // would go on to its class cursor and replace the hand.
    return TRUE;
  });
  SimulateMouseMove(112, 112);
  PumpMessages();
  EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_HAND)) << "the parent decided";
  EXPECT_EQ(CursorShapeId(GetCursor()), 32649);
  (void)child;
}

TEST(Cursor, SystemCursorsAreSharedAndUnknownNamesGiveNothing) {
  EXPECT_EQ(LoadCursor(nullptr, IDC_IBEAM), LoadCursor(nullptr, IDC_IBEAM));
  EXPECT_NE(LoadCursor(nullptr, IDC_IBEAM), LoadCursor(nullptr, IDC_ARROW));
  EXPECT_EQ(LoadCursor(nullptr, MAKEINTRESOURCE(1)), nullptr);
  EXPECT_EQ(LoadCursor(nullptr, "custom"), nullptr);
  // ShowCursor returns the new display count, so hiding and showing again must give one more than
  // the first call did, and leaves the count as it was found.
  const int shown = ShowCursor(FALSE);
  EXPECT_EQ(ShowCursor(TRUE), shown + 1);
}

TEST(ContextMenu, RightButtonUpAndTheMenuKeyAskForOneAndUnhandledRequestsBubble) {
  TestWindows t;
  HWND top = activeTop(t);
  HWND child = t.create("child", WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, top);
  // The menu key goes to the focus window, so the child needs the focus for both requests to name
  // it in WParam.
  SetFocus(child);
  std::vector<LPARAM> where;
  t.handle(top, [&](HWND, UINT m, WPARAM w, LPARAM l) -> std::optional<LRESULT> {
    if (m == WM_CONTEXTMENU) {
      EXPECT_EQ(reinterpret_cast<HWND>(w), child) << "WParam names the window clicked";
      where.push_back(l);
      // The child has no handler, so its default handling passes the request to the parent with
      // WParam unchanged; returning 0 here answers it.
      return 0;
    }
    return std::nullopt;
  });
  SimulateClick(MouseButton::Right, 125, 130);
  SimulateKeyPress(VK_APPS);
  PumpMessages();
  ASSERT_EQ(where.size(), 2u);
  EXPECT_EQ(GET_X_LPARAM(where[0]), 125) << "screen coordinates";
  EXPECT_EQ(GET_Y_LPARAM(where[0]), 130);
  EXPECT_EQ(where[1], -1) << "from the keyboard";
}

TEST(ScrollBarHooks, PaintTheBarsAndTakeTheirMouseMessages) {
  TestWindows t;
  HWND top = activeTop(t);
  HWND list = t.create("list", WS_CHILD | WS_VISIBLE | WS_VSCROLL, 10, 10, 100, 80, top);
  std::vector<std::string> calls;
  ScrollBarHooks hooks;
  hooks.paint = [&](HWND h, HDC dc, int bar, const RECT& r) {
    calls.push_back("paint " + std::to_string(bar) + " " + std::to_string(r.left));
    HBRUSH b = CreateSolidBrush(RGB(1, 2, 3));
    FillRect(dc, &r, b);
    DeleteObject(b);
    (void)h;
  };
  hooks.mouse = [&](HWND, UINT m, WPARAM hit, LPARAM, LRESULT* result) {
    calls.push_back(std::string(messageName(m)) + " " + std::to_string(hit));
    *result = 0;
    return true;
  };
  // The hooks hold references to the local "calls", so they have to be removed before this test
  // returns.
  SetScrollBarHooks(hooks);
  RedrawWindow(list, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
  // The bar's left edge, 83 in the list's own coordinates, leaves it 17 of the list's 100 pixels.
  // The sample at x = 90, halfway down, is therefore inside it; adding the list's offset of 10
  // gives the position in the top window.
  EXPECT_EQ(surfacePixel(top, 10 + 90, 10 + 40), RGB(1, 2, 3)) << "the hook painted the bar";
  SimulateMouseDown(MouseButton::Left, 100 + 10 + 90, 100 + 10 + 40);
  PumpMessages();
  // Cleared ahead of ASSERT_GE, which returns from the test at once when it fails and would
  // otherwise leave hooks that refer to a destroyed vector.
  SetScrollBarHooks({});
  ASSERT_GE(calls.size(), 2u);
  EXPECT_EQ(calls[0], "paint 1 83");
  EXPECT_EQ(calls.back(), "WM_NCLBUTTONDOWN " + std::to_string(HTVSCROLL));
  SimulateMouseUp(MouseButton::Left, 200, 150);
  PumpMessages();
}

TEST(Reentrancy, AWindowDestroyedByItsOwnHandlerLosesItsQueuedInputAndCapture) {
  TestWindows t;
  HWND top = activeTop(t);
  HWND victim = t.create("victim", WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, top);
  t.handle(victim, [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_LBUTTONDOWN) {
      // Capturing first makes the destruction give the capture up too, which is why
      // WM_CAPTURECHANGED is expected ahead of WM_DESTROY.
      SetCapture(h);
      DestroyWindow(h);
      return 0;
    }
    return std::nullopt;
  });
  t.record({WM_LBUTTONUP, WM_CAPTURECHANGED, WM_DESTROY, WM_NCDESTROY});
  SimulateClick(MouseButton::Left, 120, 120);
  // WM_USER is not recorded, so the log says nothing about it; it makes the pump deal with a
  // message addressed to a window that the click destroys.
  PostMessage(victim, WM_USER, 0, 0);
  PumpMessages();
  EXPECT_EQ(t.log(), (Log{"victim:WM_CAPTURECHANGED", "victim:WM_DESTROY", "victim:WM_NCDESTROY",
                          "top:WM_LBUTTONUP"}))
      << "the release goes to the window now under the mouse";
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_FALSE(IsWindow(victim));
}

TEST(MouseHover, Resting400MillisecondsGivesOneHoverAndMovingRestartsTheWait) {
  ManualClockScope clock;
  TestWindows t;
  HWND top = activeTop(t);
  HWND a = t.create("a", WS_CHILD | WS_VISIBLE, 0, 0, 100, 100, top);
  t.record({WM_MOUSEHOVER, WM_MOUSELEAVE});
  SimulateMouseMove(110, 110);
  PumpMessages();
  TRACKMOUSEEVENT tme;
  tme.dwFlags = TME_HOVER | TME_LEAVE;
  tme.hwndTrack = a;
  ASSERT_TRUE(TrackMouseEvent(&tme));
  AdvanceClock(300);
  // The wait begins anew here: the next 300 ms bring the total to 600 but only 300 since the move,
  // so no hover yet. Another 100 completes the 400.
  SimulateMouseMove(130, 130);  // moved beyond the hover rectangle: wait again
  AdvanceClock(300);
  EXPECT_TRUE(t.log().empty());
  AdvanceClock(100);
  EXPECT_EQ(t.log(), (Log{"a:WM_MOUSEHOVER"}));
  AdvanceClock(1000);
  EXPECT_EQ(t.log().size(), 1u) << "one hover per TrackMouseEvent";
  // Still over the top window but outside "a", which ends at x = 200. The hover request is used up
  // by now, while the leave request made in the same call is still pending.
  SimulateMouseMove(350, 150);
  PumpMessages();
  EXPECT_EQ(t.log(), (Log{"a:WM_MOUSEHOVER", "a:WM_MOUSELEAVE"})) << "leave tracking stayed on";
}

TEST(MouseLeave, AWindowAppearingUnderTheRestingPointerGetsAMoveAndTheOldOneItsLeave) {
  TestWindows t;
  HWND top = activeTop(t);
  HWND below = t.create("below", WS_CHILD | WS_VISIBLE, 0, 0, 100, 100, top);
  // Created hidden. Once shown it covers screen 120 to 160 both ways, and so the resting pointer
  // at (130, 130).
  HWND popup = t.create("popup", WS_CHILD, 20, 20, 40, 40, top);
  t.handle(below, [](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_MOUSEMOVE) {
      TRACKMOUSEEVENT tme;
      tme.dwFlags = TME_LEAVE;
      tme.hwndTrack = h;
      TrackMouseEvent(&tme);
    }
    return std::nullopt;
  });
  SimulateMouseMove(130, 130);
  PumpMessages();
  t.record({WM_MOUSEMOVE, WM_MOUSELEAVE});
  // The zero position and size are ignored because of SWP_NOMOVE and SWP_NOSIZE; the call only
  // raises and shows the window. The pointer itself never moves.
  SetWindowPos(popup, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
  PumpMessages();
  EXPECT_EQ(t.log(), (Log{"below:WM_MOUSELEAVE", "popup:WM_MOUSEMOVE"}));
  t.clearLog();
  PumpMessages();
  EXPECT_TRUE(t.log().empty()) << "nothing changed since";
  DestroyWindow(popup);
  PumpMessages();
  // "popup" never asked for tracking, so its end brings no leave message, just a move for the
  // window that is uncovered.
  EXPECT_EQ(t.log(), (Log{"below:WM_MOUSEMOVE"}));
}

TEST(MouseClick, SwappedButtonsTurnThePhysicalLeftButtonIntoTheRightOne) {
  TestWindows t;
  HWND top = activeTop(t);
  t.record({WM_LBUTTONDOWN, WM_RBUTTONDOWN});
  // SwapMouseButton returns the previous setting: false here, and true below when the swap is
  // undone. The click is pumped before that, so it is handled while the buttons are swapped.
  EXPECT_FALSE(SwapMouseButton(TRUE));
  EXPECT_EQ(GetSystemMetrics(SM_SWAPBUTTON), 1);
  SimulateClick(MouseButton::Left, 150, 150);
  PumpMessages();
  EXPECT_TRUE(SwapMouseButton(FALSE));
  EXPECT_EQ(GetSystemMetrics(SM_SWAPBUTTON), 0);
  EXPECT_EQ(t.log(), (Log{"top:WM_RBUTTONDOWN"}));
  (void)top;
}

TEST(Focus, TheApplicationHearsWhenItGainsAndLosesActivationAsAWhole) {
  TestWindows t;
  SetActiveWindow(nullptr);
  // Both windows are created hidden, so creating them activates neither and the first activation
  // is the explicit one below.
  HWND one = t.create("one", WS_POPUP, 0, 0, 10, 10);
  HWND two = t.create("two", WS_POPUP, 0, 0, 10, 10);
  t.record({WM_ACTIVATEAPP, WM_ACTIVATE});
  SetActiveWindow(one);
  // Both windows hear WM_ACTIVATEAPP, not just the one being activated. It precedes WM_ACTIVATE
  // when the application gains activation and follows it when activation is lost.
  EXPECT_EQ(t.log(), (Log{"two:WM_ACTIVATEAPP", "one:WM_ACTIVATEAPP", "one:WM_ACTIVATE"}));
  t.clearLog();
  SetActiveWindow(two);
  EXPECT_EQ(t.log(), (Log{"one:WM_ACTIVATE", "two:WM_ACTIVATE"})) << "within the application";
  t.clearLog();
  SetActiveWindow(nullptr);
  EXPECT_EQ(t.log(), (Log{"two:WM_ACTIVATE", "two:WM_ACTIVATEAPP", "one:WM_ACTIVATEAPP"}));
  EXPECT_EQ(GetFocus(), nullptr);
}

TEST(ScrollBarHooks, ADragTrackedThroughTheDispatchFilterNeedsNoModalLoop) {
  TestWindows t;
  HWND top = activeTop(t);
  HWND list = t.create("list", WS_CHILD | WS_VISIBLE | WS_VSCROLL, 10, 10, 100, 80, top);
  std::vector<std::string> tracked;
  ScrollBarHooks hooks;
  hooks.mouse = [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT* result) {
    // The capture taken on the press marks the drag as running; the dispatch filter below reads it
    // instead of keeping a flag of its own.
    if (m == WM_NCLBUTTONDOWN) SetCapture(h);
    *result = 0;
    return true;
  };
  hooks.dispatchFilter = [&](const MSG& msg) {
    // False lets a message through to normal dispatch, so other windows, and the list itself
    // outside a drag, are unaffected.
    if (msg.hwnd != list || GetCapture() != list) return false;
    if (msg.message == WM_MOUSEMOVE) tracked.push_back("move " + std::to_string(GET_Y_LPARAM(msg.lParam)));
    if (msg.message == WM_LBUTTONUP) {
      tracked.push_back("up");
      ReleaseCapture();
    }
    // True withholds the message from the window procedure. The result depends on the message
    // alone, so releasing the capture just above does not let the button release through.
    return msg.message == WM_MOUSEMOVE || msg.message == WM_LBUTTONUP;
  };
  SetScrollBarHooks(hooks);
  t.record({WM_MOUSEMOVE, WM_LBUTTONUP});
  SimulateMouseDown(MouseButton::Left, 200, 130);  // on the vertical bar
  // The list starts at screen y = 110 and has no border, so y = 150 arrives as client y = 40, the
  // "move 40" expected below.
  SimulateMouseMove(200, 150);
  SimulateMouseUp(MouseButton::Left, 200, 150);
  PumpMessages();
  SetScrollBarHooks({});
  EXPECT_EQ(tracked, (std::vector<std::string>{"move 40", "up"}));
  EXPECT_TRUE(t.log().empty()) << "the window procedure saw none of the drag";
  EXPECT_EQ(GetCapture(), nullptr);
}
