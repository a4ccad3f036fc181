/*
 * Lays out, shows and paints one level of a pop-up menu and turns mouse and key messages into
 * selections, sub-menus and choices. The constructor measures the rows, so the window has its size
 * before ShowAt places it. Dispatch receives the messages: mouse points go on to the level that
 * lies under them, while keys act on the window that got them. Opening, closing and choosing go
 * back through the TPopupMenu, whose FWindows list of open levels the windows of one menu share.
 * Closing a level frees its window, so a method that closes its own level returns at once.
 */
#include "vcl/controls/MenuWindow.h"

#include <algorithm>

#include "vcl/controls/ImageList.h"
#include "vcl/controls/Menus.h"
#include "vcl/kernel/Accelerators.h"
#include "winapi/Windows.h"

namespace {

constexpr int kBorder = 3;          // raised edge and a pixel of padding
constexpr int kSeparatorHeight = 8;
constexpr int kMarkColumn = 20;     // check, radio mark or image
constexpr int kShortCutGap = 24;
constexpr int kArrowColumn = 16;
constexpr UINT_PTR kSubMenuTimer = 1;
constexpr UINT kSubMenuDelay = 400;

void Fill(HDC DC, const RECT& R, TColor Color) { FillSolidRect(DC, R, ColorToRGB(Color)); }

// DT_CALCRECT makes DrawText size R without drawing. Prefixes are handled as in PaintRow, so the
// "&" of an accelerator adds no width.
SIZE TextExtent(HDC DC, const std::string& Text) {
  RECT R{0, 0, 0, 0};
  DrawText(DC, Text.c_str(), static_cast<int>(Text.size()), &R, DT_SINGLELINE | DT_CALCRECT);
  return SIZE{R.right, R.bottom};
}

// Disabled items pass, so they can be highlighted; ChooseRow and OpenSubMenu turn them away.
bool Selectable(const TMenuItem* Item) { return Item->Visible() && !Item->IsLine(); }

// A check mark: two strokes, three pixels thick, in a 7 x 7 box.
void PaintCheck(HDC DC, int Left, int Top, TColor Color) {
  for (int I = 0; I < 3; ++I) Fill(DC, RECT{Left + I, Top + 2 + I, Left + I + 1, Top + 5 + I}, Color);
  for (int I = 0; I < 4; ++I) Fill(DC, RECT{Left + 3 + I, Top + 3 - I, Left + 4 + I, Top + 6 - I}, Color);
}

void PaintRadio(HDC DC, int Left, int Top, TColor Color) {
  // Widths are centred on Left + 3: the first row covers Left + 2 up to Left + 4, the widest Left
  // up to Left + 6.
  static constexpr int Widths[] = {2, 4, 6, 6, 4, 2};
  for (int Row = 0; Row < 6; ++Row) {
    const int Half = Widths[Row] / 2;
    Fill(DC, RECT{Left + 3 - Half, Top + Row, Left + 3 + Half, Top + Row + 1}, Color);
  }
}

void PaintArrow(HDC DC, int Left, int Top, TColor Color) {
  // Columns 7, 5, 3 and 1 pixels high make a triangle that points right.
  for (int I = 0; I < 4; ++I) Fill(DC, RECT{Left + I, Top + I, Left + I + 1, Top + 7 - I}, Color);
}

}  // namespace

TMenuWindow::TMenuWindow(TPopupMenu* Menu, TMenuItem* Parent, int Level)
    : TCustomControl(nullptr), FMenu(Menu), FParent(Parent), FLevel(Level) {
  FControlStyle.Include(csOpaque);
  FVisible = false;
  FParentColor = false;
  FParentFont = false;
  FColor = clMenu;
  FFont->SetColor(clMenuText);
  // Runs last, since it measures with the font and sets the window's size, which OpenLevel reads
  // to align the first level.
  Layout();
}

void TMenuWindow::CreateParams(TCreateParams& Params) {
  TCustomControl::CreateParams(Params);
  // Assigned, not merged, so the base class's styles are dropped. With no parent, Left and Top are
  // screen coordinates, which MouseAt relies on. WS_EX_NOACTIVATE leaves the active window alone;
  // keys arrive through the keyboard grab that TPopupMenu sets.
  Params.Style = WS_POPUP;
  Params.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE;
  Params.WndParent = nullptr;
  Params.WindowClass.style |= CS_SAVEBITS;
}

