/*
 * Keeps a fill description (colour, style, optional pattern bitmap) and makes the GDI brush from
 * it when a handle is first asked for. Setters ignore values that change nothing and otherwise
 * call Changed after storing the new state.
 */
#include "vcl/graphics/Brush.h"

#include "vcl/graphics/Bitmap.h"

namespace {

// Indexed by TBrushStyle; the first two entries only fill the places of bsSolid and bsClear.
constexpr LONG kHatches[] = {0, 0, HS_HORIZONTAL, HS_VERTICAL, HS_FDIAGONAL, HS_BDIAGONAL, HS_CROSS, HS_DIAGCROSS};

}  // namespace

// Freed here because a base destructor can no longer reach this override.
TBrush::~TBrush() { FreeHandle(); }

void TBrush::DeclareProperties(TPropertyList& p) {
  p.Color("Color", &TBrush::GetColor, &TBrush::SetColor, clWhite);
  p.Enumeration("Style", &TBrush::GetStyle, &TBrush::SetStyle, bsSolid);
}

void TBrush::Assign(TPersistent* Source) {
  if (Source && Source->InheritsFrom(TBrush::StaticClass())) {
    const TBrush* s = static_cast<TBrush*>(Source);
    if (color_ == s->color_ && style_ == s->style_ && bitmap_ == s->bitmap_) return;
    color_ = s->color_;
    style_ = s->style_;
    bitmap_ = s->bitmap_;
    Changed();
    return;
  }
  TGraphicsObject::Assign(Source);
}

void TBrush::SetColor(TColor Value) {
  // The same colour still counts as a change on a clear brush, which turns solid.
  if (Value == color_ && style_ != bsClear) return;
  color_ = Value;
  if (style_ == bsClear) style_ = bsSolid;
  Changed();
}

void TBrush::SetStyle(TBrushStyle Value) {
  if (Value == style_) return;
  style_ = Value;
  Changed();
}

void TBrush::SetBitmap(TBitmap* Value) {
  if (Value == bitmap_) return;
  bitmap_ = Value;
  Changed();
}

HBRUSH TBrush::GetHandle() {
  if (!handle_) {
    if (bitmap_ && !bitmap_->Empty()) {
      handle_ = CreatePatternBrush(bitmap_->GetHandle());
    } else if (style_ == bsSolid) {
      handle_ = CreateSolidBrush(ColorToRGB(color_));
    } else if (style_ == bsClear) {
      LOGBRUSH lb{BS_NULL, 0, 0};
      handle_ = CreateBrushIndirect(&lb);
    } else {
      handle_ = CreateHatchBrush(static_cast<int>(kHatches[style_]), ColorToRGB(color_));
    }
  }
  return handle_;
}

void TBrush::SetHandle(HBRUSH Value) {
  if (Value == handle_) return;
  LOGBRUSH lb{};
  FreeHandle();
  bitmap_ = nullptr;
  // If the description cannot be read, nothing is adopted: colour and style stay, and GetHandle
  // later builds a brush from them.
  if (Value && GetObject(Value, sizeof lb, &lb) == sizeof lb) {
    color_ = static_cast<TColor>(lb.lbColor);
    if (lb.lbStyle == BS_NULL) {
      style_ = bsClear;
    } else if (lb.lbStyle == BS_HATCHED) {
      style_ = bsHorizontal;
      // Reverse lookup in kHatches: HS_CROSS is found at index 6, bsCross.
      for (int s = bsHorizontal; s <= bsDiagCross; ++s)
        if (static_cast<std::uintptr_t>(kHatches[s]) == lb.lbHatch) style_ = static_cast<TBrushStyle>(s);
    } else {
      style_ = bsSolid;
    }
    handle_ = Value;
  }
  if (OnChange) OnChange(this);
}

void TBrush::FreeHandle() {
  if (handle_) DeleteObject(handle_);
  handle_ = nullptr;
}
