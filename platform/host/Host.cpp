// The host: the application object of the window system, one real window
// per top-level window of ours, the message loop and screenshots.
#include "host/Host.h"

#include <QtCore/QTimer>
#include <QtGui/QCursor>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QScreen>

#include <QtCore/QAbstractEventDispatcher>
#include <QtCore/QPointer>

#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "host/HostWindow.h"
#include "winapi/Clock.h"
#include "winapi/WindowHost.h"
#include "winapi/Windows.h"

namespace {

Qt::CursorShape shapeFor(HCURSOR cursor) {
  switch (CursorShapeId(cursor)) {
    case 32513: return Qt::IBeamCursor;
    case 32514: return Qt::WaitCursor;
    case 32515: return Qt::CrossCursor;
    case 32516: return Qt::UpArrowCursor;
    case 32640:
    case 32646: return Qt::SizeAllCursor;
    case 32642: return Qt::SizeFDiagCursor;
    case 32643: return Qt::SizeBDiagCursor;
    case 32644: return Qt::SizeHorCursor;
    case 32645: return Qt::SizeVerCursor;
    case 32648: return Qt::ForbiddenCursor;
    case 32649: return Qt::PointingHandCursor;
    case 32650: return Qt::BusyCursor;
    case 32651: return Qt::WhatsThisCursor;
    // Id 0 has two meanings: a null handle hides the pointer, while a handle without a known shape
    // id falls back to the arrow.
    case 0: return cursor ? Qt::ArrowCursor : Qt::BlankCursor;
    default: return Qt::ArrowCursor;
  }
}

// Holds one HostWindow per top-level handle and carries calls from our window manager to it.
// Damage is only noted in dirty_; pixels move when flushAll runs, so many small paints between two
// flushes cost one copy per window.
class QtWindowHost : public WindowHost {
 public:
  ~QtWindowHost() override {
    if (GetWindowHost() == this) SetWindowHost(nullptr);
    for (auto& [hwnd, window] : windows_) delete window.data();
  }

  void WindowCreated(HWND hwnd) override {
    // A second call for the same handle keeps the first window; replacing the entry would leak it.
    if (windows_.count(hwnd)) return;
    auto* window = new HostWindow(hwnd);
    // CursorChanged reaches only windows that exist at that moment, so a new one starts with the
    // remembered shape.
    window->setCursor(QCursor(cursor_));
    windows_[hwnd] = window;
  }

  void WindowDestroyed(HWND hwnd) override {
    auto it = windows_.find(hwnd);
    if (it == windows_.end()) return;
    if (HostWindow* w = it->second.data()) {
      w->hide();
      w->deleteLater();  // we may be inside one of its own events
    }
    // The entry goes at once although the object lives on until its deferred deletion, so find()
    // returns null for this handle from here on.
    windows_.erase(it);
    dirty_.erase(hwnd);
  }

  void WindowShown(HWND hwnd, bool visible) override {
    if (HostWindow* w = find(hwnd)) {
      // Styles, place and size are applied before the window becomes visible, so it does not
      // appear with stale ones.
      w->syncFromWindow();
      // An owned window stays above its owner (a dialog, a hint).
      HostWindow* owner = find(GetWindow(hwnd, GW_OWNER));
      w->setTransientParent(owner);
      w->setVisible(visible);
      // activate() ignores an invisible window, so an activation that came before the show is made
      // up for here.
      if (visible && GetActiveWindow() == hwnd) w->activate();
    }
  }

  void WindowGeometryChanged(HWND hwnd, const RECT&) override {
    if (HostWindow* w = find(hwnd)) w->syncFromWindow();
  }

  void WindowTextChanged(HWND hwnd, const char*) override {
    if (HostWindow* w = find(hwnd)) w->syncFromWindow();
  }

  void WindowStateChanged(HWND hwnd) override {
    HostWindow* w = find(hwnd);
    if (!w) return;
    if (IsIconic(hwnd)) w->showMinimized();
    else if (w->windowStates() & Qt::WindowMinimized) w->showNormal();
  }

