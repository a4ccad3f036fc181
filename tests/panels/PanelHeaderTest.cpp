// The panel header: its shape and background, the button states through
// press and release, the whole road of a click, and the keys it hands to
// its panel.
#include "PanelFixture.h"

#include "winapi/Clock.h"
#include "winapi/VirtualKeys.h"

using namespace paneltest;
using vcltest::Pump;

namespace {

// The fixture drives the header with real mouse input and listens in on the panel's window
// procedure, so a test can check both what the header shows and which messages it sends.
// WatchPanel must be called before the input it is to record. One panel can be watched at a time,
// since a second call would overwrite the procedure saved from the first.
class PanelHeaderTest : public PanelTest {
protected:
  // Every panel message the panel itself receives, in order.
  void WatchPanel(TKxBasePanel* P) {
    Watched = P;
    Original = P->WindowProc;
    P->WindowProc = [this](TMessage& M) {
      // The two messages left out are not recorded, but they still go on to the panel like all
      // others. Recording comes before the call to Original, so messages sent while one is being
      // handled stand after it in the list.
      if (M.Msg >= PM_HEADERCLICK && M.Msg <= PM_FOCUS && M.Msg != PM_HEADERCANCHANGESIZE &&
          M.Msg != PM_HEADERSIZECHANGE)
        PanelMessages.push_back({M.Msg, M.WParam});
      Original(M);
    };
  }
  void TearDown() override {
    // The hook captures the fixture and must be gone before the form is torn down; a panel that is
    // watched therefore has to live until the test ends.
    if (Watched) Watched->WindowProc = Original;
    PanelTest::TearDown();
  }
  void Press(TControl* C, int X, int Y, MouseButton B = MouseButton::Left) {
    const POINT P = At(C, X, Y);
    // The mouse is moved there first, so the header is already hot when the button goes down, as
    // with a real user.
    SimulateMouseMove(P.x, P.y);
    SimulateMouseDown(B, P.x, P.y);
    Pump();
  }
  void Release(TControl* C, int X, int Y, MouseButton B = MouseButton::Left) {
    const POINT P = At(C, X, Y);
    // The move lets a button be released at another place than it was pressed, which is how a
    // click is cancelled.
    SimulateMouseMove(P.x, P.y);
    SimulateMouseUp(B, P.x, P.y);
    Pump();
  }
  // The message's WParam tells the kinds of click apart: in these tests 0 comes from a click that
  // collapses the panel and 1 from one that expands it.
  int Clicks(WPARAM Which) const {
    int N = 0;
    for (const auto& [Msg, W] : PanelMessages) N += Msg == PM_HEADERCLICK && W == Which;
    return N;
  }

