// Update regions, WM_PAINT order, erasing, clipping in the backing bitmap,
// window regions, scrolling and printing.
#include <gtest/gtest.h>

#include "window_test_support.h"

using namespace wintest;
using Log = std::vector<std::string>;

namespace {

// The primaries share no channel, so one sampled pixel tells which window painted there last.
// kGrey stands for old content that an erase or a scroll has to deal with.
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGrey = RGB(50, 50, 50);

// A shown top-level window with everything painted once.
HWND shownTop(TestWindows& t, const char* name, DWORD extraStyle = 0, int w = 200, int h = 150) {
  // The window is created hidden and then shown without activation, which leaves its whole client
  // area invalid. No messages are pumped here, so a test that needs an empty update region calls
  // PumpMessages first. A bare WS_POPUP has no frame, so client, window and surface coordinates
  // all coincide at 0,0.
  HWND top = t.create(name, WS_POPUP | extraStyle, 0, 0, w, h);
  ShowWindow(top, SW_SHOWNA);
  return top;
}

}  // namespace

// Painting walks the tree depth first: top, then a with its child a1, and only then the sibling b.
// WM_ERASEBKGND follows each WM_PAINT because BeginPaint sends it from inside the paint handling.
TEST(PaintOrder, ParentsPaintBeforeChildrenAndOnlyWhenTheQueueIsEmpty) {
  TestWindows t;
  HWND top = shownTop(t, "top");
  HWND a = t.create("a", WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, top);
  t.create("a1", WS_CHILD | WS_VISIBLE, 5, 5, 10, 10, a);
  t.create("b", WS_CHILD | WS_VISIBLE, 100, 10, 50, 50, top);
  t.record({WM_PAINT, WM_ERASEBKGND, WM_USER});
  // Posted after all four windows are already invalid, yet it leads the log: WM_PAINT is not
  // stored in the queue but made up once nothing posted is left.
  PostMessage(top, WM_USER, 0, 0);
  PumpMessages();
  EXPECT_EQ(t.log(), (Log{"top:WM_USER", "top:WM_PAINT", "top:WM_ERASEBKGND", "a:WM_PAINT",
                          "a:WM_ERASEBKGND", "a1:WM_PAINT", "a1:WM_ERASEBKGND", "b:WM_PAINT",
                          "b:WM_ERASEBKGND"}));
  t.clearLog();
  // A window that had not validated its region would be handed WM_PAINT again, so a count of zero
  // proves that every region is empty.
  EXPECT_EQ(PumpMessages(), 0) << "painting validated everything";
  EXPECT_TRUE(t.log().empty());
}

// An invalidation of a hidden window is dropped, not saved for later. The full rectangle seen
// afterwards comes from ShowWindow itself.
TEST(PaintOrder, InvisibleWindowsCollectNothingAndShowingInvalidatesThem) {
  TestWindows t;
  HWND top = t.create("top", WS_POPUP, 0, 0, 100, 100);
  InvalidateRect(top, nullptr, TRUE);
  RECT r;
  EXPECT_FALSE(GetUpdateRect(top, &r, FALSE));
  ShowWindow(top, SW_SHOWNA);
  EXPECT_TRUE(GetUpdateRect(top, &r, FALSE));
  EXPECT_EQ(r, (RECT{0, 0, 100, 100}));
}

// The update region is a real region: invalidating adds rectangles, validating subtracts them, and
// GetUpdateRect reports only the bounding box. Here the box of a and b runs from the smallest left
// and top, 10 and 10, to the largest right and bottom, 60 and 45.
TEST(UpdateRegion, AccumulatesValidatesAndReportsItsBounds) {
  TestWindows t;
  HWND top = shownTop(t, "top");
  // Clears the invalid area left by showing the window; otherwise a and b would vanish inside a
  // region that already covers everything.
  PumpMessages();
  RECT a{10, 10, 20, 20}, b{50, 40, 60, 45};
  InvalidateRect(top, &a, FALSE);
  InvalidateRect(top, &b, FALSE);
  RECT box;
  ASSERT_TRUE(GetUpdateRect(top, &box, FALSE));
  EXPECT_EQ(box, (RECT{10, 10, 60, 45}));
  // GetUpdateRgn copies into an existing region, so an empty one has to be created first. The
  // caller keeps owning it.
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetUpdateRgn(top, region, FALSE), COMPLEXREGION);
  EXPECT_TRUE(PtInRegion(region, 15, 15));
  EXPECT_FALSE(PtInRegion(region, 30, 30)) << "the region is the two rectangles, not their box";
  // Subtracting a leaves just b, a single rectangle, hence the change from COMPLEXREGION to
  // SIMPLEREGION.
  ValidateRect(top, &a);
  EXPECT_EQ(GetUpdateRgn(top, region, FALSE), SIMPLEREGION);
  HRGN rest = CreateRectRgn(50, 40, 60, 45);
  // Removes the last rectangle and so empties the region. ValidateRgn does not take over the
  // handle, which is why rest is still deleted below.
  ValidateRgn(top, rest);
  EXPECT_FALSE(GetUpdateRect(top, &box, FALSE));
  DeleteObject(rest);
  DeleteObject(region);
}

