// The application's message loop, exceptions, the screen's cursors and
// forms, and the designer hook of a form.
#include "platform/vcl/VclTestSupport.h"

using namespace vcltest;

namespace {

TEST_F(FormTest, RunShowsTheMainFormAndEndsWhenItCloses) {
  // Application is shared by all tests, so its main form is remembered here and put back at the
  // end.
  TCustomForm* OldMain = Application->MainForm();
  Application->SetMainForm(Form);
  Log Events;
  int Idles = 0;
  // The handler works on locals of this test, so it has to be detached before they go out of
  // scope.
  Application->OnIdle = [&](TObject*, bool& Done) {
    ++Idles;
    Done = false;  // no waiting: the test keeps running
    if (Idles == 3) Form->Close();
  };
  Form->OnShow = [&](TObject*) { Events.push_back("show"); };
  Form->OnClose = [&](TObject*, TCloseAction&) { Events.push_back("close"); };
  Application->Run();
  Application->OnIdle = nullptr;
  EXPECT_TRUE(Application->Terminated());
  // The form was not shown beforehand, so "show" comes from Run itself, and closing the main form
  // is what ends the loop.
  EXPECT_EQ(Join(Events), "show, close");
  EXPECT_GE(Idles, 3);
  // Without this the application would stay terminated for tests that run later in the same
  // process.
  Application->ResetTerminated();
  Application->SetMainForm(OldMain);
}

TEST_F(FormTest, AnExceptionInAHandlerGoesToOnException) {
  auto* Control = new TSolidWindow(Form);
  Control->SetParent(Form);
  Control->OnClick = [](TObject*) { throw EInvalidOperation("broken handler"); };
  ShowForm();
  std::string Seen;
  TObject* SeenSender = nullptr;
  // The sender handed over is the control whose message was being handled, not the application.
  Application->OnException = [&](TObject* Sender, const std::exception& E) {
    Seen = E.what();
    SeenSender = Sender;
  };
  const POINT P = At(Control, 5, 5);
  SimulateClick(MouseButton::Left, P.x, P.y);
  Pump();
  // Detached both because it refers to locals and because the second click needs an application
  // with no handler.
  Application->OnException = nullptr;
  EXPECT_EQ(Seen, "broken handler");
  EXPECT_EQ(SeenSender, Control);
  // Without a handler the message is reported and kept.
  SimulateClick(MouseButton::Left, P.x + 20, P.y);
  Pump();
  // The kept message ends in a period that the exception's own text lacks: "broken handler"
  // becomes "broken handler."
  EXPECT_EQ(Application->LastExceptionMessage(), "broken handler.");
}

TEST_F(FormTest, TheCursorOfTheControlUnderTheMouseIsShownUnlessTheScreenHasOne) {
  auto* Control = new TSolidGraphic(Form);
  Control->SetBounds(10, 10, 40, 40);
  Control->SetCursor(crHandPoint);
  Control->SetParent(Form);
  ShowForm();
  MoveTo(Control, 5, 5);
  EXPECT_EQ(::GetCursor(), Screen->Cursors(crHandPoint));
  // The control covers 10 to 50 in both directions, so 150,150 is bare form and shows the arrow.
  MoveTo(Form, 150, 150);
  EXPECT_EQ(::GetCursor(), Screen->Cursors(crArrow));
  // The screen's cursor shows at once, without a mouse move, and then outranks the cursor of any
  // control the mouse enters.
  Screen->SetCursor(crHourGlass);
  EXPECT_EQ(::GetCursor(), Screen->Cursors(crHourGlass));
  MoveTo(Control, 6, 6);
  EXPECT_EQ(::GetCursor(), Screen->Cursors(crHourGlass));
  // crDefault means no screen-wide cursor, so the control under the mouse decides again.
  Screen->SetCursor(crDefault);
  MoveTo(Control, 5, 5);
  EXPECT_EQ(::GetCursor(), Screen->Cursors(crHandPoint));
  // A new cursor of the control under the mouse shows without a move.
  Control->SetCursor(crIBeam);
  EXPECT_EQ(::GetCursor(), Screen->Cursors(crIBeam));
}

TEST(ScreenCursors, EveryStandardCursorHasAHandleAndUnknownOnesFallBack) {
  for (TCursor C : {crArrow, crCross, crIBeam, crSizeAll, crSizeNESW, crSizeNS, crSizeNWSE, crSizeWE,
                    crUpArrow, crHourGlass, crDrag, crNoDrop, crHSplit, crVSplit, crMultiDrag, crSQLWait,
                    crNo, crAppStart, crHelp, crHandPoint})
    EXPECT_NE(Screen->Cursors(C), nullptr) << C;
  // crDefault shares the arrow's handle, and an unregistered number such as 12345 falls back to it
  // instead of giving null.
  EXPECT_EQ(Screen->Cursors(crDefault), Screen->Cursors(crArrow));
  EXPECT_EQ(Screen->Cursors(12345), Screen->Cursors(crDefault));
  // A system cursor loaded with a null instance is shared, so it must not be destroyed here.
  HCURSOR Own = ::LoadCursor(nullptr, IDC_CROSS);
  Screen->SetCursors(5, Own);
  EXPECT_EQ(Screen->Cursors(5), Own);
  // A null handle takes the entry out, and number 5 falls back like any unknown one.
  Screen->SetCursors(5, nullptr);
  EXPECT_EQ(Screen->Cursors(5), Screen->Cursors(crDefault));
}

TEST_F(FormTest, TheScreenKnowsItsFormsAndTheActiveOne) {
  EXPECT_GE(Screen->FormCount(), 1);
  bool Listed = false;
  // Other forms may exist as well, so the list is searched instead of expecting the form at a
  // certain index.
  for (int I = 0; I < Screen->FormCount(); ++I) Listed |= Screen->Forms(I) == Form;
  EXPECT_TRUE(Listed);
  EXPECT_THROW(Screen->Forms(Screen->FormCount()), EListError);
  auto* Control = new TSolidWindow(Form);
  // The control needs a tab stop to receive the focus when the form is shown, which is what makes
  // it the active control below.
  Control->SetTabStop(true);
  Control->SetParent(Form);
  ShowForm();
  EXPECT_EQ(Screen->ActiveForm(), Form);
  EXPECT_EQ(Screen->ActiveControl(), Control);
  EXPECT_GT(Screen->Width(), 0);
  EXPECT_GT(Screen->Height(), 0);
}

class TRecordingDesigner : public IDesignerHook {
public:
  Log Events;
  bool EatClicks = false;
  void Modified() override { Events.push_back("modified"); }
  // Insertions are left out of the log, so adding the control leaves no entry. The name is read
  // while the component is being removed, so it must still be set at that point.
  void Notification(TPersistent* AComponent, TOperation Operation) override {
    if (Operation == opRemove) Events.push_back("remove " + static_cast<TComponent*>(AComponent)->Name());
  }
  // Returning true claims the message for the designer, and the control it was meant for does not
  // get it.
  bool IsDesignMsg(TControl*, TMessage& Message) override {
    return EatClicks && Message.Msg == WM_LBUTTONDOWN;
  }
};

TEST_F(FormTest, TheDesignerHearsRemovalsAndMayTakeMessages) {
  // The designer lives on the stack and the form is given its address, so it is detached before
  // the test ends.
  TRecordingDesigner Designer;
  Form->SetDesigner(&Designer);
  auto* Control = new TSolidGraphic(Form);
  Control->SetName("Dot");
  Control->SetParent(Form);
  Control->Free();
  EXPECT_EQ(Join(Designer.Events), "remove Dot");
  ShowForm();
  int Downs = 0;
  Form->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { ++Downs; };
  Designer.EatClicks = true;
  const POINT P = At(Form, 100, 100);
  SimulateClick(MouseButton::Left, P.x, P.y);
  Pump();
  EXPECT_EQ(Downs, 0);
  Form->SetDesigner(nullptr);
}

}  // namespace

