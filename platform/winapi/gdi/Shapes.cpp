#include "winapi/gdi/GdiInternal.h"

#include <QtGui/QPainterPathStroker>
#include <algorithm>
#include <cmath>
#include <numbers>

using namespace kxgdi;

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// ---- paths: shapes record figures in DC device coordinates.

QPointF toPathPoint(const HDC__* dc, double x, double y) {
  const QPoint d = deviceOffset(dc) - surfaceOffset(dc);
  return QPointF(x + d.x(), y + d.y());
}

PathFigure& openFigure(HDC__* dc) {
  if (dc->path.empty() || dc->path.back().closed) {
    dc->path.push_back(PathFigure{{toPathPoint(dc, dc->state.position.x, dc->state.position.y)}, false});
  }
  return dc->path.back();
}

void recordClosed(HDC__* dc, const std::vector<QPointF>& logicalPoints) {
  PathFigure f;
  for (const QPointF& p : logicalPoints) f.points.push_back(toPathPoint(dc, p.x(), p.y()));
  f.closed = true;
  dc->path.push_back(std::move(f));
}

void recordLineTo(HDC__* dc, double x, double y) {
  openFigure(dc).points.push_back(toPathPoint(dc, x, y));
}

// ---- helpers

struct Box {
  int l, t, r, b;  // half-open
};

Box boxOf(int left, int top, int right, int bottom) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  return Box{left, top, right, bottom};
}

Box offsetBox(Box b, QPoint d) { return Box{b.l + d.x(), b.t + d.y(), b.r + d.x(), b.b + d.y()}; }

// The box the outline of a pen of width w covers: centred on the shape's
// edge pixels, or inside the box for PS_INSIDEFRAME.
Box penOuterBox(Box b, const HPEN__* pen) {
  const int w = pen->width;
  if (w <= 1 || pen->dashStyle() == PS_INSIDEFRAME) return b;
  return Box{b.l - w / 2, b.t - w / 2, b.r - 1 - w / 2 + w, b.b - 1 - w / 2 + w};
}

Box deflate(Box b, int w) { return Box{b.l + w, b.t + w, b.r - w, b.b - w}; }

bool hasPen(const HDC__* dc) { return dc->state.pen && dc->state.pen->dashStyle() != PS_NULL; }

bool styledPen(const HPEN__* pen) {
  const UINT s = pen->dashStyle();
  return pen->width <= 1 && s != PS_SOLID && s != PS_INSIDEFRAME && s != PS_NULL;
}

// A closed shape whose pixel set comes from `spansOf(box)`: the brush fills
// the inside, the pen its outline.
// `edgesOf(box)` (device pixels) are always outline: the straight edges of
// pies and chords.
// `wideEdgesOf(width)` (device pixels) is the stroke of those edges by a
// pen of that width.
template <typename SpansOf, typename EdgesOf, typename WideEdgesOf>
void drawClosedShape(HDC__* dc, Box logical, SpansOf&& spansOf,
                     const std::vector<QPointF>& outlineForStyles, EdgesOf&& edgesOf, WideEdgesOf&& wideEdgesOf) {
  const QPoint d = deviceOffset(dc);
  const Box box = offsetBox(logical, d);
  const Paint brush = brushPaint(dc, dc->state.brush);
  // Only rows near the clip are built; the margin keeps the cut rows' false
  // borders out of sight.
  const RowRange rows = drawRows(dc, (dc->state.pen ? dc->state.pen->width : 1) + 4);
  if (!hasPen(dc)) {
    // Without a pen GDI fills one pixel less to the right and bottom.
    paintSpans(dc, spansOf(Box{box.l, box.t, box.r - 1, box.b - 1}, rows), brush);
    return;
  }
  const HPEN__* pen = dc->state.pen;
  const Box outer = penOuterBox(box, pen);
  const QRegion all = regionFromSpans(spansOf(outer, rows));
  // A wide pen outlines the straight edges as a stroke of its width
  // centred on them, as it does the curve.
  const QRegion wideEdges = pen->width > 1 ? wideEdgesOf(pen->width) : QRegion();
  const QRegion inside = pen->width <= 1
                             ? all - frameOf(all, 1, 1) - edgesOf(outer)
                             : regionFromSpans(spansOf(deflate(outer, pen->width), rows)) - wideEdges;
  paintRegion(dc, inside, brush);
  if (styledPen(pen)) {
    std::vector<QPoint> pts;
    for (const QPointF& p : outlineForStyles) pts.push_back((p + QPointF(d)).toPoint());
    strokePolyline(dc, pts, true);
  } else {
    paintRegion(dc, (all - inside) | wideEdges, penPaint(dc));
  }
}

