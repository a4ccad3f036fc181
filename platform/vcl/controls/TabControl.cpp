/*
 * Runs a strip of tabs around a page area and answers the TCM_ messages itself. TTabStrings edits
 * the control's item vector and keeps the selected index in step, then TabsEdited drops the cached
 * layout and refreshes unless an update is in progress. CurrentLayout rebuilds the geometry on
 * demand, and painting, hit testing and scrolling read it, so a change to anything it depends on
 * must invalidate it first. Selection by program goes through TCM_SETCURSEL to SelectQuietly and
 * raises no events, while selection by the user goes through SelectTabByUser, which asks CanChange
 * and then calls Change.
 */
#include "vcl/controls/TabControl.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "vcl/controls/ThemeServices.h"
#include "vcl/kernel/Accelerators.h"
#include "vcl/rtl/RTLConsts.h"
#include "vcl/classes/ClassRegistry.h"
#include "winapi/Windows.h"

namespace {

constexpr int kMargin = 2;        // the strip starts this far from the edges
constexpr int kPadding = 6;       // caption padding at each end of a tab
constexpr int kImageGap = 3;      // between a tab's image and its caption
constexpr int kButtonGap = 3;     // between buttons of the button styles
constexpr int kSelectedGrow = 2;  // the selected tab stands out by this much
constexpr int kBodyInset = 4;     // DisplayRect inside the framed body
constexpr int kArrowWidth = 16;   // each scroll arrow button
// Timer of a held scroll arrow: the first repeat comes after 400 ms, later ones 100 ms apart.
constexpr UINT_PTR kArrowTimer = 1;
constexpr UINT kArrowFirstDelay = 400;
constexpr UINT kArrowRepeat = 100;

// Inverted rectangles count as empty too. Tabs scrolled out of view have a zero rectangle, so this
// is also the test for "not on screen".
bool IsEmpty(const RECT& R) { return R.right <= R.left || R.bottom <= R.top; }
// The right and bottom edges are outside, so a point between two touching tabs belongs to just one
// of them.
bool Contains(const RECT& R, POINT P) { return P.x >= R.left && P.x < R.right && P.y >= R.top && P.y < R.bottom; }

void FillColor(HDC DC, const RECT& R, TColor Color) { FillSolidRect(DC, R, ColorToRGB(Color)); }

// A caption as drawn: "&&" is one "&", a single "&" underlines the
// accelerator and takes no room.
SIZE CaptionExtent(HDC DC, const std::string& Text) {
  // DT_CALCRECT draws nothing; it only widens R to the size of the text.
  RECT R{0, 0, 0, 0};
  DrawText(DC, Text.c_str(), static_cast<int>(Text.size()), &R, DT_SINGLELINE | DT_CALCRECT);
  return SIZE{R.right - R.left, R.bottom - R.top};
}

// A top-down 32-bit bitmap in its own DC, with its pixels at hand.
class PixelBuffer {
public:
  PixelBuffer(int Width, int Height) : Width_(Width), Height_(Height), DC_(CreateCompatibleDC(nullptr)) {
    BITMAPINFO Info{};
    Info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    Info.bmiHeader.biWidth = Width;
    // The negative height makes the rows run from the top down, so row 0 is first in memory. At 32
    // bits a pixel rows have no padding, which lets At index with Y * Width_ + X.
    Info.bmiHeader.biHeight = -Height;
    Info.bmiHeader.biPlanes = 1;
    Info.bmiHeader.biBitCount = 32;
    void* Bits = nullptr;
    Bitmap_ = CreateDIBSection(DC_, &Info, DIB_RGB_COLORS, &Bits, nullptr, 0);
    Bits_ = static_cast<std::uint32_t*>(Bits);
    Old_ = SelectObject(DC_, Bitmap_);
  }
  ~PixelBuffer() {
    // A bitmap cannot be deleted while it is selected in a DC, so the old one goes back first.
    SelectObject(DC_, Old_);
    DeleteObject(Bitmap_);
    DeleteDC(DC_);
  }
  PixelBuffer(const PixelBuffer&) = delete;
  PixelBuffer& operator=(const PixelBuffer&) = delete;
  HDC DC() const { return DC_; }
  // False when the bitmap could not be made. Check it before At, which tests neither the pointer
  // nor the coordinates.
  bool Valid() const { return Bits_ != nullptr; }
  std::uint32_t& At(int X, int Y) { return Bits_[Y * Width_ + X]; }

private:
  int Width_, Height_;
  HDC DC_;
  HBITMAP Bitmap_ = nullptr;
  HGDIOBJ Old_ = nullptr;
  std::uint32_t* Bits_ = nullptr;
};

// Where pixel (U, V) of a tab drawn upright (U along the strip, V down from
// its outer edge) lands in a tab of size W x H standing at Position.
POINT OrientedPixel(TTabPosition Position, int U, int V, int W, int H) {
  // For a tab 20 wide and 60 high, upright pixel (5, 0) on the outer edge lands at (0, 5) for
  // tpLeft and at (19, 5) for tpRight: the outer edge always faces away from the body.
  switch (Position) {
    case tpTop: return POINT{U, V};
    case tpBottom: return POINT{U, H - 1 - V};
    case tpLeft: return POINT{V, U};
    case tpRight: return POINT{W - 1 - V, U};
  }
  return POINT{U, V};
}

// The theme draws tabs standing on top of the body; a tab on another side
// is drawn upright and turned into place, over what the DC shows there.
void DrawOrientedThemeTab(HDC DC, const TThemedElementDetails& Details, const RECT& R, TTabPosition Position) {
  if (Position == tpTop) {
    ThemeServices()->DrawElement(DC, Details, R);
    return;
  }
  const int W = R.right - R.left, H = R.bottom - R.top;
  if (W <= 0 || H <= 0) return;
  const bool Side = Position == tpLeft || Position == tpRight;
  // A side tab swaps its measures: 20 wide by 60 high is drawn upright as 60 by 20.
  const int UprightW = Side ? H : W, UprightH = Side ? W : H;
  PixelBuffer Placed(W, H), Upright(UprightW, UprightH);
  if (!Placed.Valid() || !Upright.Valid()) return;
  // Starts from what the DC already shows, so pixels the theme leaves alone keep their background.
  // The first loop turns that background upright and the second turns the finished tab back, both
  // through the same mapping.
  BitBlt(Placed.DC(), 0, 0, W, H, DC, R.left, R.top, SRCCOPY);
  for (int V = 0; V < UprightH; ++V)
    for (int U = 0; U < UprightW; ++U) {
      const POINT P = OrientedPixel(Position, U, V, W, H);
      Upright.At(U, V) = Placed.At(P.x, P.y);
    }
  ThemeServices()->DrawElement(Upright.DC(), Details, RECT{0, 0, UprightW, UprightH});
  for (int V = 0; V < UprightH; ++V)
    for (int U = 0; U < UprightW; ++U) {
      const POINT P = OrientedPixel(Position, U, V, W, H);
      Placed.At(P.x, P.y) = Upright.At(U, V);
    }
  BitBlt(DC, R.left, R.top, W, H, Placed.DC(), 0, 0, SRCCOPY);
}

}  // namespace

// --- TTabStrings -----------------------------------------------------------------

int TTabStrings::Count() const { return static_cast<int>(FControl->FItems.size()); }

std::string TTabStrings::Get(int Index) const {
  if (Index < 0 || Index >= Count()) Error(SListIndexError, Index);
  return FControl->FItems[Index].Text;
}

// A new text may change the tab's width, hence the full refresh through TabsEdited.
void TTabStrings::Put(int Index, const std::string& S) {
  if (Index < 0 || Index >= Count()) Error(SListIndexError, Index);
  FControl->FItems[Index].Text = S;
  FControl->TabsEdited();
}

TObject* TTabStrings::GetObject(int Index) const {
  if (Index < 0 || Index >= Count()) Error(SListIndexError, Index);
  return FControl->FItems[Index].Object;
}

// The object is not drawn and has no part in the layout, so nothing is refreshed.
void TTabStrings::PutObject(int Index, TObject* AObject) {
  if (Index < 0 || Index >= Count()) Error(SListIndexError, Index);
  FControl->FItems[Index].Object = AObject;
}

void TTabStrings::Insert(int Index, const std::string& S) { InsertObject(Index, S, nullptr); }

void TTabStrings::InsertObject(int Index, const std::string& S, TObject* AObject) {
  // Unlike the other calls this one accepts Index == Count(), which appends.
  if (Index < 0 || Index > Count()) Error(SListIndexError, Index);
  auto& Items = FControl->FItems;
  Items.insert(Items.begin() + Index, TCustomTabControl::TabItem{S, AObject});
  // The selected tab stays selected when others come before it; the first
  // tab of an empty control becomes the selected one.
  if (FControl->FTabIndex >= Index) ++FControl->FTabIndex;
  else if (Items.size() == 1) FControl->FTabIndex = 0;
  FControl->TabsEdited();
}

