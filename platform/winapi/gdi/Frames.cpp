// The classic 3D look: DrawEdge, DrawFrameControl and the focus rectangle,
// all drawn from the system colours.
#include "winapi/gdi/GdiInternal.h"

#include <algorithm>

using namespace kxgdi;

namespace {

// Takes surface pixels with r and b exclusive, so a box from 2 to 5 covers columns 2, 3 and 4. An
// empty or reversed box paints nothing, which lets callers pass insets that have used up the whole
// rectangle.
void fillSurfaceRect(HDC__* dc, int l, int t, int r, int b, COLORREF color) {
  if (r <= l || b <= t) return;
  paintRegion(dc, QRegion(l, t, r - l, b - t), solidPaint(toPixel(color), R2_COPYPEN));
}

struct Ring {
  COLORREF topLeft;
  COLORREF bottomRight;
};

// One ring of an edge, one pixel wide, on the sides in `flags`; the
// bottom-right colour owns the corners it shares with the top-left one.
void drawRing(HDC__* dc, QRect& r, Ring ring, UINT flags) {
  // QRect::right() and bottom() name the last pixel inside, so one is added to get the exclusive
  // edges that the fills expect.
  int l = r.left(), t = r.top(), rr = r.right() + 1, b = r.bottom() + 1;
  if (flags & BF_TOP) fillSurfaceRect(dc, l, t, rr - 1, t + 1, ring.topLeft);
  if (flags & BF_LEFT) fillSurfaceRect(dc, l, t, l + 1, b - 1, ring.topLeft);
  if (flags & BF_BOTTOM) fillSurfaceRect(dc, l, b - 1, rr, b, ring.bottomRight);
  if (flags & BF_RIGHT) fillSurfaceRect(dc, rr - 1, t, rr, b, ring.bottomRight);
  // Only the sides in `flags` move inwards, and r goes back to the caller, so the next ring or the
  // middle fill starts just inside this one. With BF_RECT a 10 x 10 rectangle comes back as 8 x 8;
  // with BF_TOP alone it loses one row and keeps its width.
  if (flags & BF_LEFT) ++l;
  if (flags & BF_TOP) ++t;
  if (flags & BF_RIGHT) --rr;
  if (flags & BF_BOTTOM) --b;
  r = QRect(QPoint(l, t), QPoint(rr - 1, b - 1));
}

// BF_MONO is tested before BF_FLAT and wins when both are set. Without BDR_RAISEDOUTER the edge
// counts as sunken, so drawEdge asks for this ring only when a BDR_OUTER bit is present.
Ring outerRing(UINT edge, UINT flags) {
  if (flags & BF_MONO) return {GetSysColor(COLOR_WINDOWFRAME), GetSysColor(COLOR_WINDOWFRAME)};
  if (flags & BF_FLAT) return {GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNSHADOW)};
  const bool soft = (flags & BF_SOFT) != 0;
  if (edge & BDR_RAISEDOUTER) {
    return {GetSysColor(soft ? COLOR_BTNHIGHLIGHT : COLOR_3DLIGHT), GetSysColor(COLOR_3DDKSHADOW)};
  }
  return {GetSysColor(soft ? COLOR_3DDKSHADOW : COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT)};
}

// BF_SOFT swaps the top-left colours between the two rings: on a raised edge the highlight moves
// from the inner ring to the outer one and 3DLIGHT goes the other way. Change this function and
// outerRing together.
Ring innerRing(UINT edge, UINT flags) {
  if (flags & BF_MONO) return {GetSysColor(COLOR_WINDOW), GetSysColor(COLOR_WINDOW)};
  if (flags & BF_FLAT) return {GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_BTNFACE)};
  const bool soft = (flags & BF_SOFT) != 0;
  if (edge & BDR_RAISEDINNER) {
    return {GetSysColor(soft ? COLOR_3DLIGHT : COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW)};
  }
  return {GetSysColor(soft ? COLOR_BTNSHADOW : COLOR_3DDKSHADOW), GetSysColor(COLOR_3DLIGHT)};
}