template <typename SpansOf>
void drawClosedShape(HDC__* dc, Box logical, SpansOf&& spansOf,
                     const std::vector<QPointF>& outlineForStyles) {
  drawClosedShape(dc, logical, spansOf, outlineForStyles, [](Box) { return QRegion(); }, [](int) { return QRegion(); });
}

Spans rectSpans(Box b, RowRange rows) {
  Spans s;
  for (int y = std::max(b.t, rows.top); y < std::min(b.b, rows.bottom); ++y) {
    if (b.r > b.l) s.push_back(Span{y, b.l, b.r});
  }
  return s;
}

std::vector<QPointF> rectOutline(Box b) {
  return {QPointF(b.l, b.t), QPointF(b.r - 1, b.t), QPointF(b.r - 1, b.b - 1), QPointF(b.l, b.b - 1)};
}

// The outline of an ellipse through the pixel centres of the box.
std::vector<QPointF> ellipseOutline(Box b) {
  const QRectF pixels(b.l, b.t, b.r - b.l - 1, b.b - b.t - 1);
  return ellipseArcPoints(pixels, 0, kTwoPi);
}

// Sweep from a0 to a1 in the DC's arc direction (radians, counter-clockwise
// positive); equal angles make a full turn.
double sweepOf(const HDC__* dc, double a0, double a1) {
  double s = std::fmod(a1 - a0, kTwoPi);
  if (dc->state.arcDirection == AD_COUNTERCLOCKWISE) {
    if (s <= 1e-12) s += kTwoPi;
    return s;
  }
  if (s >= -1e-12) s -= kTwoPi;
  return s;
}

// A half-open box as a continuous ellipse box in pixel coordinates (pixel
// (x, y) sits at the point (x, y)).
QRectF pixelBox(Box b) { return QRectF(b.l - 0.5, b.t - 0.5, b.r - b.l, b.b - b.t); }

struct ArcGeometry {
  QRectF box;  // continuous, logical
  double a0 = 0;
  double sweep = 0;
  QPointF start, end;
};

ArcGeometry arcGeometry(const HDC__* dc, Box b, int xs, int ys, int xe, int ye) {
  ArcGeometry g;
  g.box = pixelBox(b);
  g.a0 = screenAngle(g.box, xs, ys);
  g.sweep = sweepOf(dc, g.a0, screenAngle(g.box, xe, ye));
  // The first and last of ellipseArcPoints, without the points between.
  const QPointF c = g.box.center();
  const double rx = g.box.width() / 2.0, ry = g.box.height() / 2.0;
  const double a1 = g.a0 + g.sweep;
  g.start = QPointF(c.x() + rx * std::cos(g.a0), c.y() - ry * std::sin(g.a0));
  g.end = QPointF(c.x() + rx * std::cos(a1), c.y() - ry * std::sin(a1));
  return g;
}

// A polygon that covers the angular sector of the arc well beyond the
// ellipse.  The outer arc runs on the ellipse grown about its centre (not
// on a circle), so that its rays keep the ellipse's angles: on a flattened
// ellipse a circle's ray of the same parameter points elsewhere.
std::vector<QPointF> sectorPolygon(const ArcGeometry& g, QPointF apex, QPointF d) {
  const QPointF c = g.box.center();
  const double w = std::max(g.box.width(), 1.0), h = std::max(g.box.height(), 1.0);
  const double k = 2 + 4 / std::min(w, h);
  // Chords of at most 30 degrees of the grown ellipse stay outside the
  // ellipse itself (k cos 15 > 1), so a few points cover the sector.
  const int steps = std::max(1, static_cast<int>(std::ceil(std::abs(g.sweep) / (std::numbers::pi / 6))));
  std::vector<QPointF> poly{apex + d};
  for (int i = 0; i <= steps; ++i) {
    const double a = g.a0 + g.sweep * i / steps;
    poly.push_back(QPointF(c.x() + k * w / 2 * std::cos(a), c.y() - k * h / 2 * std::sin(a)) + d);
  }
  return poly;
}

enum class ArcShape { Pie, Chord };

