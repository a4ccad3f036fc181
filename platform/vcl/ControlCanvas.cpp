/*
 * Lends a control's device context to its canvas on demand and keeps a process-wide list of the
 * canvases that hold one, so they can be released together or for one window. CreateHandle enlists
 * the canvas and FreeHandle takes it off again.
 */
#include "vcl/ControlCanvas.h"

#include "vcl/Control.h"
#include "winapi/Windows.h"

#include <algorithm>
#include <vector>

namespace {
// Never destroyed: forms freed while the library unloads still use it.
std::vector<TControlCanvas*>& CanvasesWithDC() {
  static auto* list = new std::vector<TControlCanvas*>;
  return *list;
}
}  // namespace

void FreeDeviceContexts() {
  // A copy, because FreeHandle erases the canvas from the shared list during the loop.
  const std::vector<TControlCanvas*> Canvases = CanvasesWithDC();
  for (TControlCanvas* Canvas : Canvases)
    if (Canvas->LockCount() == 0) Canvas->FreeHandle();
}

void FreeDeviceContext(HWND Window) {
  const std::vector<TControlCanvas*> Canvases = CanvasesWithDC();
  for (TControlCanvas* Canvas : Canvases)
    if (Canvas->WindowHandle() == Window) Canvas->FreeHandle();
}

TControlCanvas::~TControlCanvas() { FreeHandle(); }

void TControlCanvas::SetControl(TControl* AControl) {
  if (FControl == AControl) return;
  // The context came from the old control, so it must go back before FControl changes.
  FreeHandle();
  FControl = AControl;
}

void TControlCanvas::FreeHandle() {
  if (!FDeviceContext) return;
  HDC DC = FDeviceContext;
  FDeviceContext = nullptr;
  SetHandle(nullptr);
  ::ReleaseDC(FWindowHandle, DC);
  FWindowHandle = nullptr;
  std::erase(CanvasesWithDC(), this);
}

void TControlCanvas::CreateHandle() {
  if (!FControl) return;
  // A context still held is reused, which also keeps the canvas from being listed twice.
  if (!FDeviceContext) {
    FDeviceContext = FControl->GetDeviceContext(FWindowHandle);
    CanvasesWithDC().push_back(this);
  }
  SetHandle(FDeviceContext);
  UpdateTextFlags();
}

void TControlCanvas::UpdateTextFlags() {
  if (!FControl) return;
  constexpr int RtlReading = 0x2000;  // ETO_RTLREADING
  SetTextFlags(FControl->UseRightToLeftReading() ? (TextFlags() | RtlReading) : (TextFlags() & ~RtlReading));
}
