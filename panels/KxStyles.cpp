/*
 * Keeps the list of controls that follow a style and passes changes of its settings on to them. A
 * control enters the list through RegisterClient, Changed sends it the element index, and it reads
 * the new value back through the getters, which answer "no value" here until a derived style
 * overrides them. BeforeDestruction sends the last notice while the list still exists, and the
 * destructor frees the list afterwards, so that order must hold.
 */
#include "panels/KxStyles.h"

#include <vector>

#include "foundation/KxUnits.h"
#include "vcl/classes/ClassRegistry.h"
#include "vcl/rtl/SysUtils.h"

TKxComponentStyle::TKxComponentStyle(TComponent* AOwner) : TComponent(AOwner), Clients(new TList()) {}

TKxComponentStyle::~TKxComponentStyle() { FreeAndNil(Clients); }

void TKxComponentStyle::BeforeDestruction() {
  TComponent::BeforeDestruction();
  // Also when an owner marked the whole tree as destroying first.
  if (FFarewellSent) return;
  FFarewellSent = true;
  Changed(kStyleElementDestroying);
}

void TKxComponentStyle::RegisterClient(IStyleableControl* Client) {
  if (!Client || ComponentState().Contains(csDestroying) || IsClient(Client)) return;
  Clients->Add(Client);
}

void TKxComponentStyle::UnRegisterClient(IStyleableControl* Client) {
  // FreeAndNil leaves Clients null, so a call that arrives later in the teardown finds no list and
  // does nothing.
  if (Clients) Clients->Remove(Client);
}

bool TKxComponentStyle::IsClient(IStyleableControl* Client) const {
  return Clients && Clients->IndexOf(Client) >= 0;
}

void TKxComponentStyle::Changed(int Index) {
  if (Clients->Count() == 0) return;
  std::vector<IStyleableControl*> Snapshot;
  Snapshot.reserve(Clients->Count());
  for (int I = 0; I < Clients->Count(); ++I) Snapshot.push_back(static_cast<IStyleableControl*>(Clients->Get(I)));
  for (IStyleableControl* Client : Snapshot) {
    // The lookup compares addresses without touching the client, so a freed one is skipped as long
    // as it unregistered first.
    if (!IsClient(Client)) continue;  // left (or was freed) while others heard
    try {
      Client->StyledElementChanged(Index);
    } catch (const Exception&) {
      // A failing client must not keep the others from hearing.
    }
  }
  if (OnChange) OnChange(this);
}

bool TKxComponentStyle::StyleEnabled() { return !ComponentState().Contains(csDestroying); }

int TKxComponentStyle::GetOrdinaryStyleElement(int) { return -1; }

TObject* TKxComponentStyle::GetObjectStyleElement(int) { return nullptr; }

std::string TKxComponentStyle::GetStringStyleElement(int) { return {}; }

bool TKxComponentStyle::StyledElementEnabled(int) { return false; }

int TKxComponentStyle::UpdateStyleData(int) { return -1; }

namespace {

void RegisterStyleClasses() { RegisterClass(TKxComponentStyle::StaticClass()); }
void UnregisterStyleClasses() { UnRegisterClass(TKxComponentStyle::StaticClass()); }

}  // namespace

KX_UNIT(KxStyles, RegisterStyleClasses, UnregisterStyleClasses, "KxCommon");
