/*
 * Wraps a device context and draws on it with the canvas's own font, pen and brush. The set state_
 * records which of them are currently selected in the context; each method asks RequiredState for
 * what it needs, and that creates the context or selects objects only where they are missing. A
 * change to the font, pen or brush comes back through OnChange, puts a stock object in its place
 * and clears the flag, so the next use selects it anew. Methods that draw directly call Changing
 * before and Changed after the GDI call.
 */
#include "vcl/graphics/Canvas.h"

#include <vector>

#include "vcl/graphics/Bitmap.h"
#include "vcl/graphics/Graphic.h"
#include "vcl/rtl/SysUtils.h"
#include "winapi/gdi/Gdi.h"

namespace {

// Indexed by the TTextFormats value, so the order must follow that enum. The closing 0 is for a
// format that adds no DrawText flag.
constexpr UINT kTextFormatFlags[] = {
    DT_BOTTOM,       DT_CALCRECT,    DT_CENTER,     DT_EDITCONTROL, DT_END_ELLIPSIS, DT_PATH_ELLIPSIS,
    DT_EXPANDTABS,   DT_EXTERNALLEADING, DT_LEFT,   DT_MODIFYSTRING, DT_NOCLIP,      DT_NOPREFIX,
    DT_RIGHT,        DT_RTLREADING,  DT_SINGLELINE, DT_TOP,         DT_VCENTER,      DT_WORDBREAK,
    DT_HIDEPREFIX,   DT_NOFULLWIDTHCHARBREAK, DT_PREFIXONLY, DT_TABSTOP, DT_WORD_ELLIPSIS, 0};

}  // namespace

UINT TextFormatToDrawTextFlags(TTextFormat Format) {
  UINT flags = 0;
  for (int f = tfBottom; f <= tfComposited; ++f)
    if (Format.Contains(static_cast<TTextFormats>(f))) flags |= kTextFormatFlags[f];
  return flags;
}

// The handlers must be in place before anything is selected, since they are what removes an
// outdated object from the context.
TCanvas::TCanvas() : font_(new TFont), pen_(new TPen), brush_(new TBrush) {
  font_->OnChange = [this](TObject* sender) { FontChanged(sender); };
  pen_->OnChange = [this](TObject* sender) { PenChanged(sender); };
  brush_->OnChange = [this](TObject* sender) { BrushChanged(sender); };
}

TCanvas::~TCanvas() {
  // The objects go after the handle (the members after this body).
  SetHandle(nullptr);
}

// Code that draws on the handle itself (DrawText, BitBlt, ...) expects the
// canvas's font, pen and brush in the DC, so the handle comes with them all,
// as the framework's Handle does.
HDC TCanvas::GetHandle() {
  RequiredState({csHandleValid, csFontValid, csPenValid, csBrushValid});
  return handle_;
}

// The old context gets its stock objects back while handle_ still names it. The new one starts
// with only csHandleValid, so font, pen and brush are selected at the next need. The old context
// is not deleted here.
void TCanvas::SetHandle(HDC Value) {
  if (Value == handle_) return;
  if (handle_) {
    DeselectHandles();
    state_.Exclude(csHandleValid);
  }
  handle_ = Value;
  if (handle_) state_.Include(csHandleValid);
}

// Callers name csHandleValid along with the rest, because the Select methods use handle_ as it is.
// BeforeUse runs on every call, even when nothing is missing, and before the state is compared, so
// changes it makes to the state are seen.
void TCanvas::RequiredState(TCanvasState ReqState) {
  BeforeUse();
  const TCanvasState needed = ReqState - state_;
  if (needed.Empty()) return;
  if (needed.Contains(csHandleValid)) {
    CreateHandle();
    if (!handle_) throw EInvalidOperation("Canvas does not allow drawing");
  }
  if (needed.Contains(csFontValid)) SelectFont();
  if (needed.Contains(csPenValid)) SelectPen();
  if (needed.Contains(csBrushValid)) SelectBrush();
}

void TCanvas::SelectFont() {
  SelectObject(handle_, font_->GetHandle());
  // Text colour is a property of the context and not of the font object, so it is set together
  // with the font under the same flag. SelectPen treats the drawing mode likewise.
  SetTextColor(handle_, ColorToRGB(font_->Color()));
  state_.Include(csFontValid);
}

