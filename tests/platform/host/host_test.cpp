// The host on Qt's offscreen platform: windows shown in real (offscreen)
// windows, pixels copied only where they changed, Qt input turned into our
// messages, the message loop and screenshots.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QWheelEvent>
#include <QtGui/QWindow>

#include <string>
#include <vector>

#include "host/Host.h"
#include "winapi/WindowHost.h"
#include "winapi/Windows.h"

namespace {

// Pure blue and pure red expose swapped channels: COLORREF keeps red in its low byte, while the
// QColor values in the screenshot test name red first.
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);

// Shared between probeProc and the tests. The two parameters belong to the last logged message,
// because painting and unlisted messages return before they are stored.
std::vector<std::string> g_log;
WPARAM g_lastWParam = 0;
LPARAM g_lastLParam = 0;

// Right and bottom are exclusive, so a fill from 10 to 30 colours pixels 10 to 29.
void fill(HDC dc, int l, int t, int r, int b, COLORREF c) {
  RECT rect{l, t, r, b};
  HBRUSH brush = CreateSolidBrush(c);
  FillRect(dc, &rect, brush);
  DeleteObject(brush);
}

// Logs the messages the tests look for and still hands them to DefWindowProc, which is what turns
// WM_CLOSE into a destroyed window. A new case that returns early would lose that default handling
// and the stored parameters.
LRESULT probeProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  switch (m) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // BeginPaint validates the update region, without which WM_PAINT would keep coming, and
      // clips drawing to it. Filling the whole client area therefore touches just the invalidated
      // part.
      HDC dc = BeginPaint(h, &ps);
      RECT c;
      GetClientRect(h, &c);
      fill(dc, 0, 0, c.right, c.bottom, kBlue);
      fill(dc, 10, 10, 30, 30, kRed);
      EndPaint(h, &ps);
      return 0;
    }
    case WM_LBUTTONDOWN: g_log.push_back("down"); break;
    case WM_LBUTTONUP: g_log.push_back("up"); break;
    case WM_MOUSEWHEEL: g_log.push_back("wheel"); break;
    case WM_KEYDOWN: g_log.push_back("keydown " + std::to_string(w)); break;
    case WM_CHAR: g_log.push_back("char " + std::to_string(w)); break;
    case WM_CLOSE: g_log.push_back("close"); break;
    // WM_SIZE packs the width in the low word and the height in the high word, so 200 by 100 is
    // logged as "size 200x100".
    case WM_SIZE: g_log.push_back("size " + std::to_string(LOWORD(l)) + "x" + std::to_string(HIWORD(l))); break;
    default: return DefWindowProc(h, m, w, l);
  }
  g_lastWParam = w;
  g_lastLParam = l;
  return DefWindowProc(h, m, w, l);
}

// Gives each test a fresh visible window of 120 by 80 at (40, 30), already painted, and an empty
// log. The tests' coordinates and pixel counts rest on these numbers.
class HostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(HostInitialize(0, nullptr));
    // The window class outlives a single test, and registering the same name again would fail, so
    // it is done once per process. HostInitialize, in contrast, runs before each test and has to
    // succeed when repeated.
    static bool registered = false;
    if (!registered) {
      WNDCLASS wc;
      wc.lpfnWndProc = probeProc;
      wc.style = CS_DBLCLKS;
      wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
      wc.lpszClassName = "KxHostTestWindow";
      ASSERT_NE(RegisterClass(&wc), 0);
      registered = true;
    }
    g_log.clear();
    hwnd_ = CreateWindowEx(0, "KxHostTestWindow", "Host test", WS_POPUP | WS_VISIBLE, 40, 30, 120,
                           80, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(hwnd_, nullptr);
    // Lets the real window appear and the first paint finish. The messages this causes are then
    // dropped from the log, so a test sees just what it triggers.
    HostProcessEvents();
    g_log.clear();
  }
  void TearDown() override {
    // A test may already have destroyed the window, as the closing test does.
    if (IsWindow(hwnd_)) DestroyWindow(hwnd_);
    HostProcessEvents();
  }
  // Searches by title among visible windows, so it returns nullptr once the window is hidden,
  // renamed or closed.
  QWindow* realWindow() {
    for (QWindow* w : QGuiApplication::topLevelWindows())
      if (w->isVisible() && w->title() == QLatin1String("Host test")) return w;
    return nullptr;
  }
  HWND hwnd_ = nullptr;
};

}  // namespace

