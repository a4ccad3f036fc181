// Shared fixture for the GDI tests: every test must leave the live-object
// counters where it found them, and a small canvas helper gives a memory DC
// with a 32-bit DIB section and direct access to its pixels.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "winapi/gdi/Gdi.h"

class GdiTest : public ::testing::Test {
 protected:
  static constexpr std::array<DWORD, 8> kKinds = {OBJ_PEN, OBJ_EXTPEN, OBJ_BRUSH, OBJ_FONT,
                                                  OBJ_BITMAP, OBJ_REGION, OBJ_DC, OBJ_MEMDC};
  void SetUp() override {
    for (std::size_t i = 0; i < kKinds.size(); ++i) before_[i] = GdiLiveObjects(kKinds[i]);
  }
  void TearDown() override {
    for (std::size_t i = 0; i < kKinds.size(); ++i) {
      EXPECT_EQ(GdiLiveObjects(kKinds[i]), before_[i]) << "objects of kind " << kKinds[i] << " leaked";
    }
  }

 private:
  std::array<int, kKinds.size()> before_{};
};

// A memory DC drawing into a w x h 32-bit DIB section, filled white.
class Canvas {
 public:
  Canvas(int w, int h, bool topDown = true) : width(w), height(h) {
    BITMAPINFO info{};
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = topDown ? -h : h;
    info.bmiHeader.biBitCount = 32;
    dc = CreateCompatibleDC(nullptr);
    bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits), nullptr, 0);
    old = SelectObject(dc, bitmap);
    this->topDown = topDown;
    clear(RGB(255, 255, 255));
  }
  ~Canvas() {
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  void clear(COLORREF c) {
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) set(x, y, c);
    }
  }
  // Row y of the image (0 = top) as Windows lays it out.
  std::uint32_t* row(int y) const {
    const int memoryRow = topDown ? y : height - 1 - y;
    return reinterpret_cast<std::uint32_t*>(bits + std::size_t(memoryRow) * width * 4);
  }
  COLORREF at(int x, int y) const {
    const std::uint32_t p = row(y)[x];
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
  }
  std::uint32_t raw(int x, int y) const { return row(y)[x]; }
  void set(int x, int y, COLORREF c) {
    row(y)[x] = 0xFF000000u | (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
  }
  // The picture as text: '#' where the pixel is `ink`, '.' elsewhere; rows
  // separated by '\n'.
  std::string picture(COLORREF ink) const { return picture(ink, 0, 0, width, height); }
  std::string picture(COLORREF ink, int x0, int y0, int x1, int y1) const {
    std::string s;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) s.push_back(at(x, y) == ink ? '#' : '.');
      s.push_back('\n');
    }
    return s;
  }
  int count(COLORREF ink) const {
    int n = 0;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) n += at(x, y) == ink;
    }
    return n;
  }
  // Bounding box of the pixels of colour `ink` (empty when none).
  RECT bounds(COLORREF ink) const {
    RECT r{width, height, 0, 0};
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        if (at(x, y) != ink) continue;
        r.left = std::min<LONG>(r.left, x);
        r.top = std::min<LONG>(r.top, y);
        r.right = std::max<LONG>(r.right, x + 1);
        r.bottom = std::max<LONG>(r.bottom, y + 1);
      }
    }
    if (r.right == 0) return RECT{};
    return r;
  }

  int width;
  int height;
  bool topDown = true;
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  std::uint8_t* bits = nullptr;

 private:
  HGDIOBJ old = nullptr;
};

// The pixels of a region inside (0,0,w,h) as a picture, like Canvas::picture.
inline std::string regionPicture(HRGN region, int w, int h) {
  std::string s;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) s.push_back(PtInRegion(region, x, y) ? '#' : '.');
    s.push_back('\n');
  }
  return s;
}

// Joins picture rows written one per string.
inline std::string rows(std::initializer_list<const char*> lines) {
  std::string s;
  for (const char* l : lines) {
    s += l;
    s.push_back('\n');
  }
  return s;
}

// Scoped GDI object: deletes on scope exit.
template <typename H>
struct Owned {
  H h;
  explicit Owned(H handle) : h(handle) {}
  ~Owned() {
    if (h) DeleteObject(h);
  }
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;
  operator H() const { return h; }
};
