/*
 * Drives the standard scroll bars of a real window with simulated mouse input and checks the
 * requests, the stored values and the painted pixels. The fixture creates a window whose procedure
 * records WM_VSCROLL and WM_HSCROLL through a global pointer into the fixture's own vector. Tests
 * set a range, simulate input in screen coordinates and pump messages before they look at the
 * record. The window never acts on a request, so its position changes only when a test sets it.
 * Later tests cover flat scroll bar properties, clipping of children and the mouse wheel.
 */
#include "winapi/Clock.h"
#include "winapi/CommCtrl.h"
#include "winapi/Input.h"
#include "winapi/InputSimulator.h"
#include "winapi/MessageQueue.h"
#include "winapi/NonClient.h"
#include "winapi/Painting.h"
#include "winapi/WindowHost.h"
#include "winapi/gdi/Gdi.h"
#include "winapi/Messages.h"
#include "winapi/SystemMetrics.h"
#include "winapi/Window.h"
#include "winapi/WindowClass.h"
#include "winapi/WindowStyles.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

struct ScrollRequest {
  UINT message;
  int code;
  int pos;
  friend bool operator==(const ScrollRequest&, const ScrollRequest&) = default;
};

// Points at the running fixture's vector from the end of SetUp to the start of TearDown. It is
// null at other times, so messages sent while the window is created or destroyed are not recorded.
std::vector<ScrollRequest>* g_requests = nullptr;

// Written while SB_THUMBPOSITION is handled; -1 means that no drop has been seen.
int g_trackPosAtDrop = -1;
int g_framePaintCount = 0;

