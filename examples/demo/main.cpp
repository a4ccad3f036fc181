// A small program on the framework: a form read from its form file
// (DemoForm.dfm, embedded as a resource) with a panel, labels, a button and
// a timer that moves a bar.  It runs in a real window when a display is
// there and headless otherwise; --screenshot FILE renders the form without
// waiting for input and writes it as a PNG.
#include <cstdio>
#include <cstring>
#include <string>

#include "host/Host.h"
#include "vcl/Forms.h"
#include "vcl/classes/ClassRegistry.h"
#include "winapi/Windows.h"

namespace {

// Draws a control's caption in its font over what is already there.
void DrawCaption(TControl* Self, TCanvas* C, RECT R, TTextFormat Format) {
  std::string Text = Self->Caption();
  if (Text.empty()) return;
  C->Font()->Assign(Self->Font());
  C->Brush()->SetStyle(bsClear);
  C->TextRect(R, Text, Format);
}

// A flat panel with a one-pixel frame and its caption at the left.
class TDemoPanel : public TCustomControl {
  KX_CLASS(TDemoPanel, TCustomControl)
public:
  explicit TDemoPanel(TComponent* AOwner) : TCustomControl(AOwner) {
    FControlStyle.Include(csOpaque);
    SetBounds(0, 0, 185, 41);
  }

protected:
  void Paint() override {
    TCanvas* C = Canvas();
    RECT R = ClientRect();
    C->Brush()->SetColor(Color());
    C->FillRect(R);
    C->Brush()->SetColor(clBtnShadow);
    C->FrameRect(R);
    R.left += 12;
    DrawCaption(this, C, R, TTextFormat{tfSingleLine, tfVerticalCenter, tfLeft, tfNoPrefix});
  }
};

// Text without a window; with Opaque it fills its rectangle with Color first.
class TDemoLabel : public TGraphicControl {
  KX_CLASS(TDemoLabel, TGraphicControl)
public:
  explicit TDemoLabel(TComponent* AOwner) : TGraphicControl(AOwner) { SetBounds(0, 0, 65, 17); }
  static void DeclareProperties(TPropertyList& p) {
    p.Boolean("Opaque", &TDemoLabel::Opaque, &TDemoLabel::SetOpaque, false);
  }
  bool Opaque() const { return FControlStyle.Contains(csOpaque); }
  void SetOpaque(bool Value) {
    if (Value) FControlStyle.Include(csOpaque);
    else FControlStyle.Exclude(csOpaque);
    Invalidate();
  }

protected:
  void Paint() override {
    TCanvas* C = Canvas();
    RECT R = ClientRect();
    if (Opaque()) {
      C->Brush()->SetColor(Color());
      C->FillRect(R);
    }
    DrawCaption(this, C, R, TTextFormat{tfSingleLine, tfVerticalCenter, tfLeft, tfNoPrefix});
  }
  void Dispatch(TMessage& Message) override {
    if (Message.Msg == CM_TEXTCHANGED) Invalidate();
    TGraphicControl::Dispatch(Message);
  }
};

// A push button: lighter under the mouse, sunken while held, Space clicks.
class TDemoButton : public TCustomControl {
  KX_CLASS(TDemoButton, TCustomControl)
public:
  explicit TDemoButton(TComponent* AOwner) : TCustomControl(AOwner) {
    FControlStyle.Include(csOpaque);
    SetBounds(0, 0, 75, 25);
  }

protected:
  void Paint() override {
    TCanvas* C = Canvas();
    RECT R = ClientRect();
    C->Brush()->SetColor(FPressed ? clBtnShadow : FHot ? clBtnHighlight : clBtnFace);
    C->FillRect(R);
    ::DrawEdge(C->Handle(), &R, FPressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    if (Focused()) {
      RECT F{R.left + 4, R.top + 4, R.right - 4, R.bottom - 4};
      C->DrawFocusRect(F);
    }
    if (FPressed) R = RECT{R.left + 1, R.top + 1, R.right + 1, R.bottom + 1};
    DrawCaption(this, C, R, TTextFormat{tfSingleLine, tfVerticalCenter, tfCenter, tfNoPrefix});
  }
  void MouseEnter() override {
    TCustomControl::MouseEnter();
    FHot = true;
    Invalidate();
  }
  void MouseLeave() override {
    TCustomControl::MouseLeave();
    FHot = false;
    Invalidate();
  }
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override {
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft) return;
    if (CanFocus()) SetFocus();
    FPressed = true;
    Invalidate();
  }
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override {
    TCustomControl::MouseUp(Button, Shift, X, Y);
    FPressed = false;
    Invalidate();
  }
  void KeyDown(WORD& Key, TShiftState Shift) override {
    TCustomControl::KeyDown(Key, Shift);
    if (Key == VK_SPACE) Click();
  }
  void Dispatch(TMessage& Message) override {
    switch (Message.Msg) {
      case WM_SETFOCUS: case WM_KILLFOCUS: case CM_TEXTCHANGED:
        Invalidate();
        break;
    }
    TCustomControl::Dispatch(Message);
  }

private:
  bool FHot = false;
  bool FPressed = false;
};

// The form: counts timer ticks, shows them and grows the bar; the button
// starts again.
class TDemoForm : public TForm {
  KX_CLASS(TDemoForm, TForm)
public:
  explicit TDemoForm(TComponent* AOwner) : TForm(AOwner) {
    RegisterHandler("FormCreate", &TDemoForm::FormCreate);
    RegisterHandler("ButtonClick", &TDemoForm::ButtonClick);
  }
  static constexpr UINT_PTR TickTimer = 1;
  int Ticks = 0;

