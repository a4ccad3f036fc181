// Docking a control into a site and out again, the site's notifications;
// actions linked to controls.
#include "platform/vcl/VclTestSupport.h"

#include "vcl/classes/ActnList.h"

using namespace vcltest;

namespace {

// A dock site that records what it hears and places its clients with a
// margin (as a page control puts them on a sheet).
class TRecordingSite : public TSolidWindow {
  KX_CLASS(TRecordingSite, TSolidWindow)
public:
  using TSolidWindow::TSolidWindow;
  Log Events;
  // Records first and then passes every message on, because the inherited handling is what carries
  // out the docking.
  void Dispatch(TMessage& Message) override {
    switch (Message.Msg) {
      case CM_DOCKCLIENT:
        Events.push_back("dock " + Message.As<TCMDockClient>().DockSource()->Control()->Name());
        break;
      case CM_UNDOCKCLIENT:
        // This message carries the leaving control directly in LParam, unlike CM_DOCKCLIENT, which
        // hands over the dock object that holds it.
        Events.push_back("undock " + reinterpret_cast<TControl*>(Message.LParam)->Name());
        break;
      case CM_DOCKNOTIFICATION: {
        auto& Note = Message.As<TCMDockNotification>();
        // The notification wraps the message the docked client received. For WM_SETTEXT its LParam
        // points at the new text, for CM_VISIBLECHANGED its WParam tells whether the client is now
        // visible; other wrapped messages leave no entry.
        const TMessage* Inner = Note.NotifyRec();
        if (Inner->Msg == WM_SETTEXT)
          Events.push_back("text " + std::string(reinterpret_cast<const char*>(Inner->LParam)));
        else if (Inner->Msg == CM_VISIBLECHANGED)
          Events.push_back(std::string("visible ") + (Inner->WParam ? "1" : "0"));
        break;
      }
    }
    TSolidWindow::Dispatch(Message);
  }

protected:
  void DoAddDockClient(TControl* Client, const RECT& ARect) override {
    // Only the rectangle is changed; the inherited method still takes the client in. A site of
    // 200x150 thus places it at 5,5 to 195,145.
    TSolidWindow::DoAddDockClient(Client, RECT{ARect.left + 5, ARect.top + 5, ARect.right - 5, ARect.bottom - 5});
  }
};

TEST_F(FormTest, ManualDockMovesAPanelIntoTheSiteAndOutAgain) {
  auto* Site = new TRecordingSite(Form);
  Site->SetName("Site");
  Site->SetBounds(10, 10, 200, 150);
  Site->SetDockSite(true);
  Site->SetParent(Form);
  auto* Panel = new TSolidWindow(Form);
  Panel->SetName("Panel");
  Panel->SetBounds(220, 10, 50, 50);
  Panel->SetParent(Form);
  ShowForm();
  EXPECT_TRUE(Panel->ManualDock(Site));
  EXPECT_EQ(Panel->Parent(), Site);
  EXPECT_EQ(Panel->HostDockSite(), Site);
  EXPECT_EQ(Panel->BoundsRect(), (RECT{5, 5, 195, 145}));
  // Must hold before DockClients(0) is read, hence an assertion that stops the test.
  ASSERT_EQ(Site->DockClientCount(), 1);
  EXPECT_EQ(Site->DockClients(0), Panel);
  EXPECT_TRUE(Panel->HandleAllocated());
  // The native window has to move along with the Parent property, or the panel would still be
  // drawn and clipped by the form.
  EXPECT_EQ(::GetParent(Panel->Handle()), Site->Handle());
  // The host hears about the client's caption and visibility.
  Panel->SetCaption("Docked");
  Panel->SetVisible(false);
  Panel->SetVisible(true);
  // Docking it again where it is does nothing.
  EXPECT_FALSE(Panel->ManualDock(Site));
  EXPECT_TRUE(Panel->ManualDock(nullptr));
  EXPECT_EQ(Site->DockClientCount(), 0);
  EXPECT_NE(Panel->Parent(), Site);
  // There is a single "dock" entry although ManualDock(Site) was called twice, so the refused call
  // did not even notify the site.
  EXPECT_EQ(Join(Site->Events), "dock Panel, text Docked, visible 0, visible 1, undock Panel");
  Panel->Free();
}

// Records where its client is when the site hears that the client left, and
// frees the holder it had put the client on, as a page control frees a
// client's sheet.
class THoldingSite : public TSolidWindow {
  KX_CLASS(THoldingSite, TSolidWindow)
public:
  using TSolidWindow::TSolidWindow;
  TSolidWindow* Holder = nullptr;
  // Set in DoRemoveDockClient, so it shows how far the move had got when the site was told.
  TWinControl* ParentWhenRemoved = nullptr;

protected:
  // The client goes onto the holder and not onto the site itself, so Parent() is the holder while
  // HostDockSite() is the site.
  void DoAddDockClient(TControl* Client, const RECT&) override {
    Holder = new TSolidWindow(this);
    Holder->SetParent(this);
    Holder->SetAlign(alClient);
    Client->SetParent(Holder);
  }
  // The parent has to be read before the holder is freed. A client still sitting on the holder
  // would be destroyed with it, so this relies on the client having moved already.
  void DoRemoveDockClient(TControl* Client) override {
    ParentWhenRemoved = Client->Parent();
    FreeAndNil(Holder);
  }
};

TEST_F(FormTest, TheOldSiteHearsOfTheRemovalOnlyAfterTheClientLeft) {
  auto* Site = new THoldingSite(Form);
  Site->SetDockSite(true);
  Site->SetBounds(0, 0, 120, 120);
  Site->SetParent(Form);
  auto* Other = new TSolidWindow(Form);
  Other->SetDockSite(true);
  Other->SetBounds(150, 0, 120, 120);
  Other->SetParent(Form);
  auto* Client = new TSolidWindow(Form);
  Client->SetParent(Form);
  ShowForm();
  ASSERT_TRUE(Client->ManualDock(Site));
  EXPECT_EQ(Client->Parent(), Site->Holder);
  // Freeing the holder in DoRemoveDockClient must not take the client along.
  ASSERT_TRUE(Client->ManualDock(Other));
  // A null holder proves that DoRemoveDockClient ran, which gives the checks below their meaning.
  EXPECT_EQ(Site->Holder, nullptr);
  EXPECT_EQ(Site->ParentWhenRemoved, Other);
  EXPECT_EQ(Client->Parent(), Other);
  EXPECT_EQ(Client->HostDockSite(), Other);
}

TEST_F(FormTest, ManualDockWithNoSiteFloatsAControlInAFloatingForm) {
  auto* Site = new TRecordingSite(Form);
  Site->SetDockSite(true);
  Site->SetBounds(10, 10, 200, 150);
  Site->SetParent(Form);
  auto* Panel = new TSolidWindow(Form);
  Panel->SetCaption("Tools");
  Panel->SetParent(Form);
  ShowForm();
  ASSERT_TRUE(Panel->ManualDock(Site));
  // The screen position is taken while the panel is still docked, since the floating form is
  // expected to open at that spot.
  const POINT Before = Panel->ClientToScreen(POINT{0, 0});
  ASSERT_TRUE(Panel->ManualDock(nullptr));
  Pump();
  // The panel cannot stand alone as a window, so a dock form is made to hold it and becomes both
  // its parent and its dock site.
  auto* Host = dynamic_cast<TCustomDockForm*>(Panel->Parent());
  ASSERT_NE(Host, nullptr) << "the control floats in a form instead of vanishing";
  EXPECT_EQ(Panel->HostDockSite(), Host);
  EXPECT_TRUE(Host->Showing());
  EXPECT_TRUE(Panel->Showing());
  EXPECT_EQ(Panel->Align(), alClient);
  EXPECT_EQ(Host->Caption(), "Tools");
  EXPECT_EQ(Host->Left(), Before.x);
  EXPECT_EQ(Host->Top(), Before.y);
  // Docked back, the floating form has nothing left to hold and goes.
  ASSERT_TRUE(Panel->ManualDock(Site));
  Pump();
  EXPECT_EQ(Panel->Parent(), Site);
  // Searches the application's components, so a floating form left behind empty would be found
  // here.
  for (int I = 0; I < Application->ComponentCount(); ++I)
    EXPECT_EQ(dynamic_cast<TCustomDockForm*>(Application->Components(I)), nullptr);
}

// A site that wants its clients in one spot, whatever the mouse does.
class TFixedSpotSite : public TSolidWindow {
  KX_CLASS(TFixedSpotSite, TSolidWindow)
public:
  using TSolidWindow::TSolidWindow;
  RECT Spot{};  // client coordinates
  RECT SeenOnEnter{};

protected:
  // The offered rectangle is saved before it is overwritten, and only on entering, so later moves
  // cannot replace it. The dock rectangle is in screen coordinates, which is why Spot is shifted
  // by the site's origin. DoDockOver comes last, so it works with the rectangle already replaced.
  void DockOver(TDragDockObject* Source, int X, int Y, TDragState State, bool& Accept) override {
    if (State == dsDragEnter) SeenOnEnter = Source->DockRect();
    const POINT Origin = ClientToScreen(POINT{0, 0});
    RECT R = Spot;
    OffsetRect(&R, Origin.x, Origin.y);
    Source->SetDockRect(R);
    DoDockOver(Source, X, Y, State, Accept);
  }
};

TEST_F(FormTest, TheDockRectangleOfTheDragDecidesWhereTheClientLands) {
  auto* Site = new TFixedSpotSite(Form);
  Site->SetDockSite(true);
  Site->SetBounds(150, 20, 120, 120);
  Site->SetParent(Form);
  Site->Spot = RECT{10, 20, 70, 60};
  auto* Panel = new TSolidWindow(Form);
  Panel->SetBounds(10, 20, 40, 30);
  // With this kind and the automatic mode, pressing the mouse button on the panel is enough to
  // start a docking drag.
  Panel->SetDragKind(dkDock);
  Panel->SetDragMode(dmAutomatic);
  Panel->SetParent(Form);
  ShowForm();
  const POINT Grab = At(Panel, 5, 5);
  SimulateMouseDown(MouseButton::Left, Grab.x, Grab.y);
  Pump();
  // The first move enters the site and the second moves within it, so SeenOnEnter must belong to
  // 50,50 and not to 60,60.
  MoveTo(Site, 50, 50);
  MoveTo(Site, 60, 60);
  // The rectangle the site was offered: the control's size, held where it
  // was grabbed.
  const POINT Mouse = At(Site, 50, 50);
  // The panel was grabbed 5,5 inside its corner, so its rectangle starts 5 left of and above the
  // mouse and keeps the panel's 40x30.
  EXPECT_EQ(Site->SeenOnEnter.left, Mouse.x - 5);
  EXPECT_EQ(Site->SeenOnEnter.top, Mouse.y - 5);
  EXPECT_EQ(Site->SeenOnEnter.right - Site->SeenOnEnter.left, 40);
  EXPECT_EQ(Site->SeenOnEnter.bottom - Site->SeenOnEnter.top, 30);
  const POINT Drop = At(Site, 60, 60);
  SimulateMouseUp(MouseButton::Left, Drop.x, Drop.y);
  Pump();
  EXPECT_EQ(Panel->HostDockSite(), Site);
  // The panel takes the size of Spot, 60x40, and not its own 40x30; the rectangle in screen
  // coordinates has been turned back into the site's.
  EXPECT_EQ(Panel->BoundsRect(), (RECT{10, 20, 70, 60}));
}

TEST_F(FormTest, AFreedClientLeavesTheSitesList) {
  auto* Site = new TRecordingSite(Form);
  Site->SetDockSite(true);
  Site->SetParent(Form);
  auto* Panel = new TSolidWindow(Form);
  Panel->SetName("Panel");
  Panel->SetParent(Form);
  Panel->ManualDock(Site);
  ASSERT_EQ(Site->DockClientCount(), 1);
  // The site must drop its entry when a docked client is destroyed, or its list would keep a
  // dangling pointer.
  Panel->Free();
  EXPECT_EQ(Site->DockClientCount(), 0);
}

// --- Actions ------------------------------------------------------------------------------

class ActionTest : public FormTest {
protected:
  // The inherited call comes first because it provides the form that owns both objects. The two
  // are not linked here, so each test can choose the moment and first change either side.
  void SetUp() override {
    FormTest::SetUp();
    Action = new TAction(Form);
    Action->SetName("Act");
    Action->SetCaption("From action");
    Action->SetHint("Action hint");
    Action->SetOnExecute([this](TObject* Sender) {
      // Logs the component that set the action off, or "?" when there is none, so a test can tell
      // a click on the control from a direct call.
      Events.push_back(std::string("execute by ") +
                       (Action->ActionComponent() ? Action->ActionComponent()->Name() : std::string("?")));
      (void)Sender;
    });
    Control = new TSolidGraphic(Form);
    Control->SetName("Ctl");
    Control->SetBounds(10, 10, 50, 30);
    Control->SetParent(Form);
  }
  TAction* Action = nullptr;
  TSolidGraphic* Control = nullptr;
  Log Events;
};

TEST_F(ActionTest, SettingTheActionCopiesItsValuesAndFollowsItsChanges) {
  Control->SetAction(Action);
  EXPECT_EQ(Control->Action(), Action);
  // Linking also marks the control's style, besides copying the caption and the hint.
  EXPECT_TRUE(Control->ControlStyle().Contains(csActionClient));
  EXPECT_EQ(Control->Caption(), "From action");
  EXPECT_EQ(Control->Hint(), "Action hint");
  Action->SetCaption("Changed");
  Action->SetEnabled(false);
  Action->SetVisible(false);
  EXPECT_EQ(Control->Caption(), "Changed");
  EXPECT_FALSE(Control->Enabled());
  EXPECT_FALSE(Control->Visible());
}

TEST_F(ActionTest, AnyChangeOfTheActionCopiesAllItsValuesAgain) {
  // As the framework does: the link's change notification re-applies the
  // action, so a caption the control set for itself is replaced too.
  Control->SetAction(Action);
  // The control's own caption is overwritten by the next change of the action, even though that
  // change is only to the hint.
  Control->SetCaption("Own");
  Action->SetHint("New hint");
  EXPECT_EQ(Control->Caption(), "From action");
  EXPECT_EQ(Control->Hint(), "New hint");
}

TEST_F(ActionTest, AClickExecutesTheActionUnlessTheControlHasItsOwnOnClick) {
  // Holds the clock under the test's control, so the step of 1000 between the clicks does not
  // depend on how fast the test runs.
  ManualClockScope Clock;
  Control->SetAction(Action);
  ShowForm();
  const POINT P = At(Control, 5, 5);
  SimulateClick(MouseButton::Left, P.x, P.y);
  Pump();
  AdvanceClock(1000);  // the next click is no double click
  Control->OnClick = [this](TObject*) { Events.push_back("own click"); };
  SimulateClick(MouseButton::Left, P.x, P.y);
  Pump();
  // The second click logs only "own click": the handler replaces the action's execution instead of
  // running beside it.
  EXPECT_EQ(Join(Events), "execute by Ctl, own click");
}

TEST_F(ActionTest, FreeingTheActionClearsTheControlsAction) {
  Control->SetAction(Action);
  Action->Free();
  // The fixture's pointer would dangle after Free, so it is cleared along with the object.
  Action = nullptr;
  EXPECT_EQ(Control->Action(), nullptr);
  Control->Click();  // nothing to run, nothing breaks
}

TEST_F(ActionTest, CaptionLinkedToTheActionIsNotStored) {
  Control->SetAction(Action);
  // A caption that comes from the action need not be saved with the control, since linking
  // supplies it again; a caption of the control's own would be lost.
  EXPECT_FALSE(Control->IsCaptionStored());
  Control->SetCaption("Own");
  EXPECT_TRUE(Control->IsCaptionStored());
}

}  // namespace

