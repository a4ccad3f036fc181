/*
 * Binds controls to Win32 windows, keeps their child lists, lays the children out, paints them and
 * routes messages. System messages enter at KxControlWndProc, which finds the control through a
 * shared handle map; WndProc filters focus, drag and mouse traffic, Dispatch picks a handler, and
 * DefaultHandler passes the rest to the window class's own procedure. Windows are made late:
 * UpdateControlState starts UpdateShowing once the parents show, and HandleNeeded forces creation
 * from the outermost parent inwards. Bounds live in the fields but are read back from the window.
 * Layout requests made while alignment is disabled are flagged and run later.
 */
#include "vcl/kernel/WinControl.h"

#include <algorithm>
#include <unordered_map>

#include "vcl/kernel/Application.h"
#include "vcl/kernel/DragDock.h"
#include "vcl/kernel/Form.h"
#include "vcl/kernel/ControlCanvas.h"
#include "vcl/kernel/Screen.h"
#include "vcl/controls/MenuWindow.h"
#include "vcl/controls/Menus.h"
#include "vcl/controls/StdWindowClasses.h"
#include "vcl/rtl/Math.h"
#include "vcl/rtl/SysUtils.h"
#include "winapi/Windows.h"

namespace {

// Window handles and their controls.  A window made by CreateWnd is bound
// on its first message, before CreateWindowEx returns, through the control
// that is being created.
// Never destroyed: forms freed while the library unloads still use it.
std::unordered_map<HWND, TWinControl*>& ControlsByHandle() {
  static auto* map = new std::unordered_map<HWND, TWinControl*>;
  return *map;
}
// Set by CreateWindowHandle just before CreateWindowEx and cleared by whichever comes first: the
// first message for an unknown handle, or the return of CreateWindowEx. It holds one control at a
// time, so it must be empty again before a message handler of the new window creates another one.
TWinControl* gCreationControl = nullptr;

// The right and bottom edges are outside, so two controls that touch never both claim a point.
// With left 0 and right 10, x = 9 is a hit and x = 10 belongs to the neighbour.
bool PointInRect(const RECT& R, POINT P) {
  return P.x >= R.left && P.x < R.right && P.y >= R.top && P.y < R.bottom;
}

}  // namespace

// Gives null for a null handle and for windows that are not in the map. Callers such as
// ReflectToChild rely on that to treat foreign windows as having no control.
TWinControl* FindControl(HWND Handle) {
  if (!Handle) return nullptr;
  auto& map = ControlsByHandle();
  auto it = map.find(Handle);
  return it == map.end() ? nullptr : it->second;
}

LRESULT KxControlWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  TWinControl* Control = FindControl(hwnd);
  // The first message for an unbound handle is taken to come from the window now being created.
  // The global is cleared before the message is handled, since the handler may itself create
  // windows and set it again. FHandle must be set here too, because handlers run before
  // CreateWindowEx has returned it.
  if (!Control && gCreationControl) {
    Control = gCreationControl;
    gCreationControl = nullptr;
    Control->FHandle = hwnd;
    ControlsByHandle()[hwnd] = Control;
  }
  // No control is bound, for example once WMNCDestroy has taken the handle out of the map: the
  // system default answers.
  if (!Control) return DefWindowProc(hwnd, msg, wParam, lParam);
  TMessage Message{msg, wParam, lParam, 0};
  // Keys reach the focused control first as CN_ notifications, so that
  // controls and forms can take them (dialog keys) before the window does.
  if (msg == WM_KEYDOWN || msg == WM_SYSKEYDOWN || msg == WM_CHAR || msg == WM_SYSCHAR || msg == WM_KEYUP) {
    // A nonzero reply means that the control, one of its parents or the form took the key, so the
    // window's own handlers do not see it. CNKeyDown and CNChar give that reply by leaving Result
    // at 1 when they return early.
    if (Control->Perform(CN_BASE + msg, wParam, lParam) != 0) return 0;
  }
  try {
    // The caller is the system, and an exception should not unwind through its code. With an
    // Application the exception is reported there, and the reply is whatever Result held at that
    // moment.
    Control->WindowProc(Message);
  } catch (...) {
    if (Application) Application->HandleException(Control);
    else throw;
  }
  return Message.Result;
}

// --- Life ----------------------------------------------------------------------------

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {
  // CreateParams turns this style into WS_CLIPCHILDREN and WS_EX_CONTROLPARENT. A control that
  // cannot hold children excludes it before its window is made.
  FControlStyle.Include(csAcceptsControls);
  FTabStop = false;
}

// The new control has no owner and no parent control, so neither will free it: that is up to the
// caller. Its window sits directly under the given handle and is made at once by SetParentWindow
// if the control is visible.
TWinControl* TWinControl::CreateParented(HWND ParentWindow) {
  auto* Control = new TWinControl(nullptr);
  Control->SetParentWindow(ParentWindow);
  return Control;
}

// The tear-down is done here and not in the destructor, because virtual calls still reach the
// derived class. The order matters: docking links and focus need the tree intact, the window goes
// next, then the children, and last the link to the parent.
void TWinControl::BeforeDestruction() {
  TComponent::BeforeDestruction();
  ControlDestroyed(this);
  if (FHostDockSite) std::erase(FHostDockSite->FDockClients, this);
  // Clears the back pointers, so that no docked control keeps pointing at a site that is gone.
  for (TControl* Client : FDockClients) Client->FHostDockSite = nullptr;
  FDockClients.clear();
  // A form that goes takes the focus out of its whole tree, so neither it
  // nor the screen keeps pointing at a control freed below (children are
  // freed without their parent, and cannot do it themselves).
  RemoveFocus(true);
  // Takes the windows of the whole subtree down in one go. The children freed below then have no
  // handle left to destroy.
  if (FHandle) DestroyWindowHandle();
  // Children die with their parent, while the whole parent is still alive.
  while (ControlCount() > 0) {
    // Taken from the end, so windowed children go before windowless ones. The child is unlinked
    // before Free; its own BeforeDestruction then finds no parent and does not call RemoveControl,
    // which would send notifications and lay out a dying parent.
    TControl* Child = Controls(ControlCount() - 1);
    Remove(Child);
    Child->FParent = nullptr;
    Child->Free();
  }
  if (FParent) FParent->RemoveControl(this);
}

TWinControl::~TWinControl() {
  // Catches a window that still exists at this point, such as one made again after
  // BeforeDestruction had run.
  if (FHandle) DestroyWindowHandle();
}

// --- The window --------------------------------------------------------------------------

HWND TWinControl::Handle() {
  HandleNeeded();
  return FHandle;
}

// Recursion makes the outermost missing parent window first, since a child window needs its
// parent's handle. Unlike UpdateShowing it does not ask whether the control is visible, so asking
// for Handle() creates a hidden window as well.
void TWinControl::HandleNeeded() {
  if (FHandle) return;
  if (FParent) FParent->HandleNeeded();
  CreateHandle();
}

void TWinControl::SetParentWindow(HWND Value) {
  if (FParent || FParentWindow == Value) return;
  // With an old and a new parent handle the existing window is moved across and keeps its state.
  // In the other cases it is destroyed, and UpdateControlState below makes a new one if there is a
  // place for it. A control with a parent control has left this method already, as its place
  // follows from FParent.
  if (FHandle && FParentWindow && Value) {
    ::SetParent(FHandle, Value);
  } else {
    DestroyHandle();
  }
  FParentWindow = Value;
  UpdateControlState();
}

// Overwrites the whole structure, so an override must call this first and change the result
// afterwards; anything set before the call is lost.
void TWinControl::CreateParams(TCreateParams& Params) {
  Params = TCreateParams{};
  Params.Caption = FText;
  Params.Style = WS_CHILD | WS_CLIPSIBLINGS;
  if (FControlStyle.Contains(csAcceptsControls)) {
    Params.Style |= WS_CLIPCHILDREN;
    Params.ExStyle |= WS_EX_CONTROLPARENT;
  }
  // A disabled window gets no mouse input. At design time the style is left off, so that the
  // control can still be clicked in the designer.
  if (!IsDesigning() && !Enabled()) Params.Style |= WS_DISABLED;
  if (FTabStop) Params.Style |= WS_TABSTOP;
  Params.X = FLeft;
  Params.Y = FTop;
  Params.Width = FWidth;
  Params.Height = FHeight;
  // Asking for the parent's Handle() creates the parent's window when it does not exist yet.
  Params.WndParent = FParent ? FParent->Handle() : FParentWindow;
  Params.WindowClass.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
  // This is not the procedure that gets registered. CreateWnd keeps it in FDefWndProc, where
  // DefaultHandler finds it, and registers KxControlWndProc in its place.
  Params.WindowClass.lpfnWndProc = DefWindowProc;
  Params.WindowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
  // No class brush: the background is filled by WMEraseBkgnd, and a brush here would have the
  // system offer a second, different fill.
  Params.WindowClass.hbrBackground = nullptr;
  Params.WinClassName = ClassName();
}

void TWinControl::CreateSubClass(TCreateParams& Params, const char* ControlClassName) {
  RegisterStandardWindowClasses();
  WNDCLASS Predefined{};
  // When the class is unknown Params stays as it was, so the control becomes a plain window
  // answered by DefWindowProc. On success WinClassName is still untouched: the predefined class is
  // copied under the control's own class name and not used directly.
  if (!GetClassInfo(nullptr, ControlClassName, &Predefined)) return;
  // The control's own class takes the predefined procedure (which its
  // DefaultHandler calls) and paints as a framework control: whole window
  // on resize, never through a shared DC.
  constexpr UINT Off = CS_OWNDC | CS_CLASSDC | CS_PARENTDC | CS_GLOBALCLASS;
  constexpr UINT On = CS_VREDRAW | CS_HREDRAW;
  HINSTANCE Instance = Params.WindowClass.hInstance;
  Params.WindowClass = Predefined;
  Params.WindowClass.hInstance = Instance;
  Params.WindowClass.style = (Predefined.style & ~Off) | On;
}

void TWinControl::CreateWnd() {
  TCreateParams Params;
  CreateParams(Params);
  // A child-style window cannot exist without a parent window. The exception made here is a
  // control under design that has no parent control.
  if (!Params.WndParent && (Params.Style & WS_CHILD) && !(IsDesigning() && !FParent))
    throw EInvalidOperation(std::string("Control '") + Name() + "' has no parent window");
  // Must be set before the window is created: the first messages arrive inside CreateWindowEx, and
  // DefaultHandler passes them to this procedure.
  FDefWndProc = Params.WindowClass.lpfnWndProc;
  WNDCLASS Existing{};
  // A class that already carries our procedure is reused. A second control with the same class
  // name therefore gets the class styles, cursor and brush registered by the first, whatever its
  // own Params say; the default procedure stays per control in FDefWndProc.
  const bool Registered = GetClassInfo(HInstance(), Params.WinClassName.c_str(), &Existing) &&
                          Existing.lpfnWndProc == KxControlWndProc;
  if (!Registered) {
    // The name is taken by a class with another procedure. RegisterClass refuses a name that is
    // already in use, so that class has to go first.
    if (GetClassInfo(HInstance(), Params.WinClassName.c_str(), &Existing))
      UnregisterClass(Params.WinClassName.c_str(), HInstance());
    WNDCLASS Class = Params.WindowClass;
    Class.lpfnWndProc = KxControlWndProc;
    Class.lpszClassName = Params.WinClassName.c_str();
    Class.hInstance = HInstance();
    if (!RegisterClass(&Class)) throw EOutOfResources("Error creating window class");
  }
  CreateWindowHandle(Params);
  if (!FHandle) throw EOutOfResources("Error creating window");
  // Gives a child window that has no identifier one derived from its handle. WMMeasureItem needs
  // it, because that message names the sender by identifier alone and 0 stands for none there. The
  // mask keeps the value positive when it is read as an int.
  if ((GetWindowLongPtr(FHandle, GWL_STYLE) & WS_CHILD) && GetWindowLongPtr(FHandle, GWLP_ID) == 0)
    SetWindowLongPtr(FHandle, GWLP_ID, reinterpret_cast<LONG_PTR>(FHandle) & 0x7FFFFFFF);
  // The window may have taken another size than the one asked for, so the fields are read back
  // before the font and the automatic size are applied.
  UpdateBounds();
  // The window class draws its text in the font it is given (buttons,
  // static text); the framework's own windows ignore it.
  Perform(WM_SETFONT, reinterpret_cast<WPARAM>(Font()->Handle()), 1);
  if (!FSavedText.empty()) FSavedText.clear();
  if (FAutoSize) AdjustSize();
}

