/*
 * Shows a scrolling list of items grouped under section headers, with optional check boxes, images
 * and a column header. A change to an item or section travels up through its collections to the
 * view, which sets the scroll range again and redraws a row, a header or the whole list. Painting,
 * hit testing, selection and paging share one cached table of section offsets, which has to be
 * dropped when a count or height changes. The draw methods paint on the view's list canvas, whose
 * handle is lent by the caller. BeginUpdate holds back range and repaint work until EndUpdate.
 */
#include "lists/KxListView.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "foundation/KxUnits.h"
#include "vcl/classes/ClassRegistry.h"
#include "vcl/graphics/Colors.h"
#include "vcl/kernel/Application.h"
#include "vcl/rtl/Math.h"
#include "winapi/Windows.h"

namespace {

// Shared by drawing and hit testing, and also the least row height once check boxes are turned on.
constexpr int kCheckBoxSize = 14;
constexpr int kSectionGap = 4;    // below each section header
constexpr int kSelectMargin = 10;  // a row scrolled into view keeps this distance

// Builds the default caption from the class name and the current index, so an item created at
// index 2 starts as "TKxSectionItem2".
std::string Numbered(const char* ClassName, int Index) { return std::string(ClassName) + std::to_string(Index); }

// Edges are half-open: rectangles that only touch do not meet. Rows 0..20 and 20..40 share the
// edge 20, and a clip that ends at 20 leaves the second one out.
bool RectsMeet(const TRect& A, const TRect& B) {
  return A.left < B.right && B.left < A.right && A.top < B.bottom && B.top < A.bottom;
}

// True just for the all-zero rectangle, which GetItemRect and GetSectionRect return for "no
// place". A flat rectangle at another position does not count as empty.
bool IsEmptyRect(const TRect& R) { return R.left == 0 && R.top == 0 && R.right == 0 && R.bottom == 0; }

// A channel of the curve from C1 to C2: leaves C1 at 0, two thirds of the
// way at the middle, C2 at the last column.
int GradientChannel(int C1, int C2, int X, int W) {
  // The divisor grows with X, which bends the line into a curve. With W = 60, C1 = 0 and C2 = 90,
  // column 30 has D = 45 and gives 60, and column 59 has D = 59 and gives 90.
  const int D = (W + X) / 2;
  // D is 0 when W is 1 and X is 0; the start colour is returned there instead of dividing by zero.
  if (D == 0) return C1;
  return (C1 + MulDiv(X, C2 - C1, D)) & 0xFF;
}

// ColorToRGB first turns system colours such as clWindow into real ones, because the three
// channels are interpolated separately.
COLORREF GradientColor(TColor C1, TColor C2, int X, int W) {
  const COLORREF A = ColorToRGB(C1), B = ColorToRGB(C2);
  return RGB(GradientChannel(GetRValue(A), GetRValue(B), X, W), GradientChannel(GetGValue(A), GetGValue(B), X, W),
             GradientChannel(GetBValue(A), GetBValue(B), X, W));
}

}  // namespace

// ---- TKxSectionItem ----------------------------------------------------------

TKxSectionItem::TKxSectionItem(TCollection* Collection) : TCollectionItem(Collection) {}

TKxSectionItem::~TKxSectionItem() = default;

void TKxSectionItem::DeclareProperties(TPropertyList& p) {
  using I = TKxSectionItem;
  p.String("Caption", &I::Caption, &I::SetCaption).NoDefault();
  p.Boolean("Checked", &I::Checked, &I::SetChecked).NoDefault();
  p.Integer("ImageIndex", &I::ImageIndex, &I::SetImageIndex).NoDefault();
  p.Integer("Tag", &I::Tag, &I::SetTag).NoDefault();
  p.Strings("SubItems", [](I* Item) { return Item->SubItems(); }, [](I* Item, TStrings* V) { Item->SetSubItems(V); });
}

// The default caption passes through OnChanging like any other, so a handler can refuse it. The
// caption then stays empty and GetDisplayName falls back to the class name.
void TKxSectionItem::AfterConstruction() {
  TCollectionItem::AfterConstruction();
  // Whole now: the caption goes through the vetoable setter.
  SetCaption(Numbered(ClassName(), Index()));
}

// Runs before the inherited call, while the item can still reach its view through its collection,
// so that the view drops a selection pointing at this item.
void TKxSectionItem::BeforeDestruction() {
  if (TKxSectionItems* Items = OwnerItems()) Items->ItemDeleted(this);
  TCollectionItem::BeforeDestruction();
}

// Null when the item has no collection or sits in one of another kind. OwnerSection and ListView
// pass that null on, so a detached item can still be changed without a view.
TKxSectionItems* TKxSectionItem::OwnerItems() const { return dynamic_cast<TKxSectionItems*>(Collection()); }

TKxSection* TKxSectionItem::OwnerSection() const {
  TKxSectionItems* Items = OwnerItems();
  return Items ? Items->OwnerSection() : nullptr;
}

TKxCustomListView* TKxSectionItem::ListView() const {
  TKxSection* Section = OwnerSection();
  return Section ? Section->ListView() : nullptr;
}

// The string list is made on first access and its OnChange is tied to this item, so items without
// sub-items carry no list. Merely asking for it creates it.
TStrings* TKxSectionItem::SubItems() {
  if (!FSubItems) {
    FSubItems.Reset(new TStringList());
    FSubItems->SetOnChange([this](TObject* Sender) { SubItemsChanged(Sender); });
  }
  return FSubItems;
}

// Edits made directly on the string list arrive here through its OnChange, so they redraw the row
// and are reported just as a property setter does it.
void TKxSectionItem::SubItemsChanged(TObject*) {
  if (!CanChange(icSubitems)) return;
  UpdateListView();
  Changed(icSubitems);
}

// An item outside a view has nobody to ask and may change freely.
bool TKxSectionItem::CanChange(TKxItemChange Change) {
  TKxCustomListView* View = ListView();
  return !View || View->CanChangeItem(this, Change);
}

void TKxSectionItem::Changed(TKxItemChange Change) {
  if (TKxCustomListView* View = ListView()) View->ItemChanged(this, Change);
}

// Brings the scroll range up to date first and then redraws this one row. The range has to come
// first because the row's position is computed from the offsets that CollectionChanged
// invalidates.
void TKxSectionItem::UpdateListView() {
  TKxSectionItems* Items = OwnerItems();
  if (!Items) return;
  // Inside a batch of its collection the range is taken once, at its end.
  if (Items->UpdateDepth() > 0) return;
  if (TKxSection* Section = Items->OwnerSection())
    if (TKxSections* Sections = Section->GetOwnerSections()) Sections->CollectionChanged();
  Items->UpdateItem(this);
}

// The pattern of the item setters: an equal value or a refusal by OnChanging leaves everything as
// it was. Otherwise the value is stored, the row redrawn and OnChange told last, so that its
// handler already sees the new state.
void TKxSectionItem::SetCaption(const TCaption& Value) {
  if (FCaption == Value || !CanChange(icText)) return;
  FCaption = Value;
  UpdateListView();
  Changed(icText);
}

void TKxSectionItem::SetChecked(bool Value) {
  if (FChecked == Value || !CanChange(icChecked)) return;
  FChecked = Value;
  UpdateListView();
  Changed(icChecked);
}

void TKxSectionItem::SetImageIndex(TImageIndex Value) {
  if (FImageIndex == Value || !CanChange(icImage)) return;
  FImageIndex = Value;
  UpdateListView();
  Changed(icImage);
}

std::string TKxSectionItem::GetDisplayName() { return FCaption.empty() ? ClassName() : FCaption; }

// ---- TKxSectionItems -----------------------------------------------------------

TKxSectionItems::TKxSectionItems(TKxSection* AOwnerSection)
    : TCollection(TKxSectionItem::StaticClass()), FOwnerSection(AOwnerSection) {}

TPersistent* TKxSectionItems::GetOwner() { return FOwnerSection; }

TKxSections* TKxSectionItems::Sections() const { return FOwnerSection ? FOwnerSection->GetOwnerSections() : nullptr; }

// A depth of its own is kept beside the inherited counter, because the items and this class test
// it to hold back their redraws.
void TKxSectionItems::BeginUpdate() {
  TCollection::BeginUpdate();
  ++FUpdateDepth;
}

// The inherited call runs while FUpdateDepth still counts this batch, so an Update it triggers
// returns at once and the list is repainted a single time, below.
void TKxSectionItems::EndUpdate() {
  TCollection::EndUpdate();
  // Keeps an EndUpdate without a matching BeginUpdate from driving the depth below zero, which
  // would block the later tests for 0.
  if (FUpdateDepth <= 0) return;
  // Only the outermost call goes on: after two BeginUpdate calls the first EndUpdate takes the
  // depth from 2 to 1 and returns.
  if (--FUpdateDepth > 0) return;
  // Items added or deleted in the batch change the range as well.
  if (TKxSections* S = Sections()) {
    S->CollectionChanged();
    S->Paint();
  }
}

// Outside a batch, a change to the collection sets the range again and repaints the whole list,
// since the rows below it may have moved.
void TKxSectionItems::Update(TCollectionItem* Item) {
  TCollection::Update(Item);
  if (FUpdateDepth != 0) return;
  if (TKxSections* S = Sections()) {
    S->CollectionChanged();
    S->Paint();
  }
}

// Offsets are invalidated inside a batch too, because geometry may be asked for before the batch
// ends. An extracted item is treated like a deleted one: it may live on elsewhere but must not
// stay the selection here.
void TKxSectionItems::Notify(TCollectionItem* Item, TCollectionNotification Action) {
  TCollection::Notify(Item, Action);
  if (TKxSections* S = Sections()) S->InvalidateOffsets();
  if (Action == cnDeleting || Action == cnExtracting) ItemDeleted(static_cast<TKxSectionItem*>(Item));
}