namespace {

// An action that works on any TSolidGraphic (as the standard edit actions
// work on any edit): it needs no OnExecute of its own.
class TPaintRedAction : public TAction {
  KX_CLASS(TPaintRedAction, TAction)
public:
  using TAction::TAction;
  TControl* OnlyFor = nullptr;
  int Updates = 0;
  // Accepts any TSolidGraphic while OnlyFor is null, otherwise just that one object. ExecuteTarget
  // casts without a check and depends on this having said yes.
  bool HandlesTarget(TObject* Target) override {
    return dynamic_cast<TSolidGraphic*>(Target) && (!OnlyFor || Target == OnlyFor);
  }
  void ExecuteTarget(TObject* Target) override { static_cast<TSolidGraphic*>(Target)->Fill = clRed; }
  void UpdateTarget(TObject*) override { ++Updates; }
};

TEST_F(ActionTest, TheActiveFormFindsAControlForATargetAction) {
  auto* Other = new TSolidGraphic(Form);
  Other->Fill = clGreen;
  Other->SetParent(Form);
  Control->Fill = clGreen;
  ShowForm();
  auto* Paint = new TPaintRedAction(Form);
  Paint->OnlyFor = Other;
  // The action has no OnExecute and Control turns out not to be a target, so the search has to go
  // on until it reaches Other.
  EXPECT_TRUE(Application->ExecuteAction(Paint));
  EXPECT_EQ(Other->Fill, clRed);
  EXPECT_EQ(Control->Fill, clGreen);
  EXPECT_TRUE(Application->UpdateAction(Paint));
  EXPECT_EQ(Paint->Updates, 1);
  // The form is no TSolidGraphic and no graphic equals it, so every candidate is refused and the
  // call reports false.
  Paint->OnlyFor = Form;  // nobody
  EXPECT_FALSE(Application->ExecuteAction(Paint));
}

TEST_F(ActionTest, UpdateActionsRunsTheOnUpdateOfLinkedActions) {
  int Updates = 0;
  Action->SetOnUpdate([&](TObject*) { ++Updates; });
  Control->SetAction(Action);
  ShowForm();
  Form->UpdateActions();
  EXPECT_EQ(Updates, 1);
  // The link stays in place and only the visibility changes, so the unchanged count is due to the
  // control being hidden.
  Control->SetVisible(false);
  Form->UpdateActions();
  EXPECT_EQ(Updates, 1) << "hidden controls are skipped";
}

}  // namespace

