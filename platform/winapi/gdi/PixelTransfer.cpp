// Block transfers work directly on the 32-bit pixels: one routine maps every
// destination pixel inside the clip to its source pixel (nearest, mirrored
// when asked) and combines the two by a raster operation, a blend or a
// colour key.
#include "winapi/gdi/GdiInternal.h"
#include "winapi/gdi/PixelKernels.h"

#include <algorithm>
#include <cstring>

using namespace kxgdi;

namespace kxgdi {
// Declared ahead of its definition because run calls it for operations that need the brush.
std::uint32_t brushPixel(const Paint& paint, int x, int y);
}

namespace {

// A view of 32-bit pixels that it does not own, so the bitmap or DIB buffer behind it must outlive
// it. row() does no bounds check; run tests each row and column against width and height first.
struct SourceView {
  const std::uint8_t* row0 = nullptr;
  // Counted in bytes, and negative for a bottom-up DIB, so that row(0) is the top row of the image
  // in either layout.
  std::ptrdiff_t stride = 0;
  int width = 0;
  int height = 0;
  const std::uint32_t* row(int y) const {
    return reinterpret_cast<const std::uint32_t*>(row0 + stride * y);
  }
};

SourceView viewOf(const HBITMAP__* b) { return SourceView{b->row0, b->stride, b->width, b->height}; }

enum class OpKind { Rop3, Constant, PerPixel, ColorKey };

// How run combines the two pixels. kind decides which fields count: rop and pattern for Rop3,
// alpha for the two blends, key for ColorKey. The defaults describe a plain copy.
struct Op {
  OpKind kind = OpKind::Rop3;
  BYTE rop = 0xCC;
  Paint pattern;
  unsigned alpha = 255;
  std::uint32_t key = 0;
};

// Equals t / 255, truncated, for every t up to 65535, and the product still fits in 32 bits. The
// blends pass at most 255 * 255 = 65025, which gives 255; t = 254 gives 0.
inline unsigned div255(unsigned t) { return (t * 0x8081u) >> 23; }

// Evaluates a raster operation as a truth table on all bits at once: bit i of code is the result
// where pattern, source and destination have the bits of i, the pattern being the highest. Code
// 0x88 has bits 3 and 7 set, source and destination both 1 with the pattern either way, which
// makes s & d.
inline std::uint32_t ternary(BYTE code, std::uint32_t p, std::uint32_t s, std::uint32_t d) {
  std::uint32_t r = 0;
  for (int i = 0; i < 8; ++i) {
    if (!(code & (1u << i))) continue;
    r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
  }
  // Reading the destination keeps its fourth byte, as for the binary ops.
  const bool readsDest = (((code >> 1) ^ code) & 0x55) != 0;
  return (r & 0x00FFFFFFu) | (readsDest ? (d & 0xFF000000u) : 0xFF000000u);
}

// The source matters if two table entries that differ only in the source bit, i and i + 2,
// disagree; 0x33 picks the entries where that bit is 0. For 0xF0 the test gives 0xCC & 0x33 = 0,
// so no source is needed.
bool usesSource(BYTE code) { return (((code >> 2) ^ code) & 0x33) != 0; }
// The same test for the pattern bit, whose entries lie four apart: 0xF0 gives 0xFF & 0x0F, not
// zero, while 0xCC gives 0xC0 & 0x0F = 0.
bool usesPattern(BYTE code) { return (((code >> 4) ^ code) & 0x0F) != 0; }

// Nearest source index for each destination index: the source pixel under
// the centre of the destination pixel.
std::vector<int> nearestMap(int destCount, int srcStart, int srcCount, bool mirror) {
  std::vector<int> map(static_cast<std::size_t>(destCount));
  for (int i = 0; i < destCount; ++i) {
    // Twice the centre position keeps the sum in integers, and 64 bits keep the product from
    // overflowing. Two source pixels over four destination pixels give 0, 0, 1, 1; four over two
    // give 1, 3. Since 2 * i + 1 is less than 2 * destCount, j stays below srcCount.
    int j = static_cast<int>((2LL * i + 1) * srcCount / (2LL * destCount));
    if (mirror) j = srcCount - 1 - j;
    // srcStart may be negative or the range may run past the source, so entries can lie outside
    // the view; run checks them before reading.
    map[static_cast<std::size_t>(i)] = srcStart + j;
  }
  return map;
}

// Blends one pixel for the loop in run that handles stretched rows with columns outside the
// source; other rows go to blendConstantBytes, and the two must round alike. With a = 128, source
// 200 and destination 100 give 38300 / 255 = 150.
void blendConstant(std::uint8_t* d, const std::uint8_t* s, unsigned a) {
  const unsigned na = 255 - a;
  for (int k = 0; k < 4; ++k) d[k] = static_cast<std::uint8_t>(div255(s[k] * a + d[k] * na));
}

void blendPerPixel(std::uint8_t* d, const std::uint8_t* s, unsigned a) {
  std::uint8_t sc[4];
  // The source alpha is scaled with the colours, so keep below already reflects the constant
  // alpha.
  for (int k = 0; k < 4; ++k) sc[k] = a == 255 ? s[k] : static_cast<std::uint8_t>(div255(s[k] * a));
  const unsigned keep = 255 - sc[3];
  for (int k = 0; k < 4; ++k) {
    const unsigned v = sc[k] + div255(d[k] * keep);
    // The sum can pass 255 only if a colour byte is larger than its alpha. Colour 200 with alpha
    // 100 over 255 gives 200 + 155 = 355, stored as 255 instead of wrapping round.
    d[k] = static_cast<std::uint8_t>(v > 255 ? 255 : v);
  }
}

// Both rectangles have positive sizes once makeTransfer has normalised them; the direction
// survives only in the two mirror flags. dest stays uncut by the clip, because the mapping to the
// source is measured from its corner.
struct Transfer {
  QRect dest;       // surface coordinates, normalised
  QRect source;     // view coordinates, normalised
  bool mirrorX = false;
  bool mirrorY = false;
};

// A plain copy inside one bitmap: each row moves with memmove, the rows in
// the order that reads every source row before it is overwritten.
void moveWithinBitmap(HBITMAP__* target, const QRect& dest, const Transfer& t) {
  // The shifts come from the whole transfer, not from the clipped rectangle dest, so clipping does
  // not move the image. A source starting at -3 for a destination at 0 gives shiftX = -3, and
  // copying then begins at column 3.
  const int shiftX = t.source.left() - t.dest.left();
  const int shiftY = t.source.top() - t.dest.top();
  // Keep to the rows and columns the source has.
  const int x0 = std::max(dest.left(), -shiftX);
  const int x1 = std::min(dest.right() + 1, target->width - shiftX);
  const int y0 = std::max(dest.top(), -shiftY);
  const int y1 = std::min(dest.bottom() + 1, target->height - shiftY);
  if (x1 <= x0 || y1 <= y0) return;
  const std::size_t bytes = std::size_t(x1 - x0) * 4;
  auto moveRow = [&](int y) { std::memmove(target->row(y) + x0, target->row(y + shiftY) + x0 + shiftX, bytes); };
  // With the source below or level, going down reads each row before it is overwritten; with the
  // source above, only going up does. Overlap inside one row is left to memmove.
  if (shiftY >= 0) {
    for (int y = y0; y < y1; ++y) moveRow(y);
  } else {
    for (int y = y1 - 1; y >= y0; --y) moveRow(y);
  }
}

// Carries out every transfer in four steps: cut the destination by the clip, detach the source if
// it is the target itself, build the coordinate maps, then combine row by row. A null src means
// the operation uses no source. Destination pixels whose source pixel lies outside the view are
// left untouched.
void run(HDC__* dc, const Transfer& transfer, const SourceView* src, const Op& op) {
  HBITMAP__* target = targetBitmap(dc);
  if (!target || transfer.dest.isEmpty()) return;
  // The rectangles of the destination inside the clip; a clip of one
  // rectangle (the usual case) needs no region arithmetic.
  const QRegion& clip = clipRegion(dc);
  QRect single;
  QRegion pieces;
  const QRect* areaBegin = &single;
  const QRect* areaEnd = &single + 1;
  // An empty clip also comes this way and ends at the isEmpty test.
  if (clip.rectCount() <= 1) {
    single = transfer.dest & clip.boundingRect();
    if (single.isEmpty()) return;
  } else {
    pieces = QRegion(transfer.dest) & clip;
    if (pieces.isEmpty()) return;
    areaBegin = pieces.begin();
    areaEnd = pieces.end();
  }

  Transfer t = transfer;
  std::vector<std::uint32_t> copy;
  SourceView view;
  if (src) {
    view = *src;
    // The same first row means source and target share their pixels, so writing could destroy
    // pixels still to be read.
    if (src->row0 == target->row0) {
      const bool plainCopy = op.kind == OpKind::Rop3 && op.rop == 0xCC;
      const bool unscaled = t.dest.size() == t.source.size() && !t.mirrorX && !t.mirrorY;
      // Only a single rectangle can be moved in place: with several, an earlier piece could
      // overwrite the source of a later one.
      if (plainCopy && unscaled && areaEnd - areaBegin == 1) {
        moveWithinBitmap(target, *areaBegin, t);
        return;
      }
      // Otherwise the part of the source inside the bitmap is read from a
      // copy of just that part, moved to the copy's origin.
      const QRect s = t.source & QRect(0, 0, src->width, src->height);
      if (s.isEmpty()) return;
      copy.resize(std::size_t(s.width()) * s.height());
      for (int y = s.top(); y <= s.bottom(); ++y) {
        std::memcpy(&copy[std::size_t(y - s.top()) * s.width()], src->row(y) + s.left(),
                    std::size_t(s.width()) * 4);
      }
      view = SourceView{reinterpret_cast<const std::uint8_t*>(copy.data()),
                        std::ptrdiff_t(s.width()) * 4, s.width(), s.height()};
      // Only the origin moves; parts of the rectangle outside the bitmap stay outside the copy. A
      // source starting at column 10 now starts at 0, while one starting at -3 stays at -3 and its
      // missing columns are still skipped.
      t.source.translate(-s.topLeft());
    }
  }
  const bool sameSize = t.dest.width() == t.source.width() && t.dest.height() == t.source.height();
  const bool identity = sameSize && !t.mirrorX && !t.mirrorY;
  // An unscaled, unmirrored transfer needs only an offset, so the maps stay empty, and srcX and
  // srcY must not index them then.
  const std::vector<int> xmap = identity ? std::vector<int>{}
      : nearestMap(t.dest.width(), t.source.left(), t.source.width(), t.mirrorX);
  const std::vector<int> ymap = identity ? std::vector<int>{}
      : nearestMap(t.dest.height(), t.source.top(), t.source.height(), t.mirrorY);
  // Stretched rows take the fast gather when every mapped column exists.
  bool columnsInside = src != nullptr;
  for (int sx : xmap) columnsInside = columnsInside && sx >= 0 && sx < view.width;
  // Kept outside the loop so that its storage is reused from row to row.
  std::vector<std::uint32_t> gathered;
  auto srcX = [&](int x) { return identity ? t.source.left() + (x - t.dest.left()) : xmap[static_cast<std::size_t>(x - t.dest.left())]; };
  auto srcY = [&](int y) { return identity ? t.source.top() + (y - t.dest.top()) : ymap[static_cast<std::size_t>(y - t.dest.top())]; };

  for (const QRect* piece = areaBegin; piece != areaEnd; ++piece) {
    const QRect& r = *piece;
    for (int y = r.top(); y <= r.bottom(); ++y) {
      std::uint32_t* drow = target->row(y);
      const std::uint32_t* srow = nullptr;
      if (src) {
        const int sy = srcY(y);
        if (sy < 0 || sy >= view.height) continue;
        srow = view.row(sy);
      }
      int x0 = r.left();
      int x1 = r.right() + 1;
      if (src && identity) {
        // Keep to the columns the source has.
        const int shift = t.source.left() - t.dest.left();
        // Source column = x + shift, so these limits keep it from 0 to view.width - 1. Source
        // column 0 over destination column 5 makes shift -5, and no x below 5 is written.
        x0 = std::max(x0, -shift);
        x1 = std::min(x1, view.width - shift);
        if (x1 <= x0) continue;
        if (op.kind == OpKind::Rop3 && op.rop == 0xCC) {
          // memcpy allows no overlap; there is none, because a source in the target bitmap was
          // either moved above or replaced by a copy.
          std::memcpy(drow + x0, srow + x0 + shift, std::size_t(x1 - x0) * 4);
          continue;
        }
        if (op.kind == OpKind::Constant) {
          blendConstantBytes(reinterpret_cast<std::uint8_t*>(drow + x0),
                             reinterpret_cast<const std::uint8_t*>(srow + x0 + shift), (x1 - x0) * 4, op.alpha);
          continue;
        }
        if (op.kind == OpKind::PerPixel) {
          blendPremultipliedPixels(drow + x0, srow + x0 + shift, x1 - x0, op.alpha);
          continue;
        }
      }
      if (src && !identity && columnsInside &&
          ((op.kind == OpKind::Rop3 && op.rop == 0xCC) || op.kind == OpKind::Constant)) {
        // The map starts at the left edge of the unclipped destination, so a clipped row enters it
        // further along: with the destination at 10 and the clip at 14, it begins at entry 4.
        const int* map = xmap.data() + (x0 - t.dest.left());
        if (op.kind == OpKind::Constant) {
          // The blend kernel reads its source as consecutive pixels, so the stretched row is first
          // laid out at destination size.
          gathered.resize(static_cast<std::size_t>(x1 - x0));
          // A source one pixel wide maps every column to that pixel.
          if (view.width == 1) fillPixels(gathered.data(), x1 - x0, srow[0]);
          else gatherPixels(gathered.data(), srow, map, x1 - x0);
          blendConstantBytes(reinterpret_cast<std::uint8_t*>(drow + x0),
                             reinterpret_cast<const std::uint8_t*>(gathered.data()), (x1 - x0) * 4, op.alpha);
        } else if (view.width == 1) {
          fillPixels(drow + x0, x1 - x0, srow[0]);
        } else {
          gatherPixels(drow + x0, srow, map, x1 - x0);
        }
        continue;
      }
      // One pixel at a time for whatever the fast paths left: other raster operations, colour
      // keys, stretched per-pixel blends and stretched rows with columns outside the source.
      for (int x = x0; x < x1; ++x) {
        std::uint32_t s = 0;
        if (src) {
          const int sx = srcX(x);
          if (sx < 0 || sx >= view.width) continue;
          s = srow[sx];
        }
        std::uint32_t& d = drow[x];
        switch (op.kind) {
          case OpKind::Rop3:
            if (op.rop == 0xCC) {
              d = s;
            } else {
              // The brush is sampled at surface coordinates, so neighbouring transfers with one
              // brush origin join without a seam in the pattern.
              const std::uint32_t p = usesPattern(op.rop) ? brushPixel(op.pattern, x, y) : 0;
              d = ternary(op.rop, p, s, d);
            }
            break;
          case OpKind::Constant:
            blendConstant(reinterpret_cast<std::uint8_t*>(&d), reinterpret_cast<const std::uint8_t*>(&s), op.alpha);
            break;
          case OpKind::PerPixel:
            blendPerPixel(reinterpret_cast<std::uint8_t*>(&d), reinterpret_cast<const std::uint8_t*>(&s), op.alpha);
            break;
          case OpKind::ColorKey:
            // The key has no fourth byte, so the source's fourth byte plays no part in the
            // comparison, though it is copied with the rest.
            if ((s & 0xFFFFFF) != op.key) d = s;
            break;
        }
      }
    }
  }
}

// Turns a negative size into a positive one that still includes the starting pixel: x = 10 with w
// = -3 becomes x = 8 with width 3, covering 8, 9 and 10. The flags record which axes ran
// backwards.
QRect normalised(int x, int y, int w, int h, bool& mirrored, bool& mirroredY) {
  mirrored = w < 0;
  mirroredY = h < 0;
  if (w < 0) {
    x += w + 1;
    w = -w;
  }
  if (h < 0) {
    y += h + 1;
    h = -h;
  }
  return QRect(x, y, w, h);
}

// Destination rectangle of a logical (x, y, w, h) in surface pixels.
Transfer makeTransfer(const HDC__* dest, int x, int y, int w, int h, QPoint srcOffset, int sx,
                      int sy, int sw, int sh) {
  Transfer t;
  bool dmx, dmy, smx, smy;
  t.dest = normalised(x, y, w, h, dmx, dmy).translated(deviceOffset(dest));
  t.source = normalised(sx, sy, sw, sh, smx, smy).translated(srcOffset);
  // Mirroring both sides cancels out, so only a difference in direction flips the image.
  t.mirrorX = dmx != smx;
  t.mirrorY = dmy != smy;
  return t;
}

struct Source {
  HDC__* dc = nullptr;
  SourceView view;
};

// Fails for a handle that is not a DC and for a DC without a target bitmap. The view points
// straight at that bitmap's pixels.
bool sourceOf(HDC handle, Source& out) {
  out.dc = asDC(handle);
  if (!out.dc) return false;
  HBITMAP__* b = targetBitmap(out.dc);
  if (!b) return false;
  out.view = viewOf(b);
  return true;
}

Op rop3(const HDC__* dc, DWORD rop) {
  Op op;
  op.kind = OpKind::Rop3;
  // The operation code is the third byte of the value: 0x00CC0020 gives 0xCC.
  op.rop = static_cast<BYTE>((rop >> 16) & 0xFF);
  if (usesPattern(op.rop)) {
    // The brush is resolved only when the code depends on it; otherwise the pattern stays at its
    // defaults and is not read.
    op.pattern = brushPaint(dc, dc->state.brush);
    // brushPaint takes over the DC's binary operation, which has no part here: the ternary code
    // alone combines the pixels.
    op.pattern.rop2 = R2_COPYPEN;
  }
  return op;
}

}  // namespace

