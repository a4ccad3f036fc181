// The raster core: every fill, stroke and shape ends as a set of pixels
// (a QRegion in surface coordinates) that is intersected with the DC's clip
// and painted row by row with a colour or brush and a binary raster op.
#include "winapi/gdi/GdiInternal.h"
#include "winapi/gdi/PixelKernels.h"

#include <QtGui/QPainterPathStroker>
#include <QtGui/QPolygonF>

#include <algorithm>
#include <cmath>
#include <limits>

namespace kxgdi {
namespace {

inline std::uint32_t rop2(int code, std::uint32_t p, std::uint32_t d) {
  const unsigned table = static_cast<unsigned>(code - 1);
  std::uint32_t r = 0;
  if (table & 1) r |= ~p & ~d;
  if (table & 2) r |= ~p & d;
  if (table & 4) r |= p & ~d;
  if (table & 8) r |= p & d;
  // An operation that reads the destination keeps its fourth byte (so that
  // XOR twice restores it exactly); one that does not writes it opaque.
  const bool readsDest = (((table >> 1) ^ table) & 0x5) != 0;
  return (r & 0x00FFFFFFu) | (readsDest ? (d & 0xFF000000u) : 0xFF000000u);
}

bool hatchBit(LONG hatch, int px, int py) {
  switch (hatch) {
    case HS_HORIZONTAL: return py == 0;
    case HS_VERTICAL: return px == 0;
    case HS_FDIAGONAL: return px == py;
    case HS_BDIAGONAL: return px + py == 7;
    case HS_CROSS: return px == 0 || py == 0;
    case HS_DIAGCROSS: return px == py || px + py == 7;
    default: return false;
  }
}

inline int wrap(int v, int n) {
  const int m = v % n;
  return m < 0 ? m + n : m;
}

void paintRow(std::uint32_t* row, int y, int x0, int x1, const Paint& paint) {
  if (paint.rop2 == R2_NOP || paint.kind == Paint::Kind::None) return;
  switch (paint.kind) {
    case Paint::Kind::Solid:
      if (paint.rop2 == R2_COPYPEN) {
        fillPixels(row + x0, x1 - x0, paint.color);
      } else {
        for (int x = x0; x < x1; ++x) row[x] = rop2(paint.rop2, paint.color, row[x]);
      }
      return;
    case Paint::Kind::Hatch: {
      const int py = wrap(y - paint.brushOrigin.y(), 8);
      for (int x = x0; x < x1; ++x) {
        const int px = wrap(x - paint.brushOrigin.x(), 8);
        if (hatchBit(paint.brush->hatch, px, py)) {
          row[x] = rop2(paint.rop2, paint.color, row[x]);
        } else if (paint.opaqueBackground) {
          row[x] = rop2(paint.rop2, paint.background, row[x]);
        }
      }
      return;
    }
    case Paint::Kind::Pattern: {
      const HBRUSH__* b = paint.brush;
      const std::uint32_t* prow =
          &b->pattern[std::size_t(wrap(y - paint.brushOrigin.y(), b->patternHeight)) * b->patternWidth];
      for (int x = x0; x < x1; ++x) {
        const std::uint32_t p = prow[wrap(x - paint.brushOrigin.x(), b->patternWidth)] | 0xFF000000u;
        row[x] = paint.rop2 == R2_COPYPEN ? p : rop2(paint.rop2, p, row[x]);
      }
      return;
    }
    case Paint::Kind::None: return;
  }
}

}  // namespace

Paint solidPaint(std::uint32_t pixel, int rop) {
  Paint p;
  p.kind = Paint::Kind::Solid;
  p.color = pixel;
  p.rop2 = rop;
  return p;
}

Paint brushPaint(const HDC__* dc, const HBRUSH__* brush) {
  Paint p;
  p.rop2 = dc->state.rop2;
  if (!brush || brush->style == BS_NULL) {
    p.kind = Paint::Kind::None;
    return p;
  }
  p.brush = brush;
  p.color = toPixel(brush->color);
  p.background = toPixel(dc->state.bkColor);
  p.opaqueBackground = dc->state.bkMode == OPAQUE;
  p.brushOrigin = QPoint(dc->state.brushOrg.x, dc->state.brushOrg.y) + surfaceOffset(dc);
  if (brush->style == BS_HATCHED) {
    p.kind = Paint::Kind::Hatch;
  } else if (brush->style == BS_PATTERN && !brush->pattern.empty()) {
    p.kind = Paint::Kind::Pattern;
  } else {
    p.kind = Paint::Kind::Solid;
  }
  return p;
}

Paint penPaint(const HDC__* dc) {
  const HPEN__* pen = dc->state.pen;
  if (!pen || pen->dashStyle() == PS_NULL) {
    Paint p;
    p.kind = Paint::Kind::None;
    return p;
  }
  return solidPaint(toPixel(pen->color), dc->state.rop2);
}

void paintRegion(HDC__* dc, const QRegion& surfaceRegion, const Paint& paint) {
  if (paint.kind == Paint::Kind::None || paint.rop2 == R2_NOP) return;
  HBITMAP__* bitmap = targetBitmap(dc);
  if (!bitmap) return;
  const QRegion visible = surfaceRegion & clipRegion(dc);
  for (const QRect& r : visible) {
    for (int y = r.top(); y <= r.bottom(); ++y) {
      paintRow(bitmap->row(y), y, r.left(), r.right() + 1, paint);
    }
  }
}

namespace {

inline void pushMerged(Runs& out, std::size_t first, int x0, int x1) {
  if (x1 <= x0) return;
  if (out.size() > first && out.back().x1 >= x0) {
    out.back().x1 = std::max(out.back().x1, x1);
  } else {
    out.push_back(Run{x0, x1});
  }
}

}  // namespace

void intersectRuns(const Run* a, std::size_t na, const Run* b, std::size_t nb, Runs& out) {
  const std::size_t first = out.size();
  std::size_t i = 0, j = 0;
  while (i < na && j < nb) {
    pushMerged(out, first, std::max(a[i].x0, b[j].x0), std::min(a[i].x1, b[j].x1));
    if (a[i].x1 < b[j].x1) ++i;
    else ++j;
  }
}

void uniteRuns(const Run* a, std::size_t na, const Run* b, std::size_t nb, Runs& out) {
  const std::size_t first = out.size();
  std::size_t i = 0, j = 0;
  while (i < na || j < nb) {
    const Run& r = (j >= nb || (i < na && a[i].x0 <= b[j].x0)) ? a[i++] : b[j++];
    pushMerged(out, first, r.x0, r.x1);
  }
}

void subtractRuns(const Run* a, std::size_t na, const Run* b, std::size_t nb, Runs& out) {
  const std::size_t first = out.size();
  std::size_t j = 0;
  for (std::size_t i = 0; i < na; ++i) {
    int cur = a[i].x0;
    const int end = a[i].x1;
    while (j < nb && b[j].x1 <= cur) ++j;
    for (std::size_t k = j; k < nb && b[k].x0 < end && cur < end; ++k) {
      if (b[k].x0 > cur) pushMerged(out, first, cur, b[k].x0);
      cur = std::max(cur, b[k].x1);
    }
    pushMerged(out, first, cur, end);
  }
}

RowPainter::RowPainter(HDC__* dc, int top, int bottom) : bitmap_(targetBitmap(dc)) {
  if (!bitmap_) return;
  const QRegion& clip = clipRegion(dc);
  const QRect bounds = clip.boundingRect();
  top_ = std::max(top, bounds.top());
  bottom_ = std::min(bottom, bounds.bottom() + 1);
  if (bottom_ <= top_) return;
  const std::size_t n = static_cast<std::size_t>(bottom_ - top_);
  // Count, then place: a region's rectangles come band by band and, in a
  // band, from left to right, so each row's runs come out sorted.
  std::vector<std::size_t> count(n + 1, 0);
  for (const QRect& r : clip) {
    for (int y = std::max(r.top(), top_); y < std::min(r.bottom() + 1, bottom_); ++y) ++count[y - top_];
  }
  clipStart_.assign(n + 1, 0);
  for (std::size_t k = 0; k < n; ++k) clipStart_[k + 1] = clipStart_[k] + count[k];
  clip_.resize(clipStart_[n]);
  std::vector<std::size_t> fill(clipStart_.begin(), clipStart_.end() - 1);
  for (const QRect& r : clip) {
    for (int y = std::max(r.top(), top_); y < std::min(r.bottom() + 1, bottom_); ++y)
      clip_[fill[y - top_]++] = Run{r.left(), r.right() + 1};
  }
}

void RowPainter::paint(int y, const Run* runs, std::size_t n, const Paint& paint) {
  if (!bitmap_ || y < top_ || y >= bottom_ || n == 0) return;
  if (paint.kind == Paint::Kind::None || paint.rop2 == R2_NOP) return;
  const std::size_t k = static_cast<std::size_t>(y - top_);
  scratch_.clear();
  intersectRuns(runs, n, clip_.data() + clipStart_[k], clipStart_[k + 1] - clipStart_[k], scratch_);
  std::uint32_t* row = bitmap_->row(y);
  for (const Run& r : scratch_) paintRow(row, y, r.x0, r.x1, paint);
}

void paintSpans(HDC__* dc, const Spans& spans, const Paint& paint) {
  if (paint.kind == Paint::Kind::None || paint.rop2 == R2_NOP || spans.empty()) return;
  int lastY = spans.front().y;
  int lastX1 = std::numeric_limits<int>::min();
  for (const Span& s : spans) {
    if (s.y < lastY || (s.y == lastY && s.x1 > s.x0 && s.x0 < lastX1)) {
      paintRegion(dc, regionFromSpans(spans), paint);
      return;
    }
    if (s.y != lastY) {
      lastY = s.y;
      lastX1 = std::numeric_limits<int>::min();
    }
    if (s.x1 > s.x0) lastX1 = s.x1;
  }
  RowPainter painter(dc, spans.front().y, spans.back().y + 1);
  Runs runs;
  std::size_t i = 0;
  while (i < spans.size()) {
    const int y = spans[i].y;
    runs.clear();
    for (; i < spans.size() && spans[i].y == y; ++i) {
      const Span& s = spans[i];
      if (s.x1 <= s.x0) continue;
      if (!runs.empty() && runs.back().x1 >= s.x0) runs.back().x1 = std::max(runs.back().x1, s.x1);
      else runs.push_back(Run{s.x0, s.x1});
    }
    painter.paint(y, runs.data(), runs.size(), paint);
  }
}

QRegion regionFromSpans(Spans spans) {
  if (spans.empty()) return {};
  auto before = [](const Span& a, const Span& b) { return a.y != b.y ? a.y < b.y : a.x0 < b.x0; };
  // Shapes give their spans in order already; only the others are sorted.
  if (!std::is_sorted(spans.begin(), spans.end(), before)) std::sort(spans.begin(), spans.end(), before);
  // Merge overlapping or touching runs of one row, in one flat list; rowStart
  // holds where each row's runs begin (and, last, the end).
  std::vector<Span> runs;
  runs.reserve(spans.size());
  std::vector<std::size_t> rowStart;
  for (const Span& s : spans) {
    if (s.x1 <= s.x0) continue;
    if (runs.empty() || runs.back().y != s.y) {
      rowStart.push_back(runs.size());
      runs.push_back(s);
    } else if (s.x0 <= runs.back().x1) {
      runs.back().x1 = std::max(runs.back().x1, s.x1);
    } else {
      runs.push_back(s);
    }
  }
  const std::size_t rowCount = rowStart.size();
  rowStart.push_back(runs.size());
  auto sameRuns = [&](std::size_t i, std::size_t j) {
    const std::size_t n = rowStart[i + 1] - rowStart[i];
    if (rowStart[j + 1] - rowStart[j] != n) return false;
    for (std::size_t k = 0; k < n; ++k) {
      const Span& a = runs[rowStart[i] + k];
      const Span& b = runs[rowStart[j] + k];
      if (a.x0 != b.x0 || a.x1 != b.x1) return false;
    }
    return true;
  };
  // Rows with equal runs that follow each other become one band.
  std::vector<QRect> rects;
  rects.reserve(runs.size());
  std::size_t i = 0;
  while (i < rowCount) {
    std::size_t j = i + 1;
    while (j < rowCount && runs[rowStart[j]].y == runs[rowStart[j - 1]].y + 1 && sameRuns(i, j)) ++j;
    const int top = runs[rowStart[i]].y;
    const int height = runs[rowStart[j - 1]].y - top + 1;
    for (std::size_t k = rowStart[i]; k < rowStart[i + 1]; ++k)
      rects.emplace_back(runs[k].x0, top, runs[k].x1 - runs[k].x0, height);
    i = j;
  }
  QRegion region;
  if (!rects.empty()) region.setRects(rects.data(), static_cast<int>(rects.size()));
  return region;
}

Spans ellipseSpans(int left, int top, int right, int bottom, RowRange rows) {
  Spans spans;
  if (right <= left || bottom <= top) return spans;
  // Pixel centres are tested against the ellipse of the box with radii a
  // quarter pixel short, which keeps small ellipses round (a 3 x 3 box gives
  // a plus, not a square) and large ones full to their box.
  const double a = std::max(0.25, (right - left) / 2.0 - 0.25);
  const double b = std::max(0.25, (bottom - top) / 2.0 - 0.25);
  const double cx = (left + right) / 2.0;
  const double cy = (top + bottom) / 2.0;
  for (int y = std::max(top, rows.top); y < std::min(bottom, rows.bottom); ++y) {
    const double dy = (y + 0.5 - cy) / b;
    const double v = 1.0 - dy * dy;
    if (v < 0) continue;
    const double hw = a * std::sqrt(v) + 1e-9;
    const int x0 = static_cast<int>(std::ceil(cx - hw - 0.5));
    const int x1 = static_cast<int>(std::floor(cx + hw - 0.5)) + 1;
    if (x1 > x0) spans.push_back(Span{y, std::max(x0, left), std::min(x1, right)});
  }
  return spans;
}

Spans roundRectSpans(int left, int top, int right, int bottom, int ew, int eh, RowRange rows) {
  Spans spans;
  if (right <= left || bottom <= top) return spans;
  ew = std::min({std::abs(ew), right - left, 2 * kMaxRows});
  eh = std::min({std::abs(eh), bottom - top, 2 * kMaxRows});
  const int first = std::max(top, rows.top);
  const int last = std::min(bottom, rows.bottom);
  if (ew < 2 || eh < 2) {
    for (int y = first; y < last; ++y) spans.push_back(Span{y, left, right});
    return spans;
  }
  // The corners are the quarters of an ew x eh ellipse.
  const Spans corner = ellipseSpans(0, 0, ew, eh);
  std::vector<std::pair<int, int>> cornerRow(static_cast<std::size_t>(eh), {ew / 2, ew / 2});
  for (const Span& s : corner) cornerRow[static_cast<std::size_t>(s.y)] = {s.x0, s.x1};
  const int half = eh / 2;
  for (int y = first; y < last; ++y) {
    int j = -1;
    if (y < top + half) j = y - top;
    else if (y >= bottom - half) j = y - (bottom - eh);
    if (j < 0) {
      spans.push_back(Span{y, left, right});
    } else {
      const auto [c0, c1] = cornerRow[static_cast<std::size_t>(j)];
      spans.push_back(Span{y, left + c0, right - (ew - c1)});
    }
  }
  return spans;
}

Spans polygonSpans(const std::vector<std::vector<QPointF>>& polygons, int fillMode, RowRange rows) {
  struct Edge {
    double x0, y0, x1, y1;
    int dir;
  };
  std::vector<Edge> edges;
  double ymin = 1e18, ymax = -1e18;
  for (const auto& poly : polygons) {
    const std::size_t n = poly.size();
    if (n < 2) continue;
    for (std::size_t i = 0; i < n; ++i) {
      const QPointF& a = poly[i];
      const QPointF& b = poly[(i + 1) % n];
      if (a.y() == b.y()) continue;
      edges.push_back(a.y() < b.y() ? Edge{a.x(), a.y(), b.x(), b.y(), 1}
                                    : Edge{b.x(), b.y(), a.x(), a.y(), -1});
      ymin = std::min({ymin, a.y(), b.y()});
      ymax = std::max({ymax, a.y(), b.y()});
    }
  }
  Spans spans;
  if (edges.empty()) return spans;
  std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.y0 < b.y0; });
  // Pixel (x, y) sits at the integer point (x, y); an edge owns the rows
  // from its top (included) to its bottom (excluded), and a span the
  // columns from its left crossing (included) to its right one (excluded).
  const int yStart = static_cast<int>(std::max<double>(std::ceil(ymin), rows.top));
  const int yEnd = static_cast<int>(std::min<double>(std::ceil(ymax), rows.bottom));
  std::vector<std::pair<double, int>> crossings;
  // Active edges: those whose rows have begun; finished ones drop out, so a
  // row costs only the edges that cross it.
  std::vector<const Edge*> active;
  std::size_t next = 0;
  for (int y = yStart; y < yEnd; ++y) {
    const double yc = y;
    while (next < edges.size() && edges[next].y0 <= yc) active.push_back(&edges[next++]);
    active.erase(std::remove_if(active.begin(), active.end(), [&](const Edge* e) { return yc >= e->y1; }),
                 active.end());
    crossings.clear();
    for (const Edge* e : active) {
      const double x = e->x0 + (yc - e->y0) * (e->x1 - e->x0) / (e->y1 - e->y0);
      crossings.emplace_back(x, e->dir);
    }
    // A row crosses few edges: insertion sort beats the general sort there.
    if (crossings.size() <= 16) {
      for (std::size_t i = 1; i < crossings.size(); ++i) {
        const std::pair<double, int> v = crossings[i];
        std::size_t j = i;
        for (; j > 0 && v < crossings[j - 1]; --j) crossings[j] = crossings[j - 1];
        crossings[j] = v;
      }
    } else {
      std::sort(crossings.begin(), crossings.end());
    }
    auto addSpan = [&](double xa, double xb) {
      const int x0 = static_cast<int>(std::ceil(xa));
      const int x1 = static_cast<int>(std::ceil(xb));
      if (x1 > x0) spans.push_back(Span{y, x0, x1});
    };
    if (fillMode == WINDING) {
      int winding = 0;
      for (std::size_t i = 0; i + 1 < crossings.size(); ++i) {
        winding += crossings[i].second;
        if (winding != 0) addSpan(crossings[i].first, crossings[i + 1].first);
      }
    } else {
      for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
        addSpan(crossings[i].first, crossings[i + 1].first);
      }
    }
  }
  return spans;
}

