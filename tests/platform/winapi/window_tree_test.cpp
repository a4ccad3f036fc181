// Windows: creation and destruction messages, the tree and z-order, longs,
// text, frames and coordinates.
#include <gtest/gtest.h>

#include "window_test_support.h"

using namespace wintest;
using Log = std::vector<std::string>;

TEST(WindowCreation, SendsNcCreateCalcSizeCreateSizeMoveInOrderWithCreateParams) {
  TestWindows t;
  // WM_SHOWWINDOW is recorded to show its absence: the child lacks WS_VISIBLE, so the expected log
  // has none.
  t.record({WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW});
  int marker = 42;
  HWND top = t.create("top", WS_OVERLAPPED, 10, 20, 200, 100);
  t.clearLog();
  // Made directly rather than through create(), to pass a child id of 7 in the menu argument. With
  // no name pending, dispatch learns "child" from the WM_NCCREATE structure, in time for the first
  // log entry.
  HWND child = CreateWindowEx(0, TestWindows::kClass, "child", WS_CHILD, 5, 6, 50, 40, top,
                              reinterpret_cast<HMENU>(7), nullptr, &marker);
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(t.log(), (Log{"child:WM_NCCREATE", "child:WM_NCCALCSIZE", "child:WM_CREATE",
                          "child:WM_SIZE", "child:WM_MOVE"}));
  EXPECT_EQ(GetDlgCtrlID(child), 7);
  char text[16];
  // The returned length leaves out the terminating zero.
  EXPECT_EQ(GetWindowText(child, text, sizeof text), 5);
  EXPECT_STREQ(text, "child");
  DestroyWindow(child);
}

namespace {
// A window procedure is a plain function and cannot capture anything, so what it saw is handed to
// the test through this variable.
void* g_createParams = nullptr;
LRESULT createParamsProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_CREATE) g_createParams = reinterpret_cast<CREATESTRUCT*>(l)->lpCreateParams;
  // Answering -1 to WM_CREATE makes CreateWindowEx destroy the window and return null. The
  // creation parameter thus doubles as the switch: non-null succeeds, null is refused.
  if (m == WM_CREATE && g_createParams == nullptr) return -1;
  return DefWindowProc(h, m, w, l);
}
}  // namespace