void TTabStrings::Delete(int Index) {
  if (Index < 0 || Index >= Count()) Error(SListIndexError, Index);
  auto& Items = FControl->FItems;
  Items.erase(Items.begin() + Index);
  // Deleting the selected tab leaves none selected; no neighbour takes over and no event is
  // raised. A tab deleted before it moves the index down by one.
  if (FControl->FTabIndex == Index) FControl->FTabIndex = -1;
  else if (FControl->FTabIndex > Index) --FControl->FTabIndex;
  if (FControl->FHotTab >= Count()) FControl->FHotTab = -1;
  FControl->TabsEdited();
}

void TTabStrings::Clear() {
  FControl->FItems.clear();
  FControl->FTabIndex = -1;
  FControl->FHotTab = -1;
  FControl->FFirstVisible = 0;
  FControl->TabsEdited();
}

void TTabStrings::Move(int CurIndex, int NewIndex) {
  if (CurIndex == NewIndex) return;
  if (CurIndex < 0 || CurIndex >= Count()) Error(SListIndexError, CurIndex);
  if (NewIndex < 0 || NewIndex >= Count()) Error(SListIndexError, NewIndex);
  auto& Items = FControl->FItems;
  // Copied, because the erase below destroys the original.
  const TCustomTabControl::TabItem Moving = Items[CurIndex];
  Items.erase(Items.begin() + CurIndex);
  // NewIndex counts after the removal: moving 0 to 2 in A B C D gives B C A D. If C was selected
  // at 2, the rules below bring the index to 1, where C now stands.
  Items.insert(Items.begin() + NewIndex, Moving);
  // The selected tab stays selected: it moves itself, or shifts by one
  // when the moving tab crosses it.
  int& Selected = FControl->FTabIndex;
  if (Selected == CurIndex) Selected = NewIndex;
  else if (CurIndex < Selected && NewIndex >= Selected) --Selected;
  else if (CurIndex > Selected && NewIndex <= Selected) ++Selected;
  FControl->TabsEdited();
}

// Updating is a counter. When it drops, TabsEdited does the full refresh only if no update is left
// open.
void TTabStrings::SetUpdateState(bool Updating) {
  FControl->FUpdating += Updating ? 1 : -1;
  if (!Updating) FControl->TabsEdited();
}

// --- TCustomTabControl: life and properties ------------------------------------------

TCustomTabControl::TCustomTabControl(TComponent* AOwner) : TWinControl(AOwner) {
  FControlStyle = TControlStyle{csDoubleClicks, csOpaque};
  FCanvas = new TControlCanvas();
  FCanvas->SetControl(this);
  FTabs = new TTabStrings(this);
  FImageChangeLink = new TChangeLink();
  // The handler captures this, so the link must not outlive the control; the destructor
  // unregisters and frees it.
  FImageChangeLink->OnChange = [this](TObject* Sender) { ImageListChange(Sender); };
  FTabStop = true;
  SetBounds(FLeft, FTop, 289, 193);
}

TCustomTabControl::~TCustomTabControl() {
  // Unregister before freeing, or the image list would keep a pointer to a dead link.
  if (FImages) FImages->UnRegisterChanges(FImageChangeLink);
  FreeAndNil(FImageChangeLink);
  delete FTabs;
  FTabs = nullptr;
  FreeAndNil(FCanvas);
}

void TCustomTabControl::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  // The pages are children; the strip and the frame paint around them.
  Params.Style |= WS_CLIPCHILDREN;
}

void TCustomTabControl::Loaded() {
  TWinControl::Loaded();
  // TabsChanged holds Realign back while the control loads, so the children are put in place here.
  TabsChanged();
}

void TCustomTabControl::Notification(TComponent* AComponent, TOperation Operation) {
  TWinControl::Notification(AComponent, Operation);
  // The list may be past its own destructor by now: let it go without
  // calling it (it has already dropped its change links).
  if (Operation == opRemove && AComponent == FImages) {
    FImages = nullptr;
    TabsChanged();
  }
}

// Sent as a message, so it takes the same path as a TCM_SETCURSEL from elsewhere and ends in
// SelectQuietly. An index out of range is ignored, and -1 survives the trip through WPARAM because
// the handler casts it back to int.
void TCustomTabControl::SetTabIndex(int Value) { Perform(TCM_SETCURSEL, static_cast<WPARAM>(Value), 0); }

// Selects a tab (-1: none) as TCM_SETCURSEL does; false for an index out of
// range, which changes nothing.
bool TCustomTabControl::SelectQuietly(int Value) {
  if (Value < -1 || Value >= static_cast<int>(FItems.size())) return false;
  // Selecting the current tab again counts as success but costs no layout or repaint.
  if (Value == FTabIndex) return true;
  FTabIndex = Value;
  // May move FFirstVisible without repainting; the TabsChanged below does that.
  MakeTabVisible(Value);
  TabsChanged();
  return true;
}

void TCustomTabControl::SetHotTrack(bool Value) {
  if (FHotTrack == Value) return;
  FHotTrack = Value;
  // Takes the highlight off at once instead of waiting for the mouse to leave.
  if (!Value) SetHotTab(-1);
}

void TCustomTabControl::SetImages(TCustomImageList* Value) {
  if (SetImageListReference(this, FImages, Value, FImageChangeLink)) TabsChanged();
}

void TCustomTabControl::ImageListChange(TObject*) { TabsChanged(); }

void TCustomTabControl::SetMultiLine(bool Value) {
  if (FMultiLine == Value) return;
  FMultiLine = Value;
  // Wrapped lines do not scroll, so the strip starts again from the first tab.
  if (Value) FFirstVisible = 0;
  TabsChanged();
}

void TCustomTabControl::SetMultiSelect(bool Value) {
  if (FMultiSelect == Value) return;
  FMultiSelect = Value;
  // Tabs toggled with Ctrl would otherwise go on being drawn as pressed, since TabSelected looks
  // at this flag.
  if (!Value)
    for (TabItem& Item : FItems) Item.Selected = false;
  TabsChanged();
}

void TCustomTabControl::SetOwnerDraw(bool Value) {
  if (FOwnerDraw == Value) return;
  FOwnerDraw = Value;
  // Who draws the tabs does not change their size, so a repaint is enough.
  Invalidate();
}

void TCustomTabControl::SetRaggedRight(bool Value) {
  if (FRaggedRight == Value) return;
  FRaggedRight = Value;
  TabsChanged();
}

void TCustomTabControl::SetScrollOpposite(bool Value) {
  if (FScrollOpposite == Value) return;
  FScrollOpposite = Value;
  TabsChanged();
}

void TCustomTabControl::SetStyle(TTabStyle Value) {
  if (FStyle == Value) return;
  FStyle = Value;
  TabsChanged();
}

void TCustomTabControl::SetTabHeight(int Value) {
  // 0 means the height follows the font and the images; negative values are taken as 0.
  // SetTabWidth treats the width in the same way.
  Value = std::max(0, Value);
  if (FTabHeight == Value) return;
  FTabHeight = Value;
  TabsChanged();
}

void TCustomTabControl::SetTabPosition(TTabPosition Value) {
  if (FTabPosition == Value) return;
  FTabPosition = Value;
  // Tabs on the side are wrapped rather than scrolled, so an old scroll position has no meaning
  // there.
  if (Vertical()) FFirstVisible = 0;
  TabsChanged();
}

void TCustomTabControl::SetTabWidth(int Value) {
  Value = std::max(0, Value);
  if (FTabWidth == Value) return;
  FTabWidth = Value;
  TabsChanged();
}

// --- Virtual hooks ----------------------------------------------------------------------------

bool TCustomTabControl::CanChange() {
  // Starts as true, so the change is allowed without a handler or when the handler leaves the
  // value alone.
  bool AllowChange = true;
  if (OnChanging) OnChanging(this, AllowChange);
  return AllowChange;
}

void TCustomTabControl::Change() {
  if (OnChange) OnChange(this);
}

// Allows each tab here. A refusal greys the caption and blocks the accelerator, but the tab keeps
// its place in the strip.
bool TCustomTabControl::CanShowTab(int) { return true; }

int TCustomTabControl::GetImageIndex(int TabIndex) {
  // By default a tab shows the image with its own index. A negative answer from the handler means
  // no image, and then no room is kept for one.
  int ImageIndex = TabIndex;
  if (OnGetImageIndex) OnGetImageIndex(this, TabIndex, ImageIndex);
  return ImageIndex;
}

// Without a handler just the background is filled, using the brush PaintTabContent has set.
void TCustomTabControl::DrawTab(int TabIndex, const TRect& Rect, bool Active) {
  if (OnDrawTab) OnDrawTab(this, TabIndex, Rect, Active);
  else FCanvas->FillRect(Rect);
}

// --- Layout ---------------------------------------------------------------------------------------

void TCustomTabControl::TabsEdited() {
  // Dropped even during an update, so that a caller who asks for a rectangle in the middle of it
  // gets one for the present tabs. Only the realign and the repaint wait.
  InvalidateLayout();
  if (FUpdating > 0) return;
  TabsChanged();
}

