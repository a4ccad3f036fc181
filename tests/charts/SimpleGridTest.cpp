// The level meter: segment rows and their rectangles, which rows light up
// for a value and in which colours, the percentage text, the colour
// schemes, small sizes, what redraws it, the form file and GDI leaks.
#include "GridTestSupport.h"

#include "charts/KxSimpleGrid.h"
#include "foundation/KxColorUtils.h"
#include "vcl/classes/ClassRegistry.h"
#include "vcl/classes/Filer.h"
#include "vcl/graphics/Bitmap.h"

using namespace gridtest;

namespace {

// Reads the meter back from its pixels. Rows and SegmentTop restate the expected layout from the
// meter's height and thickness, RowColor samples one row in both columns, and LitRows walks the
// rows with it. If the control's margins change, these formulas must change too, or the tests look
// at the wrong pixels.
class SimpleGridTest : public ControlOnFormTest {
protected:
  // Puts the meter at 10,10 whatever its size, so a test that makes several in a loop frees each
  // one before it asks for the next.
  TKxSimpleGrid* NewMeter(int Width = 60, int Height = 100) {
    auto* Meter = Place<TKxSimpleGrid>(10, 10, Width, Height);
    ShowForm();
    return Meter;
  }
  // A row takes as many free lines below it as it has coloured ones, hence twice the thickness,
  // and 30 lines of the height are kept from the rows. Height 100 with thickness 2 gives 70 / 4 =
  // 17 rows. Heights below 30 can give a negative count (20 gives -2), so callers must test for N
  // > 0.
  static int Rows(TKxSimpleGrid* M) { return (M->Height() - 30) / (2 * M->GridThickness()); }
  static int SegmentTop(TKxSimpleGrid* M, int Row) { return 7 + 2 * M->GridThickness() * (Row - 1); }
  // The colour of a segment row in the left and the right column (their
  // middles), which must agree.
  COLORREF RowColor(TKxSimpleGrid* M, int Row) {
    // The 18 pixels are a margin of 7 on each side and a gap of 4 between the columns: width 60
    // gives 7 + 21 + 4 + 21 + 7.
    const int Half = (M->Width() - 18) / 2;
    const int Y = SegmentTop(M, Row);
    const COLORREF Left = PixelOf(M, 7 + Half / 2, Y);
    EXPECT_EQ(PixelOf(M, Half + 11 + Half / 2, Y), Left) << "row " << Row;
    return Left;
  }
  // How many rows from the bottom show a lit colour (anything but the
  // unlit colour); every lit row must take its gradient colour, and no
  // unlit row may lie below a lit one.
  int LitRows(TKxSimpleGrid* M) {
    const int N = Rows(M);
    int Lit = 0;
    for (int Row = 1; Row <= N; ++Row) {
      const COLORREF C = RowColor(M, Row);
      // Works only while the gradient does not contain the grid line colour. In DS_Classic the
      // bottom row is lit in clGreen, which is also the line colour, so it would count as unlit
      // here; the scheme test therefore compares RowColor directly.
      if (C == Rgb(M->GridLinesColor())) {
        // The scan runs downwards, so Lit must still be 0 whenever an unlit row is met.
        EXPECT_EQ(Lit, 0) << "unlit row " << Row << " below a lit one";
        continue;
      }
      // The colour depends on the row's place in the whole meter, not on the value: a half-lit
      // meter shows the lower half of the gradient, not a squeezed one.
      EXPECT_EQ(C, Rgb(GetGradientColor(M->TopShowLineColor(), M->BottomShowLineColor(), Row, N))) << Row;
      ++Lit;
    }
    return Lit;
  }
};

TEST_F(SimpleGridTest, StartsAsAnUnlitClassicMeter) {
  TKxSimpleGrid* M = NewMeter();
  EXPECT_EQ(M->Width(), 60);
  EXPECT_EQ(M->Height(), 100);
  EXPECT_EQ(M->Value(), 0);
  EXPECT_EQ(M->GridThickness(), 2);
  EXPECT_EQ(M->Style(), DS_Classic);
  // The style is not applied at creation: the initial colours differ from
  // the classic scheme's.
  EXPECT_EQ(M->BackGroundColor(), clBlack);
  EXPECT_EQ(M->GridLinesColor(), clGreen);
  EXPECT_EQ(M->TopShowLineColor(), clRed);
  EXPECT_EQ(M->BottomShowLineColor(), clBlue);
  EXPECT_EQ(M->ScaleColor(), clGreen);
  EXPECT_EQ(LitRows(M), 0);
}

TEST_F(SimpleGridTest, ValuesLightRowsFromTheBottom) {
  struct Case {
    int Height, Thickness;
    // Lit is Rows * Value / 100 rounded down: value 5 gives 17 * 5 / 100 = 0.85 and no row, value
    // 6 gives 1.02 and one row. A value above 100 is stored as 0, not cut to 100.
    unsigned Value;
    int Rows, Lit, Stored;
  } Cases[] = {
      {100, 2, 50, 17, 8, 50},   {100, 2, 100, 17, 17, 100}, {100, 2, 101, 17, 0, 0},
      {100, 2, 0, 17, 0, 0},     {100, 2, 5, 17, 0, 5},      {100, 2, 6, 17, 1, 6},
      {120, 3, 33, 15, 4, 33},   {120, 3, 99, 15, 14, 99},   {180, 1, 75, 75, 56, 75},
      {40, 2, 100, 2, 2, 100},   {40, 2, 49, 2, 0, 49},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(testing::Message() << "height " << C.Height << " thickness " << C.Thickness << " value " << C.Value);
    TKxSimpleGrid* M = NewMeter(60, C.Height);
    // The thickness goes first because a property change redraws the meter unlit; set after
    // RepaintGrid it would leave nothing to count.
    M->SetGridThickness(C.Thickness);
    M->RepaintGrid(C.Value);
    EXPECT_EQ(M->Value(), C.Stored);
    // Checks the table against the Rows helper, since LitRows relies on the same formula to find
    // its pixels.
    ASSERT_EQ(Rows(M), C.Rows);
    EXPECT_EQ(LitRows(M), C.Lit);
    M->Free();
  }
}

TEST_F(SimpleGridTest, SegmentsSitInTwoColumnsInsideAFrame) {
  TKxSimpleGrid* M = NewMeter();
  // With the full value each row is lit. An unlit segment has the colour of the frame and would
  // fail the comparison with Frame below.
  M->RepaintGrid(100);
  const COLORREF Back = Rgb(M->BackGroundColor());
  const COLORREF Frame = Rgb(M->GridLinesColor());
  // Half = 21: the left column covers x 7..27, the right one 32..52; a
  // row covers two lines and leaves two free below it.
  struct Probe {
    int X, Y;
    bool Segment;
  } Probes[] = {{6, 7, false},  {7, 7, true},   {27, 8, true},  {28, 7, false}, {31, 7, false},
                {32, 7, true},  {52, 8, true},  {53, 7, false}, {7, 6, false},  {7, 9, false},
                {7, 10, false}, {7, 11, true},  {7, 72, true},  {7, 73, false}, {40, 41, false}};
  for (const Probe& P : Probes) {
    const COLORREF C = PixelOf(M, P.X, P.Y);
    if (P.Segment) {
      EXPECT_NE(C, Back) << P.X << "," << P.Y;
      EXPECT_NE(C, Frame) << P.X << "," << P.Y;
    } else {
      EXPECT_EQ(C, Back) << P.X << "," << P.Y;
    }
  }
  for (const POINT P : {POINT{0, 0}, POINT{59, 50}, POINT{30, 99}, POINT{0, 99}}) {
    EXPECT_EQ(PixelOf(M, P.x, P.y), Frame) << "frame at " << P.x << "," << P.y;
  }
}

TEST_F(SimpleGridTest, WritesThePercentCentredBelowTheRows) {
  // The heights give 17, 2, 0 and -2 rows, so the text is tried below rows and in a meter without
  // any.
  for (int Height : {100, 40, 33, 20}) {
    SCOPED_TRACE(testing::Message() << "height " << Height);
    TKxSimpleGrid* M = NewMeter(60, Height);
    M->RepaintGrid(50);
    // The same text drawn alone, with the meter's font, in the same box.
    const int N = Rows(M);
    const int Y = N > 0 ? 7 + 4 * N : Height - 30;
    auto* Expected = new TBitmap(60, Height);
    TCanvas* C = Expected->Canvas();
    C->Brush()->SetColor(M->BackGroundColor());
    C->FillRect(Rect(0, 0, 60, Height));
    C->SetFont(M->Font());
    C->Font()->SetColor(M->ScaleColor());
    RECT Box{1, Y, 59, Height - 1};
    ::DrawText(C->Handle(), "50%", 3, &Box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    int TextPixels = 0;
    for (int Row = std::max(Y, 1); Row < Height - 1; ++Row)
      for (int X = 1; X < 59; ++X) {
        const COLORREF Want = Rgb(C->Pixels(X, Row));
        TextPixels += Want == Rgb(M->ScaleColor());
        ASSERT_EQ(PixelOf(M, X, Row), Want) << X << "," << Row;
      }
    // Guards against two equally blank pictures, which would match pixel for pixel.
    EXPECT_GT(TextPixels, 20) << "the text is visible";
    Expected->Free();
    M->Free();
  }
}

TEST_F(SimpleGridTest, SchemesSetAllFiveColours) {
  struct Case {
    TKxSimpleGridStyle Style;
    TColor Back, Top, Bottom, Scale, Lines;
  } Cases[] = {
      {DS_Classic, clBlack, clLime, clGreen, clGreen, clGreen},
      {DS_Olive, clWhite, clActiveCaption, clGradientActiveCaption, clMoneyGreen, clMoneyGreen},
      {DS_Acid, clSilver, clRed, clLime, clAqua, clAqua},
      {DS_XPStyle, clWhite, clRed, clGreen, clSkyBlue, clSkyBlue},
  };
  // One meter goes through the schemes in turn, so a colour that a scheme forgot to set would keep
  // the value of the scheme before.
  TKxSimpleGrid* M = NewMeter();
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Style);
    M->SetStyle(C.Style);
    EXPECT_EQ(M->Style(), C.Style);
    EXPECT_EQ(M->BackGroundColor(), C.Back);
    EXPECT_EQ(M->TopShowLineColor(), C.Top);
    EXPECT_EQ(M->BottomShowLineColor(), C.Bottom);
    EXPECT_EQ(M->ScaleColor(), C.Scale);
    EXPECT_EQ(M->GridLinesColor(), C.Lines);
    M->RepaintGrid(100);
    EXPECT_EQ(PixelOf(M, 3, 3), Rgb(C.Back));
    EXPECT_EQ(PixelOf(M, 0, 50), Rgb(C.Lines));
    for (int Row = 1; Row <= 17; ++Row)
      EXPECT_EQ(RowColor(M, Row), Rgb(GetGradientColor(C.Top, C.Bottom, Row, 17))) << Row;
    EXPECT_EQ(RowColor(M, 17), Rgb(C.Bottom)) << "the bottom row ends the gradient";
  }
}

