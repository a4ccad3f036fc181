// TCollection and TCollectionItem: an owned, ordered list of items of one
// class, streamed in form files as < item ... end >.
//
// Items are made with the collection (`new TMyItem(collection)` or Add) and
// freed by it; an item freed alone leaves its collection first.  After
// every change the collection calls the virtual Update (with the item, or
// nil when all items may have changed) unless BeginUpdate is in effect;
// the outermost EndUpdate then calls Update(nil) once.  Notify reports
// cnExtracting and cnDeleting while the item is whole; cnAdded comes from
// the item's base constructor, so a derived item is not yet built then
// (its own fields are set after it, as in the framework).
#pragma once

#include <string>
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
  void BeforeDestruction() override;

protected:
  ~TCollectionItem() override;
  // Tells the collection: Update(nil) when AllItems, else Update(this).
  void Changed(bool AllItems);

private:
  friend class TCollection;
  TCollection* collection_ = nullptr;
  int id_ = 0;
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
  void InsertItem(TCollectionItem* Item);
  void RemoveItem(TCollectionItem* Item);

  TClass itemClass_;
  std::vector<TCollectionItem*> items_;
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
