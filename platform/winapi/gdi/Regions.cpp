#include "winapi/gdi/GdiInternal.h"

#include <algorithm>
#include <cstring>

using namespace kxgdi;

namespace {

HRGN__* asRegion(HRGN handle) {
  GdiObject* object = asObject(handle);
  return object && object->type == OBJ_REGION ? static_cast<HRGN__*>(object) : nullptr;
}

int kindOf(const QRegion& region) {
  if (region.isEmpty()) return NULLREGION;
  return region.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

HRGN newRegion(QRegion region) {
  auto* r = new HRGN__;
  r->region = std::move(region);
  registerObject(r);
  return r;
}

QRegion normalRect(int left, int top, int right, int bottom) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  if (left == right || top == bottom) return {};
  return QRegion(left, top, right - left, bottom - top);
}

RECT toRECT(const QRect& r) {
  if (r.isEmpty()) return RECT{};
  return RECT{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
}

// Logical rectangle to DC device coordinates.
QRegion logicalRect(const HDC__* dc, int left, int top, int right, int bottom) {
  const QPoint d = deviceOffset(dc) - surfaceOffset(dc);
  return normalRect(left, top, right, bottom).translated(d);
}

std::vector<std::vector<QPointF>> toPolygons(const POINT* points, const INT* counts, int n) {
  std::vector<std::vector<QPointF>> polygons;
  const POINT* p = points;
  for (int i = 0; i < n; ++i) {
    std::vector<QPointF> poly;
    for (int k = 0; k < counts[i]; ++k, ++p) poly.emplace_back(p->x, p->y);
    polygons.push_back(std::move(poly));
  }
  return polygons;
}

}  // namespace

// GDI builds elliptic and round-rect regions one pixel short of the right
// and bottom coordinates (CreateRoundRectRgn(0, 0, w + 1, h + 1, ...) is the
// idiom for a w x h window), unlike rectangle regions.
HRGN CreateRectRgn(int left, int top, int right, int bottom) {
  return newRegion(normalRect(left, top, right, bottom));
}

HRGN CreateRectRgnIndirect(const RECT* rect) {
  if (!rect) return nullptr;
  return CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}

HRGN CreateEllipticRgn(int left, int top, int right, int bottom) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  return newRegion(regionFromSpans(ellipseSpans(left, top, right - 1, bottom - 1)));
}

HRGN CreateEllipticRgnIndirect(const RECT* rect) {
  if (!rect) return nullptr;
  return CreateEllipticRgn(rect->left, rect->top, rect->right, rect->bottom);
}

HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int widthEllipse,
                        int heightEllipse) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  return newRegion(regionFromSpans(
      roundRectSpans(left, top, right - 1, bottom - 1, widthEllipse, heightEllipse)));
}

HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode) {
  if (!points || count < 0) return nullptr;
  return CreatePolyPolygonRgn(points, &count, 1, fillMode);
}

HRGN CreatePolyPolygonRgn(const POINT* points, const INT* counts, int polygonCount,
                          int fillMode) {
  if (!points || !counts || polygonCount < 0) return nullptr;
  if (fillMode != ALTERNATE && fillMode != WINDING) return nullptr;
  for (int i = 0; i < polygonCount; ++i) {
    if (counts[i] < 0) return nullptr;
  }
  return newRegion(polygonRegion(toPolygons(points, counts, polygonCount), fillMode));
}

int CombineRgn(HRGN dest, HRGN src1, HRGN src2, int mode) {
  HRGN__* d = asRegion(dest);
  HRGN__* a = asRegion(src1);
  if (!d || !a) return ERROR;
  if (mode == RGN_COPY) {
    d->region = a->region;
    return kindOf(d->region);
  }
  HRGN__* b = asRegion(src2);
  if (!b) return ERROR;
  switch (mode) {
    case RGN_AND: d->region = a->region & b->region; break;
    case RGN_OR: d->region = a->region | b->region; break;
    case RGN_XOR: d->region = a->region ^ b->region; break;
    case RGN_DIFF: d->region = a->region - b->region; break;
    default: return ERROR;
  }
  return kindOf(d->region);
}