  void FormCreate(TObject*) { ::SetTimer(Handle(), TickTimer, 500, nullptr); }
  void ButtonClick(TObject*) {
    Ticks = 0;
    ShowTicks();
    Control("Message")->SetCaption("Counting again from zero.");
  }
  void Tick() {
    ++Ticks;
    ShowTicks();
  }

protected:
  void Dispatch(TMessage& Message) override {
    if (Message.Msg == WM_TIMER && Message.WParam == TickTimer) {
      Tick();
      return;
    }
    TForm::Dispatch(Message);
  }

private:
  TControl* Control(const char* Name) { return static_cast<TControl*>(FindComponent(Name)); }
  void ShowTicks() {
    Control("Clock")->SetCaption("Ticks: " + std::to_string(Ticks));
    TControl* Bar = Control("Bar");
    const int Full = Bar->Parent()->ClientWidth() - 2 * Bar->Left();
    Bar->SetWidth(Full > 0 ? (Ticks * 24) % (Full + 1) : 0);
  }
};

int RunDemo(int argc, char** argv) {
  const char* Screenshot = nullptr;
  for (int I = 1; I < argc; ++I) {
    if (std::strcmp(argv[I], "--screenshot") == 0 && I + 1 < argc) {
      Screenshot = argv[++I];
    } else {
      std::fprintf(stderr, "usage: %s [--screenshot FILE]\n", argv[0]);
      return 2;
    }
  }
  if (!HostInitialize(argc, argv)) {
    std::fprintf(stderr, "demo: no window system\n");
    return 1;
  }
  RegisterClasses({TDemoPanel::StaticClass(), TDemoLabel::StaticClass(), TDemoButton::StaticClass(),
                   TDemoForm::StaticClass()});
  Application->Initialize();
  Application->SetTitle("Controls demo");
  TDemoForm* Form = nullptr;
  Application->CreateForm(Form);
  int Result = 0;
  if (Screenshot) {
    // Three ticks, so the picture shows what the timer changes.
    Form->Show();
    for (int I = 0; I < 3; ++I) Form->Tick();
    HostProcessEvents();
    Application->ProcessMessages();
    HostProcessEvents();
    if (!HostSaveScreenshot(Form->Handle(), Screenshot)) {
      std::fprintf(stderr, "demo: cannot write %s\n", Screenshot);
      Result = 1;
    }
  } else {
    Application->Run();
  }
  DoneApplication();
  HostShutdown();
  return Result;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return RunDemo(argc, argv);
  } catch (const std::exception& E) {
    std::fprintf(stderr, "demo: %s\n", E.what());
    return 1;
  }
}
