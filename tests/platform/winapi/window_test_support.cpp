/*
 * Gives window tests a shared window procedure that names, logs and answers messages. A message
 * enters through testProc, which hands it to the one current TestWindows; dispatch there finds the
 * window's name, logs the message if asked, tries the window's handler and falls back to
 * DefWindowProc. Because the route runs through a static pointer, one TestWindows should live at a
 * time. The free functions at the end read and fill a window's 32-bit backing bitmap and pick
 * lines out of a log.
 */
#include "window_test_support.h"

#include <gtest/gtest.h>

namespace wintest {

TestWindows* TestWindows::current = nullptr;
const char* TestWindows::kClass = "KxTestWindow";
const char* TestWindows::kPlainClass = "KxPlainTestWindow";

namespace {

// Stays callable while no TestWindows exists, as when a test made a window by hand; such messages
// get default handling and are not logged.
LRESULT testProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (TestWindows::current) return TestWindows::current->dispatch(hwnd, message, wParam, lParam);
  return DefWindowProc(hwnd, message, wParam, lParam);
}

void registerClasses() {
  // The classes outlive any one TestWindows, and a class name registers only once, so this runs a
  // single time per process.
  static bool done = false;
  if (done) return;
  done = true;
  WNDCLASS wc;
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = testProc;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  // A class background may be a system colour index plus one instead of a brush handle; the one
  // keeps index 0 apart from "no background".
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::intptr_t>(COLOR_WINDOW + 1));
  wc.lpszClassName = TestWindows::kClass;
  RegisterClass(&wc);
  WNDCLASS plain;
  plain.lpfnWndProc = testProc;
  plain.lpszClassName = TestWindows::kPlainClass;
  RegisterClass(&plain);
}

}  // namespace

const char* messageName(UINT m) {
  static const std::map<UINT, const char*> names = {
      {WM_CREATE, "WM_CREATE"}, {WM_DESTROY, "WM_DESTROY"}, {WM_MOVE, "WM_MOVE"},
      {WM_SIZE, "WM_SIZE"}, {WM_ACTIVATE, "WM_ACTIVATE"}, {WM_SETFOCUS, "WM_SETFOCUS"},
      {WM_KILLFOCUS, "WM_KILLFOCUS"}, {WM_ENABLE, "WM_ENABLE"}, {WM_SETTEXT, "WM_SETTEXT"},
      {WM_GETTEXT, "WM_GETTEXT"}, {WM_PAINT, "WM_PAINT"}, {WM_CLOSE, "WM_CLOSE"},
      {WM_ERASEBKGND, "WM_ERASEBKGND"}, {WM_SHOWWINDOW, "WM_SHOWWINDOW"},
      {WM_SETCURSOR, "WM_SETCURSOR"}, {WM_MOUSEACTIVATE, "WM_MOUSEACTIVATE"},
      {WM_WINDOWPOSCHANGING, "WM_WINDOWPOSCHANGING"}, {WM_WINDOWPOSCHANGED, "WM_WINDOWPOSCHANGED"},
      {WM_STYLECHANGING, "WM_STYLECHANGING"}, {WM_STYLECHANGED, "WM_STYLECHANGED"},
      {WM_NCCREATE, "WM_NCCREATE"}, {WM_NCDESTROY, "WM_NCDESTROY"}, {WM_NCCALCSIZE, "WM_NCCALCSIZE"},
      {WM_NCHITTEST, "WM_NCHITTEST"}, {WM_NCPAINT, "WM_NCPAINT"}, {WM_NCACTIVATE, "WM_NCACTIVATE"},
      {WM_KEYDOWN, "WM_KEYDOWN"}, {WM_KEYUP, "WM_KEYUP"}, {WM_CHAR, "WM_CHAR"},
      {WM_SYSKEYDOWN, "WM_SYSKEYDOWN"}, {WM_SYSKEYUP, "WM_SYSKEYUP"}, {WM_SYSCHAR, "WM_SYSCHAR"},
      {WM_TIMER, "WM_TIMER"}, {WM_MOUSEMOVE, "WM_MOUSEMOVE"}, {WM_LBUTTONDOWN, "WM_LBUTTONDOWN"},
      {WM_LBUTTONUP, "WM_LBUTTONUP"}, {WM_LBUTTONDBLCLK, "WM_LBUTTONDBLCLK"},
      {WM_RBUTTONDOWN, "WM_RBUTTONDOWN"}, {WM_RBUTTONUP, "WM_RBUTTONUP"},
      {WM_MBUTTONDOWN, "WM_MBUTTONDOWN"}, {WM_MBUTTONUP, "WM_MBUTTONUP"},
      {WM_MOUSEWHEEL, "WM_MOUSEWHEEL"}, {WM_PARENTNOTIFY, "WM_PARENTNOTIFY"},
      {WM_CAPTURECHANGED, "WM_CAPTURECHANGED"}, {WM_MOUSELEAVE, "WM_MOUSELEAVE"},
      {WM_MOUSEHOVER, "WM_MOUSEHOVER"}, {WM_GETMINMAXINFO, "WM_GETMINMAXINFO"}, {WM_ACTIVATEAPP, "WM_ACTIVATEAPP"},
      {WM_NCMOUSEMOVE, "WM_NCMOUSEMOVE"}, {WM_NCLBUTTONDOWN, "WM_NCLBUTTONDOWN"},
      {WM_SYSCOLORCHANGE, "WM_SYSCOLORCHANGE"}, {WM_USER, "WM_USER"}, {WM_PRINTCLIENT, "WM_PRINTCLIENT"},
      {WM_CANCELMODE, "WM_CANCELMODE"}, {WM_CONTEXTMENU, "WM_CONTEXTMENU"}};
  auto it = names.find(m);
  // Unlisted messages share this name, so with recordAll two different ones, such as WM_USER + 1
  // and WM_USER + 2, look alike in the log.
  return it == names.end() ? "WM_?" : it->second;
}