void TKxSectionItems::ItemDeleted(TKxSectionItem* Item) {
  TKxSections* S = Sections();
  if (S && S->OwnerListView()) S->OwnerListView()->ItemDeleted(Item);
}

void TKxSectionItems::UpdateItem(TKxSectionItem* Item) {
  if (FUpdateDepth != 0) return;
  if (TKxSections* S = Sections()) S->UpdateItem(Item);
}

void TKxSectionItems::ExchangeItems(int A, int B) {
  // Swapping in place gives what moving A to B and B back to A gives,
  // without shifting the items between.
  Exchange(A, B);
}

// Compare receives this collection, two indexes and Data, not the items themselves. Fewer than two
// items or an empty Compare changes nothing.
void TKxSectionItems::Sort(TKxSectionItemsCompare Compare, int Data) {
  if (Count() < 2 || !Compare) return;
  BeginUpdate();
  try {
    QuickSort(0, Count() - 1, Compare, Data);
  } catch (...) {
    // Compare is the caller's code and may throw. The batch is closed before the exception goes
    // on, or the collection would stay silent for good; since items are only swapped, none is lost
    // from a half-sorted list.
    EndUpdate();
    throw;
  }
  EndUpdate();
}

// Hoare partition around the pivot's item (its index follows the swaps).
// The scans stop at the bounds even when Compare is inconsistent, and the
// smaller part is sorted by recursion, the larger one by the loop, so the
// depth stays below log2(Count).
void TKxSectionItems::QuickSort(int L, int R, TKxSectionItemsCompare Compare, int Data) {
  while (L < R) {
    // P is the pivot's index, not a copy, because Compare works on indexes. For 3, 1, 2 the pivot
    // is index 1 (value 1); the first swap gives 1, 3, 2 and P becomes 0. The loop goes on with L
    // = 1, swaps 3 and 2, and the order is 1, 2, 3.
    int I = L, J = R, P = L + (R - L) / 2;
    do {
      while (I < R && Compare(this, I, P, Data) < 0) ++I;
      while (J > L && Compare(this, J, P, Data) > 0) --J;
      if (I <= J) {
        if (I != J) ExchangeItems(I, J);
        // The swap may just have moved the pivot. Without following it, the rest of the pass would
        // compare against a different item.
        if (P == I) P = J;
        else if (P == J) P = I;
        ++I;
        --J;
      }
    } while (I <= J);
    if (J - L < R - I) {
      if (L < J) QuickSort(L, J, Compare, Data);
      L = I;
    } else {
      if (I < R) QuickSort(I, R, Compare, Data);
      R = J;
    }
  }
}

// ---- TKxSection ------------------------------------------------------------------

TKxSection::TKxSection(TCollection* Collection)
    : TCollectionItem(Collection), FItems(new TKxSectionItems(this)) {}

void TKxSection::DeclareProperties(TPropertyList& p) {
  using S = TKxSection;
  p.String("Caption", &S::Caption, &S::SetCaption).NoDefault();
  p.Collection("Items", &S::Items, &S::SetItems);
  p.Integer("ImageIndex", &S::ImageIndex, &S::SetImageIndex).NoDefault();
}

// Unlike an item's caption, a section's caption is not put before OnChanging.
void TKxSection::AfterConstruction() {
  TCollectionItem::AfterConstruction();
  SetCaption(Numbered(ClassName(), Index()));
}

TKxSections* TKxSection::GetOwnerSections() const { return dynamic_cast<TKxSections*>(Collection()); }

TKxCustomListView* TKxSection::ListView() const {
  TKxSections* S = GetOwnerSections();
  return S ? S->OwnerListView() : nullptr;
}

void TKxSection::UpdateListView() {
  if (TKxCustomListView* View = ListView()) View->UpdateSection(this);
}

void TKxSection::SetCaption(const TCaption& Value) {
  if (FCaption == Value) return;
  FCaption = Value;
  UpdateListView();
}

void TKxSection::SetImageIndex(TImageIndex Value) {
  if (FImageIndex == Value) return;
  FImageIndex = Value;
  UpdateListView();
}

std::string TKxSection::GetDisplayName() { return FCaption.empty() ? ClassName() : FCaption; }

// Paints a header in layers: background, image, caption, then the gradient strip along the bottom
// edge. Image and caption keep clear of the strip by its height. Does nothing for a section
// outside a collection or without a view.
void TKxSection::Draw(TKxCustomListView* View, const TRect& R) {
  TKxSections* S = GetOwnerSections();
  if (!S || !View) return;
  TCanvas* C = View->ListCanvas();
  // Lock and Unlock are paired on both ways out, so an exception while drawing does not leave the
  // canvas locked.
  C->Lock();
  try {
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(View->Color());
    C->FillRect(R);
    C->Brush()->SetStyle(bsClear);
    TCustomImageList* Images = View->SectionImages();
    const bool HasImage = Images && FImageIndex > -1 && FImageIndex < Images->Count();
    const int GradientHeight = S->GradientHeight();
    TRect T = R;
    T.left += S->HeaderTextOffset();
    if (HasImage) {
      // The image stands two pixels above the gradient strip; SetHeaderHeight reserves the same
      // two pixels when it works out the least height.
      Images->Draw(C, R.left + S->HeaderTextOffset(), R.bottom - GradientHeight - 2 - Images->Height(), FImageIndex,
                   true);
      T.left += Images->Width() + 2;
    }
    T.bottom -= GradientHeight;
    C->Font()->Assign(S->Font());
    const TKxSectionTextAlign A = S->TextAlign();
    const UINT Align = A == TKxSectionTextAlign::taTop      ? DT_TOP
                       : A == TKxSectionTextAlign::taBottom ? DT_BOTTOM
                                                            : DT_VCENTER;
    ::DrawText(C->Handle(), FCaption.c_str(), static_cast<int>(FCaption.size()), &T, DT_SINGLELINE | Align);
    // GradientWidth is a percentage of the header: 60 on a header 260 pixels wide gives a strip of
    // 156. The bitmap has one column per percent and is stretched to that width.
    const int Width = std::abs(R.right - R.left) * S->GradientWidth() / 100;
    TBitmap* G = S->GradientBitmap();
    if (Width > 0 && GradientHeight > 0 && G->Width() > 0)
      C->CopyRect(TRect{R.left, R.bottom - GradientHeight, R.left + Width, R.bottom}, G->Canvas(),
                  TRect{0, 0, G->Width(), G->Height()});
  } catch (...) {
    C->Unlock();
    throw;
  }
  C->Unlock();
}

// ---- TKxSections ----------------------------------------------------------------------

TKxSections::TKxSections(TKxCustomListView* AOwnerListView)
    : TCollection(TKxSection::StaticClass()),
      FOwnerListView(AOwnerListView),
      FFont(new TFont()),
      FGradientBitmap(new TBitmap()) {
  // The style is set before OnChange is hooked, so FontChanged does not start measuring through a
  // view that is still being built.
  FFont->SetStyle(TFontStyles{fsBold});
  FFont->OnChange = [this](TObject* Sender) { FontChanged(Sender); };
  UpdateGradient();
}

TKxSections::~TKxSections() = default;

void TKxSections::DeclareProperties(TPropertyList& p) {
  using S = TKxSections;
  p.Object("Font", &S::Font, &S::SetFont);
  p.Color("Gradient", &S::Gradient, &S::SetGradient, 15446385);
  p.Integer("HeaderTextOffset", &S::HeaderTextOffset, &S::SetHeaderTextOffset).NoDefault();
  p.Integer("ItemsOffset", &S::ItemsOffset, &S::SetItemsOffset).NoDefault();
  p.Integer("HeaderHeight", &S::HeaderHeight, &S::SetHeaderHeight, 20);
  p.Boolean("CheckBoxes", &S::CheckBoxes, &S::SetCheckBoxes, false);
  p.Integer("GradientWidth", &S::GradientWidth, &S::SetGradientWidth, 60);
  p.Integer("GradientHeight", &S::GradientHeight, &S::SetGradientHeight, 1);
  p.Boolean("FlatCheckBoxes", &S::FlatCheckBoxes, &S::SetFlatCheckBoxes, false);
  p.Enumeration("TextAlign", &S::TextAlign, &S::SetTextAlign, TKxSectionTextAlign::taBottom);
  p.Integer("ItemHeight", &S::ItemHeight, &S::SetItemHeight, 20);
}

TPersistent* TKxSections::GetOwner() { return FOwnerListView; }

int TKxSections::TextHeight() {
  return FOwnerListView ? FOwnerListView->MeasureTextHeight(FOwnerListView->Font()) : 0;
}

// The strip may take at most a fifth of the header, by integer division: 4 pixels for a header of
// 20, and none for a header lower than 5.
void TKxSections::ClampGradientHeight() {
  if (FGradientRect.bottom > FHeaderHeight / 5) FGradientRect.bottom = FHeaderHeight / 5;
}

void TKxSections::SetFont(TFont* Value) { FFont->Assign(Value); }

// Replaces the header height with what the new font needs, so a height set earlier is lost. Text
// of 13 pixels with a gradient of 1 needs 16; section images 16 high raise that to 19.
void TKxSections::FontChanged(TObject*) {
  if (!FOwnerListView) return;
  int Height = FOwnerListView->MeasureTextHeight(FFont) + GradientHeight() + 2;
  if (TCustomImageList* Images = FOwnerListView->SectionImages())
    Height = std::max(Height, GradientHeight() + Images->Height() + 2);
  FHeaderHeight = Height;
  ClampGradientHeight();
  FOffsetsValid = false;
  CollectionChanged();
  Paint();
}

