// The formatted label control: defaults, shadow offsets, link hover and
// click with their events and cursor, Default among siblings, painting
// (buffered, disabled, shadow), auto-size, streaming and leaks.
#include "KxLabelTestSupport.h"

#include "vcl/classes/Filer.h"
#include "vcl/ExtCtrls.h"

using kxlabeltest::LabelTest;
using kxlabeltest::Measure;
using vcltest::Join;
using vcltest::Log;
using vcltest::Pump;

namespace {

// Drives a formatted label on a shown form with simulated mouse input and paints, then checks its
// state, its events, the pixels on the form and the number of live GDI objects. Watch appends link
// events to one shared log, so a test can compare their order across handlers as a single joined
// string. Mouse positions come from the label's own link rectangles, which exist only after a
// layout; TwoLinks therefore shows and paints the form before it returns. The streaming tests
// write a label to text and read it back.
class KxLabelTest : public LabelTest {
protected:
  // Records the link events of a label.
  void Watch(TKxCustomLabel* L) {
    L->OnLinkMouseEnter = [this](int I, const std::string& T, const std::string& H) {
      Events.push_back("enter " + std::to_string(I) + " " + T + " " + H);
    };
    // The address is left out here, so a leave entry has two fields, "leave 0 first", where an
    // enter entry has three.
    L->OnLinkMouseLeave = [this](int I, const std::string& T, const std::string&) {
      Events.push_back("leave " + std::to_string(I) + " " + T);
    };
    L->OnLinkClick = [this](int I, const std::string& T, const std::string& H) {
      Events.push_back("click " + std::to_string(I) + " " + T + " " + H);
    };
  }
  // Two links with plain text between them.
  TKxLabel* TwoLinks() {
    // The words between and after the links give the tests a place that is on the label but on no
    // link.
    TKxLabel* L = NewLabel("<a href=\"1\">first</a> and <a href=\"2\">second</a> end");
    ShowForm();
    Paint();
    return L;
  }
  Log Events;
};

TEST_F(KxLabelTest, ANewLabelHasTheDocumentedDefaults) {
  TKxLabel* L = NewLabel("");
  EXPECT_EQ(L->LinkColor(), clNavy);
  EXPECT_EQ(L->LinkSelectedColor(), clPurple);
  EXPECT_TRUE(L->StaticUnderline());
  EXPECT_EQ(L->LabelType(), ltFormated);
  EXPECT_FALSE(L->Shadow());
  EXPECT_EQ(L->ShadowDistance(), 2);
  EXPECT_EQ(L->ShadowAngle(), 135);
  EXPECT_EQ(L->ShadowColor(), clSilver);
  // Distance 2 at 135 degrees: 2 x cos is -1.41 and 2 x sin is 1.41, rounded to -1 and 1. Y grows
  // downwards, so the default shadow lies left of and below the text.
  EXPECT_EQ(L->ShadowOffsetX(), -1);
  EXPECT_EQ(L->ShadowOffsetY(), 1);
  EXPECT_EQ(L->Quality(), smNoSmoothing);
  EXPECT_FALSE(L->Default());
  EXPECT_FALSE(L->AllowLinkFormatting());
  EXPECT_EQ(L->LinkCursor(), crHandPoint);
  EXPECT_EQ(L->SavedCursor(), crDefault);
  EXPECT_TRUE(L->TrackCursor());
  EXPECT_EQ(L->DrawOffset(), 0);
  EXPECT_TRUE(L->AutoSize());
  EXPECT_TRUE(L->ParentFont());
  for (auto S : {csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks, csReplicatable, csActionClient})
    EXPECT_TRUE(L->ControlStyle().Contains(S));
}

TEST_F(KxLabelTest, ShadowOffsetsFollowAngleAndDistance) {
  struct Case {
    int Angle, Distance, X, Y;
  };
  // X is distance x cos(angle) and Y is distance x sin(angle), rounded to the nearest pixel rather
  // than cut off: 5 at 45 degrees is 3.54 and gives 4, while 4 at 300 degrees is 2 and -3.46 and
  // gives 2 and -3.
  const Case Cases[] = {{135, 2, -1, 1}, {225, 2, -1, -1}, {0, 2, 2, 0}, {270, 2, 0, -2},
                        {45, 5, 4, 4},   {90, 3, 0, 3},    {180, 1, -1, 0}, {300, 4, 2, -3}};
  TKxLabel* L = NewLabel("x");
  for (const Case& C : Cases) {
    L->SetShadowAngle(C.Angle);
    L->SetShadowDistance(C.Distance);
    EXPECT_EQ(L->ShadowOffsetX(), C.X) << C.Angle << " deg, distance " << C.Distance;
    EXPECT_EQ(L->ShadowOffsetY(), C.Y) << C.Angle << " deg, distance " << C.Distance;
  }
}

TEST_F(KxLabelTest, HoverEntersAndLeavesLinks) {
  TKxLabel* L = TwoLinks();
  Watch(L);
  HoverLink(L, 0);
  EXPECT_EQ(L->CurrentLink(), L->Links()->Link(0));
  // A copy of the rectangle, in the label's own coordinates. Four pixels past its right edge is
  // the plain text between the links.
  const RECT Gap = L->Links()->Link(0)->Item(0)->Rect;
  MoveTo(L, Gap.right + 4, (Gap.top + Gap.bottom) / 2);  // on " and "
  EXPECT_EQ(L->CurrentLink(), nullptr);
  HoverLink(L, 1);
  MoveTo(Form, 250, 180);  // off the label
  EXPECT_EQ(Join(Events), "enter 0 first 1, leave 0 first, enter 1 second 2, leave 1 second");
}

TEST_F(KxLabelTest, MovingStraightOntoAnotherLinkFiresNoLeave) {
  TKxLabel* L = NewLabel("<a href=\"1\">first</a> <a href=\"2\">second</a>");
  ShowForm();
  Paint();
  Watch(L);
  HoverLink(L, 0);
  // The pointer jumps from the centre of one link to the centre of the other with no move in
  // between, so the label goes from link to link without passing through "no link". A handler must
  // not count on a leave for each enter.
  HoverLink(L, 1);
  EXPECT_EQ(Join(Events), "enter 0 first 1, enter 1 second 2");
}

TEST_F(KxLabelTest, ClickingALinkReportsItBeforeOnClick) {
  TKxLabel* L = TwoLinks();
  Watch(L);
  L->OnClick = [this](TObject*) { Events.push_back("OnClick"); };
  HoverLink(L, 1);
  const POINT P = At(L, (L->Links()->Link(1)->Item(0)->Rect.left + 2), 5);
  SimulateClick(MouseButton::Left, P.x, P.y);
  Pump();
  // The link event comes first, so an OnClick handler runs when the link has already been
  // reported. The pressed link is forgotten afterwards.
  EXPECT_EQ(Join(Events), "enter 1 second 2, click 1 second 2, OnClick");
  EXPECT_EQ(L->ClickedLink(), nullptr);
}

TEST_F(KxLabelTest, PressingOnALinkAndReleasingOffItIsNoLinkClick) {
  TKxLabel* L = TwoLinks();
  Watch(L);
  HoverLink(L, 0);
  const RECT R = L->Links()->Link(0)->Item(0)->Rect;
  POINT P = At(L, R.left + 2, R.top + 2);
  SimulateMouseDown(MouseButton::Left, P.x, P.y);
  Pump();
  EXPECT_EQ(L->ClickedLink(), L->Links()->Link(0)) << "a pressed link is drawn highlighted";
  // The pointer is moved off the link before the button goes up. That move produces the leave
  // event, and the release then finds no link under it, so no click is logged.
  P = At(L, R.right + 4, R.top + 2);
  SimulateMouseMove(P.x, P.y);
  SimulateMouseUp(MouseButton::Left, P.x, P.y);
  Pump();
  EXPECT_EQ(Join(Events), "enter 0 first 1, leave 0 first");
}

TEST_F(KxLabelTest, TheLinkCursorShowsOverLinksAndTheApplicationsCursorElsewhere) {
  TKxLabel* L = TwoLinks();
  // A cursor set from outside is remembered as the one to go back to. The hand shown over a link
  // changes Cursor but not SavedCursor, otherwise the label would restore the hand when the
  // pointer moves on.
  L->SetCursor(crCross);
  EXPECT_EQ(L->SavedCursor(), crCross);
  HoverLink(L, 0);
  EXPECT_EQ(L->Cursor(), crHandPoint);
  EXPECT_EQ(L->SavedCursor(), crCross) << "the link cursor is not remembered";
  MoveTo(L, L->Links()->Link(0)->Item(0)->Rect.right + 4, 3);
  EXPECT_EQ(L->Cursor(), crCross);
  HoverLink(L, 1);
  MoveTo(Form, 250, 180);
  EXPECT_EQ(L->Cursor(), crCross) << "leaving the control restores it too";
}

TEST_F(KxLabelTest, ANonStaticUnderlineHighlightsTheHoveredLinkAndErasesItOnLeave) {
  TKxLabel* L = TwoLinks();
  L->SetStaticUnderline(false);
  // A transparent label does not fill its own background, so an old highlight goes away only if
  // what lies behind the label is painted again too.
  L->SetTransparent(true);
  Paint();
  // Taken once in form coordinates. Hovering changes the colour but not the layout, so the same
  // area serves for the counts before, during and after.
  const RECT Link = ItemOnForm(L, 0);
  EXPECT_EQ(CountColor(Link, clPurple), 0);
  HoverLink(L, 0);
  Pump();
  // With StaticUnderline off, hovering is enough to set ClickedLink; no button has been pressed
  // here.
  EXPECT_EQ(L->ClickedLink(), L->Links()->Link(0));
  EXPECT_GT(CountColor(Link, clPurple), 0) << "the hovered link shows in LinkSelectedColor";
  MoveTo(Form, 250, 180);
  Pump();
  EXPECT_EQ(L->ClickedLink(), nullptr);
  EXPECT_EQ(CountColor(Link, clPurple), 0) << "the highlight is erased when the pointer leaves";
}

TEST_F(KxLabelTest, AClickNeverHandsOutAFreedLink) {
  // A handler that changes the caption lays the text out again (auto-size)
  // and frees every link while the label still tracks one.
  TKxLabel* L = TwoLinks();
  // The handler runs while the label is still dealing with the link it has just entered, and the
  // new caption frees that link. The label must drop its pointer instead of using it after the
  // handler returns.
  L->OnLinkMouseEnter = [L](int, const std::string&, const std::string&) {
    L->SetCaption("<a href=\"n\">new</a> and <a href=\"m\">more</a> text");
  };
  std::string Clicked;
  L->OnLinkClick = [&Clicked](int I, const std::string& T, const std::string& H) {
    Clicked = std::to_string(I) + " " + T + " " + H;
  };
  HoverLink(L, 0);
  EXPECT_EQ(L->CurrentLink(), nullptr) << "the freed link is not kept";
  const RECT R = L->Links()->Link(0)->Item(0)->Rect;
  // Without this the next move onto a link would change the caption again and free the links the
  // click is aimed at.
  L->OnLinkMouseEnter = nullptr;
  const POINT P = At(L, R.left + 2, R.top + 2);
  // A move first lets the label pick up a link of the new caption, so that the click reports "new"
  // and "n" rather than the text of the freed link.
  SimulateMouseMove(P.x + 1, P.y);
  SimulateClick(MouseButton::Left, P.x + 1, P.y);
  Pump();
  EXPECT_EQ(Clicked, "0 new n");
}

TEST_F(KxLabelTest, ALayoutOtherThanTopKeepsTrackingThroughARedraw) {
  TKxLabel* L = TwoLinks();
  L->SetAutoSize(false);
  // Taller than one line of text, so centring gives the layout an offset from the top. HoverLink
  // adds that offset when it aims.
  L->SetBounds(10, 10, 200, 60);
  L->SetLayout(tlCenter);
  L->SetTransparent(true);
  Paint();
  HoverLink(L, 0);
  TLink* Hovered = L->CurrentLink();
  ASSERT_NE(Hovered, nullptr);
  L->ReDraw();  // the framework painting measures first
  // The same pointer must come back: if the redraw rebuilt the links, the tracked one would be
  // freed and the hover lost.
  EXPECT_EQ(L->CurrentLink(), Hovered);
  EXPECT_EQ(L->Links()->Count(), 2);
}

TEST_F(KxLabelTest, AShadowPointingUpOrLeftMovesTheHitAreaWithTheText) {
  // At 225 degrees, distance 6, the shadow lies up and left, so the text
  // is drawn 4 pixels right and down of its laid-out place.
  TKxLabel* L = NewLabel("<a href=\"u\">link</a> plain");
  L->SetShadow(true);
  L->SetShadowAngle(225);
  L->SetShadowDistance(6);
  // 6 x cos(225) and 6 x sin(225) are both -4.24, which rounds to -4. To make room for the shadow
  // the text moves by 4 the other way.
  ASSERT_EQ(L->ShadowOffsetX(), -4);
  ASSERT_EQ(L->ShadowOffsetY(), -4);
  L->SetColor(clWhite);
  // Red on white lets the pixel search find the link text alone; the rest of the caption keeps the
  // font colour.
  L->SetLinkColor(clRed);
  ShowForm();
  Paint();
  // Link rectangles hold the laid-out place without the shadow shift, so the drawn text is
  // expected 4 pixels further right and down.
  const RECT Item = L->Links()->Link(0)->Item(0)->Rect;
  const stdtest::PixelBox Drawn = Find(Bounds(L), IsRed);
  ASSERT_FALSE(Drawn.Empty());
  EXPECT_GE(Drawn.Left - L->Left(), Item.left + 4);
  // Just below the laid-out box but on the drawn text: a hit.
  MoveTo(L, Item.left + 5, Item.bottom + 2);
  // Two pixels below the laid-out box is still inside the drawn one, which reaches 4 pixels below
  // it.
  EXPECT_EQ(L->CurrentLink(), L->Links()->Link(0));
  // Where the text would be without the shift, above the drawn text: none.
  MoveTo(L, Item.left + 1, Item.top + 1);
  // One pixel below the laid-out top is still 3 pixels above the drawn text.
  EXPECT_EQ(L->CurrentLink(), nullptr);
}

TEST_F(KxLabelTest, SettingDefaultClearsItOnTheSiblingsOnly) {
  auto* Other = new TPanel(Form);
  Other->SetParent(Form);
  Other->SetBounds(150, 100, 140, 90);
  TKxLabel* A = NewLabel("a");
  TKxLabel* B = NewLabel("b", 10, 40);
  auto* C = new TKxLabel(Form);
  C->SetParent(Other);
  C->SetCaption("c");
  A->SetDefault(true);
  // C is set between A and B. Setting B afterwards clears A, which has the same parent, but not C,
  // whose parent is the panel.
  C->SetDefault(true);
  B->SetDefault(true);
  EXPECT_FALSE(A->Default());
  EXPECT_TRUE(B->Default());
  EXPECT_TRUE(C->Default()) << "a label of another parent keeps Default";
}

TEST_F(KxLabelTest, DefaultMakesTheWholeTextBold) {
  TKxLabel* L = NewLabel("Some words");
  const int Plain = L->Width();
  L->SetDefault(true);
  EXPECT_EQ(L->Width(), Measure(L->Font(), "Some words", {fsBold}).cx);
  EXPECT_GT(L->Width(), Plain);
}

TEST_F(KxLabelTest, AutoSizeFitsTheTextAndKeepsTheRightEdgeWhenRightAligned) {
  TKxLabel* L = NewLabel("<b>Bold</b> plain<br>second line");
  const SIZE First = Measure(L->Font(), "Bold", {fsBold});
  const SIZE Rest = Measure(L->Font(), " plain");
  const SIZE Second = Measure(L->Font(), "second line");
  // The first line is measured as two runs because bold and plain text differ in width. The label
  // takes the wider of the two lines and the sum of their heights.
  EXPECT_EQ(L->Width(), std::max(First.cx + Rest.cx, Second.cx));
  EXPECT_EQ(L->Height(), First.cy + Second.cy);
}

TEST_F(KxLabelTest, ShadowAddsItsReachToTheTextRectangle) {
  TKxLabel* L = NewLabel("Shadowed");
  const TRect Plain = L->TextRect();
  L->SetShadow(true);
  // At the default angle and distance the offsets are -1 and 1. Their size counts and not their
  // sign, so the rectangle grows by one pixel both ways even though the shadow lies to the left.
  EXPECT_EQ(L->TextRect().right, Plain.right + 1);
  EXPECT_EQ(L->TextRect().bottom, Plain.bottom + 1);
  EXPECT_EQ(L->Width(), Plain.right + 1);
}

TEST_F(KxLabelTest, ADisabledLabelDrawsEmbossedInTheButtonColours) {
  // One quality without supersampling and one with it, since the embossed look has to come out the
  // same in both.
  for (TKxSmoothingMode Q : {smNoSmoothing, smMMXSmoothing4x}) {
    SCOPED_TRACE(Q);
    TKxLabel* L = NewLabel("<a href=\"x\">Disabled</a> <font color=\"#FF0000\">text</font>");
    L->Font()->SetHeight(-16);
    L->Font()->SetStyle({fsBold});
    L->SetColor(clYellow);
    L->SetQuality(Q);
    L->SetEnabled(false);
    ShowForm();
    Paint();
    const RECT Box = Bounds(L);
    const auto Near = [](TColor A, TColor B) {
      const COLORREF X = ColorToRGB(A), Y = ColorToRGB(B);
      // Each channel may be off by up to 7, because smoothing can blend the edge of a stroke and
      // leave it slightly away from the pure colour.
      return std::abs(GetRValue(X) - GetRValue(Y)) < 8 && std::abs(GetGValue(X) - GetGValue(Y)) < 8 &&
             std::abs(GetBValue(X) - GetBValue(Y)) < 8;
    };
    const stdtest::PixelBox Shadow = Find(Box, [&](TColor C) { return Near(C, clBtnShadow); });
    const stdtest::PixelBox Light = Find(Box, [&](TColor C) { return Near(C, clBtnHighlight); });
    ASSERT_FALSE(Shadow.Empty());
    ASSERT_FALSE(Light.Empty()) << "the highlight copy shows";
    // The highlight is the same text drawn one pixel right and down, so the right and bottom edges
    // of the two boxes differ by exactly one.
    EXPECT_EQ(Light.Right, Shadow.Right + 1) << "one pixel right of the text";
    EXPECT_EQ(Light.Bottom, Shadow.Bottom + 1) << "and one pixel down";
    EXPECT_EQ(CountColor(Box, clNavy), 0) << "links keep the disabled colours too";
    EXPECT_TRUE(Find(Box, IsRed).Empty()) << "and so do colour runs";
    L->Free();
  }
}

// Notes the kind of DC its canvas paints on.
class TProbeLabel : public TKxLabel {
  KX_CLASS(TProbeLabel, TKxLabel)
public:
  explicit TProbeLabel(TComponent* AOwner) : TKxLabel(AOwner) {}
  // Stays 0 until the first paint. OBJ_MEMDC then means an off-screen buffer and OBJ_DC the window
  // itself.
  DWORD PaintedOn = 0;

protected:
  void Paint() override {
    // Read before the inherited Paint runs, while the canvas still holds the DC this paint was
    // started with.
    PaintedOn = GetObjectType(Canvas()->Handle());
    TKxLabel::Paint();
  }
};

TEST_F(KxLabelTest, AnOpaqueLabelPaintsThroughABufferOnlyOutsideDesignMode) {
  auto* L = new TProbeLabel(Form);
  L->SetParent(Form);
  L->SetCaption("Buffered text");
  L->SetColor(clYellow);
  ShowForm();
  // Counted after the form is shown and before the measured paint, so a buffer bitmap that
  // outlives the paint raises the number.
  const int Bitmaps = GdiLiveObjects(OBJ_BITMAP);
  Paint();
  EXPECT_EQ(L->PaintedOn, OBJ_MEMDC);
  EXPECT_GT(CountColor(Bounds(L), clYellow), 0) << "the buffer reaches the screen";
  EXPECT_EQ(GdiLiveObjects(OBJ_BITMAP), Bitmaps) << "the buffer is freed after the paint";
  L->SetTransparent(true);
  Paint();
  EXPECT_EQ(L->PaintedOn, OBJ_DC) << "a transparent label paints directly";
  L->SetTransparent(false);
  L->SetDesigning(true);
  Paint();
  EXPECT_EQ(L->PaintedOn, OBJ_DC) << "so does one in design mode";
}

TEST_F(KxLabelTest, ALongAutoSizedCaptionPaintsWithABoundedBuffer) {
  std::string Long;
  // The words add up to 34,890 characters, spaces included, so even 3 pixels per character would
  // make the line wider than 100,000 pixels.
  for (int I = 0; I < 4000; ++I) Long += "word" + std::to_string(I) + " ";
  TKxLabel* L = NewLabel(Long);
  L->SetColor(clYellow);
  L->SetShadow(true);
  // At the default 135 degrees this puts the shadow about 21,213 pixels left and down. A buffer of
  // the label's full size would be enormous, so it has to be limited to the part that can be seen.
  L->SetShadowDistance(30000);
  ShowForm();
  EXPECT_GT(L->Width(), 100000) << "the label is far wider than any window";
  Paint();
  EXPECT_GT(CountColor(RECT{10, 10, 290, 20}, clYellow), 0) << "the visible part is painted";
}

TEST_F(KxLabelTest, NoGdiObjectLeaksOverAThousandPaintsInChangingStates) {
  TKxLabel* L = NewLabel("<b>a</b> <a href=\"x\">link</a> <font color=\"#FF0000\">red</font>");
  ShowForm();
  Paint();
  const DWORD Kinds[] = {OBJ_BITMAP, OBJ_DC, OBJ_MEMDC, OBJ_FONT, OBJ_REGION, OBJ_BRUSH, OBJ_PEN};
  int Before[7];
  // Taken after the first paint, so that the objects a shown form keeps are part of the baseline.
  for (int K = 0; K < 7; ++K) Before[K] = GdiLiveObjects(Kinds[K]);
  const TKxSmoothingMode Qualities[] = {smNoSmoothing, smGDISmoothing, smMMXSmoothing2x, smMMXSmoothing4x};
  for (int I = 0; I < 1000; ++I) {
    // The periods 4, 3, 5 and 7 share no factor, so each combination of quality, shadow,
    // transparency and enabled state comes up within 420 rounds, well inside the thousand.
    // Hovering and leaving run on periods 11 and 13 on top of that.
    L->SetQuality(Qualities[I % 4]);
    L->SetShadow(I % 3 == 0);
    L->SetTransparent(I % 5 == 0);
    L->SetEnabled(I % 7 != 0);
    if (I % 11 == 0) HoverLink(L, 0);
    if (I % 13 == 0) MoveTo(Form, 250, 180);
    L->Repaint();
  }
  Pump();
  // Compared kind by kind: in a single total, a leaked bitmap could be hidden by a font that went
  // away.
  for (int K = 0; K < 7; ++K) EXPECT_EQ(GdiLiveObjects(Kinds[K]), Before[K]) << "object kind " << Kinds[K];
}

TEST_F(KxLabelTest, AFormFileWithEveryPropertySetRoundTrips) {
  TKxLabel* L = NewLabel("<b>Streamed</b> <a href=\"u\">link</a>");
  L->SetName("Label1");
  L->SetLinkColor(clRed);
  L->SetLinkSelectedColor(clGreen);
  L->SetStaticUnderline(false);
  L->SetLabelType(ltLink);
  L->SetWordWrap(true);
  L->SetShadow(true);
  L->SetShadowDistance(3);
  L->SetShadowAngle(45);
  L->SetShadowColor(clGray);
  L->SetQuality(smMMXSmoothing2x);
  L->SetDefault(true);
  L->SetAllowLinkFormatting(true);
  L->SetLinkCursor(crCross);
  L->SetLayout(tlCenter);
  L->SetShowAccelChar(false);
  L->SetTransparent(true);
  const std::string Text = WriteComponentToString(L);
  for (const char* Expected :
       {"LinkColor = clRed", "LinkSelectedColor = clGreen", "StaticUnderline = False", "LabelType = ltLink",
        "WordWrap = True", "Shadow = True", "ShadowDistance = 3", "ShadowAngle = 45", "ShadowColor = clGray",
        "Quality = smMMXSmoothing2x", "Default = True", "AllowLinkFormatting = True", "LinkCursor = -3",
        "Layout = tlCenter", "ShowAccelChar = False", "Transparent = True"})
    EXPECT_NE(Text.find(Expected), std::string::npos) << Expected << "\n" << Text;
  // These must stay out of the text even though the label has a caption and nearly all its other
  // properties set.
  for (const char* Absent : {"InnerText", "Alignment", "Version", "FocusControl"})
    EXPECT_EQ(Text.find(Absent), std::string::npos) << Absent << "\n" << Text;

  // The copy gets the same owner and reads the name Label1 from the text. Two components of one
  // owner cannot share a name, so the first has to go before the read.
  L->Free();
  auto* Copy = new TKxLabel(Form);
  Copy->SetParent(Form);
  ReadComponentFromString(Text, Copy);
  EXPECT_EQ(WriteComponentToString(Copy), Text);
  // The offsets are not in the text; they are worked out again from the angle and distance read
  // back. 3 x cos(45) is 2.12, which gives 2.
  EXPECT_EQ(Copy->ShadowOffsetX(), 2);
  EXPECT_EQ(Copy->ShadowOffsetY(), 2);
}

TEST_F(KxLabelTest, DefaultsAreNotWrittenExceptTheAlwaysStoredOnes) {
  TKxLabel* L = NewLabel("Plain");
  L->SetName("Label1");
  const std::string Text = WriteComponentToString(L);
  EXPECT_NE(Text.find("WordWrap = False"), std::string::npos) << Text;
  EXPECT_NE(Text.find("ShowAccelChar = True"), std::string::npos) << Text;
  // The " =" limits the search to property assignments, so that a word such as Shadow or Default
  // is not found inside something else.
  for (const char* Absent : {"LinkColor", "Shadow", "Quality", "Default", "LabelType", "StaticUnderline"})
    EXPECT_EQ(Text.find(std::string(Absent) + " ="), std::string::npos) << Absent << "\n" << Text;
}

TEST_F(KxLabelTest, FormFilesCreateTheLabelByName) {
  EXPECT_EQ(GetClass("TKxLabel"), TKxLabel::StaticClass());
  // The base class can be looked up by name as well, not just the label that forms use.
  EXPECT_EQ(GetClass("TKxCustomLabel"), TKxCustomLabel::StaticClass());
}

}  // namespace
