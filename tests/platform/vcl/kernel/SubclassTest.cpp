// Controls made on the predefined "BUTTON" and "STATIC" classes: the class
// procedure does the work, notifications come back reflected as CN_*.
#include "platform/vcl/VclTestSupport.h"

#include "vcl/controls/StdWindowClasses.h"

using namespace vcltest;

namespace {

// The smallest button on the predefined class: BN_CLICKED comes back as
// CN_COMMAND and becomes Click.
class TSystemButton : public TWinControl {
  KX_CLASS(TSystemButton, TWinControl)
public:
  explicit TSystemButton(TComponent* AOwner) : TWinControl(AOwner) {
    // The class procedure makes the clicks, so the framework's own click
    // detection stays off (as for the framework's button).
    SetControlStyle(TControlStyle{csSetCaption, csDoubleClicks});
    SetBounds(0, 0, 75, 25);
    SetTabStop(true);
  }
  DWORD Kind = BS_PUSHBUTTON;
  Log* Events = nullptr;
  void Dispatch(TMessage& Message) override {
    if (Message.Msg == CN_COMMAND && HIWORD(Message.WParam) == BN_CLICKED) {
      if (Events) Events->push_back("CN_COMMAND");
      Click();
      return;
    }
    TWinControl::Dispatch(Message);
  }

protected:
  void CreateParams(TCreateParams& Params) override {
    TWinControl::CreateParams(Params);
    CreateSubClass(Params, "BUTTON");
    Params.Style |= Kind;
  }
};

class TSystemLabel : public TWinControl {
  KX_CLASS(TSystemLabel, TWinControl)
public:
  explicit TSystemLabel(TComponent* AOwner) : TWinControl(AOwner) { SetBounds(0, 0, 100, 20); }

protected:
  void CreateParams(TCreateParams& Params) override {
    TWinControl::CreateParams(Params);
    CreateSubClass(Params, "STATIC");
    Params.Style |= SS_CENTER;
  }
};

TEST_F(FormTest, ClickOnASubclassedButtonComesBackAsReflectedCommand) {
  Log Events;
  auto* Button = new TSystemButton(Form);
  Button->SetBounds(20, 20, 80, 30);
  Button->SetCaption("OK");
  Button->Events = &Events;
  Button->OnClick = [&](TObject*) { Events.push_back("click"); };
  Button->SetParent(Form);
  ShowForm();
  char Class[32] = {};
  ::GetClassName(Button->Handle(), Class, sizeof Class);
  EXPECT_STREQ(Class, "TSystemButton") << "a class of its own on the predefined procedure";
  const POINT P = At(Button, 10, 10);
  SimulateClick(MouseButton::Left, P.x, P.y);
  Pump();
  EXPECT_EQ(Join(Events), "CN_COMMAND, click");
  EXPECT_TRUE(Button->Focused()) << "the button procedure takes the focus on a press";
  ::SendMessage(Button->Handle(), BM_CLICK, 0, 0);
  EXPECT_EQ(Join(Events), "CN_COMMAND, click, CN_COMMAND, click");
  // Space on the focused button clicks it too.
  SimulateKeyPress(VK_SPACE);
  Pump();
  EXPECT_EQ(Events.size(), 6u);
}

TEST_F(FormTest, AutoCheckBoxTogglesItselfAndTheTextIsTheWindowsText) {
  auto* Box = new TSystemButton(Form);
  Box->Kind = BS_AUTOCHECKBOX;
  Box->SetBounds(20, 20, 120, 20);
  Box->SetCaption("Check me");
  Box->SetParent(Form);
  ShowForm();
  EXPECT_EQ(::SendMessage(Box->Handle(), BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_UNCHECKED));
  const POINT P = At(Box, 5, 10);
  SimulateClick(MouseButton::Left, P.x, P.y);
  Pump();
  EXPECT_EQ(::SendMessage(Box->Handle(), BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_CHECKED));
  char Text[32] = {};
  ::GetWindowText(Box->Handle(), Text, sizeof Text);
  EXPECT_STREQ(Text, "Check me");
}

TEST_F(FormTest, StaticPaintsOnTheColourItsParentGives) {
  auto* Label = new TSystemLabel(Form);
  Label->SetBounds(20, 20, 100, 20);
  Label->SetCaption("Text");
  Label->SetParent(Form);
  ShowForm();
  // The form answers WM_CTLCOLORSTATIC through the default procedure, which
  // gives the button-face brush.
  EXPECT_EQ(PixelAt(21, 21), static_cast<TColor>(::GetSysColor(COLOR_BTNFACE)));
  EXPECT_EQ(PixelAt(150, 100), clWhite);
}

}  // namespace

namespace {

// The font handle the window class holds (WM_GETFONT).
HFONT WindowFont(TWinControl* Control) {
  return reinterpret_cast<HFONT>(::SendMessage(Control->Handle(), WM_GETFONT, 0, 0));
}

// Counts the WM_SETFONT messages that go to its window.
class TFontedLabel : public TSystemLabel {
  KX_CLASS(TFontedLabel, TSystemLabel)
public:
  using TSystemLabel::TSystemLabel;
  int SetFonts = 0;
  void WndProc(TMessage& Message) override {
    if (Message.Msg == WM_SETFONT) ++SetFonts;
    TSystemLabel::WndProc(Message);
  }
};

}  // namespace

// Windows on a predefined class draw in the font WM_SETFONT gives them: the
// control's font when the window is made, again when the font changes
// (its own or, through ParentFont, its parent's), and when it is re-made.
TEST_F(FormTest, TheWindowGetsTheControlsFontWhenMadeAndWhenItChanges) {
  auto* Label = new TFontedLabel(Form);
  Label->SetParent(Form);
  auto* Button = new TSystemButton(Form);
  Button->SetParent(Form);
  Button->SetTop(40);
  ShowForm();
  EXPECT_EQ(Label->SetFonts, 1);
  EXPECT_EQ(WindowFont(Label), Label->Font()->Handle());
  EXPECT_EQ(WindowFont(Button), Button->Font()->Handle());
  Label->Font()->SetSize(Label->Font()->Size() + 6);
  EXPECT_EQ(Label->SetFonts, 2) << "its own font changed";
  EXPECT_EQ(WindowFont(Label), Label->Font()->Handle());
  Form->Font()->SetName("DejaVu Serif");
  EXPECT_EQ(Label->SetFonts, 2) << "a label with a font of its own keeps it";
  EXPECT_EQ(Button->Font()->Name(), "DejaVu Serif");
  EXPECT_EQ(WindowFont(Button), Button->Font()->Handle()) << "the parent's font came through ParentFont";
  Label->Perform(CM_RECREATEWND, 0, 0);
  Label->HandleNeeded();
  EXPECT_EQ(Label->SetFonts, 3) << "a re-made window gets it again";
  EXPECT_EQ(WindowFont(Label), Label->Font()->Handle());
}
