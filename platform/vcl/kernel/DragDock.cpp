// Dragging and docking controls with the mouse.
//
// One drag at a time: BeginDrag takes the mouse (capture) for the control;
// its mouse messages then drive the drag instead of the usual handlers.  A
// drag of kind dkDrag asks the control under the mouse (DragOver) and drops
// on it (DragDrop); a drag of kind dkDock asks the dock site under the
// mouse (GetSiteInfo, DockOver) and docks into it on release, or floats when
// released over no site.
#include <cstdlib>

#include "vcl/kernel/Control.h"
#include "vcl/kernel/DragDock.h"
#include "vcl/kernel/Screen.h"
#include "vcl/kernel/WinControl.h"
#include "winapi/Windows.h"

// State of the single drag. Source is set from BeginDrag to Finish, and a null Source means no
// drag. Target is stored as TObject and cast back by the source's DragKind, so each place that
// sets or reads it must follow the same kind.
struct TDragTracker {
  TControl* Source = nullptr;
  bool Active = false;      // past the threshold
  int Threshold = 0;
  POINT StartPos{};         // screen
  TObject* Target = nullptr;  // the control (dkDrag) or site (dkDock) under the mouse
  bool Accepted = false;
  TDragDockObject* DockObject = nullptr;  // while a dkDock drag is active

  static TDragTracker& Get() {
    static TDragTracker tracker;
    return tracker;
  }

  // Falls back to the unconverted screen point when the control cannot convert it, so the drag
  // events still go out and a drag can be ended.
  static POINT ClientPoint(TControl* Control, POINT Screen) {
    try {
      return Control->ScreenToClient(Screen);
    } catch (const Exception&) {
      return Screen;
    }
  }

  // The dock site under a screen point that takes the source.
  static TWinControl* FindDockSite(TControl* Source, POINT Pos) {
    // Starts at the window under the mouse and goes outwards through its parents; the innermost
    // site that agrees wins.
    for (TWinControl* Site = FindVCLWindow(Pos); Site; Site = Site->Parent()) {
      // A control cannot dock into itself or into a window it contains: it would become its own
      // ancestor.
      if (!Site->DockSite() || Site == Source || (dynamic_cast<TWinControl*>(Source) &&
                                                  static_cast<TWinControl*>(Source)->ContainsControl(Site)))
        continue;
      RECT Influence{};
      ::GetWindowRect(Site->Handle(), &Influence);
      // A site without an OnGetSiteInfo handler leaves this true and so takes the control.
      bool CanDock = true;
      Site->GetSiteInfo(Source, Influence, Pos, CanDock);
      if (CanDock) return Site;
    }
    return nullptr;
  }

  // The drag passed its threshold: the start events, and for docking the
  // dock object that travels with it.
  void Activate() {
    Active = true;
    if (Source->DragKind() != dkDock) {
      Source->DoStartDrag();
      return;
    }
    TDragDockObject* Supplied = nullptr;
    Source->DoStartDock(Supplied);
    // From here on the tracker owns the object, supplied or made here, and frees it when the drag
    // ends.
    DockObject = Supplied ? Supplied : new TDragDockObject(Source);
    POINT Origin{0, 0};
    try {
      Origin = Source->ClientToScreen(POINT{0, 0});
    } catch (const Exception&) {
    }
    // Pressed at (130, 215) with the client origin at (100, 200), the offset is (30, 15).
    // PlaceAtMouse subtracts it again, so the rectangle starts at (100, 200) and does not jump to
    // the mouse.
    DockObject->SetGrabOffset(POINT{StartPos.x - Origin.x, StartPos.y - Origin.y});
    DockObject->SetDragPos(StartPos);
    DockObject->PlaceAtMouse();
  }

  // Tells the current target that the mouse has gone and forgets it. It reads Source and
  // DockObject, so Finish must call it before clearing them. The target's answer is not used.
  void Leave(POINT Pos) {
    if (!Target) return;
    bool Ignored = false;
    if (Source->DragKind() == dkDock) {
      auto* Site = static_cast<TWinControl*>(Target);
      const POINT P = ClientPoint(Site, Pos);
      if (DockObject) Site->DockOver(DockObject, P.x, P.y, dsDragLeave, Ignored);
    } else {
      auto* Control = static_cast<TControl*>(Target);
      const POINT P = ClientPoint(Control, Pos);
      Control->DragOver(Source, P.x, P.y, dsDragLeave, Ignored);
    }
    Target = nullptr;
    Accepted = false;
  }

