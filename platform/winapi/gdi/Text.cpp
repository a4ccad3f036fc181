// Fonts through fontconfig (QFont / QRawFont) and text output.  Glyphs are
// placed at integral advances that we compute ourselves, so that measuring
// (GetTextExtentPoint32, DrawText) and drawing always agree to the pixel.
#include "winapi/gdi/GdiInternal.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QGlyphRun>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QRawFont>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <cstring>
#include <map>
#include <string>
#include <unordered_map>

namespace kxgdi {

namespace {

// Fonts need a GUI application; a program that has none yet (a test, a
// tool) gets one made here, headless unless a platform is chosen.
void ensureGuiApplication() {
  // An application object that already exists is used as it is.
  if (QCoreApplication::instance()) return;
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // QGuiApplication keeps references to argc and argv, so they must live as long as it does;
  // locals would dangle once this function returns.
  static int argc = 1;
  static char name[] = "kxgdi";
  static char* argv[] = {name, nullptr};
  new QGuiApplication(argc, argv);  // lives for the whole process
}

// Maps common Windows face names to DejaVu families, ignoring ASCII case: "Courier New" is looked
// up as "courier new" and gives "DejaVu Sans Mono". A name not in the table is passed on in its
// original spelling, read as UTF-8.
QString familyFor(const char* faceName) {
  std::string face(faceName);
  std::string lower;
  for (char c : face) lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  static const std::map<std::string, const char*> known = {
      {"", "DejaVu Sans"},           {"tahoma", "DejaVu Sans"},
      {"ms sans serif", "DejaVu Sans"}, {"microsoft sans serif", "DejaVu Sans"},
      {"ms shell dlg", "DejaVu Sans"},  {"ms shell dlg 2", "DejaVu Sans"},
      {"arial", "DejaVu Sans"},      {"segoe ui", "DejaVu Sans"},
      {"verdana", "DejaVu Sans"},    {"system", "DejaVu Sans"},
      {"helvetica", "DejaVu Sans"},  {"courier new", "DejaVu Sans Mono"},
      {"courier", "DejaVu Sans Mono"}, {"consolas", "DejaVu Sans Mono"},
      {"lucida console", "DejaVu Sans Mono"}, {"fixedsys", "DejaVu Sans Mono"},
      {"terminal", "DejaVu Sans Mono"}, {"times new roman", "DejaVu Serif"},
      {"times", "DejaVu Serif"},     {"georgia", "DejaVu Serif"},
  };
  auto it = known.find(lower);
  return it != known.end() ? QString::fromLatin1(it->second) : QString::fromUtf8(face.c_str());
}

// The fields that pick a face, as bytes: a new font handle is made for
// every style change of a canvas font, so this runs often.
std::string keyOf(const LOGFONTA& lf) {
  // Every field is widened to LONG, so the array has no padding bytes that could make equal fonts
  // produce different keys.
  const LONG numbers[] = {lf.lfHeight, lf.lfWidth, lf.lfWeight, lf.lfItalic, lf.lfUnderline, lf.lfStrikeOut,
                          lf.lfQuality};
  std::string key(reinterpret_cast<const char*>(numbers), sizeof numbers);
  // The variable-length name comes after the fixed-size numbers, so two different fonts cannot
  // yield the same bytes. strnlen stops in time even if the name fills its array without a
  // terminator.
  key.append(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE - 1));
  return key;
}

bool antialiasedQuality(BYTE quality) {
  return quality == ANTIALIASED_QUALITY || quality == CLEARTYPE_QUALITY ||
         quality == CLEARTYPE_NATURAL_QUALITY;
}

}  // namespace

