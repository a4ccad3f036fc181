// The form whose panel the gallery's "Tabbed pages" sheet hosts
// (HostedPanelName = TPagesPage.Body in GalleryForm.dfm): a page control
// with tabs and a tabless notebook switched by a button.  The sheet makes
// the form from the class registry, so the class registers itself.
#include "GalleryPage.h"
#include "pages/KxPageControl.h"
#include "vcl/Forms.h"
#include "vcl/classes/ClassRegistry.h"

namespace {

class TPagesPage : public TForm {
  KX_CLASS(TPagesPage, TForm)
public:
  explicit TPagesPage(TComponent* AOwner) : TForm(AOwner) {
    RegisterHandler("TabsChange", &TPagesPage::TabsChange);
    RegisterHandler("NextStepClick", &TPagesPage::NextStepClick);
  }

  void TabsChange(TObject*) {
    if (TKxTabSheet* Page = Control("Tabs")->ActivePage()) Say("Tabs: page " + Page->Caption());
  }
  void NextStepClick(TObject*) {
    TKxPageControl* Notebook = Control("Notebook");
    Notebook->SelectNextPage(true);
    if (TKxTabSheet* Page = Notebook->ActivePage()) Say("Notebook: " + Page->Caption());
  }

protected:
  ~TPagesPage() override = default;

private:
  TKxPageControl* Control(const char* Name) const {
    auto* Found = dynamic_cast<TKxPageControl*>(FindComponent(Name));
    if (!Found) throw Exception(std::string("TPagesPage lacks ") + Name);
    return Found;
  }
  // The gallery owns the sheet that owns this form.
  void Say(const std::string& Text) {
    for (TComponent* C = Owner(); C; C = C->Owner())
      if (auto* Status = dynamic_cast<TGalleryStatus*>(C)) return Status->SetStatus(Text);
  }
};

const bool Registered = [] {
  RegisterClass(TPagesPage::StaticClass());
  return true;
}();

}  // namespace