void TCustomTabControl::TabsChanged() {
  InvalidateLayout();
  if (FUpdating > 0) return;
  // The children follow the body, which moves when the rows change.
  if (!IsLoading() && !IsDestroying()) Realign();
  Invalidate();
}

// Nothing is computed here; the next CurrentLayout call rebuilds.
void TCustomTabControl::InvalidateLayout() { FLayout.Valid = false; }

// The reference is to the one cached layout, and a later rebuild overwrites it in place. Copy a
// rectangle that must survive an invalidation.
const TCustomTabControl::Layout& TCustomTabControl::CurrentLayout() {
  // The layout depends on the size too (the children are aligned on a
  // resize before Resize runs).
  const RECT Client = GetClientRect();
  if (FLayout.Valid && (FLayout.Client.cx != Client.right || FLayout.Client.cy != Client.bottom ||
                        FLayout.Shown.size() != FItems.size()))
    FLayout.Valid = false;
  if (!FLayout.Valid) BuildLayout(FLayout);
  return FLayout;
}

// Size of a tab as if it stood on top; MeasureTabs swaps the measures for side strips. A fixed
// TabWidth or TabHeight is used as it is, with no allowance for caption or image.
SIZE TCustomTabControl::TabSize(HDC DC, int Index, int TextHeight) {
  const bool HasImages = FImages && FImages->Count() > 0;
  int Width = FTabWidth;
  if (Width <= 0) {
    const std::string& Text = FItems[Index].Text;
    // A caption 40 wide gives 40 + 12 = 52; an image 16 wide adds 16 + 3, for 71.
    Width = CaptionExtent(DC, Text).cx + 2 * kPadding;
    if (HasImages && GetImageIndex(Index) >= 0) Width += FImages->Width() + kImageGap;
  }
  int Height = FTabHeight;
  if (Height <= 0) {
    // Text 13 high gives 20. An image 24 high raises that to 28.
    Height = TextHeight + 7;
    if (HasImages) Height = std::max(Height, FImages->Height() + 4);
  }
  return SIZE{Width, Height};
}

namespace {

// The strip is laid out as if the tabs stood on top: x runs along the
// strip, y away from the control's edge.  MapRect turns such a rectangle
// into client coordinates for the real position.
RECT MapRect(TTabPosition Position, const RECT& N, int ClientW, int ClientH) {
  // In a client area 200 wide and 100 high, a tab at x 5 to 65 and y 2 to 22 becomes y 78 to 98
  // for tpBottom; for tpRight it becomes x 178 to 198 and y 5 to 65.
  switch (Position) {
    case tpTop: return N;
    case tpBottom: return RECT{N.left, ClientH - N.bottom, N.right, ClientH - N.top};
    case tpLeft: return RECT{N.top, N.left, N.bottom, N.right};
    case tpRight: return RECT{ClientW - N.bottom, N.left, ClientW - N.top, N.right};
  }
  return N;
}

}  // namespace

// The lengths of the shown tabs along the strip and the thickness of a line
// of them.  Tabs on the side are as wide as the widest caption and as tall
// as a tab on top: their captions stay horizontal.
TCustomTabControl::Measures TCustomTabControl::MeasureTabs(const std::vector<bool>& Shown) {
  const int Count = static_cast<int>(FItems.size());
  // Measures in a memory DC, so the layout can be built before the control has a window.
  HDC DC = CreateCompatibleDC(nullptr);
  HGDIOBJ OldFont = SelectObject(DC, FFont->Handle());
  TEXTMETRIC Metrics{};
  GetTextMetrics(DC, &Metrics);
  Measures M;
  M.Lengths.assign(Count, 0);
  for (int I = 0; I < Count; ++I) {
    if (!Shown[I]) continue;
    const SIZE Size = TabSize(DC, I, Metrics.tmHeight);
    // On a side strip the tabs run downwards: the height is the length along the strip and the
    // widest tab sets the thickness.
    M.Lengths[I] = Vertical() ? Size.cy : Size.cx;
    M.Thickness = std::max<int>(M.Thickness, Vertical() ? Size.cx : Size.cy);
  }
  SelectObject(DC, OldFont);
  DeleteDC(DC);
  // Without tabs the strip keeps the height of one, so the body stays put.
  if (M.Thickness == 0) M.Thickness = FTabHeight > 0 ? FTabHeight : Metrics.tmHeight + 7;
  return M;
}

// The shown tabs, one line (no wrapping) or as many as they need.
std::vector<std::vector<int>> TCustomTabControl::BreakIntoLines(const std::vector<bool>& Shown, const Measures& M,
                                                                int Available, int Gap, bool Wrap) const {
  // There is always one line, even without tabs, so BuildLayout may take Lines.front().
  std::vector<std::vector<int>> Lines(1);
  int Position = 0;
  for (int I = 0; I < static_cast<int>(Shown.size()); ++I) {
    if (!Shown[I]) continue;
    // With 100 available, no gap and three tabs of 40, the third would end at 120 and opens a new
    // line. The test for Position > 0 lets a tab longer than the strip stand alone without an
    // empty line before it.
    if (Wrap && Position > 0 && Position + M.Lengths[I] > Available) {
      Lines.emplace_back();
      Position = 0;
    }
    Lines.back().push_back(I);
    Position += M.Lengths[I] + Gap;
  }
  return Lines;
}

// Offsets and widths of wrapped lines: each line fills the width (when there
// are several and the rows may not stay ragged).
void TCustomTabControl::SpreadLines(const std::vector<std::vector<int>>& Lines, const Measures& M, int Available,
                                    int Gap, std::vector<int>& Offsets, std::vector<int>& Widths) const {
  for (const auto& Line : Lines) {
    // Starts at minus one gap because a line has one gap fewer than it has tabs.
    int Used = -Gap;
    for (int I : Line) Used += M.Lengths[I] + Gap;
    // A single line is not stretched, and a line that is already too long gets nothing.
    int Extra = (!FRaggedRight && Lines.size() > 1 && !Line.empty()) ? std::max(0, Available - Used) : 0;
    int Position = kMargin;
    for (std::size_t K = 0; K < Line.size(); ++K) {
      // Dividing by the tabs still to come hands out the remainder too: 10 spare pixels over three
      // tabs go out as 3, 3 and 4.
      const int Share = Extra / static_cast<int>(Line.size() - K);
      Extra -= Share;
      Widths[Line[K]] = M.Lengths[Line[K]] + Share;
      Offsets[Line[K]] = Position;
      Position += Widths[Line[K]] + Gap;
    }
  }
}

// Offsets of a single line; when it overflows, the arrows take the end of
// the strip and the tabs before the first visible one drop out (offset -1).
void TCustomTabControl::PlaceOneLine(Layout& L, const std::vector<int>& Line, const Measures& M, int Available,
                                     int Gap, std::vector<int>& Offsets) {
  int Total = -Gap;
  for (int I : Line) Total += M.Lengths[I] + Gap;
  if (Total > Available && !Line.empty()) {
    L.Scrolling = true;
    // Room left for tabs beside the two arrows: of 196 available, 196 - 32 - 2 = 162.
    const int Space = std::max(0, Available - 2 * kArrowWidth - kMargin);
    // The last first tab with which the strip still ends on the last tab.
    int Tail = -Gap;
    L.MaxFirst = static_cast<int>(Line.size()) - 1;
    // Adds up lengths from the end. With five tabs of 60, no gap and 162 of space, tabs 4 and 3
    // make 120 and tab 2 would make 180, so MaxFirst is 3. The start value above covers a last tab
    // too long to fit on its own.
    for (int K = static_cast<int>(Line.size()) - 1; K >= 0; --K) {
      Tail += M.Lengths[Line[K]] + Gap;
      if (Tail > Space) break;
      L.MaxFirst = K;
    }
    L.Clip = kMargin + Space;
  }
  // Building the layout also corrects the scroll position, for instance after tabs were deleted or
  // the control grew.
  FFirstVisible = L.Scrolling ? std::clamp(FFirstVisible, 0, L.MaxFirst) : 0;
  int Position = kMargin;
  for (int K = 0; K < static_cast<int>(Line.size()); ++K) {
    const int I = Line[K];
    // A tab that starts before the clip edge but runs past it stays in; PaintTabs and HitTestFlags
    // cut it there.
    if (K < FFirstVisible || Position >= L.Clip) {
      Offsets[I] = -1;
      continue;
    }
    Offsets[I] = Position;
    Position += M.Lengths[I] + Gap;
  }
}

