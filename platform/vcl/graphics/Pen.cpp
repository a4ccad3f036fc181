/*
 * Holds a pen's description and builds the GDI pen from it on demand. Setters return early when
 * nothing changes; otherwise Changed discards the handle and the next GetHandle creates one from
 * the current fields. SetHandle works the other way round, filling the fields from an existing
 * pen.
 */
#include "vcl/graphics/Pen.h"

#include "winapi/gdi/DeviceContext.h"

namespace {

// Indexed by TPenMode, so the order must match the enum: pmCopy is 4 and selects R2_COPYPEN.
constexpr int kRop2[] = {R2_BLACK,       R2_WHITE,       R2_NOP,        R2_NOT,        R2_COPYPEN,  R2_NOTCOPYPEN,
                         R2_MERGEPENNOT, R2_MASKPENNOT,  R2_MERGENOTPEN, R2_MASKNOTPEN, R2_MERGEPEN, R2_NOTMERGEPEN,
                         R2_MASKPEN,     R2_NOTMASKPEN,  R2_XORPEN,     R2_NOTXORPEN};

// Indexed by TPenStyle in GetHandle and searched backwards by SetHandle, so its order must match
// the enum too.
constexpr UINT kPenStyles[] = {PS_SOLID, PS_DASH,        PS_DOT,       PS_DASHDOT, PS_DASHDOTDOT,
                               PS_NULL,  PS_INSIDEFRAME, PS_USERSTYLE, PS_ALTERNATE};

}  // namespace

int PenModeToRop2(TPenMode Mode) { return kRop2[Mode]; }

TPen::~TPen() { FreeHandle(); }

void TPen::DeclareProperties(TPropertyList& p) {
  p.Color("Color", &TPen::GetColor, &TPen::SetColor, clBlack);
  p.Enumeration("Mode", &TPen::GetMode, &TPen::SetMode, pmCopy);
  p.Enumeration("Style", &TPen::GetStyle, &TPen::SetStyle, psSolid);
  p.Integer("Width", &TPen::GetWidth, &TPen::SetWidth, 1);
}

void TPen::Assign(TPersistent* Source) {
  if (Source && Source->InheritsFrom(TPen::StaticClass())) {
    const TPen* s = static_cast<TPen*>(Source);
    // An equal description keeps the present handle and fires nothing.
    if (color_ == s->color_ && width_ == s->width_ && style_ == s->style_ && mode_ == s->mode_) return;
    color_ = s->color_;
    width_ = s->width_;
    style_ = s->style_;
    mode_ = s->mode_;
    Changed();
    return;
  }
  TGraphicsObject::Assign(Source);
}

void TPen::SetColor(TColor Value) {
  if (Value == color_) return;
  color_ = Value;
  Changed();
}

void TPen::SetWidth(int Value) {
  if (Value < 0 || Value == width_) return;
  width_ = Value;
  Changed();
}

void TPen::SetStyle(TPenStyle Value) {
  if (Value == style_) return;
  style_ = Value;
  Changed();
}

void TPen::SetMode(TPenMode Value) {
  if (Value == mode_) return;
  // The mode is DC state, not part of the HPEN, but the canvas must set it
  // again: notify like any other change.
  mode_ = Value;
  Changed();
}

HPEN TPen::GetHandle() {
  if (!handle_) {
    // Styles GDI has no pen for draw solid.
    const UINT style = style_ == psUserStyle || style_ == psAlternate ? PS_SOLID : kPenStyles[style_];
    handle_ = CreatePen(static_cast<int>(style), width_, ColorToRGB(color_));
  }
  return handle_;
}

void TPen::SetHandle(HPEN Value) {
  if (Value == handle_) return;
  LOGPEN lp{};
  FreeHandle();
  // If the pen cannot be read as a LOGPEN, it is not adopted: the fields stay as they were and
  // handle_ remains null.
  if (Value && GetObject(Value, sizeof lp, &lp) == sizeof lp) {
    color_ = static_cast<TColor>(lp.lopnColor);
    width_ = lp.lopnWidth.x;
    style_ = psSolid;
    for (int s = 0; s < static_cast<int>(std::size(kPenStyles)); ++s)
      if (kPenStyles[s] == (lp.lopnStyle & PS_STYLE_MASK)) {
        style_ = static_cast<TPenStyle>(s);
        break;
      }
    handle_ = Value;
  }
  // Fires OnChange directly, because Changed would delete the pen just adopted.
  if (OnChange) OnChange(this);
}

void TPen::FreeHandle() {
  if (handle_) DeleteObject(handle_);
  handle_ = nullptr;
}
