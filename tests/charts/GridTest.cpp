// The value grid: the empty grid and its scale, values mapped to rows and
// their gradient colours, sloped segments, marker lines, bars, the repaint
// rules, the unsound inputs it must survive, the form file and GDI leaks.
#include "GridTestSupport.h"

#include <climits>
#include <set>

#include "charts/KxGrid.h"
#include "vcl/classes/ClassRegistry.h"
#include "vcl/classes/Filer.h"
#include "vcl/graphics/Bitmap.h"

using namespace gridtest;

namespace {

constexpr COLORREF kBlackRgb = RGB(0, 0, 0);
constexpr COLORREF kGreenRgb = RGB(0, 128, 0);

// Shared setup for the grid tests. A test builds a grid with NewGrid, adds values with AddGraph
// and moves time with Tick. It then compares pixels with the rows and colours that ValueRow and
// LineColor compute on their own, so a change to the grid's geometry or gradient must be matched
// in those two helpers.
class GridTest : public ControlOnFormTest {
protected:
  // A 200 x 100 grid at the form's top-left corner, without the scale
  // unless asked, shown.
  TKxGrid* NewGrid(bool Scale = false, int Width = 200, int Height = 100) {
    auto* Grid = Place<TKxGrid>(0, 0, Width, Height);
    Grid->SetShowScale(Scale);
    // The form is shown before a test changes the grid, so the setters and ticks that follow act
    // on a visible control.
    ShowForm();
    return Grid;
  }
  TKxGridValue* AddGraph(TKxGrid* Grid, int Value, TColor Bottom = clBlue, TColor Top = clRed) {
    TKxGridValue* G = Grid->Graphs()->Add();
    G->SetBottomShowLineColor(Bottom);
    G->SetTopShowLineColor(Top);
    // The value comes last. Setting it keeps the history, whereas adding a graph clears it, so a
    // graph is best added before the ticks whose pixels are checked.
    G->SetDynamicValue(Value);
    return G;
  }
  static void Tick(TKxGrid* Grid, int Count) {
    // Calls RepaintGrid directly, so time moves only by the ticks a test asks for and the pixel
    // columns are predictable: the picture moves left by MoveDelta pixels per tick.
    for (int I = 0; I < Count; ++I) Grid->RepaintGrid();
  }
  // The rows of column X (from Top to Bottom, half-open) that have Color.
  std::set<int> RowsOf(TKxGrid* Grid, int X, COLORREF Color, int Top = 0, int Bottom = -1) {
    // A negative Bottom stands for the full height of the grid, which a default argument could not
    // name.
    if (Bottom < 0) Bottom = Grid->Height();
    std::set<int> Rows;
    // Runs the waiting messages first, so that a queued paint is done before the pixels are read.
    vcltest::Pump();
    for (int Y = Top; Y < Bottom; ++Y)
      if (ShownPixelOf(Grid, X, Y) == Color) Rows.insert(Y);
    return Rows;
  }
  std::set<int> ColumnsOf(TKxGrid* Grid, int Y, COLORREF Color, int Left = 0, int Right = -1) {
    if (Right < 0) Right = Grid->Width();
    std::set<int> Columns;
    vcltest::Pump();
    for (int X = Left; X < Right; ++X)
      if (ShownPixelOf(Grid, X, Y) == Color) Columns.insert(X);
    return Columns;
  }
  // The colour of a graph's point at row Y (line mode).
  static COLORREF LineColor(TKxGrid* Grid, TKxGridValue* G, int Y) {
    // Turns a row back into a percentage, the reverse of ValueRow. With 5 pixel bevels and a plot
    // height of 88, row 94 gives 100 - 88 * 100 / 88 = 0, the bottom colour, and row 6 gives 100,
    // the top colour. Row 7 gives 100 - 1 = 99, because the division drops the fraction.
    // PlotHeight must not be 0 here.
    const int Percent = 100 - (Y - Grid->TopBevelHeight() - 1) * 100 / Grid->PlotHeight();
    return Rgb(TKxGridValue::GetGradientColor(G->BottomShowLineColor(), G->TopShowLineColor(), Percent));
  }
  static int ValueRow(TKxGrid* Grid, int Value) {
    // Counts up from the last plot row, just above the bottom border. In a grid 100 high with 5
    // pixel bevels, 30 gives 94 - 30 * 88 / 100 = 94 - 26 = 68. The division drops the fraction,
    // so neighbouring values can share a row: 0 and 1 both give 94.
    return Grid->Height() - Grid->BottomBevelHeight() - 1 - Value * Grid->PlotHeight() / 100;
  }
};

// ---- Properties --------------------------------------------------------------------

TEST_F(GridTest, StartsWithThePercentScaleAndFifteenPixelCells) {
  auto* Grid = new TKxGrid(Form);
  EXPECT_EQ(Grid->Width(), 200);
  EXPECT_EQ(Grid->Height(), 100);
  EXPECT_EQ(Grid->MoveDelta(), 1);
  EXPECT_EQ(Grid->BackGroundColor(), clBlack);
  EXPECT_EQ(Grid->GridLinesColor(), clGreen);
  EXPECT_EQ(Grid->ScaleColor(), clGreen);
  EXPECT_TRUE(Grid->ShowScale());
  EXPECT_EQ(Grid->TypeScale(), TS_Percent);
  EXPECT_EQ(Grid->ScaleLabel(), "%");
  EXPECT_EQ(Grid->BottomScaleValue(), 0);
  EXPECT_EQ(Grid->TopScaleValue(), 100);
  EXPECT_EQ(Grid->GridHeight(), 15);
  EXPECT_EQ(Grid->GridWidth(), 15);
  EXPECT_EQ(Grid->TopBevelHeight(), 5);
  EXPECT_EQ(Grid->BottomBevelHeight(), 5);
  EXPECT_EQ(Grid->GridThickness(), 1);
  EXPECT_FALSE(Grid->EnableMiddleValue());
  // The strip starts at 50, which is not the sum that the setters produce: MoveDelta + 20 + two
  // cells would give 1 + 20 + 30 = 51 here. The buffer is the width plus this strip, 200 + 50.
  EXPECT_EQ(Grid->ExtraWidth(), 50);
  EXPECT_EQ(Grid->BufferWidth(), 250);
  // The plot is what remains between the bevels and their two border lines: 100 - 5 - 5 - 2 = 88.
  // Most of the row numbers in the later tests rest on this value.
  EXPECT_EQ(Grid->PlotHeight(), 88);
  TKxGridValue* G = Grid->Graphs()->Add();
  EXPECT_EQ(G->ValueName(), "TKxGridValue");
  EXPECT_EQ(G->GetDisplayName(), "TKxGridValue");
  EXPECT_EQ(G->TopShowLineColor(), clRed);
  EXPECT_EQ(G->BottomShowLineColor(), clBlue);
  EXPECT_EQ(G->LineThickness(), 1);
  EXPECT_EQ(G->BarThickness(), 4);
  EXPECT_EQ(G->BarCounter(), 1);
  EXPECT_EQ(G->LastY(), 0);
  EXPECT_FALSE(G->BarShowLine());
  EXPECT_EQ(G->GetOwnerGrid(), Grid);
  TKxGridMarkerLine* M = Grid->MarkerLines()->Add();
  EXPECT_EQ(M->Color(), clMaroon);
  EXPECT_EQ(M->Position(), 50);
  EXPECT_EQ(M->Thickness(), 1);
  EXPECT_EQ(M->Style(), psSolid);
}

TEST_F(GridTest, ScaleTypeAndLabelFollowEachOther) {
  auto* Grid = new TKxGrid(Form);
  Grid->SetTopScaleValue(512);
  Grid->SetBottomScaleValue(-8);
  Grid->SetScaleLabel("MB");
  EXPECT_EQ(Grid->TypeScale(), TS_Numeric) << "a label other than % makes the scale numeric";
  // Choosing the percent scale overwrites the label and both limits, so 512, -8 and "MB" are lost.
  // Code that wants its own limits has to set them after the type.
  Grid->SetTypeScale(TS_Percent);
  EXPECT_EQ(Grid->TopScaleValue(), 100);
  EXPECT_EQ(Grid->BottomScaleValue(), 0);
  EXPECT_EQ(Grid->ScaleLabel(), "%");
  Grid->SetTypeScale(TS_Numeric);
  Grid->SetScaleLabel("%");
  EXPECT_EQ(Grid->TypeScale(), TS_Numeric) << "the % label alone does not switch back";
}

TEST_F(GridTest, MoveDeltaAndGridWidthSetTheStripDrawnAhead) {
  auto* Grid = new TKxGrid(Form);
  Grid->SetMoveDelta(0);
  EXPECT_EQ(Grid->MoveDelta(), 1) << "0 is stored as 1";
  Grid->SetMoveDelta(4);
  // The strip is MoveDelta + 20 + two cells: 4 + 20 + 2 * 15. Both setters bring it up to date, as
  // the next step shows with a cell width of 100.
  EXPECT_EQ(Grid->ExtraWidth(), 4 + 20 + 30);
  Grid->SetGridWidth(100);
  EXPECT_EQ(Grid->ExtraWidth(), 4 + 20 + 200) << "a new grid width makes room for two cells";
  EXPECT_EQ(Grid->BufferWidth(), 200 + 224);
  // Spacings below 1 are raised to 1. INT_MIN is included because negating it would overflow an
  // int.
  for (int Spacing : {0, -1, INT_MIN}) {
    Grid->SetGridWidth(Spacing);
    Grid->SetGridHeight(Spacing);
    EXPECT_EQ(Grid->GridWidth(), 1);
    EXPECT_EQ(Grid->GridHeight(), 1);
  }
  TKxGridMarkerLine* M = Grid->MarkerLines()->Add();
  // An invalid position is dropped, not clamped: the marker stays at 50 where clamping would have
  // made it 100.
  M->SetPosition(150);
  EXPECT_EQ(M->Position(), 50) << "a position above 100 is ignored";
  M->SetPosition(100);
  EXPECT_EQ(M->Position(), 100);
}

// Each channel is C1 + (C2 - C1) * Percent / 100, cut towards zero. Blue to red at 25 gives red
// 255 * 25 / 100 = 63 and blue 255 - 63 = 192. Beyond the range, 200 * 150 / 100 = 300 keeps only
// its low byte, 300 - 256 = 44.
TEST_F(GridTest, GradientColorRunsChannelByChannel) {
  struct Case {
    TColor C1, C2;
    int Percent;
    COLORREF Want;
  } Cases[] = {
      {clBlack, clWhite, 50, RGB(127, 127, 127)}, {clBlue, clRed, 0, RGB(0, 0, 255)},
      {clBlue, clRed, 100, RGB(255, 0, 0)},       {clBlue, clRed, 25, RGB(63, 0, 192)},
      {RGB(10, 20, 30), RGB(110, 20, 0), 10, RGB(20, 20, 27)},
      // Outside 0..100 each channel keeps its low byte.
      {clBlack, RGB(200, 0, 0), 150, RGB(44, 0, 0)},  {RGB(100, 0, 0), clBlack, -100, RGB(200, 0, 0)},
  };
  for (const Case& C : Cases)
    EXPECT_EQ(Rgb(TKxGridValue::GetGradientColor(C.C1, C.C2, C.Percent)), C.Want) << C.Percent;
}

// ---- The empty grid --------------------------------------------------------------

TEST_F(GridTest, GridLinesSitEveryCellFromTheBorders) {
  struct Case {
    int GridHeight, GridWidth, Top, Bottom;
  } Cases[] = {{15, 15, 5, 5}, {10, 25, 0, 0}, {7, 3, 12, 20}, {200, 300, 5, 5}};
  for (const Case& C : Cases) {
    SCOPED_TRACE(testing::Message() << C.GridHeight << "x" << C.GridWidth << " bevels " << C.Top << "," << C.Bottom);
    TKxGrid* Grid = NewGrid();
    Grid->SetGridHeight(C.GridHeight);
    Grid->SetGridWidth(C.GridWidth);
    Grid->SetTopBevelHeight(C.Top);
    Grid->SetBottomBevelHeight(C.Bottom);
    std::set<int> Rows;
    // The bottom border is a line of its own and need not fall on the cell raster. With cells of 7
    // and bevels of 12 and 20 the raster gives 12, 19 and so on to 75, and the border adds row 80.
    // With a bottom bevel of 0 the border would be row 100, outside the grid.
    if (C.Bottom > 0) Rows.insert(100 - C.Bottom);
    // The count includes the line at the far end of the raster, so the check against 100 is
    // needed: with cells of 10 and no bevels, step 10 would give row 100.
    for (int I = 0; I <= (100 - C.Top - C.Bottom) / C.GridHeight; ++I)
      if (C.Top + I * C.GridHeight < 100) Rows.insert(C.Top + I * C.GridHeight);
    std::set<int> Columns;
    for (int X = 0; X < 200; X += C.GridWidth) Columns.insert(X);
    // A column and a row between the lines.
    const int FreeX = C.GridWidth > 1 ? 1 : -1, FreeY = C.Top + 1;
    if (FreeX > 0) {
      EXPECT_EQ(RowsOf(Grid, FreeX, kGreenRgb), Rows);
    }
    EXPECT_EQ(ColumnsOf(Grid, FreeY, kGreenRgb), Columns);
    // Vertical lines run from border to border only.
    EXPECT_EQ(RowsOf(Grid, 0, kGreenRgb).size(), static_cast<std::size_t>(std::min(100 - C.Bottom + 1, 100) - C.Top));
    // Frees the grid before the next case puts its own at the same place on the form.
    Grid->Free();
  }
}

TEST_F(GridTest, TheScaleShowsItsLabelsLeftOfItsLine) {
  struct Case {
    int Bottom, Top;
    std::string Label;
    bool Middle;
    std::string MiddleText;
  } Cases[] = {{0, 100, "%", false, ""}, {0, 100, "%", true, "50 %"}, {20, 100, "%", true, "60 %"},
               {-40, 2048, "MB", true, "1004 MB"}};
  // The middle label is the mean of the two limits, for example (-40 + 2048) / 2 = 1004.
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.MiddleText);
    TKxGrid* Grid = NewGrid(true);
    Grid->SetScaleColor(clYellow);
    Grid->SetScaleLabel(C.Label);
    Grid->SetBottomScaleValue(C.Bottom);
    Grid->SetTopScaleValue(C.Top);
    Grid->SetEnableMiddleValue(C.Middle);
    // The same labels drawn alone with the default font.
    auto* Expected = new TBitmap(200, 100);
    TCanvas* E = Expected->Canvas();
    E->Brush()->SetColor(clBlack);
    E->FillRect(Rect(0, 0, 200, 100));
    E->Font()->SetColor(clYellow);
    const std::string TopText = std::to_string(C.Top) + " " + C.Label;
    // The scale's width comes from the top label alone, plus 5 pixels. The bottom and middle
    // labels have no part in it.
    const int ScaleWidth = E->TextWidth(TopText) + 5;
    EXPECT_EQ(Grid->GetScaleWidth(), ScaleWidth);
    E->TextOut(2, 5, TopText);
    E->TextOut(2, 85, std::to_string(C.Bottom) + " " + C.Label);
    if (C.Middle) E->TextOut(2, 45, C.MiddleText);
    int Lit = 0;
    for (int Y = 0; Y < 100; ++Y)
      for (int X = 0; X < ScaleWidth; ++X) {
        const COLORREF Want = Rgb(E->Pixels(X, Y));
        // Compares only the pixels in the full text colour. Background and any blended edge pixels
        // of the expected picture are left out, so extra lit pixels in the grid would not be
        // noticed here.
        if (Want != Rgb(clYellow)) continue;
        ++Lit;
        ASSERT_EQ(PixelOf(Grid, X, Y), Want) << X << "," << Y;
      }
    // Makes sure the loop compared something; with no text drawn in the expected picture it would
    // pass without a single check.
    EXPECT_GT(Lit, 30);
    // The scale line, and no grid line left of it.
    EXPECT_EQ(RowsOf(Grid, ScaleWidth, kGreenRgb).size(), 91u);
    // Row 20 is a grid line, 5 + 15, so green would show up left of the scale line if the grid
    // were drawn there.
    EXPECT_TRUE(ColumnsOf(Grid, 20, kGreenRgb, 0, ScaleWidth).empty());
    Expected->Free();
    Grid->Free();
  }
  TKxGrid* Plain = NewGrid(false);
  EXPECT_EQ(Plain->GetScaleWidth(), 0);
}

