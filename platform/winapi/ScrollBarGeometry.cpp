/*
 * Divides a scroll bar into arrows, page areas and thumb, and converts between scroll positions
 * and thumb offsets. LayoutScrollBar produces the layout that HitTestScrollBar and
 * PositionFromThumbStart read, and ScrollableRange gives both directions of the conversion the
 * same range. Offsets run along the bar from its start, so one calculation serves both
 * orientations.
 */
#include "ScrollBarGeometry.h"

#include <algorithm>
#include <cstdint>

namespace {

bool Inside(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

// A rectangle of the bar from offset a to offset b along its axis.
RECT Span(const RECT& bar, bool vertical, int a, int b) {
  if (b < a) b = a;
  if (vertical) return RECT{bar.left, bar.top + a, bar.right, bar.top + b};
  return RECT{bar.left + a, bar.top, bar.left + b, bar.bottom};
}

// Rounds halves up, for a non-negative `num` and a positive `den`: 7 / 2 gives 4.
long long RoundedDiv(long long num, long long den) { return (num + den / 2) / den; }

}  // namespace

int ScrollableRange(const ScrollValues& v) {
  // Values 0 to 99 with a page of 10 leave 99 - 9 = 90 steps. The wider type keeps max - min from
  // overflowing.
  long long pageExtent = v.page > 0 ? static_cast<long long>(v.page) - 1 : 0;
  long long range = static_cast<long long>(v.max) - v.min - pageExtent;
  // A range wider than an int can count is cut to the largest one.
  return static_cast<int>(std::clamp<long long>(range, 0, 2147483647));
}

ScrollBarLayout LayoutScrollBar(const RECT& bar, bool vertical, const ScrollBarSizes& sizes,
                                const ScrollValues& v, int thumbStart) {
  ScrollBarLayout l;
  l.vertical = vertical;
  const int length = vertical ? bar.bottom - bar.top : bar.right - bar.left;
  if (length <= 0) return l;

  // Two arrows share a bar too short for both at full size.
  int button = std::min(sizes.button, length / 2);
  l.lineUp = Span(bar, vertical, 0, button);
  l.lineDown = Span(bar, vertical, length - button, length);
  l.trackStart = button;
  l.trackLength = length - 2 * button;

  const long long total = static_cast<long long>(v.max) - v.min + 1;
  int thumb = sizes.thumb;
  // A 200-pixel bar with 17-pixel arrows has a 166-pixel track; a page of 10 out of 100 gives a
  // thumb of 16.
  if (v.page > 0 && total > 0)
    thumb = static_cast<int>(std::max<long long>(l.trackLength * static_cast<long long>(v.page) / total, sizes.minThumb));
  const int scrollable = ScrollableRange(v);
  if (thumb > l.trackLength || scrollable == 0 || l.trackLength <= 0) {
    // No thumb: the whole track is one page area.
    l.pageUp = Span(bar, vertical, l.trackStart, l.trackStart + l.trackLength);
    return l;
  }
  l.thumbLength = thumb;
  const int travel = l.trackLength - thumb;
  int start;
  if (thumbStart >= 0) {
    start = std::clamp(thumbStart, l.trackStart, l.trackStart + travel);
  } else {
    // In that bar the thumb can travel 150 pixels, so position 45 of 90 lies 75 pixels into the
    // track and the thumb starts at 92.
    long long offset = RoundedDiv(static_cast<long long>(travel) * (std::clamp(v.pos, v.min, v.min + scrollable) - v.min),
                                  scrollable);
    start = l.trackStart + static_cast<int>(offset);
  }
  l.pageUp = Span(bar, vertical, l.trackStart, start);
  l.thumb = Span(bar, vertical, start, start + thumb);
  l.pageDown = Span(bar, vertical, start + thumb, l.trackStart + l.trackLength);
  return l;
}

// Parts that were not laid out are empty and contain no point, so a bar without a thumb reports
// its whole track as PageUp.
ScrollPart HitTestScrollBar(const ScrollBarLayout& l, POINT p) {
  if (Inside(l.lineUp, p)) return ScrollPart::LineUp;
  if (Inside(l.lineDown, p)) return ScrollPart::LineDown;
  if (Inside(l.thumb, p)) return ScrollPart::Thumb;
  if (Inside(l.pageUp, p)) return ScrollPart::PageUp;
  if (Inside(l.pageDown, p)) return ScrollPart::PageDown;
  return ScrollPart::None;
}

int PositionFromThumbStart(const ScrollBarLayout& l, const ScrollValues& v, int thumbStart) {
  const int scrollable = ScrollableRange(v);
  const int travel = l.trackLength - l.thumbLength;
  // Also keeps `travel` from being a zero divisor below.
  if (l.thumbLength == 0 || travel <= 0 || scrollable == 0) return v.min;
  int offset = std::clamp(thumbStart - l.trackStart, 0, travel);
  // The inverse of the placement in LayoutScrollBar: a start of 92 is offset 75, and 75 * 90 / 150
  // gives 45 again.
  return v.min + static_cast<int>(RoundedDiv(static_cast<long long>(offset) * scrollable, travel));
}
