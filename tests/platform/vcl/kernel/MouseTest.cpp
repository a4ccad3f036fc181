// Mouse input reaching controls: click order with capture, windowless
// routing, enter and leave between siblings.
#include "platform/vcl/VclTestSupport.h"

using namespace vcltest;

namespace {

// The parameter picks the kind of control: true for one with a window, false for one drawn by its
// parent.
class ClickOrder : public FormTest, public ::testing::WithParamInterface<bool> {};

// Down, capture, up (capture released), click, then OnMouseUp: the order
// in which the framework fires a click, for a windowed and a windowless
// control alike.
TEST_P(ClickOrder, DownCaptureUpClick) {
  const bool Windowed = GetParam();
  // The two branches have unrelated pointer types, so one is cast to the common base and the other
  // converts to it.
  TControl* Control = Windowed ? static_cast<TControl*>(new TSolidWindow(Form)) : new TSolidGraphic(Form);
  Control->SetBounds(10, 10, 40, 40);
  Control->SetParent(Form);
  ShowForm();
  Log Events;
  Control->OnMouseDown = [&](TObject*, TMouseButton Button, TShiftState Shift, int X, int Y) {
    Events.push_back("down " + std::to_string(X) + "," + std::to_string(Y) +
                     (Shift.Contains(ssLeft) ? " left" : "") + (Control->MouseCapture() ? " captured" : ""));
  };
  // Adds "captured" if the capture is still held. The plain "click" expected below therefore
  // proves that the release came before the click.
  Control->OnClick = [&](TObject*) { Events.push_back(std::string("click") + (Control->MouseCapture() ? " captured" : "")); };
  Control->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int X, int Y) {
    Events.push_back("up " + std::to_string(X) + "," + std::to_string(Y));
  };
  // The two offsets differ, so swapped coordinates would show up in the log.
  const POINT P = At(Control, 5, 7);
  SimulateMouseDown(MouseButton::Left, P.x, P.y);
  Pump();
  // For the windowless control the capture has to name the control itself, not the form whose
  // window receives the input.
  EXPECT_EQ(GetCaptureControl(), Control);
  SimulateMouseUp(MouseButton::Left, P.x, P.y);
  Pump();
  EXPECT_EQ(Join(Events), "down 5,7 left captured, click, up 5,7");
  EXPECT_EQ(GetCaptureControl(), nullptr);
  // Checked besides the framework's own record, since a window left with the capture would go on
  // taking mouse input.
  EXPECT_EQ(::GetCapture(), nullptr);
}

// Bool() yields false and true, so the same order is checked once for each kind of control.
INSTANTIATE_TEST_SUITE_P(WindowedAndWindowless, ClickOrder, ::testing::Bool());

TEST_F(FormTest, ReleasingOutsideTheControlGivesNoClickButStillMouseUp) {
  auto* Control = new TSolidGraphic(Form);
  Control->SetBounds(10, 10, 40, 40);
  Control->SetParent(Form);
  ShowForm();
  Log Events;
  Control->OnClick = [&](TObject*) { Events.push_back("click"); };
  Control->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int X, int Y) {
    Events.push_back("up " + std::to_string(X) + "," + std::to_string(Y));
  };
  const POINT Down = At(Control, 5, 5);
  // The control is 40 wide, so 100 lies 60 pixels past its right edge.
  const POINT Up = At(Control, 100, 5);
  SimulateMouseDown(MouseButton::Left, Down.x, Down.y);
  Pump();
  // The capture sends the release to the control that was pressed, in its
  // own coordinates, although the mouse is outside it.
  SimulateMouseUp(MouseButton::Left, Up.x, Up.y);
  Pump();
  // The missing "click" is the point: a click needs the release to be inside the control, while
  // OnMouseUp follows the capture.
  EXPECT_EQ(Join(Events), "up 100,5");
}

