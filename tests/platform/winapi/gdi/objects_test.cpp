/*
 * Exercises how GDI objects are created, described, selected and destroyed, using the API's own
 * queries as evidence. Several tests compare a live-object count taken before an action with the
 * count after it, so they hold however many objects exist at the start. A handle usually passes
 * through creation, a query, sometimes selection into a memory DC, then release. The order of
 * release matters: an object still selected outlives its DeleteObject call until the DC lets go of
 * it.
 */
#include "GdiTestSupport.h"

using GdiObjectsTest = GdiTest;

TEST_F(GdiObjectsTest, EachKindIsCountedWhileItLives) {
  struct Case {
    const char* name;
    DWORD kind;
    // Captureless lambdas convert to this plain function pointer, so each row can carry its own
    // creation code and run it when the loop gets there, after the baseline count is read.
    HGDIOBJ (*make)();
  };
  // The solid and the hatch brush share OBJ_BRUSH, while a pen from ExtCreatePen has a kind, and
  // so a counter, apart from CreatePen's.
  const Case cases[] = {
      {"pen", OBJ_PEN, [] { return HGDIOBJ(CreatePen(PS_SOLID, 1, 0)); }},
      {"ext pen", OBJ_EXTPEN, [] {
         LOGBRUSH lb{BS_SOLID, RGB(1, 2, 3), 0};
         return HGDIOBJ(ExtCreatePen(PS_GEOMETRIC | PS_ENDCAP_FLAT, 3, &lb, 0, nullptr));
       }},
      {"brush", OBJ_BRUSH, [] { return HGDIOBJ(CreateSolidBrush(RGB(1, 2, 3))); }},
      {"hatch", OBJ_BRUSH, [] { return HGDIOBJ(CreateHatchBrush(HS_CROSS, 0)); }},
      {"font", OBJ_FONT, [] {
         LOGFONTA lf{};
         lf.lfHeight = -11;
         return HGDIOBJ(CreateFontIndirect(&lf));
       }},
      {"bitmap", OBJ_BITMAP, [] { return HGDIOBJ(CreateCompatibleBitmap(nullptr, 4, 4)); }},
      {"region", OBJ_REGION, [] { return HGDIOBJ(CreateRectRgn(0, 0, 2, 2)); }},
  };
  for (const Case& c : cases) {
    const int before = GdiLiveObjects(c.kind);
    HGDIOBJ h = c.make();
    // A failed creation stops the test here, since the type and count checks below would mean
    // nothing for a null handle.
    ASSERT_NE(h, nullptr) << c.name;
    EXPECT_EQ(GetObjectType(h), c.kind) << c.name;
    EXPECT_EQ(GdiLiveObjects(c.kind), before + 1) << c.name;
    EXPECT_TRUE(DeleteObject(h)) << c.name;
    EXPECT_EQ(GdiLiveObjects(c.kind), before) << c.name;
  }
}

TEST_F(GdiObjectsTest, DCsAreCountedByKind) {
  // DCs go through the same counter as other objects, but are released with DeleteDC.
  const int before = GdiLiveObjects(OBJ_MEMDC);
  HDC dc = CreateCompatibleDC(nullptr);
  EXPECT_EQ(GetObjectType(dc), OBJ_MEMDC);
  EXPECT_EQ(GdiLiveObjects(OBJ_MEMDC), before + 1);
  EXPECT_TRUE(DeleteDC(dc));
  EXPECT_EQ(GdiLiveObjects(OBJ_MEMDC), before);
  EXPECT_FALSE(DeleteDC(dc));  // a second delete is refused, not a crash
}

// Deleting a stock object reports success yet changes nothing: the same index still gives the same
// handle, with a valid type, and the total stays level.
TEST_F(GdiObjectsTest, StockObjectsAreNeitherCountedNorDeleted) {
  const int total = GdiLiveObjectTotal();
  for (int index : {WHITE_BRUSH, BLACK_BRUSH, NULL_BRUSH, HOLLOW_BRUSH, BLACK_PEN, WHITE_PEN,
                    NULL_PEN, DEFAULT_GUI_FONT, SYSTEM_FONT, ANSI_VAR_FONT}) {
    HGDIOBJ h = GetStockObject(index);
    ASSERT_NE(h, nullptr) << index;
    EXPECT_TRUE(DeleteObject(h));
    EXPECT_EQ(GetStockObject(index), h);
    EXPECT_NE(GetObjectType(h), 0u);
  }
  // Both names stand for one index in the Windows headers, so they must give one handle.
  EXPECT_EQ(GetStockObject(NULL_BRUSH), GetStockObject(HOLLOW_BRUSH));
  EXPECT_EQ(GdiLiveObjectTotal(), total);
  // An index outside the stock range gives null instead of some default object.
  EXPECT_EQ(GetStockObject(999), nullptr);
}

