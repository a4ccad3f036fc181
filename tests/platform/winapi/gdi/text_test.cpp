/*
 * Measures and draws text through GDI and checks extents, line breaks, ellipses, alignment and
 * clipping against the metrics of the font itself. Expected values are mostly computed with
 * width() and metrics() of the same canvas, so few of them depend on the size of a particular
 * glyph. TextCanvas keeps a font selected for its lifetime, and calc() wraps DrawText in measuring
 * mode. Where a cell position matters, the tests switch to an opaque background and read the
 * bounds of the background colour, because glyph ink rarely fills its cell. Several tests also
 * compare two drawings pixel by pixel, or check that bytes past the permitted end of a buffer
 * survive.
 */
#include "GdiTestSupport.h"

#include <set>

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// A canvas with a font selected, transparent background by default.
class TextCanvas : public Canvas {
 public:
  // A negative height asks for a character height, a positive one for a cell height. The default
  // is aliased text, so ink is purely the text colour and can be counted.
  TextCanvas(int w, int h, LONG height = -11, BYTE quality = DEFAULT_QUALITY,
             const char* face = "Tahoma", bool underline = false)
      : Canvas(w, h) {
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfQuality = quality;
    lf.lfUnderline = underline ? 1 : 0;
    // Copies at most LF_FACESIZE - 1 characters; the structure was zeroed, so the name stays
    // terminated even when it is cut.
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    font = CreateFontIndirect(&lf);
    oldFont = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
  }
  ~TextCanvas() {
    // The font must leave the device context before it is deleted. The base class is destroyed
    // after this body, so dc is still usable here.
    SelectObject(dc, oldFont);
    DeleteObject(font);
  }
  int width(const char* s) const { return width(s, static_cast<int>(std::strlen(s))); }
  // The length counts bytes, not characters, and the result is the advance width of the text,
  // which can differ from the extent of its ink.
  int width(const char* s, int n) const {
    SIZE size{};
    GetTextExtentPoint32(dc, s, n, &size);
    return size.cx;
  }
  TEXTMETRIC metrics() const {
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    return tm;
  }
  // Counts everything that is not white, so shades of antialiased edges are included. The base
  // class members need the qualifier because width() above hides the one of the same name.
  int inked() const { return Canvas::width * Canvas::height - count(kWhite); }
  // Public because a test may replace it. The destructor deletes whatever handle is stored here at
  // the end, so a replacement passes into the canvas's ownership.
  HFONT font;

 private:
  HGDIOBJ oldFont;
};

// Measures without drawing. The rectangle is passed by value and returned as adjusted by
// DT_CALCRECT, so the caller's copy stays as it was; the return value of DrawText goes to height
// if that is given.
RECT calc(HDC dc, const char* text, RECT r, UINT flags, int* height = nullptr) {
  const int h = DrawText(dc, text, -1, &r, flags | DT_CALCRECT);
  if (height) *height = h;
  return r;
}

}  // namespace

using GdiTextTest = GdiTest;

TEST_F(GdiTextTest, DefaultFontMetricsAreIntegralAndConsistent) {
  TextCanvas c(10, 10, -11);
  const TEXTMETRIC tm = c.metrics();
  EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
  // The cell is the character height plus the internal leading, so removing the 11 asked for must
  // leave exactly the leading.
  EXPECT_EQ(tm.tmInternalLeading, tm.tmHeight - 11);  // lfHeight -11 is the character height
  EXPECT_GE(tm.tmHeight, 12);
  EXPECT_LE(tm.tmHeight, 15);
  EXPECT_GT(tm.tmAveCharWidth, 3);
  EXPECT_GE(tm.tmMaxCharWidth, tm.tmAveCharWidth);
  SIZE s{};
  GetTextExtentPoint32(c.dc, "Hg", 2, &s);
  // The height of a text extent is that of the font cell, whichever letters are measured.
  EXPECT_EQ(s.cy, tm.tmHeight);
}

TEST_F(GdiTextTest, PositiveHeightIsTheCellHeight) {
  // Cells that some pixel size gives exactly are met; others are not exceeded.
  for (LONG cell : {12, 13, 16, 20, 31}) {
    TextCanvas c(4, 4, cell);
    const LONG got = c.metrics().tmHeight;
    EXPECT_LE(got, cell) << cell;
    // Not every cell height can be reached with a whole pixel size, so up to two pixels less is
    // accepted, but never more.
    EXPECT_GE(got, cell - 2) << cell;
    // Turns the cell height back into a character height. With a height of 16 and a leading of 3,
    // for example, it asks for -13 and must get the same cell.
    TextCanvas em(4, 4, -(got - c.metrics().tmInternalLeading));
    EXPECT_EQ(em.metrics().tmHeight, got) << "the same font asked by character height";
  }
  TextCanvas c(4, 4, 16);
  EXPECT_EQ(c.metrics().tmHeight, 16);
}

TEST_F(GdiTextTest, WidthStretchesTheFontToTheAverageCharacterWidth) {
  TextCanvas natural(4, 4, -13);
  const TEXTMETRIC tm = natural.metrics();
  LOGFONTA lf{};
  lf.lfHeight = -13;
  // A non-zero lfWidth sets the average character width, so the font is stretched horizontally
  // while the height stays.
  lf.lfWidth = 2 * tm.tmAveCharWidth;
  Owned<HFONT> wide(CreateFontIndirect(&lf));
  TextCanvas c(4, 4, -13);
  SelectObject(c.dc, wide);
  EXPECT_NEAR(c.metrics().tmAveCharWidth, lf.lfWidth, 1);
  EXPECT_EQ(c.metrics().tmHeight, tm.tmHeight);
  // The tolerance of 10 over eight letters leaves a little more than one pixel each for rounding
  // of the stretched advances.
  EXPECT_NEAR(c.width("MMMMMMMM"), 2 * natural.width("MMMMMMMM"), 10);
  // The canvas's own font goes back in, since wide belongs to the test and must not stay selected.
  SelectObject(c.dc, c.font);
}

