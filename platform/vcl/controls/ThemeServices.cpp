/*
 * Draws themed controls with plain GDI fills, frames and regions in fixed colours. DrawElement is
 * the way in: when themes are on it saves the DC, applies the optional clip, picks a drawing
 * function by element and part, and restores the DC. Several of those functions turn the part
 * number into a look and a state by arithmetic, so they depend on the order of the part constants.
 * A single shared service object holds the on/off switch, and changing it sends messages to the
 * windows before the change callback runs. Shapes that leave corners bare count as transparent,
 * and DrawParentBackground has the parent window paint beneath them.
 */
#include "vcl/controls/ThemeServices.h"

#include "winapi/Messages.h"
#include "winapi/MessageQueue.h"
#include "winapi/Window.h"
#include "winapi/gdi/Gdi.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// ---- Drawing helpers ------------------------------------------------------

COLORREF Mix(COLORREF a, COLORREF b, int num, int den) {
  // A num of 0 gives a and num equal to den gives b. Nothing clamps num, so it must stay within
  // 0..den or a channel could spill into its neighbour.
  if (den <= 0) return a;
  auto channel = [&](int shift) {
    int x = (a >> shift) & 0xFF, y = (b >> shift) & 0xFF;
    // The arithmetic is signed so that a channel can fall as well as rise: from 255 to 199 at 1/2
    // is 255 + (-56) / 2 = 227.
    return static_cast<COLORREF>(x + (y - x) * num / den) << shift;
  };
  return channel(0) | channel(8) | channel(16);
}

void Frame(HDC dc, const RECT& r, COLORREF color) {
  if (r.right <= r.left || r.bottom <= r.top) return;
  HBRUSH brush = CreateSolidBrush(color);
  FrameRect(dc, &r, brush);
  DeleteObject(brush);
}

// One line of colour per row (vertical) or column (horizontal).
void Gradient(HDC dc, const RECT& r, COLORREF from, COLORREF to, bool vertical) {
  // An empty or inverted rectangle gives n <= 0, so the loop draws nothing.
  int n = vertical ? r.bottom - r.top : r.right - r.left;
  for (int i = 0; i < n; ++i) {
    RECT line = vertical ? RECT{r.left, r.top + i, r.right, r.top + i + 1} : RECT{r.left + i, r.top, r.left + i + 1, r.bottom};
    // Dividing by n - 1 makes the last line exactly the end colour: with 5 lines, i = 4 mixes 4/4.
    // The max keeps the divisor at 1 for a single line, which then takes the start colour.
    FillSolidRect(dc, line, Mix(from, to, i, std::max(1, n - 1)));
  }
}

// Restricts drawing to a rounded rectangle for the scope (the DC's own clip
// stays in force).
class RoundClip {
public:
  RoundClip(HDC dc, const RECT& r, int diameter, bool topOnly) : dc_(dc), saved_(SaveDC(dc)) {
    // For topOnly the shape is made a full diameter taller, so its lower arcs fall below r. With
    // diameter 7 and bottom 25 it reaches down to 33, and the box below cuts it back to a square
    // edge at 25.
    HRGN round = CreateRoundRectRgn(r.left, r.top, r.right + 1, (topOnly ? r.bottom + diameter : r.bottom) + 1,
                                    diameter, diameter);
    if (topOnly) {
      HRGN box = CreateRectRgn(r.left, r.top, r.right, r.bottom);
      CombineRgn(round, round, box, RGN_AND);
      DeleteObject(box);
    }
    ExtSelectClipRgn(dc, round, RGN_AND);
    // The DC keeps its own copy of a clip region, so this one can be deleted at once.
    DeleteObject(round);
  }
  // Going back to the saved level lifts the rounded clip, so the object must stay alive until the
  // last drawing call that needs it.
  ~RoundClip() { RestoreDC(dc_, saved_); }

private:
  HDC dc_;
  int saved_;
};

// Two chevrons pointing up (collapse) or down (expand), centred in r.
void Chevrons(HDC dc, const RECT& r, bool up, COLORREF color) {
  int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
  // The arm grows with the button but is at least 2 pixels. A 20-pixel button gets arm 4, and with
  // cy = 10 the two upward tips sit at y = 6 and y = 10.
  int arm = std::max(2, (r.right - r.left) / 5);
  for (int offset : {-2, 2}) {
    int apex = up ? cy - arm / 2 + offset : cy + arm / 2 + offset;
    for (int i = -arm; i <= arm; ++i) {
      // Each column moves away from the apex by its distance from the centre, down for an upward
      // chevron and up for a downward one. The two-pixel dot below thickens the stroke to the same
      // side.
      int y = up ? apex + std::abs(i) : apex - std::abs(i);
      RECT dot{cx + i, up ? y : y - 1, cx + i + 1, up ? y + 2 : y + 1};
      FillSolidRect(dc, dot, color);
    }
  }
}