void TKxSections::SetGradient(TColor Value) {
  if (FGradient == Value) return;
  FGradient = Value;
  UpdateGradient();
  Paint();
}

void TKxSections::SetHeaderTextOffset(int Value) {
  if (FHeaderTextOffset == Value) return;
  FHeaderTextOffset = Value;
  Paint();
}

void TKxSections::SetItemsOffset(int Value) {
  if (FItemsOffset == Value) return;
  FItemsOffset = Value;
  Paint();
}

// A negative height counts as 0. With section images the header is never lower than image, strip
// and two pixels: with images of 16 and a strip of 1, asking for 10 gives 19.
void TKxSections::SetHeaderHeight(int Value) {
  Value = std::max(0, Value);
  if (FHeaderHeight == Value) return;
  TCustomImageList* Images = FOwnerListView ? FOwnerListView->SectionImages() : nullptr;
  FHeaderHeight = Images ? std::max(Value, GradientHeight() + Images->Height() + 2) : Value;
  // A lower header may leave the strip too tall. The strip is then cut and its bitmap, which has
  // the strip's height, is built again.
  if (GradientHeight() > FHeaderHeight / 5) {
    ClampGradientHeight();
    UpdateGradient();
  }
  FOffsetsValid = false;
  CollectionChanged();
  Paint();
}

// Rows too low for a check box grow to its height. Turning the boxes off does not shrink them
// back.
void TKxSections::SetCheckBoxes(bool Value) {
  if (FCheckBoxes == Value) return;
  FCheckBoxes = Value;
  if (Value && FItemHeight < kCheckBoxSize) {
    FItemHeight = kCheckBoxSize;
    FOffsetsValid = false;
    CollectionChanged();
  }
  Paint();
}

// The percentage is kept in FGradientRect.right and is also the number of bitmap columns, so a
// change rebuilds the bitmap. At 0 no strip is drawn.
void TKxSections::SetGradientWidth(TPercent Value) {
  Value = std::clamp(Value, 0, 100);
  if (FGradientRect.right == Value) return;
  FGradientRect.right = Value;
  UpdateGradient();
  Paint();
}

// Kept in FGradientRect.bottom. With a header of 20, asking for 10 stores 4.
void TKxSections::SetGradientHeight(int Value) {
  Value = std::max(0, Value);
  if (FGradientRect.bottom == Value) return;
  FGradientRect.bottom = std::min(Value, FHeaderHeight / 5);
  UpdateGradient();
  Paint();
}

void TKxSections::SetFlatCheckBoxes(bool Value) {
  if (FFlatCheckBoxes == Value) return;
  FFlatCheckBoxes = Value;
  Paint();
}

void TKxSections::SetTextAlign(TKxSectionTextAlign Value) {
  if (FTextAlign == Value) return;
  FTextAlign = Value;
  Paint();
}

// The value asked for is raised to the item images, the check box and the text height of the
// list's font, as far as each applies. With text of 13 and neither images nor boxes, any request
// below 13, even a negative one, gives 13.
void TKxSections::SetItemHeight(int Value) {
  if (FItemHeight == Value) return;
  TCustomImageList* Images = FOwnerListView ? FOwnerListView->ItemImages() : nullptr;
  if (Images) Value = std::max(Value, Images->Height());
  if (FCheckBoxes) Value = std::max(Value, kCheckBoxSize);
  Value = std::max(Value, TextHeight());
  // Paint, GetItemAtXY and the paging methods divide by the row height, so it must not become 0.
  Value = std::max(Value, 1);
  FItemHeight = Value;
  FOffsetsValid = false;
  CollectionChanged();
  Paint();
}

// Columns of the curve from Gradient to the list's colour.  A gradient one
// column wide is its start colour.
void TKxSections::UpdateGradient() {
  const int W = GradientWidth();
  const int H = GradientHeight();
  // The bitmap is resized even when a size is 0, and Draw then skips it because of its width or
  // the strip's height.
  FGradientBitmap->SetSize(W, H);
  if (W <= 0 || H <= 0) return;
  TCanvas* C = FGradientBitmap->Canvas();
  // The curve ends in the list's own colour, so that the strip fades into the background. The
  // bitmap therefore has to be rebuilt when that colour changes, which Dispatch does.
  const TColor End = FOwnerListView ? FOwnerListView->Color() : clWindow;
  for (int X = 0; X < W; ++X) {
    C->Pen()->SetColor(static_cast<TColor>(GradientColor(FGradient, End, X, W)));
    C->MoveTo(X, 0);
    // LineTo leaves out its end point, so the line covers rows 0 to H - 1, the full height of the
    // bitmap.
    C->LineTo(X, H);
  }
}

void TKxSections::BeginUpdate() {
  TCollection::BeginUpdate();
  ++FUpdateDepth;
}

void TKxSections::EndUpdate() {
  TCollection::EndUpdate();
  if (FUpdateDepth <= 0) return;
  // The depth goes down before the two calls below, because both return early while the collection
  // is updating.
  --FUpdateDepth;
  CollectionChanged();
  Paint();
}

void TKxSections::Update(TCollectionItem* Item) {
  TCollection::Update(Item);
  FOffsetsValid = false;
  CollectionChanged();
  Paint();
}

// When the section that leaves holds the selected item, the selection is dropped now, while the
// item can still name its section.
void TKxSections::Notify(TCollectionItem* Item, TCollectionNotification Action) {
  TCollection::Notify(Item, Action);
  FOffsetsValid = false;
  if (Action == cnDeleting || Action == cnExtracting) {
    TKxSection* Section = static_cast<TKxSection*>(Item);
    if (FOwnerListView && FOwnerListView->SelectedItem() &&
        FOwnerListView->SelectedItem()->OwnerSection() == Section)
      FOwnerListView->ItemDeleted(FOwnerListView->SelectedItem());
  }
}

// Repaints the whole list at once; inside a batch it does nothing and EndUpdate makes up for it.
void TKxSections::Paint() {
  if (!IsUpdating() && FOwnerListView) FOwnerListView->Repaint();
}

// The offsets are dropped on every call, even in a batch or with automatic scrolling off, because
// they are needed for drawing as well. Only the scroll range depends on those conditions.
void TKxSections::CollectionChanged() {
  FOffsetsValid = false;
  if (!FOwnerListView || IsUpdating() || !FOwnerListView->ListAutoScroll()) return;
  // One extra row is added here and SetVirtualSize adds half a row more, which leaves room below
  // the last item. The -1 leaves the horizontal range alone.
  FOwnerListView->SetVirtualSize(-1, FOwnerListView->GetAllItemsAndSectionsHeight() + FItemHeight);
}

void TKxSections::UpdateItem(TKxSectionItem* Item) {
  if (!IsUpdating() && FOwnerListView) FOwnerListView->UpdateItem(Item);
}

