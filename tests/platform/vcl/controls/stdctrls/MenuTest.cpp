// Pop-up menus: the item tree in form files, the context-menu road from a
// right click or the keyboard, the menu window's keys, mouse and pixels.
#include "StdCtrlsTestSupport.h"

#include "vcl/Menus.h"
#include "vcl/classes/ClassRegistry.h"
#include "vcl/classes/Filer.h"
#include "vcl/graphics/Bitmap.h"
#include "vcl/graphics/kxpngimage.h"
#include "winapi/gdi/GdiObjects.h"

#include <cstdlib>
#include <functional>

using vcltest::Join;
using vcltest::Log;
using vcltest::Pump;

namespace {

// Sets up a window with a pop-up menu of five rows, which the tests address by number: 0 Open, 1
// the separator, 2 Disabled, 3 Recent with a sub-menu of two files, 4 Wrap. The form owns the
// window, the menu and the items.
class MenuTest : public vcltest::FormTest {
protected:
  void SetUp() override {
    FormTest::SetUp();
    Target = new vcltest::TSolidWindow(Form);
    Target->SetName("Target");
    Target->SetBounds(20, 20, 120, 80);
    Target->SetParent(Form);
    Menu = new TPopupMenu(Form);
    Menu->SetName("Menu");
    Open = AddItem(Menu->Items(), "&Open");
    Open->SetShortCut(ShortCut('O', TShiftState{ssCtrl}));
    AddItem(Menu->Items(), "-");
    Disabled = AddItem(Menu->Items(), "&Disabled");
    Disabled->SetEnabled(false);
    Recent = AddItem(Menu->Items(), "&Recent");
    First = AddItem(Recent, "&First file");
    AddItem(Recent, "&Second file");
    Checked = AddItem(Menu->Items(), "&Wrap");
    Checked->SetChecked(true);
    Target->SetPopupMenu(Menu);
  }
  void TearDown() override {
    // An open menu is closed while its form still exists. The pointer is null when a test has
    // freed the menu itself.
    if (Menu) Menu->CloseMenu();
    FormTest::TearDown();
  }
  TMenuItem* AddItem(TMenuItem* Parent, const std::string& Caption) {
    // The form owns the item, while Parent->Add gives it its place in the menu tree.
    auto* Item = new TMenuItem(Form);
    Item->SetCaption(Caption);
    Item->OnClick = [this, Caption](TObject*) {
      // The note about an open menu lets a test that expects plain "&Open" prove two things: the
      // click came once, and the menu had closed before it.
      Clicks.push_back(Caption + (Menu->IsOpen() ? " (menu open)" : ""));
    };
    Parent->Add(Item);
    return Item;
  }
  void RightClick(TControl* C, int X, int Y) {
    // X and Y are client coordinates of C, but the simulated mouse works in screen coordinates.
    const POINT P = At(C, X, Y);
    SimulateMouseMove(P.x, P.y);
    SimulateClick(MouseButton::Right, P.x, P.y);
    Pump();
  }
  void Key(UINT VirtualKey) {
    SimulateKeyPress(VirtualKey);
    Pump();
  }
  // Level 0 is the menu itself and level 1 its open sub-menu. With at() a level that is not open
  // throws instead of reading past the end.
  TMenuWindow* Level(int I) const { return Menu->Windows().at(I); }
  // Screen centre of row Row of menu level L.
  POINT RowCentre(int L, int Row) const {
    // ItemRect answers in the menu window's client coordinates, so the centre has to be converted
    // before the mouse can use it.
    const RECT R = Level(L)->ItemRect(Row);
    return Level(L)->ClientToScreen(POINT{(R.left + R.right) / 2, (R.top + R.bottom) / 2});
  }
  // The colour of a client pixel of a menu window.
  static TColor MenuPixel(TMenuWindow* Window, int X, int Y) {
    WindowSurface Surface{};
    // clNone stands for "no pixel", both for a window without a surface and for a point outside
    // it, so a bad position shows up as a wrong colour.
    if (!GetWindowSurface(Window->Handle(), &Surface)) return clNone;
    if (X < 0 || Y < 0 || X >= Surface.width || Y >= Surface.height) return clNone;
    // Stride is the length of a row in bytes and a pixel takes four. Blue is stored first, so red
    // is read from Px[2].
    const auto* Px = static_cast<const unsigned char*>(Surface.bits) + Y * Surface.stride + X * 4;
    return static_cast<TColor>(RGB(Px[2], Px[1], Px[0]));
  }

