// The speed button: groups that release each other, AllowAllUp, Down,
// the frames of the glyph strip in each state, the flat face under the
// mouse, the layout of glyph and caption.
#include "StdCtrlsTestSupport.h"

#include "vcl/Buttons.h"
#include "vcl/classes/ActnList.h"
#include "vcl/classes/Filer.h"

using namespace stdtest;
using vcltest::Pump;

namespace {

// A speed button that shows its layout computation.
class TProbeButton : public TSpeedButton {
  KX_CLASS(TProbeButton, TSpeedButton)
public:
  explicit TProbeButton(TComponent* AOwner) : TSpeedButton(AOwner) {}
  // Measures with the button's own font on a throwaway 1 x 1 bitmap, since the canvas is needed
  // for the text size and nothing is drawn. The results come back in Glyph and TextBounds. Within
  // this class the name hides the Layout property getter of TSpeedButton.
  void Layout(const RECT& Client, const std::string& Text, TButtonLayout L, int Margin, int Spacing, POINT& Glyph,
              RECT& TextBounds) {
    TBitmap* B = new TBitmap(1, 1);
    B->Canvas()->SetFont(Font());
    CalcButtonLayout(B->Canvas(), Client, POINT{0, 0}, Text, L, Margin, Spacing, Glyph, TextBounds, 0);
    B->Free();
  }
};

class SpeedButtonTest : public ControlTest {
protected:
  // Group 0 means no group. The handler appends the button to Clicks, so the list holds the clicks
  // of all the fixture's buttons in the order they fired.
  TSpeedButton* NewButton(int Left, int Top, int Group = 0) {
    auto* B = new TSpeedButton(Form);
    B->SetParent(Form);
    B->SetBounds(Left, Top, 30, 30);
    B->SetGroupIndex(Group);
    B->OnClick = [this, B](TObject*) { Clicks.push_back(B); };
    return B;
  }
  // Clicks the middle of the control and pumps, so the effects of the click are in place on
  // return.
  void ClickOn(TControl* C) {
    const POINT P = At(C, C->Width() / 2, C->Height() / 2);
    SimulateClick(MouseButton::Left, P.x, P.y);
    Pump();
  }
  // A strip of four solid 10 x 10 frames (red, green, blue, yellow) whose
  // bottom-left pixel is magenta, the transparent colour.
  static TBitmap* FourFrameStrip() {
    // The caller frees the strip. It may do so right after SetGlyph, because the button keeps its
    // own picture.
    auto* Strip = new TBitmap(40, 10);
    const TColor Colors[] = {clRed, clLime, clBlue, clYellow};
    for (int I = 0; I < 4; ++I) {
      Strip->Canvas()->Brush()->SetColor(Colors[I]);
      Strip->Canvas()->FillRect(RECT{I * 10, 0, I * 10 + 10, 10});
    }
    // Set after the fills, which would paint over these pixels.
    for (int I = 0; I < 4; ++I) Strip->Canvas()->SetPixels(I * 10, 9, clFuchsia);
    return Strip;
  }
  std::vector<TSpeedButton*> Clicks;
};

TEST_F(SpeedButtonTest, Defaults) {
  TSpeedButton* B = NewButton(0, 0);
  // NewButton sets bounds of 30 x 30, so the default size has to be read from a button it did not
  // make.
  auto* Fresh = new TSpeedButton(Form);
  EXPECT_EQ(Fresh->Width(), 23);
  EXPECT_EQ(Fresh->Height(), 22);
  EXPECT_EQ(B->NumGlyphs(), 1);
  EXPECT_EQ(B->Margin(), -1);
  EXPECT_EQ(B->Spacing(), 4);
  EXPECT_EQ(B->Layout(), blGlyphLeft);
  EXPECT_TRUE(B->Transparent());
  EXPECT_FALSE(B->Flat());
  EXPECT_EQ(B->Color(), clBtnFace);
}

TEST_F(SpeedButtonTest, WithoutGroupAClickNeverLatches) {
  TSpeedButton* B = NewButton(10, 10);
  ShowForm();
  ClickOn(B);
  EXPECT_EQ(Clicks.size(), 1u);
  EXPECT_FALSE(B->Down());
  EXPECT_EQ(B->State(), bsUp);
  // With group index 0 the request is dropped, not stored for later.
  B->SetDown(true);
  EXPECT_FALSE(B->Down()) << "Down needs a group";
}

TEST_F(SpeedButtonTest, GroupedButtonsReleaseEachOther) {
  TSpeedButton* A = NewButton(10, 10, 1);
  TSpeedButton* B = NewButton(50, 10, 1);
  TSpeedButton* Other = NewButton(90, 10, 2);
  ShowForm();
  // Pressed before the clicks in group 1, to show that they do not reach across groups.
  Other->SetDown(true);
  ClickOn(A);
  EXPECT_TRUE(A->Down());
  EXPECT_EQ(A->State(), bsExclusive);
  ClickOn(B);
  EXPECT_TRUE(B->Down());
  EXPECT_FALSE(A->Down());
  EXPECT_EQ(A->State(), bsUp);
  EXPECT_TRUE(Other->Down()) << "another group is left alone";
  // The last one down stays down unless the group may be all up.
  ClickOn(B);
  EXPECT_TRUE(B->Down());
  // A, B and B again: the third click changed no state and still fired.
  EXPECT_EQ(Clicks.size(), 3u) << "each click fires OnClick";
  // Set on B alone; the group passes it on to A, and the next click on B can then let it up.
  B->SetAllowAllUp(true);
  EXPECT_TRUE(A->AllowAllUp()) << "the group shares AllowAllUp";
  ClickOn(B);
  EXPECT_FALSE(B->Down());
  EXPECT_FALSE(A->Down());
  // Down set from code releases the others too.
  A->SetDown(true);
  B->SetDown(true);
  EXPECT_FALSE(A->Down());
}

TEST_F(SpeedButtonTest, ReleasedOutsideNoClickAndNoLatch) {
  TSpeedButton* A = NewButton(10, 10, 1);
  ShowForm();
  // The button is 30 x 30, so 100, 100 from its corner is well outside.
  const POINT In = At(A, 15, 15), Out = At(A, 100, 100);
  SimulateMouseDown(MouseButton::Left, In.x, In.y);
  Pump();
  // Pressed but not yet latched: Down changes on a release inside the button.
  EXPECT_EQ(A->State(), bsDown);
  SimulateMouseMove(Out.x, Out.y);
  Pump();
  // The move outside must still reach the pressed button, which comes up while the mouse button is
  // held.
  EXPECT_EQ(A->State(), bsUp);
  SimulateMouseUp(MouseButton::Left, Out.x, Out.y);
  Pump();
  EXPECT_TRUE(Clicks.empty());
  EXPECT_FALSE(A->Down());
}

// The count is the width divided by the height when that comes out even: 40 / 10 gives 4 and 16 /
// 16 gives 1. Counts set by hand are held to at most 4, so 7 becomes 4.
TEST_F(SpeedButtonTest, NumGlyphsComesFromASquareStrip) {
  TSpeedButton* B = NewButton(0, 0);
  TBitmap* Strip = FourFrameStrip();
  B->SetGlyph(Strip);
  EXPECT_EQ(B->NumGlyphs(), 4);
  auto* Square = new TBitmap(16, 16);
  B->SetGlyph(Square);
  EXPECT_EQ(B->NumGlyphs(), 1);
  B->SetNumGlyphs(7);
  EXPECT_EQ(B->NumGlyphs(), 4);
  // A count set by hand stays when the glyph is drawn on.
  B->SetGlyph(Strip);
  B->SetNumGlyphs(2);
  // Drawing changes the glyph in place. If that worked out the count anew, the 2 would turn back
  // into 4.
  B->Glyph()->Canvas()->SetPixels(5, 5, clBlack);
  EXPECT_EQ(B->NumGlyphs(), 2);
  Strip->Free();
  Square->Free();
}

TEST_F(SpeedButtonTest, DrawingOnTheGlyphShowsAtTheNextPaint) {
  Form->SetColor(clWhite);
  TSpeedButton* B = NewButton(10, 10);
  TBitmap* Strip = FourFrameStrip();
  B->SetGlyph(Strip);
  Strip->Free();
  ShowForm();
  // The glyph's corner is at (20, 20) on the form, so this is pixel (5, 3) of the up frame.
  EXPECT_EQ(PixelAt(25, 23), clRed);
  B->Glyph()->Canvas()->Brush()->SetColor(clNavy);
  // Stops short of the last row, so the bottom-left pixel keeps the transparent colour. No
  // Invalidate follows: the change to the glyph has to cause the repaint.
  B->Glyph()->Canvas()->FillRect(RECT{0, 0, 10, 9});
  Pump();
  EXPECT_EQ(PixelAt(25, 23), clNavy);
}

// The strip holds the frames in the order up, disabled, down, exclusive, so the expected colours
// are red, green, blue and yellow.
TEST_F(SpeedButtonTest, EachStateShowsItsFrameOfTheStrip) {
  Form->SetColor(clWhite);
  TSpeedButton* B = NewButton(10, 10, 1);
  // Without this the lone button of its group could not be let up again by SetDown(false) below.
  B->SetAllowAllUp(true);
  TBitmap* Strip = FourFrameStrip();
  B->SetGlyph(Strip);
  Strip->Free();
  ShowForm();
  // The 10 x 10 glyph is centred in the face inside the 2-pixel frame.
  auto GlyphColor = [&](int Shift) { return PixelAt(10 + 15 + Shift, 10 + 13 + Shift); };
  EXPECT_EQ(GlyphColor(0), clRed) << "up";
  const POINT In = At(B, 15, 15);
  SimulateMouseDown(MouseButton::Left, In.x, In.y);
  Pump();
  EXPECT_EQ(GlyphColor(1), clBlue) << "down, shifted by one pixel";
  SimulateMouseUp(MouseButton::Left, In.x, In.y);
  Pump();
  ASSERT_TRUE(B->Down());
  EXPECT_EQ(GlyphColor(1), clYellow) << "exclusive";
  // Let up first, so that the disabled frame is looked for unshifted.
  B->SetDown(false);
  B->SetEnabled(false);
  Pump();
  EXPECT_EQ(GlyphColor(0), clLime) << "disabled";
  // The transparent colour shows the face, not magenta.
  const RECT Face = Bounds(B);
  EXPECT_EQ(CountColor(Face, clFuchsia), 0);
}

TEST_F(SpeedButtonTest, MissingFramesComeFromTheUpFrame) {
  Form->SetColor(clWhite);
  TSpeedButton* B = NewButton(10, 10, 1);
  // Magenta (transparent, from the bottom-left pixel) with a black square
  // and a white bar.
  auto* Glyph = new TBitmap(10, 10);
  TCanvas* G = Glyph->Canvas();
  G->Brush()->SetColor(clFuchsia);
  G->FillRect(RECT{0, 0, 10, 10});
  G->Brush()->SetColor(clWhite);
  G->FillRect(RECT{0, 0, 10, 2});
  G->Brush()->SetColor(clBlack);
  G->FillRect(RECT{2, 4, 6, 8});
  // The width equals the height, so this is a single frame and the other states have to be derived
  // from it.
  B->SetGlyph(Glyph);
  Glyph->Free();
  ShowForm();
  // Turns a glyph pixel into form coordinates: 10 for the button and 10 for the glyph inside it.
  auto At2 = [&](int X, int Y) { return PixelAt(10 + 10 + X, 10 + 10 + Y); };
  auto Same = [](TColor A, TColor B) { return ColorToRGB(A) == ColorToRGB(B); };
  EXPECT_EQ(At2(3, 5), clBlack);
  EXPECT_EQ(At2(5, 0), clWhite);
  EXPECT_TRUE(Same(At2(8, 8), clBtnFace)) << "transparent pixels show the face";
  B->SetDown(true);
  Pump();
  // With the shift of one, this reads glyph pixel (3, 5), which is in the black square.
  EXPECT_EQ(At2(4, 6), clBlack) << "exclusive uses the up frame (shifted by one)";
  B->SetAllowAllUp(true);
  B->SetDown(false);
  B->SetEnabled(false);
  Pump();
  // Greyed: the drawn part in shadow with a highlight copy one pixel down
  // and right; white pixels drop out like the transparent ones.
  EXPECT_TRUE(Same(At2(3, 5), clBtnShadow));
  // The square covers 2 to 5 across and 4 to 7 down, its highlight copy 3 to 6 and 5 to 8. Pixel
  // (6, 8) is in the copy alone, and (6, 4) is in neither.
  EXPECT_TRUE(Same(At2(6, 8), clBtnHighlight));
  EXPECT_TRUE(Same(At2(6, 4), clBtnFace));
  EXPECT_TRUE(Same(At2(5, 0), clBtnFace));
  EXPECT_EQ(CountColor(Bounds(B), clBlack), 0);
}

TEST_F(SpeedButtonTest, FlatButtonShowsItsFaceOnlyUnderTheMouse) {
  Form->SetColor(clWhite);
  TSpeedButton* B = NewButton(10, 10);
  B->SetFlat(true);
  ShowForm();
  EXPECT_EQ(PixelAt(10, 10), clWhite) << "transparent flat button at rest";
  EXPECT_FALSE(B->MouseInControl());
  MoveTo(B, 15, 15);
  EXPECT_TRUE(B->MouseInControl());
  EXPECT_EQ(ColorToRGB(PixelAt(10, 10)), ColorToRGB(clBtnHighlight)) << "raised edge under the mouse";
  // The button ends at 39, so the flat edge has its shadow in the outermost pixel.
  EXPECT_EQ(ColorToRGB(PixelAt(39, 39)), ColorToRGB(clBtnShadow));
  MoveTo(Form, 150, 150);
  EXPECT_FALSE(B->MouseInControl());
  EXPECT_EQ(PixelAt(10, 10), clWhite);
  // An opaque flat button fills its face with its colour at rest.
  B->SetTransparent(false);
  B->SetColor(clYellow);
  Pump();
  EXPECT_EQ(PixelAt(10, 10), clYellow);
}

TEST_F(SpeedButtonTest, NonFlatButtonHasARaisedFrameAndALatchedPattern) {
  Form->SetColor(clWhite);
  TSpeedButton* B = NewButton(10, 10, 1);
  ShowForm();
  EXPECT_EQ(ColorToRGB(PixelAt(10, 10)), ColorToRGB(clBtnHighlight));
  // One pixel further in than on a flat button, because this frame is two pixels deep.
  EXPECT_EQ(ColorToRGB(PixelAt(38, 38)), ColorToRGB(clBtnShadow));
  B->SetDown(true);
  Pump();
  // The latched face is a checker of face and highlight.
  const RECT Inside{14, 14, 36, 36};
  // The area has 22 x 22 = 484 pixels, about 242 of each colour in a checker. The bound of 100 is
  // loose on purpose, yet a face filled with one colour fails it.
  EXPECT_GT(CountColor(Inside, clBtnHighlight), 100);
  EXPECT_GT(CountColor(Inside, clBtnFace), 100);
}

TEST_F(SpeedButtonTest, LayoutOfGlyphAndCaption) {
  auto* B = new TProbeButton(Form);
  B->SetParent(Form);
  auto* Glyph = new TBitmap(16, 16);
  B->SetGlyph(Glyph);
  Glyph->Free();
  const RECT Client{0, 0, 100, 40};
  POINT G{};
  RECT T{};
  // A margin of -1 centres the content. Without text the spacing is left out too: the glyph is at
  // (100 - 16 + 1) / 2 = 42 across and 12 down.
  B->Layout(Client, "", blGlyphLeft, -1, 4, G, T);
  EXPECT_EQ(G.x, (100 - 16 + 1) / 2) << "a lone glyph is centred";
  EXPECT_EQ(G.y, (40 - 16 + 1) / 2);
  B->Layout(Client, "Text", blGlyphLeft, -1, 4, G, T);
  // The text width depends on the font, so it is taken from the result and the position of the
  // glyph is checked against it.
  const int TextW = T.right - T.left;
  EXPECT_EQ(G.x, (100 - (16 + 4 + TextW) + 1) / 2) << "glyph, spacing and text centred together";
  EXPECT_EQ(T.left, G.x + 16 + 4);
  // A margin of 0 or more is measured from the edge on the glyph's side: 100 - 3 - 16 puts the
  // glyph at 81, and the text ends 4 before it at 77.
  B->Layout(Client, "Text", blGlyphRight, 3, 4, G, T);
  EXPECT_EQ(G.x, 100 - 3 - 16);
  EXPECT_EQ(T.right, G.x - 4);
  B->Layout(Client, "Text", blGlyphTop, 2, 1, G, T);
  EXPECT_EQ(G.y, 2);
  EXPECT_EQ(T.top, 2 + 16 + 1);
  EXPECT_EQ(G.x, (100 - 16 + 1) / 2);
  // The mirror image of the top layout: the glyph is at 40 - 2 - 16 = 22 and the text ends at 21.
  B->Layout(Client, "Text", blGlyphBottom, 2, 1, G, T);
  EXPECT_EQ(G.y, 40 - 2 - 16);
  EXPECT_EQ(T.bottom, G.y - 1);
}

TEST_F(SpeedButtonTest, PropertiesAndGlyphSurviveAFormFile) {
  TSpeedButton* B = NewButton(5, 6, 3);
  B->SetName("Speed1");
  TBitmap* Strip = FourFrameStrip();
  B->SetGlyph(Strip);
  Strip->Free();
  B->SetFlat(true);
  B->SetLayout(blGlyphTop);
  B->SetMargin(2);
  B->SetSpacing(1);
  B->SetTransparent(false);
  B->SetAllowAllUp(true);
  // Works because NewButton has already set the group; without one Down would stay false.
  B->SetDown(true);
  const std::string Text = WriteComponentToString(B);
  for (const char* Present : {"GroupIndex = 3", "Down = True", "Flat = True", "Layout = blGlyphTop", "Margin = 2",
                              "Spacing = 1", "Transparent = False", "AllowAllUp = True", "NumGlyphs = 4", "Glyph.Data"})
    EXPECT_NE(Text.find(Present), std::string::npos) << Present << "\n" << Text;
  auto* Copy = new TSpeedButton(nullptr);
  ReadComponentFromString(Text, Copy);
  EXPECT_EQ(Copy->GroupIndex(), 3);
  EXPECT_TRUE(Copy->Down());
  EXPECT_EQ(Copy->State(), bsExclusive);
  EXPECT_EQ(Copy->NumGlyphs(), 4);
  EXPECT_EQ(Copy->Layout(), blGlyphTop);
  ASSERT_EQ(Copy->Glyph()->Width(), 40);
  // Column 35 is in the fourth frame, so yellow here shows that the picture came through to its
  // last frame.
  EXPECT_EQ(Copy->Glyph()->Canvas()->Pixels(35, 5), clYellow);
  Copy->Free();
  // Defaults are not written.
  TSpeedButton* Plain = NewButton(0, 0);
  Plain->SetName("Speed2");
  const std::string PlainText = WriteComponentToString(Plain);
  for (const char* Absent : {"Flat", "Margin", "Spacing", "NumGlyphs", "Transparent", "Glyph"})
    EXPECT_EQ(PlainText.find(Absent), std::string::npos) << Absent << "\n" << PlainText;
}

TEST_F(SpeedButtonTest, FollowsTheCheckedStateOfItsAction) {
  auto* Act = new TAction(Form);
  Act->SetGroupIndex(0);
  TSpeedButton* B = NewButton(10, 10, 1);
  // Needed for unchecking the action to let up a button that is alone in its group.
  B->SetAllowAllUp(true);
  B->SetAction(Act);
  Act->SetChecked(true);
  EXPECT_TRUE(B->Down());
  Act->SetChecked(false);
  EXPECT_FALSE(B->Down());
  // A button pressed down by its group partner unchecks the action.
  TSpeedButton* Partner = NewButton(50, 10, 1);
  B->SetDown(true);
  Act->SetChecked(true);
  // The link works both ways: the partner releases B, and B hands its new state back to the
  // action.
  Partner->SetDown(true);
  EXPECT_FALSE(B->Down());
  EXPECT_FALSE(Act->Checked());
}

TEST_F(SpeedButtonTest, DisabledCaptionIsEmbossed) {
  Form->SetColor(clWhite);
  TSpeedButton* B = NewButton(10, 10);
  B->SetBounds(10, 10, 80, 30);
  B->SetCaption("Text");
  B->SetEnabled(false);
  ShowForm();
  // The area leaves out four pixels on each side, so the shadow found below is that of the
  // letters, not of the frame.
  EXPECT_TRUE(FindDark(RECT{14, 14, 86, 36}).Empty());
  const PixelBox Shadow = FindColor(RECT{14, 14, 86, 36}, clBtnShadow);
  EXPECT_FALSE(Shadow.Empty());
}

}  // namespace