// fErase reports whether an erase was requested and is still to be done when BeginPaint returns.
// It takes both a TRUE in InvalidateRect and a WM_ERASEBKGND that nobody carried out.
TEST(UpdateRegion, PaintStructCarriesTheBoundsAndTheEraseOutcome) {
  TestWindows t;
  HWND top = t.create("top", WS_POPUP, 0, 0, 100, 100, nullptr, 0, TestWindows::kPlainClass);
  ShowWindow(top, SW_SHOWNA);
  PumpMessages();
  // Lives outside the handler so that the values BeginPaint filled in can be checked after the
  // pump has returned.
  PAINTSTRUCT seen{};
  // Returning nullopt leaves a message to the normal handling, while a value ends it. BeginPaint
  // is what empties the update region here; a handler that skipped it would be sent WM_PAINT over
  // and over.
  t.handle(top, [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m != WM_PAINT) return std::nullopt;
    BeginPaint(h, &seen);
    EndPaint(h, &seen);
    return 0;
  });
  RECT r{5, 6, 30, 40};
  InvalidateRect(top, &r, TRUE);
  PumpMessages();
  EXPECT_EQ(seen.rcPaint, r);
  EXPECT_TRUE(seen.fErase) << "the plain class has no background brush, so nobody erased";
  // The same area without an erase request: the background is again left alone, but fErase stays
  // false because none was asked for.
  InvalidateRect(top, &r, FALSE);
  PumpMessages();
  EXPECT_FALSE(seen.fErase);
}

TEST(UpdateRegion, DefaultEraseFillsWithTheClassBrush) {
  TestWindows t;
  HWND top = shownTop(t, "top");
  // Puts a colour into the bitmap that no erase produces, so the window colour read back can only
  // come from the erase done during the paint.
  fillSurface(top, kGrey);
  InvalidateRect(top, nullptr, TRUE);
  PumpMessages();
  EXPECT_EQ(surfacePixel(top, 50, 50), GetSysColor(COLOR_WINDOW));
}