TEST(WindowCreation, PassesCreateParamsAndFailsWhenCreateAnswersMinusOne) {
  WNDCLASS wc;
  wc.lpfnWndProc = createParamsProc;
  wc.lpszClassName = "KxCreateParams";
  ASSERT_NE(RegisterClass(&wc), 0);
  EXPECT_EQ(RegisterClass(&wc), 0) << "a class name registers once";
  int marker = 0;
  HWND ok = CreateWindowEx(0, "kxcreateparams", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, &marker);
  ASSERT_NE(ok, nullptr) << "class names compare case-insensitively";
  EXPECT_EQ(g_createParams, &marker);
  EXPECT_FALSE(UnregisterClass("KxCreateParams", nullptr)) << "the class still has a window";
  HWND refused = CreateWindowEx(0, "KxCreateParams", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(refused, nullptr);
  DestroyWindow(ok);
  // Succeeds only if no window of the class is left, so it also shows that the refused creation
  // left none behind.
  EXPECT_TRUE(UnregisterClass("KxCreateParams", nullptr));
  EXPECT_EQ(CreateWindowEx(0, "KxCreateParams", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
}

TEST(WindowCreation, FailsForUnknownClassAndForChildWithoutParent) {
  EXPECT_EQ(CreateWindowEx(0, "NoSuchClass", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
  TestWindows t;
  EXPECT_EQ(t.create("orphan", WS_CHILD, 0, 0, 1, 1, nullptr), nullptr);
}

// WM_DESTROY runs down the tree, a parent before its children, and WM_NCDESTROY runs back up,
// children before their parent. The names stay known after destruction begins, so even the last
// messages can be logged by name.
TEST(WindowDestruction, DestroyGoesToParentFirstAndNcDestroyToChildrenFirst) {
  TestWindows t;
  HWND top = t.create("top", WS_OVERLAPPED, 0, 0, 100, 100);
  HWND a = t.create("a", WS_CHILD, 0, 0, 10, 10, top);
  t.create("a1", WS_CHILD, 0, 0, 5, 5, a);
  t.create("b", WS_CHILD, 0, 0, 10, 10, top);
  t.record({WM_DESTROY, WM_NCDESTROY});
  ASSERT_TRUE(DestroyWindow(top));
  EXPECT_EQ(t.log(), (Log{"top:WM_DESTROY", "a:WM_DESTROY", "a1:WM_DESTROY", "b:WM_DESTROY",
                          "a1:WM_NCDESTROY", "a:WM_NCDESTROY", "b:WM_NCDESTROY", "top:WM_NCDESTROY"}));
  EXPECT_FALSE(IsWindow(top));
  EXPECT_FALSE(IsWindow(a));
  EXPECT_FALSE(DestroyWindow(a)) << "a destroyed handle stays invalid";
}

TEST(WindowDestruction, OwnedWindowsGoBeforeTheirOwnerAndDestroyInsideCloseIsSafe) {
  TestWindows t;
  HWND owner = t.create("owner", WS_OVERLAPPED, 0, 0, 100, 100);
  // For a WS_POPUP window the parent argument names an owner. GetParent reports that owner too,
  // but the popup is not a child of it.
  HWND popup = t.create("popup", WS_POPUP, 0, 0, 10, 10, owner);
  EXPECT_EQ(GetParent(popup), owner);
  EXPECT_EQ(GetWindow(popup, GW_OWNER), owner);
  t.record({WM_DESTROY});
  SendMessage(owner, WM_CLOSE, 0, 0);  // DefWindowProc destroys from inside the procedure
  EXPECT_EQ(t.log(), (Log{"popup:WM_DESTROY", "owner:WM_DESTROY"}));
  EXPECT_FALSE(IsWindow(owner));
  EXPECT_FALSE(IsWindow(popup));
}

TEST(WindowTree, NewChildrenGoToTheBottomAndSetWindowPosReorders) {
  TestWindows t;
  HWND top = t.create("top", WS_OVERLAPPED, 0, 0, 100, 100);
  HWND a = t.create("a", WS_CHILD, 0, 0, 10, 10, top);
  HWND b = t.create("b", WS_CHILD, 0, 0, 10, 10, top);
  HWND c = t.create("c", WS_CHILD, 0, 0, 10, 10, top);
  // Walks the children from the top of the z-order to the bottom and joins their names, so "cab"
  // means c lies in front.
  auto order = [&] {
    std::string s;
    for (HWND h = GetWindow(top, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) s += t.name(h);
    return s;
  };
  EXPECT_EQ(order(), "abc");
  SetWindowPos(c, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EXPECT_EQ(order(), "cab");
  SetWindowPos(c, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(order(), "abc");
  // The second argument is the window to go behind: a is taken out of "abc" and put back after b.
  SetWindowPos(a, b, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(order(), "bac");
  BringWindowToTop(c);
  EXPECT_EQ(order(), "cba");
  // The null here equals HWND_TOP, so without SWP_NOZORDER b would come to the front and the order
  // would be "bca".
  SetWindowPos(b, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
  EXPECT_EQ(order(), "cba");
  EXPECT_EQ(GetWindow(b, GW_HWNDPREV), c);
  EXPECT_EQ(GetWindow(b, GW_HWNDFIRST), c);
  EXPECT_EQ(GetWindow(b, GW_HWNDLAST), a);
}

TEST(WindowTree, TopmostWindowsStayAboveOrdinaryOnes) {
  TestWindows t;
  HWND normal = t.create("normal", WS_POPUP, 0, 0, 10, 10);
  HWND pinned = t.create("pinned", WS_POPUP, 0, 0, 10, 10, nullptr, WS_EX_TOPMOST);
  HWND later = t.create("later", WS_POPUP, 0, 0, 10, 10);
  // Top to bottom the order is now pinned, later, normal: a new top-level window goes above the
  // ordinary ones but below the topmost.
  EXPECT_EQ(GetWindow(later, GW_HWNDPREV), pinned);
  // HWND_TOP raises a window within its own band, giving pinned, normal, later; it does not make
  // it topmost.
  SetWindowPos(normal, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EXPECT_EQ(GetWindow(normal, GW_HWNDPREV), pinned);
  // HWND_TOPMOST moves it into the upper band, in front of pinned, and sets the extended style
  // bit.
  SetWindowPos(normal, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EXPECT_EQ(GetWindow(normal, GW_HWNDNEXT), pinned);
  EXPECT_TRUE(GetWindowLong(normal, GWL_EXSTYLE) & WS_EX_TOPMOST);
}

TEST(WindowTree, ParentsChildrenAndEnumeration) {
  TestWindows t;
  HWND top = t.create("top", WS_OVERLAPPED, 0, 0, 100, 100);
  HWND a = t.create("a", WS_CHILD, 0, 0, 10, 10, top);
  HWND a1 = t.create("a1", WS_CHILD, 0, 0, 5, 5, a);
  HWND b = t.create("b", WS_CHILD, 0, 0, 10, 10, top);
  HWND other = t.create("other", WS_OVERLAPPED, 0, 0, 10, 10);
  EXPECT_EQ(GetParent(a1), a);
  EXPECT_EQ(GetParent(top), nullptr);
  EXPECT_TRUE(IsChild(top, a1));
  EXPECT_FALSE(IsChild(a, b));
  EXPECT_EQ(GetAncestor(a1, GA_ROOT), top);
  // GetParent answers null for an unowned top-level window, while GA_PARENT names the desktop it
  // really hangs on.
  EXPECT_EQ(GetAncestor(top, GA_PARENT), GetDesktopWindow());

  std::vector<HWND> seen;
  // The callback has no captures, so that it converts to a function pointer; the result vector
  // travels in the LPARAM. Returning TRUE keeps the enumeration going, and grandchildren come
  // right after their parent.
  EnumChildWindows(top, [](HWND h, LPARAM p) {
    reinterpret_cast<std::vector<HWND>*>(p)->push_back(h);
    return TRUE;
  }, reinterpret_cast<LPARAM>(&seen));
  EXPECT_EQ(seen, (std::vector<HWND>{a, a1, b}));

  // SetParent returns the previous parent, so null would mean failure, as in the last check below.
  EXPECT_EQ(SetParent(b, other), top);
  EXPECT_EQ(GetParent(b), other);
  EXPECT_FALSE(IsChild(top, b));
  EXPECT_EQ(SetParent(top, a1), nullptr) << "a window cannot move under its own descendant";
}

namespace {
// Holds the procedure that subclassProc replaced. It must be set before a message that arrives
// through subclassProc is passed on.
WNDPROC g_previous = nullptr;
int g_subclassCalls = 0;
LRESULT subclassProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_USER + 1) {
    ++g_subclassCalls;
    // The added 100 proves that both procedures ran: the window's handler answers 5 and the caller
    // receives 105.
    return 100 + CallWindowProc(g_previous, h, m, w, l);
  }
  return CallWindowProc(g_previous, h, m, w, l);
}
}  // namespace

TEST(WindowLongs, SubclassingUserDataIdAndStyles) {
  TestWindows t;
  HWND w = t.create("w", WS_OVERLAPPED, 0, 0, 10, 10);
  t.handle(w, [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_USER + 1) return 5;
    return std::nullopt;
  });
  g_previous = reinterpret_cast<WNDPROC>(SetWindowLongPtr(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(subclassProc)));
  ASSERT_NE(g_previous, nullptr);
  EXPECT_EQ(SendMessage(w, WM_USER + 1, 0, 0), 105);
  EXPECT_EQ(g_subclassCalls, 1);
  // With the original procedure back, the same message gives the handler's bare 5.
  SetWindowLongPtr(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_previous));
  EXPECT_EQ(SendMessage(w, WM_USER + 1, 0, 0), 5);

  EXPECT_EQ(SetWindowLongPtr(w, GWLP_USERDATA, 1234), 0);
  EXPECT_EQ(GetWindowLongPtr(w, GWLP_USERDATA), 1234);
  SetWindowLongPtr(w, GWLP_ID, 77);
  EXPECT_EQ(GetWindowLongPtr(w, GWLP_ID), 77);

  t.record({WM_STYLECHANGING, WM_STYLECHANGED});
  const LONG style = GetWindowLong(w, GWL_STYLE);
  // Setting a long returns its old value. The change sends the STYLECHANGING and STYLECHANGED
  // pair, while the plain reads around it send neither.
  EXPECT_EQ(SetWindowLong(w, GWL_STYLE, style | WS_BORDER), style);
  EXPECT_TRUE(GetWindowLong(w, GWL_STYLE) & WS_BORDER);
  EXPECT_EQ(t.log(), (Log{"w:WM_STYLECHANGING", "w:WM_STYLECHANGED"}));
  EXPECT_EQ(GetWindowLongPtr(nullptr, GWL_STYLE), 0);
}

TEST(WindowLongs, ExtraBytesOfTheClass) {
  WNDCLASS wc;
  wc.lpfnWndProc = DefWindowProc;
  // Room for two pointer-sized slots, at offsets 0 and sizeof(LONG_PTR); the offset 2 *
  // sizeof(LONG_PTR) is the first one past the end.
  wc.cbWndExtra = 2 * sizeof(LONG_PTR);
  wc.lpszClassName = "KxExtraBytes";
  RegisterClass(&wc);
  HWND w = CreateWindowEx(0, "KxExtraBytes", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(GetWindowLongPtr(w, 0), 0);
  SetWindowLongPtr(w, sizeof(LONG_PTR), -9);
  EXPECT_EQ(GetWindowLongPtr(w, sizeof(LONG_PTR)), -9);
  // Zero is also a valid stored value, so the last error tells a failed read from a real 0. It is
  // cleared first, or an older error could pass for this one.
  SetLastError(0);
  EXPECT_EQ(GetWindowLongPtr(w, 2 * sizeof(LONG_PTR)), 0);
  EXPECT_NE(GetLastError(), 0u) << "reading past the extra bytes is an error";
  DestroyWindow(w);
}

TEST(WindowText, GoesThroughMessagesAndTruncatesToTheBuffer) {
  TestWindows t;
  HWND w = t.create("w", WS_OVERLAPPED, 0, 0, 10, 10);
  t.record({WM_SETTEXT, WM_GETTEXT});
  ASSERT_TRUE(SetWindowText(w, "Hello, world"));
  EXPECT_EQ(GetWindowTextLength(w), 12);
  // Six bytes hold five characters and the terminating zero, so "Hello, world" is cut to "Hello".
  char small[6];
  EXPECT_EQ(GetWindowText(w, small, sizeof small), 5);
  EXPECT_STREQ(small, "Hello");
  EXPECT_EQ(t.log(), (Log{"w:WM_SETTEXT", "w:WM_GETTEXT"}));
  char none[4] = "xyz";
  // With no window the buffer is still written, with an empty string, so a caller does not read
  // stale text.
  EXPECT_EQ(GetWindowText(nullptr, none, sizeof none), 0);
  EXPECT_STREQ(none, "");
}

struct FrameCase {
  DWORD style;
  DWORD exStyle;
  // In the window's own coordinates, so its left and top are the thickness of the frame on those
  // sides.
  RECT client;  // within a 100 x 80 child
};

class ChildFrames : public ::testing::TestWithParam<FrameCase> {};

TEST_P(ChildFrames, ReserveTheirNonClientSpace) {
  TestWindows t;
  HWND top = t.create("top", WS_OVERLAPPED, 0, 0, 300, 300);
  HWND c = t.create("c", WS_CHILD | GetParam().style, 10, 10, 100, 80, top, GetParam().exStyle);
  NonClientLayout layout;
  ASSERT_TRUE(GetNonClientLayout(c, &layout));
  EXPECT_EQ(layout.client, GetParam().client);
  RECT r;
  GetClientRect(c, &r);
  // GetClientRect starts at 0, 0, so its right and bottom are the width and height of the expected
  // rectangle.
  EXPECT_EQ(r.right, GetParam().client.right - GetParam().client.left);
  EXPECT_EQ(r.bottom, GetParam().client.bottom - GetParam().client.top);
}

// The widths add up: WS_BORDER takes 1 pixel a side, WS_EX_CLIENTEDGE 2, both together 3. A scroll
// bar takes 17 more inside the edge, so with both bars and a client edge the 100 x 80 child keeps
// right 100 - 2 - 17 = 81 and bottom 80 - 2 - 17 = 61.
INSTANTIATE_TEST_SUITE_P(
    Styles, ChildFrames,
    ::testing::Values(FrameCase{0, 0, {0, 0, 100, 80}}, FrameCase{WS_BORDER, 0, {1, 1, 99, 79}},
                      FrameCase{0, WS_EX_CLIENTEDGE, {2, 2, 98, 78}},
                      FrameCase{WS_BORDER, WS_EX_CLIENTEDGE, {3, 3, 97, 77}},
                      FrameCase{WS_THICKFRAME, 0, {4, 4, 96, 76}},
                      FrameCase{WS_DLGFRAME, 0, {3, 3, 97, 77}},
                      FrameCase{WS_VSCROLL, 0, {0, 0, 83, 80}},
                      FrameCase{WS_HSCROLL | WS_VSCROLL, WS_EX_CLIENTEDGE, {2, 2, 81, 61}}));

TEST(NonClient, WindowCanReserveItsOwnFrameThroughNcCalcSize) {
  TestWindows t;
  HWND top = t.create("top", WS_OVERLAPPED, 0, 0, 300, 300);
  HWND c = t.create("c", WS_CHILD, 0, 0, 10, 10, top);
  // Answers WM_NCCALCSIZE itself instead of passing it on, so the client area is the window
  // rectangle less 5 pixels at the left and 7 at the top.
  t.handle(c, [](HWND, UINT m, WPARAM, LPARAM l) -> std::optional<LRESULT> {
    if (m != WM_NCCALCSIZE) return std::nullopt;
    RECT* r = reinterpret_cast<RECT*>(l);  // rgrc[0] in both forms
    r->left += 5;
    r->top += 7;
    return 0;
  });
  // The handler was set after creation, so the frame has to be computed anew; SWP_FRAMECHANGED
  // asks for that even where the size alone would not.
  SetWindowPos(c, nullptr, 20, 30, 100, 50, SWP_NOZORDER | SWP_FRAMECHANGED);
  RECT client;
  GetClientRect(c, &client);
  EXPECT_EQ(client, (RECT{0, 0, 95, 43}));
  POINT p{0, 0};
  MapWindowPoints(c, top, &p, 1);
  // The child's place in top, (20, 30), plus its frame of (5, 7).
  EXPECT_EQ(p, (POINT{25, 37}));
  // Hit tests take screen coordinates. Top's client area starts at the screen's origin here, so
  // (22, 32) falls in the reserved strip and (26, 38) just inside the client area.
  EXPECT_EQ(SendMessage(c, WM_NCHITTEST, 0, MAKELPARAM(22, 32)), HTNOWHERE)
      << "a frame the styles do not explain is nobody's";
  EXPECT_EQ(SendMessage(c, WM_NCHITTEST, 0, MAKELPARAM(26, 38)), HTCLIENT);
}

TEST(NonClient, HitTestFindsClientScrollBarsAndBorders) {
  TestWindows t;
  HWND top = t.create("top", WS_OVERLAPPED, 100, 100, 300, 300);
  HWND c = t.create("c", WS_CHILD | WS_BORDER | WS_VSCROLL | WS_HSCROLL, 10, 10, 100, 100, top);
  POINT o{0, 0};
  ClientToScreen(top, &o);
  // Takes points in top's client coordinates and adds that area's screen origin, since
  // WM_NCHITTEST expects screen positions packed into the LPARAM.
  auto hit = [&](int x, int y) { return SendMessage(c, WM_NCHITTEST, 0, MAKELPARAM(o.x + x, o.y + y)); };
  EXPECT_EQ(hit(10, 10), HTBORDER);
  EXPECT_EQ(hit(20, 20), HTCLIENT);
  // The child spans 10 to 110. Inside its 1-pixel border the 17-pixel vertical bar covers 92 to
  // 109, so x = 100 hits it, and the horizontal bar lies likewise in y.
  EXPECT_EQ(hit(100, 20), HTVSCROLL);
  EXPECT_EQ(hit(20, 100), HTHSCROLL);
  EXPECT_EQ(hit(5, 5), HTNOWHERE);
  EXPECT_EQ(GetSystemMetrics(SM_CXVSCROLL), 17);
}

TEST(WindowGeometry, CoordinatesMapThroughParentsAndScreen) {
  TestWindows t;
  HWND top = t.create("top", WS_OVERLAPPED, 100, 50, 400, 300);
  HWND panel = t.create("panel", WS_CHILD | WS_BORDER, 10, 20, 200, 100, top);
  HWND button = t.create("button", WS_CHILD, 5, 6, 30, 20, panel);
  RECT r;
  GetWindowRect(button, &r);
  // Left is 100 for top, 10 for panel, 1 for panel's border and 5 for button, 116 in all; top adds
  // up as 50 + 20 + 1 + 6 = 77.
  EXPECT_EQ(r, (RECT{116, 77, 146, 97}));
  POINT p{1, 2};
  ClientToScreen(button, &p);
  EXPECT_EQ(p, (POINT{117, 79}));
  ScreenToClient(panel, &p);
  // Panel's client area starts at (111, 71) on the screen, so (117, 79) becomes (6, 8).
  EXPECT_EQ(p, (POINT{6, 8}));
  POINT pts[2] = {{0, 0}, {10, 10}};
  // Moves both points by the same offset and returns it packed, x in the low word and y in the
  // high word: 10 + 1 + 5 = 16 and 20 + 1 + 6 = 27.
  const int offset = MapWindowPoints(button, top, pts, 2);
  EXPECT_EQ(pts[0], (POINT{16, 27}));
  EXPECT_EQ(pts[1], (POINT{26, 37}));
  EXPECT_EQ(LOWORD(offset), 16);
  EXPECT_EQ(HIWORD(offset), 27);
  MoveWindow(panel, 0, 0, 200, 100, TRUE);
  GetWindowRect(button, &r);
  // The button moves with its parent: 100 + 0 + 1 + 5.
  EXPECT_EQ(r.left, 106);
}

TEST(WindowGeometry, SetWindowPosSendsChangingChangedSizeAndMoveAndHonoursChanges) {
  TestWindows t;
  HWND top = t.create("top", WS_OVERLAPPED, 0, 0, 400, 300);
  HWND c = t.create("c", WS_CHILD, 0, 0, 10, 10, top);
  t.handle(c, [](HWND, UINT m, WPARAM, LPARAM l) -> std::optional<LRESULT> {
    // WM_WINDOWPOSCHANGING carries the proposed position and may alter it. The call below asks for
    // a width of 50 and must end up with 77.
    if (m == WM_WINDOWPOSCHANGING) reinterpret_cast<WINDOWPOS*>(l)->cx = 77;  // a size limit
    return std::nullopt;
  });
  t.record({WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_SIZE, WM_MOVE, WM_NCCALCSIZE});
  SetWindowPos(c, nullptr, 5, 5, 50, 40, SWP_NOZORDER);
  EXPECT_EQ(t.log(), (Log{"c:WM_WINDOWPOSCHANGING", "c:WM_NCCALCSIZE", "c:WM_WINDOWPOSCHANGED",
                          "c:WM_SIZE", "c:WM_MOVE"}));
  RECT r;
  GetClientRect(c, &r);
  EXPECT_EQ(r.right, 77);
  t.clearLog();
  // SWP_NOSIZE makes the width the handler writes irrelevant, and neither WM_NCCALCSIZE nor
  // WM_SIZE is sent for a pure move.
  SetWindowPos(c, nullptr, 9, 9, 0, 0, SWP_NOZORDER | SWP_NOSIZE);
  EXPECT_EQ(t.log(), (Log{"c:WM_WINDOWPOSCHANGING", "c:WM_WINDOWPOSCHANGED", "c:WM_MOVE"}));
}

TEST(WindowState, VisibilityFollowsAncestorsAndShowWindowReportsThePreviousState) {
  TestWindows t;
  HWND top = t.create("top", WS_OVERLAPPED, 0, 0, 100, 100);
  HWND c = t.create("c", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, top);
  EXPECT_FALSE(IsWindowVisible(c)) << "its parent is hidden";
  t.record({WM_SHOWWINDOW});
  EXPECT_FALSE(ShowWindow(top, SW_SHOW));
  EXPECT_TRUE(IsWindowVisible(c));
  // ShowWindow returns whether the window was visible before. Showing a visible window changes
  // nothing, which is why the log below has a single entry for top.
  EXPECT_TRUE(ShowWindow(top, SW_SHOW));
  EXPECT_TRUE(ShowWindow(c, SW_HIDE));
  EXPECT_FALSE(IsWindowVisible(c));
  EXPECT_EQ(t.log(), (Log{"top:WM_SHOWWINDOW", "c:WM_SHOWWINDOW"}));
}

TEST(WindowState, EnableWindowSendsEnableAndReportsThePreviousState) {
  TestWindows t;
  HWND w = t.create("w", WS_OVERLAPPED, 0, 0, 10, 10);
  t.record({WM_ENABLE});
  // The result says whether the window was disabled before, not whether the call worked, so the
  // first call on an enabled window gives FALSE.
  EXPECT_FALSE(EnableWindow(w, FALSE));
  EXPECT_FALSE(IsWindowEnabled(w));
  EXPECT_TRUE(EnableWindow(w, FALSE)) << "no message when nothing changes";
  EXPECT_TRUE(EnableWindow(w, TRUE));
  EXPECT_TRUE(IsWindowEnabled(w));
  EXPECT_EQ(t.log(), (Log{"w:WM_ENABLE", "w:WM_ENABLE"}));
}

TEST(WindowRegions, TheWindowOwnsItsRegionAndGetWindowRgnCopiesIt) {
  TestWindows t;
  HWND w = t.create("w", WS_OVERLAPPED, 0, 0, 100, 100);
  // Regions are counted relative to this start, as others may already be alive in the process.
  const int regionsBefore = GdiLiveObjects(OBJ_REGION);
  HRGN r = CreateEllipticRgn(0, 0, 50, 50);
  // After this succeeds the window owns r, and the test must not delete it.
  ASSERT_TRUE(SetWindowRgn(w, r, TRUE));
  // GetWindowRgn writes into a region that already exists, so an empty one is made first; it stays
  // the test's own and is deleted below.
  HRGN copy = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetWindowRgn(w, copy), COMPLEXREGION);
  EXPECT_TRUE(PtInRegion(copy, 25, 25));
  // The ellipse is a circle of radius 25 around (25, 25); (1, 1) is about 34 away from that
  // centre, though inside the bounding box.
  EXPECT_FALSE(PtInRegion(copy, 1, 1));
  DeleteObject(copy);
  SetWindowRgn(w, CreateRectRgn(0, 0, 10, 10), FALSE);  // the old region is deleted
  // One more than at the start: the new rectangle alone is alive, the ellipse and the copy being
  // gone.
  EXPECT_EQ(GdiLiveObjects(OBJ_REGION), regionsBefore + 1);
  SetWindowRgn(w, nullptr, FALSE);
  EXPECT_EQ(GdiLiveObjects(OBJ_REGION), regionsBefore);
  HRGN none = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetWindowRgn(w, none), ERROR);
  DeleteObject(none);
}

TEST(WindowCreation, TopLevelWindowsAreAskedForTheirSizeLimitsFirst) {
  TestWindows t;
  t.record({WM_GETMINMAXINFO, WM_NCCREATE});
  // The child further down gets no WM_GETMINMAXINFO, as the expected log shows; the question goes
  // to the top-level window, before its WM_NCCREATE.
  HWND top = t.create("top", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200);
  t.create("child", WS_CHILD, 0, 0, 10, 10, top);
  EXPECT_EQ(t.log(), (Log{"top:WM_GETMINMAXINFO", "top:WM_NCCREATE", "child:WM_NCCREATE"}));
  t.handle(top, [](HWND, UINT m, WPARAM, LPARAM l) -> std::optional<LRESULT> {
    // Sets the minimum and leaves the rest of the structure alone, so the maximum checked below is
    // the default one.
    if (m == WM_GETMINMAXINFO) reinterpret_cast<MINMAXINFO*>(l)->ptMinTrackSize = {250, 150};
    return std::nullopt;
  });
  MINMAXINFO limits;
  ASSERT_TRUE(GetWindowSizeLimits(top, &limits));
  EXPECT_EQ(limits.ptMinTrackSize, (POINT{250, 150}));
  EXPECT_EQ(limits.ptMaxTrackSize, (POINT{1920, 1080}));
}