namespace kxgdi {

// Gives the brush colour at one surface pixel, as the pattern operand of ternary. Its hatch shapes
// have to match hatchBit in Raster.cpp, or fills and transfers with one brush would differ.
std::uint32_t brushPixel(const Paint& paint, int x, int y) {
  // The remainder of a negative number is negative in C++, so pixels left of or above the brush
  // origin need the correction: -1 with n = 8 becomes 7.
  auto wrap = [](int v, int n) {
    const int m = v % n;
    return m < 0 ? m + n : m;
  };
  switch (paint.kind) {
    case Paint::Kind::Solid: return paint.color;
    // A null brush still has to supply an operand, and counts as opaque black.
    case Paint::Kind::None: return 0xFF000000u;
    case Paint::Kind::Hatch: {
      // Same hatch table as the fills.
      const int px = wrap(x - paint.brushOrigin.x(), 8);
      const int py = wrap(y - paint.brushOrigin.y(), 8);
      bool bit = false;
      switch (paint.brush->hatch) {
        case HS_HORIZONTAL: bit = py == 0; break;
        case HS_VERTICAL: bit = px == 0; break;
        case HS_FDIAGONAL: bit = px == py; break;
        case HS_BDIAGONAL: bit = px + py == 7; break;
        case HS_CROSS: bit = px == 0 || py == 0; break;
        case HS_DIAGCROSS: bit = px == py || px + py == 7; break;
        default: break;
      }
      // Gaps give the background colour whatever the background mode is, since the operation needs
      // a value for each pixel.
      return bit ? paint.color : paint.background;
    }
    case Paint::Kind::Pattern: {
      const HBRUSH__* b = paint.brush;
      // The pattern is stored row by row, patternWidth pixels each; the fourth byte is forced to
      // opaque.
      return b->pattern[std::size_t(wrap(y - paint.brushOrigin.y(), b->patternHeight)) * b->patternWidth +
                        std::size_t(wrap(x - paint.brushOrigin.x(), b->patternWidth))] | 0xFF000000u;
    }
  }
  return 0;
}

}  // namespace kxgdi