// ---- Graphs ------------------------------------------------------------------------

TEST_F(GridTest, AFlatValueIsALineAtItsRow) {
  struct Case {
    // Row is 94 - Stored * 88 / 100. For 33 that is 94 - 29 = 65, and 250 is stored as 100 and
    // lands on row 6. The value 1 stays 1 but shares row 94 with 0.
    int Value, Row, Stored;
  } Cases[] = {{0, 94, 0}, {50, 50, 50}, {100, 6, 100}, {250, 6, 100}, {33, 65, 33}, {1, 94, 1}, {99, 7, 99}};
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Value);
    TKxGrid* Grid = NewGrid();
    TKxGridValue* G = AddGraph(Grid, C.Value);
    // Thirty ticks of one pixel are enough to fill the columns checked below, which begin at 170.
    Tick(Grid, 30);
    EXPECT_EQ(G->DynamicValue(), C.Stored);
    // LastY holds a pixel row, not a value; it is where the next segment will start.
    EXPECT_EQ(G->LastY(), C.Row);
    const COLORREF Want = LineColor(Grid, G, C.Row);
    // The newest 28 columns show the line at its row and nowhere else.
    for (int X = 170; X < 199; ++X) {
      EXPECT_EQ(PixelOf(Grid, X, C.Row), Want) << X;
      EXPECT_NE(PixelOf(Grid, X, C.Row - 1), Want) << X;
      EXPECT_NE(PixelOf(Grid, X, C.Row + 1), Want) << X;
    }
    // The newest segment runs from column 198 to 199 with its end point left out. A level segment
    // therefore stops at 198, while a steep one also has points in column 199.
    EXPECT_NE(PixelOf(Grid, 199, C.Row), Want) << "the last column is never drawn";
    Grid->Free();
  }
}

