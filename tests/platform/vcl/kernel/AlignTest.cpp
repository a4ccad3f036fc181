// Alignment of children: sides, client area, AdjustClientRect, anchors,
// constraints, DisableAlign.
#include "platform/vcl/VclTestSupport.h"

using namespace vcltest;

namespace {

// Gives the edges as "left,top,right,bottom" in the parent's coordinates, so one string comparison
// covers position and size: a 30x10 control at (0,20) reads "0,20,30,30".
std::string Bounds(TControl* C) {
  const RECT R = C->BoundsRect();
  return std::to_string(R.left) + "," + std::to_string(R.top) + "," + std::to_string(R.right) + "," +
         std::to_string(R.bottom);
}

// A container that keeps a margin of its own inside its client area.
class TInsetPanel : public TCustomControl {
  KX_CLASS(TInsetPanel, TCustomControl)
public:
  using TCustomControl::TCustomControl;
  int Inset = 0;
  int Aligns = 0;
  // The inherited call goes first so that the border width is already taken off; Inset then
  // shrinks what is left on all four sides.
  void AdjustClientRect(RECT& Rect) override {
    TCustomControl::AdjustClientRect(Rect);
    Rect.left += Inset;
    Rect.top += Inset;
    Rect.right -= Inset;
    Rect.bottom -= Inset;
  }
  // Counted before the inherited layout runs, so a pass is on record even while it is still
  // placing children. Adding children raises the count too, which is why the tests compare it with
  // a value read beforehand.
  void AlignControls(TControl* AControl, RECT& Rect) override {
    ++Aligns;
    TCustomControl::AlignControls(AControl, Rect);
  }
};

class AlignTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The panel has no owner, so TearDown has to free it; the children made by Child are owned by
    // the panel and go with it.
    Panel = new TInsetPanel(nullptr);
    Panel->SetBounds(0, 0, 200, 100);
  }
  void TearDown() override { Panel->Free(); }
  // Size and alignment are set before the parent, so the child enters the panel's layout with both
  // in place. For a side only the thickness survives: an alTop child of 10x20 keeps its height of
  // 20 while its width becomes the panel's. Windowed picks a control with a window handle instead
  // of a graphic one.
  TControl* Child(TAlign Align, int W, int H, bool Windowed = false) {
    TControl* C = Windowed ? static_cast<TControl*>(new TSolidWindow(Panel)) : new TSolidGraphic(Panel);
    C->SetBounds(0, 0, W, H);
    C->SetAlign(Align);
    C->SetParent(Panel);
    return C;
  }
  TInsetPanel* Panel = nullptr;
};

TEST_F(AlignTest, SidesThenClientFillTheRest) {
  TControl* Top = Child(alTop, 10, 20);
  TControl* Bottom = Child(alBottom, 10, 10, true);
  TControl* Left = Child(alLeft, 30, 10);
  TControl* Right = Child(alRight, 40, 10, true);
  TControl* Client = Child(alClient, 5, 5);
  // Top and bottom take the full width first, leaving 20 to 90 in height. Left and right share
  // that band, and the client gets what remains between them, 30 to 160. Windowed and graphic
  // children are mixed to show that the layout treats them alike.
  EXPECT_EQ(Bounds(Top), "0,0,200,20");
  EXPECT_EQ(Bounds(Bottom), "0,90,200,100");
  EXPECT_EQ(Bounds(Left), "0,20,30,90");
  EXPECT_EQ(Bounds(Right), "160,20,200,90");
  EXPECT_EQ(Bounds(Client), "30,20,160,90");
  // The parent growing moves and stretches them all.
  Panel->SetBounds(0, 0, 300, 150);
  // Thickness is kept and the far edges follow the panel: 150 - 10 = 140 for the bottom, 300 - 40
  // = 260 for the right.
  EXPECT_EQ(Bounds(Bottom), "0,140,300,150");
  EXPECT_EQ(Bounds(Right), "260,20,300,140");
  EXPECT_EQ(Bounds(Client), "30,20,260,140");
}