// Rows for the visible items; the width fits the widest caption and
// shortcut.
void TMenuWindow::Layout() {
  HDC DC = CreateCompatibleDC(nullptr);
  HGDIOBJ OldFont = SelectObject(DC, FFont->Handle());
  TEXTMETRIC Metrics{};
  GetTextMetrics(DC, &Metrics);
  TCustomImageList* Images = FMenu->Images();
  // Images can widen the mark column but not narrow it: 16 pixels wide gives 22, 12 pixels wide
  // stays at 20.
  const int Mark = std::max(kMarkColumn, Images ? Images->Width() + 6 : 0);
  const int RowHeight = std::max<int>(Metrics.tmHeight + 8, Images ? Images->Height() + 4 : 0);
  int CaptionWidth = 0, ShortCutWidth = 0, Top = kBorder;
  FRows.clear();
  for (int I = 0; I < FParent->Count(); ++I) {
    TMenuItem* Item = FParent->Items(I);
    if (!Item->Visible()) continue;
    const int Height = Item->IsLine() ? kSeparatorHeight : RowHeight;
    // The right edge stays 0 until the widest texts are known; the loop at the end fills it in.
    FRows.push_back(Row{Item, RECT{kBorder, Top, 0, Top + Height}});
    Top += Height;
    if (Item->IsLine()) continue;
    CaptionWidth = std::max<int>(CaptionWidth, TextExtent(DC, Item->Caption()).cx);
    const std::string Keys = ShortCutToText(Item->GetShortCut());
    if (!Keys.empty()) ShortCutWidth = std::max<int>(ShortCutWidth, TextExtent(DC, Keys).cx);
  }
  SelectObject(DC, OldFont);
  DeleteDC(DC);
  FTextColumn = kBorder + Mark;
  // With a mark column of 20, captions up to 80 and shortcuts up to 40 wide, Inner is 20 + 80 + 64
  // + 16 = 180. Captions then start at 23, shortcuts end at 167, rows end at 183 and the window is
  // 186 wide.
  const int Inner = Mark + CaptionWidth + (ShortCutWidth ? kShortCutGap + ShortCutWidth : 0) + kArrowColumn;
  FShortCutRight = kBorder + Inner - kArrowColumn;
  for (Row& R : FRows) R.Rect.right = kBorder + Inner;
  SetBounds(0, 0, Inner + 2 * kBorder, Top + kBorder);
}

void TMenuWindow::ShowAt(POINT Where, int AnchorLeft) {
  // Kept on the screen: a level that would run off the right edge opens to
  // the left of its anchor, one that would run off the bottom moves up.
  const int ScreenW = ::GetSystemMetrics(SM_CXSCREEN), ScreenH = ::GetSystemMetrics(SM_CYSCREEN);
  // On a 1920 pixel screen, a first level 200 wide asked for at 1800 moves to 1720. A sub-menu of
  // that width with its anchor at 1600 opens at 1400 instead.
  if (Where.x + Width() > ScreenW) Where.x = std::max(0, (FLevel > 0 ? AnchorLeft : ScreenW) - Width());
  if (Where.y + Height() > ScreenH) Where.y = std::max(0, ScreenH - Height());
  Where.x = std::max<int>(0, Where.x);
  Where.y = std::max<int>(0, Where.y);
  SetBounds(Where.x, Where.y, Width(), Height());
  HandleNeeded();
  ::SetWindowPos(FHandle, HWND_TOPMOST, Where.x, Where.y, Width(), Height(), SWP_SHOWWINDOW | SWP_NOACTIVATE);
  FVisible = true;
  Invalidate();
}

void TMenuWindow::Select(int Row) {
  if (Row == FSelected) return;
  FSelected = Row;
  Invalidate();
}

int TMenuWindow::RowAt(POINT Client) const {
  // Borders and separators give -1, which callers take as no row.
  for (int I = 0; I < ItemCount(); ++I)
    if (PtInRect(&FRows[I].Rect, Client) && Selectable(FRows[I].Item)) return I;
  return -1;
}

int TMenuWindow::NextSelectable(int From, int Step) const {
  const int Count = ItemCount();
  int I = From;
  for (int Tries = 0; Tries < Count; ++Tries) {
    // Adding Count keeps the sum from going negative, so the search wraps both ways. At most Count
    // steps are tried, which ends it when no row is selectable; with no rows the modulo is not
    // reached.
    I = (I + Step + Count) % Count;
    if (Selectable(FRows[I].Item)) return I;
  }
  return -1;
}

void TMenuWindow::OpenSubMenu(bool SelectFirst) {
  if (FSelected < 0) return;
  TMenuItem* Item = FRows[FSelected].Item;
  if (!Item->Enabled() || Item->Count() == 0) return;
  // OpenLevel numbers a new level by the count of open ones, so deeper levels must go first for
  // the new one to become FLevel + 1.
  FMenu->CloseLevelsAbove(FLevel);
  const RECT R = FRows[FSelected].Rect;
  // The sub-menu overlaps this window's border, and starts kBorder above the row because its own
  // first row lies that far down. The two rows line up.
  const POINT Where = ClientToScreen(POINT{Width() - kBorder, R.top - kBorder});
  const int AnchorLeft = ClientToScreen(POINT{kBorder, 0}).x;
  FMenu->OpenLevel(Item, Where, AnchorLeft);
  if (SelectFirst) {
    TMenuWindow* Sub = FMenu->FWindows.back();
    Sub->Select(Sub->NextSelectable(-1, 1));
  }
}

