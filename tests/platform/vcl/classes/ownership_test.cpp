/*
 * Checks who frees an object and when, for an owning holder and for a reference to a component
 * that empties itself when the component goes. The owning tests count destructor runs through an
 * int the object points to, or look back into the holder while its object is being freed. The
 * reference tests destroy target, owner and reference in different orders and then see what the
 * reference holds and whether its callback ran.
 */
#include <gtest/gtest.h>

#include <vector>

#include "vcl/classes/Classes.h"

namespace {

// Counts how often objects of this class are freed.
class TCounted : public TPersistent {
  KX_CLASS(TCounted, TPersistent)
public:
  explicit TCounted(int* Frees) : frees_(Frees) {}

protected:
  ~TCounted() override { ++*frees_; }

private:
  int* frees_;
};

}  // namespace

TEST(Owned, FreesItsObjectWhenItGoesOrGetsAnother) {
  int frees = 0;
  {
    TOwned<TCounted> a(new TCounted(&frees));
    // The first object is freed here, which gives the count of 1; the second lives on in a.
    a.Reset(new TCounted(&frees));
    EXPECT_EQ(frees, 1);
    TCounted* same = a.Get();
    a.Reset(same);  // the same object again stays
    EXPECT_EQ(frees, 1);
    // The move hands the pointer over and frees nothing. Since a ends empty, just b frees the
    // object at the end of the block, and the count reaches 2, not 3.
    TOwned<TCounted> b(std::move(a));
    EXPECT_EQ(a.Get(), nullptr);
    EXPECT_EQ(b.Get(), same);
    EXPECT_EQ(frees, 1);
  }
  EXPECT_EQ(frees, 2);
  TOwned<TCounted> c(new TCounted(&frees));
  TCounted* released = c.Release();
  // After Release the holder has nothing left to free, so the count stays at 2 until the caller
  // frees the object itself.
  c.Reset();
  EXPECT_EQ(frees, 2);
  released->Free();
  EXPECT_EQ(frees, 3);
}

namespace {
// Records what its holder's field holds while it is being freed.
class TLooking : public TObject {
public:
  explicit TLooking(TOwned<TLooking>* Holder) : holder_(Holder) {}
  void BeforeDestruction() override { seen = holder_->Get(); }
  static inline TObject* seen = nullptr;

private:
  TOwned<TLooking>* holder_;
};
}  // namespace

TEST(Owned, IsClearedBeforeItsObjectGoes) {
  TOwned<TLooking> field;
  field.Reset(new TLooking(&field));
  // Seeds seen with a value that is not null, so that the null below must have been written by
  // BeforeDestruction and can't be the initial one.
  TLooking::seen = field.Get();
  field.Reset();
  EXPECT_EQ(TLooking::seen, nullptr);
}

TEST(ComponentRef, ClearsItselfWhenItsTargetIsDestroyed) {
  auto* target = new TComponent(nullptr);
  TComponentRef<TComponent> ref(target);
  int freed = 0;
  ref.SetOnFreed([&] {
    EXPECT_EQ(ref.Get(), nullptr);
    ++freed;
  });
  EXPECT_EQ(ref.Get(), target);
  target->Free();
  EXPECT_EQ(ref.Get(), nullptr);
  EXPECT_EQ(freed, 1);
}

TEST(ComponentRef, StaysWithItsTargetWhenTheTargetChangesOwner) {
  auto* owner1 = new TComponent(nullptr);
  auto* owner2 = new TComponent(nullptr);
  auto* target = new TComponent(owner1);
  TComponentRef<TComponent> ref(target);
  // The change of owner takes target out of owner1, so freeing owner1 leaves it alive.
  owner2->InsertComponent(target);
  owner1->Free();
  EXPECT_EQ(ref.Get(), target);
  owner2->RemoveComponent(target);
  EXPECT_EQ(ref.Get(), target);
  owner2->Free();
  EXPECT_EQ(ref.Get(), target);
  // The owner that frees it at last is one the reference never saw.
  auto* owner3 = new TComponent(nullptr);
  owner3->InsertComponent(target);
  owner3->Free();
  EXPECT_EQ(ref.Get(), nullptr);
}

TEST(ComponentRef, AnotherTargetReleasesTheFirst) {
  auto* first = new TComponent(nullptr);
  auto* second = new TComponent(nullptr);
  TComponentRef<TComponent> ref(first);
  int freed = 0;
  ref.SetOnFreed([&] { ++freed; });
  EXPECT_FALSE(ref.Set(first));
  EXPECT_TRUE(ref.Set(second));
  // The flag goes together with the last reference, so first no longer has anyone to tell when it
  // is freed.
  EXPECT_FALSE(first->ComponentState().Contains(csFreeNotification));
  first->Free();
  EXPECT_EQ(freed, 0);
  EXPECT_EQ(ref.Get(), second);
  ref = nullptr;
  second->Free();
  EXPECT_EQ(freed, 0);
}

TEST(ComponentRef, AReferenceThatGoesFirstLeavesItsTargetSound) {
  auto* target = new TComponent(nullptr);
  {
    TComponentRef<TComponent> ref(target);
    EXPECT_TRUE(target->ComponentState().Contains(csFreeNotification));
  }
  EXPECT_FALSE(target->ComponentState().Contains(csFreeNotification));
  target->Free();
}

TEST(ComponentRef, TheHolderMayFreeItselfWhenTold) {
  struct THolder {
    TComponentRef<TComponent> ref;
  };
  auto* target = new TComponent(nullptr);
  auto* holder = new THolder();
  holder->ref.Set(target);
  // The callback deletes the holder and with it the reference that is making the call, so the
  // reference may not touch its own members after calling.
  holder->ref.SetOnFreed([holder] { delete holder; });
  target->Free();  // ASan checks that nothing is touched afterwards
  SUCCEED();
}