QRegion polygonRegion(const std::vector<std::vector<QPointF>>& polygons, int fillMode, RowRange rows) {
  return regionFromSpans(polygonSpans(polygons, fillMode, rows));
}

RowRange drawRows(HDC__* dc, int margin) {
  const QRect box = clipRegion(dc).boundingRect();
  if (box.isEmpty()) return RowRange{0, 0};
  return RowRange{std::max(box.top() - margin, -kMaxRows), std::min(box.bottom() + 1 + margin, kMaxRows)};
}

QRegion frameOf(const QRegion& region, int w, int h) {
  // Across: a region's rectangles are its maximal runs in each band, so the
  // pixels w or more from either end of their run are each rectangle cut by
  // w at both sides.
  std::vector<QRect> cut;
  cut.reserve(static_cast<std::size_t>(region.rectCount()));
  for (const QRect& r : region)
    if (r.width() > 2 * w) cut.push_back(r.adjusted(w, 0, -w, 0));
  QRegion inner;
  if (!cut.empty()) inner.setRects(cut.data(), static_cast<int>(cut.size()));
  for (int d = 1; d <= h; ++d) inner &= region.translated(0, d) & region.translated(0, -d);
  return region - inner;
}

void bresenham(int x0, int y0, int x1, int y1, std::vector<QPoint>& out) {
  walkLine(x0, y0, x1, y1, [&out](int x, int y) { out.emplace_back(x, y); });
}

