// The formatted label control: properties, re-initialisation, painting
// (buffered when opaque), auto-size, link tracking with its events and
// cursor, and the one-Default-label-per-parent rule.
#include "text/KxLabel.h"

#include <cmath>

#include "foundation/KxUnits.h"
#include "text/KxLabelInternal.h"
#include "vcl/classes/ClassRegistry.h"
#include "vcl/kernel/Alignment.h"
#include "winapi/Painting.h"
#include "winapi/Rectangles.h"
#include "winapi/gdi/Gdi.h"

namespace {

// The screen's DC lent to a canvas that has none, given back on every path.
class TBorrowedDC {
public:
  // A canvas that already has a handle is left alone and FDC stays null, so the destructor does
  // nothing. ReInit can therefore borrow during a paint without disturbing the DC being painted
  // on.
  explicit TBorrowedDC(TCanvas* Canvas) : FCanvas(Canvas) {
    if (FCanvas->HandleAllocated()) return;
    FDC = ::GetDC(nullptr);
    FCanvas->SetHandle(FDC);
  }
  ~TBorrowedDC() {
    if (!FDC) return;
    // The canvas lets go of the DC before it is released, otherwise it would keep a handle that is
    // no longer valid.
    FCanvas->SetHandle(nullptr);
    ::ReleaseDC(nullptr, FDC);
  }
  TBorrowedDC(const TBorrowedDC&) = delete;
  TBorrowedDC& operator=(const TBorrowedDC&) = delete;

private:
  TCanvas* FCanvas;
  HDC FDC = nullptr;
};

// Sets a flag for the lifetime of the scope.
class TFlagScope {
public:
  // The old value is kept rather than assuming false, so the end of a nested scope does not clear
  // the flag of the outer one.
  explicit TFlagScope(bool& Flag) : FFlag(Flag), FOld(Flag) { FFlag = true; }
  ~TFlagScope() { FFlag = FOld; }
  TFlagScope(const TFlagScope&) = delete;
  TFlagScope& operator=(const TFlagScope&) = delete;

private:
  bool& FFlag;
  bool FOld;
};

// The canvas on a DC while it paints; let go and unlocked on every path.
class TCanvasOnDC {
public:
  TCanvasOnDC(TCanvas* Canvas, HDC DC) : FCanvas(Canvas) { FCanvas->SetHandle(DC); }
  // The handle goes back to null, not to an earlier one, so these scopes must not be nested on one
  // canvas.
  ~TCanvasOnDC() { FCanvas->SetHandle(nullptr); }
  TCanvasOnDC(const TCanvasOnDC&) = delete;
  TCanvasOnDC& operator=(const TCanvasOnDC&) = delete;

private:
  TCanvas* FCanvas;
};

// Holds the canvas lock for a scope. WMPaint creates it before any TCanvasOnDC, so the DC is
// detached while the lock is still held.
class TCanvasLock {
public:
  explicit TCanvasLock(TCanvas* Canvas) : FCanvas(Canvas) { FCanvas->Lock(); }
  ~TCanvasLock() { FCanvas->Unlock(); }
  TCanvasLock(const TCanvasLock&) = delete;
  TCanvasLock& operator=(const TCanvasLock&) = delete;

private:
  TCanvas* FCanvas;
};

// The off-screen buffer of one paint: a bitmap of the painted area only, in
// a memory DC whose origin is the area's corner.
class TPaintBuffer {
public:
  TPaintBuffer(HDC DC, const RECT& Area) : FArea(Area) {
    // The bitmap is made compatible with the target DC, not with the memory DC: a new memory DC
    // holds a monochrome bitmap, and the buffer would lose its colours.
    FBitmap = CreateCompatibleBitmap(DC, Area.right - Area.left, Area.bottom - Area.top);
    if (!FBitmap) return;
    FDC = CreateCompatibleDC(DC);
    if (!FDC) return;
    FOld = SelectObject(FDC, FBitmap);
    // Lets painting code go on using client coordinates. With an area from (40, 10) to (100, 30)
    // the bitmap is 60 by 20, and a point drawn at (45, 12) lands on its pixel (5, 2).
    SetWindowOrgEx(FDC, Area.left, Area.top, nullptr);
  }
  ~TPaintBuffer() {
    if (FDC) {
      // The bitmap must be out of the DC before it is deleted, as GDI does not delete one that is
      // still selected. A bitmap whose DC could not be created is freed as well.
      SelectObject(FDC, FOld);
      DeleteDC(FDC);
    }
    if (FBitmap) DeleteObject(FBitmap);
  }
  TPaintBuffer(const TPaintBuffer&) = delete;
  TPaintBuffer& operator=(const TPaintBuffer&) = delete;

