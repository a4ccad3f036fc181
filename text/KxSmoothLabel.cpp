#include "text/KxSmoothLabel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "foundation/KxUnits.h"
#include "foundation/KxUtils.h"
#include "vcl/classes/ClassRegistry.h"
#include "vcl/classes/Ownership.h"
#include "vcl/graphics/Bitmap.h"
#include "winapi/Windows.h"

namespace {

// The largest supersampled tile, in enlarged pixels per side.
constexpr int kTileSide = 256;

// Division that rounds up, so that a shrunk extent still covers every
// enlarged pixel the text touched.
int CeilDiv(int Value, int Divisor) { return Value >= 0 ? (Value + Divisor - 1) / Divisor : Value / Divisor; }

// Sets a font's pixel height for a scope and restores it exactly after:
// going through the point size would round the height on the way back.
class TScaledFontHeight {
public:
  TScaledFontHeight(TFont* Font, int Factor) : FFont(Font), FHeight(Font->Height()) {
    if (Factor != 1) FFont->SetHeight(FHeight * Factor);
  }
  ~TScaledFontHeight() {
    if (FFont->Height() != FHeight) FFont->SetHeight(FHeight);
  }
  TScaledFontHeight(const TScaledFontHeight&) = delete;
  TScaledFontHeight& operator=(const TScaledFontHeight&) = delete;

private:
  TFont* FFont;
  int FHeight;
};

void DrawCaption(HDC DC, const std::string& Text, RECT& R, int Flags) {
  ::DrawText(DC, Text.c_str(), static_cast<int>(Text.size()), &R, static_cast<UINT>(Flags));
}

}  // namespace

// ---- Construction and properties --------------------------------------------

TKxSmoothLabel::TKxSmoothLabel(TComponent* AOwner) : TKxLabelControl(AOwner) {}

void TKxSmoothLabel::SetQuality(TKxSmoothingMode Value) {
  if (FQuality == Value) return;
  FQuality = Value;
  AdjustBounds();
  Invalidate();
}

void TKxSmoothLabel::SetShadow(bool Value) {
  if (FShadow == Value) return;
  FShadow = Value;
  ShadowChanged();
}

void TKxSmoothLabel::SetShadowAngle(int Value) {
  if (FShadowAngle == Value) return;
  FShadowAngle = Value;
  ShadowChanged();
}

void TKxSmoothLabel::SetShadowColor(TColor Value) {
  if (FShadowColor == Value) return;
  FShadowColor = Value;
  Invalidate();
}

void TKxSmoothLabel::SetShadowDistance(int Value) {
  if (FShadowDistance == Value) return;
  FShadowDistance = Value;
  ShadowChanged();
}

void TKxSmoothLabel::ShadowChanged() {
  CalculateShadowOffset();
  AdjustBounds();
  Invalidate();
}

void TKxSmoothLabel::CalculateShadowOffset() {
  // nearbyint rounds in the default mode: to nearest, halves to even.
  const double Radians = FShadowAngle * std::numbers::pi / 180.0;
  FShadowOffsetX = static_cast<int>(std::nearbyint(std::cos(Radians) * FShadowDistance));
  FShadowOffsetY = static_cast<int>(std::nearbyint(std::sin(Radians) * FShadowDistance));
}

void TKxSmoothLabel::SetAntialiasedValue(TFont* Font, bool Antialias) {
  LOGFONT Log{};
  if (::GetObject(Font->Handle(), sizeof Log, &Log) != sizeof Log) return;
  if ((Log.lfQuality == ANTIALIASED_QUALITY) == Antialias) return;
  Log.lfQuality = Antialias ? ANTIALIASED_QUALITY : DEFAULT_QUALITY;
  Font->SetHandle(::CreateFontIndirect(&Log));
}

// ---- Measuring and drawing ------------------------------------------------------

void TKxSmoothLabel::DoDrawText(RECT& R, int Flags) {
  if (!ShowAccelChar()) Flags |= DT_NOPREFIX;
  Flags = DrawTextBiDiModeFlags(Flags);
  Canvas()->SetFont(Font());
  if (Flags & DT_CALCRECT) MeasureText(R, Flags);
  else DrawShadowAndText(R, Flags);
}