// One realised font: the Qt font, its raw form for glyph lookup, integral metrics and a cache of
// glyph advances. The constructor's order matters: family, weight and style come before the pixel
// size, because pixelSizeFor measures a copy of font_; the stretch needs the pixel size; raw_ and
// the metrics are taken from the finished font.
class FontFace {
 public:
  explicit FontFace(const LOGFONTA& lf) : logFont_(lf) {
    ensureGuiApplication();
    antialiased_ = antialiasedQuality(lf.lfQuality);
    font_ = QFont(familyFor(lf.lfFaceName));
    // A weight of 0 means "don't care" and becomes 400; other values are held to Qt's usual 100 to
    // 900.
    font_.setWeight(static_cast<QFont::Weight>(std::clamp<int>(lf.lfWeight == 0 ? 400 : lf.lfWeight, 100, 900)));
    font_.setItalic(lf.lfItalic != 0);
    font_.setStyleStrategy(antialiased_ ? QFont::PreferAntialias : QFont::NoAntialias);
    // Advances are summed glyph by glyph without looking at neighbours, so pair kerning must stay
    // out of the font's own measurements too.
    font_.setKerning(false);
    font_.setPixelSize(pixelSizeFor(lf.lfHeight));
    if (lf.lfWidth > 0) {
      // lfWidth asks for an average character width: stretch to it.
      const int natural = std::max(1, QFontMetrics(font_).averageCharWidth());
      // Stretch is a percentage: a requested width of 10 on a font whose average is 8 gives 125.
      font_.setStretch(std::clamp(static_cast<int>(std::lround(100.0 * lf.lfWidth / natural)), 1, 4000));
    }
    raw_ = QRawFont::fromFont(font_);
    computeMetrics();
  }

  const FontMetrics& metrics() const { return metrics_; }
  bool antialiased() const { return antialiased_; }
  bool underline() const { return logFont_.lfUnderline != 0; }
  bool strikeOut() const { return logFont_.lfStrikeOut != 0; }
  const QRawFont& raw() const { return raw_; }
  QString family() const { return raw_.familyName(); }

  // Glyph and integral advance of a code point.
  const std::pair<std::uint32_t, int>& glyph(char32_t code) {
    // An advance of -1 marks an ASCII slot that has not been looked up yet. Other code points live
    // in the map, whose elements do not move when it grows, so returned references stay good.
    if (code < 128 && ascii_[code].second >= 0) return ascii_[code];
    auto it = glyphs_.find(code);
    if (it != glyphs_.end()) return it->second;
    std::pair<std::uint32_t, int> g{0, 0};
    // Control characters keep glyph 0 and advance 0: they take no room in a line, and drawChars
    // skips them.
    if (code >= 0x20 && code != 0x7F) {
      const QString s = QString::fromUcs4(&code, 1);
      const QList<quint32> indexes = raw_.glyphIndexesForString(s);
      if (!indexes.isEmpty()) {
        g.first = indexes.first();
        const QList<QPointF> advances = raw_.advancesForGlyphIndexes(indexes);
        // Each advance is rounded on its own, so a line's width is exactly the sum of its rounded
        // advances; 6.6 counts as 7.
        g.second = advances.isEmpty() ? 0 : static_cast<int>(std::lround(advances.first().x()));
      }
    }
    if (code < 128) return ascii_[code] = g;
    return glyphs_[code] = g;
  }

 private:
  int pixelSizeFor(LONG height) {
    // A negative height is the character size without internal leading and is used directly: -13
    // gives 13 pixels.
    if (height < 0) return std::max(1, static_cast<int>(-height));
    // A positive height is the cell (ascent + descent); 0 asks for the default.
    const double cell = height == 0 ? 16.0 : static_cast<double>(height);
    // Measures at 200 pixels, where rounding matters little, to learn the ratio of cell height to
    // pixel size. With a ratio of 1.25, a cell of 16 gives 12.8, so the estimate is 13 and the
    // loop tries 10 to 16.
    QFont probe = font_;
    probe.setPixelSize(200);
    const QRawFont raw = QRawFont::fromFont(probe);
    const double ratio = (raw.ascent() + raw.descent()) / 200.0;
    const int estimate = std::max(1, static_cast<int>(std::lround(cell / (ratio > 0 ? ratio : 1.0))));
    // Integral metrics jump, so take the exact cell when a size gives it and
    // otherwise the largest size whose cell stays below the request.
    int best = 1;
    int bestCell = -1;
    for (int px = std::max(1, estimate - 3); px <= estimate + 3; ++px) {
      probe.setPixelSize(px);
      const QFontMetrics fm(probe);
      const int got = fm.ascent() + fm.descent();
      if (got == static_cast<int>(cell)) return px;
      // If the tried sizes give cells of 14, 15 and 17 for a request of 16, the one with 15 is
      // kept.
      if (got < cell && got > bestCell) {
        best = px;
        bestCell = got;
      }
    }
    // A bestCell still at -1 means that each tried size came out too tall, so the smallest one
    // tried is taken.
    return bestCell < 0 ? std::max(1, estimate - 3) : best;
  }