namespace {

// Takes design-time clicks on its left half (as a tab strip does).
class TDesignHitWindow : public TSolidWindow {
  KX_CLASS(TDesignHitWindow, TSolidWindow)
public:
  using TSolidWindow::TSolidWindow;
  void Dispatch(TMessage& Message) override {
    if (Message.Msg == CM_DESIGNHITTEST) {
      // With a width of 100 the border lies at 50: a click at 10 answers 1 and is taken, one at 80
      // answers 0. The early return keeps the inherited handling from replacing the answer.
      Message.Result = Message.As<TCMDesignHitTest>().XPos() < Width() / 2 ? 1 : 0;
      return;
    }
    TSolidWindow::Dispatch(Message);
  }
};

class TPlainDesigner : public IDesignerHook {
public:
  void Modified() override {}
  void Notification(TPersistent*, TOperation) override {}
};

TEST_F(FormTest, AtDesignTimeOnlyWhatAnswersCMDesignHitTestGetsTheMouse) {
  TPlainDesigner Designer;
  auto* Control = new TDesignHitWindow(Form);
  Control->SetBounds(10, 10, 100, 40);
  Control->SetParent(Form);
  ShowForm();
  Form->SetDesigner(&Designer);
  // Design mode is switched on only once the form is showing, and off again before the designer is
  // detached.
  Form->SetDesigning(true);
  Log Events;
  Control->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int X, int) {
    Events.push_back("down " + std::to_string(X));
  };
  // One click for each half of the control; only the one at 10 may reach OnMouseDown.
  for (int X : {10, 80}) {
    const POINT P = At(Control, X, 10);
    SimulateClick(MouseButton::Left, P.x, P.y);
    Pump();
  }
  Form->SetDesigning(false);
  Form->SetDesigner(nullptr);
  EXPECT_EQ(Join(Events), "down 10");
}

}  // namespace