  // Saves a menu window's picture as <KX_SCREENSHOT_DIR>/<Name>.png when asked to.
  static void Screenshot(TMenuWindow* Window, const std::string& Name) {
    const char* Dir = std::getenv("KX_SCREENSHOT_DIR");
    // Unset and empty count the same: no picture is made and the test goes on.
    if (!Dir || !*Dir) return;
    TBitmap* Picture = new TBitmap(Window->Width(), Window->Height());
    Window->PaintTo(Picture->Canvas()->Handle(), 0, 0);
    // Neither picture object has an owner, so both are freed by hand below.
    TPNGObject* Png = new TPNGObject();
    Png->Assign(Picture);
    Png->SaveToFile(std::string(Dir) + "/" + Name + ".png");
    Png->Free();
    Picture->Free();
  }

  vcltest::TSolidWindow* Target = nullptr;
  TPopupMenu* Menu = nullptr;
  TMenuItem *Open = nullptr, *Disabled = nullptr, *Recent = nullptr, *First = nullptr, *Checked = nullptr;
  Log Clicks;
};

TEST_F(MenuTest, ARightClickShowsTheMenuAtTheMouseUnlessTheControlHandlesIt) {
  ShowForm();
  // The handler reads this by reference, so the same handler takes the first click for itself and
  // lets the second through.
  bool Handle = true;
  Log Events;
  Target->OnContextPopup = [&](TObject*, POINT MousePos, bool& Handled) {
    Events.push_back("context " + std::to_string(MousePos.x) + "," + std::to_string(MousePos.y));
    Handled = Handle;
  };
  Menu->OnPopup = [&](TObject*) { Events.push_back("popup"); };
  RightClick(Target, 30, 40);
  EXPECT_FALSE(Menu->IsOpen()) << "OnContextPopup handled it";
  Handle = false;
  RightClick(Target, 30, 40);
  ASSERT_TRUE(Menu->IsOpen());
  // "popup" appears once, after the second "context": a handled click stops before OnPopup is
  // called.
  EXPECT_EQ(Join(Events), "context 30,40, context 30,40, popup");
  EXPECT_EQ(Menu->PopupComponent(), Target);
  const POINT Mouse = At(Target, 30, 40);
  EXPECT_EQ(Level(0)->Left(), Mouse.x);
  EXPECT_EQ(Level(0)->Top(), Mouse.y);
  EXPECT_TRUE(::IsWindowVisible(Level(0)->Handle()));
  // The separator counts as a row, and the two items of the sub-menu do not.
  EXPECT_EQ(Level(0)->ItemCount(), 5);
}

TEST_F(MenuTest, AWindowlessControlShowsItsOwnMenuAndTheRestGoesToItsParent) {
  auto* Dot = new vcltest::TSolidGraphic(Form);
  // The dot covers 60 to 80 across and 10 to 30 down inside Target. The click at 65,15 therefore
  // hits it, and the one at 5,50 hits Target itself.
  Dot->SetBounds(60, 10, 20, 20);
  Dot->SetParent(Target);
  auto* DotMenu = new TPopupMenu(Form);
  auto* Item = new TMenuItem(Form);
  Item->SetCaption("Dot");
  DotMenu->Items()->Add(Item);
  Dot->SetPopupMenu(DotMenu);
  ShowForm();
  RightClick(Target, 65, 15);
  EXPECT_TRUE(DotMenu->IsOpen());
  EXPECT_FALSE(Menu->IsOpen());
  EXPECT_EQ(DotMenu->PopupComponent(), Dot);
  // Closed before the next click, so that click goes to the window and is not used up by an open
  // menu.
  DotMenu->CloseMenu();
  RightClick(Target, 5, 50);
  EXPECT_TRUE(Menu->IsOpen()) << "beside the dot the window's own menu shows";
  Dot->SetPopupMenu(nullptr);
  Menu->CloseMenu();
  RightClick(Target, 65, 15);
  EXPECT_TRUE(Menu->IsOpen()) << "a child without a menu leaves it to its parent";
}

TEST_F(MenuTest, TheMenuKeyOpensItBelowTheFocusedControl) {
  Target->SetTabStop(true);
  ShowForm();
  Target->SetFocus();
  Pump();
  Key(VK_APPS);
  ASSERT_TRUE(Menu->IsOpen());
  // The expected place is the lower left corner of the control, since the key has no mouse
  // position to offer.
  const POINT Below = Target->ClientToScreen(POINT{0, Target->Height()});
  EXPECT_EQ(Level(0)->Left(), Below.x);
  EXPECT_EQ(Level(0)->Top(), Below.y);
}

TEST_F(MenuTest, KeysMoveAndChooseAndTheClickComesAfterTheMenuClosed) {
  ShowForm();
  Menu->Popup(300, 200);
  // A menu opened by Popup has no row selected yet, so the first Down lands on row 0.
  Key(VK_DOWN);
  EXPECT_EQ(Level(0)->Item(Level(0)->Selected()), Open);
  Key(VK_DOWN);
  // A disabled row can be selected, though not chosen; only the separator is passed over.
  EXPECT_EQ(Level(0)->Item(Level(0)->Selected()), Disabled) << "over the separator";
  Key(VK_RETURN);
  EXPECT_TRUE(Menu->IsOpen()) << "a disabled item cannot be chosen";
  Key(VK_DOWN);
  // The Down before this reached Recent in row 3. Right opens its sub-menu and selects the first
  // row there at once.
  Key(VK_RIGHT);
  ASSERT_EQ(Menu->Windows().size(), 2u);
  EXPECT_EQ(Level(1)->Item(Level(1)->Selected()), First);
  Key(VK_LEFT);
  EXPECT_EQ(Menu->Windows().size(), 1u);
  // Two steps lead from row 3 back to Open: first to row 2, then over the separator to row 0.
  Key(VK_UP);
  Key(VK_UP);
  Key(VK_RETURN);
  EXPECT_FALSE(Menu->IsOpen());
  EXPECT_EQ(Join(Clicks), "&Open") << "once, with the menu closed";
}

TEST_F(MenuTest, AnAcceleratorLetterChoosesOrOpens) {
  ShowForm();
  Menu->Popup(300, 200);
  SimulateKeyPress('R', "r");
  Pump();
  ASSERT_EQ(Menu->Windows().size(), 2u) << "a sub-menu opens";
  // The open sub-menu gets the letter now, and S is the accelerator of its second row.
  SimulateKeyPress('S', "s");
  Pump();
  EXPECT_FALSE(Menu->IsOpen());
  EXPECT_EQ(Join(Clicks), "&Second file");
}

TEST_F(MenuTest, EscapeAndAClickOutsideCloseWithoutAClick) {
  ShowForm();
  Menu->Popup(300, 200);
  // Open is selected when Escape comes, so a menu that chose on closing would leave an entry in
  // Clicks.
  Key(VK_DOWN);
  Key(VK_ESCAPE);
  EXPECT_FALSE(Menu->IsOpen());
  Menu->Popup(300, 200);
  const POINT Outside = At(Target, 5, 5);
  SimulateClick(MouseButton::Left, Outside.x, Outside.y);
  Pump();
  EXPECT_FALSE(Menu->IsOpen());
  EXPECT_TRUE(Clicks.empty());
}

// The menu goes, with every open level and without a click, when the focus
// moves to a control or when the mouse capture leaves it; the capture
// moving between its own levels keeps it open.
TEST_F(MenuTest, AFocusChangeOrALostCaptureClosesTheMenu) {
  auto* Other = new vcltest::TSolidWindow(Form);
  Other->SetBounds(200, 20, 60, 40);
  Other->SetParent(Form);
  Other->SetTabStop(true);
  Target->SetTabStop(true);
  ShowForm();
  struct Case {
    const char* Name;
    std::function<void()> Act;
  };
  // The first case leaves the focus on Other and the third leaves the capture there. That is why a
  // round starts by focusing Target and ends with ReleaseCapture.
  const Case Cases[] = {
      {"focus to another control", [&] { Other->SetFocus(); }},
      {"capture released", [] { ::ReleaseCapture(); }},
      {"capture taken by a control", [&] { ::SetCapture(Other->Handle()); }},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    Target->SetFocus();
    Pump();
    Menu->Popup(300, 200);
    // Three steps down select Recent: rows 0, 2 and 3, as the separator is skipped.
    Key(VK_DOWN);
    Key(VK_DOWN);
    Key(VK_DOWN);
    Key(VK_RIGHT);  // the sub-menu takes the capture: still open
    ASSERT_EQ(Menu->Windows().size(), 2u);
    EXPECT_EQ(::GetCapture(), Level(1)->Handle());
    Key(VK_LEFT);  // and gives it back to the first level
    ASSERT_EQ(Menu->Windows().size(), 1u);
    EXPECT_EQ(::GetCapture(), Level(0)->Handle());
    // The sub-menu is opened again, so the loss of focus or capture meets a menu with two levels
    // and must close both.
    Key(VK_RIGHT);
    ASSERT_EQ(Menu->Windows().size(), 2u);
    C.Act();
    Pump();
    EXPECT_FALSE(Menu->IsOpen());
    // Closing must also clear the record of the active menu, not just hide its windows.
    EXPECT_EQ(ActivePopupMenu(), nullptr);
    ::ReleaseCapture();
  }
  EXPECT_TRUE(Clicks.empty());
  // A menu opened afterwards works as before.
  Menu->Popup(300, 200);
  // The keys work as on a first opening: the three forced closings left no selection or capture
  // behind.
  Key(VK_DOWN);
  Key(VK_RETURN);
  EXPECT_EQ(Join(Clicks), "&Open");
}

TEST_F(MenuTest, TheMouseHighlightsOpensSubMenusOnTheTimerAndChooses) {
  ShowForm();
  // The clock stands still until AdvanceClock moves it, so the check that the sub-menu does not
  // open at once cannot fail on a slow machine.
  ManualClockScope Clock;
  Menu->Popup(300, 200);
  const POINT Dis = RowCentre(0, 2);
  SimulateMouseMove(Dis.x, Dis.y);
  Pump();
  SimulateClick(MouseButton::Left, Dis.x, Dis.y);
  Pump();
  EXPECT_TRUE(Menu->IsOpen()) << "a disabled item cannot be chosen";
  const POINT Sub = RowCentre(0, 3);
  SimulateMouseMove(Sub.x, Sub.y);
  Pump();
  EXPECT_EQ(Level(0)->Selected(), 3);
  EXPECT_EQ(Menu->Windows().size(), 1u) << "not at once";
  // Moves time past the delay of the sub-menu; the Pump after it lets the timer message arrive.
  AdvanceClock(450);
  Pump();
  ASSERT_EQ(Menu->Windows().size(), 2u) << "after resting on it";
  const POINT File = RowCentre(1, 0);
  SimulateMouseMove(File.x, File.y);
  Pump();
  SimulateClick(MouseButton::Left, File.x, File.y);
  Pump();
  EXPECT_FALSE(Menu->IsOpen());
  EXPECT_EQ(Join(Clicks), "&First file");
}

TEST_F(MenuTest, TheMenuStaysOnTheScreen) {
  ShowForm();
  const int W = ::GetSystemMetrics(SM_CXSCREEN), H = ::GetSystemMetrics(SM_CYSCREEN);
  // Five pixels from the corner the menu has no room to the right or below, so it cannot open with
  // its top left corner at the point asked for.
  Menu->Popup(W - 5, H - 5);
  ASSERT_TRUE(Menu->IsOpen());
  EXPECT_LE(Level(0)->Left() + Level(0)->Width(), W);
  EXPECT_LE(Level(0)->Top() + Level(0)->Height(), H);
  Menu->CloseMenu();
  // With paRight the X given to Popup is the right edge, so Left plus Width must come to 400.
  Menu->SetAlignment(paRight);
  Menu->Popup(400, 100);
  EXPECT_EQ(Level(0)->Left() + Level(0)->Width(), 400);
}

TEST_F(MenuTest, TheMenuDrawsHighlightMarksAndSeparators) {
  ShowForm();
  Menu->Popup(300, 200);
  // Selects row 0, which must then be drawn in the highlight colour.
  Key(VK_DOWN);
  Pump();
  TMenuWindow* Window = Level(0);
  Screenshot(Window, "menu_classic");
  const RECT OpenRow = Window->ItemRect(0);
  // Two pixels in from the corner lies background, not text. ColorToRGB on both sides turns system
  // colours into plain values that can be compared.
  EXPECT_EQ(ColorToRGB(MenuPixel(Window, OpenRow.left + 2, OpenRow.top + 2)), ColorToRGB(clHighlight));
  const RECT Separator = Window->ItemRect(1);
  // The separator is two lines that meet at the middle. For a row from 20 to 28, Mid is 24: the
  // shadow line is at 23 and the highlight line at 24.
  const int Mid = (Separator.top + Separator.bottom) / 2;
  EXPECT_EQ(ColorToRGB(MenuPixel(Window, Separator.left + 10, Mid - 1)), ColorToRGB(clBtnShadow));
  EXPECT_EQ(ColorToRGB(MenuPixel(Window, Separator.left + 10, Mid)), ColorToRGB(clBtnHighlight));
  // The check mark of "Wrap" in its column; none beside "Open".
  auto MarkPixels = [&](int Row) {
    // The first 18 pixels of a row are the column of the check mark, so the caption's own pixels
    // are not counted.
    const RECT R = Window->ItemRect(Row);
    int Count = 0;
    for (int Y = R.top; Y < R.bottom; ++Y)
      for (int X = R.left; X < R.left + 18; ++X)
        if (ColorToRGB(MenuPixel(Window, X, Y)) == ColorToRGB(clMenuText)) ++Count;
    return Count;
  };
  // Row 4 is the checked Wrap; row 2, Disabled, has no mark. The exact shape is left open: more
  // than eight pixels in the text colour will do.
  EXPECT_GT(MarkPixels(4), 8);
  EXPECT_EQ(MarkPixels(2), 0);
  // The accelerator of "Disabled" is underlined: a grey run below the text.
  const RECT DisabledRow = Window->ItemRect(2);
  int LongestRun = 0;
  for (int Y = DisabledRow.top; Y < DisabledRow.bottom; ++Y) {
    int Run = 0;
    // Starts right of the mark column. Run begins anew in each pixel row and falls to 0 at another
    // colour, so it counts unbroken horizontal grey pixels.
    for (int X = DisabledRow.left + 18; X < DisabledRow.right; ++X) {
      Run = ColorToRGB(MenuPixel(Window, X, Y)) == ColorToRGB(clGrayText) ? Run + 1 : 0;
      LongestRun = std::max(LongestRun, Run);
    }
  }
  EXPECT_GE(LongestRun, 5) << "the underline under the D";
}

TEST_F(MenuTest, AThousandPopupsLeaveNoGdiObjects) {
  ShowForm();
  // One round goes ahead of the count, so objects made at first use and then kept are not taken
  // for a leak.
  Menu->Popup(300, 200);
  Pump();
  Menu->CloseMenu();
  Pump();
  const int Before = GdiLiveObjectTotal();
  for (int I = 0; I < 1000; ++I) {
    Menu->Popup(300, 200);
    Key(VK_DOWN);
    Menu->CloseMenu();
  }
  // Lets messages still queued from the last round finish before the objects are counted.
  Pump();
  EXPECT_EQ(GdiLiveObjectTotal(), Before);
}

TEST_F(MenuTest, RadioItemsOfAGroupUncheckEachOther) {
  TMenuItem* A = AddItem(Menu->Items(), "A");
  TMenuItem* B = AddItem(Menu->Items(), "B");
  for (TMenuItem* Item : {A, B}) {
    // Both items join the group before either is checked, because checking is the moment when the
    // others of the group are unchecked.
    Item->SetRadioItem(true);
    Item->SetGroupIndex(1);
  }
  A->SetChecked(true);
  B->SetChecked(true);
  EXPECT_FALSE(A->Checked());
  EXPECT_TRUE(Checked->Checked()) << "another group";
}

TEST_F(MenuTest, AFreedMenuIsForgottenByItsControl) {
  Menu->Free();
  // TearDown tests this pointer and would otherwise close a freed menu.
  Menu = nullptr;
  EXPECT_EQ(Target->PopupMenu(), nullptr);
  ShowForm();
  // There is nothing to expect from this click but that it passes: the control must not reach for
  // the freed menu.
  RightClick(Target, 10, 10);
}

TEST_F(MenuTest, AnActionGivesTheItemItsLookAndRunsWhenChosen) {
  auto* Action = new TAction(Form);
  Action->SetCaption("&Save");
  Action->SetShortCut(ShortCut('S', TShiftState{ssCtrl}));
  int Runs = 0;
  Action->SetOnExecute([&](TObject*) { ++Runs; });
  // The item takes over the action's caption and shortcut in place of "&Open" and Ctrl+O from
  // SetUp.
  Open->SetAction(Action);
  EXPECT_EQ(Open->Caption(), "&Save");
  EXPECT_EQ(ShortCutToText(Open->GetShortCut()), "Ctrl+S");
  // Changes made after the link must reach the item too, not just the values present when it was
  // made.
  Action->SetEnabled(false);
  EXPECT_FALSE(Open->Enabled()) << "follows the action";
  Action->SetEnabled(true);
  ShowForm();
  Menu->Popup(300, 200);
  Key(VK_DOWN);
  Key(VK_RETURN);
  EXPECT_EQ(Runs, 1);
  // The item still has the OnClick that AddItem gave it, so the empty log shows that the action
  // took its place.
  EXPECT_TRUE(Clicks.empty()) << "the action runs instead of OnClick";
  Action->Free();
  // The item must let go of a freed action, as the control does with a freed menu.
  EXPECT_EQ(Open->Action(), nullptr);
}

// ---- Form files ---------------------------------------------------------------

// A control of the test: it publishes PopupMenu by inheritance.
class TMenuBox : public vcltest::TSolidWindow {
  KX_CLASS(TMenuBox, vcltest::TSolidWindow)
public:
  using vcltest::TSolidWindow::TSolidWindow;
};

class TMenuForm : public TForm {
  KX_CLASS(TMenuForm, TForm)
public:
  explicit TMenuForm(TComponent* AOwner) : TForm(AOwner) {
    // The form text names its handler as OnClick = OpenClick. Registering that name in the
    // constructor makes it known before the form's properties are read.
    RegisterHandler("OpenClick", [this](TObject*) { ++Opened; });
  }
  int Opened = 0;
};

// Box refers to Menu, which comes later in the text, so the reader has to settle such references
// once the later object exists. The shortcut is 16384 for Ctrl plus 79 for the letter O, which
// makes 16463.
const char* const MenuFormText = R"(object MenuForm: TMenuForm
  ClientHeight = 100
  ClientWidth = 200
  object Box: TMenuBox
    Left = 0
    Top = 0
    Width = 100
    Height = 50
    PopupMenu = Menu
  end
  object Images: TImageList
  end
  object Acts: TActionList
    object SaveAct: TAction
      Caption = '&Save'
    end
  end
  object Menu: TPopupMenu
    Images = Images
    Alignment = paRight
    object MenuOpen: TMenuItem
      Caption = '&Open'
      ImageIndex = 0
      ShortCut = 16463
      OnClick = OpenClick
    end
    object MenuLine: TMenuItem
      Caption = '-'
    end
    object MenuRecent: TMenuItem
      Caption = 'Recent'
      object MenuFile: TMenuItem
        Caption = 'File'
        RadioItem = True
        Checked = True
      end
    end
    object MenuSave: TMenuItem
      Action = SaveAct
    end
  end
end
)";

