// Dragging and docking with the mouse.
#include "platform/vcl/VclTestSupport.h"

using namespace vcltest;

namespace {

// Simulates mouse drags and docking on a shown form and checks which events the controls raise,
// and in what order. SetUp wires the source and the target so that their handlers append to
// Events; a test then presses, moves and releases, and compares the joined log with one string.
// Press and Release take coordinates inside a control and pump the queue, so the effects are in
// before the next check. AcceptDrop is read whenever the drag-over handler runs, so a test sets it
// before it moves.
class DragTest : public FormTest {
protected:
  void SetUp() override {
    FormTest::SetUp();
    Source = new TSolidGraphic(Form);
    Source->SetName("Source");
    Source->SetBounds(10, 10, 30, 30);
    Source->SetDragMode(dmAutomatic);
    Source->SetParent(Form);
    Target = new TSolidWindow(Form);
    Target->SetName("Target");
    Target->SetBounds(150, 10, 100, 100);
    Target->SetParent(Form);
    Source->OnStartDrag = [this](TObject*, TObject*&) { Events.push_back("start"); };
    Source->OnEndDrag = [this](TObject*, TObject* To, int, int) {
      // To is null when the drag was refused or cancelled, so it is tested before its name is
      // read.
      Events.push_back(std::string("end on ") + (To ? static_cast<TComponent*>(To)->Name() : std::string("nothing")));
    };
    Source->OnClick = [this](TObject*) { Events.push_back("click"); };
    Target->OnDragOver = [this](TObject*, TObject* From, int, int, TDragState State, bool& Accept) {
      // Entering is logged but later moves over the target are not, so two moves there still give
      // one entry.
      if (State == dsDragEnter) Events.push_back("enter " + static_cast<TComponent*>(From)->Name());
      Accept = AcceptDrop;
    };
    Target->OnDragDrop = [this](TObject*, TObject* From, int X, int Y) {
      Events.push_back("drop " + static_cast<TComponent*>(From)->Name() + " at " + std::to_string(X) + "," +
                       std::to_string(Y));
    };
    ShowForm();
  }
  void Press(TControl* C, int X, int Y) {
    const POINT P = At(C, X, Y);
    SimulateMouseDown(MouseButton::Left, P.x, P.y);
    Pump();
  }
  void Release(TControl* C, int X, int Y) {
    const POINT P = At(C, X, Y);
    SimulateMouseUp(MouseButton::Left, P.x, P.y);
    Pump();
  }
  TSolidGraphic* Source = nullptr;
  TSolidWindow* Target = nullptr;
  bool AcceptDrop = true;
  Log Events;
};

TEST_F(DragTest, DraggingOntoAnAcceptingControlDropsThere) {
  Press(Source, 5, 5);
  // The press alone makes Dragging true; OnStartDrag waits until the mouse has moved far enough.
  EXPECT_TRUE(Source->Dragging());
  MoveTo(Target, 20, 30);
  MoveTo(Target, 25, 30);
  Release(Target, 25, 30);
  EXPECT_FALSE(Source->Dragging());
  EXPECT_EQ(DragControl(), nullptr);
  EXPECT_EQ(GetCaptureControl(), nullptr);
  // The drop reports 25,30, the release point in Target's own coordinates, and comes before
  // OnEndDrag.
  EXPECT_EQ(Join(Events), "start, enter Source, drop Source at 25,30, end on Target");
}

TEST_F(DragTest, ARefusedDropEndsOnNothing) {
  AcceptDrop = false;
  Press(Source, 5, 5);
  MoveTo(Target, 20, 30);
  Release(Target, 20, 30);
  EXPECT_EQ(Join(Events), "start, enter Source, end on nothing");
}

TEST_F(DragTest, ReleasingBeforeTheThresholdStartsNothing) {
  // An automatic drag takes the press, so there is no click either (as in
  // the framework).
  Press(Source, 5, 5);
  MoveTo(Source, 6, 6);
  Release(Source, 6, 6);
  EXPECT_EQ(Join(Events), "");
  EXPECT_FALSE(Source->Dragging());
}

TEST_F(DragTest, AManualDragFromOnMouseDownStillClicksBelowTheThreshold) {
  Source->SetDragMode(dmManual);
  // False leaves the drag pending until the mouse moves past the threshold. From 5,5 to 6,6 is too
  // little, so the release counts as a click.
  Source->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int) { Source->BeginDrag(false); };
  Press(Source, 5, 5);
  EXPECT_TRUE(Source->Dragging());
  Release(Source, 6, 6);
  EXPECT_EQ(Join(Events), "click");
  EXPECT_FALSE(Source->Dragging());
}

TEST_F(DragTest, EscapeCancelsTheDrag) {
  Press(Source, 5, 5);
  MoveTo(Target, 20, 30);
  SimulateKeyPress(VK_ESCAPE);
  Pump();
  // Checked before the button goes up, so it is Escape that ended the drag; the release below must
  // not log a second end.
  EXPECT_FALSE(Source->Dragging());
  Release(Target, 20, 30);
  EXPECT_EQ(Join(Events), "start, enter Source, end on nothing");
}

TEST_F(DragTest, DockKindDocksIntoTheSiteUnderTheMouse) {
  auto* Panel = new TSolidWindow(Form);
  Panel->SetName("Panel");
  Panel->SetBounds(10, 120, 40, 40);
  Panel->SetDragKind(dkDock);
  Panel->SetDragMode(dmAutomatic);
  Panel->SetParent(Form);
  Target->SetDockSite(true);
  Target->OnDockOver = [this](TObject*, TDragDockObject* Source, int, int, TDragState State, bool& Accept) {
    if (State == dsDragEnter) Events.push_back("dock over " + Source->Control()->Name());
    Accept = true;
  };
  Target->OnDockDrop = [this](TObject*, TDragDockObject* Source, int, int) {
    Events.push_back("dock drop " + Source->Control()->Name());
  };
  Panel->OnEndDock = [this](TObject*, TObject* To, int, int) {
    Events.push_back(std::string("end dock on ") + (To ? static_cast<TComponent*>(To)->Name() : "nothing"));
  };
  Pump();
  Press(Panel, 5, 5);
  MoveTo(Target, 50, 50);
  Release(Target, 50, 50);
  // Docking changes the parent too: Panel started on Form and now sits inside Target.
  EXPECT_EQ(Panel->HostDockSite(), Target);
  EXPECT_EQ(Panel->Parent(), Target);
  EXPECT_EQ(Join(Events), "dock over Panel, dock drop Panel, end dock on Target");
}

TEST_F(DragTest, FreeingTheSourceDuringADragEndsIt) {
  Press(Source, 5, 5);
  MoveTo(Target, 20, 30);
  Source->Free();
  Source = nullptr;
  EXPECT_EQ(DragControl(), nullptr);
  // No drag is left, so this release and move must run without touching the freed control.
  Release(Target, 20, 30);
  MoveTo(Target, 30, 30);
}

}  // namespace
