// Started by the X11 host test on a private X server: shows a blue window,
// turns it red where a click arrives, then reports what the X server shows
// at the click on standard output and exits.
//
//   ready <native window id>
//   clicked <client x> <client y> bitmap=<RRGGBB> screen=<RRGGBB>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPixmap>
#include <QtGui/QScreen>

#include <cstdio>

#include "host/Host.h"
#include "winapi/WindowHost.h"
#include "winapi/Windows.h"

namespace {

// The ids arrive in the wParam of WM_TIMER, where proc tells the three timers apart.
constexpr UINT_PTR kReadyTimer = 1;
constexpr UINT_PTR kCheckTimer = 2;
constexpr UINT_PTR kGiveUpTimer = 3;

// Set by the click, then read by WM_PAINT to choose the colour and by report() to choose the
// pixel.
bool g_clicked = false;
POINT g_click{};

void fill(HDC dc, const RECT& r, COLORREF c) {
  HBRUSH brush = CreateSolidBrush(c);
  FillRect(dc, &r, brush);
  DeleteObject(brush);
}

// Packs red into the top byte, the reverse of a COLORREF, so pure red prints as ff0000.
unsigned rgbAt(const QImage& image, int x, int y) {
  const QColor c = image.pixelColor(x, y);
  return (static_cast<unsigned>(c.red()) << 16) | (c.green() << 8) | c.blue();
}

// Reads the same point twice, from our backing bitmap and from the X server's screen. If they
// differ, the drawing worked but didn't reach the screen. With the window at (50, 50), a click at
// (30, 40) is read from screen point (80, 90).
void report(HWND h) {
  RECT r;
  GetWindowRect(h, &r);
  WindowSurface s;
  GetWindowSurface(h, &s);
  // This QImage wraps the surface bits without copying them, so it is good just as long as the
  // surface is.
  const QImage bitmap(static_cast<const uchar*>(s.bits), s.width, s.height, s.stride, QImage::Format_RGB32);
  const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
  std::printf("clicked %ld %ld bitmap=%06x screen=%06x\n", static_cast<long>(g_click.x),
              static_cast<long>(g_click.y), rgbAt(bitmap, g_click.x, g_click.y),
              rgbAt(screen, r.left + g_click.x, r.top + g_click.y));
  // Output to a pipe is buffered, and the waiting test would not see the line without a flush.
  std::fflush(stdout);
}

LRESULT proc(HWND h, UINT m, WPARAM w, LPARAM l) {
  switch (m) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(h, &ps);
      RECT c;
      GetClientRect(h, &c);
      fill(dc, c, g_clicked ? RGB(255, 0, 0) : RGB(0, 0, 255));
      EndPaint(h, &ps);
      return 0;
    }
    case WM_LBUTTONDOWN:
      g_clicked = true;
      g_click = {GET_X_LPARAM(l), GET_Y_LPARAM(l)};
      InvalidateRect(h, nullptr, FALSE);
      // The invalidated window is painted later by the loop, so the report waits 300 ms for the
      // red pixels to reach the server.
      SetTimer(h, kCheckTimer, 300, nullptr);
      return 0;
    case WM_TIMER:
      if (w == kReadyTimer) {
        // Timers repeat until killed, and "ready" must be printed once.
        KillTimer(h, kReadyTimer);
        std::printf("ready %lu\n", static_cast<unsigned long>(HostNativeWindowId(h)));
        std::fflush(stdout);
      } else if (w == kCheckTimer) {
        KillTimer(h, kCheckTimer);
        report(h);
        PostQuitMessage(0);
      } else if (w == kGiveUpTimer) {
        std::printf("no click arrived\n");
        std::fflush(stdout);
        PostQuitMessage(3);
      }
      return 0;
    default:
      return DefWindowProc(h, m, w, l);
  }
}

}  // namespace

// Exits with 0 after a report, 2 when the setup fails and 3 when no click comes within 20 seconds.
int main(int argc, char** argv) {
  if (!HostInitialize(argc, argv)) return 2;
  WNDCLASS wc;
  wc.lpfnWndProc = proc;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.lpszClassName = "KxHostProbe";
  RegisterClass(&wc);
  HWND h = CreateWindowEx(0, "KxHostProbe", "KxHostProbe", WS_POPUP | WS_VISIBLE, 50, 50, 200, 150,
                          nullptr, nullptr, nullptr, nullptr);
  if (!h) return 2;
  SetTimer(h, kReadyTimer, 500, nullptr);
  SetTimer(h, kGiveUpTimer, 20000, nullptr);
  const int code = HostRun();
  HostShutdown();
  return code;
}