  void computeMetrics() {
    const QFontMetrics fm(font_);
    FontMetrics& m = metrics_;
    m.ascent = fm.ascent();
    m.descent = fm.descent();
    m.height = m.ascent + m.descent;
    // The part of the cell beyond the pixel size: ascent 12 and descent 3 with a 13 pixel font
    // leave 2.
    m.internalLeading = std::max(0, m.height - font_.pixelSize());
    m.externalLeading = std::max(0, fm.leading());
    m.aveCharWidth = std::max(1, fm.averageCharWidth());
    m.maxCharWidth = std::max(m.aveCharWidth, fm.maxWidth());
    // At least 1, so that an underline starts below the baseline row and is at least one pixel
    // thick.
    m.underlinePos = std::max(1, fm.underlinePos());
    m.underlineThickness = std::max(1, fm.lineWidth());
    m.strikeOutPos = std::max(1, fm.strikeOutPos());
    // Marks all ASCII slots as not looked up; this has to happen before the first call of glyph().
    for (auto& g : ascii_) g = {0, -1};
  }

  // The LOGFONT of whichever font first asked for this face. Fonts sharing the face agree only on
  // the fields in keyOf, so others, such as the character set, must be read from the font handle.
  LOGFONTA logFont_;
  bool antialiased_ = false;
  QFont font_;
  QRawFont raw_;
  FontMetrics metrics_;
  std::pair<std::uint32_t, int> ascii_[128];
  std::unordered_map<char32_t, std::pair<std::uint32_t, int>> glyphs_;
};

// Finds the face in two steps: the pointer kept in the font, then a process-wide map keyed by
// keyOf. Equal fonts thus share one face and its glyph cache. Once font->face is set, logFont is
// not consulted again here, so later edits to it would not change the face.
FontFace& faceOf(HFONT__* font) {
  if (!font->face) {
    // Faces outlive every font and the application object, so they are
    // never destroyed.
    static auto* faces = new std::unordered_map<std::string, std::shared_ptr<FontFace>>;
    const std::string key = keyOf(font->logFont);
    auto it = faces->find(key);
    if (it == faces->end()) it = faces->emplace(key, std::make_shared<FontFace>(font->logFont)).first;
    font->face = it->second;
  }
  return *font->face;
}

const FontMetrics& metricsOf(FontFace& face) { return face.metrics(); }

namespace {

// The length of the UTF-8 character at `p`, or 0 when the bytes do not form one.
int utf8Length(const unsigned char* p, int left, char32_t& code) {
  const unsigned char c = p[0];
  int n = 0;
  if (c < 0x80) {
    code = c;
    return 1;
  }
  // The lead byte gives the length and the first payload bits; each following byte adds six. C3 A9
  // starts with 3 and becomes 3 * 64 + 0x29 = 0xE9. On failure `code` may hold a partial value, so
  // the caller has to overwrite it.
  if ((c & 0xE0) == 0xC0) n = 2, code = c & 0x1F;
  else if ((c & 0xF0) == 0xE0) n = 3, code = c & 0x0F;
  else if ((c & 0xF8) == 0xF0) n = 4, code = c & 0x07;
  else return 0;
  // A sequence cut off by the end of the text is rejected before its missing bytes are read.
  if (n > left) return 0;
  for (int i = 1; i < n; ++i) {
    if ((p[i] & 0xC0) != 0x80) return 0;
    code = (code << 6) | (p[i] & 0x3F);
  }
  // Rejects overlong forms, such as C0 80 for 0, and values above the Unicode range.
  if ((n == 2 && code < 0x80) || (n == 3 && code < 0x800) || (n == 4 && (code < 0x10000 || code > 0x10FFFF))) return 0;
  return n;
}

}  // namespace

// Splits the text into code points, each with its glyph and advance. `start` and `length` count
// bytes, which is what lets callers index per-byte arrays such as dx. The bytes 41 E9 42 give
// three entries: E9 announces three bytes but only two are left, so it is taken as U+00E9.
std::vector<TextChar> shapeText(FontFace& face, const char* text, int count) {
  std::vector<TextChar> chars;
  if (!text || count <= 0) return chars;
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  int i = 0;
  while (i < count) {
    TextChar c;
    c.start = i;
    c.length = utf8Length(p + i, count - i, c.code);
    if (c.length == 0) {
      // A byte that is not UTF-8 stands for itself (Latin-1).
      c.length = 1;
      c.code = p[i];
    }
    const auto& g = face.glyph(c.code);
    c.glyph = g.first;
    c.advance = g.second;
    chars.push_back(c);
    i += c.length;
  }
  return chars;
}