// The straight edges of a pie (radii to both ends) or chord, end points
// included; only the given rows are kept.
QRegion edgePixels(const ArcGeometry& g, ArcShape shape, RowRange rows = kAllRows) {
  const QPoint centre = g.box.center().toPoint();
  const QPoint start = g.start.toPoint();
  const QPoint end = g.end.toPoint();
  std::vector<QPoint> edges{start, end};
  if (shape == ArcShape::Pie) {
    bresenham(centre.x(), centre.y(), start.x(), start.y(), edges);
    bresenham(centre.x(), centre.y(), end.x(), end.y(), edges);
  } else {
    bresenham(start.x(), start.y(), end.x(), end.y(), edges);
  }
  std::erase_if(edges, [rows](const QPoint& p) { return p.y() < rows.top || p.y() >= rows.bottom; });
  return pointsRegion(std::move(edges));
}

// The straight edges of a pie (both radii) or a chord stroked by a pen of
// the given width, with round joins and caps as GDI's geometric pens.
QRegion straightEdgeStroke(const ArcGeometry& g, ArcShape shape, int width, RowRange rows) {
  QPainterPath path(g.start);
  if (shape == ArcShape::Pie) path.lineTo(g.box.center());
  path.lineTo(g.end);
  QPainterPathStroker stroker;
  stroker.setWidth(width);
  stroker.setCapStyle(Qt::RoundCap);
  stroker.setJoinStyle(Qt::RoundJoin);
  std::vector<std::vector<QPointF>> polygons;
  for (const QPolygonF& poly : stroker.createStroke(path).toFillPolygons()) polygons.emplace_back(poly.begin(), poly.end());
  return polygonRegion(polygons, WINDING, rows);
}

// Per-row run lists of the rows [top, top + start.size() - 1).
struct RowRuns {
  int top = 0;
  std::vector<std::size_t> start{0};
  Runs runs;
  void endRow() { start.push_back(runs.size()); }
  std::size_t rows() const { return start.size() - 1; }
  const Run* at(std::size_t k) const { return runs.data() + start[k]; }
  std::size_t count(std::size_t k) const { return start[k + 1] - start[k]; }
};

