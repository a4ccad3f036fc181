/*
 * Keeps the tree of menu items, converts shortcuts to text and runs the life of an open pop-up
 * menu. A TPopupMenu owns a hidden root item whose children are the menu's entries. Popup opens a
 * window for the root, and that window calls back to open a sub-level, close levels or choose an
 * item. FWindows lists the open levels from first to deepest, and the deepest holds the mouse
 * capture and the keyboard grab. Lists are updated before windows are freed, because freeing one
 * can send messages that look at them.
 */
#include "vcl/controls/Menus.h"

#include <algorithm>

#include "vcl/classes/ClassRegistry.h"
#include "vcl/controls/ImageList.h"
#include "vcl/controls/MenuWindow.h"
#include "vcl/kernel/Application.h"
#include "vcl/rtl/RTLConsts.h"
#include "vcl/rtl/SysUtils.h"
#include "winapi/Windows.h"

namespace {

// At most one menu is active: Popup closes the previous one before setting this, and CloseMenu
// clears it.
TPopupMenu* gActiveMenu = nullptr;

}  // namespace

TPopupMenu* ActivePopupMenu() { return gActiveMenu; }

// ---- Shortcuts ----------------------------------------------------------------

TShortCut ShortCut(WORD Key, TShiftState Shift) {
  // The key takes the low byte and the modifiers the high bits, so Ctrl with 'S' (0x53) gives
  // 0x4053.
  TShortCut Result = static_cast<TShortCut>(Key & 0xFF);
  if (Shift.Contains(ssShift)) Result |= scShift;
  if (Shift.Contains(ssCtrl)) Result |= scCtrl;
  if (Shift.Contains(ssAlt)) Result |= scAlt;
  return Result;
}

// 0x4053 splits into key 0x53 and scCtrl and gives "Ctrl+S"; with scShift as well it is
// "Shift+Ctrl+S". A key without a name gives an empty string even when modifiers are set, and the
// menu then shows no shortcut.
std::string ShortCutToText(TShortCut Value) {
  const WORD Key = Value & 0xFF;
  if (Key == 0) return "";
  std::string Name;
  // Virtual key codes of letters and digits equal their ASCII codes. Function keys run on from
  // VK_F1, so VK_F1 + 9 becomes "F10".
  if ((Key >= 'A' && Key <= 'Z') || (Key >= '0' && Key <= '9')) Name = std::string(1, static_cast<char>(Key));
  else if (Key >= VK_F1 && Key <= VK_F1 + 23) Name = "F" + std::to_string(Key - VK_F1 + 1);
  else {
    struct Named {
      WORD Key;
      const char* Name;
    };
    static constexpr Named Names[] = {{VK_BACK, "BkSp"}, {VK_TAB, "Tab"},     {VK_RETURN, "Enter"},
                                      {VK_ESCAPE, "Esc"}, {VK_SPACE, "Space"}, {VK_PRIOR, "PgUp"},
                                      {VK_NEXT, "PgDn"},  {VK_END, "End"},     {VK_HOME, "Home"},
                                      {VK_LEFT, "Left"},  {VK_UP, "Up"},       {VK_RIGHT, "Right"},
                                      {VK_DOWN, "Down"},  {VK_INSERT, "Ins"},  {VK_DELETE, "Del"}};
    for (const Named& N : Names)
      if (N.Key == Key) Name = N.Name;
    if (Name.empty()) return "";
  }
  std::string Prefix;
  if (Value & scShift) Prefix += "Shift+";
  if (Value & scCtrl) Prefix += "Ctrl+";
  if (Value & scAlt) Prefix += "Alt+";
  return Prefix + Name;
}

// ---- TMenuItem: the action link ----------------------------------------------------

