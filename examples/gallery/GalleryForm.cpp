#include "GalleryForm.h"

#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/StdCtrls.h"

TGalleryForm::TGalleryForm(TComponent* AOwner) : TForm(AOwner) {
  RegisterHandler("FormCreate", &TGalleryForm::FormCreate);
  RegisterHandler("PagesChange", &TGalleryForm::PagesChange);
}

TTabControl* TGalleryForm::Pages() const {
  auto* Tabs = dynamic_cast<TTabControl*>(FindComponent("Pages"));
  if (!Tabs) throw Exception("The gallery's form file lacks the tab control Pages");
  return Tabs;
}

// One tab and one container panel per registered page; each page fills its
// container.  A page that fails to build says so in its place.
void TGalleryForm::FormCreate(TObject*) {
  TTabControl* Tabs = Pages();
  for (const TGalleryPage& Page : GalleryPages()) {
    Tabs->Tabs()->Add(Page.Caption);
    auto* Container = new TPanel(this);
    Container->SetBevelOuter(bvNone);
    Container->SetVisible(false);
    Container->SetParent(Tabs);
    Container->SetAlign(alClient);
    FContainers.push_back(Container);
    try {
      Page.Build(Container, *this);
    } catch (const std::exception& E) {
      Container->SetCaption("This page could not be built: " + std::string(E.what()));
    }
  }
  if (!FContainers.empty()) ShowPage(0);
  SetStatus("Ready. Pick a page; the status line tells what each control did.");
}

void TGalleryForm::PagesChange(TObject*) {
  const int Index = Pages()->TabIndex();
  for (int I = 0; I < PageCount(); ++I) FContainers[I]->SetVisible(I == Index);
}

void TGalleryForm::ShowPage(int Index) {
  if (Index < 0 || Index >= PageCount()) throw Exception("The gallery has no page " + std::to_string(Index));
  Pages()->SetTabIndex(Index);
  PagesChange(nullptr);
}

int TGalleryForm::PageIndexOf(const std::string& Caption) const {
  TStrings* Captions = Pages()->Tabs();
  for (int I = 0; I < Captions->Count(); ++I)
    if (Captions->Strings(I) == Caption) return I;
  return -1;
}

void TGalleryForm::SetStatus(const std::string& Text) {
  if (auto* Line = dynamic_cast<TLabel*>(FindComponent("Status"))) Line->SetCaption(Text);
}

std::string TGalleryForm::Status() const {
  auto* Line = dynamic_cast<TLabel*>(FindComponent("Status"));
  return Line ? Line->Caption() : std::string();
}