// The common case of a solid pen one pixel wide, worked out row by row
// straight into the bitmap: the same pixels as the general path of
// drawClosedShape (the ellipse, cut by the sector, plus the straight edges;
// the pen takes the pixels on the border of that set and the edges, the
// brush the rest).  `box` and the radial points are in surface pixels.
void drawThinArcShape(HDC__* dc, Box box, ArcShape shape, bool full, int xs, int ys, int xe, int ye) {
  const RowRange rows = drawRows(dc, 5);
  const int top = std::max(rows.top, box.t);
  const int bottom = std::min(rows.bottom, box.b);
  if (bottom <= top) return;
  const std::size_t n = static_cast<std::size_t>(bottom - top);
  const Spans ellipse = ellipseSpans(box.l, box.t, box.r, box.b, rows);
  // Per row: the ellipse's run (empty when the row misses it).
  std::vector<Run> ellipseRow(n, Run{0, 0});
  for (const Span& sp : ellipse) ellipseRow[static_cast<std::size_t>(sp.y - top)] = Run{sp.x0, sp.x1};

  RowRuns all;   // the shape's pixels
  RowRuns edges; // the straight edges within the ellipse
  all.top = edges.top = top;
  all.start.reserve(n + 1);
  edges.start.reserve(n + 1);
  if (full) {
    for (std::size_t k = 0; k < n; ++k) {
      if (ellipseRow[k].x1 > ellipseRow[k].x0) all.runs.push_back(ellipseRow[k]);
      all.endRow();
      edges.endRow();
    }
  } else {
    const ArcGeometry dg = arcGeometry(dc, box, xs, ys, xe, ye);
    std::vector<QPointF> sector = sectorPolygon(dg, shape == ArcShape::Pie ? dg.box.center() : dg.start, QPointF());
    if (shape == ArcShape::Chord) sector.push_back(dg.end);
    const Spans sectorSpans = polygonSpans({sector}, WINDING, RowRange{top, bottom});
    // The edge pixels, as in edgePixels.
    const QPoint centre = dg.box.center().toPoint();
    const QPoint startPt = dg.start.toPoint();
    const QPoint endPt = dg.end.toPoint();
    std::vector<QPoint> pts{startPt, endPt};
    if (shape == ArcShape::Pie) {
      bresenham(centre.x(), centre.y(), startPt.x(), startPt.y(), pts);
      bresenham(centre.x(), centre.y(), endPt.x(), endPt.y(), pts);
    } else {
      bresenham(startPt.x(), startPt.y(), endPt.x(), endPt.y(), pts);
    }
    // Bucket the points by row (counted, then placed); each row holds only
    // a few, sorted in place.
    std::vector<std::size_t> rowPts(n + 1, 0);
    for (const QPoint& p : pts)
      if (p.y() >= top && p.y() < bottom) ++rowPts[static_cast<std::size_t>(p.y() - top) + 1];
    for (std::size_t k = 0; k < n; ++k) rowPts[k + 1] += rowPts[k];
    std::vector<int> xsByRow(rowPts[n]);
    {
      std::vector<std::size_t> fill(rowPts.begin(), rowPts.end() - 1);
      for (const QPoint& p : pts)
        if (p.y() >= top && p.y() < bottom) xsByRow[fill[static_cast<std::size_t>(p.y() - top)]++] = p.x();
    }
    Runs cut, pointRuns, sectorRuns;
    std::size_t si = 0;
    for (std::size_t k = 0; k < n; ++k) {
      const int y = top + static_cast<int>(k);
      const Run& e = ellipseRow[k];
      const std::size_t edgeFirst = edges.runs.size();
      pointRuns.clear();
      int* const xb = xsByRow.data() + rowPts[k];
      int* const xl = xsByRow.data() + rowPts[k + 1];
      for (int* i = xb + 1; i < xl; ++i) {
        const int v = *i;
        int* j = i;
        for (; j > xb && *(j - 1) > v; --j) *j = *(j - 1);
        *j = v;
      }
      for (int* i = xb; i < xl; ++i) {
        const int x = *i;
        if (!pointRuns.empty() && pointRuns.back().x1 >= x) pointRuns.back().x1 = std::max(pointRuns.back().x1, x + 1);
        else pointRuns.push_back(Run{x, x + 1});
      }
      if (e.x1 > e.x0) intersectRuns(&e, 1, pointRuns.data(), pointRuns.size(), edges.runs);
      edges.endRow();
      cut.clear();
      const std::size_t sectorFirst = si;
      while (si < sectorSpans.size() && sectorSpans[si].y == y) ++si;
      if (e.x1 > e.x0) {
        sectorRuns.clear();
        for (std::size_t q = sectorFirst; q < si; ++q) {
          const Span& sp = sectorSpans[q];
          if (!cut.empty() && cut.back().x1 >= sp.x0) cut.back().x1 = std::max(cut.back().x1, sp.x1);
          else cut.push_back(Run{sp.x0, sp.x1});
        }
        sectorRuns.swap(cut);
        intersectRuns(&e, 1, sectorRuns.data(), sectorRuns.size(), cut);
      }
      uniteRuns(cut.data(), cut.size(), edges.runs.data() + edgeFirst, edges.runs.size() - edgeFirst, all.runs);
      all.endRow();
    }
  }

  // The brush fills the pixels whose four neighbours are all in the shape,
  // less the edges; the pen takes the rest of the shape.
  RowPainter painter(dc, top, bottom);
  const Paint brush = brushPaint(dc, dc->state.brush);
  const Paint pen = penPaint(dc);
  Runs eroded, inner, inside, outline, tmp;
  for (std::size_t k = 0; k < n; ++k) {
    const std::size_t na = all.count(k);
    if (na == 0) continue;
    const Run* a = all.at(k);
    eroded.clear();
    inner.clear();
    if (k > 0 && k + 1 < n) {
      for (std::size_t q = 0; q < na; ++q)
        if (a[q].x1 - a[q].x0 > 2) eroded.push_back(Run{a[q].x0 + 1, a[q].x1 - 1});
      tmp.clear();
      intersectRuns(eroded.data(), eroded.size(), all.at(k - 1), all.count(k - 1), tmp);
      intersectRuns(tmp.data(), tmp.size(), all.at(k + 1), all.count(k + 1), inner);
    }
    inside.clear();
    subtractRuns(inner.data(), inner.size(), edges.at(k), edges.count(k), inside);
    outline.clear();
    subtractRuns(a, na, inside.data(), inside.size(), outline);
    const int y = top + static_cast<int>(k);
    painter.paint(y, inside.data(), inside.size(), brush);
    painter.paint(y, outline.data(), outline.size(), pen);
  }
}