int textWidth(const std::vector<TextChar>& chars) {
  int w = 0;
  for (const TextChar& c : chars) w += c.advance;
  return w;
}

namespace {

// Reused between calls, painter included: text drawing is frequent and
// small, and starting a painter costs more than drawing a short line.
struct MaskCanvas {
  QImage image;
  QPainter painter;
};

// Hands out a painter on a shared mask of at least the given size. The mask only grows, each side
// separately: a 200x20 mask asked for 100x30 becomes 200x30. It still holds the previous text, so
// the caller must clear the part it uses.
QPainter& maskPainter(int width, int height, QImage*& image) {
  static auto* mask = new MaskCanvas;  // lives for the whole process
  if (mask->image.width() < width || mask->image.height() < height) {
    // A painter must be ended before the image under it is replaced.
    if (mask->painter.isActive()) mask->painter.end();
    mask->image = QImage(std::max(width, mask->image.width()), std::max(height, mask->image.height()),
                         QImage::Format_Alpha8);
  }
  if (!mask->painter.isActive()) mask->painter.begin(&mask->image);
  image = &mask->image;
  return mask->painter;
}

// A top-down band of pixels for text into a bottom-up bitmap: the rows under
// the text are copied in, drawn on as on a top-down bitmap and copied back,
// which gives the same pixels as drawing straight into them.
struct BandCanvas {
  QImage image;
  QPainter painter;
};

// Grows like maskPainter. Old pixels remain in it, so the caller has to copy in every row it is
// going to copy back.
QPainter& bandPainter(int width, int height, QImage*& image) {
  static auto* band = new BandCanvas;  // lives for the whole process
  if (band->image.width() < width || band->image.height() < height) {
    if (band->painter.isActive()) band->painter.end();
    band->image = QImage(std::max(width, band->image.width()), std::max(height, band->image.height()),
                         QImage::Format_RGB32);
  }
  if (!band->painter.isActive()) band->painter.begin(&band->image);
  image = &band->image;
  return band->painter;
}

// A painter kept on the last top-down bitmap that text went to, so that
// glyphs are drawn straight into its pixels.
struct DirectCanvas {
  const HBITMAP__* bitmap = nullptr;
  const std::uint8_t* row0 = nullptr;
  int width = 0;
  int height = 0;
  QImage image;
  QPainter painter;
};

DirectCanvas& directCanvas() {
  static auto* canvas = new DirectCanvas;  // lives for the whole process
  return *canvas;
}

// Returns the kept painter if it still matches this bitmap, otherwise starts a new one. The pixel
// address and size are compared as well as the handle, since a new bitmap may get the address of a
// deleted one.
QPainter& directPainter(HBITMAP__* bitmap) {
  DirectCanvas& c = directCanvas();
  if (c.bitmap != bitmap || c.row0 != bitmap->row0 || c.width != bitmap->width || c.height != bitmap->height) {
    if (c.painter.isActive()) c.painter.end();
    // This QImage wraps the bitmap's own memory without copying it, so the pixels must outlive the
    // painter; forgetBitmap ends that tie.
    c.image = QImage(bitmap->row0, bitmap->width, bitmap->height, bitmap->stride, QImage::Format_RGB32);
    c.painter.begin(&c.image);
    c.bitmap = bitmap;
    c.row0 = bitmap->row0;
    c.width = bitmap->width;
    c.height = bitmap->height;
  }
  return c.painter;
}

// Divides by 255 without a division, rounding down. It is exact for the largest input used here,
// 255 * 255 = 65025, which gives 255.
inline unsigned div255(unsigned t) { return (t + 1 + (t >> 8)) >> 8; }

// Mixes `color` into `d` by coverage c out of 255. A white channel over black at c = 128 gives 255
// * 128 / 255 = 128. Coverage 0 leaves the pixel alone and full coverage stores the colour
// unchanged.
void blendCoverage(std::uint32_t& d, std::uint32_t color, unsigned c) {
  if (c == 0) return;
  if (c >= 255) {
    d = color;
    return;
  }
  const unsigned nc = 255 - c;
  const unsigned r = div255(((color >> 16) & 0xFF) * c + ((d >> 16) & 0xFF) * nc);
  const unsigned g = div255(((color >> 8) & 0xFF) * c + ((d >> 8) & 0xFF) * nc);
  const unsigned b = div255((color & 0xFF) * c + (d & 0xFF) * nc);
  d = 0xFF000000u | (r << 16) | (g << 8) | b;
}

}  // namespace

