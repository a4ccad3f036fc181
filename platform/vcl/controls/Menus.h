// Pop-up menus: TMenuItem trees shown by TPopupMenu.
//
// A menu item has a caption ("&" marks the accelerator, "-" alone makes a
// separator), a check or radio mark (RadioItem items of one GroupIndex
// uncheck each other), an image of the menu's Images, a shortcut shown at
// the right, and sub-items.  Items are components of the form, streamed
// nested inside their menu or parent item.
//
// TPopupMenu::Popup shows the items in a menu window at a screen point
// (kept on the screen).  While it shows, the menu has the mouse and the
// keyboard: arrows move, Right and Left open and close sub-menus (which
// also open when the mouse rests on their item), Enter or an accelerator
// letter chooses, Esc closes one level, a click outside closes all.  A
// chosen item's OnClick runs once the menu has closed.  A control whose
// PopupMenu is set shows it on a right click, the menu key or Shift+F10,
// unless its OnContextPopup handles the request.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "vcl/classes/ActnList.h"
#include "vcl/classes/Component.h"
#include "vcl/classes/Ownership.h"
#include "vcl/controls/ImageList.h"
#include "vcl/kernel/ControlTypes.h"

class TPopupMenu;
class TMenuWindow;

// A key with scShift, scCtrl and scAlt, as the framework packs it.
inline constexpr TShortCut scShift = 0x2000;
inline constexpr TShortCut scCtrl = 0x4000;
inline constexpr TShortCut scAlt = 0x8000;
TShortCut ShortCut(WORD Key, TShiftState Shift);
// "Ctrl+S", "Shift+F10", "Del"; empty for 0.
std::string ShortCutToText(TShortCut Value);

enum TPopupAlignment { paLeft, paRight, paCenter };
KX_ENUM_TYPE(TPopupAlignment, "paLeft", "paRight", "paCenter");

class TMenuItem : public TComponent {
  KX_CLASS(TMenuItem, TComponent)
public:
  explicit TMenuItem(TComponent* AOwner);
  static void DeclareProperties(TPropertyList& p);

  // --- The tree ---------------------------------------------------------------
  int Count() const { return static_cast<int>(FItems.size()); }
  // Raises EListError for an index out of range.
  TMenuItem* Items(int Index) const;
  void Add(TMenuItem* Item);
  void Insert(int Index, TMenuItem* Item);
  // Takes the item out without freeing it.
  void Remove(TMenuItem* Item);
  int IndexOf(const TMenuItem* Item) const;
  TMenuItem* Parent() const { return FParent; }
  // The pop-up menu the item belongs to, or nullptr.
  TPopupMenu* Menu() const;

  // --- What it shows ------------------------------------------------------------
  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& Value) { FCaption = Value; }
  bool IsLine() const { return FCaption == "-"; }
  bool Checked() const { return FChecked; }
  // Checking a radio item unchecks the others of its group.
  void SetChecked(bool Value);
  bool RadioItem() const { return FRadioItem; }
  void SetRadioItem(bool Value) { FRadioItem = Value; }
  int GroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(int Value) { FGroupIndex = Value; }
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value) { FEnabled = Value; }
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value) { FVisible = Value; }
  // Drawn bold; Enter on an empty selection does not choose it.
  bool Default() const { return FDefault; }
  void SetDefault(bool Value) { FDefault = Value; }
  TShortCut GetShortCut() const { return FShortCut; }
  void SetShortCut(TShortCut Value) { FShortCut = Value; }
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int Value) { FImageIndex = Value; }
  const std::string& Hint() const { return FHint; }
  void SetHint(const std::string& Value) { FHint = Value; }

  // --- Action ----------------------------------------------------------------------
  // The item takes the action's caption, checked, enabled, visible,
  // image index, shortcut and hint, follows its changes, and executes it
  // when chosen.  The action is watched: freed, it is forgotten.
  TBasicAction* Action() const;
  void SetAction(TBasicAction* Value);

  TNotifyEvent OnClick;
  // The item was chosen: executes the action, else fires OnClick.
  virtual void Click();

  bool HasParent() const override { return true; }
  TComponent* GetParentComponent() const override;
  void SetParentComponent(TComponent* Value) override;
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
  void BeforeDestruction() override;

protected:
  ~TMenuItem() override;

private:
  friend class TPopupMenu;
  class TMenuActionLink;
  void ActionChanged();

  std::vector<TMenuItem*> FItems;
  TMenuItem* FParent = nullptr;
  TPopupMenu* FMenu = nullptr;  // set on a menu's root item
  std::string FCaption;
  std::string FHint;
  bool FChecked = false;
  bool FRadioItem = false;
  int FGroupIndex = 0;
  bool FEnabled = true;
  bool FVisible = true;
  bool FDefault = false;
  TShortCut FShortCut = 0;
  int FImageIndex = -1;
  TOwned<TMenuActionLink> FActionLink;
};

class TPopupMenu : public TComponent {
  KX_CLASS(TPopupMenu, TComponent)
public:
  explicit TPopupMenu(TComponent* AOwner);
  static void DeclareProperties(TPropertyList& p);

  // The root item; the menu's items are its children.
  TMenuItem* Items() const { return FItems.Get(); }
  TCustomImageList* Images() const { return FImages.Get(); }
  void SetImages(TCustomImageList* Value) { FImages.Set(Value); }
  // A right click on a control that names this menu shows it.
  bool AutoPopup() const { return FAutoPopup; }
  void SetAutoPopup(bool Value) { FAutoPopup = Value; }
  // Where X of Popup lies: the menu's left edge, right edge or middle.
  TPopupAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TPopupAlignment Value) { FAlignment = Value; }
  // The control the menu was last shown for.
  TComponent* PopupComponent() const { return FPopupComponent.Get(); }
  void SetPopupComponent(TComponent* Value) { FPopupComponent.Set(Value); }

  // Fires OnPopup, then shows the visible items at the screen point.
  virtual void Popup(int X, int Y);
  // Closes the menu (and its sub-menus) without choosing.
  void CloseMenu();
  // The menu shows now.
  bool IsOpen() const;
  // The menu windows that show now, the top level first.
  const std::vector<TMenuWindow*>& Windows() const { return FWindows; }
  // The window that had the focus when the menu opened.
  HWND FocusAtPopup() const { return FFocusAtPopup; }

  TNotifyEvent OnPopup;

  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
  TComponent* GetChildParent() override { return this; }
  void BeforeDestruction() override;

protected:
  ~TPopupMenu() override;

private:
  friend class TMenuWindow;
  void OpenLevel(TMenuItem* Parent, POINT Where, int AnchorLeft);
  void CloseLevelsAbove(int Level);
  void Choose(TMenuItem* Item);

  TOwned<TMenuItem> FItems;
  TComponentRef<TCustomImageList> FImages;
  TComponentRef<TComponent> FPopupComponent;
  bool FAutoPopup = true;
  TPopupAlignment FAlignment = paLeft;
  std::vector<TMenuWindow*> FWindows;
  HWND FFocusAtPopup = nullptr;
};

// The pop-up menu that shows now, or nullptr.
TPopupMenu* ActivePopupMenu();
