/*
 * Builds the gallery window at run time: registered pages become tab sheets placed ahead of those
 * from the form file, and later calls reach a sheet by index or caption. The constructor only ties
 * handler names to methods; FormCreate does the building and then shows the first sheet. The page
 * control and the status label are looked up by component name on each use, so their names must
 * match the form file. A missing page control throws, while a missing status label only loses the
 * text.
 */
#include "GalleryForm.h"

#include <map>

#include "pages/KxPageControl.h"
#include "vcl/ExtCtrls.h"
#include "vcl/StdCtrls.h"

TGalleryForm::TGalleryForm(TComponent* AOwner) : TForm(AOwner) {
  RegisterHandler("FormCreate", &TGalleryForm::FormCreate);
  RegisterHandler("PagesChange", &TGalleryForm::PagesChange);
}

TKxPageControl* TGalleryForm::Pages() const {
  auto* Control = dynamic_cast<TKxPageControl*>(FindComponent("Pages"));
  if (!Control) throw Exception("The gallery's form file lacks the page control Pages");
  return Control;
}

// One sheet per caption of the registered pages, in their order, before the
// sheets of the form file; pages that share a caption build into the same
// empty panel on their sheet, in their order.  A page that fails to build
// says so in its place.
void TGalleryForm::FormCreate(TObject*) {
  TKxPageControl* Control = Pages();
  std::map<std::string, TPanel*> Containers;
  int Position = 0;
  for (const TGalleryPage& Page : GalleryPages()) {
    // The reference is to the map's own slot, null for a new caption, so the assignment below is
    // remembered for later pages. Captions A, B, A give sheets 0 and 1; the third page reuses A's
    // panel and Position stays at 2.
    TPanel*& Container = Containers[Page.Caption];
    if (!Container) Container = NewPageContainer(Control, Page.Caption, Position++);
    // Caught inside the loop so that one failing page does not stop the others. Controls it made
    // before throwing are not removed here.
    try {
      Page.Build(Container, *this);
    } catch (const std::exception& E) {
      Container->SetCaption("This page could not be built: " + std::string(E.what()));
    }
  }
  if (PageCount() > 0) ShowPage(0);
  // Written after ShowPage, because PagesChange writes to the same line.
  SetStatus("Ready. Pick a page; the status line tells what each control did.");
}

TPanel* TGalleryForm::NewPageContainer(TKxPageControl* Control, const std::string& Caption, int Position) {
  auto* Sheet = new TKxTabSheet(this);
  Sheet->SetCaption(Caption);
  Sheet->SetPageControl(Control);
  Sheet->SetPageIndex(Position);
  auto* Container = new TPanel(this);
  Container->SetBevelOuter(bvNone);
  Container->SetParent(Sheet);
  Container->SetAlign(alClient);
  return Container;
}

void TGalleryForm::PagesChange(TObject*) {
  if (TKxTabSheet* Page = Pages()->ActivePage()) SetStatus("Page " + Page->Caption());
}

int TGalleryForm::PageCount() const { return Pages()->PageCount(); }

std::string TGalleryForm::PageCaption(int Index) const { return Pages()->Pages(Index)->Caption(); }

void TGalleryForm::ShowPage(int Index) {
  // With no pages every index is refused, hence the count check before ShowPage(0) in FormCreate.
  if (Index < 0 || Index >= PageCount()) throw Exception("The gallery has no page " + std::to_string(Index));
  Pages()->SetActivePageIndex(Index);
}

int TGalleryForm::PageIndexOf(const std::string& Caption) const {
  TKxPageControl* Control = Pages();
  // The comparison is exact, case included, and the leftmost match wins.
  for (int I = 0; I < Control->PageCount(); ++I)
    if (Control->Pages(I)->Caption() == Caption) return I;
  return -1;
}

void TGalleryForm::SetStatus(const std::string& Text) {
  if (auto* Line = dynamic_cast<TLabel*>(FindComponent("Status"))) Line->SetCaption(Text);
}

std::string TGalleryForm::Status() const {
  auto* Line = dynamic_cast<TLabel*>(FindComponent("Status"));
  return Line ? Line->Caption() : std::string();
}
