/*
 * Creates, saves, restores and deletes device contexts and holds their drawing state. A handle is
 * resolved through asDC first, and a dead one yields the function's failure value. A DCState holds
 * counted references to its pen, brush, font and bitmap, so copying, replacing or dropping one
 * must keep the counts balanced. The effective clip is cached and rebuilt on demand, which means
 * that a change to the target, the visible region or the clip must be followed by invalidateClip.
 */
#include "winapi/gdi/GdiInternal.h"

namespace kxgdi {

HDC__* asDC(HDC dc) { return isLiveDC(dc) ? dc : nullptr; }

// Takes only the state, so it cannot mark the DC's clip stale. After a bitmap swap the caller has
// to do that, because clipRegion caches a region bounded by the bitmap's size.
void selectInto(DCState& state, GdiObject* object) {
  auto swap = [&](auto*& slot) {
    using T = std::remove_reference_t<decltype(*slot)>;
    T* next = static_cast<T*>(object);
    if (slot == next) return;
    retain(next);
    release(slot);
    slot = next;
  };
  // The object's type picks the slot, which is what makes the static_cast in swap valid. Types
  // without a slot, such as regions, leave the state unchanged.
  switch (object->type) {
    case OBJ_PEN:
    case OBJ_EXTPEN: swap(state.pen); break;
    case OBJ_BRUSH: swap(state.brush); break;
    case OBJ_FONT: swap(state.font); break;
    case OBJ_BITMAP: swap(state.bitmap); break;
    default: break;
  }
}

HBITMAP__* targetBitmap(const HDC__* dc) {
  return dc->type == OBJ_MEMDC ? dc->state.bitmap : dc->surface;
}

QPoint surfaceOffset(const HDC__* dc) {
  return dc->type == OBJ_MEMDC ? QPoint(0, 0) : QPoint(dc->surfaceOrigin.x, dc->surfaceOrigin.y);
}

// Added to a logical point, this gives a pixel on the target bitmap. With surface origin 100,
// viewport origin 10 and window origin 30 the offset is 80, so logical x 5 lands on 85.
QPoint deviceOffset(const HDC__* dc) {
  const DCState& s = dc->state;
  return surfaceOffset(dc) + QPoint(s.viewportOrg.x - s.windowOrg.x, s.viewportOrg.y - s.windowOrg.y);
}

void invalidateClip(HDC__* dc) { dc->clipDirty = true; }

// Intersects the bitmap's bounds with the visible region and the selected clip, and keeps the
// result until invalidateClip. Without a target bitmap the region is empty. The reference points
// at the cached member, so a later rebuild changes what the caller sees.
const QRegion& clipRegion(HDC__* dc) {
  if (!dc->clipDirty) return dc->effectiveClip;
  HBITMAP__* bitmap = targetBitmap(dc);
  QRegion clip;
  if (bitmap) {
    clip = QRegion(0, 0, bitmap->width, bitmap->height);
    if (dc->visible) clip &= *dc->visible;
    // The selected clip is relative to the DC's own origin and has to be moved onto the surface;
    // the visible region is already in surface pixels.
    if (dc->state.clip) clip &= dc->state.clip->translated(surfaceOffset(dc));
  }
  dc->effectiveClip = clip;
  dc->clipDirty = false;
  return dc->effectiveClip;
}

namespace {

// Takes one reference per slot for one copy of a state; releaseState is its counterpart. The
// bitmap is null in a surface DC, so both helpers rely on retain and release accepting null.
void retainState(const DCState& s) {
  retain(s.pen);
  retain(s.brush);
  retain(s.font);
  retain(s.bitmap);
}

void releaseState(const DCState& s) {
  release(s.pen);
  release(s.brush);
  release(s.font);
  release(s.bitmap);
}

// The stock objects are retained like selected ones, so later swaps and DeleteDC need no special
// case for them. Only a memory DC gets a bitmap in its state; a surface DC draws into dc->surface,
// which the caller sets afterwards.
HDC__* newDC(DWORD kind) {
  auto* dc = new HDC__;
  dc->type = kind;
  DCState& s = dc->state;
  s.pen = static_cast<HPEN__*>(GetStockObject(BLACK_PEN));
  s.brush = static_cast<HBRUSH__*>(GetStockObject(WHITE_BRUSH));
  s.font = static_cast<HFONT__*>(GetStockObject(SYSTEM_FONT));
  s.bitmap = kind == OBJ_MEMDC ? defaultMemoryBitmap() : nullptr;
  retainState(s);
  registerDC(dc, kind);
  return dc;
}

}  // namespace
}  // namespace kxgdi

