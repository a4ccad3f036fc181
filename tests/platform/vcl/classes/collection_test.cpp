/*
 * Tests collections and their items: positions, IDs, ownership, copying, and above all which
 * notifications are sent and in what order. A first set of classes, a holder component with a
 * logging collection, writes each Notify and Update call to a log that the tests compare line by
 * line. A second set, further down, checks that handlers see an item only after its constructor
 * has finished, and that an exception from Update leaves the collection usable. An item reports
 * its own change through Changed, while adding, moving or removing reports the whole collection.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vcl/classes/Classes.h"

namespace {

class TTestItem : public TCollectionItem {
  KX_CLASS(TTestItem, TCollectionItem)
public:
  explicit TTestItem(TCollection* Collection) : TCollectionItem(Collection) {}
  std::string caption;
  // Passing false to Changed reports this one item, which arrives in Update as "U:<index>".
  // Writing the caption field directly sends nothing.
  void SetCaption(const std::string& v) {
    caption = v;
    Changed(false);
  }
  void Assign(TPersistent* Source) override {
    if (auto* other = dynamic_cast<TTestItem*>(Source)) {
      caption = other->caption;
      return;
    }
    // A source of another class goes to the base, which decides whether the copy is possible.
    TCollectionItem::Assign(Source);
  }
  std::string GetDisplayName() override { return caption.empty() ? TCollectionItem::GetDisplayName() : caption; }
};

// Logs Update and Notify as "U:<index or nil>" and "N:<action>:<display
// name>" ("N:added:<ID>" for a new item, whose caption is set after Add).
class TLoggedCollection : public TOwnedCollection {
  KX_CLASS(TLoggedCollection, TOwnedCollection)
public:
  // The log is borrowed and must live until the collection is gone, because emptying it on
  // destruction still calls Notify.
  TLoggedCollection(TPersistent* owner, std::vector<std::string>* log)
      : TOwnedCollection(owner, TTestItem::StaticClass()), log_(log) {}
  using TCollection::Changed;

protected:
  void Update(TCollectionItem* Item) override {
    // A null item means the change concerns the whole collection, not a single item.
    log_->push_back(Item ? "U:" + std::to_string(Item->Index()) : "U:nil");
  }
  void Notify(TCollectionItem* Item, TCollectionNotification Action) override {
    // Indexed by the notification value, so the order must follow the enumeration: added is 0,
    // extracting 1, deleting 2.
    static const char* names[] = {"added", "extracting", "deleting"};
    log_->push_back(std::string("N:") + names[Action] + ":" +
                    (Action == cnAdded ? std::to_string(Item->ID()) : Item->GetDisplayName()));
  }

private:
  std::vector<std::string>* log_;
};

class THolder : public TComponent {
  KX_CLASS(THolder, TComponent)
public:
  // Without a log the collection writes to scratch_. That member is declared before items_ and so
  // already exists when its address is handed over; swapping the two declarations would break
  // this.
  explicit THolder(TComponent* AOwner, std::vector<std::string>* log = nullptr)
      : TComponent(AOwner), items_(new TLoggedCollection(this, log ? log : &scratch_)) {}
  static void DeclareProperties(TPropertyList& p) {
    // The property name declared here also appears in name paths, as in "Holder1.Items".
    p.Collection("Items", &THolder::GetItems, &THolder::SetItems);
  }
  TLoggedCollection* GetItems() const { return items_; }
  // Copies the contents and keeps the holder's own collection; v stays with the caller.
  void SetItems(TLoggedCollection* v) { items_->Assign(v); }

protected:
  // Runs before the members are destroyed, so the final notifications can still be written to
  // scratch_.
  ~THolder() override { items_->Free(); }

private:
  std::vector<std::string> scratch_;
  TLoggedCollection* items_;
};

TTestItem* AddItem(TCollection* c, const std::string& caption) {
  auto* item = static_cast<TTestItem*>(c->Add());
  // Sets the field rather than calling SetCaption, so that adding an item leaves no extra
  // "U:<index>" entry in the log.
  item->caption = caption;
  return item;
}

}  // namespace

TEST(Collection, AddInsertDeleteAndIDs) {
  auto* holder = new THolder(nullptr);
  TCollection* items = holder->GetItems();
  TTestItem* a = AddItem(items, "a");
  TTestItem* b = AddItem(items, "b");
  // Inserting at the front gives the order c, a, b, while the IDs follow the order of creation: a
  // has 0, b has 1 and c has 2. Position and ID are therefore independent.
  auto* c = static_cast<TTestItem*>(items->Insert(0));
  c->caption = "c";
  EXPECT_EQ(items->Count(), 3);
  EXPECT_EQ(items->Items(0), c);
  EXPECT_EQ(a->Index(), 1);
  EXPECT_EQ(a->ID(), 0);
  EXPECT_EQ(b->ID(), 1);
  EXPECT_EQ(c->ID(), 2);
  EXPECT_EQ(items->FindItemID(1), b);
  items->Delete(2);  // b
  EXPECT_EQ(items->FindItemID(1), nullptr);
  // IDs are never reused.
  TTestItem* d = AddItem(items, "d");
  EXPECT_EQ(d->ID(), 3);
  // With three items the valid indexes are 0 to 2. The calls that raise leave the count at 3.
  EXPECT_THROW(items->Items(5), EListError);
  EXPECT_THROW(items->Items(-1), EListError);
  EXPECT_THROW(items->Delete(9), EListError);
  EXPECT_THROW(items->Insert(9), EListError);
  EXPECT_EQ(items->Count(), 3);
  holder->Free();
}

TEST(Collection, SettingIndexMoves) {
  auto* holder = new THolder(nullptr);
  TCollection* items = holder->GetItems();
  TTestItem* a = AddItem(items, "a");
  TTestItem* b = AddItem(items, "b");
  TTestItem* c = AddItem(items, "c");
  // Moves a from 0 to 2, and the others close up: a, b, c becomes b, c, a.
  a->SetIndex(2);
  EXPECT_EQ(items->Items(0), b);
  EXPECT_EQ(items->Items(1), c);
  EXPECT_EQ(items->Items(2), a);
  try {
    // An index equal to the count is already out of range, and the failed move leaves c at 1.
    c->SetIndex(3);
    FAIL();
  } catch (const EListError& e) {
    EXPECT_EQ(e.Message(), "List index out of bounds (3)");
  }
  EXPECT_EQ(c->Index(), 1);
  holder->Free();
}

TEST(Collection, UpdateAndNotifyOrder) {
  std::vector<std::string> log;
  auto* holder = new THolder(nullptr, &log);
  TCollection* items = holder->GetItems();
  TTestItem* a = AddItem(items, "a");
  AddItem(items, "b");
  a->SetCaption("A");
  a->SetIndex(1);
  // After the move the item captioned "A" is at index 1. Delete announces it twice, first as
  // deleting and then as extracting, before the single update.
  items->Delete(1);
  std::vector<std::string> expected = {
      "N:added:0", "U:nil",                          // Add
      "N:added:1", "U:nil",                          //
      "U:0",                                         // one item changed
      "U:nil",                                       // a move changes all
      "N:deleting:A", "N:extracting:A", "U:nil"};    // Delete
  EXPECT_EQ(log, expected);
  // Freeing the holder logs again, so the comparison has to come first.
  holder->Free();
}

TEST(Collection, NestedBeginUpdateGivesOneUpdateAtTheEnd) {
  std::vector<std::string> log;
  auto* holder = new THolder(nullptr, &log);
  TCollection* items = holder->GetItems();
  items->BeginUpdate();
  items->BeginUpdate();
  // SetCaption would normally send "U:0", but that is held back too and is covered by the one
  // update for the whole collection.
  AddItem(items, "a")->SetCaption("x");
  AddItem(items, "b");
  // Closes only the inner level; the update waits until the outermost EndUpdate.
  items->EndUpdate();
  EXPECT_EQ(std::count(log.begin(), log.end(), "U:nil"), 0);
  items->EndUpdate();
  EXPECT_EQ(std::count(log.begin(), log.end(), "U:nil"), 1);
  EXPECT_EQ(log.back(), "U:nil");
  EXPECT_EQ(std::count(log.begin(), log.end(), "U:0"), 0);
  log.clear();
  items->Clear();
  // Clear takes the items last first and announces them only as extracting, unlike Delete, then
  // updates once.
  EXPECT_EQ(log, (std::vector<std::string>{"N:extracting:b", "N:extracting:x", "U:nil"}));
  holder->Free();
}

TEST(Collection, ItemFreedAloneLeavesItsCollection) {
  std::vector<std::string> log;
  auto* holder = new THolder(nullptr, &log);
  TCollection* items = holder->GetItems();
  AddItem(items, "a");
  TTestItem* b = AddItem(items, "b");
  log.clear();
  // Freeing an item directly removes it from its collection. It is announced as extracting but not
  // as deleting, since Delete was not called.
  b->Free();
  EXPECT_EQ(items->Count(), 1);
  EXPECT_EQ(log, (std::vector<std::string>{"N:extracting:b", "U:nil"}));
  holder->Free();
}

TEST(Collection, DestroyingTheCollectionNotifiesButDoesNotUpdate) {
  std::vector<std::string> log;
  auto* holder = new THolder(nullptr, &log);
  AddItem(holder->GetItems(), "a");
  log.clear();
  holder->Free();
  EXPECT_EQ(log, (std::vector<std::string>{"N:extracting:a"}));
}

TEST(Collection, AssignCopiesItems) {
  auto* source = new THolder(nullptr);
  auto* target = new THolder(nullptr);
  AddItem(source->GetItems(), "one");
  AddItem(source->GetItems(), "two");
  AddItem(target->GetItems(), "old");
  // Assign replaces the old contents instead of adding to them, so "old" is gone and two items
  // remain.
  target->GetItems()->Assign(source->GetItems());
  ASSERT_EQ(target->GetItems()->Count(), 2);
  EXPECT_EQ(static_cast<TTestItem*>(target->GetItems()->Items(1))->caption, "two");
  // Assigning to itself keeps everything.
  target->GetItems()->Assign(target->GetItems());
  EXPECT_EQ(target->GetItems()->Count(), 2);
  // The source is the holder component, not its collection, and no conversion exists between the
  // two.
  EXPECT_THROW(target->GetItems()->Assign(source), EConvertError);
  source->Free();
  target->Free();
}

TEST(Collection, OwnerAndNamePath) {
  auto* holder = new THolder(nullptr);
  holder->SetName("Holder1");
  TTestItem* a = AddItem(holder->GetItems(), "a");
  AddItem(holder->GetItems(), "b");
  EXPECT_EQ(holder->GetItems()->GetOwner(), holder);
  EXPECT_EQ(a->GetOwner(), holder->GetItems());
  EXPECT_EQ(holder->GetItems()->GetNamePath(), "Holder1.Items");
  // The path is built from the owner's name, the property name and the item's current index.
  EXPECT_EQ(holder->GetItems()->Items(1)->GetNamePath(), "Holder1.Items[1]");
  EXPECT_EQ(a->DisplayName(), "a");
  holder->Free();
}

TEST(Collection, ItemMovesBetweenCollections) {
  auto* h1 = new THolder(nullptr);
  auto* h2 = new THolder(nullptr);
  TTestItem* a = AddItem(h1->GetItems(), "a");
  // The move takes a out of the first collection and gives it to the second, which then frees it
  // together with its holder.
  a->SetCollection(h2->GetItems());
  EXPECT_EQ(h1->GetItems()->Count(), 0);
  EXPECT_EQ(h2->GetItems()->Items(0), a);
  EXPECT_EQ(a->Collection(), h2->GetItems());
  h1->Free();
  h2->Free();
}

namespace {

// An item whose own constructor sets a field, and a collection whose
// handlers read it through the derived class.
class TKindItem : public TCollectionItem {
  KX_CLASS(TKindItem, TCollectionItem)
public:
  // The base constructor receives the collection before kind is set. A notification sent from
  // there would meet an object that is not yet a TKindItem.
  explicit TKindItem(TCollection* Collection) : TCollectionItem(Collection), kind(7) {}
  virtual std::string Describe() const { return "kind " + std::to_string(kind); }
  int kind;
};

class TKindCollection : public TCollection {
  KX_CLASS(TKindCollection, TCollection)
public:
  TKindCollection() : TCollection(TKindItem::StaticClass()) {}
  std::vector<std::string> log;
  bool raiseInUpdate = false;

protected:
  void Notify(TCollectionItem* Item, TCollectionNotification Action) override {
    if (Action != cnAdded) return;
    // While only the base part of an item exists, dynamic_cast to the derived class gives null.
    // That is how a notification sent too early shows up as "half-built".
    auto* item = dynamic_cast<TKindItem*>(Item);
    log.push_back(item ? "N:" + item->Describe() + " at " + std::to_string(Item->Index()) : "N:half-built");
  }
  void Update(TCollectionItem* Item) override {
    // Lets a test make the update fail on demand, before anything is logged.
    if (raiseInUpdate) throw EInvalidOperation("layout failed");
    // Reads every item whatever Item says, so one update adds as many log lines as there are
    // items.
    for (int i = 0; i < Count(); ++i) {
      auto* item = dynamic_cast<TKindItem*>(Items(i));
      log.push_back(item ? "U:" + std::to_string(item->kind) : "U:half-built");
    }
  }
};

std::vector<int> Order(TCollection* c) {
  std::vector<int> ids;
  for (int i = 0; i < c->Count(); ++i) {
    // Besides collecting the IDs, checks for each position that the item knows its own index and
    // that looking up its ID leads back to it.
    EXPECT_EQ(c->Items(i)->Index(), i);
    EXPECT_EQ(c->FindItemID(c->Items(i)->ID()), c->Items(i));
    ids.push_back(c->Items(i)->ID());
  }
  return ids;
}

}  // namespace

TEST(Collection, InsertionIsAnnouncedOnceTheItemIsWhole) {
  auto* items = new TKindCollection();
  items->Add();
  EXPECT_EQ(items->log, (std::vector<std::string>{"N:kind 7 at 0", "U:7"}));
  items->log.clear();
  // New announces the item once its constructor is done, just as Add does. The collection then
  // holds two items, so the update logs "U:7" twice.
  New<TKindItem>(items);
  EXPECT_EQ(items->log, (std::vector<std::string>{"N:kind 7 at 1", "U:7", "U:7"}));
  items->Free();
}

TEST(Collection, ItemMadeWithBareNewIsAnnouncedAtTheNextUse) {
  auto* items = new TKindCollection();
  // A bare new puts the item in the collection at once, but the announcement is held back. Count
  // and Index do not release it, while the call to Items(0) does.
  auto* item = new TKindItem(items);
  EXPECT_EQ(items->Count(), 1);
  EXPECT_EQ(item->Index(), 0);
  EXPECT_TRUE(items->log.empty());
  EXPECT_EQ(items->Items(0), item);
  EXPECT_EQ(items->log, (std::vector<std::string>{"N:kind 7 at 0", "U:7"}));
  // Freed before it was announced: nothing to take back.
  items->log.clear();
  auto* other = new TKindItem(items);
  other->Free();
  EXPECT_EQ(items->Count(), 1);
  items->Add();
  // Only the item made by Add appears here. The one freed before its announcement left neither an
  // added entry nor an update.
  EXPECT_EQ(items->log, (std::vector<std::string>{"N:kind 7 at 1", "U:7", "U:7"}));
  items->Free();
}

TEST(Collection, MovesKeepIndexAndIDsInStep) {
  auto* items = new TKindCollection();
  for (int i = 0; i < 6; ++i) items->Add();
  // Traced by ID: moving index 1 to 4 turns 0 1 2 3 4 5 into 0 2 3 4 1 5. Moving the last to the
  // front gives 5 0 2 3 4 1, and exchanging the ends gives 1 0 2 3 4 5.
  items->Items(1)->SetIndex(4);
  EXPECT_EQ(Order(items), (std::vector<int>{0, 2, 3, 4, 1, 5}));
  items->Items(5)->SetIndex(0);
  EXPECT_EQ(Order(items), (std::vector<int>{5, 0, 2, 3, 4, 1}));
  items->Exchange(0, 5);
  EXPECT_EQ(Order(items), (std::vector<int>{1, 0, 2, 3, 4, 5}));
  // Removes ID 2 and leaves 1 0 3 4 5; the new item takes the next free ID, 6, and lands at index
  // 1.
  items->Delete(2);
  items->Insert(1);
  EXPECT_EQ(Order(items), (std::vector<int>{1, 6, 0, 3, 4, 5}));
  EXPECT_EQ(items->FindItemID(2), nullptr);
  items->log.clear();
  items->Exchange(1, 2);
  EXPECT_EQ(items->log.size(), 6u);  // one Update(nil) reading every item
  try {
    items->Exchange(0, 6);
    FAIL();
  } catch (const EListError& e) {
    EXPECT_EQ(e.Message(), "List index out of bounds (6)");
  }
  items->Free();
}

TEST(Collection, UpdateThatRaisesAtTheEndOfAnUpdateReachesTheCaller) {
  auto* source = new TKindCollection();
  source->Add();
  auto* items = new TKindCollection();
  items->Add();
  // Must follow the Add above, which ends in an update of its own and would raise already.
  items->raiseInUpdate = true;
  // The exception arrives only after the copy is done. The update count must be back at 0, or
  // later changes would never be reported.
  EXPECT_THROW(items->Assign(source), EInvalidOperation);
  EXPECT_EQ(items->UpdateCount(), 0);
  EXPECT_EQ(items->Count(), 1);
  // Here too the items are already gone when the update raises.
  EXPECT_THROW(items->Clear(), EInvalidOperation);
  EXPECT_EQ(items->UpdateCount(), 0);
  EXPECT_EQ(items->Count(), 0);
  items->raiseInUpdate = false;
  items->Free();
  source->Free();
}