TEST_F(SimpleGridTest, OliveFollowsTheDesktopCaptionColours) {
  TKxSimpleGrid* M = NewMeter();
  M->SetStyle(DS_Olive);
  const INT Indexes[] = {COLOR_ACTIVECAPTION, COLOR_GRADIENTACTIVECAPTION};
  const COLORREF Colors[] = {RGB(200, 30, 40), RGB(10, 220, 90)};
  // The system colours change after SetStyle and before the repaint. The new ones can show up only
  // if the scheme keeps the system colour names and resolves them while drawing.
  SetSysColors(2, Indexes, Colors);
  M->RepaintGrid(100);
  const COLORREF Bottom = RowColor(M, 17);
  const COLORREF Middle = RowColor(M, 9);
  // The reset comes before the comparisons, which need only the two colours already read and plain
  // RGB numbers.
  GdiResetSysColors();
  EXPECT_EQ(Bottom, RGB(10, 220, 90));
  EXPECT_EQ(Middle, Rgb(GetGradientColor(RGB(200, 30, 40), RGB(10, 220, 90), 9, 17)));
}

TEST_F(SimpleGridTest, ThicknessBelowOneCountsAsOne) {
  TKxSimpleGrid* M = NewMeter();
  // A thickness of 0 would make the row height 0 and the row count a division by zero. Taken as 1,
  // it gives 70 / 2 = 35 rows.
  for (int Thickness : {0, -1, -1000000}) {
    M->SetGridThickness(Thickness);
    EXPECT_EQ(M->GridThickness(), 1);
    M->RepaintGrid(100);
    EXPECT_EQ(Rows(M), 35);
    EXPECT_EQ(LitRows(M), 35);
  }
}

