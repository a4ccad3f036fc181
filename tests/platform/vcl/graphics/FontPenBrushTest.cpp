// Fonts, pens and brushes: defaults, conversions, change notification and
// their GDI handles.
#include <gtest/gtest.h>

#include <cstring>

#include "GraphicsTestSupport.h"
#include "vcl/classes/TypInfo.h"
#include "vcl/graphics/Graphics.h"
#include "winapi/gdi/Gdi.h"

namespace {

// Counts OnChange calls of a graphics object.
struct ChangeCounter {
  int count = 0;
  TObject* lastSender = nullptr;
  // The handler keeps a pointer to this counter, so it may be called only while the counter
  // exists. The sender is kept as well, to show which object reported the change.
  TNotifyEvent Handler() {
    return [this](TObject* sender) {
      ++count;
      lastSender = sender;
    };
  }
};

template <class T>
struct Owned {
  // Owns one object and frees it at scope end, also when an ASSERT leaves the test early. A copy
  // would free the same object twice, so pass get() around instead.
  T* object = new T;
  ~Owned() { object->Free(); }
  T* operator->() const { return object; }
  T* get() const { return object; }
};

}  // namespace

TEST(Font, StartsAsTheFrameworkDefault) {
  Owned<TFont> font;
  EXPECT_EQ(font->Name(), "Tahoma");
  EXPECT_EQ(font->Size(), 8);
  EXPECT_EQ(font->Height(), -11);
  EXPECT_EQ(font->Color(), clWindowText);
  EXPECT_TRUE(font->Style().Empty());
  EXPECT_EQ(font->Charset(), DEFAULT_CHARSET);
  EXPECT_EQ(font->Pitch(), fpDefault);
  EXPECT_EQ(font->Quality(), fqDefault);
  EXPECT_EQ(font->PixelsPerInch(), 96);
}

// Traces the rounding: 10 points give 13.33, so -13, and 11 give 14.67, so -15. A negative size
// turns into a positive height: -20 gives 26.67, so 27.
TEST(Font, SizeAndHeightConvertAtThePixelsPerInch) {
  struct Case {
    int size;
    int height;
  };
  // Height = -round(Size * 96 / 72), halves away from zero.
  for (const Case c : {Case{8, -11}, Case{9, -12}, Case{10, -13}, Case{11, -15}, Case{12, -16}, Case{14, -19},
                       Case{72, -96}, Case{-20, 27}}) {
    Owned<TFont> font;
    font->SetSize(c.size);
    EXPECT_EQ(font->Height(), c.height) << c.size;
    // Size is worked back from the rounded height and must still match: 13 * 72 / 96 is 9.75,
    // which rounds to 10.
    EXPECT_EQ(font->Size(), c.size) << c.size;
  }
  Owned<TFont> font;
  font->SetHeight(-14);  // 10.5 points
  EXPECT_EQ(font->Size(), 11);
  // At 120 pixels per inch, 9 points are 9 * 120 / 72 = 15 pixels. The resolution is set before
  // the size because the size is converted with it.
  font->SetPixelsPerInch(120);
  font->SetSize(9);
  EXPECT_EQ(font->Height(), -15);
}

TEST(Font, NotifiesOncePerEffectiveChange) {
  Owned<TFont> font;
  ChangeCounter changes;
  font->OnChange = changes.Handler();
  font->SetSize(8);  // the same height
  font->SetName("Tahoma");
  font->SetColor(clWindowText);
  font->SetStyle({});
  // Setting a value the font already has is silent, so handlers don't redraw for nothing.
  EXPECT_EQ(changes.count, 0);
  font->SetSize(12);
  font->SetName("DejaVu Sans");
  font->SetColor(clRed);
  font->SetStyle({fsBold, fsItalic});
  font->SetCharset(ANSI_CHARSET);
  font->SetPitch(fpFixed);
  font->SetOrientation(900);
  font->SetQuality(fqAntialiased);
  // Eight setters with new values give eight calls, one for each.
  EXPECT_EQ(changes.count, 8);
  EXPECT_EQ(changes.lastSender, font.get());
  Owned<TFont> copy;
  ChangeCounter copyChanges;
  copy->OnChange = copyChanges.Handler();
  copy->Assign(font.get());
  // The first Assign changes several properties but reports once. The second finds nothing
  // different and stays silent, which leaves the count at 1.
  copy->Assign(font.get());
  EXPECT_EQ(copyChanges.count, 1);
  EXPECT_EQ(copy->Name(), "DejaVu Sans");
  EXPECT_EQ(copy->Height(), -16);
  EXPECT_EQ(copy->Style(), (TFontStyles{fsBold, fsItalic}));
  EXPECT_EQ(copy->Quality(), fqAntialiased);
}

