// Private to kxgdi: the objects behind the handles and the shared raster
// machinery.  Includes Qt, so only the .cpp files of this folder include it.
#pragma once

#include <cstdlib>

#include <QtGui/QPainterPath>
#include <QtGui/QRegion>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "winapi/gdi/Gdi.h"

namespace kxgdi {

// ---------------------------------------------------------------- objects

struct GdiObject {
  explicit GdiObject(DWORD kind) : type(kind) {}
  virtual ~GdiObject() = default;
  DWORD type;
  int selections = 0;         // device-context states that hold it
  bool deletePending = false;
  bool permanent = false;     // stock objects, system colour brushes
};

// Counts the object and registers its handle.
void registerObject(GdiObject* object);
// Counts and registers a DC (OBJ_DC or OBJ_MEMDC).
void registerDC(void* dc, DWORD kind);
void unregisterDC(void* dc, DWORD kind);
bool isLiveDC(const void* dc);
void destroyObject(GdiObject* object);
// Drops whatever is cached about a bitmap that is going away.
void forgetBitmap(const HBITMAP__* bitmap);
struct DCState;
HBITMAP__* defaultMemoryBitmap();
bool isLiveObject(const void* handle);
GdiObject* asObject(HGDIOBJ handle);  // nullptr for unknown handles
void retain(GdiObject* object);        // a DC state selects it
void release(GdiObject* object);       // a DC state lets it go

}  // namespace kxgdi

struct HPEN__ : kxgdi::GdiObject {
  HPEN__() : GdiObject(OBJ_PEN) {}
  UINT style = PS_SOLID;   // PS_* style bits (dash style)
  int width = 1;
  COLORREF color = 0;
  bool extended = false;   // made by ExtCreatePen
  bool geometric = false;
  UINT endCap = PS_ENDCAP_ROUND;
  UINT join = PS_JOIN_ROUND;
  LOGBRUSH brush{};
  UINT dashStyle() const { return style & PS_STYLE_MASK; }
};

struct HBRUSH__ : kxgdi::GdiObject {
  HBRUSH__() : GdiObject(OBJ_BRUSH) {}
  UINT style = BS_SOLID;
  COLORREF color = 0;
  LONG hatch = 0;
  int patternWidth = 0;
  int patternHeight = 0;
  std::vector<std::uint32_t> pattern;  // 32-bit pixels, top-down
};

namespace kxgdi {
class FontFace;
}

struct HFONT__ : kxgdi::GdiObject {
  HFONT__() : GdiObject(OBJ_FONT) {}
  LOGFONTA logFont{};
  std::shared_ptr<kxgdi::FontFace> face;  // resolved on first use
};

struct HBITMAP__ : kxgdi::GdiObject {
  HBITMAP__() : GdiObject(OBJ_BITMAP) {}
  int width = 0;
  int height = 0;
  int declaredBitsPixel = 32;
  bool dibSection = false;
  int surfaceRefs = 0;  // window DCs drawing into it (not exclusive)
  bool topDown = true;
  // Zeroed pixels from calloc: fresh pages come zeroed from the system, so
  // a large bitmap costs no clearing pass of its own.
  struct FreeMemory {
    void operator()(std::uint8_t* p) const { std::free(p); }
  };
  std::unique_ptr<std::uint8_t[], FreeMemory> memory;
  std::ptrdiff_t stride = 0;      // bytes from row y to row y + 1 (negative bottom-up)
  std::uint8_t* row0 = nullptr;   // address of the top row
  std::uint32_t* row(int y) const {
    return reinterpret_cast<std::uint32_t*>(row0 + stride * y);
  }
  std::uint8_t* bits() const { return memory.get(); }
  std::ptrdiff_t rowBytes() const { return stride < 0 ? -stride : stride; }
};

struct HRGN__ : kxgdi::GdiObject {
  HRGN__() : GdiObject(OBJ_REGION) {}
  QRegion region;
};

namespace kxgdi {

// ---------------------------------------------------------------- device contexts

struct PathFigure {
  std::vector<QPointF> points;  // device coordinates
  bool closed = false;
};

struct DCState {
  HPEN__* pen = nullptr;
  HBRUSH__* brush = nullptr;
  HFONT__* font = nullptr;
  HBITMAP__* bitmap = nullptr;   // memory DCs only
  COLORREF textColor = 0;
  COLORREF bkColor = 0xFFFFFF;
  int bkMode = OPAQUE;
  int rop2 = R2_COPYPEN;
  int polyFillMode = ALTERNATE;
  int stretchMode = BLACKONWHITE;
  UINT textAlign = TA_LEFT | TA_TOP;
  int arcDirection = AD_COUNTERCLOCKWISE;
  POINT windowOrg{};
  POINT viewportOrg{};
  POINT brushOrg{};
  POINT position{};              // logical current position
  std::optional<QRegion> clip;   // application clip, device coordinates
};

}  // namespace kxgdi

