// Where the parts of a scroll bar lie and which position a thumb offset
// means: pure arithmetic, shared by painting, hit testing and dragging.
#pragma once

#include "winapi/base/WinTypes.h"

enum class ScrollPart { None, LineUp, PageUp, Thumb, PageDown, LineDown };

// The scroll values of one bar, already clamped as SetScrollInfo clamps.
struct ScrollValues {
  int min = 0;
  int max = 0;
  unsigned page = 0;
  int pos = 0;
};

struct ScrollBarSizes {
  int button = 17;    // arrow button length along the bar
  int thumb = 17;     // thumb length when the page is 0
  int minThumb = 8;   // shortest proportional thumb
};

struct ScrollBarLayout {
  bool vertical = true;
  RECT lineUp{};    // left or top arrow
  RECT pageUp{};
  RECT thumb{};     // empty when the bar has no room for a thumb
  RECT pageDown{};
  RECT lineDown{};  // right or bottom arrow
  int trackStart = 0;   // first pixel of the track, along the bar
  int trackLength = 0;
  int thumbLength = 0;  // 0: no thumb
};

// How far the position can go: max - min - max(page - 1, 0), at least 0.
int ScrollableRange(const ScrollValues& v);

// Lays out a bar inside `bar`.  `thumbStart` (a pixel offset along the bar
// from the bar's start) overrides the thumb position while it is dragged;
// pass -1 to place it from v.pos.
ScrollBarLayout LayoutScrollBar(const RECT& bar, bool vertical, const ScrollBarSizes& sizes,
                                const ScrollValues& v, int thumbStart = -1);

ScrollPart HitTestScrollBar(const ScrollBarLayout& layout, POINT p);

// The position that puts the thumb's leading edge at `thumbStart` pixels
// from the bar's start, rounded to the nearest position and clamped.
int PositionFromThumbStart(const ScrollBarLayout& layout, const ScrollValues& v, int thumbStart);
