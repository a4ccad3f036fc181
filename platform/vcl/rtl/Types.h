// The framework's geometry types and their constructors: TRect and TPoint
// are the API's RECT and POINT (half-open rectangles).
#pragma once

#include "winapi/base/WinTypes.h"

using TRect = RECT;
using TPoint = POINT;
using TSize = SIZE;

constexpr TRect Rect(int Left, int Top, int Right, int Bottom) { return TRect{Left, Top, Right, Bottom}; }
// The rectangle of Width x Height pixels whose top left corner is (Left, Top).
constexpr TRect Bounds(int Left, int Top, int Width, int Height) {
  return TRect{Left, Top, Left + Width, Top + Height};
}
constexpr TPoint Point(int X, int Y) { return TPoint{X, Y}; }