void drawArcShape(HDC__* dc, Box logical, int xs, int ys, int xe, int ye, ArcShape shape) {
  if (logical.r - logical.l < 1 || logical.b - logical.t < 1) return;
  const ArcGeometry g = arcGeometry(dc, logical, xs, ys, xe, ye);
  if (dc->pathOpen) {
    std::vector<QPointF> pts;
    if (shape == ArcShape::Pie) pts.push_back(g.box.center());
    for (const QPointF& p : ellipseArcPoints(g.box, g.a0, g.sweep)) pts.push_back(p);
    recordClosed(dc, pts);
    return;
  }
  const QPoint d = deviceOffset(dc);
  const bool full = std::abs(g.sweep) >= kTwoPi - 1e-9;
  if (hasPen(dc) && dc->state.pen->width <= 1 && !styledPen(dc->state.pen)) {
    drawThinArcShape(dc, offsetBox(logical, d), shape, full, xs + d.x(), ys + d.y(), xe + d.x(), ye + d.y());
    return;
  }
  // The ellipse cut by the sector (pie) or the chord, plus the straight
  // edges as lines through the pixels, so that the pen outlines them.
  auto spansOf = [&](Box b, RowRange rows) {
    const Spans ellipse = ellipseSpans(b.l, b.t, b.r, b.b, rows);
    if (full) return ellipse;
    const ArcGeometry dg = arcGeometry(dc, b, xs + d.x(), ys + d.y(), xe + d.x(), ye + d.y());
    std::vector<QPointF> sector = sectorPolygon(dg, shape == ArcShape::Pie ? dg.box.center() : dg.start, QPointF());
    if (shape == ArcShape::Chord) sector.push_back(dg.end);
    const QRegion ellipseRegion = regionFromSpans(ellipse);
    const RowRange boxRows{std::max(rows.top, b.t), std::min(rows.bottom, b.b)};
    const QRegion cut = (ellipseRegion & polygonRegion({sector}, WINDING, boxRows)) |
                        (edgePixels(dg, shape, rows) & ellipseRegion);
    Spans out;
    for (const QRect& r : cut) {
      for (int y = r.top(); y <= r.bottom(); ++y) out.push_back(Span{y, r.left(), r.right() + 1});
    }
    return out;
  };
  std::vector<QPointF> outline;
  if (shape == ArcShape::Pie) outline.push_back(g.box.center());
  for (const QPointF& p : ellipseArcPoints(g.box, g.a0, g.sweep)) outline.push_back(p);
  auto edgesOf = [&](Box b) {
    if (full) return QRegion();
    const ArcGeometry dg = arcGeometry(dc, b, xs + d.x(), ys + d.y(), xe + d.x(), ye + d.y());
    const RowRange rows = drawRows(dc, 4);
    return edgePixels(dg, shape, rows) & regionFromSpans(ellipseSpans(b.l, b.t, b.r, b.b, rows));
  };
  auto wideEdgesOf = [&](int width) {
    if (full) return QRegion();
    const ArcGeometry dg = arcGeometry(dc, offsetBox(logical, d), xs + d.x(), ys + d.y(), xe + d.x(), ye + d.y());
    return straightEdgeStroke(dg, shape, width, drawRows(dc, width + 4));
  };
  drawClosedShape(dc, logical, spansOf, outline, edgesOf, wideEdgesOf);
}

void strokeLogicalPolyline(HDC__* dc, const std::vector<QPointF>& logical, bool closed) {
  const QPointF d = QPointF(deviceOffset(dc));
  std::vector<QPoint> pts;
  for (const QPointF& p : logical) {
    const QPoint q = (p + d).toPoint();
    if (pts.empty() || pts.back() != q) pts.push_back(q);
  }
  if (pts.size() == 1) return;
  strokePolyline(dc, pts, closed);
}

// The open arc: with a thin solid pen, exactly the outline pixels of the
// ellipse inside the arc's sector.
void drawArcLine(HDC__* dc, const ArcGeometry& g, Box logical) {
  const HPEN__* pen = dc->state.pen;
  if (!hasPen(dc)) return;
  const auto pts = ellipseArcPoints(g.box, g.a0, g.sweep);
  if (pen->width > 1 || styledPen(pen)) {
    strokeLogicalPolyline(dc, pts, false);
    return;
  }
  const QPoint d = deviceOffset(dc);
  const Box b = offsetBox(logical, d);
  const RowRange rows = drawRows(dc, 4);
  const QRegion ellipse = regionFromSpans(ellipseSpans(b.l, b.t, b.r, b.b, rows));
  QRegion ring = frameOf(ellipse, 1, 1);
  if (std::abs(g.sweep) < kTwoPi - 1e-9) {
    ArcGeometry dg = g;
    dg.box.translate(d);
    dg.start += QPointF(d);
    dg.end += QPointF(d);
    ring &= polygonRegion({sectorPolygon(dg, dg.box.center(), QPointF())}, WINDING, rows) |
            edgePixels(dg, ArcShape::Pie, rows);
  }
  paintRegion(dc, ring, penPaint(dc));
}

}  // namespace

