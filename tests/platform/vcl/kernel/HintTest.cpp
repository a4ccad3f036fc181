// Hints on the manual clock: the pause, CM_HINTSHOW with a THintInfo the
// control may change, the hide timeout, cancelling.
#include "platform/vcl/VclTestSupport.h"

using namespace vcltest;

namespace {

// Changes the hint as it is about to show, or refuses it.
class THintedGraphic : public TSolidGraphic {
  KX_CLASS(THintedGraphic, TSolidGraphic)
public:
  using TSolidGraphic::TSolidGraphic;
  // Counts each CM_HINTSHOW, including the ones refused, so a test can tell a hint that was asked
  // for and turned down from one never asked for.
  int HintShows = 0;
  bool Refuse = false;
  THintInfo Seen;
  std::function<void(THintInfo&)> Change;
  void Dispatch(TMessage& Message) override {
    if (Message.Msg == CM_HINTSHOW) {
      ++HintShows;
      THintInfo* Info = Message.As<TCMHintShow>().HintInfo();
      // Copied before Change runs, so Seen keeps what the application offered, not what the
      // control made of it.
      Seen = *Info;
      if (Change) Change(*Info);
      // A nonzero result refuses the hint. The base class is not called, so this answer stands.
      Message.Result = Refuse ? 1 : 0;
      return;
    }
    TSolidGraphic::Dispatch(Message);
  }
};

class HintTest : public FormTest {
protected:
  void SetUp() override {
    FormTest::SetUp();
    // The manual clock is in place before the form shows and the mouse moves, so hint timing
    // follows AdvanceClock and not real time.
    Clock = std::make_unique<ManualClockScope>();
    Target = new THintedGraphic(Form);
    Target->SetBounds(20, 20, 60, 30);
    Target->SetHint("Short|Long text");
    Target->SetShowHint(true);
    Target->SetParent(Form);
    Plain = new TSolidGraphic(Form);
    Plain->SetBounds(120, 20, 60, 30);
    Plain->SetParent(Form);
    ShowForm();
  }
  void TearDown() override {
    // The hint is cancelled first, while the form and the manual clock still exist; the clock goes
    // last.
    Application->CancelHint();
    FormTest::TearDown();
    Clock.reset();
  }
  bool HintVisible() const { return Application->HintShowing(); }
  // There may be no hint window, so the text is empty then and no null pointer is followed.
  std::string HintText() const { return Application->HintWindow() ? Application->HintWindow()->Caption() : ""; }

