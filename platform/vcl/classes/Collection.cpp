/*
 * Keeps items in a vector for their order and in a map for lookup by ID, while the items cache
 * their own position in index_. The item constructor just places the item; SetItemName, Notify and
 * Update follow in AnnounceItem, reached from AfterConstruction or from the next call that runs
 * AnnouncePending. A freed item leaves through SetCollection(nullptr) and RemoveItem. Code that
 * changes positions has to renumber the affected range, since Index() returns the cached value.
 */
#include "vcl/classes/Collection.h"

#include <algorithm>

#include "vcl/classes/TypInfo.h"
#include "vcl/rtl/SysUtils.h"

namespace {

[[noreturn]] void IndexError(int index) {
  throw EListError("List index out of bounds (" + std::to_string(index) + ")");
}

// Runs Body inside BeginUpdate/EndUpdate, ending the update on every path
// as a try/finally does: the closing EndUpdate runs the collection's Update,
// which may raise, so it is never left to a destructor.
template <class F>
void WithUpdate(TCollection* c, F&& Body) {
  c->BeginUpdate();
  try {
    Body();
  } catch (...) {
    c->EndUpdate();
    throw;
  }
  c->EndUpdate();
}

}  // namespace

// --- TCollectionItem --------------------------------------------------------

TCollectionItem::TCollectionItem(TCollection* Collection) {
  if (!Collection) return;
  Collection->InsertItem(this);
  unannounced_ = true;
  Collection->unannounced_.push_back(this);
}

TCollectionItem::~TCollectionItem() {
  // Normally gone already (BeforeDestruction); never leave a dangling entry
  // (a derived constructor that threw, a collection freeing what is left).
  if (collection_) collection_->DetachItem(this);
}

void TCollectionItem::AfterConstruction() {
  TPersistent::AfterConstruction();
  if (unannounced_ && collection_) collection_->AnnounceItem(this);
}

void TCollectionItem::BeforeDestruction() {
  TPersistent::BeforeDestruction();
  SetCollection(nullptr);
}

void TCollectionItem::SetCollection(TCollection* Value) {
  if (collection_ == Value) return;
  if (collection_) collection_->RemoveItem(this);
  if (Value) {
    // The item goes to the end of the new collection and takes a new ID there; its old ID is not
    // kept.
    Value->InsertItem(this);
    Value->AnnounceItem(this);
  }
}

int TCollectionItem::Index() const { return collection_ ? index_ : -1; }

void TCollectionItem::SetIndex(int Value) {
  int current = Index();
  if (current < 0 || current == Value) return;
  auto& items = collection_->items_;
  if (Value < 0 || Value >= static_cast<int>(items.size())) IndexError(Value);
  collection_->AnnouncePending();
  // Only the items between the two places shift by one.
  if (Value < current)
    std::rotate(items.begin() + Value, items.begin() + current, items.begin() + current + 1);
  else
    std::rotate(items.begin() + current, items.begin() + current + 1, items.begin() + Value + 1);
  // With A B C D, moving D from 3 to 1 gives A D B C, and Renumber(1, 4) rewrites positions 1 to
  // 3. A keeps its index.
  collection_->Renumber(std::min(current, Value), std::max(current, Value) + 1);
  Changed(true);
}

void TCollectionItem::Changed(bool AllItems) {
  if (collection_ && collection_->updateCount_ == 0) collection_->Update(AllItems ? nullptr : this);
}

TPersistent* TCollectionItem::GetOwner() { return collection_; }

std::string TCollectionItem::GetNamePath() {
  if (!collection_) return ClassName();
  return collection_->GetNamePath() + "[" + std::to_string(Index()) + "]";
}

// --- TCollection ------------------------------------------------------------

TCollection::TCollection(TClass ItemClass) : itemClass_(ItemClass) {}

TCollection::~TCollection() {
  // Whatever BeforeDestruction did not take: free without notifications.
  unannounced_.clear();
  while (!items_.empty()) {
    TCollectionItem* item = items_.back();
    items_.pop_back();
    byID_.erase(item->id_);
    // With collection_ cleared, the item's BeforeDestruction and destructor do not call back into
    // a collection that is itself being destroyed.
    item->collection_ = nullptr;
    item->Free();
  }
}

void TCollection::BeforeDestruction() {
  TPersistent::BeforeDestruction();
  // This count is not given back: the BeginUpdate and EndUpdate inside Clear take it from 1 to 2
  // and back to 1, so Changed stays silent.
  ++updateCount_;
  Clear();
}

TCollectionItem* TCollection::Items(int Index) const {
  if (Index < 0 || Index >= Count()) IndexError(Index);
  AnnouncePending();
  return items_[Index];
}

void TCollection::SetItem(int Index, TCollectionItem* Value) { Items(Index)->Assign(Value); }

TCollectionItem* TCollection::Add() {
  if (!itemClass_ || !itemClass_->createItem)
    throw EInvalidOperation(std::string("Cannot create items of class ") +
                            (itemClass_ ? itemClass_->name : "nil"));
  AnnouncePending();
  return static_cast<TCollectionItem*>(itemClass_->createItem(this));
}

