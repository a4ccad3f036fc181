// Helpers shared by the graphics tests: pixel access and GDI leak checks.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "vcl/graphics/Bitmap.h"
#include "winapi/gdi/GdiObjects.h"

// The pixel (x, y) of a pf32bit bitmap as 0x00RRGGBB (the DIB's bytes
// without alpha).
inline std::uint32_t PixelAt(TBitmap* bitmap, int x, int y) {
  return static_cast<const std::uint32_t*>(bitmap->ScanLine(y))[x] & 0xFFFFFF;
}
inline std::uint32_t RawPixelAt(TBitmap* bitmap, int x, int y) {
  return static_cast<const std::uint32_t*>(bitmap->ScanLine(y))[x];
}

// A pf32bit bitmap of the size, filled with one colour (0x00RRGGBB).
inline TBitmap* MakeBitmap(int width, int height, std::uint32_t rgb = 0xFFFFFF) {
  TBitmap* bitmap = new TBitmap;
  bitmap->SetPixelFormat(pf32bit);
  bitmap->SetSize(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) static_cast<std::uint32_t*>(bitmap->ScanLine(y))[x] = 0xFF000000u | rgb;
  return bitmap;
}

// Fails the test when GDI objects of any kind outlive the scope.
class GdiLeakCheck {
public:
  GdiLeakCheck() : before_(GdiLiveObjectTotal()) {}
  ~GdiLeakCheck() { EXPECT_EQ(GdiLiveObjectTotal(), before_) << "GDI objects leaked"; }

private:
  int before_;
};
