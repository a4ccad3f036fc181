// The layout engine of the formatted label: wrapping, breaks, measuring by
// style runs, the text rectangle, supersampled tiles and the portable path,
// the layout offset, and what a paint re-does.
#include "KxLabelTestSupport.h"

#include "foundation/KxUtils.h"

using kxlabeltest::LabelTest;
using kxlabeltest::Measure;
using vcltest::Pump;

namespace {

// Expected sizes are measured with the label's own font instead of being written as pixel numbers,
// so the tests hold for whatever font the machine supplies.
class LayoutTest : public LabelTest {
protected:
  // A label of a fixed size that wraps.
  TKxLabel* Wrapping(const std::string& Caption, int Width) {
    TKxLabel* L = NewLabel(Caption);
    // AutoSize goes off before the bounds are set, so that the label keeps the given width instead
    // of fitting itself to its text. Layout comes last, because the callers read TextRect straight
    // away and need it to reflect these settings.
    L->SetAutoSize(false);
    L->SetWordWrap(true);
    L->SetBounds(10, 10, Width, 150);
    Layout(L);
    return L;
  }
  int LineHeight(TKxCustomLabel* L) { return Measure(L->Font(), "Xg").cy; }
  // The pixels of the label's area on the form.
  std::vector<TColor> Pixels(TKxCustomLabel* L) {
    std::vector<TColor> Out;
    const RECT B = Bounds(L);
    // Row by row, with the right and bottom edges excluded. Two results from a label of unchanged
    // size can therefore be compared directly with ==.
    for (int Y = B.top; Y < B.bottom; ++Y)
      for (int X = B.left; X < B.right; ++X) Out.push_back(PixelAt(X, Y));
    return Out;
  }
};

TEST_F(LayoutTest, WithoutWordWrapEverythingUpToABreakIsOneLine) {
  std::string Long;
  for (int I = 0; I < 40; ++I) Long += "word ";
  TKxLabel* L = NewLabel(Long + "<br>next");
  EXPECT_EQ(L->TextRect().bottom, 2 * LineHeight(L));
  EXPECT_EQ(L->Width(), Measure(L->Font(), Long).cx) << "the trailing space of the line still counts";
}

TEST_F(LayoutTest, AWordWiderThanTheLineStaysAloneOnItsLine) {
  TKxLabel* L = Wrapping("a Incomprehensibilities b", 40);
  // The width with the trailing space is the upper bound, so the test accepts the long line
  // measured with or without that space.
  const int Wide = Measure(L->Font(), "Incomprehensibilities ").cx;
  EXPECT_GT(L->TextRect().right, 40) << "the long word makes the text wider than the wrap width";
  EXPECT_GE(L->TextRect().right, Measure(L->Font(), "Incomprehensibilities").cx);
  EXPECT_LE(L->TextRect().right, Wide);
  EXPECT_EQ(L->TextRect().bottom, 3 * LineHeight(L));
}

TEST_F(LayoutTest, ATrailingSpaceNeverPushesAWordToTheNextLine) {
  const std::string Text = "one two";
  TKxLabel* Probe = NewLabel("");
  // The wrap width is exactly that of "one two", with no room for the space that follows "two" in
  // the caption. Counting that space would make the second word overflow.
  const int Exact = Measure(Probe->Font(), "one two").cx;
  TKxLabel* L = Wrapping("one two three", Exact);
  EXPECT_EQ(L->TextRect().bottom, 2 * LineHeight(L)) << "\"two \" fits without its space";
  EXPECT_EQ(L->TextRect().right, Exact) << "and is measured without it";
}

TEST_F(LayoutTest, AWordOfTwoStylesIsMeasuredInRunsAndWrapsWhole) {
  TKxLabel* Probe = NewLabel("");
  const int Bold = Measure(Probe->Font(), "bo", {fsBold}).cx;
  const int Plain = Measure(Probe->Font(), "ld").cx;
  TKxLabel* One = NewLabel("<b>bo</b>ld");
  EXPECT_EQ(One->TextRect().right, Bold + Plain);
  const int Before = Measure(Probe->Font(), "xxxx ").cx;
  // The width leaves room for the bold half and one pixel more, but not for the plain half. With
  // widths of 30 for "xxxx ", 14 for "bo" and 10 for "ld", the limit is 45 and the word needs 54,
  // so it has to move as a whole. Wrapping run by run would leave "bo" behind. The text is then
  // max(30, 24) = 30 wide.
  TKxLabel* L = Wrapping("xxxx <b>bo</b>ld", Before + Bold + 1);
  EXPECT_EQ(L->TextRect().bottom, 2 * LineHeight(L)) << "the whole word moves to the next line";
  EXPECT_EQ(L->TextRect().right, std::max(Before, Bold + Plain)) << "the first line keeps its space";
}

TEST_F(LayoutTest, BreaksStartLinesBelowTheTallestWord) {
  TKxLabel* Top = NewLabel("<br>x");
  EXPECT_EQ(Top->TextRect().bottom, LineHeight(Top)) << "a leading break adds no height";
  TKxLabel* L = NewLabel("<a href=\"u\">small</a> <font color=\"#FF0000\">x</font><br><a href=\"v\">next</a>");
  L->Font()->SetHeight(-12);
  Layout(L);
  ASSERT_EQ(L->Links()->Count(), 2);
  // The second line has to begin exactly at the bottom of the first link's box, with neither gap
  // nor overlap. Links are numbered in caption order.
  EXPECT_EQ(L->Links()->Link(1)->Item(0)->Rect.top, L->Links()->Link(0)->Item(0)->Rect.bottom);
  TKxLabel* Empty = NewLabel("a<br><br>b");
  EXPECT_EQ(Empty->TextRect().bottom, 3 * LineHeight(Empty)) << "the empty line has a height";
}

TEST_F(LayoutTest, TheLayoutOffsetCentresOrBottomsTheText) {
  TKxLabel* L = NewLabel("x");
  L->SetAutoSize(false);
  const int Text = L->TextRect().bottom;
  // The 11 spare pixels are odd on purpose: bottom alignment uses them all, while centring gives
  // 11 / 2 = 5 and so shows the rounding.
  L->SetHeight(Text + 11);
  L->SetLayout(tlBottom);
  Layout(L);
  EXPECT_EQ(L->LayoutOffset(), 11);
  L->SetLayout(tlCenter);
  // Read without another Layout call, so the offset has to follow the property by itself.
  EXPECT_EQ(L->LayoutOffset(), 5);
  // A label shorter than its text: the offset is negative, truncated to zero.
  L->SetCaption("x<br>x");
  L->SetHeight(11);
  Layout(L);
  // For a text 26 high this is (11 - 26) / 2 = -7, not -8, and the text starts above the label's
  // top edge.
  EXPECT_EQ(L->LayoutOffset(), (11 - L->TextRect().bottom) / 2);
  EXPECT_LT(L->LayoutOffset(), 0);
  L->SetLayout(tlTop);
  EXPECT_EQ(L->LayoutOffset(), 0);
}

TEST_F(LayoutTest, SupersampledLabelsAreNeverNarrowerThanTheirWidestLine) {
  if (!MMXCPU()) GTEST_SKIP() << "the machine cannot resample";
  for (TKxSmoothingMode Q : {smMMXSmoothing2x, smMMXSmoothing4x}) {
    SCOPED_TRACE(Q);
    TKxLabel* L = NewLabel("<b>Supersampled</b> caption<br>with two lines");
    const int Height = L->Font()->Height();
    L->SetQuality(Q);
    const int F = KxSmoothingFactor(Q);
    // A separate font is enlarged for measuring, so the label's own font keeps the height that is
    // checked below.
    auto* Big = new TFont();
    Big->Assign(L->Font());
    Big->SetHeight(Height * F);
    // The first line is measured as two runs, bold and plain, and the wider of the two lines
    // decides the width.
    const int Wide = std::max(Measure(Big, "Supersampled", {fsBold}).cx + Measure(Big, " caption").cx,
                              Measure(Big, "with two lines").cx);
    Big->Free();
    // With F = 4, a line of 401 enlarged pixels needs 404 / 4 = 101 label pixels. Rounding down
    // would give 100, which covers just 400 and cuts off the last one.
    EXPECT_EQ(L->Width(), (Wide + F - 1) / F) << "rounded up";
    EXPECT_EQ(L->Canvas()->Font()->Height(), Height) << "the pixel height comes back exactly";
    L->Free();
  }
}

TEST_F(LayoutTest, FourTimesSupersamplingDrawsInTilesOfAtMost64Pixels) {
  if (!MMXCPU()) GTEST_SKIP() << "the machine cannot resample";
  TKxLabel* L = NewLabel("A caption drawn at four times the size and shrunk");
  L->SetAutoSize(false);
  L->SetBounds(0, 0, 300, 20);
  L->SetQuality(smMMXSmoothing4x);
  ShowForm();
  // This first paint gets the initial layout out of the way before the counters are reset, so a
  // layout counted later would come from the repaint itself.
  Paint();
  auto& Counters = KxLabelRenderCounters();
  Counters.Reset();
  Counters.RecordTiles = true;
  L->Repaint();
  Counters.RecordTiles = false;
  std::vector<std::pair<int, int>> Sizes;
  for (const TRect& T : Counters.TileRects) Sizes.emplace_back(T.right - T.left, T.bottom - T.top);
  // A width of 300 splits into 4 x 64 + 44, and a height of 20 needs a single row. At four times
  // the size, a full tile is 256 pixels wide.
  EXPECT_EQ(Sizes, (std::vector<std::pair<int, int>>{{64, 20}, {64, 20}, {64, 20}, {64, 20}, {44, 20}}));
  EXPECT_EQ(Counters.Layouts, 0) << "the tiles replay the laid-out pieces";
  EXPECT_EQ(Counters.TileFallbacks, 0);
  // Dark pixels beyond x = 100 lie outside the first tile, so later tiles must have put their text
  // in the right place too.
  EXPECT_GT(FindDark(Bounds(L)).Right, 100) << "text was drawn";
}

TEST_F(LayoutTest, WithoutMmxTheSupersampledQualitiesDrawLikeNoSmoothing) {
  // The scope object lives until the end of the test, so both the plain and the supersampled paint
  // run without MMX.
  TKxNoMMXScope NoMMX;
  TKxLabel* L = NewLabel("<b>Portable</b> <a href=\"x\">path</a> <i>drawn</i>");
  L->SetColor(clWhite);
  ShowForm();
  Paint();
  const TRect Rect1 = L->TextRect();
  const std::vector<TColor> Plain = Pixels(L);
  L->SetQuality(smMMXSmoothing2x);
  Paint();
  EXPECT_EQ(L->TextRect().right, Rect1.right) << "the factor is 1 everywhere";
  EXPECT_EQ(L->TextRect().bottom, Rect1.bottom);
  EXPECT_EQ(Pixels(L), Plain);
  EXPECT_EQ(KxLabelRenderCounters().Tiles, 0);
}

TEST_F(LayoutTest, SupersampledTextLooksLikeTheDirectTextAndIsSmoothed) {
  if (!MMXCPU()) GTEST_SKIP() << "the machine cannot resample";
  TKxLabel* L = NewLabel("<b>Smooth</b>");
  L->Font()->SetHeight(-20);
  L->SetColor(clWhite);
  ShowForm();
  Paint();
  const stdtest::PixelBox Direct = FindDark(Bounds(L));
  L->SetQuality(smMMXSmoothing4x);
  Paint();
  const stdtest::PixelBox Smooth = FindDark(Bounds(L));
  ASSERT_FALSE(Smooth.Empty());
  EXPECT_NEAR(Smooth.Left, Direct.Left, 2);
  EXPECT_NEAR(Smooth.Right, Direct.Right, 4);
  EXPECT_NEAR(Smooth.Top, Direct.Top, 2);
  int Greys = 0;
  for (TColor C : Pixels(L)) {
    const int G = GetRValue(ColorToRGB(C));
    // Near-black and near-white pixels are left out, so what is counted is the shades in between.
    // Red alone serves as the brightness, since the text is dark on white.
    if (G > 40 && G < 215) ++Greys;
  }
  EXPECT_GT(Greys, 20) << "edges are blended, not aliased";
}

TEST_F(LayoutTest, ATransparentSupersampledLabelIsSmoothedAgainstWhatLiesBehindIt) {
  if (!MMXCPU()) GTEST_SKIP() << "the machine cannot resample";
  for (TKxSmoothingMode Q : {smMMXSmoothing2x, smMMXSmoothing4x}) {
    SCOPED_TRACE(Q);
    Form->SetColor(clRed);
    TKxLabel* L = NewLabel("<b>Over red</b> text");
    L->SetTransparent(true);
    L->Font()->SetColor(clBlue);
    L->SetQuality(Q);
    ShowForm();
    Paint();
    const RECT Box = Bounds(L);
    // Neither pure red nor pure blue contains green, so no blend of the two does either.
    // Half-covered blue over red gives about (128, 0, 128), whereas over white it would give (128,
    // 128, 255) and be counted in Other.
    int Red = 0, Blue = 0, Other = 0;
    for (int Y = Box.top; Y < Box.bottom; ++Y)
      for (int X = Box.left; X < Box.right; ++X) {
        const COLORREF C = ColorToRGB(PixelAt(X, Y));
        if (C == RGB(255, 0, 0)) ++Red;
        else if (C == RGB(0, 0, 255)) ++Blue;
        else if (GetGValue(C) != 0) ++Other;  // only blends of red and blue belong here
      }
    EXPECT_GT(Red, (Box.right - Box.left) * (Box.bottom - Box.top) / 3) << "the background stays where no text is";
    EXPECT_GT(Blue, 0);
    EXPECT_EQ(Other, 0);
    L->Free();
  }
}

TEST_F(LayoutTest, WithoutMemoryForTilesOrABufferTheLabelStillDraws) {
  TKxLabel* L = NewLabel("<b>Drawn</b> without tiles");
  L->Font()->SetHeight(-20);
  L->SetAutoSize(false);
  L->SetBounds(10, 10, 280, 64);
  L->SetColor(clWhite);
  L->SetQuality(MMXCPU() ? smMMXSmoothing4x : smNoSmoothing);
  ShowForm();
  Paint();
  const stdtest::PixelBox Normal = FindDark(Bounds(L));
  ASSERT_FALSE(Normal.Empty());
  // Counted after a normal paint, so that objects kept from painting are already in the baseline
  // and the two failing paints must leave nothing extra behind.
  const int Bitmaps = GdiLiveObjects(OBJ_BITMAP), DCs = GdiLiveObjects(OBJ_MEMDC);
  KxLabelRenderCounters().Reset();
  {
    // A 256 x 256 tile no longer fits; the label's paint buffer still does.
    GdiMemoryLimitScope Limit(200000);
    L->Invalidate();
    Form->Update();
  }
  // A width of 280 would take five tiles, yet one fallback is expected: the first failure switches
  // the whole paint to direct drawing.
  if (MMXCPU()) EXPECT_EQ(KxLabelRenderCounters().TileFallbacks, 1);
  EXPECT_NEAR(FindDark(Bounds(L)).Left, Normal.Left, 2) << "drawn directly instead";
  {
    // Not even the paint buffer: the label paints straight onto the form.
    L->Font()->SetColor(clRed);
    GdiMemoryLimitScope Limit(1000);
    Form->Invalidate();
    Form->Update();
  }
  EXPECT_FALSE(Find(Bounds(L), IsRed).Empty()) << "the new paint reached the form";
  EXPECT_EQ(GdiLiveObjects(OBJ_BITMAP), Bitmaps);
  EXPECT_EQ(GdiLiveObjects(OBJ_MEMDC), DCs);
}

TEST_F(LayoutTest, TheIndentScalesWithSupersamplingSoLinksMatchTheText) {
  for (TKxSmoothingMode Q : {smNoSmoothing, smMMXSmoothing4x}) {
    SCOPED_TRACE(Q);
    TKxLabel* L = NewLabel("<a href=\"u\">indented</a>");
    L->SetColor(clWhite);
    L->SetQuality(Q);
    L->SetDrawOffset(30);
    ShowForm();
    Paint();
    ASSERT_EQ(L->Links()->Count(), 1);
    const RECT Item = L->Links()->Link(0)->Item(0)->Rect;
    // Link boxes are relative to the label while pixels are found in form coordinates, hence the
    // subtraction of Left below. If the indent were not enlarged with the text, four times
    // supersampling would shrink 30 to about 7 and the text would start left of its link box.
    EXPECT_EQ(Item.left, 30);
    const stdtest::PixelBox Text = FindDark(Bounds(L));
    EXPECT_NEAR(Text.Left - L->Left(), 30, 2) << "the text starts at the indent";
    EXPECT_NEAR(Text.Right - L->Left(), Item.right, 3) << "and ends where the link box ends";
    EXPECT_EQ(L->Width(), L->TextRect().right);
    L->Free();
  }
}

TEST_F(LayoutTest, PiecesAreDrawnWhereTheWholeTextWouldBe) {
  // However the text is cut into pieces (tags, links, runs), its characters
  // sit where one DrawText of the plain text puts them.
  struct Case {
    const char* Caption;
    const char* Plain;
    bool Bold;
    TKxLabelType Type;
  };
  // The third caption cuts the text with empty tags and a font tag of the same colour, which add
  // pieces without changing the look.
  const Case Cases[] = {
      {"Read the docs or more", "Read the docs or more", false, ltFormated},
      {"<a href=\"u\">Read the docs</a> or more", "Read the docs or more", false, ltFormated},
      {"Read <b></b>the<i></i> docs <font color=\"#000000\">or</font> more", "Read the docs or more", false, ltFormated},
      {"Make the label the Default one", "Make the label the Default one", true, ltFormated},
      {"Make the label the Default one", "Make the label the Default one", true, ltLink},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Caption);
    TKxLabel* L = NewLabel(C.Caption);
    // Text and links are both black and the underline is off, so the dark pixels found below
    // belong to letters, whichever kind of piece drew them.
    L->Font()->SetColor(clBlack);
    L->SetLinkColor(clBlack);
    L->SetStaticUnderline(false);
    L->SetColor(clWhite);
    L->SetLabelType(C.Type);
    L->SetDefault(C.Bold);
    ShowForm();
    Paint();
    const TFontStyles Style = C.Bold ? TFontStyles{fsBold} : TFontStyles{};
    const std::string Plain = C.Plain;
    // Index of the last word's first letter: in "Read the docs or more" the last space is at 16,
    // so the prefix is 17 characters long and includes that space.
    const int LastWord = static_cast<int>(Plain.rfind(' ')) + 1;
    const stdtest::PixelBox Last = FindDark(RECT{L->Left() + Measure(L->Font(), Plain.substr(0, LastWord), Style).cx,
                                                 L->Top(), L->Left() + L->Width(), L->Top() + L->Height()});
    EXPECT_EQ(L->Width(), Measure(L->Font(), Plain, Style).cx);
    EXPECT_NEAR(Last.Left - L->Left(), Measure(L->Font(), Plain.substr(0, LastWord), Style).cx, 1)
        << "the last word starts where it would in one line of text";
    L->Free();
  }
}

