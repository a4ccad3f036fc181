// Dragging and docking controls with the mouse.
//
// One drag at a time: BeginDrag takes the mouse (capture) for the control;
// its mouse messages then drive the drag instead of the usual handlers.  A
// drag of kind dkDrag asks the control under the mouse (DragOver) and drops
// on it (DragDrop); a drag of kind dkDock asks the dock site under the
// mouse (GetSiteInfo, DockOver) and docks into it (ManualDock) on release.
#include <cstdlib>

#include "vcl/kernel/Control.h"
#include "vcl/kernel/Screen.h"
#include "vcl/kernel/WinControl.h"
#include "winapi/Windows.h"

struct TDragTracker {
  TControl* Source = nullptr;
  bool Active = false;      // past the threshold
  int Threshold = 0;
  POINT StartPos{};         // screen
  TObject* Target = nullptr;  // the control (dkDrag) or site (dkDock) under the mouse
  bool Accepted = false;

  static TDragTracker& Get() {
    static TDragTracker tracker;
    return tracker;
  }

  static POINT ClientPoint(TControl* Control, POINT Screen) {
    try {
      return Control->ScreenToClient(Screen);
    } catch (const Exception&) {
      return Screen;
    }
  }

  // The dock site under a screen point that takes the source.
  static TWinControl* FindDockSite(TControl* Source, POINT Pos) {
    for (TWinControl* Site = FindVCLWindow(Pos); Site; Site = Site->Parent()) {
      if (!Site->DockSite() || Site == Source || (dynamic_cast<TWinControl*>(Source) &&
                                                  static_cast<TWinControl*>(Source)->ContainsControl(Site)))
        continue;
      RECT Influence{};
      ::GetWindowRect(Site->Handle(), &Influence);
      bool CanDock = true;
      Site->GetSiteInfo(Source, Influence, Pos, CanDock);
      if (CanDock) return Site;
    }
    return nullptr;
  }

  void Leave(POINT Pos) {
    if (!Target) return;
    bool Ignored = false;
    if (Source->DragKind() == dkDock) {
      auto* Site = static_cast<TWinControl*>(Target);
      const POINT P = ClientPoint(Site, Pos);
      Site->DockOver(Source, P.x, P.y, dsDragLeave, Ignored);
    } else {
      auto* Control = static_cast<TControl*>(Target);
      const POINT P = ClientPoint(Control, Pos);
      Control->DragOver(Source, P.x, P.y, dsDragLeave, Ignored);
    }
    Target = nullptr;
    Accepted = false;
  }

  void Move(POINT Pos) {
    TObject* NewTarget = nullptr;
    if (Source->DragKind() == dkDock) NewTarget = FindDockSite(Source, Pos);
    else NewTarget = FindDragTarget(Pos, false);
    if (NewTarget != Target) Leave(Pos);
    const TDragState State = NewTarget == Target ? dsDragMove : dsDragEnter;
    Target = NewTarget;
    Accepted = false;
    if (Target) {
      if (Source->DragKind() == dkDock) {
        auto* Site = static_cast<TWinControl*>(Target);
        const POINT P = ClientPoint(Site, Pos);
        Accepted = true;
        Site->DockOver(Source, P.x, P.y, State, Accepted);
      } else {
        auto* Control = static_cast<TControl*>(Target);
        const POINT P = ClientPoint(Control, Pos);
        Control->DragOver(Source, P.x, P.y, State, Accepted);
      }
    }
    if (Screen) ::SetCursor(Screen->Cursors(Accepted ? Source->DragCursor() : crNoDrop));
  }

