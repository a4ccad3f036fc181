// The panels page: task panels with link items in a plain style made here
// (gradient headers with a drawn chevron button, a white body, a short
// animation).  Clicking a header collapses or expands its panel; clicking an
// item says which one in the status line.
#include <string>

#include "GalleryPage.h"
#include "panels/KxPanel.h"
#include "panels/KxPanelItem.h"
#include "vcl/ImgList.h"
#include "vcl/StdCtrls.h"

namespace {

// TColor constants read blue, green, red from the high end: here blue 0xB0, green 0x8A, red 0x60.
constexpr TColor kFrame = 0x00B08A60;   // a soft blue
constexpr TColor kHeaderTo = 0x00F0D8C0;
constexpr TColor kGlyph = 0x00804020;
constexpr TColor kGlyphHot = 0x00E08030;

// A 16 x 16 chevron pointing up (collapse) or down (expand) on a white disc.
void DrawChevron(TCanvas* Canvas, int Left, bool Up, TColor Color) {
  Canvas->Brush()->SetColor(clWhite);
  Canvas->Pen()->SetColor(kFrame);
  // The disc stays a pixel inside the 16 by 16 cell, so the background colour remains around it
  // for masking.
  Canvas->Ellipse(Left + 1, 1, Left + 15, 15);
  Canvas->Pen()->SetColor(Color);
  Canvas->Pen()->SetWidth(2);
  // Y0 is the height of the two ends and Y1 that of the tip. As y grows downwards, pointing up
  // means ends at 9 and the tip at 6; pointing down swaps them.
  const int Y0 = Up ? 9 : 6, Y1 = Up ? 6 : 9;
  Canvas->MoveTo(Left + 5, Y0);
  Canvas->LineTo(Left + 8, Y1);
  // The target lies one step beyond the matching end, on the same slope: pointing up, the line
  // runs from (8, 6) through (11, 9) to (12, 10).
  Canvas->LineTo(Left + 12, Y0 + (Up ? 1 : -1));
  // Back to one pixel, since the next chevron on the same canvas draws its disc's outline before
  // setting a width.
  Canvas->Pen()->SetWidth(1);
}

// Pictures: 0 collapse, 1 collapse hot, 2 expand, 3 expand hot.
TImageList* NewButtonImages(TComponent* Owner) {
  auto* Images = new TImageList(Owner);
  // Four cells of 16 pixels side by side, added in one call; a chevron's Left of 0, 16, 32 or 48
  // thus decides its picture number.
  auto* Strip = new TBitmap(64, 16);
  Strip->Canvas()->Brush()->SetColor(clFuchsia);
  Strip->Canvas()->FillRect(TRect{0, 0, 64, 16});
  DrawChevron(Strip->Canvas(), 0, true, kGlyph);
  DrawChevron(Strip->Canvas(), 16, true, kGlyphHot);
  DrawChevron(Strip->Canvas(), 32, false, kGlyph);
  DrawChevron(Strip->Canvas(), 48, false, kGlyphHot);
  Images->AddMasked(Strip, clFuchsia);
  Strip->Free();
  return Images;
}

// Small coloured squares for the items.
TImageList* NewItemImages(TComponent* Owner) {
  auto* Images = new TImageList(Owner);
  const TColor Colors[] = {0x003070E0, 0x0040A040, 0x00C06030, 0x002090D0};
  auto* Strip = new TBitmap(64, 16);
  for (int I = 0; I < 4; ++I) {
    Strip->Canvas()->Brush()->SetColor(Colors[I]);
    Strip->Canvas()->Pen()->SetColor(clGray);
    // Two pixels in from the cell's edges: for I = 3 the square runs from 50 to 62 in the cell
    // from 48 to 64.
    Strip->Canvas()->Rectangle(I * 16 + 2, 2, I * 16 + 14, 14);
  }
  Images->Add(Strip, nullptr);
  Strip->Free();
  return Images;
}

// Returns a style owned by Owner. BuildPanelsPage gives the same object to its three panels, so a
// later change to it concerns them together.
TKxGroupBaseStyle* NewPlainStyle(TComponent* Owner) {
  auto* Style = new TKxGroupBaseStyle(Owner);
  TKxPanelHeaderStyle* Header = Style->Header();
  Header->SetHeight(24);
  Header->SetEdgeWidth(6);
  Header->SetBorderColor(kFrame);
  Header->Gradient()->SetStartColor(clWhite);
  Header->Gradient()->SetEndColor(kHeaderTo);
  Header->Font()->SetStyle(TFontStyles{fsBold});
  Header->Font()->SetColor(0x00603010);
  Header->FocusFont()->SetStyle(TFontStyles{fsBold});
  Header->FocusFont()->SetColor(0x00C05020);
  TKxPanelHeaderButton* Button = Header->Button();
  Button->SetImageList(NewButtonImages(Owner));
  // These numbers are positions in the strip from NewButtonImages and must change with it. Pressed
  // reuses the hot picture, so four pictures serve six states.
  Button->SetMinimize(0);
  Button->SetMinimizeHot(1);
  Button->SetMinimizePressed(1);
  Button->SetMaximize(2);
  Button->SetMaximizeHot(3);
  Button->SetMaximizePressed(3);
  Button->SetRightOffset(1);
  Style->Body()->SetBodyColor(clWhite);
  Style->Body()->SetBorderColor(kFrame);
  Style->Items()->SetColor(0x00803000);
  Style->Items()->SetSelectedColor(0x00E06020);
  Style->Items()->SetStaticUnderline(false);
  Style->Items()->SetAlignOffset(8);
  Style->Animation()->SetEnabled(true);
  Style->Animation()->SetSteps(6);
  Style->Animation()->SetSpeed(15);
  return Style;
}

struct PanelLayout {
  const char* Caption;
  std::vector<const char*> Items;
  bool Collapsed;
};

void BuildPanelsPage(TWinControl* Container, TGalleryStatus& Status) {
  TComponent* Owner = Container->Owner();
  TKxGroupBaseStyle* Style = NewPlainStyle(Owner);
  TImageList* ItemImages = NewItemImages(Owner);
  const PanelLayout Layouts[] = {
      {"System tasks", {"View system information", "Add or remove programs", "Change a setting"}, false},
      {"Other places", {"My Network Places", "My Documents", "Shared Documents", "Control Panel"}, false},
      {"Details", {"Local disk (C:)", "Free space: 12.4 GB"}, true},
  };
  int Left = 16;
  for (const PanelLayout& Layout : Layouts) {
    auto* Panel = new TKxPanel(Owner);
    Panel->SetParent(Container);
    // The height of 40 is only a starting value, as automatic height is switched on below.
    Panel->SetBounds(Left, 16, 200, 40);
    Panel->SetCaption(Layout.Caption);
    Panel->SetCustomStyle(Style);
    Panel->SetItemImages(ItemImages);
    Panel->SetAutoHeight(true);
    int Image = 0;
    for (const char* Caption : Layout.Items) {
      auto* Item = new TKxPanelItem(Owner);
      Item->SetCaption(Caption);
      // The remainder keeps the index within the four item pictures; a fifth item would start
      // again at picture 0.
      Item->SetImageIndex(Image++ % 4);
      Item->SetParent(Panel);
    }
    // Panel is captured by value, since the loop variable ends with its round. A null Item is
    // reported as an empty name.
    Panel->OnItemClick = [&Status, Panel](TObject*, TKxPanelItem* Item) {
      Status.SetStatus(std::string("Clicked \"") + (Item ? Item->Caption() : "") + "\" in " + Panel->Caption());
    };
    // Any state other than psMinimized is reported as expanded. The height is read when the
    // handler runs.
    Panel->OnStateChanged = [&Status, Panel](TObject*, TKxPanelState State, TKxPanelState) {
      Status.SetStatus(Panel->Caption() + (State == psMinimized ? " collapsed" : " expanded") + " to " +
                       std::to_string(Panel->Height()) + " pixels");
    };
    if (Layout.Collapsed) {
      // Animation is off during this first collapse, so the page is not built with a panel in
      // mid-movement. The setting lives in the shared style, so it must be switched on again or
      // the other panels would lose their animation too.
      Style->Animation()->SetEnabled(false);
      Panel->SetState(psMinimized);
      Style->Animation()->SetEnabled(true);
    }
    // The panel's width of 200 plus a gap of 16: the panels start at 16, 232 and 448.
    Left += 216;
  }
  auto* Hint = new TLabel(Owner);
  Hint->SetParent(Container);
  Hint->SetBounds(16, 260, 600, 20);
  Hint->SetCaption("Click a header (or press Space, Left or Right on it) to collapse or expand its panel.");
}

const bool Registered = RegisterGalleryPage({"Panels", 30, BuildPanelsPage});

}  // namespace