BOOL drawEdge(HDC__* dc, LPRECT rect, UINT edge, UINT flags) {
  const QPoint d = deviceOffset(dc);
  QRect r = QRect(QPoint(rect->left, rect->top), QPoint(rect->right - 1, rect->bottom - 1)).translated(d);
  // The outer ring has to come first, because drawRing shrinks r to the place where the inner ring
  // belongs.
  if (edge & BDR_OUTER) drawRing(dc, r, outerRing(edge, flags), flags);
  if (edge & BDR_INNER) drawRing(dc, r, innerRing(edge, flags), flags);
  if (flags & BF_MIDDLE) {
    const COLORREF face = GetSysColor((flags & BF_MONO) ? COLOR_WINDOW : COLOR_BTNFACE);
    fillSurfaceRect(dc, r.left(), r.top(), r.right() + 1, r.bottom() + 1, face);
  }
  // By now r has lost the rings, and taking d off again returns it to the caller's logical
  // coordinates. EDGE_SUNKEN with BF_RECT turns 0,0,20,20 into 2,2,18,18.
  if (flags & BF_ADJUST) {
    r.translate(-d);
    *rect = RECT{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
  }
  return TRUE;
}

// The classic check mark: seven columns, each three pixels high.
void drawCheckMark(HDC__* dc, int x, int y, COLORREF color) {
  // Top row of each column: the mark falls to column 2 and then climbs to the right. Its lowest
  // pixel is in row 4 + 2 = 6, so it fills a 7 x 7 box.
  static constexpr int kTop[7] = {2, 3, 4, 3, 2, 1, 0};
  for (int c = 0; c < 7; ++c) fillSurfaceRect(dc, x + c, y + kTop[c], x + c + 1, y + kTop[c] + 3, color);
}

BOOL drawCheckBox(HDC__* dc, LPRECT rect, UINT state) {
  const QPoint d = deviceOffset(dc);
  const int w = rect->right - rect->left;
  const int h = rect->bottom - rect->top;
  const int size = std::min(w, h);
  if (size <= 0) return TRUE;
  // Centres the largest square that fits: a 20 x 13 rectangle gives size 13 and moves the box
  // right by (20 - 13) / 2 = 3.
  const int l = rect->left + (w - size) / 2 + d.x();
  const int t = rect->top + (h - size) / 2 + d.y();
  // drawEdge adds the device offset itself, so the box goes back to logical coordinates here;
  // passing l and t as they are would shift the edge twice.
  RECT box{l - d.x(), t - d.y(), l - d.x() + size, t - d.y() + size};
  int border = 2;
  if (state & (DFCS_FLAT | DFCS_MONO)) {
    const COLORREF c = GetSysColor((state & DFCS_MONO) ? COLOR_WINDOWFRAME : COLOR_BTNSHADOW);
    QRect r(l, t, size, size);
    drawRing(dc, r, Ring{c, c}, BF_RECT);
    border = 1;
  } else {
    drawEdge(dc, &box, EDGE_SUNKEN, BF_RECT);
  }
  // A checked three-state box is the undecided state: it gets the grey field, and its
  // shadow-coloured mark takes precedence over the inactive colour below.
  const bool indeterminate = (state & 0xFF) == DFCS_BUTTON3STATE && (state & DFCS_CHECKED);
  const bool dimmed = (state & (DFCS_PUSHED | DFCS_INACTIVE)) || indeterminate;
  fillSurfaceRect(dc, l + border, t + border, l + size - border, t + size - border,
                  GetSysColor(dimmed ? COLOR_BTNFACE : COLOR_WINDOW));
  if (state & DFCS_CHECKED) {
    COLORREF mark = GetSysColor(COLOR_WINDOWTEXT);
    if (state & DFCS_INACTIVE) mark = GetSysColor(COLOR_GRAYTEXT);
    if (indeterminate) mark = GetSysColor(COLOR_BTNSHADOW);
    // At size 13 with the sunken border, inner is 9 and the mark starts (9 - 7) / 2 = 1 pixel into
    // the field, at l + 3.
    const int inner = size - 2 * border;
    drawCheckMark(dc, l + border + (inner - 7) / 2, t + border + (inner - 7) / 2, mark);
  }
  return TRUE;
}

// The classic radio button: two rings split along the diagonal into a
// shadowed top-left and a lit bottom-right half, the well, and the dot.
BOOL drawRadio(HDC__* dc, LPRECT rect, UINT state) {
  const QPoint d = deviceOffset(dc);
  const int w = rect->right - rect->left;
  const int h = rect->bottom - rect->top;
  const int size = std::min(w, h);
  if (size <= 0) return TRUE;
  const int l = rect->left + (w - size) / 2 + d.x();
  const int t = rect->top + (h - size) / 2 + d.y();
  // Each ring is peeled off what the previous one left, so the two rings and the well never
  // overlap and together make up the disc.
  const QRegion outer = regionFromSpans(ellipseSpans(l, t, l + size, t + size));
  const QRegion ring1 = frameOf(outer, 1, 1);
  const QRegion inner = outer - ring1;
  const QRegion ring2 = frameOf(inner, 1, 1);
  const QRegion well = inner - ring2;
  QRegion upperLeft;  // pixels above the anti-diagonal of the box
  // Row y gets size - 1 - y pixels, which puts the diagonal itself in the lit half: at size 13 the
  // first row has 12 shadowed columns and the last has none.
  for (int y = 0; y < size; ++y) upperLeft |= QRegion(l, t + y, std::max(0, size - 1 - y), 1);
  auto paint = [&](const QRegion& r, int colourIndex) {
    paintRegion(dc, r, solidPaint(toPixel(GetSysColor(colourIndex)), R2_COPYPEN));
  };
  if (state & (DFCS_FLAT | DFCS_MONO)) {
    paint(ring1, (state & DFCS_MONO) ? COLOR_WINDOWFRAME : COLOR_BTNSHADOW);
    paint(ring2, COLOR_WINDOW);
  } else {
    paint(ring1 & upperLeft, COLOR_BTNSHADOW);
    paint(ring1 - upperLeft, COLOR_BTNHIGHLIGHT);
    paint(ring2 & upperLeft, COLOR_3DDKSHADOW);
    paint(ring2 - upperLeft, COLOR_3DLIGHT);
  }
  paint(well, (state & (DFCS_PUSHED | DFCS_INACTIVE)) ? COLOR_BTNFACE : COLOR_WINDOW);
  if (state & DFCS_CHECKED) {
    const int dot = std::max(2, size / 3);
    const int dl = l + (size - dot) / 2, dt = t + (size - dot) / 2;
    paint(regionFromSpans(ellipseSpans(dl, dt, dl + dot, dt + dot)),
          (state & DFCS_INACTIVE) ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT);
  }
  return TRUE;
}

}  // namespace