TEST_F(GdiTextTest, FaceNamesResolveToInstalledFamilies) {
  struct Case {
    const char* asked;
    const char* family;
  };
  const Case cases[] = {
      {"Tahoma", "DejaVu Sans"},         {"MS Sans Serif", "DejaVu Sans"},
      {"Arial", "DejaVu Sans"},          {"Segoe UI", "DejaVu Sans"},
      {"Verdana", "DejaVu Sans"},        {"", "DejaVu Sans"},
      {"Courier New", "DejaVu Sans Mono"}, {"Times New Roman", "DejaVu Serif"},
  };
  for (const Case& k : cases) {
    TextCanvas c(4, 4, -11, DEFAULT_QUALITY, k.asked);
    char face[LF_FACESIZE] = {};
    // The call gives the family that was really chosen, not the name that was asked for.
    EXPECT_GT(GetTextFace(c.dc, LF_FACESIZE, face), 0);
    EXPECT_STREQ(face, k.family) << k.asked;
  }
  // The monospaced mapping really is fixed pitch.
  TextCanvas mono(4, 4, -12, DEFAULT_QUALITY, "Courier New");
  // Equal widths for the narrowest and widest letters hold only in a fixed-pitch font.
  EXPECT_EQ(mono.width("iiii"), mono.width("MMMM"));
}

TEST_F(GdiTextTest, ExtentsAddUpCharacterWidths) {
  TextCanvas c(4, 4);
  INT widths[3] = {};
  // Both ends of the character range are included, so 'a' to 'c' fills three entries.
  ASSERT_TRUE(GetCharWidth32(c.dc, 'a', 'c', widths));
  EXPECT_EQ(c.width("abc"), widths[0] + widths[1] + widths[2]);
  // Layout code can measure pieces separately and add them up; pair adjustments between letters
  // would break that.
  EXPECT_EQ(c.width("abcabc"), 2 * c.width("abc"));  // no kerning between pieces
  EXPECT_EQ(c.width(""), 0);
  EXPECT_GT(c.width("W"), c.width("i"));
}

TEST_F(GdiTextTest, ExtentExPointFitsWholeUtf8Characters) {
  TextCanvas c(4, 4);
  const char* text = "a\xC3\xA9z";  // a, e acute (2 bytes), z
  const int aw = c.width("a");
  const int ew = c.width("\xC3\xA9");
  INT fit = -1;
  INT partial[4] = {};
  SIZE size{};
  // The limit is one pixel short of the first two characters, so only the a fits.
  ASSERT_TRUE(GetTextExtentExPoint(c.dc, text, 4, aw + ew - 1, &fit, partial, &size));
  EXPECT_EQ(fit, 1);  // the e does not fit and is not split
  EXPECT_EQ(partial[0], aw);
  // Both bytes of the two-byte character carry the position after it, so an index inside the
  // character still gives a usable value. The entries are filled beyond the part that fits.
  EXPECT_EQ(partial[1], aw + ew);
  EXPECT_EQ(partial[2], aw + ew);
  EXPECT_EQ(partial[3], size.cx);
  GetTextExtentExPoint(c.dc, text, 4, aw + ew, &fit, nullptr, nullptr);
  // The fit is counted in bytes: one for the a and two for the accented letter.
  EXPECT_EQ(fit, 3);
  GetTextExtentExPoint(c.dc, text, 4, 10000, &fit, nullptr, nullptr);
  EXPECT_EQ(fit, 4);
  // A stray byte that is not UTF-8 still counts as one character.
  EXPECT_GT(c.width("\xE9"), 0);
}

TEST_F(GdiTextTest, TextOutDrawsInTheTextColourAndBackgroundMode) {
  TextCanvas c(60, 20);
  SetTextColor(c.dc, RGB(0, 0, 255));
  TextOut(c.dc, 2, 2, "Hi", 2);
  EXPECT_GT(c.count(RGB(0, 0, 255)), 5);
  // Text and background together account for every pixel, so no blended edge shades exist.
  EXPECT_EQ(c.count(kWhite) + c.count(RGB(0, 0, 255)), 60 * 20);  // aliased: two colours only
  const RECT ink = c.bounds(RGB(0, 0, 255));
  const TEXTMETRIC tm = c.metrics();
  EXPECT_GE(ink.left, 2);
  // One pixel beyond the advance width is allowed, since a glyph may reach slightly past its cell.
  EXPECT_LE(ink.right, 2 + c.width("Hi") + 1);
  EXPECT_GE(ink.top, 2);
  EXPECT_LE(ink.bottom, 2 + tm.tmHeight);

  c.clear(kWhite);
  SetBkMode(c.dc, OPAQUE);
  SetBkColor(c.dc, RGB(255, 255, 0));
  TextOut(c.dc, 2, 2, "Hi", 2);
  const RECT cell = c.bounds(RGB(255, 255, 0));
  // In OPAQUE mode the background fills the whole cell, so its bounds give the exact advance width
  // and height of the text.
  EXPECT_EQ(cell, (RECT{2, 2, 2 + c.width("Hi"), 2 + tm.tmHeight}));
}