using namespace kxgdi;

HDC CreateCompatibleDC(HDC dc) {
  if (dc && !asDC(dc)) return nullptr;
  return newDC(OBJ_MEMDC);
}

// The surface is both retained and counted in surfaceRefs, and DeleteDC undoes both. Setting the
// visible region last also marks the clip stale now that the surface is known.
HDC GdiCreateSurfaceDC(HBITMAP surface, POINT origin, HRGN visible) {
  auto* bitmap = static_cast<HBITMAP__*>(asObject(surface));
  if (!bitmap || bitmap->type != OBJ_BITMAP) return nullptr;
  HDC__* dc = newDC(OBJ_DC);
  dc->surface = bitmap;
  retain(bitmap);
  ++bitmap->surfaceRefs;
  GdiSetSurfaceDCVisible(dc, origin, visible);
  return dc;
}

// A null handle, or one that is not a region, removes the restriction instead of hiding the DC.
// Memory DCs are ignored.
void GdiSetSurfaceDCVisible(HDC dcHandle, POINT origin, HRGN visible) {
  HDC__* dc = asDC(dcHandle);
  if (!dc || dc->type != OBJ_DC) return;
  dc->surfaceOrigin = origin;
  auto* region = static_cast<HRGN__*>(asObject(visible));
  if (region && region->type == OBJ_REGION) {
    dc->visible = region->region;
  } else {
    dc->visible.reset();
  }
  invalidateClip(dc);
}

HBITMAP GdiGetSurfaceBitmap(HDC dcHandle) {
  HDC__* dc = asDC(dcHandle);
  return dc ? targetBitmap(dc) : nullptr;
}

BOOL DeleteDC(HDC dcHandle) {
  HDC__* dc = asDC(dcHandle);
  if (!dc) return FALSE;
  // Each saved level holds its own references, so levels never restored must be released too.
  for (const DCState& s : dc->saved) releaseState(s);
  releaseState(dc->state);
  // The count must drop before release, which may free the bitmap.
  if (dc->surface) --dc->surface->surfaceRefs;
  release(dc->surface);
  unregisterDC(dc, dc->type);
  delete dc;
  return TRUE;
}

// The current state stays in use beside the pushed copy, hence the extra set of references.
int SaveDC(HDC dcHandle) {
  HDC__* dc = asDC(dcHandle);
  if (!dc) return 0;
  retainState(dc->state);
  dc->saved.push_back(dc->state);
  return static_cast<int>(dc->saved.size());
}

BOOL RestoreDC(HDC dcHandle, int savedLevel) {
  HDC__* dc = asDC(dcHandle);
  if (!dc) return FALSE;
  const int depth = static_cast<int>(dc->saved.size());
  // With three saves, -1 means level 3 and -3 means level 1. Zero is rejected, as is -4, which
  // works out as level 0.
  const int level = savedLevel < 0 ? depth + 1 + savedLevel : savedLevel;
  if (level < 1 || level > depth) return FALSE;
  // Drops the levels above the wanted one. That level is then popped as well, so restoring level 1
  // of 3 leaves no saves.
  while (static_cast<int>(dc->saved.size()) > level) {
    releaseState(dc->saved.back());
    dc->saved.pop_back();
  }
  releaseState(dc->state);
  dc->state = dc->saved.back();  // the references move with the state
  dc->saved.pop_back();
  invalidateClip(dc);
  return TRUE;
}

namespace {

// T comes from the fallback, so the lambda's result is converted to the fallback's type. The
// lambda runs only for a live DC.
template <typename T, typename F>
T withDC(HDC dcHandle, T fallback, F&& f) {
  HDC__* dc = asDC(dcHandle);
  return dc ? f(*dc) : fallback;
}

template <typename T>
T exchange(T& slot, T value) {
  T old = slot;
  slot = value;
  return old;
}

// Serves both the Set and Offset calls; previous receives the value from before the change. The
// clip needs no invalidation, because clipRegion uses surfaceOffset and ignores these origins.
BOOL setPoint(HDC dcHandle, POINT DCState::*member, int x, int y, LPPOINT previous, bool offset) {
  HDC__* dc = asDC(dcHandle);
  if (!dc) return FALSE;
  POINT& p = dc->state.*member;
  if (previous) *previous = p;
  if (offset) {
    p.x += x;
    p.y += y;
  } else {
    p = POINT{x, y};
  }
  return TRUE;
}

BOOL getPoint(HDC dcHandle, POINT DCState::*member, LPPOINT out) {
  HDC__* dc = asDC(dcHandle);
  if (!dc || !out) return FALSE;
  *out = dc->state.*member;
  return TRUE;
}

}  // namespace