TEST_F(AlignTest, ControlsOfOneSideStackInTheOrderOfTheirPositions) {
  TControl* First = Child(alTop, 10, 20);
  // A new control dropped at the same Top goes first; one placed lower goes
  // below the others.
  TControl* Third = Child(alTop, 10, 5);
  EXPECT_EQ(Bounds(Third), "0,0,200,5");
  EXPECT_EQ(Bounds(First), "0,5,200,25");
  // The value serves only to order the bands: 90 sorts Third below First, and the layout then
  // closes the gap and puts it at 20.
  Third->SetTop(90);
  EXPECT_EQ(Bounds(First), "0,0,200,20");
  EXPECT_EQ(Bounds(Third), "0,20,200,25");
  // Second arrives at Top 0 and so goes first, pushing First to 15 and Third to 35. The 30 set
  // next therefore sorts between those two.
  TControl* Second = Child(alTop, 10, 15);
  Second->SetTop(30);  // below First (0..20), above Third (20..25 before)
  EXPECT_EQ(Bounds(First), "0,0,200,20");
  EXPECT_EQ(Bounds(Second), "0,20,200,35");
  EXPECT_EQ(Bounds(Third), "0,35,200,40");
  // Moving the second above the first re-stacks them in the new order.
  Second->SetTop(-1);
  EXPECT_EQ(Bounds(Second), "0,0,200,15");
  EXPECT_EQ(Bounds(First), "0,15,200,35");
}

TEST_F(AlignTest, AdjustClientRectAndBorderWidthShrinkTheArea) {
  // Inset is a plain field and starts no layout when it changes, so it is set before the children
  // arrive.
  Panel->Inset = 5;
  Panel->SetBorderWidth(2);
  TControl* Top = Child(alTop, 10, 20);
  TControl* Client = Child(alClient, 5, 5);
  // Inset and border width add up to 7 on each side: 200 - 7 = 193 and 100 - 7 = 93. The top band
  // runs from 7 to 7 + 20 = 27, where the client begins.
  EXPECT_EQ(Bounds(Top), "7,7,193,27");
  EXPECT_EQ(Bounds(Client), "7,27,193,93");
}

TEST_F(AlignTest, InvisibleChildrenTakeNoPlace) {
  TControl* Hidden = Child(alTop, 10, 20);
  TControl* Client = Child(alClient, 5, 5);
  // Hiding leaves the child's alignment and height alone, so showing it again claims the same 20
  // pixels.
  Hidden->SetVisible(false);
  EXPECT_EQ(Bounds(Client), "0,0,200,100");
  Hidden->SetVisible(true);
  EXPECT_EQ(Bounds(Client), "0,20,200,100");
}

TEST_F(AlignTest, ConstraintsLimitAnAlignedControlAndTheRestIsGivenBack) {
  TControl* Left = Child(alLeft, 30, 10);
  TControl* Client = Child(alClient, 5, 5);
  // The client would fill 170 pixels beside Left; the limit keeps its left edge at 30 and ends it
  // at 30 + 100 = 130.
  Client->Constraints()->SetMaxWidth(100);
  EXPECT_EQ(Bounds(Left), "0,0,30,100");
  EXPECT_EQ(Bounds(Client), "30,0,130,100");
  // A minimum above the current width widens the control at once, from 30 to 50.
  Left->Constraints()->SetMinWidth(50);
  EXPECT_EQ(Bounds(Left), "0,0,50,100");
}

