// The canvas on a bitmap: lazy selection of pen, brush and font, and the
// pixels its operations paint.
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "GraphicsTestSupport.h"
#include "vcl/graphics/Graphics.h"
#include "vcl/graphics/kxpngimage.h"
#include "vcl/rtl/SysUtils.h"
#include "winapi/gdi/Gdi.h"

namespace {

// Each test in this fixture gets a fresh white bitmap of 80 x 60, draws through its canvas and
// reads the pixels back from the bitmap, so a pixel nobody painted shows as 0xFFFFFF. Colours go
// in as TColor, 0x00BBGGRR, and come out of At as 0xRRGGBB. GDI objects are selected only when an
// operation needs them, and several tests follow that through State. The tests outside the fixture
// build their own canvas, to check locking, a canvas without a DC, and leaks.
class CanvasTest : public ::testing::Test {
protected:
  void SetUp() override { bitmap = MakeBitmap(80, 60, 0xFFFFFF); }
  void TearDown() override { bitmap->Free(); }

  TCanvas* Canvas() { return bitmap->Canvas(); }
  std::uint32_t At(int x, int y) { return PixelAt(bitmap, x, y); }
  // Distinct colours inside a rectangle.
  std::set<std::uint32_t> ColoursIn(const RECT& r) {
    // Right and bottom are left out, as GDI does when it fills, so the same RECT can be used for
    // painting and for checking.
    std::set<std::uint32_t> colours;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) colours.insert(At(x, y));
    return colours;
  }

  TBitmap* bitmap = nullptr;
};

// A canvas without a DC of its own.
class BareCanvas : public TCanvas {
public:
  using TCanvas::TCanvas;
};

}  // namespace

TEST_F(CanvasTest, SelectsOnlyWhatAnOperationNeeds) {
  TCanvas* canvas = Canvas();
  // Nothing has been drawn yet, so the canvas has not even taken a DC.
  EXPECT_TRUE(canvas->State().Empty());
  canvas->FillRect(RECT{0, 0, 4, 4});
  EXPECT_EQ(canvas->State(), (TCanvasState{csHandleValid, csBrushValid}));
  // Neither object has been created, let alone selected: a fill needs only the DC and the brush.
  EXPECT_FALSE(canvas->Font()->HandleAllocated());
  EXPECT_FALSE(canvas->Pen()->HandleAllocated());
  // Measuring text depends on the font but draws nothing, so the pen is still left out.
  canvas->TextWidth("x");
  EXPECT_TRUE(canvas->State().Contains(csFontValid));
  EXPECT_FALSE(canvas->State().Contains(csPenValid));
  canvas->LineTo(5, 5);
  EXPECT_TRUE(canvas->State().Contains(csPenValid));
  // A change deselects that object only, and the next use selects it again.
  canvas->Brush()->SetColor(clRed);
  // The flag falls as soon as the colour changes, not at the next drawing, and the font's
  // selection is untouched.
  EXPECT_FALSE(canvas->State().Contains(csBrushValid));
  EXPECT_TRUE(canvas->State().Contains(csFontValid));
  canvas->FillRect(RECT{0, 0, 2, 2});
  EXPECT_TRUE(canvas->State().Contains(csBrushValid));
  // Refresh lets go of font, pen and brush but keeps the DC.
  canvas->Refresh();
  EXPECT_EQ(canvas->State(), TCanvasState{csHandleValid});
}

TEST_F(CanvasTest, TheHandleComesWithFontPenAndBrushSelected) {
  TCanvas* canvas = Canvas();
  canvas->Font()->SetColor(clRed);
  canvas->Brush()->SetColor(clBlue);
  // A caller may draw with plain GDI calls on this DC, so asking for the handle selects all three
  // objects, unlike the canvas's own operations.
  HDC dc = canvas->Handle();
  EXPECT_EQ(canvas->State(), (TCanvasState{csHandleValid, csFontValid, csPenValid, csBrushValid}));
  EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), canvas->Font()->Handle());
  EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), canvas->Pen()->Handle());
  EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), canvas->Brush()->Handle());
  // A change after taking the handle is selected again on the next use.
  canvas->Brush()->SetColor(clGreen);
  // Handle() is called again because that call does the selecting; the DC value saved above would
  // not trigger it.
  EXPECT_EQ(GetCurrentObject(canvas->Handle(), OBJ_BRUSH), canvas->Brush()->Handle());
}

