// Helpers for the standard control tests: a form fixture that reads pixels
// and finds where text or a colour was painted.
#pragma once

#include <functional>

#include "platform/vcl/VclTestSupport.h"
#include "vcl/graphics/Bitmap.h"
#include "vcl/graphics/Colors.h"

namespace stdtest {

// The smallest rectangle of pixels within Area (form client coordinates)
// for which Match holds; empty (all zero) when none does.
struct PixelBox {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;  // half-open
  bool Empty() const { return Right <= Left || Bottom <= Top; }
};

class ControlTest : public vcltest::FormTest {
protected:
  PixelBox Find(RECT Area, const std::function<bool(TColor)>& Match) {
    PixelBox Box;
    bool Any = false;
    for (int Y = Area.top; Y < Area.bottom; ++Y)
      for (int X = Area.left; X < Area.right; ++X) {
        if (!Match(PixelAt(X, Y))) continue;
        if (!Any) Box = PixelBox{X, Y, X + 1, Y + 1};
        Box.Left = std::min(Box.Left, X);
        Box.Top = std::min(Box.Top, Y);
        Box.Right = std::max(Box.Right, X + 1);
        Box.Bottom = std::max(Box.Bottom, Y + 1);
        Any = true;
      }
    return Box;
  }
  PixelBox FindColor(RECT Area, TColor Color) {
    const COLORREF Wanted = ColorToRGB(Color);
    return Find(Area, [Wanted](TColor C) { return ColorToRGB(C) == Wanted; });
  }
  // Pixels clearly darker than mid grey: text drawn in black.
  PixelBox FindDark(RECT Area) {
    return Find(Area, [](TColor C) {
      const COLORREF RGBValue = ColorToRGB(C);
      return GetRValue(RGBValue) + GetGValue(RGBValue) + GetBValue(RGBValue) < 3 * 96;
    });
  }
  int CountColor(RECT Area, TColor Color) {
    const COLORREF Wanted = ColorToRGB(Color);
    int N = 0;
    for (int Y = Area.top; Y < Area.bottom; ++Y)
      for (int X = Area.left; X < Area.right; ++X)
        if (ColorToRGB(PixelAt(X, Y)) == Wanted) ++N;
    return N;
  }
  static RECT Bounds(TControl* C) { return C->BoundsRect(); }
};

}  // namespace stdtest
