// KxLabel: the formatted label.  Its caption is a small markup -- <b>, <i>,
// <font color="...">, <a href="...">, <br> -- that the label lays out with
// word wrap, draws directly or supersampled in tiles (2x, 4x), optionally
// with a drop shadow, and whose links report hover and clicks.
//
// Text is UTF-8; positions are 1-based byte positions into the plain text
// (the caption with every tag removed).  TKxCustomLabel is the base of the
// panel items; TKxLabel publishes its properties.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/KxCommon.h"
#include "vcl/classes/Contnrs.h"
#include "vcl/controls/Label.h"

// ---- Markup types -----------------------------------------------------------

enum class TKxHtmlTag : std::uint8_t { None, tagB, tagI, tagA, tagFont, tagBr };
inline constexpr TKxHtmlTag tagB = TKxHtmlTag::tagB;
inline constexpr TKxHtmlTag tagI = TKxHtmlTag::tagI;
inline constexpr TKxHtmlTag tagA = TKxHtmlTag::tagA;
inline constexpr TKxHtmlTag tagFont = TKxHtmlTag::tagFont;
inline constexpr TKxHtmlTag tagBr = TKxHtmlTag::tagBr;

// A set of tags in one byte: bit n stands for the tag of ordinal n (so tagB
// is 2, tagBr 32; None is never set).
struct TKxHtmlTagSet {
  std::uint8_t Bits = 0;

  constexpr TKxHtmlTagSet() = default;
  constexpr TKxHtmlTagSet(std::initializer_list<TKxHtmlTag> Tags) {
    for (TKxHtmlTag T : Tags) Include(T);
  }
  static constexpr TKxHtmlTagSet FromBits(std::uint8_t Value) {
    TKxHtmlTagSet S;
    S.Bits = Value;
    return S;
  }
  constexpr bool Contains(TKxHtmlTag T) const { return T != TKxHtmlTag::None && ((Bits >> int(T)) & 1u); }
  constexpr bool Empty() const { return Bits == 0; }
  constexpr TKxHtmlTagSet& Include(TKxHtmlTag T) {
    if (T != TKxHtmlTag::None) Bits = static_cast<std::uint8_t>(Bits | (1u << int(T)));
    return *this;
  }
  constexpr TKxHtmlTagSet& Exclude(TKxHtmlTag T) {
    Bits = static_cast<std::uint8_t>(Bits & ~(1u << int(T)));
    return *this;
  }
  constexpr TKxHtmlTagSet Without(TKxHtmlTag T) const { return TKxHtmlTagSet(*this).Exclude(T); }
  friend constexpr bool operator==(TKxHtmlTagSet, TKxHtmlTagSet) = default;
};
static_assert(sizeof(TKxHtmlTagSet) == 1);

enum TKxLabelType { ltFormated, ltLink };
KX_ENUM_TYPE(TKxLabelType, "ltFormated", "ltLink");

// LinkIndex, LinkText and LinkHref of a link; no sender.
using TLinkEvent = std::function<void(int LinkIndex, const std::string& LinkText, const std::string& LinkHref)>;

// The flags of a layout pass.
inline constexpr unsigned kLayoutCalculate = 1;  // measure and record, draw nothing
inline constexpr unsigned kLayoutShadow = 2;     // every piece in ShadowColor

// The private message by which a label that becomes Default clears Default
// on every formatted label of its parent.
inline constexpr UINT LM_UNSETDEFAULT = 0x0700;

struct TKxPlacedPiece;
struct TKxLabelLayoutCache;
class TKxLabelLayoutPass;

// ---- Links and colour runs ----------------------------------------------------

// One visual piece of a link on one line.
class TLinkItem : public TObject {
  KX_CLASS(TLinkItem, TObject)
public:
  TLinkItem() = default;

  std::string Text;      // the characters of the link on this line, as drawn
  TRect Rect{0, 0, 0, 0};  // client coordinates, before the layout offset

protected:
  ~TLinkItem() override = default;
};

// One link: its position in the plain text, its href and one item per line
// that it touches.
class TLink : public TObject {
  KX_CLASS(TLink, TObject)
public:
  TLink();