// The handle reaches the control in one of two ways: KxControlWndProc binds it on the first
// message, or it is bound below after the call. If gCreationControl still holds this control
// afterwards, no message arrived.
void TWinControl::CreateWindowHandle(const TCreateParams& Params) {
  gCreationControl = this;
  HWND Created = CreateWindowEx(Params.ExStyle, Params.WinClassName.c_str(), Params.Caption.c_str(),
                                Params.Style, Params.X, Params.Y, Params.Width, Params.Height,
                                Params.WndParent, nullptr, HInstance(), Params.Param);
  if (gCreationControl == this) {
    // The window sent no message while it was made: bind it now.
    gCreationControl = nullptr;
    if (Created) {
      FHandle = Created;
      ControlsByHandle()[Created] = this;
    }
  }
  // If creation fails after a first message had already bound a handle, Created is null and this
  // clears FHandle again. CreateWnd turns the null handle into an exception.
  FHandle = Created;
}

void TWinControl::CreateHandle() {
  if (FHandle) return;
  FControlState.Include(csCreating);
  try {
    CreateWnd();
  } catch (...) {
    FControlState.Exclude(csCreating);
    throw;
  }
  FControlState.Exclude(csCreating);
  if (FParent) {
    // A new child window starts at the top of its siblings, yet windows are made in the order they
    // are needed. This puts it at its place in FWinControls: if the middle one of three children
    // gets its window last, it is slipped in directly behind the third.
    SetWindowPos(FHandle, FParent->PrecedingWindow(this), 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
  // The client area has its real size only now, so the children's anchors are measured again
  // before a layout uses them.
  for (int I = 0; I < ControlCount(); ++I) Controls(I)->UpdateAnchorRules();
  // Layout held back while there was no window runs now.
  if (FControlState.Contains(csAlignmentNeeded)) Realign();
}

void TWinControl::DestroyWnd() {
  FSavedText = FText;
  DestroyWindowHandle();
}

// Walks the subtree from the leaves upwards and leaves every control in it without handle and not
// showing. It is also correct for a control with no window of its own: the children are still
// visited and the flags reset.
void TWinControl::DestroyWindowHandle() {
  FControlState.Include(csDestroyingHandle);
  // A copy is needed because WMNCDestroy runs inside DestroyWindow and sets FHandle to null, while
  // the map entry is erased by handle afterwards. Erasing it twice does no harm.
  HWND Doomed = FHandle;
  // Children go first so that none keeps a dead window.
  for (TWinControl* Child : FWinControls)
    if (Child->FHandle) Child->DestroyWindowHandle();
  if (Doomed) {
    // A mouse capture held by this control or by something inside it would otherwise go on sending
    // the mouse to a control without a window.
    if (GetCaptureControl() && (GetCaptureControl() == this || ContainsControl(GetCaptureControl())))
      SetCaptureControl(nullptr);
    FreeDeviceContext(Doomed);
    ::DestroyWindow(Doomed);
    ControlsByHandle().erase(Doomed);
  }
  FHandle = nullptr;
  // UpdateShowing compares against this flag. Left true, the next window would be made but not
  // shown.
  FShowing = false;
  FControlState.Exclude(csDestroyingHandle);
}

void TWinControl::DestroyHandle() {
  if (!FHandle) return;
  DestroyWnd();
}

// Without a window there is nothing to do: the next window picks up the changed parameters when
// CreateParams runs.
void TWinControl::RecreateWnd() {
  if (FHandle) Perform(CM_RECREATEWND, 0, 0);
}

// The focus has to be asked for first, because destroying the window loses it. DestroyHandle takes
// the child windows down too, and UpdateControlState brings them back through UpdateShowing. If
// the control is not showing no window is made, and the focus is then not restored.
void TWinControl::CMRecreateWnd(TMessage&) {
  const bool WasFocused = Focused();
  FControlState.Include(csRecreating);
  DestroyHandle();
  UpdateControlState();
  FControlState.Exclude(csRecreating);
  if (WasFocused && FHandle) ::SetFocus(FHandle);
}

void TWinControl::UpdateBounds() {
  if (!FHandle) return;
  RECT R{};
  ::GetWindowRect(FHandle, &R);
  // For a top-level window GetParent may return the owner, so the child style is tested before
  // converting. A child's rectangle goes from screen to parent coordinates: a window from 300,200
  // to 400,230 in a parent whose client area starts at 250,150 gives Left 50, Top 50, Width 100,
  // Height 30.
  HWND ParentHandle = ::GetParent(FHandle);
  if (ParentHandle && (GetWindowLongPtr(FHandle, GWL_STYLE) & WS_CHILD)) {
    POINT TL{R.left, R.top};
    POINT BR{R.right, R.bottom};
    ::ScreenToClient(ParentHandle, &TL);
    ::ScreenToClient(ParentHandle, &BR);
    R = RECT{TL.x, TL.y, BR.x, BR.y};
  }
  const bool Resized = (R.right - R.left) != FWidth || (R.bottom - R.top) != FHeight;
  // Anchors are measured again only after a real change. One move can call this several times,
  // from WM_WINDOWPOSCHANGED, WM_SIZE, WM_MOVE and CreateWnd, and the repeats end here.
  if (R.left != FLeft || R.top != FTop || Resized) {
    FLeft = R.left;
    FTop = R.top;
    FWidth = R.right - R.left;
    FHeight = R.bottom - R.top;
    UpdateAnchorRules();
  }
}

// Gives the window that Control must stand behind, in the form SetWindowPos expects. Control must
// be in FWinControls, as the search steps past its position without looking whether it was found.
// Siblings without a handle are skipped, since they have no place in the system's order yet.
HWND TWinControl::PrecedingWindow(TWinControl* Control) const {
  auto it = std::find(FWinControls.begin(), FWinControls.end(), Control);
  // Windows listed later are above: the preceding window is the next one up
  // that has a handle, or the top.
  for (++it; it < FWinControls.end(); ++it)
    if ((*it)->FHandle) return (*it)->FHandle;
  return HWND_TOP;
}

// --- Showing ------------------------------------------------------------------------------

void TWinControl::UpdateShowing() {
  // At design time hidden controls are shown as well, unless they ask not to be. A control whose
  // state is still being read stays away until ReadState calls again.
  const bool ShowControl =
      (FVisible || (IsDesigning() && !FControlStyle.Contains(csNoDesignVisible))) &&
      !FControlState.Contains(csReadingState);
  if (ShowControl) {
    if (!FHandle) CreateHandle();
    // Children are made and shown before this window is, so it appears complete and not piece by
    // piece. The list is copied because handlers that run on the way may add or remove children.
    std::vector<TWinControl*> Children = FWinControls;
    for (TWinControl* Child : Children) Child->UpdateShowing();
  }
  if (FHandle && FShowing != ShowControl) {
    // Set before the message goes out, since CMShowingChanged reads it to choose between showing
    // and hiding. If a handler throws, the old value comes back and a later call tries again.
    FShowing = ShowControl;
    try {
      Perform(CM_SHOWINGCHANGED, 0, 0);
    } catch (...) {
      FShowing = !ShowControl;
      throw;
    }
  }
}

// Climbs to the top of the tree and gives up at the first parent that is not showing. Nothing is
// lost by that: when the parent is shown later, its UpdateShowing comes down to this control.
void TWinControl::UpdateControlState() {
  TWinControl* Control = this;
  while (Control->FParent) {
    Control = Control->FParent;
    if (!Control->FShowing) return;
  }
  // The topmost control must be a form or sit in a foreign window. A tree that hangs from nothing
  // gets no windows here.
  if (dynamic_cast<TCustomForm*>(Control) || Control->FParentWindow) UpdateShowing();
}

void TWinControl::CMShowingChanged(TMessage&) {
  constexpr UINT Flags = SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE;
  ::SetWindowPos(FHandle, nullptr, 0, 0, 0, 0, Flags | (FShowing ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
}

void TWinControl::CMVisibleChanged(TMessage& Message) {
  // The focus is moved away while the window is still visible; hiding comes after it, through
  // UpdateControlState.
  if (!FVisible && FParent) RemoveFocus(false);
  if (!IsDesigning() || FControlStyle.Contains(csNoDesignVisible)) UpdateControlState();
  (void)Message;
}

void TWinControl::DoSetEnabled(bool Value) {
  if (FEnabled == Value) return;
  FEnabled = Value;
  if (FHandle) ::EnableWindow(FHandle, Value ? TRUE : FALSE);
  Perform(CM_ENABLEDCHANGED, 0, 0);
}

void TWinControl::CMEnabledChanged(TMessage&) {
  if (!Enabled() && FParent) RemoveFocus(false);
  if (FHandle && !IsDesigning()) ::EnableWindow(FHandle, Enabled() ? TRUE : FALSE);
  Invalidate();
}

// --- Children ----------------------------------------------------------------------------------

TControl* TWinControl::Controls(int Index) const {
  // One index runs over both lists, windowless children first. With two windowless and three
  // windowed children, indexes 0 and 1 come from FControls and index 4 is FWinControls[2]. Adding
  // a windowless child thus shifts the index of every windowed one.
  const int Windowless = static_cast<int>(FControls.size());
  if (Index < 0 || Index >= ControlCount())
    throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
  return Index < Windowless ? FControls[Index] : FWinControls[Index - Windowless];
}

// Pure bookkeeping without messages; InsertControl adds those. The end of a list is the top of the
// z-order, so a new child lands above its siblings of the same kind, and a windowed one also
// becomes last in the tab order.
void TWinControl::Insert(TControl* AControl) {
  if (!AControl) return;
  if (auto* Windowed = dynamic_cast<TWinControl*>(AControl)) {
    FWinControls.push_back(Windowed);
    FTabList.push_back(Windowed);
  } else {
    FControls.push_back(AControl);
  }
  AControl->FParent = this;
}

// The cast decides which lists are searched, so the child must not have reached its destructor
// yet: from there it would no longer be seen as windowed, and its pointer would stay in FTabList
// and FWinControls.
void TWinControl::Remove(TControl* AControl) {
  if (auto* Windowed = dynamic_cast<TWinControl*>(AControl)) {
    std::erase(FTabList, Windowed);
    std::erase(FWinControls, Windowed);
  } else {
    std::erase(FControls, AControl);
  }
  AControl->FParent = nullptr;
}

// The framework passes the news of a child inserted or removed on to every
// parent above, so that a container hears about its grandchildren too.
void TWinControl::CMControlListChange(TMessage& Message) {
  if (FParent) FParent->WndProc(Message);
}

// Sends two notices: CM_CONTROLLISTCHANGE before the child is in the list, and CM_CONTROLCHANGE
// when it is linked, shown and laid out. RemoveControl mirrors this, so a handler of
// CM_CONTROLCHANGE finds the child in the list in both cases.
void TWinControl::InsertControl(TControl* AControl) {
  Perform(CM_CONTROLLISTCHANGE, reinterpret_cast<WPARAM>(AControl), 1);
  Insert(AControl);
  // While the child is still being read, inherited colour, font and window must wait: its stored
  // properties are not complete yet.
  if (!AControl->IsReading()) {
    AControl->Perform(CM_PARENTCOLORCHANGED, 0, 0);
    AControl->Perform(CM_PARENTFONTCHANGED, 0, 0);
    AControl->Perform(CM_PARENTSHOWHINTCHANGED, 0, 0);
    AControl->Perform(CM_PARENTBIDIMODECHANGED, 0, 0);
    if (auto* Windowed = dynamic_cast<TWinControl*>(AControl)) {
      // SetCtl3D switches FParentCtl3D off, as for a value set by hand. Here the value comes from
      // the parent, so the flag is switched on again.
      if (Windowed->FParentCtl3D && Windowed->FCtl3D != FCtl3D) {
        Windowed->SetCtl3D(FCtl3D);
        Windowed->FParentCtl3D = true;
      }
      Windowed->UpdateControlState();
    } else if (FHandle) {
      AControl->Invalidate();
    }
    AlignControl(AControl);
  }
  Perform(CM_CONTROLCHANGE, reinterpret_cast<WPARAM>(AControl), 1);
}

// Undoes InsertControl in the opposite order. It does nothing for a control that is not a child of
// this one, so calling it twice is harmless. The final Realign lets the siblings take over the
// freed space.
void TWinControl::RemoveControl(TControl* AControl) {
  if (AControl->FParent != this) return;
  Perform(CM_CONTROLCHANGE, reinterpret_cast<WPARAM>(AControl), 0);
  if (auto* Windowed = dynamic_cast<TWinControl*>(AControl)) {
    // Must run while FParent is still set, because the form that holds the focus is found through
    // the parents. The windowless branch likewise repaints the area it leaves before the link is
    // cut.
    Windowed->RemoveFocus(true);
    Windowed->DestroyHandle();
  } else if (FHandle) {
    AControl->InvalidateControl(AControl->FVisible, false);
  }
  if (GetCaptureControl() == AControl) SetCaptureControl(nullptr);
  Remove(AControl);
  Perform(CM_CONTROLLISTCHANGE, reinterpret_cast<WPARAM>(AControl), 0);
  Realign();
}

// A control counts as containing itself, and null gives false.
bool TWinControl::ContainsControl(TControl* Control) const {
  while (Control && Control != this) Control = Control->FParent;
  return Control == this;
}

// Pos is in this control's client coordinates. Both lists are searched from the end, so the
// topmost child wins, and windowed children come first because their windows lie above anything
// painted on the parent. Returns null when nothing is hit.
TControl* TWinControl::ControlAtPos(POINT Pos, bool AllowDisabled, bool AllowWinControls,
                                    bool AllLevels) const {
  auto Hit = [&](TControl* Control) -> bool {
    const bool Shown = Control->FVisible ||
                       (Control->IsDesigning() && !Control->FControlStyle.Contains(csNoDesignVisible));
    if (!Shown || !(Control->Enabled() || AllowDisabled)) return false;
    if (!PointInRect(Control->BoundsRect(), Pos)) return false;
    // A child is asked in its own coordinates and may refuse a point inside its rectangle. For Pos
    // 30,40 and a child at 10,20 the question is about 20,20.
    const POINT Local{Pos.x - Control->FLeft, Pos.y - Control->FTop};
    return Control->Perform(CM_HITTEST, 0, PointToLParam(Local.x, Local.y)) != 0;
  };
  TControl* Result = nullptr;
  if (AllowWinControls) {
    for (auto it = FWinControls.rbegin(); it != FWinControls.rend(); ++it)
      if (Hit(*it)) { Result = *it; break; }
  }
  if (!Result) {
    for (auto it = FControls.rbegin(); it != FControls.rend(); ++it)
      if (Hit(*it)) { Result = *it; break; }
  }
  if (AllLevels) {
    // Only a windowed child can hold others. If nothing deeper is hit the child itself remains the
    // answer; the search below it always includes windowed children, whatever was passed here.
    if (auto* Windowed = dynamic_cast<TWinControl*>(Result)) {
      const POINT Local{Pos.x - Result->FLeft, Pos.y - Result->FTop};
      if (TControl* Deeper = Windowed->ControlAtPos(Local, AllowDisabled, true, true)) Result = Deeper;
    }
  }
  return Result;
}

// Each parent on the way up receives its own direct child that leads to the control, not the
// control first asked for.
void TWinControl::ShowControl(TControl*) {
  if (FParent) FParent->ShowControl(this);
}

// The children share one message object, and the first to leave a nonzero Result ends the round.
// Dialog keys depend on this: the control that takes the key keeps it from the later ones.
void TWinControl::Broadcast(TMessage& Message) {
  for (int I = 0; I < ControlCount(); ++I) {
    Controls(I)->WindowProc(Message);
    if (Message.Result != 0) return;
  }
}

void TWinControl::NotifyControls(UINT Msg) {
  TMessage Message{Msg, 0, 0, 0};
  Broadcast(Message);
}

// Looks at direct children only and compares names without regard to case; null if there is no
// match.
TControl* TWinControl::FindChildControl(const std::string& ControlName) const {
  for (int I = 0; I < ControlCount(); ++I)
    if (SameText(Controls(I)->Name(), ControlName)) return Controls(I);
  return nullptr;
}

// Passes on only the children that Root owns. A child owned by another component is left out,
// although it is in the list.
void TWinControl::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  for (int I = 0; I < ControlCount(); ++I) {
    TControl* Control = Controls(I);
    if (Control->Owner() == Root) Proc(Control);
  }
}

void TWinControl::SetChildOrder(TComponent* Child, int Order) {
  if (auto* Control = dynamic_cast<TControl*>(Child)) {
    // With two windowless children, order 3 for a windowed child becomes position 1 in
    // FWinControls.
    const bool Windowed = dynamic_cast<TWinControl*>(Control) != nullptr;
    // The order counts the windowless children first, as Controls does.
    SetZOrderPosition(Control, Windowed ? Order - static_cast<int>(FControls.size()) : Order);
  }
}

// Position counts within the child's own list, 0 being the bottom. A negative or too large value
// means the top, which is what SetZOrder uses -1 for. A control that is not a child is ignored.
void TWinControl::SetZOrderPosition(TControl* Control, int Position) {
  if (auto* Windowed = dynamic_cast<TWinControl*>(Control)) {
    auto it = std::find(FWinControls.begin(), FWinControls.end(), Windowed);
    if (it == FWinControls.end()) return;
    // Already there: nothing moves and the window hears nothing, as in the
    // framework (a child that brings itself to front on every move would
    // otherwise never stop).
    const int Last = static_cast<int>(FWinControls.size()) - 1;
    // Position is first mapped to the place it would lead to, then compared. Among three children
    // -1 means place 2, so a child already at 2 is left alone.
    if ((Position < 0 || Position > Last ? Last : Position) == it - FWinControls.begin()) return;
    FWinControls.erase(it);
    const int Count = static_cast<int>(FWinControls.size());
    // Count is taken after the erase, so a Position equal to Count puts the child at the very end.
    if (Position < 0 || Position > Count) Position = Count;
    FWinControls.insert(FWinControls.begin() + Position, Windowed);
    // The list is changed first, because PrecedingWindow reads the new order from it. A windowless
    // child has no window to move and is repainted below instead.
    if (Windowed->FHandle) {
      ::SetWindowPos(Windowed->FHandle, PrecedingWindow(Windowed), 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
  } else {
    auto it = std::find(FControls.begin(), FControls.end(), Control);
    if (it == FControls.end()) return;
    const int Last = static_cast<int>(FControls.size()) - 1;
    if ((Position < 0 || Position > Last ? Last : Position) == it - FControls.begin()) return;
    FControls.erase(it);
    const int Count = static_cast<int>(FControls.size());
    if (Position < 0 || Position > Count) Position = Count;
    FControls.insert(FControls.begin() + Position, Control);
    Control->InvalidateControl(Control->FVisible, true);
  }
}

// With a parent the request goes through the parent's list, which keeps list and window order
// alike. A control without one has only its window to move.
void TWinControl::SetZOrder(bool TopMost) {
  if (FParent) {
    FParent->SetZOrderPosition(this, TopMost ? -1 : 0);
  } else if (FHandle) {
    ::SetWindowPos(FHandle, TopMost ? HWND_TOP : HWND_BOTTOM, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
}

// --- Geometry ----------------------------------------------------------------------------------

RECT TWinControl::GetClientRect() const {
  if (FHandle) {
    RECT R{};
    ::GetClientRect(FHandle, &R);
    return R;
  }
  return TControl::GetClientRect();
}

// Without a window or a parent, Left and Top are themselves taken as screen coordinates.
POINT TWinControl::GetClientOrigin() const {
  if (FHandle) {
    POINT P{0, 0};
    ::ClientToScreen(FHandle, &P);
    return P;
  }
  if (FParent) return TControl::GetClientOrigin();
  return POINT{FLeft, FTop};
}

// The sizes go through CheckNewSize first, which can refuse the change. Equal bounds end the call
// early, and this is what lets a layout settle: placing a child where it already stands causes no
// message and no new request.
void TWinControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  if (!CheckNewSize(AWidth, AHeight)) return;
  if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight) return;
  // FInSetBounds marks that SetWindowPos is running. A call that arrives meanwhile, from a WM_SIZE
  // handler for example, does not enter SetWindowPos again but takes the branch for a control
  // without window, which works on the fields.
  if (FHandle && !FInSetBounds) {
    // The window answers with WM_WINDOWPOSCHANGED (the bounds are read back)
    // and WM_SIZE (children realigned, Resize), as the framework's windows do.
    FInSetBounds = true;
    try {
      ::SetWindowPos(FHandle, nullptr, ALeft, ATop, AWidth, AHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    } catch (...) {
      FInSetBounds = false;
      throw;
    }
    FInSetBounds = false;
    if (FLeft != ALeft || FTop != ATop || FWidth != AWidth || FHeight != AHeight) {
      // The window manager kept the old place (a minimised window): keep
      // what was asked so that it applies when the window is restored.
      FLeft = ALeft;
      FTop = ATop;
      FWidth = AWidth;
      FHeight = AHeight;
    }
  } else {
    // Without a window the control does what WM_SIZE would do.
    const bool Resized = AWidth != FWidth || AHeight != FHeight;
    FLeft = ALeft;
    FTop = ATop;
    FWidth = AWidth;
    FHeight = AHeight;
    if (Resized) {
      Realign();
      if (!IsLoading()) Resize();
    }
  }
  // Both need the final bounds, so they come last and apply to both branches.
  UpdateAnchorRules();
  RequestAlign();
}

// The message must go on to the default handler: DefWindowProc answers it by sending WM_SIZE and
// WM_MOVE, and without these WMSize would not realign the children. The bounds are read first so
// that those handlers find them up to date.
void TWinControl::WMWindowPosChanged(TMessage& Message) {
  if (Message.LParam) UpdateBounds();
  DefaultHandler(Message);
}

// The window class adjusts itself to the new size before the children are laid out, and Resize
// comes last, when the children are in place. While loading, Realign merely leaves a flag and
// Resize is held back.
void TWinControl::WMSize(TWMSize& Message) {
  UpdateBounds();
  DefaultHandler(Message);
  Realign();
  if (!IsLoading()) Resize();
}

void TWinControl::WMMove(TWMMove& Message) {
  UpdateBounds();
  DefaultHandler(Message);
}

// --- Alignment ------------------------------------------------------------------------------------

void TWinControl::DisableAlign() { ++FAlignLevel; }

// Calls nest: after two DisableAlign, the first EnableAlign changes nothing but the count. The
// layout runs when the count is back at 0, and only if a request came in meanwhile. Each
// DisableAlign therefore needs its EnableAlign on the exception path too.
void TWinControl::EnableAlign() {
  --FAlignLevel;
  if (FAlignLevel == 0 && FControlState.Contains(csAlignmentNeeded)) Realign();
}

void TWinControl::Realign() { AlignControl(nullptr); }

// Lays out the children; null means no child is favoured, otherwise AControl goes first among
// those of its alignment. The call may leave just a flag behind, so a caller cannot count on the
// children being placed when it returns.
void TWinControl::AlignControl(TControl* AControl) {
  if (IsDestroying()) return;
  if (FAlignLevel != 0 || IsLoading()) {
    // The layout placing a child is not a new request.
    const bool PlacedByLayout = AControl && AControl->FAnchorMove && AControl->FParent == this &&
                                FControlState.Contains(csAligning);
    // The request is kept for later: EnableAlign, CreateHandle and Loaded run the layout that was
    // held back.
    if (!PlacedByLayout) FControlState.Include(csAlignmentNeeded);
    return;
  }
  // A child that changes during the layout (an auto-sized child that takes
  // another size, a handler that moves one) asks again: run once more, a
  // bounded number of times so that two controls that keep disagreeing
  // cannot loop.
  constexpr int kMaxPasses = 8;
  // The flag is cleared before a pass, so finding it set afterwards means that something asked
  // again during that pass. DisableAlign turns such nested requests into the flag instead of
  // recursion. AControl is favoured in the first pass alone.
  for (int Pass = 0; Pass < kMaxPasses; ++Pass) {
    FControlState.Exclude(csAlignmentNeeded);
    DisableAlign();
    try {
      RECT Rect = GetClientRect();
      AlignControls(Pass == 0 ? AControl : nullptr, Rect);
    } catch (...) {
      FControlState.Exclude(csAlignmentNeeded);
      --FAlignLevel;
      throw;
    }
    // The count is lowered by hand: EnableAlign would see the flag and start a second layout
    // inside this loop.
    --FAlignLevel;
    if (!FControlState.Contains(csAlignmentNeeded) || IsDestroying()) break;
  }
  // If the children still disagree after the last pass, their request is dropped here and the
  // positions of that pass stand.
  FControlState.Exclude(csAlignmentNeeded);
}

// Shrinks the layout area by the border on all four sides: with a border of 5, a client area of
// 200 by 100 leaves 5,5 to 195,95.
void TWinControl::AdjustClientRect(RECT& Rect) {
  Rect.left += FBorderWidth;
  Rect.top += FBorderWidth;
  Rect.right -= FBorderWidth;
  Rect.bottom -= FBorderWidth;
}

// The order of the sides decides who gets the corners. In a client area of 200 by 100, a top child
// 20 high takes the full 200; a left child 50 wide then gets 0,20 with a height of 80; a client
// child gets the remaining 150 by 80 at 50,20. Anchored children without alignment come last.
void TWinControl::AlignControls(TControl* AControl, RECT& Rect) {
  FControlState.Include(csAligning);
  AdjustClientRect(Rect);
  for (TAlign A : {alTop, alBottom, alLeft, alRight, alClient, alCustom, alNone}) DoAlign(A, AControl, Rect);
  FControlState.Exclude(csAligning);
  ControlsAligned();
}

void TWinControl::DoAlign(TAlign AAlign, TControl* AControl, RECT& Rect) {
  // Controls of one side, in the order they stand: the one being placed
  // goes before the others at its position, so that dragging it in works.
  auto InsertBefore = [AAlign](TControl* C1, TControl* C2) {
    // The child nearest to its edge comes first and gets the place at the edge: the smallest Top
    // for alTop, the largest bottom edge for alBottom. Moving a child past a sibling therefore
    // swaps the two at the next layout.
    switch (AAlign) {
      case alTop: return C1->FTop < C2->FTop;
      case alBottom: return C1->FTop + C1->FHeight >= C2->FTop + C2->FHeight;
      case alLeft: return C1->FLeft < C2->FLeft;
      case alRight: return C1->FLeft + C1->FWidth >= C2->FLeft + C2->FWidth;
      default: return false;
    }
  };
  const bool Sided = AAlign == alTop || AAlign == alBottom || AAlign == alLeft || AAlign == alRight;
  std::vector<TControl*> List;
  if (AControl && AControl->FAlign == AAlign && AControl->IsVisibleForLayout()) List.push_back(AControl);
  auto Take = [&](TControl* Control) {
    if (Control == AControl || Control->FAlign != AAlign || !Control->IsVisibleForLayout()) return;
    // Only the four sides are ordered; the others keep the child order,
    // so a container of many unaligned children is laid out in linear time.
    if (!Sided) {
      List.push_back(Control);
      return;
    }
    auto Pos = List.begin();
    while (Pos != List.end() && !InsertBefore(Control, *Pos)) ++Pos;
    List.insert(Pos, Control);
  };
  // The order of Controls(): the windowless children, then the windowed.
  for (TControl* Control : FControls) Take(Control);
  for (TWinControl* Control : FWinControls) Take(Control);
  // Anchors are worked out against the whole client area and not against Rect, which the aligned
  // children have already made smaller.
  const RECT Client = GetClientRect();
  const POINT ParentSize{Client.right - Client.left, Client.bottom - Client.top};
  for (TControl* Control : List) {
    // A size not governed by the alignment is the child's own: alTop and alBottom stretch the
    // width, alLeft and alRight the height, alClient both. If the area is used up and its extent
    // has become negative, the child keeps its own size as well.
    int NewWidth = Rect.right - Rect.left;
    if (NewWidth < 0 || AAlign == alLeft || AAlign == alRight || AAlign == alCustom || AAlign == alNone)
      NewWidth = Control->FWidth;
    int NewHeight = Rect.bottom - Rect.top;
    if (NewHeight < 0 || AAlign == alTop || AAlign == alBottom || AAlign == alCustom || AAlign == alNone)
      NewHeight = Control->FHeight;
    int NewLeft = Rect.left;
    int NewTop = Rect.top;
    if (AAlign == alNone || AAlign == alCustom) {
      NewLeft = Control->FLeft;
      NewTop = Control->FTop;
      const POINT Orig = Control->FOriginalParentSize;
      // An original size of 0 means that no anchor reference was recorded. Such a child without
      // alignment is left where it is, by the continue further down.
      if (AAlign == alNone && Orig.x != 0 && Orig.y != 0) {
        const TAnchors A = Control->FAnchors;
        const POINT Rules = Control->FAnchorRules;
        // Keeps the distance to the right edge. With an original parent width of 400, a recorded
        // value of 100 and a parent now 500 wide, the result is 500 - (400 - 100) = 200. It
        // becomes the width if the left side is anchored too, otherwise the left position.
        if (A.Contains(akRight)) {
          if (A.Contains(akLeft)) NewWidth = ParentSize.x - (Orig.x - Rules.x);
          else NewLeft = ParentSize.x - (Orig.x - Rules.x);
        } else if (!A.Contains(akLeft)) {
          // With neither side anchored the recorded value is the child's centre and moves in
          // proportion: centre 100 of 400 becomes 125 of 500, and a child 50 wide is placed at
          // 100. The vertical rules below work the same way.
          NewLeft = MulDiv(Rules.x, ParentSize.x, Orig.x) - NewWidth / 2;
        }
        if (A.Contains(akBottom)) {
          if (A.Contains(akTop)) NewHeight = ParentSize.y - (Orig.y - Rules.y);
          else NewTop = ParentSize.y - (Orig.y - Rules.y);
        } else if (!A.Contains(akTop)) {
          NewTop = MulDiv(Rules.y, ParentSize.y, Orig.y) - NewHeight / 2;
        }
      } else if (AAlign == alNone) {
        continue;
      }
    }
    // Cuts the child's strip off the free area. At the far sides the edge moves first and the
    // child starts there: with Rect.bottom at 100 and a height of 30, both the new edge and NewTop
    // are 70.
    switch (AAlign) {
      case alTop: Rect.top += NewHeight; break;
      case alBottom: Rect.bottom -= NewHeight; NewTop = Rect.bottom; break;
      case alLeft: Rect.left += NewWidth; break;
      case alRight: Rect.right -= NewWidth; NewLeft = Rect.right; break;
      default: break;
    }
    // Tells AlignControl that the bounds change comes from the layout and is no new request. It
    // must be cleared on the exception path as well, or later changes of this child could be taken
    // for the layout's own.
    Control->FAnchorMove = true;
    try {
      Control->SetBounds(NewLeft, NewTop, NewWidth, NewHeight);
    } catch (...) {
      Control->FAnchorMove = false;
      throw;
    }
    Control->FAnchorMove = false;
    // A control that kept another size (constraints) gives the rest back.
    if (Control->FWidth != NewWidth || Control->FHeight != NewHeight) {
      // A top child that was given a height of 30 but settled at 20 moves Rect.top back by 10, so
      // the next child starts directly below it.
      switch (AAlign) {
        case alTop: Rect.top -= NewHeight - Control->FHeight; break;
        case alBottom: Rect.bottom += NewHeight - Control->FHeight; break;
        case alLeft: Rect.left -= NewWidth - Control->FWidth; break;
        case alRight: Rect.right += NewWidth - Control->FWidth; break;
        case alClient:
          Rect.right -= NewWidth - Control->FWidth;
          Rect.bottom -= NewHeight - Control->FHeight;
          break;
        default: break;
      }
    }
  }
}

void TWinControl::SetBorderWidth(int Value) {
  if (FBorderWidth == Value) return;
  FBorderWidth = Value;
  Perform(CM_BORDERCHANGED, 0, 0);
}

void TWinControl::CMBorderChanged(TMessage&) {
  Realign();
  Invalidate();
}

void TWinControl::ScaleBy(int M, int D) { ChangeScale(M, D); }

// Layout is held back until the children are mirrored; otherwise it would pull half-flipped
// children back to their old sides. The child list is copied because flipping runs code that may
// change it.
void TWinControl::FlipChildren(bool AllLevels) {
  if (ControlCount() == 0) return;
  DisableAlign();
  try {
    DoFlipChildren();
    if (AllLevels)
      for (TWinControl* Child : std::vector<TWinControl*>(FWinControls)) Child->FlipChildren(true);
  } catch (...) {
    EnableAlign();
    throw;
  }
  EnableAlign();
  if (AllLevels) Perform(CM_ALLCHILDRENFLIPPED, 0, 0);
}

void TWinControl::DoFlipChildren() {
  // Mirrors the children in the client area; left and right alignment swap.
  const int Width = ClientWidth();
  for (int I = 0; I < ControlCount(); ++I) {
    TControl* Control = Controls(I);
    // The field is written directly, so that swapping sides does not start a layout for each
    // child.
    if (Control->FAlign == alLeft) Control->FAlign = alRight;
    else if (Control->FAlign == alRight) Control->FAlign = alLeft;
    TAnchors A = Control->FAnchors;
    // Only a child tied to exactly one side needs a swap. Both sides or neither is symmetric
    // already.
    if (A.Contains(akLeft) != A.Contains(akRight)) {
      if (A.Contains(akLeft)) A.Exclude(akLeft).Include(akRight);
      else A.Exclude(akRight).Include(akLeft);
      Control->FAnchors = A;
    }
    // The old distance to the right edge becomes the new left: in a client width of 200, a child
    // at 10 that is 50 wide moves to 140.
    Control->SetLeft(Width - Control->FLeft - Control->FWidth);
  }
}

// The children are scaled before the control itself, with alignment held back. If the control's
// own resize laid them out in between, aligned and anchored children would be changed twice.
void TWinControl::ChangeScale(int M, int D) {
  DisableAlign();
  try {
    for (int I = 0; I < ControlCount(); ++I) Controls(I)->ChangeScale(M, D);
    TControl::ChangeScale(M, D);
  } catch (...) {
    EnableAlign();
    throw;
  }
  EnableAlign();
}

// AlignControl only sets a flag while the control is loading. The layout that was held back is
// made up for here, after the base class has finished and the window's real bounds are known.
void TWinControl::Loaded() {
  TControl::Loaded();
  if (FHandle) UpdateBounds();
  Realign();
}

void TWinControl::ReadState(TReader* Reader) {
  // Children are laid out and shown once the whole form is read.
  DisableAlign();
  // UpdateShowing treats a control with this state as not shown, so no window appears with half of
  // its children.
  FControlState.Include(csReadingState);
  try {
    TControl::ReadState(Reader);
  } catch (...) {
    FControlState.Exclude(csReadingState);
    EnableAlign();
    throw;
  }
  // The flag has to be cleared before UpdateControlState, which would otherwise still find the
  // control hidden. Alignment is enabled in between, so the children are in place before the
  // windows show.
  FControlState.Exclude(csReadingState);
  EnableAlign();
  UpdateControlState();
}

void TWinControl::SetParent(TWinControl* AParent) {
  if (FParent == AParent) return;
  // The window is made again under the new parent: RemoveControl destroys
  // a child window, and a top-level window (a form being docked) goes here.
  if (FHandle && !FParent && AParent) DestroyHandle();
  TControl::SetParent(AParent);
  // A form that leaves its parent shows again as a window of its own.
  if (!AParent && !IsDestroying()) UpdateControlState();
}

// --- Text ---------------------------------------------------------------------------------------------

TCaption TWinControl::GetText() const {
  if (FHandle) return WindowText(FHandle);
  return FText;
}

void TWinControl::CMTextChanged(TMessage& Message) { DefaultHandler(Message); }

// --- Focus ------------------------------------------------------------------------------------------------

void TWinControl::SetTabStop(bool Value) {
  if (FTabStop == Value) return;
  FTabStop = Value;
  // Keeps the style of the existing window in step; a window made later gets it from CreateParams.
  if (FHandle) {
    LONG_PTR Style = GetWindowLongPtr(FHandle, GWL_STYLE);
    SetWindowLongPtr(FHandle, GWL_STYLE, Value ? (Style | WS_TABSTOP) : (Style & ~static_cast<LONG_PTR>(WS_TABSTOP)));
  }
  Perform(CM_TABSTOPCHANGED, 0, 0);
}

// The tab order is not stored but is the index in the parent's FTabList. The orders of the
// siblings thus have no gaps and no duplicates, and moving one control shifts others. Without a
// parent it is -1.
int TWinControl::TabOrder() const {
  if (!FParent) return -1;
  const auto& List = FParent->FTabList;
  auto it = std::find(List.begin(), List.end(), this);
  return it == List.end() ? -1 : static_cast<int>(it - List.begin());
}

void TWinControl::SetTabOrder(int Value) {
  if (IsReading()) {
    // The form file gives the orders of all children; apply in turn.
    UpdateTabOrder(Value);
    return;
  }
  UpdateTabOrder(Value);
}

// Moves the control within the list; a negative or too large value means last. With A, B, C,
// setting C to 0 gives C, A, B. The limit is taken before the erase, so Value still fits the
// shortened list.
void TWinControl::UpdateTabOrder(int Value) {
  if (!FParent) return;
  auto& List = FParent->FTabList;
  auto it = std::find(List.begin(), List.end(), this);
  if (it == List.end()) return;
  const int Count = static_cast<int>(List.size());
  if (Value < 0 || Value >= Count) Value = Count - 1;
  List.erase(it);
  List.insert(List.begin() + Value, this);
}

// Every control from this one up to the form must be visible and enabled, since one hidden or
// disabled parent is enough to rule the focus out. Without a form the answer is false.
bool TWinControl::CanFocus() const {
  TCustomForm* Form = GetParentForm(const_cast<TWinControl*>(this));
  if (!Form) return false;
  for (const TWinControl* Control = this; Control != Form; Control = Control->FParent) {
    if (!Control || !(Control->FVisible && Control->Enabled())) return false;
  }
  return Form->Visible() && Form->Enabled();
}

bool TWinControl::Focused() const { return FHandle && ::GetFocus() == FHandle; }

// Goes through the form, which keeps track of its active control. A control outside a form focuses
// its window directly, and Handle() creates that window if needed.
void TWinControl::SetFocus() {
  if (TCustomForm* Form = GetParentForm(this)) {
    Form->FocusControl(this);
  } else if (FParentWindow) {
    ::SetFocus(Handle());
  } else {
    ::SetFocus(Handle());
  }
}

// Removing is true when the control leaves its parent or is destroyed, and false when it was
// merely hidden or disabled and stays in the tree.
void TWinControl::RemoveFocus(bool Removing) {
  if (TCustomForm* Form = GetParentForm(this)) Form->DefocusControl(this, Removing);
}

void TWinControl::SelectControl(TWinControl* Control) {
  if (!Control) return;
  Control->SetFocus();
}

// Lists the whole subtree, each control followed directly by its own descendants. A panel with two
// edits and then a button gives panel, first edit, second edit, button, which is the order in
// which Tab walks.
void TWinControl::GetTabOrderList(std::vector<TWinControl*>& List) const {
  for (TWinControl* Control : FTabList) {
    List.push_back(Control);
    Control->GetTabOrderList(List);
  }
}

// Walks round the flattened tab list from CurControl and wraps at the ends. Returns null when no
// other control qualifies; CurControl itself is not offered as the next one.
TWinControl* TWinControl::FindNextControl(TWinControl* CurControl, bool GoForward, bool CheckTabStop,
                                          bool CheckParent) const {
  std::vector<TWinControl*> List;
  GetTabOrderList(List);
  if (List.empty()) return nullptr;
  const int Count = static_cast<int>(List.size());
  int StartIndex = static_cast<int>(std::find(List.begin(), List.end(), CurControl) - List.begin());
  // When CurControl is null or not in the list, the start is chosen so that the first step wraps
  // onto the right end: forward from the last index to 0, backward from 0 to the last. SelectFirst
  // relies on this.
  if (StartIndex >= Count) StartIndex = GoForward ? Count - 1 : 0;
  int I = StartIndex;
  do {
    if (GoForward) {
      if (++I == Count) I = 0;
    } else {
      if (I == 0) I = Count;
      --I;
    }
    TWinControl* Candidate = List[I];
    if (Candidate != CurControl && Candidate->CanFocus() && (!CheckTabStop || Candidate->FTabStop) &&
        (!CheckParent || Candidate->FParent == this))
      return Candidate;
  } while (I != StartIndex);
  return nullptr;
}

// With CheckTabStop false the search is limited to direct children, so such a step stays within
// this container; with tab stops it goes through all levels.
void TWinControl::SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop) {
  if (TWinControl* Next = FindNextControl(CurControl, GoForward, CheckTabStop, !CheckTabStop)) Next->SetFocus();
}

// Tries the tab stops first and falls back to whatever can take the focus, so a container without
// tab stops still gets an active control.
void TWinControl::SelectFirst() {
  TCustomForm* Form = GetParentForm(this);
  if (!Form) return;
  TWinControl* Control = FindNextControl(nullptr, true, true, false);
  if (!Control) Control = FindNextControl(nullptr, true, false, false);
  if (Control) Form->SetActiveControl(Control);
}

void TWinControl::WMSetFocus(TMessage& Message) { DefaultHandler(Message); }

void TWinControl::WMKillFocus(TMessage& Message) { DefaultHandler(Message); }

void TWinControl::CMEnter(TMessage&) { DoEnter(); }

void TWinControl::CMExit(TMessage&) { DoExit(); }

void TWinControl::DoEnter() {
  if (OnEnter) OnEnter(this);
}

void TWinControl::DoExit() {
  if (OnExit) OnExit(this);
}

void TWinControl::CMFocusChanged(TMessage& Message) { Broadcast(Message); }

// --- Keyboard ---------------------------------------------------------------------------------------------

void TWinControl::KeyDown(WORD& Key, TShiftState Shift) {
  if (OnKeyDown) OnKeyDown(this, Key, Shift);
}

void TWinControl::KeyUp(WORD& Key, TShiftState Shift) {
  if (OnKeyUp) OnKeyUp(this, Key, Shift);
}

void TWinControl::KeyPress(char& Key) {
  if (OnKeyPress) OnKeyPress(this, Key);
}

// Returns true when the key is used up, and DefaultHandler is then skipped. The form sees it first
// if it has KeyPreview; the test against this keeps the form from calling itself. A handler uses
// the key up by setting it to 0, and a changed key is written back so that the window class gets
// the new one.
bool TWinControl::DoKeyDown(TWMKey& Message) {
  TCustomForm* Form = GetParentForm(this);
  if (Form && Form != this && Form->KeyPreview() && Form->DoKeyDown(Message)) return true;
  WORD Key = Message.CharCode();
  const TShiftState Shift = KeyDataToShiftState(Message.KeyData());
  if (!FControlStyle.Contains(csNoStdEvents)) {
    KeyDown(Key, Shift);
    Message.SetCharCode(Key);
    if (Key == 0) return true;
  }
  return false;
}

bool TWinControl::DoKeyUp(TWMKey& Message) {
  TCustomForm* Form = GetParentForm(this);
  if (Form && Form != this && Form->KeyPreview() && Form->DoKeyUp(Message)) return true;
  WORD Key = Message.CharCode();
  const TShiftState Shift = KeyDataToShiftState(Message.KeyData());
  if (!FControlStyle.Contains(csNoStdEvents)) {
    KeyUp(Key, Shift);
    Message.SetCharCode(Key);
    if (Key == 0) return true;
  }
  return false;
}

// Works like DoKeyDown, but for characters: a handler that sets the character to 0 swallows it.
bool TWinControl::DoKeyPress(TWMKey& Message) {
  TCustomForm* Form = GetParentForm(this);
  if (Form && Form != this && Form->KeyPreview() && Form->DoKeyPress(Message)) return true;
  if (!FControlStyle.Contains(csNoStdEvents)) {
    char Ch = static_cast<char>(Message.CharCode());
    KeyPress(Ch);
    // The cast through unsigned char stops sign extension where char is signed: 0xE9 must go back
    // as 0xE9 and not as 0xFFE9.
    Message.SetCharCode(static_cast<unsigned char>(Ch));
    if (Ch == 0) return true;
  }
  return false;
}

void TWinControl::WMKeyDown(TWMKey& Message) {
  if (!DoKeyDown(Message)) DefaultHandler(Message);
}

void TWinControl::WMKeyUp(TWMKey& Message) {
  if (!DoKeyUp(Message)) DefaultHandler(Message);
}

void TWinControl::WMChar(TWMKey& Message) {
  if (!DoKeyPress(Message)) DefaultHandler(Message);
}

// Runs before the window sees the key. Result is 1 on the early returns, meaning taken, and goes
// back to 0 at the end. The parents are asked first through CM_CHILDKEY, then the form for dialog
// keys.
void TWinControl::CNKeyDown(TWMKey& Message) {
  Message.Result = 1;
  if (!IsDesigning()) {
    if (Perform(CM_CHILDKEY, Message.CharCode(), reinterpret_cast<LPARAM>(this)) != 0) return;
    // A key that is not listed keeps the mask 0 and is not offered to the form as a dialog key.
    LRESULT Mask = 0;
    switch (Message.CharCode()) {
      case VK_TAB: Mask = DLGC_WANTTAB; break;
      case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN: Mask = DLGC_WANTARROWS; break;
      case VK_RETURN: case VK_EXECUTE: case VK_ESCAPE: case VK_CANCEL: Mask = DLGC_WANTALLKEYS; break;
    }
    // The control may claim the key in two ways, by answering CM_WANTSPECIALKEY or by its dialog
    // code. Tab in an edit that reports DLGC_WANTTAB therefore stays in the edit, while from a
    // button it reaches the form and moves the focus.
    if (Mask != 0 && Perform(CM_WANTSPECIALKEY, Message.CharCode(), Message.KeyData()) == 0 &&
        (Perform(WM_GETDLGCODE, 0, 0) & Mask) == 0) {
      if (TCustomForm* Form = GetParentForm(this)) {
        if (Form->Perform(CM_DIALOGKEY, Message.CharCode(), Message.KeyData()) != 0) return;
      }
    }
  }
  Message.Result = 0;
}

// A control that wants characters, such as an edit, keeps them. From others the form may take a
// plain letter as an accelerator.
void TWinControl::CNChar(TWMKey& Message) {
  Message.Result = 1;
  if (!IsDesigning()) {
    if ((Perform(WM_GETDLGCODE, 0, 0) & DLGC_WANTCHARS) == 0) {
      if (TCustomForm* Form = GetParentForm(this)) {
        if (Form->Perform(CM_DIALOGCHAR, Message.CharCode(), Message.KeyData()) != 0) return;
      }
    }
  }
  Message.Result = 0;
}

// Alt with a character: the form's accelerators (CM_DIALOGCHAR) get it;
// Alt+Space stays with the window.
void TWinControl::CNSysChar(TWMKey& Message) {
  // DLGC_WANTCHARS is not asked here, so an accelerator with Alt works from within an edit too.
  Message.Result = 1;
  if (!IsDesigning() && Message.CharCode() != VK_SPACE) {
    if (TCustomForm* Form = GetParentForm(this)) {
      if (Form->Perform(CM_DIALOGCHAR, Message.CharCode(), Message.KeyData()) != 0) return;
    }
  }
  Message.Result = 0;
}

void TWinControl::CMChildKey(TMessage& Message) {
  // Passed up to the parents; any of them may take the key (result 1).
  if (FParent) Message.Result = FParent->Perform(CM_CHILDKEY, Message.WParam, Message.LParam);
}

// Goes down the tree from the form, container by container, until a control takes the key.
void TWinControl::CMDialogKey(TMessage& Message) { Broadcast(Message); }

void TWinControl::CMDialogChar(TMessage& Message) { Broadcast(Message); }

// --- Mouse -------------------------------------------------------------------------------------------------

bool TWinControl::IsControlMouseMsg(TWMMouse& Message) {
  // Windowless children have no window to receive the mouse, so their parent hands it on. True
  // means that a child got the message, with its answer in Result.
  TControl* Control = nullptr;
  // During a capture the position does not matter: the capturing child gets the mouse even outside
  // its bounds. If this control captured the mouse for itself, no child is chosen and it handles
  // the message.
  if (FHandle && ::GetCapture() == FHandle) {
    TControl* Captured = GetCaptureControl();
    if (Captured && Captured != this && Captured->FParent == this) Control = Captured;
  } else {
    Control = ControlAtPos(Message.Pos(), false);
  }
  if (!Control) return false;
  // The position is made relative to the child: 50,60 over a child at 40,45 arrives as 10,15.
  // Under a capture the values can be negative.
  const POINT P{Message.XPos() - Control->FLeft, Message.YPos() - Control->FTop};
  Message.Result = Control->Perform(Message.Msg, Message.WParam, PointToLParam(P.x, P.y));
  return true;
}

// The general event comes first, and the event for one direction follows only if that did not
// handle the turn. A delta of 0 goes no further than the first.
bool TWinControl::DoMouseWheel(TShiftState Shift, int WheelDelta, POINT MousePos) {
  bool Handled = false;
  if (OnMouseWheel) OnMouseWheel(this, Shift, WheelDelta, MousePos, Handled);
  if (!Handled) {
    if (WheelDelta < 0) Handled = DoMouseWheelDown(Shift, MousePos);
    else if (WheelDelta > 0) Handled = DoMouseWheelUp(Shift, MousePos);
  }
  return Handled;
}

bool TWinControl::DoMouseWheelDown(TShiftState Shift, POINT MousePos) {
  bool Handled = false;
  if (OnMouseWheelDown) OnMouseWheelDown(this, Shift, MousePos, Handled);
  return Handled;
}

bool TWinControl::DoMouseWheelUp(TShiftState Shift, POINT MousePos) {
  bool Handled = false;
  if (OnMouseWheelUp) OnMouseWheelUp(this, Shift, MousePos, Handled);
  return Handled;
}

// Repacks the message as CM_MOUSEWHEEL: the low word of WParam changes from key flags to the shift
// state bits that CMMouseWheel reads back, and the high word with the wheel delta stays. If nobody
// up the parent chain handles it, the window class gets the original.
void TWinControl::WMMouseWheel(TWMMouseWheel& Message) {
  const TShiftState Shift = KeysToShiftState(Message.Keys());
  if (Perform(CM_MOUSEWHEEL, static_cast<WPARAM>(Shift.Bits()) | (Message.WParam & 0xFFFF0000u), Message.LParam) == 0)
    DefaultHandler(Message);
  else
    Message.Result = 1;
}

// A turn not handled here climbs to the parent, so the wheel over a small control can scroll the
// container around it.
void TWinControl::CMMouseWheel(TCMMouseWheel& Message) {
  const TShiftState Shift = TShiftState::FromBits(LOWORD(Message.WParam));
  if (DoMouseWheel(Shift, Message.WheelDelta(), Message.Pos())) {
    Message.Result = 1;
  } else if (FParent) {
    Message.Result = FParent->Perform(CM_MOUSEWHEEL, Message.WParam, Message.LParam);
  }
}

void TWinControl::WMSetCursor(TMessage& Message) {
  if (static_cast<HWND>(reinterpret_cast<HWND>(Message.WParam)) == FHandle && LOWORD(Message.LParam) == HTCLIENT) {
    // The screen's cursor goes before all others, then that of the child under the mouse, then
    // this control's own. If the one found is crDefault the window class decides. Borders and
    // child windows do not get this far, as the test above demands the client area of this window.
    TCursor Cursor = Screen ? Screen->Cursor() : crDefault;
    if (Cursor == crDefault) {
      POINT P{};
      ::GetCursorPos(&P);
      P = ScreenToClient(P);
      TControl* Control = ControlAtPos(P, false);
      Cursor = Control ? Control->FCursor : FCursor;
    }
    if (Cursor != crDefault && Screen) {
      ::SetCursor(Screen->Cursors(Cursor));
      Message.Result = 1;
      return;
    }
  }
  DefaultHandler(Message);
}

// Clears the mouse control only if it is this control or one of its windowless children. If the
// mouse has already entered another window, that one is recorded and must stay.
void TWinControl::WMMouseLeave(TMessage& Message) {
  TControl* Current = MouseControl();
  if (Current && (Current == this || (Current->FParent == this && !dynamic_cast<TWinControl*>(Current))))
    UpdateMouseControl(nullptr);
  DefaultHandler(Message);
}

// --- Reflected notifications ------------------------------------------------------------------------------

void TWinControl::ReflectToChild(TMessage& Message, HWND Child) {
  // Standard controls report to their parent window. The message is sent back to the sender with
  // CN_BASE added, so the class that wraps the control can handle its own notices. An unknown or
  // null handle, or this control itself, falls through to the default.
  if (TWinControl* Control = FindControl(Child)) {
    if (Control != this) {
      Message.Result = Control->Perform(CN_BASE + Message.Msg, Message.WParam, Message.LParam);
      return;
    }
  }
  DefaultHandler(Message);
}

void TWinControl::WMCommand(TMessage& Message) { ReflectToChild(Message, reinterpret_cast<HWND>(Message.LParam)); }

// Owner-draw requests go back to the control that is drawn.
void TWinControl::WMDrawItem(TMessage& Message) {
  const DRAWITEMSTRUCT* Item = Message.As<TWMDrawItem>().DrawItemStruct();
  ReflectToChild(Message, Item ? Item->hwndItem : nullptr);
}

// The measured item names no window, only its identifier among this
// window's children.
void TWinControl::WMMeasureItem(TMessage& Message) {
  const MEASUREITEMSTRUCT* Item = Message.As<TWMMeasureItem>().MeasureItemStruct();
  // The identifier is the one CreateWnd gave the child. An identifier of 0 stands for no child,
  // and the message then takes the default path.
  HWND Child = Item && FHandle && Item->CtlID != 0 ? ::GetDlgItem(FHandle, static_cast<int>(Item->CtlID)) : nullptr;
  ReflectToChild(Message, Child);
}

void TWinControl::WMNotify(TMessage& Message) {
  // Must keep the layout of the system's NMHDR, with which the data of WM_NOTIFY begins.
  struct NotifyHeader { HWND hwndFrom; UINT_PTR idFrom; UINT code; };
  const auto* Header = reinterpret_cast<const NotifyHeader*>(Message.LParam);
  ReflectToChild(Message, Header ? Header->hwndFrom : nullptr);
}

void TWinControl::WMCtlColor(TMessage& Message) { ReflectToChild(Message, reinterpret_cast<HWND>(Message.LParam)); }

// The last message a window gets. It covers windows that the system destroys without
// DestroyWindowHandle, for instance together with a foreign parent. The default handler goes first
// because it still needs FHandle.
void TWinControl::WMNCDestroy(TMessage& Message) {
  DefaultHandler(Message);
  ControlsByHandle().erase(FHandle);
  FHandle = nullptr;
  FShowing = false;
}

// --- Colour, font, 3D -----------------------------------------------------------------------------------

void TWinControl::CMColorChanged(TMessage& Message) {
  TControl::CMColorChanged(Message);
  NotifyControls(CM_PARENTCOLORCHANGED);
}

void TWinControl::CMFontChanged(TMessage& Message) {
  TControl::CMFontChanged(Message);
  if (FHandle) Perform(WM_SETFONT, reinterpret_cast<WPARAM>(Font()->Handle()), 0);
  NotifyControls(CM_PARENTFONTCHANGED);
}

void TWinControl::SetCtl3D(bool Value) {
  if (FCtl3D == Value) return;
  FCtl3D = Value;
  // A value set directly ends the link to the parent. Code that passes the parent's value down
  // therefore sets the flag to true again after calling this.
  FParentCtl3D = false;
  Perform(CM_CTL3DCHANGED, 0, 0);
}

void TWinControl::SetParentCtl3D(bool Value) {
  if (FParentCtl3D == Value) return;
  FParentCtl3D = Value;
  if (FParent && Value && FCtl3D != FParent->FCtl3D) {
    SetCtl3D(FParent->FCtl3D);
    FParentCtl3D = true;
  }
}

// Reaches children that still follow their parent. Each SetCtl3D sends the same message to the
// child, so the change runs on down the tree.
void TWinControl::CMCtl3DChanged(TMessage&) {
  for (TWinControl* Child : FWinControls) {
    if (Child->FParentCtl3D && Child->FCtl3D != FCtl3D) {
      Child->SetCtl3D(FCtl3D);
      Child->FParentCtl3D = true;
    }
  }
}

void TWinControl::WMSysColorChange(TMessage& Message) {
  // The system tells top-level windows only: each window passes it on to
  // its child windows, and every control hears CM_SYSCOLORCHANGE once.
  DefaultHandler(Message);
  for (TWinControl* Child : std::vector<TWinControl*>(FWinControls))
    if (Child->FHandle) ::SendMessage(Child->FHandle, WM_SYSCOLORCHANGE, Message.WParam, Message.LParam);
    else Child->Perform(CM_SYSCOLORCHANGE, 0, 0);
  Perform(CM_SYSCOLORCHANGE, 0, 0);
}

// Tells the windowless children only: WMSysColorChange has already reached the windowed ones, and
// they would otherwise hear it twice.
void TWinControl::CMSysColorChange(TMessage& Message) {
  for (TControl* Child : std::vector<TControl*>(FControls)) Child->Perform(CM_SYSCOLORCHANGE, 0, 0);
  Invalidate();
  DefaultHandler(Message);
}

void TWinControl::CMShowHintChanged(TMessage& Message) {
  DefaultHandler(Message);
  NotifyControls(CM_PARENTSHOWHINTCHANGED);
}

void TWinControl::CMBiDiModeChanged(TMessage& Message) {
  TControl::CMBiDiModeChanged(Message);
  NotifyControls(CM_PARENTBIDIMODECHANGED);
}

void TWinControl::SetParentBackground(bool Value) {
  if (ParentBackground() == Value) return;
  if (Value) FControlStyle.Include(csParentBackground);
  else FControlStyle.Exclude(csParentBackground);
  Invalidate();
}

void TWinControl::CMInvalidate(TMessage& Message) {
  // WParam 0: this window is to repaint; 1: a child's did (the parents are
  // told, so that a transparent parent could follow; they repaint nothing).
  if (!FHandle) return;
  if (FParent) FParent->Perform(CM_INVALIDATE, 1, 0);
  if (Message.WParam != 0) return;
  ::InvalidateRect(FHandle, nullptr, !FControlStyle.Contains(csOpaque));
  // Children that show this control's background repaint with it.
  for (TWinControl* Child : FWinControls)
    if (Child->ParentBackground()) Child->Invalidate();
}

// --- Painting ----------------------------------------------------------------------------------------

void TWinControl::Invalidate() { Perform(CM_INVALIDATE, 0, 0); }

void TWinControl::Update() {
  if (FHandle) ::UpdateWindow(FHandle);
}

void TWinControl::Repaint() {
  Invalidate();
  Update();
}

// Creates the window if there is none. The context comes from GetDC, so the caller has to give it
// back with ReleaseDC for the window returned in WindowHandle.
HDC TWinControl::GetDeviceContext(HWND& WindowHandle) {
  WindowHandle = Handle();
  return ::GetDC(WindowHandle);
}

// Lets the window class draw itself into the given context. It calls DefaultHandler directly,
// because sending WM_PAINT through the normal path would lead back to WMPaint and round again.
void TWinControl::PaintWindow(HDC DC) {
  TMessage Message{WM_PAINT, reinterpret_cast<WPARAM>(DC), 0, 0};
  DefaultHandler(Message);
}

// Paints the windowless children from bottom to top, so later ones cover earlier ones. With First
// the painting starts at that child; if it is not in the list, all are painted.
void TWinControl::PaintControls(HDC DC, TControl* First) {
  std::size_t I = 0;
  if (First) {
    auto it = std::find(FControls.begin(), FControls.end(), First);
    I = it == FControls.end() ? 0 : static_cast<std::size_t>(it - FControls.begin());
  }
  // A copy: painting code may change the list (a control hiding itself).
  const std::vector<TControl*> Children = FControls;
  // Children outside the clip box are passed over on their bounds alone.
  RECT Box{};
  // If the clip box cannot be had, no child is skipped on its bounds and RectVisible decides
  // alone.
  const bool Clipped = ::GetClipBox(DC, &Box) != ERROR;
  for (; I < Children.size(); ++I) {
    TControl* Control = Children[I];
    const RECT R = Control->BoundsRect();
    if (Clipped && (R.right <= Box.left || R.left >= Box.right || R.bottom <= Box.top || R.top >= Box.bottom))
      continue;
    if (!Control->IsVisibleForLayout()) continue;
    if (!::RectVisible(DC, &R)) continue;
    if (FControlState.Contains(csPaintCopy)) Control->FControlState.Include(csPaintCopy);
    const int Saved = ::SaveDC(DC);
    // Moves the origin so that the child paints in its own coordinates. With an origin of 0,0 and
    // a child at 30,40 it becomes -30,-40, and the child's 0,0 lands at 30,40. The old origin is
    // included because the context may already be shifted, as in PaintTo.
    POINT Origin{};
    ::GetWindowOrgEx(DC, &Origin);
    ::SetWindowOrgEx(DC, Origin.x - Control->FLeft, Origin.y - Control->FTop, nullptr);
    ::IntersectClipRect(DC, 0, 0, Control->FWidth, Control->FHeight);
    Control->Perform(WM_PAINT, reinterpret_cast<WPARAM>(DC), 0);
    ::RestoreDC(DC, Saved);
    Control->FControlState.Exclude(csPaintCopy);
  }
}

// While the mark is set, WMPaint uses PaintHandler even for a control without children, and this
// leads to the control's own PaintWindow. The destructor clears the mark when painting throws as
// well.
void TWinControl::CustomPaintHandler(TWMPaint& Message) {
  struct Marked {
    TControlState& State;
    explicit Marked(TControlState& S) : State(S) { State.Include(csCustomPaint); }
    ~Marked() { State.Exclude(csCustomPaint); }
  } Mark(FControlState);
  TWinControl::Dispatch(Message);
}

// A context in the message belongs to the caller. Without one BeginPaint supplies it, and EndPaint
// must then follow on each way out.
void TWinControl::PaintHandler(TWMPaint& Message) {
  HDC DC = Message.DC();
  PAINTSTRUCT PS{};
  if (!DC) DC = ::BeginPaint(FHandle, &PS);
  try {
    if (FControls.empty()) {
      PaintWindow(DC);
    } else {
      // Opaque windowless children cover their area: the window does not
      // paint under them.
      const int Saved = ::SaveDC(DC);
      // Each opaque child is cut out of the clip region. When the region is empty the children
      // cover everything that was to be painted, and the window's own painting is skipped.
      int Clip = SIMPLEREGION;
      for (TControl* Control : FControls) {
        if (Control->IsVisibleForLayout() && Control->FControlStyle.Contains(csOpaque)) {
          Clip = ::ExcludeClipRect(DC, Control->FLeft, Control->FTop, Control->FLeft + Control->FWidth,
                                   Control->FTop + Control->FHeight);
          if (Clip == NULLREGION) break;
        }
      }
      if (Clip != NULLREGION) PaintWindow(DC);
      ::RestoreDC(DC, Saved);
    }
    // Runs after RestoreDC has brought back the full clip region; with the areas still cut out,
    // the opaque children could not paint.
    PaintControls(DC, nullptr);
  } catch (...) {
    if (!Message.DC()) ::EndPaint(FHandle, &PS);
    throw;
  }
  if (!Message.DC()) ::EndPaint(FHandle, &PS);
}

// A context in the message means that the target is already chosen, by PaintTo or by the buffered
// branch below, so nothing is buffered then. This also ends the recursion of the buffered branch.
void TWinControl::WMPaint(TWMPaint& Message) {
  if (!FDoubleBuffered || Message.DC()) {
    if (!FControlState.Contains(csCustomPaint) && ControlCount() == 0) DefaultHandler(Message);
    else PaintHandler(Message);
    return;
  }
  // Double buffered: everything is painted into a bitmap first and copied
  // to the window in one go, so the window never shows half a picture.
  const RECT Client = GetClientRect();
  HDC ScreenDC = ::GetDC(nullptr);
  // Made to match the screen and not the memory context: a new memory context holds a monochrome
  // bitmap, and one made to match it would have no colours.
  HBITMAP MemBitmap = ::CreateCompatibleBitmap(ScreenDC, Client.right, Client.bottom);
  ::ReleaseDC(nullptr, ScreenDC);
  HDC MemDC = ::CreateCompatibleDC(nullptr);
  // The old bitmap is kept so that it can be selected back, because a bitmap still selected into a
  // context cannot be deleted.
  HGDIOBJ OldBitmap = ::SelectObject(MemDC, MemBitmap);
  PAINTSTRUCT PS{};
  HDC DC = ::BeginPaint(FHandle, &PS);
  try {
    // Passing the same context in both parameters is the sign for WMEraseBkgnd to fill although
    // the control is double buffered. The recursive WMPaint that follows finds a context in WParam
    // and paints straight into the bitmap.
    Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(MemDC), reinterpret_cast<LPARAM>(MemDC));
    Message.WParam = reinterpret_cast<WPARAM>(MemDC);
    WMPaint(Message);
    Message.WParam = 0;
    ::BitBlt(DC, 0, 0, Client.right, Client.bottom, MemDC, 0, 0, SRCCOPY);
  } catch (...) {
    // The message belongs to the caller, so the bitmap's context is taken out of it again before
    // that context is deleted.
    Message.WParam = 0;
    ::EndPaint(FHandle, &PS);
    ::SelectObject(MemDC, OldBitmap);
    ::DeleteDC(MemDC);
    ::DeleteObject(MemBitmap);
    throw;
  }
  ::EndPaint(FHandle, &PS);
  ::SelectObject(MemDC, OldBitmap);
  ::DeleteDC(MemDC);
  ::DeleteObject(MemBitmap);
}

void TWinControl::WMEraseBkgnd(TWMEraseBkgnd& Message) {
  HDC DC = Message.DC();
  if (ParentBackground() && FParent) {
    // The parent's background shows through: it erases into our DC moved
    // to our place in it.
    POINT Origin{};
    ::GetWindowOrgEx(DC, &Origin);
    ::SetWindowOrgEx(DC, Origin.x + FLeft, Origin.y + FTop, nullptr);
    FParent->Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(DC), reinterpret_cast<LPARAM>(DC));
    ::SetWindowOrgEx(DC, Origin.x, Origin.y, nullptr);
  } else if (!FDoubleBuffered || Message.WParam == static_cast<WPARAM>(Message.LParam)) {
    // A double buffered control skips the system's own erase request, which would flicker, and
    // fills only when WParam and LParam are equal, as WMPaint and PaintTo send them. Result is 1
    // in either case, so the system does not erase again.
    RECT R = GetClientRect();
    HBRUSH Brush = ::CreateSolidBrush(ColorToRGB(FColor));
    ::FillRect(DC, &R, Brush);
    ::DeleteObject(Brush);
  }
  Message.Result = 1;
}

// Draws the control with its windowed children into a foreign context, as for a picture of it.
// Without a window nothing is drawn. csPaintCopy marks this kind of painting, and PaintControls
// hands it on to the windowless children.
void TWinControl::PaintTo(HDC DC, int X, int Y) {
  if (!FHandle) return;
  FControlState.Include(csPaintCopy);
  const int Saved = ::SaveDC(DC);
  POINT Origin{};
  ::GetWindowOrgEx(DC, &Origin);
  ::SetWindowOrgEx(DC, Origin.x - X, Origin.y - Y, nullptr);
  ::IntersectClipRect(DC, 0, 0, FWidth, FHeight);
  Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(DC), reinterpret_cast<LPARAM>(DC));
  Perform(WM_PAINT, reinterpret_cast<WPARAM>(DC), 0);
  // Bottom to top, as the windows lie on the screen. The origin is already shifted to this
  // control, so each child passes just its own position within it.
  for (TWinControl* Child : FWinControls) {
    if (Child->FVisible) Child->PaintTo(DC, Child->FLeft, Child->FTop);
  }
  ::RestoreDC(DC, Saved);
  FControlState.Exclude(csPaintCopy);
}

void TWinControl::WMContextMenu(TMessage& Message) {
  const POINT Screen{GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)};
  // The system sends -1,-1 when the menu was asked for by keyboard. There is no point to look up a
  // child with, so the request stays with this control.
  const bool FromKeyboard = Screen.x == -1 && Screen.y == -1;
  if (!FromKeyboard && FHandle) {
    TControl* Child = ControlAtPos(ScreenToClient(Screen), false);
    if (Child && !dynamic_cast<TWinControl*>(Child)) {
      Message.Result = Child->Perform(WM_CONTEXTMENU, Message.WParam, Message.LParam);
      if (Message.Result != 0) return;
    }
  }
  TControl::Dispatch(Message);
}

// --- Docking ------------------------------------------------------------------------------------------

void TWinControl::DoAddDockClient(TControl* Client, const RECT& ARect) {
  // The rectangle is in this control's client coordinates, so the parent has to change before the
  // bounds are set.
  Client->SetParent(this);
  Client->SetBoundsRect(ARect);
}

void TWinControl::DoRemoveDockClient(TControl*) {}

void TWinControl::DoDock(TWinControl* NewDockSite, RECT& ARect) { TControl::DoDock(NewDockSite, ARect); }

void TWinControl::CMDockClient(TMessage& Message) {
  TDragDockObject* Source = Message.As<TCMDockClient>().DockSource();
  Message.Result = 0;
  if (!Source || !Source->Control()) return;
  // The dock rectangle is on the screen; the client lands at its place in
  // the client area.
  RECT R = Source->DockRect();
  const POINT Origin = ClientToScreen(POINT{0, 0});
  // With the client area starting at 450,300 on the screen, a dock rectangle at 500,320 becomes
  // 50,20. Alignment is held back during Dock, so the new client is laid out once, with its final
  // bounds.
  OffsetRect(&R, -Origin.x, -Origin.y);
  DisableAlign();
  try {
    Source->Control()->Dock(this, R);
  } catch (...) {
    EnableAlign();
    throw;
  }
  EnableAlign();
}

void TWinControl::CMUnDockClient(TMessage& Message) {
  // The client is leaving for WParam's site; it is moved by its Dock.
  Message.Result = 0;
}

// --- Message path ------------------------------------------------------------------------------------------

void TWinControl::WndProc(TMessage& Message) {
  // Gets messages before Dispatch. Returning from a case swallows the message: no handler and no
  // window class sees it. A break lets it go on.
  switch (Message.Msg) {
    case WM_SETFOCUS: {
      // The focus moving to a control closes an open pop-up menu.
      if (TPopupMenu* Open = ActivePopupMenu(); Open && !dynamic_cast<TMenuWindow*>(this)) Open->CloseMenu();
      TCustomForm* Form = GetParentForm(this);
      if (Form && !Form->SetFocusedControl(this)) return;
      break;
    }
    case WM_KILLFOCUS:
      // The form is moving the focus itself at this moment, and the loss is not to be treated as a
      // real one.
      if (FControlState.Contains(csFocusing)) return;
      break;
    case WM_KEYDOWN:
      // Escape ends a drag; other keys wait while one runs.
      if (DragControl()) {
        if (Message.WParam == VK_ESCAPE) CancelDrag();
        return;
      }
      break;
    case WM_CANCELMODE: {
      TControl* Captured = GetCaptureControl();
      // The child is told that its capture is being cancelled, as it has no window to hear it.
      // This control still handles the message afterwards.
      if (FHandle && ::GetCapture() == FHandle && Captured && Captured != this && Captured->FParent == this)
        Captured->Perform(WM_CANCELMODE, 0, 0);
      break;
    }
    default:
      // The wheel is left out because its position is in screen coordinates and it takes its own
      // way up the parents through CM_MOUSEWHEEL.
      if (Message.Msg >= WM_MOUSEFIRST && Message.Msg <= WM_MOUSELAST && Message.Msg != WM_MOUSEWHEEL) {
        if (IsControlMouseMsg(Message.As<TWMMouse>())) {
          // The child got the message but did not answer it, so the window still gets the system's
          // default treatment.
          if (Message.Result == 0 && FHandle)
            DefWindowProc(FHandle, Message.Msg, Message.WParam, Message.LParam);
          return;
        }
      }
      break;
  }
  TControl::WndProc(Message);
}

void TWinControl::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_PAINT: return WMPaint(Message.As<TWMPaint>());
    case WM_ERASEBKGND: return WMEraseBkgnd(Message.As<TWMEraseBkgnd>());
    case WM_SIZE: return WMSize(Message.As<TWMSize>());
    case WM_MOVE: return WMMove(Message.As<TWMMove>());
    case WM_WINDOWPOSCHANGED: return WMWindowPosChanged(Message);
    case WM_SETFOCUS: return WMSetFocus(Message);
    case WM_KILLFOCUS: return WMKillFocus(Message);
    case WM_KEYDOWN: case WM_SYSKEYDOWN: return WMKeyDown(Message.As<TWMKey>());
    case WM_KEYUP: case WM_SYSKEYUP: return WMKeyUp(Message.As<TWMKey>());
    case WM_CHAR: return WMChar(Message.As<TWMKey>());
    case WM_MOUSEWHEEL: return WMMouseWheel(Message.As<TWMMouseWheel>());
    case WM_CONTEXTMENU: return WMContextMenu(Message);
    case WM_SETCURSOR: return WMSetCursor(Message);
    case WM_COMMAND: return WMCommand(Message);
    case WM_DRAWITEM: return WMDrawItem(Message);
    case WM_MEASUREITEM: return WMMeasureItem(Message);
    case WM_HSCROLL: case WM_VSCROLL:
      // From a scroll bar control: it hears it as CN_HSCROLL/CN_VSCROLL.
      if (Message.LParam) return ReflectToChild(Message, reinterpret_cast<HWND>(Message.LParam));
      // LParam 0 means one of the window's own scroll bars and not a control, so there is nobody
      // to reflect to.
      return DefaultHandler(Message);
    case WM_NOTIFY: return WMNotify(Message);
    case WM_CTLCOLORMSGBOX: case WM_CTLCOLOREDIT: case WM_CTLCOLORLISTBOX: case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG: case WM_CTLCOLORSCROLLBAR: case WM_CTLCOLORSTATIC:
      return WMCtlColor(Message);
    case WM_MOUSELEAVE: return WMMouseLeave(Message);
    case WM_NCDESTROY: return WMNCDestroy(Message);
    case CN_KEYDOWN: case CN_SYSKEYDOWN: return CNKeyDown(Message.As<TWMKey>());
    case CN_CHAR: return CNChar(Message.As<TWMKey>());
    case CN_SYSCHAR: return CNSysChar(Message.As<TWMKey>());
    case CM_SHOWINGCHANGED: return CMShowingChanged(Message);
    case CM_VISIBLECHANGED: return CMVisibleChanged(Message);
    case CM_ENABLEDCHANGED: return CMEnabledChanged(Message);
    case CM_COLORCHANGED: return CMColorChanged(Message);
    case CM_FONTCHANGED: return CMFontChanged(Message);
    case CM_TEXTCHANGED: return CMTextChanged(Message);
    case CM_ENTER: return CMEnter(Message);
    case CM_EXIT: return CMExit(Message);
    case CM_CHILDKEY: return CMChildKey(Message);
    case CM_DIALOGKEY: return CMDialogKey(Message);
    case CM_DIALOGCHAR: return CMDialogChar(Message);
    case CM_FOCUSCHANGED: return CMFocusChanged(Message);
    case CM_RECREATEWND: return CMRecreateWnd(Message);
    case CM_INVALIDATE: return CMInvalidate(Message);
    case CM_CONTROLLISTCHANGE: return CMControlListChange(Message);
    case CM_CTL3DCHANGED: return CMCtl3DChanged(Message);
    case CM_BORDERCHANGED: return CMBorderChanged(Message);
    case CM_SYSCOLORCHANGE: return CMSysColorChange(Message);
    case CM_SHOWHINTCHANGED: return CMShowHintChanged(Message);
    case CM_BIDIMODECHANGED: return CMBiDiModeChanged(Message);
    case CM_DOCKCLIENT: return CMDockClient(Message);
    case CM_UNDOCKCLIENT: return CMUnDockClient(Message);
    case CM_MOUSEWHEEL: return CMMouseWheel(Message.As<TCMMouseWheel>());
    case WM_SYSCOLORCHANGE: return WMSysColorChange(Message);
    default: return TControl::Dispatch(Message);
  }
}