  void Move(POINT Pos) {
    const bool Docking = Source->DragKind() == dkDock && DockObject;
    if (Docking) {
      // Placed before any site is asked, so the DockOver handlers see the rectangle for the new
      // mouse position.
      DockObject->SetDragPos(Pos);
      DockObject->PlaceAtMouse();
    }
    TObject* NewTarget = nullptr;
    if (Docking) NewTarget = FindDockSite(Source, Pos);
    else NewTarget = FindDragTarget(Pos, false);
    // The old target hears dsDragLeave before the new one hears dsDragEnter. Leave sets Target to
    // null, so on the next line a new target differs from it and gets dsDragEnter, while an
    // unchanged one gets dsDragMove.
    if (NewTarget != Target) Leave(Pos);
    const TDragState State = NewTarget == Target ? dsDragMove : dsDragEnter;
    Target = NewTarget;
    Accepted = false;
    if (Target) {
      if (Docking) {
        auto* Site = static_cast<TWinControl*>(Target);
        const POINT P = ClientPoint(Site, Pos);
        // A dock site accepts unless its handler says no; for dkDrag the default is set in
        // TControl::DragOver, which refuses without a handler.
        Accepted = true;
        Site->DockOver(DockObject, P.x, P.y, State, Accepted);
      } else {
        auto* Control = static_cast<TControl*>(Target);
        const POINT P = ClientPoint(Control, Pos);
        Control->DragOver(Source, P.x, P.y, State, Accepted);
      }
    }
    if (Docking) DockObject->SetDragTarget(Accepted ? static_cast<TWinControl*>(Target) : nullptr);
    if (Screen) ::SetCursor(Screen->Cursors(Accepted ? Source->DragCursor() : crNoDrop));
  }

  // Ends the drag by a drop or a cancel. The state is copied to locals and the tracker cleared
  // before the drop and end events run, so their handlers find no drag in progress and may begin
  // another.
  void Finish(bool Drop, POINT Pos) {
    TControl* Dragged = Source;
    TObject* DropTarget = Drop && Accepted ? Target : nullptr;
    // Cancelled or refused, the target gets a leave instead of a drop.
    if (!DropTarget) Leave(Pos);
    TDragDockObject* Docked = DockObject;
    DockObject = nullptr;
    Source = nullptr;
    Target = nullptr;
    const bool WasActive = Active;
    Active = false;
    Accepted = false;
    // Comes after Source is cleared: should the loss of capture lead to CancelDrag, that returns
    // at once.
    if (GetCaptureControl() == Dragged) SetCaptureControl(nullptr);
    // The threshold was never passed, so no start event went out and no end event may follow.
    if (!WasActive) {
      if (Docked) Docked->Free();
      return;
    }
    if (Dragged->DragKind() == dkDock && Docked) {
      FinishDock(Dragged, Docked, static_cast<TWinControl*>(DropTarget), Drop, Pos);
    } else {
      auto* Control = static_cast<TControl*>(DropTarget);
      if (Control) {
        const POINT P = ClientPoint(Control, Pos);
        Control->DragDrop(Dragged, P.x, P.y);
      }
      const POINT P = ClientPoint(Dragged, Pos);
      // The end event comes after the drop and goes out for a failed drag too, then with a null
      // target.
      Dragged->DoEndDrag(Control, P.x, P.y);
    }
  }

  // Docks into the accepting site, or floats the control when it was
  // released over no site; then OnEndDock.  The dock object goes in any case.
  static void FinishDock(TControl* Dragged, TDragDockObject* Docked, TWinControl* Site, bool Drop, POINT Pos) {
    // Frees the dock object even when a docking call or an event handler throws.
    struct FreeAtEnd {
      TDragDockObject* Object;
      ~FreeAtEnd() { Object->Free(); }
    } Guard{Docked};
    // Site is also null when the site under the mouse refused, so releasing there floats the
    // control as well. A cancelled drag has Drop false and leaves the control where it was.
    if (Site) {
      const POINT P = ClientPoint(Site, Pos);
      Dragged->DockInto(Site, Docked, P);
    } else if (Drop && Docked->Floating()) {
      Dragged->ManualFloat(Docked->DockRect());
    }
    const POINT P = ClientPoint(Dragged, Pos);
    Dragged->DoEndDock(Site, P.x, P.y);
  }
};

