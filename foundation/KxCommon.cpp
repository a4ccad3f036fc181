#include "foundation/KxCommon.h"

// ---- TChangeablePersistent ------------------------------------------------

void TChangeablePersistent::Changed() {
  if (OnChange) OnChange(nullptr);
}

// ---- TKxOrderedControlList ------------------------------------------------

TKxOrderedControlList::TKxOrderedControlList() : Controls(new TList()) {}

TKxOrderedControlList::~TKxOrderedControlList() { FreeAndNil(Controls); }

bool TKxOrderedControlList::AddControl(ISortableControl* Control) {
  if (IndexOf(Control) >= 0) return false;
  Controls->Add(Control);
  return true;
}

void TKxOrderedControlList::RemoveControl(ISortableControl* Control) { Controls->Remove(Control); }

int TKxOrderedControlList::IndexOf(ISortableControl* Control) const { return Controls->IndexOf(Control); }

ISortableControl* TKxOrderedControlList::Items(int Index) const {
  return static_cast<ISortableControl*>(Controls->Get(Index));
}

int TKxOrderedControlList::KeyAt(int Index, bool Alternate) const {
  ISortableControl* control = Items(Index);
  return Alternate ? control->GetAlternateSortingCriteria() : control->GetSortingCriteria();
}

void TKxOrderedControlList::SortControls(bool Alternate) {
  if (Count() > 0) QuickSort(0, Count() - 1, Alternate);
}

// The classic in-place quick sort over list positions: the pivot value is
// read once per partition, every other key fresh from its entry.
void TKxOrderedControlList::QuickSort(int L, int R, bool Alternate) {
  int I, J;
  do {
    I = L;
    J = R;
    const int pivot = KeyAt((L + R) >> 1, Alternate);
    do {
      while (KeyAt(I, Alternate) < pivot) ++I;
      while (KeyAt(J, Alternate) > pivot) --J;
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
  p.Component("Component", &TKxNotificationListener::GetComponent, &TKxNotificationListener::SetComponent);
  p.Event("OnNotify", &TKxNotificationListener::OnNotify);
}

void TKxNotificationListener::SetComponent(TComponent* Value) {
  if (Value == component_) return;
  if (component_) component_->RemoveFreeNotification(this);
  component_ = Value;
  if (component_) component_->FreeNotification(this);
}

void TKxNotificationListener::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (OnNotify) OnNotify(AComponent, Operation);
  if (Operation == opRemove && AComponent == component_) component_ = nullptr;
}
