// TList: a growable list of untyped pointers, and TListOf<T> over it.
//
// Indexes are checked: a bad index raises EListError
// "List index out of bounds (%d)".  Descendants learn of every pointer that
// enters or leaves the list through Notify (TObjectList frees its objects
// there).  Notify is virtual, so a descendant whose Notify matters must
// Clear itself in its own destructor or BeforeDestruction; TList's
// BeforeDestruction does so for objects released through Free.
#pragma once

#include <functional>
#include <vector>

#include "vcl/rtl/System.h"

enum TListNotification { lnAdded, lnExtracted, lnDeleted };

// <0, 0, >0 as Item1 sorts before, with or after Item2.
using TListSortCompare = std::function<int(void* Item1, void* Item2)>;

class TList : public TObject {
  KX_CLASS(TList, TObject)
public:
  TList() = default;
  ~TList() override;

  int Add(void* Item);
  void Insert(int Index, void* Item);
  void Delete(int Index);
  // Removes the first occurrence; returns its former index or -1.
  int Remove(void* Item);
  // Removes the first occurrence without the list's lnDeleted handling;
  // returns the item, or nullptr when it was not in the list.
  void* Extract(void* Item);
  int IndexOf(void* Item) const;
  void Move(int CurIndex, int NewIndex);
  void Exchange(int Index1, int Index2);
  // Stable: items that compare equal keep their order.
  void Sort(const TListSortCompare& Compare);
  // Removes every nullptr item.
  void Pack();
  virtual void Clear();
  // Makes the list the same as Source (pointers are shared, not copied).
  void Assign(const TList* Source);

  void* Get(int Index) const;
  void Put(int Index, void* Item);
  void* operator[](int Index) const { return Get(Index); }
  void* First() const { return Get(0); }
  void* Last() const { return Get(Count() - 1); }

  int Count() const { return static_cast<int>(items_.size()); }
  // Growing adds nullptr items; shrinking deletes from the end.
  void SetCount(int NewCount);
  int Capacity() const { return static_cast<int>(items_.capacity()); }
  // Raises EListError "List capacity out of bounds (%d)" below Count.
  void SetCapacity(int NewCapacity);
  // The items as an array, valid until the list next changes.
  void* const* List() const { return items_.data(); }

  void BeforeDestruction() override;

protected:
  virtual void Notify(void* Ptr, TListNotification Action) {}
  [[noreturn]] static void IndexError(int Index);

private:
  void CheckIndex(int Index) const;

  std::vector<void*> items_;
};

// A TList whose items are T*.  The list does not own them.
template <class T>
class TListOf : public TList {
public:
  int Add(T* Item) { return TList::Add(Item); }
  void Insert(int Index, T* Item) { TList::Insert(Index, Item); }
  int Remove(T* Item) { return TList::Remove(Item); }
  T* Extract(T* Item) { return static_cast<T*>(TList::Extract(Item)); }
  int IndexOf(T* Item) const { return TList::IndexOf(Item); }
  T* Get(int Index) const { return static_cast<T*>(TList::Get(Index)); }
  void Put(int Index, T* Item) { TList::Put(Index, Item); }
  T* operator[](int Index) const { return Get(Index); }
  T* First() const { return Get(0); }
  T* Last() const { return Get(Count() - 1); }
  void Sort(const std::function<int(T*, T*)>& Compare) {
    TList::Sort([&](void* a, void* b) { return Compare(static_cast<T*>(a), static_cast<T*>(b)); });
  }

  // Range-for over the items; the list must not change meanwhile.
  class Iterator {
  public:
    Iterator(const TListOf* list, int index) : list_(list), index_(index) {}
    T* operator*() const { return list_->Get(index_); }
    Iterator& operator++() { ++index_; return *this; }
    bool operator!=(const Iterator& other) const { return index_ != other.index_; }

  private:
    const TListOf* list_;
    int index_;
  };
  Iterator begin() const { return Iterator(this, 0); }
  Iterator end() const { return Iterator(this, Count()); }
};
