// KxSmoothLabel: a plain-text label whose caption can be drawn with smooth
// edges and a drop shadow.  It behaves like the framework's label
// (alignment, word wrap, layout, accelerators, auto-size, focus control)
// and changes only how the text reaches the screen: with the font's
// antialiased quality, or drawn at two or four times the size over a copy
// of the background and shrunk with the library's box filters.
#pragma once

#include "foundation/KxCommon.h"

class TBitmap;

class TKxSmoothLabel : public TKxLabelControl {
  KX_CLASS(TKxSmoothLabel, TKxLabelControl)
public:
  explicit TKxSmoothLabel(TComponent* AOwner);
  static void DeclareProperties(TPropertyList& p);

  // smNoSmoothing draws aliased, smGDISmoothing with the font's antialiased
  // quality, the 2x and 4x modes supersampled (on a processor without MMX
  // every mode draws with antialiased quality).
  TKxSmoothingMode Quality() const { return FQuality; }
  void SetQuality(TKxSmoothingMode Value);
  bool Shadow() const { return FShadow; }
  void SetShadow(bool Value);
  // Degrees; 0 points right, 90 down (screen Y grows downward).
  int ShadowAngle() const { return FShadowAngle; }
  void SetShadowAngle(int Value);
  TColor ShadowColor() const { return FShadowColor; }
  void SetShadowColor(TColor Value);
  // Pixels between the text and its shadow.
  int ShadowDistance() const { return FShadowDistance; }
  void SetShadowDistance(int Value);

  // The shadow's displacement, from angle and distance (rounded half to
  // even); 0, 0 until a shadow property is set.
  int ShadowOffsetX() const { return FShadowOffsetX; }
  int ShadowOffsetY() const { return FShadowOffsetY; }
  void CalculateShadowOffset();

  // Gives Font antialiased (ANTIALIASED_QUALITY) or default output quality;
  // makes a new font handle only when the quality really changes.
  static void SetAntialiasedValue(TFont* Font, bool Antialias);

protected:
  ~TKxSmoothLabel() override = default;

  // Measures (DT_CALCRECT: R gets the extent of the text as drawn at the
  // supersampling factor and shrunk, plus the shadow's offsets) or draws
  // the shadow, the embossed disabled look and the text into R.
  void DoDrawText(RECT& R, int Flags) override;
  // Draws the caption into R in the canvas's current font: supersampled in
  // tiles when the quality and the processor allow it, else directly.  A
  // failure of the supersampled path falls back to direct drawing.
  virtual void RenderText(RECT& R, int Flags);
  // A 32-bit buffer at least AWidth x AHeight for one supersampled tile,
  // kept for the next paint; the caller does not own it.
  virtual TBitmap* TileBuffer(int AWidth, int AHeight);

private:
  int SupersamplingFactor() const { return KxSmoothingFactor(FQuality); }
  bool UsesSupersampling(int Flags) const;
  void MeasureText(RECT& R, int Flags);
  void DrawShadowAndText(const RECT& R, int Flags);
  void RenderDirect(RECT& R, int Flags, bool Antialias);
  void RenderSupersampled(const RECT& R, int Flags);
  void ShadowChanged();

  TKxSmoothingMode FQuality = smNoSmoothing;
  bool FShadow = false;
  int FShadowAngle = 135;
  TColor FShadowColor = clSilver;
  int FShadowDistance = 2;
  int FShadowOffsetX = 0;
  int FShadowOffsetY = 0;
};