// Draws shaped text with its left edge at x and its cell top at `top`, both in device pixels;
// `positions` needs one offset from x per character. Bitmaps with a positive stride are painted in
// place, those with a negative stride through a top-down copy of the affected rows. Underlines and
// strike-out follow as filled regions.
void drawChars(HDC__* dc, FontFace& face, const std::vector<TextChar>& chars,
               const std::vector<int>& positions, int x, int top, const QRegion* limit,
               const std::vector<std::pair<int, int>>& extraUnderlines) {
  HBITMAP__* target = targetBitmap(dc);
  if (!target) return;
  const FontMetrics& m = face.metrics();
  QRegion clip = clipRegion(dc);
  if (limit) clip &= *limit;
  if (clip.isEmpty()) return;
  const std::uint32_t color = toPixel(dc->state.textColor);
  const int baseline = top + m.ascent;

  // Glyphs may reach outside their advance box (italics, overhangs).
  const int padX = m.height / 2 + 2;
  // For a cell height of 16 the margins are 10 pixels at the sides and 6 above and below.
  const int padY = m.height / 4 + 2;
  // Only glyphs that can touch the clip are drawn: a line drawn in narrow
  // clipped strips (tiles) costs its visible glyphs, not all of them.
  const QRect visible = clip.boundingRect();
  int last = 0;
  QList<quint32> glyphs;
  QList<QPointF> places;
  for (std::size_t i = 0; i < chars.size(); ++i) {
    // Taken before any glyph is skipped, so that the box and the decorations span the whole line
    // even when only a few glyphs are visible.
    last = std::max(last, positions[i] + chars[i].advance);
    if (chars[i].glyph == 0 && chars[i].advance == 0) continue;
    const int left = x + positions[i] - padX, right = x + positions[i] + chars[i].advance + padX;
    if (right < visible.left() || left > visible.right()) continue;
    glyphs.push_back(chars[i].glyph);
    places.push_back(QPointF(positions[i], 0));
  }
  const QRect box(x - padX, top - padY, last + 2 * padX, m.height + 2 * padY);
  const QRegion area = clip & QRegion(box);
  // Glyphs straight into pixels whose top-left is `origin` in the bitmap.
  auto drawRun = [&](QPainter& p, const QRegion& clipArea, QPoint origin) {
    // The painters are reused and keep their state, so clip, hints and pen are set for every run.
    // Subtracting `origin` turns bitmap coordinates into those of the image being painted.
    p.setClipRegion(clipArea.translated(-origin));
    p.setRenderHint(QPainter::TextAntialiasing, face.antialiased());
    p.setRenderHint(QPainter::Antialiasing, face.antialiased());
    p.setPen(QColor((color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF));
    QGlyphRun run;
    run.setRawFont(face.raw());
    run.setGlyphIndexes(glyphs);
    run.setPositions(places);
    p.drawGlyphRun(QPointF(x - origin.x(), baseline - origin.y()), run);
  };
  // Cut to the bitmap, because the row copies below rely on every row and column of the band
  // existing.
  const QRect band = area.boundingRect() & QRect(0, 0, target->width, target->height);
  if (!glyphs.isEmpty() && !area.isEmpty() && target->stride > 0) {
    drawRun(directPainter(target), area, QPoint(0, 0));
  } else if (!glyphs.isEmpty() && !band.isEmpty() && target->stride < 0) {
    QImage* bandImage = nullptr;
    QPainter& p = bandPainter(band.width(), band.height(), bandImage);
    const std::size_t rowBytes = std::size_t(band.width()) * 4;
    for (int y = band.top(); y <= band.bottom(); ++y)
      std::memcpy(bandImage->scanLine(y - band.top()), target->row(y) + band.left(), rowBytes);
    // The clip still applies inside the band, so pixels outside `area` go back exactly as they
    // were copied in.
    drawRun(p, area, band.topLeft());
    for (int y = band.top(); y <= band.bottom(); ++y)
      std::memcpy(target->row(y) + band.left(), bandImage->constScanLine(y - band.top()), rowBytes);
  } else if (!glyphs.isEmpty() && !area.isEmpty()) {
    QImage* maskImage = nullptr;
    QPainter& p = maskPainter(box.width(), box.height(), maskImage);
    const QImage& mask = *maskImage;
    p.setCompositionMode(QPainter::CompositionMode_Source);
    // Source mode is needed to erase the old mask; painting transparent in the normal mode would
    // change nothing.
    p.fillRect(QRect(0, 0, box.width(), box.height()), Qt::transparent);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setRenderHint(QPainter::TextAntialiasing, face.antialiased());
    p.setRenderHint(QPainter::Antialiasing, face.antialiased());
    p.setPen(Qt::black);
    QGlyphRun run;
    run.setRawFont(face.raw());
    run.setGlyphIndexes(glyphs);
    run.setPositions(places);
    // The mask's corner stands for (x - padX, top - padY), so this point matches (x, baseline) in
    // the bitmap.
    p.drawGlyphRun(QPointF(padX, padY + m.ascent), run);
    const bool aliased = !face.antialiased();
    for (const QRect& r : area) {
      for (int y = r.top(); y <= r.bottom(); ++y) {
        const uchar* mrow = mask.constScanLine(y - box.top());
        std::uint32_t* drow = target->row(y);
        for (int px = r.left(); px <= r.right(); ++px) {
          // Most of the mask is empty: skip it eight bytes at a time.
          if (px + 8 <= r.right() + 1) {
            std::uint64_t eight;
            std::memcpy(&eight, mrow + (px - box.left()), 8);
            if (eight == 0) {
              // Together with the loop's own ++px this advances by eight.
              px += 7;
              continue;
            }
          }
          unsigned c = mrow[px - box.left()];
          // Fonts without antialiasing must leave no blended edges, so coverage is cut at 128 to
          // all or nothing.
          if (aliased) c = c >= 128 ? 255 : 0;
          blendCoverage(drow[px], color, c);
        }
      }
    }
  }
  // Decorations.
  std::vector<std::pair<int, int>> lines = extraUnderlines;
  if (face.underline()) lines.emplace_back(0, last);
  QRegion deco;
  for (const auto& [a, b] : lines) {
    // Ranges are offsets from x, and empty ones are dropped. With x = 10, baseline 20, position 2
    // and thickness 1, the range 0 to 40 fills row 22 from 10 to 49. Collecting them in one region
    // means overlapping lines are painted once.
    if (b > a) deco |= QRegion(x + a, baseline + m.underlinePos, b - a, m.underlineThickness);
  }
  if (face.strikeOut() && last > 0) deco |= QRegion(x, baseline - m.strikeOutPos, last, m.underlineThickness);
  if (!deco.isEmpty()) {
    Paint paint = solidPaint(color, R2_COPYPEN);
    if (limit) deco &= *limit;
    paintRegion(dc, deco, paint);
  }
}

// Drops the kept painter if it sits on this bitmap. This must happen before the bitmap's pixels
// are freed, since the painter points straight into them.
void forgetBitmap(const HBITMAP__* bitmap) {
  DirectCanvas& c = directCanvas();
  if (c.bitmap != bitmap) return;
  if (c.painter.isActive()) c.painter.end();
  c.image = QImage();
  c.bitmap = nullptr;
  c.row0 = nullptr;
}

}  // namespace kxgdi