TEST_F(GdiObjectsTest, StockObjectsDescribeThemselves) {
  LOGBRUSH lb{};
  // GetObject returns the number of bytes written, so comparing it with the struct size also
  // proves that the whole struct was filled before its fields are read.
  ASSERT_EQ(GetObject(GetStockObject(WHITE_BRUSH), sizeof lb, &lb), int(sizeof lb));
  EXPECT_EQ(lb.lbStyle, BS_SOLID);
  EXPECT_EQ(lb.lbColor, RGB(255, 255, 255));
  ASSERT_EQ(GetObject(GetStockObject(NULL_BRUSH), sizeof lb, &lb), int(sizeof lb));
  EXPECT_EQ(lb.lbStyle, BS_NULL);
  LOGPEN lp{};
  ASSERT_EQ(GetObject(GetStockObject(NULL_PEN), sizeof lp, &lp), int(sizeof lp));
  EXPECT_EQ(lp.lopnStyle, PS_NULL);
  LOGFONTA lf{};
  ASSERT_EQ(GetObject(GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf), int(sizeof lf));
  EXPECT_EQ(lf.lfHeight, -11);
}

TEST_F(GdiObjectsTest, GetObjectReturnsTheDescriptionItWasMadeFrom) {
  LOGFONTA in{};
  in.lfHeight = -13;
  in.lfWeight = FW_BOLD;
  in.lfItalic = 1;
  in.lfQuality = ANTIALIASED_QUALITY;
  std::strcpy(in.lfFaceName, "Tahoma");
  Owned<HFONT> font(CreateFontIndirect(&in));
  LOGFONTA out{};
  // With a null buffer the call writes nothing and returns the size needed.
  EXPECT_EQ(GetObject(font, 0, nullptr), int(sizeof(LOGFONTA)));
  ASSERT_EQ(GetObject(font, sizeof out, &out), int(sizeof out));
  EXPECT_EQ(out.lfHeight, -13);
  EXPECT_EQ(out.lfWeight, FW_BOLD);
  EXPECT_EQ(out.lfItalic, 1);
  EXPECT_EQ(out.lfQuality, ANTIALIASED_QUALITY);
  EXPECT_STREQ(out.lfFaceName, "Tahoma");

  Owned<HPEN> pen(CreatePen(PS_DASH, 1, RGB(10, 20, 30)));
  LOGPEN lp{};
  ASSERT_EQ(GetObject(pen, sizeof lp, &lp), int(sizeof lp));
  EXPECT_EQ(lp.lopnStyle, PS_DASH);
  EXPECT_EQ(lp.lopnWidth.x, 1);
  EXPECT_EQ(lp.lopnColor, RGB(10, 20, 30));

  Owned<HBRUSH> hatch(CreateHatchBrush(HS_BDIAGONAL, RGB(1, 1, 1)));
  LOGBRUSH lb{};
  ASSERT_EQ(GetObject(hatch, sizeof lb, &lb), int(sizeof lb));
  EXPECT_EQ(lb.lbStyle, BS_HATCHED);
  // lbHatch is pointer sized because it can also hold a handle for other brush styles; the cast
  // gives both sides the same type.
  EXPECT_EQ(lb.lbHatch, std::uintptr_t(HS_BDIAGONAL));
}