class TMenuItem::TMenuActionLink : public TActionLink {
  // Carries changes of an action over to its menu item. The setters write the fields directly, so
  // the radio group handling of TMenuItem::SetChecked does not run for them.
  KX_CLASS(TMenuActionLink, TActionLink)
public:
  explicit TMenuActionLink(TMenuItem* Item) : TActionLink(Item), FItem(Item) {
    // A change signal without a single value attached is met by copying the whole set again.
    OnChange = [this](TObject*) { FItem->ActionChanged(); };
  }
  void SetCaption(const std::string& Value) override { FItem->FCaption = Value; }
  void SetChecked(bool Value) override { FItem->FChecked = Value; }
  void SetEnabled(bool Value) override { FItem->FEnabled = Value; }
  void SetVisible(bool Value) override { FItem->FVisible = Value; }
  void SetImageIndex(int Value) override { FItem->FImageIndex = Value; }
  void SetShortCut(TShortCut Value) override { FItem->FShortCut = Value; }
  void SetHint(const std::string& Value) override { FItem->FHint = Value; }

protected:
  ~TMenuActionLink() override = default;

private:
  // Not owned: the item owns this link through FActionLink.
  TMenuItem* FItem;
};

// ---- TMenuItem ------------------------------------------------------------------

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner) {}

// Defined here because TMenuActionLink, which FActionLink owns, is only declared in the header.
TMenuItem::~TMenuItem() = default;

void TMenuItem::BeforeDestruction() {
  TComponent::BeforeDestruction();
  // An open menu must not show an item that goes.
  if (TPopupMenu* Owning = Menu(); Owning && Owning->IsOpen()) Owning->CloseMenu();
  // A parent frees its children. Each is unlisted and loses its FParent before Free, so its own
  // BeforeDestruction does not reach back into this list.
  while (!FItems.empty()) {
    TMenuItem* Child = FItems.back();
    FItems.pop_back();
    Child->FParent = nullptr;
    Child->Free();
  }
  if (FParent) FParent->Remove(this);
}

TMenuItem* TMenuItem::Items(int Index) const {
  if (Index < 0 || Index >= Count()) throw EListError::CreateFmt(SListIndexError, {Index});
  return FItems[Index];
}

void TMenuItem::Add(TMenuItem* Item) { Insert(Count(), Item); }

void TMenuItem::Insert(int Index, TMenuItem* Item) {
  // Null and the item itself are ignored without an error, before the index is checked.
  if (!Item || Item == this) return;
  if (Index < 0 || Index > Count()) throw EListError::CreateFmt(SListIndexError, {Index});
  if (Item->FParent) Item->FParent->Remove(Item);
  FItems.insert(FItems.begin() + Index, Item);
  Item->FParent = this;
}

void TMenuItem::Remove(TMenuItem* Item) {
  const auto It = std::find(FItems.begin(), FItems.end(), Item);
  // An item that is not a direct child is left as it is, its FParent included.
  if (It == FItems.end()) return;
  FItems.erase(It);
  Item->FParent = nullptr;
}

int TMenuItem::IndexOf(const TMenuItem* Item) const {
  const auto It = std::find(FItems.begin(), FItems.end(), Item);
  return It == FItems.end() ? -1 : static_cast<int>(It - FItems.begin());
}

// Only a menu's root item has FMenu set, so the climb has to reach the top. A tree that is in no
// menu gives nullptr.
TPopupMenu* TMenuItem::Menu() const {
  const TMenuItem* Root = this;
  while (Root->FParent) Root = Root->FParent;
  return Root->FMenu;
}

void TMenuItem::SetChecked(bool Value) {
  FChecked = Value;
  // Unchecking leaves the others alone, so a group may end up with nothing checked.
  if (!Value || !FRadioItem || !FParent) return;
  // Only siblings with the same GroupIndex are cleared. The default 0 is a group like the others,
  // so radio items left at 0 exclude each other.
  for (TMenuItem* Other : FParent->FItems)
    if (Other != this && Other->FRadioItem && Other->FGroupIndex == FGroupIndex) Other->FChecked = false;
}

TBasicAction* TMenuItem::Action() const { return FActionLink ? FActionLink->Action() : nullptr; }

void TMenuItem::SetAction(TBasicAction* Value) {
  if (!Value) {
    // The item keeps the caption, state and other values it last took from the action.
    FActionLink.Reset();
    return;
  }
  if (!FActionLink) FActionLink.Reset(new TMenuActionLink(this));
  FActionLink->SetAction(Value);
  ActionChanged();
}

