// The scrolling window: ranges and positions, the automatic range from the
// children, the scroll requests (plain and smooth), the bars driven by the
// mouse and the wheel, the guards around size changes, form files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lists/KxScrollWindow.h"
#include "platform/vcl/VclTestSupport.h"
#include "vcl/classes/ClassRegistry.h"
#include "vcl/classes/Filer.h"
#include "winapi/CommCtrl.h"
#include "winapi/NonClient.h"

namespace {

using vcltest::Pump;

// The scrolling window with its protected parts open to the tests.
class TTestScroller : public TKxScrollingWinControl {
  KX_CLASS(TTestScroller, TKxScrollingWinControl)
public:
  explicit TTestScroller(TComponent* AOwner) : TKxScrollingWinControl(AOwner) {}
  using TKxScrollingWinControl::UseScrollWindow;

  int Paints = 0;
  // Per WM_SIZE: its nesting depth and whether the bar-update guard was set
  // once it was handled.
  std::vector<std::pair<int, bool>> SizeLog;

  // Counts paints and, for WM_SIZE, wraps the inherited handling to log how the message ended. An
  // entry is added after the handler returns, so nested size messages come before the one that
  // caused them and the outermost entry is the last of its group.
  void Dispatch(TMessage& Message) override {
    // Counted before the inherited handling, so the number includes a paint that is still in
    // progress.
    if (Message.Msg == WM_PAINT) ++Paints;
    if (Message.Msg != WM_SIZE) return TKxScrollingWinControl::Dispatch(Message);
    // The outermost WM_SIZE gets depth 1; one sent while that is being handled gets 2. The counter
    // goes back down after the inherited call, so later messages start at 1 again.
    const int Depth = ++FSizeDepth;
    TKxScrollingWinControl::Dispatch(Message);
    --FSizeDepth;
    SizeLog.emplace_back(Depth, InScrollBarUpdate());
  }

private:
  int FSizeDepth = 0;
};

// Fixture with a shown scrolling window of 200 x 150 in the form's corner. Those two numbers are
// built into most expected values: with no horizontal bar, a vertical range of 500 ends at
// position 500 - 150 = 350.
class ScrollWindowTest : public vcltest::FormTest {
protected:
  void SetUp() override {
    FormTest::SetUp();
    // The form is the owner as well as the parent, so the tests never free the scroller
    // themselves.
    Scroller = new TTestScroller(Form);
    Scroller->SetParent(Form);
    Scroller->SetBounds(0, 0, 200, 150);
    ShowForm();
  }

  TKxControlScrollBar* H() const { return Scroller->HorzScrollBar(); }
  TKxControlScrollBar* V() const { return Scroller->VertScrollBar(); }
  // Reads the style bits of the real window, so a test sees whether the bar is really shown and
  // not just what the bar object reports.
  bool HasStyle(DWORD Bit) const {
    return (static_cast<DWORD>(GetWindowLong(Scroller->Handle(), GWL_STYLE)) & Bit) != 0;
  }
  SCROLLINFO BarInfo(int Bar) const {
    SCROLLINFO Info;
    Info.fMask = SIF_ALL;
    FlatSB_GetScrollInfo(Scroller->Handle(), Bar, &Info);
    return Info;
  }
  // Packs the request as Windows does for a window's own bar: code in the low word, position in
  // the high word, lParam 0. The position is cut to 16 bits here, so larger ones need a real mouse
  // drag.
  void Send(UINT Msg, int Code, int Pos = 0) {
    Scroller->Perform(Msg, MAKEWPARAM(static_cast<WORD>(Code), static_cast<WORD>(Pos)), 0);
  }

