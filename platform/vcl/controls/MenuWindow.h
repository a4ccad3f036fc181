// TMenuWindow: one level of a pop-up menu on the screen, a top-level
// pop-up window that lists the visible items of one menu item.  The menu
// (TPopupMenu) makes and frees these; the window draws the items and turns
// the mouse and the keys into moves, sub-menus and choices.
#pragma once

#include <vector>

#include "vcl/kernel/CustomControl.h"

class TMenuItem;
class TPopupMenu;

class TMenuWindow : public TCustomControl {
  KX_CLASS(TMenuWindow, TCustomControl)
public:
  TMenuWindow(TPopupMenu* Menu, TMenuItem* Parent, int Level);

  TMenuItem* ParentItem() const { return FParent; }
  int ItemCount() const { return static_cast<int>(FRows.size()); }
  TMenuItem* Item(int Row) const { return FRows[Row].Item; }
  // Client rectangle of a row.
  RECT ItemRect(int Row) const { return FRows[Row].Rect; }
  // The highlighted row, or -1.
  int Selected() const { return FSelected; }
  void Select(int Row);
  // Shows the window with its top left corner at Where (screen), moved to
  // stay on the screen; AnchorLeft is where a sub-menu that must flip
  // sides puts its right edge.
  void ShowAt(POINT Where, int AnchorLeft);

  // Keys of the tracked menu reach the deepest window.
  void HandleKey(WORD Key);
  void HandleChar(char Key);

  void Dispatch(TMessage& Message) override;

protected:
  ~TMenuWindow() override = default;
  void CreateParams(TCreateParams& Params) override;
  void Paint() override;

private:
  struct Row {
    TMenuItem* Item;
    RECT Rect;
  };
  void Layout();
  int RowAt(POINT Client) const;
  int NextSelectable(int From, int Step) const;
  void OpenSubMenu(bool SelectFirst);
  void ChooseRow(int Row);
  void PaintRow(HDC DC, const Row& R, bool Highlighted);
  void MouseAt(POINT Screen, bool Pressed, bool Released);

  TPopupMenu* FMenu;
  TMenuItem* FParent;
  int FLevel;
  std::vector<Row> FRows;
  int FSelected = -1;
  int FTextColumn = 0;   // where captions start
  int FShortCutRight = 0;
  int FPendingSubMenu = -1;  // row whose sub-menu opens when the timer fires
};