TEST_F(GridTest, ASlopedSegmentTakesTheColourOfEachRow) {
  TKxGrid* Grid = NewGrid();
  TKxGridValue* G = AddGraph(Grid, 0, clBlue, clYellow);
  // Lets the line settle on row 94 first, so that the jump to 100 is one segment over the whole
  // plot height.
  Tick(Grid, 5);
  G->SetDynamicValue(100);
  Tick(Grid, 1);
  // From (198, 94) up to (199, 6), the end left out: each row once.
  std::set<int> Rows;
  // The segment is one column wide and 88 rows high, so its points are spread over both columns
  // and the rows found in each are gathered in one set.
  for (int X : {198, 199})
    for (int Y = 6; Y <= 94; ++Y)
      if (PixelOf(Grid, X, Y) == LineColor(Grid, G, Y)) Rows.insert(Y);
  std::set<int> Want;
  for (int Y = 7; Y <= 94; ++Y) Want.insert(Y);
  EXPECT_EQ(Rows, Want);
  EXPECT_EQ(PixelOf(Grid, 198, 94), Rgb(clBlue)) << "the bottom of the plot is the bottom colour";
  // Guards the comparison above: if the gradient gave the bottom colour throughout, the match by
  // row would prove nothing.
  EXPECT_NE(LineColor(Grid, G, 7), Rgb(clBlue));
}