// Works in upright coordinates throughout: measure the tabs, break them into lines, place them
// along each line, then stack the lines against the body. MapRect turns each finished rectangle to
// the real side.
void TCustomTabControl::BuildLayout(Layout& L) {
  const int Count = static_cast<int>(FItems.size());
  L = Layout{};
  // Valid, Client and Shown are set before the tabs are measured. An OnGetImageIndex handler that
  // asks for the layout during the measuring gets this unfinished one instead of starting another
  // build.
  L.Valid = true;
  L.Shown.resize(Count);
  L.Rects.assign(Count, RECT{});
  L.Opposite.assign(Count, false);
  for (int I = 0; I < Count; ++I) L.Shown[I] = true;

  const RECT Client = GetClientRect();
  L.Client = SIZE{Client.right, Client.bottom};
  const int W = Client.right, H = Client.bottom;
  const int MainLength = Vertical() ? H : W;  // along the strip
  const int CrossLength = Vertical() ? W : H;
  const int Gap = Buttons() ? kButtonGap : 0;
  const int Available = std::max(0, MainLength - 2 * kMargin);
  // Side strips wrap whatever MultiLine says; only a top or bottom strip can get scroll arrows.
  const bool Wrap = FMultiLine || Vertical();

  const Measures M = MeasureTabs(L.Shown);
  const std::vector<std::vector<int>> Lines = BreakIntoLines(L.Shown, M, Available, Gap, Wrap);
  std::vector<int> Offsets(Count, 0);
  std::vector<int> Widths = M.Lengths;
  // Set before the tabs are placed, because PlaceOneLine compares against it; it moves the edge in
  // when the arrows appear.
  L.Clip = kMargin + Available;
  if (Wrap) SpreadLines(Lines, M, Available, Gap, Offsets, Widths);
  else PlaceOneLine(L, Lines.front(), M, Available, Gap, Offsets);

  // Where the lines stand: the line of the selected tab touches the body;
  // with ScrollOpposite the lines before it go to the other side.
  const int LineCount = static_cast<int>(Lines.size());
  // Without a selected tab the first line takes the place next to the body.
  int SelectedLine = 0;
  for (int K = 0; K < LineCount; ++K)
    if (std::find(Lines[K].begin(), Lines[K].end(), FTabIndex) != Lines[K].end()) SelectedLine = K;
  const bool Opposite = FScrollOpposite && Wrap && LineCount > 1;
  const int MainLines = Opposite ? LineCount - SelectedLine : LineCount;
  const int OppositeLines = LineCount - MainLines;
  const int Thickness = M.Thickness;
  const int Step = Thickness + Gap;
  const int StripEnd = kMargin + MainLines * Step - Gap;  // where the body begins
  const int BodyEnd = OppositeLines > 0 ? CrossLength - (kMargin + OppositeLines * Step - Gap) : CrossLength;
  for (int K = 0; K < LineCount; ++K) {
    const bool Across = Opposite && K < SelectedLine;
    int Top;
    if (Across) {
      // The line just before the selected one lies nearest to the body, earlier ones further out.
      Top = BodyEnd + Gap + (SelectedLine - 1 - K) * Step;
    } else {
      const int Distance = Opposite ? K - SelectedLine : (K - SelectedLine + LineCount) % LineCount;
      Top = StripEnd - Thickness - Distance * Step;
    }
    for (int I : Lines[K]) {
      L.Opposite[I] = Across;
      // A scrolled-out tab keeps its zero rectangle, which the rest of the code reads as not on
      // screen.
      if (Offsets[I] < 0) continue;
      L.Rects[I] = MapRect(FTabPosition, RECT{Offsets[I], Top, Offsets[I] + Widths[I], Top + Thickness}, W, H);
    }
  }
  L.RowCount = LineCount;

  L.Strip = MapRect(FTabPosition, RECT{0, kMargin, MainLength, StripEnd}, W, H);
  L.Body = MapRect(FTabPosition, RECT{0, Buttons() ? StripEnd + Gap : StripEnd, MainLength, BodyEnd}, W, H);
  if (L.Scrolling) {
    const int ArrowsLeft = MainLength - kMargin - 2 * kArrowWidth;
    const int ArrowTop = StripEnd - Thickness;
    // The arrows do not grow with tall tabs: at most 20 pixels, measured from the outer edge of
    // the line.
    const int ArrowBottom = ArrowTop + std::min(Thickness, kArrowWidth + 4);
    L.BackArrow = MapRect(FTabPosition, RECT{ArrowsLeft, ArrowTop, ArrowsLeft + kArrowWidth, ArrowBottom}, W, H);
    L.ForwardArrow =
        MapRect(FTabPosition, RECT{ArrowsLeft + kArrowWidth, ArrowTop, ArrowsLeft + 2 * kArrowWidth, ArrowBottom}, W, H);
  }
}

void TCustomTabControl::Resize() {
  InvalidateLayout();
  Invalidate();
  TWinControl::Resize();
}

void TCustomTabControl::CMFontChanged(TMessage& Message) {
  // The base class goes first, then the tabs are measured again with the new font.
  TWinControl::Dispatch(Message);
  TabsChanged();
}

TRect TCustomTabControl::DisplayRect() {
  const Layout& L = CurrentLayout();
  RECT R = L.Body;
  if (!Buttons()) {
    R.left += kBodyInset;
    R.top += kBodyInset;
    R.right -= kBodyInset;
    R.bottom -= kBodyInset;
  }
  // A body too small for the insets would turn inside out: one from 0 to 6 becomes 4 to 2 and is
  // closed up to 4 to 4.
  if (R.right < R.left) R.right = R.left;
  if (R.bottom < R.top) R.bottom = R.top;
  return R;
}

void TCustomTabControl::AdjustClientRect(RECT& Rect) {
  // The incoming rectangle is replaced, not narrowed: aligned children get the display area
  // whatever was passed in.
  Rect = DisplayRect();
  TWinControl::AdjustClientRect(Rect);
}

TRect TCustomTabControl::TabRect(int Index) {
  const Layout& L = CurrentLayout();
  // An index out of range gives the same empty rectangle as a tab scrolled out of view.
  if (Index < 0 || Index >= static_cast<int>(L.Rects.size())) return RECT{};
  return L.Rects[Index];
}

int TCustomTabControl::RowCount() { return CurrentLayout().RowCount; }

bool TCustomTabControl::ScrollArrowsVisible() { return CurrentLayout().Scrolling; }

TRect TCustomTabControl::ScrollArrowRect(bool Forward) {
  const Layout& L = CurrentLayout();
  return Forward ? L.ForwardArrow : L.BackArrow;
}

void TCustomTabControl::ScrollTabs(int Delta) {
  const Layout& L = CurrentLayout();
  if (!L.Scrolling) return;
  const int NewFirst = std::clamp(FFirstVisible + Delta, 0, L.MaxFirst);
  // At either end of the strip a held arrow stops here, without a rebuild or repaint on each timer
  // tick.
  if (NewFirst == FFirstVisible) return;
  FFirstVisible = NewFirst;
  InvalidateLayout();
  Invalidate();
}

// Changes the scroll position only as far as needed and does not repaint; both callers follow it
// with TabsChanged.
void TCustomTabControl::MakeTabVisible(int Index) {
  if (Index < 0) return;
  const Layout& L = CurrentLayout();
  if (!L.Scrolling || Index >= static_cast<int>(L.Shown.size()) || !L.Shown[Index]) return;
  // The position of Index among the shown tabs.
  int Position = 0;
  for (int I = 0; I < Index; ++I)
    if (L.Shown[I]) ++Position;
  if (Position < FFirstVisible) {
    FFirstVisible = Position;
    InvalidateLayout();
    return;
  }
  // A copy, since the rebuilds in the loop below overwrite the layout that L refers to.
  const RECT R = L.Rects[Index];
  const int End = Vertical() ? R.bottom : R.right;
  if (IsEmpty(R) || End > L.Clip) {
    // Step forward until the tab ends inside the strip.
    while (FFirstVisible < L.MaxFirst) {
      // Each step needs a fresh layout, because the tab positions depend on the first visible tab.
      // L sees the new values too, being a reference to the same object.
      ++FFirstVisible;
      InvalidateLayout();
      const Layout& Next = CurrentLayout();
      const RECT NR = Next.Rects[Index];
      if (!IsEmpty(NR) && (Vertical() ? NR.bottom : NR.right) <= Next.Clip) break;
    }
  }
}

// --- Hit testing ------------------------------------------------------------------------------

UINT TCustomTabControl::HitTestFlags(POINT P, int& Index) {
  Index = -1;
  const Layout& L = CurrentLayout();
  // Checked before the tabs, so a point on an arrow is not reported as a tab.
  if (L.Scrolling && (Contains(L.BackArrow, P) || Contains(L.ForwardArrow, P))) return TCHT_NOWHERE;
  for (int I = 0; I < static_cast<int>(L.Rects.size()); ++I) {
    RECT R = L.Rects[I];
    // The part of a tab that runs under the arrows is not visible and does not count as a hit.
    if (L.Scrolling) {
      if (Vertical()) R.bottom = std::min<int>(R.bottom, L.Clip);
      else R.right = std::min<int>(R.right, L.Clip);
    }
    if (IsEmpty(R) || !Contains(R, P)) continue;
    Index = I;
    if (FImages && FImages->Count() > 0 && GetImageIndex(I) >= 0 && !FOwnerDraw) {
      // Uses the painted rectangle because the selected tab is drawn larger than its layout
      // rectangle.
      const RECT Image = PaintRect(I);
      const int ImageLeft = Image.left + kPadding;
      if (P.x >= ImageLeft && P.x < ImageLeft + FImages->Width()) return TCHT_ONITEMICON;
    }
    return TCHT_ONITEMLABEL;
  }
  return TCHT_NOWHERE;
}

