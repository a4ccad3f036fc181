// The task panes page: a side bar (panel group) of panels with link items
// in the Korvex style beside one in the XP-like style, and a button that
// switches the system's themes, which the XP-like style follows at once.
#include <string>

#include "GalleryPage.h"
#include "panels/KxComponentStyles.h"
#include "panels/KxGroup.h"
#include "panels/KxPanelItem.h"
#include "vcl/StdCtrls.h"
#include "vcl/controls/ThemeServices.h"

namespace {

struct PaneLayout {
  const char* Caption;
  std::vector<const char*> Items;
};

// Both side bars are filled from this one table, so they differ only in style and position.
const PaneLayout kPanes[] = {
    {"File and folder tasks", {"Make a new folder", "Publish this folder", "Share this folder"}},
    {"Other places", {"Desktop", "My Computer", "My Network Places"}},
    {"Details", {"Documents", "File folder"}},
};

// Makes one bar with its own panels and items; only the style object comes from the caller. The
// components belong to Container's owner, so the returned pointer need not be kept or freed.
TKxGroup* NewSideBar(TWinControl* Container, TKxGroupBaseStyle* Style, int Left, TGalleryStatus& Status) {
  TComponent* Owner = Container->Owner();
  auto* Group = new TKxGroup(Owner);
  Group->SetParent(Container);
  Group->SetAlign(alNone);
  Group->SetBounds(Left, 8, 200, 330);
  Group->SetCustomStyle(Style);
  for (const PaneLayout& Layout : kPanes) {
    auto* Panel = new TKxGroupPanel(Owner);
    Panel->SetCaption(Layout.Caption);
    Panel->SetParent(Group);
    for (const char* Caption : Layout.Items) {
      auto* Item = new TKxPanelItem(Owner);
      Item->SetCaption(Caption);
      Item->SetParent(Panel);
    }
    // Item may be null here, in which case the name between the quotes is empty.
    Panel->OnItemClick = [&Status, Panel](TObject*, TKxPanelItem* Item) {
      Status.SetStatus(std::string("Task \"") + (Item ? Item->Caption() : "") + "\" in " + Panel->Caption());
    };
    Panel->OnStateChanged = [&Status, Panel](TObject*, TKxPanelState State, TKxPanelState) {
      Status.SetStatus(Panel->Caption() + (State == psMinimized ? " collapsed" : " expanded"));
    };
  }
  return Group;
}

void BuildTaskPanesPage(TWinControl* Container, TGalleryStatus& Status) {
  TComponent* Owner = Container->Owner();
  auto* Korvex = new TKxKorvexComponentStyle(Owner);
  auto* XP = new TKxXPComponentStyle(Owner);
  NewSideBar(Container, Korvex, 8, Status);
  // The first bar ends at 8 + 200 = 208, and a gap of 16 gives 224. The same step from there gives
  // the button's 440.
  NewSideBar(Container, XP, 224, Status);
  auto* Switch = new TButton(Owner);
  Switch->SetParent(Container);
  Switch->SetBounds(440, 8, 140, 25);
  Switch->SetCaption("Switch themes");
  // The order matters: the theme setting is flipped first, then the XP style is told to update, so
  // it works from the new setting. The other style is not updated here. The message reads the
  // setting back instead of assuming that the flip took effect.
  Switch->OnClick = [XP, &Status](TObject*) {
    ThemeServices()->SetThemesEnabled(!ThemeServices()->ThemesEnabled());
    XP->UpdateStyleData(0);
    Status.SetStatus(ThemeServices()->ThemesEnabled() ? "Themes on" : "Themes off");
  };
}

const bool Registered = RegisterGalleryPage({"Task panes", 40, BuildTaskPanesPage});

}  // namespace