struct HDC__ {
  DWORD type = OBJ_MEMDC;
  kxgdi::DCState state;
  std::vector<kxgdi::DCState> saved;
  HBITMAP__* surface = nullptr;   // surface DCs: the window bitmap
  POINT surfaceOrigin{};
  std::optional<QRegion> visible; // surface coordinates; none = whole surface
  // Path recording.
  bool pathOpen = false;
  bool pathReady = false;
  std::vector<kxgdi::PathFigure> path;
  // Effective clip in surface pixels, rebuilt lazily.
  bool clipDirty = true;
  QRegion effectiveClip;
};

namespace kxgdi {

HDC__* asDC(HDC dc);  // nullptr for unknown handles
void selectInto(DCState& state, GdiObject* object);
// The bitmap drawn into, or nullptr.
HBITMAP__* targetBitmap(const HDC__* dc);
// Logical to surface pixel offset: surface = logical + offset.
QPoint deviceOffset(const HDC__* dc);
// DC device coordinates (what SelectClipRgn takes) to surface pixels.
QPoint surfaceOffset(const HDC__* dc);
// Pixels that drawing may touch, in surface coordinates.
const QRegion& clipRegion(HDC__* dc);
void invalidateClip(HDC__* dc);

// ---------------------------------------------------------------- raster

inline std::uint32_t toPixel(COLORREF c) {
  return 0xFF000000u | ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
inline COLORREF toColorRef(std::uint32_t p) {
  return ((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16);
}

// What a fill paints: a solid colour or a brush, combined by a binary ROP.
struct Paint {
  enum class Kind { Solid, Hatch, Pattern, None };
  Kind kind = Kind::Solid;
  std::uint32_t color = 0xFF000000u;    // solid or hatch foreground
  std::uint32_t background = 0xFFFFFFFFu;
  bool opaqueBackground = true;         // hatch gaps
  const HBRUSH__* brush = nullptr;
  QPoint brushOrigin;                   // surface pixels
  int rop2 = R2_COPYPEN;
};

Paint solidPaint(std::uint32_t pixel, int rop2);
Paint brushPaint(const HDC__* dc, const HBRUSH__* brush);  // uses the DC's ROP2
Paint penPaint(const HDC__* dc);

// Paints region ∩ clip (surface coordinates).
void paintRegion(HDC__* dc, const QRegion& surfaceRegion, const Paint& paint);
// Paints the pixels in a region given by rows.
struct Span {
  int y;
  int x0;
  int x1;  // exclusive
};
using Spans = std::vector<Span>;
QRegion regionFromSpans(Spans spans);

// Runs of one row: sorted, disjoint and not touching when normalised.
struct Run {
  int x0;
  int x1;  // exclusive
};
using Runs = std::vector<Run>;
// Normalised run lists of a row: a ∩ b, a ∪ b and a − b appended to `out`
// (inputs sorted by x0 and not overlapping; touching is allowed).
void intersectRuns(const Run* a, std::size_t na, const Run* b, std::size_t nb, Runs& out);
void uniteRuns(const Run* a, std::size_t na, const Run* b, std::size_t nb, Runs& out);
void subtractRuns(const Run* a, std::size_t na, const Run* b, std::size_t nb, Runs& out);

// Paints normalised runs row by row into the DC's bitmap with its clip
// applied, without building a region: the same pixels as paintRegion of
// the region the runs make.  Rows outside [top, bottom) are not painted.
// Paints the union of the spans (surface coordinates) with the clip
// applied: row by row straight into the bitmap when the spans come sorted
// by row and, in a row, left to right without overlapping (as the shape
// builders give them), through a region otherwise.
void paintSpans(HDC__* dc, const Spans& spans, const Paint& paint);

class RowPainter {
public:
  RowPainter(HDC__* dc, int top, int bottom);
  void paint(int y, const Run* runs, std::size_t n, const Paint& paint);

private:
  HBITMAP__* bitmap_ = nullptr;
  int top_ = 0;
  int bottom_ = 0;
  std::vector<std::size_t> clipStart_;  // per row, into clip_ (and, last, the end)
  Runs clip_;
  Runs scratch_;
};

// Shapes as GDI rasterises them (pixel sets).
// The rows a shape is built for: drawing needs only the rows near the clip,
// and no shape is built beyond kMaxRows from the origin (a guard against
// absurd coordinates turning into billions of rows).
struct RowRange {
  int top;
  int bottom;  // exclusive
};
inline constexpr int kMaxRows = 1 << 18;
inline constexpr RowRange kAllRows{-kMaxRows, kMaxRows};
// The clip's rows widened by `margin`, for shapes drawn on the DC.
RowRange drawRows(HDC__* dc, int margin);

Spans ellipseSpans(int left, int top, int right, int bottom, RowRange rows = kAllRows);
Spans roundRectSpans(int left, int top, int right, int bottom, int ew, int eh,
                     RowRange rows = kAllRows);
// Pixel (x, y) sits at the point (x, y): top-left rule.
Spans polygonSpans(const std::vector<std::vector<QPointF>>& polygons, int fillMode,
                   RowRange rows = kAllRows);
QRegion polygonRegion(const std::vector<std::vector<QPointF>>& polygons, int fillMode,
                      RowRange rows = kAllRows);
// The pixels of `region` within `w` columns or `h` rows of its border.
QRegion frameOf(const QRegion& region, int w, int h);

// Hands the cosmetic line pixels from (x0,y0) towards (x1,y1), end
// excluded, to visit(x, y) one by one as the walk reaches them.  The error
// term is 64-bit: lines across the whole coordinate range walk exactly.
template <class Visit>
void walkLine(int x0, int y0, int x1, int y1, Visit&& visit) {
  const std::int64_t dx = x1 > x0 ? std::int64_t(x1) - x0 : std::int64_t(x0) - x1;
  const std::int64_t dy = y1 > y0 ? std::int64_t(y1) - y0 : std::int64_t(y0) - y1;
  const int sx = x0 < x1 ? 1 : -1;
  const int sy = y0 < y1 ? 1 : -1;
  std::int64_t err = dx - dy;
  int x = x0, y = y0;
  while (x != x1 || y != y1) {
    visit(x, y);
    const std::int64_t e2 = 2 * err;
    if (e2 > -dy) {
      err -= dy;
      x += sx;
    }
    if (e2 < dx) {
      err += dx;
      y += sy;
    }
  }
}
// The same pixels, appended to `out`.
void bresenham(int x0, int y0, int x1, int y1, std::vector<QPoint>& out);
QRegion pointsRegion(std::vector<QPoint> points);

// Draws a 1-pixel polyline or a wide stroke with the DC's pen (surface
// coordinates); the styled gaps take the background colour when OPAQUE.
void strokePolyline(HDC__* dc, const std::vector<QPoint>& points, bool closed);
void strokeFloatPath(HDC__* dc, const std::vector<PathFigure>& figures);

// The ellipse through the box (continuous coordinates) as points from angle
// a0 sweeping `sweep` radians (positive = counter-clockwise on screen).
std::vector<QPointF> ellipseArcPoints(const QRectF& box, double a0, double sweep);
double screenAngle(const QRectF& box, double x, double y);

}  // namespace kxgdi

namespace kxgdi {

// ---------------------------------------------------------------- text

// One character of an 8-bit UTF-8 string: its bytes and its advance.
struct TextChar {
  int start = 0;     // byte offset
  int length = 1;    // bytes
  char32_t code = 0;
  std::uint32_t glyph = 0;
  int advance = 0;
};

struct FontMetrics {
  int ascent = 0;
  int descent = 0;
  int height = 0;
  int internalLeading = 0;
  int externalLeading = 0;
  int aveCharWidth = 0;
  int maxCharWidth = 0;
  int underlinePos = 0;       // below the baseline
  int underlineThickness = 1;
  int strikeOutPos = 0;       // above the baseline
};

// The resolved face of a LOGFONT; shared by every font of the same
// description.
FontFace& faceOf(HFONT__* font);
const FontMetrics& metricsOf(FontFace& face);
std::vector<TextChar> shapeText(FontFace& face, const char* text, int count);
int textWidth(const std::vector<TextChar>& chars);

// Draws the characters with their left edge at `x` and the top of their
// cell at `top` (surface pixels), in the DC's text colour, antialiased as
// the font asks; `limit` (surface pixels) narrows the clip when given.
// Underlines [x0, x1) ranges relative to x in addition to the font's own.
void drawChars(HDC__* dc, FontFace& face, const std::vector<TextChar>& chars,
               const std::vector<int>& positions, int x, int top, const QRegion* limit,
               const std::vector<std::pair<int, int>>& extraUnderlines = {});

}  // namespace kxgdi