BOOL PatBlt(HDC dcHandle, int x, int y, int width, int height, DWORD rop) {
  HDC__* dc = asDC(dcHandle);
  if (!dc) return FALSE;
  const Op op = rop3(dc, rop);
  if (usesSource(op.rop)) return FALSE;
  Transfer t = makeTransfer(dc, x, y, width, height, QPoint(), 0, 0, width, height);
  // With source and destination equal, run takes the unscaled path and builds no maps. A negative
  // size mirrors both sides alike, so it cancels out.
  t.source = t.dest;
  run(dc, t, nullptr, op);
  return TRUE;
}

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc,
            DWORD rop) {
  HDC__* dc = asDC(dest);
  if (!dc) return FALSE;
  const Op op = rop3(dc, rop);
  // Decided before the source handle is looked at, so src may be null for an operation such as
  // BLACKNESS.
  if (!usesSource(op.rop)) return PatBlt(dest, x, y, width, height, rop);
  Source s;
  if (!sourceOf(src, s)) return FALSE;
  // Both sides get the same size, so the transfer is never scaled, and a negative size mirrors
  // both and has no effect on the direction.
  const Transfer t = makeTransfer(dc, x, y, width, height, deviceOffset(s.dc), xSrc, ySrc, width, height);
  run(dc, t, &s.view, op);
  return TRUE;
}

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc,
                int srcWidth, int srcHeight, DWORD rop) {
  HDC__* dc = asDC(dest);
  if (!dc) return FALSE;
  const Op op = rop3(dc, rop);
  if (!usesSource(op.rop)) return PatBlt(dest, x, y, width, height, rop);
  Source s;
  // An empty source has no pixel to map to and is an error, whereas an empty destination succeeds
  // and draws nothing.
  if (!sourceOf(src, s) || srcWidth == 0 || srcHeight == 0) return FALSE;
  const Transfer t = makeTransfer(dc, x, y, width, height, deviceOffset(s.dc), xSrc, ySrc, srcWidth, srcHeight);
  run(dc, t, &s.view, op);
  return TRUE;
}