TEST_F(SimpleGridTest, TinyAndEmptySizesDrawWithoutRows) {
  TKxSimpleGrid* M = NewMeter();
  // Covers no rows (33), a negative row count (10), columns of negative width (width 10 gives a
  // Half of -4), no area at all, and a single pixel that is all frame.
  for (const SIZE S : {SIZE{60, 33}, SIZE{60, 10}, SIZE{10, 100}, SIZE{0, 0}, SIZE{1, 1}, SIZE{60, 0}}) {
    SCOPED_TRACE(testing::Message() << S.cx << "x" << S.cy);
    M->SetBounds(10, 10, S.cx, S.cy);
    M->RepaintGrid(100);
    vcltest::Pump();
    if (S.cx > 0 && S.cy > 0) {
      EXPECT_EQ(PixelOf(M, 0, S.cy / 2), Rgb(M->GridLinesColor())) << "the frame";
    }
  }
  // Columns narrower than their margins draw no segments.
  M->SetBounds(10, 10, 16, 100);
  M->RepaintGrid(100);
  for (int X = 1; X < 15; ++X) EXPECT_EQ(PixelOf(M, X, 8), Rgb(M->BackGroundColor())) << X;
}

TEST_F(SimpleGridTest, PropertyChangesRedrawUnlitAndValueDrawsNothing) {
  TKxSimpleGrid* M = NewMeter();
  M->RepaintGrid(80);
  ASSERT_EQ(LitRows(M), 13);
  M->SetScaleColor(clYellow);
  EXPECT_EQ(LitRows(M), 0) << "a property change shows the meter unlit";
  M->RepaintGrid(80);
  M->SetValue(20);
  EXPECT_EQ(LitRows(M), 13) << "setting Value draws nothing";
  // A font change shows the stored value.
  M->Font()->SetSize(12);
  // 17 * 20 / 100 = 3.4, so three rows: the 20 stored by SetValue appears only now.
  EXPECT_EQ(LitRows(M), 3);
  // Repeats the present bounds; the size changes with the next call, which widens the meter from
  // 60 to 70.
  M->SetBounds(10, 10, 60, 100);
  M->SetBounds(10, 10, 70, 100);
  EXPECT_EQ(LitRows(M), 0) << "a resize shows the meter unlit";
}