void TCanvas::SelectPen() {
  SelectObject(handle_, pen_->GetHandle());
  SetROP2(handle_, PenModeToRop2(pen_->Mode()));
  state_.Include(csPenValid);
}

void TCanvas::SelectBrush() {
  SelectObject(handle_, brush_->GetHandle());
  // Text and hatches draw their background with the brush colour, or not
  // at all through a clear brush.
  if (brush_->Style() == bsSolid) {
    SetBkColor(handle_, ColorToRGB(brush_->Color()));
    SetBkMode(handle_, OPAQUE);
  } else {
    // The mask removes the top byte that the inversion sets: 0x0000FF becomes 0xFFFF00.
    SetBkColor(handle_, ~ColorToRGB(brush_->Color()) & 0xFFFFFF);
    SetBkMode(handle_, TRANSPARENT);
  }
  state_.Include(csBrushValid);
}

// Stock objects go in because GDI does not delete a pen or brush that is still selected. All three
// are replaced even if only one was selected; csHandleValid stays, so the context remains in use.
void TCanvas::DeselectHandles() {
  if (!handle_) return;
  const TCanvasState selected = state_ * TCanvasState{csFontValid, csPenValid, csBrushValid};
  if (selected.Empty()) return;
  SelectObject(handle_, GetStockObject(BLACK_PEN));
  SelectObject(handle_, GetStockObject(HOLLOW_BRUSH));
  SelectObject(handle_, GetStockObject(SYSTEM_FONT));
  state_ = state_ - selected;
}

// Without the flag the context does not hold this font, and there may be no context at all, so
// nothing is done. The pen and brush handlers follow the same rule.
void TCanvas::FontChanged(TObject*) {
  if (!state_.Contains(csFontValid)) return;
  state_.Exclude(csFontValid);
  SelectObject(handle_, GetStockObject(SYSTEM_FONT));
}

void TCanvas::PenChanged(TObject*) {
  if (!state_.Contains(csPenValid)) return;
  state_.Exclude(csPenValid);
  SelectObject(handle_, GetStockObject(BLACK_PEN));
}

void TCanvas::BrushChanged(TObject*) {
  if (!state_.Contains(csBrushValid)) return;
  state_.Exclude(csBrushValid);
  SelectObject(handle_, GetStockObject(HOLLOW_BRUSH));
}

// Forces everything to be selected again at the next use, for example after outside code has
// changed the context.
void TCanvas::Refresh() { DeselectHandles(); }

void TCanvas::Changing() {
  if (OnChanging) OnChanging(this);
}

void TCanvas::Changed() {
  if (OnChange) OnChange(this);
}

void TCanvas::Lock() { ++lockCount_; }

// A surplus call is ignored, so the count cannot become negative.
void TCanvas::Unlock() {
  if (lockCount_ > 0) --lockCount_;
}

// Succeeds only at count 0, so it also refuses a caller that already holds the lock; Lock itself
// can be nested.
bool TCanvas::TryLock() {
  if (lockCount_ != 0) return false;
  Lock();
  return true;
}

TPoint TCanvas::PenPos() {
  RequiredState({csHandleValid});
  POINT p{};
  GetCurrentPositionEx(handle_, &p);
  return p;
}

TRect TCanvas::ClipRect() {
  RequiredState({csHandleValid});
  RECT r{};
  GetClipBox(handle_, &r);
  return r;
}

void TCanvas::Arc(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4) {
  Changing();
  // The brush is required although an arc has no area: SelectBrush sets the background colour and
  // mode, which GDI uses for the gaps of dashed pens. The same holds for Polyline and LineTo.
  RequiredState({csHandleValid, csPenValid, csBrushValid});
  ::Arc(handle_, X1, Y1, X2, Y2, X3, Y3, X4, Y4);
  Changed();
}

void TCanvas::Chord(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4) {
  Changing();
  RequiredState({csHandleValid, csPenValid, csBrushValid});
  ::Chord(handle_, X1, Y1, X2, Y2, X3, Y3, X4, Y4);
  Changed();
}

void TCanvas::Pie(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4) {
  Changing();
  RequiredState({csHandleValid, csPenValid, csBrushValid});
  ::Pie(handle_, X1, Y1, X2, Y2, X3, Y3, X4, Y4);
  Changed();
}

void TCanvas::Ellipse(int X1, int Y1, int X2, int Y2) {
  Changing();
  RequiredState({csHandleValid, csPenValid, csBrushValid});
  ::Ellipse(handle_, X1, Y1, X2, Y2);
  Changed();
}