int TCustomTabControl::IndexOfTabAt(int X, int Y) {
  TCHITTESTINFO Info{};
  Info.pt = POINT{X, Y};
  // Asked by message, so a descendant that answers TCM_HITTEST itself is heard here as well. The
  // result is -1 when no tab is hit.
  return static_cast<int>(Perform(TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&Info)));
}

THitTests TCustomTabControl::GetHitTestInfoAt(int X, int Y) {
  THitTests Result;
  const RECT Client = GetClientRect();
  if (X < 0) Result.Include(htToLeft);
  else if (X >= Client.right) Result.Include(htToRight);
  if (Y < 0) Result.Include(htAbove);
  else if (Y >= Client.bottom) Result.Include(htBelow);
  TCHITTESTINFO Info{};
  Info.pt = POINT{X, Y};
  Perform(TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&Info));
  if (Info.flags & TCHT_NOWHERE) Result.Include(htNowhere);
  // TCHT_ONITEM combines the icon and label bits, so only both together mean the item as a whole.
  // HitTestFlags sets one of them, which the other branch reports as icon or label plus item.
  if ((Info.flags & TCHT_ONITEM) == TCHT_ONITEM) {
    Result.Include(htOnItem);
  } else {
    if (Info.flags & TCHT_ONITEMICON) Result.Include(htOnIcon);
    if (Info.flags & TCHT_ONITEMLABEL) Result.Include(htOnLabel);
    if (Info.flags & (TCHT_ONITEMICON | TCHT_ONITEMLABEL)) Result.Include(htOnItem);
  }
  return Result;
}

bool TCustomTabControl::TabHighlighted(int Index) const {
  return Index >= 0 && Index < static_cast<int>(FItems.size()) && FItems[Index].Highlighted;
}

bool TCustomTabControl::TabSelected(int Index) const {
  if (Index < 0 || Index >= static_cast<int>(FItems.size())) return false;
  // The current tab counts as selected along with those toggled in a multi-select strip.
  return Index == FTabIndex || FItems[Index].Selected;
}

// --- Selection by the user -------------------------------------------------------------------

bool TCustomTabControl::SelectTabByUser(int Index) {
  // Choosing the current tab again raises no events.
  if (Index < 0 || Index >= static_cast<int>(FItems.size()) || Index == FTabIndex) return false;
  if (!CurrentLayout().Shown[Index]) return false;
  // Asked before anything is changed, so a refusal leaves the selection, the toggled tabs and the
  // scroll position as they were.
  if (!CanChange()) return false;
  for (TabItem& Item : FItems) Item.Selected = false;
  // Selected as the system control does it, not through the virtual
  // SetTabIndex: Change tells descendants what happened.
  FTabIndex = Index;
  MakeTabVisible(Index);
  TabsChanged();
  // Comes last, so that a handler finds the new index, layout and child positions in place.
  Change();
  return true;
}

// Searches from the tab after From, so From may lie just outside the range: -1 to start at the
// first tab, Count to start at the last going backwards. Returns -1 when there is nothing to go
// to.
int TCustomTabControl::NextShownTab(int From, int Step, bool Wrap) {
  const int Count = static_cast<int>(FItems.size());
  if (Count == 0) return -1;
  const Layout& L = CurrentLayout();
  int I = From;
  for (int Tries = 0; Tries < Count; ++Tries) {
    I += Step;
    if (I < 0 || I >= Count) {
      if (!Wrap) return -1;
      // With five tabs, 5 wraps to 0 and -1 wraps to (-1 + 5) % 5 = 4.
      I = (I + Count) % Count;
    }
    if (L.Shown[I]) return I;
  }
  return -1;
}

void TCustomTabControl::KeyDown(WORD& Key, TShiftState Shift) {
  TWinControl::KeyDown(Key, Shift);
  int Target = -1;
  switch (Key) {
    case VK_LEFT: case VK_UP: Target = NextShownTab(FTabIndex < 0 ? 0 : FTabIndex, -1, false); break;
    // With no tab selected the index is -1, so one step forward reaches the first tab.
    case VK_RIGHT: case VK_DOWN: Target = NextShownTab(FTabIndex, 1, false); break;
    case VK_HOME: Target = NextShownTab(-1, 1, false); break;
    case VK_END: Target = NextShownTab(static_cast<int>(FItems.size()), -1, false); break;
    default: return;
  }
  if (Target >= 0) SelectTabByUser(Target);
  // The key is used up even when the selection stays put, for example at the end of the strip.
  Key = 0;
}

void TCustomTabControl::CMDialogKey(TMessage& Message) {
  // The focus may be on the control or on a window inside its pages; Ctrl+Tab elsewhere is passed
  // on.
  const bool FocusInside = HandleAllocated() && (::GetFocus() == FHandle || ::IsChild(FHandle, ::GetFocus()));
  if (Message.WParam == VK_TAB && ::GetKeyState(VK_CONTROL) < 0 && FocusInside && !FItems.empty()) {
    const bool Forward = ::GetKeyState(VK_SHIFT) >= 0;
    // With nothing selected, going forward starts at -1 and finds tab 0, while going back starts
    // at 0 and wraps to the last tab.
    const int Target = NextShownTab(FTabIndex < 0 ? (Forward ? -1 : 0) : FTabIndex, Forward ? 1 : -1, true);
    if (Target >= 0) SelectTabByUser(Target);
    Message.Result = 1;
    return;
  }
  TWinControl::Dispatch(Message);
}

// Makes the dialog handling leave the arrow keys to KeyDown instead of moving the focus with them.
void TCustomTabControl::WMGetDlgCode(TMessage& Message) { Message.Result = DLGC_WANTARROWS; }

// Alt with a tab's accelerator selects that tab, as a click does, when
// CanShowTab allows it.
void TCustomTabControl::CMDialogChar(TMessage& Message) {
  const WORD Key = static_cast<WORD>(Message.WParam);
  for (int I = 0; I < static_cast<int>(FItems.size()); ++I) {
    if (!IsAccel(Key, FItems[I].Text) || !CanShowTab(I) || !CanFocus()) continue;
    // The character counts as handled even if the tab is already selected or the change is
    // refused. Only a successful change moves the focus.
    Message.Result = 1;
    if (I != FTabIndex && SelectTabByUser(I) && HandleAllocated() && !Focused()) SetFocus();
    return;
  }
  TWinControl::Dispatch(Message);
}

// --- Mouse -------------------------------------------------------------------------------------

void TCustomTabControl::SetHotTab(int Index) {
  // Mouse moves arrive often; a repaint follows only when another tab becomes hot.
  if (FHotTab == Index) return;
  FHotTab = Index;
  Invalidate();
}

void TCustomTabControl::MouseLeave() {
  TWinControl::MouseLeave();
  SetHotTab(-1);
}

// A press on the strip: an arrow scrolls (and keeps scrolling while held),
// a tab is selected, or toggled with Ctrl in a multi-select button strip.
bool TCustomTabControl::StripMouseDown(const TWMMouse& Mouse) {
  const Layout& L = CurrentLayout();
  const POINT P = Mouse.Pos();
  if (L.Scrolling && (Contains(L.BackArrow, P) || Contains(L.ForwardArrow, P))) {
    // -1 scrolls back and 1 forward; 0 means that no arrow is held.
    FArrowDown = Contains(L.BackArrow, P) ? -1 : 1;
    ScrollTabs(FArrowDown);
    Invalidate();
    // The capture brings the button release back here even if the pointer has left the control, so
    // the scrolling can stop.
    if (FHandle) {
      ::SetCapture(FHandle);
      SetTimer(FHandle, kArrowTimer, kArrowFirstDelay, nullptr);
    }
    return true;
  }
  const int Index = IndexOfTabAt(P.x, P.y);
  if (Index < 0) return false;
  // The current tab cannot be toggled; a Ctrl click on it falls through to the normal selection,
  // which ignores it.
  if (FMultiSelect && Buttons() && (Mouse.Keys() & MK_CONTROL) && Index != FTabIndex) {
    FItems[Index].Selected = !FItems[Index].Selected;
    Invalidate();
    return true;
  }
  if (!Buttons() && CanFocus() && !Focused()) SetFocus();
  SelectTabByUser(Index);
  // Reported as handled even if the selection was refused, so the press does not go on to the base
  // class.
  return true;
}

bool TCustomTabControl::StopArrow() {
  // False tells the WM_LBUTTONUP handler that no arrow was held and the message should go on.
  if (FArrowDown == 0) return false;
  FArrowDown = 0;
  if (FHandle) {
    KillTimer(FHandle, kArrowTimer);
    if (::GetCapture() == FHandle) ::ReleaseCapture();
  }
  Invalidate();
  return true;
}

void TCustomTabControl::WMTimer(TMessage& Message) {
  if (Message.WParam != kArrowTimer) return TWinControl::Dispatch(Message);
  // A timer message already in the queue can arrive after StopArrow; it must not scroll once more.
  if (FArrowDown == 0) {
    KillTimer(FHandle, kArrowTimer);
    return;
  }
  // Setting a timer with the same id replaces it, which turns the long first delay into the short
  // repeat.
  SetTimer(FHandle, kArrowTimer, kArrowRepeat, nullptr);
  ScrollTabs(FArrowDown);
}

