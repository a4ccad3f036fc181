/*
 * Draws a row of column headers and lets the mouse resize, click and reorder them. A change to a
 * section goes through Changed to THeaderSections::Update and SectionsChanged, which shares out
 * the auto-sized widths and repaints. DefaultHandler feeds the mouse messages to MouseDownAt,
 * MouseMoveAt and MouseUpAt, which share one gesture state: FTrackIndex is 0 or more while an edge
 * is pulled, FPressedIndex while a section is held, and -1 means idle. Positions are added up from
 * the widths on demand. CancelMouseAction returns the state to idle when the capture or a section
 * is lost.
 */
#include "vcl/controls/HeaderControl.h"

#include <algorithm>
#include <cstdlib>

#include "vcl/kernel/Screen.h"
#include "vcl/controls/ThemeServices.h"
#include "winapi/CommCtrlMessages.h"
#include "vcl/classes/ClassRegistry.h"
#include "winapi/Windows.h"

namespace {

constexpr int kDividerReach = 4;  // the edge can be grabbed this far to each side
constexpr int kPadding = 6;       // caption padding at each end of a section
constexpr int kImageGap = 4;      // between a section's image and its caption
constexpr int kDragThreshold = 5; // a pressed section starts moving after this
constexpr int kMinimumHeight = 17;

bool IsEmpty(const RECT& R) { return R.right <= R.left || R.bottom <= R.top; }

void FillColor(HDC DC, const RECT& R, TColor Color) { FillSolidRect(DC, R, ColorToRGB(Color)); }

// The section at Index, or nullptr while it is still being made: the
// collection reports a new item from the item's base constructor.
THeaderSection* BuiltSection(TCollection* Sections, int Index) {
  return dynamic_cast<THeaderSection*>(Sections->Items(Index));
}

}  // namespace

// --- THeaderSection ----------------------------------------------------------------

THeaderSection::THeaderSection(TCollection* Collection) : TCollectionItem(Collection) {}

TCustomHeaderControl* THeaderSection::HeaderControl() const {
  // Gives null for a section outside a THeaderSections, so callers have to test the result.
  auto* Sections = dynamic_cast<THeaderSections*>(Collection());
  return Sections ? Sections->HeaderControl() : nullptr;
}

void THeaderSection::SetText(const std::string& Value) {
  if (FText == Value) return;
  FText = Value;
  Changed(false);
}

void THeaderSection::SetWidthInternal(int Value) {
  // The bounds are built so that the upper one is not below the lower, as std::clamp requires.
  // With limits 20 and 80, a request for 5 gives 20 and one for 200 gives 80.
  Value = std::clamp(Value, std::max(0, FMinWidth), std::max(FMinWidth, FMaxWidth));
  if (FWidth == Value) return;
  FWidth = Value;
  // The sections after this one move: all of them need repainting.
  Changed(true);
  // Leads to OnSectionResize, except while the control is loading or being destroyed. A width that
  // did not change has already returned above, so it raises no event.
  if (TCustomHeaderControl* Header = HeaderControl()) Header->SectionWidthChanged(this);
}

void THeaderSection::SetWidth(int Value) { SetWidthInternal(Value); }

void THeaderSection::SetMinWidth(int Value) {
  Value = std::max(0, Value);
  if (FMinWidth == Value) return;
  FMinWidth = Value;
  // The other limit gives way before the width is fitted, so the range is in order when
  // SetWidthInternal clamps. Limits 0 and 40 with width 30, then SetMinWidth(60), give limits 60
  // and 60 and width 60.
  if (FMaxWidth < Value) FMaxWidth = Value;
  if (FWidth < Value) SetWidthInternal(Value);
}

void THeaderSection::SetMaxWidth(int Value) {
  Value = std::max(0, Value);
  if (FMaxWidth == Value) return;
  FMaxWidth = Value;
  // The mirror case: limits 50 and 100 with width 70 and a new maximum of 40 give minimum 40 and
  // width 40.
  if (FMinWidth > Value) FMinWidth = Value;
  if (FWidth > Value) SetWidthInternal(Value);
}

void THeaderSection::SetAlignment(TAlignment Value) {
  if (FAlignment == Value) return;
  FAlignment = Value;
  Changed(false);
}

void THeaderSection::SetStyle(THeaderSectionStyle Value) {
  if (FStyle == Value) return;
  FStyle = Value;
  Changed(false);
}

void THeaderSection::SetImageIndex(TImageIndex Value) {
  if (FImageIndex == Value) return;
  FImageIndex = Value;
  Changed(false);
}