  TKxBasePanel* Watched = nullptr;
  TWndMethod Original;
  std::vector<std::pair<UINT, WPARAM>> PanelMessages;
};

TEST_F(PanelHeaderTest, RegionRoundsOnlyTheTopCorners) {
  TKxPanel* P = NewPanel();
  P->SetWidth(170);
  P->Header()->SetHeight(23);
  P->Header()->SetEdgeWidth(3);
  HRGN R = P->Header()->HeaderRegion();
  ASSERT_NE(R, nullptr);
  // With an edge of 3 the corner pixels fall outside, while the points 2 pixels along either side
  // are inside. The bottom corners stay square, and row 23, just under a header 23 high, still
  // belongs to the region.
  struct Case {
    int X, Y;
    bool Inside;
  } Cases[] = {{0, 0, false}, {169, 0, false}, {2, 0, true},   {85, 0, true},  {0, 2, true},
               {169, 2, true}, {0, 22, true}, {169, 22, true}, {170, 10, false}, {85, 23, true}};
  for (const Case& C : Cases) EXPECT_EQ(PtInRegion(R, C.X, C.Y) != 0, C.Inside) << C.X << "," << C.Y;
}

TEST_F(PanelHeaderTest, BackgroundIsALinearGradientInsideItsFrame) {
  TKxPanel* P = NewPanel();
  P->SetWidth(101);
  P->Header()->Gradient()->SetStartColor(RGB(0, 0, 0));
  P->Header()->Gradient()->SetEndColor(RGB(200, 100, 0));
  P->Header()->SetBorderColor(clRed);
  P->Header()->SetBorderWidth(2);
  TCanvas* C = P->Header()->BackgroundBitmap()->Canvas();
  EXPECT_EQ(ColorToRGB(C->Pixels(0, 10)), ColorToRGB(clRed)) << "left frame";
  EXPECT_EQ(ColorToRGB(C->Pixels(1, 10)), ColorToRGB(clRed)) << "two pixels wide";
  EXPECT_EQ(ColorToRGB(C->Pixels(50, 0)), ColorToRGB(clRed)) << "top frame";
  // The header is 25 high here, so its last row is 24.
  EXPECT_EQ(ColorToRGB(C->Pixels(50, 24)), ColorToRGB(clRed)) << "bottom frame";
  EXPECT_EQ(ColorToRGB(C->Pixels(50, 12)), RGB(99, 50, 0)) << "MulDiv rounds half away from zero";
  // Column 25 of 101 gives 200 * 25 / 101 = 49.5 and 100 * 25 / 101 = 24.75, rounded to 50 and 25.
  // Cutting off the fraction would give 49 and 24.
  EXPECT_EQ(ColorToRGB(C->Pixels(25, 12)), RGB(50, 25, 0));
}

TEST_F(PanelHeaderTest, ButtonSitsAtTheRightEdgeCentred) {
  TKxPanel* P = NewPanel();
  auto* Images = new TImageList(Form);
  Images->SetSize(10, 10);
  auto* Green = new TBitmap(10, 10);
  Green->Canvas()->Brush()->SetColor(clLime);
  Green->Canvas()->FillRect(TRect{0, 0, 10, 10});
  Images->Add(Green, nullptr);
  // The pixels are read long after this bitmap is freed, so the image list has to hold its own
  // copy.
  Green->Free();
  P->Header()->Button()->SetImageList(Images);
  P->Header()->Button()->SetMinimize(0);
  P->Header()->Button()->SetRightOffset(3);
  P->Header()->SetEdgeWidth(0);
  ShowForm();
  // x = 160 - 10 - 4 - 3 = 143, y = (25 - 10) / 2 = 7, in the panel at (10, 10).
  EXPECT_EQ(PixelAt(10 + 143, 10 + 7), clLime);
  // The last pixel of the 10 by 10 picture is at 143 + 9 = 152 and 7 + 9 = 16. The columns on
  // either side, 142 and 153, must stay free of it.
  EXPECT_EQ(PixelAt(10 + 152, 10 + 16), clLime);
  EXPECT_NE(PixelAt(10 + 142, 10 + 7), clLime);
  EXPECT_NE(PixelAt(10 + 153, 10 + 7), clLime);
  P->Header()->Button()->SetMinimize(5);  // beyond the list: no button
  P->Header()->Invalidate();
  Pump();
  EXPECT_NE(PixelAt(10 + 145, 10 + 10), clLime);
}

TEST_F(PanelHeaderTest, AClickGoesTheWholeRoad) {
  ManualClockScope Clock;
  TRecordingGroup* G = NewGroup();
  TKxPanel* P = NewPanel(G);
  P->SetCustomStyle(NewAnimatedStyle());
  std::vector<std::string> Events;
  P->OnStateChanging = [&](TObject*, TKxPanelState, TKxPanelState) { Events.push_back("changing"); };
  P->OnStateChanged = [&](TObject*, TKxPanelState, TKxPanelState) { Events.push_back("changed"); };
  WatchPanel(P);
  ShowForm();
  // Pressing alone changes the button state but sends no click; the panel is toggled on release.
  Press(P->Header(), 80, 12);
  EXPECT_EQ(P->Header()->HeaderState(), hsMinimizePressed);
  EXPECT_EQ(Clicks(0), 0);
  Release(P->Header(), 80, 12);
  // The panel counts as minimized as soon as the click is handled, before it has shrunk, so the
  // button already offers to maximize. It is hot because the mouse is still over it.
  EXPECT_EQ(P->Header()->HeaderState(), hsMaximizeHot);
  EXPECT_EQ(Clicks(0), 1);
  EXPECT_EQ(P->State(), psMinimized);
  // The second event must wait for the end of the animation and appears only after the ticks have
  // run.
  EXPECT_EQ(Events, (std::vector<std::string>{"changing"}));
  EXPECT_TRUE(P->Animating());
  EXPECT_TRUE(P->Body()->Animating());
  const std::vector<int> Heights = RunTicks(P);
  // The steps grow, from 120 down by 8, 13, 19, 24 and 29, and the sixth tick covers just the 2
  // pixels left to the header's height of 25.
  EXPECT_EQ(Heights, (std::vector<int>{112, 99, 80, 56, 27, 25}));
  EXPECT_EQ(G->Count(PM_PANELANIMATIONSTEP), 6);
  EXPECT_EQ(Events, (std::vector<std::string>{"changing", "changed"}));
  // And back, after the double-click time.
  AdvanceClock(600);
  Press(P->Header(), 80, 12);
  EXPECT_EQ(P->Header()->HeaderState(), hsMaximizePressed);
  Release(P->Header(), 80, 12);
  EXPECT_EQ(Clicks(1), 1);
  RunTicks(P);
  EXPECT_EQ(P->Height(), 120);
}

TEST_F(PanelHeaderTest, PressWithStateLockedStaysHotAndReleaseSendsNothing) {
  TKxPanel* P = NewPanel();
  P->SetAllowChangeState(false);
  WatchPanel(P);
  ShowForm();
  Press(P->Header(), 80, 12);
  // With the state locked the header never enters the pressed state, so the release finds no press
  // to complete.
  EXPECT_EQ(P->Header()->HeaderState(), hsMinimizeHot);
  Release(P->Header(), 80, 12);
  EXPECT_EQ(Clicks(0) + Clicks(1), 0);
  EXPECT_EQ(P->State(), psMaximized);
}

TEST_F(PanelHeaderTest, OnlyAReleaseOverTheHeaderWithTheLeftButtonToggles) {
  TKxPanel* P = NewPanel();
  WatchPanel(P);
  ShowForm();
  Press(P->Header(), 80, 12);
  Release(P->Header(), 80, 60);  // outside: cancelled
  EXPECT_EQ(Clicks(0), 0);
  // Row 60 is below the 25-pixel header, so the release cancels the press, and the button is back
  // at rest because the mouse has left.
  EXPECT_EQ(P->Header()->HeaderState(), hsMinimizeNormal);
  Press(P->Header(), 80, 12, MouseButton::Right);
  EXPECT_NE(P->Header()->HeaderState(), hsMinimizePressed);
  Release(P->Header(), 80, 12, MouseButton::Right);
  EXPECT_EQ(Clicks(0), 0);
  EXPECT_EQ(P->State(), psMaximized);
}

TEST_F(PanelHeaderTest, ADoubleClickTogglesOnce) {
  TKxPanel* P = NewPanel();
  WatchPanel(P);
  ShowForm();
  const POINT Pt = At(P->Header(), 80, 12);
  SimulateMouseMove(Pt.x, Pt.y);
  SimulateClick(MouseButton::Left, Pt.x, Pt.y);
  // The second click follows at once and arrives as a double-click. Taken as another single click,
  // it would toggle the panel back and leave two messages and a maximized panel.
  SimulateClick(MouseButton::Left, Pt.x, Pt.y);
  Pump();
  EXPECT_EQ(Clicks(0) + Clicks(1), 1);
  EXPECT_EQ(P->State(), psMinimized);
}

TEST_F(PanelHeaderTest, HeaderKeepsItsBoundsWhileThePanelAnimates) {
  ManualClockScope Clock;
  TKxPanel* P = NewPanel();
  P->SetCustomStyle(NewAnimatedStyle());
  ShowForm();
  P->SetState(psMinimized);
  AdvanceClock(20);
  ASSERT_TRUE(P->Animating());
  P->Header()->SetBounds(0, 0, 90, 40);
  // The bounds asked for are ignored as a whole while the animation runs: the header keeps the
  // panel's width of 160 and its own 25.
  EXPECT_EQ(P->Header()->BoundsRect(), (TRect{0, 0, 160, 25}));
  // The animation must be over first, since only then does the header take a new height again.
  RunTicks(P);
  P->Header()->SetHeight(30);
  EXPECT_EQ(P->Header()->Height(), 30);
}

TEST_F(PanelHeaderTest, MouseOverLightsTheGlyphAndLeavingRestsIt) {
  TKxPanel* P = NewPanel();
  ShowForm();
  const POINT Over = At(P->Header(), 50, 10);
  SimulateMouseMove(Over.x, Over.y);
  Pump();
  EXPECT_EQ(P->Header()->HeaderState(), hsMinimizeHot);
  // Row 200 is below the whole panel, which is 120 high, so the mouse leaves the panel as well as
  // the header.
  const POINT Away = At(P->Header(), 50, 200);
  SimulateMouseMove(Away.x, Away.y);
  Pump();
  EXPECT_EQ(P->Header()->HeaderState(), hsMinimizeNormal);
}

// ---- Keys --------------------------------------------------------------------------

class PanelKeysTest : public PanelHeaderTest {
protected:
  // The extra window is created after the panel and is a tab stop, so it is where the focus goes
  // when it leaves the header. The form is shown before SetFocus because a hidden window cannot
  // take the focus.
  TKxPanel* PanelWithItems(int Count) {
    TKxPanel* P = NewPanel();
    for (int I = 0; I < Count; ++I) Items.push_back(NewItem(P, "Item " + std::to_string(I)));
    Next = new vcltest::TSolidWindow(Form);
    Next->SetParent(Form);
    Next->SetBounds(200, 10, 30, 30);
    Next->SetTabStop(true);
    ShowForm();
    P->Header()->SetFocus();
    Pump();
    return P;
  }
  void Key(UINT VirtualKey) {
    SimulateKeyPress(VirtualKey);
    Pump();
  }
  // Gives the index of the first item that shows the focus, or -1 when no item does.
  int FocusedIndex() const {
    for (size_t I = 0; I < Items.size(); ++I)
      if (Items[I]->IsFocused()) return static_cast<int>(I);
    return -1;
  }
  std::vector<TKxPanelItem*> Items;
  vcltest::TSolidWindow* Next = nullptr;
};

TEST_F(PanelKeysTest, DownWalksTheItemsAndThenLeavesThePanel) {
  TKxPanel* P = PanelWithItems(3);
  ASSERT_TRUE(P->Header()->Focused());
  Key(VK_DOWN);
  EXPECT_EQ(FocusedIndex(), 0);
  // HasFocus is the focus look the header shows and is checked apart from Focused, the window's
  // own focus. The look moves between header and items as the keys walk through the panel.
  EXPECT_FALSE(P->Header()->HasFocus()) << "the header hides its focus while an item has it";
  Key(VK_DOWN);
  EXPECT_EQ(FocusedIndex(), 1);
  Key(VK_DOWN);
  EXPECT_EQ(FocusedIndex(), 2);
  Key(VK_DOWN);
  EXPECT_TRUE(Next->Focused()) << "the focus went to the next control";
  EXPECT_EQ(FocusedIndex(), -1) << "leaving the header clears the items' focus";
}

TEST_F(PanelKeysTest, UpFromTheFirstItemGivesTheHeaderItsFocusBack) {
  TKxPanel* P = PanelWithItems(2);
  Key(VK_DOWN);
  Key(VK_DOWN);
  Key(VK_UP);
  EXPECT_EQ(FocusedIndex(), 0);
  // Going up from item 0 leaves the items and returns the look to the header, where Down started.
  Key(VK_UP);
  EXPECT_EQ(FocusedIndex(), -1);
  EXPECT_TRUE(P->Header()->HasFocus());
}

TEST_F(PanelKeysTest, SpaceClicksTheFocusedItemOrTogglesThePanel) {
  TKxPanel* P = PanelWithItems(2);
  TKxPanelItem* Clicked = nullptr;
  P->OnItemClick = [&](TObject*, TKxPanelItem* Item) { Clicked = Item; };
  Key(VK_DOWN);
  Key(VK_DOWN);
  Key(VK_SPACE);
  // Two presses of Down lead from the header to item 0 and on to item 1.
  EXPECT_EQ(Clicked, Items[1]);
  EXPECT_EQ(FocusedIndex(), -1) << "a click clears the item focus";
  // The click has cleared the item focus, so this same key now reaches the panel itself and
  // collapses it.
  Key(VK_SPACE);
  EXPECT_EQ(P->State(), psMinimized);
  // Right expands and Left collapses, so each is tried from the opposite state, where it has
  // something to do.
  Key(VK_RIGHT);
  EXPECT_EQ(P->State(), psMaximized);
  Key(VK_LEFT);
  EXPECT_EQ(P->State(), psMinimized);
}

TEST_F(PanelKeysTest, WithoutFocusableItemsTheKeysAreNotHandled) {
  TKxPanel* P = PanelWithItems(2);
  for (TKxPanelItem* Item : Items) Item->SetEnabled(false);
  // The panel answers 0 for a key it did not handle and 1 for one it did.
  EXPECT_EQ(P->Perform(PM_HEADERKEYDOWN, VK_TAB, 0), 0);
  EXPECT_TRUE(P->Header()->HasFocus()) << "nothing to focus: the header keeps its look";
  // This asks for an item's focus directly, without a key, and must also find nothing it can
  // focus.
  P->Perform(PM_FOCUSITEM, 1, 0);
  EXPECT_EQ(FocusedIndex(), -1);
  EXPECT_TRUE(P->Header()->HasFocus());
}

TEST_F(PanelKeysTest, TabIsHandledOnlyWhileTheHeaderShowsFocus) {
  TKxPanel* P = PanelWithItems(2);
  // The message with 0 takes the focus look off the header and with 1 puts it back, so the look
  // can be tested without moving the focus to another window.
  P->Header()->Perform(PM_HEADERFOCUS, 0, 0);
  EXPECT_EQ(P->Perform(PM_HEADERKEYDOWN, VK_TAB, 0), 0);
  P->Header()->Perform(PM_HEADERFOCUS, 1, 0);
  EXPECT_EQ(P->Perform(PM_HEADERKEYDOWN, VK_TAB, 0), 1);
  EXPECT_EQ(FocusedIndex(), 0);
  EXPECT_EQ(P->Perform(PM_HEADERKEYDOWN, VK_TAB, 0), 0) << "an item has the focus already";
  EXPECT_EQ(P->Perform(PM_HEADERKEYDOWN, 'A', 0), 0);
}

}  // namespace