void CheckMark(HDC dc, const RECT& box, COLORREF color) {
  int x = box.left + 3, y = box.top + (box.bottom - box.top) / 2 - 1;
  for (int i = 0; i < 7; ++i) {
    // Three columns go down and four go up, each 3 pixels tall. In a 13-pixel box the offsets from
    // y are 0, 1, 2, 1, 0, -1, -2, so the mark fills the middle 7 by 7 pixels.
    int yy = i < 3 ? y + i : y + 4 - i;
    FillSolidRect(dc, RECT{x + i, yy, x + i + 1, yy + 3}, color);
  }
}

// ---- The elements ---------------------------------------------------------

constexpr COLORREF kPaneBlue = RGB(122, 161, 230);
constexpr COLORREF kPaneBlueDark = RGB(99, 117, 214);
constexpr COLORREF kGroupBody = RGB(214, 223, 247);
constexpr COLORREF kHeadDark = RGB(199, 211, 247);
constexpr COLORREF kText = RGB(33, 93, 198);
constexpr COLORREF kHot = RGB(66, 142, 255);
constexpr COLORREF kBorder = RGB(0, 60, 116);
// Marks the hot state of check boxes, radio buttons, push buttons, header items and tabs, and also
// the selected tab. The round group buttons use kHot instead.
constexpr COLORREF kHotBorder = RGB(248, 179, 48);

void DrawRoundButton(HDC dc, const RECT& r, bool up, int state /*0 normal,1 hot,2 pressed*/) {
  // The circle takes the largest centred square: in a 30 by 20 rectangle it is 20 across and
  // starts 5 pixels in.
  int size = std::min(r.right - r.left, r.bottom - r.top);
  RECT c{r.left + (r.right - r.left - size) / 2, r.top + (r.bottom - r.top - size) / 2, 0, 0};
  c.right = c.left + size;
  c.bottom = c.top + size;
  HRGN circle = CreateEllipticRgn(c.left, c.top, c.right, c.bottom);
  HBRUSH ring = CreateSolidBrush(state == 0 ? RGB(185, 198, 230) : kHot);
  HBRUSH face = CreateSolidBrush(state == 2 ? RGB(214, 223, 247) : RGB(255, 255, 255));
  // The face goes first because it covers the whole circle and would otherwise hide the ring.
  FillRgn(dc, circle, face);
  FrameRgn(dc, circle, ring, 1, 1);
  DeleteObject(face);
  DeleteObject(ring);
  DeleteObject(circle);
  Chevrons(dc, c, up, state == 0 ? kText : kHot);
}

void DrawExplorerBar(HDC dc, int part, const RECT& r) {
  switch (part) {
    case tebHeaderBackgroundNormal:
    case tebHeaderBackgroundHot:
    case tebHeaderBackgroundPressed:
      Gradient(dc, r, kPaneBlue, kPaneBlueDark, true);
      break;
    case tebNormalGroupBackground:
      FillSolidRect(dc, r, kGroupBody);
      Frame(dc, r, RGB(255, 255, 255));
      break;
    case tebSpecialGroupBackground:
      FillSolidRect(dc, r, RGB(239, 243, 255));
      Frame(dc, r, RGB(255, 255, 255));
      break;
    case tebNormalGroupHead: {
      // The braces end the clip's life at the break, so the rounding doesn't outlast this case.
      RoundClip clip(dc, r, 7, true);
      Gradient(dc, r, RGB(255, 255, 255), kHeadDark, false);
      break;
    }
    case tebSpecialGroupHead: {
      RoundClip clip(dc, r, 7, true);
      Gradient(dc, r, RGB(0, 73, 181), RGB(40, 91, 197), false);
      break;
    }
    // Collapse buttons point their chevrons up and expand buttons down. Normal and special groups
    // share the same look.
    case tebNormalGroupCollapseNormal: DrawRoundButton(dc, r, true, 0); break;
    case tebNormalGroupCollapseHot: DrawRoundButton(dc, r, true, 1); break;
    case tebNormalGroupCollapsePressed: DrawRoundButton(dc, r, true, 2); break;
    case tebNormalGroupExpandNormal: DrawRoundButton(dc, r, false, 0); break;
    case tebNormalGroupExpandHot: DrawRoundButton(dc, r, false, 1); break;
    case tebNormalGroupExpandPressed: DrawRoundButton(dc, r, false, 2); break;
    case tebSpecialGroupCollapseSpecial: DrawRoundButton(dc, r, true, 0); break;
    case tebSpecialGroupCollapseHot: DrawRoundButton(dc, r, true, 1); break;
    case tebSpecialGroupCollapsePressed: DrawRoundButton(dc, r, true, 2); break;
    case tebSpecialGroupExpandSpecial: DrawRoundButton(dc, r, false, 0); break;
    case tebSpecialGroupExpandHot: DrawRoundButton(dc, r, false, 1); break;
    case tebSpecialGroupExpandPressed: DrawRoundButton(dc, r, false, 2); break;
    default:
      FillSolidRect(dc, r, kGroupBody);
      break;
  }
}

