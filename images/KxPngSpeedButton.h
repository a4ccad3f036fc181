// KxPngSpeedButton: the framework's speed button showing a PNG image with
// per-pixel transparency.  At run time the PNG becomes the button's
// two-frame glyph (normal, and half transparent for disabled); at design
// time the PNG is painted centred over the face.
#pragma once

#include "vcl/Buttons.h"
#include "vcl/classes/Ownership.h"
#include "vcl/graphics/kxpngimage.h"

class TKxPngSpeedButton : public TSpeedButton {
  KX_CLASS(TKxPngSpeedButton, TSpeedButton)
public:
  explicit TKxPngSpeedButton(TComponent* AOwner);
  static void DeclareProperties(TPropertyList& p);

  virtual TPNGObject* GetPngImage() const { return FPngImage; }
  // Copies Value; rebuilds the glyph at run time, repaints at design time.
  virtual void SetPngImage(TPNGObject* Value);
  // The glyph: the PNG over clBtnFace on the left, half transparent on the
  // right; NumGlyphs 2.  An empty PNG gives an empty glyph.
  virtual void CreatePngGlyph();

  // Builds the glyph from a loaded PNG; a form without one keeps its
  // stored glyph.
  void Loaded() override;

protected:
  ~TKxPngSpeedButton() override = default;
  void Paint() override;
  // The PNG itself, blended with its alpha where the glyph frame would go,
  // so that no colour of the image is ever keyed out.
  void DrawButtonGlyph(TCanvas* ACanvas, POINT GlyphPos, TButtonState State) override;

private:
  void PaintDesignImage();

  TOwned<TPNGObject> FPngImage;
};