using namespace kxgdi;

namespace {

HFONT__* fontOf(HDC__* dc) { return dc->state.font; }

// Gives each character its offset from the start of the line. dx holds one step per byte, so a
// two-byte character with steps 5 and 3 moves the next one by 8. Without dx the font's own
// advances are used.
std::vector<int> positionsOf(const std::vector<TextChar>& chars, const INT* dx) {
  std::vector<int> pos(chars.size());
  int x = 0;
  for (std::size_t i = 0; i < chars.size(); ++i) {
    pos[i] = x;
    if (dx) {
      int step = 0;
      for (int k = 0; k < chars[i].length; ++k) step += dx[chars[i].start + k];
      x += step;
    } else {
      x += chars[i].advance;
    }
  }
  return pos;
}

}  // namespace

// Shapes and places the text, resolves the alignment, moves the current position if asked, paints
// the background and finally draws the glyphs over it. Alignment works in the caller's
// coordinates; the device offset `d` is added only for painting.
BOOL ExtTextOutA(HDC dcHandle, int x, int y, UINT options, const RECT* rect, LPCSTR text,
                 UINT count, const INT* dx) {
  HDC__* dc = asDC(dcHandle);
  if (!dc || (count > 0 && !text)) return FALSE;
  FontFace& face = faceOf(fontOf(dc));
  const FontMetrics& m = face.metrics();
  const QPoint d = deviceOffset(dc);
  const std::vector<TextChar> chars = shapeText(face, text, static_cast<int>(count));
  const std::vector<int> pos = positionsOf(chars, dx);
  // The width ends after the last character's step. With dx of 7, 7, 7 for three single-byte
  // characters, the last position is 14 and the loop below adds 7, giving 21.
  int width = chars.empty() ? 0 : pos.back() + (dx ? 0 : chars.back().advance);
  if (dx && !chars.empty()) {
    for (int k = 0; k < chars.back().length; ++k) width += dx[chars.back().start + k];
  }

  const UINT align = dc->state.textAlign;
  const bool updateCP = (align & TA_UPDATECP) != 0;
  if (updateCP) {
    x = dc->state.position.x;
    y = dc->state.position.y;
  }
  int left = x;
  // The alignment values share bits (TA_CENTER includes the bit of TA_RIGHT), so the masked field
  // is compared as a whole. With x = 100 and width 21, centred text starts at 90 and right-aligned
  // text at 79.
  switch (align & TA_CENTER) {
    case TA_CENTER: left = x - width / 2; break;
    case TA_RIGHT: left = x - width; break;
    default: break;
  }
  int top = y;
  switch (align & TA_BASELINE) {
    case TA_BASELINE: top = y - m.ascent; break;
    case TA_BOTTOM: top = y - m.height; break;
    default: break;
  }
  // Done after `left` was computed from the old position, so this text is not shifted. Centred
  // text leaves the position where it was.
  if (updateCP) {
    if ((align & TA_CENTER) == TA_LEFT) dc->state.position.x += width;
    if ((align & TA_CENTER) == TA_RIGHT) dc->state.position.x -= width;
  }

  // Stays empty for an empty or inverted rectangle; with ETO_CLIPPED no text is drawn then.
  QRegion rectRegion;
  if (rect && rect->right > rect->left && rect->bottom > rect->top) {
    rectRegion = QRegion(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top).translated(d);
  }
  // ETO_OPAQUE fills the rectangle whatever the background mode is, and even when there is no
  // text. The text's own cell is filled only in the other branch.
  if ((options & ETO_OPAQUE) && rect) {
    paintRegion(dc, rectRegion, solidPaint(toPixel(dc->state.bkColor), R2_COPYPEN));
  } else if (dc->state.bkMode == OPAQUE && width > 0) {
    QRegion cell(left + d.x(), top + d.y(), width, m.height);
    if ((options & ETO_CLIPPED) && rect) cell &= rectRegion;
    paintRegion(dc, cell, solidPaint(toPixel(dc->state.bkColor), R2_COPYPEN));
  }
  const bool clipped = (options & ETO_CLIPPED) && rect;
  drawChars(dc, face, chars, pos, left + d.x(), top + d.y(), clipped ? &rectRegion : nullptr);
  return TRUE;
}