TEST_F(HostTest, ShowsTheWindowHeadlessAndSavesAScreenshot) {
  EXPECT_EQ(QGuiApplication::platformName(), QLatin1String("offscreen"));
  QWindow* w = realWindow();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->geometry(), QRect(40, 30, 120, 80));
  EXPECT_NE(HostNativeWindowId(hwnd_), 0u);
  QTemporaryDir dir;
  const std::string path = QDir(dir.path()).filePath("shot.png").toStdString();
  ASSERT_TRUE(HostSaveScreenshot(hwnd_, path.c_str()));
  QImage shot(QString::fromStdString(path));
  ASSERT_FALSE(shot.isNull());
  EXPECT_EQ(shot.size(), QSize(120, 80));
  // (15, 15) lies in the red square that spans 10 to 30, and (60, 60) lies outside it on the blue
  // ground.
  EXPECT_EQ(shot.pixelColor(15, 15), QColor(255, 0, 0));
  EXPECT_EQ(shot.pixelColor(60, 60), QColor(0, 0, 255));
  // A handle that names no window must give false, not a file.
  EXPECT_FALSE(HostSaveScreenshot(reinterpret_cast<HWND>(0x77), path.c_str()));
}

TEST_F(HostTest, CopiesOnlyTheChangedAreaToTheScreen) {
  ASSERT_NE(realWindow(), nullptr);
  // The count is cumulative, so later checks compare against this value. The first show accounts
  // for at least 120 * 80 = 9600 pixels.
  const std::uint64_t before = HostFlushedPixelCount(hwnd_);
  EXPECT_GE(before, 120u * 80u) << "the first show copies the whole window";
  // 10 by 10 pixels, hence the 100 expected below. Copying the whole window again would add 9600.
  RECT small{50, 20, 60, 30};
  InvalidateRect(hwnd_, &small, FALSE);
  HostProcessEvents();
  EXPECT_EQ(HostLastFlushBounds(hwnd_), small);
  EXPECT_EQ(HostFlushedPixelCount(hwnd_) - before, 100u);
  HostProcessEvents();
  EXPECT_EQ(HostFlushedPixelCount(hwnd_) - before, 100u) << "nothing changed, nothing copied";
}

TEST_F(HostTest, QtMouseWheelAndKeysArriveAsMessages) {
  QWindow* w = realWindow();
  ASSERT_NE(w, nullptr);
  const QPointF local(20, 25);
  // The window origin (40, 30) plus the local point (20, 25). The mouse message must carry the
  // local point, so mixing up the two would show as 60 and 55.
  const QPointF global(60, 55);
  QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &press);
  QCoreApplication::sendEvent(w, &release);
  HostProcessEvents();
  ASSERT_EQ(g_log, (std::vector<std::string>{"down", "up"}));
  EXPECT_EQ(GET_X_LPARAM(g_lastLParam), 20);
  EXPECT_EQ(GET_Y_LPARAM(g_lastLParam), 25);

  g_log.clear();
  // -240 is two wheel notches of 120 towards the user. The sign has to survive the trip through
  // the high word of wParam.
  QWheelEvent wheel(local, global, QPoint(), QPoint(0, -240), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(w, &wheel);
  HostProcessEvents();
  ASSERT_EQ(g_log, (std::vector<std::string>{"wheel"}));
  EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(g_lastWParam), -240);

  g_log.clear();
  // Key messages go to the window with the focus, so it is set before any key is sent.
  SetFocus(hwnd_);
  QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
  QKeyEvent keyUp(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
  QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &key);
  QCoreApplication::sendEvent(w, &keyUp);
  QCoreApplication::sendEvent(w, &left);
  HostProcessEvents();
  // 65 is the virtual key of A and 97 the character 'a' made from it. The left arrow is key 37 and
  // yields no character. The release leaves no entry because probeProc doesn't log WM_KEYUP.
  EXPECT_EQ(g_log, (std::vector<std::string>{"keydown 65", "char 97", "keydown 37"}));
}