// Each step first pumps the regions empty, so the child's state shows the effect of the latest
// call alone. The explicit flags win over the style: RDW_NOCHILDREN spares children that would be
// included, RDW_ALLCHILDREN includes children that WS_CLIPCHILDREN would spare.
TEST(RedrawWindow, ChildrenFollowTheFlagsAndTheClipChildrenStyle) {
  TestWindows t;
  HWND top = shownTop(t, "top");
  HWND child = t.create("child", WS_CHILD | WS_VISIBLE, 10, 10, 20, 20, top);
  PumpMessages();
  RECT r;
  InvalidateRect(top, nullptr, FALSE);
  EXPECT_TRUE(GetUpdateRect(child, &r, FALSE)) << "without WS_CLIPCHILDREN children are included";
  PumpMessages();
  RedrawWindow(top, nullptr, nullptr, RDW_INVALIDATE | RDW_NOCHILDREN);
  EXPECT_FALSE(GetUpdateRect(child, &r, FALSE));
  PumpMessages();
  // Changes only the style bit of the live window. The next invalidation already obeys it, so the
  // style is looked up at the time of the call.
  SetWindowLong(top, GWL_STYLE, GetWindowLong(top, GWL_STYLE) | WS_CLIPCHILDREN);
  InvalidateRect(top, nullptr, FALSE);
  EXPECT_FALSE(GetUpdateRect(child, &r, FALSE)) << "WS_CLIPCHILDREN leaves children alone";
  RedrawWindow(top, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
  EXPECT_TRUE(GetUpdateRect(child, &r, FALSE));
  EXPECT_EQ(r, (RECT{0, 0, 20, 20}));
  // In top's coordinates this overlaps the child, which starts at 10,10, in 10..15 on both axes.
  // Shifted to the child's own origin that is 0..5.
  RECT partial{0, 0, 15, 15};
  // The child is still invalid as a whole from the call before. Without this pump the small
  // rectangle would merge into it and the result would be 20 by 20.
  PumpMessages();
  RedrawWindow(top, &partial, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
  GetUpdateRect(child, &r, FALSE);
  EXPECT_EQ(r, (RECT{0, 0, 5, 5})) << "a child gets the part of the area over it";
}

// Covers the ways to get a WM_PAINT: sent at once by RDW_UPDATENOW or UpdateWindow, or left for
// the message loop. The log is cleared between steps so that each one accounts for its own paint.
TEST(RedrawWindow, UpdateNowPaintsAtOnceAndInternalPaintPaintsWithoutARegion) {
  TestWindows t;
  HWND top = shownTop(t, "top");
  PumpMessages();
  t.record({WM_PAINT});
  // The log is checked without a pump in between, so the paint must have been sent before
  // RedrawWindow returned.
  RedrawWindow(top, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  EXPECT_EQ(t.log(), (Log{"top:WM_PAINT"}));
  t.clearLog();
  // Asks for a WM_PAINT without making any pixel invalid. The update rectangle therefore stays
  // empty although the next pump delivers a paint.
  RedrawWindow(top, nullptr, nullptr, RDW_INTERNALPAINT);
  RECT r;
  EXPECT_FALSE(GetUpdateRect(top, &r, FALSE));
  PumpMessages();
  EXPECT_EQ(t.log(), (Log{"top:WM_PAINT"}));
  t.clearLog();
  InvalidateRect(top, nullptr, FALSE);
  UpdateWindow(top);
  EXPECT_EQ(t.log(), (Log{"top:WM_PAINT"}));
  RedrawWindow(top, nullptr, nullptr, RDW_INVALIDATE);
  // Takes back the invalidation of the line before while it is still pending, so the pump finds
  // nothing to paint.
  RedrawWindow(top, nullptr, nullptr, RDW_VALIDATE);
  t.clearLog();
  PumpMessages();
  EXPECT_TRUE(t.log().empty());
}

TEST(RedrawWindow, SetRedrawOffIgnoresInvalidationUntilTurnedOn) {
  TestWindows t;
  HWND top = shownTop(t, "top");
  PumpMessages();
  // From here on invalidations are lost, not collected. That is why InvalidateRect is called a
  // second time once redrawing is on again.
  SendMessage(top, WM_SETREDRAW, FALSE, 0);
  InvalidateRect(top, nullptr, TRUE);
  t.record({WM_PAINT});
  PumpMessages();
  EXPECT_TRUE(t.log().empty());
  SendMessage(top, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(top, nullptr, TRUE);
  PumpMessages();
  EXPECT_EQ(t.log(), (Log{"top:WM_PAINT"}));
}

// The pixels of an overlapping child pair painted with and without the
// clipping styles.
struct ClipCase {
  // Added to WS_POPUP for the parent, while childStyle goes to both children. Zero means no
  // clipping.
  DWORD parentStyle;
  DWORD childStyle;
  COLORREF atChild;       // a pixel of the lower child's own area
  COLORREF atOverlap;     // where the upper child covers the lower one
  // Printed when an expectation fails, since the style bits alone say little about which rule was
  // broken.
  const char* why;
};

// Carries no state of its own; each case builds fresh windows from its parameter.
class PaintClipping : public ::testing::TestWithParam<ClipCase> {};

// The upper child covers 40..80 and the lower one 20..60 on both axes, so they overlap in 40..60.
// Pixel 25,25 belongs to the lower child alone, 50,50 lies in the overlap and 5,5 shows only the
// parent.
TEST_P(PaintClipping, ChildrenAndSiblingsClipAsTheStylesSay) {
  TestWindows t;
  HWND top = shownTop(t, "top", GetParam().parentStyle);
  // Of two children the one created first lies on top, so upper has to be created before lower.
  HWND upper = t.create("upper", WS_CHILD | WS_VISIBLE | GetParam().childStyle, 40, 40, 40, 40, top);
  HWND lower = t.create("lower", WS_CHILD | WS_VISIBLE | GetParam().childStyle, 20, 20, 40, 40, top);
  t.paintWith(top, kRed);
  t.paintWith(upper, kGreen);
  t.paintWith(lower, kBlue);
  // The first full paint gives the upper child its green pixels. Whether they outlast the two
  // repaints below is what the cases tell apart.
  PumpMessages();
  // Repaint only the lower child and the parent, the upper child stays.
  RedrawWindow(top, nullptr, nullptr, RDW_INVALIDATE | RDW_NOCHILDREN | RDW_UPDATENOW);
  // Must come after the parent's repaint. With only WS_CLIPSIBLINGS, the parent first turns
  // everything red, then the lower child paints blue except in the overlap, so 25,25 ends blue and
  // 50,50 stays red.
  RedrawWindow(lower, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  EXPECT_EQ(surfacePixel(top, 25, 25), GetParam().atChild) << GetParam().why;
  EXPECT_EQ(surfacePixel(top, 50, 50), GetParam().atOverlap) << GetParam().why;
  EXPECT_EQ(surfacePixel(top, 5, 5), kRed);
}

// All four combinations of the two styles. Green in the overlap needs both of them: the parent
// must spare its children and the lower child must spare its sibling. With either one missing,
// something paints over the upper child.
INSTANTIATE_TEST_SUITE_P(
    Styles, PaintClipping,
    ::testing::Values(
        ClipCase{0, 0, kBlue, kBlue, "no clipping: the parent and the lower child paint over all"},
        ClipCase{WS_CLIPCHILDREN, 0, kBlue, kBlue,
                 "the parent spares its children, the lower sibling still paints the overlap"},
        ClipCase{0, WS_CLIPSIBLINGS, kBlue, kRed,
                 "the lower child spares the upper one, the parent does not"},
        ClipCase{WS_CLIPCHILDREN, WS_CLIPSIBLINGS, kBlue, kGreen,
                 "both clip: the upper child's pixels survive"}));

// A plain TEST may share this name with the parameterised class, because those cases run under the
// suite Styles/PaintClipping. The child round covers 10..50 and its ellipse has its centre at
// 30,30 and a radius of 20. The child inner starts at 40,40. Pixel 42,42 is about 17 from the
// centre and so inside; 47,47 is about 24 away and so outside.
TEST(PaintClipping, AWindowRegionShapesPaintingAndChildrenStayInsideTheirParent) {
  TestWindows t;
  HWND top = shownTop(t, "top");
  HWND round = t.create("round", WS_CHILD | WS_VISIBLE, 10, 10, 40, 40, top);
  HWND inner = t.create("inner", WS_CHILD | WS_VISIBLE, 30, 30, 40, 40, round);
  t.paintWith(top, kRed);
  t.paintWith(round, kGreen);
  t.paintWith(inner, kBlue);
  // On success the system owns the region, so it must not be deleted or used here afterwards.
  SetWindowRgn(round, CreateEllipticRgn(0, 0, 40, 40), TRUE);
  PumpMessages();
  EXPECT_EQ(surfacePixel(top, 30, 30), kGreen) << "inside the ellipse";
  EXPECT_EQ(surfacePixel(top, 11, 11), kRed) << "the ellipse's corner stays the parent's";
  EXPECT_EQ(surfacePixel(top, 42, 42), kBlue) << "the grandchild paints inside its parent";
  EXPECT_EQ(surfacePixel(top, 47, 47), kRed) << "and within the parent's region";
  EXPECT_EQ(surfacePixel(top, 55, 55), kRed) << "but not beyond its parent";
}

// Pixels and child windows move together, so only the strip that the scroll left behind has to be
// painted. With a shift of 30 the stripe goes from rows 0..5 to 30..35 and the child from 10 to
// 40.
TEST(Scrolling, ScrollWindowMovesPixelsAndChildrenAndInvalidatesTheUncoveredStrip) {
  TestWindows t;
  HWND top = shownTop(t, "top", WS_CLIPCHILDREN);
  HWND child = t.create("child", WS_CHILD | WS_VISIBLE, 10, 10, 20, 20, top);
  t.paintWith(child, kBlue);
  t.handle(top, [](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m != WM_PAINT) return std::nullopt;
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    RECT stripe{0, 0, 200, 5};  // a red stripe at the top of a white window
    FillRect(dc, &stripe, reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    HBRUSH red = CreateSolidBrush(kRed);
    FillRect(dc, &stripe, red);
    DeleteObject(red);
    EndPaint(h, &ps);
    return 0;
  });
  PumpMessages();
  ASSERT_EQ(surfacePixel(top, 50, 2), kRed);
  ASSERT_EQ(surfacePixel(top, 15, 15), kBlue);

  // Passing null for both rectangles scrolls the entire client area and takes the children along.
  ASSERT_TRUE(ScrollWindow(top, 0, 30, nullptr, nullptr));
  EXPECT_EQ(surfacePixel(top, 50, 32), kRed) << "the stripe moved down with the pixels";
  EXPECT_EQ(surfacePixel(top, 15, 45), kBlue) << "the child's pixels moved too";
  RECT r;
  // GetWindowRect gives screen coordinates. They equal top's client coordinates only because top
  // sits at 0,0 without a frame.
  GetWindowRect(child, &r);
  EXPECT_EQ(r.top, 40) << "a null scroll rectangle moves the children";
  ASSERT_TRUE(GetUpdateRect(top, &r, FALSE));
  EXPECT_EQ(r, (RECT{0, 0, 200, 30})) << "only the uncovered strip is invalid";
  // Recording starts after the scroll, so the log holds just the repaints it caused. A WM_PAINT
  // for the child would mean that its moved pixels were not trusted.
  t.record({WM_PAINT});
  PumpMessages();
  EXPECT_EQ(t.log(), (Log{"top:WM_PAINT"})) << "the child needs no repaint";
}

// With flags of 0 the caller learns what was uncovered and has to deal with it alone. Moving
// 0..100 to the left by 10 leaves columns 90..100 without new content.
TEST(Scrolling, ScrollWindowExReportsTheUncoveredRegionWithoutInvalidating) {
  TestWindows t;
  HWND top = shownTop(t, "top");
  PumpMessages();
  RECT area{0, 0, 100, 100};
  // Serves as a container that ScrollWindowEx overwrites with the uncovered region; it still
  // belongs to the test.
  HRGN uncovered = CreateRectRgn(0, 0, 0, 0);
  RECT box;
  EXPECT_EQ(ScrollWindowEx(top, -10, 0, &area, &area, uncovered, &box, 0), SIMPLEREGION);
  EXPECT_EQ(box, (RECT{90, 0, 100, 100}));
  RECT r;
  EXPECT_FALSE(GetUpdateRect(top, &r, FALSE)) << "no SW_INVALIDATE";
  DeleteObject(uncovered);
}

// WS_BORDER takes one pixel on each side. The child covers 10..40, so columns 10 and 39 are frame
// and its client area begins at 11,11, where green must start.
TEST(NonClientPaint, BordersArePaintedAroundTheClientArea) {
  TestWindows t;
  HWND top = shownTop(t, "top", WS_CLIPCHILDREN);
  HWND c = t.create("c", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 30, 30, top);
  t.paintWith(c, kGreen);
  t.record({WM_NCPAINT});
  PumpMessages();
  EXPECT_EQ(t.log(), (Log{"c:WM_NCPAINT"}));
  EXPECT_EQ(surfacePixel(top, 10, 10), GetSysColor(COLOR_WINDOWFRAME));
  EXPECT_EQ(surfacePixel(top, 39, 25), GetSysColor(COLOR_WINDOWFRAME));
  EXPECT_EQ(surfacePixel(top, 11, 11), kGreen);
}

// A single leaked DC or brush could go unnoticed, but a thousand rounds of drawing and painting
// turn any loss per round into a clear difference in the total.
TEST(WindowDC, GetDCDrawsInTheClientAreaAndCountsNoLeaks) {
  TestWindows t;
  HWND top = shownTop(t, "top");
  HWND c = t.create("c", WS_CHILD | WS_VISIBLE, 20, 30, 40, 40, top);
  t.paintWith(c, kGreen);
  PumpMessages();
  // Taken after the first paint, so that objects made once and then kept are already part of the
  // count.
  const int before = GdiLiveObjectTotal();
  for (int i = 0; i < 1000; ++i) {
    HDC dc = GetDC(c);
    HBRUSH b = CreateSolidBrush(kBlue);
    RECT r{0, 0, 100, 100};  // larger than the child: clipped to it
    FillRect(dc, &r, b);
    DeleteObject(b);
    ReleaseDC(c, dc);
    // Brings the BeginPaint and EndPaint path into the loop too, so its objects are counted along
    // with those of GetDC.
    InvalidateRect(c, nullptr, TRUE);
    PumpMessages();
  }
  EXPECT_EQ(GdiLiveObjectTotal(), before);
  // The loop ended with a green repaint, so the fill is done once more to leave blue behind. The
  // child covers columns 20..60; without clipping the fill would reach column 120 and colour
  // 65,35.
  HDC dc = GetDC(c);
  HBRUSH b = CreateSolidBrush(kBlue);
  RECT r{0, 0, 100, 100};
  FillRect(dc, &r, b);
  DeleteObject(b);
  ReleaseDC(c, dc);
  EXPECT_EQ(surfacePixel(top, 25, 35), kBlue);
  EXPECT_EQ(surfacePixel(top, 65, 35), GetSysColor(COLOR_WINDOW));
  // The handle was already given back above, so this call must report failure and change nothing.
  EXPECT_EQ(ReleaseDC(c, dc), 0) << "a DC is released once";
}

// Damage is the area of the backing bitmap that changed since it was last taken. Painting one
// invalid rectangle has to yield just that rectangle.
TEST(WindowDC, DamageTellsTheHostWhatChanged) {
  TestWindows t;
  HWND top = shownTop(t, "top");
  PumpMessages();
  std::vector<RECT> rects;
  // Throws away the damage of the first full paint, which would otherwise hide the small
  // rectangle.
  TakeSurfaceDamage(top, &rects);
  RECT r{10, 20, 30, 40};
  InvalidateRect(top, &r, TRUE);
  PumpMessages();
  ASSERT_TRUE(TakeSurfaceDamage(top, &rects));
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_EQ(rects[0], r);
  // Taking the damage also empties it, so a second call without new painting has nothing to give.
  EXPECT_FALSE(TakeSurfaceDamage(top, &rects));
}

// Each window draws itself in response to WM_PRINTCLIENT, whose wParam is the target DC. Both
// handlers fill from their own 0,0, so green at 15,15 but not at 5,5 shows that the origin was
// moved for the child.
TEST(Printing, WmPrintDrawsFrameBackgroundClientAndChildrenIntoAnyDC) {
  TestWindows t;
  HWND top = shownTop(t, "top");
  HWND c = t.create("c", WS_CHILD | WS_VISIBLE, 10, 10, 20, 20, top);
  auto printClient = [](COLORREF color) {
    // Captures the colour by value, because the handler is called long after printClient has
    // returned.
    return [color](HWND h, UINT m, WPARAM w, LPARAM) -> std::optional<LRESULT> {
      if (m != WM_PRINTCLIENT) return std::nullopt;
      RECT r;
      GetClientRect(h, &r);
      HBRUSH b = CreateSolidBrush(color);
      FillRect(reinterpret_cast<HDC>(w), &r, b);
      DeleteObject(b);
      return 0;
    };
  };
  t.handle(top, printClient(kRed));
  t.handle(c, printClient(kGreen));
  BITMAPINFO info;
  info.bmiHeader.biWidth = 200;
  // A negative height makes the bitmap top-down, so that row 0 is the upper edge.
  info.bmiHeader.biHeight = -150;
  void* bits = nullptr;
  HBITMAP bmp = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HDC mem = CreateCompatibleDC(nullptr);
  // The previous bitmap is kept so it can be selected back before the clean-up: a bitmap should
  // not be deleted while a DC still holds it.
  HGDIOBJ old = SelectObject(mem, bmp);
  // Nothing is invalidated or pumped; the default handling of WM_PRINT passes the request on
  // within this one call.
  SendMessage(top, WM_PRINT, reinterpret_cast<WPARAM>(mem), PRF_CLIENT | PRF_CHILDREN);
  EXPECT_EQ(GetPixel(mem, 5, 5), kRed);
  EXPECT_EQ(GetPixel(mem, 15, 15), kGreen);
  EXPECT_EQ(GetPixel(mem, 35, 35), kRed);
  SelectObject(mem, old);
  DeleteDC(mem);
  DeleteObject(bmp);
}

// The message is sent, not posted, so it is in the log without a pump. The window created last is
// on top and hears of it first.
TEST(SystemColours, AChangedPaletteReachesEveryTopLevelWindow) {
  TestWindows t;
  t.create("one", WS_POPUP, 0, 0, 10, 10);
  t.create("two", WS_POPUP, 0, 0, 10, 10);
  t.record({WM_SYSCOLORCHANGE});
  INT index = COLOR_BTNFACE;
  COLORREF color = RGB(1, 2, 3);
  SetSysColors(1, &index, &color);
  // The colours are shared by the whole process, so they are put back before another test compares
  // pixels with GetSysColor. The reset adds no entry to the log.
  GdiResetSysColors();
  EXPECT_EQ(t.log(), (Log{"two:WM_SYSCOLORCHANGE", "one:WM_SYSCOLORCHANGE"}));
}

// ScrollDC only copies pixels. The mark at columns 0..10 is copied to 20..30 and also remains
// where it was, and the strip 0..20 is merely reported.
TEST(Scrolling, ScrollDCMovesThePixelsOfAWindowDCAndReportsTheUncoveredPart) {
  TestWindows t;
  HWND top = shownTop(t, "top");
  t.paintWith(top, kGrey);
  PumpMessages();
  HDC dc = GetDC(top);
  HBRUSH red = CreateSolidBrush(kRed);
  RECT mark{0, 0, 10, 10};
  FillRect(dc, &mark, red);
  DeleteObject(red);
  RECT area{0, 0, 100, 100};
  RECT uncovered;
  ASSERT_TRUE(ScrollDC(dc, 20, 0, &area, &area, nullptr, &uncovered));
  ReleaseDC(top, dc);
  EXPECT_EQ(surfacePixel(top, 25, 5), kRed);
  EXPECT_EQ(surfacePixel(top, 5, 5), kRed) << "ScrollDC leaves the uncovered pixels as they were";
  EXPECT_EQ(uncovered, (RECT{0, 0, 20, 100}));
  RECT r;
  EXPECT_FALSE(GetUpdateRect(top, &r, FALSE)) << "and invalidates nothing";
  // A memory DC belongs to no window, and the call is refused for it.
  HDC memory = CreateCompatibleDC(nullptr);
  EXPECT_FALSE(ScrollDC(memory, 1, 1, nullptr, nullptr, nullptr, nullptr));
  DeleteDC(memory);
}

// With redraw, both places are made invalid: the parent paints the old one and the child the new
// one. Without it neither is, so the pump leaves the old blue pixels standing at 105,55.
TEST(MovingWindows, AMovedChildRepaintsWhereItWasAndWhereItIs) {
  TestWindows t;
  HWND top = shownTop(t, "top");
  HWND c = t.create("c", WS_CHILD | WS_VISIBLE, 10, 10, 20, 20, top);
  t.paintWith(top, kRed);
  t.paintWith(c, kBlue);
  PumpMessages();
  ASSERT_EQ(surfacePixel(top, 15, 15), kBlue);
  MoveWindow(c, 100, 50, 20, 20, TRUE);
  PumpMessages();
  EXPECT_EQ(surfacePixel(top, 15, 15), kRed) << "the parent repainted the uncovered place";
  EXPECT_EQ(surfacePixel(top, 105, 55), kBlue);
  MoveWindow(c, 10, 10, 20, 20, FALSE);  // no redraw: the pixels stay stale, as asked
  PumpMessages();
  EXPECT_EQ(surfacePixel(top, 105, 55), kBlue);
}

// A move copies the pixels that were visible and invalidates the rest. The child c covers rows
// 10..50 and cover hides rows 40..50, which are c's own rows 30..40.
TEST(MovingWindows, AMovedChildKeepsItsPixelsAndPaintsOnlyWhatWasHidden) {
  TestWindows t;
  HWND top = shownTop(t, "top");
  HWND c = t.create("c", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 10, 10, 40, 40, top);
  HWND cover = t.create("cover", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 10, 40, 40, 10, top);
  // Needed because a child created later lies below its older siblings.
  SetWindowPos(cover, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);  // hides c's bottom rows
  t.paintWith(top, kRed);
  t.paintWith(c, kBlue);
  t.paintWith(cover, kGreen);
  PumpMessages();
  // WS_CLIPSIBLINGS keeps c from painting over the cover, so c's hidden rows really have no pixels
  // of their own to copy.
  ASSERT_EQ(surfacePixel(top, 20, 45), kGreen);
  // The baseline for showing that the partly copied window still gets exactly one more paint.
  const int Paints = t.paintCount(c);
  // Moving c up by 20: rows 0..29 showed and are copied; rows 30..39 were
  // under the cover and must be painted.
  SetWindowPos(c, nullptr, 10, -10, 0, 0, SWP_NOZORDER | SWP_NOSIZE | SWP_NOACTIVATE);
  RECT r;
  ASSERT_TRUE(GetUpdateRect(c, &r, FALSE));
  EXPECT_EQ(r, (RECT{0, 30, 40, 40})) << "only the rows that were hidden";
  // Checked before the pump: after the move, surface row 5 is c's row 15, one of the copied ones.
  EXPECT_EQ(surfacePixel(top, 20, 5), kBlue) << "copied at once";
  PumpMessages();
  EXPECT_EQ(t.paintCount(c), Paints + 1);
  // Surface row 25 is c's row 35, hidden before and so freshly painted. Row 32 lies below c's new
  // bottom edge at 30.
  EXPECT_EQ(surfacePixel(top, 20, 25), kBlue);
  EXPECT_EQ(surfacePixel(top, 20, 32), kRed) << "the parent repainted what the move uncovered";
  // A window that still waits for painting, or SWP_NOCOPYBITS: all of it.
  InvalidateRect(c, nullptr, FALSE);
  // Pixels of a window with a paint pending may be out of date, so none are carried over to the
  // new place.
  SetWindowPos(c, nullptr, 100, 50, 0, 0, SWP_NOZORDER | SWP_NOSIZE | SWP_NOACTIVATE);
  ASSERT_TRUE(GetUpdateRect(c, &r, FALSE));
  EXPECT_EQ(r, (RECT{0, 0, 40, 40}));
  PumpMessages();
  // A shift of just 10 would leave nearly everything reusable, yet SWP_NOCOPYBITS makes the whole
  // window invalid.
  SetWindowPos(c, nullptr, 110, 50, 0, 0, SWP_NOZORDER | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOCOPYBITS);
  ASSERT_TRUE(GetUpdateRect(c, &r, FALSE));
  EXPECT_EQ(r, (RECT{0, 0, 40, 40}));
}

// Both children grow from 50 to 70 columns. The plain class keeps the old pixels and paints
// columns 50..70, while the class with redraw styles treats every size change as a reason to paint
// all of it.
TEST(MovingWindows, ResizingInvalidatesTheNewStripOrEverythingWithRedrawClassStyles) {
  WNDCLASS redraw;
  redraw.style = CS_HREDRAW | CS_VREDRAW;
  redraw.lpfnWndProc = DefWindowProc;
  redraw.lpszClassName = "KxRedrawOnSize";
  RegisterClass(&redraw);
  TestWindows t;
  HWND top = shownTop(t, "top");
  HWND plain = t.create("plain", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, top);
  // Created directly because it needs the class registered above, and therefore destroyed by hand
  // at the end.
  HWND whole = CreateWindowEx(0, "KxRedrawOnSize", "", WS_CHILD | WS_VISIBLE, 60, 0, 50, 50, top,
                              nullptr, nullptr, nullptr);
  // Empties both update regions, so that what is found later stems from the resize alone.
  PumpMessages();
  SetWindowPos(plain, nullptr, 0, 0, 70, 50, SWP_NOZORDER | SWP_NOMOVE);
  SetWindowPos(whole, nullptr, 0, 0, 70, 50, SWP_NOZORDER | SWP_NOMOVE);
  RECT r;
  ASSERT_TRUE(GetUpdateRect(plain, &r, FALSE));
  EXPECT_EQ(r, (RECT{50, 0, 70, 50})) << "only what the growth uncovered";
  ASSERT_TRUE(GetUpdateRect(whole, &r, FALSE));
  EXPECT_EQ(r, (RECT{0, 0, 70, 50})) << "CS_HREDRAW repaints it all";
  DestroyWindow(whole);
}

// The backing bitmap follows the size of its top-level window. Pixel 150,110 lies outside the old
// 100 by 80, so its green must have been painted after the growth.
TEST(MovingWindows, AResizedTopLevelWindowGetsABiggerBitmapAndPaintsTheNewPart) {
  TestWindows t;
  HWND top = shownTop(t, "top", 0, 100, 80);
  t.paintWith(top, kGreen);
  PumpMessages();
  WindowSurface before;
  ASSERT_TRUE(GetWindowSurface(top, &before));
  EXPECT_EQ(before.width, 100);
  SetWindowPos(top, nullptr, 0, 0, 160, 120, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
  PumpMessages();
  WindowSurface after;
  ASSERT_TRUE(GetWindowSurface(top, &after));
  EXPECT_EQ(after.width, 160);
  EXPECT_EQ(after.height, 120);
  EXPECT_EQ(surfacePixel(top, 150, 110), kGreen);
  std::vector<RECT> damage;
  ASSERT_TRUE(TakeSurfaceDamage(top, &damage));
}

// RDW_ERASENOW sends the erase at once but does not validate. The request to erase is used up by
// it, so the later WM_PAINT finds the region still there and erases nothing.
TEST(RedrawWindow, EraseNowErasesAndKeepsTheUpdateRegionForWmPaint) {
  TestWindows t;
  HWND top = shownTop(t, "top");
  PumpMessages();
  t.record({WM_ERASEBKGND, WM_PAINT, WM_NCPAINT});
  RedrawWindow(top, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ERASENOW);
  EXPECT_EQ(t.log(), (Log{"top:WM_ERASEBKGND"}));
  RECT r;
  EXPECT_TRUE(GetUpdateRect(top, &r, FALSE));
  PumpMessages();
  EXPECT_EQ(t.log(), (Log{"top:WM_ERASEBKGND", "top:WM_PAINT"})) << "erased once only";
}

// Drawing through a DC of the locked window must not reach the bitmap. Unlocking then makes the
// window invalid, so that its normal paint can replace whatever was suppressed.
TEST(WindowDC, LockWindowUpdateDrawsNothingUntilUnlockedAndThenRepaints) {
  TestWindows t;
  HWND top = shownTop(t, "top");
  HWND other = shownTop(t, "other");
  t.paintWith(top, kGreen);
  PumpMessages();
  ASSERT_TRUE(LockWindowUpdate(top));
  EXPECT_FALSE(LockWindowUpdate(other)) << "one window at a time";
  HDC dc = GetDC(top);
  HBRUSH red = CreateSolidBrush(kRed);
  RECT r{0, 0, 50, 50};
  FillRect(dc, &r, red);
  DeleteObject(red);
  ReleaseDC(top, dc);
  EXPECT_EQ(surfacePixel(top, 10, 10), kGreen);
  // Null is the unlock call. It has to come before the check of the update region, because
  // unlocking is what fills that region.
  ASSERT_TRUE(LockWindowUpdate(nullptr));
  RECT update;
  EXPECT_TRUE(GetUpdateRect(top, &update, FALSE));
  PumpMessages();
  EXPECT_EQ(surfacePixel(top, 10, 10), kGreen);
}

// The child covers 20..60 by 20..50 and its edge is two pixels wide, which puts the client area at
// 22..58 by 22..48. The sampled pixels sit on the first and last frame pixel, the first client
// pixel and just outside.
TEST(NonClientPaint, AWindowDCDrawsTheFrameFromTheWindowsCornerAndCanSpareTheClient) {
  TestWindows t;
  HWND top = shownTop(t, "top", WS_CLIPCHILDREN);
  HWND c = t.create("c", WS_CHILD | WS_VISIBLE, 20, 20, 40, 30, top, WS_EX_CLIENTEDGE);
  t.handle(c, [](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_NCPAINT) {
      // Its origin is the window's corner, not the client area's, so the frame can be reached and
      // client coordinates need shifting by the edge.
      HDC dc = GetWindowDC(h);
      RECT client;
      GetClientRect(h, &client);
      OffsetRect(&client, 2, 2);  // the client area inside the 2-pixel edge
      ExcludeClipRect(dc, client.left, client.top, client.right, client.bottom);
      RECT all{0, 0, 40, 30};
      HBRUSH red = CreateSolidBrush(kRed);
      FillRect(dc, &all, red);
      DeleteObject(red);
      ReleaseDC(h, dc);
      return 0;
    }
    if (m == WM_PAINT) {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(h, &ps);
      // Larger than the client area on purpose: the fill must be cut off at the edge and leave the
      // red frame alone.
      RECT r{0, 0, 100, 100};
      HBRUSH green = CreateSolidBrush(kGreen);
      FillRect(dc, &r, green);
      DeleteObject(green);
      EndPaint(h, &ps);
      return 0;
    }
    return std::nullopt;
  });
  PumpMessages();
  // RDW_FRAME is what includes WM_NCPAINT in this redraw; invalidating alone concerns only the
  // client area.
  RedrawWindow(c, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
  EXPECT_EQ(surfacePixel(top, 20, 20), kRed) << "the window DC starts at the window's corner";
  EXPECT_EQ(surfacePixel(top, 59, 49), kRed);
  EXPECT_EQ(surfacePixel(top, 22, 22), kGreen) << "the client area was spared";
  EXPECT_EQ(surfacePixel(top, 61, 30), GetSysColor(COLOR_WINDOW)) << "nothing outside the window";
}

TEST(TransparentChild, PaintingTheGrandparentUnderItLeavesNoPaintPending) {
  // A transparent child paints its grandparent's background under itself:
  // the grandparent's clip-children style off, the child's area invalidated
  // there, the grandparent asked to erase and paint into the child's DC,
  // the area validated, the style back.  Validating without the style
  // validates the children under the area too, so nothing paints again.
  TestWindows t;
  HWND grand = shownTop(t, "grand", WS_CLIPCHILDREN);
  HWND panel = t.create("panel", WS_CHILD | WS_VISIBLE, 20, 20, 120, 80, grand);
  HWND header = t.create("header", WS_CHILD | WS_VISIBLE, 0, 0, 120, 20, panel);
  t.handle(grand, [](HWND h, UINT m, WPARAM w, LPARAM) -> std::optional<LRESULT> {
    // Only a WM_PAINT that carries a DC in wParam is answered here, which is how the header asks
    // for the background. An ordinary one goes to the normal handling, which validates the window.
    if (m != WM_PAINT || !w) return std::nullopt;
    RECT r{0, 0, 1000, 1000};
    HBRUSH green = CreateSolidBrush(kGreen);
    FillRect(reinterpret_cast<HDC>(w), &r, green);
    DeleteObject(green);
    return 0;
  });
  // Counted by the handler and read by the test, which is why the handler captures by reference.
  int headerPaints = 0;
  t.handle(header, [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m != WM_PAINT) return std::nullopt;
    ++headerPaints;
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    RECT r;
    GetClientRect(h, &r);
    // A RECT is passed as two points. The header's 0,0,120,20 becomes 20,20,140,40 in the
    // grandparent's coordinates, because the panel starts at 20,20.
    MapWindowPoints(h, grand, reinterpret_cast<POINT*>(&r), 2);
    const LONG style = GetWindowLong(grand, GWL_STYLE);
    SetWindowLong(grand, GWL_STYLE, style & ~WS_CLIPCHILDREN);
    // With the style off this also marks the panel and the header themselves as invalid, although
    // the header is being painted right now.
    InvalidateRect(grand, &r, TRUE);
    POINT old;
    // Makes the logical point 20,20 fall on the header's own corner, so the grandparent can draw
    // in its own coordinates and still hit the right place.
    SetWindowOrgEx(dc, r.left, r.top, &old);
    SendMessage(grand, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    SendMessage(grand, WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
    // Has to run before the style is restored. With WS_CLIPCHILDREN back on, the header would stay
    // invalid and be asked to paint again without end.
    ValidateRect(grand, &r);
    SetWindowOrgEx(dc, old.x, old.y, nullptr);
    SetWindowLong(grand, GWL_STYLE, style);
    EndPaint(h, &ps);
    return 0;
  });
  // A bounded pump: a header that kept asking for paints would loop.
  auto pump = [] {
    // Returns how many messages it handled. A result below 20 means the queue ran dry by itself,
    // while 20 means the limit stopped it.
    MSG msg;
    int n = 0;
    while (n < 20 && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      DispatchMessage(&msg);
      ++n;
    }
    return n;
  };
  pump();
  // Drops the paints of the first showing, so that the count covers just the one invalidation that
  // follows.
  headerPaints = 0;
  InvalidateRect(header, nullptr, TRUE);
  EXPECT_LT(pump(), 20);
  EXPECT_EQ(headerPaints, 1);
  RECT r;
  EXPECT_FALSE(GetUpdateRect(header, &r, FALSE));
  EXPECT_FALSE(GetUpdateRect(panel, &r, FALSE));
  EXPECT_FALSE(GetUpdateRect(grand, &r, FALSE));
  EXPECT_EQ(pump(), 0);
  EXPECT_EQ(headerPaints, 1) << "the header paints once per invalidation";
}

// Validation reaches the children under the same condition as invalidation. The second half
// invalidates only the child and then validates the parent, which must leave the child's region as
// it is.
TEST(UpdateRegion, ValidatingFollowsTheClipChildrenStyleForChildren) {
  TestWindows t;
  HWND top = shownTop(t, "top");
  HWND child = t.create("child", WS_CHILD | WS_VISIBLE, 10, 10, 20, 20, top);
  PumpMessages();
  RECT r;
  InvalidateRect(top, nullptr, FALSE);
  ValidateRect(top, nullptr);
  EXPECT_FALSE(GetUpdateRect(child, &r, FALSE)) << "without WS_CLIPCHILDREN children are validated too";
  SetWindowLong(top, GWL_STYLE, GetWindowLong(top, GWL_STYLE) | WS_CLIPCHILDREN);
  InvalidateRect(child, nullptr, FALSE);
  ValidateRect(top, nullptr);
  EXPECT_TRUE(GetUpdateRect(child, &r, FALSE)) << "WS_CLIPCHILDREN leaves them alone";
}
