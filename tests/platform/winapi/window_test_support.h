// Test windows whose procedure records the messages it receives, and
// helpers to read pixels of backing bitmaps.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "winapi/Clock.h"
#include "winapi/InputSimulator.h"
#include "winapi/WindowHost.h"
#include "winapi/Windows.h"

namespace wintest {

const char* messageName(UINT message);

// Handles one message for one window; nullopt passes it to DefWindowProc.
using Handler = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;

// Registers test classes, creates named windows and records "name:WM_X"
// for the messages in `recorded`.  Destroys every window it made at the end
// and puts input, quit and clock back to rest.
class TestWindows {
 public:
  TestWindows();
  ~TestWindows();

  HWND create(const std::string& name, DWORD style, int x, int y, int width, int height,
              HWND parent = nullptr, DWORD exStyle = 0, const char* className = nullptr);
  // Handler for one window (replaces an earlier one).
  void handle(HWND hwnd, Handler handler);
  // Every WM_PAINT of the window fills its update area with `color` and
  // records the paint rectangle.
  void paintWith(HWND hwnd, COLORREF color);

  void record(std::initializer_list<UINT> messages);
  void recordAll(bool all) { recordAll_ = all; }
  std::vector<std::string>& log() { return log_; }
  void clearLog() { log_.clear(); }
  std::string name(HWND hwnd) const;
  const RECT& lastPaintRect(HWND hwnd) { return paintRects_[hwnd]; }
  int paintCount(HWND hwnd) { return paintCounts_[hwnd]; }

  static TestWindows* current;
  static const char* kClass;      // CS_DBLCLKS, white background, arrow cursor
  static const char* kPlainClass;  // no class styles, no background
  LRESULT dispatch(HWND, UINT, WPARAM, LPARAM);

 private:
  std::map<HWND, std::string> names_;
  std::string creating_;  // the name of the window being created
  std::map<HWND, Handler> handlers_;
  std::map<HWND, RECT> paintRects_;
  std::map<HWND, int> paintCounts_;
  std::vector<HWND> created_;
  std::set<UINT> recorded_;
  bool recordAll_ = false;
  std::vector<std::string> log_;
};

// The colour of a pixel of a top-level window's backing bitmap.
COLORREF surfacePixel(HWND topLevel, int x, int y);
// Fills the whole backing bitmap with one colour (a known background).
void fillSurface(HWND topLevel, COLORREF color);

std::vector<std::string> filtered(const std::vector<std::string>& log, const std::string& part);

}  // namespace wintest
