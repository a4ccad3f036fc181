/*
 * Keeps object lists in step with the lifetime of what they hold. Changes to a list arrive in the
 * Notify overrides, where an owning list frees a deleted object and a component list signs its
 * nexus up with an added component, or off again when it leaves. When a listed component is freed
 * elsewhere, the nexus hears of it and extracts it from the list.
 */
#include "vcl/classes/Contnrs.h"

#include "vcl/classes/Component.h"

void TObjectList::Notify(void* Ptr, TListNotification Action) {
  // Extraction reports a different action, so an object handed out by Extract survives even in an
  // owning list.
  if (ownsObjects_ && Action == lnDeleted && Ptr) static_cast<TObject*>(Ptr)->Free();
  TList::Notify(Ptr, Action);
}

int TObjectList::FindInstanceOf(TClass AClass, bool AExact, int AStartAt) const {
  // A negative start counts as 0; a start at or beyond Count skips the loop and gives -1.
  for (int i = AStartAt < 0 ? 0 : AStartAt; i < Count(); ++i) {
    TObject* item = Items(i);
    if (!item) continue;
    if (AExact ? item->ClassType() == AClass : item->InheritsFrom(AClass)) return i;
  }
  return -1;
}

// Hears when a listed component is freed and takes it off the list.
class TComponentList::TNexus : public TComponent {
public:
  explicit TNexus(TComponentList* list) : TComponent(nullptr), list_(list) {}
  void Notification(TComponent* AComponent, TOperation Operation) override {
    // Extract, not Remove: the component is already being destroyed, and an owning list would free
    // it again on deletion.
    if (Operation == opRemove && list_) list_->Extract(AComponent);
    TComponent::Notification(AComponent, Operation);
  }
  TComponentList* list_;
};

namespace {
// The list stores TObject pointers; components are TObjects.
TObject* AsObject(TComponent* c) { return c; }
}  // namespace

TComponentList::TComponentList(bool AOwnsObjects) : TObjectList(AOwnsObjects), nexus_(new TNexus(this)) {}

TComponentList::~TComponentList() = default;

void TComponentList::BeforeDestruction() {
  TObjectList::BeforeDestruction();  // clears while Notify still reaches us
  nexus_->list_ = nullptr;
  // Leaves nexus_ null, which Notify tests before using it.
  FreeAndNil(nexus_);
}

int TComponentList::Add(TComponent* AComponent) { return TObjectList::Add(AsObject(AComponent)); }

TComponent* TComponentList::Items(int Index) const { return static_cast<TComponent*>(TObjectList::Items(Index)); }

int TComponentList::IndexOf(TComponent* AComponent) const { return TObjectList::IndexOf(AsObject(AComponent)); }

int TComponentList::Remove(TComponent* AComponent) { return TObjectList::Remove(AsObject(AComponent)); }

TComponent* TComponentList::Extract(TComponent* AComponent) {
  return static_cast<TComponent*>(TObjectList::Extract(AsObject(AComponent)));
}

void TComponentList::Notify(void* Ptr, TListNotification Action) {
  // Goes back through TObject*, the type that was stored, since a void* carries no base-class
  // offset.
  auto* component = static_cast<TComponent*>(static_cast<TObject*>(Ptr));
  if (nexus_ && component) {
    if (Action == lnAdded)
      component->FreeNotification(nexus_);
    else
      component->RemoveFreeNotification(nexus_);
  }
  // Comes last because it may free the component, which must still exist for
  // RemoveFreeNotification.
  TObjectList::Notify(Ptr, Action);
}