// A negative height asks for the top row first in memory, a positive one for the bottom row first.
// The loop makes both from the same 3 x 4 size and expects opposite layouts.
TEST_F(GdiObjectsTest, DIBSectionRowsFollowTheSignOfTheHeight) {
  for (bool topDown : {true, false}) {
    BITMAPINFO info{};
    info.bmiHeader.biWidth = 3;
    info.bmiHeader.biHeight = topDown ? -4 : 4;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    Owned<HBITMAP> bmp(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    ASSERT_NE(bits, nullptr);
    DIBSECTION ds{};
    ASSERT_EQ(GetObject(bmp, sizeof ds, &ds), int(sizeof ds));
    EXPECT_EQ(ds.dsBm.bmWidth, 3);
    // bmHeight is the row count without the sign, so it is 4 both times; the direction survives in
    // biHeight below.
    EXPECT_EQ(ds.dsBm.bmHeight, 4);
    // 3 pixels of 4 bytes make 12 bytes, already a multiple of four, so rows carry no padding and
    // px can be indexed as 3 values per row.
    EXPECT_EQ(ds.dsBm.bmWidthBytes, 12);
    EXPECT_EQ(ds.dsBm.bmBitsPixel, 32);
    EXPECT_EQ(ds.dsBm.bmBits, bits);
    EXPECT_EQ(ds.dsBmih.biHeight, topDown ? -4 : 4);

    // Paint the top row red; where it lands in memory tells the layout.
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bmp);
    Owned<HBRUSH> red(CreateSolidBrush(RGB(255, 0, 0)));
    RECT top{0, 0, 3, 1};
    FillRect(dc, &top, red);
    const auto* px = static_cast<const std::uint32_t*>(bits);
    // The mask drops the unused top byte. Pixels hold red in bits 16 to 23, so the brush colour
    // RGB(255, 0, 0), which is 0x0000FF as a COLORREF, reads back as 0xFF0000.
    const std::uint32_t firstInMemory = px[0] & 0xFFFFFF;
    // Index 9 is the first pixel of the fourth and last row in memory.
    const std::uint32_t lastInMemory = px[3 * 3] & 0xFFFFFF;
    EXPECT_EQ(topDown ? firstInMemory : lastInMemory, 0xFF0000u) << "topDown=" << topDown;
    EXPECT_EQ(topDown ? lastInMemory : firstInMemory, 0u) << "topDown=" << topDown;
    SelectObject(dc, old);
    DeleteDC(dc);
  }
}

TEST_F(GdiObjectsTest, BadBitmapRequestsFail) {
  BITMAPINFO info{};
  info.bmiHeader.biWidth = 4;
  info.bmiHeader.biHeight = 4;
  info.bmiHeader.biBitCount = 24;
  // Starting from a non-null value shows that the failing call itself resets the pointer.
  void* bits = reinterpret_cast<void*>(1);
  EXPECT_EQ(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
  EXPECT_EQ(bits, nullptr);
  EXPECT_EQ(CreateDIBSection(nullptr, nullptr, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
  EXPECT_EQ(CreateCompatibleBitmap(nullptr, 0, 5), nullptr);
  EXPECT_EQ(CreateCompatibleBitmap(nullptr, -3, 5), nullptr);
  // A depth of 8 is refused, while the next test creates a bitmap with a depth of 1.
  EXPECT_EQ(CreateBitmap(4, 4, 1, 8, nullptr), nullptr);
}

TEST_F(GdiObjectsTest, MonochromeBitmapDataTurnsIntoBlackAndWhite) {
  // Rows are word aligned; bit 7 of the first byte is the leftmost pixel.
  const BYTE data[] = {0xA0, 0x00, 0x40, 0x00};
  // Each row takes two bytes. 0xA0 is 1010 0000, so the top row reads white, black, white; 0x40 is
  // 0100 0000, so the second reads black, white, black. A set bit means white.
  Owned<HBITMAP> bmp(CreateBitmap(3, 2, 1, 1, data));
  BITMAP bm{};
  ASSERT_GT(GetObject(bmp, sizeof bm, &bm), 0);
  EXPECT_EQ(bm.bmBitsPixel, 1);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bmp);
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(dc, 1, 0), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(dc, 2, 0), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(dc, 1, 1), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(dc, 0, 1), RGB(0, 0, 0));
  SelectObject(dc, old);
  DeleteDC(dc);
}

TEST_F(GdiObjectsTest, SelectObjectReturnsThePreviousObjectOfTheSameKind) {
  HDC dc = CreateCompatibleDC(nullptr);
  Owned<HPEN> pen(CreatePen(PS_SOLID, 2, 0));
  Owned<HBRUSH> brush(CreateSolidBrush(0));
  // A new memory DC starts with the stock black pen and white brush, which is what the first
  // selections hand back.
  EXPECT_EQ(SelectObject(dc, pen), GetStockObject(BLACK_PEN));
  EXPECT_EQ(SelectObject(dc, brush), GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), HGDIOBJ(pen));
  // Putting the stock objects back checks the return value again and also frees pen and brush from
  // the DC.
  EXPECT_EQ(SelectObject(dc, GetStockObject(BLACK_PEN)), HGDIOBJ(pen));
  EXPECT_EQ(SelectObject(dc, GetStockObject(WHITE_BRUSH)), HGDIOBJ(brush));
  EXPECT_EQ(SelectObject(nullptr, pen), nullptr);
  EXPECT_EQ(SelectObject(dc, reinterpret_cast<HGDIOBJ>(0x1234)), nullptr);
  DeleteDC(dc);
}

