/*
 * Keeps one process-wide list of gallery pages, hands out sorted copies of it, and moves a page
 * form's controls onto a gallery sheet.
 */
#include "GalleryPage.h"

#include <algorithm>

#include "vcl/Forms.h"

namespace {
std::vector<TGalleryPage>& Registry() {
  // Built on the first call, so static initialisers in other files can register whichever of them
  // runs first.
  static std::vector<TGalleryPage> Pages;
  return Pages;
}
}  // namespace

bool RegisterGalleryPage(TGalleryPage Page) {
  Registry().push_back(std::move(Page));
  return true;
}

std::vector<TGalleryPage> GalleryPages() {
  std::vector<TGalleryPage> Pages = Registry();
  // Stable, so pages of equal Order stay in the order they registered.
  std::stable_sort(Pages.begin(), Pages.end(),
                   [](const TGalleryPage& A, const TGalleryPage& B) { return A.Order < B.Order; });
  return Pages;
}

void AdoptPageForm(TForm* PageForm, TWinControl* Container) {
  // Children in their order on the form, collected first: moving one
  // changes the form's list.
  std::vector<TControl*> Children;
  for (int I = 0; I < PageForm->ControlCount(); ++I) Children.push_back(PageForm->Controls(I));
  for (TControl* Child : Children) Child->SetParent(Container);
}
