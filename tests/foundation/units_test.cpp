/*
 * Checks the start-up and shutdown order of a table of units. The tests build records whose init
 * and fini callbacks write to the shared journal, pass an array of pointers to them to
 * KxInitializeUnits, and hand the chain it returns to KxFinalizeUnits. The journal then tells
 * which callbacks ran and in what order, so it has to be cleared before a phase is compared on its
 * own.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "foundation/KxUnits.h"

namespace {

std::vector<std::string> journal;

// The letter is a template argument, so Init<'D'> is a plain function without parameters that fits
// the record's callback pointer and still knows what to log.
template <char Id>
void Init() { journal.push_back(std::string("init ") + Id); }
template <char Id>
void Fini() { journal.push_back(std::string("fini ") + Id); }

// Dependency lists end with nullptr, so a unit without dependencies can have a list holding just
// that. Unit N below has no list at all.
const char* const kNone[] = {nullptr};
const char* const kNeedsB[] = {"B", nullptr};
const char* const kNeedsAC[] = {"A", "C", nullptr};
// SysUtils is not among the records of the test; C must still be initialized.
const char* const kNeedsOutside[] = {"SysUtils", nullptr};
const char* const kNeedsE[] = {"E", nullptr};
const char* const kNeedsD[] = {"D", nullptr};

TKxUnitRecord Unit(const char* name, const char* const* deps, void (*init)(), void (*fini)()) {
  return {name, deps, init, fini, 0, nullptr};
}

// The section of the library holds pointers to the records.
template <std::size_t N>
std::array<TKxUnitRecord*, N> Entries(TKxUnitRecord (&units)[N]) {
  std::array<TKxUnitRecord*, N> entries;
  for (std::size_t i = 0; i < N; ++i) entries[i] = &units[i];
  return entries;
}

TEST(UnitInitialization, RunsDependenciesFirstOnceEachAndFinalizesInReverse) {
  journal.clear();
  // Listed out of order on purpose: D needs A and C, A needs B.
  TKxUnitRecord units[] = {Unit("D", kNeedsAC, Init<'D'>, Fini<'D'>), Unit("A", kNeedsB, Init<'A'>, Fini<'A'>),
                           Unit("C", kNeedsOutside, Init<'C'>, nullptr), Unit("B", kNone, Init<'B'>, Fini<'B'>),
                           Unit("N", nullptr, nullptr, Fini<'N'>)};
  auto entries = Entries(units);
  TKxUnitRecord* chain = KxInitializeUnits(entries.data(), entries.data() + entries.size());
  // D comes first in the table but waits for A and C, and A waits for B. N has no init callback
  // and leaves no line.
  EXPECT_EQ(journal, (std::vector<std::string>{"init B", "init A", "init C", "init D"}));

  // A second run initializes nothing again.
  EXPECT_EQ(KxInitializeUnits(entries.data(), entries.data() + entries.size(), chain), chain);
  EXPECT_EQ(journal.size(), 4u);

  journal.clear();
  KxFinalizeUnits(chain);
  // N was reached last, so it is finalized first, although it had nothing to initialize. C has no
  // fini callback and is passed over.
  EXPECT_EQ(journal, (std::vector<std::string>{"fini N", "fini D", "fini A", "fini B"}));
  for (const TKxUnitRecord& unit : units) EXPECT_EQ(unit.InitializedBefore, nullptr);

  // Finalized units can be initialized again (the library loaded anew).
  journal.clear();
  KxFinalizeUnits(KxInitializeUnits(entries.data(), entries.data() + entries.size()));
  // Four init lines and four fini lines.
  EXPECT_EQ(journal.size(), 8u);
}

TEST(UnitInitialization, ACycleIsBrokenWhereItCloses) {
  journal.clear();
  TKxUnitRecord units[] = {Unit("D", kNeedsE, Init<'D'>, Fini<'D'>), Unit("E", kNeedsD, Init<'E'>, Fini<'E'>)};
  auto entries = Entries(units);
  TKxUnitRecord* chain = KxInitializeUnits(entries.data(), entries.data() + entries.size());
  // D is entered first and asks for E. E asks for D, which is already under way, so E goes ahead
  // without it and D follows.
  EXPECT_EQ(journal, (std::vector<std::string>{"init E", "init D"}));
  journal.clear();
  KxFinalizeUnits(chain);
  EXPECT_EQ(journal, (std::vector<std::string>{"fini D", "fini E"}));
}

}  // namespace