TEST(Font, MakesItsHandleFromTheDescriptionAndRemakesItAfterAChange) {
  // Declared before the font so that it is destroyed after it. The other order would count the
  // font's live handle as a leak.
  GdiLeakCheck leaks;
  Owned<TFont> font;
  // Taken while the font has no handle yet, since one is made on the first call of Handle(). This
  // is the baseline for the last check.
  const int fonts = GdiLiveObjects(OBJ_FONT);
  EXPECT_FALSE(font->HandleAllocated());
  font->SetStyle({fsBold, fsUnderline});
  font->SetQuality(fqNonAntialiased);
  HFONT first = font->Handle();
  ASSERT_NE(first, nullptr);
  // A second call without a change in between returns the same handle.
  EXPECT_EQ(font->Handle(), first);
  LOGFONT lf{};
  ASSERT_EQ(GetObject(first, sizeof lf, &lf), static_cast<int>(sizeof lf));
  EXPECT_EQ(lf.lfHeight, -11);
  EXPECT_EQ(lf.lfWeight, FW_BOLD);
  EXPECT_EQ(lf.lfUnderline, 1);
  EXPECT_EQ(lf.lfItalic, 0);
  EXPECT_EQ(lf.lfQuality, NONANTIALIASED_QUALITY);
  EXPECT_STREQ(lf.lfFaceName, "Tahoma");
  // A change drops the handle at once, and the next Handle() call builds a new one with the new
  // height.
  font->SetHeight(-20);
  EXPECT_FALSE(font->HandleAllocated());
  ASSERT_EQ(GetObject(font->Handle(), sizeof lf, &lf), static_cast<int>(sizeof lf));
  EXPECT_EQ(lf.lfHeight, -20);
  // Two handles were made in this test but one is alive: the first was deleted when the height
  // changed, not merely forgotten.
  EXPECT_EQ(GdiLiveObjects(OBJ_FONT), fonts + 1);
}

TEST(Font, SettingAHandleAdoptsThatFont) {
  GdiLeakCheck leaks;
  Owned<TFont> font;
  ChangeCounter changes;
  font->OnChange = changes.Handler();
  LOGFONT lf{};
  lf.lfHeight = -16;
  lf.lfWeight = FW_BOLD;
  lf.lfItalic = 1;
  lf.lfQuality = ANTIALIASED_QUALITY;
  std::strcpy(lf.lfFaceName, "DejaVu Serif");
  HFONT adopted = CreateFontIndirect(&lf);
  // The description is read back from the handle, so name, height, style and quality all follow
  // the adopted font, with one notification for the lot. The handle itself is kept, not rebuilt.
  font->SetHandle(adopted);
  EXPECT_EQ(changes.count, 1);
  EXPECT_EQ(font->Handle(), adopted);
  EXPECT_EQ(font->Name(), "DejaVu Serif");
  // A height of -16 at 96 pixels per inch is 16 * 72 / 96 = 12 points.
  EXPECT_EQ(font->Size(), 12);
  EXPECT_EQ(font->Style(), (TFontStyles{fsBold, fsItalic}));
  EXPECT_EQ(font->Quality(), fqAntialiased);
  // The font deletes the adopted handle when it goes (the leak check).
}