// The end of the path for a message. With a window it goes to the class's own procedure; without
// one TControl answers, which keeps text messages working before the window exists.
void TWinControl::DefaultHandler(TMessage& Message) {
  if (!FHandle) {
    TControl::DefaultHandler(Message);
    return;
  }
  switch (Message.Msg) {
    case WM_SETTEXT:
      // The window keeps the text; the control keeps a copy for the next
      // window it makes.
      FText = Message.LParam ? reinterpret_cast<const char*>(Message.LParam) : "";
      break;
    case WM_GETTEXT: case WM_GETTEXTLENGTH:
      break;
    default:
      // Result stays as it is, so a framework message that nobody handled gives its sender the
      // value it started with.
      if (Message.Msg >= CM_BASE && Message.Msg < CN_BASE + 0x400) return;  // never reach the window class
      break;
  }
  // Calls the procedure saved by CreateWnd directly. SendMessage would enter KxControlWndProc
  // again and never come to an end.
  WNDPROC Proc = FDefWndProc ? FDefWndProc : DefWindowProc;
  Message.Result = CallWindowProc(Proc, FHandle, Message.Msg, Message.WParam, Message.LParam);
}

// --- Published properties ----------------------------------------------------------------------

void TWinControl::DeclareProperties(TPropertyList& p) {
  p.Integer("BorderWidth", &TWinControl::BorderWidth, &TWinControl::SetBorderWidth, 0);
  p.Boolean("Ctl3D", &TWinControl::Ctl3D, &TWinControl::SetCtl3D, true).Stored(&TWinControl::IsCtl3DStored);
  p.Boolean("DockSite", &TWinControl::DockSite, &TWinControl::SetDockSite, false);
  p.Boolean("DoubleBuffered", &TWinControl::DoubleBuffered, &TWinControl::SetDoubleBuffered, false);
  p.Boolean("ParentBackground", &TWinControl::ParentBackground, &TWinControl::SetParentBackground, false);
  p.Boolean("ParentCtl3D", &TWinControl::ParentCtl3D, &TWinControl::SetParentCtl3D, true);
  // Both accessors work on the parent's FTabList; -1 is what TabOrder gives for a control without
  // a parent.
  p.Integer("TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder, -1);
  p.Boolean("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop, false);
  p.Event("OnDockDrop", &TWinControl::OnDockDrop);
  p.Event("OnDockOver", &TWinControl::OnDockOver);
  p.Event("OnEnter", &TWinControl::OnEnter);
  p.Event("OnExit", &TWinControl::OnExit);
  p.Event("OnKeyDown", &TWinControl::OnKeyDown);
  p.Event("OnKeyPress", &TWinControl::OnKeyPress);
  p.Event("OnKeyUp", &TWinControl::OnKeyUp);
  p.Event("OnMouseWheel", &TWinControl::OnMouseWheel);
  p.Event("OnMouseWheelDown", &TWinControl::OnMouseWheelDown);
  p.Event("OnGetSiteInfo", &TWinControl::OnGetSiteInfo);
  p.Event("OnMouseWheelUp", &TWinControl::OnMouseWheelUp);
  p.Event("OnUnDock", &TWinControl::OnUnDock);
}
