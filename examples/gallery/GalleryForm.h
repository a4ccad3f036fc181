// TGalleryForm: the gallery's main window, read from GalleryForm.dfm.  A
// page control holds one sheet per family of controls (the registered
// gallery pages) and the sheets the form file declares itself, such as the
// one that hosts a panel of another form; the status line at the bottom
// says what the last action did.
#pragma once

#include <string>

#include "GalleryPage.h"
#include "vcl/Forms.h"

class TKxPageControl;
class TPanel;

class TGalleryForm : public TForm, public TGalleryStatus {
  KX_CLASS(TGalleryForm, TForm)
public:
  explicit TGalleryForm(TComponent* AOwner);

  // Handlers named in the form file.
  void FormCreate(TObject* Sender);
  void PagesChange(TObject* Sender);

  void SetStatus(const std::string& Text) override;
  std::string Status() const override;

  int PageCount() const;
  // The tab caption of page Index (0-based).
  std::string PageCaption(int Index) const;
  // Shows page Index (0-based), as a click on its tab does.
  void ShowPage(int Index);
  // The page whose tab caption is Caption, or -1.
  int PageIndexOf(const std::string& Caption) const;

protected:
  ~TGalleryForm() override = default;

private:
  TKxPageControl* Pages() const;
  // A new sheet at Position with an empty panel that fills it.
  TPanel* NewPageContainer(TKxPageControl* Control, const std::string& Caption, int Position);
};