  bool Valid() const { return FBitmap && FDC; }
  HDC DC() const { return FDC; }
  void CopyTo(HDC Target) const {
    // Source and target take the same coordinates because the memory DC's origin was moved to the
    // area's corner.
    BitBlt(Target, FArea.left, FArea.top, FArea.right - FArea.left, FArea.bottom - FArea.top, FDC, FArea.left,
           FArea.top, SRCCOPY);
  }

private:
  RECT FArea;
  HBITMAP FBitmap = nullptr;
  HDC FDC = nullptr;
  HGDIOBJ FOld = nullptr;
};

}  // namespace

// ---- Construction ------------------------------------------------------------------

TKxCustomLabel::TKxCustomLabel(TComponent* AOwner)
    : TKxLabelControl(AOwner), FCache(std::make_unique<TKxLabelLayoutCache>()) {
  for (auto S : {csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks, csReplicatable, csActionClient})
    FControlStyle.Include(S);
  SetParentFont(true);
  FLinks = new TLinkList();
  FColorEntries = new TObjectList(true);
  // The offsets are derived fields; every change of distance or angle has to come through here
  // again.
  UpdateShadowOffsets();
  FPreparedCaption = Caption();
  // Nothing is laid out during construction. The flag makes the first paint or measurement prepare
  // the caption.
  FNeedsReinit = true;
}

TKxCustomLabel::~TKxCustomLabel() {
  // Both pointers only refer to links owned by FLinks, so they are cleared before the list goes.
  FCurrentLink = nullptr;
  FClickedLink = nullptr;
  FLinks->Free();
  FColorEntries->Free();
}

// ---- Property setters --------------------------------------------------------------

void TKxCustomLabel::SetLinkColor(TColor Value) {
  if (FLinkColor == Value) return;
  FLinkColor = Value;
  Refresh();
}

void TKxCustomLabel::SetLinkSelectedColor(TColor Value) {
  if (FLinkSelectedColor == Value) return;
  FLinkSelectedColor = Value;
  // This colour shows only on a clicked link, so at design time it is stored without a repaint.
  if (!IsDesigning()) Refresh();
}

void TKxCustomLabel::SetStaticUnderline(bool Value) {
  if (FStaticUnderline == Value) return;
  FStaticUnderline = Value;
  Invalidate();
}

void TKxCustomLabel::SetLabelType(TKxLabelType Value) {
  if (FLabelType == Value) return;
  FLabelType = Value;
  // Setters that can change the text's size share this order: store the value, redo or postpone
  // the layout, then let AdjustBounds measure with the new value.
  TryToReinit();
  AdjustBounds();
}

void TKxCustomLabel::SetAllowLinkFormatting(bool Value) {
  if (FAllowLinkFormatting == Value) return;
  FAllowLinkFormatting = Value;
  // The markup of an ltLink label changes with it.
  TryToReinit();
  AdjustBounds();
}

void TKxCustomLabel::SetQuality(TKxSmoothingMode Value) {
  if (FQuality == Value) return;
  FQuality = Value;
  TryToReinit();
  AdjustBounds();
}

void TKxCustomLabel::SetDefault(bool Value) {
  if (FDefault == Value) return;
  // The broadcast must come before the assignment: it reaches this label too, and LMUnsetDefault
  // would clear a value that had already been set.
  if (Parent()) {
    TMessage Message{LM_UNSETDEFAULT, 0, 0, 0};
    Parent()->Broadcast(Message);
  }
  FDefault = Value;
  TryToReinit();
  AdjustBounds();
}

void TKxCustomLabel::SetWordWrap(bool Value) {
  if (WordWrap() == Value) return;
  TryToReinit();
  TKxLabelControl::SetWordWrap(Value);
}

void TKxCustomLabel::SetShowAccelChar(bool Value) {
  if (ShowAccelChar() == Value) return;
  TryToReinit();
  TKxLabelControl::SetShowAccelChar(Value);
}

