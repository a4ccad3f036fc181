// The label: auto-size with each alignment and with word wrap, vertical
// layout, accelerators that focus a control, disabled and transparent
// painting, published properties.
#include "StdCtrlsTestSupport.h"

#include "vcl/StdCtrls.h"
#include "vcl/classes/Filer.h"

using namespace stdtest;
using vcltest::Pump;

namespace {

// The size DrawText gives the text in the label's font, measured apart
// from the label.
SIZE Measure(TControl* Control, const std::string& Text, UINT Flags = 0, int Width = 0) {
  // DT_CALCRECT measures without drawing, so one pixel of bitmap is enough to get a canvas handle
  // with the label's font selected.
  TBitmap* B = new TBitmap(1, 1);
  B->Canvas()->SetFont(Control->Font());
  // The right edge matters for DT_WORDBREAK alone, where it is the width to wrap at. Without that
  // flag DrawText widens the rectangle to fit the text, so 0 will do.
  RECT R{0, 0, Width, 0};
  ::DrawText(B->Canvas()->Handle(), Text.c_str(), static_cast<int>(Text.size()), &R, DT_CALCRECT | DT_EXPANDTABS | Flags);
  B->Free();
  // The rectangle starts at 0,0, so its right and bottom edges are the width and height.
  return SIZE{R.right, R.bottom};
}

class LabelTest : public ControlTest {
protected:
  // The caption goes in last, so a label given some text has already fitted itself on return. With
  // an empty caption it stays 65 by 17. Tests that need fixed bounds pass "" and turn AutoSize off
  // before they set them. The form owns the label and frees it unless the test does.
  TLabel* NewLabel(const std::string& Caption, int Left = 20, int Top = 20) {
    auto* L = new TLabel(Form);
    L->SetParent(Form);
    L->SetBounds(Left, Top, 65, 17);
    L->SetCaption(Caption);
    return L;
  }
};

TEST_F(LabelTest, NewLabelDefaults) {
  TLabel* L = NewLabel("");
  EXPECT_EQ(L->Width(), 65);
  EXPECT_EQ(L->Height(), 17);
  EXPECT_TRUE(L->AutoSize());
  EXPECT_TRUE(L->ShowAccelChar());
  EXPECT_FALSE(L->Transparent());
  EXPECT_TRUE(L->ControlStyle().Contains(csOpaque));
  EXPECT_EQ(L->Alignment(), taLeftJustify);
  EXPECT_EQ(L->Layout(), tlTop);
  EXPECT_FALSE(L->WordWrap());
  // An empty caption keeps the height of one line of text.
  L->SetCaption("x");
  // The step through "x" makes this a real change of caption, so the height checked below comes
  // from a fit and not from the 17 of SetBounds.
  L->SetCaption("");
  EXPECT_EQ(L->Height(), Measure(L, " ").cy);
  EXPECT_GT(L->Height(), 8);
}

TEST_F(LabelTest, AutoSizeKeepsTheEdgeTheAlignmentNames) {
  struct Case {
    TAlignment Alignment;
    const char* Kept;
  };
  for (Case C : {Case{taLeftJustify, "left"}, Case{taRightJustify, "right"}, Case{taCenter, "centre"}}) {
    SCOPED_TRACE(C.Kept);
    TLabel* L = NewLabel("");
    // AutoSize stays off while the box and caption are set, so the one fit below starts from a
    // known box that runs from 100 to 300.
    L->SetAutoSize(false);
    L->SetBounds(100, 10, 200, 30);
    L->SetAlignment(C.Alignment);
    L->SetCaption("A fairly long caption");
    L->SetAutoSize(true);
    const SIZE Text = Measure(L, "A fairly long caption");
    EXPECT_EQ(L->Width(), Text.cx);
    EXPECT_EQ(L->Height(), Text.cy);
    if (C.Alignment == taLeftJustify) EXPECT_EQ(L->Left(), 100);
    if (C.Alignment == taRightJustify) EXPECT_EQ(L->Left() + L->Width(), 300);
    // Both halves round down on their own, as in the label. With text 101 wide the left edge is
    // 100 + 99 / 2 = 149, and the centre is 149 + 50 = 199 on both sides of the comparison.
    if (C.Alignment == taCenter) EXPECT_EQ(L->Left() + L->Width() / 2, 100 + (200 - Text.cx) / 2 + Text.cx / 2);
    // A new caption re-fits around the same edge.
    const int Right = L->Left() + L->Width();
    L->SetCaption("Short");
    EXPECT_EQ(L->Width(), Measure(L, "Short").cx);
    // The shorter text must move the left edge of a right-aligned label and leave the right edge
    // where the first fit put it.
    if (C.Alignment == taRightJustify) EXPECT_EQ(L->Left() + L->Width(), Right);
    L->Free();
  }
}

TEST_F(LabelTest, WordWrapGrowsDownWithinTheWidth) {
  TLabel* L = NewLabel("");
  L->SetAutoSize(false);
  L->SetBounds(10, 10, 70, 17);
  L->SetWordWrap(true);
  L->SetCaption("one two three four five six");
  L->SetAutoSize(true);
  const int Line = Measure(L, "one").cy;
  // The width may come out below 70, because lines break between words and the longest line need
  // not fill the box.
  EXPECT_LE(L->Width(), 70);
  EXPECT_GE(L->Height(), 3 * Line);
  // The wrap width given here must equal the width set above, or the two would break lines at
  // different words.
  EXPECT_EQ(L->Height(), Measure(L, "one two three four five six", DT_WORDBREAK, 70).cy);
  // Without wrapping the same text is one line.
  L->SetWordWrap(false);
  EXPECT_EQ(L->Height(), Line);
  EXPECT_GT(L->Width(), 70);
}

TEST_F(LabelTest, FontChangeRefits) {
  TLabel* L = NewLabel("Grow");
  const int Before = L->Height();
  // Parts the label from the form's font first, so the new size concerns this label alone.
  L->SetParentFont(false);
  // Nothing asks the label to re-fit: the change inside the font object has to reach it by itself.
  L->Font()->SetSize(L->Font()->Size() * 2);
  EXPECT_GT(L->Height(), Before + 5);
  EXPECT_EQ(L->Width(), Measure(L, "Grow").cx);
}

TEST_F(LabelTest, FitsWithoutAParentThroughTheScreenDC) {
  // The form is just the owner here. Without SetParent the label has no parent window to borrow a
  // device context from, yet it must still measure its text.
  auto* L = new TLabel(Form);
  L->SetCaption("Alone");
  EXPECT_EQ(L->Width(), Measure(L, "Alone").cx);
  EXPECT_EQ(L->Height(), Measure(L, "Alone").cy);
}

TEST_F(LabelTest, WithoutAutoSizeTheBoundsStay) {
  TLabel* L = NewLabel("");
  L->SetAutoSize(false);
  L->SetBounds(5, 5, 150, 40);
  L->SetCaption("Some text");
  EXPECT_EQ(L->Width(), 150);
  EXPECT_EQ(L->Height(), 40);
}

TEST_F(LabelTest, AmpersandsAreAcceleratorsUnlessShowAccelCharIsOff) {
  // With prefixes on, "&&" shows as one ampersand and "&S" as an underlined S, so five characters
  // are seen: "&Save". With DT_NOPREFIX all seven show, which is why the label gets wider.
  TLabel* L = NewLabel("&&&Save");
  const int WithPrefix = L->Width();
  EXPECT_EQ(WithPrefix, Measure(L, "&&&Save").cx);
  L->SetShowAccelChar(false);
  EXPECT_EQ(L->Width(), Measure(L, "&&&Save", DT_NOPREFIX).cx);
  EXPECT_GT(L->Width(), WithPrefix);
}

TEST_F(LabelTest, LayoutPlacesTheTextVertically) {
  // Form and label are both white and the text black, so the dark pixels found in the label's box
  // are the text.
  Form->SetColor(clWhite);
  struct Case {
    TTextLayout Layout;
    const char* Name;
  };
  for (Case C : {Case{tlTop, "top"}, Case{tlCenter, "center"}, Case{tlBottom, "bottom"}}) {
    SCOPED_TRACE(C.Name);
    TLabel* L = NewLabel("");
    L->SetAutoSize(false);
    L->SetBounds(10, 10, 100, 80);
    L->SetColor(clWhite);
    L->Font()->SetColor(clBlack);
    L->SetLayout(C.Layout);
    L->SetCaption("Hg");
    ShowForm();
    const PixelBox Ink = FindDark(RECT{10, 10, 110, 90});
    ASSERT_FALSE(Ink.Empty());
    const int Line = Measure(L, "Hg").cy;
    if (C.Layout == tlTop) EXPECT_LT(Ink.Bottom, 10 + Line + 1);
    if (C.Layout == tlBottom) EXPECT_GT(Ink.Top, 90 - Line - 1);
    if (C.Layout == tlCenter) {
      EXPECT_GT(Ink.Top, 10 + (80 - Line) / 2 - 1);
      EXPECT_LT(Ink.Bottom, 10 + (80 - Line) / 2 + Line + 1);
    }
    // The labels of all three cases share one place, so this one has to go, and the form repaint,
    // before the next is drawn.
    L->Free();
    Pump();
  }
}

TEST_F(LabelTest, OpaqueLabelFillsWithItsColourTransparentShowsTheParent) {
  Form->SetColor(clWhite);
  TLabel* L = NewLabel("");
  L->SetAutoSize(false);
  L->SetBounds(10, 10, 60, 30);
  L->SetColor(clYellow);
  ShowForm();
  // 40,25 is the middle of the label, and the empty caption leaves no text there to cover the
  // fill.
  EXPECT_EQ(PixelAt(40, 25), clYellow);
  L->SetTransparent(true);
  // Without csOpaque the parent paints the area beneath the label, which is where the white
  // checked below comes from.
  EXPECT_FALSE(L->ControlStyle().Contains(csOpaque));
  Pump();
  EXPECT_EQ(PixelAt(40, 25), clWhite);
}

TEST_F(LabelTest, DisabledTextIsEmbossedInHighlightAndShadow) {
  Form->SetColor(clBtnFace);
  TLabel* L = NewLabel("Disabled");
  // Yellow differs from both emboss colours, so the searches below cannot take the label's
  // background for text.
  L->SetColor(clYellow);
  L->Font()->SetColor(clBlack);
  L->SetEnabled(false);
  ShowForm();
  const RECT Area = Bounds(L);
  EXPECT_TRUE(FindDark(Area).Empty()) << "no text in the font colour";
  const PixelBox Shadow = FindColor(Area, clBtnShadow);
  const PixelBox Light = FindColor(Area, clBtnHighlight);
  // An empty box has no edges to compare, so both copies must be found before their offset is
  // checked.
  ASSERT_FALSE(Shadow.Empty());
  ASSERT_FALSE(Light.Empty());
  // The highlight copy lies one pixel down and right of the shadow copy.
  EXPECT_EQ(Light.Left, Shadow.Left + 1);
  EXPECT_EQ(Light.Top, Shadow.Top + 1);
  L->SetEnabled(true);
  Pump();
  EXPECT_FALSE(FindDark(Area).Empty());
  EXPECT_TRUE(FindColor(Area, clBtnShadow).Empty());
}

// Gives the accelerator tests a window to move the focus to and from; it adds just the tab stop to
// its base.
class TFocusable : public vcltest::TSolidWindow {
  KX_CLASS(TFocusable, vcltest::TSolidWindow)
public:
  explicit TFocusable(TComponent* AOwner) : TSolidWindow(AOwner) { SetTabStop(true); }
};

TEST_F(LabelTest, AcceleratorKeyFocusesTheFocusControl) {
  auto* Start = new TFocusable(Form);
  Start->SetParent(Form);
  Start->SetBounds(0, 100, 40, 40);
  auto* Target = new TFocusable(Form);
  Target->SetParent(Form);
  Target->SetBounds(100, 100, 40, 40);
  TLabel* L = NewLabel("&Name");
  L->SetFocusControl(Target);
  ShowForm();
  // The focus starts away from Target, so its arrival there can come from nothing but the
  // accelerator.
  Start->SetFocus();
  Pump();
  ASSERT_TRUE(Start->Focused());
  SimulateKeyPress('X');
  Pump();
  EXPECT_TRUE(Start->Focused()) << "a key that is no accelerator does nothing";
  SimulateKeyPress('N');
  Pump();
  EXPECT_TRUE(Target->Focused());
  // A disabled label's accelerator does nothing.
  Start->SetFocus();
  // Start has the focus again by now. Had it stayed on Target, the check below could not tell an
  // ignored key from one that worked.
  L->SetEnabled(false);
  SimulateKeyPress('N');
  Pump();
  EXPECT_TRUE(Start->Focused());
}

TEST_F(LabelTest, FreeingTheFocusControlClearsIt) {
  auto* Target = new TFocusable(Form);
  Target->SetParent(Form);
  TLabel* L = NewLabel("&Go");
  L->SetFocusControl(Target);
  EXPECT_EQ(L->FocusControl(), Target);
  // The label holds a plain pointer to Target, so it must hear of the deletion and drop it, or the
  // next accelerator would reach freed memory.
  Target->Free();
  EXPECT_EQ(L->FocusControl(), nullptr);
  // G matches "&Go", but with no control left to focus the label reports the key as not handled,
  // which is 0.
  EXPECT_EQ(L->Perform(CM_DIALOGCHAR, 'G', 0), 0);
}

// A label that shows other text than its caption and marks its drawing,
// as the library's labels do through these hooks.
class TShoutLabel : public TCustomLabel {
  KX_CLASS(TShoutLabel, TCustomLabel)
public:
  explicit TShoutLabel(TComponent* AOwner) : TCustomLabel(AOwner) {}
  int Measures = 0, Draws = 0;

protected:
  // Doubling makes the shown text differ from the caption: "Ab" measures as "AbAb", so code that
  // read Caption directly would give the wrong width.
  std::string GetLabelText() override { return Caption() + Caption(); }
  void DoDrawText(RECT& R, int Flags) override {
    // Measuring and painting come through the same hook; DT_CALCRECT tells them apart.
    ++((Flags & DT_CALCRECT) ? Measures : Draws);
    TCustomLabel::DoDrawText(R, Flags);
  }
};

TEST_F(LabelTest, DescendantsMeasureAndDrawThroughTheirHooks) {
  auto* L = new TShoutLabel(Form);
  L->SetParent(Form);
  L->SetCaption("Ab");
  EXPECT_EQ(L->Width(), Measure(L, "AbAb").cx) << "auto-size measures GetLabelText";
  EXPECT_GT(L->Measures, 0);
  ShowForm();
  EXPECT_GT(L->Draws, 0) << "Paint draws through DoDrawText";
  L->SetLayout(tlCenter);
  // Read after SetLayout, so a measurement made by the change of layout is not counted. Invalidate
  // changes neither text nor font, so what is added later comes from painting.
  const int Before = L->Measures;
  L->Invalidate();
  Pump();
  EXPECT_GT(L->Measures, Before) << "a centred layout measures first";
}

// The table fixes these rules: case does not matter, "&&" is a plain ampersand and is skipped as a
// pair, the search goes on after it, and an ampersand at the end marks nothing. In "A&&B &Save"
// the S is therefore still found.
TEST_F(LabelTest, IsAccelTable) {
  struct Case {
    WORD Key;
    const char* Text;
    bool Expected;
  } Cases[] = {{'S', "&Save", true}, {'S', "&save", true}, {'A', "&Save", false}, {'S', "Save", false},
               {'S', "&&Save", false}, {'S', "A&&B &Save", true}, {'X', "Save&", false}, {'V', "Sa&ve", true}};
  for (const Case& C : Cases) EXPECT_EQ(IsAccel(C.Key, C.Text), C.Expected) << C.Text << " " << char(C.Key);
}

TEST_F(LabelTest, PublishedPropertiesStreamWhenChanged) {
  TLabel* L = NewLabel("Caption");
  L->SetName("Label1");
  std::string Text = WriteComponentToString(L);
  // Properties at their default value are left out of the text, so neither name may appear before
  // the setters below change them.
  EXPECT_EQ(Text.find("Alignment"), std::string::npos) << Text;
  EXPECT_EQ(Text.find("AutoSize"), std::string::npos) << Text;
  L->SetAlignment(taRightJustify);
  L->SetLayout(tlBottom);
  L->SetAutoSize(false);
  L->SetWordWrap(true);
  L->SetShowAccelChar(false);
  L->SetTransparent(true);
  Text = WriteComponentToString(L);
  for (const char* Expected : {"Alignment = taRightJustify", "Layout = tlBottom", "AutoSize = False",
                               "WordWrap = True", "ShowAccelChar = False", "Transparent = True"})
    EXPECT_NE(Text.find(Expected), std::string::npos) << Expected << "\n" << Text;
}

TEST_F(LabelTest, ReadFromAFormFileItFitsAfterLoading) {
  const char* Text = R"(object Label1: TLabel
  Left = 100
  Top = 10
  Width = 300
  Height = 40
  Alignment = taRightJustify
  Caption = 'Loaded'
end
)";
  auto* L = new TLabel(Form);
  L->SetParent(Form);
  ReadComponentFromString(Text, L);
  // The file gives a box from 100 to 100 + 300 = 400. As the label is right-aligned, the fit to
  // "Loaded" takes the spare width off the left side.
  EXPECT_EQ(L->Width(), Measure(L, "Loaded").cx);
  EXPECT_EQ(L->Left() + L->Width(), 400) << "the right edge read from the file stays";
  EXPECT_EQ(L->Alignment(), taRightJustify);
}

}  // namespace