TEST_F(FormTest, WindowlessChildUnderTheMouseGetsTheMessageNotTheParent) {
  auto* Back = new TSolidGraphic(Form);
  Back->SetBounds(10, 10, 40, 40);
  Back->SetParent(Form);
  auto* Front = new TSolidGraphic(Form);
  // Back covers 10 to 49 and Front 30 to 69 both ways, so they share the square from 30 to 49.
  Front->SetBounds(30, 30, 40, 40);
  Front->SetParent(Form);
  ShowForm();
  Log Events;
  auto Record = [&](const char* Name) {
    // Name is copied because it is a parameter that ends when Record returns. Events lives in the
    // test and is taken by reference.
    return [&Events, Name](TObject*, TMouseButton, TShiftState, int X, int Y) {
      Events.push_back(std::string(Name) + " " + std::to_string(X) + "," + std::to_string(Y));
    };
  };
  Back->OnMouseDown = Record("back");
  Front->OnMouseDown = Record("front");
  Form->OnMouseDown = Record("form");
  // One point in Back alone, one in the overlap, one on the bare form. Offsets are taken from the
  // control that is hit: 35 - 30 = 5 for Front, where Back would have said 25.
  for (POINT P : {POINT{15, 15}, POINT{35, 35}, POINT{200, 150}}) {
    const POINT S = At(Form, P.x, P.y);
    SimulateClick(MouseButton::Left, S.x, S.y);
    Pump();
  }
  // The overlap belongs to the control on top (the one inserted last).
  EXPECT_EQ(Join(Events), "back 5,5, front 5,5, form 200,150");
}

// A disabled windowless control is passed over when the mouse is matched to a control, so the form
// under it is hit instead. The press does not just disappear.
TEST_F(FormTest, DisabledWindowlessControlLetsTheParentHaveTheClick) {
  auto* Control = new TSolidGraphic(Form);
  Control->SetBounds(10, 10, 40, 40);
  Control->SetParent(Form);
  Control->SetEnabled(false);
  ShowForm();
  int ControlDowns = 0, FormDowns = 0;
  Control->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { ++ControlDowns; };
  Form->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { ++FormDowns; };
  const POINT P = At(Control, 5, 5);
  SimulateClick(MouseButton::Left, P.x, P.y);
  Pump();
  EXPECT_EQ(ControlDowns, 0);
  EXPECT_EQ(FormDowns, 1);
}

TEST_F(FormTest, DoubleClickFiresDblClickAndADownWithDouble) {
  auto* Control = new TSolidWindow(Form);
  Control->SetBounds(10, 10, 40, 40);
  Control->SetParent(Form);
  ShowForm();
  // Time moves only through AdvanceClock from here on, so whether two clicks count as a double
  // click does not depend on how fast the machine runs.
  ManualClockScope Clock;
  Log Events;
  Control->OnMouseDown = [&](TObject*, TMouseButton, TShiftState Shift, int, int) {
    Events.push_back(Shift.Contains(ssDouble) ? "down double" : "down");
  };
  Control->OnClick = [&](TObject*) { Events.push_back("click"); };
  Control->OnDblClick = [&](TObject*) { Events.push_back("dblclick"); };
  const POINT P = At(Control, 5, 5);
  SimulateClick(MouseButton::Left, P.x, P.y);
  Pump();
  // The gap has to stay within the double-click time, or the second press would be logged as an
  // ordinary "down".
  AdvanceClock(100);
  SimulateClick(MouseButton::Left, P.x, P.y);
  Pump();
  // On the second press OnDblClick fires before OnMouseDown, and its release brings no second
  // "click".
  EXPECT_EQ(Join(Events), "down, click, dblclick, down double");
}

// --- Enter and leave ---------------------------------------------------------------------

class EnterLeave : public FormTest {
protected:
  template <class T>
  T* Add(const char* Name, int Left) {
    auto* Control = new T(Form);
    Control->SetName(Name);
    Control->SetBounds(Left, 10, 40, 40);
    Control->SetParent(Form);
    Control->OnMouseEnter = [this, Control](TObject*) { Events.push_back("enter " + Control->Name()); };
    Control->OnMouseLeave = [this, Control](TObject*) { Events.push_back("leave " + Control->Name()); };
    return Control;
  }
  // A member and not a local of Add, because the handlers refer to it long after Add has returned.
  Log Events;
};

TEST_F(EnterLeave, BetweenWindowedAndWindowlessSiblings) {
  // The four controls start 50 pixels apart and are 40 wide, so a strip of 10 lies between them.
  // Each move jumps straight from one to the next.
  TControl* A = Add<TSolidWindow>("A", 10);
  TControl* B = Add<TSolidWindow>("B", 60);
  TControl* C = Add<TSolidGraphic>("C", 110);
  TControl* D = Add<TSolidGraphic>("D", 160);
  ShowForm();
  MoveTo(A, 5, 5);
  MoveTo(A, 6, 6);  // moving inside a control says nothing new
  MoveTo(B, 5, 5);
  MoveTo(C, 5, 5);
  MoveTo(D, 5, 5);
  MoveTo(A, 5, 5);
  // Leave comes before enter in every change, whichever kinds of control are involved, so two
  // controls are not "under the mouse" at the same time.
  EXPECT_EQ(Join(Events), "enter A, leave A, enter B, leave B, enter C, leave C, enter D, leave D, enter A");
}

