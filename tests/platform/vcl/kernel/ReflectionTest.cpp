// Notifications that a child window sends its parent come back to the
// child's own control as CN_* messages: WM_COMMAND, WM_DRAWITEM (found by
// hwndItem) and WM_MEASUREITEM (found by CtlID).
#include "platform/vcl/VclTestSupport.h"

using namespace vcltest;

namespace {

// Records the reflected messages it receives and answers them.
class TReflectionTarget : public TSolidWindow {
  KX_CLASS(TReflectionTarget, TSolidWindow)
public:
  using TSolidWindow::TSolidWindow;
  Log Events;
  // A nonzero value, so that a reflected answer cannot be mistaken for the 0 that the parent gives
  // when nothing is reflected.
  LRESULT Answer = 7;
  // The three reflected messages are logged and then leave the switch, so they share the
  // assignment of Answer at the end. Everything else returns from the default branch, which keeps
  // the result set by the base class from being overwritten.
  void Dispatch(TMessage& Message) override {
    switch (Message.Msg) {
      // The high word of WParam is the notification code: MAKEWPARAM(0, 5) is logged as
      // "CN_COMMAND 5".
      case CN_COMMAND: Events.push_back("CN_COMMAND " + std::to_string(HIWORD(Message.WParam))); break;
      case CN_DRAWITEM: {
        const TWMDrawItem& Draw = Message.As<TWMDrawItem>();
        // One value comes from the structure behind LParam and the other from the message itself,
        // so the log shows that both were read properly: itemID 3 sent with WParam 5 gives "3 of
        // 5".
        Events.push_back("CN_DRAWITEM " + std::to_string(Draw.DrawItemStruct()->itemID) + " of " +
                         std::to_string(Draw.Ctl()));
        break;
      }
      case CN_MEASUREITEM: {
        const TWMMeasureItem& Measure = Message.As<TWMMeasureItem>();
        MEASUREITEMSTRUCT* Item = Measure.MeasureItemStruct();
        Events.push_back("CN_MEASUREITEM of " + std::to_string(Measure.IDCtl()));
        // Writes through the pointer into the sender's own record, which is how the height gets
        // back to the caller.
        Item->itemHeight = 17;
        break;
      }
      default: return TSolidWindow::Dispatch(Message);
    }
    Message.Result = Answer;
  }
};

class ReflectionTest : public FormTest {
protected:
  // The base SetUp has to run first because the targets are built on Form. The form is shown last,
  // once both children have their parent.
  void SetUp() override {
    FormTest::SetUp();
    First = new TReflectionTarget(Form);
    First->SetParent(Form);
    Second = new TReflectionTarget(Form);
    Second->SetParent(Form);
    Second->SetLeft(60);
    ShowForm();
  }
  TReflectionTarget* First = nullptr;
  TReflectionTarget* Second = nullptr;
};

TEST_F(ReflectionTest, DrawItemGoesToTheControlNamedByHwndItem) {
  DRAWITEMSTRUCT Item{};
  Item.hwndItem = Second->Handle();
  Item.itemID = 3;
  // SendMessage returns only when the message has been handled, so the result and the log can be
  // checked without a Pump.
  const LRESULT Result = ::SendMessage(Form->Handle(), WM_DRAWITEM, 5, reinterpret_cast<LPARAM>(&Item));
  EXPECT_EQ(Result, 7) << "the control's answer is the parent's answer";
  EXPECT_EQ(Join(Second->Events), "CN_DRAWITEM 3 of 5") << "the records read both fields";
  EXPECT_TRUE(First->Events.empty());
}

TEST_F(ReflectionTest, MeasureItemGoesToTheChildWithThatIdentifier) {
  MEASUREITEMSTRUCT Item{};
  // The identifier is read from the real window instead of being assumed. It must not be 0, since
  // a request with CtlID 0 counts as naming no child.
  Item.CtlID = static_cast<UINT>(::GetDlgCtrlID(First->Handle()));
  ASSERT_NE(Item.CtlID, 0u);
  const LRESULT Result = ::SendMessage(Form->Handle(), WM_MEASUREITEM, Item.CtlID, reinterpret_cast<LPARAM>(&Item));
  EXPECT_EQ(Result, 7);
  EXPECT_EQ(Item.itemHeight, 17u) << "the control fills in the same record";
  EXPECT_EQ(Join(First->Events), "CN_MEASUREITEM of " + std::to_string(Item.CtlID));
  EXPECT_TRUE(Second->Events.empty());
}

TEST_F(ReflectionTest, CommandFromAChildWindowGoesToItsControl) {
  // The child is named by its window handle in LParam; the identifier in the low word is 0 and
  // plays no part in finding it.
  const LRESULT Result =
      ::SendMessage(Form->Handle(), WM_COMMAND, MAKEWPARAM(0, 5), reinterpret_cast<LPARAM>(First->Handle()));
  EXPECT_EQ(Result, 7);
  EXPECT_EQ(Join(First->Events), "CN_COMMAND 5");
}

// Requests that name no known child stay with the parent and reflect
// nothing: no window, an unknown identifier, or the parent itself.
TEST_F(ReflectionTest, RequestsForNoChildAreNotReflected) {
  // Zeroed, so hwndItem is null and names no window.
  DRAWITEMSTRUCT Draw{};
  EXPECT_EQ(::SendMessage(Form->Handle(), WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&Draw)), 0);
  Draw.hwndItem = Form->Handle();
  EXPECT_EQ(::SendMessage(Form->Handle(), WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&Draw)), 0);
  MEASUREITEMSTRUCT Measure{};
  // An identifier that neither child is expected to have.
  Measure.CtlID = 0x7FFFFFF0;
  EXPECT_EQ(::SendMessage(Form->Handle(), WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&Measure)), 0);
  Measure.CtlID = 0;
  EXPECT_EQ(::SendMessage(Form->Handle(), WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&Measure)), 0);
  EXPECT_EQ(::SendMessage(Form->Handle(), WM_COMMAND, 0, 0), 0);
  // Checked once at the end, so the logs cover all the requests above.
  EXPECT_TRUE(First->Events.empty());
  EXPECT_TRUE(Second->Events.empty());
}

}  // namespace
