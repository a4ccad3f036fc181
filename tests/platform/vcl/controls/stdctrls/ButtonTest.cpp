// The push button: clicks on release inside only, the space bar,
// BM_CLICK, BM_GETSTATE/BM_SETSTATE, owner drawing through the parent,
// the default frame, Enter and Esc on a form, ModalResult.
#include "StdCtrlsTestSupport.h"

#include "vcl/StdCtrls.h"
#include "vcl/classes/ActnList.h"
#include "vcl/classes/Filer.h"

using namespace stdtest;
using vcltest::Pump;

namespace {

// Buttons made by NewButton append their caption to Clicks, so a test can check both how many
// clicks came and in which order. Input is simulated, then Pump lets the messages and painting
// happen before state or pixels are read.
class ButtonTest : public ControlTest {
protected:
  // A windowed control that is no button, to hold the focus.
  vcltest::TSolidWindow* NewOther() {
    // Tests give this window the focus because a focused button becomes the default one, which
    // changes its style and its frame.
    auto* Other = new vcltest::TSolidWindow(Form);
    Other->SetParent(Form);
    Other->SetBounds(200, 10, 40, 40);
    Other->SetTabStop(true);
    return Other;
  }
  static bool Same(TColor A, TColor B) { return ColorToRGB(A) == ColorToRGB(B); }
  TButton* NewButton(const std::string& Caption, int Left, int Top) {
    auto* B = new TButton(Form);
    B->SetParent(Form);
    B->SetBounds(Left, Top, 75, 25);
    B->SetCaption(Caption);
    // Caption is captured by value, since the handler outlives the string the parameter refers to.
    B->OnClick = [this, Caption](TObject*) { Clicks.push_back(Caption); };
    return B;
  }
  LRESULT State(TButton* B) { return SendMessage(B->Handle(), BM_GETSTATE, 0, 0); }
  vcltest::Log Clicks;
};

TEST_F(ButtonTest, IsAPushButtonWindowThatTakesTheFocus) {
  vcltest::TSolidWindow* Other = NewOther();
  TButton* B = NewButton("OK", 10, 10);
  ShowForm();
  Other->SetFocus();
  Pump();
  char Class[32] = {};
  EXPECT_EQ(B->Width(), 75);
  EXPECT_EQ(B->Height(), 25);
  EXPECT_TRUE(B->TabStop());
  // The button type is a number in the low bits and BS_PUSHBUTTON is 0, so the type must be masked
  // out and compared, not tested as a flag.
  EXPECT_EQ(GetWindowLongPtr(B->Handle(), GWL_STYLE) & BS_TYPEMASK, BS_PUSHBUTTON);
  EXPECT_FALSE(State(B) & BST_FOCUS);
  B->SetFocus();
  Pump();
  EXPECT_TRUE(State(B) & BST_FOCUS);
  EXPECT_EQ(GetWindowLongPtr(B->Handle(), GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON)
      << "the focused button is the default one";
  GetClassName(B->Handle(), Class, sizeof Class);
  EXPECT_STREQ(Class, "TButton");
}

TEST_F(ButtonTest, ClicksOnReleaseInsideOnly) {
  TButton* B = NewButton("Go", 10, 10);
  ShowForm();
  // The button is 75 wide, so x = 20 is inside it and x = 120 is to its right.
  const POINT In = At(B, 20, 12), Out = At(B, 120, 12);
  SimulateMouseDown(MouseButton::Left, In.x, In.y);
  Pump();
  EXPECT_TRUE(State(B) & BST_PUSHED) << "pressed while held inside";
  // The left button is still held during this move, so the control must follow the mouse beyond
  // its own bounds.
  SimulateMouseMove(Out.x, Out.y);
  Pump();
  EXPECT_FALSE(State(B) & BST_PUSHED) << "released look outside";
  SimulateMouseUp(MouseButton::Left, Out.x, Out.y);
  Pump();
  EXPECT_TRUE(Clicks.empty()) << "released outside: no click";
  // Out and back in again before releasing still clicks.
  SimulateMouseDown(MouseButton::Left, In.x, In.y);
  SimulateMouseMove(Out.x, Out.y);
  SimulateMouseMove(In.x, In.y);
  Pump();
  EXPECT_TRUE(State(B) & BST_PUSHED);
  SimulateMouseUp(MouseButton::Left, In.x, In.y);
  Pump();
  // A single "Go" also shows that the first press, let go outside, added nothing later.
  EXPECT_EQ(vcltest::Join(Clicks), "Go");
  EXPECT_FALSE(State(B) & BST_PUSHED);
  EXPECT_TRUE(State(B) & BST_FOCUS) << "a click focuses the button";
}

TEST_F(ButtonTest, SpaceBarClicksOnRelease) {
  TButton* B = NewButton("Space", 10, 10);
  ShowForm();
  B->SetFocus();
  Pump();
  SimulateKeyDown(VK_SPACE, " ");
  Pump();
  // The key is down but not yet up: the button looks pressed and has not clicked.
  EXPECT_TRUE(Clicks.empty());
  EXPECT_TRUE(State(B) & BST_PUSHED);
  SimulateKeyUp(VK_SPACE);
  Pump();
  EXPECT_EQ(vcltest::Join(Clicks), "Space");
  EXPECT_FALSE(State(B) & BST_PUSHED);
}

TEST_F(ButtonTest, BmClickClicksAndBmSetStateShowsPressed) {
  Form->SetColor(clBtnFace);
  vcltest::TSolidWindow* Other = NewOther();
  TButton* B = NewButton("", 10, 10);
  ShowForm();
  Other->SetFocus();
  Pump();
  // SendMessage returns only after the message is handled, so the click can be counted without
  // Pump.
  SendMessage(B->Handle(), BM_CLICK, 0, 0);
  EXPECT_EQ(Clicks.size(), 1u);
  // A raised face has a highlight on its top-left; pressed, it has not.
  EXPECT_TRUE(Same(PixelAt(10, 10), clBtnHighlight));
  SendMessage(B->Handle(), BM_SETSTATE, TRUE, 0);
  EXPECT_TRUE(State(B) & BST_PUSHED);
  // The state flag changes at once, but the pixels change only when the button is painted again.
  Pump();
  EXPECT_FALSE(Same(PixelAt(10, 10), clBtnHighlight));
  SendMessage(B->Handle(), BM_SETSTATE, FALSE, 0);
  EXPECT_FALSE(State(B) & BST_PUSHED);
  Pump();
  EXPECT_TRUE(Same(PixelAt(10, 10), clBtnHighlight));
  EXPECT_EQ(Clicks.size(), 1u) << "BM_SETSTATE does not click";
}

TEST_F(ButtonTest, DefaultButtonWearsABlackFrame) {
  Form->SetColor(clBtnFace);
  vcltest::TSolidWindow* Other = NewOther();
  TButton* Plain = NewButton("Plain", 10, 10);
  TButton* Def = NewButton("Default", 10, 50);
  Def->SetDefault(true);
  ShowForm();
  Other->SetFocus();
  Pump();
  EXPECT_EQ(GetWindowLongPtr(Def->Handle(), GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
  EXPECT_EQ(GetWindowLongPtr(Plain->Handle(), GWL_STYLE) & BS_TYPEMASK, BS_PUSHBUTTON);
  EXPECT_TRUE(Same(PixelAt(10, 10), clBtnHighlight));
  EXPECT_TRUE(Same(PixelAt(10, 50), clWindowFrame));
  EXPECT_TRUE(Same(PixelAt(40, 50), clWindowFrame));
  // The button covers rows 50 to 74, so this is its bottom left corner; (11, 51) below is one
  // pixel inside the frame.
  EXPECT_TRUE(Same(PixelAt(10, 74), clWindowFrame));
  EXPECT_TRUE(Same(PixelAt(11, 51), clBtnHighlight)) << "the raised face inside the frame";
}

TEST_F(ButtonTest, CaptionDrawnCentredAndShiftedWhenPressed) {
  Form->SetColor(clBtnFace);
  vcltest::TSolidWindow* Other = NewOther();
  TButton* B = NewButton("W", 10, 10);
  ShowForm();
  Other->SetFocus();
  Pump();
  // The button covers x 10 to 84 and y 10 to 34. The area stays a few pixels inside that, so dark
  // lines of the frame are not taken for the caption.
  const RECT Area{14, 13, 80, 31};
  const PixelBox Up = FindDark(Area);
  ASSERT_FALSE(Up.Empty());
  // The centre should be near 10 + 37 = 47; two pixels either way allow for the shape of the
  // letter and for rounding.
  EXPECT_NEAR((Up.Left + Up.Right) / 2, 10 + 75 / 2, 2);
  SendMessage(B->Handle(), BM_SETSTATE, TRUE, 0);
  Pump();
  const PixelBox Down = FindDark(Area);
  // The pressed caption moves by exactly one pixel each way, so the same area still holds it.
  EXPECT_EQ(Down.Left, Up.Left + 1);
  EXPECT_EQ(Down.Top, Up.Top + 1);
}

TEST_F(ButtonTest, CaptionUsesTheButtonsFont) {
  Form->SetColor(clBtnFace);
  vcltest::TSolidWindow* Other = NewOther();
  TButton* B = NewButton("Wg", 10, 10);
  // The larger bounds leave room for the text at double size.
  B->SetBounds(10, 10, 120, 60);
  ShowForm();
  Other->SetFocus();
  Pump();
  const RECT Area{14, 14, 126, 66};
  const PixelBox Small = FindDark(Area);
  // The button stops following its parent's font before it gets a size of its own.
  B->SetParentFont(false);
  B->Font()->SetSize(B->Font()->Size() * 2);
  Pump();
  const PixelBox Big = FindDark(Area);
  ASSERT_FALSE(Small.Empty());
  ASSERT_FALSE(Big.Empty());
  // Text at twice the size need only be more than one and a half times as large, as glyph sizes
  // are rounded: 10 pixels high must become at least 16.
  EXPECT_GT(Big.Bottom - Big.Top, (Small.Bottom - Small.Top) * 3 / 2);
  EXPECT_GT(Big.Right - Big.Left, (Small.Right - Small.Left) * 3 / 2);
}

TEST_F(ButtonTest, EnterClicksTheDefaultAndEscTheCancelButton) {
  auto* Other = new vcltest::TSolidWindow(Form);
  Other->SetParent(Form);
  Other->SetBounds(200, 10, 40, 40);
  Other->SetTabStop(true);
  TButton* Ok = NewButton("OK", 10, 10);
  TButton* No = NewButton("Cancel", 10, 50);
  Ok->SetDefault(true);
  Ok->SetModalResult(mrOk);
  No->SetCancel(true);
  No->SetModalResult(mrCancel);
  ShowForm();
  Other->SetFocus();
  Pump();
  // The focus is on a window that is no button, so Enter goes to the button marked Default.
  SimulateKeyPress(VK_RETURN);
  Pump();
  EXPECT_EQ(vcltest::Join(Clicks), "OK");
  // The click passes the button's ModalResult on to the form; the Esc below replaces it with
  // mrCancel.
  EXPECT_EQ(Form->ModalResult(), mrOk);
  SimulateKeyPress(VK_ESCAPE);
  Pump();
  EXPECT_EQ(vcltest::Join(Clicks), "OK, Cancel");
  EXPECT_EQ(Form->ModalResult(), mrCancel);
  // With Shift held Enter is no dialog key.
  SimulateKeyDown(VK_SHIFT);
  SimulateKeyPress(VK_RETURN);
  SimulateKeyUp(VK_SHIFT);
  Pump();
  // Still the two clicks from before.
  EXPECT_EQ(Clicks.size(), 2u);
}

TEST_F(ButtonTest, TheFocusedButtonIsTheDefaultWhileItHasTheFocus) {
  auto* Other = new vcltest::TSolidWindow(Form);
  Other->SetParent(Form);
  Other->SetBounds(200, 10, 40, 40);
  Other->SetTabStop(true);
  TButton* Ok = NewButton("OK", 10, 10);
  TButton* Apply = NewButton("Apply", 10, 50);
  Ok->SetDefault(true);
  ShowForm();
  auto Kind = [](TButton* B) { return GetWindowLongPtr(B->Handle(), GWL_STYLE) & BS_TYPEMASK; };
  Apply->SetFocus();
  Pump();
  EXPECT_TRUE(Apply->Active());
  // Ok keeps its Default mark but is not the active button while another button has the focus.
  EXPECT_FALSE(Ok->Active());
  EXPECT_EQ(Kind(Apply), BS_DEFPUSHBUTTON);
  EXPECT_EQ(Kind(Ok), BS_PUSHBUTTON);
  SimulateKeyPress(VK_RETURN);
  Pump();
  EXPECT_EQ(vcltest::Join(Clicks), "Apply");
  // Focus on a control that is no button: the Default button is again.
  Other->SetFocus();
  Pump();
  EXPECT_TRUE(Ok->Active());
  EXPECT_EQ(Kind(Ok), BS_DEFPUSHBUTTON);
  EXPECT_EQ(Kind(Apply), BS_PUSHBUTTON);
  // Taking Default away leaves no button for Enter.
  Ok->SetDefault(false);
  // Active changes within SetDefault itself, before any message is pumped.
  EXPECT_FALSE(Ok->Active());
  SimulateKeyPress(VK_RETURN);
  Pump();
  // The one click is Apply's from earlier; this Enter found no button.
  EXPECT_EQ(Clicks.size(), 1u);
}

TEST_F(ButtonTest, AcceleratorCharacterClicks) {
  auto* Other = new vcltest::TSolidWindow(Form);
  Other->SetParent(Form);
  Other->SetTabStop(true);
  NewButton("&Apply", 10, 10);
  ShowForm();
  Other->SetFocus();
  // No Alt is held: the letter alone is enough while the solid window has the focus.
  SimulateKeyPress('A');
  Pump();
  // The log holds the caption as it was set, with the ampersand that marks the accelerator.
  EXPECT_EQ(vcltest::Join(Clicks), "&Apply");
}

TEST_F(ButtonTest, AltAndTheAcceleratorClicks) {
  auto* Other = new vcltest::TSolidWindow(Form);
  Other->SetParent(Form);
  Other->SetTabStop(true);
  NewButton("&Apply", 10, 10);
  ShowForm();
  Other->SetFocus();
  SimulateKeyDown(VK_MENU);
  // Alt has to be down before the letter and released after it, or this would be the plain key
  // press of the test above.
  SimulateKeyPress('A');
  SimulateKeyUp(VK_MENU);
  Pump();
  EXPECT_EQ(vcltest::Join(Clicks), "&Apply");
  // Alt+Space is the window's own and clicks nothing.
  Clicks.clear();
  SimulateKeyDown(VK_MENU);
  SimulateKeyPress(VK_SPACE);
  SimulateKeyUp(VK_MENU);
  Pump();
  EXPECT_TRUE(Clicks.empty());
}

TEST_F(ButtonTest, ClickWithoutModalResultLeavesTheFormsNone) {
  TButton* B = NewButton("Plain", 10, 10);
  ShowForm();
  // Called directly, with no mouse, key or window message involved.
  B->Click();
  EXPECT_EQ(Form->ModalResult(), mrNone);
  EXPECT_EQ(Clicks.size(), 1u);
}

TEST_F(ButtonTest, AClickExecutesTheAction) {
  vcltest::TSolidWindow* Other = NewOther();
  auto* Act = new TAction(Form);
  int Executed = 0;
  // The handler counts in a local variable, so the action must not execute after the test body
  // ends.
  Act->SetOnExecute([&](TObject*) { ++Executed; });
  Act->SetCaption("From action");
  // A button from NewButton would have its own caption and OnClick. This one is left bare, so both
  // its caption and its click come from the action.
  auto* B = new TButton(Form);
  B->SetParent(Form);
  B->SetBounds(10, 10, 90, 25);
  B->SetAction(Act);
  EXPECT_EQ(B->Caption(), "From action");
  ShowForm();
  Other->SetFocus();
  const POINT P = At(B, 20, 10);
  SimulateClick(MouseButton::Left, P.x, P.y);
  Pump();
  EXPECT_EQ(Executed, 1);
  Act->SetEnabled(false);
  EXPECT_FALSE(B->Enabled()) << "the action's state reaches the button";
  // The action is published: a form file names it and finds it again.
  Act->SetName("Act1");
  // The form text refers to the action by name, so the action was named before writing.
  B->SetName("Button1");
  const std::string Text = WriteComponentToString(B);
  EXPECT_NE(Text.find("Action = Act1"), std::string::npos) << Text;
}

// ---- Owner drawing -------------------------------------------------------------

struct DrawRecord {
  // A DRAWITEMSTRUCT and its device context are valid only while the message is handled. The
  // fields are therefore copied, and of the context only whether there was one.
  UINT CtlType, Action, State;
  bool HasDC;
  RECT Item;
  HWND Window;
};

// A button drawn by its owner, as the library's custom button is.
class TOwnerButton : public TButton {
  KX_CLASS(TOwnerButton, TButton)
public:
  explicit TOwnerButton(TComponent* AOwner) : TButton(AOwner) {}
  std::vector<DrawRecord> Draws;
  std::vector<MEASUREITEMSTRUCT> Measures;
  // The last value given to SetButtonStyle. It is kept here because the window style stays
  // BS_OWNERDRAW and can't show it.
  bool IsDefault = false;

  void SetButtonStyle(bool ADefault) override {
    IsDefault = ADefault;
    TButton::SetButtonStyle(ADefault);
  }
  void Dispatch(TMessage& Message) override {
    if (Message.Msg == CN_DRAWITEM) {
      const auto* D = reinterpret_cast<const DRAWITEMSTRUCT*>(Message.LParam);
      Draws.push_back(DrawRecord{D->CtlType, D->itemAction, D->itemState, D->hDC != nullptr, D->rcItem, D->hwndItem});
      Message.Result = 1;
      // Returning here keeps the request from the inherited code; the result of 1 tells the sender
      // it was handled.
      return;
    }
    if (Message.Msg == CN_MEASUREITEM) {
      auto* M = reinterpret_cast<MEASUREITEMSTRUCT*>(Message.LParam);
      // Copied before the size is filled in, so Measures shows what the sender proposed, not this
      // button's answer.
      Measures.push_back(*M);
      M->itemWidth = static_cast<UINT>(Width());
      M->itemHeight = static_cast<UINT>(Height());
      Message.Result = 1;
      return;
    }
    TButton::Dispatch(Message);
  }

protected:
  void CreateParams(TCreateParams& Params) override {
    TButton::CreateParams(Params);
    // The inherited call has to come first, as it sets the style changed here. The type is a
    // number, not a set of flags, so the old one is cleared before BS_OWNERDRAW goes in.
    Params.Style = (Params.Style & ~BS_TYPEMASK) | BS_OWNERDRAW;
  }
};

class OwnerDrawTest : public ButtonTest {
protected:
  void SetUp() override {
    ButtonTest::SetUp();
    Other = new vcltest::TSolidWindow(Form);
    Other->SetParent(Form);
    Other->SetBounds(200, 10, 40, 40);
    Other->SetTabStop(true);
    // Created before ShowForm, so the first measuring and the first drawing are recorded as well.
    Owner = new TOwnerButton(Form);
    Owner->SetParent(Form);
    Owner->SetBounds(10, 10, 80, 30);
    Owner->OnClick = [this](TObject*) { Clicks.push_back("owner"); };
    ShowForm();
    Other->SetFocus();
    Pump();
  }
  // Gives an all-zero record when nothing was drawn. Its Action of 0 is none of the ODA_ values,
  // so a check on it fails instead of reading an empty vector.
  DrawRecord Last() { return Owner->Draws.empty() ? DrawRecord{} : Owner->Draws.back(); }
  vcltest::TSolidWindow* Other = nullptr;
  TOwnerButton* Owner = nullptr;
};

TEST_F(OwnerDrawTest, PaintingAsksTheOwnerToDrawTheWholeButton) {
  ASSERT_FALSE(Owner->Draws.empty());
  // This refers into the vector, and a further drawing may move its elements. Use it only before
  // the Invalidate below.
  const DrawRecord& First = Owner->Draws.front();
  EXPECT_EQ(First.CtlType, ODT_BUTTON);
  EXPECT_EQ(First.Action, ODA_DRAWENTIRE);
  // Zero means enabled, not pressed, without the focus and not the default button.
  EXPECT_EQ(First.State, 0u);
  EXPECT_TRUE(First.HasDC);
  EXPECT_EQ(First.Window, Owner->Handle());
  EXPECT_EQ(First.Item.right, 80);
  EXPECT_EQ(First.Item.bottom, 30);
  ASSERT_EQ(Owner->Measures.size(), 1u) << "measured once, before the first drawing";
  EXPECT_EQ(Owner->Measures[0].CtlType, ODT_BUTTON);
  EXPECT_EQ(Owner->Measures[0].itemWidth, 80u);
  EXPECT_EQ(Owner->Measures[0].itemHeight, 30u);
  // The count is taken first, because Last alone could return a record from an earlier painting.
  const std::size_t Before = Owner->Draws.size();
  Owner->Invalidate();
  Pump();
  ASSERT_GT(Owner->Draws.size(), Before);
  EXPECT_EQ(Last().Action, ODA_DRAWENTIRE);
  EXPECT_EQ(Owner->Measures.size(), 1u);
}

TEST_F(OwnerDrawTest, PressAndFocusAreDrawnAsSelectAndFocusActions) {
  const POINT In = At(Owner, 10, 10);
  // Cleared before each step, so the records that follow belong to that step alone.
  Owner->Draws.clear();
  SimulateMouseDown(MouseButton::Left, In.x, In.y);
  Pump();
  bool SawSelected = false, SawFocus = false;
  // One press causes both a select and a focus drawing, so the records are searched without
  // relying on their order.
  for (const DrawRecord& D : Owner->Draws) {
    if (D.Action == ODA_SELECT && (D.State & ODS_SELECTED)) SawSelected = true;
    if (D.Action == ODA_FOCUS && (D.State & ODS_FOCUS)) SawFocus = true;
  }
  EXPECT_TRUE(SawSelected);
  EXPECT_TRUE(SawFocus);
  Owner->Draws.clear();
  SimulateMouseUp(MouseButton::Left, In.x, In.y);
  Pump();
  ASSERT_FALSE(Owner->Draws.empty());
  // The first drawing after the release takes the pressed look away, while the focus stays.
  EXPECT_EQ(Owner->Draws.front().Action, ODA_SELECT);
  EXPECT_EQ(Owner->Draws.front().State & ODS_SELECTED, 0u);
  EXPECT_TRUE(Owner->Draws.front().State & ODS_FOCUS);
  EXPECT_EQ(vcltest::Join(Clicks), "owner");
  // Losing the focus is drawn as a focus action without ODS_FOCUS.
  Owner->Draws.clear();
  Other->SetFocus();
  Pump();
  ASSERT_FALSE(Owner->Draws.empty());
  EXPECT_EQ(Owner->Draws.front().Action, ODA_FOCUS);
  EXPECT_EQ(Owner->Draws.front().State & ODS_FOCUS, 0u);
}

TEST_F(OwnerDrawTest, StatesTellDisabledAndDefault) {
  Owner->SetDefault(true);
  Pump();
  EXPECT_TRUE(Owner->IsDefault);
  EXPECT_EQ(GetWindowLongPtr(Owner->Handle(), GWL_STYLE) & BS_TYPEMASK, BS_OWNERDRAW) << "stays owner-drawn";
  // A full repaint makes sure the last record was drawn after the button became the default.
  Owner->Invalidate();
  Pump();
  EXPECT_TRUE(Last().State & ODS_DEFAULT);
  SendMessage(Owner->Handle(), BM_SETSTATE, TRUE, 0);
  // No Pump is needed: the owner is asked to draw while BM_SETSTATE is still being handled.
  EXPECT_EQ(Last().Action, ODA_SELECT);
  EXPECT_TRUE(Last().State & ODS_SELECTED);
  // The button is let up first, so that the disabled drawing below can be checked for having no
  // ODS_SELECTED.
  SendMessage(Owner->Handle(), BM_SETSTATE, FALSE, 0);
  Owner->SetEnabled(false);
  Pump();
  EXPECT_TRUE(Last().State & ODS_DISABLED);
  EXPECT_FALSE(Last().State & ODS_SELECTED);
}

// A parent that passes owner-draw requests back to the button itself, as
// a framework parent may; the button must then not get them twice.
class TReflectingParent : public vcltest::TSolidWindow {
  KX_CLASS(TReflectingParent, vcltest::TSolidWindow)
public:
  explicit TReflectingParent(TComponent* AOwner) : TSolidWindow(AOwner) {}
  void Dispatch(TMessage& Message) override {
    if (Message.Msg == WM_DRAWITEM) {
      const auto* D = reinterpret_cast<const DRAWITEMSTRUCT*>(Message.LParam);
      // A null result means the window belongs to no control of the library; such a request goes
      // on to the inherited handling.
      if (TWinControl* Control = FindControl(D->hwndItem)) {
        Message.Result = Control->Perform(CN_DRAWITEM, Message.WParam, Message.LParam);
        // Without this return the inherited handling would see the same request as well.
        return;
      }
    }
    TSolidWindow::Dispatch(Message);
  }
};

// Counts CN_DRAWITEM without answering it, as a control that only
// invalidates does.
class TQuietOwnerButton : public TButton {
  KX_CLASS(TQuietOwnerButton, TButton)
public:
  explicit TQuietOwnerButton(TComponent* AOwner) : TButton(AOwner) {}
  int Draws = 0;
  void Dispatch(TMessage& Message) override {
    if (Message.Msg == CN_DRAWITEM) {
      ++Draws;
      // The result is left as it came, so the sender can't tell from it that the button was
      // reached. This is the case in which a second request might follow.
      return;
    }
    TButton::Dispatch(Message);
  }

protected:
  void CreateParams(TCreateParams& Params) override {
    TButton::CreateParams(Params);
    Params.Style = (Params.Style & ~BS_TYPEMASK) | BS_OWNERDRAW;
  }
};

TEST_F(ButtonTest, ADrawRequestReachesTheButtonOnceThroughAnyParent) {
  auto* Parent = new TReflectingParent(Form);
  Parent->SetParent(Form);
  Parent->SetBounds(0, 0, 200, 100);
  auto* B = new TQuietOwnerButton(Form);
  B->SetParent(Parent);
  B->SetBounds(10, 10, 80, 30);
  auto* Direct = new TQuietOwnerButton(Form);
  Direct->SetParent(Form);
  Direct->SetBounds(10, 150, 80, 30);
  ShowForm();
  // Showing the form has already caused drawings, so both counters start again from zero here.
  B->Draws = Direct->Draws = 0;
  // The drawing takes place within SendMessage, so the counts are read without Pump, before other
  // paint requests can add to them.
  SendMessage(B->Handle(), BM_SETSTATE, TRUE, 0);
  SendMessage(Direct->Handle(), BM_SETSTATE, TRUE, 0);
  EXPECT_EQ(B->Draws, 1) << "through the reflecting parent";
  EXPECT_EQ(Direct->Draws, 1) << "the form reflects it as CN_DRAWITEM";
}

}  // namespace
