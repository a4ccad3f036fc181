// The page control as a dock site: each docked control gets a sheet of its
// own, which follows the control's caption and visibility and goes when
// the control leaves, without taking the control along.
#include "PageTestSupport.h"

using namespace pagetest;

namespace {

class PageDockingTest : public PageTest {
protected:
  // The fixed page takes index 0, so a docked control's sheet is expected at index 1. The pages
  // span x from 10 to 260 and the tool starts at 300, so the two do not overlap and a drag really
  // crosses over.
  void SetUp() override {
    PageTest::SetUp();
    Pages->SetShowTabs(true);
    Pages->SetDockSite(true);
    Pages->SetBounds(10, 10, 250, 200);
    AddSheet("Fixed");
    Tool = new vcltest::TSolidWindow(Form);
    Tool->SetName("Tool");
    Tool->SetCaption("Tools");
    Tool->SetBounds(300, 20, 60, 40);
    Tool->SetDragKind(dkDock);
    // Together with dkDock, automatic mode lets a mouse press on the tool start a docking drag
    // without any handler.
    Tool->SetDragMode(dmAutomatic);
    Tool->SetParent(Form);
  }
  // Drags the tool with the mouse and drops it at a client point of Target.
  void DragToolTo(TControl* Target, int X, int Y) {
    const POINT Grab = At(Tool, 5, 5);
    SimulateMouseMove(Grab.x, Grab.y);
    SimulateMouseDown(MouseButton::Left, Grab.x, Grab.y);
    Pump();
    // Approaches the drop point in two moves: for a drop at 120, 100 the mouse first goes to 110,
    // 90. The button is released only after the second.
    MoveTo(Target, X - 10, Y - 10);
    MoveTo(Target, X, Y);
    const POINT Drop = At(Target, X, Y);
    SimulateMouseUp(MouseButton::Left, Drop.x, Drop.y);
    Pump();
  }
  vcltest::TSolidWindow* Tool = nullptr;
};

TEST_F(PageDockingTest, AControlDraggedOntoThePagesGetsASheetOfItsOwn) {
  ShowForm();
  DragToolTo(Pages, 120, 100);
  ASSERT_EQ(Pages->PageCount(), 2);
  TKxTabSheet* Sheet = Pages->Pages(1);
  EXPECT_EQ(Sheet->Caption(), "Tools");
  // The page control creates this sheet itself and so owns it, not the form.
  EXPECT_EQ(Sheet->Owner(), Pages);
  EXPECT_EQ(Pages->ActivePage(), Sheet);
  EXPECT_EQ(Tool->Parent(), Sheet);
  // The parent is the sheet, but the dock site is the page control; code that looks for the site
  // must not rely on the parent.
  EXPECT_EQ(Tool->HostDockSite(), Pages);
  EXPECT_EQ(Tool->Align(), alClient);
  EXPECT_EQ(Tool->BoundsRect(), Sheet->ClientRect());
  EXPECT_EQ(TabCaptions(), "Fixed, Tools");
}

TEST_F(PageDockingTest, UndockingFreesTheSheetAndKeepsTheControl) {
  auto* Other = new vcltest::TSolidWindow(Form);
  Other->SetDockSite(true);
  Other->SetBounds(270, 100, 120, 100);
  Other->SetParent(Form);
  ShowForm();
  ASSERT_TRUE(Tool->ManualDock(Pages));
  ASSERT_EQ(Pages->PageCount(), 2);
  // The sheet is expected to be destroyed during the next docking, so it is watched through a
  // reference that turns null.
  TComponentRef<TKxTabSheet> Sheet(Pages->Pages(1));
  // Dragged from its place on the sheet to another site.
  Tool->SetDragMode(dmManual);
  ASSERT_TRUE(Tool->ManualDock(Other));
  EXPECT_EQ(Sheet.Get(), nullptr) << "the empty sheet is gone";
  EXPECT_EQ(Pages->PageCount(), 1);
  EXPECT_EQ(Active(), "Fixed");
  EXPECT_EQ(Tool->Parent(), Other);
  // Filling the sheet was part of being docked there; a leftover alClient would make the tool
  // cover the other site.
  EXPECT_EQ(Tool->Align(), alNone);
  EXPECT_EQ(TabCaptions(), "Fixed");
}

TEST_F(PageDockingTest, DoubleClickingTheTabFloatsTheControl) {
  ShowForm();
  ASSERT_TRUE(Tool->ManualDock(Pages));
  Pump();
  const RECT Tab = Pages->TabRect(1);
  const POINT P = At(Pages, (Tab.left + Tab.right) / 2, (Tab.top + Tab.bottom) / 2);
  // Puts the time between the clicks under the test's control, so the pair counts as a double
  // click however slowly the test runs.
  ManualClockScope Clock;
  SimulateMouseMove(P.x, P.y);
  SimulateClick(MouseButton::Left, P.x, P.y);
  Pump();
  AdvanceClock(100);
  SimulateClick(MouseButton::Left, P.x, P.y);
  Pump();
  EXPECT_EQ(Pages->PageCount(), 1);
  // The tool is not a form, so it needs a dock form around it to float.
  ASSERT_NE(dynamic_cast<TCustomDockForm*>(Tool->Parent()), nullptr) << "floats instead of vanishing";
  EXPECT_TRUE(Tool->Showing());
  // Docked back into the pages, it has a sheet again.
  ASSERT_TRUE(Tool->ManualDock(Pages));
  EXPECT_EQ(Pages->PageCount(), 2);
  Pump();
}

TEST_F(PageDockingTest, ADockedFormIsCaptionedWithItsCaption) {
  ShowForm();
  // Has no owner, so the test frees it after it has left the pages.
  auto* Floating = TCustomForm::Create<TForm>(nullptr);
  Floating->SetCaption("Palette");
  Floating->SetBounds(400, 300, 100, 80);
  Floating->Show();
  Pump();
  ASSERT_TRUE(Floating->ManualDock(Pages));
  ASSERT_EQ(Pages->PageCount(), 2);
  EXPECT_EQ(Pages->Pages(1)->Caption(), "Palette");
  EXPECT_EQ(Floating->Parent(), Pages->Pages(1));
  ASSERT_TRUE(Floating->ManualDock(nullptr));
  Pump();
  EXPECT_EQ(Pages->PageCount(), 1);
  // A form is its own window, so it gets no wrapping dock form and ends without a parent.
  EXPECT_EQ(Floating->Parent(), nullptr) << "a form floats by itself";
  Floating->Free();
}

TEST_F(PageDockingTest, TheSheetFollowsItsClientsCaptionAndVisibility) {
  ShowForm();
  ASSERT_TRUE(Tool->ManualDock(Pages));
  TKxTabSheet* Sheet = Pages->Pages(1);
  // Only the text before the line break reaches the sheet and its tab.
  Tool->SetCaption("Renamed\nsecond line");
  EXPECT_EQ(Sheet->Caption(), "Renamed");
  Tool->SetVisible(false);
  // Hiding the client hides just the tab; the sheet stays and gets its tab back when the client is
  // shown again.
  EXPECT_FALSE(Sheet->TabVisible());
  EXPECT_EQ(TabCaptions(), "Fixed");
  Tool->SetVisible(true);
  EXPECT_EQ(TabCaptions(), "Fixed, Renamed");
  // The tab leads to the client (what a drag from the tab picks up).
  const RECT Tab = Pages->TabRect(1);
  EXPECT_EQ(Pages->GetDockClientFromMousePos(POINT{(Tab.left + Tab.right) / 2, (Tab.top + Tab.bottom) / 2}), Tool);
  // A point far to the left of the tab hits none, so there is no client to pick up.
  EXPECT_EQ(Pages->GetDockClientFromMousePos(POINT{Tab.left - 1000, Tab.top}), nullptr);
}

// A control that fails once it is aligned to fill its sheet.
class TFailingTool : public vcltest::TSolidWindow {
  KX_CLASS(TFailingTool, vcltest::TSolidWindow)
public:
  using vcltest::TSolidWindow::TSolidWindow;
  bool Fail = true;
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override {
    // Throws only for a client-aligned control, so the ordinary placing on the form works and the
    // failure strikes in the middle of docking, when the tool is made to fill its new sheet.
    if (Fail && Align() == alClient) throw Exception("cannot fill the sheet");
    vcltest::TSolidWindow::SetBounds(ALeft, ATop, AWidth, AHeight);
  }
};

TEST_F(PageDockingTest, AFailedDockNeverDestroysTheClient) {
  auto* Failing = new TFailingTool(Form);
  Failing->SetBounds(300, 100, 50, 50);
  Failing->SetParent(Form);
  ShowForm();
  TComponentRef<TFailingTool> Alive(Failing);
  // The error reaches the caller, yet the half-made sheet has to be removed without taking the
  // client inside it along.
  EXPECT_THROW(Failing->ManualDock(Pages), Exception);
  ASSERT_NE(Alive.Get(), nullptr) << "the client survived";
  EXPECT_EQ(Pages->PageCount(), 1) << "the new sheet is gone";
  EXPECT_EQ(TabCaptions(), "Fixed");
  EXPECT_EQ(Active(), "Fixed");
  EXPECT_EQ(dynamic_cast<TKxTabSheet*>(Failing->Parent()), nullptr);
  // Lets any later resizing during teardown pass without an exception.
  Failing->Fail = false;
}

}  // namespace