BOOL SetRectRgn(HRGN region, int left, int top, int right, int bottom) {
  HRGN__* r = asRegion(region);
  if (!r) return FALSE;
  r->region = normalRect(left, top, right, bottom);
  return TRUE;
}

int OffsetRgn(HRGN region, int dx, int dy) {
  HRGN__* r = asRegion(region);
  if (!r) return ERROR;
  r->region.translate(dx, dy);
  return kindOf(r->region);
}

BOOL PtInRegion(HRGN region, int x, int y) {
  HRGN__* r = asRegion(region);
  return r && r->region.contains(QPoint(x, y)) ? TRUE : FALSE;
}

BOOL RectInRegion(HRGN region, const RECT* rect) {
  HRGN__* r = asRegion(region);
  if (!r || !rect) return FALSE;
  const QRegion box = normalRect(rect->left, rect->top, rect->right, rect->bottom);
  return box.intersects(r->region) ? TRUE : FALSE;
}

BOOL EqualRgn(HRGN a, HRGN b) {
  HRGN__* ra = asRegion(a);
  HRGN__* rb = asRegion(b);
  if (!ra || !rb) return ERROR;
  return (ra->region ^ rb->region).isEmpty() ? TRUE : FALSE;
}

int GetRgnBox(HRGN region, LPRECT box) {
  HRGN__* r = asRegion(region);
  if (!r || !box) return ERROR;
  *box = toRECT(r->region.boundingRect());
  return kindOf(r->region);
}

DWORD GetRegionData(HRGN region, DWORD count, RGNDATA* data) {
  HRGN__* r = asRegion(region);
  if (!r) return 0;
  const DWORD n = static_cast<DWORD>(r->region.rectCount());
  const DWORD needed = static_cast<DWORD>(sizeof(RGNDATAHEADER) + n * sizeof(RECT));
  if (!data || count < needed) return needed;
  data->rdh = RGNDATAHEADER{};
  data->rdh.nCount = n;
  data->rdh.nRgnSize = static_cast<DWORD>(n * sizeof(RECT));
  data->rdh.rcBound = toRECT(r->region.boundingRect());
  auto* out = reinterpret_cast<RECT*>(reinterpret_cast<char*>(data) + sizeof(RGNDATAHEADER));
  DWORD i = 0;
  for (const QRect& rect : r->region) {
    const RECT value = toRECT(rect);
    std::memcpy(out + i++, &value, sizeof(RECT));
  }
  return needed;
}

namespace {

// A region given in logical coordinates, in surface pixels.
QRegion toSurface(const HDC__* dc, const QRegion& logical) {
  return logical.translated(deviceOffset(dc));
}

}  // namespace

BOOL FillRgn(HDC dcHandle, HRGN region, HBRUSH brushHandle) {
  HDC__* dc = asDC(dcHandle);
  HRGN__* r = asRegion(region);
  GdiObject* brush = asObject(brushHandle);
  if (!dc || !r || !brush || brush->type != OBJ_BRUSH) return FALSE;
  Paint paint = brushPaint(dc, static_cast<HBRUSH__*>(brush));
  paint.rop2 = R2_COPYPEN;
  paintRegion(dc, toSurface(dc, r->region), paint);
  return TRUE;
}

BOOL PaintRgn(HDC dcHandle, HRGN region) {
  HDC__* dc = asDC(dcHandle);
  HRGN__* r = asRegion(region);
  if (!dc || !r) return FALSE;
  paintRegion(dc, toSurface(dc, r->region), brushPaint(dc, dc->state.brush));
  return TRUE;
}

BOOL FrameRgn(HDC dcHandle, HRGN region, HBRUSH brushHandle, int width, int height) {
  HDC__* dc = asDC(dcHandle);
  HRGN__* r = asRegion(region);
  GdiObject* brush = asObject(brushHandle);
  if (!dc || !r || !brush || brush->type != OBJ_BRUSH || width < 0 || height < 0) return FALSE;
  Paint paint = brushPaint(dc, static_cast<HBRUSH__*>(brush));
  paint.rop2 = R2_COPYPEN;
  paintRegion(dc, toSurface(dc, frameOf(r->region, width, height)), paint);
  return TRUE;
}