void THeaderSection::SetAutoSize(bool Value) {
  if (FAutoSize == Value) return;
  FAutoSize = Value;
  Changed(true);
}

int THeaderSection::Left() const {
  int X = 0;
  if (TCollection* Owner = Collection()) {
    for (int I = 0; I < Owner->Count(); ++I) {
      // A section still under construction is null here and adds no width. Widths 50, 30 and 40
      // put the third section at 80; a section without a collection is at 0.
      THeaderSection* Section = BuiltSection(Owner, I);
      if (Section == this) break;
      if (Section) X += Section->FWidth;
    }
  }
  return X;
}

void THeaderSection::Assign(TPersistent* Source) {
  auto* Other = dynamic_cast<THeaderSection*>(Source);
  if (!Other) return TCollectionItem::Assign(Source);
  // The fields are copied directly so that the setters do not notify one by one. The limits go in
  // before the width, because SetWidthInternal at the end clamps to them and reports the change to
  // the control.
  FText = Other->FText;
  FMinWidth = Other->FMinWidth;
  FMaxWidth = Other->FMaxWidth;
  FAlignment = Other->FAlignment;
  FStyle = Other->FStyle;
  FImageIndex = Other->FImageIndex;
  FAllowClick = Other->FAllowClick;
  FAutoSize = Other->FAutoSize;
  Changed(true);
  SetWidthInternal(Other->FWidth);
}

std::string THeaderSection::GetDisplayName() { return FText.empty() ? TCollectionItem::GetDisplayName() : FText; }

void THeaderSection::DeclareProperties(TPropertyList& p) {
  p.Enumeration("Alignment", &THeaderSection::Alignment, &THeaderSection::SetAlignment, taLeftJustify);
  p.Boolean("AllowClick", &THeaderSection::AllowClick, &THeaderSection::SetAllowClick, true);
  p.Boolean("AutoSize", &THeaderSection::AutoSize, &THeaderSection::SetAutoSize, false);
  p.Integer("ImageIndex", &THeaderSection::ImageIndex, &THeaderSection::SetImageIndex, -1);
  p.Integer("MaxWidth", &THeaderSection::MaxWidth, &THeaderSection::SetMaxWidth, 10000);
  p.Integer("MinWidth", &THeaderSection::MinWidth, &THeaderSection::SetMinWidth, 0);
  p.Enumeration("Style", &THeaderSection::Style, &THeaderSection::SetStyle, hsText);
  p.String("Text", &THeaderSection::Text, &THeaderSection::SetText);
  p.Integer("Width", &THeaderSection::Width, &THeaderSection::SetWidth, 50);
}

// --- THeaderSections ----------------------------------------------------------------

THeaderSections::THeaderSections(TCustomHeaderControl* HeaderControl)
    : TCollection(THeaderSection::StaticClass()), FHeaderControl(HeaderControl) {}

THeaderSection* THeaderSections::AddItem(THeaderSection* Item, int Index) {
  // Null makes a new section, while an existing one is moved into this collection. An index out of
  // range, such as -1, leaves the section where the collection put it.
  if (!Item) Item = Add();
  else Item->SetCollection(this);
  if (Index >= 0 && Index < Count()) Item->SetIndex(Index);
  return Item;
}

TPersistent* THeaderSections::GetOwner() { return FHeaderControl; }

// The item is ignored: a change to one section can move or resize others, so the control treats
// the whole row as changed.
void THeaderSections::Update(TCollectionItem*) {
  if (FHeaderControl) FHeaderControl->SectionsChanged();
}

// --- TCustomHeaderControl -------------------------------------------------------------

TCustomHeaderControl::TCustomHeaderControl(TComponent* AOwner) : TWinControl(AOwner) {
  FControlStyle = TControlStyle{};
  FCanvas.Reset(new TControlCanvas());
  FCanvas->SetControl(this);
  FSections.Reset(CreateSections());
  FImageChangeLink.Reset(new TChangeLink());
  FImageChangeLink->OnChange = [this](TObject* Sender) { ImageListChange(Sender); };
  FDoubleBuffered = true;
  // Recorded now so that AdjustHeightToFont can later tell a font of another height from the same
  // one. A text height of 16 gives a control height of 20, and one of 12 gives the minimum of 17.
  FTextHeight = FontTextHeight();
  SetBounds(FLeft, FTop, 250, std::max(kMinimumHeight, FTextHeight + 4));
  SetAlign(alTop);
}

TCustomHeaderControl::~TCustomHeaderControl() {
  // The image list has to drop the link before the link is freed, or it would be left holding a
  // dead pointer.
  if (FImages) FImages->UnRegisterChanges(FImageChangeLink);
  FImageChangeLink.Reset();
  FSections.Reset();
  FCanvas.Reset();
}