TEST_F(LayoutTest, AWrapWidthNeverGoesNegative) {
  TKxLabel* L = Wrapping("aa bb cc", 20);
  // The indent leaves 20 - 60 = -40 pixels for wrapping, yet the words must still be placed one to
  // a line.
  L->SetDrawOffset(60);  // more than the label is wide
  Layout(L);
  EXPECT_EQ(L->TextRect().bottom, 3 * LineHeight(L)) << "every word on a line of its own";
}

TEST_F(LayoutTest, MovingFromLinkToLinkRepaintsOnlyTheLinks) {
  std::string Caption;
  for (int I = 0; I < 60; ++I) Caption += "text <a href=\"" + std::to_string(I) + "\">link" + std::to_string(I) + "</a> ";
  TKxLabel* L = Wrapping(Caption, 280);
  L->SetStaticUnderline(false);
  ShowForm();
  Paint();
  auto& Counters = KxLabelRenderCounters();
  Counters.Reset();
  L->Repaint();
  const int FullPaint = Counters.PiecesDrawn;
  // Link 10 is made hot before the counters are reset, so the next move covers both halves of a
  // change: redrawing the link that is left and the one that is entered.
  HoverLink(L, 10);
  Counters.Reset();
  HoverLink(L, 11);
  Pump();
  EXPECT_EQ(L->ClickedLink(), L->Links()->Link(11));
  EXPECT_GT(Counters.PiecesDrawn, 0);
  // Fewer than a tenth of the pieces of a full paint may be drawn. Sixty links with text between
  // them make the full paint large enough for this to tell a partial repaint from a full one.
  EXPECT_LT(Counters.PiecesDrawn * 10, FullPaint) << "full paint " << FullPaint << " pieces";
  EXPECT_EQ(Counters.Layouts, 0);
}

TEST_F(LayoutTest, AChangeOfAllowLinkFormattingLaysTheTextOutAgain) {
  TKxLabel* L = NewLabel("<b>Bold</b> link");
  L->SetLabelType(ltLink);
  const int Plain = L->Width();
  L->SetAllowLinkFormatting(true);
  // The label grows because the bold tag now takes effect. The width is read with no Layout call
  // in between, so the property change alone must bring the size up to date.
  EXPECT_GT(L->Width(), Plain);
  ShowForm();
  Paint();
  EXPECT_FALSE(L->NeedsReinit());
  EXPECT_TRUE(L->TagSetAt(1).Contains(tagB));
}

}  // namespace