// Copies what the action shows; an action freed meanwhile is forgotten.
void TMenuItem::ActionChanged() {
  // An action that is not a TCustomAction has none of these values to copy, but Click can still
  // execute it.
  auto* Action = dynamic_cast<TCustomAction*>(this->Action());
  if (!Action) return;
  FCaption = Action->Caption();
  FChecked = Action->Checked();
  FEnabled = Action->Enabled();
  FVisible = Action->Visible();
  FImageIndex = Action->ImageIndex();
  FShortCut = Action->ShortCut();
  FHint = Action->Hint();
}

void TMenuItem::Click() {
  // OnClick also runs when the item has an action whose Execute returns false.
  if (FActionLink && FActionLink->Action() && FActionLink->Execute(this)) return;
  if (OnClick) OnClick(this);
}

TComponent* TMenuItem::GetParentComponent() const {
  // The root item is an inner detail, so top-level items name the menu as their parent.
  // SetParentComponent does the reverse and adds to the menu's root.
  if (FParent && FParent->FMenu) return FParent->FMenu;
  return FParent;
}

void TMenuItem::SetParentComponent(TComponent* Value) {
  if (auto* PopupMenu = dynamic_cast<TPopupMenu*>(Value)) PopupMenu->Items()->Add(this);
  else if (auto* Item = dynamic_cast<TMenuItem*>(Value)) Item->Add(this);
}

void TMenuItem::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  // Walks a copy, so Proc may change the tree. Children that Root does not own are skipped.
  for (TMenuItem* Child : std::vector<TMenuItem*>(FItems))
    if (Child->Owner() == Root) Proc(Child);
}

// Where a default is given, it repeats the field's initial value in the class, such as -1 for
// ImageIndex; change both together.
void TMenuItem::DeclareProperties(TPropertyList& p) {
  p.Component("Action", &TMenuItem::Action, &TMenuItem::SetAction);
  p.String("Caption", &TMenuItem::Caption, &TMenuItem::SetCaption);
  p.Boolean("Checked", &TMenuItem::Checked, &TMenuItem::SetChecked, false);
  p.Boolean("Default", &TMenuItem::Default, &TMenuItem::SetDefault, false);
  p.Boolean("Enabled", &TMenuItem::Enabled, &TMenuItem::SetEnabled, true);
  p.Integer("GroupIndex", &TMenuItem::GroupIndex, &TMenuItem::SetGroupIndex, 0);
  p.String("Hint", &TMenuItem::Hint, &TMenuItem::SetHint);
  p.Integer("ImageIndex", &TMenuItem::ImageIndex, &TMenuItem::SetImageIndex, -1);
  p.Boolean("RadioItem", &TMenuItem::RadioItem, &TMenuItem::SetRadioItem, false);
  p.Integer("ShortCut", &TMenuItem::GetShortCut, &TMenuItem::SetShortCut, 0);
  p.Boolean("Visible", &TMenuItem::Visible, &TMenuItem::SetVisible, true);
  p.Event("OnClick", &TMenuItem::OnClick);
}

// ---- TPopupMenu -----------------------------------------------------------------

TPopupMenu::TPopupMenu(TComponent* AOwner) : TComponent(AOwner), FItems(new TMenuItem(nullptr)) {
  // Marks the root, which is how Menu() finds this object from an item at any depth.
  FItems->FMenu = this;
}

TPopupMenu::~TPopupMenu() = default;

void TPopupMenu::BeforeDestruction() {
  // The open windows point to this menu and its items, so they go before the teardown starts.
  CloseMenu();
  TComponent::BeforeDestruction();
}

void TPopupMenu::GetChildren(const TGetChildProc& Proc, TComponent* Root) { FItems->GetChildren(Proc, Root); }

bool TPopupMenu::IsOpen() const { return !FWindows.empty(); }

