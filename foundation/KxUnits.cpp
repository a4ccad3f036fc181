#include "foundation/KxUnits.h"

#include <cstring>

namespace {

enum UnitState { usPending = 0, usInitializing = 1, usInitialized = 2 };

TKxUnitRecord* FindUnit(TKxUnitRecord* first, TKxUnitRecord* last, const char* name) {
  for (TKxUnitRecord* unit = first; unit != last; ++unit)
    if (std::strcmp(unit->Name, name) == 0) return unit;
  return nullptr;
}

// Depth-first: dependencies before the unit itself.
void Visit(TKxUnitRecord* unit, TKxUnitRecord* first, TKxUnitRecord* last, TKxUnitRecord*& chain) {
  if (unit->State != usPending) return;
  unit->State = usInitializing;
  for (const char* const* name = unit->Dependencies; name && *name; ++name)
    if (TKxUnitRecord* dependency = FindUnit(first, last, *name)) Visit(dependency, first, last, chain);
  if (unit->Initialize) unit->Initialize();
  unit->State = usInitialized;
  unit->InitializedBefore = chain;
  chain = unit;
}

}  // namespace

TKxUnitRecord* KxInitializeUnits(TKxUnitRecord* first, TKxUnitRecord* last, TKxUnitRecord* chain) {
  for (TKxUnitRecord* unit = first; unit != last; ++unit) Visit(unit, first, last, chain);
  return chain;
}

void KxFinalizeUnits(TKxUnitRecord* chain) {
  while (chain) {
    TKxUnitRecord* unit = chain;
    chain = unit->InitializedBefore;
    unit->InitializedBefore = nullptr;
    unit->State = usPending;
    if (unit->Finalize) unit->Finalize();
  }
}