TEST_F(CanvasTest, FillRectPaintsTheHalfOpenRectangleWithTheBrush) {
  Canvas()->Brush()->SetColor(static_cast<TColor>(0x00336699));
  // Covers x from 2 to 5 and y from 3 to 4; the checks below sit on both sides of those edges.
  Canvas()->FillRect(RECT{2, 3, 6, 5});
  EXPECT_EQ(At(2, 3), 0x996633u);  // TColor 0x00BBGGRR, DIB 0x00RRGGBB
  EXPECT_EQ(At(5, 4), 0x996633u);
  EXPECT_EQ(At(6, 4), 0xFFFFFFu);
  EXPECT_EQ(At(5, 5), 0xFFFFFFu);
  EXPECT_EQ(At(1, 3), 0xFFFFFFu);
  Canvas()->Brush()->SetColor(clBtnFace);
  Canvas()->FillRect(RECT{10, 10, 12, 12});
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  // A system colour is looked up when it is used. COLORREF has red in its low byte, so the
  // expected pixel is put together again with red on top.
  EXPECT_EQ(At(10, 10), (GetRValue(face) << 16) | (GetGValue(face) << 8) | GetBValue(face));
}

TEST_F(CanvasTest, RectangleUsesThePenForTheOutlineAndTheBrushInside) {
  Canvas()->Pen()->SetColor(clBlue);
  Canvas()->Brush()->SetColor(clLime);
  Canvas()->Rectangle(5, 5, 15, 12);
  EXPECT_EQ(At(5, 5), 0x0000FFu);
  // Right and bottom are exclusive, so the outline's last corner is (14, 11), not (15, 12).
  EXPECT_EQ(At(14, 11), 0x0000FFu);
  EXPECT_EQ(At(10, 8), 0x00FF00u);
  EXPECT_EQ(At(15, 8), 0xFFFFFFu);
  // A clear brush draws the outline alone, so the inside keeps the white background.
  Canvas()->Brush()->SetStyle(bsClear);
  Canvas()->Rectangle(20, 5, 30, 12);
  EXPECT_EQ(At(20, 5), 0x0000FFu);
  EXPECT_EQ(At(25, 8), 0xFFFFFFu);
}

TEST_F(CanvasTest, LinesStopBeforeTheirEndAndMoveThePen) {
  Canvas()->Pen()->SetColor(clRed);
  Canvas()->MoveTo(2, 20);
  Canvas()->LineTo(10, 20);
  EXPECT_EQ(At(2, 20), 0xFF0000u);
  EXPECT_EQ(At(9, 20), 0xFF0000u);
  EXPECT_EQ(At(10, 20), 0xFFFFFFu);
  // The pen position moves to the end point even though that pixel is not painted, so a following
  // line would begin there.
  EXPECT_EQ(Canvas()->PenPos(), (POINT{10, 20}));
  const POINT points[] = {{20, 25}, {25, 25}, {25, 28}};
  Canvas()->Polyline(points, 3);
  EXPECT_EQ(At(22, 25), 0xFF0000u);
  // Both bends are painted, but the last point (25, 28) is not, so the line ends at y = 27.
  EXPECT_EQ(At(25, 27), 0xFF0000u);
  Canvas()->Brush()->SetColor(clLime);
  // The polygon closes itself from the last point to the first and is filled, while the outline
  // keeps the red pen.
  Canvas()->Polygon({{40, 40}, {50, 40}, {50, 50}, {40, 50}});
  EXPECT_EQ(At(45, 45), 0x00FF00u);
  EXPECT_EQ(At(40, 40), 0xFF0000u);
}