TEST_F(AlignTest, DisableAlignDefersTheLayoutToTheLastEnableAlign) {
  TControl* Top = Child(alTop, 10, 20);
  const int AlignsBefore = Panel->Aligns;
  // The calls nest: after two of them, the first EnableAlign still leaves the layout held back.
  Panel->DisableAlign();
  Panel->DisableAlign();
  EXPECT_TRUE(Panel->AlignDisabled());
  TControl* Client = Child(alClient, 5, 5);
  Top->SetHeight(30);
  // While the layout is held back, the new client keeps the raw 5x5 it was created with.
  EXPECT_EQ(Bounds(Client), "0,0,5,5");
  EXPECT_EQ(Panel->Aligns, AlignsBefore);
  Panel->EnableAlign();
  EXPECT_EQ(Panel->Aligns, AlignsBefore);
  Panel->EnableAlign();
  EXPECT_FALSE(Panel->AlignDisabled());
  // One pass makes up for both deferred changes, the added client and the taller top band.
  EXPECT_EQ(Panel->Aligns, AlignsBefore + 1);
  EXPECT_EQ(Bounds(Top), "0,0,200,30");
  EXPECT_EQ(Bounds(Client), "0,30,200,100");
}

struct AnchorCase {
  const char* Name;
  TAnchors Anchors;
  const char* After;  // bounds after the parent grows from 200x100 to 300x160
};

// Takes the panel and Child from AlignTest and adds the case as a parameter, so each row below
// runs as a test of its own.
class AnchorTest : public AlignTest, public ::testing::WithParamInterface<AnchorCase> {};

TEST_P(AnchorTest, KeepsTheAnchoredDistances) {
  TControl* C = Child(alNone, 40, 20);
  // Child places the control at 0,0; this puts it where the anchor distances are measured: 50 from
  // the left, 30 from the top, 200 - 90 = 110 from the right and 100 - 50 = 50 from the bottom.
  C->SetBounds(50, 30, 40, 20);
  C->SetAnchors(GetParam().Anchors);
  Panel->SetBounds(0, 0, 300, 160);
  EXPECT_EQ(Bounds(C), GetParam().After);
}

// The panel grows by 100 and 60. An anchor on the far side alone moves the control by that much
// (50 + 100 = 150), while anchors on both sides stretch it (40 + 100 = 140 wide). With none, the
// centre keeps its proportion: 70 of 200 becomes 105 of 300, so the left edge is 105 - 20 = 85.
// The names become part of the test names, so they must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Anchors, AnchorTest,
    ::testing::Values(AnchorCase{"LeftTop", {akLeft, akTop}, "50,30,90,50"},
                      AnchorCase{"RightBottom", {akRight, akBottom}, "150,90,190,110"},
                      AnchorCase{"LeftRight", {akLeft, akTop, akRight}, "50,30,190,50"},
                      AnchorCase{"AllFour", {akLeft, akTop, akRight, akBottom}, "50,30,190,110"},
                      AnchorCase{"NoneCentres", {}, "85,54,125,74"}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(AlignTest, ChangingFromTopToLeftSwapsTheThickness) {
  TControl* Bar = Child(alTop, 10, 20);
  // As a top band the bar is 200x20. Its height of 20 becomes the width, since keeping the width
  // of 200 would cover the whole panel.
  Bar->SetAlign(alLeft);
  EXPECT_EQ(Bounds(Bar), "0,0,20,100");
}

}  // namespace

