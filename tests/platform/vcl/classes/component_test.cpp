/*
 * Tests the component base class: ownership, names, state flags, and the notifications sent when
 * components are inserted, removed or freed. Most tests use a spy component that writes each call
 * it receives to a shared log and can run a hook at that moment. The harder cases use the hook to
 * free the listener, its neighbours or the whole tree while a notification loop is still running.
 * Small persistent classes at the top check that Assign raises for pairs it cannot copy.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vcl/classes/Classes.h"

namespace {

// Records every notification it hears as "<receiver>:<op>:<subject>".
class TSpy : public TComponent {
  KX_CLASS(TSpy, TComponent)
public:
  // The log is borrowed and must outlive the spy, whose destructor still writes to it. A null log
  // makes the spy silent, which lets a test follow just the components it cares about.
  TSpy(TComponent* AOwner, std::vector<std::string>* log, const std::string& name = {})
      : TComponent(AOwner), log_(log) {
    if (!name.empty()) SetName(name);
  }
  explicit TSpy(TComponent* AOwner) : TComponent(AOwner) {}

  void Notification(TComponent* AComponent, TOperation Operation) override {
    // The base passes the notification on to the owned components, so their entries come before
    // this one's.
    TComponent::Notification(AComponent, Operation);
    if (log_)
      log_->push_back(Name() + ":" + (Operation == opInsert ? "ins" : "rem") + ":" +
                      (AComponent ? AComponent->Name() : "nil"));
    // Comes last, after the entry is written, because some hooks free this very component.
    if (onNotify) onNotify(AComponent, Operation);
  }
  void Destroying() override {
    // Logged before the base call, which goes on to the owned components, so an owner appears
    // ahead of its children. The owner is still set at this point.
    if (log_) log_->push_back(Name() + ":destroying:owner=" + (Owner() ? Owner()->Name() : "nil"));
    TComponent::Destroying();
  }

  // Optional hook run for each notification, used to change or free components in the middle of
  // one.
  std::function<void(TComponent*, TOperation)> onNotify;
  // A reference cleared through free notification.
  TComponent* watched = nullptr;

protected:
  // Protected, so spies are released with Free or by their owner.
  ~TSpy() override {
    if (log_) log_->push_back(Name() + ":deleted");
  }

private:
  std::vector<std::string>* log_ = nullptr;
};

class TPlainPersistent : public TPersistent {
  KX_CLASS(TPlainPersistent, TPersistent)
};

class TCopyable : public TPersistent {
  KX_CLASS(TCopyable, TPersistent)
public:
  int value = 0;
  void Assign(TPersistent* Source) override {
    // The cast also gives null for a null source, so both a foreign class and null reach the base,
    // which raises the error.
    if (auto* other = dynamic_cast<TCopyable*>(Source)) {
      value = other->value;
      return;
    }
    TPersistent::Assign(Source);
  }
};

}  // namespace

TEST(Persistent, AssignUnsupportedPairRaisesConvertError) {
  auto* a = new TPlainPersistent;
  auto* b = new TCopyable;
  try {
    b->Assign(a);
    FAIL() << "no exception";
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "Cannot assign a TPlainPersistent to a TCopyable");
  }
  try {
    // With no source object there is no class name to report, so the message says nil.
    b->Assign(nullptr);
    FAIL() << "no exception";
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "Cannot assign a nil to a TCopyable");
  }
  auto* c = new TCopyable;
  c->value = 7;
  b->Assign(c);
  EXPECT_EQ(b->value, 7);
  a->Free();
  b->Free();
  c->Free();
}

TEST(Component, OwnerListsAndFindComponentIgnoresCase) {
  auto* root = new TComponent(nullptr);
  auto* a = new TComponent(root);
  auto* b = new TComponent(root);
  a->SetName("Alpha");
  b->SetName("Beta");
  EXPECT_EQ(root->ComponentCount(), 2);
  EXPECT_EQ(root->Components(1), b);
  EXPECT_EQ(b->ComponentIndex(), 1);
  EXPECT_EQ(root->FindComponent("bEtA"), b);
  // An empty name finds nothing.
  EXPECT_EQ(root->FindComponent(""), nullptr);
  EXPECT_EQ(root->FindComponent("Gamma"), nullptr);
  EXPECT_THROW(root->Components(2), EListError);
  // Moves b from 1 to 0, so a becomes the second component.
  b->SetComponentIndex(0);
  EXPECT_EQ(root->Components(0), b);
  EXPECT_EQ(a->GetNamePath(), "Alpha");
  // Removing only ends the ownership. The component lives on without an owner and has to be freed
  // separately.
  root->RemoveComponent(a);
  EXPECT_EQ(a->Owner(), nullptr);
  EXPECT_EQ(root->ComponentCount(), 1);
  a->Free();
  root->Free();
}

TEST(Component, NameRules) {
  auto* root = new TComponent(nullptr);
  auto* a = new TComponent(root);
  auto* b = new TComponent(root);
  a->SetName("Button1");
  struct Case {
    const char* name;
    const char* message;
  } cases[] = {
      {"button1", "A component named button1 already exists"},
      {"1Button", "''1Button'' is not a valid component name"},
      {"My Button", "''My Button'' is not a valid component name"},
      {"Bütton", "''Bütton'' is not a valid component name"},
  };
  for (const Case& c : cases) {
    try {
      b->SetName(c.name);
      ADD_FAILURE() << "no exception for " << c.name;
    } catch (const EComponentError& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
    // A refused name leaves the old one in place, here still the empty one.
    EXPECT_EQ(b->Name(), "");
  }
  // Changing only the case of one's own name is fine; so is _x9.
  a->SetName("BUTTON1");
  EXPECT_EQ(a->Name(), "BUTTON1");
  b->SetName("_x9");
  EXPECT_EQ(b->Name(), "_x9");
  // Unowned components do not collide.
  auto* loose = new TComponent(nullptr);
  loose->SetName("BUTTON1");
  // A duplicate cannot be inserted either.
  EXPECT_THROW(root->InsertComponent(loose), EComponentError);
  // The refused insertion changes nothing, so the component has no owner and must be freed by
  // hand.
  EXPECT_EQ(loose->Owner(), nullptr);
  loose->Free();
  root->Free();
}

TEST(Component, InsertAndRemoveNotifyEveryOwnedComponent) {
  std::vector<std::string> log;
  auto* root = new TSpy(nullptr, &log, "Root");
  new TSpy(root, &log, "A");
  log.clear();
  // The subject is empty in the entries below because this component was given no name.
  auto* b = new TSpy(root, nullptr);
  // The owner and its components (A, and B itself, which logs nothing) hear
  // the insertion, last first, then the owner's own override records it.
  EXPECT_EQ(log, (std::vector<std::string>{"A:ins:", "Root:ins:"}));
  log.clear();
  // Removal is heard in the same order as insertion: the owned component first, then the owner.
  root->RemoveComponent(b);
  EXPECT_EQ(log, (std::vector<std::string>{"A:rem:", "Root:rem:"}));
  b->Free();
  log.clear();
  root->Free();
}

TEST(Component, FreeRunsDestroyingFirstThenFreesOwnedLastFirst) {
  std::vector<std::string> log;
  auto* root = new TSpy(nullptr, &log, "Root");
  new TSpy(root, &log, "A");
  new TSpy(root, &log, "B");
  log.clear();
  root->Free();
  std::vector<std::string> expected = {
      // Destroying runs over the whole tree before anything is deleted.
      "Root:destroying:owner=nil", "A:destroying:owner=Root", "B:destroying:owner=Root",
      // Then the owned components go, last first, quietly.
      "Root:deleted", "B:deleted", "A:deleted"};
  // Root's destructor body runs before the base destructor frees the
  // children, so "Root:deleted" comes first.
  EXPECT_EQ(log, expected);
}

TEST(Component, ComponentStateDuringDestroying) {
  auto* root = new TSpy(nullptr, nullptr, "Root");
  auto* child = new TSpy(root, nullptr, "Child");
  bool childSawDestroying = false;
  child->onNotify = [&](TComponent*, TOperation) {};
  EXPECT_FALSE(root->ComponentState().Contains(csDestroying));
  // Called directly, this only marks the tree and deletes nothing, so the child's flag can be
  // looked at before the real Free.
  root->Destroying();
  childSawDestroying = child->ComponentState().Contains(csDestroying);
  EXPECT_TRUE(childSawDestroying);
  root->Free();
}

TEST(Component, FreeNotificationClearsReferencesAcrossOwners) {
  std::vector<std::string> log;
  auto* form1 = new TComponent(nullptr);
  auto* form2 = new TComponent(nullptr);
  // The two spies have different owners, so no shared owner would tell User about the end of
  // Images. Only the explicit request does.
  auto* images = new TSpy(form1, nullptr, "Images");
  auto* user = new TSpy(form2, &log, "User");
  user->watched = images;
  user->onNotify = [user](TComponent* c, TOperation op) {
    // Compares the subject with the stored pointer, since a component may hear about removals that
    // do not concern it.
    if (op == opRemove && c == user->watched) user->watched = nullptr;
  };
  // One call registers both sides, so either component hears when the other goes, and both carry
  // the flag.
  images->FreeNotification(user);
  EXPECT_TRUE(images->ComponentState().Contains(csFreeNotification));
  EXPECT_TRUE(user->ComponentState().Contains(csFreeNotification));
  images->Free();
  EXPECT_EQ(user->watched, nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"User:rem:Images"}));
  // The request was mutual and is now gone on both sides.
  EXPECT_FALSE(user->ComponentState().Contains(csFreeNotification));
  form1->Free();
  form2->Free();
}

TEST(Component, RemoveFreeNotificationStopsIt) {
  std::vector<std::string> log;
  auto* a = new TSpy(nullptr, nullptr, "A");
  auto* b = new TSpy(nullptr, &log, "B");
  a->FreeNotification(b);
  // Withdraws the request before a is freed, so b hears nothing and its log stays empty.
  a->RemoveFreeNotification(b);
  a->Free();
  EXPECT_TRUE(log.empty());
  b->Free();
}

TEST(Component, ListenerFreesItselfDuringFreeNotification) {
  auto* target = new TSpy(nullptr, nullptr, "Target");
  std::vector<std::string> log;
  auto* l1 = new TSpy(nullptr, &log, "L1");
  auto* l2 = new TSpy(nullptr, &log, "L2");
  auto* l3 = new TSpy(nullptr, &log, "L3");
  for (TSpy* l : {l1, l2, l3}) {
    target->FreeNotification(l);
    // Captures the pointer by value, since the loop variable is gone when the hook runs.
    l->onNotify = [l](TComponent*, TOperation op) {
      if (op == opRemove) l->Free();
    };
  }
  // L2 also frees L1 while it hears; L1 must not be told afterwards.
  l2->onNotify = [l1, l2](TComponent*, TOperation op) {
    if (op != opRemove) return;
    // L1 is still waiting for its turn here, so the loop must cope with a listener that disappears
    // before it is reached.
    l1->Free();
    l2->Free();
  };
  // All three listeners free themselves during this call, so there is nothing left to clean up
  // afterwards.
  target->Free();
  // Each listener was deleted exactly once, and L1 never heard after L2 freed it.
  EXPECT_EQ(std::count(log.begin(), log.end(), "L1:deleted"), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "L2:deleted"), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "L3:deleted"), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "L1:rem:Target"), 0);
}

TEST(Component, FreeingTheDyingComponentAgainIsHarmless) {
  std::vector<std::string> log;
  auto* target = new TSpy(nullptr, &log, "Target");
  auto* listener = new TSpy(nullptr, nullptr, "Listener");
  target->FreeNotification(listener);
  listener->onNotify = [](TComponent* c, TOperation op) {
    // The subject is still a valid object during the notification, and a second Free on it has no
    // effect, so the destructor is logged once.
    if (op == opRemove) c->Free();  // frees what is already going
  };
  target->Free();
  EXPECT_EQ(std::count(log.begin(), log.end(), "Target:deleted"), 1);
  listener->Free();
}

TEST(Component, ComponentFreedDuringOwnerNotificationLoop) {
  std::vector<std::string> log;
  auto* root = new TSpy(nullptr, nullptr, "Root");
  auto* a = new TSpy(root, &log, "A");
  auto* b = new TSpy(root, &log, "B");
  auto* c = new TSpy(root, &log, "C");
  // When anything is inserted, C frees both itself and A mid-loop.
  c->onNotify = [a, c](TComponent*, TOperation op) {
    if (op != opInsert) return;
    a->Free();
    c->Free();
  };
  (void)b;
  // Inserting D sets off the hook in C. A and C leave the owner's list while that list is being
  // walked, and the walk must still finish.
  new TSpy(root, nullptr, "D");
  EXPECT_EQ(root->ComponentCount(), 2);  // B and D
  EXPECT_EQ(root->FindComponent("A"), nullptr);
  EXPECT_EQ(root->FindComponent("C"), nullptr);
  EXPECT_EQ(std::count(log.begin(), log.end(), "C:deleted"), 1);
  root->Free();
}

TEST(Component, OwnerFreedFromChildNotification) {
  auto* root = new TSpy(nullptr, nullptr, "Root");
  auto* child = new TSpy(root, nullptr, "Child");
  new TSpy(child, nullptr, "Grandchild");
  bool freed = false;
  child->onNotify = [root, &freed](TComponent*, TOperation op) {
    // The flag is set before the call, so an insertion heard while the tree is going down could
    // not free the root a second time.
    if (op == opInsert && !freed) {
      freed = true;
      root->Free();  // the whole tree goes while the child is notified
    }
  };
  // Insert a finished component: one still in its constructor cannot be
  // freed by anyone.
  auto* trigger = new TSpy(nullptr, nullptr, "Trigger");
  // The root passes the insertion on to Child, whose hook then frees the root from inside this
  // very call. None of the pointers into the tree may be used afterwards.
  root->InsertComponent(trigger);
  EXPECT_TRUE(freed);  // and the sanitizer build sees no use after free
}

TEST(Component, SetDesigningCoversTheTree) {
  auto* root = new TComponent(nullptr);
  auto* child = new TComponent(root);
  auto* grandchild = new TComponent(child);
  // Without a second argument the change reaches every level, down to the grandchild.
  root->SetDesigning(true);
  EXPECT_TRUE(grandchild->ComponentState().Contains(csDesigning));
  // A component created later takes over the designing state from its owner.
  auto* late = new TComponent(root);
  EXPECT_TRUE(late->ComponentState().Contains(csDesigning));
  // The second argument limits the change to the root, so the child keeps its flag.
  root->SetDesigning(false, false);
  EXPECT_FALSE(root->ComponentState().Contains(csDesigning));
  EXPECT_TRUE(child->ComponentState().Contains(csDesigning));
  root->Free();
}

TEST(Component, InsertIntoAnotherOwnerMovesIt) {
  auto* a = new TComponent(nullptr);
  auto* b = new TComponent(nullptr);
  auto* c = new TComponent(a);
  // No prior removal is needed: the new owner takes c out of the old one's list. Freeing a
  // afterwards leaves c alone, and freeing b releases it.
  b->InsertComponent(c);
  EXPECT_EQ(a->ComponentCount(), 0);
  EXPECT_EQ(b->ComponentCount(), 1);
  EXPECT_EQ(c->Owner(), b);
  a->Free();
  b->Free();
}

TEST(Component, LoadedClearsLoading) {
  class TLoadable : public TComponent {
  public:
    using TComponent::TComponent;
    // The state set is not public, so a derived class is needed to raise csLoading by hand, as if
    // the component were being read.
    void MarkLoading() { componentState_.Include(csLoading); }
  };
  auto* c = new TLoadable(nullptr);
  c->MarkLoading();
  EXPECT_TRUE(c->ComponentState().Contains(csLoading));
  // Loaded marks the end of reading, and the base version is what clears the flag.
  c->Loaded();
  EXPECT_FALSE(c->ComponentState().Contains(csLoading));
  c->Free();
}
