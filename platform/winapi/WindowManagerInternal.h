// Private to kxwinapi: the objects behind window handles and the state the
// window manager shares between its units.  Includes Qt, so only the .cpp
// files of this folder include it.
#pragma once

#include <QtGui/QRegion>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "winapi/Windows.h"
#include "winapi/WindowHost.h"

namespace kxwm {

struct WindowClassInfo {
  ATOM atom = 0;
  std::string name;
  UINT style = 0;
  WNDPROC proc = nullptr;
  int clsExtra = 0;
  int wndExtra = 0;
  HINSTANCE instance = nullptr;
  HICON icon = nullptr;
  HICON iconSmall = nullptr;
  HCURSOR cursor = nullptr;
  HBRUSH background = nullptr;
  std::string menuName;
  std::vector<unsigned char> extra;
  int windows = 0;  // live windows of the class
};

// The backing bitmap of a top-level window, and what changed in it since the
// host last looked.
struct Surface {
  HBITMAP bitmap = nullptr;
  std::uint32_t* bits = nullptr;
  int width = 0;
  int height = 0;
  QRegion damage;
  ~Surface();
};

struct WindowObject {
  HWND handle = nullptr;
  WindowClassInfo* cls = nullptr;
  WNDPROC proc = nullptr;
  DWORD style = 0;
  DWORD exStyle = 0;
  WindowObject* parent = nullptr;  // the desktop for a top-level window
  HWND owner = nullptr;
  std::vector<WindowObject*> children;  // z-order, topmost first
  RECT rect{};    // window rectangle in the parent's client coordinates
  RECT client{};  // client rectangle in window coordinates
  std::string text;
  LONG_PTR userData = 0;
  LONG_PTR id = 0;
  HINSTANCE instance = nullptr;
  std::vector<unsigned char> extra;
  HFONT font = nullptr;

  HRGN windowRgnHandle = nullptr;  // owned
  QRegion windowRgn;               // window coordinates
  bool hasWindowRgn = false;

  QRegion update;  // client coordinates
  bool erasePending = false;
  bool framePending = false;
  bool internalPaint = false;

  std::unique_ptr<Surface> surface;  // top-level windows, made on demand
  RECT restoreRect{};                // bounds before maximise / minimise
  bool messageOnly = false;
  bool destroying = false;
  bool destroyed = false;

  int width() const { return rect.right - rect.left; }
  int height() const { return rect.bottom - rect.top; }
  bool visibleFlag() const { return (style & WS_VISIBLE) != 0; }
  bool needsPaint() const { return !update.isEmpty() || framePending || internalPaint; }
};

struct WindowManager {
  std::unordered_map<HWND, std::unique_ptr<WindowObject>> windows;
  std::vector<std::unique_ptr<WindowObject>> graveyard;  // destroyed, freed when calls unwind
  std::unique_ptr<WindowObject> desktop;
  std::unordered_map<std::string, std::unique_ptr<WindowClassInfo>> classes;  // upper-case name
  std::uintptr_t nextHandle = 0x10000;
  ATOM nextAtom = 0xC000;
  int callDepth = 0;
  // Some window may need WM_PAINT; cleared when a search finds none, so an
  // idle queue does not walk every window each time it is asked.
  bool paintMaybePending = false;
  HWND focus = nullptr;
  HWND active = nullptr;
  HWND capture = nullptr;
  HWND updateLocked = nullptr;  // LockWindowUpdate
  int screenWidth = 1920;
  int screenHeight = 1080;
};

WindowManager& wm();

std::string classKey(const char* name);
WindowClassInfo* findClass(LPCSTR name);  // by name or atom

// A live window for a handle (the desktop included), nullptr otherwise.
WindowObject* fromHandle(HWND hwnd);
WindowObject* desktopWindow();
bool isTopLevel(const WindowObject* w);
WindowObject* topLevelOf(WindowObject* w);
// The window and all its ancestors have WS_VISIBLE.
bool isShown(const WindowObject* w);
// Frees destroyed windows once no call of ours is on the stack.
void collectGarbage();

// Calls the window procedure (counting the depth of nested calls).
LRESULT callProc(WindowObject* w, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT sendTo(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Coordinates.  "Surface" coordinates are those of the top-level window's
// backing bitmap, whose (0, 0) is the top-level window's top-left corner.
POINT windowOriginInSurface(const WindowObject* w);
POINT clientOriginInSurface(const WindowObject* w);
POINT windowOriginOnScreen(const WindowObject* w);
POINT clientOriginOnScreen(const WindowObject* w);
QRect toQRect(const RECT& r);
RECT toRect(const QRect& r);
// The window's area as a region in window coordinates (its rectangle
// within its window region).
QRegion windowShape(const WindowObject* w);

// Regions and HRGN.
QRegion regionFromHandle(HRGN region);
HRGN handleFromRegion(const QRegion& region);  // a new HRGN; the caller deletes it
void copyRegionToHandle(const QRegion& region, HRGN target);
int regionKind(const QRegion& region);

// What a window may paint, in surface coordinates.
QRegion visibleRegion(const WindowObject* w, bool wholeWindow, bool clipChildren,
                      bool clipSiblings);
// The backing bitmap of the window's top-level window (made if missing).
Surface* surfaceFor(WindowObject* w);
void resizeSurface(WindowObject* top);
void addDamage(WindowObject* top, const QRegion& surfaceRegion);
// Moves the pixels of `source` (surface coordinates) by (dx, dy), writing
// only inside `allowed`; returns the destination written.
QRegion movePixels(Surface& s, const QRegion& source, const QRegion& allowed, int dx, int dy);

// Painting state.
void redraw(WindowObject* w, const QRegion* clientRegion, UINT flags);
void invalidateWindowArea(WindowObject* w);                      // frame, client and children
void invalidateParentArea(WindowObject* w, const QRegion& parentRegion);  // parent client coords
WindowObject* nextWindowToPaint(HWND filter);
inline void markPaintPending() { wm().paintMaybePending = true; }
void sendPendingNonClientPaint(WindowObject* w);
void sendPendingErase(WindowObject* w);
void forgetWindowDCs(WindowObject* w);
// The window, surface origin and visible region (surface coordinates) of a
// window DC; false for other DCs.
bool windowDCInfo(HDC dc, HWND* hwnd, POINT* origin, QRegion* visible);

// Non-client layout.
RECT frameWidths(const WindowObject* w);
NonClientLayout layoutOf(const WindowObject* w);
// The client rectangle the styles leave inside `window` (any coordinates).
RECT defaultClientRect(const WindowObject* w, const RECT& window);
void computeClientRect(WindowObject* w, const RECT& windowRect, bool sendCalcSize,
                       const RECT* oldWindow, const RECT* oldClient, WINDOWPOS* pos);
LRESULT defaultHitTest(WindowObject* w, POINT screen);
LRESULT scrollBarMouseHook(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, bool* handled);
bool scrollBarDispatchFilter(const MSG& msg);

// Input state used by several units.
void windowGoingAway(WindowObject* w);  // focus, capture, tracking, timers
void killWindowTimers(HWND hwnd);
void notifyCursorChanged();

// Sends WM_SYSCOLORCHANGE to every top-level window.
void broadcastSysColorChange();

// Host calls (no-ops without a host).
WindowHost* host();

}  // namespace kxwm
