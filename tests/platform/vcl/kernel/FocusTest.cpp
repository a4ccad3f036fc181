// Keyboard focus: the exit/enter chain, Tab and arrow navigation, the
// active control, focus that goes with a removed control.
#include "platform/vcl/VclTestSupport.h"

using namespace vcltest;

namespace {

// Checks how the keyboard focus moves between controls, and what the form and the screen then
// report as the active control. Add makes a window that writes its name to Events on entering and
// leaving. Typically a test adds its controls, shows the form, sets a known starting focus, clears
// the log, and then moves the focus by SetFocus or by Key. Each move is followed by a pump before
// the focus or the log is checked.
class FocusTest : public FormTest {
protected:
  // Form owns the control whatever Parent is, so a nested control has a different owner and
  // parent. Containers pass false for TabStop to stay out of the Tab sequence.
  TSolidWindow* Add(TWinControl* Parent, const char* Name, int Left, bool TabStop = true) {
    auto* Control = new TSolidWindow(Form);
    Control->SetName(Name);
    Control->SetBounds(Left, 10, 30, 30);
    Control->SetTabStop(TabStop);
    Control->SetParent(Parent);
    Control->OnEnter = [this, Control](TObject*) { Events.push_back("enter " + Control->Name()); };
    Control->OnExit = [this, Control](TObject*) { Events.push_back("exit " + Control->Name()); };
    return Control;
  }
  void Key(UINT VirtualKey) {
    SimulateKeyPress(VirtualKey);
    Pump();
  }
  Log Events;
};

TEST_F(FocusTest, OnExitComesBeforeOnEnter) {
  TSolidWindow* A = Add(Form, "A", 10);
  TSolidWindow* B = Add(Form, "B", 50);
  ShowForm();
  ASSERT_TRUE(A->Focused()) << "the first tab stop takes the focus when the form shows";
  // Showing the form has already moved the focus to A, so the log is emptied to hold just the
  // three moves below.
  Events.clear();
  B->SetFocus();
  Pump();
  A->SetFocus();
  Pump();
  B->SetFocus();
  Pump();
  EXPECT_EQ(Join(Events), "exit A, enter B, exit B, enter A, exit A, enter B");
  EXPECT_TRUE(B->Focused());
  EXPECT_EQ(Form->ActiveControl(), B);
  EXPECT_EQ(Screen->ActiveControl(), B);
}

TEST_F(FocusTest, EnterAndExitRunThroughTheContainersOnTheWay) {
  TSolidWindow* Outer = Add(Form, "Outer", 10, false);
  Outer->SetBounds(10, 10, 120, 60);
  TSolidWindow* Inner = Add(Outer, "Inner", 5);
  TSolidWindow* Other = Add(Form, "Other", 150);
  ShowForm();
  Other->SetFocus();
  Pump();
  Events.clear();
  Inner->SetFocus();
  Pump();
  Other->SetFocus();
  Pump();
  // Entering runs from the outside in and leaving from the inside out. Outer gets both events
  // although the focus itself goes to Inner.
  EXPECT_EQ(Join(Events), "exit Other, enter Outer, enter Inner, exit Inner, exit Outer, enter Other");
}

TEST_F(FocusTest, TabMovesInTabOrderAndShiftTabBack) {
  TSolidWindow* A = Add(Form, "A", 10);
  TSolidWindow* B = Add(Form, "B", 50);
  TSolidWindow* NoStop = Add(Form, "NoStop", 90, false);
  TSolidWindow* C = Add(Form, "C", 130);
  C->SetTabOrder(0);  // C, A, NoStop, B ... in tab order
  EXPECT_EQ(C->TabOrder(), 0);
  // C moved to the front, which pushed A from 0 to 1, so the first Tab from C lands on A.
  EXPECT_EQ(A->TabOrder(), 1);
  ShowForm();
  C->SetFocus();
  Pump();
  Events.clear();
  Key(VK_TAB);
  EXPECT_TRUE(A->Focused());
  Key(VK_TAB);
  EXPECT_TRUE(B->Focused()) << "NoStop has no tab stop";
  Key(VK_TAB);
  EXPECT_TRUE(C->Focused()) << "wraps around";
  // Shift stays down around the Tab, so it reads as Shift+Tab, and is let go afterwards. C is
  // first in the order, so going back from it wraps to the last tab stop, B.
  SimulateKeyDown(VK_SHIFT);
  Key(VK_TAB);
  SimulateKeyUp(VK_SHIFT);
  Pump();
  EXPECT_TRUE(B->Focused());
  EXPECT_FALSE(NoStop->Focused());
  EXPECT_EQ(Join(Events), "exit C, enter A, exit A, enter B, exit B, enter C, exit C, enter B");
}

TEST_F(FocusTest, ArrowsMoveAmongSiblingsWithoutTabStops) {
  // Neither control is a tab stop, which shows that the arrows pick siblings without asking for
  // one.
  TSolidWindow* A = Add(Form, "A", 10, false);
  TSolidWindow* B = Add(Form, "B", 50, false);
  ShowForm();
  A->SetFocus();
  Pump();
  Key(VK_RIGHT);
  EXPECT_TRUE(B->Focused());
  Key(VK_LEFT);
  EXPECT_TRUE(A->Focused());
}

TEST_F(FocusTest, KeyEventsGoToTheFocusedControlAndKeyPreviewToTheFormFirst) {
  TSolidWindow* A = Add(Form, "A", 10);
  ShowForm();
  A->SetFocus();
  Pump();
  Log Keys;
  A->OnKeyDown = [&](TObject*, WORD& Key, TShiftState) { Keys.push_back("A down " + std::to_string(Key)); };
  A->OnKeyPress = [&](TObject*, char& Key) { Keys.push_back(std::string("A press ") + Key); };
  A->OnKeyUp = [&](TObject*, WORD& Key, TShiftState) { Keys.push_back("A up " + std::to_string(Key)); };
  Form->OnKeyDown = [&](TObject*, WORD& Key, TShiftState) {
    Keys.push_back("form down " + std::to_string(Key));
    // Key is a reference, so zeroing it keeps the key-down from A: the log has form down 66 but no
    // A down 66. The press and the key-up still arrive, as the form handles neither.
    if (Key == 'B') Key = 0;  // the form eats B
  };
  Form->SetKeyPreview(true);
  Key('A');
  Key('B');
  EXPECT_EQ(Join(Keys), "form down 65, A down 65, A press a, A up 65, form down 66, A press b, A up 66");
}

TEST_F(FocusTest, CanFocusNeedsAVisibleEnabledChainAndSetActiveControlRefusesOthers) {
  TSolidWindow* A = Add(Form, "A", 10);
  ShowForm();
  EXPECT_TRUE(A->CanFocus());
  A->SetEnabled(false);
  EXPECT_FALSE(A->CanFocus());
  EXPECT_THROW(Form->SetActiveControl(A), EInvalidOperation);
  // Enabled again before hiding, so the second refusal comes from visibility alone.
  A->SetEnabled(true);
  A->SetVisible(false);
  EXPECT_FALSE(A->CanFocus());
}

TEST_F(FocusTest, HidingOrFreeingTheFocusedControlClearsTheActiveControl) {
  TSolidWindow* A = Add(Form, "A", 10);
  TSolidWindow* B = Add(Form, "B", 50);
  ShowForm();
  A->SetFocus();
  Pump();
  A->SetVisible(false);
  // Checked without a pump: hiding the focused control must clear the active control at once.
  EXPECT_EQ(Form->ActiveControl(), nullptr);
  B->SetFocus();
  Pump();
  B->Free();
  Pump();
  // The form keeps the focus itself.
  EXPECT_EQ(Form->ActiveControl(), nullptr);
  EXPECT_EQ(Screen->ActiveControl(), Form);
  EXPECT_EQ(Form->FocusedControl(), Form);
  EXPECT_EQ(::GetFocus(), Form->Handle());
}

TEST_F(FocusTest, ShowingAFormFocusesItsFirstTabStop) {
  // Added first on purpose: it comes before First in tab order and would get the focus if its
  // missing tab stop were ignored.
  Add(Form, "NoStop", 10, false);
  TSolidWindow* First = Add(Form, "First", 50);
  ShowForm();
  EXPECT_TRUE(First->Focused());
  EXPECT_EQ(Form->ActiveControl(), First);
}

}  // namespace