void TCanvas::Rectangle(int X1, int Y1, int X2, int Y2) {
  Changing();
  RequiredState({csHandleValid, csPenValid, csBrushValid});
  ::Rectangle(handle_, X1, Y1, X2, Y2);
  Changed();
}

// X3 and Y3 are the width and height of the ellipse that rounds the corners, not a point.
void TCanvas::RoundRect(int X1, int Y1, int X2, int Y2, int X3, int Y3) {
  Changing();
  RequiredState({csHandleValid, csPenValid, csBrushValid});
  ::RoundRect(handle_, X1, Y1, X2, Y2, X3, Y3);
  Changed();
}

void TCanvas::Polygon(const TPoint* Points, int Count) {
  Changing();
  RequiredState({csHandleValid, csPenValid, csBrushValid});
  ::Polygon(handle_, Points, Count);
  Changed();
}

void TCanvas::Polyline(const TPoint* Points, int Count) {
  Changing();
  RequiredState({csHandleValid, csPenValid, csBrushValid});
  ::Polyline(handle_, Points, Count);
  Changed();
}

// The position is kept by the context, where LineTo and PenPos find it. No pixel changes, so
// Changing and Changed are not called.
void TCanvas::MoveTo(int X, int Y) {
  RequiredState({csHandleValid});
  MoveToEx(handle_, X, Y, nullptr);
}

void TCanvas::LineTo(int X, int Y) {
  Changing();
  RequiredState({csHandleValid, csPenValid, csBrushValid});
  ::LineTo(handle_, X, Y);
  Changed();
}

void TCanvas::FillRect(const TRect& Rect) {
  Changing();
  RequiredState({csHandleValid, csBrushValid});
  ::FillRect(handle_, &Rect, brush_->GetHandle());
  Changed();
}

// The border is drawn with the brush, not the pen, so the pen is not required.
void TCanvas::FrameRect(const TRect& Rect) {
  Changing();
  RequiredState({csHandleValid, csBrushValid});
  ::FrameRect(handle_, &Rect, brush_->GetHandle());
  Changed();
}

// GDI draws this by XOR, so a second call with the same rectangle removes it.
void TCanvas::DrawFocusRect(const TRect& Rect) {
  Changing();
  RequiredState({csHandleValid, csBrushValid});
  ::DrawFocusRect(handle_, &Rect);
  Changed();
}

void TCanvas::TextOut(int X, int Y, const std::string& Text) {
  Changing();
  RequiredState({csHandleValid, csFontValid, csBrushValid});
  ExtTextOut(handle_, X, Y, static_cast<UINT>(textFlags_), nullptr, Text.data(), static_cast<UINT>(Text.size()),
             nullptr);
  // Leaves the pen position at the end of the text, so that a following call can continue there:
  // text 40 wide at X = 10 leaves it at 50.
  MoveTo(X + TextWidth(Text), Y);
  Changed();
}

void TCanvas::TextRect(const TRect& Rect, int X, int Y, const std::string& Text) {
  Changing();
  RequiredState({csHandleValid, csFontValid, csBrushValid});
  UINT options = ETO_CLIPPED | static_cast<UINT>(textFlags_);
  // Fills the rectangle with the background colour that SelectBrush set; a clear brush leaves what
  // is behind the text visible.
  if (brush_->Style() != bsClear) options |= ETO_OPAQUE;
  ExtTextOut(handle_, X, Y, options, &Rect, Text.data(), static_cast<UINT>(Text.size()), nullptr);
  Changed();
}

void TCanvas::TextRect(TRect& Rect, std::string& Text, TTextFormat TextFormat) {
  Changing();
  RequiredState({csHandleValid, csFontValid, csBrushValid});
  const UINT flags = TextFormatToDrawTextFlags(TextFormat);
  // Room for the ellipsis DrawText may write back.
  std::vector<char> buffer(Text.begin(), Text.end());
  buffer.resize(Text.size() + 5, '\0');
  DrawTextEx(handle_, buffer.data(), static_cast<int>(Text.size()), &Rect, flags, nullptr);
  // Copies up to the first zero byte, which the spare zeros behind the text provide. Without
  // tfModifyString the caller's text stays as it was. Rect is passed on directly, so with
  // tfCalcRect it receives the measured size.
  if (TextFormat.Contains(tfModifyString)) Text = buffer.data();
  Changed();
}

