/*
 * Carries changes from actions to collection items and from settings objects to their owners,
 * keeps a sortable list of controls, watches a component for removal and registers the persistent
 * classes. Setting an action on an item goes through its link, which switches first and then calls
 * the item's ActionChanged; that copies the action's values through the virtual setters, and each
 * setter here ends in ItemChanged. Later changes of single values reach the same setters through
 * the link's handlers. The registration functions share one list, so that unregistering takes out
 * just what registering added.
 */
#include "foundation/KxCommon.h"

#include <vector>

#include "foundation/KxUnits.h"
#include "vcl/classes/ClassRegistry.h"

// ---- TChangeablePersistent ------------------------------------------------

void TChangeablePersistent::Changed() {
  if (OnChange) OnChange(nullptr);
}

// ---- TKxCustomActionLink ---------------------------------------------------

TKxCustomActionLink::TKxCustomActionLink(TObject* AClient) : TActionLink(AClient) {}

void TKxCustomActionLink::SetAction(TBasicAction* Value) {
  // The base call comes first so that code run by the handler, such as an ItemChanged override
  // asking ItemEnabled, already sees the new action.
  TActionLink::SetAction(Value);
  if (OnActionChange) OnActionChange(Value);
}

void TKxCustomActionLink::SetCaption(const std::string& Value) {
  if (OnCaptionChange) OnCaptionChange(Value);
}

void TKxCustomActionLink::SetChecked(bool Value) {
  if (OnCheckedChange) OnCheckedChange(Value);
}

void TKxCustomActionLink::SetEnabled(bool Value) {
  if (OnEnabledChange) OnEnabledChange(Value);
}

void TKxCustomActionLink::SetImageIndex(int Value) {
  if (OnImageIndexChange) OnImageIndexChange(Value);
}

void TKxCustomActionLink::SetVisible(bool Value) {
  if (OnVisibleChange) OnVisibleChange(Value);
}

bool TKxCustomActionLink::HasAnExecutionEvent() const {
  return Action() && static_cast<bool>(Action()->GetOnExecute());
}

// ---- TKxActionedCollectionItem ----------------------------------------------

// The handlers call the virtual setters, so a descendant's overrides get the
// action's changes.
TKxActionedCollectionItem::TKxActionedCollectionItem(TCollection* Collection)
    : TCollectionItem(Collection), ActionLink(new TKxCustomActionLink(this)) {
  // The handlers capture a bare pointer to the item, which is why the item owns the link and frees
  // it in its destructor.
  ActionLink->OnActionChange = [this](TBasicAction* Action) { ActionChanged(Action); };
  // The fields are written directly: a setter would call ItemChanged, and during this constructor
  // a descendant's override would not be reached.
  FCaption.clear();
  ActionLink->CaptionLinked = true;
  ActionLink->OnCaptionChange = [this](const TCaption& Value) { SetCaption(Value); };
  FImageIndex = -1;
  ActionLink->ImageIndexLinked = true;
  ActionLink->OnImageIndexChange = [this](int Value) { SetImageIndex(Value); };
  FVisible = true;
  ActionLink->VisibleLinked = true;
  ActionLink->OnVisibleChange = [this](bool Value) { SetVisible(Value); };
  FEnabled = true;
  ActionLink->EnabledLinked = true;
  ActionLink->OnEnabledChange = [this](bool Value) { SetEnabled(Value); };
  FChecked = false;
  ActionLink->CheckedLinked = true;
  ActionLink->OnCheckedChange = [this](bool Value) { SetChecked(Value); };
}

TKxActionedCollectionItem::~TKxActionedCollectionItem() { FreeAndNil(ActionLink); }

void TKxActionedCollectionItem::SetCaption(const TCaption& Value) {
  // Stored before ItemChanged, so an override that reads the item back gets the new value; the
  // other setters keep the same order.
  FCaption = Value;
  ItemChanged();
}

void TKxActionedCollectionItem::SetImageIndex(int Value) {
  FImageIndex = Value;
  ItemChanged();
}

void TKxActionedCollectionItem::SetVisible(bool Value) {
  FVisible = Value;
  ItemChanged();
}

void TKxActionedCollectionItem::SetEnabled(bool Value) {
  FEnabled = Value;
  ItemChanged();
}

void TKxActionedCollectionItem::SetChecked(bool Value) {
  FChecked = Value;
  ItemChanged();
}

bool TKxActionedCollectionItem::Execute(TComponent* Target) {
  return GetAction() ? ActionLink->Execute(Target) : false;
}

bool TKxActionedCollectionItem::ItemEnabled() {
  return GetAction() ? FEnabled && ActionLink->HasAnExecutionEvent() : FEnabled;
}

void TKxActionedCollectionItem::ActionChanged(TBasicAction* Action) {
  if (!Action) return;
  TCustomAction* action = ObjectAs<TCustomAction>(Action);
  // Each setter reports on its own, so one new action leads to several ItemChanged calls, and the
  // earlier ones see an item that still holds some of its former values.
  SetCaption(action->Caption());
  SetVisible(action->Visible());
  SetImageIndex(action->ImageIndex());
  SetEnabled(action->Enabled());
  SetChecked(action->Checked());
}

// ---- TKxOrderedControlList ------------------------------------------------

TKxOrderedControlList::TKxOrderedControlList() : Controls(new TList()) {}

// Frees the list of pointers, not the controls in it.
TKxOrderedControlList::~TKxOrderedControlList() { FreeAndNil(Controls); }