TEST_F(GdiTextTest, TextAlignmentPlacesTheReferencePoint) {
  TextCanvas c(80, 40);
  const TEXTMETRIC tm = c.metrics();
  // The centred row computes its right edge as left plus w, not as 40 + w / 2, because w / 2
  // rounds down and an odd width would lose a pixel.
  const int w = c.width("Wx");
  struct Case {
    UINT align;
    RECT cell;  // where the opaque cell lands for reference point (40, 20)
  };
  const Case cases[] = {
      {TA_LEFT | TA_TOP, {40, 20, 40 + w, 20 + tm.tmHeight}},
      {TA_RIGHT | TA_TOP, {40 - w, 20, 40, 20 + tm.tmHeight}},
      {TA_CENTER | TA_TOP, {40 - w / 2, 20, 40 - w / 2 + w, 20 + tm.tmHeight}},
      {TA_LEFT | TA_BASELINE, {40, 20 - tm.tmAscent, 40 + w, 20 + tm.tmDescent}},
      {TA_LEFT | TA_BOTTOM, {40, 20 - tm.tmHeight, 40 + w, 20}},
  };
  SetBkMode(c.dc, OPAQUE);
  SetBkColor(c.dc, RGB(0, 255, 0));
  for (const Case& k : cases) {
    c.clear(kWhite);
    SetTextAlign(c.dc, k.align);
    TextOut(c.dc, 40, 20, "Wx", 2);
    // The reference point stays at (40,20) and the cell moves around it: with TA_BASELINE the top
    // lies tmAscent above row 20, with TA_BOTTOM a whole cell height.
    EXPECT_EQ(c.bounds(RGB(0, 255, 0)), k.cell) << k.align;
  }
  SetTextAlign(c.dc, TA_UPDATECP);
  MoveToEx(c.dc, 5, 5, nullptr);
  // With TA_UPDATECP the coordinates passed here are ignored. The text starts at the current
  // position (5,5), which then moves right by the text width.
  TextOut(c.dc, 0, 0, "Wx", 2);
  POINT p{};
  GetCurrentPositionEx(c.dc, &p);
  EXPECT_EQ(p, (POINT{5 + w, 5}));
}

TEST_F(GdiTextTest, ExtTextOutOpaqueRectangleAndClipping) {
  TextCanvas c(60, 20);
  SetBkColor(c.dc, RGB(0, 255, 0));
  const RECT r{10, 2, 20, 18};
  // The text starts left of the rectangle and runs past its right side, so both sides need
  // clipping. ETO_OPAQUE fills the rectangle although the background mode is transparent.
  ExtTextOut(c.dc, 5, 3, ETO_OPAQUE | ETO_CLIPPED, &r, "WWWWWW", 6, nullptr);
  EXPECT_EQ(c.at(10, 2), RGB(0, 255, 0));
  const RECT ink = c.bounds(kBlack);
  EXPECT_GE(ink.left, 10);
  EXPECT_LE(ink.right, 20);
  // Explicit advances place the characters.
  c.clear(kWhite);
  // Each entry is the distance from one character to the next, so the second letter starts at x =
  // 30 whatever the font would have used.
  const INT dx[2] = {30, 5};
  ExtTextOut(c.dc, 0, 2, 0, nullptr, "ll", 2, dx);
  EXPECT_GE(c.bounds(kBlack).right, 30);
}

TEST_F(GdiTextTest, QualityDecidesBetweenAliasedAndAntialiasedText) {
  // Returns the number of different colours after drawing one text in the given quality. Aliased
  // text has two, background and ink, while antialiased edges add shades in between.
  auto greys = [](BYTE quality) {
    TextCanvas c(80, 24, -13, quality);
    // TextOut has no prefix handling, so the ampersand is drawn like any other character.
    TextOut(c.dc, 2, 2, "Swirl&0", 7);
    std::set<COLORREF> colours;
    for (int y = 0; y < 24; ++y) {
      for (int x = 0; x < 80; ++x) colours.insert(c.at(x, y));
    }
    return colours.size();
  };
  EXPECT_EQ(greys(DEFAULT_QUALITY), 2u);
  EXPECT_EQ(greys(NONANTIALIASED_QUALITY), 2u);
  EXPECT_GT(greys(ANTIALIASED_QUALITY), 4u);
  EXPECT_GT(greys(CLEARTYPE_QUALITY), 4u);
}

TEST_F(GdiTextTest, TopDownAndBottomUpBitmapsGetTheSameText) {
  for (BYTE quality : {DEFAULT_QUALITY, ANTIALIASED_QUALITY}) {
    LOGFONTA lf{};
    lf.lfHeight = -13;
    lf.lfQuality = quality;
    Owned<HFONT> font(CreateFontIndirect(&lf));
    // The two canvases differ only in the order of the rows in memory; coordinates for drawing and
    // reading are the same for both.
    Canvas down(70, 20, true), up(70, 20, false);
    for (Canvas* c : {&down, &up}) {
      SelectObject(c->dc, font);
      SetBkMode(c->dc, TRANSPARENT);
      SetTextColor(c->dc, RGB(0, 0, 128));
      TextOut(c->dc, 3, 2, "Qualm & jig", 11);
    }
    int differing = 0, inked = 0;
    for (int y = 0; y < 20; ++y) {
      for (int x = 0; x < 70; ++x) {
        const COLORREF a = down.at(x, y), b = up.at(x, y);
        inked += a != kWhite;
        if (quality == DEFAULT_QUALITY) {
          differing += a != b;
        } else {
          // Antialiased edges may round differently by a step or two.
          differing += std::abs(int(GetRValue(a)) - int(GetRValue(b))) > 3;
        }
      }
    }
    // Without this check two blank canvases would count as equal.
    EXPECT_GT(inked, 30);
    EXPECT_EQ(differing, 0) << "quality " << int(quality);
    // The font was selected without keeping the old one, so a stock font takes its place and the
    // created font is free to be deleted.
    for (Canvas* c : {&down, &up}) SelectObject(c->dc, GetStockObject(SYSTEM_FONT));
  }
}