TEST_F(HostTest, ClosingAndResizingTheRealWindowReachOurWindow) {
  QWindow* w = realWindow();
  ASSERT_NE(w, nullptr);
  g_log.clear();
  w->resize(200, 100);
  HostProcessEvents();
  RECT r;
  GetWindowRect(hwnd_, &r);
  EXPECT_EQ(r.right - r.left, 200);
  EXPECT_EQ(r.bottom - r.top, 100);
  // One entry means the resize isn't echoed back as a second WM_SIZE.
  EXPECT_EQ(g_log, (std::vector<std::string>{"size 200x100"}));
  g_log.clear();
  w->close();
  HostProcessEvents();
  EXPECT_EQ(g_log, (std::vector<std::string>{"close"}));
  EXPECT_FALSE(IsWindow(hwnd_)) << "DefWindowProc destroyed it";
  HostProcessEvents();
  // The window is looked up afresh, since w may no longer be valid after the close.
  EXPECT_EQ(realWindow(), nullptr);
}

// No events are processed between SetCursor and the check, so the shape must reach the real window
// within the call itself.
TEST_F(HostTest, TheCursorShapeFollowsSetCursor) {
  QWindow* w = realWindow();
  ASSERT_NE(w, nullptr);
  SetCursor(LoadCursor(nullptr, IDC_HAND));
  EXPECT_EQ(w->cursor().shape(), Qt::PointingHandCursor);
  SetCursor(LoadCursor(nullptr, IDC_IBEAM));
  EXPECT_EQ(w->cursor().shape(), Qt::IBeamCursor);
}

namespace {
int g_ticks = 0;
// Stops the timer and quits on the third tick. The 5 given to PostQuitMessage travels through the
// loop and comes back as the result of HostRun.
void tick(HWND, UINT, UINT_PTR id, DWORD) {
  if (++g_ticks == 3) {
    KillTimer(nullptr, id);
    PostQuitMessage(5);
  }
}
}  // namespace

TEST_F(HostTest, HostRunDrivesRealTimersUntilQuit) {
  g_ticks = 0;
  const std::uint64_t start = GetTickCount64();
  // Without a window the system picks the timer id and returns it. The callback receives the same
  // id and needs it to kill the timer.
  ASSERT_NE(SetTimer(nullptr, 0, 15, tick), 0u);
  EXPECT_EQ(HostRun(), 5);
  EXPECT_EQ(g_ticks, 3);
  // Three ticks of 15 ms can't take less than 45 ms. There is no upper bound, because a loaded
  // machine may be slower.
  EXPECT_GE(GetTickCount64() - start, 45u);
}

TEST_F(HostTest, OwnedToolPopupsShowAsFramelessTipsAboveTheirOwner) {
  HWND tip = CreateWindowEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, "KxHostTestWindow", "Tip",
                            WS_POPUP | WS_BORDER, 60, 60, 50, 20, hwnd_, nullptr, nullptr, nullptr);
  ASSERT_NE(tip, nullptr);
  // SW_SHOWNA shows the window without activating it, which the GetActiveWindow check below relies
  // on.
  ShowWindow(tip, SW_SHOWNA);
  HostProcessEvents();
  QWindow* tipWindow = nullptr;
  for (QWindow* w : QGuiApplication::topLevelWindows())
    if (w->title() == QLatin1String("Tip")) tipWindow = w;
  ASSERT_NE(tipWindow, nullptr);
  EXPECT_TRUE(tipWindow->isVisible());
  // The mask removes hint bits such as frameless or stay-on-top, leaving the window type to
  // compare.
  EXPECT_EQ(tipWindow->flags() & Qt::WindowType_Mask, Qt::ToolTip);
  EXPECT_EQ(tipWindow->transientParent(), realWindow());
  EXPECT_EQ(GetActiveWindow(), hwnd_) << "showing a tip activates nothing";
  DestroyWindow(tip);
  HostProcessEvents();
}

TEST_F(HostTest, OurMovesTitlesAndVisibilityReachTheRealWindow) {
  // The pointer is kept for the whole test, because realWindow() can't find the window after the
  // rename below.
  QWindow* w = realWindow();
  ASSERT_NE(w, nullptr);
  SetWindowPos(hwnd_, nullptr, 70, 80, 150, 90, SWP_NOZORDER | SWP_NOACTIVATE);
  SetWindowText(hwnd_, "Host test");  // the title is how realWindow() finds it
  HostProcessEvents();
  EXPECT_EQ(w->geometry(), QRect(70, 80, 150, 90));
  SetWindowText(hwnd_, "Renamed");
  // Checked without processing events: a new title is passed on at once.
  EXPECT_EQ(w->title(), QLatin1String("Renamed"));
  ShowWindow(hwnd_, SW_HIDE);
  HostProcessEvents();
  EXPECT_FALSE(w->isVisible());
  ShowWindow(hwnd_, SW_SHOW);
  HostProcessEvents();
  EXPECT_TRUE(w->isVisible());
  WindowSurface s;
  ASSERT_TRUE(GetWindowSurface(hwnd_, &s));
  EXPECT_EQ(s.width, 150) << "the backing bitmap follows the size";
}

