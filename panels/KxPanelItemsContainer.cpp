#include "panels/KxPanelItemsContainer.h"

#include <vector>

#include "foundation/KxUnits.h"
#include "panels/KxPanelItem.h"
#include "vcl/classes/ClassRegistry.h"

namespace {

// Takes the items out of the framework's alignment for as long as it lives:
// each is locked and set to alNone, and gets its own Align back after.
class TItemAlignLock {
public:
  explicit TItemAlignLock(TWinControl* Container) {
    for (int I = 0; I < Container->ControlCount(); ++I) {
      auto* Item = dynamic_cast<TKxPanelItemBase*>(Container->Controls(I));
      if (!Item) continue;
      FItems.push_back({Item, Item->Align()});
      Item->SetAlignLocked(true);
      Item->SetAlign(alNone);
    }
  }
  ~TItemAlignLock() {
    for (const auto& [Item, Align] : FItems) {
      Item->SetAlign(Align);
      Item->SetAlignLocked(false);
    }
  }
  TItemAlignLock(const TItemAlignLock&) = delete;
  TItemAlignLock& operator=(const TItemAlignLock&) = delete;

private:
  std::vector<std::pair<TKxPanelItemBase*, TAlign>> FItems;
};

}  // namespace

void TKxPanelItemsContainer::AlignControls(TControl* AControl, RECT& Rect) {
  if (CanAlignPanelItems()) return TKxCustomControl::AlignControls(AControl, Rect);
  TItemAlignLock Lock(this);
  TKxCustomControl::AlignControls(AControl, Rect);
}

namespace {

void RegisterContainerClasses() { RegisterClass(TKxPanelItemsContainer::StaticClass()); }
void UnregisterContainerClasses() { UnRegisterClass(TKxPanelItemsContainer::StaticClass()); }

}  // namespace

KX_UNIT(KxPanelItemsContainer, RegisterContainerClasses, UnregisterContainerClasses, "KxCommon");