// --- Painting ------------------------------------------------------------------------------------

RECT TCustomTabControl::PaintRect(int Index) {
  const Layout& L = CurrentLayout();
  RECT R = L.Rects[Index];
  // Only the layout rectangle takes part in placing tabs; the growth is for drawing and for the
  // icon test.
  if (IsEmpty(R) || Buttons() || Index != FTabIndex) return R;
  // The selected tab grows along the strip and outwards, and reaches over
  // the body's edge so that the two read as one.
  const int G = kSelectedGrow;
  // On top, a tab at x 50 to 110 and y 2 to 22 is drawn at x 48 to 112 and y 0 to 23. The strip's
  // margin of 2 leaves just enough room for the outward growth.
  switch (FTabPosition) {
    case tpTop: return RECT{R.left - G, R.top - G, R.right + G, R.bottom + 1};
    case tpBottom: return RECT{R.left - G, R.top - 1, R.right + G, R.bottom + G};
    case tpLeft: return RECT{R.left - G, R.top - G, R.right + 1, R.bottom + G};
    case tpRight: return RECT{R.left - 1, R.top - G, R.right + G, R.bottom + G};
  }
  return R;
}

void TCustomTabControl::PaintWindow(HDC DC) { PaintToDC(DC); }

// Paints from back to front: background, body, tabs, arrows. The selected tab overlaps the body's
// edge and the arrows cover the end of the strip, so the order matters.
void TCustomTabControl::PaintToDC(HDC DC) {
  const Layout& L = CurrentLayout();
  // The background around the strip is the control's colour.
  const RECT Client = GetClientRect();
  const int Saved = SaveDC(DC);
  // PaintBody fills this area itself; leaving it out here avoids painting it twice, which would
  // flicker.
  if (!Buttons()) ExcludeClipRect(DC, L.Body.left, L.Body.top, L.Body.right, L.Body.bottom);
  if (ThemeServices()->ThemesEnabled() && ParentBackground() && FParent && FHandle) {
    ThemeServices()->DrawParentBackground(FHandle, DC, nullptr, false);
  } else {
    FillColor(DC, Client, FColor);
  }
  // Also lifts the clipping set above, without which the body could not be painted.
  RestoreDC(DC, Saved);
  PaintBody(DC, L.Body);
  PaintTabs(DC);
  if (L.Scrolling) PaintArrows(DC);
}

void TCustomTabControl::PaintBody(HDC DC, const RECT& Body) {
  if (Buttons()) {
    FillColor(DC, Body, FColor);
    return;
  }
  if (ThemeServices()->ThemesEnabled()) {
    ThemeServices()->DrawElement(DC, ThemeServices()->GetElementDetails(ttPane), Body);
    // The pane supplies the border, and the body's surface is laid one pixel inside so that the
    // border stays visible.
    const RECT Inner{Body.left + 1, Body.top + 1, Body.right - 1, Body.bottom - 1};
    ThemeServices()->DrawElement(DC, ThemeServices()->GetElementDetails(ttBody), Inner);
    return;
  }
  FillColor(DC, Body, FColor);
  RECT Edge = Body;
  DrawEdge(DC, &Edge, EDGE_RAISED, BF_RECT | BF_SOFT);
}

void TCustomTabControl::PaintTabs(HDC DC) {
  const Layout& L = CurrentLayout();
  const int Saved = SaveDC(DC);
  if (L.Scrolling) {
    // Tabs that run into the arrows are cut off there.
    RECT Clip = GetClientRect();
    if (Vertical()) Clip.bottom = L.Clip;
    else Clip.right = L.Clip;
    IntersectClipRect(DC, Clip.left, Clip.top, Clip.right, Clip.bottom);
  }
  // The current tab is left for last because it is drawn larger and overlaps its neighbours.
  for (int I = 0; I < static_cast<int>(L.Rects.size()); ++I)
    if (I != FTabIndex && !IsEmpty(L.Rects[I])) PaintTab(DC, I);
  if (FTabIndex >= 0 && FTabIndex < static_cast<int>(L.Rects.size()) && !IsEmpty(L.Rects[FTabIndex]))
    PaintTab(DC, FTabIndex);
  RestoreDC(DC, Saved);
}

void TCustomTabControl::PaintTab(HDC DC, int Index) {
  const bool Active = TabSelected(Index);
  const bool Hot = FHotTrack && Index == FHotTab && Enabled();
  const RECT R = PaintRect(Index);
  // Indexed by position, so it relies on the order top, bottom, left, right. A line moved across
  // by ScrollOpposite has its open side turned the other way.
  static constexpr TTabPosition Across[] = {tpBottom, tpTop, tpRight, tpLeft};
  const TTabPosition Side = CurrentLayout().Opposite[Index] ? Across[FTabPosition] : FTabPosition;
  if (Buttons()) PaintButtonFrame(DC, R, Active, Hot);
  else PaintTabFrame(DC, R, Side, Index == FTabIndex, Hot);
  RECT Content = R;
  InflateRect(&Content, -2, -2);
  // Fills only inside the 2 pixel inset, so the frame drawn before it remains.
  if (FItems[Index].Highlighted) FillColor(DC, Content, clHighlight);
  PaintTabContent(DC, Index, Content, Index == FTabIndex, Hot);
  if (Index == FTabIndex && Focused() && !FOwnerDraw) {
    RECT Focus = Content;
    InflateRect(&Focus, -1, -1);
    DrawFocusRect(DC, &Focus);
  }
}

void TCustomTabControl::PaintTabFrame(HDC DC, const RECT& R, TTabPosition Side, bool Active, bool Hot) {
  if (ThemeServices()->ThemesEnabled()) {
    // Disabled wins over selected, and selected over hot.
    TThemedTab Part = ttTabItemNormal;
    if (!Enabled()) Part = ttTabItemDisabled;
    else if (Active) Part = ttTabItemSelected;
    else if (Hot) Part = ttTabItemHot;
    DrawOrientedThemeTab(DC, ThemeServices()->GetElementDetails(Part), R, Side);
    return;
  }
  // Classic: light from the top left, the open side towards the body.
  FillColor(DC, R, FColor);
  const TColor Light = clBtnHighlight, Shadow = clBtnShadow, Dark = cl3DDkShadow;
  // A line is a filled rectangle one pixel thick, with the right and bottom coordinates outside
  // it. Each case below leaves out the side that faces the body.
  auto Line = [&](int L, int T, int Rt, int B, TColor C) { FillColor(DC, RECT{L, T, Rt, B}, C); };
  switch (Side) {
    case tpTop:
      Line(R.left, R.top + 2, R.left + 1, R.bottom, Light);
      Line(R.left + 1, R.top + 1, R.left + 2, R.top + 2, Light);
      Line(R.left + 2, R.top, R.right - 2, R.top + 1, Light);
      Line(R.right - 2, R.top + 1, R.right - 1, R.bottom, Shadow);
      Line(R.right - 1, R.top + 2, R.right, R.bottom, Dark);
      break;
    case tpBottom:
      Line(R.left, R.top, R.left + 1, R.bottom - 2, Light);
      Line(R.left + 1, R.bottom - 2, R.left + 2, R.bottom - 1, Light);
      Line(R.left + 2, R.bottom - 2, R.right - 2, R.bottom - 1, Shadow);
      Line(R.left + 2, R.bottom - 1, R.right - 2, R.bottom, Dark);
      Line(R.right - 2, R.top, R.right - 1, R.bottom - 2, Shadow);
      Line(R.right - 1, R.top, R.right, R.bottom - 2, Dark);
      break;
    case tpLeft:
      Line(R.left + 2, R.top, R.right, R.top + 1, Light);
      Line(R.left + 1, R.top + 1, R.left + 2, R.top + 2, Light);
      Line(R.left, R.top + 2, R.left + 1, R.bottom - 2, Light);
      Line(R.left + 2, R.bottom - 2, R.right, R.bottom - 1, Shadow);
      Line(R.left + 2, R.bottom - 1, R.right, R.bottom, Dark);
      break;
    case tpRight:
      Line(R.left, R.top, R.right - 2, R.top + 1, Light);
      Line(R.right - 2, R.top + 1, R.right - 1, R.bottom - 2, Shadow);
      Line(R.right - 1, R.top + 2, R.right, R.bottom - 2, Dark);
      Line(R.left, R.bottom - 2, R.right - 2, R.bottom - 1, Shadow);
      Line(R.left, R.bottom - 1, R.right - 2, R.bottom, Dark);
      break;
  }
}