// --- TDragDockObject ------------------------------------------------------------------------

TDragDockObject::TDragDockObject(TControl* AControl) : FControl(AControl) {
  if (!AControl) return;
  // The control's size moved to its place on the screen; if that place cannot be found, the
  // rectangle keeps the size and stays at (0, 0).
  RECT Bounds{0, 0, AControl->Width(), AControl->Height()};
  try {
    const POINT Origin = AControl->ClientToScreen(POINT{0, 0});
    OffsetRect(&Bounds, Origin.x, Origin.y);
  } catch (const Exception&) {
  }
  FDockRect = Bounds;
}

void TDragDockObject::PlaceAtMouse() {
  if (!FControl) return;
  // With the mouse at (500, 300), a grab offset of (30, 15) and a control of 200 by 100, the
  // rectangle is (470, 285, 670, 385).
  const int Left = FDragPos.x - FGrabOffset.x, Top = FDragPos.y - FGrabOffset.y;
  FDockRect = RECT{Left, Top, Left + FControl->Width(), Top + FControl->Height()};
}

// --- TCustomDockForm ------------------------------------------------------------------------

TCustomDockForm::TCustomDockForm(TComponent* AOwner) : TCustomForm(AOwner) {
  FDockSite = true;
  FBorderStyle = bsSizeToolWin;
}

void TCustomDockForm::DoAddDockClient(TControl* Client, const RECT& ARect) {
  TCustomForm::DoAddDockClient(Client, ARect);
  Client->SetAlign(alClient);
  SetCaption(Client->Caption());
}

void TCustomDockForm::Dispatch(TMessage& Message) {
  TCustomForm::Dispatch(Message);
  // LParam 0 marks a control leaving the list. The base class handles the message first, so the
  // client count tested below is taken after that.
  const bool Removed = Message.Msg == CM_CONTROLLISTCHANGE && Message.LParam == 0;
  if (!Removed || FReleasing || IsDestroying() || DockClientCount() > 0) return;
  FReleasing = true;
  // Never freed inside the message: the caller still works on the form.
  HandleNeeded();
  // Release frees at once when there is no window; the HandleNeeded call before it makes sure that
  // CM_RELEASE is posted instead. FReleasing keeps a second removal from posting again.
  Release();
}

// --- TControl -----------------------------------------------------------------------------

void TControl::BeginDrag(bool Immediate, int Threshold) {
  TDragTracker& Drag = TDragTracker::Get();
  if (Drag.Source) return;  // one drag at a time
  Drag.Source = this;
  // A negative threshold means the system's own drag distance.
  Drag.Threshold = Threshold >= 0 ? Threshold : ::GetSystemMetrics(SM_CXDRAG);
  ::GetCursorPos(&Drag.StartPos);
  // With the capture, mouse messages keep coming to this control when the pointer is over other
  // windows.
  SetCaptureControl(this);
  if (Immediate) {
    Drag.Activate();
    Drag.Move(Drag.StartPos);
  }
}

void TControl::EndDrag(bool Drop) {
  TDragTracker& Drag = TDragTracker::Get();
  if (Drag.Source != this) return;
  POINT Pos{};
  ::GetCursorPos(&Pos);
  Drag.Finish(Drop, Pos);
}

bool TControl::Dragging() const { return TDragTracker::Get().Source == this; }

// Returns true when the drag has used up the message, false when the control should handle it as
// usual.
bool TControl::DragMouseMessage(TMessage& Message) {
  TDragTracker& Drag = TDragTracker::Get();
  if (Drag.Source != this) return false;
  const TWMMouse& Mouse = Message.As<TWMMouse>();
  POINT Pos{};
  try {
    Pos = ClientToScreen(Mouse.Pos());
  } catch (const Exception&) {
    return false;
  }
  switch (Message.Msg) {
    case WM_MOUSEMOVE:
      if (!Drag.Active) {
        // Both distances must stay below the threshold to keep waiting: with 4, a move of (3, 3)
        // waits and (4, 0) starts the drag. With 0, the first move message starts it.
        if (std::abs(Pos.x - Drag.StartPos.x) < Drag.Threshold && std::abs(Pos.y - Drag.StartPos.y) < Drag.Threshold)
          return true;
        Drag.Activate();
      }
      Drag.Move(Pos);
      return true;
    case WM_LBUTTONUP:
      // An active drag swallows the release, so the pressed flag is cleared here.
      FControlState.Exclude(csLButtonDown);
      if (Drag.Active) {
        Drag.Finish(true, Pos);
        return true;
      }
      // Released before it moved far enough: an ordinary click.
      Drag.Finish(false, Pos);
      // Finish raised no events for this unstarted drag, only dropped the capture and the state.
      return false;
    case WM_RBUTTONDOWN:
      Drag.Finish(false, Pos);
      return true;
    default:
      // Once the drag is active, other mouse messages do not reach the usual handlers.
      return Drag.Active;
  }
}

