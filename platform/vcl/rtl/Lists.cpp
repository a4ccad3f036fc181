/*
 * Keeps untyped pointers in one vector and reports non-null ones that enter or leave through
 * Notify, after the vector has changed. Remove, Clear and a shrinking SetCount all funnel into
 * Delete, while reordering and packing send nothing. Clear has to run while a descendant's Notify
 * still exists, which is why BeforeDestruction calls it ahead of the destructor.
 */
#include "vcl/rtl/Lists.h"

#include <algorithm>

#include "vcl/rtl/StableSort.h"
#include "vcl/rtl/SysUtils.h"
#include "vcl/rtl/RTLConsts.h"

TList::~TList() {
  // Descendants' Notify is gone by now; only the storage is released here.
  items_.clear();
}

void TList::BeforeDestruction() { Clear(); }

void TList::IndexError(int Index) { throw EListError::CreateFmt(SListIndexError, {Index}); }

void TList::CheckIndex(int Index) const {
  if (Index < 0 || Index >= Count()) IndexError(Index);
}

int TList::Add(void* Item) {
  const int index = Count();
  items_.push_back(Item);
  if (Item) Notify(Item, lnAdded);
  return index;
}

void TList::Insert(int Index, void* Item) {
  if (Index < 0 || Index > Count()) IndexError(Index);
  items_.insert(items_.begin() + Index, Item);
  if (Item) Notify(Item, lnAdded);
}

void TList::Delete(int Index) {
  CheckIndex(Index);
  void* item = items_[Index];
  items_.erase(items_.begin() + Index);
  if (item) Notify(item, lnDeleted);
}

int TList::Remove(void* Item) {
  const int index = IndexOf(Item);
  if (index >= 0) Delete(index);
  return index;
}

void* TList::Extract(void* Item) {
  const int index = IndexOf(Item);
  if (index < 0) return nullptr;
  // Erased here rather than through Delete, so an owning descendant receives lnExtracted instead
  // of lnDeleted and can leave the object alive.
  items_.erase(items_.begin() + index);
  if (Item) Notify(Item, lnExtracted);
  return Item;
}

int TList::IndexOf(void* Item) const {
  const auto it = std::find(items_.begin(), items_.end(), Item);
  return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

void TList::Move(int CurIndex, int NewIndex) {
  if (CurIndex == NewIndex) return;
  CheckIndex(CurIndex);
  CheckIndex(NewIndex);
  void* item = items_[CurIndex];
  items_.erase(items_.begin() + CurIndex);
  // NewIndex counts positions after the removal, so the item ends exactly there: Move(0, 2) on A B
  // C D gives B C A D.
  items_.insert(items_.begin() + NewIndex, item);
}

void TList::Exchange(int Index1, int Index2) {
  CheckIndex(Index1);
  CheckIndex(Index2);
  std::swap(items_[Index1], items_[Index2]);
}

void TList::Sort(const TListSortCompare& Compare) {
  StableSort(items_, [&](void* a, void* b) { return Compare(a, b) < 0; });
}

void TList::Pack() {
  items_.erase(std::remove(items_.begin(), items_.end(), nullptr), items_.end());
}

void TList::Clear() {
  SetCount(0);
  items_.shrink_to_fit();
}

void TList::Assign(const TList* Source) {
  // Clear would empty the source too if both were the same list.
  if (Source == this) return;
  Clear();
  SetCapacity(Source->Count());
  for (int i = 0; i < Source->Count(); ++i) Add(Source->Get(i));
}

void* TList::Get(int Index) const {
  CheckIndex(Index);
  return items_[Index];
}

void TList::Put(int Index, void* Item) {
  CheckIndex(Index);
  void* old = items_[Index];
  // Storing the same pointer again must not send lnDeleted, or an owning descendant would free an
  // object that is still held here.
  if (old == Item) return;
  items_[Index] = Item;
  if (old) Notify(old, lnDeleted);
  if (Item) Notify(Item, lnAdded);
}

void TList::SetCount(int NewCount) {
  if (NewCount < 0) throw EListError::CreateFmt(SListCountError, {NewCount});
  if (NewCount >= Count()) {
    items_.resize(NewCount, nullptr);
    return;
  }
  // One at a time from the end, so that Notify sees a consistent list.
  while (Count() > NewCount) Delete(Count() - 1);
}

void TList::SetCapacity(int NewCapacity) {
  if (NewCapacity < Count())
    throw EListError::CreateFmt(SListCapacityError, {NewCapacity});
  if (NewCapacity > Capacity()) items_.reserve(NewCapacity);
  else if (NewCapacity < Capacity()) {
    // reserve never shrinks a vector, so a fresh one takes the smaller allocation and the swap
    // leaves the old block to be released with trimmed.
    std::vector<void*> trimmed;
    trimmed.reserve(NewCapacity);
    trimmed.assign(items_.begin(), items_.end());
    items_.swap(trimmed);
  }
}