void TCustomTabControl::PaintButtonFrame(HDC DC, const RECT& R, bool Down, bool Hot) {
  // Only tsButtons is themed. The other button style keeps the plain drawing below, where an idle
  // button has no edge at all.
  if (ThemeServices()->ThemesEnabled() && FStyle == tsButtons) {
    TThemedButton Part = tbPushButtonNormal;
    if (!Enabled()) Part = tbPushButtonDisabled;
    else if (Down) Part = tbPushButtonPressed;
    else if (Hot) Part = tbPushButtonHot;
    ThemeServices()->DrawElement(DC, ThemeServices()->GetElementDetails(Part), R);
    return;
  }
  RECT Edge = R;
  FillColor(DC, R, Down && FStyle == tsButtons ? cl3DLight : FColor);
  if (FStyle == tsButtons) {
    DrawEdge(DC, &Edge, Down ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
  } else if (Down) {
    DrawEdge(DC, &Edge, BDR_SUNKENOUTER, BF_RECT);
  } else if (Hot) {
    DrawEdge(DC, &Edge, BDR_RAISEDINNER, BF_RECT);
  }
}

void TCustomTabControl::PaintTabContent(HDC DC, int Index, RECT R, bool Active, bool Hot) {
  if (FOwnerDraw) {
    // The canvas belongs to the control and only borrows this DC. It must let go of it on every
    // way out, also when a handler throws, or it would keep a handle that is no longer its own
    // after the paint.
    FCanvas->Lock();
    try {
      FCanvas->SetHandle(DC);
      FCanvas->Font()->Assign(FFont);
      FCanvas->Brush()->SetColor(FColor);
      DrawTab(Index, R, Active);
    } catch (...) {
      FCanvas->SetHandle(nullptr);
      FCanvas->Unlock();
      throw;
    }
    FCanvas->SetHandle(nullptr);
    FCanvas->Unlock();
    return;
  }
  const std::string& Text = FItems[Index].Text;
  HGDIOBJ OldFont = SelectObject(DC, FFont->Handle());
  const SIZE Extent = CaptionExtent(DC, Text);
  const bool HasImage = FImages && FImages->Count() > 0 && GetImageIndex(Index) >= 0;
  const int ImageWidth = HasImage ? FImages->Width() + kImageGap : 0;
  // Image and caption are centred together.
  const int Total = ImageWidth + Extent.cx;
  // In a space 100 wide, 60 of content starts 20 from the left. Content that is too wide starts at
  // the left edge and loses its end instead of both sides.
  int X = R.left + std::max(0, (R.right - R.left - Total) / 2);
  if (HasImage) {
    const int Y = R.top + (R.bottom - R.top - FImages->Height()) / 2;
    TCanvas* Canvas = FCanvas;
    Canvas->Lock();
    Canvas->SetHandle(DC);
    FImages->Draw(Canvas, X, Y, GetImageIndex(Index), Enabled());
    Canvas->SetHandle(nullptr);
    Canvas->Unlock();
    // Letting the canvas go leaves the DC with the stock objects: the
    // caption needs the tab font again.
    SelectObject(DC, FFont->Handle());
    X += ImageWidth;
  }
  TColor TextColor = FFont->Color();
  // A grey caption wins over the highlight colour, and the highlight colour over the hot one.
  if (!Enabled() || !CanShowTab(Index)) TextColor = clGrayText;
  else if (FItems[Index].Highlighted) TextColor = clHighlightText;
  else if (Hot && !ThemeServices()->ThemesEnabled()) TextColor = clHotLight;
  SetTextColor(DC, ColorToRGB(TextColor));
  SetBkMode(DC, TRANSPARENT);
  RECT TextRect{X, R.top, R.right, R.bottom};
  DrawText(DC, Text.c_str(), static_cast<int>(Text.size()), &TextRect, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
  SelectObject(DC, OldFont);
}

void TCustomTabControl::PaintArrows(HDC DC) {
  const Layout& L = CurrentLayout();
  // Clears the ground behind both arrows, where a cut-off tab may come close.
  FillColor(DC, RECT{L.BackArrow.left, L.BackArrow.top, L.ForwardArrow.right, L.ForwardArrow.bottom}, FColor);
  // An arrow that cannot scroll any further is drawn as disabled.
  PaintArrow(DC, L.BackArrow, false, FFirstVisible > 0, FArrowDown < 0);
  PaintArrow(DC, L.ForwardArrow, true, FFirstVisible < L.MaxFirst, FArrowDown > 0);
}

void TCustomTabControl::PaintArrow(HDC DC, const RECT& R, bool Forward, bool EnabledArrow, bool Pressed) {
  if (ThemeServices()->ThemesEnabled()) {
    TThemedButton Part = !EnabledArrow ? tbPushButtonDisabled : Pressed ? tbPushButtonPressed : tbPushButtonNormal;
    ThemeServices()->DrawElement(DC, ThemeServices()->GetElementDetails(Part), R);
  } else {
    FillColor(DC, R, clBtnFace);
    RECT Edge = R;
    DrawEdge(DC, &Edge, Pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
  }
  // A small solid triangle pointing along the strip.
  const int CX = (R.left + R.right) / 2 + (Pressed ? 1 : 0), CY = (R.top + R.bottom) / 2 + (Pressed ? 1 : 0);
  const TColor Color = EnabledArrow ? clBtnText : clGrayText;
  for (int I = 0; I < 4; ++I) {
    // Half the height of a column. Forward gives 3, 2, 1, 0, so columns of 7, 5, 3 and 1 pixels
    // narrow to a point; back runs the other way round.
    const int Reach = Forward ? 3 - I : I;  // column I of the triangle
    if (Vertical()) {
      const int Y = CY - 2 + I;
      FillColor(DC, RECT{CX - Reach, Y, CX + Reach + 1, Y + 1}, Color);
    } else {
      const int X = CX - 2 + I;
      FillColor(DC, RECT{X, CY - Reach, X + 1, CY + Reach + 1}, Color);
    }
  }
}

void TCustomTabControl::WMPaint(TWMPaint& Message) {
  CustomPaintHandler(Message);
}

// --- Messages --------------------------------------------------------------------------------------

void TCustomTabControl::TCMHitTest(TMessage& Message) {
  auto* Info = reinterpret_cast<TCHITTESTINFO*>(Message.LParam);
  if (!Info) {
    Message.Result = -1;
    return;
  }
  int Index = -1;
  Info->flags = HitTestFlags(Info->pt, Index);
  Message.Result = Index;
}

void TCustomTabControl::TCMHighlightItem(TMessage& Message) {
  const int Index = static_cast<int>(Message.WParam);
  if (Index < 0 || Index >= static_cast<int>(FItems.size())) {
    Message.Result = 0;
    return;
  }
  // Only the low word carries the on or off flag.
  const bool Highlight = LOWORD(static_cast<DWORD_PTR>(Message.LParam)) != 0;
  if (FItems[Index].Highlighted != Highlight) {
    FItems[Index].Highlighted = Highlight;
    Invalidate();
  }
  Message.Result = 1;
}

void TCustomTabControl::TCMGetItemRect(TMessage& Message) {
  const int Index = static_cast<int>(Message.WParam);
  auto* Rect = reinterpret_cast<RECT*>(Message.LParam);
  Message.Result = 0;
  if (!Rect || Index < 0 || Index >= static_cast<int>(FItems.size())) return;
  *Rect = TabRect(Index);
  // A tab scrolled out of view answers 0, like an index out of range, though its rectangle is then
  // written as empty.
  Message.Result = IsEmpty(*Rect) ? 0 : 1;
}

void TCustomTabControl::TCMAdjustRect(TMessage& Message) {
  // WParam FALSE: a window rectangle becomes the display area; TRUE: the
  // other way round.
  auto* Rect = reinterpret_cast<RECT*>(Message.LParam);
  if (!Rect) return;
  const RECT Client = GetClientRect();
  const RECT Display = DisplayRect();
  // The four distances between client area and display area are applied to the caller's rectangle.
  // With distances of 4, 26, 4 and 4, a window of 0, 0, 200, 100 gives a display area of 4, 26,
  // 196, 96, and TRUE leads back again.
  const int DL = Display.left - Client.left, DT = Display.top - Client.top;
  const int DR = Client.right - Display.right, DB = Client.bottom - Display.bottom;
  if (Message.WParam) {
    Rect->left -= DL;
    Rect->top -= DT;
    Rect->right += DR;
    Rect->bottom += DB;
  } else {
    Rect->left += DL;
    Rect->top += DT;
    Rect->right -= DR;
    Rect->bottom -= DB;
  }
}

void TCustomTabControl::TCMGetItem(TMessage& Message) {
  const int Index = static_cast<int>(Message.WParam);
  auto* Item = reinterpret_cast<TCITEM*>(Message.LParam);
  Message.Result = FALSE;
  if (!Item || Index < 0 || Index >= static_cast<int>(FItems.size())) return;
  if ((Item->mask & TCIF_TEXT) && Item->pszText && Item->cchTextMax > 0) {
    const std::string& Text = FItems[Index].Text;
    // Leaves room for the terminator: a buffer of 10 takes at most 9 characters, and longer text
    // is cut.
    const std::size_t N = std::min(Text.size(), static_cast<std::size_t>(Item->cchTextMax - 1));
    std::memcpy(Item->pszText, Text.data(), N);
    Item->pszText[N] = '\0';
  }
  if (Item->mask & TCIF_IMAGE) Item->iImage = GetImageIndex(Index);
  if (Item->mask & TCIF_PARAM) Item->lParam = reinterpret_cast<LPARAM>(FItems[Index].Object);
  if (Item->mask & TCIF_STATE) {
    DWORD State = 0;
    if (FItems[Index].Highlighted) State |= TCIS_HIGHLIGHTED;
    if (FItems[Index].Selected) State |= TCIS_BUTTONPRESSED;
    // Only the state bits the caller asked for in the mask are returned.
    Item->dwState = State & Item->dwStateMask;
  }
  Message.Result = TRUE;
}

void TCustomTabControl::TCMSetItem(TMessage& Message) {
  const int Index = static_cast<int>(Message.WParam);
  const auto* Item = reinterpret_cast<const TCITEM*>(Message.LParam);
  Message.Result = FALSE;
  if (!Item || Index < 0 || Index >= static_cast<int>(FItems.size())) return;
  if ((Item->mask & TCIF_TEXT) && Item->pszText) FItems[Index].Text = Item->pszText;
  if (Item->mask & TCIF_PARAM) FItems[Index].Object = reinterpret_cast<TObject*>(Item->lParam);
  if (Item->mask & TCIF_STATE) {
    // A state bit changes only if its mask bit is set; the others keep their value.
    if (Item->dwStateMask & TCIS_HIGHLIGHTED) FItems[Index].Highlighted = (Item->dwState & TCIS_HIGHLIGHTED) != 0;
    if (Item->dwStateMask & TCIS_BUTTONPRESSED) FItems[Index].Selected = (Item->dwState & TCIS_BUTTONPRESSED) != 0;
  }
  // One refresh covers all the fields set above.
  TabsEdited();
  Message.Result = TRUE;
}

void TCustomTabControl::TCMInsertItem(TMessage& Message) {
  const auto* Item = reinterpret_cast<const TCITEM*>(Message.LParam);
  Message.Result = -1;
  if (!Item) return;
  // An index past the end appends: 99 with three tabs becomes 3. The answer is the index really
  // used.
  const int Index = std::clamp(static_cast<int>(Message.WParam), 0, static_cast<int>(FItems.size()));
  const std::string Text = (Item->mask & TCIF_TEXT) && Item->pszText ? Item->pszText : "";
  TObject* Object = (Item->mask & TCIF_PARAM) ? reinterpret_cast<TObject*>(Item->lParam) : nullptr;
  // Goes through the string list, so the selected index moves along as it does for any other
  // insertion.
  FTabs->InsertObject(Index, Text, Object);
  Message.Result = Index;
}

void TCustomTabControl::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_PAINT: return WMPaint(Message.As<TWMPaint>());
    case WM_THEMECHANGED:
      // Theme parts and classic edges look different, so the strip is laid out and painted afresh.
      InvalidateLayout();
      Invalidate();
      return TWinControl::Dispatch(Message);
    case WM_GETDLGCODE: return WMGetDlgCode(Message);
    case WM_TIMER: return WMTimer(Message);
    case CM_DIALOGKEY: return CMDialogKey(Message);
    case CM_DIALOGCHAR: return CMDialogChar(Message);
    case CM_FONTCHANGED: return CMFontChanged(Message);
    // The base class updates first; the repaint then adds or removes the focus rectangle of the
    // current tab.
    case WM_SETFOCUS: case WM_KILLFOCUS:
      TWinControl::Dispatch(Message);
      Invalidate();
      return;
    default: return TWinControl::Dispatch(Message);
  }
}

// The window's own handling, as the system control has it: painting (also
// for WM_PRINTCLIENT and for a WM_PAINT that a descendant sends past this
// class), the mouse on the strip and the tab control messages.
void TCustomTabControl::DefaultHandler(TMessage& Message) {
  switch (Message.Msg) {
    case WM_PAINT:
      if (FHandle) return PaintHandler(Message.As<TWMPaint>());
      break;
    case WM_PRINTCLIENT:
      if (Message.WParam) PaintToDC(reinterpret_cast<HDC>(Message.WParam));
      return;
    case WM_LBUTTONDOWN: case WM_LBUTTONDBLCLK:
      // A press outside the tabs and arrows falls through to the base class.
      if (StripMouseDown(Message.As<TWMMouse>())) return;
      break;
    case WM_LBUTTONUP:
      if (StopArrow()) return;
      break;
    case WM_MOUSEMOVE:
      // Does not return, so the base class sees each move as well.
      if (FHotTrack) {
        const TWMMouse& Mouse = Message.As<TWMMouse>();
        SetHotTab(IndexOfTabAt(Mouse.XPos(), Mouse.YPos()));
      }
      break;
    case TCM_GETITEMCOUNT: Message.Result = static_cast<LRESULT>(FItems.size()); return;
    case TCM_GETCURSEL: Message.Result = FTabIndex; return;
    case TCM_GETCURFOCUS: Message.Result = FTabIndex; return;
    case TCM_SETCURSEL: case TCM_SETCURFOCUS: {
      const int Previous = FTabIndex;
      // Answers with the tab selected before, or -1 on failure. -1 is also the answer when no tab
      // was selected until now.
      Message.Result = SelectQuietly(static_cast<int>(Message.WParam)) ? Previous : -1;
      return;
    }
    case TCM_GETROWCOUNT: Message.Result = RowCount(); return;
    case TCM_HITTEST: return TCMHitTest(Message);
    case TCM_HIGHLIGHTITEM: return TCMHighlightItem(Message);
    case TCM_GETITEMRECT: return TCMGetItemRect(Message);
    case TCM_ADJUSTRECT: return TCMAdjustRect(Message);
    case TCM_GETITEMA: return TCMGetItem(Message);
    case TCM_SETITEMA: return TCMSetItem(Message);
    case TCM_INSERTITEMA: return TCMInsertItem(Message);
    case TCM_DELETEITEM: {
      const int Index = static_cast<int>(Message.WParam);
      Message.Result = FALSE;
      // Checked here so that a bad index answers FALSE instead of reaching the list's Error call.
      if (Index < 0 || Index >= static_cast<int>(FItems.size())) return;
      FTabs->Delete(Index);
      Message.Result = TRUE;
      return;
    }
    case TCM_DELETEALLITEMS:
      FTabs->Clear();
      Message.Result = TRUE;
      return;
  }
  TWinControl::DefaultHandler(Message);
}

// --- Published properties ------------------------------------------------------------------------

void TCustomTabControl::DeclareProperties(TPropertyList& p) {
  // The declared default has to agree with the value the constructor gives FTabStop, because
  // properties at their default are not written to form files.
  p.Boolean("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop, true);
}

void TTabControl::DeclareProperties(TPropertyList& p) {
  p.Boolean("HotTrack", &TCustomTabControl::HotTrack, &TCustomTabControl::SetHotTrack, false);
  p.Component("Images", &TCustomTabControl::Images, &TCustomTabControl::SetImages);
  p.Boolean("MultiLine", &TCustomTabControl::MultiLine, &TCustomTabControl::SetMultiLine, false);
  p.Boolean("MultiSelect", &TCustomTabControl::MultiSelect, &TCustomTabControl::SetMultiSelect, false);
  p.Boolean("OwnerDraw", &TCustomTabControl::OwnerDraw, &TCustomTabControl::SetOwnerDraw, false);
  p.Boolean("RaggedRight", &TCustomTabControl::RaggedRight, &TCustomTabControl::SetRaggedRight, false);
  p.Boolean("ScrollOpposite", &TCustomTabControl::ScrollOpposite, &TCustomTabControl::SetScrollOpposite, false);
  p.Enumeration("Style", &TCustomTabControl::Style, &TCustomTabControl::SetStyle, tsTabs);
  p.Integer("TabHeight", &TCustomTabControl::TabHeight, &TCustomTabControl::SetTabHeight, 0);
  p.Enumeration("TabPosition", &TCustomTabControl::TabPosition, &TCustomTabControl::SetTabPosition, tpTop);
  // Tabs before TabIndex: the index needs the tabs it points at.
  p.Strings("Tabs", &TCustomTabControl::Tabs, &TCustomTabControl::SetTabs);
  // The default of -1 stands for no selected tab.
  p.Integer("TabIndex", &TCustomTabControl::TabIndex, [](TCustomTabControl* C, int V) { C->SetTabIndex(V); }, -1);
  p.Integer("TabWidth", &TCustomTabControl::TabWidth, &TCustomTabControl::SetTabWidth, 0);
  p.Event("OnChange", &TCustomTabControl::OnChange);
  p.Event("OnChanging", &TCustomTabControl::OnChanging);
  p.Event("OnDrawTab", &TCustomTabControl::OnDrawTab);
  p.Event("OnGetImageIndex", &TCustomTabControl::OnGetImageIndex);
}

namespace {
// Form files name this class.
const bool TabControlRegistered = [] {
  // Runs while static objects are initialised, before any form is read. The constant exists only
  // to make this call happen.
  RegisterClass(TTabControl::StaticClass());
  return true;
}();
}  // namespace
