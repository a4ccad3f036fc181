/*
 * Exercises published properties, which a class lists in DeclareProperties and which free
 * functions then find, read, write, compare and copy by name. One test widget covers the property
 * kinds, and two descendants show a changed default, an added property and plain inheritance. The
 * tests go from the list itself to access by name, default values, event binding through a root's
 * handler table, creation through the class record and copying between instances. Components made
 * with an owner are freed together with it, so those tests free the owner alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vcl/classes/Classes.h"

enum TShape { stCircle, stSquare, stTriangle };
// The names stand in the order of the values, because the ordinal picks the name: 2 gives
// stTriangle.
KX_ENUM_TYPE(TShape, "stCircle", "stSquare", "stTriangle");
using TShapes = Set<TShape>;

namespace {

class TWidget : public TComponent {
  KX_CLASS(TWidget, TComponent)
public:
  using TComponent::TComponent;

  // The order of the calls is the order of the list, after the properties of the base class. The
  // last argument is the default. An integer declared without one has no default and counts as
  // changed even at 0, while a string or float without one is compared with empty or 0.
  static void DeclareProperties(TPropertyList& p) {
    p.Integer("Width", &TWidget::width_, &TWidget::width_, 10);
    // Accessors may be field pointers, methods or lambdas; this property goes through its methods,
    // so a write by name runs SetShape.
    p.Enumeration("Shape", &TWidget::GetShape, &TWidget::SetShape, stCircle);
    p.Set("Shapes", &TWidget::shapes_, &TWidget::shapes_, TShapes{stSquare});
    p.Boolean("Visible", &TWidget::visible_, &TWidget::visible_, true);
    p.String("Caption", &TWidget::caption_, &TWidget::caption_);
    p.Float("Ratio", &TWidget::ratio_, &TWidget::ratio_);
    p.Color("Color", &TWidget::color_, &TWidget::color_, 0x00FFFFFF);
    // Without a declared default the Stored rule alone decides: at 5 the property counts as
    // default, at 101 it does not.
    p.Integer("Hidden", [](TWidget* w) { return w->hidden_; }, [](TWidget* w, int v) { w->hidden_ = v; })
        .Stored(&TWidget::IsHiddenStored);
    p.Integer("Always", &TWidget::always_, &TWidget::always_);
    p.Event("OnClick", &TWidget::OnClick);
  }

  TShape GetShape() const { return shape_; }
  void SetShape(TShape v) { shape_ = v; }
  bool IsHiddenStored() const { return hidden_ > 100; }

  TNotifyEvent OnClick;
  // Where a default is declared above, the initial value repeats it. If the two differ, a fresh
  // widget no longer counts as unchanged and DefaultsAndStoredRules fails.
  int width_ = 10;
  TShape shape_ = stCircle;
  TShapes shapes_{stSquare};
  bool visible_ = true;
  std::string caption_;
  double ratio_ = 0;
  int color_ = 0x00FFFFFF;
  int hidden_ = 5;
  int always_ = 0;
};

// Redeclares Width with another default, adds one property.
class TWideWidget : public TWidget {
  KX_CLASS(TWideWidget, TWidget)
public:
  using TWidget::TWidget;
  static void DeclareProperties(TPropertyList& p) {
    // Find returns the inherited entry as this class's own list holds it, so the new default stays
    // here: TWidget still reports 10. Width also keeps its place in the order.
    p.Find("Width")->Default(99);
    p.Integer("Extra", &TWideWidget::extra_, &TWideWidget::extra_, 0);
  }
  int extra_ = 0;
};

// Adds nothing: inherits the list unchanged.
class TSameWidget : public TWidget {
  KX_CLASS(TSameWidget, TWidget)
public:
  using TWidget::TWidget;
};

std::vector<std::string> Names(TClass cls) {
  std::vector<std::string> names;
  for (const TPropInfo* p : GetPropList(cls)) names.push_back(p->Name());
  return names;
}

}  // namespace

TEST(TypInfo, PropertiesInPublishedOrderBaseFirst) {
  std::vector<std::string> base = {"Name", "Tag", "Width", "Shape", "Shapes", "Visible", "Caption",
                                   "Ratio", "Color", "Hidden", "Always", "OnClick"};
  EXPECT_EQ(Names(TWidget::StaticClass()), base);
  EXPECT_EQ(Names(TSameWidget::StaticClass()), base);
  base.push_back("Extra");
  EXPECT_EQ(Names(TWideWidget::StaticClass()), base);
  // Lookup ignores case, so width finds Width.
  EXPECT_EQ(GetPropInfo(TWideWidget::StaticClass(), "width")->DefaultOrd(), 99);
  EXPECT_EQ(GetPropInfo(TWidget::StaticClass(), "Width")->DefaultOrd(), 10);
  EXPECT_EQ(GetPropInfo(TWidget::StaticClass(), "Width")->DeclaringClass(), TWidget::StaticClass());
  // An inherited property still names the class that declared it, not the class whose list was
  // asked.
  EXPECT_EQ(GetPropInfo(TWidget::StaticClass(), "Tag")->DeclaringClass(), TComponent::StaticClass());
  EXPECT_EQ(GetPropInfo(TWidget::StaticClass(), "Nope"), nullptr);
}

TEST(TypInfo, KindsAndTypeInfo) {
  auto kind = [](const char* name) { return GetPropInfo(TWidget::StaticClass(), name)->Kind(); };
  EXPECT_EQ(kind("Width"), tkInteger);
  EXPECT_EQ(kind("Shape"), tkEnumeration);
  // A boolean has no kind of its own and is handled as an enumeration.
  EXPECT_EQ(kind("Visible"), tkEnumeration);
  EXPECT_EQ(kind("Shapes"), tkSet);
  EXPECT_EQ(kind("Caption"), tkLString);
  EXPECT_EQ(kind("Ratio"), tkFloat);
  EXPECT_EQ(kind("OnClick"), tkMethod);
  // Color is declared with its own type record, and that record is what tells it from other
  // properties.
  EXPECT_EQ(GetPropInfo(TWidget::StaticClass(), "Color")->PropType(), ColorTypeInfo());
  EXPECT_EQ(GetEnumName(TypeInfo<TShape>(), 2), "stTriangle");
  EXPECT_EQ(GetEnumValue(TypeInfo<TShape>(), "STSQUARE"), 1);
  // An unknown name gives -1 here, while SetEnumProp throws for the same name.
  EXPECT_EQ(GetEnumValue(TypeInfo<TShape>(), "stHexagon"), -1);
  EXPECT_EQ(GetEnumName(TypeInfo<TShape>(), 3), "");
}

TEST(TypInfo, AccessByName) {
  auto* w = new TWidget(nullptr);
  SetOrdProp(w, "Width", 42);
  EXPECT_EQ(w->width_, 42);
  SetEnumProp(w, "Shape", "stTriangle");
  EXPECT_EQ(w->shape_, stTriangle);
  EXPECT_EQ(GetEnumProp(w, "Shape"), "stTriangle");
  // Reading accepts a space after the comma; the text that comes back has none.
  SetSetProp(w, "Shapes", "[stCircle, stTriangle]");
  EXPECT_EQ(w->shapes_, (TShapes{stCircle, stTriangle}));
  EXPECT_EQ(GetSetProp(w, "Shapes"), "[stCircle,stTriangle]");
  SetStrProp(w, "Caption", "Hello");
  EXPECT_EQ(GetStrProp(w, "caption"), "Hello");
  SetFloatProp(w, "Ratio", 2.5);
  EXPECT_DOUBLE_EQ(GetFloatProp(w, "Ratio"), 2.5);
  SetOrdProp(w, "Hidden", 7);
  EXPECT_EQ(GetOrdProp(w, "Hidden"), 7);
  // GetPropInfo answers an unknown name with null, but access by name throws. It also throws when
  // the property exists with another kind, as Width does for GetStrProp.
  EXPECT_THROW(GetOrdProp(w, "Missing"), EPropertyError);
  EXPECT_THROW(GetStrProp(w, "Width"), EPropertyError);
  EXPECT_THROW(SetEnumProp(w, "Shape", "stHexagon"), EPropertyError);
  w->Free();
}

TEST(TypInfo, DefaultsAndStoredRules) {
  auto* w = new TWidget(nullptr);
  auto isDefault = [w](const char* name) { return IsDefaultPropValue(w, GetPropInfo(w, name)); };
  EXPECT_TRUE(isDefault("Width"));
  EXPECT_TRUE(isDefault("Shape"));
  EXPECT_TRUE(isDefault("Shapes"));
  EXPECT_TRUE(isDefault("Visible"));
  EXPECT_TRUE(isDefault("Caption"));  // strings default to empty
  EXPECT_TRUE(isDefault("Ratio"));    // floats default to 0
  EXPECT_TRUE(isDefault("Hidden"));   // its stored rule says no
  EXPECT_FALSE(isDefault("Always"));  // nodefault: always written
  EXPECT_TRUE(isDefault("OnClick"));
  EXPECT_TRUE(isDefault("Name"));     // written by the object header
  // Each value moves just off its default; Hidden goes to 101 because its rule wants more than
  // 100.
  w->width_ = 11;
  w->shapes_ = {};
  w->visible_ = false;
  w->caption_ = "x";
  w->ratio_ = 0.5;
  w->hidden_ = 101;
  for (const char* name : {"Width", "Shapes", "Visible", "Caption", "Ratio", "Hidden"})
    EXPECT_FALSE(isDefault(name)) << name;
  w->Free();
}

TEST(TypInfo, EventsBindThroughTheRootsHandlerTable) {
  class TRoot : public TComponent {
  public:
    using TComponent::TComponent;
    void ButtonClick(TObject* Sender) { clicked = Sender; }
    TObject* clicked = nullptr;
  };
  auto* root = new TRoot(nullptr);
  auto* w = new TWidget(root);
  root->RegisterHandler("ButtonClick", &TRoot::ButtonClick);
  // The handler is found without regard to case, but the event keeps the name as it was passed in,
  // so GetMethodName returns buttonclick and not ButtonClick.
  SetMethodProp(w, "OnClick", root, "buttonclick");
  ASSERT_TRUE(w->OnClick);
  w->OnClick(w);
  EXPECT_EQ(root->clicked, w);
  EXPECT_EQ(GetMethodName(w, "OnClick"), "buttonclick");
  EXPECT_FALSE(IsDefaultPropValue(w, GetPropInfo(w, "OnClick")));
  EXPECT_THROW(SetMethodProp(w, "OnClick", root, "Missing"), EPropertyError);
  // A handler of another type does not fit.
  root->RegisterHandler("Wrong", std::function<void(int)>([](int) {}));
  EXPECT_THROW(SetMethodProp(w, "OnClick", root, "Wrong"), EPropertyError);
  SetMethodProp(w, "OnClick", root, "");
  EXPECT_FALSE(w->OnClick);
  EXPECT_EQ(GetMethodName(w, "OnClick"), "");
  root->Free();
}

TEST(TypInfo, IntegerIdentMappers) {
  const TTypeInfo* cursor = IntegerTypeInfo("TTestCursor");
  // Asking again for the same name gives the same record, so mappers registered under it can be
  // found later by name.
  EXPECT_EQ(cursor, IntegerTypeInfo("TTestCursor"));
  EXPECT_EQ(FindIdentToInt(cursor), nullptr);
  // Both mappers return false for a value they don't know and leave the output as it was, as the 5
  // below shows.
  RegisterIntegerConsts(
      cursor,
      [](const std::string& s, std::int32_t& v) {
        if (s != "crHand") return false;
        v = -21;
        return true;
      },
      [](std::int32_t v, std::string& s) {
        if (v != -21) return false;
        s = "crHand";
        return true;
      });
  std::int32_t value = 0;
  ASSERT_NE(FindIdentToInt(cursor), nullptr);
  EXPECT_TRUE((*FindIdentToInt(cursor))("crHand", value));
  EXPECT_EQ(value, -21);
  std::string ident;
  EXPECT_FALSE((*FindIntToIdent(cursor))(5, ident));
}

TEST(TypInfo, ClassesKnowHowTheyAreMade) {
  EXPECT_NE(TWidget::StaticClass()->create, nullptr);
  EXPECT_EQ(TWidget::StaticClass()->createItem, nullptr);
  // Not every class can be made this way, so create has to be checked for null before it is
  // called.
  EXPECT_EQ(TPersistent::StaticClass()->create, nullptr);
  auto* owner = new TComponent(nullptr);
  // The owner passed in reaches the constructor, so the new widget is counted by owner and freed
  // with it.
  TObject* made = TWidget::StaticClass()->create(owner);
  EXPECT_STREQ(made->ClassName(), "TWidget");
  EXPECT_EQ(owner->ComponentCount(), 1);
  owner->Free();
}

TEST(TypInfo, AssignPublishedPropertiesCopiesSharedDeclarations) {
  auto* root = new TComponent(nullptr);
  auto* source = new TWideWidget(root);
  auto* target = new TWidget(root);
  source->SetName("Source");
  source->width_ = 31;
  source->shape_ = stSquare;
  source->shapes_ = {stCircle};
  source->visible_ = false;
  source->caption_ = "copied";
  source->ratio_ = 0.75;
  source->extra_ = 5;
  source->SetTag(3);
  int clicks = 0;
  // The handler itself is copied, so the target's event runs this same lambda and raises the same
  // counter.
  source->OnClick = [&](TObject*) { ++clicks; };
  // Width is copied although the source class redeclares its default: a property is shared by its
  // declaration, not by its default.
  AssignPublishedProperties(target, source);
  EXPECT_EQ(target->width_, 31);
  EXPECT_EQ(target->shape_, stSquare);
  EXPECT_EQ(target->shapes_, (TShapes{stCircle}));
  EXPECT_FALSE(target->visible_);
  EXPECT_EQ(target->caption_, "copied");
  EXPECT_DOUBLE_EQ(target->ratio_, 0.75);
  EXPECT_EQ(target->GetTag(), 3);
  EXPECT_EQ(target->Name(), "");  // names stay unique
  ASSERT_TRUE(target->OnClick);
  target->OnClick(target);
  EXPECT_EQ(clicks, 1);
  // Extra belongs to the wider class only; the other way round it is left.
  auto* wide = new TWideWidget(root);
  AssignPublishedProperties(wide, target);
  EXPECT_EQ(wide->extra_, 0);
  EXPECT_EQ(wide->width_, 31);
  root->Free();
}
