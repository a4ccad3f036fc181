// The rectangle helpers of the window manager's API (half-open rectangles:
// right and bottom lie outside).  Every call returns FALSE for a null
// pointer.
#pragma once

#include "winapi/base/WinTypes.h"

BOOL SetRect(LPRECT rect, int left, int top, int right, int bottom);
BOOL SetRectEmpty(LPRECT rect);
BOOL CopyRect(LPRECT dest, const RECT* src);
// Grows (shrinks, for negative amounts) on both sides.
BOOL InflateRect(LPRECT rect, int dx, int dy);
BOOL OffsetRect(LPRECT rect, int dx, int dy);
// FALSE and an empty `dest` when the rectangles do not overlap.
BOOL IntersectRect(LPRECT dest, const RECT* a, const RECT* b);
// Empty rectangles do not count; FALSE when both are empty.
BOOL UnionRect(LPRECT dest, const RECT* a, const RECT* b);
// `a` without `b` when that is a rectangle (b covers a whole side of a),
// otherwise `a`; FALSE when nothing is left.
BOOL SubtractRect(LPRECT dest, const RECT* a, const RECT* b);
BOOL EqualRect(const RECT* a, const RECT* b);
BOOL IsRectEmpty(const RECT* rect);
BOOL PtInRect(const RECT* rect, POINT point);
