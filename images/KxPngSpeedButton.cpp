/*
 * Shows a PNG on a speed button in two ways. At run time SetPngImage and Loaded build a two-frame
 * glyph for the base button, while DrawButtonGlyph paints the PNG itself in the glyph's place. At
 * design time the glyph is left alone and Paint lays the image over the finished face. Fading
 * works in place, so it is done on copies and FPngImage keeps its full opacity.
 */
#include "images/KxPngSpeedButton.h"

#include "foundation/KxUnits.h"
#include "images/KxPngFunctions.h"
#include "vcl/classes/ClassRegistry.h"
#include "vcl/graphics/Bitmap.h"

namespace {

// The canvas's brush as it was, back on every path.
struct TKeptBrush {
  TCanvas* Canvas;
  TColor Color;
  TBrushStyle Style;
  explicit TKeptBrush(TCanvas* ACanvas)
      : Canvas(ACanvas), Color(ACanvas->Brush()->Color()), Style(ACanvas->Brush()->Style()) {}
  ~TKeptBrush() {
    Canvas->Brush()->SetColor(Color);
    Canvas->Brush()->SetStyle(Style);
  }
};

TOwned<TPNGObject> HalfTransparentCopy(TPNGObject* Png) {
  TOwned<TPNGObject> Copy(new TPNGObject());
  Copy->Assign(Png);
  MakeImageHalfTransparent(Copy);
  return Copy;
}

}  // namespace

TKxPngSpeedButton::TKxPngSpeedButton(TComponent* AOwner) : TSpeedButton(AOwner), FPngImage(new TPNGObject()) {}

void TKxPngSpeedButton::SetPngImage(TPNGObject* Value) {
  FPngImage->Assign(Value);
  // Painting needs a parent and a canvas: at design time a repaint is asked for.
  if (IsDesigning()) Invalidate();
  else CreatePngGlyph();
}

void TKxPngSpeedButton::CreatePngGlyph() {
  const int W = FPngImage->Width(), H = FPngImage->Height();
  TOwned<TBitmap> Strip(new TBitmap());
  Strip->SetPixelFormat(pf32bit);
  // Two frames side by side: a 24 by 24 PNG gives a 48 by 24 strip.
  Strip->SetSize(2 * W, H);
  if (W > 0 && H > 0) {
    TCanvas* C = Strip->Canvas();
    C->Brush()->SetColor(clBtnFace);
    C->FillRect(RECT{0, 0, 2 * W, H});
    FPngImage->Draw(C, RECT{0, 0, W, H});
    TOwned<TPNGObject> Disabled = HalfTransparentCopy(FPngImage);
    Disabled->Draw(C, RECT{W, 0, 2 * W, H});
  }
  SetGlyph(Strip);
  // Set after the glyph, because the VCL guesses a count from the bitmap's proportions: a 40 by 10
  // strip would count as four frames.
  SetNumGlyphs(2);
}

void TKxPngSpeedButton::Loaded() {
  TSpeedButton::Loaded();
  // Runs once all properties are read, so the strip made from the PNG replaces a stored glyph.
  if (!IsDesigning() && !FPngImage->Empty()) CreatePngGlyph();
}

void TKxPngSpeedButton::DrawButtonGlyph(TCanvas* ACanvas, POINT GlyphPos, TButtonState State) {
  if (IsDesigning() || FPngImage->Empty()) {
    TSpeedButton::DrawButtonGlyph(ACanvas, GlyphPos, State);
    return;
  }
  const RECT Place{GlyphPos.x, GlyphPos.y, GlyphPos.x + FPngImage->Width(), GlyphPos.y + FPngImage->Height()};
  if (State != bsDisabled) {
    FPngImage->Draw(ACanvas, Place);
    return;
  }
  HalfTransparentCopy(FPngImage)->Draw(ACanvas, Place);
}

void TKxPngSpeedButton::Paint() {
  TSpeedButton::Paint();
  if (IsDesigning() && !FPngImage->Empty()) PaintDesignImage();
}

void TKxPngSpeedButton::PaintDesignImage() {
  TOwned<TPNGObject> Shown(new TPNGObject());
  Shown->Assign(FPngImage);
  if (!Enabled()) MakeImageHalfTransparent(Shown);
  // A 16 pixel image on a 25 pixel face leaves 9, so it starts at 4 and ends at 20. An image
  // larger than the face gets a negative start and overhangs both sides.
  const int DX = ClientWidth() - FPngImage->Width(), DY = ClientHeight() - FPngImage->Height();
  const RECT Place{DX / 2, DY / 2, DX / 2 + FPngImage->Width(), DY / 2 + FPngImage->Height()};
  TCanvas* C = Canvas();
  TKeptBrush Kept(C);
  C->Brush()->SetColor(clBtnFace);
  C->Brush()->SetStyle(bsSolid);
  C->FillRect(Place);
  Shown->Draw(C, Place);
}

void TKxPngSpeedButton::DeclareProperties(TPropertyList& p) {
  p.Object("PngImage", [](TKxPngSpeedButton* Self) { return Self->GetPngImage(); },
           [](TKxPngSpeedButton* Self, TPNGObject* Value) { Self->SetPngImage(Value); });
}

namespace {

void RegisterPngSpeedButton() { RegisterClass(TKxPngSpeedButton::StaticClass()); }
void UnregisterPngSpeedButton() { UnRegisterClass(TKxPngSpeedButton::StaticClass()); }

}  // namespace

KX_UNIT(KxPngSpeedButton, RegisterPngSpeedButton, UnregisterPngSpeedButton, "KxCommon");
