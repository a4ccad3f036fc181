/*
 * Exercises small shared classes through their public calls: a change event, a sorted list of
 * controls, a listener that follows one component until it dies, class registration and the
 * smoothing factors. The list tests make components without an owner and keep them in the fixture,
 * which frees the list first and the components after it. The listener tests hang the listener on
 * a form, destroy or move other components, and read back what its handler recorded. The last
 * tests look classes and properties up by name and send a watched component through form text and
 * back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/KxCommon.h"
#include "vcl/classes/ClassRegistry.h"
#include "vcl/classes/Filer.h"
#include "vcl/classes/TypInfo.h"

namespace {

// ---- TChangeablePersistent ------------------------------------------------

TEST(ChangeablePersistent, ChangedCallsTheOwnersHandlerWithNilSender) {
  TChangeablePersistent* settings = new TChangeablePersistent();
  settings->Changed();  // no handler: nothing happens
  std::vector<TObject*> senders;
  // The lambda holds a reference to the local vector, so senders has to stay alive as long as the
  // handler can be called. Each Changed call adds one null entry, because the object does not pass
  // itself as the sender.
  settings->OnChange = [&senders](TObject* Sender) { senders.push_back(Sender); };
  settings->Changed();
  settings->Changed();
  EXPECT_EQ(senders, (std::vector<TObject*>{nullptr, nullptr}));
  settings->Free();
}

// ---- TKxOrderedControlList --------------------------------------------------

// A component that sorts by a stored ordinal and by its Top, like a panel.
class SortableComponent : public TComponent, public ISortableControl {
public:
  // In the initializer list the name label inside std::move means the parameter, not the member.
  // The null owner leaves the freeing to whoever made the component.
  SortableComponent(std::string label, int ordinal, int top)
      : TComponent(nullptr), label(std::move(label)), ordinal(ordinal), top(top) {}
  int GetSortingCriteria() override { return ordinal; }
  void SetSortingCriteria(const int Value) override { ordinal = Value; }
  int GetAlternateSortingCriteria() override { return top; }
  // The class has two bases, so its ISortableControl pointer and its TComponent pointer may hold
  // different addresses. Returning this converts to the component side, which lets a caller get
  // from a list entry back to the component.
  TComponent* GetInstance() override { return this; }

  std::string label;
  int ordinal;
  int top;
};

class OrderedControlList : public testing::Test {
protected:
  void TearDown() override {
    // The list goes first, so at no moment does it hold pointers to components that are already
    // freed.
    list->Free();
    for (SortableComponent* c : owned) c->Free();
  }

  SortableComponent* Make(const std::string& label, int ordinal, int top = 0) {
    // Recording each component here gives TearDown one place to free them from, including those
    // that a test never adds to the list or removes from it again.
    owned.push_back(new SortableComponent(label, ordinal, top));
    return owned.back();
  }
  // Fills the list from labels "<key><letter>"; the key is the ordinal.
  void Fill(const std::vector<std::string>& labels) {
    // std::stoi reads the leading digits and stops at the first other character, so "2a" becomes
    // ordinal 2. A label without a leading number would make it throw.
    for (const std::string& label : labels) list->AddControl(Make(label, std::stoi(label), 0));
  }
  std::vector<std::string> Labels() const {
    std::vector<std::string> labels;
    // The cast down from the interface is unchecked. It holds because the tests put nothing but
    // SortableComponent objects into the list.
    for (int i = 0; i < list->Count(); ++i) labels.push_back(static_cast<SortableComponent*>(list->Items(i))->label);
    return labels;
  }

  TKxOrderedControlList* list = new TKxOrderedControlList();
  std::vector<SortableComponent*> owned;
};

TEST_F(OrderedControlList, AddsOnceRemovesFirstOccurrenceAndFindsPositions) {
  SortableComponent* a = Make("a", 1);
  SortableComponent* b = Make("b", 2);
  SortableComponent* absent = Make("x", 3);
  EXPECT_EQ(list->Count(), 0);
  EXPECT_TRUE(list->AddControl(a));
  EXPECT_TRUE(list->AddControl(b));
  // A second add of the same control is refused with false and leaves the count at 2, so one
  // removal is enough to take a control out.
  EXPECT_FALSE(list->AddControl(a));
  EXPECT_EQ(list->Count(), 2);
  EXPECT_EQ(list->IndexOf(b), 1);
  EXPECT_EQ(list->IndexOf(absent), -1);
  EXPECT_EQ(list->Items(1)->GetInstance(), b);
  list->RemoveControl(absent);
  EXPECT_EQ(list->Count(), 2);
  // Removing the entry at index 0 closes the gap: b moves from index 1 to index 0.
  list->RemoveControl(a);
  EXPECT_EQ(list->Count(), 1);
  // Items returns interface pointers, so b is converted to its interface part before the two are
  // compared.
  EXPECT_EQ(list->Items(0), static_cast<ISortableControl*>(b));
}

TEST_F(OrderedControlList, ItemsOutOfRangeRaiseTheListIndexError) {
  list->AddControl(Make("a", 1));
  EXPECT_THROW(list->Items(1), EListError);
  EXPECT_THROW(list->Items(-1), EListError);
  try {
    // The message has to carry the index that was asked for, here 5, not the count of 1.
    list->Items(5);
  } catch (const EListError& e) {
    EXPECT_EQ(e.Message(), "List index out of bounds (5)");
  }
}

TEST_F(OrderedControlList, SortsByOrdinalOrByTop) {
  list->AddControl(Make("first", 2, 50));
  list->AddControl(Make("second", 0, 10));
  list->AddControl(Make("third", 1, 30));
  list->SortControls(true);
  EXPECT_EQ(Labels(), (std::vector<std::string>{"second", "third", "first"}));  // Top 10, 30, 50
  // After the sort by Top, entry 0 is "second". Raising its ordinal from 0 to 5 while it is in the
  // list shows that the next sort asks the control again: the ordinals are now 5, 1 and 2, which
  // puts it last.
  static_cast<SortableComponent*>(list->Items(0))->SetSortingCriteria(5);
  list->SortControls(false);
  EXPECT_EQ(Labels(), (std::vector<std::string>{"third", "first", "second"}));  // ordinals 1, 2, 5
}

// The exact partitioning shows where equal keys end up.
TEST_F(OrderedControlList, EqualKeysEndWhereTheQuickSortPutsThem) {
  // The second row fits a partition that takes the middle entry as pivot and swaps equal keys too.
  // 2a swaps with 2e and 2b with 2d, giving e d c b a; then the left pair becomes d e and the
  // right pair a b, so the result is d e c a b. A stable sort would fail here.
  struct Case {
    std::vector<std::string> input, sorted;
  } const cases[] = {
      {{"1a", "1b"}, {"1b", "1a"}},
      {{"2a", "2b", "2c", "2d", "2e"}, {"2d", "2e", "2c", "2a", "2b"}},
      {{"3a", "1a", "3b", "2a", "1b", "3c"}, {"1b", "1a", "2a", "3c", "3a", "3b"}},
      {{"1a", "2a", "1b", "2b", "1c", "2c", "1d"}, {"1b", "1c", "1a", "1d", "2c", "2a", "2b"}},
      {{"5a", "4a", "3a", "2a", "1a"}, {"1a", "2a", "3a", "4a", "5a"}},
      {{"7a"}, {"7a"}},
  };
  for (const Case& c : cases) {
    // Clearing drops the entries of the previous case from the shared list. Their components stay
    // in owned until TearDown.
    list->Controls->Clear();
    Fill(c.input);
    list->SortControls(false);
    EXPECT_EQ(Labels(), c.sorted);
  }
}

TEST_F(OrderedControlList, KeysCompareAsSignedIntegers) {
  list->AddControl(Make("zero", 0, 0));
  list->AddControl(Make("max", 2147483647, 0));
  // The smallest int is written as a difference because 2147483648 does not fit an int literal.
  // With these extremes, comparing keys by subtracting them would overflow: 0 minus the smallest
  // int is out of range.
  list->AddControl(Make("min", -2147483647 - 1, 0));
  list->AddControl(Make("minus five", -5, 0));
  list->SortControls(false);
  EXPECT_EQ(Labels(), (std::vector<std::string>{"min", "minus five", "zero", "max"}));
}

TEST_F(OrderedControlList, SortingAnEmptyListDoesNothing) {
  list->SortControls(false);
  list->SortControls(true);
  EXPECT_EQ(list->Count(), 0);
}

TEST_F(OrderedControlList, ManyEntriesComeOutAscending) {
  unsigned seed = 17;
  for (int i = 0; i < 300; ++i) {
    seed = seed * 1103515245u + 12345u;
    // The fixed seed and the wrapping unsigned arithmetic give the same keys in each run. The
    // shifted value is at most 65535, so the remainder is 0 to 39 and Top lies between -20 and 19.
    // With 300 entries on 40 possible values, duplicates are certain, which is why the check below
    // accepts equal neighbours.
    list->AddControl(Make(std::to_string(i), 0, int(seed >> 16) % 40 - 20));
  }
  list->SortControls(true);
  ASSERT_EQ(list->Count(), 300);
  for (int i = 1; i < list->Count(); ++i)
    EXPECT_LE(list->Items(i - 1)->GetAlternateSortingCriteria(), list->Items(i)->GetAlternateSortingCriteria());
}

// ---- TKxNotificationListener --------------------------------------------------

struct Heard {
  // One call of the handler. The component pointer may belong to an object that has been freed
  // since, so tests compare it as an address and do not follow it.
  TComponent* component;
  TOperation operation;
  TComponent* watchedDuringCall;
  bool operator==(const Heard&) const = default;
};

class NotificationListener : public testing::Test {
protected:
  // The listener is owned by the form, so freeing the form in TearDown frees it as well. The
  // handler is set after construction, so the listener's own arrival on the form is not recorded.
  void SetUp() override {
    listener = new TKxNotificationListener(form);
    // GetComponent is sampled inside the handler, because the order matters: the listener has to
    // report the death first and forget the component afterwards.
    listener->OnNotify = [this](TComponent* c, TOperation op) { heard.push_back({c, op, listener->GetComponent()}); };
  }
  void TearDown() override { form->Free(); }

  TComponent* form = new TComponent(nullptr);
  TKxNotificationListener* listener = nullptr;
  std::vector<Heard> heard;
};

TEST_F(NotificationListener, HearsTheWatchedComponentDieAndForgetsIt) {
  TComponent* watched = new TComponent(nullptr);  // not on the listener's form
  listener->SetComponent(watched);
  EXPECT_EQ(listener->GetComponent(), watched);
  watched->Free();
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0], (Heard{watched, opRemove, watched}));  // the handler still sees it
  EXPECT_EQ(listener->GetComponent(), nullptr);
}

TEST_F(NotificationListener, ForwardsTheOwnersNotificationsToo) {
  // Naming the form as owner inserts the component there, and the form tells the components it
  // owns. The listener passes this on although it watches nothing.
  TComponent* sibling = new TComponent(form);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].component, sibling);
  EXPECT_EQ(heard[0].operation, opInsert);
  sibling->Free();
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[1].operation, opRemove);
}

TEST_F(NotificationListener, AReplacedComponentIsNoLongerWatched) {
  TComponent* first = new TComponent(nullptr);
  TComponent* second = new TComponent(nullptr);
  listener->SetComponent(first);
  // Repeating the value must not leave a second link to first behind. If one remained after the
  // switch to second, freeing first would show up in heard.
  listener->SetComponent(first);  // the same value: nothing changes
  listener->SetComponent(second);
  first->Free();
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(listener->GetComponent(), second);
  second->Free();
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].component, second);
}

TEST_F(NotificationListener, ALeftOverListenerIsSafeWhenTheWatchedComponentOutlivesIt) {
  TComponent* watched = new TComponent(nullptr);
  listener->SetComponent(watched);
  // A component that is freed leaves its owner, so TearDown can still free the form without
  // meeting the listener again.
  listener->Free();
  listener = nullptr;
  watched->Free();  // must not reach the freed listener
  EXPECT_TRUE(heard.empty());
}

TEST_F(NotificationListener, AComponentThatOnlyLeavesTheOwnerStaysWatched) {
  TComponent* watched = new TComponent(form);  // a sibling: the form passes on its news
  listener->SetComponent(watched);
  // Discards the insert notification that came from creating watched on the form.
  heard.clear();
  form->RemoveComponent(watched);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0], (Heard{watched, opRemove, watched}));
  // opRemove from the form does not prove that the component died, so the listener must keep its
  // reference here. Dropping it would lose the later, real destruction.
  EXPECT_EQ(listener->GetComponent(), watched);
  // Away from the form, its destruction still reaches the listener.
  watched->Free();
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[1], (Heard{watched, opRemove, watched}));
  EXPECT_EQ(listener->GetComponent(), nullptr);
}

TEST_F(NotificationListener, AComponentMovedToAnotherOwnerIsHeardWhenThatOwnerFreesIt) {
  TComponent* watched = new TComponent(form);
  listener->SetComponent(watched);
  TComponent* other = new TComponent(nullptr);
  other->InsertComponent(watched);
  EXPECT_EQ(listener->GetComponent(), watched);
  // Whatever the move between the owners reported is thrown away, so the count below covers the
  // destruction alone.
  heard.clear();
  other->Free();
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].component, watched);
  EXPECT_EQ(listener->GetComponent(), nullptr);
}

TEST(FoundationClasses, AreRegisteredWhileTheLibraryIsLoaded) {
  for (const char* name : {"TChangeablePersistent", "TKxActionedCollectionItem", "TKxNotificationListener",
                           "TKxCustomControl", "TKxWinControl", "TKxGraphicControl", "TKxLabelControl",
                           "TKxButtonControl", "TControlStub"})
    EXPECT_NE(GetClass(name), nullptr) << name;
  // The class is found by its name alone. With no owner given, the test has to free the result
  // itself.
  TComponent* listener = CreateComponent("TKxNotificationListener", nullptr);
  EXPECT_NE(dynamic_cast<TKxNotificationListener*>(listener), nullptr);
  listener->Free();
}

TEST(NotificationListenerProperties, PublishesComponentAndOnNotify) {
  const TPropInfo* component = GetPropInfo(TKxNotificationListener::StaticClass(), "Component");
  ASSERT_NE(component, nullptr);
  EXPECT_EQ(component->PropertyKind(), TPropertyKind::Component);
  const TPropInfo* onNotify = GetPropInfo(TKxNotificationListener::StaticClass(), "OnNotify");
  ASSERT_NE(onNotify, nullptr);
  EXPECT_EQ(onNotify->PropertyKind(), TPropertyKind::Event);
}

TEST(NotificationListenerProperties, TheWatchedComponentTravelsThroughFormFiles) {
  // The reader turns class names in the text into classes through the registry, so both have to be
  // registered before the text is read.
  RegisterClasses({TComponent::StaticClass(), TKxNotificationListener::StaticClass()});
  const std::string form =
      "object Root: TComponent\n"
      "  object Watched: TComponent\n"
      "  end\n"
      "  object Listener: TKxNotificationListener\n"
      "    Component = Watched\n"
      "  end\n"
      "end\n";
  TComponent* root = ReadComponentFromString(form);
  ASSERT_NE(root, nullptr);
  // Root owns both components read from the text, so FindComponent reaches them and one Free at
  // the end releases all three.
  auto* listener = static_cast<TKxNotificationListener*>(root->FindComponent("Listener"));
  ASSERT_NE(listener, nullptr);
  EXPECT_EQ(listener->GetComponent(), root->FindComponent("Watched"));
  const std::string written = WriteComponentToString(root);
  // The reference is written as the name of the component, which is what allows it to be resolved
  // again on reading.
  EXPECT_NE(written.find("Component = Watched"), std::string::npos) << written;
  root->Free();
  UnRegisterClass(TKxNotificationListener::StaticClass());
  UnRegisterClass(TComponent::StaticClass());
}

TEST(SmoothingMode, SupersamplingFactors) {
  // The first two modes share factor 1, meaning that the picture is not enlarged before it is
  // drawn. The other two give the number of samples along each side.
  EXPECT_EQ(KxSmoothingFactor(smNoSmoothing), 1);
  EXPECT_EQ(KxSmoothingFactor(smGDISmoothing), 1);
  EXPECT_EQ(KxSmoothingFactor(smMMXSmoothing2x), 2);
  EXPECT_EQ(KxSmoothingFactor(smMMXSmoothing4x), 4);
  EXPECT_EQ(GetEnumName(TypeInfo<TKxPanelHeaderState>(), hsMaximizeHot), "hsMaximizeHot");
}

}  // namespace