QRegion pointsRegion(std::vector<QPoint> points) {
  Spans spans;
  spans.reserve(points.size());
  for (const QPoint& p : points) spans.push_back(Span{p.y(), p.x(), p.x() + 1});
  return regionFromSpans(std::move(spans));
}

namespace {

std::vector<int> dashPattern(UINT style) {
  switch (style) {
    case PS_DASH: return {18, 6};
    case PS_DOT: return {3, 3};
    case PS_DASHDOT: return {9, 6, 3, 6};
    case PS_DASHDOTDOT: return {9, 3, 3, 3, 3, 3};
    case PS_ALTERNATE: return {1, 1};
    default: return {};
  }
}

bool isWide(const HPEN__* pen) { return pen->width > 1; }

// Where a cosmetic line is in its dash style: on (drawn) or off (gap).
// Without a style every pixel is on.
class DashWalker {
 public:
  explicit DashWalker(const std::vector<int>& dashes) : dashes_(dashes) {
    for (int d : dashes_) period_ += d;
    left_ = dashes_.empty() ? 0 : dashes_[0];
  }
  bool drawing() const { return index_ % 2 == 0; }
  void step() {
    if (dashes_.empty()) return;
    if (--left_ == 0) {
      index_ = (index_ + 1) % dashes_.size();
      left_ = dashes_[index_];
    }
  }
  void skip(int steps) {
    if (period_ == 0) return;
    for (int n = steps % period_; n > 0; --n) step();
  }