namespace {

// Takes Ctrl+Tab as a dialog key (as a page control does).
class TCtrlTabTaker : public TSolidWindow {
  KX_CLASS(TCtrlTabTaker, TSolidWindow)
public:
  using TSolidWindow::TSolidWindow;
  int Taken = 0;
  void Dispatch(TMessage& Message) override {
    // GetKeyState is negative while the key is down, so a plain Tab falls through to the inherited
    // Dispatch. A Result of 1 marks the key as taken, and returning early keeps the base class
    // from handling it as well.
    if (Message.Msg == CM_DIALOGKEY && Message.WParam == VK_TAB && ::GetKeyState(VK_CONTROL) < 0) {
      ++Taken;
      Message.Result = 1;
      return;
    }
    TSolidWindow::Dispatch(Message);
  }
};

TEST_F(FocusTest, CtrlTabIsOfferedToTheControlsAsADialogKey) {
  auto* Panel = new TSolidWindow(Form);
  Panel->SetBounds(10, 10, 200, 100);
  Panel->SetParent(Form);
  auto* Taker = new TCtrlTabTaker(Form);
  Taker->SetBounds(5, 5, 100, 50);
  Taker->SetParent(Panel);
  // A gets the focus, not Taker, so the count below shows that a dialog key also reaches a control
  // without the focus.
  TSolidWindow* A = Add(Panel, "A", 120);
  Add(Form, "B", 220);
  ShowForm();
  A->SetFocus();
  Pump();
  SimulateKeyDown(VK_CONTROL);
  Key(VK_TAB);
  SimulateKeyUp(VK_CONTROL);
  Pump();
  EXPECT_EQ(Taker->Taken, 1);
  EXPECT_TRUE(A->Focused()) << "Ctrl+Tab does not move the focus like Tab";
}

}  // namespace