THeaderSections* TCustomHeaderControl::CreateSections() { return new THeaderSections(this); }

void TCustomHeaderControl::Loaded() {
  TWinControl::Loaded();
  // Distribution returns at once during loading, so it is made up for here, after the inherited
  // call has ended the loading state.
  DistributeAutoSizeWidth();
}

void TCustomHeaderControl::Notification(TComponent* AComponent, TOperation Operation) {
  TWinControl::Notification(AComponent, Operation);
  // The list may be past its own destructor by now: let it go without
  // calling it (it has already dropped its change links).
  if (Operation == opRemove && AComponent == FImages) {
    FImages = nullptr;
    Invalidate();
  }
}

void TCustomHeaderControl::SetImages(TCustomImageList* Value) {
  if (SetImageListReference(this, FImages, Value, FImageChangeLink)) Invalidate();
}

void TCustomHeaderControl::ImageListChange(TObject*) { Invalidate(); }

void TCustomHeaderControl::SetStyle(THeaderStyle Value) {
  if (FStyle == Value) return;
  FStyle = Value;
  Invalidate();
}

void TCustomHeaderControl::SetHotTrack(bool Value) {
  if (FHotTrack == Value) return;
  FHotTrack = Value;
  // The lit section must be cleared here, since mouse moves stop updating it once hot tracking is
  // off.
  if (!Value) SetHotIndex(-1);
}

void TCustomHeaderControl::SectionsChanged() {
  // Removing sections can leave stored indexes past the end. They are reset before the new layout
  // and the repaint, which would otherwise look up sections that are gone.
  if (FHotIndex >= FSections->Count()) FHotIndex = -1;
  if (FPressedIndex >= FSections->Count() || FTrackIndex >= FSections->Count()) CancelMouseAction();
  DistributeAutoSizeWidth();
  Invalidate();
}

void TCustomHeaderControl::SectionWidthChanged(THeaderSection* Section) {
  if (IsLoading() || IsDestroying()) return;
  SectionResize(Section);
}

// Auto-sized sections share what the fixed ones leave of the client width.
void TCustomHeaderControl::DistributeAutoSizeWidth() {
  // SetWidthInternal below comes back here through SectionsChanged; FDistributing stops that inner
  // call.
  if (FDistributing || IsLoading() || !FSections) return;
  std::vector<THeaderSection*> Auto;
  int Fixed = 0;
  for (int I = 0; I < FSections->Count(); ++I) {
    THeaderSection* Section = BuiltSection(FSections, I);
    if (!Section) continue;
    if (Section->AutoSize()) Auto.push_back(Section);
    else Fixed += Section->Width();
  }
  if (Auto.empty()) return;
  FDistributing = true;
  try {
    // Fixed sections wider than the client leave 0 to share, and the auto-sized ones then shrink
    // to their minimum widths.
    int Left = std::max(0, ClientWidth() - Fixed);
    for (std::size_t K = 0; K < Auto.size(); ++K) {
      // Dividing what is left by the number of sections still to come uses up the rounding: 200
      // for three sections gives 66, 67 and 67.
      const int Share = Left / static_cast<int>(Auto.size() - K);
      Auto[K]->SetWidthInternal(Share);
      // Takes off the width after clamping, so later sections make up for a limit. If the first of
      // three has a minimum of 100, the other two get 50 each out of 200.
      Left -= Auto[K]->Width();
    }
  } catch (...) {
    FDistributing = false;
    throw;
  }
  FDistributing = false;
}

void TCustomHeaderControl::Resize() {
  // The widths are shared out before the inherited call, so code that runs from it sees the new
  // layout.
  DistributeAutoSizeWidth();
  TWinControl::Resize();
}

int TCustomHeaderControl::FontTextHeight() const {
  // A memory DC lets the font be measured before the window exists. The old font is selected back
  // before the DC is deleted, so the control's font is not left in use.
  HDC DC = CreateCompatibleDC(nullptr);
  HGDIOBJ Old = SelectObject(DC, FFont->Handle());
  TEXTMETRIC Metrics{};
  GetTextMetrics(DC, &Metrics);
  SelectObject(DC, Old);
  DeleteDC(DC);
  return Metrics.tmHeight;
}

// Only a font of another size moves the height: the same font again (as a
// parent's font is handed down) keeps a height that was set explicitly.
void TCustomHeaderControl::AdjustHeightToFont() {
  const int TextHeight = FontTextHeight();
  if (TextHeight == FTextHeight) return;
  FTextHeight = TextHeight;
  SetHeight(std::max(kMinimumHeight, TextHeight + 4));
}