 private:
  const std::vector<int>& dashes_;
  int period_ = 0;
  std::size_t index_ = 0;
  int left_ = 0;
};

void fillStrokePath(HDC__* dc, const QPainterPath& path) {
  const HPEN__* pen = dc->state.pen;
  QPainterPathStroker stroker;
  stroker.setWidth(pen->width);
  Qt::PenCapStyle cap = Qt::RoundCap;
  if (pen->endCap == PS_ENDCAP_SQUARE) cap = Qt::SquareCap;
  if (pen->endCap == PS_ENDCAP_FLAT) cap = Qt::FlatCap;
  Qt::PenJoinStyle join = Qt::RoundJoin;
  if (pen->join == PS_JOIN_BEVEL) join = Qt::BevelJoin;
  if (pen->join == PS_JOIN_MITER) join = Qt::MiterJoin;
  stroker.setCapStyle(cap);
  stroker.setJoinStyle(join);
  const QPainterPath outline = stroker.createStroke(path);
  std::vector<std::vector<QPointF>> polygons;
  for (const QPolygonF& poly : outline.toFillPolygons()) {
    polygons.emplace_back(poly.begin(), poly.end());
  }
  paintSpans(dc, polygonSpans(polygons, WINDING, drawRows(dc, 1)), penPaint(dc));
}

}  // namespace