TEST_F(CanvasTest, TextOutDrawsInTheFontColourOverTheBrush) {
  Canvas()->Font()->SetColor(clRed);
  Canvas()->Font()->SetSize(14);
  Canvas()->Brush()->SetColor(clYellow);
  Canvas()->TextOut(1, 1, "HW");
  // The extent is measured with the font used for drawing; the checks below take the text's cell
  // from it.
  const SIZE extent = Canvas()->TextExtent("HW");
  ASSERT_GT(extent.cx, 4);
  ASSERT_GT(extent.cy, 4);
  const std::set<std::uint32_t> colours = ColoursIn(RECT{1, 1, 1 + extent.cx, 1 + extent.cy});
  EXPECT_TRUE(colours.count(0xFF0000u)) << "no glyph pixel in the font colour";
  EXPECT_TRUE(colours.count(0xFFFF00u)) << "no background in the brush colour";
  EXPECT_EQ(At(1 + extent.cx + 1, 2), 0xFFFFFFu);
  // The pen ends at the right edge of the text, at the same height, ready for text that continues
  // the line.
  EXPECT_EQ(Canvas()->PenPos(), (POINT{1 + extent.cx, 1}));
  // Through a clear brush only the glyphs are drawn.
  Canvas()->Brush()->SetStyle(bsClear);
  Canvas()->Font()->SetColor(clBlue);
  Canvas()->TextOut(1, 30, "HW");
  const std::set<std::uint32_t> clear = ColoursIn(RECT{1, 30, 1 + extent.cx, 30 + extent.cy});
  EXPECT_TRUE(clear.count(0x0000FFu));
  EXPECT_FALSE(clear.count(0xFFFF00u));
}

TEST_F(CanvasTest, TextRectClipsToItsRectangleAndFormatsMeasure) {
  Canvas()->Font()->SetColor(clBlack);
  Canvas()->Brush()->SetColor(clAqua);
  // Six wide letters cannot fit in 6 pixels, so without clipping they would reach x = 7.
  Canvas()->TextRect(RECT{0, 0, 6, 8}, 0, 0, "WWWWWW");
  EXPECT_EQ(At(7, 2), 0xFFFFFFu);  // nothing beyond the rectangle
  EXPECT_EQ(ColoursIn(RECT{0, 0, 6, 8}).count(0x00FFFFu), 1u);
  RECT measure{0, 0, 100, 100};
  std::string text = "Hello";
  // With tfCalcRect the call draws nothing and shrinks the 100 x 100 rectangle to the size of the
  // text.
  Canvas()->TextRect(measure, text, {tfCalcRect, tfSingleLine});
  EXPECT_EQ(measure.right, Canvas()->TextWidth("Hello"));
  EXPECT_EQ(measure.bottom, Canvas()->TextHeight("Hello"));
  RECT narrow{0, 0, Canvas()->TextWidth("Hel"), 20};
  std::string longText = "Hello world";
  // The rectangle is only as wide as "Hel", so the text is cut and ends in dots. tfModifyString is
  // what writes the shortened text back into longText; tfEndEllipsis alone would change only the
  // drawing.
  Canvas()->TextRect(narrow, longText, {tfSingleLine, tfEndEllipsis, tfModifyString});
  EXPECT_NE(longText, "Hello world");
  EXPECT_NE(longText.find("..."), std::string::npos) << longText;
  EXPECT_EQ(TextFormatToDrawTextFlags({tfCenter, tfVerticalCenter, tfWordBreak}), DT_CENTER | DT_VCENTER | DT_WORDBREAK);
}

TEST_F(CanvasTest, PixelsReadAndWriteTColors) {
  Canvas()->SetPixels(3, 4, clFuchsia);
  EXPECT_EQ(Canvas()->Pixels(3, 4), clFuchsia);
  EXPECT_EQ(At(3, 4), 0xFF00FFu);
  // Fuchsia has equal red and blue and would look right even if the two were swapped; this colour
  // would not.
  Canvas()->SetPixels(5, 5, static_cast<TColor>(0x00102030));
  EXPECT_EQ(Canvas()->Pixels(5, 5), 0x00102030);
  EXPECT_EQ(Canvas()->Pixels(500, 5), static_cast<TColor>(CLR_INVALID));
}