void TCustomHeaderControl::CMFontChanged(TMessage& Message) {
  TWinControl::Dispatch(Message);
  // During loading the height stays as it is, so a height read from the form is not replaced by
  // one worked out from the font.
  if (!IsLoading()) AdjustHeightToFont();
}

// --- Geometry --------------------------------------------------------------------------

TRect TCustomHeaderControl::SectionRect(int Index) const {
  // A bad index gives an empty rectangle, which InvalidateSection skips. This lets SetHotIndex
  // pass -1 for no section.
  if (Index < 0 || Index >= FSections->Count()) return RECT{};
  THeaderSection* Section = FSections->Items(Index);
  const int Left = Section->Left();
  return RECT{Left, 0, Left + Section->Width(), ClientHeight()};
}

int TCustomHeaderControl::SectionAt(int X, int Y, bool* OnDivider) const {
  if (OnDivider) *OnDivider = false;
  if (Y < 0 || Y >= ClientHeight()) return -1;
  int Right = 0;
  for (int I = 0; I < FSections->Count(); ++I) {
    Right += FSections->Items(I)->Width();
    // Edges are tested before the bodies, so they can be grabbed from both sides. With widths 50
    // and 50, X from 46 to 53 is the edge of section 0, and 54 is inside section 1. Where two
    // edges overlap, the lower index wins.
    if (X >= Right - kDividerReach && X < Right + kDividerReach) {
      if (OnDivider) *OnDivider = true;
      return I;
    }
  }
  for (int I = 0; I < FSections->Count(); ++I) {
    const RECT R = SectionRect(I);
    if (X >= R.left && X < R.right) return I;
  }
  return -1;
}

int TCustomHeaderControl::TrackWidthAt(int X) const {
  THeaderSection* Section = FSections->Items(FTrackIndex);
  // The grab offset keeps the edge at the same distance from the cursor. For a section at 100 with
  // width 50, grabbed at 152, the offset is 2, so moving to 172 asks for 172 - 2 - 100 = 70.
  const int Wanted = X - FTrackGrabOffset - Section->Left();
  return std::clamp(Wanted, std::max(0, Section->MinWidth()), std::max(Section->MinWidth(), Section->MaxWidth()));
}

void TCustomHeaderControl::InvalidateSection(int Index) {
  if (!HandleAllocated()) return;
  const RECT R = SectionRect(Index);
  if (!IsEmpty(R)) InvalidateRect(FHandle, &R, FALSE);
}

void TCustomHeaderControl::SetHotIndex(int Index) {
  if (FHotIndex == Index) return;
  const int Old = FHotIndex;
  FHotIndex = Index;
  InvalidateSection(Old);
  InvalidateSection(Index);
}

// --- Virtual hooks ------------------------------------------------------------------------

void TCustomHeaderControl::DrawSection(THeaderSection* Section, const TRect& Rect, bool Pressed) {
  // Without a handler the area is filled with the canvas brush, which PaintSection has set to the
  // control's colour.
  if (OnDrawSection) OnDrawSection(this, Section, Rect, Pressed);
  else FCanvas->FillRect(Rect);
}

void TCustomHeaderControl::SectionClick(THeaderSection* Section) {
  if (OnSectionClick) OnSectionClick(this, Section);
}

void TCustomHeaderControl::SectionResize(THeaderSection* Section) {
  if (OnSectionResize) OnSectionResize(this, Section);
}

void TCustomHeaderControl::SectionTrack(THeaderSection* Section, int Width, TSectionTrackState State) {
  if (OnSectionTrack) OnSectionTrack(this, Section, Width, State);
}

bool TCustomHeaderControl::SectionDrag(THeaderSection* FromSection, THeaderSection* ToSection) {
  bool AllowDrag = true;
  // A handler refuses the move by clearing AllowDrag; with no handler the move is allowed.
  if (OnSectionDrag) OnSectionDrag(this, FromSection, ToSection, AllowDrag);
  return AllowDrag;
}

void TCustomHeaderControl::SectionEndDrag() {
  if (OnSectionEndDrag) OnSectionEndDrag(this);
}

// --- Mouse ------------------------------------------------------------------------------------

void TCustomHeaderControl::MouseLeave() {
  TWinControl::MouseLeave();
  SetHotIndex(-1);
}