namespace {

// The focused control sits two containers below the form; the form goes.
// Children are freed without their parent, so only the form can take the
// focus out of the tree: neither it nor the screen may keep the freed one.
TEST_F(FocusTest, AFreedFormLeavesNoActiveControlBehind) {
  TSolidWindow* Outer = Add(Form, "Outer", 10, false);
  Outer->SetBounds(10, 10, 120, 60);
  TSolidWindow* Inner = Add(Outer, "Inner", 5);
  ShowForm();
  Inner->SetFocus();
  Pump();
  ASSERT_EQ(Screen->ActiveControl(), Inner);
  Form->Free();
  // The form is gone, so the fixture's pointer must not keep naming it.
  Form = nullptr;
  EXPECT_EQ(Screen->ActiveControl(), nullptr);
}

TEST_F(FocusTest, TheScreenForgetsAFreedActiveControl) {
  TSolidWindow* Outer = Add(Form, "Outer", 10, false);
  Outer->SetBounds(10, 10, 120, 60);
  TSolidWindow* Inner = Add(Outer, "Inner", 5);
  ShowForm();
  Inner->SetFocus();
  Pump();
  ASSERT_EQ(Screen->ActiveControl(), Inner);
  // The container is freed, not the focused control itself, so the focus has to be taken out of a
  // whole branch.
  Outer->Free();
  // The form keeps the focus itself; the freed control is nowhere.
  EXPECT_TRUE(Screen->ActiveControl() == nullptr || Screen->ActiveControl() == Form);
  EXPECT_EQ(Form->ActiveControl(), nullptr);
}

}  // namespace
