// Which controls of the library show PopupMenu in form files: most publish
// it as the framework's controls do, with a component reference that reads
// back; the meters, the tab sheet and the panel's header and body do not.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "charts/KxGrid.h"
#include "charts/KxPie.h"
#include "charts/KxSimpleGrid.h"
#include "images/KxPngSpeedButton.h"
#include "lists/KxCategoryGroup.h"
#include "lists/KxListView.h"
#include "pages/KxPageControl.h"
#include "panels/KxGroup.h"
#include "panels/KxPanel.h"
#include "panels/KxPanelItem.h"
#include "panels/KxPanelParts.h"
#include "text/KxButton.h"
#include "text/KxLabel.h"
#include "text/KxSmoothLabel.h"
#include "vcl/Forms.h"
#include "vcl/Menus.h"
#include "vcl/classes/Filer.h"
#include "vcl/classes/TypInfo.h"

namespace {

// A row with a null Create still has its type information checked; just the trip through a form
// file is left out.
struct Case {
  TClass Class;
  bool Publishes;
  // Makes one on a form, to go through a form file; null: not placed alone.
  std::function<TControl*(TComponent*)> Create;
};

// Each instantiation is a plain function that fits the std::function in the table, and the return
// type turns the concrete pointer into a TControl pointer.
template <class T>
TControl* Make(TComponent* Owner) {
  return new T(Owner);
}

const Case kCases[] = {
    {TKxLabel::StaticClass(), true, Make<TKxLabel>},
    {TKxSmoothLabel::StaticClass(), true, Make<TKxSmoothLabel>},
    {TKxButton::StaticClass(), true, Make<TKxButton>},
    {TKxPngSpeedButton::StaticClass(), true, Make<TKxPngSpeedButton>},
    {TKxPanelItem::StaticClass(), true, nullptr},
    {TKxPanel::StaticClass(), true, Make<TKxPanel>},
    {TKxGroupPanel::StaticClass(), true, nullptr},
    {TKxGroup::StaticClass(), true, Make<TKxGroup>},
    {TKxListView::StaticClass(), true, Make<TKxListView>},
    {TKxCategoryGroup::StaticClass(), true, Make<TKxCategoryGroup>},
    {TKxPie::StaticClass(), true, Make<TKxPie>},
    {TKxPageControl::StaticClass(), true, Make<TKxPageControl>},
    {TKxGrid::StaticClass(), false, Make<TKxGrid>},
    {TKxSimpleGrid::StaticClass(), false, Make<TKxSimpleGrid>},
    {TKxTabSheet::StaticClass(), false, nullptr},
    {TKxPanelHeader::StaticClass(), false, nullptr},
    {TKxPanelBody::StaticClass(), false, nullptr},
};

TEST(PopupMenuPublishing, TheControlsThatPublishItWriteAndReadTheReference) {
  for (const Case& C : kCases) {
    SCOPED_TRACE(C.Class->name);
    const TPropInfo* Info = GetPropInfo(C.Class, "PopupMenu");
    // The presence must match in both directions, so a class that starts or stops publishing the
    // property fails here until its row is changed.
    ASSERT_EQ(Info != nullptr, C.Publishes);
    if (Info) EXPECT_EQ(Info->PropertyKind(), TPropertyKind::Component);
    if (!C.Create) continue;
    TCustomForm* Form = TCustomForm::Create<TForm>(nullptr);
    Form->SetName("Holder");
    // The menu needs a name because the form text refers to it by name. The form owns it, as it
    // owns the control below, so freeing the form releases both.
    auto* Menu = new TPopupMenu(Form);
    Menu->SetName("Menu");
    TControl* Control = C.Create(Form);
    Control->SetName("Subject");
    Control->SetParent(Form);
    // Set for the grids too: their reference exists at run time and must still be missing from the
    // text.
    Control->SetPopupMenu(Menu);
    const std::string Text = WriteComponentToString(Form);
    EXPECT_EQ(Text.find("PopupMenu = Menu") != std::string::npos, C.Publishes) << Text;
    TCustomForm* Copy = TCustomForm::Create<TForm>(nullptr);
    Copy->SetName("Other");
    ReadComponentFromString(Text, Copy);
    auto* Read = dynamic_cast<TControl*>(Copy->FindComponent("Subject"));
    ASSERT_NE(Read, nullptr) << Text;
    // The copy has its own component called Menu, and the reference has to point to that one, not
    // to the menu of the first form. For the classes that do not publish it, the control comes
    // back without a menu.
    EXPECT_EQ(Read->PopupMenu(), C.Publishes ? Copy->FindComponent("Menu") : nullptr);
    Copy->Free();
    Form->Free();
  }
}

}  // namespace