void TKxSmoothLabel::MeasureText(RECT& R, int Flags) {
  std::string Text = GetLabelText();
  // An empty caption (or a lone accelerator mark) still measures one line.
  if (Text.empty() || (ShowAccelChar() && Text == "&")) Text += ' ';
  TCanvas* C = Canvas();
  const int F = SupersamplingFactor();
  const RECT Available = R;
  {
    TScaledFontHeight Enlarged(C->Font(), F);
    R.right *= F;
    R.bottom *= F;
    DrawCaption(C->Handle(), Text, R, Flags);
  }
  R.right = CeilDiv(R.right, F);
  R.bottom = CeilDiv(R.bottom, F);
  if (F > 1) {
    // Drawn directly (without MMX, or when supersampling fails) the text
    // has its own, hinted size: the label must hold that too.
    RECT Direct = Available;
    DrawCaption(C->Handle(), Text, Direct, Flags);
    R.right = std::max(R.right, Direct.right);
    R.bottom = std::max(R.bottom, Direct.bottom);
  }
  if (FShadow) {
    R.right += std::abs(FShadowOffsetX);
    R.bottom += std::abs(FShadowOffsetY);
  }
}

void TKxSmoothLabel::DrawShadowAndText(const RECT& R, int Flags) {
  TCanvas* C = Canvas();
  RECT T = R;
  if (FShadow) {
    // The shadow and the text each give up the offset on opposite sides,
    // so they keep it between them under any alignment, both inside R.
    RECT S = R;
    if (FShadowOffsetX > 0) S.left += FShadowOffsetX;
    else S.right += FShadowOffsetX;
    if (FShadowOffsetY > 0) S.top += FShadowOffsetY;
    else S.bottom += FShadowOffsetY;
    C->Font()->SetColor(FShadowColor);
    RenderText(S, Flags);
    C->Font()->SetColor(Font()->Color());
    if (FShadowOffsetX < 0) T.left -= FShadowOffsetX;
    else T.right -= FShadowOffsetX;
    if (FShadowOffsetY < 0) T.top -= FShadowOffsetY;
    else T.bottom -= FShadowOffsetY;
  }
  if (!Enabled()) {
    OffsetRect(&T, 1, 1);
    C->Font()->SetColor(clBtnHighlight);
    RenderText(T, Flags);
    OffsetRect(&T, -1, -1);
    C->Font()->SetColor(clBtnShadow);
  }
  RenderText(T, Flags);
}

bool TKxSmoothLabel::UsesSupersampling(int Flags) const {
  return CPUFlags.Contains(pcfMMX) && SupersamplingFactor() > 1 && !(Flags & DT_CALCRECT);
}

void TKxSmoothLabel::RenderText(RECT& R, int Flags) {
  if (!UsesSupersampling(Flags)) {
    RenderDirect(R, Flags, FQuality == smGDISmoothing || !CPUFlags.Contains(pcfMMX));
    return;
  }
  try {
    RenderSupersampled(R, Flags);
    return;
  } catch (...) {
    // Whatever failed, the caption still shows: drawn directly below.
  }
  RenderDirect(R, Flags, FQuality == smGDISmoothing);
}

void TKxSmoothLabel::RenderDirect(RECT& R, int Flags, bool Antialias) {
  TCanvas* C = Canvas();
  SetAntialiasedValue(C->Font(), Antialias);
  DrawCaption(C->Handle(), GetLabelText(), R, Flags);
}

// One tile buffer of the largest tile serves every smooth label: painting
// runs on the user-interface thread, one label at a time, and keeping the
// buffer saves its allocation on every paint.  Freed when the library
// unloads.
// A plain pointer: no destructor of its own runs after the framework is gone.
static TBitmap*& SharedTileBuffer() {
  static TBitmap* Buffer = nullptr;
  return Buffer;
}

TBitmap* TKxSmoothLabel::TileBuffer(int AWidth, int AHeight) {
  TBitmap*& Buffer = SharedTileBuffer();
  if (!Buffer) {
    TOwned<TBitmap> Made(new TBitmap());
    Made->SetPixelFormat(pf32bit);
    Made->SetSize(kTileSide, kTileSide);
    Buffer = Made.Release();
  }
  if (Buffer->Width() < AWidth || Buffer->Height() < AHeight)
    Buffer->SetSize(std::max(AWidth, Buffer->Width()), std::max(AHeight, Buffer->Height()));
  return Buffer;
}

