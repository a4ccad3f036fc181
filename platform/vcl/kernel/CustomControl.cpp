/*
 * Lends a device context to a canvas for the length of one paint, for controls with a window and
 * for those drawn by their parent. Each control owns its canvas from constructor to destructor,
 * and the handle is taken off again whether Paint returns or throws. WM_PAINT leads to
 * CustomPaintHandler in the windowed class and straight to Paint in the other.
 */
#include "vcl/kernel/CustomControl.h"

#include "winapi/Windows.h"

// --- TCustomControl ---------------------------------------------------------------

TCustomControl::TCustomControl(TComponent* AOwner) : TWinControl(AOwner) {
  FCanvas = new TControlCanvas();
  FCanvas->SetControl(this);
}

TCustomControl::~TCustomControl() { FreeAndNil(FCanvas); }

void TCustomControl::Paint() {}

void TCustomControl::PaintWindow(HDC DC) {
  FCanvas->Lock();
  try {
    FCanvas->SetHandle(DC);
    FCanvas->UpdateTextFlags();
    Paint();
  } catch (...) {
    // The canvas must not keep a DC it does not own, nor stay locked, once an exception leaves.
    FCanvas->SetHandle(nullptr);
    FCanvas->Unlock();
    throw;
  }
  FCanvas->SetHandle(nullptr);
  FCanvas->Unlock();
}

void TCustomControl::WMPaint(TWMPaint& Message) {
  CustomPaintHandler(Message);
}

void TCustomControl::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_PAINT: return WMPaint(Message.As<TWMPaint>());
    default: return TWinControl::Dispatch(Message);
  }
}

// --- TGraphicControl ------------------------------------------------------------------

TGraphicControl::TGraphicControl(TComponent* AOwner) : TControl(AOwner) {
  FCanvas = new TControlCanvas();
  FCanvas->SetControl(this);
}

TGraphicControl::~TGraphicControl() {
  // Done while the parent link still stands: the parent must repaint the area this control
  // covered.
  if (Parent() && Parent()->HandleAllocated()) InvalidateControl(Visible(), false);
  FreeAndNil(FCanvas);
}

void TGraphicControl::Paint() {}

void TGraphicControl::WMPaint(TWMPaint& Message) {
  // With no window of its own, the control can paint only on a DC that came with the message.
  if (!Message.DC()) return;
  FCanvas->Lock();
  try {
    FCanvas->SetHandle(Message.DC());
    Paint();
  } catch (...) {
    FCanvas->SetHandle(nullptr);
    FCanvas->Unlock();
    throw;
  }
  FCanvas->SetHandle(nullptr);
  FCanvas->Unlock();
}

void TGraphicControl::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_PAINT: return WMPaint(Message.As<TWMPaint>());
    default: return TControl::Dispatch(Message);
  }
}
