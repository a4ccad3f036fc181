// TDemoForm: the demo's main form, read from DemoForm.dfm.  It wires the
// controls of the form file to the status line: a button click, a tab, a
// header section and a speed button each say what happened there.  A timer
// counts ticks and grows a bar.
#pragma once

#include <string>

#include "vcl/Forms.h"

class TButton;
class TCustomHeaderControl;
class TCustomTabControl;
class TDemoScrollView;
class THeaderSection;
class TImageList;
class TLabel;
class TPanel;
class TSpeedButton;

class TDemoForm : public TForm {
  KX_CLASS(TDemoForm, TForm)
public:
  explicit TDemoForm(TComponent* AOwner);

  static constexpr UINT_PTR TickTimer = 1;
  static constexpr UINT TickInterval = 500;

  // Handlers named in the form file.
  void FormCreate(TObject* Sender);
  void ResetClick(TObject* Sender);
  void TabsChange(TObject* Sender);
  void FilesSectionClick(TCustomHeaderControl* Header, THeaderSection* Section);
  void FilesSectionResize(TCustomHeaderControl* Header, THeaderSection* Section);
  void SpeedClick(TObject* Sender);
  void ViewScroll(TObject* Sender);

  // One timer tick: the count and the bar move on.
  void Tick();
  int Ticks() const { return FTicks; }
  std::string StatusText() const;

  // A named control of the form, or nullptr.
  TControl* Control(const std::string& Name) const;

protected:
  ~TDemoForm() override = default;
  void Dispatch(TMessage& Message) override;
  bool DoMouseWheel(TShiftState Shift, int WheelDelta, POINT MousePos) override;

private:
  template <class T>
  T* Find(const char* Name) const;
  void SetStatus(const std::string& Text);
  void ShowTicks();
  void ShowFiles();
  void PlaceFileColumns();

  int FTicks = 0;
  int FSortColumn = 0;
};
