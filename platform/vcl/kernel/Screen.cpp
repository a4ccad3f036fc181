/*
 * Tracks the program's forms, which form and control are active, and the cursor handles behind the
 * TCursor numbers. SetActive records an activation and reorders the form list, while RemoveForm
 * and ControlDestroyed drop pointers that would otherwise dangle. Cursor changes go through a map
 * filled in the constructor, where unknown numbers resolve to the default entry.
 */
#include "vcl/kernel/Screen.h"

#include <algorithm>

#include "winapi/Windows.h"

TScreen* Screen = nullptr;

TScreen::TScreen(TComponent* AOwner) : TComponent(AOwner) {
  HDC DC = ::GetDC(nullptr);
  if (DC) {
    FPixelsPerInch = ::GetDeviceCaps(DC, LOGPIXELSY);
    ::ReleaseDC(nullptr, DC);
  }
  FHintFont = new TFont();
  // The standard cursors are the system's; drag cursors borrow the nearest
  // system shape.
  const struct {
    TCursor Cursor;
    LPCSTR Id;
  } Standard[] = {
      {crArrow, IDC_ARROW},       {crCross, IDC_CROSS},       {crIBeam, IDC_IBEAM},
      {crSizeNESW, IDC_SIZENESW}, {crSizeNS, IDC_SIZENS},     {crSizeNWSE, IDC_SIZENWSE},
      {crSizeWE, IDC_SIZEWE},     {crUpArrow, IDC_UPARROW},   {crHourGlass, IDC_WAIT},
      {crDrag, IDC_ARROW},        {crNoDrop, IDC_NO},         {crHSplit, IDC_SIZEWE},
      {crVSplit, IDC_SIZENS},     {crMultiDrag, IDC_ARROW},   {crSQLWait, IDC_WAIT},
      {crNo, IDC_NO},             {crAppStart, IDC_APPSTARTING}, {crHelp, IDC_HELP},
      {crHandPoint, IDC_HAND},    {crSizeAll, IDC_SIZEALL},
  };
  for (const auto& Entry : Standard) FCursorMap[Entry.Cursor] = ::LoadCursor(nullptr, Entry.Id);
  // Cursors falls back to this entry with at(), which throws if it is missing, so SetCursors
  // refuses to change or erase it.
  FCursorMap[crDefault] = ::LoadCursor(nullptr, IDC_ARROW);
  // A stored null differs from a missing entry: Cursors returns it as it is, and ::SetCursor then
  // hides the pointer instead of showing the arrow.
  FCursorMap[crNone] = nullptr;
}

TScreen::~TScreen() { FreeAndNil(FHintFont); }

TCustomForm* TScreen::Forms(int Index) const {
  if (Index < 0 || Index >= FormCount())
    throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
  return FForms[static_cast<std::size_t>(Index)];
}

void TScreen::AddForm(TCustomForm* Form) {
  if (std::find(FForms.begin(), FForms.end(), Form) == FForms.end()) FForms.push_back(Form);
}

void TScreen::RemoveForm(TCustomForm* Form) {
  std::erase(FForms, Form);
  if (FActiveForm == Form) {
    FActiveForm = nullptr;
    FActiveControl = nullptr;
  }
  if (FFocusedForm == Form) FFocusedForm = nullptr;
  // The active control can sit on this form even when another form is the active one.
  // GetParentForm needs a live control, which is why ControlDestroyed clears the pointer first.
  if (FActiveControl && GetParentForm(FActiveControl) == Form) FActiveControl = nullptr;
}

void TScreen::ControlDestroyed(TControl* Control) {
  if (FActiveControl == Control) FActiveControl = nullptr;
}

void TScreen::SetActive(TCustomForm* Form, TWinControl* Control) {
  // Both comparisons come before the assignments, and the events fire last, so handlers already
  // see the new form, control and list order.
  const bool FormChanged = FActiveForm != Form;
  const bool ControlChanged = FActiveControl != Control;
  FActiveForm = Form;
  FActiveControl = Control;
  // The last active form moves to the front of the list, as the framework
  // keeps its forms in z-order.
  auto it = std::find(FForms.begin(), FForms.end(), Form);
  // Moves one form and keeps the order of the rest: A, B, C with C activated becomes C, A, B. A
  // null or unlisted form leaves the list alone.
  if (it != FForms.end()) std::rotate(FForms.begin(), it, it + 1);
  if (ControlChanged && OnActiveControlChange) OnActiveControlChange(this);
  if (FormChanged && OnActiveFormChange) OnActiveFormChange(this);
}

void TScreen::SetCursor(TCursor Value) {
  if (Value == FCursor) return;
  FCursor = Value;
  POINT P{};
  ::GetCursorPos(&P);
  if (Value == crDefault) {
    // Lets the window under the mouse choose its cursor again.
    if (HWND Window = ::WindowFromPoint(P)) ::SendMessage(Window, WM_SETCURSOR, reinterpret_cast<WPARAM>(Window), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  } else {
    ::SetCursor(Cursors(Value));
  }
}

HCURSOR TScreen::Cursors(TCursor Index) const {
  auto it = FCursorMap.find(Index);
  if (it != FCursorMap.end()) return it->second;
  return FCursorMap.at(crDefault);
}

void TScreen::SetCursors(TCursor Index, HCURSOR Handle) {
  if (Index == crDefault) return;
  // A null handle removes the entry, so that number shows the default cursor from then on. A
  // replaced handle is not destroyed here.
  if (Handle) FCursorMap[Index] = Handle;
  else FCursorMap.erase(Index);
}

int TScreen::Width() const { return ::GetSystemMetrics(SM_CXSCREEN); }
int TScreen::Height() const { return ::GetSystemMetrics(SM_CYSCREEN); }
