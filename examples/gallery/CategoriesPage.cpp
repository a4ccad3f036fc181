// The category group: a navigation column of categories with images, one
// of them disabled and one hidden, a selection mark, and beside it a second
// group that selects several at once over a picture.  The status line says
// what was clicked.
#include <string>

#include "GalleryPage.h"
#include "lists/KxCategoryGroup.h"
#include "vcl/ImgList.h"
#include "vcl/StdCtrls.h"

namespace {

// Puts two category groups side by side on the gallery page "Lists". BuildCategoriesPage makes the
// image list first, since the Mail group refers to it, then fills Mail from kPlaces and Filters
// from a list of its own. Both groups come from NewGroup, which sends clicks to the status line
// and supplies the hint text. The click handlers hold the status object by reference, so it must
// outlive the groups.
constexpr const char* kPlaces[] = {"Inbox", "Drafts", "Sent items", "Archive", "Junk",
                                   "Calendar", "Contacts", "Tasks", "Notes", "Settings"};
// The number of colours is relied on elsewhere: with eight of them the category images are 0 to 7
// and the selection mark is 8. A change here must be carried over to the modulo and to
// SetSelectedIndex in BuildCategoriesPage.
constexpr TColor kImageColors[] = {clRed, clGreen, clBlue, clOlive, clPurple, clTeal, clMaroon, clNavy};

// Squares of one colour each with a lighter middle; the last image is the
// selection mark (a small tick-like triangle).
TImageList* MakeImages(TComponent* Owner) {
  auto* Images = new TImageList(Owner);
  Images->SetSize(16, 16);
  for (TColor Color : kImageColors) {
    auto* Image = new TBitmap(16, 16);
    TCanvas* C = Image->Canvas();
    C->Brush()->SetColor(Color);
    C->FillRect(Rect(1, 1, 15, 15));
    C->Brush()->SetColor(clWhite);
    C->FillRect(Rect(5, 5, 11, 11));
    Images->Add(Image, nullptr);
    Image->Free();
  }
  auto* Mark = new TBitmap(16, 16);
  Mark->Canvas()->Brush()->SetColor(clWhite);
  Mark->Canvas()->FillRect(Rect(0, 0, 16, 16));
  Mark->Canvas()->Brush()->SetColor(clGreen);
  // The last point (7, 9) lies three pixels above the lower corner (7, 12) and cuts a notch into
  // the triangle, which gives it the look of a tick.
  const TPoint Tick[] = {{3, 8}, {7, 12}, {13, 4}, {7, 9}};
  Mark->Canvas()->Pen()->SetColor(clGreen);
  Mark->Canvas()->Polygon(Tick, 4);
  Images->Add(Mark, nullptr);
  Mark->Free();
  return Images;
}

// The list view takes the left of the page; the groups stand to its right.
constexpr int kMailLeft = 410;
// A group is 180 wide, so the first one ends at 410 + 180 = 590 and leaves a gap of 10 before this
// one.
constexpr int kFiltersLeft = 600;

// Name serves twice, as component name and as the start of the status text, so it has to be a
// valid identifier that is unique within the owner.
TKxCategoryGroup* NewGroup(TWinControl* Container, const char* Name, int Left, TGalleryStatus& Status) {
  auto* Group = new TKxCategoryGroup(Container->Owner());
  Group->SetName(Name);
  Group->SetParent(Container);
  Group->SetAlign(alNone);
  Group->SetBounds(Left, 66, 180, 300);
  // A copy as a std::string, so that the handler does not depend on how long the caller's
  // character pointer stays valid.
  const std::string Title = Name;
  Group->OnCategoryClick = [&Status, Title](TObject*, TKxCategoryGroupItem* Category) {
    Status.SetStatus(Title + ": clicked \"" + Category->GetCaption() + "\", " +
                     (Category->GetSelected() ? "selected" : "not selected"));
  };
  // The hint is returned through the InfoTip reference, replacing whatever text it held.
  Group->OnInfoTip = [](TObject*, TKxCategoryGroupItem* Category, std::string& InfoTip) {
    InfoTip = "Open " + Category->GetCaption();
  };
  return Group;
}

// The title spans 46 to 63, three pixels above the groups, which start at 66.
void AddTitle(TWinControl* Container, int Left, const char* Text) {
  auto* Title = new TLabel(Container->Owner());
  Title->SetParent(Container);
  Title->SetBounds(Left, 46, 180, 17);
  Title->SetCaption(Text);
}

void BuildCategoriesPage(TWinControl* Container, TGalleryStatus& Status) {
  TImageList* Images = MakeImages(Container->Owner());

  AddTitle(Container, kMailLeft, "One at a time, with images");
  TKxCategoryGroup* Mail = NewGroup(Container, "Mail", kMailLeft, Status);
  Mail->SetCategoryImages(Images);
  Mail->SetCategoryHeight(24);
  Mail->SetCategorySpacing(2);
  Mail->SetBodyColor(static_cast<TColor>(0xF4E8DC));
  // Index 8 is the tick that MakeImages adds after the eight coloured squares.
  Mail->SelectionParams()->SetSelectedIndex(8);
  Mail->SetAllowAllUp(false);
  Mail->States()->Highlited()->SetBodyColor(static_cast<TColor>(0xFFF0E0));
  Mail->States()->Highlited()->SetBorderColor(static_cast<TColor>(0xC08040));
  Mail->States()->Selected()->SetBodyColor(static_cast<TColor>(0xF0D0B0));
  Mail->States()->Selected()->SetBorderColor(static_cast<TColor>(0x804000));
  // The update bracket groups the ten additions into one change; each BeginUpdate needs its
  // EndUpdate.
  Mail->Categories()->BeginUpdate();
  for (int I = 0; I < 10; ++I) {
    TKxCategoryGroupItem* Category = Mail->Categories()->Add();
    Category->SetCaption(kPlaces[I]);
    // Ten categories share eight images, so the count wraps: Notes (8) gets image 0 again and
    // Settings (9) image 1. The modulo also keeps the tick at index 8 from being used as a
    // category image.
    Category->SetImageIndex(I % 8);
  }
  Mail->Categories()->EndUpdate();
  // The positions follow kPlaces: 4 is Junk, 7 is Tasks and 0 is Inbox.
  Mail->Categories()->Items(4)->SetEnabled(false);
  Mail->Categories()->Items(7)->SetVisible(false);
  Mail->Categories()->Items(0)->SetSelected(true);

  AddTitle(Container, kFiltersLeft, "Several, over a picture");
  TKxCategoryGroup* Filters = NewGroup(Container, "Filters", kFiltersLeft, Status);
  Filters->SetSingleSelected(false);
  Filters->SetCategoryOffset(12);
  Filters->SetCategorySpacing(6);
  Filters->SelectionParams()->SetEdgeWidth(10);
  auto* Picture = new TBitmap(2, 64);
  // A vertical gradient in light blue: red and green fall with Y, green half as fast. Row 0 is
  // (230, 240, 255) and row 63 is (167, 209, 255).
  for (int Y = 0; Y < 64; ++Y)
    for (int X = 0; X < 2; ++X) Picture->Canvas()->SetPixels(X, Y, RGB(230 - Y, 240 - Y / 2, 255));
  Filters->BackGroundImage()->SetGraphic(Picture);
  Filters->SetBackGroundImage(Filters->BackGroundImage());
  Picture->Free();
  Filters->States()->Selected()->SetBodyColor(clWhite);
  Filters->States()->Selected()->SetBorderColor(clNavy);
  Filters->States()->Selected()->SetTextColor(clNavy);
  for (const char* Name : {"Unread", "Flagged", "With attachments", "From contacts", "This week", "Large"})
    Filters->Categories()->Add()->SetCaption(Name);
  // Two categories, Flagged and From contacts, start selected together, which is why single
  // selection is switched off above before any are added.
  Filters->Categories()->Items(1)->SetSelected(true);
  Filters->Categories()->Items(3)->SetSelected(true);
}

// Beside the list view, on its page.
const bool Registered = RegisterGalleryPage({"Lists", 55, BuildCategoriesPage});

}  // namespace
