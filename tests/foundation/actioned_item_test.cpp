/*
 * Checks a collection item that can mirror the caption, image index and three flags of an action.
 * Values travel from the action through the item's link to the item's virtual setters, which store
 * them and then call ItemChanged. RecordingItem notes both ends of that path, setter calls in one
 * list and resulting states in the other, so the tests can tell copying from mere notification.
 * The fixture builds an owner for the actions, a collection and one item, and frees the collection
 * first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/KxCommon.h"

namespace {

// Records every ItemChanged with the state the item had then.
class RecordingItem : public TKxActionedCollectionItem {
  KX_CLASS(RecordingItem, TKxActionedCollectionItem)
public:
  explicit RecordingItem(TCollection* Collection) : TKxActionedCollectionItem(Collection) {}

  void ItemChanged() override {
    // A dash stands for a flag that is off: "Open|3|-EC" is hidden, enabled and checked. The
    // setters store before they notify, so the line already holds the new value.
    changes.push_back(GetCaption() + "|" + std::to_string(GetImageIndex()) + "|" + (GetVisible() ? "V" : "-") +
                      (GetEnabled() ? "E" : "-") + (GetChecked() ? "C" : "-"));
  }
  // The name is noted before the inherited setter runs. A change that went round the virtual
  // setters would show up in changes but not in setterCalls.
  void SetCaption(const TCaption& Value) override {
    setterCalls.push_back("Caption");
    TKxActionedCollectionItem::SetCaption(Value);
  }
  void SetImageIndex(int Value) override {
    setterCalls.push_back("ImageIndex");
    TKxActionedCollectionItem::SetImageIndex(Value);
  }
  void SetVisible(bool Value) override {
    setterCalls.push_back("Visible");
    TKxActionedCollectionItem::SetVisible(Value);
  }
  void SetEnabled(bool Value) override {
    setterCalls.push_back("Enabled");
    TKxActionedCollectionItem::SetEnabled(Value);
  }
  void SetChecked(bool Value) override {
    setterCalls.push_back("Checked");
    TKxActionedCollectionItem::SetChecked(Value);
  }

  std::vector<std::string> changes;
  std::vector<std::string> setterCalls;

protected:
  // Being protected, it keeps the tests from deleting an item directly; the collection owns its
  // items and destroys them.
  ~RecordingItem() override = default;
};

class ActionedItem : public testing::Test {
protected:
  void TearDown() override {
    collection->Free();
    owner->Free();
  }

  // The values differ from the item's initial ones except for Enabled, which is true on both
  // sides, so only setterCalls can prove that Enabled is copied. The action belongs to owner and
  // is freed with it unless a test frees it earlier.
  TCustomAction* MakeAction() {
    TCustomAction* action = new TCustomAction(owner);
    action->SetCaption("Open");
    action->SetImageIndex(3);
    action->SetVisible(false);
    action->SetEnabled(true);
    action->SetChecked(true);
    return action;
  }

  TComponent* owner = new TComponent(nullptr);
  TCollection* collection = new TCollection(RecordingItem::StaticClass());
  // The cast is valid because the collection was created with RecordingItem's class and makes its
  // items from it. Members are initialised in order of declaration, so collection must stay above
  // item.
  RecordingItem* item = static_cast<RecordingItem*>(collection->Add());
};

TEST_F(ActionedItem, StartsEmptyWithEverythingLinkedAndNoChangeNotified) {
  EXPECT_EQ(item->GetCaption(), "");
  EXPECT_EQ(item->GetImageIndex(), -1);
  EXPECT_TRUE(item->GetVisible());
  EXPECT_TRUE(item->GetEnabled());
  EXPECT_FALSE(item->GetChecked());
  EXPECT_EQ(item->GetAction(), nullptr);
  EXPECT_TRUE(item->ItemEnabled());
  EXPECT_FALSE(item->Execute(nullptr));
  EXPECT_TRUE(item->changes.empty());
  TKxCustomActionLink* link = item->ActionLink;
  EXPECT_EQ(link->Client(), item);
  EXPECT_TRUE(link->IsCaptionLinked() && link->IsImageIndexLinked() && link->IsVisibleLinked() &&
              link->IsEnabledLinked() && link->IsCheckedLinked());
}

// Six calls give six entries, although the second "A" and the enabling of an enabled item change
// nothing.
TEST_F(ActionedItem, SettersStoreAndNotifyEvenWithoutAChange) {
  item->SetCaption("A");
  item->SetCaption("A");
  item->Set_ImageIndex(4);
  item->SetEnabled(true);
  item->SetChecked(true);
  item->SetVisible(false);
  EXPECT_EQ(item->changes,
            (std::vector<std::string>{"A|-1|VE-", "A|-1|VE-", "A|4|VE-", "A|4|VE-", "A|4|VEC", "A|4|-EC"}));
}

TEST_F(ActionedItem, ANewActionIsCopiedThroughTheSettersInOrder) {
  TCustomAction* action = MakeAction();
  item->SetAction(action);
  EXPECT_EQ(item->GetAction(), action);
  EXPECT_EQ(item->setterCalls, (std::vector<std::string>{"Caption", "Visible", "ImageIndex", "Enabled", "Checked"}));
  EXPECT_EQ(item->changes.size(), 5u);
  EXPECT_EQ(item->changes.back(), "Open|3|-EC");
}

TEST_F(ActionedItem, ChangesOfTheActionReachTheItemsSetters) {
  TCustomAction* action = MakeAction();
  item->SetAction(action);
  // Dropping the records of the initial copy leaves just the later changes. Each new value differs
  // from MakeAction's, and the order recorded is that of the calls below.
  item->setterCalls.clear();
  item->changes.clear();
  action->SetCaption("Save");
  action->SetImageIndex(7);
  action->SetVisible(true);
  action->SetEnabled(false);
  action->SetChecked(false);
  EXPECT_EQ(item->setterCalls, (std::vector<std::string>{"Caption", "ImageIndex", "Visible", "Enabled", "Checked"}));
  EXPECT_EQ(item->changes.back(), "Save|7|V--");
}

// The flags only answer the Is...Linked questions here; the link's setters do not consult them
// before calling a handler.
TEST_F(ActionedItem, LinkSettersCallTheirHandlersWhateverTheFlags) {
  TKxCustomActionLink* link = item->ActionLink;
  link->CaptionLinked = false;
  link->CheckedLinked = false;
  link->SetCaption("direct");
  link->SetChecked(true);
  EXPECT_EQ(item->GetCaption(), "direct");
  EXPECT_TRUE(item->GetChecked());
  EXPECT_FALSE(link->IsCaptionLinked());
  EXPECT_FALSE(link->IsCheckedLinked());
  link->OnVisibleChange = nullptr;  // no handler: nothing happens
  link->SetVisible(false);
  EXPECT_TRUE(item->GetVisible());
}

// GetEnabled returns the stored flag alone. With an action set, ItemEnabled also requires an
// OnExecute handler, so either a missing handler or a cleared flag makes it false.
TEST_F(ActionedItem, EnabledAndExecutionNeedAnOnExecuteHandler) {
  TCustomAction* action = MakeAction();
  item->SetAction(action);
  EXPECT_FALSE(item->ActionLink->HasAnExecutionEvent());
  EXPECT_TRUE(item->GetEnabled());
  EXPECT_FALSE(item->ItemEnabled());

  int executed = 0;
  action->SetOnExecute([&executed](TObject*) { ++executed; });
  EXPECT_TRUE(item->ActionLink->HasAnExecutionEvent());
  EXPECT_TRUE(item->ItemEnabled());
  EXPECT_TRUE(item->Execute(owner));
  EXPECT_EQ(executed, 1);
  item->SetEnabled(false);
  EXPECT_FALSE(item->ItemEnabled());
}

TEST_F(ActionedItem, ClearingTheActionKeepsTheCurrentValues) {
  item->SetAction(MakeAction());
  item->changes.clear();
  item->SetAction(nullptr);
  EXPECT_EQ(item->GetAction(), nullptr);
  EXPECT_TRUE(item->changes.empty());
  EXPECT_EQ(item->GetCaption(), "Open");
  EXPECT_EQ(item->GetImageIndex(), 3);
  // True again because the handler is required only while an action is set; MakeAction's action
  // has none.
  EXPECT_TRUE(item->ItemEnabled());
}

TEST_F(ActionedItem, AFreedActionLeavesTheItemWithItsValues) {
  TCustomAction* action = MakeAction();
  item->SetAction(action);
  // The link has to drop its pointer when the action dies, as the test does not call
  // SetAction(nullptr) itself.
  action->Free();
  EXPECT_EQ(item->GetAction(), nullptr);
  EXPECT_EQ(item->GetCaption(), "Open");
}

// The link stores the new action before the cast to TCustomAction fails. After the exception the
// item therefore refers to plain, yet none of its values was copied.
TEST_F(ActionedItem, AnActionOfAnotherClassRaisesAfterTheLinkSwitched) {
  TBasicAction* plain = new TBasicAction(owner);
  EXPECT_THROW(item->SetAction(plain), EInvalidCast);
  EXPECT_EQ(item->GetAction(), plain);
  EXPECT_TRUE(item->changes.empty());
  item->SetAction(nullptr);
}

TEST_F(ActionedItem, TheActionChangeHandlerSeesTheNewAction) {
  std::vector<TBasicAction*> seen;
  TKxCustomActionLink* link = item->ActionLink;
  // The handler holds seen by reference, so it must not run once the test body has ended; the
  // action is detached before that.
  link->OnActionChange = [&seen, link](TBasicAction* Value) {
    EXPECT_EQ(link->Action(), Value);  // replaced before the handler runs
    seen.push_back(Value);
  };
  TCustomAction* action = MakeAction();
  item->SetAction(action);
  item->SetAction(nullptr);
  EXPECT_EQ(seen, (std::vector<TBasicAction*>{action, nullptr}));
}

}  // namespace