TEST_F(GdiObjectsTest, DeletingASelectedObjectWaitsUntilItIsReleased) {
  HDC dc = CreateCompatibleDC(nullptr);
  const int before = GdiLiveObjects(OBJ_BRUSH);
  HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
  SelectObject(dc, brush);
  // The call succeeds at once, but the brush is just marked: it keeps its count and type until
  // another brush takes its place in the DC.
  EXPECT_TRUE(DeleteObject(brush));
  EXPECT_EQ(GdiLiveObjects(OBJ_BRUSH), before + 1);  // still in use
  EXPECT_EQ(GetObjectType(brush), OBJ_BRUSH);
  SelectObject(dc, GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(GdiLiveObjects(OBJ_BRUSH), before);
  EXPECT_EQ(GetObjectType(brush), 0u);

  // Deleting the DC releases a doomed selection too.
  HBITMAP bmp = CreateCompatibleBitmap(nullptr, 2, 2);
  SelectObject(dc, bmp);
  DeleteObject(bmp);
  EXPECT_EQ(GetObjectType(bmp), OBJ_BITMAP);
  DeleteDC(dc);
  EXPECT_EQ(GetObjectType(bmp), 0u);
}

TEST_F(GdiObjectsTest, ABitmapLivesInOneMemoryDCAtATime) {
  HDC a = CreateCompatibleDC(nullptr);
  HDC b = CreateCompatibleDC(nullptr);
  Owned<HBITMAP> bmp(CreateCompatibleBitmap(nullptr, 2, 2));
  HGDIOBJ oldA = SelectObject(a, bmp);
  ASSERT_NE(oldA, nullptr);
  // The bitmap is still held by the first DC, so this selection fails with null. Once oldA is back
  // in its place, the same call succeeds.
  EXPECT_EQ(SelectObject(b, bmp), nullptr);
  SelectObject(a, oldA);
  HGDIOBJ oldB = SelectObject(b, bmp);
  EXPECT_NE(oldB, nullptr);
  SelectObject(b, oldB);
  DeleteDC(a);
  DeleteDC(b);
}

TEST_F(GdiObjectsTest, UnknownHandlesAreRefused) {
  auto* bogus = reinterpret_cast<HGDIOBJ>(0xDEAD0);
  EXPECT_FALSE(DeleteObject(bogus));
  EXPECT_EQ(GetObjectType(bogus), 0u);
  LOGPEN lp{};
  EXPECT_EQ(GetObject(bogus, sizeof lp, &lp), 0);
  EXPECT_FALSE(DeleteObject(nullptr));
}

TEST_F(GdiObjectsTest, PenAndBrushArgumentsAreChecked) {
  EXPECT_EQ(CreatePen(42, 1, 0), nullptr);
  EXPECT_EQ(CreateHatchBrush(17, 0), nullptr);
  LOGBRUSH lb{BS_SOLID, 0, 0};
  // A cosmetic pen must be one unit wide, so 5 is refused although style and brush are valid.
  EXPECT_EQ(ExtCreatePen(PS_COSMETIC | PS_SOLID, 5, &lb, 0, nullptr), nullptr);
  EXPECT_EQ(CreatePatternBrush(nullptr), nullptr);
}

TEST_F(GdiObjectsTest, NoLeaksOverManyPaintCycles) {
  Canvas c(32, 32);
  // Read after the canvas exists, so whatever objects it holds belong to the baseline.
  const int total = GdiLiveObjectTotal();
  for (int i = 0; i < 1000; ++i) {
    HRGN rgn = CreateEllipticRgn(0, 0, 20, 20);
    HBRUSH brush = CreateSolidBrush(RGB(i & 255, 0, 0));
    HPEN pen = CreatePen(PS_SOLID, 1 + i % 3, 0);
    HGDIOBJ oldPen = SelectObject(c.dc, pen);
    SelectClipRgn(c.dc, rgn);
    FillRgn(c.dc, rgn, brush);
    Rectangle(c.dc, 1, 1, 10, 10);
    SelectClipRgn(c.dc, nullptr);
    // The pen has to leave the DC before it is deleted, or its removal would be put off. The brush
    // needs no such step because FillRgn takes it as an argument.
    SelectObject(c.dc, oldPen);
    DeleteObject(pen);
    DeleteObject(brush);
    DeleteObject(rgn);
  }
  // One object lost per cycle would show here as a surplus of 1000.
  EXPECT_EQ(GdiLiveObjectTotal(), total);
}