// The batch on the sections keeps each Clear from repainting the list; range and picture are
// renewed once at the end.
void TKxSections::ClearItems() {
  BeginUpdate();
  try {
    for (int I = 0; I < Count(); ++I) Items(I)->Items()->Clear();
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

// Each section is sorted by itself, so items do not move from one section to another.
void TKxSections::Sort(TKxSectionItemsCompare Compare, int Data) {
  BeginUpdate();
  try {
    for (int I = 0; I < Count(); ++I) Items(I)->Items()->Sort(Compare, Data);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

// The table has one entry more than there are sections, and the last holds the total height. With
// a header of 20, the gap of 4 and rows of 20, sections of 3 and 0 items give 0, 84 and 108: an
// empty section still takes its header and gap.
void TKxSections::RebuildOffsets() {
  FOffsets.resize(static_cast<size_t>(Count()) + 1);
  int Y = 0;
  for (int I = 0; I < Count(); ++I) {
    FOffsets[I] = Y;
    Y += FHeaderHeight + kSectionGap + Items(I)->Items()->Count() * FItemHeight;
  }
  FOffsets[Count()] = Y;
  FOffsetsValid = true;
}

// Rebuilds the table on first use after an invalidation, so many changes in a row cost one
// rebuild. The size test catches a count that no longer fits the table. An index equal to Count
// gives the total height.
int TKxSections::SectionTop(int SectionIndex) {
  if (!FOffsetsValid || FOffsets.size() != static_cast<size_t>(Count()) + 1) RebuildOffsets();
  return FOffsets[std::clamp(SectionIndex, 0, Count())];
}

int TKxSections::TotalHeight() { return SectionTop(Count()); }

// Finds the last section that starts at or above Y. With offsets 0, 84 and 108, Y = 83 gives
// section 0, Y = 84 gives section 1, and 108 lies past the end and gives -1.
int TKxSections::SectionAtY(int Y) {
  // TotalHeight also rebuilds a stale table, so it has to run before the iterators below are
  // taken.
  if (Count() == 0 || Y < 0 || Y >= TotalHeight()) return -1;
  auto Begin = FOffsets.begin(), End = FOffsets.begin() + Count();
  return static_cast<int>(std::upper_bound(Begin, End, Y) - Begin) - 1;
}

// ---- The column header ------------------------------------------------------------------

TKxListViewHeader::TKxListViewHeader(TComponent* AOwner) : TCustomHeaderControl(AOwner) {
  // The column header keeps its button colour instead of following the colour of the list.
  SetParentColor(false);
  SetColor(clBtnFace);
}

// This object stores no settings of its own: its getters and setters pass straight to the header
// control. Through it the control's settings appear as the list's Header property, while
// GetChildren keeps the control itself out of the list's children.
TPersistent* TKxListViewHeaderInterface::GetOwner() { return FOwner; }
TKxListViewHeader* TKxListViewHeaderInterface::Header() const { return FOwner->HeaderControl(); }

void TKxListViewHeaderInterface::DeclareProperties(TPropertyList& p) {
  using H = TKxListViewHeaderInterface;
  p.Integer("BorderWidth", &H::BorderWidth, &H::SetBorderWidth).NoDefault();
  p.Object("Font", &H::Font, &H::SetFont);
  p.Component("Images", &H::Images, &H::SetImages);
  p.Collection("Sections", &H::Sections, &H::SetSections);
  p.Enumeration("Style", &H::Style, &H::SetStyle).NoDefault();
  p.Integer("Height", &H::Height, &H::SetHeight).NoDefault();
}

int TKxListViewHeaderInterface::BorderWidth() const { return Header()->BorderWidth(); }
void TKxListViewHeaderInterface::SetBorderWidth(int Value) { Header()->SetBorderWidth(Value); }
TFont* TKxListViewHeaderInterface::Font() const { return Header()->Font(); }
void TKxListViewHeaderInterface::SetFont(TFont* Value) { Header()->SetFont(Value); }
TCustomImageList* TKxListViewHeaderInterface::Images() const { return Header()->Images(); }
void TKxListViewHeaderInterface::SetImages(TCustomImageList* Value) { Header()->SetImages(Value); }
THeaderSections* TKxListViewHeaderInterface::Sections() const { return Header()->Sections(); }
void TKxListViewHeaderInterface::SetSections(THeaderSections* Value) { Header()->SetSections(Value); }
THeaderStyle TKxListViewHeaderInterface::Style() const { return Header()->Style(); }
void TKxListViewHeaderInterface::SetStyle(THeaderStyle Value) { Header()->SetStyle(Value); }
int TKxListViewHeaderInterface::Height() const { return Header()->Height(); }
void TKxListViewHeaderInterface::SetHeight(int Value) { Header()->SetHeight(Value); }
void TKxListViewHeaderInterface::Show() { Header()->SetVisible(true); }
void TKxListViewHeaderInterface::Hide() { Header()->SetVisible(false); }

// ---- Check boxes -------------------------------------------------------------------------

void DrawCheck(TCanvas* Canvas, const TRect& R, TCheckBoxState State, bool Enabled, bool Flat) {
  RECT Box;
  Box.left = R.left + (R.right - R.left - kCheckBoxSize) / 2;
  Box.top = R.top + (R.bottom - R.top - kCheckBoxSize) / 2;
  Box.right = Box.left + kCheckBoxSize;
  Box.bottom = Box.top + kCheckBoxSize;
  // The grayed state is drawn as a checked box with the three-state flag, which is how
  // DrawFrameControl shows an undecided box.
  UINT Flags = State == cbChecked ? DFCS_CHECKED : State == cbGrayed ? DFCS_CHECKED | DFCS_BUTTON3STATE : 0;
  if (Flat) Flags |= DFCS_FLAT;
  if (!Enabled) Flags |= DFCS_INACTIVE;
  ::DrawFrameControl(Canvas->Handle(), &Box, DFC_BUTTON, DFCS_BUTTONCHECK | Flags);
}

// ---- Item rows ------------------------------------------------------------------------------

void TKxSectionItem::Draw(TKxCustomListView* View, const TRect& R, bool Selected) {
  TKxSection* Section = OwnerSection();
  TKxSections* S = Section ? Section->GetOwnerSections() : nullptr;
  if (!S || !View) return;
  TCanvas* C = View->ListCanvas();
  C->Lock();
  try {
    C->Font()->Assign(View->Font());
    UINT Flags = DT_WORDBREAK | DT_NOPREFIX;
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(View->Color());
    C->FillRect(R);
    C->Brush()->SetStyle(bsClear);
    TCustomImageList* Images = View->ItemImages();
    const bool HasImage = Images && FImageIndex > -1 && FImageIndex < Images->Count();
    TRect CB;
    CB.left = R.left + S->HeaderTextOffset() + S->ItemsOffset();
    // Without check boxes this rectangle has no width, so image and caption move left. With
    // offsets adding up to 10, a box takes 10 to 24, the image starts at 26 and, if 16 wide, the
    // caption starts at 44.
    CB.right = CB.left + (S->CheckBoxes() ? kCheckBoxSize : 0);
    CB.top = (R.top + R.bottom - kCheckBoxSize) / 2;
    CB.bottom = CB.top + kCheckBoxSize;
    TRect T = R;
    const int ImageX = CB.right + 2;
    T.left = HasImage ? ImageX + Images->Width() + 2 : CB.right + 2;
    // DT_CALCRECT only measures: it resizes this copy to the wrapped caption and draws nothing.
    TRect Measured = T;
    ::DrawText(C->Handle(), FCaption.c_str(), static_cast<int>(FCaption.size()), &Measured, Flags | DT_CALCRECT);
    T.bottom = std::min(Measured.bottom, R.bottom);
    T.right = std::max(Measured.right, T.left);
    // Centres the caption by shifting it half of the free height. Text of 13 in a row of 20 moves
    // down by 3; text taller than the row was cut to it above and does not move.
    OffsetRect(&T, 0, (R.bottom - T.bottom) / 2);
    TRect Sel = R;
    // Without RowSelect the bar hugs the caption: 2 pixels to the left, 3 to the right and 1 above
    // and below, kept inside the row. With RowSelect it is the whole row.
    if (!View->RowSelect()) {
      Sel = T;
      Sel.left -= 2;
      Sel.top = std::max<int>(Sel.top - 1, R.top);
      Sel.bottom = std::min<int>(Sel.bottom + 1, R.bottom);
      Sel.right = std::min<int>(Sel.right + 3, R.right);
    }
    THeaderSections* Columns = View->HeaderControl()->Sections();
    const bool Headered = View->Style() == lsHeadered && Columns->Count() > 0;
    const int Scroll = View->HorzScrollBar()->Position();
    // With columns, the caption and a bar that hugs it end at the right edge of the first column,
    // so they do not run into the sub-items.
    if (Headered) {
      T.right = std::min<int>(T.right + 3, R.left + Scroll + Columns->Items(0)->Width() - Scroll);
      T.right = std::min<int>(T.right, R.left + Columns->Items(0)->Width());
      if (!View->RowSelect()) Sel.right = std::min(Sel.right, T.right);
      // The cut text is not written back: the caption stays whole.
      Flags |= DT_SINGLELINE | DT_END_ELLIPSIS;
    }
    // Filled before box, image and text, which would otherwise be covered. The font colour set
    // here also serves the caption and, with RowSelect, the sub-items.
    if (Selected) {
      C->Brush()->SetStyle(bsSolid);
      C->Brush()->SetColor(clHighlight);
      C->FillRect(Sel);
      C->Brush()->SetStyle(bsClear);
      C->Font()->SetColor(clHighlightText);
    }
    if (S->CheckBoxes()) DrawCheck(C, CB, FChecked ? cbChecked : cbUnchecked, true, S->FlatCheckBoxes());
    if (HasImage) Images->Draw(C, ImageX, (R.top + R.bottom - Images->Height()) / 2, FImageIndex, true);
    ::DrawText(C->Handle(), FCaption.c_str(), static_cast<int>(FCaption.size()), &T, Flags);
    if (Headered && Columns->Count() >= 2) {
      // When the bar covers only the caption, the sub-items stand on the normal background and go
      // back to the list's own text colour.
      if (!View->RowSelect()) C->Font()->SetColor(View->Font()->Color());
      int Left = R.left + Columns->Items(0)->Width();
      for (int I = 1; I < Columns->Count() && I - 1 < SubItemCount(); ++I) {
        const int Right = Left + Columns->Items(I)->Width();
        // The leading space keeps the text off the column's left edge.
        const std::string Text = " " + FSubItems->Strings(I - 1);
        RECT Cell{Left, T.top, Right, T.bottom};
        ::DrawText(C->Handle(), Text.c_str(), static_cast<int>(Text.size()), &Cell, Flags);
        Left = Right;
      }
    }
    if (Selected) C->DrawFocusRect(Sel);
  } catch (...) {
    C->Unlock();
    throw;
  }
  C->Unlock();
}

// ---- TKxCustomListView ------------------------------------------------------------------------

TKxCustomListView::TKxCustomListView(TComponent* AOwner)
    : TKxScrollingWinControl(AOwner),
      FListCanvas(new TControlCanvas()),
      FItemImagesLink(new TChangeLink()),
      FSectionImagesLink(new TChangeLink()),
      FBufferBitmap(new TBitmap()) {
  FListCanvas->SetControl(this);
  FSections.Reset(new TKxSections(this));
  FParentColor = false;
  FColor = clWindow;
  FControlStyle.Include(csCaptureMouse).Include(csClickEvents).Include(csOpaque).Include(csDoubleClicks);
  FControlStyle.Include(csActionClient);
  VertScrollBar()->SetVisible(true);
  SetTabStop(true);
  FItemImagesLink->OnChange = [this](TObject* Sender) { OnItemsListChange(Sender); };
  FSectionImagesLink->OnChange = [this](TObject* Sender) { OnSectionImagesChange(Sender); };
  // The column header exists from the start but is hidden, disabled and parked far above the view.
  // SetStyle only brings it in or sends it back, so column settings can be made in either style.
  FHeaderControl = new TKxListViewHeader(this);
  FHeaderControl->SetParent(this);
  FHeaderControl->SetHeight(18);
  FHeaderControl->SetDoubleBuffered(true);
  FHeaderControl->SetAlign(alNone);
  FHeaderControl->SetVisible(false);
  FHeaderControl->SetEnabled(false);
  FHeaderControl->SetTop(-1000);
  FHeaderControl->OnSectionResize = [this](TCustomHeaderControl* H, THeaderSection* S) { OnHeaderSectionResize(H, S); };
  FHeaderControl->OnSectionClick = [this](TCustomHeaderControl* H, THeaderSection* S) { OnHeaderSectionClick(H, S); };
  FHeaderControl->OnDrawSection = [this](TCustomHeaderControl* H, THeaderSection* S, const TRect& R, bool P) {
    OnHeaderSectionDraw(H, S, R, P);
  };
  FHeader.Reset(new TKxListViewHeaderInterface(this));
  // The handler already on the font is kept and called first, so the base control still learns of
  // font changes.
  auto Inherited = Font()->OnChange;
  Font()->OnChange = [this, Inherited](TObject* Sender) {
    if (Inherited) Inherited(Sender);
    FontChanged(Sender);
  };
  SetBounds(Left(), Top(), 260, 170);
  FSections->CollectionChanged();
}

TKxCustomListView::~TKxCustomListView() {
  // The image lists are let go first, while the change links they are tied to still exist.
  SetItemImages(nullptr);
  SetSectionImages(nullptr);
  // Items going with the sections must not reach a half-destroyed view.
  FSelectedItem = nullptr;
  FSections->DetachListView();
  FSections.Reset();
}

void TKxCustomListView::DeclareProperties(TPropertyList& p) {
  using L = TKxCustomListView;
  p.Collection("Sections", &L::Sections, &L::SetSections);
  p.Component("ItemImages", &L::ItemImages, &L::SetItemImages);
  p.Component("SectionImages", &L::SectionImages, &L::SetSectionImages);
  p.Enumeration("BorderStyle", &L::BorderStyle, &L::SetBorderStyle, bsSingle);
  p.Boolean("AutoScroll", &L::ListAutoScroll, &L::SetListAutoScroll, true);
  p.Boolean("RowSelect", &L::RowSelect, &L::SetRowSelect, false);
  p.Enumeration("Style", &L::Style, &L::SetStyle).NoDefault();
  p.Object("Header", &L::Header, &L::SetHeader);
  p.Color("Color", &TControl::Color, &TControl::SetColor, clWindow).Stored(&TControl::IsColorStored);
  p.Boolean("ParentColor", &TControl::ParentColor, &TControl::SetParentColor, false);
  p.Boolean("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop, true);
  p.Event("OnInfoTip", &L::OnInfoTip);
  p.Event("OnSelectItem", &L::OnSelectItem);
  p.Event("OnChanging", &L::OnChanging);
  p.Event("OnChange", &L::OnChange);
  p.Event("OnHeaderClick", &L::OnHeaderClick);
  p.Event("OnDrawHeaderSection", &L::OnDrawHeaderSection);
  p.Event("OnDrawSection", &L::OnDrawSection);
  p.Event("OnDrawItem", &L::OnDrawItem);
}

// ---- Properties ----

void TKxCustomListView::SetItemImages(TCustomImageList* Value) {
  if (!SetImageListReference(this, FItemImages, Value, FItemImagesLink)) return;
  if (IsDestroying()) return;
  if (FItemImages) FSections->SetItemHeight(std::max(FSections->ItemHeight(), FItemImages->Height()));
  Invalidate();
}

// Makes the header at least as high as strip, image and two pixels. As with the rows, a header
// that is already higher keeps its height.
void TKxCustomListView::SetSectionImages(TCustomImageList* Value) {
  if (!SetImageListReference(this, FSectionImages, Value, FSectionImagesLink)) return;
  if (IsDestroying()) return;
  if (FSectionImages)
    FSections->SetHeaderHeightDirect(
        std::max(FSections->HeaderHeight(), FSections->GradientHeight() + FSectionImages->Height() + 2));
  Invalidate();
}

void TKxCustomListView::SetBorderStyle(TBorderStyle Value) {
  if (FBorderStyle == Value) return;
  FBorderStyle = Value;
  // The border is part of the window styles set in CreateParams, so a change takes effect only in
  // a newly created window.
  RecreateWnd();
}

// Turning it on computes the range from the contents. Turning it off sets the range to half a row,
// and CollectionChanged then leaves it alone.
void TKxCustomListView::SetListAutoScroll(bool Value) {
  if (FListAutoScroll == Value) return;
  FListAutoScroll = Value;
  if (Value) FSections->CollectionChanged();
  else VertScrollBar()->SetRange(FSections->ItemHeight() / 2);
}

// The setting affects only how a selected row looks, so no other row has to be redrawn.
void TKxCustomListView::SetRowSelect(bool Value) {
  if (FRowSelect == Value) return;
  FRowSelect = Value;
  if (FSelectedItem) UpdateItem(FSelectedItem);
}

void TKxCustomListView::SetStyle(TKxListStyle Value) {
  if (FStyle == Value) return;
  FStyle = Value;
  const bool Shown = Value == lsHeadered;
  FHeaderControl->SetVisible(Shown);
  FHeaderControl->SetEnabled(Shown);
  if (Shown) {
    FHeaderControl->SetAlign(alTop);
  } else {
    // The alignment is dropped before the header is moved away; an aligned control would be put
    // back at the top.
    FHeaderControl->SetAlign(alNone);
    FHeaderControl->SetTop(-1000);
  }
  Invalidate();
}

// ---- Geometry ----

bool TKxCustomListView::HeaderShown() const { return FHeaderControl && FHeaderControl->Visible(); }

TRect TKxCustomListView::GetClientRect() const {
  // The real client area (inside border and bars), below the header.
  TRect R = TKxScrollingWinControl::GetClientRect();
  if (HeaderShown()) R.top = FHeaderControl->Height();
  return R;
}

int TKxCustomListView::VirtualWidth() const { return std::max(HorzScrollBar()->Range(), Width()); }

int TKxCustomListView::GetAllItemsAndSectionsHeight() {
  // The header's height belongs to the range: the last row must be
  // reachable below it.
  int Height = FSections->TotalHeight() + (HeaderShown() ? FHeaderControl->Height() : 0);
  if (HorzScrollBar()->Visible() && ClientWidth() < HorzScrollBar()->Range()) Height += GetSystemMetrics(SM_CXHSCROLL);
  return Height;
}

// A value of -1 leaves that direction unchanged. The vertical range gets half a row more: H = 420
// with rows of 20 gives 430.
void TKxCustomListView::SetVirtualSize(int W, int H) {
  if (H > -1) VertScrollBar()->SetRange(FSections->ItemHeight() / 2 + H);
  if (W > -1) HorzScrollBar()->SetRange(W + (HorzScrollBar()->Visible() ? GetSystemMetrics(SM_CXHSCROLL) : 0));
}

// Gives the row's place in client coordinates even when it is scrolled out of view, which
// SelectItem and paging rely on. For a null item or one of another list it gives the all-zero
// rectangle.
TRect TKxCustomListView::GetItemRect(TKxSectionItem* Item) {
  TKxSection* Section = Item ? Item->OwnerSection() : nullptr;
  if (!Section || Section->GetOwnerSections() != FSections.Get()) return TRect{0, 0, 0, 0};
  const TRect CR = GetClientRect();
  // With the client top at 0, a section at 84, a header of 20, the gap of 4, item 2 in rows of 20
  // and a scroll position of 50, the top is 84 + 20 + 4 + 40 - 50 = 98.
  const int Y = CR.top + FSections->SectionTop(Section->Index()) + FSections->HeaderHeight() + kSectionGap +
                Item->Index() * FSections->ItemHeight() - VertScrollBar()->Position();
  return TRect{CR.left - HorzScrollBar()->Position(), Y, VirtualWidth(), Y + FSections->ItemHeight()};
}

// Compares the scrolled top with the client area, so that a section in
// view is redrawn wherever the list is scrolled.
TRect TKxCustomListView::GetSectionRect(TKxSection* Section) {
  if (!Section || Section->GetOwnerSections() != FSections.Get()) return TRect{0, 0, 0, 0};
  const TRect CR = GetClientRect();
  const int Y = CR.top + FSections->SectionTop(Section->Index()) - VertScrollBar()->Position();
  // A header wholly outside the client area gives the all-zero rectangle, so UpdateSection skips
  // it. GetItemRect makes no such test.
  if (Y >= CR.bottom || Y + FSections->HeaderHeight() <= CR.top) return TRect{0, 0, 0, 0};
  const int H = HorzScrollBar()->Position();
  return TRect{CR.left - H, Y, VirtualWidth() - H, Y + FSections->HeaderHeight()};
}

// The way back from GetItemRect. V is the point in unscrolled list coordinates: with a client top
// of 0, Y = 98 and a scroll position of 50 give 148, which lies 40 below the first row at 108, so
// the row is 2.
TKxSectionItem* TKxCustomListView::GetItemAtXY(int X, int Y) {
  const TRect CR = GetClientRect();
  if (X < CR.left || X >= CR.right) return nullptr;
  const int V = Y + VertScrollBar()->Position() - CR.top;
  const int Index = FSections->SectionAtY(V);
  if (Index < 0) return nullptr;
  TKxSection* Section = FSections->Items(Index);
  const int RowsTop = FSections->SectionTop(Index) + FSections->HeaderHeight() + kSectionGap;
  // A point on a section header or in the gap below it belongs to no item.
  if (V < RowsTop) return nullptr;
  const int Row = (V - RowsTop) / FSections->ItemHeight();
  return Row < Section->Items()->Count() ? Section->Items()->Items(Row) : nullptr;
}

int TKxCustomListView::TotalHeaderWidth() const {
  int Total = 0;
  THeaderSections* Columns = FHeaderControl->Sections();
  for (int I = 0; I < Columns->Count(); ++I) Total += Columns->Items(I)->Width();
  return Total;
}

// Child controls are aligned in an area as wide as the scroll range and shifted by the horizontal
// position. An aligned column header therefore spans all columns but does not move with vertical
// scrolling.
void TKxCustomListView::AdjustClientRect(RECT& Rect) {
  Rect = Bounds(-HorzScrollBar()->Position(), 0, VirtualWidth(), ClientHeight());
}

// ---- Painting ----

void TKxCustomListView::SetBufferSize() {
  FBufferBitmap->SetSize(std::max(0, Width()), std::max(0, Height()));
  TCanvas* C = FBufferBitmap->Canvas();
  C->Brush()->SetColor(Color());
  C->FillRect(TRect{0, 0, Width(), Height()});
}

void TKxCustomListView::Resize() {
  TKxScrollingWinControl::Resize();
  SetBufferSize();
  Invalidate();
}

void TKxCustomListView::Invalidate() {
  // Inside a batch of the sections the repaint is left to EndUpdate. The null test covers the time
  // before the constructor creates the sections and after the destructor resets them.
  if (FSections && FSections->IsUpdating()) return;
  TKxScrollingWinControl::Invalidate();
}

// Paints into the buffer bitmap and copies the result to the window in one step, which avoids
// flicker. The list canvas borrows the buffer's handle for this time, so the same Draw methods
// serve here and in direct redraws.
void TKxCustomListView::WMPaint(TWMPaint& Message) {
  if (IsDestroying()) return;
  PAINTSTRUCT PS;
  HDC DC = ::BeginPaint(Handle(), &PS);
  const TRect R = GetClientRect();
  // The buffer is replaced only when it is too small for the window.
  if (FBufferBitmap->Width() < Width() || FBufferBitmap->Height() < Height()) SetBufferSize();
  TCanvas* Buffer = FBufferBitmap->Canvas();
  Buffer->Brush()->SetStyle(bsSolid);
  Buffer->Brush()->SetColor(Color());
  Buffer->FillRect(R);
  // Only what the update asks for is painted into the buffer.
  HRGN Clip = ::CreateRectRgnIndirect(&PS.rcPaint);
  ::SelectClipRgn(Buffer->Handle(), Clip);
  FListCanvas->SetHandle(Buffer->Handle());
  try {
    Paint();
  } catch (...) {
    FListCanvas->SetHandle(nullptr);
    ::SelectClipRgn(Buffer->Handle(), nullptr);
    ::DeleteObject(Clip);
    ::EndPaint(Handle(), &PS);
    throw;
  }
  // The canvas lets go of the buffer's handle before anything else happens to it. The copy below
  // covers the whole client area, but a BeginPaint context is clipped to the update region, so
  // only the part just painted reaches the screen.
  FListCanvas->SetHandle(nullptr);
  ::SelectClipRgn(Buffer->Handle(), nullptr);
  ::DeleteObject(Clip);
  ::BitBlt(DC, R.left, R.top, R.right, R.bottom, Buffer->Handle(), R.left, R.top, SRCCOPY);
  ::EndPaint(Handle(), &PS);
  Message.Result = 0;
}

// Only the sections and rows that meet the clip rectangle are visited:
// the first ones are found by binary search.
void TKxCustomListView::Paint() {
  const TRect CR = GetClientRect();
  const int V = VertScrollBar()->Position();
  const int H = HorzScrollBar()->Position();
  TRect Clip = FListCanvas->ClipRect();
  Clip.top = std::max(Clip.top, CR.top);
  Clip.bottom = std::min(Clip.bottom, CR.bottom);
  FListCanvas->Brush()->SetStyle(bsSolid);
  FListCanvas->Brush()->SetColor(Color());
  FListCanvas->FillRect(Clip);
  // From here on Clip is in unscrolled coordinates like Y and Row below, and each rectangle is
  // shifted back by H and V just before it is drawn.
  OffsetRect(&Clip, H, V);
  const int ItemHeight = FSections->ItemHeight();
  const int HeaderHeight = FSections->HeaderHeight();
  int First = FSections->SectionAtY(std::max(0, Clip.top - CR.top));
  // The update lies below the last section or the list is empty; the background filled above is
  // all there is to show.
  if (First < 0) return;
  for (int S = First; S < FSections->Count(); ++S) {
    const int Y = CR.top + FSections->SectionTop(S);
    // Sections follow each other downwards, so the first one below the clip ends the search. The
    // row loop stops in the same way.
    if (Y >= Clip.bottom) break;
    TKxSection* Section = FSections->Items(S);
    TRect Head{CR.left, Y, CR.right, Y + HeaderHeight};
    if (RectsMeet(Head, Clip)) {
      OffsetRect(&Head, -H, -V);
      bool DefaultDraw = true;
      // The handler may draw the header itself and clear DefaultDraw to suppress the standard
      // drawing. Rows work alike through OnDrawItem.
      if (OnDrawSection) OnDrawSection(FListCanvas, Section, Head, DefaultDraw);
      if (DefaultDraw) Section->Draw(this, Head);
    }
    const int RowsTop = Y + HeaderHeight + kSectionGap;
    TKxSectionItems* Items = Section->Items();
    // Skips the rows above the clip by division: with rows from 24 on, a height of 20 and a clip
    // top of 100, 76 / 20 starts at row 3, which spans 84 to 104. A clip that starts above the
    // rows gives 0.
    const int FirstRow = std::max(0, (Clip.top - RowsTop) / ItemHeight);
    for (int I = FirstRow; I < Items->Count(); ++I) {
      TRect Row{CR.left, RowsTop + I * ItemHeight, CR.right, RowsTop + (I + 1) * ItemHeight};
      if (Row.top >= Clip.bottom) break;
      if (!RectsMeet(Row, Clip)) continue;
      OffsetRect(&Row, -H, -V);
      // The shift by -H also moved the right edge. It is put back to the client's edge, so that
      // background and selection bar still fill the row when the list is scrolled sideways.
      Row.right += H;
      TKxSectionItem* Item = Items->Items(I);
      bool DefaultDraw = true;
      if (OnDrawItem) OnDrawItem(FListCanvas, Item, Row, DefaultDraw);
      if (DefaultDraw) Item->Draw(this, Row, Item == FSelectedItem);
    }
  }
}

// Draws a row straight onto the window, without a paint message. Does nothing for a row without a
// place, a window that is missing or hidden, or during a batch, when the repaint at the end covers
// it.
void TKxCustomListView::DrawListItem(TKxSectionItem* Item, const TRect& Rect, bool Selected) {
  if (!Item || IsEmptyRect(Rect) || !HandleAllocated() || !IsWindowVisible(Handle())) return;
  if (FSections->IsUpdating()) return;
  HDC DC = ::GetDC(Handle());
  // Clipping to the client area below the column header keeps a row that is partly scrolled under
  // the header from being drawn over it.
  const TRect CR = GetClientRect();
  HRGN Clip = ::CreateRectRgnIndirect(&CR);
  ::SelectClipRgn(DC, Clip);
  FListCanvas->SetHandle(DC);
  try {
    Item->Draw(this, Rect, Selected);
  } catch (...) {
    FListCanvas->SetHandle(nullptr);
    ::DeleteObject(Clip);
    ::ReleaseDC(Handle(), DC);
    throw;
  }
  FListCanvas->SetHandle(nullptr);
  ::DeleteObject(Clip);
  ::ReleaseDC(Handle(), DC);
}

void TKxCustomListView::UpdateItem(TKxSectionItem* Item) {
  if (!Item) return;
  DrawListItem(Item, GetItemRect(Item), Item == FSelectedItem);
}

void TKxCustomListView::UpdateSection(TKxSection* Section) {
  const TRect R = GetSectionRect(Section);
  if (IsEmptyRect(R) || !HandleAllocated() || !IsWindowVisible(Handle()) || FSections->IsUpdating()) return;
  HDC DC = ::GetDC(Handle());
  FListCanvas->SetHandle(DC);
  try {
    Section->Draw(this, R);
  } catch (...) {
    FListCanvas->SetHandle(nullptr);
    ::ReleaseDC(Handle(), DC);
    throw;
  }
  FListCanvas->SetHandle(nullptr);
  ::ReleaseDC(Handle(), DC);
}

// ---- Selection ----

bool TKxCustomListView::SelectItem(TKxSectionItem* Item) {
  if (!Item) return false;
  if (Item == FSelectedItem) return true;
  TRect R = GetItemRect(Item);
  if (IsEmptyRect(R)) return false;
  if (TKxSectionItem* Old = FSelectedItem) {
    // The old selection is cleared before its event, so during that OnSelectItem call the list has
    // no selected item.
    FSelectedItem = nullptr;
    DrawListItem(Old, GetItemRect(Old), false);
    if (OnSelectItem) OnSelectItem(this, Old, false);
  }
  FSelectedItem = Item;
  TRect A = GetClientRect();
  // The part hidden behind a horizontal scroll bar does not count as visible.
  if (HorzScrollBar()->Visible() && HorzScrollBar()->Range() > A.right) A.bottom -= GetSystemMetrics(SM_CXHSCROLL);
  const int Visible = std::min(A.bottom, R.bottom) - std::max(A.top, R.top);
  if (!RectsMeet(R, A) || Visible < R.bottom - R.top) {
    // A row not wholly in view is brought to the nearer edge, 10 pixels inside it. In a client
    // area from 0 to 170, a row at 200..220 is nearer the bottom: the position grows by 60 and the
    // row lands at 140..160. A row at -30..-10 lands with its top at 10.
    if (std::abs(A.bottom - R.bottom) >= std::abs(A.top - R.top))
      VertScrollBar()->SetPosition(VertScrollBar()->Position() - (A.top + kSelectMargin - R.top));
    else
      VertScrollBar()->SetPosition(VertScrollBar()->Position() - (A.bottom - kSelectMargin - R.bottom));
    // Scrolling has moved the row, so its place is read again before it is drawn.
    R = GetItemRect(Item);
  }
  DrawListItem(Item, R, true);
  if (OnSelectItem) OnSelectItem(this, Item, true);
  return true;
}

// Only forgets the pointer: the item is on its way out, so it is neither redrawn nor reported
// through OnSelectItem.
void TKxCustomListView::ItemDeleted(TKxSectionItem* Item) {
  if (Item && Item == FSelectedItem) FSelectedItem = nullptr;
}

// Has to follow the same arithmetic as the box in TKxSectionItem::Draw, or clicks would miss the
// box that is shown.
TRect TKxCustomListView::CheckBoxRect(const TRect& Row) const {
  TRect CB;
  CB.left = Row.left + FSections->HeaderTextOffset() + FSections->ItemsOffset();
  CB.right = CB.left + kCheckBoxSize;
  CB.top = (Row.top + Row.bottom - kCheckBoxSize) / 2;
  CB.bottom = CB.top + kCheckBoxSize;
  return CB;
}

// Flips the mark through SetChecked, so OnChanging can refuse it; the row is then drawn again with
// its old mark. Without check boxes neither a click nor the space key changes anything.
void TKxCustomListView::ChangeItemChecked(TKxSectionItem* Item) {
  if (!Item || !FSections->CheckBoxes()) return;
  const TRect R = GetItemRect(Item);
  if (IsEmptyRect(R)) return;
  Item->SetChecked(!Item->Checked());
  DrawListItem(Item, GetItemRect(Item), Item == FSelectedItem);
}

int TKxCustomListView::MeasureTextHeight(TFont* AFont) {
  // With a window the list canvas measures, and its font is put back afterwards. Without one a
  // bitmap of one pixel serves, so that asking for a height does not force the window to be
  // created.
  if (HandleAllocated()) {
    FListCanvas->Font()->Assign(AFont);
    const int Height = FListCanvas->TextHeight("W");
    FListCanvas->Font()->Assign(Font());
    return Height;
  }
  TOwned<TBitmap> Scratch(new TBitmap());
  Scratch->SetSize(1, 1);
  Scratch->Canvas()->Font()->Assign(AFont);
  return Scratch->Canvas()->TextHeight("W");
}

bool TKxCustomListView::CanChangeItem(TKxSectionItem* Item, TKxItemChange Change) {
  // Changes are allowed unless a handler clears Allow, so a list without OnChanging refuses
  // nothing.
  bool Allow = true;
  if (OnChanging) OnChanging(this, Item, Change, Allow);
  return Allow;
}

void TKxCustomListView::ItemChanged(TKxSectionItem* Item, TKxItemChange Change) {
  if (OnChange) OnChange(this, Item, Change);
}

void TKxCustomListView::DoInfoTip(TKxSectionItem* Item, std::string& InfoTip) {
  if (OnInfoTip) OnInfoTip(this, Item, InfoTip);
}

void TKxCustomListView::GetFocused() {
  if (IsDesigning() || IsLoading() || !CanFocus() || Focused()) return;
  SetFocus();
}

// ---- Mouse and keys ----

void TKxCustomListView::ProceedMouseClick(int X, int Y) {
  GetFocused();
  TKxSectionItem* Item = GetItemAtXY(X, Y);
  if (!Item || !SelectItem(Item)) return;
  if (!FSections->CheckBoxes()) return;
  const TRect CB = CheckBoxRect(GetItemRect(FSelectedItem));
  const POINT P{X, Y};
  if (PtInRect(&CB, P)) ChangeItemChecked(FSelectedItem);
}

void TKxCustomListView::WMButtonDown(TWMMouse& Message) {
  ProceedMouseClick(Message.XPos(), Message.YPos());
  TKxScrollingWinControl::Dispatch(Message);
}

// The item next to Item (Direction +1 or -1), across sections without
// items; nil at either end of the list.
TKxSectionItem* TKxCustomListView::Neighbour(TKxSectionItem* Item, int Direction) {
  TKxSection* Section = Item->OwnerSection();
  const int Index = Item->Index() + Direction;
  if (Index >= 0 && Index < Section->Items()->Count()) return Section->Items()->Items(Index);
  for (int S = Section->Index() + Direction; S >= 0 && S < FSections->Count(); S += Direction) {
    TKxSectionItems* Items = FSections->Items(S)->Items();
    if (Items->Count() > 0) return Items->Items(Direction > 0 ? 0 : Items->Count() - 1);
  }
  return nullptr;
}

// One loop serves both ends: with Last set it visits the sections from the end. Sections without
// items are passed over.
TKxSectionItem* TKxCustomListView::FirstOrLastItem(bool Last) {
  const int Count = FSections->Count();
  for (int I = 0; I < Count; ++I) {
    TKxSectionItems* Items = FSections->Items(Last ? Count - 1 - I : I)->Items();
    if (Items->Count() > 0) return Items->Items(Last ? Items->Count() - 1 : 0);
  }
  return nullptr;
}

// SelectItem scrolls no further than the row needs, so the position is then set to 0 to show the
// first section's header as well.
void TKxCustomListView::DoHome() {
  TKxSectionItem* Item = FirstOrLastItem(false);
  if (!Item) return;
  SelectItem(Item);
  VertScrollBar()->SetPosition(0);
}

void TKxCustomListView::DoEnd() {
  TKxSectionItem* Item = FirstOrLastItem(true);
  if (!Item) return;
  SelectItem(Item);
  VertScrollBar()->SetPosition(VertScrollBar()->Range());
}

// A page is a client height of rows: the row that far below (above), or
// the last (first) row of the list when it ends sooner.  Within a section
// the row is found by arithmetic.
void TKxCustomListView::DoPageDown() {
  if (!FSelectedItem) return;
  const TRect K = GetItemRect(FSelectedItem);
  const int Page = ClientHeight();
  TKxSectionItem* Candidate = FSelectedItem;
  int S = FSelectedItem->OwnerSection()->Index();
  int From = FSelectedItem->Index();
  for (;;) {
    TKxSectionItems* Items = FSections->Items(S)->Items();
    if (Items->Count() > From) {
      // The first row of this section whose bottom lies more than a page
      // below K's bottom.
      const TRect First = GetItemRect(Items->Items(From));
      // The pixels still missing to one past a page, rounded up to whole rows. With K.bottom = 40,
      // a page of 170 and the search starting at the selected row, 171 are needed, which is 9 rows
      // of 20: that row ends at 220, the first to pass 210.
      const int Needed = K.bottom + Page + 1 - First.bottom;
      const int Steps = Needed <= 0 ? 0 : (Needed + FSections->ItemHeight() - 1) / FSections->ItemHeight();
      if (From + Steps < Items->Count()) {
        Candidate = Items->Items(From + Steps);
        break;
      }
      Candidate = Items->Items(Items->Count() - 1);
    }
    int Next = S + 1;
    while (Next < FSections->Count() - 1 && FSections->Items(Next)->Items()->Count() == 0) ++Next;
    if (Next >= FSections->Count()) break;
    if (Next == FSections->Count() - 1) {
      TKxSectionItems* LastItems = FSections->Items(Next)->Items();
      if (LastItems->Count() > 0) Candidate = LastItems->Items(LastItems->Count() - 1);
      break;
    }
    S = Next;
    From = 0;
  }
  // Scrolls by the distance between the two rows, so the new row appears where the old one was.
  // SelectItem comes after this and then scrolls only if the row is still not wholly in view.
  VertScrollBar()->SetPosition(VertScrollBar()->Position() + GetItemRect(Candidate).top - K.top);
  SelectItem(Candidate);
}

void TKxCustomListView::DoPageUp() {
  if (!FSelectedItem) return;
  const TRect K = GetItemRect(FSelectedItem);
  const int Page = ClientHeight();
  TKxSectionItem* Candidate = FSelectedItem;
  int S = FSelectedItem->OwnerSection()->Index();
  int From = FSelectedItem->Index();
  for (;;) {
    TKxSectionItems* Items = FSections->Items(S)->Items();
    if (From >= 0 && Items->Count() > 0) {
      const TRect Start = GetItemRect(Items->Items(From));
      // The mirror of DoPageDown, measured on the top edges. With K.top = 200 and a page of 170,
      // 171 pixels are needed, and 9 rows of 20 up gives a row at 20, the first one above 30.
      const int Needed = Start.top - (K.top - Page - 1);
      const int Steps = Needed <= 0 ? 0 : (Needed + FSections->ItemHeight() - 1) / FSections->ItemHeight();
      if (From - Steps >= 0) {
        Candidate = Items->Items(From - Steps);
        break;
      }
      Candidate = Items->Items(0);
    }
    int Previous = S - 1;
    while (Previous > 0 && FSections->Items(Previous)->Items()->Count() == 0) --Previous;
    if (Previous < 0) break;
    if (Previous == 0) {
      TKxSectionItems* FirstItems = FSections->Items(0)->Items();
      if (FirstItems->Count() > 0) Candidate = FirstItems->Items(0);
      break;
    }
    S = Previous;
    From = FSections->Items(S)->Items()->Count() - 1;
  }
  VertScrollBar()->SetPosition(VertScrollBar()->Position() - (K.top - GetItemRect(Candidate).top));
  SelectItem(Candidate);
}

// Space and the arrows are used up here, and an arrow at the end of the list does nothing. Paging,
// Home, End and other keys also go on to the inherited handler.
void TKxCustomListView::CNKeyDown(TWMKey& Message) {
  GetFocused();
  if (!FSelectedItem) {
    // With nothing selected, Down or Home starts at the first row.
    if (Message.CharCode() == VK_DOWN || Message.CharCode() == VK_HOME || Message.CharCode() == VK_RIGHT) {
      DoHome();
      return;
    }
    return TKxScrollingWinControl::Dispatch(Message);
  }
  switch (Message.CharCode()) {
    case VK_SPACE: ChangeItemChecked(FSelectedItem); return;
    case VK_PRIOR: DoPageUp(); break;
    case VK_NEXT: DoPageDown(); break;
    case VK_END: DoEnd(); break;
    case VK_HOME: DoHome(); break;
    case VK_LEFT:
    case VK_UP:
      if (TKxSectionItem* Item = Neighbour(FSelectedItem, -1)) SelectItem(Item);
      return;
    case VK_RIGHT:
    case VK_DOWN:
      if (TKxSectionItem* Item = Neighbour(FSelectedItem, 1)) SelectItem(Item);
      return;
    default: break;
  }
  TKxScrollingWinControl::Dispatch(Message);
}

// ---- Info tips ----

void TKxCustomListView::CMHintShow(TCMHintShow& Message) {
  if (!OnInfoTip) return TKxScrollingWinControl::Dispatch(Message);
  THintInfo* Info = Message.HintInfo();
  TKxSectionItem* Item = Info ? GetItemAtXY(Info->CursorPos.x, Info->CursorPos.y) : nullptr;
  if (!Item) return;
  std::string Tip = Item->Caption();
  DoInfoTip(Item, Tip);
  // The cursor rectangle in the control's coordinates, as the hint
  // machinery expects; the position on the screen.
  const TRect Row = GetItemRect(Item);
  // The tip is tied to the row, so moving to another row asks for a new one.
  Info->CursorRect = Row;
  Info->HintStr = Tip;
  const POINT Corner = ClientToScreen(POINT{Row.left, Row.top});
  // Moved by the size of the cursor, so that the tip starts away from the row's corner.
  Info->HintPos = POINT{Corner.x + GetSystemMetrics(SM_CXCURSOR), Corner.y + GetSystemMetrics(SM_CYCURSOR)};
  Info->HintMaxWidth = ClientWidth();
  Message.Result = 0;
}

// ---- Scrolling ----

void TKxCustomListView::WMScroll(TWMScroll& Message, bool Horizontal) {
  GetFocused();
  if (Horizontal) {
    // The scroll bar has to take its new position first; the header is a window of its own and is
    // then moved by hand to stay above its columns.
    TKxScrollingWinControl::Dispatch(Message);
    FHeaderControl->SetLeft(-HorzScrollBar()->Position());
    if (HeaderShown()) FHeaderControl->Repaint();
    return;
  }
  TKxScrollingWinControl::Dispatch(Message);
}

void TKxCustomListView::WMMouseWheel(TMessage& Message) { TKxScrollingWinControl::Dispatch(Message); }

// ---- Images, fonts, header ----

void TKxCustomListView::OnItemsListChange(TObject*) {
  if (IsDestroying()) return;
  if (FItemImages) FSections->SetItemHeight(std::max(FSections->ItemHeight(), FItemImages->Height()));
  if (!FSections->IsUpdating()) Repaint();
}

void TKxCustomListView::OnSectionImagesChange(TObject*) {
  if (IsDestroying()) return;
  if (FSectionImages)
    FSections->SetHeaderHeightDirect(
        std::max(FSections->HeaderHeight(), FSections->GradientHeight() + FSectionImages->Height() + 2));
  if (!FSections->IsUpdating()) Repaint();
}

void TKxCustomListView::FontChanged(TObject*) {
  if (!FSections) return;
  FListCanvas->Font()->Assign(Font());
  // The -1 differs from any height the setter stores, so its equality test does not stop it. The
  // minimums then decide, and the rows become as low as font, images and check boxes allow.
  FSections->SetItemHeight(-1);
}

void TKxCustomListView::OnHeaderSectionClick(TCustomHeaderControl*, THeaderSection* Section) {
  if (OnHeaderClick) OnHeaderClick(this, Section);
}

void TKxCustomListView::OnHeaderSectionDraw(TCustomHeaderControl*, THeaderSection* Section, const TRect& Rect,
                                            bool Pressed) {
  if (OnDrawHeaderSection) OnDrawHeaderSection(this, Section, Rect, Pressed);
}

// The horizontal range follows the sum of the column widths. The whole list is redrawn because the
// columns to the right have shifted in every row.
void TKxCustomListView::OnHeaderSectionResize(TCustomHeaderControl*, THeaderSection*) {
  if (FListAutoScroll) SetVirtualSize(TotalHeaderWidth(), -1);
  Invalidate();
}

// An image list freed elsewhere is only forgotten. The pointers are cleared directly, without the
// setters, since the object is already going away.
void TKxCustomListView::Notification(TComponent* AComponent, TOperation Operation) {
  TKxScrollingWinControl::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == FItemImages) FItemImages = nullptr;
  if (AComponent == FSectionImages) FSectionImages = nullptr;
}

// The column header is created by the constructor, so it is left out of the children; otherwise a
// stored form would bring a second one.
void TKxCustomListView::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  TKxScrollingWinControl::GetChildren(
      [this, &Proc](TComponent* Child) {
        if (Child != FHeaderControl) Proc(Child);
      },
      Root);
}

void TKxCustomListView::Loaded() {
  SetBufferSize();
  SetVirtualSize(TotalHeaderWidth(), -1);
  // Reading the properties may have changed the header's state, so it is set from FStyle again.
  // This comes before the last CollectionChanged, because the vertical range includes the header's
  // height while it is shown.
  FHeaderControl->SetVisible(FStyle == lsHeadered);
  FHeaderControl->SetEnabled(FStyle == lsHeadered);
  TKxScrollingWinControl::Loaded();
  FSections->CollectionChanged();
}

void TKxCustomListView::CreateParams(TCreateParams& Params) {
  TKxScrollingWinControl::CreateParams(Params);
  if (FBorderStyle == bsSingle) {
    Params.Style |= WS_BORDER;
    // The sunken client edge replaces the thin border, so the window does not get both.
    if (NewStyleControls && FCtl3D) {
      Params.Style &= ~WS_BORDER;
      Params.ExStyle |= WS_EX_CLIENTEDGE;
    }
  }
  // Windows need not redraw everything on a size change, since Resize invalidates the list itself.
  Params.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
}

void TKxCustomListView::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_PAINT: return WMPaint(Message.As<TWMPaint>());
    // Reports the background as erased without touching it. WMPaint fills every pixel through its
    // buffer, and erasing first would flicker.
    case WM_ERASEBKGND: Message.Result = 1; return;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN: return WMButtonDown(Message.As<TWMMouse>());
    case CN_KEYDOWN: return CNKeyDown(Message.As<TWMKey>());
    case CM_HINTSHOW: return CMHintShow(Message.As<TCMHintShow>());
    case WM_HSCROLL: return WMScroll(Message.As<TWMScroll>(), true);
    case WM_VSCROLL: return WMScroll(Message.As<TWMScroll>(), false);
    // Without this a dialog would take the arrow keys to move the focus, and CNKeyDown could not
    // use them to move the selection.
    case WM_GETDLGCODE: Message.Result = DLGC_WANTARROWS; return;
    case CM_COLORCHANGED:
      TKxScrollingWinControl::Dispatch(Message);
      // The gradient bitmap ends in the list's colour, so it is rebuilt once the inherited handler
      // has dealt with the change.
      FSections->UpdateGradient();
      return;
    case CM_BORDERCHANGED:
      TKxScrollingWinControl::Dispatch(Message);
      Invalidate();
      return;
    case CM_CTL3DCHANGED:
      // FCtl3D decides between the two borders in CreateParams, so the window has to be created
      // anew.
      RecreateWnd();
      TKxScrollingWinControl::Dispatch(Message);
      return;
    default: TKxScrollingWinControl::Dispatch(Message);
  }
}

// ---- Registration ----

namespace {

// Registered classes can be found by name when a stored form is read. A class added here belongs
// in the list below as well, so that it is taken out again.
void RegisterListViewClasses() {
  RegisterClasses({TKxSectionItem::StaticClass(), TKxSectionItems::StaticClass(), TKxSection::StaticClass(),
                   TKxSections::StaticClass(), TKxListViewHeader::StaticClass(),
                   TKxListViewHeaderInterface::StaticClass(), TKxCustomListView::StaticClass(),
                   TKxListView::StaticClass()});
}

void UnregisterListViewClasses() {
  for (TClass C : {TKxSectionItem::StaticClass(), TKxSectionItems::StaticClass(), TKxSection::StaticClass(),
                   TKxSections::StaticClass(), TKxListViewHeader::StaticClass(),
                   TKxListViewHeaderInterface::StaticClass(), TKxCustomListView::StaticClass(),
                   TKxListView::StaticClass()})
    UnRegisterClass(C);
}

}  // namespace

KX_UNIT(KxListView, RegisterListViewClasses, UnregisterListViewClasses, "KxScrollWindow");