TEST_F(GdiTextTest, UnderlineFontDrawsALineUnderTheText) {
  TextCanvas plain(60, 20), under(60, 20, -11, DEFAULT_QUALITY, "Tahoma", true);
  TextOut(plain.dc, 2, 2, "ace", 3);
  TextOut(under.dc, 2, 2, "ace", 3);
  // None of the letters reaches below the baseline, so the underline adds nearly its full length
  // to the ink.
  EXPECT_GE(under.inked(), plain.inked() + under.width("ace") - 1);
  // Strike-out crosses the letters above the baseline.
  LOGFONTA lf{};
  lf.lfHeight = -11;
  lf.lfStrikeOut = 1;
  Owned<HFONT> struck(CreateFontIndirect(&lf));
  TextCanvas s(60, 20);
  SelectObject(s.dc, struck);
  TextOut(s.dc, 2, 2, "ace", 3);
  const TEXTMETRIC tm = s.metrics();
  int row = 0;
  // Covers the rows from the top of the cell to the baseline, so an underline could not be
  // mistaken for the strike-out.
  for (int y = 2; y < 2 + tm.tmAscent; ++y) {
    int run = 0;
    for (int x = 2; x < 2 + s.width("ace"); ++x) run += s.at(x, y) == kBlack;
    // Keeps the fullest row. Letters alone leave gaps, so a row inked over almost the whole width
    // has to be the line.
    row = std::max(row, run);
  }
  EXPECT_GE(row, s.width("ace") - 1);
  SelectObject(s.dc, s.font);
}

TEST_F(GdiTextTest, DrawTextCalcRectMeasuresOneLine) {
  TextCanvas c(10, 10);
  const TEXTMETRIC tm = c.metrics();
  int h = 0;
  // The rectangle passed in is a single pixel. Measuring keeps its left and top and replaces right
  // and bottom by what the text needs.
  const RECT r = calc(c.dc, "Hello world", RECT{5, 7, 6, 8}, DT_SINGLELINE, &h);
  EXPECT_EQ(r, (RECT{5, 7, 5 + c.width("Hello world"), 7 + tm.tmHeight}));
  EXPECT_EQ(h, tm.tmHeight);
  EXPECT_EQ(calc(c.dc, "x", RECT{0, 0, 0, 0}, DT_SINGLELINE | DT_EXTERNALLEADING).bottom,
            tm.tmHeight + tm.tmExternalLeading);
}

TEST_F(GdiTextTest, DrawTextWordBreakWrapsAtSpaces) {
  TextCanvas c(10, 10);
  const int lh = c.metrics().tmHeight;
  const int two = c.width("aaa bbb");
  struct Case {
    const char* text;
    int width;
    int lines;
    // The widest line in pixels. With one pixel less than "aaa bbb" needs, the first line keeps
    // only "aaa", so "bbb ccc" on the second becomes the widest.
    int widest;
    UINT extra;
  };
  const Case cases[] = {
      {"aaa bbb ccc", two, 2, two, 0},
      {"aaa bbb ccc", two - 1, 2, c.width("bbb ccc"), 0},
      {"aaa bbb ccc", c.width("aaa") + 1, 3, c.width("aaa"), 0},
      {"aaa bbb ccc", 1000, 1, c.width("aaa bbb ccc"), 0},
      // A word longer than the line stays whole and widens the rectangle.
      {"abcdefghijkl", 20, 1, c.width("abcdefghijkl"), 0},
      {"x abcdefghijkl y", 20, 3, c.width("abcdefghijkl"), 0},
      // Explicit line breaks.
      {"one\r\ntwo\nthree", 1000, 3, c.width("three"), 0},
      // Trailing spaces do not push a word to the next line.
      {"aaa    ", c.width("aaa"), 1, c.width("aaa"), 0},
  };
  for (const Case& k : cases) {
    int h = 0;
    const RECT r = calc(c.dc, k.text, RECT{0, 0, k.width, 0}, DT_WORDBREAK | k.extra, &h);
    // The return value is the height of all lines together. The carriage return and line feed
    // count as one break, so "one\r\ntwo\nthree" gives three lines.
    EXPECT_EQ(h, k.lines * lh) << k.text << " in " << k.width;
    EXPECT_EQ(r.bottom, k.lines * lh) << k.text;
    // The right edge follows the widest line, not the width passed in: it shrinks when the lines
    // are shorter and grows for a word that cannot be broken.
    EXPECT_EQ(r.right, k.widest) << k.text << " in " << k.width;
  }
}

TEST_F(GdiTextTest, EditControlBreaksLongWords) {
  TextCanvas c(10, 10);
  const int lh = c.metrics().tmHeight;
  const int w = c.width("abcd");
  int h = 0;
  const RECT r = calc(c.dc, "abcdefghijkl", RECT{0, 0, w, 0}, DT_WORDBREAK | DT_EDITCONTROL, &h);
  // Twelve letters in lines about four letters wide need three lines or more. It is a lower limit
  // because wider letters than those in "abcd" can cause another break.
  EXPECT_GE(h, 3 * lh);
  // With DT_EDITCONTROL a long word is split, so the rectangle is not widened as it is with
  // DT_WORDBREAK alone.
  EXPECT_LE(r.right, w);
}

TEST_F(GdiTextTest, SingleLineIgnoresWrapping) {
  TextCanvas c(10, 10);
  int h = 0;
  const RECT r = calc(c.dc, "aaa bbb\nccc", RECT{0, 0, 5, 0}, DT_SINGLELINE | DT_WORDBREAK, &h);
  EXPECT_EQ(h, c.metrics().tmHeight);
  // The line feed does not start a new line here; the whole string is measured in one piece, line
  // feed included.
  EXPECT_EQ(r.right, c.width("aaa bbb\nccc"));
}