TCollectionItem* TCollection::Insert(int Index) {
  if (Index < 0 || Index > Count()) IndexError(Index);
  TCollectionItem* item = Add();
  // The item was added at the end and moves now, so handlers hear cnAdded while it still stands
  // last. For Index equal to the old Count, SetIndex returns at once.
  item->SetIndex(Index);
  return item;
}

void TCollection::Delete(int Index) {
  TCollectionItem* item = Items(Index);
  // Delete reports twice: cnDeleting here, then cnExtracting when Free takes the item out through
  // RemoveItem. Clear sends just the second.
  Notify(item, cnDeleting);
  item->Free();
}

void TCollection::Clear() {
  AnnouncePending();
  if (items_.empty()) return;
  WithUpdate(this, [this] {
    while (!items_.empty()) items_.back()->Free();
  });
}

void TCollection::Exchange(int Index1, int Index2) {
  if (Index1 < 0 || Index1 >= Count()) IndexError(Index1);
  if (Index2 < 0 || Index2 >= Count()) IndexError(Index2);
  if (Index1 == Index2) return;
  AnnouncePending();
  std::swap(items_[Index1], items_[Index2]);
  items_[Index1]->index_ = Index1;
  items_[Index2]->index_ = Index2;
  Changed();
}

TCollectionItem* TCollection::FindItemID(int ID) const {
  AnnouncePending();
  auto it = byID_.find(ID);
  return it == byID_.end() ? nullptr : it->second;
}

void TCollection::BeginUpdate() {
  AnnouncePending();
  ++updateCount_;
}

void TCollection::EndUpdate() {
  // Pending items are announced while the count is still raised, so their changes fold into the
  // one Update below. Nested calls go 2 to 1 without an Update, then 1 to 0 with it.
  AnnouncePending();
  if (updateCount_ > 0) --updateCount_;
  Changed();
}

void TCollection::Changed() {
  if (updateCount_ == 0) Update(nullptr);
}

void TCollection::InsertItem(TCollectionItem* Item) {
  Item->index_ = static_cast<int>(items_.size());
  items_.push_back(Item);
  Item->collection_ = this;
  // nextID_ does not go back when items leave: after items 0, 1 and 2, deleting the last and
  // adding another gives index 2 but ID 3.
  Item->id_ = nextID_++;
  byID_.emplace(Item->id_, Item);
}

void TCollection::AnnounceItem(TCollectionItem* Item) {
  if (Item->unannounced_) {
    // Taken off the pending list before the handlers run, because a handler that calls Items or
    // BeginUpdate enters AnnouncePending again and would announce this item a second time.
    Item->unannounced_ = false;
    std::erase(unannounced_, Item);
  }
  SetItemName(Item);
  Notify(Item, cnAdded);
  Changed();
}

void TCollection::AnnouncePending() const {
  auto* self = const_cast<TCollection*>(this);
  while (!unannounced_.empty()) self->AnnounceItem(unannounced_.front());
}

void TCollection::RemoveItem(TCollectionItem* Item) {
  if (Item->unannounced_) {
    // Never announced, so nothing to take back.
    DetachItem(Item);
    return;
  }
  Notify(Item, cnExtracting);
  DetachItem(Item);
  Changed();
}

void TCollection::DetachItem(TCollectionItem* Item) {
  // A cnExtracting handler may have taken the item out already; then there is nothing left to
  // detach.
  if (Item->collection_ != this) return;
  if (Item->unannounced_) {
    Item->unannounced_ = false;
    std::erase(unannounced_, Item);
  }
  int index = Item->index_;
  if (index >= 0 && index < Count() && items_[index] == Item) {
    items_.erase(items_.begin() + index);
    Renumber(index, Count());
  }
  byID_.erase(Item->id_);
  Item->collection_ = nullptr;
  Item->index_ = -1;
}

void TCollection::Renumber(int From, int To) {
  for (int i = From; i < To; ++i) items_[i]->index_ = i;
}

void TCollection::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TCollection*>(Source);
  if (!source) {
    TPersistent::Assign(Source);
    return;
  }
  // Assigning to itself has to stop here, or Clear would free the items before they are copied.
  if (source == this) return;
  WithUpdate(this, [this, source] {
    Clear();
    for (int i = 0; i < source->Count(); ++i) Add()->Assign(source->Items(i));
  });
}

std::string TCollection::GetNamePath() {
  TPersistent* owner = GetOwner();
  if (!owner) return ClassName();
  std::string ownerPath = owner->GetNamePath();
  if (ownerPath.empty()) return ClassName();
  // The owner's property list supplies the name: an owner Grid1 with a collection property Columns
  // gives Grid1.Columns, and an item path adds the index, as in Grid1.Columns[2].
  for (const TPropInfo* p : GetPropList(owner))
    if (p->PropertyKind() == TPropertyKind::Collection && p->GetObject(owner) == this)
      return ownerPath + "." + p->Name();
  return ClassName();
}