TEST(MenuFormFile, APopupMenuWithNestedItemsReadsAndWritesBack) {
  // The platform registers the menu and action classes; the box publishes
  // PopupMenu as every control does.
  RegisterClasses({TMenuForm::StaticClass(), TMenuBox::StaticClass()});
  // The first round reads the text above; the second reads what the first wrote, so anything lost
  // in writing fails the same checks.
  for (int Round = 0; Round < 2; ++Round) {
    // Static, so the initial value is set once and the text written at the end of round one is
    // still there in round two.
    static std::string Text = MenuFormText;
    RegisterFormFile("TMenuForm", Text);
    auto* Form = TCustomForm::Create<TMenuForm>(nullptr);
    auto* Menu = dynamic_cast<TPopupMenu*>(Form->FindComponent("Menu"));
    ASSERT_NE(Menu, nullptr);
    EXPECT_EQ(dynamic_cast<TControl*>(Form->FindComponent("Box"))->PopupMenu(), Menu);
    EXPECT_EQ(Menu->Images(), Form->FindComponent("Images"));
    EXPECT_EQ(Menu->Alignment(), paRight);
    ASSERT_EQ(Menu->Items()->Count(), 4);
    TMenuItem* Open = Menu->Items()->Items(0);
    EXPECT_EQ(Open->Caption(), "&Open");
    EXPECT_EQ(ShortCutToText(Open->GetShortCut()), "Ctrl+O");
    EXPECT_EQ(Open->ImageIndex(), 0);
    // Click runs the handler without a menu on the screen, which shows that the name in the file
    // was bound to the form's function.
    Open->Click();
    EXPECT_EQ(Form->Opened, 1);
    EXPECT_TRUE(Menu->Items()->Items(1)->IsLine());
    ASSERT_EQ(Menu->Items()->Items(2)->Count(), 1);
    EXPECT_TRUE(Menu->Items()->Items(2)->Items(0)->Checked());
    EXPECT_EQ(Menu->Items()->Items(3)->Caption(), "&Save") << "from the action";
    Text = WriteComponentToString(Form);
    Form->Free();
    // The writer indents by two spaces a level, so four spaces here and six below prove that
    // MenuFile was written inside MenuRecent.
    EXPECT_NE(Text.find("    object MenuRecent: TMenuItem\n"), std::string::npos) << Text;
    EXPECT_NE(Text.find("      object MenuFile: TMenuItem\n"), std::string::npos) << "nested: " << Text;
    EXPECT_NE(Text.find("Action = SaveAct"), std::string::npos) << Text;
  }
  // The registration is global and would otherwise outlast this test.
  UnregisterFormFile("TMenuForm");
}

}  // namespace