  int Index = -1;  // its position in the label's Links, passed as LinkIndex
  int StartPos = 0;
  int EndPos = 0;  // StartPos plus the characters added to it
  std::string Href;
  TObjectList* Items;  // of TLinkItem, owned

  void AddItem(TLinkItem* Item);
  int ItemCount() const { return Items->Count(); }
  TLinkItem* Item(int Index) const { return static_cast<TLinkItem*>(Items->Items(Index)); }
  // The items' texts in order, without the code-1 characters that give
  // empty lines their height.
  std::string GetText() const;
  // True when some item's rectangle meets R.
  bool IntersectRect(const TRect& R) const;

protected:
  ~TLink() override;
};

// The links of a label, owned, in order of appearance.
class TLinkList : public TObjectList {
  KX_CLASS(TLinkList, TObjectList)
public:
  TLinkList() : TObjectList(true) {}

  TLink* Link(int Index) const { return static_cast<TLink*>(Items(Index)); }
  // The first link, in index order, that meets R; nil when none does.
  TLink* FindLink(const TRect& R) const;

protected:
  ~TLinkList() override = default;
};

// A colour run: positions StartPos up to (not including) EndPos; EndPos is
// -1 while the run is open.
class TColorItem : public TObject {
  KX_CLASS(TColorItem, TObject)
public:
  TColorItem() = default;

  int StartPos = 0;
  int EndPos = -1;
  TColor Color = clBlack;

protected:
  ~TColorItem() override = default;
};

// ---- TKxCustomLabel -------------------------------------------------------------

class TKxCustomLabel : public TKxLabelControl {
  KX_CLASS(TKxCustomLabel, TKxLabelControl)
public:
  explicit TKxCustomLabel(TComponent* AOwner);
  static void DeclareProperties(TPropertyList& p);

  // --- Look -------------------------------------------------------------------
  TColor LinkColor() const { return FLinkColor; }
  void SetLinkColor(TColor Value);
  TColor LinkSelectedColor() const { return FLinkSelectedColor; }
  void SetLinkSelectedColor(TColor Value);
  bool StaticUnderline() const { return FStaticUnderline; }
  void SetStaticUnderline(bool Value);
  TKxLabelType LabelType() const { return FLabelType; }
  void SetLabelType(TKxLabelType Value);
  bool AllowLinkFormatting() const { return FAllowLinkFormatting; }
  void SetAllowLinkFormatting(bool Value);
  TKxSmoothingMode Quality() const { return FQuality; }
  void SetQuality(TKxSmoothingMode Value);
  // The whole text bold; at most one Default label per parent.
  bool Default() const { return FDefault; }
  void SetDefault(bool Value);
  void SetWordWrap(bool Value) override;
  void SetShowAccelChar(bool Value) override;
  void SetLayout(TTextLayout Value) override;

  // --- Shadow -----------------------------------------------------------------
  bool Shadow() const { return FShadow; }
  void SetShadow(bool Value);
  int ShadowDistance() const { return FShadowDistance; }
  void SetShadowDistance(int Value);
  TAngle ShadowAngle() const { return FShadowAngle; }
  void SetShadowAngle(TAngle Value);
  TColor ShadowColor() const { return FShadowColor; }
  void SetShadowColor(TColor Value);
  // Round(cos(angle) * distance) and Round(sin(angle) * distance), halves
  // to even; positive Y is downward.
  int ShadowOffsetX() const { return FShadowOffsetX; }
  int ShadowOffsetY() const { return FShadowOffsetY; }

  // --- Cursor -------------------------------------------------------------------
  TCursor LinkCursor() const { return FLinkCursor; }
  void SetLinkCursor(TCursor Value) { FLinkCursor = Value; }
  // The cursor shown off the links: every cursor the application assigns.
  TCursor SavedCursor() const { return FSavedCursor; }
  bool TrackCursor() const { return FTrackCursor; }
  // Cursor := C without remembering it unless Track.
  void ChangeCursor(TCursor C, bool Track);