namespace {
// Answers WM_GETMINMAXINFO with fixed limits. The test expects the same numbers on the real
// window, with no frame size taken off.
LRESULT limitedProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_GETMINMAXINFO) {
    auto* info = reinterpret_cast<MINMAXINFO*>(l);
    info->ptMinTrackSize = {200, 100};
    info->ptMaxTrackSize = {400, 300};
    return 0;
  }
  return DefWindowProc(h, m, w, l);
}
}  // namespace

TEST_F(HostTest, ASizableWindowTellsTheWindowSystemItsSizeLimits) {
  WNDCLASS wc;
  wc.lpfnWndProc = limitedProc;
  wc.lpszClassName = "KxLimitedWindow";
  RegisterClass(&wc);
  // WS_OVERLAPPEDWINDOW includes the sizing border that makes the limits matter. The initial 300
  // by 200 lies between both limits, so neither one alters it.
  HWND sizable = CreateWindowEx(0, "KxLimitedWindow", "Sizable", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                10, 10, 300, 200, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(sizable, nullptr);
  HostProcessEvents();
  QWindow* real = nullptr;
  for (QWindow* w : QGuiApplication::topLevelWindows())
    if (w->title() == QLatin1String("Sizable")) real = w;
  ASSERT_NE(real, nullptr);
  EXPECT_EQ(real->minimumSize(), QSize(200, 100));
  EXPECT_EQ(real->maximumSize(), QSize(400, 300));
  DestroyWindow(sizable);
  HostProcessEvents();
}

namespace {
int g_busyPosts = 0;
std::uint64_t g_flushedWhileBusy = 0;
// Posts itself the next WM_USER before returning, so a message is waiting whenever the loop looks.
// A host that copies pixels just when the queue is empty would show nothing during the 40 rounds.
LRESULT busyProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_USER) {
    if (++g_busyPosts == 1) {
      // Draw once, then keep the queue busy for a while without ever
      // letting it run dry.
      HDC dc = GetDC(h);
      RECT r{0, 0, 10, 10};
      HBRUSH b = CreateSolidBrush(RGB(0, 255, 0));
      FillRect(dc, &r, b);
      DeleteObject(b);
      ReleaseDC(h, dc);
    }
    // Spins for about 2 ms without sleeping, so 40 rounds last roughly 80 ms and leave time for a
    // flush in between.
    const std::uint64_t start = GetTickCount64();
    while (GetTickCount64() - start < 2) {
    }
    if (g_busyPosts < 40) {
      PostMessage(h, WM_USER, 0, 0);
    } else {
      // Read before the quit message is posted, so a flush made while the loop ends can't count as
      // one made under load.
      g_flushedWhileBusy = HostFlushedPixelCount(h);
      PostQuitMessage(0);
    }
    return 0;
  }
  return DefWindowProc(h, m, w, l);
}
}  // namespace

TEST_F(HostTest, ABusyQueueStillReachesTheScreen) {
  WNDCLASS wc;
  wc.lpfnWndProc = busyProc;
  wc.lpszClassName = "KxBusyWindow";
  RegisterClass(&wc);
  HWND busy = CreateWindowEx(0, "KxBusyWindow", "Busy", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr,
                             nullptr, nullptr, nullptr);
  HostProcessEvents();
  // Taken after the first show has been copied, so the difference comes from the green square of
  // 10 * 10 = 100 pixels.
  const std::uint64_t before = HostFlushedPixelCount(busy);
  g_busyPosts = 0;
  PostMessage(busy, WM_USER, 0, 0);
  EXPECT_EQ(HostRun(), 0);
  EXPECT_EQ(g_busyPosts, 40);
  EXPECT_GE(g_flushedWhileBusy - before, 100u) << "the drawing was shown while the queue was busy";
  DestroyWindow(busy);
  HostProcessEvents();
}