BOOL TextOutA(HDC dc, int x, int y, LPCSTR text, int count) {
  // Checked before the cast, which would turn a negative count into a huge one.
  if (count < 0) return FALSE;
  return ExtTextOutA(dc, x, y, 0, nullptr, text, static_cast<UINT>(count), nullptr);
}

// Measures with the same shaping and advances that drawing uses without dx. Empty text has width 0
// but still the full line height.
BOOL GetTextExtentPoint32A(HDC dcHandle, LPCSTR text, int count, LPSIZE size) {
  HDC__* dc = asDC(dcHandle);
  if (!dc || !size || count < 0 || (count > 0 && !text)) return FALSE;
  FontFace& face = faceOf(fontOf(dc));
  size->cx = textWidth(shapeText(face, text, count));
  size->cy = face.metrics().height;
  return TRUE;
}

BOOL GetTextExtentPointA(HDC dc, LPCSTR text, int count, LPSIZE size) {
  return GetTextExtentPoint32A(dc, text, count, size);
}

// Measures the whole text and finds how much of it fits in maxExtent. With advances 7, 7, 7 and a
// limit of 15 the running extents are 7, 14, 21 and `fit` is 2. `partial` is filled for all
// characters, including those past the limit, so it needs `count` entries.
BOOL GetTextExtentExPointA(HDC dcHandle, LPCSTR text, int count, int maxExtent, INT* fit,
                           INT* partial, LPSIZE size) {
  HDC__* dc = asDC(dcHandle);
  if (!dc || count < 0 || (count > 0 && !text)) return FALSE;
  FontFace& face = faceOf(fontOf(dc));
  const std::vector<TextChar> chars = shapeText(face, text, count);
  int extent = 0;
  int fitted = 0;
  bool stillFits = true;
  for (const TextChar& c : chars) {
    extent += c.advance;
    if (stillFits && extent <= maxExtent) {
      // Counted in bytes and moved only by whole characters, so cutting the text at `fit` does not
      // split a UTF-8 sequence.
      fitted = c.start + c.length;
    } else {
      stillFits = false;
    }
    if (partial) {
      // Every byte of a multi-byte character gets the extent at that character's end.
      for (int k = 0; k < c.length; ++k) partial[c.start + k] = extent;
    }
  }
  if (fit) *fit = fitted;
  if (size) {
    size->cx = extent;
    size->cy = face.metrics().height;
  }
  return TRUE;
}

