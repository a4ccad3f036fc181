/*
 * Keeps the path state of a device context and turns the recorded figures into paint, an outline
 * or a region. Two flags on the DC carry that state: BeginPath sets pathOpen, EndPath swaps it for
 * pathReady, and the fill, stroke and region calls need pathReady. Each of these empties the path
 * after using it, so another such call fails until a new BeginPath and EndPath pair has run.
 */
#include "winapi/gdi/GdiInternal.h"

using namespace kxgdi;

namespace {

// Shifts the points by surfaceOffset, the space paintSpans is given. A figure of fewer than three
// points encloses no area and is dropped, so the result may be empty.
std::vector<std::vector<QPointF>> fillPolygons(const HDC__* dc) {
  std::vector<std::vector<QPointF>> polygons;
  const QPointF offset = QPointF(surfaceOffset(dc));
  for (const PathFigure& f : dc->path) {
    if (f.points.size() < 3) continue;
    std::vector<QPointF> poly;
    for (const QPointF& p : f.points) poly.push_back(p + offset);
    polygons.push_back(std::move(poly));
  }
  return polygons;
}

// The finished path, or nullptr when there is none to use.
HDC__* readyPath(HDC dcHandle) {
  HDC__* dc = asDC(dcHandle);
  return dc && dc->pathReady ? dc : nullptr;
}

void consume(HDC__* dc) {
  dc->path.clear();
  dc->pathReady = false;
}

}  // namespace

BOOL BeginPath(HDC dcHandle) {
  HDC__* dc = asDC(dcHandle);
  if (!dc) return FALSE;
  dc->path.clear();
  dc->pathOpen = true;
  dc->pathReady = false;
  return TRUE;
}

BOOL EndPath(HDC dcHandle) {
  HDC__* dc = asDC(dcHandle);
  if (!dc || !dc->pathOpen) return FALSE;
  dc->pathOpen = false;
  dc->pathReady = true;
  return TRUE;
}

BOOL AbortPath(HDC dcHandle) {
  HDC__* dc = asDC(dcHandle);
  if (!dc) return FALSE;
  dc->pathOpen = false;
  consume(dc);
  return TRUE;
}

BOOL CloseFigure(HDC dcHandle) {
  HDC__* dc = asDC(dcHandle);
  if (!dc || !dc->pathOpen || dc->path.empty()) return FALSE;
  dc->path.back().closed = true;
  return TRUE;
}

BOOL FillPath(HDC dcHandle) {
  HDC__* dc = readyPath(dcHandle);
  if (!dc) return FALSE;
  paintSpans(dc, polygonSpans(fillPolygons(dc), dc->state.polyFillMode, drawRows(dc, 1)),
              brushPaint(dc, dc->state.brush));
  consume(dc);
  return TRUE;
}

BOOL StrokePath(HDC dcHandle) {
  HDC__* dc = readyPath(dcHandle);
  if (!dc) return FALSE;
  strokeFloatPath(dc, dc->path);
  consume(dc);
  return TRUE;
}

BOOL StrokeAndFillPath(HDC dcHandle) {
  HDC__* dc = readyPath(dcHandle);
  if (!dc) return FALSE;
  // The fill comes first so that the outline lands on top of it.
  paintSpans(dc, polygonSpans(fillPolygons(dc), dc->state.polyFillMode, drawRows(dc, 1)),
              brushPaint(dc, dc->state.brush));
  // Filling closes every figure, so the outline does too.
  std::vector<PathFigure> closed = dc->path;
  for (PathFigure& f : closed) f.closed = true;
  strokeFloatPath(dc, closed);
  consume(dc);
  return TRUE;
}

HRGN PathToRegion(HDC dcHandle) {
  HDC__* dc = readyPath(dcHandle);
  if (!dc) return nullptr;
  QRegion region = polygonRegion(fillPolygons(dc), dc->state.polyFillMode);
  // fillPolygons added surfaceOffset; taking it off again returns the region to the DC's own
  // coordinates.
  region.translate(-surfaceOffset(dc));
  consume(dc);
  auto* r = new HRGN__;
  r->region = std::move(region);
  registerObject(r);
  return r;
}