// A segment much longer than the box is cut to the part near it (its
// pixels there may move by one against the uncut line; they are far from
// anything visible either way).  `lead` receives the steps cut at the start.
void shortenToBox(QPoint& a, QPoint& b, const QRect& box, int& lead) {
  lead = 0;
  const int length = std::max(std::abs(b.x() - a.x()), std::abs(b.y() - a.y()));
  if (length < 4096 || (box.contains(a) && box.contains(b))) return;
  double t0 = 0, t1 = 1;
  const double dx = b.x() - a.x(), dy = b.y() - a.y();
  auto clip = [&](double p, double q) {
    if (p == 0) return q >= 0;
    const double r = q / p;
    if (p < 0) {
      if (r > t1) return false;
      t0 = std::max(t0, r);
    } else {
      if (r < t0) return false;
      t1 = std::min(t1, r);
    }
    return true;
  };
  if (!(clip(-dx, a.x() - box.left()) && clip(dx, box.right() - a.x()) &&
        clip(-dy, a.y() - box.top()) && clip(dy, box.bottom() - a.y()))) {
    lead = length;
    b = a;  // nothing near the box
    return;
  }
  const QPoint na(static_cast<int>(std::lround(a.x() + t0 * dx)), static_cast<int>(std::lround(a.y() + t0 * dy)));
  const QPoint nb(static_cast<int>(std::lround(a.x() + t1 * dx)), static_cast<int>(std::lround(a.y() + t1 * dy)));
  lead = std::max(std::abs(na.x() - a.x()), std::abs(na.y() - a.y()));
  if (t1 < 1) b = nb + (nb - na == QPoint() ? QPoint() : QPoint((dx > 0) - (dx < 0), (dy > 0) - (dy < 0)));
  a = na;
}

