// The lists: a headered list view with sections, check boxes, images and
// sub-item columns, and a button that fills it with a million rows to show
// that it stays responsive.  The right half of the page is left free for a
// second control.
#include <chrono>
#include <string>

#include "GalleryPage.h"
#include "lists/KxListView.h"
#include "vcl/StdCtrls.h"
#include "vcl/controls/ImageList.h"

namespace {

constexpr int kListLeft = 10;
constexpr int kListTop = 40;
constexpr int kListWidth = 380;
constexpr int kListHeight = 330;
constexpr int kMillion = 1000000;

// Items and Sizes run parallel: the size at an index belongs to the item at that index. A section
// with fewer than four items is padded with nullptr at the end, and the first null item ends the
// reading.
struct SampleSection {
  const char* Caption;
  const char* Items[4];
  const char* Sizes[4];
};

constexpr SampleSection kSections[] = {
    {"Documents", {"Report.txt", "Budget.ods", "Letter.odt", "Notes.md"}, {"4 KB", "22 KB", "9 KB", "1 KB"}},
    {"Pictures", {"Beach.png", "Mountain.jpg", "Portrait.png", nullptr}, {"1.2 MB", "3.4 MB", "800 KB", nullptr}},
    {"Music", {"Prelude.ogg", "Sonata.flac", nullptr, nullptr}, {"5 MB", "28 MB", nullptr, nullptr}},
};

// Small coloured squares, one per section kind.
TImageList* NewImages(TComponent* Owner) {
  auto* Images = new TImageList(Owner);
  Images->SetSize(16, 16);
  // In the order of kSections, since FillSamples uses a section's position as its image index. A
  // further section needs a further colour here.
  const TColor Colors[] = {static_cast<TColor>(0xD08040), static_cast<TColor>(0x40A050),
                           static_cast<TColor>(0x3050C0)};
  for (TColor Color : Colors) {
    TBitmap* Square = new TBitmap();
    Square->SetSize(16, 16);
    // Fuchsia serves as the transparent colour: the whole square is filled with it, then a 12 by
    // 12 block from 2 to 14 is painted over, leaving a clear border of two pixels. A section
    // colour equal to fuchsia would vanish.
    Square->Canvas()->Brush()->SetColor(clFuchsia);
    Square->Canvas()->FillRect(TRect{0, 0, 16, 16});
    Square->Canvas()->Brush()->SetColor(Color);
    Square->Canvas()->FillRect(TRect{2, 2, 14, 14});
    Images->AddMasked(Square, clFuchsia);
    // The bitmap is only a drawing surface made anew for each colour, so it is released in the
    // same round.
    Square->Free();
  }
  return Images;
}

void AddColumn(TKxListView* List, const char* Text, int Width) {
  THeaderSection* Column = List->Header()->Sections()->Add();
  Column->SetText(Text);
  Column->SetWidth(Width);
}

void FillSamples(TKxListView* List) {
  TKxSections* Sections = List->Sections();
  Sections->BeginUpdate();
  int Image = 0;
  for (const SampleSection& S : kSections) {
    TKxSection* Section = Sections->Add();
    Section->SetCaption(S.Caption);
    // Stops after four items or at the first null, whichever comes first: "Music" yields two
    // items. Testing the null here also keeps the null sizes from being read.
    for (int I = 0; I < 4 && S.Items[I]; ++I) {
      TKxSectionItem* Item = Section->Items()->Add();
      Item->SetCaption(S.Items[I]);
      Item->SetImageIndex(Image);
      // Sub-items fill the columns after the first, so their order must match the columns added in
      // BuildListsPage: Size, then Kind.
      Item->SubItems()->Add(S.Sizes[I]);
      Item->SubItems()->Add(S.Caption);
      // Checks the items at 0 and 2, so the sample shows both states of the box.
      Item->SetChecked(I % 2 == 0);
    }
    ++Image;
  }
  Sections->EndUpdate();
}

// Appends a new section after those already present and leaves them untouched. The time taken
// covers the adding and EndUpdate, but not the selection that follows.
void FillMillion(TKxListView* List, TGalleryStatus& Status) {
  using Clock = std::chrono::steady_clock;
  const auto Start = Clock::now();
  TKxSection* Section = List->Sections()->Add();
  Section->SetCaption("A million rows");
  TKxSectionItems* Items = Section->Items();
  // One bracket around the million additions, so the list need not respond to them singly.
  Items->BeginUpdate();
  for (int I = 0; I < kMillion; ++I) Items->Add()->SetCaption("Row " + std::to_string(I + 1));
  Items->EndUpdate();
  const auto Ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - Start).count();
  List->SelectItem(Items->Items(Items->Count() - 1));
  // Written after SelectItem, because the list's OnSelectItem handler reports to the same status
  // line and would otherwise have the last word.
  Status.SetStatus("Filled " + std::to_string(kMillion) + " rows in " + std::to_string(Ms) +
                   " ms; the last row is selected.");
}

void BuildListsPage(TWinControl* Container, TGalleryStatus& Status) {
  TComponent* Owner = Container->Owner();
  auto* Title = new TLabel(Owner);
  Title->SetParent(Container);
  Title->SetBounds(kListLeft + 2, 14, kListWidth, 17);
  Title->SetCaption("List view: sections, check boxes, images, columns");

  auto* List = new TKxListView(Owner);
  List->SetName("ListView");
  List->SetParent(Container);
  List->SetBounds(kListLeft, kListTop, kListWidth, kListHeight);
  List->SetItemImages(NewImages(Owner));
  List->Sections()->SetCheckBoxes(true);
  List->SetStyle(lsHeadered);
  AddColumn(List, "Name", 170);
  AddColumn(List, "Size", 80);
  AddColumn(List, "Kind", 100);
  // Must follow the AddColumn calls, whose widths it sums: 170 + 80 + 100 = 350, which fits within
  // the list's 380.
  List->SetVirtualSize(List->TotalHeaderWidth(), -1);
  FillSamples(List);
  // The handlers are attached after FillSamples, so setting the sample check marks does not write
  // to the status line. Deselection is ignored.
  List->OnSelectItem = [&Status](TObject*, TKxSectionItem* Item, bool Selected) {
    if (Selected) Status.SetStatus("Selected: " + Item->Caption() + ".");
  };
  List->OnChange = [&Status](TObject*, TKxSectionItem* Item, TKxItemChange Change) {
    if (Change == icChecked)
      Status.SetStatus(Item->Caption() + (Item->Checked() ? " checked." : " unchecked."));
  };

  auto* Fill = new TButton(Owner);
  Fill->SetName("FillMillionButton");
  Fill->SetParent(Container);
  Fill->SetBounds(kListLeft, kListTop + kListHeight + 10, 200, 25);
  Fill->SetCaption("Fill with a million rows");
  // List and Fill are captured as plain pointers; both have the same owner. The button is disabled
  // only once the fill has finished, so a fill that throws can be tried again, while a completed
  // one cannot be repeated.
  Fill->OnClick = [List, Fill, &Status](TObject*) {
    FillMillion(List, Status);
    Fill->SetEnabled(false);
  };
}

const bool Registered = RegisterGalleryPage({"Lists", 50, BuildListsPage});

}  // namespace
