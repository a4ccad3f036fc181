// DrawText: prefixes, line breaks, word wrapping, ellipses, alignment and
// measuring, on top of the text primitives.
#include "winapi/gdi/GdiInternal.h"

#include <algorithm>
#include <cstring>
#include <string>

using namespace kxgdi;

namespace {

// One output line after prefix removal and wrapping. The accelerator counts from the start of this
// text, not of the whole string, and is -1 when the line has none.
struct Line {
  std::string text;
  int accelerator = -1;  // byte offset of the underlined character
};

// Settings shared by the measuring helpers. The face must be set before any of them runs, since
// they dereference it.
struct Layout {
  FontFace* face = nullptr;
  UINT format = 0;
  int tabWidth = 0;
  int maxWidth = 0;  // the wrapping width
};

// Character positions from the line's start, with tabs expanded to the next
// multiple of the tab width.
std::vector<int> positions(const Layout& l, const std::vector<TextChar>& chars, int& width) {
  std::vector<int> pos(chars.size());
  int x = 0;
  for (std::size_t i = 0; i < chars.size(); ++i) {
    pos[i] = x;
    if (chars[i].code == '\t' && (l.format & DT_EXPANDTABS) && l.tabWidth > 0) {
      // A tab always advances: with a tab width of 40, x 39 moves to 40 and x 40 moves to 80.
      x = (x / l.tabWidth + 1) * l.tabWidth;
    } else {
      x += chars[i].advance;
    }
  }
  width = x;
  return pos;
}

// Measures through positions, so tabs count at the same width as when the line is drawn.
int widthOf(const Layout& l, const std::string& s) {
  int w = 0;
  positions(l, shapeText(*l.face, s.data(), static_cast<int>(s.size())), w);
  return w;
}

// Removes the & prefixes: "&&" is a literal ampersand, "&x" underlines x.
std::string stripPrefixes(const std::string& in, std::vector<int>& accelerators) {
  std::string out;
  for (std::size_t i = 0; i < in.size(); ++i) {
    if (in[i] != '&') {
      out.push_back(in[i]);
      continue;
    }
    if (i + 1 >= in.size()) break;  // a lone trailing prefix shows nothing
    if (in[i + 1] == '&') {
      out.push_back('&');
      ++i;
      continue;
    }
    // The next character to be copied lands at this offset, so "S&ave" becomes "Save" with
    // accelerator 1. The ampersand itself is not copied.
    accelerators.push_back(static_cast<int>(out.size()));
  }
  return out;
}

bool isBreakSpace(char32_t c) { return c == ' ' || c == '\t'; }

// Greedy word wrapping of one paragraph.  A word longer than the line stays
// whole unless DT_EDITCONTROL asks to break it between characters.
std::vector<std::pair<int, int>> wrapParagraph(const Layout& l, const std::string& p) {
  // The ranges are relative to the paragraph, end exclusive; DrawTextExA adds the paragraph's
  // offset in the source.
  std::vector<std::pair<int, int>> lines;  // byte ranges
  const std::vector<TextChar> chars = shapeText(*l.face, p.data(), static_cast<int>(p.size()));
  const bool breakWords = (l.format & DT_EDITCONTROL) != 0;
  std::size_t start = 0;
  while (start < chars.size()) {
    int x = 0;
    std::size_t i = start;
    // Indexes into chars, not bytes: breakEnd is one past the last character kept, and breakResume
    // is the first character after the whole run of spaces.
    std::size_t breakEnd = 0, breakResume = 0;
    bool haveBreak = false;
    bool done = false;
    for (; i < chars.size(); ++i) {
      const TextChar& c = chars[i];
      if (isBreakSpace(c.code)) {
        // The line may end before this run of spaces.
        std::size_t j = i;
        while (j < chars.size() && isBreakSpace(chars[j].code)) ++j;
        // Spaces at the very start are no break point, since breaking there would emit an empty
        // line.
        if (i > start) {
          haveBreak = true;
          breakEnd = i;
          breakResume = j;
        }
      }
      int nx = x;
      if (c.code == '\t' && (l.format & DT_EXPANDTABS) && l.tabWidth > 0) {
        nx = (x / l.tabWidth + 1) * l.tabWidth;
      } else {
        nx = x + c.advance;
      }
      // Spaces may hang over the margin without forcing a break, and i > start puts at least one
      // character on each line, so the loop advances. With 10-pixel characters and a width of 50,
      // "one two" overflows at "w" (60); the line ends after "one" and the next starts at "t".
      if (nx > l.maxWidth && !isBreakSpace(c.code) && i > start) {
        if (haveBreak) {
          lines.emplace_back(chars[start].start, chars[breakEnd - 1].start + chars[breakEnd - 1].length);
          start = breakResume;
          done = true;
          break;
        }
        // Without DT_EDITCONTROL the scan goes on past the margin, and the line ends at the next
        // break space that has a word after it.
        if (breakWords) {
          lines.emplace_back(chars[start].start, chars[i - 1].start + chars[i - 1].length);
          start = i;
          done = true;
          break;
        }
      }
      x = nx;
    }
    if (done) continue;
    // The rest fits (or is one long word): drop its trailing spaces.
    std::size_t end = chars.size();
    while (end > start && isBreakSpace(chars[end - 1].code)) --end;
    if (end > start) lines.emplace_back(chars[start].start, chars[end - 1].start + chars[end - 1].length);
    break;
  }
  // An empty or all-blank paragraph still takes up one line, which keeps blank lines in the text
  // visible.
  if (lines.empty()) lines.emplace_back(0, 0);
  return lines;
}

// The longest prefix of `s` (whole characters) that fits in `room`.
std::string fitPrefix(const Layout& l, const std::string& s, int room) {
  const std::vector<TextChar> chars = shapeText(*l.face, s.data(), static_cast<int>(s.size()));
  int w = 0;
  std::vector<int> pos = positions(l, chars, w);
  std::size_t n = 0;
  for (std::size_t i = 0; i < chars.size(); ++i) {
    // A character ends where the next one starts; the last has no successor, so the total width
    // stands in.
    const int end = i + 1 < chars.size() ? pos[i + 1] : w;
    if (end > room) break;
    n = i + 1;
  }
  return n == 0 ? std::string() : s.substr(0, static_cast<std::size_t>(chars[n - 1].start + chars[n - 1].length));
}

// Returns the text unchanged when it fits. Otherwise a path ellipsis takes precedence if there is
// a separator past the first byte, and the remaining cases cut at the end.
std::string ellipsise(const Layout& l, const std::string& s, int room) {
  static const std::string dots = "...";
  if (widthOf(l, s) <= room) return s;
  const int dotsWidth = widthOf(l, dots);
  if (l.format & DT_PATH_ELLIPSIS) {
    const std::size_t sep = s.find_last_of("\\/");
    if (sep != std::string::npos && sep > 0) {
      const std::string tail = s.substr(sep);
      const int headRoom = room - dotsWidth - widthOf(l, tail);
      // Keeps the part from the last separator on and shortens what precedes it. With 10-pixel
      // characters and a room of 140, "C:\dir\file.txt" has 20 pixels left for the head and
      // becomes "C:...\file.txt".
      if (headRoom >= 0) return fitPrefix(l, s.substr(0, sep), headRoom) + dots + tail;
      // The file name is never cut, so this result can be wider than the room.
      return dots + tail;
    }
  }
  // When even the dots do not fit, the room is clamped to 0 and the dots are still returned.
  std::string head = fitPrefix(l, s, std::max(0, room - dotsWidth));
  if (l.format & DT_WORD_ELLIPSIS) {
    // Cut at the last word boundary that fits, when there is one.
    const std::size_t space = head.find_last_of(' ');
    // If the next source character is a space, the cut already falls on a word boundary. A head
    // without a space past its first byte stays cut inside the word.
    if (head.size() < s.size() && s[head.size()] != ' ' && space != std::string::npos && space > 0) {
      head = head.substr(0, space);
    }
  }
  while (!head.empty() && head.back() == ' ') head.pop_back();
  return head + dots;
}

}  // namespace