SIZE TCanvas::TextExtent(const std::string& Text) {
  RequiredState({csHandleValid, csFontValid});
  SIZE size{};
  GetTextExtentPoint32(handle_, Text.data(), static_cast<int>(Text.size()), &size);
  return size;
}

void TCanvas::Draw(int X, int Y, TGraphic* Graphic) {
  if (!Graphic || Graphic->Empty()) return;
  RequiredState({csHandleValid});
  // GDI uses the text and background colours when it converts a monochrome bitmap to colour, so
  // both are set before the graphic draws.
  SetBkColor(handle_, ColorToRGB(brush_->Color()));
  SetTextColor(handle_, ColorToRGB(font_->Color()));
  Graphic->Draw(this, RECT{X, Y, X + Graphic->Width(), Y + Graphic->Height()});
}

void TCanvas::Draw(int X, int Y, TGraphic* Graphic, std::uint8_t Opacity) {
  if (!Graphic || Graphic->Empty()) return;
  RequiredState({csHandleValid});
  Graphic->DrawTransparent(this, RECT{X, Y, X + Graphic->Width(), Y + Graphic->Height()}, Opacity);
}

// Differs from Draw in taking the size from Rect, so the graphic is scaled to it. A null or empty
// graphic returns before a context is requested.
void TCanvas::StretchDraw(const TRect& Rect, TGraphic* Graphic) {
  if (!Graphic || Graphic->Empty()) return;
  RequiredState({csHandleValid});
  Graphic->Draw(this, Rect);
}

void TCanvas::CopyRect(const TRect& Dest, TCanvas* Canvas, const TRect& Source) {
  Changing();
  // The brush takes part in copy modes that include a pattern, and the text and background colours
  // matter when monochrome and colour surfaces are mixed. The source goes through its own
  // RequiredState, so its BeforeUse runs before its pixels are read.
  RequiredState({csHandleValid, csFontValid, csBrushValid});
  Canvas->RequiredState({csHandleValid, csBrushValid});
  StretchBlt(handle_, Dest.left, Dest.top, Dest.right - Dest.left, Dest.bottom - Dest.top, Canvas->handle_,
             Source.left, Source.top, Source.right - Source.left, Source.bottom - Source.top,
             static_cast<DWORD>(copyMode_));
  Changed();
}

// Works on two temporary bitmaps, so Bitmap itself is only read. Matching happens after
// stretching, on the pixels at destination size.
void TCanvas::BrushCopy(const TRect& Dest, TBitmap* Bitmap, const TRect& Source, TColor Color) {
  if (!Bitmap || Bitmap->Empty()) return;
  const int width = Dest.right - Dest.left;
  const int height = Dest.bottom - Dest.top;
  if (width <= 0 || height <= 0) return;
  Changing();
  // The source stretched to the destination size, and the brush fill of the
  // same size; pixels of Color take the fill.
  TBitmap* picture = new TBitmap;
  TBitmap* fill = new TBitmap;
  try {
    // The 32-bit format is set so that ScanLine gives 4-byte rows, which the loop below reads as
    // whole values.
    picture->SetPixelFormat(pf32bit);
    picture->SetSize(width, height);
    picture->Canvas()->CopyRect(RECT{0, 0, width, height}, Bitmap->Canvas(), Source);
    fill->SetPixelFormat(pf32bit);
    fill->SetSize(width, height);
    fill->Canvas()->SetBrush(brush_);
    fill->Canvas()->FillRect(RECT{0, 0, width, height});
    const std::uint32_t key = ColorToRGB(Color);
    // Swaps red and blue, because a COLORREF holds red in the low byte and a DIB pixel holds blue
    // there: 0x0000FF becomes 0xFF0000. The comparison leaves out the fourth byte.
    const std::uint32_t keyDib = ((key & 0xFF) << 16) | (key & 0xFF00) | ((key >> 16) & 0xFF);
    for (int y = 0; y < height; ++y) {
      auto* p = static_cast<std::uint32_t*>(picture->ScanLine(y));
      const auto* f = static_cast<const std::uint32_t*>(fill->ScanLine(y));
      for (int x = 0; x < width; ++x)
        if ((p[x] & 0xFFFFFF) == keyDib) p[x] = f[x];
    }
    RequiredState({csHandleValid});
    BitBlt(handle_, Dest.left, Dest.top, width, height, picture->Canvas()->Handle(), 0, 0, SRCCOPY);
  } catch (...) {
    picture->Free();
    fill->Free();
    throw;
  }
  picture->Free();
  fill->Free();
  Changed();
}

