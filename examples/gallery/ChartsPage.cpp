// The charts: the same 3D pie at each quality (1x, 2x and 4x supersampling)
// with legend and captions; the status line names the section under the
// mouse.  A right click on a pie opens a menu that moves or hides its legend.
#include <string>
#include <vector>

#include "GalleryPage.h"
#include "charts/KxPie.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"

namespace {

// Draws the same data as three pies that differ in smoothing mode, so that the qualities can be
// compared side by side. BuildChartsPage creates one legend menu, then walks kQualities and has
// NewPie build a pie for each entry. The pies' mouse handlers and the menu's handlers report
// through the status object, which they hold by reference and which must therefore outlive them.
// The menu finds its pie through PopupComponent, so it needs no pointer to a particular one.
struct SampleSection {
  const char* Caption;
  double Value;
  TColor Color;
};

// The values add up to 100, so a section's share in percent equals its value: Tables is 30 of 100,
// or 30 percent.
constexpr SampleSection kSections[] = {
    {"Tables", 30, static_cast<TColor>(0x3C8CE6)},   {"Monitors", 22, static_cast<TColor>(0xB48246)},
    {"Cars", 18, static_cast<TColor>(0x50B45A)},     {"Bikes", 12, static_cast<TColor>(0x3C3CC8)},
    {"Phones", 10, static_cast<TColor>(0xA05AA0)},   {"Books", 8, static_cast<TColor>(0x28C8DC)},
};

// Name appears in the title above the pie, in the status texts and in the component name, as in
// "Pie2x".
struct Quality {
  const char* Name;
  TKxSmoothingMode Mode;
};

constexpr Quality kQualities[] = {{"1x", smNoSmoothing}, {"2x", smMMXSmoothing2x}, {"4x", smMMXSmoothing4x}};

TKxPie* NewPie(TWinControl* Container, const Quality& Q, int Left, TGalleryStatus& Status) {
  auto* Pie = new TKxPie(Container->Owner());
  Pie->SetName(std::string("Pie") + Q.Name);
  Pie->SetParent(Container);
  Pie->SetBounds(Left, 40, 250, 330);
  Pie->SetColor(clWhite);
  // Groups the additions into one change of the collection; the EndUpdate after the loop must
  // match it.
  Pie->Values()->BeginUpdate();
  for (const SampleSection& S : kSections) {
    TKxPieValue* V = Pie->Values()->Add();
    V->SetValue(S.Value);
    V->SetColor(S.Color);
    V->SetCaption(S.Caption);
    V->SetLegend(S.Caption);
    V->SetShowLegend(true);
  }
  Pie->Values()->EndUpdate();
  Pie->SetPieZAngle(50);
  Pie->SetPieHeight(24);
  Pie->SetPieStartAngle(-30);
  Pie->SetPieEdgeColor(DarkerThanSurface);
  Pie->PieText()->SetTextType(ctPercent);
  Pie->SetShowLegend(true);
  Pie->SetPieLegendPosition(lpBottom);
  Pie->SetQuality(Q.Mode);
  // The handlers capture this string by value, so each pie reports its own quality after NewPie
  // has returned.
  const std::string Name = Q.Name;
  Pie->OnSectorMouseEnter = [&Status, Name](TObject*, TKxPieValue* Section) {
    Status.SetStatus("Section under the mouse: " + Section->Caption() + " (" + Name + ")");
  };
  Pie->OnSectorMouseLeave = [&Status](TObject*, TKxPieValue*) { Status.SetStatus("No section under the mouse."); };
  Pie->OnSectorMouseDown = [&Status, Name](TObject*, TMouseButton, TShiftState, int, int, TKxPieValue* Section) {
    Status.SetStatus("Pressed on section: " + Section->Caption() + " (" + Name + ")");
  };
  return Pie;
}

// Caption, with its access key, is for the menu; Name is the plain word for the status line.
struct LegendPlace {
  const char* Caption;
  TKxPieLegendPosition Position;
  const char* Name;
};

constexpr LegendPlace kLegendPlaces[] = {
    {"Legend at the &top", lpTop, "top"},     {"Legend at the &left", lpLeft, "left"},
    {"Legend at the &right", lpRight, "right"}, {"Legend at the &bottom", lpBottom, "bottom"}};

// The menu of the pies: it acts on the pie it was opened on.
TPopupMenu* NewLegendMenu(TWinControl* Container, TGalleryStatus& Status) {
  auto* Menu = new TPopupMenu(Container->Owner());
  Menu->SetName("LegendMenu");
  // Evaluated on each use; gives null when the menu was not opened on a pie, and the handlers then
  // do nothing.
  auto PieOf = [Menu] { return dynamic_cast<TKxPie*>(Menu->PopupComponent()); };
  std::vector<TMenuItem*> Places;
  for (const LegendPlace& L : kLegendPlaces) {
    auto* Item = new TMenuItem(Container->Owner());
    Item->SetCaption(L.Caption);
    Item->SetRadioItem(true);
    Item->SetGroupIndex(1);
    Item->OnClick = [PieOf, &Status, L](TObject*) {
      if (TKxPie* Pie = PieOf()) {
        // Choosing a place also brings back a hidden legend, as the choice would otherwise have no
        // visible effect.
        Pie->SetShowLegend(true);
        Pie->SetPieLegendPosition(L.Position);
        Status.SetStatus("Legend of " + Pie->Name() + ": " + L.Name);
      }
    };
    Menu->Items()->Add(Item);
    Places.push_back(Item);
  }
  auto* Line = new TMenuItem(Container->Owner());
  Line->SetCaption("-");
  Menu->Items()->Add(Line);
  auto* Hide = new TMenuItem(Container->Owner());
  Hide->SetCaption("&Hide the legend");
  Hide->OnClick = [PieOf, &Status](TObject*) {
    if (TKxPie* Pie = PieOf()) {
      // Toggles first, so that the status text below reads the new state. The item's own caption
      // is brought up to date when the menu next opens.
      Pie->SetShowLegend(!Pie->ShowLegend());
      Status.SetStatus("Legend of " + Pie->Name() + (Pie->ShowLegend() ? ": shown" : ": hidden"));
    }
  };
  Menu->Items()->Add(Hide);
  // The marks follow the pie the menu opens on.
  Menu->OnPopup = [PieOf, Places, Hide](TObject*) {
    TKxPie* Pie = PieOf();
    if (!Pie) return;
    // While the legend is hidden no place is marked. With the legend shown at the right, only item
    // 2 is checked.
    for (std::size_t I = 0; I < Places.size(); ++I)
      Places[I]->SetChecked(Pie->ShowLegend() && Pie->PieLegendPosition() == kLegendPlaces[I].Position);
    // Both captions use H as the access key, so the same key works in either state.
    Hide->SetCaption(Pie->ShowLegend() ? "&Hide the legend" : "S&how the legend");
  };
  return Menu;
}

// The menu is made before the loop because the three pies share it. A pie is 250 wide and Left
// grows by 260, so they start at 10, 270 and 530 with gaps of 10.
void BuildChartsPage(TWinControl* Container, TGalleryStatus& Status) {
  TPopupMenu* LegendMenu = NewLegendMenu(Container, Status);
  int Left = 10;
  for (const Quality& Q : kQualities) {
    auto* Title = new TLabel(Container->Owner());
    Title->SetParent(Container);
    Title->SetBounds(Left + 4, 14, 240, 17);
    Title->SetCaption(std::string("Quality ") + Q.Name);
    NewPie(Container, Q, Left, Status)->SetPopupMenu(LegendMenu);
    Left += 260;
  }
}

// Initialising this constant registers the page; its value is not read here.
const bool Registered = RegisterGalleryPage({"Charts", 60, BuildChartsPage});

}  // namespace