COLORREF SetTextColor(HDC dc, COLORREF color) {
  // Masking to 24 bits keeps CLR_INVALID from being stored, so a returned old colour cannot be
  // mistaken for the failure value.
  return withDC(dc, CLR_INVALID, [&](HDC__& d) { return exchange(d.state.textColor, color & 0xFFFFFF); });
}
COLORREF GetTextColor(HDC dc) {
  return withDC(dc, CLR_INVALID, [](HDC__& d) { return d.state.textColor; });
}
COLORREF SetBkColor(HDC dc, COLORREF color) {
  return withDC(dc, CLR_INVALID, [&](HDC__& d) { return exchange(d.state.bkColor, color & 0xFFFFFF); });
}
COLORREF GetBkColor(HDC dc) {
  return withDC(dc, CLR_INVALID, [](HDC__& d) { return d.state.bkColor; });
}
int SetBkMode(HDC dc, int mode) {
  // Zero is not a valid mode, so it can signal failure here and in the similar setters below.
  if (mode != TRANSPARENT && mode != OPAQUE) return 0;
  return withDC(dc, 0, [&](HDC__& d) { return exchange(d.state.bkMode, mode); });
}
int GetBkMode(HDC dc) {
  return withDC(dc, 0, [](HDC__& d) { return d.state.bkMode; });
}
int SetROP2(HDC dc, int rop2) {
  if (rop2 < R2_BLACK || rop2 > R2_WHITE) return 0;
  return withDC(dc, 0, [&](HDC__& d) { return exchange(d.state.rop2, rop2); });
}
int GetROP2(HDC dc) {
  return withDC(dc, 0, [](HDC__& d) { return d.state.rop2; });
}
int SetPolyFillMode(HDC dc, int mode) {
  if (mode != ALTERNATE && mode != WINDING) return 0;
  return withDC(dc, 0, [&](HDC__& d) { return exchange(d.state.polyFillMode, mode); });
}
int GetPolyFillMode(HDC dc) {
  return withDC(dc, 0, [](HDC__& d) { return d.state.polyFillMode; });
}
int SetStretchBltMode(HDC dc, int mode) {
  if (mode < BLACKONWHITE || mode > HALFTONE) return 0;
  return withDC(dc, 0, [&](HDC__& d) { return exchange(d.state.stretchMode, mode); });
}
int GetStretchBltMode(HDC dc) {
  return withDC(dc, 0, [](HDC__& d) { return d.state.stretchMode; });
}
UINT SetTextAlign(HDC dc, UINT align) {
  // Zero is a valid alignment (left, top), so failure is GDI_ERROR instead.
  return withDC(dc, GDI_ERROR, [&](HDC__& d) { return exchange(d.state.textAlign, align); });
}
UINT GetTextAlign(HDC dc) {
  return withDC(dc, GDI_ERROR, [](HDC__& d) { return d.state.textAlign; });
}
int SetArcDirection(HDC dc, int direction) {
  if (direction != AD_CLOCKWISE && direction != AD_COUNTERCLOCKWISE) return 0;
  return withDC(dc, 0, [&](HDC__& d) { return exchange(d.state.arcDirection, direction); });
}
int GetArcDirection(HDC dc) {
  return withDC(dc, 0, [](HDC__& d) { return d.state.arcDirection; });
}
int SetMapMode(HDC dc, int mode) {
  // Nothing is stored: MM_TEXT succeeds and returns itself as the previous mode, and other modes
  // fail with 0.
  return withDC(dc, 0, [&](HDC__&) { return mode == MM_TEXT ? MM_TEXT : 0; });
}
int GetMapMode(HDC dc) {
  return withDC(dc, 0, [](HDC__&) { return MM_TEXT; });
}