void strokePolyline(HDC__* dc, const std::vector<QPoint>& points, bool closed) {
  const HPEN__* pen = dc->state.pen;
  if (!pen || pen->dashStyle() == PS_NULL || points.size() < 2) return;
  if (isWide(pen)) {
    QPainterPath path{QPointF(points[0])};
    for (std::size_t i = 1; i < points.size(); ++i) path.lineTo(QPointF(points[i]));
    if (closed) path.closeSubpath();
    fillStrokePath(dc, path);
    return;
  }
  const std::size_t segments = closed ? points.size() : points.size() - 1;
  // Only pixels near the clip are kept; a far-off stretch of a very long
  // segment is not even walked, but the dash style still runs on over it.
  const QRect keep = clipRegion(dc).boundingRect();
  const std::vector<int> dashes = dashPattern(pen->dashStyle());
  std::vector<QPoint> on, off, segment;
  DashWalker walker(dashes);
  for (std::size_t i = 0; i < segments; ++i) {
    QPoint a = points[i];
    QPoint b = points[(i + 1) % points.size()];
    int lead = 0;
    shortenToBox(a, b, keep.adjusted(-2, -2, 2, 2), lead);
    walker.skip(lead);
    segment.clear();
    bresenham(a.x(), a.y(), b.x(), b.y(), segment);
    for (const QPoint& p : segment) {
      if (keep.contains(p)) (walker.drawing() ? on : off).push_back(p);
      walker.step();
    }
  }
  paintRegion(dc, pointsRegion(std::move(on)), penPaint(dc));
  if (!dashes.empty() && dc->state.bkMode == OPAQUE) {
    paintRegion(dc, pointsRegion(std::move(off)), solidPaint(toPixel(dc->state.bkColor), dc->state.rop2));
  }
}