BOOL AlphaBlend(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc,
                int srcWidth, int srcHeight, BLENDFUNCTION blend) {
  HDC__* dc = asDC(dest);
  Source s;
  if (!dc || !sourceOf(src, s) || blend.BlendOp != AC_SRC_OVER) return FALSE;
  if (width < 0 || height < 0 || srcWidth < 0 || srcHeight < 0) return FALSE;
  // The source rectangle must lie inside the source bitmap.
  const QRect source = QRect(xSrc, ySrc, srcWidth, srcHeight).translated(deviceOffset(s.dc));
  // The check uses the source DC's device offset, as the transfer does. An empty rectangle passes
  // and reaches the zero-size test below, which reports success.
  if (!QRect(0, 0, s.view.width, s.view.height).contains(source) && !source.isEmpty()) return FALSE;
  if (width == 0 || height == 0 || srcWidth == 0 || srcHeight == 0) return TRUE;
  Op op;
  op.kind = (blend.AlphaFormat & AC_SRC_ALPHA) ? OpKind::PerPixel : OpKind::Constant;
  op.alpha = blend.SourceConstantAlpha;
  // The blend would give back each destination byte unchanged, so the work is skipped.
  if (op.kind == OpKind::Constant && op.alpha == 0) return TRUE;
  const Transfer t = makeTransfer(dc, x, y, width, height, deviceOffset(s.dc), xSrc, ySrc, srcWidth, srcHeight);
  run(dc, t, &s.view, op);
  return TRUE;
}

