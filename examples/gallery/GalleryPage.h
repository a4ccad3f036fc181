// The gallery's pages.  Each family of controls has one page, in a file of
// its own (<Family>Page.cpp), which registers itself at start-up:
//
//   const bool Registered = RegisterGalleryPage({"Text", 10, BuildTextPage});
//
// The gallery shows the pages as tabs in rising Order.  A page may build its
// controls in code, or read them from a form file of its own: a form class
// TXxxPage read from XxxPage.dfm beside it (embedded as the RCDATA resource
// "TXXXPAGE"), whose controls AdoptPageForm moves onto the page.
#pragma once

#include <functional>
#include <string>
#include <vector>

class TComponent;
class TForm;
class TWinControl;

// The status line at the bottom of the gallery: where a page says what the
// user's last action did.  Headless runs print it.
class TGalleryStatus {
public:
  virtual ~TGalleryStatus() = default;
  virtual void SetStatus(const std::string& Text) = 0;
  virtual std::string Status() const = 0;
};

struct TGalleryPage {
  std::string Caption;  // the tab's text; pages with one caption share its tab
  int Order = 0;        // Text 10, Buttons 20, Panels 30, Task panes 40, Lists 50, Charts 60, Images 70
  // Puts the page's controls into Container, an empty panel that fills the
  // page.  Controls made here are owned by Container's owner (the gallery
  // form) or by Container.
  std::function<void(TWinControl* Container, TGalleryStatus& Status)> Build;
};

bool RegisterGalleryPage(TGalleryPage Page);
// Every registered page, in rising Order.
std::vector<TGalleryPage> GalleryPages();

// Moves every control of PageForm onto Container (keeping positions and
// alignment), so that a page laid out in a form file shows on the page.
// PageForm stays alive (its handlers keep running); it is owned by whoever
// made it.
void AdoptPageForm(TForm* PageForm, TWinControl* Container);