void TMenuWindow::ChooseRow(int Row) {
  // Covers Enter with nothing highlighted and a release on a separator: the menu stays open.
  if (Row < 0) return;
  TMenuItem* Item = FRows[Row].Item;
  if (!Item->Enabled()) return;
  if (Item->Count() > 0) {
    Select(Row);
    OpenSubMenu(true);
    return;
  }
  // Choose closes the menu and frees this window, so no member is used after it.
  FMenu->Choose(Item);
}

void TMenuWindow::HandleKey(WORD Key) {
  switch (Key) {
    // With no selection, Down starts from -1 and tries row 0 first; Up starts from 0 and wraps to
    // the last row first.
    case VK_DOWN: Select(NextSelectable(FSelected < 0 ? -1 : FSelected, 1)); return;
    case VK_UP: Select(NextSelectable(FSelected < 0 ? 0 : FSelected, -1)); return;
    case VK_RIGHT: OpenSubMenu(true); return;
    case VK_LEFT:
      // Keeps levels 0 to FLevel - 1, so this window itself is freed.
      if (FLevel > 0) FMenu->CloseLevelsAbove(FLevel - 1);
      return;
    case VK_RETURN: ChooseRow(FSelected); return;
    case VK_ESCAPE:
      if (FLevel > 0) FMenu->CloseLevelsAbove(FLevel - 1);
      else FMenu->CloseMenu();
      return;
    default: return;
  }
}

void TMenuWindow::HandleChar(char Key) {
  for (int I = 0; I < ItemCount(); ++I) {
    TMenuItem* Item = FRows[I].Item;
    // Going through unsigned char keeps a byte such as 0xE9 from being sign-extended to 0xFFE9.
    // The first matching row wins.
    if (Selectable(Item) && IsAccel(static_cast<WORD>(static_cast<unsigned char>(Key)), Item->Caption())) {
      Select(I);
      ChooseRow(I);
      return;
    }
  }
}

// The mouse over any level of the menu (screen coordinates): hover
// highlights and arms a sub-menu, a release chooses, a press outside
// every level closes the menu.
void TMenuWindow::MouseAt(POINT Screen, bool Pressed, bool Released) {
  std::vector<TMenuWindow*> Levels = FMenu->FWindows;
  // The capture sends mouse messages to one window, so the level under the point has to be looked
  // up. Deepest first, because a sub-menu overlaps the edge of its parent.
  for (auto It = Levels.rbegin(); It != Levels.rend(); ++It) {
    TMenuWindow* Level = *It;
    RECT Bounds{Level->Left(), Level->Top(), Level->Left() + Level->Width(), Level->Top() + Level->Height()};
    if (!PtInRect(&Bounds, Screen)) continue;
    const int Row = Level->RowAt(POINT{Screen.x - Level->Left(), Screen.y - Level->Top()});
    if (Released) return Level->ChooseRow(Row);
    // Moves within the highlighted row do nothing, so they do not restart the sub-menu delay.
    if (Row != Level->FSelected) {
      Level->Select(Row);
      Level->FPendingSubMenu = Row;
      if (Row >= 0 && Level->FRows[Row].Item->Count() > 0 && Level->HandleAllocated())
        ::SetTimer(Level->Handle(), kSubMenuTimer, kSubMenuDelay, nullptr);
    }
    return;
  }
  if (Pressed) FMenu->CloseMenu();
}

