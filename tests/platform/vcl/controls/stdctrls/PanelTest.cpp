// The panel: the client area inside border and bevels, bevel pixels,
// the caption, the single border, published properties.
#include "StdCtrlsTestSupport.h"

#include "vcl/ExtCtrls.h"
#include "vcl/controls/ThemeServices.h"
#include "vcl/classes/Filer.h"

using namespace stdtest;
using vcltest::Pump;

namespace {

// Panels made by NewPanel are owned by Form as well as parented to it, so one that a test does not
// free goes with the form. Right and bottom edges are exclusive: a panel at 10 with width 60 has
// its last column at 69, which is where the pixel checks below get their numbers.
class PanelTest : public ControlTest {
protected:
  TPanel* NewPanel(int Left, int Top, int Width, int Height) {
    auto* P = new TPanel(Form);
    P->SetParent(Form);
    P->SetBounds(Left, Top, Width, Height);
    return P;
  }
  // Resolves both sides first, because a system colour such as clBtnFace is an index and would not
  // equal the RGB value of a painted pixel.
  static bool Same(TColor A, TColor B) { return ColorToRGB(A) == ColorToRGB(B); }
};

TEST_F(PanelTest, Defaults) {
  // Made without NewPanel, whose SetBounds would hide the default size.
  auto* P = new TPanel(Form);
  EXPECT_EQ(P->Width(), 185);
  EXPECT_EQ(P->Height(), 41);
  EXPECT_EQ(P->BevelOuter(), bvRaised);
  EXPECT_EQ(P->BevelInner(), bvNone);
  EXPECT_EQ(P->BevelWidth(), 1);
  EXPECT_EQ(P->BorderStyle(), bsNone);
  EXPECT_EQ(P->Alignment(), taCenter);
  EXPECT_EQ(P->Color(), clBtnFace);
  EXPECT_FALSE(P->ParentColor());
  EXPECT_TRUE(P->FullRepaint());
  EXPECT_TRUE(P->ControlStyle().Contains(csAcceptsControls));
  EXPECT_TRUE(P->ControlStyle().Contains(csOpaque));
}

// Inset is BorderWidth plus BevelWidth for each bevel that is not bvNone. With a raised and a
// lowered bevel of 2 and a border of 3 that is 3 + 2 + 2 = 7, leaving a child 106 wide. bvSpace
// draws no edge but takes up room like the others, hence 3 + 3 = 6 in the fourth case.
TEST_F(PanelTest, ClientAreaLiesInsideBorderAndBevels) {
  struct Case {
    TBevelCut Outer, Inner;
    int BevelWidth, BorderWidth, Inset;
  } Cases[] = {{bvRaised, bvNone, 1, 0, 1},  {bvNone, bvNone, 1, 0, 0},    {bvRaised, bvLowered, 2, 3, 7},
               {bvLowered, bvSpace, 3, 0, 6}, {bvNone, bvRaised, 4, 1, 5}, {bvSpace, bvNone, 1, 5, 6}};
  for (const Case& C : Cases) {
    SCOPED_TRACE(testing::Message() << C.Outer << " " << C.Inner << " " << C.BevelWidth << " " << C.BorderWidth);
    TPanel* P = NewPanel(10, 10, 120, 80);
    P->SetBevelOuter(C.Outer);
    P->SetBevelInner(C.Inner);
    P->SetBevelWidth(C.BevelWidth);
    P->SetBorderWidth(C.BorderWidth);
    auto* Child = new vcltest::TSolidWindow(Form);
    Child->SetParent(P);
    // An alClient child fills the area left for children, so its bounds reveal the inset.
    Child->SetAlign(alClient);
    EXPECT_EQ(Child->Left(), C.Inset);
    EXPECT_EQ(Child->Top(), C.Inset);
    EXPECT_EQ(Child->Width(), 120 - 2 * C.Inset);
    EXPECT_EQ(Child->Height(), 80 - 2 * C.Inset);
    // Changing a bevel realigns the children at once.
    P->SetBevelWidth(C.BevelWidth + 1);
    // One more pixel of bevel width moves the child by one for each bevel present: from 7 to 9
    // with two bevels, not at all with none.
    const int Bevels = (C.Outer != bvNone) + (C.Inner != bvNone);
    EXPECT_EQ(Child->Left(), C.Inset + Bevels);
    P->Free();
  }
}

// The panel covers 10 to 69 across and 10 to 49 down. From the outside in come one pixel of outer
// bevel, two of border (11 and 12), one of inner bevel (13), and the face from 14. Counted from
// the far edges, the inner bevel lies at 69 - 3 = 66 and 49 - 3 = 46.
TEST_F(PanelTest, RaisedAndLoweredBevelPixels) {
  Form->SetColor(clWhite);
  TPanel* P = NewPanel(10, 10, 60, 40);
  P->SetBevelInner(bvLowered);
  P->SetBorderWidth(2);
  ShowForm();
  // Outer raised: highlight along the top and left, shadow along the
  // bottom and right, the top-right and bottom-left corners in shadow.
  EXPECT_TRUE(Same(PixelAt(10, 10), clBtnHighlight));
  EXPECT_TRUE(Same(PixelAt(40, 10), clBtnHighlight));
  EXPECT_TRUE(Same(PixelAt(10, 30), clBtnHighlight));
  EXPECT_TRUE(Same(PixelAt(69, 10), clBtnShadow));
  EXPECT_TRUE(Same(PixelAt(10, 49), clBtnShadow));
  EXPECT_TRUE(Same(PixelAt(69, 30), clBtnShadow));
  EXPECT_TRUE(Same(PixelAt(40, 49), clBtnShadow));
  // The border width in the panel's colour, then the lowered inner bevel.
  EXPECT_TRUE(Same(PixelAt(11, 11), clBtnFace));
  EXPECT_TRUE(Same(PixelAt(12, 30), clBtnFace));
  EXPECT_TRUE(Same(PixelAt(13, 13), clBtnShadow));
  EXPECT_TRUE(Same(PixelAt(40, 13), clBtnShadow));
  EXPECT_TRUE(Same(PixelAt(66, 30), clBtnHighlight));
  EXPECT_TRUE(Same(PixelAt(40, 46), clBtnHighlight));
  EXPECT_TRUE(Same(PixelAt(14, 14), clBtnFace));
  // The first column past the panel still has the form's white.
  EXPECT_EQ(PixelAt(70, 30), clWhite);
}

TEST_F(PanelTest, ParentBackgroundShowsThroughOnlyWithThemes) {
  // The theme switch outlives this test, so its state is kept here and put back before the results
  // are checked.
  const bool WereEnabled = ThemeServices()->ThemesEnabled();
  ThemeServices()->SetThemesEnabled(false);
  Form->SetColor(clWhite);
  TPanel* P = NewPanel(10, 10, 60, 40);
  P->SetParentBackground(true);
  ShowForm();
  // This pixel is the middle of the panel, well away from the bevels, so it tells what filled the
  // background. ParentBackground is already on here but must have no effect yet.
  const TColor Classic = PixelAt(40, 30);
  ThemeServices()->SetThemesEnabled(true);
  P->Invalidate();
  Pump();
  const TColor Themed = PixelAt(40, 30);
  const TColor Edge = PixelAt(10, 10);
  P->SetParentBackground(false);
  // There is no Invalidate before this Pump, unlike after the theme switch: changing
  // ParentBackground has to bring about the repaint by itself.
  Pump();
  const TColor Own = PixelAt(40, 30);
  ThemeServices()->SetThemesEnabled(WereEnabled);
  EXPECT_TRUE(Same(Classic, clBtnFace)) << "without themes the panel fills itself";
  EXPECT_EQ(Themed, clWhite) << "the parent's background shows through";
  EXPECT_TRUE(Same(Edge, clBtnHighlight)) << "the bevel is still drawn";
  EXPECT_TRUE(Same(Own, clBtnFace)) << "without ParentBackground the panel fills itself";
}

// The right and bottom bevels start at 69 and 49, move to 109 and 69 when the panel grows to 100 x
// 60, and to 59 and 39 when it shrinks to 50 x 30. After growing, the old positions lie inside the
// panel and must show its face. Both settings of FullRepaint have to give the same pixels.
TEST_F(PanelTest, ResizedBevelsAreRepaintedWithOrWithoutFullRepaint) {
  for (bool Full : {true, false}) {
    SCOPED_TRACE(Full ? "full repaint" : "bevels only");
    Form->SetColor(clWhite);
    TPanel* P = NewPanel(10, 10, 60, 40);
    P->SetFullRepaint(Full);
    ShowForm();
    ASSERT_TRUE(Same(PixelAt(69, 30), clBtnShadow));
    P->SetBounds(10, 10, 100, 60);
    Pump();
    EXPECT_TRUE(Same(PixelAt(69, 30), clBtnFace)) << "the old right bevel is gone";
    EXPECT_TRUE(Same(PixelAt(40, 49), clBtnFace)) << "the old bottom bevel is gone";
    EXPECT_TRUE(Same(PixelAt(109, 30), clBtnShadow));
    EXPECT_TRUE(Same(PixelAt(40, 69), clBtnShadow));
    P->SetBounds(10, 10, 50, 30);
    Pump();
    EXPECT_TRUE(Same(PixelAt(59, 20), clBtnShadow)) << "shrunk: the new right bevel";
    EXPECT_TRUE(Same(PixelAt(30, 39), clBtnShadow));
    P->Free();
    // Lets the form repaint without the panel before the next round puts one in the same place.
    Pump();
  }
}

// A width of 2 gives two nested one-pixel frames, and R, changed in place, comes back as what is
// left inside: 10 x 8 becomes 2, 2, 8, 6. The bottom colour takes the top-right and bottom-left
// corners, so red ends at 8 in the top row and blue begins at 9. Pixels (1, 1) and (8, 6) are
// opposite corners of the second frame.
TEST_F(PanelTest, Frame3DDrawsNestedFramesAndShrinksTheRectangle) {
  auto* B = new TBitmap(10, 8);
  B->Canvas()->Brush()->SetColor(clWhite);
  B->Canvas()->FillRect(RECT{0, 0, 10, 8});
  RECT R{0, 0, 10, 8};
  Frame3D(B->Canvas(), R, clRed, clBlue, 2);
  EXPECT_EQ(R.left, 2);
  EXPECT_EQ(R.top, 2);
  EXPECT_EQ(R.right, 8);
  EXPECT_EQ(R.bottom, 6);
  TCanvas* C = B->Canvas();
  EXPECT_EQ(C->Pixels(0, 0), clRed);
  EXPECT_EQ(C->Pixels(8, 0), clRed);
  EXPECT_EQ(C->Pixels(9, 0), clBlue) << "top-right corner";
  EXPECT_EQ(C->Pixels(0, 7), clBlue) << "bottom-left corner";
  EXPECT_EQ(C->Pixels(1, 1), clRed);
  EXPECT_EQ(C->Pixels(8, 6), clBlue);
  EXPECT_EQ(C->Pixels(2, 2), clWhite);
  B->Free();
}

TEST_F(PanelTest, CaptionFollowsTheAlignment) {
  Form->SetColor(clWhite);
  TPanel* P = NewPanel(10, 10, 200, 40);
  P->Font()->SetColor(clBlack);
  P->SetCaption("Panel");
  ShowForm();
  // The panel less two pixels on each side, which keeps the bevel out of the search.
  const RECT Inside{12, 12, 208, 48};
  const PixelBox Centre = FindDark(Inside);
  // An empty box is all zeros, so the caption must have been found before its position means
  // anything.
  ASSERT_FALSE(Centre.Empty());
  // The panel runs from 10 to 210 and from 10 to 50, so its centre is (110, 30). The tolerance is
  // there because the box holds the dark pixels of the letters, not the text's full measure.
  EXPECT_NEAR((Centre.Left + Centre.Right) / 2, 110, 2);
  EXPECT_NEAR((Centre.Top + Centre.Bottom) / 2, 30, 3);
  P->SetAlignment(taLeftJustify);
  Pump();
  // The edge checks allow the letters to begin less than four pixels from the edge of the search
  // area at 12, or to end less than four from the one at 208.
  EXPECT_LT(FindDark(Inside).Left, 16);
  P->SetAlignment(taRightJustify);
  Pump();
  EXPECT_GT(FindDark(Inside).Right, 204);
  P->SetVerticalAlignment(taAlignTop);
  Pump();
  EXPECT_LT(FindDark(Inside).Top, 16);
}

TEST_F(PanelTest, SingleBorderNarrowsTheClientArea) {
  TPanel* P = NewPanel(10, 10, 100, 60);
  ShowForm();
  // The default bevel is painted inside the client area and does not count here, although aligned
  // children keep clear of it.
  EXPECT_EQ(P->ClientWidth(), 100);
  P->SetBorderStyle(bsSingle);
  Pump();
  EXPECT_LT(P->ClientWidth(), 100);
  EXPECT_LT(P->ClientHeight(), 60);
  // The single border is taken out of the client area; the outer size stays.
  EXPECT_EQ(P->Width(), 100);
}

TEST_F(PanelTest, HostedOnAnotherParentItFillsIt) {
  // As a page hosts a panel of another form: the panel moves over with its
  // children and fills its new parent.
  auto* Host = new vcltest::TSolidWindow(Form);
  Host->SetParent(Form);
  Host->SetBounds(0, 0, 150, 90);
  // This form has no owner and must be freed by hand. It owns P and Inner even while P sits on
  // Host.
  TForm* Other = TCustomForm::Create<TForm>(nullptr);
  auto* P = new TPanel(Other);
  P->SetParent(Other);
  auto* Inner = new vcltest::TSolidWindow(Other);
  Inner->SetParent(P);
  Inner->SetAlign(alClient);
  P->SetParent(Host);
  P->SetAlign(alClient);
  ShowForm();
  EXPECT_EQ(P->Width(), 150);
  EXPECT_EQ(P->Height(), 90);
  // 150 less the default outer bevel of one pixel on each side.
  EXPECT_EQ(Inner->Width(), 148);
  EXPECT_TRUE(P->HandleAllocated());
  // Frees the panel through its owner while it is still a child of Host, which itself belongs to
  // the other form and stays.
  Other->Free();
  Pump();
}

TEST_F(PanelTest, PublishedPropertiesStreamWhenChanged) {
  TPanel* P = NewPanel(0, 0, 100, 50);
  P->SetName("Panel1");
  std::string Text = WriteComponentToString(P);
  // The search is by substring, so "Color" also rules out a ParentColor line and "Alignment" a
  // VerticalAlignment one.
  for (const char* Absent : {"BevelOuter", "BevelInner", "Color", "Alignment", "FullRepaint"})
    EXPECT_EQ(Text.find(Absent), std::string::npos) << Absent << "\n" << Text;
  P->SetBevelOuter(bvLowered);
  P->SetBevelInner(bvRaised);
  P->SetBevelWidth(2);
  P->SetBorderStyle(bsSingle);
  P->SetAlignment(taLeftJustify);
  P->SetColor(clRed);
  P->SetFullRepaint(false);
  Text = WriteComponentToString(P);
  for (const char* Present : {"BevelOuter = bvLowered", "BevelInner = bvRaised", "BevelWidth = 2",
                              "BorderStyle = bsSingle", "Alignment = taLeftJustify", "Color = clRed",
                              "FullRepaint = False"})
    EXPECT_NE(Text.find(Present), std::string::npos) << Present << "\n" << Text;
  // The copy has neither owner nor parent, so the properties must read back without a window to
  // show them in.
  auto* Copy = new TPanel(nullptr);
  ReadComponentFromString(Text, Copy);
  EXPECT_EQ(Copy->BevelOuter(), bvLowered);
  EXPECT_EQ(Copy->BevelInner(), bvRaised);
  EXPECT_EQ(Copy->BevelWidth(), 2);
  EXPECT_EQ(Copy->BorderStyle(), bsSingle);
  EXPECT_EQ(Copy->Alignment(), taLeftJustify);
  EXPECT_EQ(Copy->Color(), clRed);
  EXPECT_FALSE(Copy->FullRepaint());
  Copy->Free();
}

}  // namespace

namespace {

TEST_F(PanelTest, ThousandRepaintsOfNestedPanelsLeakNoGdiObjects) {
  TPanel* Outer = NewPanel(10, 10, 200, 120);
  Outer->SetBevelInner(bvLowered);
  Outer->SetCaption("Outer");
  auto* Inner = new TPanel(Form);
  Inner->SetParent(Outer);
  Inner->SetBounds(20, 20, 80, 40);
  Inner->SetCaption("Inner");
  ShowForm();
  // Counted after the form is shown, so that what the windows and the first painting create
  // belongs to the baseline. One object lost in each round would then show as a difference of
  // 1000.
  const int Before = GdiLiveObjectTotal();
  for (int I = 0; I < 1000; ++I) vcltest::RepaintEveryWindow(Form);
  EXPECT_EQ(GdiLiveObjectTotal(), Before);
}

}  // namespace