BOOL LineTo(HDC dcHandle, int x, int y) {
  HDC__* dc = asDC(dcHandle);
  if (!dc) return FALSE;
  if (dc->pathOpen) {
    recordLineTo(dc, x, y);
  } else {
    const QPoint d = deviceOffset(dc);
    const POINT from = dc->state.position;
    strokePolyline(dc, {QPoint(from.x, from.y) + d, QPoint(x, y) + d}, false);
  }
  dc->state.position = POINT{x, y};
  return TRUE;
}

BOOL Polyline(HDC dcHandle, const POINT* points, int count) {
  HDC__* dc = asDC(dcHandle);
  if (!dc || !points || count < 2) return FALSE;
  if (dc->pathOpen) {
    PathFigure f;
    for (int i = 0; i < count; ++i) f.points.push_back(toPathPoint(dc, points[i].x, points[i].y));
    dc->path.push_back(std::move(f));
    return TRUE;
  }
  const QPoint d = deviceOffset(dc);
  std::vector<QPoint> pts;
  for (int i = 0; i < count; ++i) pts.push_back(QPoint(points[i].x, points[i].y) + d);
  strokePolyline(dc, pts, false);
  return TRUE;
}

BOOL PolylineTo(HDC dcHandle, const POINT* points, int count) {
  HDC__* dc = asDC(dcHandle);
  if (!dc || !points || count < 1) return FALSE;
  if (dc->pathOpen) {
    for (int i = 0; i < count; ++i) recordLineTo(dc, points[i].x, points[i].y);
  } else {
    const QPoint d = deviceOffset(dc);
    std::vector<QPoint> pts{QPoint(dc->state.position.x, dc->state.position.y) + d};
    for (int i = 0; i < count; ++i) pts.push_back(QPoint(points[i].x, points[i].y) + d);
    strokePolyline(dc, pts, false);
  }
  dc->state.position = points[count - 1];
  return TRUE;
}

BOOL PolyPolygon(HDC dcHandle, const POINT* points, const INT* counts, int polygonCount) {
  HDC__* dc = asDC(dcHandle);
  if (!dc || !points || !counts || polygonCount < 1) return FALSE;
  for (int i = 0; i < polygonCount; ++i) {
    if (counts[i] < 2) return FALSE;
  }
  std::vector<std::vector<QPointF>> polygons;
  const POINT* p = points;
  for (int i = 0; i < polygonCount; ++i) {
    std::vector<QPointF> poly;
    for (int k = 0; k < counts[i]; ++k, ++p) poly.emplace_back(p->x, p->y);
    polygons.push_back(std::move(poly));
  }
  if (dc->pathOpen) {
    for (const auto& poly : polygons) recordClosed(dc, poly);
    return TRUE;
  }
  const QPointF d = QPointF(deviceOffset(dc));
  std::vector<std::vector<QPointF>> device = polygons;
  for (auto& poly : device) {
    for (QPointF& q : poly) q += d;
  }
  paintSpans(dc, polygonSpans(device, dc->state.polyFillMode, drawRows(dc, 1)),
              brushPaint(dc, dc->state.brush));
  for (const auto& poly : polygons) strokeLogicalPolyline(dc, poly, true);
  return TRUE;
}

BOOL Polygon(HDC dc, const POINT* points, int count) {
  return PolyPolygon(dc, points, &count, 1);
}

BOOL Rectangle(HDC dcHandle, int left, int top, int right, int bottom) {
  HDC__* dc = asDC(dcHandle);
  if (!dc) return FALSE;
  const Box b = boxOf(left, top, right, bottom);
  if (dc->pathOpen) {
    recordClosed(dc, {QPointF(b.l, b.t), QPointF(b.r, b.t), QPointF(b.r, b.b), QPointF(b.l, b.b)});
    return TRUE;
  }
  drawClosedShape(dc, b, rectSpans, rectOutline(b));
  return TRUE;
}

