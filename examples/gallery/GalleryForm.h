// TGalleryForm: the gallery's main window, read from GalleryForm.dfm.  A tab
// control holds one page per family of controls (the registered gallery
// pages); the status line at the bottom says what the last action did.
#pragma once

#include <string>
#include <vector>

#include "GalleryPage.h"
#include "vcl/Forms.h"

class TLabel;
class TPanel;
class TTabControl;

class TGalleryForm : public TForm, public TGalleryStatus {
  KX_CLASS(TGalleryForm, TForm)
public:
  explicit TGalleryForm(TComponent* AOwner);

  // Handlers named in the form file.
  void FormCreate(TObject* Sender);
  void PagesChange(TObject* Sender);

  void SetStatus(const std::string& Text) override;
  std::string Status() const override;

  int PageCount() const { return static_cast<int>(FContainers.size()); }
  // Shows page Index (0-based), as a click on its tab does.
  void ShowPage(int Index);
  // The page whose tab caption is Caption, or -1.
  int PageIndexOf(const std::string& Caption) const;

protected:
  ~TGalleryForm() override = default;

private:
  TTabControl* Pages() const;
  std::vector<TPanel*> FContainers;
};
