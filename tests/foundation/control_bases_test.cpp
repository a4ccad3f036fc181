/*
 * Puts five control base classes through the same checks from one table of names, factories and
 * parent classes. Version is reached by name through the type information, as a form designer or
 * reader would reach it. One test lets a form own the controls and inspects the property; the next
 * makes them without an owner and searches their written text. A last test covers a stub that has
 * no such property.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "foundation/KxCommon.h"
#include "vcl/classes/Filer.h"
#include "vcl/classes/TypInfo.h"

namespace {

// The factory returns the common TControl type, so the loops can handle each class alike; parent
// is the expected direct ancestor, compared by pointer.
struct Base {
  const char* name;
  std::function<TControl*(TComponent*)> create;
  TClass parent;
};

const Base kBases[] = {
    {"TKxCustomControl", [](TComponent* o) { return new TKxCustomControl(o); }, TCustomControl::StaticClass()},
    {"TKxWinControl", [](TComponent* o) { return new TKxWinControl(o); }, TWinControl::StaticClass()},
    {"TKxGraphicControl", [](TComponent* o) { return new TKxGraphicControl(o); }, TGraphicControl::StaticClass()},
    {"TKxLabelControl", [](TComponent* o) { return new TKxLabelControl(o); }, TCustomLabel::StaticClass()},
    {"TKxButtonControl", [](TComponent* o) { return new TKxButtonControl(o); }, TButton::StaticClass()},
};

TEST(ControlBases, VersionIsEmptyPublishedAndNeverStored) {
  TComponent* form = new TComponent(nullptr);
  for (const Base& base : kBases) {
    SCOPED_TRACE(base.name);
    TControl* control = base.create(form);
    EXPECT_STREQ(control->ClassName(), base.name);
    EXPECT_EQ(control->ClassType()->parent, base.parent);

    const TPropInfo* version = GetPropInfo(control, "Version");
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->PropertyKind(), TPropertyKind::String);
    EXPECT_EQ(GetStrProp(control, "Version"), "");
    SetStrProp(control, "Version", "10.0");
    EXPECT_EQ(GetStrProp(control, "Version"), "10.0");
    EXPECT_FALSE(version->IsStored(control));  // not even when set
    // The framework's own properties are still there.
    EXPECT_NE(GetPropInfo(control, "Left"), nullptr);
  }
  form->Free();  // frees the controls it owns
}

TEST(ControlBases, VersionIsAbsentFromSavedForms) {
  for (const Base& base : kBases) {
    SCOPED_TRACE(base.name);
    TControl* control = base.create(nullptr);
    control->SetName("Sample");
    control->SetLeft(17);
    // Version gets a value before writing, so its absence from the text cannot be explained by an
    // empty string. Left is set for the opposite reason: it proves that properties were written at
    // all.
    SetStrProp(control, "Version", "10.0");
    const std::string text = WriteComponentToString(control);
    EXPECT_NE(text.find("object Sample: " + std::string(base.name)), std::string::npos) << text;
    EXPECT_NE(text.find("Left = 17"), std::string::npos) << text;
    EXPECT_EQ(text.find("Version"), std::string::npos) << text;
    control->Free();
  }
}

TEST(ControlStub, IsABareControl) {
  TControlStub* stub = new TControlStub(nullptr);
  EXPECT_EQ(stub->ClassType()->parent, TControl::StaticClass());
  EXPECT_EQ(GetPropInfo(stub, "Version"), nullptr);
  stub->Free();
}

}  // namespace
