/*
 * Runs the records of a range in dependency order and pushes each finished one onto the front of a
 * chain, so walking the chain from its head finalizes in reverse. The progress state and the links
 * live in the records themselves.
 */
#include "foundation/KxUnits.h"

#include <cstring>

namespace {

enum UnitState { usPending = 0, usInitializing = 1, usInitialized = 2 };

using UnitRange = TKxUnitRecord* const*;

TKxUnitRecord* FindUnit(UnitRange first, UnitRange last, const char* name) {
  for (UnitRange unit = first; unit != last; ++unit)
    if (std::strcmp((*unit)->Name, name) == 0) return *unit;
  return nullptr;
}

// Depth-first: dependencies before the unit itself.
void Visit(TKxUnitRecord* unit, UnitRange first, UnitRange last, TKxUnitRecord*& chain) {
  if (unit->State != usPending) return;
  // Marked before the dependencies are visited, so a cycle that leads back here returns at once
  // instead of recursing without end.
  unit->State = usInitializing;
  for (const char* const* name = unit->Dependencies; name && *name; ++name)
    if (TKxUnitRecord* dependency = FindUnit(first, last, *name)) Visit(dependency, first, last, chain);
  if (unit->Initialize) unit->Initialize();
  unit->State = usInitialized;
  unit->InitializedBefore = chain;
  chain = unit;
}

}  // namespace

TKxUnitRecord* KxInitializeUnits(TKxUnitRecord* const* first, TKxUnitRecord* const* last, TKxUnitRecord* chain) {
  for (UnitRange unit = first; unit != last; ++unit) Visit(*unit, first, last, chain);
  return chain;
}

void KxFinalizeUnits(TKxUnitRecord* chain) {
  while (chain) {
    TKxUnitRecord* unit = chain;
    chain = unit->InitializedBefore;
    unit->InitializedBefore = nullptr;
    // Back to pending, so a later KxInitializeUnits call would run the unit again.
    unit->State = usPending;
    if (unit->Finalize) unit->Finalize();
  }
}