namespace {

// The points of a polyline without those that lie within a twentieth of a
// pixel of the straight line that replaces them: a flattened arc strokes
// with a few dozen segments instead of thousands, for the same pixels.
std::vector<QPointF> withoutStraightRuns(const std::vector<QPointF>& pts) {
  if (pts.size() < 3) return pts;
  constexpr double kTolerance = 0.05;
  std::vector<QPointF> out{pts.front()};
  std::size_t anchor = 0;
  for (std::size_t i = 2; i < pts.size(); ++i) {
    const QPointF a = pts[anchor], b = pts[i];
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double length = std::hypot(dx, dy);
    // A run is never longer than kMaxRun points, so the test stays linear.
    constexpr std::size_t kMaxRun = 64;
    bool straight = length > 0 && i - anchor <= kMaxRun;
    for (std::size_t k = anchor + 1; straight && k < i; ++k) {
      const double distance = std::abs(dx * (pts[k].y() - a.y()) - dy * (pts[k].x() - a.x())) / length;
      straight = distance <= kTolerance;
    }
    if (!straight) {
      out.push_back(pts[i - 1]);
      anchor = i - 1;
    }
  }
  out.push_back(pts.back());
  return out;
}

}  // namespace

void strokeFloatPath(HDC__* dc, const std::vector<PathFigure>& figures) {
  const HPEN__* pen = dc->state.pen;
  if (!pen || pen->dashStyle() == PS_NULL) return;
  const QPointF offset = QPointF(surfaceOffset(dc));
  if (isWide(pen)) {
    // Only the segments that come near the clip are stroked: a long outline
    // drawn into a small surface (a tile) need not be stroked whole.  A cut
    // changes joins only a pen width or more outside the clip.
    const QRectF near = QRectF(clipRegion(dc).boundingRect()).adjusted(-2.0 * pen->width - 2, -2.0 * pen->width - 2,
                                                                       2.0 * pen->width + 2, 2.0 * pen->width + 2);
    QPainterPath path;
    for (const PathFigure& f : figures) {
      if (f.points.empty()) continue;
      std::vector<QPointF> pts;
      for (const QPointF& p : f.points) pts.push_back(p + offset);
      if (f.closed && pts.size() > 1) pts.push_back(pts.front());
      pts = withoutStraightRuns(pts);
      bool all = true;
      for (const QPointF& p : pts) all = all && near.contains(p);
      if (all) {
        path.moveTo(pts[0]);
        for (std::size_t i = 1; i < pts.size(); ++i) path.lineTo(pts[i]);
        if (f.closed) path.closeSubpath();
        continue;
      }
      bool open = false;
      for (std::size_t i = 1; i < pts.size(); ++i) {
        const QRectF segment = QRectF(pts[i - 1], pts[i]).normalized().adjusted(-0.5, -0.5, 0.5, 0.5);
        if (!segment.intersects(near)) {
          open = false;
          continue;
        }
        if (!open) path.moveTo(pts[i - 1]);
        path.lineTo(pts[i]);
        open = true;
      }
      if (pts.size() == 1 && near.contains(pts[0])) path.moveTo(pts[0]);
    }
    fillStrokePath(dc, path);
    return;
  }
  for (const PathFigure& f : figures) {
    std::vector<QPoint> pts;
    for (const QPointF& p : f.points) {
      const QPoint q((p + offset).toPoint());
      if (pts.empty() || pts.back() != q) pts.push_back(q);
    }
    if (pts.size() == 1) pts.push_back(pts[0]);
    strokePolyline(dc, pts, f.closed);
  }
}

double screenAngle(const QRectF& box, double x, double y) {
  // Counter-clockwise on the screen, so y grows downwards and is negated.
  const QPointF c = box.center();
  const double rx = std::max(box.width() / 2.0, 1e-9);
  const double ry = std::max(box.height() / 2.0, 1e-9);
  return std::atan2(-(y - c.y()) / ry, (x - c.x()) / rx);
}

std::vector<QPointF> ellipseArcPoints(const QRectF& box, double a0, double sweep) {
  const QPointF c = box.center();
  const double rx = box.width() / 2.0;
  const double ry = box.height() / 2.0;
  const double perimeter = std::abs(sweep) * std::max(rx, ry);
  const int steps = std::clamp(static_cast<int>(std::ceil(std::min(perimeter, 1e6) / 2.0)), 2, 8192);
  std::vector<QPointF> points;
  points.reserve(static_cast<std::size_t>(steps) + 1);
  for (int i = 0; i <= steps; ++i) {
    const double a = a0 + sweep * i / steps;
    points.emplace_back(c.x() + rx * std::cos(a), c.y() - ry * std::sin(a));
  }
  return points;
}

}  // namespace kxgdi