TEST_F(GdiTextTest, EndEllipsisAndModifyString) {
  TextCanvas c(200, 20);
  const int room = c.width("Hello w...");
  // DT_MODIFYSTRING writes the shortened text back, so the text has to be in a writable array with
  // room to spare, not in a literal.
  char buffer[64] = "Hello wonderful world";
  RECT r{0, 0, room, 20};
  DrawText(c.dc, buffer, -1, &r, DT_SINGLELINE | DT_END_ELLIPSIS | DT_MODIFYSTRING);
  EXPECT_STREQ(buffer, "Hello w...");
  EXPECT_LE(c.bounds(kBlack).right, room);
  // Text that fits is left alone.
  char fits[16] = "Hi";
  r = RECT{0, 0, 200, 20};
  DrawText(c.dc, fits, -1, &r, DT_SINGLELINE | DT_END_ELLIPSIS | DT_MODIFYSTRING);
  EXPECT_STREQ(fits, "Hi");
  // The ellipsis never splits a UTF-8 character.
  char accents[64] = "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9";
  // Space for two accented letters and the dots, with one pixel over. The result has to end after
  // a complete two-byte letter.
  r = RECT{0, 0, c.width("\xC3\xA9\xC3\xA9...") + 1, 20};
  DrawText(c.dc, accents, -1, &r, DT_SINGLELINE | DT_END_ELLIPSIS | DT_MODIFYSTRING);
  EXPECT_STREQ(accents, "\xC3\xA9\xC3\xA9...");
}

