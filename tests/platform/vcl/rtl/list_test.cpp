/*
 * Exercises a list of untyped pointers: order after edits, index errors, sorting, change
 * notifications and counts, then a typed wrapper over the same idea. Items are addresses inside
 * one static array, so tests can tell them apart without allocating anything. TRecordingList and a
 * local descendant override Notify to observe what the list reports while it is being changed or
 * freed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vcl/rtl/Lists.h"
#include "vcl/rtl/SysUtils.h"

namespace {

int items[8];
// Gives a distinct, stable address for each index from 0 to 7; the pointed-to values are not used.
void* P(int i) { return &items[i]; }

// Records what the list reports through Notify.
class TRecordingList : public TList {
public:
  std::vector<std::pair<void*, TListNotification>> log;

protected:
  void Notify(void* Ptr, TListNotification Action) override { log.emplace_back(Ptr, Action); }
};

TEST(List, AddInsertDeleteKeepOrder) {
  TList list;
  EXPECT_EQ(list.Add(P(0)), 0);
  EXPECT_EQ(list.Add(P(2)), 1);
  list.Insert(1, P(1));
  // Inserting at an index equal to the count is allowed and appends.
  list.Insert(3, P(3));
  ASSERT_EQ(list.Count(), 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(list[i], P(i));
  list.Delete(0);
  EXPECT_EQ(list.First(), P(1));
  EXPECT_EQ(list.Last(), P(3));
  // Remove returns the position the item had, or -1 if it is not in the list.
  EXPECT_EQ(list.Remove(P(2)), 1);
  EXPECT_EQ(list.Remove(P(2)), -1);
  EXPECT_EQ(list.IndexOf(P(3)), 1);
}

TEST(List, BadIndexesRaiseListErrorNamingTheIndex) {
  TList list;
  list.Add(P(0));
  // Runs one action and turns the outcome into text, so that a missing exception shows up as a
  // readable mismatch.
  auto message = [](auto&& action) {
    try {
      action();
    } catch (const EListError& e) {
      return e.Message();
    }
    return std::string("no exception");
  };
  EXPECT_EQ(message([&] { list.Get(1); }), "List index out of bounds (1)");
  EXPECT_EQ(message([&] { list.Get(-1); }), "List index out of bounds (-1)");
  EXPECT_EQ(message([&] { list.Delete(5); }), "List index out of bounds (5)");
  // With one item, index 1 would still be valid for Insert, so 2 is the first bad one.
  EXPECT_EQ(message([&] { list.Insert(2, nullptr); }), "List index out of bounds (2)");
  EXPECT_EQ(message([&] { list.Exchange(0, 3); }), "List index out of bounds (3)");
  EXPECT_EQ(message([&] { list.Move(0, 1); }), "List index out of bounds (1)");
  // The capacity cannot drop below the number of items held.
  EXPECT_EQ(message([&] { list.SetCapacity(0); }), "List capacity out of bounds (0)");
  TList empty;
  EXPECT_EQ(message([&] { empty.First(); }), "List index out of bounds (0)");
  // Last asks for index count - 1, which is -1 in an empty list.
  EXPECT_EQ(message([&] { empty.Last(); }), "List index out of bounds (-1)");
}

TEST(List, MoveExchangeExtractPack) {
  TList list;
  for (int i = 0; i < 5; ++i) list.Add(P(i));
  list.Move(0, 4);  // 1 2 3 4 0
  EXPECT_EQ(list[4], P(0));
  EXPECT_EQ(list[0], P(1));
  list.Exchange(0, 4);  // 0 2 3 4 1
  EXPECT_EQ(list[0], P(0));
  EXPECT_EQ(list[4], P(1));
  EXPECT_EQ(list.Extract(P(3)), P(3));
  EXPECT_EQ(list.Extract(P(3)), nullptr);
  // The list is now 0 2 4 1. Overwriting position 1 and appending another null leaves 0, null, 4,
  // 1, null, which Pack closes up to 0 4 1.
  list.Put(1, nullptr);
  list.Add(nullptr);
  list.Pack();
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list[0], P(0));
  EXPECT_EQ(list[1], P(4));
  EXPECT_EQ(list[2], P(1));
}

TEST(List, SortIsStableAndSurvivesAnInconsistentComparison) {
  TList list;
  const int keys[] = {3, 1, 2, 1, 3, 2};
  for (int i = 0; i < 6; ++i) list.Add(const_cast<int*>(&keys[i]));
  list.Sort([](void* a, void* b) { return *static_cast<int*>(a) - *static_cast<int*>(b); });
  // The ones stand at positions 1 and 3, the twos at 2 and 5, the threes at 0 and 4.
  const int expected[] = {1, 3, 2, 5, 0, 4};  // original positions, ties in order
  for (int i = 0; i < 6; ++i) EXPECT_EQ(list[i], &keys[expected[i]]) << i;

  TList big;
  for (int i = 0; i < 1000; ++i) big.Add(P(i % 8));
  int calls = 0;
  // Answers cycle through 0, 1, -1 whatever the items are. Such a comparison can drive std::sort
  // out of bounds, so the list must sort in a way that tolerates it.
  big.Sort([&](void*, void*) { return (++calls % 3) - 1; });  // nonsense order
  EXPECT_EQ(big.Count(), 1000);
  int seen[8] = {};
  for (int i = 0; i < 1000; ++i) ++seen[static_cast<int*>(big[i]) - items];
  // 1000 items over 8 addresses make 125 of each, so nothing was lost or duplicated.
  for (int n : seen) EXPECT_EQ(n, 125);
}

// Put reports the removal of the old item before the addition of the new one. Extract has its own
// notification, because the item leaves without being deleted. Nulls pass silently, both when
// added and when Clear drops them.
TEST(List, NotifiesAdditionsAndRemovalsOfNonNilItems) {
  TRecordingList list;
  list.Add(P(0));
  list.Add(nullptr);
  list.Insert(0, P(1));
  list.Extract(P(0));
  list.Put(0, P(2));
  list.Delete(0);
  list.Add(P(3));
  list.Clear();
  const std::vector<std::pair<void*, TListNotification>> expected = {
      {P(0), lnAdded},   {P(1), lnAdded},   {P(0), lnExtracted}, {P(1), lnDeleted},
      {P(2), lnAdded},   {P(2), lnDeleted}, {P(3), lnAdded},     {P(3), lnDeleted}};
  EXPECT_EQ(list.log, expected);
  EXPECT_EQ(list.Count(), 0);
}

// A base class destructor no longer reaches the descendant's override, so Free must clear the list
// before destruction starts. The counter lives outside the object because it is read after the
// list is gone.
TEST(List, FreeClearsThroughTheDescendantsNotify) {
  int deleted = 0;
  class TCounting : public TList {
  public:
    explicit TCounting(int* counter) : counter_(counter) {}

  protected:
    void Notify(void*, TListNotification Action) override {
      if (Action == lnDeleted) ++*counter_;
    }

  private:
    int* counter_;
  };
  auto* list = new TCounting(&deleted);
  list->Add(P(0));
  list->Add(P(1));
  list->Free();
  EXPECT_EQ(deleted, 2);
}

TEST(List, CountAndCapacity) {
  TList list;
  list.SetCount(3);
  EXPECT_EQ(list.Count(), 3);
  // Growing by count fills the new places with null.
  EXPECT_EQ(list[2], nullptr);
  list.SetCapacity(10);
  EXPECT_GE(list.Capacity(), 10);
  list.SetCount(1);
  EXPECT_EQ(list.Count(), 1);
  EXPECT_THROW(list.SetCount(-1), EListError);
  TList copy;
  copy.Assign(&list);
  EXPECT_EQ(copy.Count(), 1);
}

TEST(ListOf, TypedAccessAndRangeFor) {
  TListOf<std::string> list;
  std::string a = "a", b = "b";
  list.Add(&b);
  list.Add(&a);
  // The comparison gets typed pointers, so it needs no casts. The strings are local variables, and
  // the list holds just their addresses.
  list.Sort([](std::string* x, std::string* y) { return x->compare(*y); });
  std::string joined;
  for (std::string* s : list) joined += *s;
  EXPECT_EQ(joined, "ab");
  EXPECT_EQ(list.First(), &a);
}

}  // namespace