void TMenuWindow::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_MOUSEMOVE: case WM_LBUTTONDOWN: case WM_RBUTTONDOWN: case WM_LBUTTONUP: case WM_RBUTTONUP: {
      // The coordinates are relative to the window with the capture and may be negative or beyond
      // it, hence the signed macros.
      const POINT Screen = ClientToScreen(POINT{GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)});
      const bool Pressed = Message.Msg == WM_LBUTTONDOWN || Message.Msg == WM_RBUTTONDOWN;
      const bool Released = Message.Msg == WM_LBUTTONUP || Message.Msg == WM_RBUTTONUP;
      MouseAt(Screen, Pressed, Released);
      return;
    }
    case WM_KEYDOWN: case WM_SYSKEYDOWN: return HandleKey(static_cast<WORD>(Message.WParam));
    case WM_CHAR: case WM_SYSCHAR: return HandleChar(static_cast<char>(Message.WParam));
    case WM_KEYUP: case WM_SYSKEYUP: return;
    case WM_TIMER:
      if (Message.WParam != kSubMenuTimer) break;
      ::KillTimer(FHandle, kSubMenuTimer);
      // The arrow keys may have moved the highlight since the timer was set; the sub-menu then
      // stays closed.
      if (FPendingSubMenu >= 0 && FPendingSubMenu == FSelected) OpenSubMenu(false);
      return;
    case WM_CAPTURECHANGED:
      // Another window took the mouse, or the capture was released: the
      // menu goes, unless the capture only moved to another level of it.
      // A level being closed is no longer listed and closes nothing.
      if (ActivePopupMenu() == FMenu) {
        // Opening a sub-menu passes the new level's handle here, which is found in the list, so
        // the menu stays. A plain release passes null, which counts as leaving the menu.
        HWND Taker = reinterpret_cast<HWND>(Message.LParam);
        bool Listed = false, OwnLevel = false;
        for (TMenuWindow* Level : FMenu->FWindows) {
          Listed |= Level == this;
          OwnLevel |= Taker && Level->HandleIfAllocated() == Taker;
        }
        if (Listed && !OwnLevel) FMenu->CloseMenu();
      }
      return;
  }
  TCustomControl::Dispatch(Message);
}

void TMenuWindow::Paint() {
  HDC DC = Canvas()->Handle();
  RECT Client = ClientRect();
  Fill(DC, Client, FColor);
  DrawEdge(DC, &Client, EDGE_RAISED, BF_RECT);
  for (int I = 0; I < ItemCount(); ++I) PaintRow(DC, FRows[I], I == FSelected);
}

void TMenuWindow::PaintRow(HDC DC, const Row& R, bool Highlighted) {
  TMenuItem* Item = R.Item;
  if (Item->IsLine()) {
    // In a separator from 27 to 35, Mid is 30: a dark line at 30 over a light one at 31 looks
    // engraved.
    const int Mid = (R.Rect.top + R.Rect.bottom) / 2 - 1;
    Fill(DC, RECT{R.Rect.left + 1, Mid, R.Rect.right - 1, Mid + 1}, clBtnShadow);
    Fill(DC, RECT{R.Rect.left + 1, Mid + 1, R.Rect.right - 1, Mid + 2}, clBtnHighlight);
    return;
  }
  if (Highlighted) Fill(DC, R.Rect, clHighlight);
  // Disabled is tested first, so such an item keeps its grey text even when highlighted.
  const TColor Text = !Item->Enabled() ? clGrayText : Highlighted ? clHighlightText : clMenuText;
  const int MidY = (R.Rect.top + R.Rect.bottom) / 2;
  TCustomImageList* Images = FMenu->Images();
  // A valid image takes the place of the check or radio mark; an index outside the list falls back
  // to the mark.
  if (Images && Item->ImageIndex() >= 0 && Item->ImageIndex() < Images->Count()) {
    Images->Draw(Canvas(), R.Rect.left + 3, MidY - Images->Height() / 2, Item->ImageIndex(), Item->Enabled());
  } else if (Item->Checked()) {
    const int Left = R.Rect.left + (kMarkColumn - 7) / 2;
    if (Item->RadioItem()) PaintRadio(DC, Left, MidY - 3, Text);
    else PaintCheck(DC, Left, MidY - 4, Text);
  }
  // The caption, bold for the default item; the accelerator underlined.
  TFont* Bold = nullptr;
  HGDIOBJ OldFont = SelectObject(DC, FFont->Handle());
  if (Item->Default()) {
    Bold = new TFont();
    Bold->Assign(FFont);
    TFontStyles Style = Bold->Style();
    Style.Include(fsBold);
    Bold->SetStyle(Style);
    SelectObject(DC, Bold->Handle());
  }
  SetBkMode(DC, TRANSPARENT);
  SetTextColor(DC, ColorToRGB(Text));
  // Caption and shortcut share this rectangle, one aligned left and the other right.
  RECT TextRect{FTextColumn, R.Rect.top, FShortCutRight, R.Rect.bottom};
  const std::string& Caption = Item->Caption();
  DrawText(DC, Caption.c_str(), static_cast<int>(Caption.size()), &TextRect, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
  const std::string Keys = ShortCutToText(Item->GetShortCut());
  if (!Keys.empty())
    DrawText(DC, Keys.c_str(), static_cast<int>(Keys.size()), &TextRect, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
  // The old font goes back before Bold is freed, so the DC does not hold a font that is going
  // away.
  SelectObject(DC, OldFont);
  if (Bold) Bold->Free();
  if (Item->Count() > 0) PaintArrow(DC, R.Rect.right - kArrowColumn + 5, MidY - 3, Text);
}