// Works in stages: strip prefixes, split and wrap into lines, apply ellipses, optionally write the
// text back, measure, then draw. Later stages index several vectors in step with the lines, so
// their order must not change. DT_CALCRECT stops after measuring. The result is the text height,
// or 0 for bad arguments.
int DrawTextExA(HDC dcHandle, LPSTR text, int count, LPRECT rect, UINT format,
                DRAWTEXTPARAMS* params) {
  HDC__* dc = asDC(dcHandle);
  // Null text is accepted only with a count of 0, so the strlen for -1 below never sees null.
  if (!dc || !rect || (!text && count != 0)) return 0;
  if (count == -1) count = static_cast<int>(std::strlen(text));
  if (count < 0) return 0;
  FontFace& face = faceOf(dc->state.font);
  const FontMetrics& m = metricsOf(face);
  const int lineHeight = m.height + ((format & DT_EXTERNALLEADING) ? m.externalLeading : 0);
  const int leftMargin = params ? params->iLeftMargin : 0;
  const int rightMargin = params ? params->iRightMargin : 0;

  Layout layout;
  layout.face = &face;
  layout.format = format;
  // A positive tab length in params wins. The count in bits 8 to 15 of the format is read only
  // when there are no params; a zero there makes tabs fall back to their own advance.
  int tabChars = 8;
  if (params && params->iTabLength > 0) tabChars = params->iTabLength;
  else if (!params && (format & DT_TABSTOP)) tabChars = static_cast<int>((format >> 8) & 0xFF);
  layout.tabWidth = tabChars * m.aveCharWidth;
  const int left = rect->left + leftMargin;
  const int right = rect->right - rightMargin;
  layout.maxWidth = right - left;

  // Prefixes.
  std::string source(text ? text : "", static_cast<std::size_t>(count));
  std::vector<int> accelerators;
  const bool prefixes = !(format & DT_NOPREFIX);
  if (prefixes) source = stripPrefixes(source, accelerators);
  const bool showUnderline = prefixes && !(format & DT_HIDEPREFIX);

  // Lines and wrapping; each line keeps where it started in `source`.
  std::vector<Line> lines;
  std::vector<int> lineStarts;
  // Takes byte offsets into the stripped source, end exclusive. If several accelerators fall into
  // one line, the last one is kept.
  auto addLine = [&](int from, int to) {
    Line line;
    line.text = source.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
    for (int a : accelerators) {
      if (a >= from && a < to) line.accelerator = a - from;
    }
    lines.push_back(std::move(line));
    lineStarts.push_back(from);
  };
  const bool single = (format & DT_SINGLELINE) != 0;
  std::size_t pos = 0;
  while (true) {
    std::size_t end = single ? source.size() : source.find_first_of("\r\n", pos);
    if (end == std::string::npos) end = source.size();
    const std::string paragraph = source.substr(pos, end - pos);
    if ((format & DT_WORDBREAK) && !single) {
      for (const auto& [a, b] : wrapParagraph(layout, paragraph)) {
        addLine(static_cast<int>(pos) + a, static_cast<int>(pos) + b);
      }
    } else {
      addLine(static_cast<int>(pos), static_cast<int>(end));
    }
    if (end >= source.size()) break;
    // A carriage return followed by a line feed is one break. "a\n\nb" gives three lines, the
    // middle one empty.
    pos = end + ((source[end] == '\r' && end + 1 < source.size() && source[end + 1] == '\n') ? 2 : 1);
    if (pos >= source.size()) break;  // a final line break starts no new line
  }

  // Ellipses.  A wrapped text is cut at the last line the rectangle holds;
  // only that line gets the end ellipsis.  Word and path ellipses (and the
  // end ellipsis of unwrapped lines) shorten every line that is too wide.
  const bool ellipsis = (format & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS)) != 0;
  const bool wrapped = (format & DT_WORDBREAK) && !single;
  // Lengths before any ellipsis. This vector is not resized with the lines, so comparing its size
  // with cutAfter later tells whether lines were dropped.
  std::vector<int> lineLengths;
  for (const Line& line : lines) lineLengths.push_back(static_cast<int>(line.text.size()));
  bool modified = false;
  std::size_t cutAfter = lines.size();  // lines from here on are dropped
  if (ellipsis && wrapped && (format & DT_END_ELLIPSIS) && !(format & DT_CALCRECT) && lineHeight > 0) {
    // Only whole lines count: a height of 50 with 16-pixel lines holds 3. At least one line is
    // kept, however low the rectangle is.
    const int room = std::max(1, (rect->bottom - rect->top) / lineHeight);
    if (static_cast<int>(lines.size()) > room) {
      cutAfter = static_cast<std::size_t>(room);
      Line& last = lines[cutAfter - 1];
      static const std::string dots = "...";
      // The last kept line gets the dots even if it would fit as it is, because text follows it;
      // room for them is set aside first.
      const int headRoom = std::max(0, layout.maxWidth - widthOf(layout, dots));
      std::string head = widthOf(layout, last.text) <= headRoom ? last.text : fitPrefix(layout, last.text, headRoom);
      while (!head.empty() && head.back() == ' ') head.pop_back();
      if (last.accelerator >= static_cast<int>(head.size())) last.accelerator = -1;
      last.text = head + dots;
      lines.resize(cutAfter);
      modified = true;
    }
  }
  if (ellipsis) {
    const bool perLine = !wrapped || (format & (DT_WORD_ELLIPSIS | DT_PATH_ELLIPSIS));
    for (std::size_t i = 0; perLine && i < lines.size(); ++i) {
      Line& line = lines[i];
      // The line cut above already ends in dots and must not be shortened again.
      if (modified && i + 1 == lines.size() && cutAfter < lineLengths.size()) continue;
      const std::string shortened = ellipsise(layout, line.text, layout.maxWidth);
      if (shortened != line.text) {
        modified = true;
        if (line.accelerator >= static_cast<int>(shortened.size()) - 3) line.accelerator = -1;
        line.text = shortened;
      }
    }
  }
  if (modified && (format & DT_MODIFYSTRING) && text && !lines.empty()) {
    // The whole text as shown: the source between the lines kept, each line
    // as drawn, nothing after a cut.  The caller's buffer holds count + 4
    // bytes; a character is never split.
    std::string shown;
    std::size_t from = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const std::size_t start = static_cast<std::size_t>(lineStarts[i]);
      if (start > from) shown.append(source, from, start - from);
      shown += lines[i].text;
      from = start + static_cast<std::size_t>(lineLengths[i]);
    }
    if (cutAfter >= lineLengths.size() && from < source.size()) shown.append(source, from, std::string::npos);
    // At most count + 3 bytes of text, which leaves the last of the count + 4 for the terminator.
    std::size_t n = std::min(shown.size(), static_cast<std::size_t>(count) + 3);
    while (n > 0 && n < shown.size() && (static_cast<unsigned char>(shown[n]) & 0xC0) == 0x80) --n;
    std::memcpy(text, shown.data(), n);
    text[n] = 0;
  }

  // Geometry.
  int widest = 0;
  // Shaping comes after the ellipses, which may have changed the text. These three vectors run
  // parallel to lines.
  std::vector<std::vector<TextChar>> shaped;
  std::vector<std::vector<int>> placed;
  std::vector<int> widths;
  for (const Line& line : lines) {
    shaped.push_back(shapeText(face, line.text.data(), static_cast<int>(line.text.size())));
    int w = 0;
    placed.push_back(positions(layout, shaped.back(), w));
    widths.push_back(w);
    widest = std::max(widest, w);
  }
  const int totalHeight = static_cast<int>(lines.size()) * lineHeight;
  if (params) params->uiLengthDrawn = static_cast<UINT>(count);

  if (format & DT_CALCRECT) {
    // Left and top stay put, and the margins are added back because the line widths exclude them.
    // The width passed in has already served as the wrapping width.
    rect->right = rect->left + leftMargin + widest + rightMargin;
    rect->bottom = rect->top + totalHeight;
    return totalHeight;
  }

  int y = rect->top;
  if (single) {
    // Centring wins when both flags are set. A line taller than the rectangle starts above its
    // top.
    if (format & DT_VCENTER) y = rect->top + (rect->bottom - rect->top - lineHeight) / 2;
    else if (format & DT_BOTTOM) y = rect->bottom - lineHeight;
  }
  // The rectangle is in logical coordinates; this offset moves the output to surface pixels.
  const QPoint d = deviceOffset(dc);
  QRegion limit;
  const bool clip = !(format & DT_NOCLIP);
  if (clip) {
    // An empty or inverted rectangle gives an empty limit, so clipped drawing paints nothing.
    limit = rect->right > rect->left && rect->bottom > rect->top
                ? QRegion(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top).translated(d)
                : QRegion();
  }
  const bool prefixOnly = (format & DT_PREFIXONLY) != 0;
  for (std::size_t i = 0; i < lines.size(); ++i, y += lineHeight) {
    int x = left;
    if (format & DT_CENTER) x = left + (layout.maxWidth - widths[i]) / 2;
    else if (format & DT_RIGHT) x = right - widths[i];
    std::vector<std::pair<int, int>> underline;
    if (showUnderline && lines[i].accelerator >= 0) {
      for (std::size_t k = 0; k < shaped[i].size(); ++k) {
        // The accelerator is a byte offset, so it is compared with the character's start and not
        // with its index, which differs after multi-byte characters.
        if (shaped[i][k].start == lines[i].accelerator) {
          underline.emplace_back(placed[i][k], placed[i][k] + shaped[i][k].advance);
        }
      }
    }
    if (prefixOnly) {
      // Only the accelerator underlines are drawn.
      QRegion deco;
      for (const auto& [a, b] : underline) {
        deco |= QRegion(x + a + d.x(), y + d.y() + m.ascent + m.underlinePos, b - a, m.underlineThickness);
      }
      if (clip) deco &= limit;
      paintRegion(dc, deco, solidPaint(toPixel(dc->state.textColor), R2_COPYPEN));
      continue;
    }
    // The background goes down before the characters, or it would cover them. It spans the full
    // line height, external leading included when requested.
    if (dc->state.bkMode == OPAQUE && widths[i] > 0) {
      QRegion cell(x + d.x(), y + d.y(), widths[i], lineHeight);
      if (clip) cell &= limit;
      paintRegion(dc, cell, solidPaint(toPixel(dc->state.bkColor), R2_COPYPEN));
    }
    drawChars(dc, face, shaped[i], placed[i], x + d.x(), y + d.y(), clip ? &limit : nullptr, underline);
  }
  // The loop has already moved y past the line, so this is the distance from the rectangle's top
  // to the line's bottom: a 16-pixel line centred in 40 starts at 12 and returns 28.
  if (single && (format & (DT_VCENTER | DT_BOTTOM))) return y - rect->top;
  return totalHeight;
}

// Passing no params means zero margins and a tab length taken from the format.
int DrawTextA(HDC dc, LPCSTR text, int count, LPRECT rect, UINT format) {
  // As in Windows, DT_MODIFYSTRING writes into the caller's text.
  return DrawTextExA(dc, const_cast<LPSTR>(text), count, rect, format, nullptr);
}