TestWindows::TestWindows() {
  registerClasses();
  current = this;
  ResetInputState();
  ResetQuitRequest();
}

TestWindows::~TestWindows() {
  // Newest first, so children and owned windows usually go before the windows they hang on. The
  // IsWindow test skips those a test, or the end of a parent, has already destroyed.
  for (auto it = created_.rbegin(); it != created_.rend(); ++it)
    if (IsWindow(*it)) DestroyWindow(*it);
  // Runs while current is still set, so messages left in the queue reach this object's handlers
  // before it goes away.
  PumpMessages();
  current = nullptr;
  ResetInputState();
  ResetQuitRequest();
  ReleaseCapture();
  UseRealClock();
}

HWND TestWindows::create(const std::string& name, DWORD style, int x, int y, int width,
                         int height, HWND parent, DWORD exStyle, const char* className) {
  // CreateWindowEx sends messages before it returns the handle; dispatch takes the name from here
  // meanwhile. It is cleared afterwards so that windows made directly do not inherit it.
  creating_ = name;
  HWND hwnd = CreateWindowEx(exStyle, className ? className : kClass, name.c_str(), style, x, y,
                             width, height, parent, nullptr, nullptr, nullptr);
  creating_.clear();
  if (hwnd) {
    names_[hwnd] = name;
    created_.push_back(hwnd);
  }
  return hwnd;
}

void TestWindows::handle(HWND hwnd, Handler handler) { handlers_[hwnd] = std::move(handler); }

// Installs itself through handle(), so it replaces the window's earlier handler and a later
// handle() call ends the painting and counting. BeginPaint clips the fill to the update region,
// and together with EndPaint validates it; otherwise WM_PAINT would keep coming.
void TestWindows::paintWith(HWND hwnd, COLORREF color) {
  handle(hwnd, [this, color](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m != WM_PAINT) return std::nullopt;
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    HBRUSH brush = CreateSolidBrush(color);
    RECT client;
    GetClientRect(h, &client);
    FillRect(dc, &client, brush);
    DeleteObject(brush);
    paintRects_[h] = ps.rcPaint;
    ++paintCounts_[h];
    EndPaint(h, &ps);
    return 0;
  });
}

void TestWindows::record(std::initializer_list<UINT> messages) { recorded_.insert(messages); }

std::string TestWindows::name(HWND hwnd) const {
  auto it = names_.find(hwnd);
  return it == names_.end() ? "?" : it->second;
}

LRESULT TestWindows::dispatch(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Before CreateWindowEx returns the handle is not known yet: the name is
  // the one create() is making, or the window's own from WM_NCCREATE.
  if (!names_.count(hwnd) && !creating_.empty()) names_[hwnd] = creating_;
  if (message == WM_NCCREATE && !names_.count(hwnd)) {
    const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
    if (cs && cs->lpszName) names_[hwnd] = cs->lpszName;
  }
  // Logged before the handler runs, so messages a handler causes follow the one that caused them.
  if (recordAll_ || recorded_.count(message)) log_.push_back(name(hwnd) + ":" + messageName(message));
  auto it = handlers_.find(hwnd);
  if (it != handlers_.end()) {
    Handler handler = it->second;  // a copy: the handler may replace itself
    if (auto result = handler(hwnd, message, wParam, lParam)) return *result;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

COLORREF surfacePixel(HWND topLevel, int x, int y) {
  WindowSurface s;
  if (!GetWindowSurface(topLevel, &s) || x < 0 || y < 0 || x >= s.width || y >= s.height)
    return CLR_INVALID;
  // Rows are stride bytes apart and pixels 4 bytes, stored blue, green, red: with a stride of 400,
  // pixel (3, 2) starts at byte 2 * 400 + 3 * 4 = 812.
  const auto* row = static_cast<const std::uint8_t*>(s.bits) + static_cast<std::size_t>(y) * s.stride;
  const std::uint8_t* p = row + x * 4;
  return RGB(p[2], p[1], p[0]);
}

void fillSurface(HWND topLevel, COLORREF color) {
  WindowSurface s;
  if (!GetWindowSurface(topLevel, &s)) return;
  for (int y = 0; y < s.height; ++y) {
    auto* row = static_cast<std::uint8_t*>(s.bits) + static_cast<std::size_t>(y) * s.stride;
    for (int x = 0; x < s.width; ++x) {
      row[x * 4 + 0] = GetBValue(color);
      row[x * 4 + 1] = GetGValue(color);
      row[x * 4 + 2] = GetRValue(color);
      row[x * 4 + 3] = 0;
    }
  }
}

// Keeps the log's order and matches any substring: "WM_ACTIVATE" also finds "WM_ACTIVATEAPP", and
// a window name needs its colon to be told from a longer one.
std::vector<std::string> filtered(const std::vector<std::string>& log, const std::string& part) {
  std::vector<std::string> out;
  for (const auto& e : log)
    if (e.find(part) != std::string::npos) out.push_back(e);
  return out;
}

}  // namespace wintest
