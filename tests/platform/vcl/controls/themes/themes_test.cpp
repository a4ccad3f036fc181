/*
 * Checks the theme services in two ways: by drawing into memory bitmaps and reading the pixels
 * back, and by creating windows and noting which of them hear of a theme switch. Surface starts
 * out white, so a white pixel after drawing counts as untouched. The switch and the change event
 * outlast a single test, so the fixture saves the one and clears the other. The window procedure
 * records its messages through a global pointer, which is null except while the test of the switch
 * runs.
 */
#include "vcl/controls/ThemeServices.h"

#include "winapi/MessageQueue.h"
#include "winapi/Messages.h"
#include "winapi/Window.h"
#include "winapi/WindowClass.h"
#include "winapi/WindowStyles.h"
#include "winapi/gdi/Gdi.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

// A 32-bit memory bitmap selected into a DC, white to begin with.
class Surface {
public:
  Surface(int w, int h) : dc_(CreateCompatibleDC(nullptr)) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = w;
    // A negative height makes the bitmap top-down, with row 0 at the top.
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    // The DC's first bitmap is kept, because the destructor has to select it back.
    old_ = SelectObject(dc_, bitmap_);
    RECT all{0, 0, w, h};
    FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  }
  ~Surface() {
    // A bitmap cannot be deleted while it is selected into a DC, so the order is: put the old one
    // back, delete ours, then delete the DC.
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  HDC dc() const { return dc_; }
  // Goes row by row with right and bottom exclusive, so two results for the same rectangle can be
  // compared directly. An 18 x 18 cell gives 324 values.
  std::vector<COLORREF> Pixels(const RECT& r) const {
    std::vector<COLORREF> out;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) out.push_back(GetPixel(dc_, x, y));
    return out;
  }

private:
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ old_;
};

class ThemesTest : public ::testing::Test {
protected:
  void SetUp() override { wasEnabled = ThemeServices()->ThemesEnabled(); }
  void TearDown() override {
    // Cleared before the switch is put back: that change would fire the event, and its handler
    // refers to locals of a test that has ended.
    ThemeServices()->OnThemeChange = nullptr;
    ThemeServices()->SetThemesEnabled(wasEnabled);
  }
  bool wasEnabled = true;
};

// A window procedure is a plain function and cannot capture the test's set, so it finds it here.
// Null means that nothing is recorded.
std::set<HWND>* g_themeChanged = nullptr;
LRESULT ThemeProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_THEMECHANGED && g_themeChanged) g_themeChanged->insert(hwnd);
  return DefWindowProc(hwnd, message, wParam, lParam);
}

// The procedure and the brush belong to the window class, so each caller passes a class name of
// its own. The rectangle holds edges, not a size: {30, 40, 50, 60} is a 20 x 20 window at (30,
// 40).
HWND MakeWindow(const char* cls, WNDPROC proc, HBRUSH background, DWORD style, HWND parent, RECT r) {
  WNDCLASS wc{};
  wc.lpfnWndProc = proc;
  wc.lpszClassName = cls;
  wc.hbrBackground = background;
  RegisterClass(&wc);
  return CreateWindowEx(0, cls, "", style, r.left, r.top, r.right - r.left, r.bottom - r.top, parent, nullptr,
                        nullptr, nullptr);
}

}  // namespace

TEST_F(ThemesTest, SwitchingThemesTellsEveryWindow) {
  std::set<HWND> changed;
  g_themeChanged = &changed;
  HWND top = MakeWindow("ThemeTop", ThemeProc, nullptr, WS_OVERLAPPED, nullptr, {0, 0, 100, 100});
  // A child window, to show that the message goes further than the top-level windows.
  HWND child = MakeWindow("ThemeChild", ThemeProc, nullptr, WS_CHILD | WS_VISIBLE, top, {0, 0, 10, 10});
  int events = 0;
  ThemeServices()->OnThemeChange = [&](TThemeServices*) { ++events; };
  ThemeServices()->SetThemesEnabled(!wasEnabled);
  EXPECT_EQ(ThemeServices()->ThemesEnabled(), !wasEnabled);
  EXPECT_TRUE(changed.count(top));
  EXPECT_TRUE(changed.count(child));
  EXPECT_EQ(events, 1);
  changed.clear();
  ThemeServices()->SetThemesEnabled(!wasEnabled);  // no change, no message
  EXPECT_TRUE(changed.empty());
  EXPECT_EQ(events, 1);
  // Must come before the set goes out of scope: TearDown switches the themes back, and windows go
  // on receiving messages until they are destroyed.
  g_themeChanged = nullptr;
  // Destroys the child along with it.
  DestroyWindow(top);
}

