// TCustomForm and TForm: top-level windows that own and show controls.
//
// A form keeps the focus among its controls (ActiveControl, the enter and
// exit chain), closes through CloseQuery/OnClose with a close action, and
// can be read from its form file: a form class registers the text of its
// form file with RegisterFormFile (or embeds it as an RCDATA resource named
// after the class), and a form made through TApplication::CreateForm or
// TCustomForm::Create<T> reads it, binds the events by name and fires
// OnCreate.
#pragma once

#include <string>

#include "vcl/classes/Filer.h"
#include "vcl/kernel/CustomControl.h"

enum TCloseAction { caNone, caHide, caFree, caMinimize };
enum TPosition {
  poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter,
  poDesktopCenter, poMainFormCenter, poOwnerFormCenter
};
enum TWindowState { wsNormal, wsMinimized, wsMaximized };
KX_ENUM_TYPE(TPosition, "poDesigned", "poDefault", "poDefaultPosOnly", "poDefaultSizeOnly",
             "poScreenCenter", "poDesktopCenter", "poMainFormCenter", "poOwnerFormCenter");
KX_ENUM_TYPE(TWindowState, "wsNormal", "wsMinimized", "wsMaximized");

using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;

// What a designer attached to a form hears.
class IDesignerHook {
public:
  virtual ~IDesignerHook() = default;
  virtual void Modified() = 0;
  virtual void Notification(TPersistent* AComponent, TOperation Operation) = 0;
  // True when the designer takes the message instead of the control.  By
  // default the designer takes the mouse buttons, except where the control
  // answers CM_DESIGNHITTEST with non-zero (a tab that switches pages).
  virtual bool IsDesignMsg(TControl* Sender, TMessage& Message);
};

class TCustomForm : public TCustomControl {
  KX_CLASS(TCustomForm, TCustomControl)
public:
  explicit TCustomForm(TComponent* AOwner);
  static void DeclareProperties(TPropertyList& p);

  // Makes a form of class T, reads its form file and fires OnCreate; a
  // form whose file or OnCreate fails is freed before the error goes on.
  template <class T>
  static T* Create(TComponent* AOwner) {
    return ::kx_detail::Constructed(new T(AOwner));
  }
  // Reads the form file of the class (registered text or resource), then
  // fires OnCreate.  Create<T> and CreateForm call it.
  void AfterConstruction() override;
  // Reads a form file text into this form (csLoading while it runs, events
  // bound by name, Loaded afterwards), with what Options let it accept.
  void ReadFormText(const std::string& Text, const TReadOptions& Options = {});

