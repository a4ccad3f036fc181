/*
 * Measures, places and paints a short text in a top-level popup that leaves the focus where it
 * was. The rectangle from CalcHintRect, moved to screen coordinates, goes to ActivateHint, which
 * stores the text as the caption and shows the window. Paint draws that caption later, so its font
 * and wrapping flags must match those used for measuring.
 */
#include "vcl/kernel/HintWindow.h"

#include "winapi/Windows.h"

THintWindow::THintWindow(TComponent* AOwner) : TCustomControl(AOwner) {
  FControlStyle.Include(csOpaque);
  FVisible = false;
  FParentColor = false;
  FParentFont = false;
  FColor = clInfoBk;
  FFont->SetColor(clInfoText);
}

void THintWindow::CreateParams(TCreateParams& Params) {
  TCustomControl::CreateParams(Params);
  // Assigned rather than or-ed, so no inherited style bit, such as WS_CHILD, survives into the
  // popup.
  Params.Style = WS_POPUP | WS_BORDER;
  Params.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE;
  Params.WndParent = nullptr;
  Params.WindowClass.style |= CS_SAVEBITS;
}

RECT THintWindow::CalcHintRect(int MaxWidth, const std::string& AHint, void*) {
  RECT R{0, 0, MaxWidth, 0};
  Canvas()->Font()->Assign(FFont);
  ::DrawTextA(Canvas()->Handle(), AHint.c_str(), -1, &R, DT_CALCRECT | DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
  // Room for the border and a margin of two pixels around the text.
  R.right += 6;
  R.bottom += 2;
  return R;
}

void THintWindow::ActivateHint(RECT Rect, const std::string& AHint) {
  SetCaption(AHint);
  // Keep the whole hint on the screen.
  const int ScreenWidth = ::GetSystemMetrics(SM_CXSCREEN);
  const int ScreenHeight = ::GetSystemMetrics(SM_CYSCREEN);
  const int Width = Rect.right - Rect.left, Height = Rect.bottom - Rect.top;
  // Right and bottom are pulled in before left and top, so a hint larger than the screen keeps its
  // beginning visible. On a 1920 wide screen, a Rect from 1900 to 2000 moves to left 1820.
  if (Rect.right > ScreenWidth) Rect.left = ScreenWidth - Width;
  if (Rect.bottom > ScreenHeight) Rect.top = ScreenHeight - Height;
  if (Rect.left < 0) Rect.left = 0;
  if (Rect.top < 0) Rect.top = 0;
  SetBounds(Rect.left, Rect.top, Width, Height);
  HandleNeeded();
  ::SetWindowPos(FHandle, HWND_TOPMOST, Rect.left, Rect.top, Width, Height,
                 SWP_SHOWWINDOW | SWP_NOACTIVATE);
  FVisible = true;
  Invalidate();
}

bool THintWindow::IsHintShowing() const { return FHandle && ::IsWindowVisible(FHandle); }

void THintWindow::Paint() {
  RECT R = ClientRect();
  Canvas()->Brush()->SetColor(FColor);
  Canvas()->FillRect(R);
  R.left += 2;
  R.top += 1;
  Canvas()->Font()->Assign(FFont);
  Canvas()->Brush()->SetStyle(bsClear);
  const std::string Text = Caption();
  ::DrawTextA(Canvas()->Handle(), Text.c_str(), -1, &R, DT_LEFT | DT_NOPREFIX | DT_WORDBREAK);
}