TEST_F(GridTest, ThickLinesCoverTheirWidthAroundEachPoint) {
  TKxGrid* Grid = NewGrid();
  TKxGridValue* G = AddGraph(Grid, 20);
  G->SetLineThickness(4);
  Tick(Grid, 3);
  G->SetDynamicValue(60);
  Tick(Grid, 1);
  // A point (X, Y) covers columns X..X+3 of rows Y-2..Y+2.
  const int Y = ValueRow(Grid, 60) + 1;  // the last point before the end
  for (int Row = Y - 2; Row <= Y + 2; ++Row)
    EXPECT_EQ(PixelOf(Grid, 199, Row), LineColor(Grid, G, Y)) << Row;
}

// A new graph has LastY 0, a row above the plot, so its first segment comes down from there
// whatever the value is. Its upper part lies in column 198 and its lower part in 199.
TEST_F(GridTest, TheFirstSegmentStartsAtTheTop) {
  TKxGrid* Grid = NewGrid();
  TKxGridValue* G = AddGraph(Grid, 0);
  Tick(Grid, 1);
  // From LastY 0 (clipped above the plot) down to row 94.
  EXPECT_EQ(PixelOf(Grid, 199, 93), LineColor(Grid, G, 93));
  EXPECT_EQ(PixelOf(Grid, 198, 7), LineColor(Grid, G, 7));
  EXPECT_EQ(PixelOf(Grid, 198, 5), kGreenRgb) << "the border above the plot stays";
}