void TCustomHeaderControl::MouseDownAt(const TWMMouse& Mouse) {
  if (!Enabled()) return;
  bool OnDivider = false;
  const int Index = SectionAt(Mouse.XPos(), Mouse.YPos(), &OnDivider);
  if (Index < 0) return;
  THeaderSection* Section = FSections->Items(Index);
  // The capture brings the moves and the release here even when the cursor has left the window.
  if (FHandle) ::SetCapture(FHandle);
  if (OnDivider) {
    FTrackIndex = Index;
    FTrackGrabOffset = Mouse.XPos() - Section->Right();
    FTrackWidth = Section->Width();
    SectionTrack(Section, FTrackWidth, tsTrackBegin);
    return;
  }
  FPressedIndex = Index;
  FPressedInside = true;
  // Decided at the press and kept until the release. A section that cannot be clicked still
  // becomes the pressed one, because it may be dragged to another place.
  FPressedClickable = FStyle == hsButtons && Section->AllowClick();
  FDragStartX = Mouse.XPos();
  FDragging = false;
  InvalidateSection(Index);
}

void TCustomHeaderControl::MouseMoveAt(const TWMMouse& Mouse) {
  const int X = Mouse.XPos(), Y = Mouse.YPos();
  if (FTrackIndex >= 0) {
    const int Width = TrackWidthAt(X);
    // Moves past a limit clamp to the same width, so they end here and raise no track event.
    if (Width == FTrackWidth) return;
    FTrackWidth = Width;
    THeaderSection* Section = FSections->Items(FTrackIndex);
    SectionTrack(Section, Width, tsTrackMove);
    // With full drag the section follows the mouse at once. Otherwise the width waits in
    // FTrackWidth, PaintWindow draws a line there, and MouseUpAt applies it.
    if (FFullDrag) Section->SetWidth(Width);
    else Invalidate();
    return;
  }
  if (FPressedIndex >= 0) {
    // A press at 100 turns into a move at 95 or 105. It then stays a move even if the cursor comes
    // back, so the release no longer counts as a click.
    if (FDragReorder && !FDragging && std::abs(X - FDragStartX) >= kDragThreshold) FDragging = true;
    if (FDragging) {
      // Y is given as 0 so that the cursor may stray above or below the strip. Left of the strip
      // the first section is the target, and past the last section the last one is.
      int Drop = SectionAt(X, 0);
      if (Drop < 0) Drop = X < 0 ? 0 : FSections->Count() - 1;
      if (Drop != FDropIndex) {
        FDropIndex = Drop;
        Invalidate();
      }
      return;
    }
    const RECT R = SectionRect(FPressedIndex);
    const bool Inside = X >= R.left && X < R.right && Y >= R.top && Y < R.bottom;
    // Leaving the section lifts it and coming back presses it again; MouseUpAt clicks if the
    // cursor was last seen inside.
    if (Inside != FPressedInside) {
      FPressedInside = Inside;
      InvalidateSection(FPressedIndex);
    }
    return;
  }
  if (FHotTrack) {
    bool OnDivider = false;
    const int Index = SectionAt(X, Y, &OnDivider);
    // Over an edge no section is lit, because a press there resizes instead of clicking.
    SetHotIndex(OnDivider ? -1 : Index);
  }
}

void TCustomHeaderControl::MouseUpAt(const TWMMouse&) {
  if (FTrackIndex >= 0) {
    THeaderSection* Section = FSections->Items(FTrackIndex);
    const int Width = FTrackWidth;
    // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once. With the index still
    // set, Dispatch would cancel the resize and tsTrackEnd would be reported twice.
    FTrackIndex = -1;
    if (FHandle && ::GetCapture() == FHandle) ::ReleaseCapture();
    SectionTrack(Section, Width, tsTrackEnd);
    Section->SetWidth(Width);
    Invalidate();
    return;
  }
  if (FPressedIndex < 0) return;
  // The gesture is copied and its state cleared before the capture is released or a handler runs,
  // so both find the control idle.
  const int From = FPressedIndex, To = FDropIndex;
  const bool Dragged = FDragging, Click = FPressedClickable && FPressedInside && !FDragging;
  FPressedIndex = -1;
  FPressedInside = false;
  FDragging = false;
  FDropIndex = -1;
  if (FHandle && ::GetCapture() == FHandle) ::ReleaseCapture();
  Invalidate();
  if (Dragged) {
    // Dropping section 0 on section 2 turns A B C into B C A. A drop on the section itself or a
    // refused one moves nothing, but SectionEndDrag still follows.
    if (To >= 0 && To != From && SectionDrag(FSections->Items(From), FSections->Items(To)))
      FSections->Items(From)->SetIndex(To);
    SectionEndDrag();
  } else if (Click) {
    SectionClick(FSections->Items(From));
  }
}