// Fills the area connected to the start point through its four direct neighbours. Everything is
// decided on a snapshot, and the canvas is painted once at the end, so the fill cannot disturb its
// own test.
void TCanvas::FloodFill(int X, int Y, TColor Color, TFillStyle FillStyle) {
  Changing();
  RequiredState({csHandleValid, csBrushValid});
  RECT box{};
  GetClipBox(handle_, &box);
  const int width = box.right - box.left;
  const int height = box.bottom - box.top;
  // Only the clip box is examined. Snapshot coordinates are relative to its corner, so box.left
  // and box.top are subtracted from the start point and added back for the region.
  if (width <= 0 || height <= 0 || X < box.left || Y < box.top || X >= box.right || Y >= box.bottom) return;
  // The surface as it is now, read in one blit.
  TBitmap* snapshot = new TBitmap;
  HRGN area = nullptr;
  try {
    snapshot->SetPixelFormat(pf32bit);
    snapshot->SetSize(width, height);
    BitBlt(snapshot->Canvas()->Handle(), 0, 0, width, height, handle_, box.left, box.top, SRCCOPY);
    const COLORREF rgb = ColorToRGB(Color);
    const std::uint32_t key = ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
    auto pixel = [&](int x, int y) { return static_cast<const std::uint32_t*>(snapshot->ScanLine(y))[x] & 0xFFFFFF; };
    // fsSurface spreads over pixels equal to Color; otherwise the fill spreads over everything
    // else and stops at Color.
    auto inside = [&](int x, int y) { return FillStyle == fsSurface ? pixel(x, y) == key : pixel(x, y) != key; };
    std::vector<std::uint8_t> filled(std::size_t(width) * height, 0);
    std::vector<POINT> pending{{X - box.left, Y - box.top}};
    while (!pending.empty()) {
      const POINT p = pending.back();
      pending.pop_back();
      // Neighbours are pushed without a check, so this test must come before the index into
      // filled.
      if (p.x < 0 || p.y < 0 || p.x >= width || p.y >= height) continue;
      std::uint8_t& mark = filled[std::size_t(p.y) * width + p.x];
      if (mark || !inside(p.x, p.y)) continue;
      // Marked before its neighbours are pushed, so each pixel spreads at most once and the loop
      // ends. An explicit stack avoids deep recursion on large areas.
      mark = 1;
      pending.push_back({p.x + 1, p.y});
      pending.push_back({p.x - 1, p.y});
      pending.push_back({p.x, p.y + 1});
      pending.push_back({p.x, p.y - 1});
    }
    // The filled pixels as a region of row runs, painted with the brush so
    // that hatches and patterns keep their alignment.
    area = CreateRectRgn(0, 0, 0, 0);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width;) {
        if (!filled[std::size_t(y) * width + x]) {
          ++x;
          continue;
        }
        const int start = x;
        while (x < width && filled[std::size_t(y) * width + x]) ++x;
        // The right and bottom edges of a region are exclusive: filled pixels 2 to 4 end with x =
        // 5 and give a run from 2 to 5, one row high.
        HRGN run = CreateRectRgn(box.left + start, box.top + y, box.left + x, box.top + y + 1);
        CombineRgn(area, area, run, RGN_OR);
        // CombineRgn has merged the run into area, so the run's own handle is no longer needed.
        DeleteObject(run);
      }
    FillRgn(handle_, area, brush_->GetHandle());
  } catch (...) {
    if (area) DeleteObject(area);
    snapshot->Free();
    throw;
  }
  DeleteObject(area);
  snapshot->Free();
  Changed();
}

// Outside the clipping region GDI returns CLR_INVALID, which is passed on as the colour.
TColor TCanvas::GetPixels(int X, int Y) {
  RequiredState({csHandleValid});
  return static_cast<TColor>(::GetPixel(handle_, X, Y));
}

void TCanvas::SetPixels(int X, int Y, TColor Value) {
  Changing();
  RequiredState({csHandleValid, csPenValid});
  ::SetPixel(handle_, X, Y, ColorToRGB(Value));
  Changed();
}