TEST_F(GridTest, MarkerLinesCrossThePlotAtTheirPosition) {
  struct Case {
    int Position, Row;
  } Cases[] = {{100, 6}, {0, 94}, {50, 50}, {25, 72}};
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Position);
    TKxGrid* Grid = NewGrid();
    TKxGridMarkerLine* M = Grid->MarkerLines()->Add();
    M->SetColor(clFuchsia);
    M->SetPosition(static_cast<std::uint8_t>(C.Position));
    Tick(Grid, 1);
    std::set<int> Columns;
    // Column 0 is left out because the scale is hidden and has width 0; the vertical grid line
    // stands there, one pixel wide.
    for (int X = 1; X < 200; ++X) Columns.insert(X);
    EXPECT_EQ(ColumnsOf(Grid, C.Row, Rgb(clFuchsia)), Columns) << "from the scale line plus the grid pen";
    EXPECT_EQ(RowsOf(Grid, 100, Rgb(clFuchsia)), std::set<int>{C.Row});
    Grid->Free();
  }
}

TEST_F(GridTest, BarsComeEveryBarThicknessTicks) {
  TKxGrid* Grid = NewGrid();
  TKxGridValue* G = AddGraph(Grid, 50, clAqua, clAqua);
  G->SetBarShowLine(true);
  std::vector<int> Counters;
  for (int I = 0; I < 12; ++I) {
    Tick(Grid, 1);
    Counters.push_back(G->BarCounter());
  }
  // The counter starts at 1 and rises by one per tick. The tick that finds it at BarThickness,
  // here 4, draws the bar and sets it back to 1, so ticks 4, 8 and 12 draw.
  EXPECT_EQ(Counters, (std::vector<int>{2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4, 1}));
  // Bars three pixels wide with a gap of one, the newest at 195..197
  // moved left by the ticks since.
  const std::set<int> Columns = ColumnsOf(Grid, 80, Rgb(clAqua), 150, 200);
  EXPECT_EQ(Columns, (std::set<int>{187, 188, 189, 191, 192, 193, 195, 196, 197}));
  // A bar for 50 % covers the 44 rows below the value's row, every other
  // one drawn (stripes of LineThickness 1).
  std::set<int> Rows;
  for (int Y = 94; Y > ValueRow(Grid, 50); Y -= 2) Rows.insert(Y);
  EXPECT_EQ(Rows.size(), 22u);
  EXPECT_EQ(RowsOf(Grid, 196, Rgb(clAqua)), Rows);
}

TEST_F(GridTest, BarStripesAlternateInGroupsOfTheLineThickness) {
  struct Case {
    int Thickness, Value;
    // Stripes are counted from row 94 upwards, drawn and skipped in turn, and cut off at the top
    // of the bar. For thickness 3 and 10 %, 94 to 92 are drawn, 91 to 89 skipped, and only 88 and
    // 87 remain of the next group.
    std::set<int> Rows;
  } Cases[] = {
      // 10 % covers rows 94..87, 5 % rows 94..91.
      {2, 10, {94, 93, 90, 89}},
      {3, 10, {94, 93, 92, 88, 87}},
      {8, 10, {94, 93, 92, 91, 90, 89, 88, 87}},
      {1, 5, {94, 92}},
      {0, 5, {94, 92}},  // 0 counts as 1
      {1, 0, {}},        // no rows for 0 %
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(testing::Message() << "thickness " << C.Thickness << " value " << C.Value);
    TKxGrid* Grid = NewGrid();
    TKxGridValue* G = AddGraph(Grid, C.Value, clAqua, clAqua);
    G->SetBarShowLine(true);
    G->SetLineThickness(static_cast<std::uint16_t>(C.Thickness));
    // With BarThickness 4 the first bar appears at the fourth tick; fewer ticks would leave column
    // 196 without one.
    Tick(Grid, 4);
    EXPECT_EQ(RowsOf(Grid, 196, Rgb(clAqua)), C.Rows);
    Grid->Free();
  }
}

TEST_F(GridTest, BarCountersNeverRunAway) {
  TKxGrid* Grid = NewGrid();
  TKxGridValue* G = AddGraph(Grid, 50, clAqua, clAqua);
  G->SetBarShowLine(true);
  G->SetBarThickness(0);
  Tick(Grid, 500);
  EXPECT_EQ(G->BarCounter(), 1) << "without a period the counter rests";
  EXPECT_TRUE(ColumnsOf(Grid, 80, Rgb(clAqua)).empty()) << "and no bar is drawn";
  // A period shortened below the count draws at the next tick.
  G->SetBarThickness(10);
  Tick(Grid, 7);
  ASSERT_EQ(G->BarCounter(), 8);
  // The counter, at 8, is now past the new period of 3. The next tick must treat that as due; a
  // test for equality alone would let the counter climb on without drawing.
  G->SetBarThickness(3);
  Tick(Grid, 1);
  EXPECT_EQ(G->BarCounter(), 1);
  // A bar is BarThickness - 1 pixels wide and ends at column 197, so a period of 3 gives two
  // columns.
  EXPECT_EQ(ColumnsOf(Grid, 80, Rgb(clAqua)), (std::set<int>{196, 197}));
}

// ---- Unsound input -----------------------------------------------------------------