bool TKxOrderedControlList::AddControl(ISortableControl* Control) {
  if (IndexOf(Control) >= 0) return false;
  Controls->Add(Control);
  return true;
}

void TKxOrderedControlList::RemoveControl(ISortableControl* Control) { Controls->Remove(Control); }

int TKxOrderedControlList::IndexOf(ISortableControl* Control) const { return Controls->IndexOf(Control); }

ISortableControl* TKxOrderedControlList::Items(int Index) const {
  // The entries are untyped pointers made from ISortableControl pointers and must be cast back to
  // that very type. Code that adds to Controls directly has to convert to the interface first, as
  // the address of the control object itself may differ.
  return static_cast<ISortableControl*>(Controls->Get(Index));
}

int TKxOrderedControlList::KeyAt(int Index, bool Alternate) const {
  ISortableControl* control = Items(Index);
  return Alternate ? control->GetAlternateSortingCriteria() : control->GetSortingCriteria();
}

void TKxOrderedControlList::SortControls(bool Alternate) {
  // An empty list would start with R = -1 and read a key at index -1.
  if (Count() > 0) QuickSort(0, Count() - 1, Alternate);
}

// The classic in-place quick sort over list positions: the pivot value is
// read once per partition, every other key fresh from its entry.
void TKxOrderedControlList::QuickSort(int L, int R, bool Alternate) {
  // Keys must stay the same during a sort, because the scans have no bounds check and rely on a
  // key that stops them. Keys 3, 1, 2 take pivot 1 and become 1, 3, 2 with I = 1 and J = 0; the
  // next pass over positions 1 to 2 takes pivot 3 and gives 1, 2, 3.
  int I, J;
  do {
    I = L;
    J = R;
    const int pivot = KeyAt((L + R) >> 1, Alternate);
    do {
      while (KeyAt(I, Alternate) < pivot) ++I;
      while (KeyAt(J, Alternate) > pivot) --J;
      // Equality must count: when both scans stop on the same entry, the steps below are what
      // moves them past each other and ends the loop.
      if (I <= J) {
        Controls->Exchange(I, J);
        ++I;
        --J;
      }
    } while (I <= J);
    if (L < J) QuickSort(L, J, Alternate);
    L = I;
  } while (I < R);
}

// ---- TKxNotificationListener ------------------------------------------------

TKxNotificationListener::TKxNotificationListener(TComponent* AOwner) : TComponent(AOwner) {}

void TKxNotificationListener::DeclareProperties(TPropertyList& p) {
  // Because the property writes through SetComponent, a component assigned by name is watched like
  // one set in code.
  p.Component("Component", &TKxNotificationListener::GetComponent, &TKxNotificationListener::SetComponent);
  p.Event("OnNotify", &TKxNotificationListener::OnNotify);
}

void TKxNotificationListener::SetComponent(TComponent* Value) {
  // Setting the same component again must not release and renew its notification. Null is accepted
  // and ends the watch.
  if (Value == component_) return;
  if (component_) component_->RemoveFreeNotification(this);
  component_ = Value;
  if (component_) component_->FreeNotification(this);
}

void TKxNotificationListener::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (OnNotify) OnNotify(AComponent, Operation);
  // Compared after the handler has run, so a handler that switched to another component is
  // respected.
  if (Operation != opRemove || !AComponent || AComponent != component_) return;
  if (AComponent->ComponentState().Contains(csDestroying)) {
    // Cleared directly, since SetComponent would call back into a component that is being
    // destroyed.
    component_ = nullptr;
    return;
  }
  // It only leaves the owner both share (the owner told us): from now on
  // the owner will not pass on its destruction, so ask for it directly.
  FreeNotificationAcrossOwners(AComponent);
}

// ---- Registration ---------------------------------------------------------------

namespace {

// The persistent classes of this unit, for form files and applications that
// make them by name.  (TKxOrderedControlList and the action link are plain
// objects, which the registry does not hold.)
constexpr TClass (*kCommonClasses[])() = {
    &TChangeablePersistent::StaticClass, &TKxActionedCollectionItem::StaticClass,
    &TKxNotificationListener::StaticClass, &TKxCustomControl::StaticClass,
    &TKxWinControl::StaticClass,         &TKxGraphicControl::StaticClass,
    &TKxLabelControl::StaticClass,       &TKxButtonControl::StaticClass,
    &TControlStub::StaticClass};

// Every class this unit put into the registry, ancestors included: the
// framework's classes that nothing else had registered go with the library,
// since the framework may be unloaded along with it.
std::vector<TClass>& AddedClasses() {
  static std::vector<TClass> added;
  return added;
}

void RegisterCommonClasses() {
  for (auto cls : kCommonClasses) {
    for (TClass c = cls(); c; c = c->parent) {
      // This check has to come before RegisterClass, after which the name would be found and the
      // class would not be recorded for removal.
      if (!GetClass(c->name)) AddedClasses().push_back(c);
      // The test stands after the recording, so TPersistent itself is still covered while its
      // ancestors are not.
      if (c == TPersistent::StaticClass()) break;
    }
    RegisterClass(cls());
  }
}

void UnregisterCommonClasses() {
  for (TClass c : AddedClasses()) UnRegisterClass(c);
  // Emptied so that a later registration starts afresh and no class is taken out twice.
  AddedClasses().clear();
}

}  // namespace

KX_UNIT(KxCommon, RegisterCommonClasses, UnregisterCommonClasses);