// The mouse was taken away: a resize ends where the section stands (without
// full drag the new width is dropped), a press or a move comes to nothing.
void TCustomHeaderControl::CancelMouseAction() {
  const int Tracked = FTrackIndex;
  FTrackIndex = -1;
  FPressedIndex = -1;
  FPressedInside = false;
  FDragging = false;
  FDropIndex = -1;
  if (FHandle && ::GetCapture() == FHandle) ::ReleaseCapture();
  Invalidate();
  // SectionsChanged can bring the call after the tracked section was removed, so the index is
  // checked again before the end of the resize is reported.
  if (Tracked >= 0 && Tracked < FSections->Count()) {
    THeaderSection* Section = FSections->Items(Tracked);
    SectionTrack(Section, Section->Width(), tsTrackEnd);
  }
}

void TCustomHeaderControl::WMSetCursor(TMessage& Message) {
  if (reinterpret_cast<HWND>(Message.WParam) == FHandle && LOWORD(Message.LParam) == HTCLIENT && Screen) {
    POINT P{};
    ::GetCursorPos(&P);
    P = ScreenToClient(P);
    bool OnDivider = false;
    SectionAt(P.x, P.y, &OnDivider);
    // While an edge is pulled the resize cursor stays, even away from the edge. While a section is
    // held, passing over an edge does not bring it up.
    if (FTrackIndex >= 0 || (OnDivider && FPressedIndex < 0 && Enabled())) {
      ::SetCursor(Screen->Cursors(crHSplit));
      Message.Result = 1;
      return;
    }
  }
  TWinControl::Dispatch(Message);
}

// --- Painting ----------------------------------------------------------------------------------

void TCustomHeaderControl::PaintWindow(HDC DC) {
  const RECT Client = GetClientRect();
  int Right = 0;
  for (int I = 0; I < FSections->Count(); ++I) {
    const RECT R = SectionRect(I);
    // Ends up as the right edge of the last section, or stays 0 with no sections; the empty strip
    // starts there.
    Right = R.right;
    if (!IsEmpty(R)) PaintSection(DC, I, R);
  }
  // The strip after the last section looks like an empty one.
  if (Right < Client.right) PaintSectionFrame(DC, RECT{Right, 0, Client.right + 2, Client.bottom}, false, false);
  if (FDragging && FDropIndex >= 0) PaintDropMark(DC);
  if (FTrackIndex >= 0 && !FFullDrag) {
    // Where the edge will go when the mouse is released.
    const int X = FSections->Items(FTrackIndex)->Left() + FTrackWidth;
    PatBlt(DC, X, 0, 1, Client.bottom, DSTINVERT);
  }
}

void TCustomHeaderControl::PaintSection(HDC DC, int Index, const TRect& Rect) {
  THeaderSection* Section = FSections->Items(Index);
  const bool Pressed = PressedSection() == Index;
  const bool Hot = FHotTrack && FHotIndex == Index && Enabled();
  PaintSectionFrame(DC, Rect, Pressed, Hot);
  if (Section->Style() == hsOwnerDraw) {
    // The frame is drawn already, so the handler paints on top of it. The canvas borrows the DC
    // for this call, and its handle is cleared on both paths because the DC belongs to the caller.
    FCanvas->Lock();
    try {
      FCanvas->SetHandle(DC);
      FCanvas->Font()->Assign(FFont);
      FCanvas->Brush()->SetColor(FColor);
      DrawSection(Section, Rect, Pressed);
    } catch (...) {
      FCanvas->SetHandle(nullptr);
      FCanvas->Unlock();
      throw;
    }
    FCanvas->SetHandle(nullptr);
    FCanvas->Unlock();
    return;
  }
  RECT Content = Rect;
  // Image and text shift by one pixel to look pushed in. Owner-drawn sections get the unshifted
  // rectangle and the Pressed flag instead.
  if (Pressed) OffsetRect(&Content, 1, 1);
  PaintSectionContent(DC, Section, Content, Hot);
}