TEST_F(GridTest, HugeValuesAreClampedBeforeDrawing) {
  TKxGrid* Grid = NewGrid();
  TKxGridValue* G = AddGraph(Grid, INT_MIN);
  TKxGridValue* Bars = AddGraph(Grid, INT_MIN);
  Bars->SetBarShowLine(true);
  Tick(Grid, 20);
  EXPECT_EQ(G->LastY(), 94 + 88) << "a hundred percent below the plot at most";
  G->SetDynamicValue(INT_MAX);
  Bars->SetDynamicValue(INT_MAX);
  Tick(Grid, 20);
  EXPECT_EQ(G->DynamicValue(), 100);
  EXPECT_EQ(G->LastY(), 6);
  EXPECT_EQ(PixelOf(Grid, 180, 6), LineColor(Grid, G, 6));
}

// There are no expectations: a case passes when all its drawing ends without a crash or an endless
// loop. The plot height reaches 0 for a height of 12 (12 - 5 - 5 - 2) and goes below 0 for 11, and
// it is a divisor in formulas such as LineColor.
TEST_F(GridTest, DegenerateSizesAndSpacingsDrawAndEnd) {
  struct Case {
    int Width, Height, GridHeight, GridWidth, Top, Bottom, Thickness;
  } Cases[] = {
      {200, 12, 15, 15, 5, 5, 1},   // plot height 0
      {200, 11, 15, 15, 5, 5, 1},   // plot height below 0
      {200, 100, 0, 0, 5, 5, 1},    // spacings clamped to 1
      {200, 100, 15, 15, -50, -50, 1},
      {200, 100, 15, 15, 60, 60, 1},
      {1, 1, 15, 15, 5, 5, 1},
      {0, 0, 15, 15, 5, 5, 1},
      {200, 100, 15, 15, 5, 5, 0},  // grid pen 0
      {200, 6, 1, 1, 0, 5, 1},      // the bottom border where the bars' height ends
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(testing::Message() << C.Width << "x" << C.Height << " cells " << C.GridHeight << "x" << C.GridWidth
                                    << " bevels " << C.Top << "," << C.Bottom);
    TKxGrid* Grid = NewGrid(true, C.Width, C.Height);
    Grid->SetGridHeight(C.GridHeight);
    Grid->SetGridWidth(C.GridWidth);
    Grid->SetTopBevelHeight(C.Top);
    Grid->SetBottomBevelHeight(C.Bottom);
    Grid->SetGridThickness(C.Thickness);
    AddGraph(Grid, 70)->SetLineThickness(0);
    TKxGridValue* Bars = AddGraph(Grid, 70);
    Bars->SetBarShowLine(true);
    Bars->SetLineThickness(0);
    Grid->MarkerLines()->Add();
    // Ten ticks pass the bar period of 4 twice, so the bar code runs as well as the line code.
    Tick(Grid, 10);
    vcltest::Pump();
    Grid->Free();
  }
}

TEST_F(GridTest, LineThicknessZeroDrawsLikeOne) {
  auto Picture = [this](int Thickness) {
    TKxGrid* Grid = NewGrid();
    TKxGridValue* G = AddGraph(Grid, 10);
    G->SetLineThickness(static_cast<std::uint16_t>(Thickness));
    // The values give rising, falling and level segments. Six values of three ticks make 18
    // columns of history, which fit in the 30 columns compared below.
    for (int Value : {10, 80, 30, 30, 90, 0}) {
      G->SetDynamicValue(Value);
      Tick(Grid, 3);
    }
    std::vector<COLORREF> Pixels;
    for (int Y = 0; Y < 100; ++Y)
      for (int X = 170; X < 200; ++X) Pixels.push_back(PixelOf(Grid, X, Y));
    Grid->Free();
    return Pixels;
  };
  EXPECT_EQ(Picture(0), Picture(1));
}

TEST_F(GridTest, AWiderGridKeepsTheNewLinesOutOfTheHistory) {
  TKxGrid* Grid = NewGrid();
  Grid->SetGridWidth(100);
  Grid->SetGridHeight(15);
  AddGraph(Grid, 50, clYellow, clYellow);
  // The 60 ticks fill more than the 58 columns checked. Value 50 falls on row 50, which is also a
  // grid line, 5 + 3 * 15, so grid lines drawn too far to the left would overwrite the yellow
  // history.
  Tick(Grid, 60);
  // Row 50 is a grid line row; the history drawn over it must stay.
  for (int X = 199 - 58; X < 199; ++X) EXPECT_EQ(PixelOf(Grid, X, 50), Rgb(clYellow)) << X;
  // And the vertical lines arrive every hundred pixels.
  EXPECT_EQ(ColumnsOf(Grid, 30, kGreenRgb).size(), 2u);
}

// ---- Repaint rules ----------------------------------------------------------------------

