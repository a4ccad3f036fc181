/*
 * Checks how an action passes its property changes on to its links, how it executes, and how it
 * sits in an action list; the object and component lists and the registration of the action
 * classes are tested at the end. The fixture joins one action to a recording link that turns each
 * forwarded setter call into a line of text. A test then changes or runs the action and compares
 * the log or the handlers' effects. The log is emptied once the link is attached, so it holds only
 * what the test itself caused.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vcl/classes/Classes.h"

namespace {

// A link that records every forwarded property as "Prop=value".
class TRecordingLink : public TActionLink {
public:
  // The log is borrowed, not owned, and must outlive the link: destroying the action still writes
  // to it through SetAction.
  TRecordingLink(TObject* client, std::vector<std::string>* log) : TActionLink(client), log_(log) {}
  void SetAction(TBasicAction* Value) override {
    // The base call makes or breaks the connection between link and action, so without it nothing
    // would be forwarded at all. The setters below only log and do not call the base.
    TActionLink::SetAction(Value);
    log_->push_back(std::string("Action=") + (Value ? Value->Name() : "nil"));
  }
  void SetAutoCheck(bool v) override { log_->push_back("AutoCheck=" + std::to_string(v)); }
  void SetCaption(const std::string& v) override { log_->push_back("Caption=" + v); }
  void SetChecked(bool v) override { log_->push_back("Checked=" + std::to_string(v)); }
  void SetEnabled(bool v) override { log_->push_back("Enabled=" + std::to_string(v)); }
  void SetGroupIndex(int v) override { log_->push_back("GroupIndex=" + std::to_string(v)); }
  void SetHelpContext(int v) override { log_->push_back("HelpContext=" + std::to_string(v)); }
  void SetHint(const std::string& v) override { log_->push_back("Hint=" + v); }
  void SetImageIndex(int v) override { log_->push_back("ImageIndex=" + std::to_string(v)); }
  void SetShortCut(TShortCut v) override { log_->push_back("ShortCut=" + std::to_string(v)); }
  void SetVisible(bool v) override { log_->push_back("Visible=" + std::to_string(v)); }
  // A function has no printable value, so the log tells only whether a handler was set or cleared.
  void SetOnExecute(const TNotifyEvent& v) override { log_->push_back(v ? "OnExecute=set" : "OnExecute=nil"); }

protected:
  // Protected, so a link is released with Free and cannot be deleted directly or live on the
  // stack.
  ~TRecordingLink() override = default;

private:
  std::vector<std::string>* log_;
};

struct ActionFixture : ::testing::Test {
  void SetUp() override {
    form = new TComponent(nullptr);
    // The form owns both the list and the action, so freeing the form in TearDown releases them.
    // Joining the action to the list is a separate step and does not change the owner.
    list = new TActionList(form);
    action = new TAction(form);
    action->SetName("Action1");
    action->SetActionList(list);
    // The link has no client here because the overrides write to the log instead of to a control.
    link = new TRecordingLink(nullptr, &log);
    link->SetAction(action);
    // Drops the "Action=Action1" entry that attaching the link has just produced.
    log.clear();
  }
  void TearDown() override {
    // The link is not a component and has no owner, so it is freed by hand. A test that frees it
    // earlier must set the pointer to null, or it would be freed twice.
    if (link) link->Free();
    form->Free();
  }
  TComponent* form = nullptr;
  TActionList* list = nullptr;
  TAction* action = nullptr;
  TRecordingLink* link = nullptr;
  std::vector<std::string> log;
};

}  // namespace

TEST_F(ActionFixture, EveryPropertyIsForwardedToTheLinks) {
  // Each setter forwards only a real change, so the twelve calls below give eleven entries, in
  // call order. Booleans are logged as 1 or 0.
  action->SetAutoCheck(true);
  action->SetCaption("Open");
  action->SetChecked(true);
  action->SetEnabled(false);
  action->SetGroupIndex(0);  // unchanged: not forwarded
  action->SetGroupIndex(3);
  action->SetHelpContext(12);
  action->SetHint("Opens");
  action->SetImageIndex(4);
  action->SetShortCut(16463);
  action->SetVisible(false);
  action->SetOnExecute([](TObject*) {});
  std::vector<std::string> expected = {"AutoCheck=1", "Caption=Open", "Checked=1",     "Enabled=0",
                                       "GroupIndex=3", "HelpContext=12", "Hint=Opens", "ImageIndex=4",
                                       "ShortCut=16463", "Visible=0", "OnExecute=set"};
  EXPECT_EQ(log, expected);
  EXPECT_EQ(action->Caption(), "Open");
  EXPECT_EQ(action->ImageIndex(), 4);
}

TEST_F(ActionFixture, OnChangeOfTheLinkAfterEveryChange) {
  int changes = 0;
  TObject* sender = nullptr;
  link->OnChange = [&](TObject* s) {
    ++changes;
    sender = s;
  };
  action->SetCaption("a");
  action->SetCaption("a");
  action->SetHint("h");
  // The second SetCaption("a") changes nothing, so three calls make two changes. The sender is the
  // action, not the link that raises the event.
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(sender, action);
}

TEST_F(ActionFixture, DestroyedActionClearsItsLinks) {
  // The dying action detaches itself from both sides: each link gets SetAction(nullptr), and the
  // list drops its entry. The link itself survives and is freed in TearDown.
  action->Free();
  EXPECT_EQ(log, (std::vector<std::string>{"Action=nil"}));
  EXPECT_EQ(link->Action(), nullptr);
  EXPECT_EQ(list->ActionCount(), 0);
}

TEST_F(ActionFixture, FreedLinkLeavesItsAction) {
  link->Free();
  link = nullptr;
  EXPECT_EQ(action->ClientCount(), 0);
}

TEST_F(ActionFixture, ExecuteThroughTheLinkSetsActionComponent) {
  auto* button = new TComponent(form);
  TComponent* seen = nullptr;
  // ActionComponent is set only while the action runs on behalf of a component, so it has to be
  // read inside the handler; after Execute it is null again.
  action->SetOnExecute([&](TObject* sender) { seen = static_cast<TBasicAction*>(sender)->ActionComponent(); });
  EXPECT_TRUE(link->Execute(button));
  EXPECT_EQ(seen, button);
  EXPECT_EQ(action->ActionComponent(), nullptr);
  action->SetEnabled(false);
  seen = nullptr;
  // A disabled action reports false and does not call its handler, which is why seen stays null.
  EXPECT_FALSE(link->Execute(button));
  EXPECT_EQ(seen, nullptr);
}

TEST_F(ActionFixture, ActionListHandlesFirst) {
  int actionRuns = 0;
  action->SetOnExecute([&](TObject*) { ++actionRuns; });
  // Setting handled ends the chain at the list: the action's own handler is not reached, yet
  // Execute still returns true.
  list->OnExecute = [](TBasicAction*, bool& handled) { handled = true; };
  EXPECT_TRUE(action->Execute());
  EXPECT_EQ(actionRuns, 0);
  list->OnExecute = nullptr;
  EXPECT_TRUE(action->Execute());
  EXPECT_EQ(actionRuns, 1);
  // This action belongs to no list and has no handler of its own, so nothing can handle it.
  auto* bare = new TAction(form);
  EXPECT_FALSE(bare->Execute());  // no handler anywhere
}

TEST_F(ActionFixture, UpdateRunsBeforeExecute) {
  std::vector<std::string> order;
  action->SetOnUpdate([&](TObject*) { order.push_back("update"); });
  action->SetOnExecute([&](TObject*) { order.push_back("execute"); });
  action->Execute();
  // A single Execute call triggers both handlers, giving OnUpdate the chance to refresh the
  // action's state first.
  EXPECT_EQ(order, (std::vector<std::string>{"update", "execute"}));
}

TEST_F(ActionFixture, AutoCheckAndGroups) {
  auto* other = new TAction(form);
  other->SetActionList(list);
  other->SetGroupIndex(1);
  action->SetGroupIndex(1);
  action->SetAutoCheck(true);
  action->SetOnExecute([](TObject*) {});
  // Both actions are in group 1. Executing the first one checks it through AutoCheck, and that in
  // turn unchecks the other.
  other->SetChecked(true);
  action->Execute();
  EXPECT_TRUE(action->Checked());
  EXPECT_FALSE(other->Checked());
  // A checked grouped action stays checked when executed again.
  action->Execute();
  EXPECT_TRUE(action->Checked());
  // Without a group it toggles.
  action->SetGroupIndex(0);
  action->Execute();
  EXPECT_FALSE(action->Checked());
}

TEST_F(ActionFixture, LinkedQueriesFollowTheActionClass) {
  EXPECT_TRUE(link->IsCaptionLinked());
  EXPECT_TRUE(link->IsVisibleLinked());
  auto* basic = new TBasicAction(form);
  // The same link is moved to an action of the base class. TBasicAction has no caption or image
  // index, so the queries now answer false.
  link->SetAction(basic);
  EXPECT_FALSE(link->IsCaptionLinked());
  EXPECT_FALSE(link->IsImageIndexLinked());
}

TEST_F(ActionFixture, ActionListOrderAndRemoval) {
  auto* second = new TAction(form);
  second->SetActionList(list);
  EXPECT_EQ(list->ActionCount(), 2);
  EXPECT_EQ(second->Index(), 1);
  // Moves the second action from index 1 to 0, pushing the first one back. With two actions the
  // valid indexes are 0 and 1, so Actions(2) raises.
  second->SetIndex(0);
  EXPECT_EQ(list->Actions(0), second);
  EXPECT_THROW(list->Actions(2), EListError);
  // Freeing the list early also takes it out of the form, so TearDown does not free it again.
  list->Free();
  // The actions stay with the form.
  EXPECT_EQ(second->ActionList(), nullptr);
  EXPECT_EQ(action->ActionList(), nullptr);
  EXPECT_EQ(form->FindComponent("Action1"), action);
}

TEST(ObjectList, OwnsOrNot) {
  // A list made without an argument owns its objects. Extract gives up ownership of b, so b must
  // be freed by hand while a goes with the list.
  auto* owning = new TObjectList;
  auto* a = new TComponent(nullptr);
  auto* b = new TComponent(nullptr);
  a->SetName("A");
  owning->Add(a);
  owning->Add(b);
  EXPECT_EQ(owning->Extract(b), b);  // handed out, not freed
  owning->Free();                     // frees a
  b->Free();

  auto* plain = new TObjectList(false);
  auto* c = new TComponent(nullptr);
  plain->Add(c);
  // In a list that does not own its objects, Delete only removes the entry.
  plain->Delete(0);
  plain->Free();
  EXPECT_EQ(c->ComponentCount(), 0);  // c is still alive
  c->Free();
}

TEST(ObjectList, FindInstanceOf) {
  auto* list = new TObjectList;
  list->Add(new TComponent(nullptr));
  list->Add(new TActionList(nullptr));
  EXPECT_EQ(list->FindInstanceOf(TActionList::StaticClass()), 1);
  // The false argument accepts descendants and the last argument is the start index. The search
  // skips the plain component at 0 and finds the TActionList at 1, since that is a TComponent too.
  // With true only the exact class counts, so TCustomActionList is not found.
  EXPECT_EQ(list->FindInstanceOf(TComponent::StaticClass(), false, 1), 1);
  EXPECT_EQ(list->FindInstanceOf(TCustomActionList::StaticClass(), true), -1);
  list->Free();
}

TEST(ComponentList, ForgetsFreedComponents) {
  auto* list = new TComponentList(false);
  auto* a = new TComponent(nullptr);
  auto* b = new TComponent(nullptr);
  list->Add(a);
  list->Add(b);
  // The list hears of the death of a and removes the entry itself, so b moves from index 1 to 0.
  a->Free();
  ASSERT_EQ(list->Count(), 1);
  EXPECT_EQ(list->Items(0), b);
  list->Free();
  b->Free();  // the list no longer watches b
}

// Form files find the action classes by name without the application
// registering them.
TEST(ActionRegistration, FormFilesFindTheActionClasses) {
  EXPECT_EQ(GetClass("TActionList"), TActionList::StaticClass());
  EXPECT_EQ(GetClass("TAction"), TAction::StaticClass());
}