namespace {

using FormResize = vcltest::FormTest;

// The window changing size from outside (the host resizing a form) reads
// the bounds back, realigns and fires OnResize once.
TEST_F(FormResize, AWindowResizedFromOutsideRealignsAndResizes) {
  auto* Client = new vcltest::TSolidWindow(Form);
  Client->SetAlign(alClient);
  Client->SetParent(Form);
  ShowForm();
  int Resizes = 0;
  // Attached after the form is shown, so that resizes caused by showing it are not counted.
  Form->OnResize = [&](TObject*) { ++Resizes; };
  ::SetWindowPos(Form->Handle(), nullptr, 0, 0, 400, 260, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_EQ(Form->Width(), 400);
  EXPECT_EQ(Form->Height(), 260);
  // The two can be compared directly because a child's bounds are in the form's client
  // coordinates, which start at 0,0.
  EXPECT_EQ(Client->BoundsRect(), Form->ClientRect());
  EXPECT_EQ(Resizes, 1);
  // A size set from code must also fire the event just once, not once for the call and again for
  // the window message that follows.
  Form->SetBounds(Form->Left(), Form->Top(), 320, 200);
  EXPECT_EQ(Client->BoundsRect(), Form->ClientRect());
  EXPECT_EQ(Resizes, 2);
}

}  // namespace

namespace {

TEST_F(AlignTest, FlipChildrenMirrorsPositionsAndSides) {
  TControl* Left = Child(alLeft, 30, 10);
  TControl* Loose = Child(alNone, 20, 10);
  Loose->SetBounds(50, 5, 20, 10);
  // Positions are mirrored across the width of 200: the new left edge is 200 minus the old right
  // one, 200 - 70 = 130 for Loose. An aligned child changes sides instead and keeps its width of
  // 30.
  Panel->FlipChildren(false);
  EXPECT_EQ(Left->Align(), alRight);
  EXPECT_EQ(Bounds(Left), "170,0,200,100");
  EXPECT_EQ(Bounds(Loose), "130,5,150,15");
  // The anchor changes sides as well, so a later resize keeps the distance to the edge the control
  // now belongs to.
  EXPECT_TRUE(Loose->Anchors().Contains(akRight));
  EXPECT_FALSE(Loose->Anchors().Contains(akLeft));
}

}  // namespace

TEST_F(AlignTest, AChildChangedDuringTheLayoutIsLaidOutAgain) {
  TControl* Top = Child(alTop, 10, 10);
  TControl* Client = Child(alClient, 5, 5);
  // The client, once placed, makes the top band taller: the layout runs
  // again and the client moves below it.
  Client->OnResize = [Top](TObject*) {
    if (Top->Height() != 40) Top->SetHeight(40);
  };
  // Resizing the client fires its handler in the middle of the layout. The handler's check for 40
  // is what lets this settle: in the next round the height already fits and nothing more changes.
  Panel->SetBounds(0, 0, 300, 120);
  EXPECT_EQ(Bounds(Top), "0,0,300,40");
  EXPECT_EQ(Bounds(Client), "0,40,300,120");
}

TEST_F(AlignTest, TwoChildrenThatKeepDisagreeingDoNotLoop) {
  TControl* Top = Child(alTop, 10, 10);
  TControl* Client = Child(alClient, 5, 5);
  // There is no stable state here: each resize of the client flips the top band between 10 and 20,
  // which resizes the client again.
  Client->OnResize = [Top](TObject*) { Top->SetHeight(Top->Height() == 10 ? 20 : 10); };
  const int AlignsBefore = Panel->Aligns;
  Panel->SetBounds(0, 0, 300, 120);
  // More than one pass shows that the layout does try again; the upper bound shows that it gives
  // up after a limited number of rounds instead of hanging.
  EXPECT_GT(Panel->Aligns, AlignsBefore + 1);
  EXPECT_LE(Panel->Aligns, AlignsBefore + 8);
}

namespace {
// A control that takes its align requests itself instead of asking its
// parent (as a container that lays itself out would).
class TSelfAligning : public TSolidGraphic {
  KX_CLASS(TSelfAligning, TSolidGraphic)
public:
  using TSolidGraphic::TSolidGraphic;
  int Requests = 0;
  // The inherited method is not called, so the request stops here and the parent starts no layout.
  void RequestAlign() override { ++Requests; }
};
}  // namespace

TEST_F(AlignTest, RequestAlignCanBeTakenByTheControl) {
  auto* Self = new TSelfAligning(Panel);
  Self->SetParent(Panel);
  const int AlignsBefore = Panel->Aligns;
  // Read after SetParent, so that requests made while joining the panel do not count.
  const int RequestsBefore = Self->Requests;
  Self->SetBounds(5, 5, 30, 30);
  Self->SetVisible(false);
  // Moving and hiding file one request each, and neither reaches the panel.
  EXPECT_EQ(Self->Requests, RequestsBefore + 2);
  EXPECT_EQ(Panel->Aligns, AlignsBefore);
}