  void Finish(bool Drop, POINT Pos) {
    TControl* Dragged = Source;
    TObject* DropTarget = Drop && Accepted ? Target : nullptr;
    if (!DropTarget) Leave(Pos);
    Source = nullptr;
    Target = nullptr;
    const bool WasActive = Active;
    Active = false;
    Accepted = false;
    if (GetCaptureControl() == Dragged) SetCaptureControl(nullptr);
    if (!WasActive) return;
    if (Dragged->DragKind() == dkDock) {
      auto* Site = static_cast<TWinControl*>(DropTarget);
      if (Site) {
        const POINT P = ClientPoint(Site, Pos);
        Site->DockDrop(Dragged, P.x, P.y);
      }
      const POINT P = ClientPoint(Dragged, Pos);
      Dragged->DoEndDock(Site, P.x, P.y);
    } else {
      auto* Control = static_cast<TControl*>(DropTarget);
      if (Control) {
        const POINT P = ClientPoint(Control, Pos);
        Control->DragDrop(Dragged, P.x, P.y);
      }
      const POINT P = ClientPoint(Dragged, Pos);
      Dragged->DoEndDrag(Control, P.x, P.y);
    }
  }
};

// --- TControl -----------------------------------------------------------------------------

void TControl::BeginDrag(bool Immediate, int Threshold) {
  TDragTracker& Drag = TDragTracker::Get();
  if (Drag.Source) return;  // one drag at a time
  Drag.Source = this;
  Drag.Threshold = Threshold >= 0 ? Threshold : ::GetSystemMetrics(SM_CXDRAG);
  ::GetCursorPos(&Drag.StartPos);
  SetCaptureControl(this);
  if (Immediate) {
    Drag.Active = true;
    if (FDragKind == dkDock) DoStartDock();
    else DoStartDrag();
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
        if (std::abs(Pos.x - Drag.StartPos.x) < Drag.Threshold && std::abs(Pos.y - Drag.StartPos.y) < Drag.Threshold)
          return true;
        Drag.Active = true;
        if (FDragKind == dkDock) DoStartDock();
        else DoStartDrag();
      }
      Drag.Move(Pos);
      return true;
    case WM_LBUTTONUP:
      FControlState.Exclude(csLButtonDown);
      if (Drag.Active) {
        Drag.Finish(true, Pos);
        return true;
      }
      // Released before it moved far enough: an ordinary click.
      Drag.Finish(false, Pos);
      return false;
    case WM_RBUTTONDOWN:
      Drag.Finish(false, Pos);
      return true;
    default:
      return Drag.Active;
  }
}

void TControl::DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) {
  Accept = false;
  if (OnDragOver) {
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

void TControl::DoStartDock() {
  TObject* DragObject = nullptr;
  if (OnStartDock) OnStartDock(this, DragObject);
}

void TControl::DoEndDock(TObject* Target, int X, int Y) {
  if (OnEndDock) OnEndDock(this, Target, X, Y);
}

TControl* DragControl() { return TDragTracker::Get().Source; }

void CancelDrag() {
  TDragTracker& Drag = TDragTracker::Get();
  if (!Drag.Source) return;
  POINT Pos{};
  ::GetCursorPos(&Pos);
  Drag.Finish(false, Pos);
}

void DragControlDestroyed(TControl* Control) {
  TDragTracker& Drag = TDragTracker::Get();
  if (Drag.Source == Control) {
    Drag.Source = nullptr;
    Drag.Target = nullptr;
    Drag.Active = false;
  } else if (Drag.Target == Control) {
    Drag.Target = nullptr;
    Drag.Accepted = false;
  }
}

// --- TWinControl as a dock site ------------------------------------------------------------

void TWinControl::GetSiteInfo(TControl* Client, RECT& InfluenceRect, POINT MousePos, bool& CanDock) {
  if (OnGetSiteInfo) OnGetSiteInfo(this, Client, InfluenceRect, MousePos, CanDock);
}

void TWinControl::DockOver(TControl* Source, int X, int Y, TDragState State, bool& Accept) {
  if (OnDockOver) OnDockOver(this, Source, X, Y, State, Accept);
}

void TWinControl::DockDrop(TControl* Source, int X, int Y) {
  Source->ManualDock(this);
  if (OnDockDrop) OnDockDrop(this, Source, X, Y);
}

bool TWinControl::DoUnDock(TWinControl* NewTarget, TControl* Client) {
  bool Allow = true;
  if (OnUnDock) OnUnDock(this, Client, NewTarget, Allow);
  return Allow;
}