  // --- Layout state -----------------------------------------------------------
  // The text rectangle of the last calculate pass.
  TRect TextRect() const { return FTextRect; }
  // The vertical offset of the text for Layout (negative when the text is
  // taller than the label).
  int LayoutOffset() const { return FLayoutOffset; }
  // The left indent of the text.
  int DrawOffset() const { return FDrawOffset; }
  void SetDrawOffset(int Value);
  bool NeedsReinit() const { return FNeedsReinit; }
  // Lays the text out now.
  void ReInit();
  // Lays out at once while painting; else marks the layout stale.  Repaints.
  void TryToReinit();
  // The framework label's own painting, on the current layout.
  void ReDraw();

  // --- Links --------------------------------------------------------------------
  TLinkList* Links() const { return FLinks; }
  TLink* CurrentLink() const { return FCurrentLink; }
  TLink* ClickedLink() const { return FClickedLink; }
  // The colour runs of the last calculate pass (TColorItem, owned).
  TObjectList* ColorEntries() const { return FColorEntries; }
  void InvalidateLink(TLink* Link);
  void SetCurrentLink(TLink* Link);
  void DrawClickedLink(TLink* Link);
  void FlushClickedLink();

  TLinkEvent OnLinkClick;
  TLinkEvent OnLinkMouseEnter;
  TLinkEvent OnLinkMouseLeave;

  // --- Markup ---------------------------------------------------------------------
  const std::string& PreparedCaption() const { return FPreparedCaption; }
  void PrepareCaption();
  // The markup the layout draws: the prepared caption, or for ltLink the
  // whole caption wrapped in one link whose href is the class name.  (The
  // framework's GetText is the control's text, hence the name.)
  virtual std::string GetHtmlText();
  // The plain text: the prepared caption without its tags.
  std::string GetLabelText() override;
  // The plain text without CR and LF.
  std::string GetInnerText();
  // The tag set of each plain-text position, and a zero byte past the end.
  void ParseTags(const std::string& Markup, const std::string& PlainText);
  const std::vector<std::uint8_t>& TagSets() const { return FTagSets; }
  // The tag set of a 1-based position; empty outside the text.
  TKxHtmlTagSet TagSetAt(int Pos) const;
  TColor ExtractFontColor(const std::string& Tag);
  std::string ExtractLinkHref(const std::string& Tag);
  TLink* AddNewLink(const std::string& Href, const std::string& Text, int Pos, int X, int Y, int W, int H);
  TColorItem* AddNewColorEntry(TColor Color, int Pos);
  void BreakLastColorEntry(int Pos);
  void FreeUsedResources();
  // The colour of a plain-text position from the colour runs.
  TColor ColorAt(int Pos);

  // --- Layout engine -------------------------------------------------------------
  // One layout pass over Text inside R (flags kLayoutCalculate,
  // kLayoutShadow); a calculate pass returns the text rectangle in R.
  virtual void DoDrawHtmlText(TCanvas* ACanvas, const std::string& Text, TRect& R, unsigned Flags);
  // Measures the word of the plain text that starts at Start; returns its
  // last position, with R.Right/R.Bottom at its width and height.
  virtual int DoGetHtmlWord(TCanvas* ACanvas, const std::string& Text, int Start, TRect& R, unsigned Flags);
  // Draws one piece with its top left corner at (X, Y).
  virtual void DoDrawHtmlWord(TCanvas* ACanvas, const std::string& Word, int Pos, int X, int Y,
                              TKxHtmlTagSet TagSet, unsigned Flags);
  int GetTextWidth(TCanvas* ACanvas, const std::string& Text, bool UseDrawText);
  int GetTextHeight(TCanvas* ACanvas, const std::string& Text, bool UseDrawText);
  // Draws the markup into the label's canvas, supersampled when possible.
  void RenderText(const std::string& Text, TRect& R, int Flags);
  void SetFontAntialias(TFont* Font, bool Antialias);
  void RecalculateLayoutOffset();
  // The supersampling factor the label really draws with: 2 or 4 only for
  // those qualities on a processor that can resample, else 1.
  int SupersamplingFactor() const;

  // --- Framework overrides ------------------------------------------------------
  void Loaded() override;
  void AdjustBounds() override;
  void Dispatch(TMessage& Message) override;

protected:
  ~TKxCustomLabel() override;

  void Paint() override;
  void Resize() override;
  void DoDrawText(RECT& R, int Flags) override;