void TCustomHeaderControl::PaintSectionFrame(HDC DC, const RECT& Rect, bool Pressed, bool Hot) {
  // Themes come first: with them on, FStyle and FColor do not affect the frame. A section that is
  // both pressed and hot is drawn as pressed.
  if (ThemeServices()->ThemesEnabled()) {
    TThemedHeader Part = Pressed ? thHeaderItemPressed : Hot ? thHeaderItemHot : thHeaderItemNormal;
    ThemeServices()->DrawElement(DC, ThemeServices()->GetElementDetails(Part), Rect);
    return;
  }
  FillColor(DC, Rect, FColor);
  RECT Edge = Rect;
  if (FStyle == hsFlat) {
    // A thin etched line between sections.
    FillColor(DC, RECT{Rect.right - 2, Rect.top + 2, Rect.right - 1, Rect.bottom - 2}, clBtnShadow);
    FillColor(DC, RECT{Rect.right - 1, Rect.top + 2, Rect.right, Rect.bottom - 2}, clBtnHighlight);
  } else if (Pressed) {
    HBRUSH Shadow = CreateSolidBrush(ColorToRGB(clBtnShadow));
    FrameRect(DC, &Edge, Shadow);
    DeleteObject(Shadow);
  } else {
    DrawEdge(DC, &Edge, EDGE_RAISED, BF_RECT | BF_SOFT);
  }
}

void TCustomHeaderControl::PaintSectionContent(HDC DC, THeaderSection* Section, TRect Rect, bool Hot) {
  Rect.left += kPadding;
  Rect.right -= kPadding;
  if (FImages && Section->ImageIndex() >= 0 && Section->ImageIndex() < FImages->Count()) {
    const int Y = Rect.top + (Rect.bottom - Rect.top - FImages->Height()) / 2;
    // The clip keeps a large image inside the padded area. RestoreDC lifts it again before the
    // text is drawn.
    const int Saved = SaveDC(DC);
    IntersectClipRect(DC, Rect.left, Rect.top, Rect.right, Rect.bottom);
    FCanvas->Lock();
    FCanvas->SetHandle(DC);
    FImages->Draw(FCanvas, Rect.left, Y, Section->ImageIndex(), Enabled());
    FCanvas->SetHandle(nullptr);
    FCanvas->Unlock();
    RestoreDC(DC, Saved);
    // A section from 0 to 100 with an image 16 wide leaves 26 to 94 for the text: 6 of padding, 16
    // of image and a gap of 4 on the left, 6 of padding on the right.
    Rect.left += FImages->Width() + kImageGap;
  }
  if (Rect.right <= Rect.left || Section->Text().empty()) return;
  // Indexed by the section's alignment, so the order here must stay that of TAlignment: left,
  // right, centre.
  static constexpr UINT Alignments[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
  HGDIOBJ OldFont = SelectObject(DC, FFont->Handle());
  TColor TextColor = FFont->Color();
  if (!Enabled()) TextColor = clGrayText;
  else if (Hot && !ThemeServices()->ThemesEnabled()) TextColor = clHotLight;
  SetTextColor(DC, ColorToRGB(TextColor));
  SetBkMode(DC, TRANSPARENT);
  const std::string& Text = Section->Text();
  // With these flags an ampersand shows as itself, and text too wide for the section ends in an
  // ellipsis.
  DrawText(DC, Text.c_str(), static_cast<int>(Text.size()), &Rect,
           DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX | Alignments[Section->Alignment()]);
  SelectObject(DC, OldFont);
}

void TCustomHeaderControl::PaintDropMark(HDC DC) {
  // A bar on the edge where the moved section would land.
  const RECT Target = SectionRect(FDropIndex);
  // Moving right, the section lands after the target, so the bar sits on the target's right edge;
  // moving left, it lands before the target, on the left edge.
  const int X = FDropIndex > FPressedIndex ? Target.right - 2 : Target.left;
  FillColor(DC, RECT{X, 0, X + 2, ClientHeight()}, clHighlight);
}

void TCustomHeaderControl::WMPaint(TWMPaint& Message) {
  CustomPaintHandler(Message);
}

// --- Messages ----------------------------------------------------------------------------------

void TCustomHeaderControl::HDMHitTest(TMessage& Message) {
  auto* Info = reinterpret_cast<HDHITTESTINFO*>(Message.LParam);
  Message.Result = -1;
  if (!Info) return;
  const POINT P = Info->pt;
  const RECT Client = GetClientRect();
  Info->flags = 0;
  Info->iItem = -1;
  if (P.y < 0) Info->flags |= HHT_ABOVE;
  if (P.y >= Client.bottom) Info->flags |= HHT_BELOW;
  if (P.x < 0) Info->flags |= HHT_TOLEFT;
  if (P.x >= Client.right) Info->flags |= HHT_TORIGHT;
  // A point outside the client area keeps item -1 and result -1. Two flags can be set together,
  // such as above and to the left.
  if (Info->flags) return;
  bool OnDivider = false;
  Info->iItem = SectionAt(P.x, P.y, &OnDivider);
  Info->flags = Info->iItem < 0 ? HHT_NOWHERE : OnDivider ? HHT_ONDIVIDER : HHT_ONHEADER;
  Message.Result = Info->iItem;
}

void TCustomHeaderControl::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_PAINT: return WMPaint(Message.As<TWMPaint>());
    case WM_THEMECHANGED:
      Invalidate();
      return TWinControl::Dispatch(Message);
    case WM_SETCURSOR: return WMSetCursor(Message);
    case CM_FONTCHANGED: return CMFontChanged(Message);
    case WM_CANCELMODE: case WM_CAPTURECHANGED:
      // For WM_CAPTURECHANGED the long parameter is the window that gains the capture, so this
      // control taking it again does not count as a loss.
      if (Message.Msg == WM_CANCELMODE || reinterpret_cast<HWND>(Message.LParam) != FHandle) {
        if (FTrackIndex >= 0 || FPressedIndex >= 0) CancelMouseAction();
      }
      return TWinControl::Dispatch(Message);
    default: return TWinControl::Dispatch(Message);
  }
}