BOOL SetWindowOrgEx(HDC dc, int x, int y, LPPOINT previous) {
  return setPoint(dc, &DCState::windowOrg, x, y, previous, false);
}
BOOL GetWindowOrgEx(HDC dc, LPPOINT origin) { return getPoint(dc, &DCState::windowOrg, origin); }
BOOL OffsetWindowOrgEx(HDC dc, int dx, int dy, LPPOINT previous) {
  return setPoint(dc, &DCState::windowOrg, dx, dy, previous, true);
}
BOOL SetViewportOrgEx(HDC dc, int x, int y, LPPOINT previous) {
  return setPoint(dc, &DCState::viewportOrg, x, y, previous, false);
}
BOOL GetViewportOrgEx(HDC dc, LPPOINT origin) { return getPoint(dc, &DCState::viewportOrg, origin); }
BOOL OffsetViewportOrgEx(HDC dc, int dx, int dy, LPPOINT previous) {
  return setPoint(dc, &DCState::viewportOrg, dx, dy, previous, true);
}
BOOL SetBrushOrgEx(HDC dc, int x, int y, LPPOINT previous) {
  return setPoint(dc, &DCState::brushOrg, x, y, previous, false);
}
BOOL GetBrushOrgEx(HDC dc, LPPOINT origin) { return getPoint(dc, &DCState::brushOrg, origin); }

// Leaves out the surface origin, so the results are relative to the DC and not to the bitmap it
// draws on. DPtoLP is the exact inverse. A count of zero or less succeeds and touches nothing.
BOOL LPtoDP(HDC dcHandle, LPPOINT points, int count) {
  HDC__* dc = asDC(dcHandle);
  if (!dc || (!points && count > 0)) return FALSE;
  const DCState& s = dc->state;
  for (int i = 0; i < count; ++i) {
    points[i].x += s.viewportOrg.x - s.windowOrg.x;
    points[i].y += s.viewportOrg.y - s.windowOrg.y;
  }
  return TRUE;
}

BOOL DPtoLP(HDC dcHandle, LPPOINT points, int count) {
  HDC__* dc = asDC(dcHandle);
  if (!dc || (!points && count > 0)) return FALSE;
  const DCState& s = dc->state;
  for (int i = 0; i < count; ++i) {
    points[i].x -= s.viewportOrg.x - s.windowOrg.x;
    points[i].y -= s.viewportOrg.y - s.windowOrg.y;
  }
  return TRUE;
}

BOOL MoveToEx(HDC dcHandle, int x, int y, LPPOINT previous) {
  HDC__* dc = asDC(dcHandle);
  if (!dc) return FALSE;
  if (previous) *previous = dc->state.position;
  dc->state.position = POINT{x, y};
  if (dc->pathOpen) {
    // Path points are stored in device pixels without the surface origin, so that part of
    // deviceOffset is taken off again. A later change of the origins does not move points already
    // recorded.
    const QPoint d = deviceOffset(dc) - surfaceOffset(dc);
    dc->path.push_back(PathFigure{{QPointF(x + d.x(), y + d.y())}, false});
  }
  return TRUE;
}

BOOL GetCurrentPositionEx(HDC dc, LPPOINT position) {
  return getPoint(dc, &DCState::position, position);
}

int GetDeviceCaps(HDC dcHandle, int index) {
  HDC__* dc = asDC(dcHandle);
  if (!dc) return 0;
  HBITMAP__* bitmap = targetBitmap(dc);
  switch (index) {
    case TECHNOLOGY: return DT_RASDISPLAY;
    case LOGPIXELSX:
    case LOGPIXELSY: return 96;
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    case NUMCOLORS: return -1;
    case SIZEPALETTE: return 0;
    case HORZRES: return bitmap ? bitmap->width : 0;
    case VERTRES: return bitmap ? bitmap->height : 0;
    // Millimetres at 96 dots per inch.
    case HORZSIZE: return bitmap ? bitmap->width * 254 / 960 : 0;
    // 25.4 mm per inch over 96 dots, scaled by ten to stay in integers and truncated: 1080 rows
    // give 285, not 285.75.
    case VERTSIZE: return bitmap ? bitmap->height * 254 / 960 : 0;
    case RASTERCAPS: return 0x0001 | 0x0008 | 0x0800;  // RC_BITBLT | RC_BITMAP64 | RC_STRETCHBLT
    default: return 0;
  }
}