  TTestScroller* Scroller = nullptr;
};

int Metric(int Index) { return GetSystemMetrics(Index); }

// ---- Ranges, extents and positions ------------------------------------------

struct RangeCase {
  int HorzRange;
  int VertRange;
  bool HorzShown;
  bool VertShown;
  int HorzMax;  // expected MaxPosition; -1: 200 - the vertical bar - ...
  int VertMax;
  const char* Why;
};

// Walks one window through the cases in order, so each case also checks the change from the
// previous ranges, including bars that must disappear again.
TEST_F(ScrollWindowTest, RangesGiveMaxPositionsAndShowTheBarsThatAreNeeded) {
  const int VBar = Metric(SM_CXVSCROLL);
  const int HBar = Metric(SM_CYHSCROLL);
  // The 195 case shows why the bars depend on each other. 500 exceeds 150, so the vertical bar
  // appears; if it is 17 wide, 183 pixels remain, and a range of 195 that fitted into 200 now
  // needs the horizontal bar, which in turn takes height from the vertical extent.
  const RangeCase Cases[] = {
      {0, 0, false, false, 0, 0, "nothing to scroll"},
      {150, 100, false, false, 0, 0, "both ranges fit"},
      {0, 500, false, true, 0, 500 - 150, "a tall area needs the vertical bar only"},
      {600, 0, true, false, 600 - 200, 0, "a wide area needs the horizontal bar only"},
      {600, 500, true, true, 600 - (200 - VBar), 500 - (150 - HBar), "both bars narrow each other"},
      {195, 500, true, true, 195 - (200 - VBar), 500 - (150 - HBar),
       "the vertical bar makes a range that fitted need the horizontal one"},
      {200, 150, false, false, 0, 0, "a range equal to the client size fits"},
  };
  for (const RangeCase& C : Cases) {
    SCOPED_TRACE(C.Why);
    // Between these two calls the window has one new range and one old one, so nothing is checked
    // until both are set.
    H()->SetRange(C.HorzRange);
    V()->SetRange(C.VertRange);
    EXPECT_EQ(HasStyle(WS_HSCROLL), C.HorzShown);
    EXPECT_EQ(HasStyle(WS_VSCROLL), C.VertShown);
    EXPECT_EQ(H()->MaxPosition(), C.HorzMax);
    EXPECT_EQ(V()->MaxPosition(), C.VertMax);
    EXPECT_EQ(H()->IsScrollBarVisible(), C.HorzShown);
    const SCROLLINFO Info = BarInfo(SB_VERT);
    EXPECT_EQ(Info.nMax, C.VertMax > 0 ? C.VertRange : 0) << "nMax is 0 when nothing scrolls";
    // The page is one more than the client height because Windows limits a position to nMax -
    // nPage + 1. For range 500 and height 150 that is 500 - 151 + 1 = 350, the same as
    // MaxPosition.
    if (C.VertMax > 0) EXPECT_EQ(Info.nPage, static_cast<UINT>(Scroller->ClientHeight() + 1));
  }
}

TEST_F(ScrollWindowTest, PositionIsClampedAndAShrinkingRangeBringsItBack) {
  V()->SetRange(500);
  // The end is 500 - 150 = 350, so 1000 lands there, and the flat bar must report the clamped
  // value too.
  V()->SetPosition(1000);
  EXPECT_EQ(V()->Position(), 350);
  EXPECT_EQ(FlatSB_GetScrollPos(Scroller->Handle(), SB_VERT), 350);
  V()->SetPosition(-20);
  EXPECT_EQ(V()->Position(), 0);
  V()->SetPosition(120);
  // The new end is 200 - 150 = 50, which pulls the position down from 120. The range of 100 below
  // fits completely, so position, end and bar all go away.
  V()->SetRange(200);
  EXPECT_EQ(V()->Position(), 50) << "clamped to the new MaxPosition";
  V()->SetRange(100);
  EXPECT_EQ(V()->MaxPosition(), 0);
  EXPECT_EQ(V()->Position(), 0);
  EXPECT_FALSE(HasStyle(WS_VSCROLL));
}

TEST_F(ScrollWindowTest, AnInvisibleBarHasNoMaxPositionAndScrollsNothing) {
  V()->SetRange(500);
  V()->SetPosition(100);
  // Hiding the bar gives up the position of 100 as well, so the contents cannot stay scrolled with
  // no bar to bring them back.
  V()->SetVisible(false);
  EXPECT_EQ(V()->MaxPosition(), 0);
  EXPECT_EQ(V()->Position(), 0);
  EXPECT_EQ(V()->GetScrollPos(), 0);
  EXPECT_FALSE(HasStyle(WS_VSCROLL));
  Send(WM_VSCROLL, SB_LINEDOWN);
  EXPECT_EQ(V()->Position(), 0);
}

// With a client height of 150 the page step is 150 * 9 / 10 = 135, and the smooth increment is 135
// / 10 = 13 in integer division. Before smoothing is on, the increment is the default 8.
TEST_F(ScrollWindowTest, PageStepIsNineTenthsOfTheExtentAndSmoothIncrementATenthOfThat) {
  V()->SetRange(500);
  EXPECT_EQ(V()->PageStep(), 150 * 9 / 10);
  EXPECT_EQ(V()->Increment(), 8);
  V()->SetSmooth(true);
  // The bars are updated before the increment is read, as the smooth value derives from the
  // current extent.
  Scroller->UpdateScrollBars();
  EXPECT_EQ(V()->Increment(), 135 / 10);
}

// ---- AutoScroll and explicit ranges ------------------------------------------

TEST_F(ScrollWindowTest, SettingARangeSwitchesAutoScrollOffAndKeepsTheOtherRange) {
  ASSERT_TRUE(Scroller->AutoScroll());
  TControl* Child = new vcltest::TSolidGraphic(Form);
  Child->SetParent(Scroller);
  Child->SetBounds(0, 0, 400, 300);
  EXPECT_EQ(H()->Range(), 400);
  EXPECT_EQ(V()->Range(), 300);
  // An explicit range for one bar ends the automatic mode for both, yet the horizontal 400 stays
  // as the last computed value. That is why the wider child below no longer changes it.
  V()->SetRange(700);
  EXPECT_FALSE(Scroller->AutoScroll());
  EXPECT_EQ(H()->Range(), 400) << "the other bar keeps its range";
  EXPECT_EQ(V()->Range(), 700);
  Child->SetBounds(0, 0, 900, 300);
  EXPECT_EQ(H()->Range(), 400) << "no automatic range any more";
  // Switching back on measures the children at once and replaces the explicit 700 with 300.
  // Switching off below clears both ranges instead of keeping the measured ones.
  Scroller->SetAutoScroll(true);
  EXPECT_EQ(H()->Range(), 900);
  EXPECT_EQ(V()->Range(), 300);
  Scroller->SetAutoScroll(false);
  EXPECT_EQ(H()->Range(), 0);
  EXPECT_EQ(V()->Range(), 0);
}


// One child and the ranges it should produce by itself. A child whose size or place follows the
// client must count as 0 in that direction, since otherwise the range would depend on the client
// size it helps to decide.
struct ChildCase {
  TAlign Align;
  TAnchors Anchors;
  bool Visible;
  int ExpectHorz;  // range of a child at (10, 20), 100 x 50, in a 200 x 150 window
  int ExpectVert;
  const char* Why;
};

TEST_F(ScrollWindowTest, AutomaticRangeCountsChildrenByAlignmentAndAnchors) {
  const ChildCase Cases[] = {
      {alNone, TAnchors{akLeft, akTop}, true, 110, 70, "anchored to the start: its far edges"},
      {alNone, TAnchors{akLeft, akTop}, false, 0, 0, "an invisible child does not count"},
      {alNone, TAnchors{akLeft, akRight, akTop, akBottom}, true, 0, 0, "stretched: follows the client"},
      {alNone, TAnchors{akRight, akBottom}, true, 0, 0, "anchored to the end: follows the client"},
      {alLeft, TAnchors{akLeft, akTop}, true, 100, 0, "aligned left counts across only"},
      {alTop, TAnchors{akLeft, akTop}, true, 0, 50, "aligned top counts down only"},
      {alRight, TAnchors{akLeft, akTop}, true, 100, 0, "aligned right adds its width as margin"},
      {alBottom, TAnchors{akLeft, akTop}, true, 0, 50, "aligned bottom adds its height as margin"},
      {alClient, TAnchors{akLeft, akTop}, true, 0, 0, "the client fills what is there"},
  };
  for (const ChildCase& C : Cases) {
    SCOPED_TRACE(C.Why);
    auto* Child = new vcltest::TSolidGraphic(Form);
    // The child gets all its properties before its parent, so it enters the scroller complete.
    // Unaligned, its far edges are 10 + 100 = 110 and 20 + 50 = 70; aligned left it moves to the
    // edge, so only its width of 100 counts.
    Child->SetBounds(10, 20, 100, 50);
    Child->SetAnchors(C.Anchors);
    Child->SetAlign(C.Align);
    Child->SetVisible(C.Visible);
    Child->SetParent(Scroller);
    EXPECT_EQ(H()->Range(), C.ExpectHorz);
    EXPECT_EQ(V()->Range(), C.ExpectVert);
    // Freed so that the next case measures its own child alone.
    Child->Free();
  }
}

// A range is the farthest edge of the ordinary children, plus the sizes of children aligned to the
// far side, plus the bar's margin. Across that is 300 + 20 + 40 + 5 = 365, down it is 400 + 30 +
// 25 + 7 = 462.
TEST_F(ScrollWindowTest, MarginsAndFarAlignedChildrenAddUp) {
  H()->SetMargin(5);
  V()->SetMargin(7);
  auto Add = [&](TAlign Align, int L, int T, int W, int Ht) {
    auto* Child = new vcltest::TSolidGraphic(Form);
    Child->SetBounds(L, T, W, Ht);
    Child->SetAlign(Align);
    Child->SetParent(Scroller);
  };
  Add(alNone, 300, 400, 20, 30);
  Add(alBottom, 0, 0, 10, 25);
  Add(alRight, 0, 0, 40, 10);
  EXPECT_EQ(H()->Range(), 320 + 40 + 5);
  EXPECT_EQ(V()->Range(), 430 + 25 + 7);
}

TEST_F(ScrollWindowTest, AutoRangeLockSuspendsTheRangeUntilReleased) {
  auto* Child = new vcltest::TSolidGraphic(Form);
  Child->SetParent(Scroller);
  // The lock is a count: two calls need two releases, and only the second release below measures
  // the children again. A surplus release leaves the count at 0, so a later lock still works.
  Scroller->DisableAutoRange();
  Scroller->DisableAutoRange();
  Child->SetBounds(0, 0, 50, 400);
  EXPECT_EQ(V()->Range(), 20) << "the first bounds, from before the lock";
  Scroller->EnableAutoRange();
  EXPECT_EQ(V()->Range(), 20);
  Scroller->EnableAutoRange();
  EXPECT_EQ(V()->Range(), 400);
  Scroller->EnableAutoRange();  // not below 0
  EXPECT_EQ(Scroller->AutoRangeLock(), 0);
}

// Ranges from children that sit lower: the range counts the scrolled part.
TEST_F(ScrollWindowTest, TheRangeOfScrolledChildrenIncludesThePosition) {
  auto* Child = new vcltest::TSolidGraphic(Form);
  Child->SetParent(Scroller);
  Child->SetBounds(0, 0, 50, 600);
  V()->SetPosition(100);
  // Children carry their scrolled coordinates, so the bottom edge is now at -100 + 600 = 500.
  // Measuring has to add the position of 100 back, or the range would shrink with each scroll.
  EXPECT_EQ(Child->Top(), -100);
  Scroller->CalcAutoRange();
  EXPECT_EQ(V()->Range(), 600);
}

// ---- Moving the contents --------------------------------------------------------

TEST_F(ScrollWindowTest, APositionChangeMovesWindowedAndWindowlessChildren) {
  for (bool ScrollWindowOn : {true, false}) {
    SCOPED_TRACE(ScrollWindowOn ? "with ScrollWindow" : "without ScrollWindow");
    Scroller->UseScrollWindow = ScrollWindowOn;
    auto* Windowed = new vcltest::TSolidWindow(Form);
    Windowed->SetParent(Scroller);
    Windowed->SetBounds(10, 300, 40, 40);
    auto* Windowless = new vcltest::TSolidGraphic(Form);
    Windowless->SetParent(Scroller);
    Windowless->SetBounds(60, 20, 400, 30);
    // The ranges asserted next are the far edges of the two children: 300 + 40 = 340 down and 60 +
    // 400 = 460 across. Both leave room for the positions 40 and 25.
    Pump();
    ASSERT_EQ(V()->Range(), 340);
    ASSERT_EQ(H()->Range(), 460);
    V()->SetPosition(40);
    H()->SetPosition(25);
    EXPECT_EQ(Windowed->Left(), 10 - 25);
    EXPECT_EQ(Windowed->Top(), 300 - 40);
    EXPECT_EQ(Windowless->Left(), 60 - 25);
    EXPECT_EQ(Windowless->Top(), 20 - 40);
    RECT W{};
    ::GetWindowRect(Windowed->Handle(), &W);
    // Compares the real window rectangle with the client origin in screen coordinates, because the
    // control's Left and Top could be right while its window had stayed behind.
    const POINT Origin = Scroller->ClientToScreen(POINT{0, 0});
    EXPECT_EQ(W.left - Origin.x, 10 - 25) << "the child window moved with it";
    EXPECT_EQ(W.top - Origin.y, 300 - 40);
    // Back to the start before the children are freed, so the second pass places its children in
    // an unscrolled window.
    V()->SetPosition(0);
    H()->SetPosition(0);
    EXPECT_EQ(Windowed->Top(), 300);
    EXPECT_EQ(Windowless->Left(), 60);
    Windowed->Free();
    Windowless->Free();
  }
}

TEST_F(ScrollWindowTest, AlignedChildrenStayAlignedToTheScrolledArea) {
  auto* Top = new vcltest::TSolidGraphic(Form);
  Top->SetParent(Scroller);
  Top->SetHeight(30);
  Top->SetAlign(alTop);
  auto* Tall = new vcltest::TSolidGraphic(Form);
  Tall->SetParent(Scroller);
  Tall->SetBounds(0, 40, 20, 400);
  V()->SetPosition(60);
  // The aligned child keeps its place at the top of the scrolled area, not of the visible one, so
  // it leaves the view together with its neighbour.
  EXPECT_EQ(Top->Top(), -60);
  EXPECT_EQ(Tall->Top(), 40 - 60);
}

// Without ScrollWindow nothing moves the pixels: each change repaints.
TEST_F(ScrollWindowTest, WithoutScrollWindowEveryPositionChangeRepaints) {
  Scroller->UseScrollWindow = false;
  V()->SetRange(1000);
  // Paints what the range change left invalid, so the update rectangle read below comes from the
  // position change alone.
  Pump();
  const int Before = Scroller->Paints;
  V()->SetPosition(10);
  RECT Update{};
  // Has to be read before the next Pump, since painting empties the update region. FALSE asks for
  // the rectangle without erasing the background.
  EXPECT_TRUE(GetUpdateRect(Scroller->Handle(), &Update, FALSE));
  EXPECT_EQ(Update.bottom - Update.top, Scroller->ClientHeight()) << "the whole client area moved";
  Pump();
  EXPECT_GT(Scroller->Paints, Before);
}

TEST_F(ScrollWindowTest, WithScrollWindowOnlyTheUncoveredStripIsInvalid) {
  V()->SetRange(1000);
  Pump();
  // Scrolling down by 10 shifts the existing pixels up by 10, which uncovers just the lowest 10
  // rows. Only those may be invalid.
  V()->SetPosition(10);
  RECT Update{};
  ASSERT_TRUE(GetUpdateRect(Scroller->Handle(), &Update, FALSE));
  EXPECT_EQ(Update.top, Scroller->ClientHeight() - 10);
  EXPECT_EQ(Update.bottom, Scroller->ClientHeight());
}

// ---- Scroll requests ----------------------------------------------------------------

struct RequestCase {
  int Code;
  int Pos;  // the message's position
  bool Tracking;
  int Expected;  // from position 300, Range 1000 (MaxPosition 850)
};

// Without smoothing a page is the full client height of 150, not the PageStep of 135. A thumb
// track message moves the contents only while Tracking is on; otherwise they wait for
// SB_THUMBPOSITION.
TEST_F(ScrollWindowTest, EachScrollRequestMovesByItsStep) {
  V()->SetRange(1000);
  const int Page = Scroller->ClientHeight();
  const RequestCase Cases[] = {
      {SB_LINEUP, 0, false, 300 - 8},     {SB_LINEDOWN, 0, false, 300 + 8},
      {SB_PAGEUP, 0, false, 300 - Page},  {SB_PAGEDOWN, 0, false, 300 + Page},
      {SB_THUMBPOSITION, 321, false, 321}, {SB_THUMBTRACK, 321, false, 300},
      {SB_THUMBTRACK, 321, true, 321},    {SB_TOP, 0, false, 0},
      {SB_BOTTOM, 0, false, 850},         {SB_ENDSCROLL, 0, false, 300},
  };
  for (const RequestCase& C : Cases) {
    SCOPED_TRACE(C.Code);
    // Each case starts from 300 again, so the results don't build on each other.
    V()->SetPosition(300);
    V()->SetTracking(C.Tracking);
    Send(WM_VSCROLL, C.Code, C.Pos);
    EXPECT_EQ(V()->Position(), C.Expected);
  }
  H()->SetRange(500);
  H()->SetPosition(50);
  Send(WM_HSCROLL, SB_LINERIGHT);
  EXPECT_EQ(H()->Position(), 58) << "the horizontal bar answers WM_HSCROLL";
}

// A thumb dragged on a range above 32767 reports its 32-bit position.
TEST_F(ScrollWindowTest, AThumbDropAboveTheSixteenBitLimitLandsWhereDropped) {
  V()->SetRange(100000);
  NonClientLayout Layout;
  ASSERT_TRUE(GetNonClientLayout(Scroller->Handle(), &Layout));
  RECT Window{};
  ::GetWindowRect(Scroller->Handle(), &Window);
  const int X = Window.left + (Layout.vScroll.left + Layout.vScroll.right) / 2;
  // Two pixels below the up arrow. At position 0 the thumb sits directly under that arrow, so the
  // press grabs it.
  const int GrabY = Window.top + Layout.vScroll.top + Metric(SM_CYVSCROLL) + 2;
  SimulateMouseDown(MouseButton::Left, X, GrabY);
  SimulateMouseMove(X, GrabY + 60);
  Pump();
  EXPECT_EQ(V()->Position(), 0) << "not Tracking: the drag alone does not scroll";
  SimulateMouseUp(MouseButton::Left, X, GrabY + 60);
  Pump();
  // A position this high does not fit a signed 16-bit value, so it shows that the drop was not
  // taken from the message's high word. The flat bar must agree with the control.
  EXPECT_GT(V()->Position(), 50000);
  EXPECT_EQ(FlatSB_GetScrollPos(Scroller->Handle(), SB_VERT), V()->Position());
}

TEST_F(ScrollWindowTest, ArrowAndTrackClicksOnTheFlatBarScroll) {
  V()->SetRange(1000);
  NonClientLayout Layout;
  ASSERT_TRUE(GetNonClientLayout(Scroller->Handle(), &Layout));
  RECT Window{};
  ::GetWindowRect(Scroller->Handle(), &Window);
  const int X = Window.left + (Layout.vScroll.left + Layout.vScroll.right) / 2;
  // Three pixels above the bar's lower end, which is inside the down arrow. Going up by the
  // arrow's height and three more pixels gives the track point used below.
  const int DownArrowY = Window.top + Layout.vScroll.bottom - 3;
  SimulateMouseDown(MouseButton::Left, X, DownArrowY);
  SimulateMouseUp(MouseButton::Left, X, DownArrowY);
  Pump();
  EXPECT_EQ(V()->Position(), 8);
  const int TrackY = DownArrowY - Metric(SM_CYVSCROLL) - 3;  // below the thumb
  SimulateMouseDown(MouseButton::Left, X, TrackY);
  SimulateMouseUp(MouseButton::Left, X, TrackY);
  Pump();
  // The line step of 8 from the first click plus one page of 150.
  EXPECT_EQ(V()->Position(), 8 + Scroller->ClientHeight());
}

// ---- Smooth scrolling -------------------------------------------------------------

struct SmoothCase {
  int Code;
  int Start;
  std::vector<int> Positions;  // after each sub-step, as painted
  DWORD Slept;                 // time the whole request took on the clock
  const char* Why;
};

TEST_F(ScrollWindowTest, SmoothStepsMoveInTimedSubStepsAndStopAtTheEnd) {
  // Time passes only on the manual clock, which allows the waits to be compared exactly instead of
  // within a tolerance.
  ManualClockScope Clock;
  V()->SetRange(1000);  // MaxPosition 850, PageStep 135, Increment 13
  V()->SetSmooth(true);
  Scroller->UpdateScrollBars();
  ASSERT_EQ(V()->Increment(), 13);
  // There is a wait between two full sub-steps, but none after the last one or before the rest. A
  // line of 13 has four full steps and so three waits of 10 ms; a page of 135 has twelve and so
  // eleven, 110 ms. From 845 the second step would reach 851 and is cut to 850 after a single
  // wait.
  const SmoothCase Cases[] = {
      {SB_LINEDOWN, 100, {103, 106, 109, 112, 113}, 30, "13 in four steps of 3 and a rest of 1"},
      {SB_LINEUP, 100, {97, 94, 91, 88, 87}, 30, "upwards alike"},
      {SB_PAGEDOWN, 0, {11, 22, 33, 44, 55, 66, 77, 88, 99, 110, 121, 132, 135}, 110,
       "135 in twelve steps of 11 and a rest of 3"},
      {SB_LINEDOWN, 845, {848, 850}, 10, "stops at the end without waiting there"},
      {SB_LINEUP, 0, {}, 0, "already at the start: neither moves nor waits"},
  };
  std::vector<int> Seen;
  Scroller->OnResize = nullptr;
  for (const SmoothCase& C : Cases) {
    SCOPED_TRACE(C.Why);
    V()->SetPosition(C.Start);
    Pump();
    Seen.clear();
    const int PaintsBefore = Scroller->Paints;
    // Wraps the window procedure to note the position at the start of each paint. No messages are
    // pumped during the request, so what is recorded was painted synchronously by the scrolling
    // itself.
    Scroller->WindowProc = [this, &Seen, Old = Scroller->WindowProc](TMessage& M) {
      if (M.Msg == WM_PAINT) Seen.push_back(V()->Position());
      Old(M);
    };
    const std::uint64_t Start = ClockNow();
    Send(WM_VSCROLL, C.Code);
    const std::uint64_t Took = ClockNow() - Start;
    // Takes the recorder out before Pump, so that late paints are not noted and the next case
    // doesn't wrap one recorder in another.
    Scroller->WindowProc = [this](TMessage& M) { Scroller->WndProc(M); };
    Pump();
    if (V()->Position() != C.Start) Seen.push_back(V()->Position());  // the rest, painted afterwards
    std::vector<int> Expected = C.Positions;
    EXPECT_EQ(V()->Position(), Expected.empty() ? C.Start : Expected.back());
    EXPECT_EQ(Took, C.Slept);
    // The size is cast before 1 is subtracted: for the case without movement this gives -1, where
    // the unsigned size would wrap to a huge number.
    EXPECT_GE(Scroller->Paints - PaintsBefore, static_cast<int>(Expected.size()) - 1);
    // Each sub-step painted at once, in order.
    if (!Expected.empty()) {
      ASSERT_GE(Seen.size(), Expected.size() - 1);
      // Leaves out the last position, which may be painted only by the Pump above.
      for (size_t I = 0; I + 1 < Expected.size(); ++I) EXPECT_EQ(Seen[I], Expected[I]) << "sub-step " << I;
    }
  }
}

TEST_F(ScrollWindowTest, SmoothWaitsNeverExceedTheDelayAcrossTheTickWrap) {
  // The clock starts 16 ms before the 32-bit tick count returns to 0, so the second of the three
  // 10 ms waits crosses the wrap. A wait that compared absolute ticks could go wrong there.
  ManualClockScope Clock(0xFFFFFFFFull - 15);  // GetTickCount wraps during the steps
  V()->SetRange(1000);
  V()->SetSmooth(true);
  Scroller->UpdateScrollBars();
  V()->SetSmoothDelay(10);
  const std::uint64_t Start = ClockNow();
  Send(WM_VSCROLL, SB_LINEDOWN);
  EXPECT_EQ(ClockNow() - Start, 30u) << "three waits of 10 ms, none longer";
  EXPECT_EQ(V()->Position(), 13);
  V()->SetSmoothDelay(-5);
  const std::uint64_t Again = ClockNow();
  Send(WM_VSCROLL, SB_LINEDOWN);
  EXPECT_EQ(ClockNow() - Again, 0u) << "a negative delay never waits";
}

TEST_F(ScrollWindowTest, TheWheelScrollsLinesAndIsNeverSmoothed) {
  ManualClockScope Clock;
  V()->SetRange(1000);
  Scroller->SetFocus();
  Pump();
  const POINT P = Scroller->ClientToScreen(POINT{50, 50});
  // One notch is 120 and a negative delta scrolls down, so this is three lines of 8, position 24.
  SimulateMouseWheel(-120, P.x, P.y);
  Pump();
  EXPECT_EQ(V()->Position(), 3 * 8) << "three lines a notch";
  V()->SetSmooth(true);
  Scroller->UpdateScrollBars();
  const std::uint64_t Start = ClockNow();
  SimulateMouseWheel(-240, P.x, P.y);
  Pump();
  // Two notches of three lines at the smooth increment of 13 add 78, giving 102. The notch back
  // below takes off 39 and leaves 63.
  EXPECT_EQ(V()->Position(), 24 + 2 * 3 * 13);
  EXPECT_EQ(ClockNow() - Start, 0u) << "no sub-steps, no waiting";
  SimulateMouseWheel(120, P.x, P.y);
  Pump();
  EXPECT_EQ(V()->Position(), 24 + 3 * 13);
  H()->SetRange(800);
  SimulateKeyDown(VK_SHIFT);
  SimulateMouseWheel(-120, P.x, P.y);
  SimulateKeyUp(VK_SHIFT);
  Pump();
  // The horizontal bar was not made smooth, so its lines are still 8.
  EXPECT_EQ(H()->Position(), 3 * 8) << "Shift turns the wheel sideways";
}

// ---- Size changes ---------------------------------------------------------------------

// Showing a bar inside UpdateScrollBars resizes the client: the nested
// WM_SIZE must leave the outer update's guard set.
TEST_F(ScrollWindowTest, ANestedSizeChangeKeepsTheOuterUpdateGuard) {
  // Drops the entries from showing the form, so the log holds only what the range change causes.
  Scroller->SizeLog.clear();
  V()->SetRange(1000);
  ASSERT_FALSE(Scroller->SizeLog.empty()) << "the bar appearing sends WM_SIZE";
  for (const auto& [Depth, Guarded] : Scroller->SizeLog)
    EXPECT_TRUE(Guarded) << "a size change inside the update, depth " << Depth;
  EXPECT_FALSE(Scroller->InScrollBarUpdate());
  Scroller->SizeLog.clear();
  Scroller->SetBounds(0, 0, 180, 140);
  ASSERT_FALSE(Scroller->SizeLog.empty());
  // The last entry belongs to the outermost message, because nested ones are logged before it.
  EXPECT_FALSE(Scroller->SizeLog.back().second) << "an outer size change clears it again";
  EXPECT_EQ(Scroller->AutoRangeLock(), 0);
  EXPECT_EQ(V()->MaxPosition(), 1000 - 140);
}

// ---- Flat bar properties ----------------------------------------------------------------

TEST_F(ScrollWindowTest, LookAndSizesReachTheFlatBar) {
  V()->SetRange(1000);
  H()->SetRange(1000);
  const HWND Handle = Scroller->Handle();
  // Starts from -1, so a property that could not be read does not pass for a real 0.
  auto Prop = [Handle](int Index) {
    int Value = -1;
    FlatSB_GetScrollProp(Handle, Index, &Value);
    return Value;
  };
  V()->SetStyle(ssHotTrack);
  H()->SetStyle(ssFlat);
  // The style names do not pair up by wording: ssHotTrack becomes the flat mode and ssFlat the
  // Encarta mode.
  EXPECT_EQ(Prop(WSB_PROP_VSTYLE), FSB_FLAT_MODE);
  EXPECT_EQ(Prop(WSB_PROP_HSTYLE), FSB_ENCARTA_MODE);
  V()->SetSize(25);
  EXPECT_EQ(Prop(WSB_PROP_CXVSCROLL), 25);
  V()->SetButtonSize(30);
  EXPECT_EQ(Prop(WSB_PROP_CYVSCROLL), 30);
  V()->SetButtonSize(0);
  EXPECT_EQ(V()->ButtonSize(), 0) << "reads back as 0";
  EXPECT_EQ(Prop(WSB_PROP_CYVSCROLL), Metric(SM_CXVSCROLL)) << "the bar has the system's size again";
  H()->SetThumbSize(40);
  EXPECT_EQ(Prop(WSB_PROP_CXHTHUMB), 40);
  V()->SetColor(clRed);
  // Setting a colour cuts the link to the parent colour; setting ParentColor again brings back
  // clBtnHighlight, on the bar as well as in the property.
  EXPECT_FALSE(V()->ParentColor());
  EXPECT_EQ(Prop(WSB_PROP_VBKGCOLOR), static_cast<int>(ColorToRGB(clRed)));
  V()->SetParentColor(true);
  EXPECT_EQ(V()->Color(), clBtnHighlight);
  EXPECT_TRUE(V()->ParentColor());
  EXPECT_EQ(Prop(WSB_PROP_VBKGCOLOR), static_cast<int>(ColorToRGB(clBtnHighlight)));
  RECT Client{};
  ::GetClientRect(Handle, &Client);
  EXPECT_EQ(Client.right, 200 - 25) << "the thicker bar takes its width from the client";
  EXPECT_EQ(H()->MaxPosition(), 1000 - (200 - 25)) << "the extent counts the bar's real thickness";
}

// ---- Scrolling into view, scaling, right to left ----------------------------------------

TEST_F(ScrollWindowTest, ScrollInViewBringsAChildAndItsMarginIntoView) {
  auto* Child = new vcltest::TSolidGraphic(Form);
  Child->SetParent(Scroller);
  Child->SetBounds(20, 400, 30, 30);
  // The second child only makes the area tall enough to scroll well past the first one.
  auto* Far = new vcltest::TSolidGraphic(Form);
  Far->SetParent(Scroller);
  Far->SetBounds(0, 900, 10, 10);
  V()->SetMargin(6);
  Scroller->ScrollInView(Child);
  EXPECT_EQ(V()->Position(), 430 + 6 - Scroller->ClientHeight()) << "its bottom and margin at the bottom";
  // Beyond the end, so it is clamped, but still far below the child's bottom edge at 430. The
  // child now has to be brought in from above.
  V()->SetPosition(800);
  Scroller->ScrollInView(Child);
  EXPECT_EQ(V()->Position(), 400 - 6) << "its top and margin at the top";
  Scroller->ScrollInView(nullptr);
  EXPECT_EQ(V()->Position(), 394);
}

// Ranges are multiplied by 3 / 2, so 1000 becomes 1500 and 400 becomes 600, while the position
// returns to 0. Equal factors leave the range alone.
TEST_F(ScrollWindowTest, ScalingScalesExplicitRangesAndResetsPositions) {
  V()->SetRange(1000);
  H()->SetRange(400);
  V()->SetPosition(300);
  Scroller->ScaleScrollBars(3, 2);
  EXPECT_EQ(V()->Range(), 1500);
  EXPECT_EQ(H()->Range(), 600);
  EXPECT_EQ(V()->Position(), 0);
  EXPECT_FALSE(V()->RangeScaled());
  Scroller->ScaleScrollBars(2, 2);
  EXPECT_EQ(V()->Range(), 1500);
}

TEST_F(ScrollWindowTest, RightToLeftMovesTheHorizontalBarToItsEnd) {
  // SysLocale is global, so it is saved here and put back at the end. The checks in between are
  // EXPECTs, which do not leave the function on failure, so the restore is reached.
  TSysLocale Saved = SysLocale;
  SysLocale.MiddleEast = true;
  H()->SetRange(600);
  Scroller->SetBiDiMode(bdRightToLeft);
  EXPECT_EQ(H()->Position(), H()->MaxPosition());
  Scroller->SetBiDiMode(bdLeftToRight);
  EXPECT_EQ(H()->Position(), 0);
  SysLocale = Saved;
}

TEST_F(ScrollWindowTest, FlippingMirrorsChildrenAcrossTheWholeRange) {
  auto* Child = new vcltest::TSolidGraphic(Form);
  Child->SetParent(Scroller);
  Child->SetBounds(10, 0, 30, 20);
  auto* Wide = new vcltest::TSolidGraphic(Form);
  Wide->SetParent(Scroller);
  Wide->SetBounds(0, 30, 500, 20);
  H()->SetPosition(50);
  Scroller->FlipChildren(false);
  // Mirrored in the range of 500, not in the client width of 200: 500 - 30 - 10 = 460. The wide
  // child spans the whole range and so stays at 0.
  EXPECT_EQ(Child->Left(), 500 - 30 - 10);
  EXPECT_EQ(Wide->Left(), 0);
}

// ---- Form files and registration ---------------------------------------------------------

TEST(ScrollWindowClasses, AreRegisteredForFormFiles) {
  EXPECT_EQ(GetClass("TKxScrollingWinControl"), TKxScrollingWinControl::StaticClass());
  EXPECT_EQ(GetClass("TKxControlScrollBar"), TKxControlScrollBar::StaticClass());
}

// Works without a form or a shown window, so the properties must survive on the objects alone. The
// components have no owner and are freed at the end.
TEST(ScrollWindowForm, BothBarsRoundTripThroughAFormFile) {
  TKxScrollingWinControl* Source = new TKxScrollingWinControl(nullptr);
  Source->SetName("Scroller");
  Source->HorzScrollBar()->SetRange(700);  // AutoScroll off: ranges are stored
  Source->HorzScrollBar()->SetStyle(ssHotTrack);
  Source->HorzScrollBar()->SetColor(clRed);
  Source->HorzScrollBar()->SetIncrement(20);
  Source->HorzScrollBar()->SetMargin(4);
  Source->HorzScrollBar()->SetTracking(true);
  Source->HorzScrollBar()->SetButtonSize(15);
  Source->HorzScrollBar()->SetThumbSize(22);
  Source->VertScrollBar()->SetSmooth(true);
  Source->VertScrollBar()->SetIncrement(30);  // not stored while Smooth
  Source->VertScrollBar()->SetSize(12);
  Source->VertScrollBar()->SetVisible(false);
  const std::string Text = WriteComponentToString(Source);
  EXPECT_NE(Text.find("HorzScrollBar.Range = 700"), std::string::npos) << Text;
  EXPECT_EQ(Text.find("VertScrollBar.Increment"), std::string::npos) << Text;
  TKxScrollingWinControl* Copy = new TKxScrollingWinControl(nullptr);
  ReadComponentFromString(Text, Copy);
  const TKxControlScrollBar* H = Copy->HorzScrollBar();
  const TKxControlScrollBar* V = Copy->VertScrollBar();
  EXPECT_FALSE(Copy->AutoScroll());
  EXPECT_EQ(H->Range(), 700);
  EXPECT_EQ(H->Style(), ssHotTrack);
  EXPECT_EQ(H->Color(), clRed);
  EXPECT_FALSE(H->ParentColor());
  EXPECT_EQ(H->Increment(), 20);
  EXPECT_EQ(H->Margin(), 4);
  EXPECT_TRUE(H->Tracking());
  EXPECT_EQ(H->ButtonSize(), 15);
  EXPECT_EQ(H->ThumbSize(), 22);
  EXPECT_TRUE(V->Smooth());
  // The written text leaves the increment out while Smooth is on, so the copy keeps its default of
  // 8 and not the 30 set above.
  EXPECT_EQ(V->Increment(), 8) << "not read back";
  EXPECT_EQ(V->Size(), 12);
  EXPECT_FALSE(V->Visible());
  // Writing the copy again catches a property that is lost or changed on reading but has no check
  // of its own above.
  EXPECT_EQ(WriteComponentToString(Copy), Text);
  Source->Free();
  Copy->Free();
}

TEST(ScrollWindowForm, APositionReadFromAFormIsStoredUnchanged) {
  TKxScrollingWinControl* Copy = new TKxScrollingWinControl(nullptr);
  // Position is the only property in the text, so there is no range to hold 250. Clamping while
  // reading would turn it into 0.
  ReadComponentFromString("object Scroller: TKxScrollingWinControl\n  VertScrollBar.Position = 250\nend\n", Copy);
  EXPECT_EQ(Copy->VertScrollBar()->Position(), 250) << "no range yet, but reading does not clamp";
  Copy->Free();
}

TEST(ScrollWindowForm, AssignCopiesVisibleRangePositionAndIncrement) {
  TKxScrollingWinControl* A = new TKxScrollingWinControl(nullptr);
  TKxScrollingWinControl* B = new TKxScrollingWinControl(nullptr);
  A->VertScrollBar()->SetRange(900);
  A->VertScrollBar()->SetIncrement(17);
  A->VertScrollBar()->SetVisible(false);
  A->VertScrollBar()->SetStyle(ssFlat);
  // Passing a bar to the setter copies values into B's own bar. The copied range counts as an
  // explicit one, so AutoScroll goes off in B too.
  B->SetVertScrollBar(A->VertScrollBar());
  EXPECT_EQ(B->VertScrollBar()->Range(), 900);
  EXPECT_EQ(B->VertScrollBar()->Increment(), 17);
  EXPECT_FALSE(B->VertScrollBar()->Visible());
  EXPECT_EQ(B->VertScrollBar()->Style(), ssRegular) << "the look is not copied";
  EXPECT_FALSE(B->AutoScroll());
  A->Free();
  B->Free();
}

}  // namespace