TEST_F(SimpleGridTest, PublishesItsPropertiesAndSurvivesAFormFile) {
  EXPECT_EQ(GetClass("TKxSimpleGrid"), TKxSimpleGrid::StaticClass());
  auto* M = new TKxSimpleGrid(Form);
  // The order matters to the form file: Style stands before the colours, so on reading the scheme
  // is applied first and a single changed colour then replaces its part of it.
  EXPECT_EQ(PublishedNames(M),
            (std::vector<std::string>{"Name", "Tag", "Left", "Top", "Width", "Height", "Align", "Cursor", "Font",
                                      "Hint", "Version", "Style", "BackGroundColor", "GridLinesColor",
                                      "TopShowLineColor", "BottomShowLineColor", "ScaleColor", "GridThickness",
                                      "Value"}));
  Form->SetName("Holder");
  M->SetName("Meter");
  M->SetParent(Form);
  M->SetStyle(DS_Acid);
  // Must follow SetStyle, which sets all five colours and would turn the purple back into the
  // scheme's clRed.
  M->SetTopShowLineColor(clPurple);
  M->SetGridThickness(3);
  M->SetValue(42);
  M->SetAlign(alLeft);
  const std::string Text = WriteComponentToString(Form);
  // No property has a stream default: the unchanged ones are written too.
  for (const char* Line : {"Style = DS_Acid", "BackGroundColor = clSilver", "TopShowLineColor = clPurple",
                           "GridThickness = 3", "Value = 42", "ScaleColor = clAqua", "Align = alLeft"})
    EXPECT_NE(Text.find(Line), std::string::npos) << Line << "\n" << Text;
  EXPECT_EQ(Text.find("Version"), std::string::npos);

  TCustomForm* Copy = TCustomForm::Create<TForm>(nullptr);
  Copy->SetName("Other");
  ReadComponentFromString(Text, Copy);
  auto* Read = dynamic_cast<TKxSimpleGrid*>(Copy->FindComponent("Meter"));
  ASSERT_NE(Read, nullptr) << Text;
  EXPECT_EQ(Read->Style(), DS_Acid);
  EXPECT_EQ(Read->TopShowLineColor(), clPurple) << "a colour written after the style keeps its own value";
  EXPECT_EQ(Read->BottomShowLineColor(), clLime);
  EXPECT_EQ(Read->GridThickness(), 3);
  EXPECT_EQ(Read->Value(), 42);
  EXPECT_EQ(Read->Align(), alLeft);
  Copy->Free();
}

TEST_F(SimpleGridTest, RepaintsLeaveNoGdiObjects) {
  TKxSimpleGrid* M = NewMeter();
  // One repaint before the count, so that objects made at the first drawing and then kept do not
  // look like a leak.
  M->RepaintGrid(10);
  vcltest::Pump();
  const auto Before = LiveGdiObjects();
  for (int I = 0; I < 1000; ++I) {
    // Runs through 0 to 119, which includes values above the limit of 100.
    M->RepaintGrid(static_cast<unsigned>(I % 120));
    if (I % 10 == 0) vcltest::Pump();
  }
  M->SetStyle(DS_XPStyle);
  vcltest::Pump();
  EXPECT_EQ(LiveGdiObjects(), Before);
}

}  // namespace