  std::unique_ptr<ManualClockScope> Clock;
  THintedGraphic* Target = nullptr;
  TSolidGraphic* Plain = nullptr;
};

TEST_F(HintTest, ShowsAfterTheHintPauseWithTheShortHint) {
  MoveTo(Target, 10, 10);
  // One short of the pause and then one more pins the limit exactly: nothing may be asked before
  // it, and the hint must be up on it.
  AdvanceClock(Application->HintPause() - 1);
  EXPECT_FALSE(HintVisible());
  EXPECT_EQ(Target->HintShows, 0);
  AdvanceClock(1);
  EXPECT_EQ(Target->HintShows, 1);
  ASSERT_TRUE(HintVisible());
  EXPECT_EQ(HintText(), "Short");
  EXPECT_EQ(Target->Seen.HintStr, "Short");
  EXPECT_EQ(Target->Seen.HintControl, Target);
  // The application fills in its own hide pause beforehand, so a control that leaves the field
  // alone gets the usual timeout.
  EXPECT_EQ(Target->Seen.HideTimeout, Application->HintHidePause());
  EXPECT_EQ(Target->Seen.CursorPos.x, 10);
  EXPECT_EQ(Target->Seen.CursorPos.y, 10);
  // Both the cursor position and this rectangle are relative to the control; by default the
  // rectangle covers all of its 60 by 30 pixels.
  EXPECT_EQ(Target->Seen.CursorRect, (RECT{0, 0, 60, 30}));
  // The window stands below the mouse.
  const POINT Mouse = At(Target, 10, 10);
  const RECT W = Application->HintWindow()->BoundsRect();
  EXPECT_EQ(W.left, Mouse.x);
  EXPECT_GT(W.top, Mouse.y);
}

TEST_F(HintTest, HidesAfterTheHideTimeout) {
  MoveTo(Target, 10, 10);
  AdvanceClock(Application->HintPause());
  ASSERT_TRUE(HintVisible());
  AdvanceClock(Application->HintHidePause() - 1);
  EXPECT_TRUE(HintVisible());
  AdvanceClock(1);
  EXPECT_FALSE(HintVisible());
}

TEST_F(HintTest, TheControlMayChangeTextPositionAndTimeout) {
  Target->Change = [](THintInfo& Info) {
    Info.HintStr = "Changed";
    Info.HintPos = POINT{400, 300};
    // Replaces the application's hide pause for this one hint, so advancing the clock by 100 is
    // enough to hide it.
    Info.HideTimeout = 100;
  };
  MoveTo(Target, 10, 10);
  AdvanceClock(Application->HintPause());
  ASSERT_TRUE(HintVisible());
  EXPECT_EQ(HintText(), "Changed");
  EXPECT_EQ(Application->HintWindow()->Left(), 400);
  EXPECT_EQ(Application->HintWindow()->Top(), 300);
  AdvanceClock(100);
  EXPECT_FALSE(HintVisible());
}

TEST_F(HintTest, NonZeroResultRefusesTheHint) {
  Target->Refuse = true;
  MoveTo(Target, 10, 10);
  AdvanceClock(Application->HintPause());
  EXPECT_EQ(Target->HintShows, 1);
  EXPECT_FALSE(HintVisible());
}

TEST_F(HintTest, MovingToAControlWithoutHintCancels) {
  MoveTo(Target, 10, 10);
  AdvanceClock(Application->HintPause());
  ASSERT_TRUE(HintVisible());
  MoveTo(Plain, 5, 5);
  EXPECT_FALSE(HintVisible());
  // Even twice the pause brings no second request, so leaving drops the hint and does not just
  // postpone it.
  AdvanceClock(Application->HintPause() * 2);
  EXPECT_EQ(Target->HintShows, 1);
}

TEST_F(HintTest, MovingInsideTheCursorRectKeepsTheHint) {
  MoveTo(Target, 10, 10);
  AdvanceClock(Application->HintPause());
  ASSERT_TRUE(HintVisible());
  // 30,20 still lies inside the 60 by 30 cursor rectangle, so the hint stays and the control is
  // not asked again.
  MoveTo(Target, 30, 20);
  EXPECT_TRUE(HintVisible());
  EXPECT_EQ(Target->HintShows, 1);
}

TEST_F(HintTest, LeavingBeforeThePauseShowsNothing) {
  MoveTo(Target, 10, 10);
  AdvanceClock(Application->HintPause() / 2);
  MoveTo(Plain, 5, 5);
  // One and a half pauses have passed since the mouse entered Target, so a wait that was not
  // cancelled on leaving would have run out by now.
  AdvanceClock(Application->HintPause());
  EXPECT_EQ(Target->HintShows, 0);
  EXPECT_FALSE(HintVisible());
}

TEST_F(HintTest, CancelHintAndAClickHideIt) {
  MoveTo(Target, 10, 10);
  AdvanceClock(Application->HintPause());
  ASSERT_TRUE(HintVisible());
  Application->CancelHint();
  EXPECT_FALSE(HintVisible());
  EXPECT_EQ(Application->HintControl(), nullptr);
  // The mouse is still over Target after the cancel, so it leaves and comes back to start a new
  // wait.
  MoveTo(Plain, 5, 5);
  MoveTo(Target, 10, 10);
  AdvanceClock(Application->HintPause());
  ASSERT_TRUE(HintVisible());
  const POINT P = At(Target, 10, 10);
  SimulateClick(MouseButton::Left, P.x, P.y);
  Pump();
  EXPECT_FALSE(HintVisible());
}

TEST_F(HintTest, ParentHintIsUsedWhenTheControlHasNone) {
  // Target keeps ShowHint on and loses only its text, so the search for a hint goes on to its
  // parent.
  Target->SetHint("");
  Form->SetHint("From the form");
  MoveTo(Target, 10, 10);
  AdvanceClock(Application->HintPause());
  EXPECT_EQ(HintText(), "From the form");
}

TEST_F(HintTest, ApplicationShowHintOffShowsNone) {
  Application->SetShowHint(false);
  MoveTo(Target, 10, 10);
  AdvanceClock(Application->HintPause());
  // Application outlives the test, so the setting is restored before the check.
  Application->SetShowHint(true);
  EXPECT_EQ(Target->HintShows, 0);
}

TEST(HintText, ShortAndLongParts) {
  EXPECT_EQ(GetShortHint("a|b"), "a");
  EXPECT_EQ(GetLongHint("a|b"), "b");
  // Without a bar both parts are the whole text; with a leading bar the short part is empty and
  // does not fall back to the long one.
  EXPECT_EQ(GetShortHint("plain"), "plain");
  EXPECT_EQ(GetLongHint("plain"), "plain");
  EXPECT_EQ(GetShortHint("|b"), "");
}

}  // namespace

