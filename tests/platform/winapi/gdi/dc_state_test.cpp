/*
 * Checks the state a device context carries (selected objects, colours, modes, origins, clipping
 * and saved levels) and the system colour palette. Tests work on a bare memory DC or on a Canvas,
 * whose pixels show where drawing really lands. The shared fixture compares live-object counts
 * before and after, so DCs, pens and brushes must be released inside the test. The palette and its
 * change hook outlast a single test, so the test that alters them puts them back.
 */
#include "GdiTestSupport.h"

using GdiDCStateTest = GdiTest;

TEST_F(GdiDCStateTest, DefaultsOfAMemoryDC) {
  HDC dc = CreateCompatibleDC(nullptr);
  EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), GetStockObject(BLACK_PEN));
  EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), GetStockObject(SYSTEM_FONT));
  EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 0));
  EXPECT_EQ(GetBkColor(dc), RGB(255, 255, 255));
  EXPECT_EQ(GetBkMode(dc), OPAQUE);
  EXPECT_EQ(GetROP2(dc), R2_COPYPEN);
  EXPECT_EQ(GetPolyFillMode(dc), ALTERNATE);
  EXPECT_EQ(GetTextAlign(dc), TA_LEFT | TA_TOP);
  // Before any bitmap is selected, a memory DC holds a placeholder of one by one pixel.
  BITMAP bm{};
  GetObject(GetCurrentObject(dc, OBJ_BITMAP), sizeof bm, &bm);
  EXPECT_EQ(bm.bmWidth, 1);
  EXPECT_EQ(bm.bmHeight, 1);
  DeleteDC(dc);
}

TEST_F(GdiDCStateTest, SettersReturnThePreviousValueAndRejectNonsense) {
  HDC dc = CreateCompatibleDC(nullptr);
  EXPECT_EQ(SetTextColor(dc, RGB(1, 2, 3)), RGB(0, 0, 0));
  EXPECT_EQ(SetTextColor(dc, RGB(4, 5, 6)), RGB(1, 2, 3));
  EXPECT_EQ(SetBkMode(dc, TRANSPARENT), OPAQUE);
  // A rejected value returns 0 and leaves the mode as it was, which the next line confirms.
  EXPECT_EQ(SetBkMode(dc, 9), 0);
  EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
  EXPECT_EQ(SetROP2(dc, R2_XORPEN), R2_COPYPEN);
  EXPECT_EQ(SetROP2(dc, 0), 0);
  EXPECT_EQ(SetPolyFillMode(dc, WINDING), ALTERNATE);
  EXPECT_EQ(SetStretchBltMode(dc, COLORONCOLOR), BLACKONWHITE);
  EXPECT_EQ(SetTextAlign(dc, TA_BASELINE | TA_CENTER), TA_LEFT | TA_TOP);
  EXPECT_EQ(GetTextColor(nullptr), CLR_INVALID);
  DeleteDC(dc);
}

// A device point is the logical point minus the window origin plus the viewport origin. With
// origins (6,4) and (8,10), logical (6,4) goes to (8,10) and logical (0,0) to (2,6).
TEST_F(GdiDCStateTest, OriginsMapLogicalToDevice) {
  Canvas c(20, 20);
  POINT old{};
  EXPECT_TRUE(SetWindowOrgEx(c.dc, 5, 3, &old));
  EXPECT_EQ(old, (POINT{0, 0}));
  EXPECT_TRUE(OffsetWindowOrgEx(c.dc, 1, 1, &old));
  EXPECT_EQ(old, (POINT{5, 3}));
  POINT org{};
  GetWindowOrgEx(c.dc, &org);
  EXPECT_EQ(org, (POINT{6, 4}));
  SetViewportOrgEx(c.dc, 10, 10, nullptr);
  OffsetViewportOrgEx(c.dc, -2, 0, nullptr);
  GetViewportOrgEx(c.dc, &org);
  EXPECT_EQ(org, (POINT{8, 10}));
  POINT p[] = {{6, 4}, {0, 0}};
  LPtoDP(c.dc, p, 2);
  EXPECT_EQ(p[0], (POINT{8, 10}));
  EXPECT_EQ(p[1], (POINT{2, 6}));
  DPtoLP(c.dc, p, 2);
  EXPECT_EQ(p[1], (POINT{0, 0}));
  // Pixel calls take logical coordinates, while the canvas is read in device coordinates.
  SetPixel(c.dc, 6, 4, RGB(1, 2, 3));
  EXPECT_EQ(c.at(8, 10), RGB(1, 2, 3));
  EXPECT_EQ(GetPixel(c.dc, 6, 4), RGB(1, 2, 3));
}