TEST_F(ThemesTest, ElementsDrawOnlyWithThemesAndDifferByState) {
  TThemeServices* themes = ThemeServices();
  Surface s(18, 18);
  RECT cell{0, 0, 18, 18};
  // Wipes the cell to white before drawing, so each result shows one element and nothing of the
  // one before.
  auto draw = [&](TThemedElementDetails d) {
    RECT all{0, 0, 18, 18};
    FillRect(s.dc(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    themes->DrawElement(s.dc(), d, cell);
    return s.Pixels(cell);
  };
  const std::vector<COLORREF> blank(18 * 18, RGB(255, 255, 255));

  themes->SetThemesEnabled(false);
  // With themes off the element can still be looked up, but drawing it must leave the surface as
  // it was.
  EXPECT_EQ(draw(themes->GetElementDetails(tebNormalGroupCollapseNormal)), blank);

  themes->SetThemesEnabled(true);
  struct Pair {
    TThemedElementDetails a, b;
  };
  const Pair pairs[] = {
      {themes->GetElementDetails(tebNormalGroupCollapseNormal), themes->GetElementDetails(tebNormalGroupExpandNormal)},
      {themes->GetElementDetails(tebNormalGroupCollapseNormal), themes->GetElementDetails(tebNormalGroupCollapseHot)},
      {themes->GetElementDetails(tbCheckBoxUncheckedNormal), themes->GetElementDetails(tbCheckBoxCheckedNormal)},
      {themes->GetElementDetails(tbCheckBoxCheckedNormal), themes->GetElementDetails(tbCheckBoxCheckedDisabled)},
      {themes->GetElementDetails(ttTabItemNormal), themes->GetElementDetails(ttTabItemSelected)},
  };
  for (const Pair& p : pairs) {
    auto first = draw(p.a);
    auto second = draw(p.b);
    // Both comparisons are needed: the first shows that something was drawn, the second that the
    // two states look different.
    EXPECT_NE(first, blank) << p.a.Part;
    EXPECT_NE(first, second) << p.a.Part << " vs " << p.b.Part;
  }
}

TEST_F(ThemesTest, DrawingKeepsTheClipAndTheRestOfTheSurface) {
  ThemeServices()->SetThemesEnabled(true);
  Surface s(40, 20);
  RECT element{0, 0, 40, 20};
  RECT clip{0, 0, 20, 20};
  // The element is twice as wide as the clip. The right half must stay white, while the left half
  // must be painted in every pixel.
  ThemeServices()->DrawElement(s.dc(), ThemeServices()->GetElementDetails(tebHeaderBackgroundNormal), element, &clip);
  for (COLORREF c : s.Pixels(RECT{20, 0, 40, 20})) ASSERT_EQ(c, RGB(255, 255, 255));
  for (COLORREF c : s.Pixels(RECT{0, 0, 20, 20})) ASSERT_NE(c, RGB(255, 255, 255));
  // The DC's clip after drawing is what it was before.
  RECT box{};
  GetClipBox(s.dc(), &box);
  // The whole bitmap again: a clip left behind would give a box 20 wide.
  EXPECT_EQ(box, (RECT{0, 0, 40, 20}));
}

TEST_F(ThemesTest, ParentBackgroundShowsTheParentsColourAtTheChildsPlace) {
  HBRUSH green = CreateSolidBrush(RGB(0, 128, 0));
  HWND parent = MakeWindow("ThemeParent", DefWindowProc, green, WS_OVERLAPPED, nullptr, {0, 0, 100, 100});
  HWND child = MakeWindow("ThemeInner", DefWindowProc, nullptr, WS_CHILD | WS_VISIBLE, parent, {30, 40, 50, 60});
  // As large as the child, so the parent's brush has to fill all of it. The child has no brush of
  // its own, and green can come from the parent alone.
  Surface s(20, 20);
  ThemeServices()->DrawParentBackground(child, s.dc(), nullptr, false);
  for (COLORREF c : s.Pixels(RECT{0, 0, 20, 20})) ASSERT_EQ(c, RGB(0, 128, 0));
  // An element without transparent parts needs no parent background.
  TThemedElementDetails opaque = ThemeServices()->GetElementDetails(tebHeaderBackgroundNormal);
  Surface untouched(20, 20);
  ThemeServices()->DrawParentBackground(child, untouched.dc(), &opaque, true);
  for (COLORREF c : untouched.Pixels(RECT{0, 0, 20, 20})) ASSERT_EQ(c, RGB(255, 255, 255));
  // The child goes with its parent, and the brush is deleted once the window that paints with it
  // is gone.
  DestroyWindow(parent);
  DeleteObject(green);
}