TEST(Font, PublishesWhatFormFilesStore) {
  Owned<TFont> font;
  std::vector<std::string> names;
  for (const TPropInfo* p : GetPropList(font.get())) names.push_back(p->Name());
  // The comparison includes the order of the list, so moving a published property breaks it as
  // well as adding or removing one.
  EXPECT_EQ(names, (std::vector<std::string>{"Charset", "Color", "Height", "Name", "Orientation", "Pitch", "Size",
                                             "Style", "Quality"}));
  // Charset, Color, Height, Name and Style are always written; Size never.
  for (const char* stored : {"Charset", "Color", "Height", "Name", "Style"})
    EXPECT_FALSE(IsDefaultPropValue(font.get(), GetPropInfo(font.get(), stored))) << stored;
  // Pitch, Orientation and Quality are skipped here because they hold their defaults. Size repeats
  // what Height already says.
  for (const char* skipped : {"Size", "Pitch", "Orientation", "Quality"})
    EXPECT_TRUE(IsDefaultPropValue(font.get(), GetPropInfo(font.get(), skipped))) << skipped;
  // Sets travel as text in brackets, and the empty set is "[]".
  EXPECT_EQ(GetSetProp(font.get(), "Style"), "[]");
  SetSetProp(font.get(), "Style", "[fsBold,fsStrikeOut]");
  EXPECT_EQ(font->Style(), (TFontStyles{fsBold, fsStrikeOut}));
  std::string charset;
  // Charset is an integer with registered names. The lookup is asserted first because the next
  // line calls through the pointer.
  ASSERT_NE(FindIntToIdent(GetPropInfo(font.get(), "Charset")->PropType()), nullptr);
  EXPECT_TRUE((*FindIntToIdent(GetPropInfo(font.get(), "Charset")->PropType()))(DEFAULT_CHARSET, charset));
  EXPECT_EQ(charset, "DEFAULT_CHARSET");
}

TEST(Pen, DefaultsNotificationsAndHandle) {
  GdiLeakCheck leaks;
  Owned<TPen> pen;
  EXPECT_EQ(pen->Color(), clBlack);
  EXPECT_EQ(pen->Width(), 1);
  EXPECT_EQ(pen->Style(), psSolid);
  EXPECT_EQ(pen->Mode(), pmCopy);
  ChangeCounter changes;
  pen->OnChange = changes.Handler();
  pen->SetColor(clBlack);
  // A negative width is ignored without a notification, and so is the colour the pen already has.
  pen->SetWidth(-3);
  EXPECT_EQ(changes.count, 0);
  pen->SetColor(clRed);
  pen->SetWidth(3);
  pen->SetStyle(psDash);
  pen->SetMode(pmXor);
  EXPECT_EQ(changes.count, 4);
  LOGPEN lp{};
  ASSERT_EQ(GetObject(pen->Handle(), sizeof lp, &lp), static_cast<int>(sizeof lp));
  EXPECT_EQ(lp.lopnColor, 0x0000FFu);
  EXPECT_EQ(lp.lopnWidth.x, 3);
  // A pen's style word can carry more than the line style, so the mask isolates the dash bits
  // before comparing.
  EXPECT_EQ(lp.lopnStyle & PS_STYLE_MASK, PS_DASH);
  // A LOGPEN has no field for the mode, so the mode is checked through its conversion to a raster
  // operation.
  EXPECT_EQ(PenModeToRop2(pmXor), R2_XORPEN);
  EXPECT_EQ(PenModeToRop2(pmNot), R2_NOT);
  // A clear pen still has a real handle, of the null style, so GetObject works on it like on other
  // pens.
  pen->SetStyle(psClear);
  ASSERT_EQ(GetObject(pen->Handle(), sizeof lp, &lp), static_cast<int>(sizeof lp));
  EXPECT_EQ(lp.lopnStyle & PS_STYLE_MASK, PS_NULL);
}

