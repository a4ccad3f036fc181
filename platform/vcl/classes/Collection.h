// TCollection and TCollectionItem: an owned, ordered list of items of one
// class, streamed in form files as < item ... end >.
//
// Items are made with the collection (Add, Insert, or `New<TMyItem>(c)`)
// and freed by it; an item freed alone leaves its collection first.  After
// every change the collection calls the virtual Update (with the item, or
// nil when all items may have changed) unless BeginUpdate is in effect;
// the outermost EndUpdate then calls Update(nil) once.
//
// A new item takes its place (Count, Index, ID) in the base constructor,
// but its insertion is announced (SetItemName, Notify cnAdded, Update) only
// once it is whole, in AfterConstruction, so that the collection's handlers
// see the derived item's fields and overrides.  An item made with a bare
// `new` is announced at the collection's next use instead (the next item
// added, BeginUpdate, Items, ...).  Notify reports cnExtracting and
// cnDeleting while the item is whole.
//
// Index, Add at the end and FindItemID take constant time; moving an item
// (SetIndex, Exchange) touches only the items between the two places.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "vcl/classes/Persistent.h"

class TCollection;
class TPropertyList;

enum TCollectionNotification { cnAdded, cnExtracting, cnDeleting };

class TCollectionItem : public TPersistent {
  KX_CLASS(TCollectionItem, TPersistent)
public:
  explicit TCollectionItem(TCollection* Collection);

  TCollection* Collection() const { return collection_; }
  // Moves the item into another collection (nil: out of any).
  void SetCollection(TCollection* Value);
  // Position in the collection; setting it moves the item.
  int Index() const;
  void SetIndex(int Value);
  // Unique in its collection for the collection's lifetime.
  int ID() const { return id_; }

  virtual std::string GetDisplayName() { return ClassName(); }
  std::string DisplayName() { return GetDisplayName(); }
  virtual void SetDisplayName(const std::string& Value) {}

  TPersistent* GetOwner() override;
  std::string GetNamePath() override;
  // Announces the new item to its collection (see above).
  void AfterConstruction() override;
  void BeforeDestruction() override;

protected:
  ~TCollectionItem() override;
  // Tells the collection: Update(nil) when AllItems, else Update(this).
  void Changed(bool AllItems);

private:
  friend class TCollection;
  TCollection* collection_ = nullptr;
  int id_ = 0;
  int index_ = -1;
  // In its collection but not yet announced.
  bool unannounced_ = false;
};

class TCollection : public TPersistent {
  KX_CLASS(TCollection, TPersistent)
public:
  // ItemClass must be a TCollectionItem class made with a TCollection*
  // constructor (Add uses it).
  explicit TCollection(TClass ItemClass);

  TClass ItemClass() const { return itemClass_; }
  int Count() const { return static_cast<int>(items_.size()); }
  // Raises EListError "List index out of bounds (%d)".
  TCollectionItem* Items(int Index) const;
  TCollectionItem* GetItem(int Index) const { return Items(Index); }
  // Replaces the item's contents (Assign).
  void SetItem(int Index, TCollectionItem* Value);

  TCollectionItem* Add();
  TCollectionItem* Insert(int Index);
  void Delete(int Index);
  void Clear();
  // Swaps two items in place (one Update(nil)); raises EListError for an
  // index out of bounds.
  void Exchange(int Index1, int Index2);
  // Null when no item has that ID.
  TCollectionItem* FindItemID(int ID) const;
  int NextID() const { return nextID_; }

  virtual void BeginUpdate();
  virtual void EndUpdate();
  int UpdateCount() const { return updateCount_; }

  // Clears this collection and copies Source's items (with their Assign).
  void Assign(TPersistent* Source) override;
  std::string GetNamePath() override;
  TPersistent* GetOwner() override { return nullptr; }
  // Frees the items while the collection is whole (Notify still works),
  // without Update calls.
  void BeforeDestruction() override;

protected:
  ~TCollection() override;

  // Update(nil) unless updates are suspended.
  void Changed();
  // After each change: the item that changed, or nil for all.
  virtual void Update(TCollectionItem* Item) {}
  virtual void Notify(TCollectionItem* Item, TCollectionNotification Action) {}
  // Gives a new item its default name (the base leaves it).
  virtual void SetItemName(TCollectionItem* Item) {}

private:
  friend class TCollectionItem;
  // Places the item at the end; Announce tells the handlers about it.
  void InsertItem(TCollectionItem* Item);
  void AnnounceItem(TCollectionItem* Item);
  // Announces the items made with a bare new that are not announced yet.
  void AnnouncePending() const;
  void RemoveItem(TCollectionItem* Item);
  // Drops the item from the list and the ID table, without notifications.
  void DetachItem(TCollectionItem* Item);
  void Renumber(int From, int To);

  TClass itemClass_;
  std::vector<TCollectionItem*> items_;
  std::unordered_map<int, TCollectionItem*> byID_;
  mutable std::vector<TCollectionItem*> unannounced_;
  int updateCount_ = 0;
  int nextID_ = 0;
};

// A collection that knows its owner (the component or persistent whose
// property it is), as the form files and GetNamePath need.
class TOwnedCollection : public TCollection {
  KX_CLASS(TOwnedCollection, TCollection)
public:
  TOwnedCollection(TPersistent* AOwner, TClass ItemClass) : TCollection(ItemClass), owner_(AOwner) {}
  TPersistent* GetOwner() override { return owner_; }

protected:
  ~TOwnedCollection() override = default;

private:
  TPersistent* owner_;
};