TEST_F(GridTest, ChangesClearTheHistoryButValuesDoNot) {
  TKxGrid* Grid = NewGrid();
  TKxGridValue* G = AddGraph(Grid, 30, clYellow, clYellow);
  const int Row = ValueRow(Grid, 30);
  auto HistoryShown = [&] { return PixelOf(Grid, 180, Row) == Rgb(clYellow); };
  // The cases run in order on one grid and build on each other: the "same" cases need
  // LineThickness and MoveDelta still at 1, and the marker colour case needs the marker added just
  // before it. BackGroundColor and GridHeight clear the history even though they are set to the
  // values they already have.
  struct Case {
    const char* Name;
    std::function<void()> Change;
    bool Clears;
  } Cases[] = {
      {"DynamicValue", [&] { G->SetDynamicValue(31); }, false},
      {"ValueName", [&] { G->SetValueName("cpu"); }, false},
      {"same LineThickness", [&] { G->SetLineThickness(1); }, false},
      {"same MoveDelta", [&] { Grid->SetMoveDelta(1); }, false},
      {"LineThickness", [&] { G->SetLineThickness(2); }, true},
      {"BackGroundColor", [&] { Grid->SetBackGroundColor(clBlack); }, true},
      {"GridHeight", [&] { Grid->SetGridHeight(15); }, true},
      {"MoveDelta", [&] { Grid->SetMoveDelta(2); }, true},
      {"a new graph", [&] { Grid->Graphs()->Add()->SetDynamicValue(90); }, true},
      {"a marker line", [&] { Grid->MarkerLines()->Add(); }, true},
      {"a marker line's colour", [&] { Grid->MarkerLines()->Items(0)->SetColor(clLime); }, true},
      {"resize", [&] { Grid->SetBounds(0, 0, 201, 100); }, true},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    // Puts the value back after the DynamicValue case and refills the history. With 25 ticks of at
    // least one pixel the line reaches back past column 180, the one that HistoryShown reads.
    G->SetDynamicValue(30);
    Tick(Grid, 25);
    ASSERT_TRUE(HistoryShown());
    C.Change();
    EXPECT_EQ(HistoryShown(), !C.Clears);
  }
}

TEST_F(GridTest, AnUpdateClearsTheHistoryOnceAtItsEnd) {
  TKxGrid* Grid = NewGrid();
  TKxGridValue* G = AddGraph(Grid, 30, clYellow, clYellow);
  const int Row = ValueRow(Grid, 30);
  Tick(Grid, 25);
  // Updates nest: each BeginUpdate raises the lock by one, and only the EndUpdate that brings it
  // back to 0 clears the history for the changes made in between.
  Grid->Graphs()->BeginUpdate();
  Grid->Graphs()->BeginUpdate();
  G->SetBarThickness(7);
  Grid->Graphs()->Add();
  EXPECT_EQ(Grid->Graphs()->UpdateLock(), 2);
  Grid->Graphs()->EndUpdate();
  EXPECT_EQ(PixelOf(Grid, 180, Row), Rgb(clYellow)) << "kept while an update runs";
  Grid->Graphs()->EndUpdate();
  EXPECT_EQ(Grid->Graphs()->UpdateLock(), 0);
  EXPECT_NE(PixelOf(Grid, 180, Row), Rgb(clYellow)) << "cleared when it ends";
  Grid->Graphs()->EndUpdate();
  EXPECT_EQ(Grid->Graphs()->UpdateLock(), 0) << "an unmatched end does not go below zero";
}

TEST_F(GridTest, DesignTimeTicksDrawNothing) {
  TKxGrid* Grid = NewGrid();
  TKxGridValue* G = AddGraph(Grid, 30, clYellow, clYellow);
  Grid->SetDesigning(true);
  Tick(Grid, 25);
  // LastY is still at its starting 0, so a tick at design time does not even advance the graph's
  // state, besides drawing nothing.
  EXPECT_EQ(G->LastY(), 0);
  EXPECT_TRUE(ColumnsOf(Grid, ValueRow(Grid, 30), Rgb(clYellow)).empty());
  Grid->SetDesigning(false);
}

// ---- Form files and resources -------------------------------------------------------------

