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
  void Dispatch(TMessage& Message) override {
    switch (Message.Msg) {
      case CM_DOCKCLIENT:
        Events.push_back("dock " + reinterpret_cast<TDockClientData*>(Message.WParam)->Control->Name());
        break;
      case CM_UNDOCKCLIENT:
        Events.push_back("undock " + reinterpret_cast<TControl*>(Message.LParam)->Name());
        break;
      case CM_DOCKNOTIFICATION: {
        auto& Note = Message.As<TCMDockNotification>();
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
  ASSERT_EQ(Site->DockClientCount(), 1);
  EXPECT_EQ(Site->DockClients(0), Panel);
  EXPECT_TRUE(Panel->HandleAllocated());
  EXPECT_EQ(::GetParent(Panel->Handle()), Site->Handle());
  // The host hears about the client's caption and visibility.
  Panel->SetCaption("Docked");
  Panel->SetVisible(false);
  Panel->SetVisible(true);
  // Docking it again where it is does nothing.
  EXPECT_FALSE(Panel->ManualDock(Site));
  EXPECT_TRUE(Panel->ManualDock(nullptr));
  EXPECT_EQ(Panel->Parent(), nullptr);
  EXPECT_EQ(Panel->HostDockSite(), nullptr);
  EXPECT_EQ(Site->DockClientCount(), 0);
  EXPECT_EQ(Join(Site->Events), "dock Panel, text Docked, visible 0, visible 1, undock Panel");
  Panel->Free();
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
  Panel->Free();
  EXPECT_EQ(Site->DockClientCount(), 0);
}

// --- Actions ------------------------------------------------------------------------------

class ActionTest : public FormTest {
protected:
  void SetUp() override {
    FormTest::SetUp();
    Action = new TAction(Form);
    Action->SetName("Act");
    Action->SetCaption("From action");
    Action->SetHint("Action hint");
    Action->SetOnExecute([this](TObject* Sender) {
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
  Control->SetCaption("Own");
  Action->SetHint("New hint");
  EXPECT_EQ(Control->Caption(), "From action");
  EXPECT_EQ(Control->Hint(), "New hint");
}

TEST_F(ActionTest, AClickExecutesTheActionUnlessTheControlHasItsOwnOnClick) {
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
  EXPECT_EQ(Join(Events), "execute by Ctl, own click");
}

TEST_F(ActionTest, FreeingTheActionClearsTheControlsAction) {
  Control->SetAction(Action);
  Action->Free();
  Action = nullptr;
  EXPECT_EQ(Control->Action(), nullptr);
  Control->Click();  // nothing to run, nothing breaks
}

TEST_F(ActionTest, CaptionLinkedToTheActionIsNotStored) {
  Control->SetAction(Action);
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
  EXPECT_TRUE(Application->ExecuteAction(Paint));
  EXPECT_EQ(Other->Fill, clRed);
  EXPECT_EQ(Control->Fill, clGreen);
  EXPECT_TRUE(Application->UpdateAction(Paint));
  EXPECT_EQ(Paint->Updates, 1);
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
  TCustomForm* Tool = TCustomForm::Create<TForm>(nullptr);
  Tool->SetName("Tool");
  Tool->SetCaption("Tool window");
  Tool->SetBounds(400, 300, 120, 80);
  auto* Inside = new TSolidGraphic(Tool);
  Inside->SetParent(Tool);
  Tool->Show();
  Pump();
  ASSERT_EQ(::GetParent(Tool->Handle()), nullptr);
  EXPECT_TRUE(Tool->ManualDock(Site));
  Pump();
  EXPECT_EQ(Tool->Parent(), Site);
  EXPECT_EQ(::GetParent(Tool->Handle()), Site->Handle());
  EXPECT_TRUE(GetWindowLongPtr(Tool->Handle(), GWL_STYLE) & WS_CHILD);
  EXPECT_TRUE(Tool->Showing());
  EXPECT_EQ(Tool->Caption(), "Tool window");
  EXPECT_EQ(Inside->Parent(), Tool);
  EXPECT_TRUE(Tool->ManualDock(nullptr));
  Pump();
  EXPECT_EQ(Tool->Parent(), nullptr);
  EXPECT_EQ(::GetParent(Tool->Handle()), nullptr);
  EXPECT_FALSE(GetWindowLongPtr(Tool->Handle(), GWL_STYLE) & WS_CHILD);
  EXPECT_TRUE(Tool->Showing());
  EXPECT_EQ(Join(Site->Events), "dock Tool, undock Tool");
  Tool->Free();
}

}  // namespace
