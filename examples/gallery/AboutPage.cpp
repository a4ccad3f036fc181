// The first page: what the gallery shows and how to use it.
#include "GalleryPage.h"
#include "vcl/StdCtrls.h"

namespace {

void BuildAboutPage(TWinControl* Container, TGalleryStatus&) {
  auto* Text = new TLabel(Container->Owner());
  Text->SetParent(Container);
  Text->SetWordWrap(true);
  Text->SetAutoSize(false);
  Text->SetBounds(16, 16, 560, 120);
  Text->SetCaption(
      "KxPackage10: owner-drawn desktop controls. Each tab shows one family of controls; "
      "what a control does when you click, hover or type shows in the status line below.");
}

const bool Registered = RegisterGalleryPage({"About", 0, BuildAboutPage});

}  // namespace
