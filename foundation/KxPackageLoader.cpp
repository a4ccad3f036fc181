// Runs the unit initialization when the library is loaded and the
// finalization when it is unloaded.  The build links this file last, so its
// constructor runs after every static object of the library exists, and its
// destructor before any of them goes away.

#include "foundation/KxUnits.h"

extern "C" {
// Bounds of the section that KX_UNIT fills, provided by the linker.
extern TKxUnitRecord* const __start_kx_units[] __attribute__((visibility("hidden")));
extern TKxUnitRecord* const __stop_kx_units[] __attribute__((visibility("hidden")));
}

namespace {

TKxUnitRecord* initializedUnits = nullptr;

__attribute__((constructor)) void LoadPackage() {
  initializedUnits = KxInitializeUnits(__start_kx_units, __stop_kx_units);
}

__attribute__((destructor)) void UnloadPackage() {
  KxFinalizeUnits(initializedUnits);
  initializedUnits = nullptr;
}

}  // namespace