void TKxCustomLabel::SetLayout(TTextLayout Value) {
  TKxLabelControl::SetLayout(Value);
  // LinkProbe and InvalidateLink both use FLayoutOffset, so it has to follow the new layout, or
  // links would be hit and repainted at the old height.
  RecalculateLayoutOffset();
}

void TKxCustomLabel::SetShadow(bool Value) {
  if (FShadow == Value) return;
  FShadow = Value;
  TryToReinit();
  AdjustBounds();
}

void TKxCustomLabel::SetShadowDistance(int Value) {
  if (FShadowDistance == Value) return;
  FShadowDistance = Value;
  UpdateShadowOffsets();
  TryToReinit();
  AdjustBounds();
}

void TKxCustomLabel::SetShadowAngle(TAngle Value) {
  if (FShadowAngle == Value) return;
  FShadowAngle = Value;
  UpdateShadowOffsets();
  TryToReinit();
  AdjustBounds();
}

void TKxCustomLabel::SetShadowColor(TColor Value) {
  if (FShadowColor == Value) return;
  FShadowColor = Value;
  Invalidate();
}

void TKxCustomLabel::SetDrawOffset(int Value) {
  if (FDrawOffset == Value) return;
  FDrawOffset = Value;
  TryToReinit();
  AdjustBounds();
}

void TKxCustomLabel::UpdateShadowOffsets() {
  // nearbyint rounds halves to even in the default rounding mode.
  const double Radians = FShadowAngle * 3.14159265358979323846 / 180.0;
  // Y grows downwards, so angles run clockwise and 90 points straight down. For distance 2 and
  // angle 135 both products are about 1.41 in size, giving X = -1 and Y = 1: a shadow one pixel
  // left and one down.
  FShadowOffsetX = static_cast<int>(std::nearbyint(std::cos(Radians) * FShadowDistance));
  FShadowOffsetY = static_cast<int>(std::nearbyint(std::sin(Radians) * FShadowDistance));
}

void TKxCustomLabel::ChangeCursor(TCursor C, bool Track) {
  // Setting the cursor sends CM_CURSORCHANGED, and CMCursorChanged must not remember a link's
  // cursor as the label's own. Tracking is switched on again afterwards whatever it was before.
  FTrackCursor = Track;
  SetCursor(C);
  FTrackCursor = true;
}

// ---- Re-initialisation --------------------------------------------------------------

void TKxCustomLabel::ReInit() {
  TRect R = ClientRect();
  // The caption is prepared first because the layout below works on the text made from it. R is a
  // local copy, so the layout pass cannot alter the control's own rectangle.
  PrepareCaption();
  TCanvas* C = Canvas();
  // Measuring text needs a DC. Outside a paint the canvas may have none, so the screen's serves
  // for this one pass.
  TBorrowedDC Screen(C);
  C->SetFont(Font());
  DoDrawHtmlText(C, GetHtmlText(), R, kLayoutCalculate);
}

void TKxCustomLabel::TryToReinit() {
  // With a DC at hand the layout is redone at once; otherwise it waits for the next paint or
  // measurement. The repaint is requested either way.
  if (Canvas()->HandleAllocated()) ReInit();
  else FNeedsReinit = true;
  Invalidate();
}

void TKxCustomLabel::ReDraw() {
  // While the flag is set, DoDrawText answers a size request from FTextRect instead of laying the
  // text out again, unless a new layout is due anyway.
  TFlagScope Redrawing(FRedrawing);
  // Asking for the handle makes the canvas create one, as this drawing happens outside WM_PAINT
  // and no DC was handed in.
  Canvas()->Handle();
  TKxLabelControl::Paint();
}

void TKxCustomLabel::Loaded() {
  TKxLabelControl::Loaded();
  // AdjustBounds returns early while the label is loading, so the layout is requested again once
  // all stored properties are in.
  TryToReinit();
}

void TKxCustomLabel::Resize() {
  TKxLabelControl::Resize();
  // The width decides where lines wrap. AdjustBounds is not called here, since its SetBounds could
  // lead straight back into Resize.
  TryToReinit();
}

// ---- Painting ---------------------------------------------------------------------------