TEST_F(GdiTextTest, WrappedTextGetsTheEllipsisOnlyWhereTheRectangleCutsIt) {
  TextCanvas c(300, 60);
  const int lineHeight = c.metrics().tmHeight;
  const int room = c.width("alpha beta");
  // Three lines wrapped, two shown: only the second ends in dots, and the
  // whole shown text comes back, the first line with its break space.
  char buffer[64] = "alpha beta gamma delta epsilon zeta";
  RECT r{0, 0, room, 2 * lineHeight};
  DrawText(c.dc, buffer, -1, &r, DT_WORDBREAK | DT_END_ELLIPSIS | DT_MODIFYSTRING);
  const std::string shown = buffer;
  // Searching backwards from position 0 can only match at the start, so this tests for a prefix.
  ASSERT_EQ(shown.rfind("alpha beta ", 0), 0u) << shown;
  EXPECT_EQ(shown.find("..."), shown.size() - 3) << shown;
  EXPECT_EQ(shown.find("..."), shown.rfind("...")) << "one ellipsis, at the cut";
  // The second line begins with this word and is the last one shown. The end of the text has to be
  // gone.
  EXPECT_NE(shown.find("gamma"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("zeta"), std::string::npos) << shown;
  EXPECT_LE(c.bounds(kBlack).right, room);
  EXPECT_LE(c.bounds(kBlack).bottom, 2 * lineHeight);
  // All lines fit: nothing changes, a long word wider than the line too.
  char fits[64] = "alpha Incomprehensibilities beta";
  // The text takes three lines, one of them for the word that is too wide, and there is height for
  // four. Being too wide is no reason for an ellipsis here.
  r = RECT{0, 0, room, 4 * lineHeight};
  DrawText(c.dc, fits, -1, &r, DT_WORDBREAK | DT_END_ELLIPSIS | DT_MODIFYSTRING);
  EXPECT_STREQ(fits, "alpha Incomprehensibilities beta");
  // Explicit breaks are kept in the written text.
  char lines[64] = "one\r\ntwo\r\nthree\r\nfour";
  // The lines are far narrower than 200 pixels, so only the height, enough for two of the four,
  // causes the cut.
  r = RECT{0, 0, 200, 2 * lineHeight};
  DrawText(c.dc, lines, -1, &r, DT_WORDBREAK | DT_END_ELLIPSIS | DT_MODIFYSTRING);
  EXPECT_STREQ(lines, "one\r\ntwo...");
}

TEST_F(GdiTextTest, AModifiedStringNeverOverrunsTheCallersBuffer) {
  TextCanvas c(300, 60);
  // count + 4 bytes: the text, three dots and the terminator at most.
  char buffer[16];
  // A marker fills the buffer first, so any byte written past the limit shows up as a change.
  std::memset(buffer, '#', sizeof buffer);
  // Eleven bytes without a terminator. Only the first five, "ab cd", are passed as the text, so
  // the function must rely on the count.
  std::memcpy(buffer, "ab cd ef gh", 11);
  RECT r{0, 0, c.width("ab"), c.metrics().tmHeight};
  DrawText(c.dc, buffer, 5, &r, DT_WORDBREAK | DT_END_ELLIPSIS | DT_MODIFYSTRING);
  // Five characters and three dots make eight, with the terminator as the ninth byte at index 8.
  EXPECT_LE(std::strlen(buffer), 8u);
  // Index 9 is the first byte that may not change: 9 and 10 still hold the rest of the source
  // text, and the marker follows.
  for (int i = 9; i < 16; ++i) EXPECT_EQ(buffer[i], i < 11 ? "ab cd ef gh"[i] : '#') << i;
}

TEST_F(GdiTextTest, WordAndPathEllipsis) {
  TextCanvas c(300, 20);
  char words[64] = "alpha beta gamma";
  // Wide enough for a cut inside the last word, yet DT_WORD_ELLIPSIS has to give up that word
  // entirely and put the dots after "beta".
  RECT r{0, 0, c.width("alpha beta g..."), 20};
  DrawText(c.dc, words, -1, &r, DT_SINGLELINE | DT_WORD_ELLIPSIS | DT_MODIFYSTRING);
  EXPECT_STREQ(words, "alpha beta...");
  char path[64] = "C:\\Program Files\\Vendor\\app.exe";
  r = RECT{0, 0, c.width("C:\\Pro...\\app.exe"), 20};
  DrawText(c.dc, path, -1, &r, DT_SINGLELINE | DT_PATH_ELLIPSIS | DT_MODIFYSTRING);
  // The dots replace the middle of the path; the last component with its backslash is kept in
  // full.
  EXPECT_STREQ(path, "C:\\Pro...\\app.exe");
}

TEST_F(GdiTextTest, PrefixesAreRemovedAndTheAcceleratorUnderlined) {
  TextCanvas c(100, 20);
  EXPECT_EQ(calc(c.dc, "&File", RECT{}, DT_SINGLELINE).right, c.width("File"));
  EXPECT_EQ(calc(c.dc, "&File", RECT{}, DT_SINGLELINE | DT_NOPREFIX).right, c.width("&File"));
  // A doubled ampersand stands for one visible ampersand and marks no accelerator.
  EXPECT_EQ(calc(c.dc, "A&&B", RECT{}, DT_SINGLELINE).right, c.width("A&B"));

  const TEXTMETRIC tm = c.metrics();
  auto draw = [&](const char* text, UINT flags) {
    c.clear(kWhite);
    RECT r{0, 0, 100, 20};
    DrawText(c.dc, text, -1, &r, DT_SINGLELINE | flags);
  };
  // The underline sits below the baseline, under the F only.
  draw("&File", 0);
  int below = 0;
  // The rectangle starts at row 0, so the baseline lies at tmAscent, and the loop sees only what
  // is below it.
  for (int y = tm.tmAscent + 1; y < tm.tmHeight; ++y) {
    for (int x = 0; x < 100; ++x) below += c.at(x, y) == kBlack;
  }
  // The same label without a prefix gives the ink that the letters themselves have below the
  // baseline, so the difference is the accelerator line alone.
  draw("File", 0);
  int plainBelow = 0;
  for (int y = tm.tmAscent + 1; y < tm.tmHeight; ++y) {
    for (int x = 0; x < 100; ++x) plainBelow += c.at(x, y) == kBlack;
  }
  EXPECT_GE(below - plainBelow, c.width("F") - 1);
  draw("&File", DT_HIDEPREFIX);
  int hidden = 0;
  for (int y = tm.tmAscent + 1; y < tm.tmHeight; ++y) {
    for (int x = 0; x < 100; ++x) hidden += c.at(x, y) == kBlack;
  }
  // With DT_HIDEPREFIX the ampersand is still removed, but no line is drawn, so the count equals
  // that of the plain label.
  EXPECT_EQ(hidden, plainBelow);
  draw("&File", DT_PREFIXONLY);
  const RECT only = c.bounds(kBlack);
  EXPECT_GT(only.right, only.left);
  EXPECT_LE(only.right, c.width("F"));
  // With DT_PREFIXONLY the line is drawn without the letters, so all ink lies below the baseline
  // and within the width of the F.
  EXPECT_GT(only.top, tm.tmAscent);
}

TEST_F(GdiTextTest, ExpandTabsStopsEveryEightAverageCharacters) {
  TextCanvas c(10, 10);
  const int stop = 8 * c.metrics().tmAveCharWidth;
  // The tab moves on to the next stop and does not add a fixed width: the a takes up part of the
  // first eight average characters, and the b starts right at the stop.
  EXPECT_EQ(calc(c.dc, "a\tb", RECT{}, DT_SINGLELINE | DT_EXPANDTABS).right, stop + c.width("b"));
  EXPECT_EQ(calc(c.dc, "\t\tb", RECT{}, DT_SINGLELINE | DT_EXPANDTABS).right, 2 * stop + c.width("b"));
  DRAWTEXTPARAMS params{};
  params.iTabLength = 2;
  char text[] = "a\tb";
  RECT r{};
  DrawTextEx(c.dc, text, -1, &r, DT_SINGLELINE | DT_EXPANDTABS | DT_CALCRECT, &params);
  // The custom tab length counts average characters too, so the stop moves from eight of them to
  // two.
  EXPECT_EQ(r.right, 2 * c.metrics().tmAveCharWidth + c.width("b"));
}

TEST_F(GdiTextTest, AlignmentInsideTheRectangle) {
  TextCanvas c(100, 40);
  const TEXTMETRIC tm = c.metrics();
  const int w = c.width("Mid");
  SetBkMode(c.dc, OPAQUE);
  SetBkColor(c.dc, RGB(0, 255, 0));
  struct Case {
    UINT flags;
    RECT cell;
    // The return value is the distance from the top of the rectangle to the bottom of the text. In
    // the 30 pixel high rectangle, DT_BOTTOM gives 30, and DT_VCENTER gives the offset above the
    // text plus its height.
    int result;
  };
  const Case cases[] = {
      {DT_SINGLELINE, {10, 5, 10 + w, 5 + tm.tmHeight}, tm.tmHeight},
      {DT_SINGLELINE | DT_RIGHT, {90 - w, 5, 90, 5 + tm.tmHeight}, tm.tmHeight},
      {DT_SINGLELINE | DT_CENTER, {10 + (80 - w) / 2, 5, 10 + (80 - w) / 2 + w, 5 + tm.tmHeight}, tm.tmHeight},
      {DT_SINGLELINE | DT_VCENTER, {10, 5 + (30 - tm.tmHeight) / 2, 10 + w, 5 + (30 - tm.tmHeight) / 2 + tm.tmHeight},
       (30 - tm.tmHeight) / 2 + tm.tmHeight},
      {DT_SINGLELINE | DT_BOTTOM, {10, 35 - tm.tmHeight, 10 + w, 35}, 30},
  };
  for (const Case& k : cases) {
    c.clear(kWhite);
    RECT r{10, 5, 90, 35};
    EXPECT_EQ(DrawText(c.dc, "Mid", -1, &r, k.flags), k.result) << k.flags;
    EXPECT_EQ(c.bounds(RGB(0, 255, 0)), k.cell) << k.flags;
  }
}

TEST_F(GdiTextTest, WrappedLinesAreAlignedOneByOne) {
  TextCanvas c(120, 60);
  SetBkMode(c.dc, OPAQUE);
  SetBkColor(c.dc, RGB(0, 255, 0));
  const TEXTMETRIC tm = c.metrics();
  const int wide = c.width("wide words");
  RECT r{0, 0, wide, 60};
  const int h = DrawText(c.dc, "wide words x", -1, &r, DT_WORDBREAK | DT_CENTER);
  EXPECT_EQ(h, 2 * tm.tmHeight);
  // The second line holds only "x", centred under the first.
  const int xw = c.width("x");
  int left = -1, right = -1;
  for (int x = 0; x < 120; ++x) {
    // Reads one row inside the second line. The background is opaque, so each column of the cell
    // differs from white whether or not the letter has ink there.
    if (c.at(x, tm.tmHeight + 1) != kWhite) {
      if (left < 0) left = x;
      right = x + 1;
    }
  }
  // Half of the space left over in the rectangle's width. The first line fills that width, so it
  // does not move.
  EXPECT_EQ(left, (wide - xw) / 2);
  EXPECT_EQ(right, (wide - xw) / 2 + xw);
}

TEST_F(GdiTextTest, DrawTextClipsUnlessNoClip) {
  TextCanvas c(100, 30);
  // Only eight pixels wide, too narrow for the six letters, so the drawing has to be cut on the
  // right.
  RECT r{10, 5, 18, 25};
  DrawText(c.dc, "WWWWWW", -1, &r, DT_SINGLELINE);
  const RECT ink = c.bounds(kBlack);
  EXPECT_GE(ink.left, 10);
  EXPECT_LE(ink.right, 18);
  c.clear(kWhite);
  DrawText(c.dc, "WWWWWW", -1, &r, DT_SINGLELINE | DT_NOCLIP);
  EXPECT_GT(c.bounds(kBlack).right, 18);
}

TEST_F(GdiTextTest, DrawTextHonoursTheWindowOrigin) {
  TextCanvas c(60, 30);
  SetWindowOrgEx(c.dc, -20, -10, nullptr);
  SetBkMode(c.dc, OPAQUE);
  SetBkColor(c.dc, RGB(0, 255, 0));
  RECT r{0, 0, 40, 20};
  DrawText(c.dc, "ab", -1, &r, DT_SINGLELINE);
  const RECT cell = c.bounds(RGB(0, 255, 0));
  // A window origin of -20 maps logical 0 to device 20, and -10 does the same for the rows. The
  // canvas is read in device pixels.
  EXPECT_EQ(cell.left, 20);
  EXPECT_EQ(cell.top, 10);
}

TEST_F(GdiTextTest, BadArgumentsFailCleanly) {
  TextCanvas c(4, 4);
  RECT r{};
  EXPECT_EQ(DrawText(nullptr, "x", -1, &r, 0), 0);
  EXPECT_EQ(DrawText(c.dc, "x", -1, nullptr, 0), 0);
  // The count is positive, so this is a missing text and not an empty one.
  EXPECT_EQ(DrawText(c.dc, nullptr, 3, &r, 0), 0);
  SIZE s{};
  EXPECT_FALSE(GetTextExtentPoint32(c.dc, nullptr, 2, &s));
  // The extent functions take an exact byte count; -1 does not mean a terminated string as it does
  // for DrawText.
  EXPECT_FALSE(GetTextExtentPoint32(c.dc, "ab", -1, &s));
  EXPECT_FALSE(TextOut(c.dc, 0, 0, "ab", -2));
}

TEST_F(GdiTextTest, ArbitraryBytesAndFlagsNeverOverrunTheBuffer) {
  TextCanvas c(64, 32);
  std::uint32_t seed = 12345;
  auto next = [&] {
    // A small generator with a fixed seed, so a failing round can be repeated. The low bits of
    // such a sequence have short periods, hence the shift by eight.
    seed = seed * 1103515245u + 12345u;
    return seed >> 8;
  };
  const UINT flagPool[] = {DT_WORDBREAK, DT_SINGLELINE, DT_END_ELLIPSIS, DT_PATH_ELLIPSIS,
                           DT_WORD_ELLIPSIS, DT_MODIFYSTRING, DT_EXPANDTABS, DT_NOPREFIX,
                           DT_CENTER, DT_RIGHT, DT_VCENTER, DT_BOTTOM, DT_EDITCONTROL,
                           DT_CALCRECT, DT_NOCLIP, DT_HIDEPREFIX, DT_PREFIXONLY};
  // Bytes are picked one at a time, so multi-byte characters mostly come out torn or incomplete,
  // next to the stray 0xFF and 0x80.
  const char alphabet[] = "ab &\t\r\n\\/.\xC3\xA9\xE2\x82\xAC\xFF\x80 W";
  for (int round = 0; round < 400; ++round) {
    // From 0 to 23 bytes. The empty text is included, and the four extra bytes that may be written
    // still leave most of the buffer as a guard area.
    const int count = static_cast<int>(next() % 24);
    char buffer[64];
    std::memset(buffer, 0x5A, sizeof buffer);
    for (int i = 0; i < count; ++i) buffer[i] = alphabet[next() % (sizeof alphabet - 1)];
    UINT flags = 0;
    for (UINT f : flagPool) {
      // Each flag is set with a chance of about one in three, so combinations that make no sense
      // together also occur.
      if (next() % 3 == 0) flags |= f;
    }
    // The left edge goes up to 19 and the right edge can be 0, so empty and inverted rectangles
    // turn up as well.
    RECT r{static_cast<LONG>(next() % 20), 2, static_cast<LONG>(next() % 64), 30};
    const int h = DrawText(c.dc, buffer, count, &r, flags);
    EXPECT_GE(h, 0);
    // Only count + 4 bytes may be written (DT_MODIFYSTRING); the rest is untouched.
    for (std::size_t i = static_cast<std::size_t>(count) + 4; i < sizeof buffer; ++i) {
      ASSERT_EQ(buffer[i], 0x5A) << "round " << round << " flags " << flags;
    }
    INT fit = -1;
    SIZE size{};
    // The same bytes are measured too; the part that fits has to lie between nothing and the whole
    // count.
    EXPECT_TRUE(GetTextExtentExPoint(c.dc, buffer, count, 20, &fit, nullptr, &size));
    EXPECT_GE(fit, 0);
    EXPECT_LE(fit, count);
  }
}

// Text drawn strip by strip through clip rectangles (as supersampled tiles
// draw it) gives exactly the pixels of one unclipped drawing, italic
// overhangs included: only glyphs that cannot touch the clip are skipped.
TEST_F(GdiTextTest, TextDrawnInClippedStripsMatchesOneDrawing) {
  for (BYTE quality : {DEFAULT_QUALITY, ANTIALIASED_QUALITY}) {
    SCOPED_TRACE(static_cast<int>(quality));
    TextCanvas whole(300, 60, -40, quality, "DejaVu Sans");
    TextCanvas strips(300, 60, -40, quality, "DejaVu Sans");
    for (TextCanvas* c : {&whole, &strips}) {
      LOGFONTA lf{};
      GetObject(c->font, sizeof lf, &lf);
      lf.lfItalic = 1;
      HFONT italic = CreateFontIndirect(&lf);
      // SelectObject returns the font it replaces, which is no longer selected at that point and
      // can be deleted at once.
      DeleteObject(SelectObject(c->dc, italic));
      // Hands the italic font to the canvas, whose destructor then deletes this one and not the
      // handle already gone.
      c->font = italic;
    }
    const char* text = "Wavy fjords";
    // Starts seven pixels left of the canvas, so the first letter is cut by the edge too.
    RECT r{-7, 5, 300, 60};
    DrawText(whole.dc, text, -1, &r, DT_SINGLELINE | DT_NOCLIP);
    // The steps do not match the letters, so strip borders run through glyphs. The last strip
    // starts at 299 and shows one column.
    for (int x = 0; x < 300; x += 13) {
      // IntersectClipRect can only shrink the clip. Without the restore at the end of the round,
      // the second strip would be intersected with the first and nothing would be left.
      const int saved = SaveDC(strips.dc);
      IntersectClipRect(strips.dc, x, 0, x + 13, 60);
      // Each strip draws from its own copy, so all of them start from the same rectangle.
      RECT s = r;
      DrawText(strips.dc, text, -1, &s, DT_SINGLELINE | DT_NOCLIP);
      RestoreDC(strips.dc, saved);
    }
    ASSERT_GT(whole.inked(), 200);
    int differing = 0;
    for (int y = 0; y < 60; ++y)
      for (int x = 0; x < 300; ++x) differing += whole.raw(x, y) != strips.raw(x, y);
    EXPECT_EQ(differing, 0);
  }
}

namespace {

// The same text drawn into a top-down and a bottom-up bitmap, row for row
// as Windows lays them out.
std::vector<std::uint32_t> TextPixels(bool topDown, BYTE quality, const RECT* clip) {
  Canvas canvas(120, 40, topDown);
  LOGFONTA lf{};
  lf.lfHeight = -15;
  lf.lfQuality = quality;
  lf.lfItalic = 1;
  std::strncpy(lf.lfFaceName, "Tahoma", LF_FACESIZE - 1);
  HFONT font = CreateFontIndirect(&lf);
  HGDIOBJ old = SelectObject(canvas.dc, font);
  SetBkMode(canvas.dc, TRANSPARENT);
  SetTextColor(canvas.dc, RGB(200, 30, 60));
  // The clip has to be set before the text is drawn. A null pointer leaves the whole canvas open.
  if (clip) IntersectClipRect(canvas.dc, clip->left, clip->top, clip->right, clip->bottom);
  TextOut(canvas.dc, 3, 5, "Wavy text", 9);
  TextOut(canvas.dc, 10, 22, "gjpq|", 5);
  // The font is deselected before it is deleted, and the pixels are read only after all drawing is
  // done.
  SelectObject(canvas.dc, old);
  DeleteObject(font);
  std::vector<std::uint32_t> pixels;
  // Rows are collected by their y on the picture, so both memory layouts give vectors in the same
  // order.
  for (int y = 0; y < canvas.height; ++y)
    pixels.insert(pixels.end(), canvas.row(y), canvas.row(y) + canvas.width);
  return pixels;
}

}  // namespace

TEST(BottomUpText, DrawsTheSamePixelsAsIntoATopDownBitmap) {
  // Starts inside the first line of text and ends inside the second, and cuts columns off on both
  // sides.
  const RECT clip{20, 8, 90, 30};
  for (BYTE quality : {BYTE(ANTIALIASED_QUALITY), BYTE(NONANTIALIASED_QUALITY)}) {
    // Every quality runs once without a clip and once with it. The null pointer needs the cast so
    // that both list entries have one type.
    for (const RECT* c : {static_cast<const RECT*>(nullptr), &clip}) {
      const auto topDown = TextPixels(true, quality, c);
      const auto bottomUp = TextPixels(false, quality, c);
      int differ = 0;
      for (std::size_t i = 0; i < topDown.size(); ++i) differ += topDown[i] != bottomUp[i];
      EXPECT_EQ(differ, 0) << "quality " << int(quality) << (c ? " clipped" : "");
      // If every pixel equalled the first one, nothing would have been drawn and the comparison
      // above would mean nothing.
      EXPECT_NE(std::count(topDown.begin(), topDown.end(), topDown[0]), std::ptrdiff_t(topDown.size()));
    }
  }
}