BOOL RoundRect(HDC dcHandle, int left, int top, int right, int bottom, int width, int height) {
  HDC__* dc = asDC(dcHandle);
  if (!dc) return FALSE;
  const Box b = boxOf(left, top, right, bottom);
  if (dc->pathOpen) {
    QPainterPath path;
    path.addRoundedRect(pixelBox(b), width / 2.0, height / 2.0);
    for (const QPolygonF& poly : path.toSubpathPolygons()) {
      recordClosed(dc, std::vector<QPointF>(poly.begin(), poly.end()));
    }
    return TRUE;
  }
  // The corner ellipse grows and shrinks with the pen as the box does.
  auto spansOf = [&](Box x, RowRange rows) {
    return roundRectSpans(x.l, x.t, x.r, x.b, width + (x.r - x.l) - (b.r - b.l),
                          height + (x.b - x.t) - (b.b - b.t), rows);
  };
  QPainterPath outlinePath;
  outlinePath.addRoundedRect(QRectF(b.l, b.t, b.r - b.l - 1, b.b - b.t - 1), width / 2.0, height / 2.0);
  const QPolygonF poly = outlinePath.toFillPolygon();
  drawClosedShape(dc, b, spansOf, std::vector<QPointF>(poly.begin(), poly.end()));
  return TRUE;
}

BOOL Ellipse(HDC dcHandle, int left, int top, int right, int bottom) {
  HDC__* dc = asDC(dcHandle);
  if (!dc) return FALSE;
  const Box b = boxOf(left, top, right, bottom);
  if (dc->pathOpen) {
    recordClosed(dc, ellipseArcPoints(pixelBox(b), 0, kTwoPi));
    return TRUE;
  }
  drawClosedShape(dc, b, [](Box x, RowRange rows) { return ellipseSpans(x.l, x.t, x.r, x.b, rows); },
                  ellipseOutline(b));
  return TRUE;
}

BOOL Pie(HDC dcHandle, int left, int top, int right, int bottom, int xs, int ys, int xe, int ye) {
  HDC__* dc = asDC(dcHandle);
  if (!dc) return FALSE;
  drawArcShape(dc, boxOf(left, top, right, bottom), xs, ys, xe, ye, ArcShape::Pie);
  return TRUE;
}

BOOL Chord(HDC dcHandle, int left, int top, int right, int bottom, int xs, int ys, int xe, int ye) {
  HDC__* dc = asDC(dcHandle);
  if (!dc) return FALSE;
  drawArcShape(dc, boxOf(left, top, right, bottom), xs, ys, xe, ye, ArcShape::Chord);
  return TRUE;
}

BOOL Arc(HDC dcHandle, int left, int top, int right, int bottom, int xs, int ys, int xe, int ye) {
  HDC__* dc = asDC(dcHandle);
  if (!dc) return FALSE;
  const Box b = boxOf(left, top, right, bottom);
  if (b.r - b.l < 1 || b.b - b.t < 1) return TRUE;
  const ArcGeometry g = arcGeometry(dc, b, xs, ys, xe, ye);
  if (dc->pathOpen) {
    PathFigure f;
    for (const QPointF& p : ellipseArcPoints(g.box, g.a0, g.sweep)) f.points.push_back(toPathPoint(dc, p.x(), p.y()));
    dc->path.push_back(std::move(f));
    return TRUE;
  }
  drawArcLine(dc, g, b);
  return TRUE;
}

BOOL ArcTo(HDC dcHandle, int left, int top, int right, int bottom, int xs, int ys, int xe, int ye) {
  HDC__* dc = asDC(dcHandle);
  if (!dc) return FALSE;
  const Box b = boxOf(left, top, right, bottom);
  if (b.r - b.l < 1 || b.b - b.t < 1) return FALSE;
  const ArcGeometry g = arcGeometry(dc, b, xs, ys, xe, ye);
  const auto pts = ellipseArcPoints(g.box, g.a0, g.sweep);
  if (dc->pathOpen) {
    for (const QPointF& p : pts) recordLineTo(dc, p.x(), p.y());
  } else {
    const QPoint from(dc->state.position.x, dc->state.position.y);
    strokeLogicalPolyline(dc, {QPointF(from), g.start}, false);
    drawArcLine(dc, g, b);
  }
  const QPointF end = g.end;
  dc->state.position = POINT{static_cast<LONG>(std::lround(end.x())), static_cast<LONG>(std::lround(end.y()))};
  return TRUE;
}

