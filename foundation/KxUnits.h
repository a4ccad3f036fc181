// Unit initialization and finalization of the library.
//
// A unit that has work to do when the library loads declares one record
// with KX_UNIT in its .cpp file:
//
//   KX_UNIT(KxPageControl, RegisterTabSheet, nullptr, "KxCommon");
//
// The linker collects a pointer to each record into one section, so the
// records are known before any code of the library runs.  (Pointers, not the
// records themselves: the compiler may pad larger objects in a section.)  When the library is loaded, each
// unit's Initialize runs once, after those of the units it names as
// dependencies; when it is unloaded, the Finalize functions run in the
// reverse order.  Dependencies that name no unit of the library are
// ignored (the framework's own units are initialized by then).
#pragma once

struct TKxUnitRecord {
  const char* Name;
  const char* const* Dependencies;  // ends with nullptr
  void (*Initialize)();             // either may be null
  void (*Finalize)();

  // Run-time state, managed by KxInitializeUnits/KxFinalizeUnits.
  int State;
  TKxUnitRecord* InitializedBefore;
};

// Initializes every unit of [first, last) that is not yet initialized, in
// dependency order.  Returns the unit initialized last (the start of the
// finalization chain), or `chain` when nothing new ran.  A dependency cycle
// is broken at the unit where it closes.
TKxUnitRecord* KxInitializeUnits(TKxUnitRecord* const* first, TKxUnitRecord* const* last,
                                 TKxUnitRecord* chain = nullptr);
// Finalizes the chain returned by KxInitializeUnits, the latest unit first.
void KxFinalizeUnits(TKxUnitRecord* chain);

#define KX_UNIT(Name, Initialize, Finalize, ...)                                                 \
  static const char* const kxUnitDependencies_##Name[] = {__VA_ARGS__ __VA_OPT__(, ) nullptr}; \
  static TKxUnitRecord kxUnit_##Name = {#Name, kxUnitDependencies_##Name, Initialize, Finalize, 0, nullptr}; \
  [[gnu::used, gnu::section("kx_units")]] static TKxUnitRecord* const kxUnitEntry_##Name = &kxUnit_##Name