  void SurfaceDamaged(HWND hwnd) override { dirty_.insert(hwnd); }

  void CursorChanged(HCURSOR cursor) override {
    cursor_ = shapeFor(cursor);
    for (auto& [hwnd, window] : windows_)
      if (window) window->setCursor(QCursor(cursor_));
  }

  void ActiveWindowChanged(HWND hwnd) override {
    if (HostWindow* w = find(hwnd)) w->activate();
  }

  void WaitForEvents(int timeoutMs) override {
    // Flushing comes before the wait; otherwise finished painting would stay off the screen until
    // the next event.
    flushAll();
    QTimer wake;
    wake.setSingleShot(true);
    // With a negative timeout the timer never starts and only an event or Wake() ends the wait;
    // with 0 it fires at once. The second pass below takes what is already queued, without
    // waiting.
    if (timeoutMs >= 0) wake.start(timeoutMs);
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
  }

  void Wake() override {
    // Asks for the dispatcher of the application's thread, not the caller's, so a call from
    // another thread still ends the wait in WaitForEvents.
    if (QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance(qApp->thread())) d->wakeUp();
  }

  void flushAll() {
    std::set<HWND> dirty;
    // The swap empties dirty_ first, so damage reported during the flush lands in a fresh set for
    // the next round and does not disturb this loop.
    dirty.swap(dirty_);
    for (HWND hwnd : dirty)
      if (HostWindow* w = find(hwnd)) w->flushDamage();
  }

  HostWindow* find(HWND hwnd) {
    auto it = windows_.find(hwnd);
    return it == windows_.end() ? nullptr : it->second.data();
  }

 private:
  // QPointer turns null when its window is deleted elsewhere, hence the null checks wherever an
  // entry is used.
  std::map<HWND, QPointer<HostWindow>> windows_;
  std::set<HWND> dirty_;
  Qt::CursorShape cursor_ = Qt::ArrowCursor;
};

// The arguments must outlive the application object.
int g_argc = 1;
std::vector<std::string> g_args;
std::vector<char*> g_argv;
// Made by HostInitialize and freed only by HostShutdown: freeing them during
// static destruction would run after Qt's own statics are gone.
QGuiApplication* g_app = nullptr;
QtWindowHost* g_host = nullptr;

// Called by EnumWindows for top-level windows made before the host existed. Damaging the whole
// surface makes the first flush copy all of it, and TRUE keeps the enumeration going.
BOOL adoptWindow(HWND hwnd, LPARAM) {
  g_host->WindowCreated(hwnd);
  if (IsWindowVisible(hwnd)) g_host->WindowShown(hwnd, true);
  DamageWholeSurface(hwnd);
  return TRUE;
}

}  // namespace

// Another program took the activation: our windows are all inactive.
void followApplicationActivation() {
  // Qt reports a null focus window when none of the application's windows has the focus. Using
  // qApp as context ends the connection together with the application object.
  QObject::connect(qApp, &QGuiApplication::focusWindowChanged, qApp, [](QWindow* focus) {
    if (!focus && GetActiveWindow()) SetActiveWindow(nullptr);
  });
}

bool HostInitialize(int argc, char** argv) {
  if (g_host) return true;
  // An application object made elsewhere is used as it is; g_app then stays null and HostShutdown
  // does not delete it.
  if (!QGuiApplication::instance()) {
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
      setenv("QT_QPA_PLATFORM", "offscreen", 0);
    g_args.clear();
    for (int i = 0; i < argc && argv; ++i) g_args.emplace_back(argv[i]);
    if (g_args.empty()) g_args.emplace_back("kxhost");
    g_argv.clear();
    // Pointers are taken only after the last string is in place, because a growing g_args would
    // move the strings. With argc 0 this gives g_argc = 1 and two entries in g_argv: the name and
    // the closing null.
    for (auto& a : g_args) g_argv.push_back(a.data());
    g_argv.push_back(nullptr);
    g_argc = static_cast<int>(g_args.size());
    g_app = new QGuiApplication(g_argc, g_argv.data());
  }
  if (!QGuiApplication::instance()) return false;
  // Headless runs keep the fixed 1920 x 1080 screen; a real display reports
  // its own.
  if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
      const QRect g = screen->geometry();
      SetScreenSize(g.width(), g.height());
    }
  }
  // g_host must be set before EnumWindows, since adoptWindow uses it without a check.
  g_host = new QtWindowHost;
  SetWindowHost(g_host);
  followApplicationActivation();
  EnumWindows(adoptWindow, 0);
  return true;
}