  void WMPaint(TWMPaint& Message);
  void WMMouseMove(TWMMouse& Message);
  void WMLButtonDown(TWMMouse& Message);
  void WMLButtonUp(TWMMouse& Message);
  void CMMouseLeave(TMessage& Message);
  void CMCursorChanged(TMessage& Message);
  void CMFontChanged(TMessage& Message);
  void CMTextChanged(TMessage& Message);
  void LMUnsetDefault(TMessage& Message);

private:
  friend class TKxLabelLayoutPass;

  void UpdateShadowOffsets();
  bool ShadowActive() const { return FShadow && FShadowDistance != 0; }
  // The point of the text a client point stands for, undoing the shadow
  // and layout shifts of the drawing.
  TRect LinkProbe(int X, int Y) const;
  TLink* LinkAt(int X, int Y) const;
  UINT PrefixFlag() const;
  // The extent DrawText gives one line of Text in the canvas's font.
  SIZE MeasureText(TCanvas* ACanvas, const std::string& Text);
  TFontStyles PieceStyle(TKxHtmlTagSet TagSet, bool WithUnderline, int Pos) const;
  bool InClickedLink(int Pos) const;
  TColor PieceColor(TKxHtmlTagSet TagSet, int Pos, unsigned Flags);
  void PaintBuffered(HDC DC);
  void PaintOnDC(HDC DC);
  bool RenderSupersampled(const std::string& Text, const TRect& R, int Flags, int Factor);
  void RenderDirect(const std::string& Text, TRect& R, int Flags);
  // The pieces of Text laid out at Factor into a rectangle Width wide: the
  // cached ones when they fit, else a fresh drawing-mode layout on ACanvas.
  const std::vector<TKxPlacedPiece>& PiecesFor(TCanvas* ACanvas, const std::string& Text, int Width, int Factor,
                                               unsigned Flags, std::vector<TKxPlacedPiece>& Scratch);
  // Draws the pieces that meet Area (in ACanvas coordinates), each moved by
  // (DX, DY).
  void DrawPieces(TCanvas* ACanvas, const std::vector<TKxPlacedPiece>& Pieces, int DX, int DY, const TRect& Area,
                  unsigned Flags, bool Merge);

  std::string FPreparedCaption;
  std::vector<std::uint8_t> FTagSets;
  TLinkList* FLinks = nullptr;
  TObjectList* FColorEntries = nullptr;
  TLink* FCurrentLink = nullptr;
  TLink* FClickedLink = nullptr;
  // Grows with every calculate pass: a link fetched before a call that may
  // lay out again is stale when it changed.
  unsigned FLayoutGeneration = 0;

  TColor FLinkColor = clNavy;
  TColor FLinkSelectedColor = clPurple;
  bool FStaticUnderline = true;
  TKxLabelType FLabelType = ltFormated;
  bool FShadow = false;
  int FShadowDistance = 2;
  TAngle FShadowAngle = 135;
  TColor FShadowColor = clSilver;
  int FShadowOffsetX = -1;
  int FShadowOffsetY = 1;
  TKxSmoothingMode FQuality = smNoSmoothing;
  bool FDefault = false;
  bool FAllowLinkFormatting = false;
  TRect FTextRect{0, 0, 0, 0};
  int FLayoutOffset = 0;
  TCursor FLinkCursor = crHandPoint;
  TCursor FSavedCursor = crDefault;
  bool FTrackCursor = true;
  int FDrawOffset = 0;
  bool FNeedsReinit = true;
  // While ReDraw runs the framework's painting, its measuring step reads the
  // current layout instead of laying out (and forgetting the links) again.
  bool FRedrawing = false;
  // The word DoGetHtmlWord measured last was one run of one style.
  bool FLastWordOneStyle = false;
  std::unique_ptr<TKxLabelLayoutCache> FCache;
};

// ---- TKxLabel -------------------------------------------------------------------

class TKxLabel : public TKxCustomLabel {
  KX_CLASS(TKxLabel, TKxCustomLabel)
public:
  explicit TKxLabel(TComponent* AOwner) : TKxCustomLabel(AOwner) {}
  static void DeclareProperties(TPropertyList& p);

protected:
  ~TKxLabel() override = default;
};