BOOL GetTextMetricsA(HDC dcHandle, TEXTMETRICA* tm) {
  HDC__* dc = asDC(dcHandle);
  if (!dc || !tm) return FALSE;
  HFONT__* font = fontOf(dc);
  const FontMetrics& m = faceOf(font).metrics();
  *tm = TEXTMETRICA{};
  tm->tmHeight = m.height;
  tm->tmAscent = m.ascent;
  tm->tmDescent = m.descent;
  tm->tmInternalLeading = m.internalLeading;
  tm->tmExternalLeading = m.externalLeading;
  tm->tmAveCharWidth = m.aveCharWidth;
  tm->tmMaxCharWidth = m.maxCharWidth;
  // Weight, style flags and character set report what the font handle asked for, while the sizes
  // above come from the realised face. A weight of 0 is reported as normal, matching the 400 that
  // FontFace uses.
  tm->tmWeight = font->logFont.lfWeight == 0 ? FW_NORMAL : font->logFont.lfWeight;
  tm->tmItalic = font->logFont.lfItalic;
  tm->tmUnderlined = font->logFont.lfUnderline;
  tm->tmStruckOut = font->logFont.lfStrikeOut;
  tm->tmCharSet = font->logFont.lfCharSet;
  return TRUE;
}

BOOL GetCharWidth32A(HDC dcHandle, UINT first, UINT last, INT* widths) {
  HDC__* dc = asDC(dcHandle);
  if (!dc || !widths || last < first) return FALSE;
  FontFace& face = faceOf(fontOf(dc));
  // The values are taken as code points, not as UTF-8 bytes: 0xE9 gives the width of U+00E9.
  // `widths` must hold last - first + 1 entries.
  for (UINT c = first; c <= last; ++c) widths[c - first] = face.glyph(static_cast<char32_t>(c)).second;
  return TRUE;
}

int GetTextFaceA(HDC dcHandle, int count, LPSTR faceName) {
  HDC__* dc = asDC(dcHandle);
  if (!dc) return 0;
  // This is the family Qt resolved to, which may differ from the face name in the LOGFONT.
  const QByteArray name = faceOf(fontOf(dc)).family().toUtf8();
  // Without a buffer the result includes the terminator; with one it does not. For "DejaVu Sans" a
  // null buffer gives 12, while a count of 8 copies 7 bytes plus the terminator and returns 7.
  if (!faceName) return static_cast<int>(name.size()) + 1;
  if (count <= 0) return 0;
  const int n = std::min(count - 1, static_cast<int>(name.size()));
  std::memcpy(faceName, name.constData(), static_cast<std::size_t>(n));
  faceName[n] = 0;
  return n;
}