// SaveDC returns the level just stored, counting from 1, and RestoreDC with -1 takes back the
// newest. Each level is given its own pen and text colour, so a restore that lands on the wrong
// level is noticed.
TEST_F(GdiDCStateTest, SaveAndRestoreNestedStates) {
  Canvas c(10, 10);
  Owned<HPEN> red(CreatePen(PS_SOLID, 1, RGB(255, 0, 0)));
  Owned<HPEN> blue(CreatePen(PS_SOLID, 1, RGB(0, 0, 255)));
  EXPECT_EQ(SaveDC(c.dc), 1);
  SelectObject(c.dc, red);
  SetTextColor(c.dc, RGB(1, 1, 1));
  SetWindowOrgEx(c.dc, 3, 3, nullptr);
  // The rectangle is in logical units and the window origin is already (3,3), so it covers device
  // pixels 0 to 3. The box read back later is logical again under the same origin.
  IntersectClipRect(c.dc, 3, 3, 6, 6);
  EXPECT_EQ(SaveDC(c.dc), 2);
  SelectObject(c.dc, blue);
  SetTextColor(c.dc, RGB(2, 2, 2));
  MoveToEx(c.dc, 7, 7, nullptr);
  EXPECT_EQ(SaveDC(c.dc), 3);
  SetBkMode(c.dc, TRANSPARENT);

  EXPECT_TRUE(RestoreDC(c.dc, -1));  // back to level 2's state
  EXPECT_EQ(GetBkMode(c.dc), OPAQUE);
  EXPECT_EQ(GetTextColor(c.dc), RGB(2, 2, 2));
  EXPECT_EQ(GetCurrentObject(c.dc, OBJ_PEN), HGDIOBJ(blue));
  EXPECT_TRUE(RestoreDC(c.dc, -1));
  EXPECT_EQ(GetCurrentObject(c.dc, OBJ_PEN), HGDIOBJ(red));
  EXPECT_EQ(GetTextColor(c.dc), RGB(1, 1, 1));
  POINT org{};
  GetWindowOrgEx(c.dc, &org);
  EXPECT_EQ(org, (POINT{3, 3}));
  RECT box{};
  GetClipBox(c.dc, &box);
  EXPECT_EQ(box, (RECT{3, 3, 6, 6}));
  // Two restores have used up levels 3 and 2, leaving only level 1.
  EXPECT_FALSE(RestoreDC(c.dc, 2));  // already gone
  EXPECT_TRUE(RestoreDC(c.dc, 1));
  // The stock pen is selected again, so the red and blue pens are free to be deleted when their
  // owners go out of scope.
  EXPECT_EQ(GetCurrentObject(c.dc, OBJ_PEN), GetStockObject(BLACK_PEN));
  GetClipBox(c.dc, &box);
  EXPECT_EQ(box, (RECT{0, 0, 10, 10}));
  // With no saved level left, even a relative restore fails.
  EXPECT_FALSE(RestoreDC(c.dc, -1));
}

TEST_F(GdiDCStateTest, RestoreToAnAbsoluteLevelDropsNewerOnes) {
  Canvas c(4, 4);
  SaveDC(c.dc);
  SetTextColor(c.dc, RGB(9, 9, 9));
  SaveDC(c.dc);
  SaveDC(c.dc);
  // Restoring level 2 discards level 3 as well, so the next SaveDC gets number 2 again.
  EXPECT_TRUE(RestoreDC(c.dc, 2));
  EXPECT_EQ(GetTextColor(c.dc), RGB(9, 9, 9));
  EXPECT_EQ(SaveDC(c.dc), 2);
  // Neither a level above the newest nor 0 names a saved state.
  EXPECT_FALSE(RestoreDC(c.dc, 5));
  EXPECT_FALSE(RestoreDC(c.dc, 0));
}

TEST_F(GdiDCStateTest, ObjectsDeletedWhileSavedStatesHoldThemLiveUntilRestored) {
  Canvas c(4, 4);
  const int before = GdiLiveObjects(OBJ_PEN);
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  SelectObject(c.dc, pen);
  SaveDC(c.dc);
  SelectObject(c.dc, GetStockObject(BLACK_PEN));
  // The DC has moved on to the stock pen, so only the saved state keeps this one alive, and
  // deletion is put off.
  DeleteObject(pen);  // the saved state still holds it
  EXPECT_EQ(GdiLiveObjects(OBJ_PEN), before + 1);
  // The restore hands the pen back to the DC, where it is current although already marked for
  // deletion.
  RestoreDC(c.dc, -1);
  EXPECT_EQ(GetCurrentObject(c.dc, OBJ_PEN), HGDIOBJ(pen));
  // Deselecting drops the last hold, and the pending deletion takes effect. Without this step the
  // pen would still count as live.
  SelectObject(c.dc, GetStockObject(BLACK_PEN));
  EXPECT_EQ(GdiLiveObjects(OBJ_PEN), before);
}