// The window's own handling, as the system control has it: painting, the
// mouse on the sections and the header control messages.
void TCustomHeaderControl::DefaultHandler(TMessage& Message) {
  switch (Message.Msg) {
    case WM_PAINT:
      if (FHandle) return PaintHandler(Message.As<TWMPaint>());
      break;
    case WM_PRINTCLIENT:
      if (Message.WParam) PaintWindow(reinterpret_cast<HDC>(Message.WParam));
      return;
    // A double click counts as another press, so the second of two quick clicks is not lost.
    // Presses and releases end here, while moves go on to the inherited handler.
    case WM_LBUTTONDOWN: case WM_LBUTTONDBLCLK: MouseDownAt(Message.As<TWMMouse>()); return;
    case WM_MOUSEMOVE: MouseMoveAt(Message.As<TWMMouse>()); break;
    case WM_LBUTTONUP: MouseUpAt(Message.As<TWMMouse>()); return;
    case HDM_GETITEMCOUNT: Message.Result = FSections->Count(); return;
    case HDM_GETITEMRECT: {
      auto* Rect = reinterpret_cast<RECT*>(Message.LParam);
      const int Index = static_cast<int>(Message.WParam);
      Message.Result = FALSE;
      // A null rectangle or an index out of range answers FALSE and writes nothing.
      if (!Rect || Index < 0 || Index >= FSections->Count()) return;
      *Rect = SectionRect(Index);
      Message.Result = TRUE;
      return;
    }
    case HDM_HITTEST: return HDMHitTest(Message);
  }
  TWinControl::DefaultHandler(Message);
}

// --- Published properties ------------------------------------------------------------------------

void TCustomHeaderControl::DeclareProperties(TPropertyList& p) {
  // Both defaults repeat what the constructor sets and have to change together with it.
  p.Enumeration("Align", &TControl::Align, &TControl::SetAlign, alTop);
  p.Boolean("DoubleBuffered", &TWinControl::DoubleBuffered, &TWinControl::SetDoubleBuffered, true);
}

void THeaderControl::DeclareProperties(TPropertyList& p) {
  p.Boolean("DragReorder", &TCustomHeaderControl::DragReorder, &TCustomHeaderControl::SetDragReorder, false);
  p.Boolean("FullDrag", &TCustomHeaderControl::FullDrag, &TCustomHeaderControl::SetFullDrag, true);
  p.Boolean("HotTrack", &TCustomHeaderControl::HotTrack, &TCustomHeaderControl::SetHotTrack, false);
  p.Component("Images", &TCustomHeaderControl::Images, &TCustomHeaderControl::SetImages);
  p.Collection("Sections", &TCustomHeaderControl::Sections, &TCustomHeaderControl::SetSections);
  p.Enumeration("Style", &TCustomHeaderControl::Style, &TCustomHeaderControl::SetStyle, hsButtons);
  p.Event("OnDrawSection", &TCustomHeaderControl::OnDrawSection);
  p.Event("OnSectionClick", &TCustomHeaderControl::OnSectionClick);
  p.Event("OnSectionDrag", &TCustomHeaderControl::OnSectionDrag);
  p.Event("OnSectionEndDrag", &TCustomHeaderControl::OnSectionEndDrag);
  p.Event("OnSectionResize", &TCustomHeaderControl::OnSectionResize);
  p.Event("OnSectionTrack", &TCustomHeaderControl::OnSectionTrack);
}

namespace {
// Form files name this class.
const bool HeaderControlRegistered = [] {
  RegisterClass(THeaderControl::StaticClass());
  return true;
}();
}  // namespace