namespace {

TEST_F(HintTest, ApplicationHintFollowsTheLongHintUnderTheMouse) {
  Log Hints;
  Application->SetHint("");
  Application->OnHint = [&](TObject*) { Hints.push_back(Application->Hint()); };
  Plain->SetHint("Plain short|Plain long");
  MoveTo(Target, 10, 10);
  // A second move inside the same control does not change the hint, so it adds no entry to the
  // log.
  MoveTo(Target, 12, 10);
  MoveTo(Plain, 5, 5);
  // The handler refers to the local log and must be gone before the test returns.
  Application->OnHint = nullptr;
  EXPECT_EQ(Join(Hints), "Long text, Plain long");
}

}  // namespace

namespace {

// Shortens its own hint pause through CM_HINTSHOWPAUSE.
class TQuickHint : public TSolidGraphic {
  KX_CLASS(TQuickHint, TSolidGraphic)
public:
  using TSolidGraphic::TSolidGraphic;
  void Dispatch(TMessage& Message) override {
    // LParam holds the address of the pause, so the control answers by writing through it and not
    // through Result.
    if (Message.Msg == CM_HINTSHOWPAUSE) {
      *reinterpret_cast<int*>(Message.LParam) = 100;
      return;
    }
    TSolidGraphic::Dispatch(Message);
  }
};

TEST_F(HintTest, TheControlMayChangeThePauseBeforeItsHint) {
  auto* Quick = new TQuickHint(Form);
  Quick->SetBounds(20, 100, 60, 30);
  Quick->SetHint("Quick");
  Quick->SetShowHint(true);
  Quick->SetParent(Form);
  Pump();
  MoveTo(Quick, 5, 5);
  // The hint shows at exactly 100, the value the control wrote, whatever the application's own
  // pause is.
  AdvanceClock(99);
  EXPECT_FALSE(HintVisible());
  AdvanceClock(1);
  EXPECT_TRUE(HintVisible());
  EXPECT_EQ(HintText(), "Quick");
}

}  // namespace

namespace {

class TFancyHintWindow : public THintWindow {
  KX_CLASS(TFancyHintWindow, THintWindow)
public:
  using THintWindow::THintWindow;
};

TEST_F(HintTest, TheControlMayAskForAnotherHintWindowClass) {
  // The class is chosen for each hint through THintInfo, so the application must make a window of
  // that class and still give it the usual text.
  Target->Change = [](THintInfo& Info) { Info.HintWindowClass = TFancyHintWindow::StaticClass(); };
  MoveTo(Target, 10, 10);
  AdvanceClock(Application->HintPause());
  ASSERT_TRUE(HintVisible());
  EXPECT_STREQ(Application->HintWindow()->ClassName(), "TFancyHintWindow");
  EXPECT_EQ(HintText(), "Short");
}

}  // namespace