TEST_F(CanvasTest, DrawsAPngWithItsAlphaOverTheBackground) {
  Canvas()->Brush()->SetColor(static_cast<TColor>(0x00204080));  // R 0x80, G 0x40, B 0x20
  Canvas()->FillRect(RECT{0, 0, 80, 60});
  TPNGObject* png = new TPNGObject(COLOR_RGBALPHA, 8, 3, 1);
  const std::uint8_t colours[] = {0xFF, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x10, 0x20, 0x30};  // BGR triples
  // Nine bytes fill three pixels: blue, green, and a third whose colour must not show because its
  // alpha is 0. Alpha lives in a row of its own, one byte a pixel.
  std::memcpy(png->Scanline(0), colours, sizeof colours);
  const std::uint8_t alpha[] = {255, 128, 0};
  std::memcpy(png->AlphaScanline(0), alpha, 3);
  Canvas()->Draw(10, 10, png);
  // Opaque: the PNG's colour; transparent: the background unchanged.
  EXPECT_EQ(At(10, 10), 0x0000FFu);
  EXPECT_EQ(At(12, 10), 0x804020u);
  // Half: premultiplied source 0x80 green plus the background times 127/255.
  const std::uint32_t g = 128 + 0x40 * 127 / 255;
  // In whole numbers green is 128 + 64 * 127 / 255 = 159, red 128 * 127 / 255 = 63 and blue 32 *
  // 127 / 255 = 15, so the pixel is 0x3F9F0F. Rounding the quotients up would miss it.
  const std::uint32_t r = 0x80 * 127 / 255;
  const std::uint32_t b = 0x20 * 127 / 255;
  EXPECT_EQ(At(11, 10), (r << 16) | (g << 8) | b);
  EXPECT_EQ(At(13, 10), 0x804020u);
  // Stretched: every destination pixel takes its nearest source pixel.
  Canvas()->StretchDraw(RECT{0, 20, 6, 22}, png);
  // Three source pixels spread over six, two each: x 0 and 1 show the first, x 4 and 5 the third,
  // which is transparent.
  EXPECT_EQ(At(0, 20), 0x0000FFu);
  EXPECT_EQ(At(1, 21), 0x0000FFu);
  EXPECT_EQ(At(4, 20), 0x804020u);
  EXPECT_EQ(At(5, 21), 0x804020u);
  png->Free();
}

TEST_F(CanvasTest, StretchDrawOfABitmapCopiesNearestPixels) {
  TBitmap* source = MakeBitmap(2, 2, 0x000000);
  static_cast<std::uint32_t*>(source->ScanLine(0))[1] = 0xFFFF0000u;  // red at (1, 0)
  // Each source pixel becomes a 4 x 4 block, so red covers x 4 to 7 and y 0 to 3. A smoothing
  // stretch would mix colours at those borders.
  Canvas()->StretchDraw(RECT{0, 0, 8, 8}, source);
  EXPECT_EQ(At(0, 0), 0x000000u);
  EXPECT_EQ(At(4, 0), 0xFF0000u);
  EXPECT_EQ(At(7, 3), 0xFF0000u);
  EXPECT_EQ(At(7, 4), 0x000000u);
  EXPECT_EQ(At(8, 0), 0xFFFFFFu);
  Canvas()->Draw(20, 20, source);
  EXPECT_EQ(At(21, 20), 0xFF0000u);
  EXPECT_EQ(At(22, 20), 0xFFFFFFu);
  source->Free();
}

TEST_F(CanvasTest, DrawWithOpacityBlendsTheWholeGraphic) {
  TBitmap* black = MakeBitmap(2, 2, 0x000000);
  // Opacity 51 of 255 leaves 204 parts of the white background, and black adds nothing to it.
  Canvas()->Draw(0, 0, black, 51);  // 20 %
  EXPECT_EQ(At(0, 0), 0xCCCCCCu);  // 255 * 204 / 255
  EXPECT_EQ(At(2, 0), 0xFFFFFFu);
  black->Free();
}