BOOL TransparentBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc,
                    int ySrc, int srcWidth, int srcHeight, UINT transparent) {
  HDC__* dc = asDC(dest);
  Source s;
  if (!dc || !sourceOf(src, s)) return FALSE;
  // Unlike StretchBlt, negative sizes are refused, so this call never mirrors.
  if (width <= 0 || height <= 0 || srcWidth <= 0 || srcHeight <= 0) return FALSE;
  Op op;
  op.kind = OpKind::ColorKey;
  op.key = toPixel(transparent) & 0xFFFFFF;
  const Transfer t = makeTransfer(dc, x, y, width, height, deviceOffset(s.dc), xSrc, ySrc, srcWidth, srcHeight);
  run(dc, t, &s.view, op);
  return TRUE;
}

// ---------------------------------------------------------------- DIBs

namespace {

HBITMAP__* asBitmap(HBITMAP handle) {
  // The type is checked before the cast, so a handle to another kind of object gives null.
  GdiObject* object = asObject(handle);
  return object && object->type == OBJ_BITMAP ? static_cast<HBITMAP__*>(object) : nullptr;
}

// The header test shared by the DIB functions. Height may have either sign, as the sign gives the
// row order, but the width must be positive because it sets the row length.
bool is32BitInfo(const BITMAPINFO* info) {
  return info && info->bmiHeader.biBitCount == 32 && info->bmiHeader.biWidth > 0 &&
         info->bmiHeader.biHeight != 0 &&
         (info->bmiHeader.biCompression == BI_RGB || info->bmiHeader.biCompression == BI_BITFIELDS);
}

// Scan line `line` of a DIB (0 = the first in memory) as a bitmap row.
int rowOfScan(int line, int height, bool topDown) { return topDown ? line : height - 1 - line; }

SourceView dibView(const void* bits, const BITMAPINFOHEADER& h) {
  const int height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
  const std::ptrdiff_t rowBytes = std::ptrdiff_t(h.biWidth) * 4;
  const auto* base = static_cast<const std::uint8_t*>(bits);
  if (h.biHeight < 0) return SourceView{base, rowBytes, h.biWidth, height};
  // A bottom-up DIB has its top row last in memory, so the view starts there and steps backwards.
  // With width 2 and height 3, row 0 is at byte 16 and row 2 at byte 0.
  return SourceView{base + rowBytes * (height - 1), -rowBytes, h.biWidth, height};
}

}  // namespace

