// The shared state of the window manager: handles, the desktop window,
// coordinates and the bridge between QRegion and HRGN.
#include "winapi/WindowManagerInternal.h"

#include <algorithm>

namespace kxwm {

namespace {

WindowObject* makeDesktop(WindowManager& state) {
  auto desktop = std::make_unique<WindowObject>();
  desktop->handle = reinterpret_cast<HWND>(state.nextHandle);
  state.nextHandle += 4;
  desktop->style = WS_VISIBLE | WS_CLIPCHILDREN;
  desktop->rect = {0, 0, state.screenWidth, state.screenHeight};
  desktop->client = desktop->rect;
  desktop->text = "Desktop";
  state.desktop = std::move(desktop);
  GdiSetSysColorChangeHook([] { broadcastSysColorChange(); });
  return state.desktop.get();
}

WindowHost* g_host = nullptr;

}  // namespace

WindowManager& wm() {
  // Lives for the whole process: windows still open at exit must not free
  // their bitmaps into a GDI that static destruction already took down.
  static WindowManager* state = new WindowManager;
  if (!state->desktop) makeDesktop(*state);
  return *state;
}

WindowObject* desktopWindow() { return wm().desktop.get(); }

WindowObject* fromHandle(HWND hwnd) {
  if (!hwnd) return nullptr;
  WindowManager& state = wm();
  if (hwnd == state.desktop->handle) return state.desktop.get();
  auto it = state.windows.find(hwnd);
  if (it == state.windows.end() || it->second->destroyed) return nullptr;
  return it->second.get();
}

bool isTopLevel(const WindowObject* w) { return w && w->parent == desktopWindow(); }

WindowObject* topLevelOf(WindowObject* w) {
  while (w && w->parent && !isTopLevel(w)) w = w->parent;
  return isTopLevel(w) ? w : nullptr;
}

bool isShown(const WindowObject* w) {
  for (; w; w = w->parent) {
    if (!w->visibleFlag()) return false;
    if (w->messageOnly) return false;
  }
  return true;
}

void collectGarbage() {
  WindowManager& state = wm();
  if (state.callDepth == 0) state.graveyard.clear();
}

LRESULT callProc(WindowObject* w, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!w || w->destroyed || !w->proc) return 0;
  WindowManager& state = wm();
  ++state.callDepth;
  struct Unwind {
    WindowManager& s;
    ~Unwind() { --s.callDepth; }
  } unwind{state};
  return w->proc(w->handle, message, wParam, lParam);
}

LRESULT sendTo(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return callProc(fromHandle(hwnd), message, wParam, lParam);
}

POINT windowOriginInSurface(const WindowObject* w) {
  if (!w || !w->parent || isTopLevel(w)) return {0, 0};
  POINT p = clientOriginInSurface(w->parent);
  return {p.x + w->rect.left, p.y + w->rect.top};
}

POINT clientOriginInSurface(const WindowObject* w) {
  POINT p = windowOriginInSurface(w);
  return {p.x + w->client.left, p.y + w->client.top};
}

POINT windowOriginOnScreen(const WindowObject* w) {
  if (!w) return {0, 0};
  if (!w->parent) return {w->rect.left, w->rect.top};
  POINT p = clientOriginOnScreen(w->parent);
  return {p.x + w->rect.left, p.y + w->rect.top};
}

POINT clientOriginOnScreen(const WindowObject* w) {
  if (!w) return {0, 0};
  if (!w->parent) return {0, 0};
  POINT p = windowOriginOnScreen(w);
  return {p.x + w->client.left, p.y + w->client.top};
}

QRect toQRect(const RECT& r) {
  return QRect(r.left, r.top, std::max(0, r.right - r.left), std::max(0, r.bottom - r.top));
}

RECT toRect(const QRect& r) {
  if (r.isEmpty()) return {0, 0, 0, 0};
  return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

QRegion windowShape(const WindowObject* w) {
  QRegion shape(QRect(0, 0, std::max(0, w->width()), std::max(0, w->height())));
  if (w->hasWindowRgn) shape &= w->windowRgn;
  return shape;
}

QRegion regionFromHandle(HRGN region) {
  QRegion result;
  if (!region) return result;
  DWORD size = GetRegionData(region, 0, nullptr);
  if (size < sizeof(RGNDATAHEADER)) return result;
  std::vector<unsigned char> buffer(size);
  auto* data = reinterpret_cast<RGNDATA*>(buffer.data());
  if (GetRegionData(region, size, data) == 0) return result;
  const auto* rects = reinterpret_cast<const RECT*>(data->Buffer);
  std::vector<QRect> qrects;
  qrects.reserve(data->rdh.nCount);
  for (DWORD i = 0; i < data->rdh.nCount; ++i) qrects.push_back(toQRect(rects[i]));
  result.setRects(qrects.data(), static_cast<int>(qrects.size()));
  return result;
}

void copyRegionToHandle(const QRegion& region, HRGN target) {
  if (!target) return;
  SetRectRgn(target, 0, 0, 0, 0);
  if (region.isEmpty()) return;
  HRGN piece = CreateRectRgn(0, 0, 0, 0);
  for (const QRect& r : region) {
    SetRectRgn(piece, r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
    CombineRgn(target, target, piece, RGN_OR);
  }
  DeleteObject(piece);
}

HRGN handleFromRegion(const QRegion& region) {
  HRGN result = CreateRectRgn(0, 0, 0, 0);
  copyRegionToHandle(region, result);
  return result;
}

int regionKind(const QRegion& region) {
  if (region.isEmpty()) return NULLREGION;
  return region.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

WindowHost* host() { return g_host; }

}  // namespace kxwm

using namespace kxwm;

void SetWindowHost(WindowHost* newHost) { g_host = newHost; }
WindowHost* GetWindowHost() { return g_host; }
