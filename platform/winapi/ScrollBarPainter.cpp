// Drawing the scroll bars in the three looks: regular (classic raised
// buttons and thumb), Encarta (flat parts, raised while pressed) and flat
// (flat parts outlined in the shadow colour, lit while pressed).
#include "CommCtrl.h"
#include "ScrollBarInternal.h"
#include "Window.h"
#include "winapi/gdi/Gdi.h"

#include <algorithm>

namespace kxsb {
namespace {

enum class Arrow { Left, Up, Right, Down };

bool IsEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// A solid triangle centred in `r`, drawn row by row so that it is exact.
void DrawArrow(HDC dc, const RECT& r, Arrow dir, COLORREF color, int shift) {
  int w = r.right - r.left, h = r.bottom - r.top;
  int n = std::max(1, std::min(w, h) / 4);  // rows of the triangle
  int cx = r.left + w / 2 + shift, cy = r.top + h / 2 + shift;
  HBRUSH brush = CreateSolidBrush(color);
  for (int k = 0; k < n; ++k) {
    RECT line;
    switch (dir) {
      case Arrow::Up: line = {cx - k, cy - n / 2 + k, cx + k + 1, cy - n / 2 + k + 1}; break;
      case Arrow::Down: line = {cx - k, cy + n / 2 - k, cx + k + 1, cy + n / 2 - k + 1}; break;
      case Arrow::Left: line = {cx - n / 2 + k, cy - k, cx - n / 2 + k + 1, cy + k + 1}; break;
      case Arrow::Right: line = {cx + n / 2 - k, cy - k, cx + n / 2 - k + 1, cy + k + 1}; break;
    }
    FillRect(dc, &line, brush);
  }
  DeleteObject(brush);
}

struct Look {
  int mode;
  bool enabled;
};

// Button or thumb face with the edge of the look.
void DrawFace(HDC dc, RECT r, const Look& look, bool pressed) {
  if (IsEmpty(r)) return;
  switch (look.mode) {
    case FSB_ENCARTA_MODE:
      FillSolidRect(dc, r, GetSysColor(COLOR_BTNFACE));
      if (pressed) DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT);
      else DrawEdge(dc, &r, BDR_RAISEDINNER, BF_RECT);
      break;
    case FSB_FLAT_MODE: {
      FillSolidRect(dc, r, pressed ? GetSysColor(COLOR_HIGHLIGHT) : GetSysColor(COLOR_BTNFACE));
      HBRUSH frame = CreateSolidBrush(GetSysColor(COLOR_BTNSHADOW));
      FrameRect(dc, &r, frame);
      DeleteObject(frame);
      break;
    }
    default:
      FillSolidRect(dc, r, GetSysColor(COLOR_BTNFACE));
      if (pressed) DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT | BF_FLAT);
      else DrawEdge(dc, &r, EDGE_RAISED, BF_RECT);
      break;
  }
}

void DrawButton(HDC dc, const RECT& r, Arrow dir, const Look& look, bool pressed, bool disabled) {
  DrawFace(dc, r, look, pressed);
  COLORREF glyph = GetSysColor(disabled ? COLOR_GRAYTEXT : COLOR_BTNTEXT);
  if (look.mode == FSB_FLAT_MODE && pressed) glyph = GetSysColor(COLOR_HIGHLIGHTTEXT);
  // A classic pressed button moves its glyph one pixel down and right.
  int shift = pressed && look.mode == FSB_REGULAR_MODE ? 1 : 0;
  DrawArrow(dc, r, dir, glyph, shift);
}

}  // namespace

void PaintBar(HWND hwnd, HDC dc, int bar, const RECT& rect) {
  WindowBars* bars = FindBars(hwnd);
  BarState fallback;
  const BarState& s = bars ? bars->bars[bar] : fallback;
  const bool vertical = bar == SB_VERT;
  ScrollBarLayout layout = LayoutScrollBar(rect, vertical, SizesOf(s, vertical), s.Values(),
                                           s.tracking ? s.dragThumbStart : -1);
  Look look{bars && bars->flat ? s.style : FSB_REGULAR_MODE, IsWindowEnabled(hwnd) != FALSE};
  const bool scrollable = layout.thumbLength > 0;

  COLORREF track = s.background == kDefaultBackground ? GetSysColor(COLOR_SCROLLBAR) : s.background;
  COLORREF pressedTrack = GetSysColor(COLOR_3DDKSHADOW);
  FillSolidRect(dc, layout.pageUp, s.pressed == ScrollPart::PageUp ? pressedTrack : track);
  FillSolidRect(dc, layout.pageDown, s.pressed == ScrollPart::PageDown ? pressedTrack : track);

  bool upDisabled = !look.enabled || !scrollable || (s.disabledArrows & ESB_DISABLE_LTUP);
  bool downDisabled = !look.enabled || !scrollable || (s.disabledArrows & ESB_DISABLE_RTDN);
  DrawButton(dc, layout.lineUp, vertical ? Arrow::Up : Arrow::Left, look, s.pressed == ScrollPart::LineUp,
             upDisabled);
  DrawButton(dc, layout.lineDown, vertical ? Arrow::Down : Arrow::Right, look,
             s.pressed == ScrollPart::LineDown, downDisabled);
  if (scrollable && look.enabled) DrawFace(dc, layout.thumb, look, false);
}

}  // namespace kxsb