TEST(Brush, AColourMakesAClearBrushSolidAndHatchesKeepTheirStyle) {
  GdiLeakCheck leaks;
  Owned<TBrush> brush;
  EXPECT_EQ(brush->Color(), clWhite);
  EXPECT_EQ(brush->Style(), bsSolid);
  ChangeCounter changes;
  brush->OnChange = changes.Handler();
  brush->SetStyle(bsClear);
  brush->SetColor(clWhite);  // same colour, but the clear brush turns solid
  EXPECT_EQ(brush->Style(), bsSolid);
  // One call came from SetStyle and one from SetColor. The second shows that the change from clear
  // to solid counts even though the colour is the same.
  EXPECT_EQ(changes.count, 2);
  brush->SetStyle(bsDiagCross);
  brush->SetColor(clBlue);
  EXPECT_EQ(brush->Style(), bsDiagCross);
  LOGBRUSH lb{};
  ASSERT_EQ(GetObject(brush->Handle(), sizeof lb, &lb), static_cast<int>(sizeof lb));
  EXPECT_EQ(lb.lbStyle, BS_HATCHED);
  EXPECT_EQ(lb.lbHatch, static_cast<std::uintptr_t>(HS_DIAGCROSS));
  // A COLORREF holds blue in its high byte, so clBlue is 0xFF0000 here.
  EXPECT_EQ(lb.lbColor, 0xFF0000u);
  brush->SetStyle(bsClear);
  ASSERT_EQ(GetObject(brush->Handle(), sizeof lb, &lb), static_cast<int>(sizeof lb));
  EXPECT_EQ(lb.lbStyle, BS_NULL);
}

TEST(PenAndBrush, PublishTheirPropertiesWithTheFrameworkDefaults) {
  Owned<TPen> pen;
  Owned<TBrush> brush;
  std::vector<std::string> penNames, brushNames;
  for (const TPropInfo* p : GetPropList(pen.get())) penNames.push_back(p->Name());
  for (const TPropInfo* p : GetPropList(brush.get())) brushNames.push_back(p->Name());
  EXPECT_EQ(penNames, (std::vector<std::string>{"Color", "Mode", "Style", "Width"}));
  EXPECT_EQ(brushNames, (std::vector<std::string>{"Color", "Style"}));
  // A new pen or brush differs from its declared defaults in nothing. If a constructor and a
  // declared default drift apart, this names the property.
  for (const TPropInfo* p : GetPropList(pen.get())) EXPECT_TRUE(IsDefaultPropValue(pen.get(), p)) << p->Name();
  for (const TPropInfo* p : GetPropList(brush.get())) EXPECT_TRUE(IsDefaultPropValue(brush.get(), p)) << p->Name();
  pen->SetMode(pmNotXor);
  // Enumerated properties are read and written by the names of their values.
  EXPECT_EQ(GetEnumProp(pen.get(), "Mode"), "pmNotXor");
  SetEnumProp(brush.get(), "Style", "bsCross");
  EXPECT_EQ(brush->Style(), bsCross);
}

TEST(Brush, APatternBitmapIsTheFill) {
  GdiLeakCheck leaks;
  TBitmap* pattern = MakeBitmap(2, 2, 0xFF0000);
  // The pattern is red except for this blue pixel at (0, 0); scan line values are 0xAARRGGBB.
  // Tiled over 4 x 4, (2, 2) falls on pattern pixel (0, 0) and is blue, while (3, 3) falls on (1,
  // 1) and is red.
  static_cast<std::uint32_t*>(pattern->ScanLine(0))[0] = 0xFF0000FFu;
  TBitmap* target = MakeBitmap(4, 4, 0xFFFFFF);
  target->Canvas()->Brush()->SetBitmap(pattern);
  target->Canvas()->FillRect(RECT{0, 0, 4, 4});
  EXPECT_EQ(PixelAt(target, 0, 0), 0x0000FFu);
  EXPECT_EQ(PixelAt(target, 1, 0), 0xFF0000u);
  EXPECT_EQ(PixelAt(target, 2, 2), 0x0000FFu);
  EXPECT_EQ(PixelAt(target, 3, 3), 0xFF0000u);
  // The pattern is taken out of the brush before the two bitmaps are freed, so the order of the
  // frees doesn't matter.
  target->Canvas()->Brush()->SetBitmap(nullptr);
  target->Free();
  pattern->Free();
}
