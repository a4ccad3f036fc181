/*
 * Lends control canvases a device context on demand and tracks the holders in one shared list, so
 * that contexts can be returned in bulk or per window. CreateHandle adds a canvas to the list and
 * FreeHandle removes it, which switching to another control or destroying the canvas also
 * triggers.
 */
#include "vcl/kernel/ControlCanvas.h"

#include "vcl/kernel/Control.h"
#include "winapi/Windows.h"

#include <algorithm>
#include <vector>

namespace {
std::vector<TControlCanvas*>& CanvasesWithDC() {
  static std::vector<TControlCanvas*> list;
  return list;
}
}  // namespace

void OpenDeviceContextList() { CanvasesWithDC(); }

void FreeDeviceContexts() {
  // FreeHandle erases from the shared list, so the loop walks a copy; canvases with a lock keep
  // their DC.
  const std::vector<TControlCanvas*> Canvases = CanvasesWithDC();
  for (TControlCanvas* Canvas : Canvases)
    if (Canvas->LockCount() == 0) Canvas->FreeHandle();
}

void FreeDeviceContext(HWND Window) {
  // Unlike in FreeDeviceContexts, a lock does not keep the DC here.
  const std::vector<TControlCanvas*> Canvases = CanvasesWithDC();
  for (TControlCanvas* Canvas : Canvases)
    if (Canvas->WindowHandle() == Window) Canvas->FreeHandle();
}

TControlCanvas::~TControlCanvas() { FreeHandle(); }

void TControlCanvas::SetControl(TControl* AControl) {
  if (FControl == AControl) return;
  FreeHandle();
  FControl = AControl;
}

void TControlCanvas::FreeHandle() {
  if (!FDeviceContext) return;
  HDC DC = FDeviceContext;
  FDeviceContext = nullptr;
  SetHandle(nullptr);
  ::ReleaseDC(FWindowHandle, DC);
  // The window is cleared only after ReleaseDC, which needs it together with the DC.
  FWindowHandle = nullptr;
  std::erase(CanvasesWithDC(), this);
}

void TControlCanvas::CreateHandle() {
  if (!FControl) return;
  if (!FDeviceContext) {
    FDeviceContext = FControl->GetDeviceContext(FWindowHandle);
    // Only a canvas that holds a DC is listed: FreeHandle (and so the
    // destructor) takes out only those, and a listed canvas without one
    // would stay behind after it is freed.
    if (!FDeviceContext) {
      FWindowHandle = nullptr;
      return;
    }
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
