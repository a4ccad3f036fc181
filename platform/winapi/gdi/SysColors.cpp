/*
 * Keeps one process-wide table of system colours with one solid brush per colour, both looked up
 * by index. The first call that needs the table builds it from the default colours and registers
 * the brushes; it is not freed afterwards. Later changes go through Palette::set, which recolours
 * the existing brush instead of replacing it, so a handle given out earlier stays valid and takes
 * the new colour. SetSysColors checks its whole input, writes the entries and then calls the hook.
 */
#include "winapi/gdi/GdiInternal.h"

#include <array>
#include <functional>

using namespace kxgdi;

namespace {

// The classic "Windows Standard" scheme.
constexpr std::array<COLORREF, COLOR_COUNT> kDefaultColors = {
    RGB(212, 208, 200),  // COLOR_SCROLLBAR
    RGB(58, 110, 165),   // COLOR_BACKGROUND
    RGB(10, 36, 106),    // COLOR_ACTIVECAPTION
    RGB(128, 128, 128),  // COLOR_INACTIVECAPTION
    RGB(212, 208, 200),  // COLOR_MENU
    RGB(255, 255, 255),  // COLOR_WINDOW
    RGB(0, 0, 0),        // COLOR_WINDOWFRAME
    RGB(0, 0, 0),        // COLOR_MENUTEXT
    RGB(0, 0, 0),        // COLOR_WINDOWTEXT
    RGB(255, 255, 255),  // COLOR_CAPTIONTEXT
    RGB(212, 208, 200),  // COLOR_ACTIVEBORDER
    RGB(212, 208, 200),  // COLOR_INACTIVEBORDER
    RGB(128, 128, 128),  // COLOR_APPWORKSPACE
    RGB(10, 36, 106),    // COLOR_HIGHLIGHT
    RGB(255, 255, 255),  // COLOR_HIGHLIGHTTEXT
    RGB(212, 208, 200),  // COLOR_BTNFACE
    RGB(128, 128, 128),  // COLOR_BTNSHADOW
    RGB(128, 128, 128),  // COLOR_GRAYTEXT
    RGB(0, 0, 0),        // COLOR_BTNTEXT
    RGB(212, 208, 200),  // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255),  // COLOR_BTNHIGHLIGHT
    RGB(64, 64, 64),     // COLOR_3DDKSHADOW
    RGB(212, 208, 200),  // COLOR_3DLIGHT
    RGB(0, 0, 0),        // COLOR_INFOTEXT
    RGB(255, 255, 225),  // COLOR_INFOBK
    RGB(181, 181, 181),  // 25: unnamed (alternate button face)
    RGB(0, 0, 128),      // COLOR_HOTLIGHT
    RGB(166, 202, 240),  // COLOR_GRADIENTACTIVECAPTION
    RGB(192, 192, 192),  // COLOR_GRADIENTINACTIVECAPTION
    RGB(10, 36, 106),    // COLOR_MENUHILIGHT
    RGB(212, 208, 200),  // COLOR_MENUBAR
};

struct Palette {
  std::array<COLORREF, COLOR_COUNT> colors = kDefaultColors;
  std::array<HBRUSH, COLOR_COUNT> brushes{};
  std::function<void()> hook;
  Palette() {
    for (int i = 0; i < COLOR_COUNT; ++i) {
      auto* brush = new HBRUSH__;
      brush->style = BS_SOLID;
      brush->color = colors[static_cast<std::size_t>(i)];
      brush->permanent = true;
      registerObject(brush);
      brushes[static_cast<std::size_t>(i)] = brush;
    }
  }
  // Colour and brush must change together, or GetSysColor and GetSysColorBrush would disagree. The
  // mask drops the top byte, so 0x02FFFFFF is stored as 0xFFFFFF. The index must already be valid.
  void set(int index, COLORREF color) {
    colors[static_cast<std::size_t>(index)] = color & 0xFFFFFF;
    brushes[static_cast<std::size_t>(index)]->color = color & 0xFFFFFF;
  }
};

Palette& palette() {
  static auto* p = new Palette;  // process lifetime: colours are read at exit too
  return *p;
}

bool validIndex(int index) { return index >= 0 && index < COLOR_COUNT; }

}  // namespace

DWORD GetSysColor(int index) {
  return validIndex(index) ? palette().colors[static_cast<std::size_t>(index)] : 0;
}

HBRUSH GetSysColorBrush(int index) {
  return validIndex(index) ? palette().brushes[static_cast<std::size_t>(index)] : nullptr;
}

BOOL SetSysColors(int count, const INT* indexes, const COLORREF* colors) {
  // All indexes are checked before the first write, so a bad one leaves the palette untouched. A
  // count of 0 is accepted even with null arrays.
  if (count < 0 || (count > 0 && (!indexes || !colors))) return FALSE;
  for (int i = 0; i < count; ++i) {
    if (!validIndex(indexes[i])) return FALSE;
  }
  // Entries are written in order; for a repeated index the last one wins.
  for (int i = 0; i < count; ++i) palette().set(indexes[i], colors[i]);
  // Runs after the last write, so the hook sees the finished palette.
  if (palette().hook) palette().hook();
  return TRUE;
}

void GdiResetSysColors() {
  // Unlike SetSysColors, this does not call the hook.
  for (int i = 0; i < COLOR_COUNT; ++i) palette().set(i, kDefaultColors[static_cast<std::size_t>(i)]);
}

void GdiSetSysColorChangeHook(std::function<void()> hook) { palette().hook = std::move(hook); }