BOOL InvertRgn(HDC dcHandle, HRGN region) {
  HDC__* dc = asDC(dcHandle);
  HRGN__* r = asRegion(region);
  if (!dc || !r) return FALSE;
  paintRegion(dc, toSurface(dc, r->region), solidPaint(0, R2_NOT));
  return TRUE;
}

// ---------------------------------------------------------------- clipping

namespace {

// The region clipping happens against when no application clip is set: the
// whole bitmap (or visible region), in DC device coordinates.
QRegion unclipped(HDC__* dc) {
  HBITMAP__* bitmap = targetBitmap(dc);
  QRegion all = bitmap ? QRegion(0, 0, bitmap->width, bitmap->height) : QRegion();
  if (dc->visible) all &= *dc->visible;
  return all.translated(-surfaceOffset(dc));
}

int clipKind(HDC__* dc) { return kindOf(clipRegion(dc)); }

}  // namespace

int ExtSelectClipRgn(HDC dcHandle, HRGN region, int mode) {
  HDC__* dc = asDC(dcHandle);
  if (!dc) return ERROR;
  HRGN__* r = asRegion(region);
  if (!r) {
    if (mode != RGN_COPY) return ERROR;
    dc->state.clip.reset();
    invalidateClip(dc);
    return clipKind(dc);
  }
  const QRegion current = dc->state.clip ? *dc->state.clip : unclipped(dc);
  QRegion next;
  switch (mode) {
    case RGN_COPY: next = r->region; break;
    case RGN_AND: next = current & r->region; break;
    case RGN_OR: next = current | r->region; break;
    case RGN_XOR: next = current ^ r->region; break;
    case RGN_DIFF: next = current - r->region; break;
    default: return ERROR;
  }
  dc->state.clip = next;
  invalidateClip(dc);
  return clipKind(dc);
}

int SelectClipRgn(HDC dc, HRGN region) { return ExtSelectClipRgn(dc, region, RGN_COPY); }

int IntersectClipRect(HDC dcHandle, int left, int top, int right, int bottom) {
  HDC__* dc = asDC(dcHandle);
  if (!dc) return ERROR;
  const QRegion current = dc->state.clip ? *dc->state.clip : unclipped(dc);
  dc->state.clip = current & logicalRect(dc, left, top, right, bottom);
  invalidateClip(dc);
  return clipKind(dc);
}

int ExcludeClipRect(HDC dcHandle, int left, int top, int right, int bottom) {
  HDC__* dc = asDC(dcHandle);
  if (!dc) return ERROR;
  const QRegion current = dc->state.clip ? *dc->state.clip : unclipped(dc);
  dc->state.clip = current - logicalRect(dc, left, top, right, bottom);
  invalidateClip(dc);
  return clipKind(dc);
}

int OffsetClipRgn(HDC dcHandle, int dx, int dy) {
  HDC__* dc = asDC(dcHandle);
  if (!dc) return ERROR;
  if (dc->state.clip) {
    dc->state.clip->translate(dx, dy);
    invalidateClip(dc);
  }
  return clipKind(dc);
}

int GetClipBox(HDC dcHandle, LPRECT box) {
  HDC__* dc = asDC(dcHandle);
  if (!dc || !box) return ERROR;
  const QRegion& clip = clipRegion(dc);
  *box = toRECT(clip.boundingRect().translated(-deviceOffset(dc)));
  return kindOf(clip);
}

int GetClipRgn(HDC dcHandle, HRGN region) {
  HDC__* dc = asDC(dcHandle);
  HRGN__* r = asRegion(region);
  if (!dc || !r) return -1;
  if (!dc->state.clip) return 0;
  r->region = *dc->state.clip;
  return 1;
}

BOOL RectVisible(HDC dcHandle, const RECT* rect) {
  HDC__* dc = asDC(dcHandle);
  if (!dc || !rect) return FALSE;
  const QRegion box = normalRect(rect->left, rect->top, rect->right, rect->bottom)
                          .translated(deviceOffset(dc));
  return box.intersects(clipRegion(dc)) ? TRUE : FALSE;
}

BOOL PtVisible(HDC dcHandle, int x, int y) {
  HDC__* dc = asDC(dcHandle);
  if (!dc) return FALSE;
  return clipRegion(dc).contains(QPoint(x, y) + deviceOffset(dc)) ? TRUE : FALSE;
}
