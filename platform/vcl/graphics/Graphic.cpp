/*
 * Supplies the behaviour graphic classes share: change tracking, file access built on a subclass's
 * stream methods, and a fallback for drawing at constant opacity. Changed sets the modified flag
 * before it calls OnChange, so a handler already sees the graphic as modified.
 */
#include "vcl/graphics/Graphic.h"

#include "vcl/graphics/Bitmap.h"
#include "vcl/classes/Filer.h"
#include "vcl/graphics/Canvas.h"
#include "vcl/rtl/Streams.h"
#include "winapi/gdi/Gdi.h"

void TGraphic::SetSize(int AWidth, int AHeight) {
  SetWidth(AWidth);
  SetHeight(AHeight);
}

void TGraphic::DefineProperties(TFiler* Filer) {
  TPersistent::DefineProperties(Filer);
  Filer->DefineBinaryProperty(
      "Data", [this](TStream* stream) { ReadData(stream); }, [this](TStream* stream) { WriteData(stream); },
      !Empty());
}

void TGraphic::SetTransparent(bool Value) {
  if (Value == transparent_) return;
  transparent_ = Value;
  Changed(this);
}

void TGraphic::SetModified(bool Value) {
  // True takes the full Changed route and notifies even if the flag was already set; false only
  // clears the flag, silently.
  if (Value) {
    Changed(this);
    return;
  }
  modified_ = false;
}

void TGraphic::Changed(TObject*) {
  modified_ = true;
  if (OnChange) OnChange(this);
}

void TGraphic::LoadFromFile(const std::string& FileName) {
  TFileStream* stream = new TFileStream(FileName, fmOpenRead | fmShareDenyWrite);
  try {
    LoadFromStream(stream);
  } catch (...) {
    stream->Free();
    throw;
  }
  stream->Free();
}

void TGraphic::SaveToFile(const std::string& FileName) {
  TFileStream* stream = new TFileStream(FileName, fmCreate);
  try {
    SaveToStream(stream);
  } catch (...) {
    stream->Free();
    throw;
  }
  stream->Free();
}

void TGraphic::DrawTransparent(TCanvas* ACanvas, const RECT& Rect, std::uint8_t Opacity) {
  const int width = Rect.right - Rect.left;
  const int height = Rect.bottom - Rect.top;
  if (width <= 0 || height <= 0) return;
  // The destination with the graphic drawn over it, blended back at Opacity.
  TBitmap* layer = new TBitmap;
  try {
    layer->SetPixelFormat(pf32bit);
    layer->SetSize(width, height);
    HDC target = ACanvas->Handle();
    // The background goes in first, so pixels that Draw leaves untouched are later blended with
    // themselves.
    BitBlt(layer->Canvas()->Handle(), 0, 0, width, height, target, Rect.left, Rect.top, SRCCOPY);
    Draw(layer->Canvas(), RECT{0, 0, width, height});
    // The last 0 makes AlphaBlend ignore alpha in the layer's pixels; Opacity alone decides, so
    // 128 mixes about half and half.
    BLENDFUNCTION blend{AC_SRC_OVER, 0, Opacity, 0};
    AlphaBlend(target, Rect.left, Rect.top, width, height, layer->Canvas()->Handle(), 0, 0, width, height, blend);
  } catch (...) {
    layer->Free();
    throw;
  }
  layer->Free();
}