namespace {

TEST_F(FormTest, AFormDocksIntoASiteAndFloatsOutAgain) {
  auto* Site = new TRecordingSite(Form);
  Site->SetName("Site");
  Site->SetBounds(10, 10, 200, 150);
  Site->SetDockSite(true);
  Site->SetParent(Form);
  ShowForm();
  // Created without an owner, so the test has to free the form itself at the end.
  TCustomForm* Tool = TCustomForm::Create<TForm>(nullptr);
  Tool->SetName("Tool");
  Tool->SetCaption("Tool window");
  Tool->SetBounds(400, 300, 120, 80);
  // A child on the tool form, to check that docking moves the form as a whole and leaves what it
  // holds in place.
  auto* Inside = new TSolidGraphic(Tool);
  Inside->SetParent(Tool);
  Tool->Show();
  Pump();
  ASSERT_EQ(::GetParent(Tool->Handle()), nullptr);
  EXPECT_TRUE(Tool->ManualDock(Site));
  Pump();
  EXPECT_EQ(Tool->Parent(), Site);
  // The handle is asked for again at each check instead of being kept, so the checks hold even if
  // docking gives the form a new window.
  EXPECT_EQ(::GetParent(Tool->Handle()), Site->Handle());
  // A docked form has to turn from a top-level window into a child window; the style must be gone
  // again after it floats.
  EXPECT_TRUE(GetWindowLongPtr(Tool->Handle(), GWL_STYLE) & WS_CHILD);
  EXPECT_TRUE(Tool->Showing());
  EXPECT_EQ(Tool->Caption(), "Tool window");
  EXPECT_EQ(Inside->Parent(), Tool);
  EXPECT_TRUE(Tool->ManualDock(nullptr));
  Pump();
  // Unlike a panel, a form can stand alone as a window, so it floats without a parent and needs no
  // dock form around it.
  EXPECT_EQ(Tool->Parent(), nullptr);
  EXPECT_EQ(::GetParent(Tool->Handle()), nullptr);
  EXPECT_FALSE(GetWindowLongPtr(Tool->Handle(), GWL_STYLE) & WS_CHILD);
  EXPECT_TRUE(Tool->Showing());
  EXPECT_EQ(Join(Site->Events), "dock Tool, undock Tool");
  Tool->Free();
}

}  // namespace