TEST_F(GdiDCStateTest, DeviceCaps) {
  Canvas c(33, 21);
  EXPECT_EQ(GetDeviceCaps(c.dc, LOGPIXELSX), 96);
  EXPECT_EQ(GetDeviceCaps(c.dc, LOGPIXELSY), 96);
  EXPECT_EQ(GetDeviceCaps(c.dc, BITSPIXEL), 32);
  EXPECT_EQ(GetDeviceCaps(c.dc, PLANES), 1);
  // For a memory DC the resolution is the size of the selected bitmap, here the 33 by 21 canvas.
  EXPECT_EQ(GetDeviceCaps(c.dc, HORZRES), 33);
  EXPECT_EQ(GetDeviceCaps(c.dc, VERTRES), 21);
  EXPECT_EQ(GetDeviceCaps(nullptr, LOGPIXELSX), 0);
}

using GdiSysColorsTest = GdiTest;

TEST_F(GdiSysColorsTest, ClassicPaletteCoversEveryIndex) {
  EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
  EXPECT_EQ(GetSysColor(COLOR_WINDOWTEXT), RGB(0, 0, 0));
  EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(212, 208, 200));
  EXPECT_EQ(GetSysColor(COLOR_BTNHIGHLIGHT), RGB(255, 255, 255));
  EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHT), GetSysColor(COLOR_MENUHILIGHT));
  EXPECT_EQ(GetSysColor(COLOR_MENUBAR), GetSysColor(COLOR_BTNFACE));
  EXPECT_NE(GetSysColor(COLOR_GRADIENTACTIVECAPTION), GetSysColor(COLOR_ACTIVECAPTION));
  EXPECT_NE(GetSysColor(COLOR_HOTLIGHT), 0u);
  // The 3D colours get darker from highlight to dark shadow.
  auto lum = [](COLORREF c) { return GetRValue(c) + GetGValue(c) + GetBValue(c); };
  EXPECT_GT(lum(GetSysColor(COLOR_BTNHIGHLIGHT)), lum(GetSysColor(COLOR_BTNFACE)));
  EXPECT_GT(lum(GetSysColor(COLOR_BTNFACE)), lum(GetSysColor(COLOR_BTNSHADOW)));
  EXPECT_GT(lum(GetSysColor(COLOR_BTNSHADOW)), lum(GetSysColor(COLOR_3DDKSHADOW)));
  // Indexes outside the palette give colour 0 and no brush. Because 0 is also black, only the null
  // brush tells an invalid index from a black entry.
  EXPECT_EQ(GetSysColor(-1), 0u);
  EXPECT_EQ(GetSysColor(31), 0u);
  EXPECT_EQ(GetSysColorBrush(31), nullptr);
}

TEST_F(GdiSysColorsTest, SysColorBrushesAreSystemOwned) {
  const int brushes = GdiLiveObjects(OBJ_BRUSH);
  HBRUSH b = GetSysColorBrush(COLOR_HIGHLIGHT);
  ASSERT_NE(b, nullptr);
  // System brushes stay out of the live count, so fetching one does not look like a leak.
  EXPECT_EQ(GdiLiveObjects(OBJ_BRUSH), brushes);
  // Deleting one reports success but has no effect: the same handle comes back afterwards and
  // still has its colour.
  EXPECT_TRUE(DeleteObject(b));
  EXPECT_EQ(GetSysColorBrush(COLOR_HIGHLIGHT), b);
  LOGBRUSH lb{};
  GetObject(b, sizeof lb, &lb);
  EXPECT_EQ(lb.lbColor, GetSysColor(COLOR_HIGHLIGHT));
}

TEST_F(GdiSysColorsTest, SetSysColorsChangesThePaletteAndCallsTheHook) {
  int calls = 0;
  GdiSetSysColorChangeHook([&] { ++calls; });
  const INT index[] = {COLOR_BTNFACE, COLOR_WINDOW};
  const COLORREF colors[] = {RGB(1, 2, 3), RGB(4, 5, 6)};
  EXPECT_TRUE(SetSysColors(2, index, colors));
  // The hook runs once for each successful call, not once for each colour.
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(1, 2, 3));
  LOGBRUSH lb{};
  // The system brush follows the palette, so its colour must match the new entry.
  GetObject(GetSysColorBrush(COLOR_WINDOW), sizeof lb, &lb);
  EXPECT_EQ(lb.lbColor, RGB(4, 5, 6));
  const INT bad[] = {COLOR_BTNFACE, 77};
  // One bad index is enough to make the call fail, and the hook stays silent.
  EXPECT_FALSE(SetSysColors(2, bad, colors));
  EXPECT_EQ(calls, 1);
  // The hook refers to the local counter and must be gone before this test returns.
  GdiSetSysColorChangeHook({});
  // Later tests expect the classic colours, so the shared palette is put back.
  GdiResetSysColors();
  EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(212, 208, 200));
}