void TPopupMenu::Popup(int X, int Y) {
  // This may be the same menu, already open; closing it lets the new one start again at level 0.
  if (gActiveMenu) gActiveMenu->CloseMenu();
  // The handler may add, hide or show items, so the visible ones are counted after it. With none,
  // nothing opens and no menu becomes active.
  if (OnPopup) OnPopup(this);
  int Visible = 0;
  for (int I = 0; I < FItems->Count(); ++I)
    if (FItems->Items(I)->Visible()) ++Visible;
  if (Visible == 0) return;
  gActiveMenu = this;
  FFocusAtPopup = ::GetFocus();
  OpenLevel(FItems.Get(), POINT{X, Y}, X);
}

// A new level at Where; the first level follows Alignment.
void TPopupMenu::OpenLevel(TMenuItem* Parent, POINT Where, int AnchorLeft) {
  auto* Window = new TMenuWindow(this, Parent, static_cast<int>(FWindows.size()));
  // Listed before the capture moves: the level that loses it gets WM_CAPTURECHANGED and would
  // close the menu if it did not find the new window here.
  FWindows.push_back(Window);
  if (FWindows.size() == 1) {
    // For a menu 180 wide and X at 500, paRight starts it at 320 and paCenter at 410. ShowAt may
    // still move it to stay on the screen.
    if (FAlignment == paRight) Where.x -= Window->Width();
    else if (FAlignment == paCenter) Where.x -= Window->Width() / 2;
  }
  Window->ShowAt(Where, AnchorLeft);
  // The deepest level takes the mouse and the keys.
  ::SetCapture(Window->Handle());
  if (Application) Application->SetKeyboardGrab(Window->Handle());
}

void TPopupMenu::CloseLevelsAbove(int Level) {
  // Level counts from 0, so Level + 1 windows stay: with three open, Level 0 frees the two
  // deepest.
  while (static_cast<int>(FWindows.size()) > Level + 1) {
    TMenuWindow* Window = FWindows.back();
    // Unlisted before Free, so a capture message sent while it goes does not close the whole menu.
    FWindows.pop_back();
    Window->Free();
  }
  if (FWindows.empty()) return;
  // The deepest level left takes over the mouse and the keys.
  TMenuWindow* Top = FWindows.back();
  ::SetCapture(Top->Handle());
  if (Application) Application->SetKeyboardGrab(Top->Handle());
}

void TPopupMenu::CloseMenu() {
  if (FWindows.empty()) return;
  std::vector<TMenuWindow*> Windows;
  // With the list emptied first, a nested call finds nothing to close and returns, and the capture
  // messages sent below find no active menu.
  Windows.swap(FWindows);
  if (gActiveMenu == this) gActiveMenu = nullptr;
  if (Application) Application->SetKeyboardGrab(nullptr);
  // Deepest level first, the reverse of the order they were opened in.
  for (auto It = Windows.rbegin(); It != Windows.rend(); ++It) {
    if (::GetCapture() == (*It)->HandleIfAllocated()) ::ReleaseCapture();
    (*It)->Free();
  }
}

// The menu closes first; the item's OnClick then runs with no menu on the
// screen (it may show another).
void TPopupMenu::Choose(TMenuItem* Item) {
  // The reference watches the item, which is tested again after the menu has closed, as it may be
  // gone or disabled by then.
  TComponentRef<TMenuItem> Chosen(Item);
  CloseMenu();
  if (Chosen && Chosen->Enabled()) Chosen->Click();
}

void TPopupMenu::DeclareProperties(TPropertyList& p) {
  p.Enumeration("Alignment", &TPopupMenu::Alignment, &TPopupMenu::SetAlignment, paLeft);
  p.Boolean("AutoPopup", &TPopupMenu::AutoPopup, &TPopupMenu::SetAutoPopup, true);
  p.Component("Images", &TPopupMenu::Images, &TPopupMenu::SetImages);
  p.Event("OnPopup", &TPopupMenu::OnPopup);
}

namespace {
// Form files name these classes.
const bool MenusRegistered = [] {
  // Runs while static objects are initialised; the constant exists only to make this call happen.
  RegisterClasses({TPopupMenu::StaticClass(), TMenuItem::StaticClass()});
  return true;
}();
}  // namespace