void TControl::DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) {
  Accept = false;
  if (OnDragOver) {
    // A handler that leaves Accept alone accepts; a control without a handler refuses.
    Accept = true;
    OnDragOver(this, Source, X, Y, State, Accept);
  }
}

void TControl::DragDrop(TObject* Source, int X, int Y) {
  if (OnDragDrop) OnDragDrop(this, Source, X, Y);
}

void TControl::DoStartDrag() {
  TObject* DragObject = nullptr;
  if (OnStartDrag) OnStartDrag(this, DragObject);
}

void TControl::DoEndDrag(TObject* Target, int X, int Y) {
  if (OnEndDrag) OnEndDrag(this, Target, X, Y);
}

void TControl::DoStartDock(TDragDockObject*& DragObject) {
  if (OnStartDock) OnStartDock(this, DragObject);
}

void TControl::DoEndDock(TObject* Target, int X, int Y) {
  if (OnEndDock) OnEndDock(this, Target, X, Y);
}

// Already set between BeginDrag and the threshold, when nothing has visibly moved yet.
TControl* DragControl() { return TDragTracker::Get().Source; }

void CancelDrag() {
  TDragTracker& Drag = TDragTracker::Get();
  if (!Drag.Source) return;
  POINT Pos{};
  ::GetCursorPos(&Pos);
  Drag.Finish(false, Pos);
}

// Makes the tracker forget a dying control. No leave or end event is sent, since its handlers
// would work on a half-destroyed object.
void DragControlDestroyed(TControl* Control) {
  TDragTracker& Drag = TDragTracker::Get();
  if (Drag.Source == Control) {
    Drag.Source = nullptr;
    Drag.Target = nullptr;
    Drag.Active = false;
    if (Drag.DockObject) Drag.DockObject->Free();
    Drag.DockObject = nullptr;
  } else if (Drag.Target == Control) {
    // The drag itself goes on; the next Move looks for a new target.
    Drag.Target = nullptr;
    Drag.Accepted = false;
  }
}

// --- TWinControl as a dock site ------------------------------------------------------------

void TWinControl::GetSiteInfo(TControl* Client, RECT& InfluenceRect, POINT MousePos, bool& CanDock) {
  if (OnGetSiteInfo) OnGetSiteInfo(this, Client, InfluenceRect, MousePos, CanDock);
}

void TWinControl::DockOver(TDragDockObject* Source, int X, int Y, TDragState State, bool& Accept) {
  // Each call starts again from the control's own rectangle, so a DockRect that OnDockOver set for
  // an earlier mouse position does not linger.
  Source->PlaceAtMouse();
  DoDockOver(Source, X, Y, State, Accept);
}

void TWinControl::DoDockOver(TDragDockObject* Source, int X, int Y, TDragState State, bool& Accept) {
  if (OnDockOver) OnDockOver(this, Source, X, Y, State, Accept);
}

void TWinControl::DockDrop(TDragDockObject* Source, int X, int Y) {
  TControl* Client = Source->Control();
  // The docking itself happens in the CM_DOCKCLIENT handling. The dock object travels as a pointer
  // in WPARAM, the point as two 16-bit halves of LPARAM.
  Perform(CM_DOCKCLIENT, reinterpret_cast<WPARAM>(Source), MAKELPARAM(X, Y));
  // The event tells of a dock that took place, so it is skipped when the client did not end up in
  // this site.
  if (Client->HostDockSite() == this && OnDockDrop) OnDockDrop(this, Source, X, Y);
}

bool TWinControl::DoUnDock(TWinControl* NewTarget, TControl* Client) {
  // Without a handler the client may leave.
  bool Allow = true;
  if (OnUnDock) OnUnDock(this, Client, NewTarget, Allow);
  return Allow;
}
