// TSpeedButton: a windowless tool button with a glyph and a caption, that
// can latch down and form groups whose buttons release each other.
#pragma once

#include <array>

#include "vcl/classes/Ownership.h"
#include "vcl/kernel/ControlActionLink.h"
#include "vcl/kernel/CustomControl.h"
#include "vcl/graphics/Bitmap.h"

enum TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
enum TButtonState { bsUp, bsDisabled, bsDown, bsExclusive };
using TNumGlyphs = int;  // 1..4

KX_ENUM_TYPE(TButtonLayout, "blGlyphLeft", "blGlyphRight", "blGlyphTop", "blGlyphBottom");
KX_ENUM_TYPE(TButtonState, "bsUp", "bsDisabled", "bsDown", "bsExclusive");

class TSpeedButton;

// A speed button follows its action's Checked state (as Down, for grouped
// buttons whose group may be all up) and its GroupIndex.
class TSpeedButtonActionLink : public TControlActionLink {
  KX_CLASS(TSpeedButtonActionLink, TControlActionLink)
public:
  explicit TSpeedButtonActionLink(TSpeedButton* AClient);
  bool IsCheckedLinked() override;
  bool IsGroupIndexLinked() override;
  void SetChecked(bool Value) override;
  void SetGroupIndex(int Value) override;

protected:
  ~TSpeedButtonActionLink() override = default;

private:
  TSpeedButton* Button() const;
};

class TSpeedButton : public TGraphicControl {
  KX_CLASS(TSpeedButton, TGraphicControl)
public:
  explicit TSpeedButton(TComponent* AOwner);
  static void DeclareProperties(TPropertyList& p);

  // The glyph strip: NumGlyphs frames side by side (up, disabled, down,
  // exclusive).  Its bottom-left pixel gives the transparent colour.
  TBitmap* Glyph() const { return FGlyph; }
  void SetGlyph(TBitmap* Value);
  TNumGlyphs NumGlyphs() const { return FNumGlyphs; }
  void SetNumGlyphs(TNumGlyphs Value);
  TButtonLayout Layout() const { return FLayout; }
  void SetLayout(TButtonLayout Value);
  // Distance of the glyph (or text) from the edge; -1 centres the pair.
  int Margin() const { return FMargin; }
  void SetMargin(int Value);
  int Spacing() const { return FSpacing; }
  void SetSpacing(int Value);
  bool Flat() const { return FFlat; }
  void SetFlat(bool Value);
  int GroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(int Value);
  bool Down() const { return FDown; }
  void SetDown(bool Value);
  bool AllowAllUp() const { return FAllowAllUp; }
  void SetAllowAllUp(bool Value);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool Value);
  TButtonState State() const { return FState; }
  bool MouseInControl() const { return FMouseInControl; }

  void Click() override;
  void Loaded() override;
  void Dispatch(TMessage& Message) override;

  // The frame of the glyph strip shown for a state, made on first use: a
  // missing down or exclusive frame is the up frame, a missing disabled
  // frame the up frame greyed.  Null without a glyph.
  TBitmap* GlyphFrame(TButtonState State);

protected:
  ~TSpeedButton() override;

  void Paint() override;
  TControlActionLink* CreateActionLink() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

  // Where glyph and caption go inside Client (shifted by Offset when the
  // button is down): the glyph's top-left corner and the text's bounds.
  void CalcButtonLayout(TCanvas* ACanvas, const RECT& Client, POINT Offset, const std::string& Caption,
                        TButtonLayout Layout, int Margin, int Spacing, POINT& GlyphPos, RECT& TextBounds,
                        int BiDiFlags);
  // Paints the face: the frame of the state, the exclusive pattern, and
  // returns the area left for glyph and caption with the pressed offset.
  virtual void DrawButtonFace(RECT& PaintRect, POINT& Offset);
  virtual void DrawButtonGlyph(TCanvas* ACanvas, POINT GlyphPos, TButtonState State);
  virtual void DrawButtonText(TCanvas* ACanvas, const std::string& Caption, RECT TextBounds, TButtonState State,
                              int BiDiFlags);
  int DrawTextBiDiModeFlags(int Flags) const;
  // Sends CM_BUTTONPRESSED to the parent's controls so the others of the
  // group release.
  void UpdateExclusive();
  void InvalidateGlyphFrames();

  void CMButtonPressed(TMessage& Message);
  void CMMouseEnter(TMessage& Message);
  void CMMouseLeave(TMessage& Message);
  void CMEnabledChanged(TMessage& Message);
  void CMDialogChar(TMessage& Message);
  void CMTextChanged(TMessage& Message);
  void CMSysColorChange(TMessage& Message);

  TOwned<TBitmap> FGlyph;
  std::array<TBitmap*, 4> FFrames{};
  TNumGlyphs FNumGlyphs = 1;
  TButtonLayout FLayout = blGlyphLeft;
  int FMargin = -1;
  int FSpacing = 4;
  bool FFlat = false;
  int FGroupIndex = 0;
  bool FDown = false;
  bool FAllowAllUp = false;
  bool FTransparent = true;
  bool FDragging = false;
  bool FMouseInControl = false;
  TButtonState FState = bsUp;

private:
  void GlyphChanged(TObject* Sender);
};