// Check boxes and radio buttons: 13-pixel boxes centred in the rectangle.
RECT CenteredBox(const RECT& r, int size) {
  // A rectangle smaller than size gets a box that overhangs it: for width 10 and size 13 the box
  // starts 1 pixel to the left and ends 2 pixels past the right edge.
  RECT b{r.left + (r.right - r.left - size) / 2, r.top + (r.bottom - r.top - size) / 2, 0, 0};
  b.right = b.left + size;
  b.bottom = b.top + size;
  return b;
}

void DrawCheckBox(HDC dc, int part, const RECT& r) {
  // The twelve check box parts must be consecutive, four states for each mark. Index 6, for
  // example, gives mark 1 and state 2, a checked box being pressed.
  int index = part - tbCheckBoxUncheckedNormal;  // 0..11
  int mark = index / 4;                           // 0 unchecked, 1 checked, 2 mixed
  int state = index % 4;                          // normal, hot, pressed, disabled
  RECT box = CenteredBox(r, 13);
  COLORREF border = state == 3 ? RGB(202, 200, 187) : RGB(28, 81, 128);
  COLORREF top = state == 2 ? RGB(176, 176, 167) : RGB(220, 220, 215);
  COLORREF bottom = RGB(255, 255, 255);
  // Equal ends turn the gradient into flat white, so a disabled box looks flat.
  if (state == 3) top = bottom = RGB(255, 255, 255);
  Gradient(dc, RECT{box.left + 1, box.top + 1, box.right - 1, box.bottom - 1}, top, bottom, true);
  Frame(dc, box, border);
  // The hot frame lies just inside the border, over the outermost pixels of the gradient, so it
  // has to follow the fill.
  if (state == 1) Frame(dc, RECT{box.left + 1, box.top + 1, box.right - 1, box.bottom - 1}, kHotBorder);
  COLORREF markColor = state == 3 ? RGB(202, 200, 187) : RGB(33, 161, 33);
  if (mark == 1) CheckMark(dc, box, markColor);
  if (mark == 2) FillSolidRect(dc, RECT{box.left + 3, box.top + 3, box.right - 3, box.bottom - 3}, markColor);
}

void DrawRadio(HDC dc, int part, const RECT& r) {
  // Uses the same layout as the check boxes with two groups of four: index 5 is checked and hot.
  // DrawElement passes only parts from this range.
  int index = part - tbRadioButtonUncheckedNormal;
  bool checked = index >= 4;
  int state = index % 4;
  RECT box = CenteredBox(r, 13);
  HRGN circle = CreateEllipticRgn(box.left, box.top, box.right, box.bottom);
  HBRUSH face = CreateSolidBrush(state == 2 ? RGB(176, 176, 167) : RGB(245, 245, 240));
  HBRUSH ring = CreateSolidBrush(state == 3 ? RGB(202, 200, 187) : state == 1 ? kHotBorder : RGB(28, 81, 128));
  FillRgn(dc, circle, face);
  FrameRgn(dc, circle, ring, 1, 1);
  DeleteObject(face);
  DeleteObject(ring);
  DeleteObject(circle);
  if (checked) {
    HRGN dot = CreateEllipticRgn(box.left + 4, box.top + 4, box.right - 4, box.bottom - 4);
    HBRUSH fill = CreateSolidBrush(state == 3 ? RGB(202, 200, 187) : RGB(33, 161, 33));
    FillRgn(dc, dot, fill);
    DeleteObject(fill);
    DeleteObject(dot);
  }
}

