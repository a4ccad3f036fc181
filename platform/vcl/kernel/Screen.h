// TScreen: the forms of the program, the active form and control, the
// screen cursor and the cursor table.  One instance, the global Screen.
#pragma once

#include <map>
#include <vector>

#include "vcl/kernel/Form.h"

class TScreen : public TComponent {
  KX_CLASS(TScreen, TComponent)
public:
  explicit TScreen(TComponent* AOwner);

  int FormCount() const { return static_cast<int>(FForms.size()); }
  TCustomForm* Forms(int Index) const;
  TCustomForm* ActiveForm() const { return FActiveForm; }
  TCustomForm* ActiveCustomForm() const { return FActiveForm; }
  TWinControl* ActiveControl() const { return FActiveControl; }
  TCustomForm* FocusedForm() const { return FFocusedForm; }

  // The cursor shown over every control while not crDefault.
  TCursor Cursor() const { return FCursor; }
  void SetCursor(TCursor Value);
  // The cursor handle for a cursor number; unknown numbers give the arrow.
  HCURSOR Cursors(TCursor Index) const;
  void SetCursors(TCursor Index, HCURSOR Handle);

  int Width() const;
  int Height() const;
  int PixelsPerInch() const { return FPixelsPerInch; }
  TFont* HintFont() const { return FHintFont; }

  // Kept by the forms themselves.
  void AddForm(TCustomForm* Form);
  void RemoveForm(TCustomForm* Form);
  // Forgets a control that is being destroyed, if it is the active one.
  void ControlDestroyed(TControl* Control);
  void SetFocusedForm(TCustomForm* Form) { FFocusedForm = Form; }
  void SetActive(TCustomForm* Form, TWinControl* Control);

  TNotifyEvent OnActiveControlChange;
  TNotifyEvent OnActiveFormChange;

protected:
  ~TScreen() override;

private:
  std::vector<TCustomForm*> FForms;
  std::map<TCursor, HCURSOR> FCursorMap;
  TCustomForm* FActiveForm = nullptr;
  TCustomForm* FFocusedForm = nullptr;
  TWinControl* FActiveControl = nullptr;
  TCursor FCursor = crDefault;
  TFont* FHintFont = nullptr;
  int FPixelsPerInch = 96;
};

extern TScreen* Screen;