BOOL AngleArc(HDC dcHandle, int x, int y, DWORD radius, float startAngle, float sweepAngle) {
  HDC__* dc = asDC(dcHandle);
  if (!dc) return FALSE;
  const double r = radius;
  const QRectF box(x - r, y - r, 2 * r, 2 * r);
  const double a0 = startAngle * std::numbers::pi / 180.0;
  const double sweep = sweepAngle * std::numbers::pi / 180.0;
  const auto pts = ellipseArcPoints(box, a0, sweep);
  if (dc->pathOpen) {
    for (const QPointF& p : pts) recordLineTo(dc, p.x(), p.y());
  } else {
    std::vector<QPointF> line{QPointF(dc->state.position.x, dc->state.position.y)};
    line.insert(line.end(), pts.begin(), pts.end());
    strokeLogicalPolyline(dc, line, false);
  }
  dc->state.position = POINT{static_cast<LONG>(std::lround(pts.back().x())),
                             static_cast<LONG>(std::lround(pts.back().y()))};
  return TRUE;
}

// ---------------------------------------------------------------- rectangles

namespace {

// FillRect also takes a system colour index + 1 in place of a brush.
HBRUSH__* brushArgument(HBRUSH handle) {
  const auto value = reinterpret_cast<std::uintptr_t>(handle);
  if (value >= 1 && value <= static_cast<std::uintptr_t>(COLOR_COUNT)) {
    return static_cast<HBRUSH__*>(GetSysColorBrush(static_cast<int>(value) - 1));
  }
  GdiObject* object = asObject(handle);
  return object && object->type == OBJ_BRUSH ? static_cast<HBRUSH__*>(object) : nullptr;
}

QRegion deviceRect(const HDC__* dc, const RECT& r) {
  if (r.right <= r.left || r.bottom <= r.top) return {};
  return QRegion(r.left, r.top, r.right - r.left, r.bottom - r.top).translated(deviceOffset(dc));
}

}  // namespace

int FillRect(HDC dcHandle, const RECT* rect, HBRUSH brushHandle) {
  HDC__* dc = asDC(dcHandle);
  HBRUSH__* brush = brushArgument(brushHandle);
  if (!dc || !rect || !brush) return 0;
  Paint paint = brushPaint(dc, brush);
  paint.rop2 = R2_COPYPEN;
  paintRegion(dc, deviceRect(dc, *rect), paint);
  return 1;
}

void FillSolidRect(HDC dc, const RECT& rect, COLORREF color) {
  if (rect.right <= rect.left || rect.bottom <= rect.top) return;
  HBRUSH brush = CreateSolidBrush(color);
  FillRect(dc, &rect, brush);
  DeleteObject(brush);
}

int FrameRect(HDC dcHandle, const RECT* rect, HBRUSH brushHandle) {
  HDC__* dc = asDC(dcHandle);
  HBRUSH__* brush = brushArgument(brushHandle);
  if (!dc || !rect || !brush) return 0;
  Paint paint = brushPaint(dc, brush);
  paint.rop2 = R2_COPYPEN;
  const QRegion box = deviceRect(dc, *rect);
  paintRegion(dc, frameOf(box, 1, 1), paint);
  return 1;
}

BOOL InvertRect(HDC dcHandle, const RECT* rect) {
  HDC__* dc = asDC(dcHandle);
  if (!dc || !rect) return FALSE;
  paintRegion(dc, deviceRect(dc, *rect), solidPaint(0, R2_NOT));
  return TRUE;
}

// ---------------------------------------------------------------- pixels

COLORREF SetPixel(HDC dcHandle, int x, int y, COLORREF color) {
  HDC__* dc = asDC(dcHandle);
  if (!dc) return CLR_INVALID;
  const QPoint p = QPoint(x, y) + deviceOffset(dc);
  if (!clipRegion(dc).contains(p)) return CLR_INVALID;
  targetBitmap(dc)->row(p.y())[p.x()] = toPixel(color & 0xFFFFFF);
  return color & 0xFFFFFF;
}

BOOL SetPixelV(HDC dc, int x, int y, COLORREF color) {
  return SetPixel(dc, x, y, color) != CLR_INVALID ? TRUE : FALSE;
}

COLORREF GetPixel(HDC dcHandle, int x, int y) {
  HDC__* dc = asDC(dcHandle);
  if (!dc) return CLR_INVALID;
  const QPoint p = QPoint(x, y) + deviceOffset(dc);
  if (!clipRegion(dc).contains(p)) return CLR_INVALID;
  return toColorRef(targetBitmap(dc)->row(p.y())[p.x()]);
}

BOOL LineDDA(int x1, int y1, int x2, int y2, LINEDDAPROC proc, LPARAM data) {
  if (!proc) return FALSE;
  walkLine(x1, y1, x2, y2, [proc, data](int x, int y) { proc(x, y, data); });
  return TRUE;
}