void DrawPushButton(HDC dc, int part, const RECT& r) {
  bool disabled = part == tbPushButtonDisabled;
  bool pressed = part == tbPushButtonPressed;
  // The clip has to be in place before any drawing, since the fills and the edge below are square
  // and it is what takes off their corners.
  RoundClip clip(dc, r, 5, false);
  if (disabled) FillSolidRect(dc, r, RGB(245, 244, 234));
  else if (pressed) Gradient(dc, r, RGB(226, 225, 218), RGB(240, 240, 234), true);
  else Gradient(dc, r, RGB(255, 255, 255), RGB(236, 235, 230), true);
  COLORREF edge = disabled ? RGB(201, 199, 186) : RGB(0, 60, 116);
  Frame(dc, r, edge);
  RECT inner{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
  // Hot and defaulted differ from the normal look only by this second frame inside the edge.
  if (part == tbPushButtonHot) Frame(dc, inner, kHotBorder);
  if (part == tbPushButtonDefaulted) Frame(dc, inner, RGB(105, 130, 238));
}

void DrawHeaderItem(HDC dc, int part, const RECT& r) {
  bool pressed = part == thHeaderItemPressed || part == thHeaderItemLeftPressed || part == thHeaderItemRightPressed;
  bool hot = part == thHeaderItemHot || part == thHeaderItemLeftHot || part == thHeaderItemRightHot;
  FillSolidRect(dc, r, pressed ? RGB(222, 223, 216) : RGB(235, 234, 219));
  FillSolidRect(dc, RECT{r.left, r.bottom - 3, r.right, r.bottom}, hot ? kHotBorder : RGB(214, 210, 194));
  // The separator at the right edge ends one row above the bottom strip, so the two don't touch.
  FillSolidRect(dc, RECT{r.right - 1, r.top + 3, r.right, r.bottom - 4}, RGB(199, 197, 178));
}

void DrawTab(HDC dc, int part, const RECT& r) {
  if (part == ttBody) {
    Gradient(dc, r, RGB(252, 252, 254), RGB(244, 243, 238), true);
    return;
  }
  if (part == ttPane) {
    FillSolidRect(dc, r, RGB(252, 252, 254));
    Frame(dc, r, RGB(145, 155, 156));
    return;
  }
  int state = 0;  // normal, hot, selected, disabled, focused
  // Each tab variant has five consecutive states, so the remainder gives the state whatever the
  // variant. A part outside the range is drawn as normal.
  if (part >= ttTabItemNormal && part <= ttTopTabItemFocused) state = (part - ttTabItemNormal) % 5;
  RoundClip clip(dc, r, 5, true);
  // A selected tab is filled with the same colour as the pane, so it blends into the page beneath
  // it.
  if (state == 2) FillSolidRect(dc, r, RGB(252, 252, 254));
  else Gradient(dc, r, RGB(255, 255, 255), RGB(236, 235, 230), true);
  // The frame is one row too tall on purpose: its bottom edge falls outside the clip, which leaves
  // the tab open towards the body.
  Frame(dc, RECT{r.left, r.top, r.right, r.bottom + 1}, RGB(145, 155, 156));
  if (state == 1 || state == 2) FillSolidRect(dc, RECT{r.left + 1, r.top, r.right - 1, r.top + 2}, kHotBorder);
}

// Tells whether drawing the part can leave pixels of its rectangle untouched, as rounded heads,
// circles and tabs do, so that the background has to be painted first.
bool TransparentParts(const TThemedElementDetails& d) {
  switch (d.Element) {
    case teExplorerBar:
      return d.Part != tebHeaderBackgroundNormal && d.Part != tebHeaderBackgroundHot &&
             d.Part != tebHeaderBackgroundPressed && d.Part != tebNormalGroupBackground &&
             d.Part != tebSpecialGroupBackground;
    case teButton: return true;
    case teTab: return d.Part != ttBody && d.Part != ttPane;
    default: return false;
  }
}

bool ThemesWantedAtStart() {
  const char* setting = std::getenv("KX_THEMES");
  // Only the exact value "0" turns themes off. An unset variable or other text leaves them on.
  return !(setting && std::strcmp(setting, "0") == 0);
}

BOOL SendThemeChanged(HWND hwnd, LPARAM) {
  SendMessage(hwnd, WM_THEMECHANGED, 0, 0);
  // Returning TRUE keeps the enumeration going to the next window.
  return TRUE;
}

BOOL SendSysColorChange(HWND hwnd, LPARAM) {
  SendMessage(hwnd, WM_SYSCOLORCHANGE, 0, 0);
  return TRUE;
}

BOOL SendThemeChangedToTree(HWND hwnd, LPARAM lParam) {
  SendThemeChanged(hwnd, lParam);
  // EnumWindows reaches only top-level windows, while this call covers the descendants at every
  // depth.
  EnumChildWindows(hwnd, SendThemeChanged, 0);
  return TRUE;
}

}  // namespace

TThemeServices::TThemeServices() : enabled_(ThemesWantedAtStart()) {}