bool HostInitialized() { return g_host != nullptr; }

void HostShutdown() {
  if (!g_host) return;
  // The host is unregistered first, so no window call reaches it while it is being deleted, and
  // its windows go before the application object they depend on.
  SetWindowHost(nullptr);
  delete g_host;
  g_host = nullptr;
  QCoreApplication::processEvents();  // lets the deferred deletions run
  delete g_app;
  g_app = nullptr;
}

int HostRun() {
  // A queue that never runs dry still shows its pictures and hears the
  // window system about sixty times a second.
  constexpr std::uint64_t kBusyFrameMs = 16;
  std::uint64_t lastLook = GetTickCount64();
  MSG msg;
  BOOL result;
  while ((result = GetMessage(&msg, nullptr, 0, 0)) > 0) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
    const std::uint64_t now = GetTickCount64();
    // Counted from the last look: with messages at 5, 10 and 17 ms, only the third flushes, and
    // the next flush comes at 33 ms or later. g_host is tested each time because a dispatched
    // message may have shut the host down.
    if (g_host && now - lastLook >= kBusyFrameMs) {
      lastLook = now;
      g_host->flushAll();
      QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
  }
  if (g_host) g_host->flushAll();
  // GetMessage returns 0 for WM_QUIT, whose wParam is the exit code; a negative result is an error
  // and gives -1.
  return result == 0 ? static_cast<int>(msg.wParam) : -1;
}

void HostProcessEvents() {
  if (!g_host) return;
  // Input is turned into our messages first, then the queue runs, then the result is copied out;
  // the last pass lets Qt handle what the flush caused.
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  PumpMessages();
  g_host->flushAll();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

bool HostSaveScreenshot(HWND hwnd, const char* path) {
  if (!IsWindow(hwnd) || !path) return false;
  HWND top = GetAncestor(hwnd, GA_ROOT);
  WindowSurface s;
  if (!GetWindowSurface(top, &s)) return false;
  const QImage whole(static_cast<const uchar*>(s.bits), s.width, s.height, s.stride,
                     QImage::Format_RGB32);
  RECT topRect, mine;
  GetWindowRect(top, &topRect);
  GetWindowRect(hwnd, &mine);
  // A child is cut out of its top-level bitmap: with the top at (100, 50) and the child at (120,
  // 90) to (220, 120), the area starts at (20, 40) and is 100 x 30. The picture comes from the
  // backing bitmap, so the window need not be on the screen.
  const QRect area(mine.left - topRect.left, mine.top - topRect.top, mine.right - mine.left,
                   mine.bottom - mine.top);
  return whole.copy(area).save(QString::fromUtf8(path), "PNG");
}

RECT HostLastFlushBounds(HWND hwnd) {
  HostWindow* w = g_host ? g_host->find(hwnd) : nullptr;
  return w ? w->lastFlushBounds() : RECT{};
}

std::uint64_t HostFlushedPixelCount(HWND hwnd) {
  HostWindow* w = g_host ? g_host->find(hwnd) : nullptr;
  return w ? w->flushedPixels() : 0;
}

std::uintptr_t HostNativeWindowId(HWND hwnd) {
  HostWindow* w = g_host ? g_host->find(hwnd) : nullptr;
  // winId() creates the native window if Qt has not made it yet, so asking has a side effect.
  return w ? static_cast<std::uintptr_t>(w->winId()) : 0;
}