  // --- Showing and closing -------------------------------------------------------------
  void Show();
  void Hide();
  // A modal form sets ModalResult to mrCancel instead: its ShowModal then
  // closes it.
  void Close();
  // Shows the form and handles messages, with the program's other forms
  // disabled, until ModalResult is set (the form's buttons set it), the
  // form is closed or hidden, or the program terminates (mrCancel); then
  // closes the form as Close does, unless CloseQuery or OnClose keeps it
  // open, and returns the result.  A form that is visible, disabled or
  // already modal cannot be shown modal (EInvalidOperation).
  TModalResult ShowModal();
  TModalResult ModalResult() const { return FModalResult; }
  void SetModalResult(TModalResult Value) { FModalResult = Value; }
  bool Modal() const { return FModal; }
  virtual bool CloseQuery();
  // Frees the form once the messages being handled are done.
  void Release();
  bool Active() const { return FActive; }
  TPosition Position() const { return FPosition; }
  void SetPosition(TPosition Value) { FPosition = Value; }
  TFormBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TFormBorderStyle Value);
  TWindowState WindowState() const { return FWindowState; }
  void SetWindowState(TWindowState Value);
  bool KeyPreview() const { return FKeyPreview; }
  void SetKeyPreview(bool Value) { FKeyPreview = Value; }

  // --- Focus -------------------------------------------------------------------------------
  TWinControl* ActiveControl() const { return FActiveControl; }
  void SetActiveControl(TWinControl* Control);
  void FocusControl(TWinControl* Control);
  // Moves the focus chain to Control: CM_EXIT up from the old control,
  // CM_ENTER down to the new one, then CM_FOCUSCHANGED.  False when a
  // handler moved the focus elsewhere meanwhile.
  bool SetFocusedControl(TWinControl* Control);
  void DefocusControl(TWinControl* Control, bool Removing);
  TWinControl* FocusedControl() const { return FFocusedControl; }
  void SetFocus() override;
  bool CanFocus() const override;
  void SendCancelModeTo(TControl* Sender);

  // --- Actions ----------------------------------------------------------------------------
  // Updates the actions of every visible control of the form (the
  // application calls it while idle).
  void UpdateActions();

  // --- Designer ------------------------------------------------------------------------------
  IDesignerHook* Designer() const { return FDesigner; }
  void SetDesigner(IDesignerHook* Value) { FDesigner = Value; }

  TNotifyEvent OnCreate;
  TNotifyEvent OnDestroy;
  TNotifyEvent OnShow;
  TNotifyEvent OnHide;
  TNotifyEvent OnActivate;
  TNotifyEvent OnDeactivate;
  TCloseEvent OnClose;
  TCloseQueryEvent OnCloseQuery;

  void Dispatch(TMessage& Message) override;
  void WndProc(TMessage& Message) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void BeforeDestruction() override;
  // Streaming: the controls, then the owned components without a parent
  // (menus, image lists, action lists).
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
  bool GetShowing() const override { return FShowing; }
  bool DoKeyDownPreview(TWMKey& Message) { return DoKeyDown(Message); }
  using TWinControl::DoKeyDown;
  using TWinControl::DoKeyPress;
  using TWinControl::DoKeyUp;
  POINT GetClientOrigin() const override;
  void UpdateControlState() override;
  // Without a window the client size is kept and applied once the window
  // (with its frame) exists.
  void SetClientSize(int AWidth, int AHeight) override;

protected:
  ~TCustomForm() override;
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  // A form floats by itself, as a top-level window.
  TWinControl* CreateFloatingDockSite(const RECT&) override { return nullptr; }
  virtual void DoCreate();
  virtual void DoDestroy();
  virtual void DoShow();
  virtual void DoHide();
  virtual void DoClose(TCloseAction& Action);
  // Ends a modal loop whose ModalResult is set: CloseQuery and OnClose may
  // keep the form open (ModalResult back to mrNone).
  virtual void CloseModal();
  virtual void Activate();
  virtual void Deactivate();
  void SetWindowFocus();
  void Paint() override;

  void CMShowingChanged(TMessage& Message);
  void CMDialogKey(TMessage& Message);
  void CMActionMessage(TMessage& Message);
  void CMActivate(TMessage& Message);
  void CMDeactivate(TMessage& Message);
  void CMRelease(TMessage& Message);
  void WMClose(TMessage& Message);
  void WMActivate(TMessage& Message);
  void WMSetFocus(TMessage& Message);

  TWinControl* FActiveControl = nullptr;
  TWinControl* FFocusedControl = nullptr;
  IDesignerHook* FDesigner = nullptr;
  TPosition FPosition = poDesigned;
  TFormBorderStyle FBorderStyle = bsSizeable;
  TWindowState FWindowState = wsNormal;
  TModalResult FModalResult = mrNone;
  bool FModal = false;
  bool FActive = false;
  bool FKeyPreview = false;
  bool FPositioned = false;
  bool FCreated = false;
  bool FCreating = false;
  bool FReadingForm = false;
  SIZE FPendingClientSize{};
  int FFocusCount = 0;

private:
  void PlaceOnScreen();
  bool SendFocusMessage(TWinControl* Target, UINT Msg);
};

class TForm : public TCustomForm {
  KX_CLASS(TForm, TCustomForm)
public:
  explicit TForm(TComponent* AOwner);
};

// Registers the form file text of a form class by the class name; a form of
// that class reads it when it is created.  A form file can also be an RCDATA
// resource named after the class (kx_embed_resources "RCDATA|TMainForm|...").  A later registration replaces
// an earlier one.
void RegisterFormFile(const std::string& FormClassName, const std::string& Text);
void UnregisterFormFile(const std::string& FormClassName);
// The registered text, or the RCDATA resource named after the class in
// Module (a form class looks in the module that defines it); empty when the
// class has none.
std::string FindFormFile(const std::string& FormClassName, HMODULE Module);