TThemeServices* ThemeServices() {
  // Created on the first call, which is also when the environment setting is read, and never
  // deleted, so it stays usable during program exit.
  static TThemeServices* services = new TThemeServices;
  return services;
}

void TThemeServices::SetThemesEnabled(bool enabled) {
  if (enabled == enabled_) return;
  // The flag is set before the messages go out, so that windows repainting in response already see
  // the new state. Setting the current value again sends nothing.
  enabled_ = enabled;
  ApplyThemeChange();
}

// As the system does on a switch of visual style: every window hears
// WM_THEMECHANGED, and the top-level windows WM_SYSCOLORCHANGE, which the
// framework's windows pass on as CM_SYSCOLORCHANGE to every control, the
// windowless ones included (the message the controls reload their look on).
void TThemeServices::ApplyThemeChange() {
  EnumWindows(SendThemeChangedToTree, 0);
  EnumWindows(SendSysColorChange, 0);
  // SendMessage waits for each window to handle its message, so the callback runs after the
  // windows have reacted.
  if (OnThemeChange) OnThemeChange(this);
}

bool TThemeServices::HasTransparentParts(const TThemedElementDetails& details) const {
  return TransparentParts(details);
}

RECT TThemeServices::ContentRect(HDC, const TThemedElementDetails& details, const RECT& b) const {
  // Buttons and tabs lose 3 pixels on each side and other elements 1, so a 75 by 25 button leaves
  // 69 by 19. The result isn't clamped: a button under 6 pixels wide gives an inverted rectangle.
  int inset = details.Element == teButton || details.Element == teTab ? 3 : 1;
  return RECT{b.left + inset, b.top + inset, b.right - inset, b.bottom - inset};
}

void TThemeServices::DrawElement(HDC dc, const TThemedElementDetails& d, const RECT& rect, const RECT* clip) {
  // With themes off nothing is drawn, so a caller has to paint its own unthemed look.
  if (!enabled_ || !dc) return;
  int saved = SaveDC(dc);
  if (clip) IntersectClipRect(dc, clip->left, clip->top, clip->right, clip->bottom);
  switch (d.Element) {
    case teExplorerBar: DrawExplorerBar(dc, d.Part, rect); break;
    case teButton:
      // Check boxes and radio buttons are recognised by part range and group boxes get only an
      // outline. Any other button part is drawn as a push button.
      if (d.Part >= tbCheckBoxUncheckedNormal && d.Part <= tbCheckBoxMixedDisabled) DrawCheckBox(dc, d.Part, rect);
      else if (d.Part >= tbRadioButtonUncheckedNormal && d.Part <= tbRadioButtonCheckedDisabled) DrawRadio(dc, d.Part, rect);
      else if (d.Part == tbGroupBoxNormal || d.Part == tbGroupBoxDisabled) Frame(dc, rect, RGB(208, 208, 191));
      else DrawPushButton(dc, d.Part, rect);
      break;
    case teHeader: DrawHeaderItem(dc, d.Part, rect); break;
    case teTab: DrawTab(dc, d.Part, rect); break;
    case teToolTip:
      FillSolidRect(dc, rect, RGB(255, 255, 225));
      Frame(dc, rect, RGB(118, 118, 118));
      break;
    case teWindow: FillSolidRect(dc, rect, RGB(236, 233, 216)); break;
  }
  RestoreDC(dc, saved);
}

void TThemeServices::DrawParentBackground(HWND window, HDC dc, const TThemedElementDetails* details,
                                          bool onlyIfTransparent, const RECT* bounds) {
  // Without details the parent is painted even when onlyIfTransparent is set.
  if (onlyIfTransparent && details && !TransparentParts(*details)) return;
  HWND parent = GetParent(window);
  if (!parent || !dc) return;
  // The parent paints as if the DC were its own: shift the origin by where
  // this window sits in the parent's client area.
  POINT origin{0, 0};
  MapWindowPoints(window, parent, &origin, 1);
  int saved = SaveDC(dc);
  // The bounds are in this window's coordinates, so they must be applied before the origin moves.
  if (bounds) IntersectClipRect(dc, bounds->left, bounds->top, bounds->right, bounds->bottom);
  POINT old{};
  // For a child at (10, 20) in its parent the origin moves by that much, so what the parent draws
  // at (10, 20) lands on the child's (0, 0).
  OffsetWindowOrgEx(dc, origin.x, origin.y, &old);
  // The erase comes first so that the client content printed next lies on top of the background.
  SendMessage(parent, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
  SendMessage(parent, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
  RestoreDC(dc, saved);
}