BOOL DrawEdge(HDC dcHandle, LPRECT rect, UINT edge, UINT flags) {
  HDC__* dc = asDC(dcHandle);
  if (!dc || !rect) return FALSE;
  return drawEdge(dc, rect, edge, flags);
}

BOOL DrawFrameControl(HDC dcHandle, LPRECT rect, UINT type, UINT state) {
  HDC__* dc = asDC(dcHandle);
  if (!dc || !rect || type != DFC_BUTTON) return FALSE;
  if (state & DFCS_BUTTONPUSH) {
    UINT flags = BF_RECT | BF_MIDDLE;
    if (state & DFCS_FLAT) flags |= BF_FLAT;
    if (state & DFCS_MONO) flags |= BF_MONO;
    if (state & DFCS_ADJUSTRECT) flags |= BF_ADJUST;
    if (!(state & DFCS_PUSHED)) flags |= BF_SOFT;
    return drawEdge(dc, rect, (state & DFCS_PUSHED) ? EDGE_SUNKEN : EDGE_RAISED, flags);
  }
  // The button kind sits in the low byte, while flags such as DFCS_CHECKED and DFCS_PUSHED lie
  // above it and must be masked off before comparing.
  const UINT kind = state & 0xFF;
  if (kind == DFCS_BUTTONCHECK || kind == DFCS_BUTTON3STATE) return drawCheckBox(dc, rect, state);
  if (kind == DFCS_BUTTONRADIO || kind == DFCS_BUTTONRADIOIMAGE) return drawRadio(dc, rect, state);
  return FALSE;
}

BOOL DrawFocusRect(HDC dcHandle, const RECT* rect) {
  HDC__* dc = asDC(dcHandle);
  if (!dc || !rect) return FALSE;
  if (rect->right <= rect->left || rect->bottom <= rect->top) return TRUE;
  const QPoint d = deviceOffset(dc);
  const int l = rect->left + d.x(), t = rect->top + d.y();
  const int r = rect->right + d.x() - 1, b = rect->bottom + d.y() - 1;
  // Every other pixel of the one-pixel frame, each visited once, so that
  // XOR-ing twice gives the pixels back.
  std::vector<QPoint> dots;
  // The parity is taken in surface coordinates, so the dots keep to one grid wherever the
  // rectangle starts. A 3 x 3 rectangle at the surface origin gets just its four corners.
  auto dot = [&](int x, int y) {
    if (((x + y) & 1) == 0) dots.emplace_back(x, y);
  };
  // This pass takes the corners and the next one stays between them. The b > t and r > l tests
  // keep a frame one pixel high or wide from listing a pixel twice.
  for (int x = l; x <= r; ++x) {
    dot(x, t);
    if (b > t) dot(x, b);
  }
  for (int y = t + 1; y < b; ++y) {
    dot(l, y);
    if (r > l) dot(r, y);
  }
  paintRegion(dc, pointsRegion(std::move(dots)), solidPaint(0xFFFFFFFFu, R2_XORPEN));
  return TRUE;
}