// The caption drawn at F times the size into one bitmap of at most
// kTileSide pixels per side, tile by tile over the part of R that the clip
// rectangle shows: each tile starts as the enlarged background, gets the
// enlarged text and is shrunk in place before it goes back to the canvas.
void TKxSmoothLabel::RenderSupersampled(const RECT& R, int Flags) {
  const int F = SupersamplingFactor();
  const int Tile = kTileSide / F;
  const int Wd = R.right - R.left, Ht = R.bottom - R.top;
  if (Wd < 1 || Ht < 1) return;
  const int TileW = std::min(Tile, Wd), TileH = std::min(Tile, Ht);
  TCanvas* C = Canvas();
  TBitmap* Buffer = TileBuffer(F * TileW, F * TileH);
  TCanvas* BC = Buffer->Canvas();
  BC->SetBrush(C->Brush());
  BC->SetFont(C->Font());
  BC->Font()->SetHeight(C->Font()->Height() * F);
  auto* Row0 = static_cast<std::uint8_t*>(Buffer->ScanLine(0));
  const auto Stride = static_cast<std::int32_t>(static_cast<std::uint8_t*>(Buffer->ScanLine(1)) - Row0);
  const RECT Clip = C->ClipRect();
  const std::string Text = GetLabelText();
  const auto Shrink = F == 4 ? KxResample4x32MMX : KxResample2x32MMX;
  for (int Ty = std::max(0, Clip.top - R.top); Ty < Ht && Ty < Clip.bottom - R.top;) {
    const int TH = std::min({TileH, Ht - Ty, Clip.bottom - R.top - Ty});
    for (int Tx = std::max(0, Clip.left - R.left); Tx < Wd && Tx < Clip.right - R.left;) {
      const int TW = std::min({TileW, Wd - Tx, Clip.right - R.left - Tx});
      ::StretchBlt(BC->Handle(), 0, 0, F * TW, F * TH, C->Handle(), R.left + Tx, R.top + Ty, TW, TH, SRCCOPY);
      RECT Enlarged = Bounds(-F * Tx, -F * Ty, F * Wd, F * Ht);
      DrawCaption(BC->Handle(), Text, Enlarged, Flags);
      const RECT Shrunk{0, 0, TW, TH};
      Shrink(Row0, Stride, Shrunk, Row0, Stride, 0, 0);
      ::BitBlt(C->Handle(), R.left + Tx, R.top + Ty, TW, TH, BC->Handle(), 0, 0, SRCCOPY);
      Tx += TW;
    }
    Ty += TH;
  }
}

// ---- Published properties and registration ----------------------------------------

void TKxSmoothLabel::DeclareProperties(TPropertyList& p) {
  p.Enumeration("Quality", &TKxSmoothLabel::Quality, &TKxSmoothLabel::SetQuality, smNoSmoothing);
  p.Boolean("Shadow", &TKxSmoothLabel::Shadow, &TKxSmoothLabel::SetShadow, false);
  p.Integer("ShadowAngle", &TKxSmoothLabel::ShadowAngle, &TKxSmoothLabel::SetShadowAngle, 135);
  p.Color("ShadowColor", &TKxSmoothLabel::ShadowColor, &TKxSmoothLabel::SetShadowColor, clSilver);
  p.Integer("ShadowDistance", &TKxSmoothLabel::ShadowDistance, &TKxSmoothLabel::SetShadowDistance, 2);
  // The framework's label publishes no resize events.
  p.Hide("OnCanResize");
  p.Hide("OnConstrainedResize");
  p.Hide("OnResize");
}

namespace {

void RegisterSmoothLabel() { RegisterClass(TKxSmoothLabel::StaticClass()); }
void UnregisterSmoothLabel() {
  UnRegisterClass(TKxSmoothLabel::StaticClass());
  FreeAndNil(SharedTileBuffer());
}

}  // namespace

KX_UNIT(KxSmoothLabel, RegisterSmoothLabel, UnregisterSmoothLabel, "KxCommon", "KxUtils");
