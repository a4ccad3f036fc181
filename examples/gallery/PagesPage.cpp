// The form whose panel the gallery's "Tabbed pages" sheet hosts
// (HostedPanelName = TPagesPage.Body in GalleryForm.dfm): a page control
// with tabs and a tabless notebook switched by a button or its pop-up menu.  The sheet makes
// the form from the class registry, so the class registers itself.
#include "GalleryPage.h"
#include "pages/KxPageControl.h"
#include "vcl/Forms.h"
#include "vcl/Menus.h"
#include "vcl/classes/ClassRegistry.h"

namespace {

class TPagesPage : public TForm {
  KX_CLASS(TPagesPage, TForm)
public:
  explicit TPagesPage(TComponent* AOwner) : TForm(AOwner) {
    RegisterHandler("TabsChange", &TPagesPage::TabsChange);
    RegisterHandler("NextStepClick", &TPagesPage::NextStepClick);
    RegisterHandler("StepMenuClick", &TPagesPage::StepMenuClick);
  }

  void TabsChange(TObject*) {
    if (TKxTabSheet* Page = Control("Tabs")->ActivePage()) Say("Tabs: page " + Page->Caption());
  }
  void NextStepClick(TObject*) {
    TKxPageControl* Notebook = Control("Notebook");
    Notebook->SelectNextPage(true);
    if (TKxTabSheet* Page = Notebook->ActivePage()) Say("Notebook: " + Page->Caption());
    MarkStep();
  }
  // A step chosen from the notebook's pop-up menu (the item's Tag).
  void StepMenuClick(TObject* Sender) {
    auto* Item = static_cast<TMenuItem*>(Sender);
    Control("Notebook")->SetActivePageIndex(Item->Tag());
    Say("Notebook: Step " + std::to_string(Item->Tag() + 1) + " from the menu");
    MarkStep();
  }

protected:
  ~TPagesPage() override = default;

private:
  // The menu's radio mark follows the notebook.
  void MarkStep() {
    const int Index = Control("Notebook")->GetActivePageIndex();
    if (auto* Item = dynamic_cast<TMenuItem*>(FindComponent("StepMenu" + std::to_string(Index + 1))))
      Item->SetChecked(true);
  }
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