int GetDIBits(HDC dc, HBITMAP bitmapHandle, UINT startScan, UINT scanLines, void* bits,
              BITMAPINFO* info, UINT usage) {
  HBITMAP__* bitmap = asBitmap(bitmapHandle);
  if (!asDC(dc) || !bitmap || !info) return 0;
  BITMAPINFOHEADER& h = info->bmiHeader;
  // This query comes before the format check, so the caller's header need not be filled in yet.
  if (!bits) {
    h.biWidth = bitmap->width;
    h.biHeight = bitmap->height;
    h.biPlanes = 1;
    h.biBitCount = 32;
    h.biCompression = BI_RGB;
    h.biSizeImage = static_cast<DWORD>(bitmap->width * 4 * bitmap->height);
    return bitmap->height;
  }
  if (!is32BitInfo(info)) return 0;
  const bool topDown = h.biHeight < 0;
  // Computed in 64 bits so that a startScan beyond the bitmap gives 0 lines instead of a huge
  // unsigned count.
  const int lines = std::min<long long>(scanLines, std::max(0LL, (long long)bitmap->height - startScan));
  const int width = std::min(bitmap->width, static_cast<int>(h.biWidth));
  auto* out = static_cast<std::uint8_t*>(bits);
  for (int k = 0; k < lines; ++k) {
    // Scan lines count from the bitmap's bottom row unless the header asks for top-down: in a
    // bitmap 10 rows high, bottom-up scan 2 is row 7.
    const int row = rowOfScan(static_cast<int>(startScan) + k, bitmap->height, topDown);
    // The buffer's rows are biWidth pixels long even if the bitmap is narrower; the rest of each
    // row is left as it was.
    std::memcpy(out + std::size_t(k) * h.biWidth * 4, bitmap->row(row), std::size_t(width) * 4);
  }
  return lines;
}