void TKxCustomLabel::WMPaint(TWMPaint& Message) {
  const HDC DC = Message.DC();
  // The label draws only on the DC that comes with the message; without one there is nothing to
  // do.
  if (!DC) return;
  TCanvasLock Lock(Canvas());
  // A transparent label needs what is already on the DC beneath it, so it is never buffered, and a
  // double-buffered parent supplies a buffer of its own.
  const bool Buffered = !Transparent() && Parent() && !Parent()->DoubleBuffered() && !IsDesigning();
  if (Buffered) PaintBuffered(DC);
  else PaintOnDC(DC);
}

void TKxCustomLabel::PaintOnDC(HDC DC) {
  TCanvasOnDC OnDC(Canvas(), DC);
  Paint();
}

void TKxCustomLabel::PaintBuffered(HDC DC) {
  // Only the part being painted is buffered, so the buffer never outgrows
  // the window however long the caption.
  RECT Clip{}, Area{};
  GetClipBox(DC, &Clip);
  const RECT Client = ClientRect();
  // An empty intersection ends the paint before a buffer of no size is asked for. With a clip 50
  // wide over a label of 200 by 20, the buffer is at most 50 by 20.
  if (!::IntersectRect(&Area, &Clip, &Client)) return;
  TPaintBuffer Buffer(DC, Area);
  // If GDI could not supply the bitmap or the DC, the label is painted directly, which may flicker
  // but still shows the text.
  if (!Buffer.Valid()) return PaintOnDC(DC);
  // A new bitmap has no defined content, so the background is erased into the buffer before the
  // text is painted.
  Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(Buffer.DC()), reinterpret_cast<LPARAM>(Buffer.DC()));
  {
    // The inner scope takes the canvas off the memory DC before the copy, and before Buffer
    // deletes that DC.
    TCanvasOnDC OnBuffer(Canvas(), Buffer.DC());
    Paint();
  }
  Buffer.CopyTo(DC);
}