TEST_F(CanvasTest, CopyRectStretchesBetweenCanvases) {
  TBitmap* source = MakeBitmap(4, 4, 0x00FF00);
  source->Canvas()->Brush()->SetColor(clRed);
  source->Canvas()->FillRect(RECT{0, 0, 2, 2});
  Canvas()->CopyRect(RECT{10, 10, 14, 14}, source->Canvas(), RECT{0, 0, 2, 2});
  EXPECT_EQ(At(10, 10), 0xFF0000u);
  EXPECT_EQ(At(13, 13), 0xFF0000u);
  EXPECT_EQ(At(14, 14), 0xFFFFFFu);
  // The mode stays set on the destination canvas and inverts what is copied: green 0x00FF00
  // becomes 0xFF00FF. The source rectangle lies outside the red corner, so it is still all green.
  Canvas()->SetCopyMode(cmNotSrcCopy);
  Canvas()->CopyRect(RECT{20, 10, 22, 12}, source->Canvas(), RECT{2, 2, 4, 4});
  EXPECT_EQ(At(20, 10), 0xFF00FFu);
  source->Free();
}

TEST_F(CanvasTest, BrushCopyReplacesTheKeyColourWithTheBrush) {
  TBitmap* source = MakeBitmap(2, 1, 0xFF00FF);
  static_cast<std::uint32_t*>(source->ScanLine(0))[1] = 0xFF0000FFu;
  Canvas()->Brush()->SetColor(clYellow);
  // Pixel 0 has the key colour and takes the yellow brush; pixel 1 is blue and is copied as it is.
  Canvas()->BrushCopy(RECT{0, 0, 2, 1}, source, RECT{0, 0, 2, 1}, clFuchsia);
  EXPECT_EQ(At(0, 0), 0xFFFF00u);
  EXPECT_EQ(At(1, 0), 0x0000FFu);
  source->Free();
}

TEST_F(CanvasTest, FloodFillStopsAtTheBorderOrTheSurfaceColour) {
  Canvas()->Pen()->SetColor(clBlue);
  Canvas()->Brush()->SetStyle(bsClear);
  Canvas()->Rectangle(10, 10, 20, 20);
  // The brush was clear for the outline; giving it a colour has to make it solid again, or the
  // flood fill would have nothing to paint with.
  Canvas()->Brush()->SetColor(clRed);
  // With fsBorder the fill spreads over any colour until it meets blue; with fsSurface, further
  // down, it spreads only over the colour named.
  Canvas()->FloodFill(15, 15, clBlue, fsBorder);
  EXPECT_EQ(At(11, 11), 0xFF0000u);
  EXPECT_EQ(At(18, 18), 0xFF0000u);
  EXPECT_EQ(At(10, 15), 0x0000FFu);
  EXPECT_EQ(At(9, 15), 0xFFFFFFu);
  // The white outside, connected to the corner; the red inside stays.
  Canvas()->Brush()->SetColor(clLime);
  Canvas()->FloodFill(0, 0, clWhite, fsSurface);
  EXPECT_EQ(At(79, 59), 0x00FF00u);
  EXPECT_EQ(At(9, 15), 0x00FF00u);
  EXPECT_EQ(At(15, 15), 0xFF0000u);
  EXPECT_EQ(At(10, 15), 0x0000FFu);
  // A start that is not part of the area fills nothing.
  Canvas()->FloodFill(15, 15, clWhite, fsSurface);
  // The start pixel is red, not white, so the fill has no area to begin with.
  EXPECT_EQ(At(15, 15), 0xFF0000u);
}

TEST_F(CanvasTest, FocusRectIsUndoneByDrawingItAgain) {
  Canvas()->DrawFocusRect(RECT{2, 2, 10, 10});
  // One row along the top edge holds two colours, because the focus frame is dotted.
  EXPECT_NE(ColoursIn(RECT{2, 2, 10, 3}).size(), 1u);
  Canvas()->DrawFocusRect(RECT{2, 2, 10, 10});
  // The frame is drawn by inverting pixels, so the same rectangle a second time restores them.
  // Another rectangle in between would leave traces.
  EXPECT_EQ(ColoursIn(RECT{0, 0, 12, 12}), (std::set<std::uint32_t>{0xFFFFFFu}));
}