int SetDIBits(HDC dc, HBITMAP bitmapHandle, UINT startScan, UINT scanLines, const void* bits,
              const BITMAPINFO* info, UINT usage) {
  HBITMAP__* bitmap = asBitmap(bitmapHandle);
  // A null DC is accepted here, unlike in GetDIBits, but a handle that is given must be valid.
  if ((dc && !asDC(dc)) || !bitmap || !bits || !is32BitInfo(info)) return 0;
  const BITMAPINFOHEADER& h = info->bmiHeader;
  const bool topDown = h.biHeight < 0;
  const int lines = std::min<long long>(scanLines, std::max(0LL, (long long)bitmap->height - startScan));
  const int width = std::min(bitmap->width, static_cast<int>(h.biWidth));
  const auto* in = static_cast<const std::uint8_t*>(bits);
  for (int k = 0; k < lines; ++k) {
    const int row = rowOfScan(static_cast<int>(startScan) + k, bitmap->height, topDown);
    // A DIB narrower than the bitmap changes only the left columns of each row.
    std::memcpy(bitmap->row(row), in + std::size_t(k) * h.biWidth * 4, std::size_t(width) * 4);
  }
  return lines;
}

int StretchDIBits(HDC dcHandle, int xDest, int yDest, int destWidth, int destHeight, int xSrc,
                  int ySrc, int srcWidth, int srcHeight, const void* bits,
                  const BITMAPINFO* info, UINT usage, DWORD rop) {
  HDC__* dc = asDC(dcHandle);
  if (!dc || !bits || !is32BitInfo(info) || srcWidth == 0 || srcHeight == 0) return 0;
  const SourceView view = dibView(bits, info->bmiHeader);
  // A bottom-up DIB counts ySrc from its bottom row.
  int top = ySrc;
  // The view counts rows from the top, so the start is converted: with height 10, ySrc 2 and
  // srcHeight 3 it becomes row 5, and rows 5 to 7 are read.
  if (info->bmiHeader.biHeight > 0) top = view.height - ySrc - srcHeight;
  const Transfer t = makeTransfer(dc, xDest, yDest, destWidth, destHeight, QPoint(), xSrc, top, srcWidth, srcHeight);
  run(dc, t, &view, rop3(dc, rop));
  // The count is the requested source height, however much the clip removed.
  return std::abs(srcHeight);
}

int SetDIBitsToDevice(HDC dc, int xDest, int yDest, DWORD width, DWORD height, int xSrc,
                      int ySrc, UINT startScan, UINT scanLines, const void* bits,
                      const BITMAPINFO* info, UINT usage) {
  if (!is32BitInfo(info) || startScan != 0) return 0;
  const int w = static_cast<int>(width);
  const int h = static_cast<int>(height);
  // Equal sizes on both sides make this an unscaled copy. A zero width or height also ends here,
  // as StretchDIBits returns 0 for it.
  if (StretchDIBits(dc, xDest, yDest, w, h, xSrc, ySrc, w, h, bits, info, usage, SRCCOPY) == 0) return 0;
  return static_cast<int>(std::min<UINT>(scanLines, static_cast<UINT>(std::abs(info->bmiHeader.biHeight))));
}