void TKxCustomLabel::Paint() {
  // The vertical placement below reads FTextRect, which must belong to the current text.
  if (FNeedsReinit) ReInit();
  TCanvas* C = Canvas();
  if (!Transparent()) {
    C->Brush()->SetColor(Color());
    C->Brush()->SetStyle(bsSolid);
    C->FillRect(ClientRect());
  }
  C->Brush()->SetStyle(bsClear);
  RECT R = ClientRect();
  // For a height of 40 and a text bottom of 16, centred text moves down by 12 and bottom text by
  // 24.
  if (FLayout == tlCenter) OffsetRect(&R, 0, (Height() - FTextRect.bottom) / 2);
  else if (FLayout == tlBottom) OffsetRect(&R, 0, Height() - FTextRect.bottom);
  // Indexed by TAlignment, whose order is left, right, centre; the entries must keep that order.
  static constexpr int Alignments[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
  DoDrawText(R, (WordWrap() ? DT_WORDBREAK : 0) | Alignments[FAlignment]);
}

void TKxCustomLabel::DoDrawText(RECT& R, int Flags) {
  if (Flags & DT_CALCRECT) {
    // The stored size is moved to R's corner, so a redraw costs no second layout.
    if (FRedrawing && !FNeedsReinit) {
      R = Rect(R.left, R.top, R.left + FTextRect.right - FTextRect.left, R.top + FTextRect.bottom - FTextRect.top);
      return;
    }
    // Only the caption is prepared here; a full ReInit would lay the text out once more than the
    // pass below already does.
    if (FNeedsReinit) PrepareCaption();
    Canvas()->SetFont(Font());
    DoDrawHtmlText(Canvas(), GetHtmlText(), R, kLayoutCalculate);
    return;
  }
  if (FNeedsReinit) ReInit();
  const std::string Text = GetHtmlText();
  TCanvas* C = Canvas();
  if (ShadowActive()) {
    // Only the positive part of the offset moves the shadow; the negative part moves the text the
    // other way further down. For an offset of (-1, 1) the shadow is drawn at (0, 1) and the text
    // at (1, 0), so they still lie (-1, 1) apart.
    const int DX = std::max(0, FShadowOffsetX), DY = std::max(0, FShadowOffsetY);
    OffsetRect(&R, DX, DY);
    C->Font()->SetColor(FShadowColor);
    RenderText(Text, R, kLayoutShadow);
    C->Font()->SetColor(Font()->Color());
    OffsetRect(&R, -DX, -DY);
  }
  // Neither the shadow nor the text leaves the rectangle on the top or left.
  const int SX = FShadow ? std::max(0, -FShadowOffsetX) : 0;
  const int SY = FShadow ? std::max(0, -FShadowOffsetY) : 0;
  OffsetRect(&R, SX, SY);
  if (!Enabled()) {
    // The disabled look takes two passes: a highlight one pixel right and down, then the text in
    // the shadow colour at its proper place over it.
    OffsetRect(&R, 1, 1);
    C->Font()->SetColor(clBtnHighlight);
    RenderText(Text, R, 0);
    OffsetRect(&R, -1, -1);
    C->Font()->SetColor(clBtnShadow);
  }
  RenderText(Text, R, 0);
  // R is the caller's rectangle, so each shift is undone before returning.
  OffsetRect(&R, -SX, -SY);
}

void TKxCustomLabel::AdjustBounds() {
  if (IsReading() || IsLoading() || !AutoSize()) return;
  RECT R = ClientRect();
  {
    // The borrowed DC is given back before SetBounds. If it were still attached, a Resize caused
    // by the new bounds would find a handle and lay out on the spot.
    TBorrowedDC Screen(Canvas());
    DoDrawText(R, DT_CALCRECT | DT_EXPANDTABS | (WordWrap() ? DT_WORDBREAK : 0));
  }
  int X = Left();
  TAlignment Align = FAlignment;
  if (UseRightToLeftAlignment()) Align = ChangeBiDiModeAlignment(Align);
  // Keeps the right edge in place. With Left 100, Width 80 and a text width of 50, X becomes 130
  // and the edge stays at 180. Other alignments keep the left edge.
  if (Align == taRightJustify) X += Width() - R.right;
  SetBounds(X, Top(), R.right, R.bottom);
}

// ---- Style and colour of a piece ---------------------------------------------------------

UINT TKxCustomLabel::PrefixFlag() const { return ShowAccelChar() ? 0 : DT_NOPREFIX; }

bool TKxCustomLabel::InClickedLink(int Pos) const {
  // Pos counts from zero, while StartPos and EndPos count from one and are both inclusive. A link
  // from 5 to 8 covers Pos 4 to 7.
  return FClickedLink && FClickedLink->StartPos <= Pos + 1 && Pos + 1 <= FClickedLink->EndPos;
}

TFontStyles TKxCustomLabel::PieceStyle(TKxHtmlTagSet TagSet, bool WithUnderline, int Pos) const {
  // The set starts empty, so styles of the label's own font are not carried over here. A default
  // label is bold throughout, whatever its tags.
  TFontStyles Style;
  if (TagSet.Contains(tagB) || FDefault) Style.Include(fsBold);
  if (TagSet.Contains(tagI)) Style.Include(fsItalic);
  if (WithUnderline && TagSet.Contains(tagA) && (FStaticUnderline || InClickedLink(Pos))) Style.Include(fsUnderline);
  return Style;
}

TColor TKxCustomLabel::PieceColor(TKxHtmlTagSet TagSet, int Pos, unsigned Flags) {
  // Tested first, so coloured text and links still cast a shadow of one colour. Among links, the
  // clicked colour comes before a font tag, and the tag counts only with AllowLinkFormatting.
  if (Flags & kLayoutShadow) return FShadowColor;
  if (TagSet.Contains(tagA)) {
    if (InClickedLink(Pos)) return FLinkSelectedColor;
    if (FAllowLinkFormatting && TagSet.Contains(tagFont)) return ColorAt(Pos);
    return FLinkColor;
  }
  return TagSet.Contains(tagFont) ? ColorAt(Pos) : Font()->Color();
}

// ---- Link tracking ------------------------------------------------------------------------

TRect TKxCustomLabel::LinkProbe(int X, int Y) const {
  // Link boxes are stored without the vertical layout offset, so it is taken off the mouse
  // position. With an offset of 12, a mouse at Y = 30 probes the single pixel at 18.
  TRect Probe = Rect(X, Y - FLayoutOffset, X + 1, Y - FLayoutOffset + 1);
  if (ShadowActive()) {
    // The text is drawn moved away from a shadow that points up or left.
    if (FShadowOffsetX < 0) OffsetRect(&Probe, FShadowOffsetX, 0);
    // Adding the negative offset reverses the shift DoDrawText gives the text: text drawn one
    // pixel lower is probed one pixel higher.
    if (FShadowOffsetY < 0) OffsetRect(&Probe, 0, FShadowOffsetY);
  }
  return Probe;
}

TLink* TKxCustomLabel::LinkAt(int X, int Y) const {
  TRect Probe = LinkProbe(X, Y);
  TLink* Found = FLinks->FindLink(Probe);
  if (!Found && FLabelType == ltLink) {
    // The indent left of the text belongs to the one link too.
    OffsetRect(&Probe, FDrawOffset, 0);
    // The probe is moved right by the indent. With a DrawOffset of 10, a mouse at X = 4 is tested
    // at 14.
    Found = FLinks->FindLink(Probe);
  }
  return Found;
}

void TKxCustomLabel::WMMouseMove(TWMMouse& Message) {
  if (FLinks->Count() == 0) {
    SetCurrentLink(nullptr);
  } else if (TLink* Link = LinkAt(Message.XPos(), Message.YPos())) {
    ChangeCursor(FLinkCursor, false);
    // The enter event may run code that lays the text out again and frees Link. An unchanged
    // generation shows that the pointer may still be used.
    const unsigned Generation = FLayoutGeneration;
    SetCurrentLink(Link);
    if (!FStaticUnderline && Generation == FLayoutGeneration) DrawClickedLink(Link);
  } else {
    ChangeCursor(FSavedCursor, false);
    SetCurrentLink(nullptr);
    // With StaticUnderline, hovering does not mark links, so a link marked by a press keeps its
    // look until the button is released or the mouse leaves the label.
    if (!FStaticUnderline) FlushClickedLink();
  }
  TKxLabelControl::Dispatch(Message);
}

void TKxCustomLabel::WMLButtonDown(TWMMouse& Message) {
  // Under StaticUnderline this is where a link takes its clicked look. Otherwise hovering has
  // usually marked it already, and the call returns at once.
  if (FCurrentLink) DrawClickedLink(FCurrentLink);
  TKxLabelControl::Dispatch(Message);
}

void TKxCustomLabel::WMLButtonUp(TWMMouse& Message) {
  // The link's values are taken before anything can lay the text out again
  // and free it.
  const bool HadLink = FCurrentLink != nullptr;
  const int Index = HadLink ? FCurrentLink->Index : -1;
  const std::string Text = HadLink ? FCurrentLink->GetText() : std::string();
  const std::string Href = HadLink ? FCurrentLink->Href : std::string();
  // The clicked look is removed before the event, while the link still exists. The handler then
  // gets copies and is free to change the caption.
  FlushClickedLink();
  if (HadLink && OnLinkClick) OnLinkClick(Index, Text, Href);
  TKxLabelControl::Dispatch(Message);
}

void TKxCustomLabel::CMMouseLeave(TMessage& Message) {
  ChangeCursor(FSavedCursor, false);
  SetCurrentLink(nullptr);
  FlushClickedLink();
  TKxLabelControl::Dispatch(Message);
}

void TKxCustomLabel::CMCursorChanged(TMessage& Message) {
  TKxLabelControl::Dispatch(Message);
  // Remembers a cursor set from outside as the one to return to when the mouse leaves a link.
  if (FTrackCursor) FSavedCursor = Cursor();
}

void TKxCustomLabel::SetCurrentLink(TLink* Link) {
  if (Link == FCurrentLink) return;
  TLink* Old = FCurrentLink;
  const unsigned Generation = FLayoutGeneration;
  if (Link) {
    // Going straight from one link to another fires only the enter event; the leave event needs a
    // move to no link at all. FCurrentLink still holds the old link while either handler runs.
    if (OnLinkMouseEnter) OnLinkMouseEnter(Link->Index, Link->GetText(), Link->Href);
  } else if (Old && OnLinkMouseLeave) {
    OnLinkMouseLeave(Old->Index, Old->GetText(), Old->Href);
  }
  // A handler that laid the text out again has freed Link.
  FCurrentLink = Generation == FLayoutGeneration ? Link : nullptr;
}

void TKxCustomLabel::DrawClickedLink(TLink* Link) {
  if (Link == FClickedLink) return;
  // Set before the repaint, since PieceStyle and PieceColor use it to pick the clicked look.
  FClickedLink = Link;
  TLink* Saved = FCurrentLink;
  const unsigned Generation = FLayoutGeneration;
  FCurrentLink = Link;
  InvalidateLink(Link);
  // Saved is put back only if no new layout took place meanwhile, as that would have freed the
  // link it points to.
  if (Generation == FLayoutGeneration) FCurrentLink = Saved;
}

void TKxCustomLabel::FlushClickedLink() {
  if (!FClickedLink) return;
  TLink* Saved = FCurrentLink;
  const unsigned Generation = FLayoutGeneration;
  FCurrentLink = nullptr;
  // The link's boxes are needed here, so FClickedLink is cleared only afterwards. InvalidateRgn
  // merely queues the repaint, which then finds no clicked link and draws the normal look.
  InvalidateLink(FClickedLink);
  if (Generation == FLayoutGeneration) FCurrentLink = Saved;
  FClickedLink = nullptr;
}

void TKxCustomLabel::InvalidateLink(TLink* Link) {
  if (!Link) return;
  if (!Parent() || !Parent()->HandleAllocated()) {
    if (Transparent()) ReDraw();
    else Invalidate();
    return;
  }
  // Only the link's boxes (and their shadows) are repainted, in the
  // parent's coordinates, where the text is really drawn.
  int DX = Left(), DY = Top() + FLayoutOffset;
  if (FShadow) {
    // The same shift DoDrawText gives the text; a shadow offset of -1 moves the boxes one pixel
    // right.
    DX += std::max(0, -FShadowOffsetX);
    DY += std::max(0, -FShadowOffsetY);
  }
  const HRGN Region = CreateRectRgn(0, 0, 0, 0);
  if (!Region) return Invalidate();
  for (int I = 0; I < Link->ItemCount(); ++I) {
    // A link can have several boxes, so each is added to one region. Box is a copy, and the stored
    // rectangle stays as laid out.
    RECT Box = Link->Item(I)->Rect;
    OffsetRect(&Box, DX, DY);
    InflateRect(&Box, 3, 1);  // italic overhang and rounding of supersampled boxes
    const RECT Shadowed = [&] {
      RECT S = Box;
      OffsetRect(&S, FShadowOffsetX, FShadowOffsetY);
      return S;
    }();
    const RECT* Parts[] = {&Box, &Shadowed};
    for (const RECT* Part : Parts) {
      if (Part == &Shadowed && !ShadowActive()) continue;
      const HRGN Piece = CreateRectRgnIndirect(Part);
      if (!Piece) continue;
      CombineRgn(Region, Region, Piece, RGN_OR);
      // CombineRgn copies the piece's area into Region, so the piece can go at once.
      DeleteObject(Piece);
    }
  }
  // The parent's background is erased only for a transparent label; an opaque one fills its own in
  // Paint. Windows does not take over the region, so it is deleted here afterwards.
  InvalidateRgn(Parent()->Handle(), Region, Transparent());
  DeleteObject(Region);
}

// ---- Messages ----------------------------------------------------------------------------

void TKxCustomLabel::CMFontChanged(TMessage& Message) {
  Canvas()->SetFont(Font());
  // The layout is renewed, or marked as due, before the base class reacts to the change, so
  // anything it measures does not rest on the old text layout.
  TryToReinit();
  TKxLabelControl::Dispatch(Message);
}

void TKxCustomLabel::CMTextChanged(TMessage& Message) {
  TryToReinit();
  TKxLabelControl::Dispatch(Message);
}

void TKxCustomLabel::LMUnsetDefault(TMessage& Message) {
  FDefault = false;
  TryToReinit();
  // Broadcast stops at the first control that returns a nonzero result, so zero lets the message
  // reach the remaining labels.
  Message.Result = 0;
}

void TKxCustomLabel::Dispatch(TMessage& Message) {
  // The handlers pass the message on to the base class themselves, except those for WM_PAINT and
  // LM_UNSETDEFAULT, which deal with it completely.
  switch (Message.Msg) {
    case WM_PAINT: return WMPaint(Message.As<TWMPaint>());
    case WM_MOUSEMOVE: return WMMouseMove(Message.As<TWMMouse>());
    case WM_LBUTTONDOWN: return WMLButtonDown(Message.As<TWMMouse>());
    case WM_LBUTTONUP: return WMLButtonUp(Message.As<TWMMouse>());
    case CM_MOUSELEAVE: return CMMouseLeave(Message);
    case CM_CURSORCHANGED: return CMCursorChanged(Message);
    case CM_FONTCHANGED: return CMFontChanged(Message);
    case CM_TEXTCHANGED: return CMTextChanged(Message);
    case LM_UNSETDEFAULT: return LMUnsetDefault(Message);
    default: return TKxLabelControl::Dispatch(Message);
  }
}

// ---- Published properties --------------------------------------------------------------

void TKxCustomLabel::DeclareProperties(TPropertyList& p) {
  // The framework's label properties that no formatted label shows.
  for (const char* Name : {"Alignment", "FocusControl", "BiDiMode", "ParentBiDiMode", "Constraints", "DragCursor",
                           "DragKind", "DragMode", "OnCanResize", "OnConstrainedResize", "OnResize"})
    p.Hide(Name);
  p.Boolean("StaticUnderline", &TKxCustomLabel::StaticUnderline, &TKxCustomLabel::SetStaticUnderline, true);
  p.Event("OnLinkClick", &TKxCustomLabel::OnLinkClick);
  // Goes through this class's setter rather than the base one, so a change made by property name
  // also asks for a new layout.
  p.Boolean("WordWrap", [](TKxCustomLabel* Self) { return Self->WordWrap(); },
            [](TKxCustomLabel* Self, bool Value) { Self->SetWordWrap(Value); });
  p.Boolean("Shadow", &TKxCustomLabel::Shadow, &TKxCustomLabel::SetShadow, false);
  p.Integer("ShadowDistance", &TKxCustomLabel::ShadowDistance, &TKxCustomLabel::SetShadowDistance, 2);
  p.Integer("ShadowAngle", &TKxCustomLabel::ShadowAngle, &TKxCustomLabel::SetShadowAngle, 135);
  p.Color("ShadowColor", &TKxCustomLabel::ShadowColor, &TKxCustomLabel::SetShadowColor, clSilver);
  p.Enumeration("Quality", &TKxCustomLabel::Quality, &TKxCustomLabel::SetQuality, smNoSmoothing);
  p.Boolean("Default", &TKxCustomLabel::Default, &TKxCustomLabel::SetDefault, false);
  p.Boolean("AllowLinkFormatting", &TKxCustomLabel::AllowLinkFormatting, &TKxCustomLabel::SetAllowLinkFormatting,
            false);
  p.Enumeration("Layout", [](TKxCustomLabel* Self) { return Self->Layout(); },
                [](TKxCustomLabel* Self, TTextLayout Value) { Self->SetLayout(Value); }, tlTop);
  p.Boolean("ShowAccelChar", [](TKxCustomLabel* Self) { return Self->ShowAccelChar(); },
            [](TKxCustomLabel* Self, bool Value) { Self->SetShowAccelChar(Value); });
  p.Component("Action", &TControl::Action, &TControl::SetAction);
}

void TKxLabel::DeclareProperties(TPropertyList& p) {
  p.Color("LinkColor", &TKxLabel::LinkColor, &TKxLabel::SetLinkColor, clNavy);
  p.Color("LinkSelectedColor", &TKxLabel::LinkSelectedColor, &TKxLabel::SetLinkSelectedColor, clPurple);
  // Read-only, as it has no setter, and never stored because it is computed from the caption.
  p.String("InnerText", [](TKxLabel* Self) { return Self->GetInnerText(); }, nullptr).Stored(false);
  p.Enumeration("LabelType", &TKxLabel::LabelType, &TKxLabel::SetLabelType, ltFormated);
  p.Integer("LinkCursor", &TKxLabel::LinkCursor, &TKxLabel::SetLinkCursor, crHandPoint);
  p.Event("OnLinkMouseEnter", &TKxLabel::OnLinkMouseEnter);
  p.Event("OnLinkMouseLeave", &TKxLabel::OnLinkMouseLeave);
}

// ---- Unit ---------------------------------------------------------------------------------

namespace {
// Registration lets form streaming create the labels from their class names.
void RegisterLabelClasses() { RegisterClasses({TKxCustomLabel::StaticClass(), TKxLabel::StaticClass()}); }
void UnregisterLabelClasses() {
  UnRegisterClass(TKxLabel::StaticClass());
  UnRegisterClass(TKxCustomLabel::StaticClass());
}
}  // namespace

KX_UNIT(KxLabel, RegisterLabelClasses, UnregisterLabelClasses, "KxCommon", "KxUtils");