TEST_F(CanvasTest, ReportsChangesAroundEachDrawing) {
  std::vector<std::string> events;
  Canvas()->OnChanging = [&](TObject*) { events.push_back("changing"); };
  Canvas()->OnChange = [&](TObject*) { events.push_back("change"); };
  Canvas()->FillRect(RECT{0, 0, 1, 1});
  Canvas()->TextWidth("measuring is not drawing");
  // One drawing gives exactly one pair, in this order, and measuring text adds no event.
  EXPECT_EQ(events, (std::vector<std::string>{"changing", "change"}));
}

TEST_F(CanvasTest, ClipRectIsTheDrawableArea) {
  EXPECT_EQ(Canvas()->ClipRect(), (RECT{0, 0, 80, 60}));
  // The clip is set with a plain GDI call on the canvas's DC. The canvas must keep that DC and ask
  // it for the clip box, or the second check would still see 80 x 60.
  IntersectClipRect(Canvas()->Handle(), 5, 5, 10, 10);
  EXPECT_EQ(Canvas()->ClipRect(), (RECT{5, 5, 10, 10}));
}

TEST(Canvas, LockCountsAndTryLockOnlyTakesAFreeLock) {
  TBitmap* bitmap = MakeBitmap(1, 1);
  TCanvas* canvas = bitmap->Canvas();
  EXPECT_TRUE(canvas->TryLock());
  EXPECT_EQ(canvas->LockCount(), 1);
  // TryLock refuses even the thread that holds the lock and leaves the count alone, whereas Lock
  // nests, so two Unlock calls are needed afterwards.
  EXPECT_FALSE(canvas->TryLock());
  canvas->Lock();
  EXPECT_EQ(canvas->LockCount(), 2);
  canvas->Unlock();
  canvas->Unlock();
  EXPECT_EQ(canvas->LockCount(), 0);
  bitmap->Free();
}

TEST(Canvas, WithoutADeviceContextDrawingRaises) {
  BareCanvas* canvas = new BareCanvas;
  // Caught by hand because the message is checked as well as the type.
  try {
    canvas->FillRect(RECT{0, 0, 1, 1});
    ADD_FAILURE() << "drew without a DC";
  } catch (const EInvalidOperation& e) {
    EXPECT_EQ(e.Message(), "Canvas does not allow drawing");
  }
  HDC dc = CreateCompatibleDC(nullptr);
  canvas->SetHandle(dc);
  EXPECT_NO_THROW(canvas->FillRect(RECT{0, 0, 1, 1}));
  // The handle is taken back before DeleteDC, so that the canvas no longer has its own brush
  // selected in a DC about to go. The test created the DC and therefore deletes it.
  canvas->SetHandle(nullptr);
  // The DC was only borrowed: it gets its stock objects back.
  EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), GetStockObject(HOLLOW_BRUSH));
  DeleteDC(dc);
  canvas->Free();
}

TEST(Canvas, AThousandPaintsLeakNoGdiObject) {
  GdiLeakCheck leaks;
  TBitmap* bitmap = MakeBitmap(32, 32);
  TPNGObject* png = new TPNGObject(COLOR_RGBALPHA, 8, 8, 8);
  // Brush colour, pen width (1 to 3) and font size (8 to 11) change on every pass, so the canvas
  // has to replace its GDI objects again and again; one object lost per change would soon add up.
  for (int i = 0; i < 1000; ++i) {
    TCanvas* c = bitmap->Canvas();
    c->Brush()->SetColor(static_cast<TColor>(i * 0x010101));
    c->Pen()->SetWidth(1 + i % 3);
    c->Font()->SetSize(8 + i % 4);
    c->FillRect(RECT{0, 0, 32, 32});
    c->Ellipse(0, 0, 16, 16);
    c->TextOut(0, 0, "x");
    c->Draw(4, 4, png);
  }
  // Both objects must be gone before the leak check, declared first, ends with the scope.
  png->Free();
  bitmap->Free();
}