TEST_F(GridTest, PublishesItsPropertiesAndSurvivesAFormFile) {
  EXPECT_EQ(GetClass("TKxGrid"), TKxGrid::StaticClass());
  EXPECT_EQ(GetClass("TKxGridValue"), TKxGridValue::StaticClass());
  EXPECT_EQ(GetClass("TKxGridMarkerLine"), TKxGridMarkerLine::StaticClass());
  auto* Grid = new TKxGrid(Form);
  // The comparison covers order as well as names. TypeScale stands before the label and the
  // limits, which matters when a form is read: setting TS_Percent resets those three, so they have
  // to follow it.
  EXPECT_EQ(PublishedNames(Grid),
            (std::vector<std::string>{"Name", "Tag", "Left", "Top", "Width", "Height", "Align", "Cursor", "Hint",
                                      "Version", "MoveDelta", "BackGroundColor", "GridLinesColor", "ScaleColor",
                                      "TypeScale", "ScaleLabel", "BottomScaleValue", "TopScaleValue", "GridHeight",
                                      "GridWidth", "TopBevelHeight", "BottomBevelHeight", "GridThickness",
                                      "ShowScale", "EnableMiddleValue", "Graphs", "MarkerLines"}));
  TKxGridValue* G = Grid->Graphs()->Add();
  EXPECT_EQ(PublishedNames(G),
            (std::vector<std::string>{"ValueName", "DynamicValue", "BottomShowLineColor", "TopShowLineColor",
                                      "LineThickness", "BarThickness", "BarShowLine"}));
  Form->SetName("Holder");
  Grid->SetName("Load");
  Grid->SetParent(Form);
  Grid->SetMoveDelta(3);
  Grid->SetTopScaleValue(4096);
  // Setting this label also turns the scale numeric, which is why the text below holds TS_Numeric
  // although the type is not set here.
  Grid->SetScaleLabel("MB");
  Grid->SetGridWidth(20);
  Grid->SetEnableMiddleValue(true);
  G->SetValueName("Memory");
  G->SetTopShowLineColor(clYellow);
  G->SetBarShowLine(true);
  G->SetBarThickness(6);
  G->SetDynamicValue(40);
  AddGraph(Grid, 0)->SetValueName("Swap");
  TKxGridMarkerLine* M = Grid->MarkerLines()->Add();
  M->SetPosition(80);
  M->SetStyle(psDot);
  M->SetThickness(2);
  const std::string Text = WriteComponentToString(Form);
  for (const char* Line : {"MoveDelta = 3", "TypeScale = TS_Numeric", "ScaleLabel = 'MB'", "TopScaleValue = 4096",
                           "BottomScaleValue = 0", "GridHeight = 15", "ShowScale = True", "Graphs = <",
                           "ValueName = 'Memory'", "LineThickness = 1", "Style = psDot"})
    EXPECT_NE(Text.find(Line), std::string::npos) << Line << "\n" << Text;
  // Both graphs keep the default bottom colour, so it is left out of the text. Other properties,
  // such as GridHeight and LineThickness, are written even when they still hold their starting
  // values.
  EXPECT_EQ(Text.find("BottomShowLineColor"), std::string::npos) << "the colours have defaults\n" << Text;

  TCustomForm* Copy = TCustomForm::Create<TForm>(nullptr);
  Copy->SetName("Other");
  ReadComponentFromString(Text, Copy);
  auto* Read = dynamic_cast<TKxGrid*>(Copy->FindComponent("Load"));
  ASSERT_NE(Read, nullptr) << Text;
  EXPECT_EQ(Read->MoveDelta(), 3);
  EXPECT_EQ(Read->TypeScale(), TS_Numeric);
  EXPECT_EQ(Read->ScaleLabel(), "MB");
  EXPECT_EQ(Read->TopScaleValue(), 4096);
  EXPECT_EQ(Read->GridWidth(), 20);
  // ExtraWidth is not a published property. It is right after reading only because the setters for
  // MoveDelta and GridWidth work it out again.
  EXPECT_EQ(Read->ExtraWidth(), 3 + 20 + 40);
  EXPECT_TRUE(Read->EnableMiddleValue());
  ASSERT_EQ(Read->Graphs()->Count(), 2);
  TKxGridValue* R = Read->Graphs()->Items(0);
  EXPECT_EQ(R->ValueName(), "Memory");
  EXPECT_EQ(R->TopShowLineColor(), clYellow);
  EXPECT_EQ(R->BottomShowLineColor(), clBlue);
  EXPECT_TRUE(R->BarShowLine());
  EXPECT_EQ(R->BarThickness(), 6);
  EXPECT_EQ(R->DynamicValue(), 40);
  EXPECT_EQ(R->GetOwnerGrid(), Read);
  EXPECT_EQ(Read->Graphs()->Items(1)->ValueName(), "Swap");
  ASSERT_EQ(Read->MarkerLines()->Count(), 1);
  EXPECT_EQ(Read->MarkerLines()->Items(0)->Position(), 80);
  EXPECT_EQ(Read->MarkerLines()->Items(0)->Style(), psDot);
  EXPECT_EQ(Read->MarkerLines()->Items(0)->Thickness(), 2);
  // The read grid draws.
  Read->RepaintGrid();
  // The copy was created without an owner, so it has to be freed here.
  Copy->Free();
}

TEST_F(GridTest, TheGraphsPropertyCopiesACollection) {
  TKxGrid* Source = NewGrid();
  AddGraph(Source, 10)->SetValueName("a");
  AddGraph(Source, 20)->SetValueName("b");
  auto* Target = Place<TKxGrid>(0, 100, 200, 100);
  Target->SetGraphs(Source->Graphs());
  ASSERT_EQ(Target->Graphs()->Count(), 2);
  EXPECT_EQ(Target->Graphs()->Items(1)->ValueName(), "b");
  EXPECT_EQ(Target->Graphs()->Items(1)->DynamicValue(), 20);
  // The copied items belong to the target grid, not to the one they came from.
  EXPECT_EQ(Target->Graphs()->Items(1)->GetOwnerGrid(), Target);
}

TEST_F(GridTest, TenThousandTicksLeaveNoGdiObjects) {
  TKxGrid* Grid = NewGrid(true, 120, 60);
  TKxGridValue* Line = AddGraph(Grid, 0);
  TKxGridValue* Bars = AddGraph(Grid, 0);
  Bars->SetBarShowLine(true);
  Grid->MarkerLines()->Add()->SetStyle(psDash);
  // Draws and paints once before counting, so that objects the grid creates on first use and then
  // keeps are part of the starting count.
  Tick(Grid, 1);
  vcltest::Pump();
  const auto Before = LiveGdiObjects();
  for (int I = 0; I < 10000; ++I) {
    // Runs from -10 to 109, past both ends of the scale, so the clamped paths are exercised too.
    // The bars stay within 0 to 99.
    Line->SetDynamicValue((I * 37) % 120 - 10);
    Bars->SetDynamicValue((I * 13) % 100);
    Grid->RepaintGrid();
    // Pumps now and then so that painting to the form is covered as well as drawing into the grid,
    // without the cost of doing it at each tick.
    if (I % 500 == 0) vcltest::Pump();
  }
  vcltest::Pump();
  EXPECT_EQ(LiveGdiObjects(), Before);
}

}  // namespace
