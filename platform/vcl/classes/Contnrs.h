// Object containers: TObjectList (owning its objects or not) and
// TComponentList (drops components that are freed elsewhere).
#pragma once

#include "vcl/rtl/Lists.h"
#include "vcl/rtl/System.h"

class TComponent;

// A TList of objects.  When OwnsObjects is set (the default), an object
// deleted from the list, or still in it when the list is cleared or freed,
// is freed; Extract hands an object out without freeing it.
class TObjectList : public TList {
  KX_CLASS(TObjectList, TList)
public:
  explicit TObjectList(bool AOwnsObjects = true) : ownsObjects_(AOwnsObjects) {}

  bool OwnsObjects() const { return ownsObjects_; }
  void SetOwnsObjects(bool Value) { ownsObjects_ = Value; }

  int Add(TObject* AObject) { return TList::Add(AObject); }
  void Insert(int Index, TObject* AObject) { TList::Insert(Index, AObject); }
  int Remove(TObject* AObject) { return TList::Remove(AObject); }
  TObject* Extract(TObject* Item) { return static_cast<TObject*>(TList::Extract(Item)); }
  int IndexOf(TObject* AObject) const { return TList::IndexOf(AObject); }
  TObject* Items(int Index) const { return static_cast<TObject*>(TList::Get(Index)); }
  void SetItems(int Index, TObject* AObject) { TList::Put(Index, AObject); }
  TObject* operator[](int Index) const { return Items(Index); }
  TObject* First() const { return Items(0); }
  TObject* Last() const { return Items(Count() - 1); }
  // The first object from AStartAt on that is of AClass (exactly, or a
  // descendant when AExact is false); -1 when none.
  int FindInstanceOf(TClass AClass, bool AExact = true, int AStartAt = 0) const;

protected:
  ~TObjectList() override = default;
  void Notify(void* Ptr, TListNotification Action) override;

private:
  bool ownsObjects_;
};

// A list of components that forgets a component as soon as it is freed.
class TComponentList : public TObjectList {
  KX_CLASS(TComponentList, TObjectList)
public:
  explicit TComponentList(bool AOwnsObjects = true);

  int Add(TComponent* AComponent);
  TComponent* Items(int Index) const;
  TComponent* operator[](int Index) const { return Items(Index); }
  int IndexOf(TComponent* AComponent) const;
  int Remove(TComponent* AComponent);
  TComponent* Extract(TComponent* AComponent);

  void BeforeDestruction() override;

protected:
  ~TComponentList() override;
  void Notify(void* Ptr, TListNotification Action) override;

private:
  class TNexus;
  TNexus* nexus_;
};
