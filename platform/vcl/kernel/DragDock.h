// The objects of a docking operation.
//
// TDragDockObject travels with every dock: a drag of kind dkDock makes one
// when it starts (OnStartDock may supply its own), ManualDock makes one for
// docking from code.  Its DockRect is where the control lands, in screen
// coordinates: it starts as the control's own size under the mouse, a dock
// site may change it while the control is over it (DockOver), and the site
// that takes the control places it there (CM_DOCKCLIENT).
//
// TCustomDockForm is the small form that holds a control floated out of a
// dock site (ManualDock(nullptr) or a dock drag released over no site): a
// control that is no form cannot stand alone, so it floats in one of these,
// which frees itself once its last client has left.
#pragma once

#include "vcl/kernel/Form.h"

class TDragDockObject : public TObject {
  KX_CLASS(TDragDockObject, TObject)
public:
  explicit TDragDockObject(TControl* AControl);

  TControl* Control() const { return FControl; }
  // Screen coordinates.
  RECT DockRect() const { return FDockRect; }
  void SetDockRect(const RECT& Value) { FDockRect = Value; }
  // The mouse, in screen coordinates, and where it holds the control: the
  // offset of the grab point from the control's top left corner.
  POINT DragPos() const { return FDragPos; }
  void SetDragPos(POINT Value) { FDragPos = Value; }
  POINT GrabOffset() const { return FGrabOffset; }
  void SetGrabOffset(POINT Value) { FGrabOffset = Value; }
  // The site under the mouse that accepts the control (nullptr: none).
  TWinControl* DragTarget() const { return FDragTarget; }
  void SetDragTarget(TWinControl* Value) { FDragTarget = Value; }
  TAlign DropAlign() const { return FDropAlign; }
  void SetDropAlign(TAlign Value) { FDropAlign = Value; }
  TControl* DropOnControl() const { return FDropOnControl; }
  void SetDropOnControl(TControl* Value) { FDropOnControl = Value; }
  // Released over no site, the control floats (at DockRect).
  bool Floating() const { return FFloating; }
  void SetFloating(bool Value) { FFloating = Value; }

  // DockRect: the control's size with the grab point at DragPos.
  void PlaceAtMouse();

protected:
  ~TDragDockObject() override = default;

private:
  TControl* FControl;
  RECT FDockRect{};
  POINT FDragPos{};
  POINT FGrabOffset{};
  TWinControl* FDragTarget = nullptr;
  TAlign FDropAlign = alNone;
  TControl* FDropOnControl = nullptr;
  bool FFloating = true;
};

class TCustomDockForm : public TCustomForm {
  KX_CLASS(TCustomDockForm, TCustomForm)
public:
  explicit TCustomDockForm(TComponent* AOwner);

protected:
  ~TCustomDockForm() override = default;
  // The client fills the form and gives it its caption.
  void DoAddDockClient(TControl* Client, const RECT& ARect) override;

public:
  // The last client gone (docked elsewhere or freed), the form has nothing
  // to show: it frees itself.
  void Dispatch(TMessage& Message) override;

private:
  bool FReleasing = false;
};