TEST_F(EnterLeave, LeavingEveryWindowLeavesTheControl) {
  TControl* C = Add<TSolidGraphic>("C", 10);
  ShowForm();
  MoveTo(C, 5, 5);
  // The mouse is now over none of the windows, so no other control's enter can trigger C's leave.
  // The leave has to come from this alone.
  SimulateMouseLeave();
  Pump();
  EXPECT_EQ(Join(Events), "enter C, leave C");
  EXPECT_EQ(MouseControl(), nullptr);
}

// The parent hears CM_MOUSEENTER/CM_MOUSELEAVE for a child with the child in
// LParam, and does not fire its own events for them.
class TEnterRecorder : public TCustomControl {
  KX_CLASS(TEnterRecorder, TCustomControl)
public:
  using TCustomControl::TCustomControl;
  // Nothing is recorded while this is null.
  Log* Events = nullptr;
  void Dispatch(TMessage& Message) override {
    if ((Message.Msg == CM_MOUSEENTER || Message.Msg == CM_MOUSELEAVE) && Events) {
      // LParam carries the child as a pointer; zero means that the message is about this control
      // itself.
      auto* Child = reinterpret_cast<TControl*>(Message.LParam);
      Events->push_back(std::string(Message.Msg == CM_MOUSEENTER ? "CM enter " : "CM leave ") +
                        (Child ? Child->Name() : std::string("self")));
    }
    // Passed on in every case, so recording does not change how the control handles the mouse.
    TCustomControl::Dispatch(Message);
  }
};

TEST_F(EnterLeave, ParentIsToldWhichChildTheMouseEntered) {
  auto* Panel = new TEnterRecorder(Form);
  Panel->SetName("Panel");
  Panel->SetBounds(10, 10, 200, 100);
  Panel->SetParent(Form);
  Panel->Events = &Events;
  auto* Child = new TSolidGraphic(Form);
  Child->SetName("Child");
  Child->SetBounds(50, 10, 40, 40);
  Child->SetParent(Panel);
  ShowForm();
  // Child begins at 50 inside Panel, so 5, 5 is on the bare panel.
  MoveTo(Panel, 5, 5);
  MoveTo(Child, 5, 5);
  // Going into a child counts as leaving the parent, even though the child lies within the
  // parent's area.
  EXPECT_EQ(Join(Events), "CM enter self, CM leave self, CM enter Child");
}

}  // namespace

namespace {

// The wheel goes to the focused control; unhandled, it travels up the
// parents (OnMouseWheel, then OnMouseWheelUp/Down).
TEST_F(FormTest, WheelGoesToTheFocusedControlThenUpToItsParents) {
  auto* Panel = new TSolidWindow(Form);
  Panel->SetName("Panel");
  Panel->SetBounds(10, 10, 200, 150);
  Panel->SetParent(Form);
  auto* Inner = new TSolidWindow(Form);
  Inner->SetName("Inner");
  Inner->SetBounds(10, 10, 50, 50);
  Inner->SetTabStop(true);
  Inner->SetParent(Panel);
  ShowForm();
  Inner->SetFocus();
  Pump();
  Log Events;
  // The handler takes this by reference, so changing it between the wheel turns switches Inner
  // from handling to passing on.
  bool InnerHandles = true;
  Inner->OnMouseWheel = [&](TObject*, TShiftState, int Delta, POINT, bool& Handled) {
    Events.push_back("inner " + std::to_string(Delta));
    Handled = InnerHandles;
  };
  // Panel has a handler for turning down but none for turning up, and the form the reverse. This
  // shows how far each unhandled turn travels.
  Panel->OnMouseWheelDown = [&](TObject*, TShiftState, POINT, bool& Handled) {
    Events.push_back("panel down");
    Handled = true;
  };
  Form->OnMouseWheelUp = [&](TObject*, TShiftState, POINT, bool& Handled) {
    Events.push_back("form up");
    Handled = true;
  };
  const POINT P = At(Inner, 5, 5);
  SimulateMouseWheel(-120, P.x, P.y);
  Pump();
  InnerHandles = false;
  SimulateMouseWheel(-120, P.x, P.y);
  Pump();
  // A turn of two notches (120 each) the other way. Panel has nothing for it, so it goes on to the
  // form, which hears a single "form up" and not two.
  SimulateMouseWheel(240, P.x, P.y);
  Pump();
  // The first turn ends at Inner. The second is refused there and ends at Panel, and the third
  // passes both and ends at the form.
  EXPECT_EQ(Join(Events), "inner -120, inner -120, panel down, inner 240, form up");
}

}  // namespace