// Observes messages and then passes every one to DefWindowProc, so the default scroll bar
// behaviour stays in force.
LRESULT RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCPAINT) ++g_framePaintCount;
  if ((message == WM_VSCROLL || message == WM_HSCROLL) && g_requests)
    g_requests->push_back({message, LOWORD(wParam), static_cast<SHORT>(HIWORD(wParam))});
  // The track position has to be read here, inside the handler: once the drag is over,
  // SIF_TRACKPOS gives the plain position again.
  if (message == WM_VSCROLL && LOWORD(wParam) == SB_THUMBPOSITION) {
    SCROLLINFO info;
    info.fMask = SIF_TRACKPOS;
    if (GetScrollInfo(hwnd, SB_VERT, &info)) g_trackPosAtDrop = info.nTrackPos;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

class ScrollBarWindow : public ::testing::Test {
protected:
  void SetUp() override {
    ResetInputState();
    WNDCLASS wc{};
    wc.lpfnWndProc = RecordingProc;
    wc.lpszClassName = "ScrollBarTestWindow";
    // Runs before each test, so later tests in one process register the same name again. The
    // result is ignored; the check that counts is the one on the created window.
    RegisterClass(&wc);
    hwnd = CreateWindowEx(0, "ScrollBarTestWindow", "", WS_OVERLAPPED | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL,
                          100, 100, 200, 150, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(hwnd, nullptr);
    g_requests = &requests;
    PumpMessages();
  }
  void TearDown() override {
    // Detached before the window goes, because the vector belongs to the fixture and is destroyed
    // with it.
    g_requests = nullptr;
    DestroyWindow(hwnd);
    PumpMessages();
  }

  // The vertical bar in screen coordinates.
  RECT VerticalBarOnScreen() const {
    NonClientLayout layout;
    GetNonClientLayout(hwnd, &layout);
    RECT w;
    GetWindowRect(hwnd, &w);
    // The layout is relative to the window's corner while the simulated mouse takes screen
    // coordinates, hence the added origin.
    RECT r = layout.vScroll;
    return RECT{r.left + w.left, r.top + w.top, r.right + w.left, r.bottom + w.top};
  }

  // Replaces range, page and position together, with the minimum at 0, and asks for a redraw. The
  // largest position that sticks is maxPos - page + 1 for a page above 0: 500 and 101 give 400.
  void SetVertical(int maxPos, unsigned page, int pos) {
    SCROLLINFO si;
    si.fMask = SIF_ALL;
    si.nMin = 0;
    si.nMax = maxPos;
    si.nPage = page;
    si.nPos = pos;
    SetScrollInfo(hwnd, SB_VERT, &si, TRUE);
  }

  // Reads the style afresh on each call, since hiding or showing a bar changes the style bits of
  // the live window.
  bool HasStyle(DWORD bit) const { return (GetWindowLong(hwnd, GWL_STYLE) & bit) != 0; }

  HWND hwnd = nullptr;
  std::vector<ScrollRequest> requests;
};

}  // namespace

TEST_F(ScrollBarWindow, InfoIsClampedAsWindowsClampsIt) {
  SCROLLINFO si;
  si.fMask = SIF_ALL;
  si.nMin = 0;
  si.nMax = 99;
  si.nPage = 500;  // more than the range holds
  si.nPos = 50;
  // The range 0 to 99 holds 100 positions, so the page of 500 is cut to 100. That leaves 99 - 100
  // + 1 = 0 as the largest position, and 50 falls to 0.
  EXPECT_EQ(SetScrollInfo(hwnd, SB_HORZ, &si, FALSE), 0);
  SCROLLINFO got;
  got.fMask = SIF_ALL;
  ASSERT_TRUE(GetScrollInfo(hwnd, SB_HORZ, &got));
  EXPECT_EQ(got.nPage, 100u);
  EXPECT_EQ(got.nPos, 0);

  // 1000 is held at 99 - 10 + 1 = 90. The next SetScrollPos returns that previous position while
  // it clamps -5 to 0.
  SetVertical(99, 10, 1000);
  EXPECT_EQ(GetScrollPos(hwnd, SB_VERT), 90);
  EXPECT_EQ(SetScrollPos(hwnd, SB_VERT, -5, FALSE), 90);
  EXPECT_EQ(GetScrollPos(hwnd, SB_VERT), 0);
}

TEST_F(ScrollBarWindow, ABarWithNothingToScrollHidesAndComesBack) {
  RECT before;
  GetClientRect(hwnd, &before);
  SetVertical(0, 151, 0);  // as a scrolling control sets it when everything fits
  EXPECT_FALSE(HasStyle(WS_VSCROLL));
  RECT hidden;
  GetClientRect(hwnd, &hidden);
  // Hiding the bar hands its width to the client area, so a window's layout can change inside
  // SetScrollInfo.
  EXPECT_EQ(hidden.right - before.right, GetSystemMetrics(SM_CXVSCROLL));

  SetVertical(500, 101, 0);
  EXPECT_TRUE(HasStyle(WS_VSCROLL));
  RECT shown;
  GetClientRect(hwnd, &shown);
  EXPECT_EQ(shown.right, before.right);

  SCROLLINFO keep;
  // The page of 10 covers the whole range 0 to 0, which would hide the bar; SIF_DISABLENOSCROLL
  // keeps it visible.
  keep.fMask = SIF_RANGE | SIF_PAGE | SIF_DISABLENOSCROLL;
  keep.nMax = 0;
  keep.nPage = 10;
  SetScrollInfo(hwnd, SB_VERT, &keep, TRUE);
  EXPECT_TRUE(HasStyle(WS_VSCROLL));
}

TEST_F(ScrollBarWindow, ArrowClickScrollsOneLineAndEnds) {
  // Time stands still unless the test advances it, so a slow run cannot slip an extra repeat
  // between press and release.
  ManualClockScope clock;
  SetVertical(500, 101, 0);
  RECT bar = VerticalBarOnScreen();
  SimulateClick(MouseButton::Left, bar.left + 5, bar.bottom - 5);
  PumpMessages();
  // Line and end requests carry position 0; the drag test below shows the thumb requests carrying
  // one.
  std::vector<ScrollRequest> expected{{WM_VSCROLL, SB_LINEDOWN, 0}, {WM_VSCROLL, SB_ENDSCROLL, 0}};
  EXPECT_EQ(requests, expected);
}

TEST_F(ScrollBarWindow, HeldArrowRepeatsByTheClock) {
  ManualClockScope clock;
  SetVertical(500, 101, 0);
  RECT bar = VerticalBarOnScreen();
  SimulateMouseDown(MouseButton::Left, bar.left + 5, bar.top + 5);
  PumpMessages();
  AdvanceClock(249);
  ASSERT_EQ(requests.size(), 1u);  // the press itself; the first repeat waits 250 ms
  // 249 + 151 = 400 ms in total. With the press that makes five SB_LINEUP, and the release adds
  // SB_ENDSCROLL as the sixth request.
  AdvanceClock(151);               // repeats at 250, 300, 350 and 400 ms
  SimulateMouseUp(MouseButton::Left, bar.left + 5, bar.top + 5);
  PumpMessages();
  ASSERT_EQ(requests.size(), 6u);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(requests[i].code, SB_LINEUP) << i;
  EXPECT_EQ(requests[5].code, SB_ENDSCROLL);
  AdvanceClock(500);
  EXPECT_EQ(requests.size(), 6u);  // the repeat stopped with the release
}

TEST_F(ScrollBarWindow, PageAreasPageTowardsTheClick) {
  // Position 200 of 400 puts the thumb mid-track, which leaves a page area on either side of it.
  SetVertical(500, 101, 200);
  RECT bar = VerticalBarOnScreen();
  SimulateClick(MouseButton::Left, bar.left + 5, bar.top + 20);
  SimulateClick(MouseButton::Left, bar.left + 5, bar.bottom - 20);
  PumpMessages();
  // Each click gives a page request followed by SB_ENDSCROLL, so the second page request is at
  // index 2.
  ASSERT_EQ(requests.size(), 4u);
  EXPECT_EQ(requests[0].code, SB_PAGEUP);
  EXPECT_EQ(requests[2].code, SB_PAGEDOWN);
}

TEST_F(ScrollBarWindow, ThumbDragTracksAndReportsA32BitTrackPosition) {
  // Positions run to 100000 - 1001 + 1 = 99000, far beyond 16 bits, so a drag of 60 pixels passes
  // 32767.
  SetVertical(100000, 1001, 0);
  RECT bar = VerticalBarOnScreen();
  int x = bar.left + 5;
  int grabY = bar.top + GetSystemMetrics(SM_CYVSCROLL) + 3;  // inside the thumb at the top
  SimulateMouseDown(MouseButton::Left, x, grabY);
  SimulateMouseMove(x, grabY + 60);
  PumpMessages();
  ASSERT_FALSE(requests.empty());
  EXPECT_EQ(requests.back().code, SB_THUMBTRACK);
  SCROLLINFO track;
  track.fMask = SIF_TRACKPOS | SIF_POS;
  ASSERT_TRUE(GetScrollInfo(hwnd, SB_VERT, &track));
  EXPECT_GT(track.nTrackPos, 32767);
  EXPECT_EQ(track.nPos, 0);  // the bar itself does not move the position
  // The message has room for the low 16 bits only, so both sides are cut to a WORD. The full value
  // comes from GetScrollInfo.
  EXPECT_EQ(static_cast<WORD>(requests.back().pos), static_cast<WORD>(track.nTrackPos));
  int tracked = track.nTrackPos;

  // Cleared so that the value checked below must come from this drop.
  g_trackPosAtDrop = -1;
  SimulateMouseUp(MouseButton::Left, x, grabY + 60);
  PumpMessages();
  EXPECT_EQ(g_trackPosAtDrop, tracked) << "SIF_TRACKPOS holds the drop while SB_THUMBPOSITION is handled";
  ASSERT_GE(requests.size(), 3u);
  // The drop is reported first and the end of scrolling last, hence the second entry from the
  // back.
  EXPECT_EQ(requests[requests.size() - 2].code, SB_THUMBPOSITION);
  EXPECT_EQ(static_cast<WORD>(requests[requests.size() - 2].pos), static_cast<WORD>(tracked));
  EXPECT_EQ(requests.back().code, SB_ENDSCROLL);
  track.fMask = SIF_TRACKPOS;
  GetScrollInfo(hwnd, SB_VERT, &track);
  EXPECT_EQ(track.nTrackPos, 0);  // after the drag the track position is the position again
}

// As in Windows, moving the thumb repaints the bar, not the client area.
TEST_F(ScrollBarWindow, APositionChangeRepaintsTheBarOnly) {
  SetVertical(500, 101, 0);
  // Painting left over from creation and from SetVertical has to finish first, or the update
  // region would not be empty at the start.
  PumpMessages();
  RECT update{};
  ASSERT_FALSE(GetUpdateRect(hwnd, &update, FALSE));
  SetScrollPos(hwnd, SB_VERT, 40, TRUE);
  EXPECT_FALSE(GetUpdateRect(hwnd, &update, FALSE)) << "the client area stays valid";
  EXPECT_EQ(GetScrollPos(hwnd, SB_VERT), 40);
}

// The bar is painted when its position changes, at once and by itself: the
// frame is not repainted through WM_NCPAINT.
TEST_F(ScrollBarWindow, APositionChangePaintsTheBarAtOnceWithoutAFrameRepaint) {
  // A plain red track makes it possible to tell track from thumb by a single pixel.
  const COLORREF track = RGB(255, 0, 0);
  ASSERT_TRUE(InitializeFlatSB(hwnd));
  ASSERT_TRUE(FlatSB_SetScrollProp(hwnd, WSB_PROP_VBKGCOLOR, static_cast<INT_PTR>(track), TRUE));
  SetVertical(500, 101, 0);
  PumpMessages();
  NonClientLayout layout;
  ASSERT_TRUE(GetNonClientLayout(hwnd, &layout));
  // Reads one pixel of the window's surface in window coordinates. Rows are stride bytes apart and
  // a pixel takes four bytes with blue first, so p[2] is red. A missing surface or a point outside
  // it gives CLR_INVALID, which equals no RGB value.
  auto pixel = [this](int x, int y) {
    WindowSurface s;
    if (!GetWindowSurface(hwnd, &s) || x < 0 || y < 0 || x >= s.width || y >= s.height) return CLR_INVALID;
    const auto* p = static_cast<const std::uint8_t*>(s.bits) + static_cast<std::size_t>(y) * s.stride + x * 4;
    return RGB(p[2], p[1], p[0]);
  };
  // Just below the upper arrow: the thumb at the top, the track at the end.
  const int x = (layout.vScroll.left + layout.vScroll.right) / 2;
  const int y = layout.vScroll.top + GetSystemMetrics(SM_CYVSCROLL) + 4;
  ASSERT_NE(pixel(x, y), track) << "the thumb is there";
  ASSERT_EQ(pixel(x, layout.vScroll.bottom - GetSystemMetrics(SM_CYVSCROLL) - 4), track) << "the track is there";
  g_framePaintCount = 0;
  // 400 is the largest position here (500 - 101 + 1), so the thumb moves as far as it can from the
  // sampled point.
  SetScrollPos(hwnd, SB_VERT, 400, TRUE);
  // Sampled before any message is pumped, so the painting must have happened inside SetScrollPos.
  EXPECT_EQ(pixel(x, y), track) << "the thumb left at once";
  // Delivers whatever was queued, so a late WM_NCPAINT would show up in the counter.
  PumpMessages();
  EXPECT_EQ(g_framePaintCount, 0);
  EXPECT_EQ(pixel(x, y), track);
}

// A child that reaches past the client area is clipped to it: the bar
// beside it still shows.
TEST_F(ScrollBarWindow, AWideChildDoesNotHideTheBar) {
  SetVertical(0, 0, 0);  // no bar yet: the child covers where it will be
  SetWindowLong(hwnd, GWL_STYLE, GetWindowLong(hwnd, GWL_STYLE) | WS_CLIPCHILDREN);
  WNDCLASS wc{};
  // Fills the child's whole client area red, which marks each pixel the child manages to reach.
  wc.lpfnWndProc = [](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
    if (m == WM_PAINT) {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(h, &ps);
      HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
      RECT r;
      GetClientRect(h, &r);
      FillRect(dc, &r, red);
      DeleteObject(red);
      EndPaint(h, &ps);
      return 0;
    }
    return DefWindowProc(h, m, wp, lp);
  };
  wc.lpszClassName = "ScrollBarWideChild";
  RegisterClass(&wc);
  RECT client;
  // Measured while the bar is hidden, so client.right is the wide value and the child's extra 40
  // pixels run past the place where the bar will appear.
  GetClientRect(hwnd, &client);
  HWND child = CreateWindowEx(0, "ScrollBarWideChild", "", WS_CHILD | WS_VISIBLE, 0, 0, client.right + 40, 30, hwnd,
                              nullptr, nullptr, nullptr);
  RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  PumpMessages();
  // The bar returns on top of an area the child has already painted red, which is the situation
  // under test.
  SetVertical(500, 101, 0);
  PumpMessages();
  WindowSurface surface{};
  ASSERT_TRUE(GetWindowSurface(hwnd, &surface));
  NonClientLayout layout;
  GetNonClientLayout(hwnd, &layout);
  auto Pixel = [&](int x, int y) {
    const auto* row = static_cast<const unsigned char*>(surface.bits) + y * surface.stride;
    return RGB(row[x * 4 + 2], row[x * 4 + 1], row[x * 4]);
  };
  EXPECT_EQ(Pixel(layout.client.left + 5, layout.client.top + 5), RGB(255, 0, 0)) << "the child paints its part";
  // This point lies in the upper arrow and also within the child's 30-pixel height, so red here
  // would mean that the child had painted over the bar.
  EXPECT_NE(Pixel(layout.vScroll.left + 5, layout.vScroll.top + 5), RGB(255, 0, 0)) << "the arrow is the bar's";
  DestroyWindow(child);
}

TEST_F(ScrollBarWindow, FlatPropertiesNeedInitializationAndShapeTheBar) {
  int value = -1;
  // The same kind of call succeeds after InitializeFlatSB; before it, the window has no flat
  // properties to set.
  EXPECT_FALSE(FlatSB_SetScrollProp(hwnd, WSB_PROP_VSTYLE, FSB_FLAT_MODE, FALSE));
  ASSERT_TRUE(InitializeFlatSB(hwnd));
  EXPECT_TRUE(FlatSB_SetScrollProp(hwnd, WSB_PROP_VSTYLE, FSB_ENCARTA_MODE, TRUE));
  EXPECT_TRUE(FlatSB_GetScrollProp(hwnd, WSB_PROP_VSTYLE, &value));
  EXPECT_EQ(value, FSB_ENCARTA_MODE);
  // An unknown style value and an unknown property index are both refused, even though the window
  // is initialized.
  EXPECT_FALSE(FlatSB_SetScrollProp(hwnd, WSB_PROP_VSTYLE, 7, FALSE));
  EXPECT_FALSE(FlatSB_SetScrollProp(hwnd, 0x8000, 1, FALSE));

  // A bigger arrow button takes more of the bar: a click 25 pixels from the
  // bottom now lands on the arrow rather than the page area.
  SetVertical(500, 101, 0);
  RECT bar = VerticalBarOnScreen();
  ASSERT_TRUE(FlatSB_SetScrollProp(hwnd, WSB_PROP_CYVSCROLL, 30, TRUE));
  SimulateClick(MouseButton::Left, bar.left + 5, bar.bottom - 25);
  PumpMessages();
  ASSERT_FALSE(requests.empty());
  EXPECT_EQ(requests.front().code, SB_LINEDOWN);
  EXPECT_EQ(UninitializeFlatSB(hwnd), S_OK);
  // Uninitializing drops the properties, so even the style that was set above can no longer be
  // read.
  EXPECT_FALSE(FlatSB_GetScrollProp(hwnd, WSB_PROP_VSTYLE, &value));
}

TEST_F(ScrollBarWindow, FlatBarThicknessShapesTheFrame) {
  RECT before;
  GetClientRect(hwnd, &before);
  ASSERT_TRUE(InitializeFlatSB(hwnd));
  ASSERT_TRUE(FlatSB_SetScrollProp(hwnd, WSB_PROP_CXVSCROLL, 25, TRUE));
  RECT after;
  GetClientRect(hwnd, &after);
  // The client area loses just the difference between 25 and the standard width. Its height stays,
  // because the horizontal bar was not touched.
  EXPECT_EQ(before.right - after.right, 25 - GetSystemMetrics(SM_CXVSCROLL));
  EXPECT_EQ(after.bottom, before.bottom);
  UninitializeFlatSB(hwnd);
  GetClientRect(hwnd, &after);
  EXPECT_EQ(after, before);
}

// The default procedure leaves the wheel to the window (or its parents):
// a window with a bar that could scroll gets no line requests from it.
TEST_F(ScrollBarWindow, TheWheelNeverBecomesScrollRequestsByItself) {
  SetVertical(500, 101, 200);
  RECT w;
  GetWindowRect(hwnd, &w);
  // -120 is one wheel notch towards the user, sent over the client area and not over the bar.
  SimulateMouseWheel(-120, w.left + 20, w.top + 20);
  PumpMessages();
  EXPECT_TRUE(requests.empty());
  EXPECT_EQ(GetScrollPos(hwnd, SB_VERT), 200);
}

// A child window with a bar passes the wheel on to its parent unhandled.
TEST_F(ScrollBarWindow, TheWheelOfAChildWithABarReachesTheParent) {
  // Static, because a lambda without captures converts to a window procedure and can still reach a
  // static local. It is reset below since it outlives a single run of the test.
  static int parentWheels;
  parentWheels = 0;
  WNDCLASS wc{};
  wc.lpfnWndProc = [](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
    if (m == WM_MOUSEWHEEL) ++parentWheels;
    return DefWindowProc(h, m, wp, lp);
  };
  wc.lpszClassName = "ScrollBarWheelParent";
  RegisterClass(&wc);
  HWND parent = CreateWindowEx(0, "ScrollBarWheelParent", "", WS_OVERLAPPED | WS_VISIBLE, 400, 100, 200, 150,
                               nullptr, nullptr, nullptr, nullptr);
  // Uses the fixture's window class, so a scroll request sent to this child would land in requests
  // as well.
  HWND child = CreateWindowEx(0, "ScrollBarTestWindow", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL, 0, 0, 150, 100,
                              parent, nullptr, nullptr, nullptr);
  SCROLLINFO si;
  si.fMask = SIF_ALL;
  si.nMax = 500;
  si.nPage = 101;
  SetScrollInfo(child, SB_VERT, &si, TRUE);
  // The child has the focus and also lies under the pointer, so the wheel message goes to it by
  // either rule.
  SetFocus(child);
  PumpMessages();
  RECT r;
  GetWindowRect(child, &r);
  SimulateMouseWheel(-120, r.left + 20, r.top + 20);
  PumpMessages();
  EXPECT_EQ(parentWheels, 1);
  EXPECT_TRUE(requests.empty());
  // Destroying the parent destroys the child too.
  DestroyWindow(parent);
  PumpMessages();
}
