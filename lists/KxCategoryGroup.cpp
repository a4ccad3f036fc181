/*
 * Implements a scrolling window control that shows a vertical list of boxes, each with an image
 * and a caption, which the mouse or the keyboard can highlight and select. Dispatch sends window
 * messages to handlers that find a category by position or step through the collection, then
 * highlight or select it. Property setters of a category ask the group first, store the value,
 * redraw and only then notify. No box position is stored: it follows from index, visibility,
 * height, spacing and scroll position. Painting lays the boxes over a bitmap of the background
 * prepared in advance, with colours from one states object per group.
 */
#include "lists/KxCategoryGroup.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "foundation/KxUnits.h"
#include "vcl/classes/ClassRegistry.h"
#include "vcl/kernel/Application.h"
#include "winapi/MMSystem.h"
#include "winapi/Windows.h"

namespace {

// Identifier of the sound resource that SelectCustomCategory plays out of the module HInstance()
// returns.
constexpr int kClickSound = 1001;
// Space between a box's edge, its image and its text.
constexpr int kInnerMargin = 5;
// How far from the edge MakeVisible leaves a box it scrolls to.
constexpr int kVisibleMargin = 10;

// Right and bottom edges lie outside a rectangle, so two that only share an edge do not meet: with
// A from 0 to 10 and B from 10 to 20 across, B.left < A.right is 10 < 10 and fails.
bool RectsMeet(const TRect& A, const TRect& B) {
  return A.left < B.right && B.left < A.right && A.top < B.bottom && B.top < A.bottom;
}

}  // namespace

// ---- TKxCategorySelection ----------------------------------------------------------

void TKxCategorySelection::Changed() {
  // A selection object may have no group, as with the one each category makes for itself; a change
  // then repaints nothing.
  if (FOwnerGroup) FOwnerGroup->Invalidate();
}

void TKxCategorySelection::SetTransparent(bool Value) {
  if (Value == FTransparent) return;
  FTransparent = Value;
  Changed();
}

// Index into the group's image list of the mark drawn at the right end of a selected category.
// Draw checks the range, so a negative or too large value is accepted here and simply shows no
// mark.
void TKxCategorySelection::SetSelectedIndex(TImageIndex Value) {
  if (Value == FSelectedIndex) return;
  FSelectedIndex = Value;
  Changed();
}

// Draw passes this as both the width and the height of the corner ellipse of RoundRect, so 0 gives
// square corners.
void TKxCategorySelection::SetEdgeWidth(std::uint16_t Value) {
  if (Value == FEdgeWidth) return;
  FEdgeWidth = Value;
  Changed();
}

// Form files refer to properties by these strings. Renaming one here breaks the forms already
// stored with it, even if the accessors stay the same.
void TKxCategorySelection::DeclareProperties(TPropertyList& p) {
  p.Boolean("Transparent", &TKxCategorySelection::Transparent, &TKxCategorySelection::SetTransparent, false);
  p.Integer("SelectedIndex", &TKxCategorySelection::SelectedIndex, &TKxCategorySelection::SetSelectedIndex);
  p.Integer("EdgeWidth", &TKxCategorySelection::EdgeWidth, &TKxCategorySelection::SetEdgeWidth);
}

// ---- TKxCategoryGroupItemState ----------------------------------------------------------

void TKxCategoryGroupItemState::SetRaised(bool Value) {
  // Unlike the setters of the selection object, the setters of a state do not compare first:
  // assigning the same value again still notifies and so repaints the group.
  FRaised = Value;
  Changed();
}

void TKxCategoryGroupItemState::SetTextColor(TColor Value) {
  FTextColor = Value;
  Changed();
}

void TKxCategoryGroupItemState::SetBodyColor(TColor Value) {
  FBodyColor = Value;
  Changed();
}

void TKxCategoryGroupItemState::SetShadowColor(TColor Value) {
  FShadowColor = Value;
  Changed();
}

void TKxCategoryGroupItemState::SetBorderColor(TColor Value) {
  FBorderColor = Value;
  Changed();
}

void TKxCategoryGroupItemState::DeclareProperties(TPropertyList& p) {
  p.Boolean("Raised", &TKxCategoryGroupItemState::Raised, &TKxCategoryGroupItemState::SetRaised);
  p.Color("TextColor", &TKxCategoryGroupItemState::TextColor, &TKxCategoryGroupItemState::SetTextColor);
  p.Color("BodyColor", &TKxCategoryGroupItemState::BodyColor, &TKxCategoryGroupItemState::SetBodyColor);
  p.Color("ShadowColor", &TKxCategoryGroupItemState::ShadowColor, &TKxCategoryGroupItemState::SetShadowColor);
  p.Color("BorderColor", &TKxCategoryGroupItemState::BorderColor, &TKxCategoryGroupItemState::SetBorderColor);
}

// ---- TKxCategoryGroupItemStates ------------------------------------------------------------

TOwned<TKxCategoryGroupItemState> TKxCategoryGroupItemStates::MakeState() {
  TOwned<TKxCategoryGroupItemState> State(new TKxCategoryGroupItemState());
  // Passes a change of a single state on as a change of the whole set, which the group hears. The
  // captured pointer stays valid because the set owns its states.
  State->OnChange = [this](TObject*) { Changed(); };
  return State;
}

TKxCategoryGroupItemStates::TKxCategoryGroupItemStates()
    : FNormal(MakeState()), FDisabled(MakeState()), FSelected(MakeState()), FHighlited(MakeState()) {
  // Nobody listens to the states object yet: these changes go unheard.
  FDisabled->SetTextColor(clGray);
  FNormal->SetBorderColor(clWhite);
  FNormal->SetBodyColor(clWhite);
  FNormal->SetShadowColor(clWhite);
  // Raised moves the box up and left by one pixel in Draw, which makes a category seem to lift
  // when the mouse reaches it.
  FHighlited->SetRaised(true);
}

void TKxCategoryGroupItemStates::SetState(TKxCategoryGroupItemState* Own, TKxCategoryGroupItemState* Value) {
  // The state class has no copy of its own: the platform refuses Value.
  Own->TPersistent::Assign(Value);
  Changed();
}

void TKxCategoryGroupItemStates::SetNormal(TKxCategoryGroupItemState* Value) { SetState(Normal(), Value); }
void TKxCategoryGroupItemStates::SetDisabled(TKxCategoryGroupItemState* Value) { SetState(Disabled(), Value); }
void TKxCategoryGroupItemStates::SetSelected(TKxCategoryGroupItemState* Value) { SetState(Selected(), Value); }
void TKxCategoryGroupItemStates::SetHighlited(TKxCategoryGroupItemState* Value) { SetState(Highlited(), Value); }

void TKxCategoryGroupItemStates::DeclareProperties(TPropertyList& p) {
  p.Object("Disabled", &TKxCategoryGroupItemStates::Disabled, &TKxCategoryGroupItemStates::SetDisabled);
  p.Object("Normal", &TKxCategoryGroupItemStates::Normal, &TKxCategoryGroupItemStates::SetNormal);
  p.Object("Highlited", &TKxCategoryGroupItemStates::Highlited, &TKxCategoryGroupItemStates::SetHighlited);
  p.Object("Selected", &TKxCategoryGroupItemStates::Selected, &TKxCategoryGroupItemStates::SetSelected);
}

// ---- TKxCategoryGroupItem -------------------------------------------------------------------

TKxCategoryGroupItem::TKxCategoryGroupItem(TCollection* Collection)
    : TKxActionedCollectionItem(Collection), FOwnSelection(new TKxCategorySelection()) {
  FTag = 0;
  // Stored directly: the category is not announced to the group yet.
  FCaption = std::string(StaticClass()->name) + " " + std::to_string(Index());
  FIsHighlighted = false;
}

std::string TKxCategoryGroupItem::GetDisplayName() {
  // An empty caption would leave a blank entry wherever categories are listed by name, so the
  // class name stands in.
  return FCaption.empty() ? std::string(ClassName()) : FCaption;
}

TKxCategoryGroupItems* TKxCategoryGroupItem::Items() const {
  // Gives null for a category that is in no collection or in one of another type; the methods
  // below build on this and test for it.
  return dynamic_cast<TKxCategoryGroupItems*>(Collection());
}

TKxCustomCategoryGroup* TKxCategoryGroupItem::GetOwnerControl() const {
  // Reached through the collection each time rather than stored, so a category that changes
  // collection cannot keep a pointer to its old group.
  TKxCategoryGroupItems* Owner = Items();
  return Owner ? Owner->OwnerGroup() : nullptr;
}

TKxCategoryGroupItemStates* TKxCategoryGroupItem::GetStates() const {
  TKxCustomCategoryGroup* Group = GetOwnerControl();
  return Group ? Group->States() : nullptr;
}

TCustomImageList* TKxCategoryGroupItem::GetImageList() const {
  TKxCustomCategoryGroup* Group = GetOwnerControl();
  return Group ? Group->CategoryImages() : nullptr;
}

void TKxCategoryGroupItem::UpdateSelf() {
  // Redraws this one box at once and leaves the rest of the window alone. That is enough for
  // changes that move no other category.
  if (TKxCustomCategoryGroup* Group = GetOwnerControl()) Group->UpdateCategory(this);
}

bool TKxCategoryGroupItem::CanChange(TKxItemChange Change) {
  TKxCustomCategoryGroup* Group = GetOwnerControl();
  // A category outside a group has nobody to ask, so its changes are always allowed. Inside one,
  // the group puts the question to OnChanging.
  return !Group || Group->CanChangeCategory(this, Change);
}

void TKxCategoryGroupItem::Changed(TKxItemChange Change) {
  if (TKxCustomCategoryGroup* Group = GetOwnerControl()) Group->CategoryChanged(this, Change);
}

void TKxCategoryGroupItem::SetCaption(const TCaption& Value) {
  // The comparison comes before the question, so setting an unchanged value raises neither
  // OnChanging nor OnChange. The other setters of the category keep the same order: compare, ask,
  // store, redraw, notify.
  if (Value == FCaption || !CanChange(icText)) return;
  TKxActionedCollectionItem::SetCaption(Value);
  UpdateSelf();
  Changed(icText);
}

void TKxCategoryGroupItem::SetImageIndex(int Value) {
  if (Value == FImageIndex || !CanChange(icImage)) return;
  TKxActionedCollectionItem::SetImageIndex(Value);
  UpdateSelf();
  Changed(icImage);
}

void TKxCategoryGroupItem::SetEnabled(bool Value) {
  if (Value == FEnabled || !CanChange(icEnabled)) return;
  TKxActionedCollectionItem::SetEnabled(Value);
  UpdateSelf();
  Changed(icEnabled);
}

void TKxCategoryGroupItem::SetChecked(bool Value) {
  if (Value == FChecked || !CanChange(icChecked)) return;
  TKxActionedCollectionItem::SetChecked(Value);
  UpdateSelf();
  // In single selection this unselects the others, through SetChecked again. The nested call for
  // this same category ends at the comparison above, because the value is already stored; calling
  // ItemSelected before storing it would never end. The others therefore report their change
  // before this one does. A hidden category leaves the others alone until it is shown.
  if (Value && FVisible && Items()) Items()->ItemSelected(this);
  Changed(icChecked);
}

void TKxCategoryGroupItem::SetVisible(bool Value) {
  if (Value == FVisible || !CanChange(icVisible)) return;
  TKxCategoryGroupItems* Owner = Items();
  // Has to come before the new value is stored, since the rectangles to erase are computed from
  // the current visibility. Hiding a category moves the ones after it up: with a height of 24 and
  // a spacing of 4, by 28 pixels. Erasing afterwards would clear the new places and leave the old
  // pictures behind.
  if (Owner) Owner->ErazeItems(Index());
  TKxActionedCollectionItem::SetVisible(Value);
  if (Owner) Owner->RepaintItems(Index());
  // Makes up for what SetChecked skipped while the category was hidden: a selected category that
  // appears in a single selection group unselects the others now.
  if (Value && FChecked && Owner) Owner->ItemSelected(this);
  Changed(icVisible);
}

bool TKxCategoryGroupItem::ItemEnabled() {
  TKxCustomCategoryGroup* Group = GetOwnerControl();
  // In the designer the stored flag alone decides, so the form shows what was set in the property;
  // at run time the base class answers.
  if (Group && Group->ComponentState().Contains(csDesigning)) return FEnabled;
  return TKxActionedCollectionItem::ItemEnabled();
}

void TKxCategoryGroupItem::DrawImage(TCanvas* Canvas, TCustomImageList* Images, int Index, int X, int Top) {
  TKxCustomCategoryGroup* Group = GetOwnerControl();
  const int Height = Group ? Group->CategoryHeight() : Images->Height();
  // Centres the image in the height of the category: with a height of 32, images of 16 and Top at
  // 10, Y is 10 + 16 / 2 = 18. Without a group, Height is the image's own and it sits at Top.
  const int Y = Top + (Height - Images->Height()) / 2;
  if (ItemEnabled()) Images->Draw(Canvas, X, Y, Index, true);
  else Images->Draw(Canvas, X, Y, Index, dsSelected, itImage, true);
}

void TKxCategoryGroupItem::Draw(TCanvas* Canvas, const TRect& Rect, unsigned Hot, TKxCategorySelection* Selection) {
  if (!FVisible || !Canvas) return;
  TKxCustomCategoryGroup* Group = GetOwnerControl();
  // The old picture has to go first: caption and transparent bodies are drawn with a clear brush
  // and would otherwise pile up over earlier ones.
  if (Group) Group->ClearBackGround(Rect);
  FIsHighlighted = Hot != 0;
  // The group passes its shared selection settings; a caller that passes none gets the category's
  // own.
  if (!Selection) Selection = FOwnSelection.Get();
  TKxCategoryGroupItemStates* States = GetStates();
  if (!States) return;
  const bool Enabled = ItemEnabled();
  // The order of the tests is the precedence: disabled wins over selected, and selected over
  // highlighted. A selected category under the mouse thus keeps its selected colours.
  TKxCategoryGroupItemState* State = !Enabled       ? States->Disabled()
                                     : FChecked      ? States->Selected()
                                     : FIsHighlighted ? States->Highlited()
                                                      : States->Normal();
  const int Edge = Selection->EdgeWidth();
  // One pixel is left free at the left and top, and a raised box moves into it. A rectangle of 0,
  // 0, 100, 20 gives a flat box of 1, 1, 100, 20 and a raised one of 0, 0, 99, 19, so both stay
  // inside the area that was cleared.
  TRect Box = ::Rect(Rect.left + 1, Rect.top + 1, Rect.right, Rect.bottom);
  if (State->Raised()) OffsetRect(&Box, -1, -1);
  Canvas->Pen()->SetStyle(psSolid);
  if (FIsHighlighted && !FChecked) {
    // The outline that shows right of and below the raised body.
    Canvas->Pen()->SetWidth(1);
    Canvas->Pen()->SetColor(State->ShadowColor());
    Canvas->Brush()->SetStyle(bsClear);
    Canvas->RoundRect(Box.left, Box.top, Box.right, Box.bottom, Edge, Edge);
  }
  // An enabled category that is neither highlighted nor selected gets no body at all: the
  // background shows through behind its text. The body ends one pixel short at the right and
  // bottom, which leaves the outline drawn above visible there.
  if (FIsHighlighted || FChecked || !Enabled) {
    Canvas->Brush()->SetColor(State->BodyColor());
    // Set after the colour, because in the VCL giving a colour to a clear brush turns it solid
    // again.
    Canvas->Brush()->SetStyle(Selection->Transparent() ? bsClear : bsSolid);
    Canvas->Pen()->SetWidth(1);
    Canvas->Pen()->SetColor(State->BorderColor());
    Canvas->RoundRect(Box.left, Box.top, Box.right - 1, Box.bottom - 1, Edge, Edge);
  }
  TCustomImageList* Images = GetImageList();
  Box.left += kInnerMargin;
  // An index outside the list draws nothing and takes no room, so the text starts at the margin.
  // With an image 16 wide and the box at 0, the image starts at 5 and the text at 5 + 16 + 5 = 26.
  if (Images && FImageIndex >= 0 && FImageIndex < Images->Count()) {
    DrawImage(Canvas, Images, FImageIndex, Box.left, Box.top);
    Box.left += Images->Width() + kInnerMargin;
  }
  Box.right -= kInnerMargin;
  // The canvas, and with it the font, is shared by all categories and by the drawing event, so the
  // colour is put back after the text.
  const TColor OldColor = Canvas->Font()->Color();
  Canvas->Font()->SetColor(State->TextColor());
  Canvas->Brush()->SetStyle(bsClear);
  // DT_MODIFYSTRING may write the shortened text back: a copy with room.
  std::string Text = FCaption;
  // DrawText may add up to four characters when it shortens a text. The length passed to it is
  // still that of the caption, without the spare room.
  Text.resize(FCaption.size() + 4);
  RECT TextBox = Box;
  ::DrawText(Canvas->Handle(), Text.data(), static_cast<int>(FCaption.size()), &TextBox,
             DT_SINGLELINE | DT_VCENTER | DT_EXPANDTABS | DT_END_ELLIPSIS | DT_MODIFYSTRING);
  Canvas->Font()->SetColor(OldColor);
  // The mark comes last, so it lies on top of the text. With the right edge at 100, the text area
  // ends at 95, and a mark 16 wide starts at 95 - 16 - 5 = 74.
  const int Mark = Selection->SelectedIndex();
  if (FChecked && Images && Mark >= 0 && Mark < Images->Count())
    DrawImage(Canvas, Images, Mark, Box.right - Images->Width() - kInnerMargin, Box.top);
}

void TKxCategoryGroupItem::DeclareProperties(TPropertyList& p) {
  using Self = TKxCategoryGroupItem;
  p.Integer("Tag", &Self::Tag, &Self::SetTag);
  // Goes through SetVisible, so a change by the designer or a form file is asked for and announced
  // like one made in code.
  p.Boolean("Visible", [](Self* S) { return S->GetVisible(); }, [](Self* S, bool V) { S->SetVisible(V); });
  p.Component("Action", [](Self* S) { return S->GetAction(); }, [](Self* S, TBasicAction* V) { S->SetAction(V); });
  p.String("Caption", [](Self* S) { return S->GetCaption(); }, [](Self* S, const std::string& V) { S->SetCaption(V); });
  p.Integer("ImageIndex", [](Self* S) { return S->GetImageIndex(); }, [](Self* S, int V) { S->Set_ImageIndex(V); });
  p.Boolean("Enabled", [](Self* S) { return S->GetEnabled(); }, [](Self* S, bool V) { S->SetEnabled(V); });
  p.Boolean("Selected", &Self::GetSelected, &Self::SetSelected);
}

// ---- TKxCategoryGroupItems -------------------------------------------------------------------

TKxCategoryGroupItems::TKxCategoryGroupItems(TKxCustomCategoryGroup* AOwnerGroup)
    : TCollection(TKxCategoryGroupItem::StaticClass()), FOwnerGroup(AOwnerGroup) {}

// Names the group as the owner, which links the collection to its control in the framework's chain
// of persistent objects.
TPersistent* TKxCategoryGroupItems::GetOwner() { return FOwnerGroup; }

void TKxCategoryGroupItems::Update(TCollectionItem* Item) {
  TCollection::Update(Item);
  // A change in the collection can move every box below it and alter the height of the content, so
  // the whole window is repainted and the scroll range renewed.
  if (!FOwnerGroup) return;
  FOwnerGroup->Invalidate();
  FOwnerGroup->CalcScrollbarRange();
}

void TKxCategoryGroupItems::ErazeItems(int From) {
  if (!FOwnerGroup) return;
  // Only From and what follows it can move; the categories before it keep their place. Works with
  // the visibility as it is at the call, hence before a change is stored.
  for (int I = std::max(From, 0); I < Count(); ++I)
    if (Items(I)->GetVisible()) FOwnerGroup->ClearBackGround(FOwnerGroup->GetCategoryDrawRect(Items(I)));
}

void TKxCategoryGroupItems::RepaintItems(int From) {
  if (!FOwnerGroup) return;
  // Counterpart of ErazeItems, to be called once the change is stored: each box is then drawn at
  // its new place.
  for (int I = std::max(From, 0); I < Count(); ++I)
    if (Items(I)->GetVisible()) FOwnerGroup->UpdateCategory(Items(I));
}

void TKxCategoryGroupItems::CheckSingleItem(int Index) {
  // Selecting the one at Index calls this method again through ItemSelected, and that inner pass
  // unselects the rest; the outer loop then finds nothing left to change. An Index that matches no
  // category, such as -1, unselects all of them. OnChanging may refuse any single step, so more
  // than one category can remain selected.
  for (int I = 0; I < Count(); ++I) Items(I)->SetChecked(I == Index);
}

void TKxCategoryGroupItems::ItemSelected(TKxCategoryGroupItem* Item) {
  // A form file being read sets the categories before SingleSelected:
  // what it stored stays as it is.
  if (!FOwnerGroup || FOwnerGroup->ComponentState().Contains(csLoading)) return;
  if (FOwnerGroup->SingleSelected()) CheckSingleItem(Item->Index());
}

int TKxCategoryGroupItems::SelectedCount() const {
  int N = 0;
  for (int I = 0; I < Count(); ++I) N += Items(I)->GetSelected();
  return N;
}

TKxCategoryGroupItem* TKxCategoryGroupItems::FirstSelectedCategory() const {
  for (int I = 0; I < Count(); ++I)
    if (Items(I)->GetSelected()) return Items(I);
  return nullptr;
}

bool TKxCategoryGroupItems::Highlightable(int Index) const {
  TKxCategoryGroupItem* Item = Items(Index);
  // A category must be both enabled and visible for the keyboard to stop at it. The moves below
  // skip the others.
  return Item->ItemEnabled() && Item->GetVisible();
}

int TKxCategoryGroupItems::FirstItemToHighlight() const {
  // Gives -1 when there is nothing to stop at; the callers rely on this value.
  for (int I = 0; I < Count(); ++I)
    if (Highlightable(I)) return I;
  return -1;
}

int TKxCategoryGroupItems::LastItemToHighlight() const {
  for (int I = Count() - 1; I >= 0; --I)
    if (Highlightable(I)) return I;
  return -1;
}

// The group's highlighted category is where a move starts, whether the
// categories are drawn by the group or by the application.
int TKxCategoryGroupItems::ForwardStart() const {
  TKxCategoryGroupItem* Hot = FOwnerGroup ? FOwnerGroup->HighlightedCategory() : nullptr;
  // The highlighted category counts only if it belongs to this collection, as its index would mean
  // nothing here otherwise.
  if (Hot && Hot->Collection() == this) return Hot->Index();
  // Forward moves begin at the last selected category and backward ones at the first, so a move
  // leaves the selected block instead of walking through it.
  for (int I = Count() - 1; I >= 0; --I)
    if (Items(I)->GetSelected()) return I;
  // One before the first possible stop, so that the first step lands on it: if category 2 is the
  // first that can be highlighted, the start is 1 and HighlightNext goes to 2.
  return FirstItemToHighlight() - 1;
}

int TKxCategoryGroupItems::BackwardStart() const {
  TKxCategoryGroupItem* Hot = FOwnerGroup ? FOwnerGroup->HighlightedCategory() : nullptr;
  if (Hot && Hot->Collection() == this) return Hot->Index();
  for (int I = 0; I < Count(); ++I)
    if (Items(I)->GetSelected()) return I;
  // One past the last possible stop, the mirror image of ForwardStart. The result may equal
  // Count(), so it must be stepped back before it is used as an index.
  return LastItemToHighlight() + 1;
}

void TKxCategoryGroupItems::MoveHighlightTo(int Index) {
  // Also takes the -1 of FirstItemToHighlight and LastItemToHighlight, which then does nothing.
  if (!FOwnerGroup || Index < 0 || Index >= Count()) return;
  // Scrolls before highlighting, because the highlight is drawn at once and at the place that the
  // current scroll position gives.
  FOwnerGroup->MakeVisible(Items(Index));
  FOwnerGroup->HighLightCategory(Items(Index));
}

void TKxCategoryGroupItems::HighlightNext(bool Cycle) {
  // Without a category to stop at there is nowhere to move, and the loop below could not end at
  // one.
  if (FirstItemToHighlight() < 0) return;
  const int Start = ForwardStart();
  int I = Start;
  do {
    ++I;
    if (I >= Count()) {
      if (!Cycle) return;
      I = 0;
    }
  } while (!Highlightable(I) && I != Start);
  MoveHighlightTo(I);
}

void TKxCategoryGroupItems::HighlightPrev(bool Cycle) {
  if (FirstItemToHighlight() < 0) return;
  const int Start = BackwardStart();
  int I = Start;
  // The same walk downwards: from 0 the step gives -1, which wraps to the last category with Cycle
  // and ends the move without it.
  do {
    --I;
    if (I < 0) {
      if (!Cycle) return;
      I = Count() - 1;
    }
  } while (!Highlightable(I) && I != Start);
  MoveHighlightTo(I);
}

void TKxCategoryGroupItems::HighlightPage(int Direction) {
  if (!FOwnerGroup || Count() == 0) return;
  const int Start = Direction > 0 ? ForwardStart() : BackwardStart();
  const int Height = FOwnerGroup->CategoryHeight();
  // A page is one category shorter than the window, so some of the old content stays in sight. In
  // a window lower than one category it is not positive and the loop finds no target.
  const int Page = FOwnerGroup->ClientHeight() - Height;
  int Acc = 0, Target = -1;
  // Adds up the heights of the categories that can be highlighted, the start included, until a
  // page is full. With a window of 100 and a height of 24, Page is 76 and Acc grows 24, 48, 72,
  // 96: the target is the fourth one, three beyond the start. At the end of the list the last one
  // reached is taken.
  for (int I = Start; I >= 0 && I < Count() && Acc < Page; I += Direction) {
    if (!Highlightable(I)) continue;
    Acc += Height;
    Target = I;
  }
  if (Target < 0) return;
  FOwnerGroup->ScrollAndMakeVisible(Items(Target), Direction * Acc);
  FOwnerGroup->HighLightCategory(Items(Target));
}

void TKxCategoryGroupItems::HighlightNextPage() { HighlightPage(+1); }
void TKxCategoryGroupItems::HighlightPrevPage() { HighlightPage(-1); }

void TKxCategoryGroupItems::HighlightFirst() { MoveHighlightTo(FirstItemToHighlight()); }
void TKxCategoryGroupItems::HighlightLast() { MoveHighlightTo(LastItemToHighlight()); }

void TKxCategoryGroupItems::Notify(TCollectionItem* Item, TCollectionNotification Action) {
  TCollection::Notify(Item, Action);
  if (Action == cnAdded || !FOwnerGroup) return;
  // The group holds a bare pointer to the highlighted category. Dropping it as the category leaves
  // keeps later redraws from reaching a deleted object.
  if (FOwnerGroup->FHighlightedCategory == Item) FOwnerGroup->FHighlightedCategory = nullptr;
}

// ---- TKxCustomCategoryGroup -------------------------------------------------------------------

TKxCustomCategoryGroup::TKxCustomCategoryGroup(TComponent* AOwner) : TKxScrollingWinControl(AOwner) {
  FControlStyle.Include(csCaptureMouse);
  FControlStyle.Include(csClickEvents);
  FControlStyle.Include(csDoubleClicks);
  FControlStyle.Include(csAcceptsControls);
  // The control shows a picture of its own behind the boxes and does not promise to fill its area
  // in a single colour.
  FControlStyle.Exclude(csOpaque);
  FGroupCanvas.Reset(new TControlCanvas());
  // Ties the canvas to this window, so UpdateCategory can draw outside a paint message without
  // being given a device context.
  FGroupCanvas->SetControl(this);
  FCategories.Reset(new TKxCategoryGroupItems(this));
  FBodyBitmap.Reset(new TBitmap());
  FBackGroundImage.Reset(new TPicture());
  FSelectionParams.Reset(new TKxCategorySelection(this));
  FImageChangeLink.Reset(new TChangeLink());
  FImageChangeLink->OnChange = [this](TObject* Sender) { CategoryImagesChange(Sender); };
  // The size comes after the objects above: a change of size that reaches Resize uses the bitmap,
  // the picture and the categories. Alignment and tab stop must agree with the defaults declared
  // in TKxCategoryGroup::DeclareProperties.
  SetAlign(alLeft);
  SetWidth(160);
  SetDoubleBuffered(true);
  SetTabStop(true);
  UseScrollWindow = false;
  FStates.Reset(new TKxCategoryGroupItemStates());
  FStates->OnChange = [this](TObject*) { Invalidate(); };
}

TKxCustomCategoryGroup::~TKxCustomCategoryGroup() {
  // Lets go of the image list while the change link still exists, so the list is not left with a
  // link that is about to be destroyed.
  SetImageListReference(this, FCategoryImages, nullptr, FImageChangeLink);
  // Cleared before the categories are freed, so it never points at one that is gone.
  FHighlightedCategory = nullptr;
  FCategories.Reset();
  FBodyBitmap.Reset();
  FBackGroundImage.Reset();
  FGroupCanvas.Reset();
  FStates.Reset();
}

void TKxCustomCategoryGroup::Notification(TComponent* AComponent, TOperation Operation) {
  TKxScrollingWinControl::Notification(AComponent, Operation);
  // The list may be past its own destructor: let it go without calling it.
  if (Operation == opRemove && AComponent == FCategoryImages) {
    FCategoryImages = nullptr;
    Invalidate();
  }
}

void TKxCustomCategoryGroup::CategoryImagesChange(TObject*) {
  // The list can still report a change while the group is being destroyed, when its parts may
  // already be gone.
  if (IsDestroying()) return;
  // The height only ever grows here: larger images raise it, smaller ones leave it as it is.
  if (FCategoryImages) FCategoryHeight = std::max(FCategoryHeight, FCategoryImages->Height());
  Invalidate();
}

// ---- Layout ----

int TKxCustomCategoryGroup::Position() const { return VertScrollBar()->Position(); }

int TKxCustomCategoryGroup::FirstBoxTop() const { return GetClientRect().top + FCategorySpacing; }

TRect TKxCustomCategoryGroup::UnscrolledBox(int Index) const {
  const RECT Client = GetClientRect();
  int Y = FirstBoxTop();
  // Hidden categories take no room. With a client width of 160, an offset of 6, a height of 24, a
  // spacing of 4 and category 1 hidden, category 2 starts at 4 + 28 = 32 and gets the box 6, 32,
  // 154, 56.
  for (int I = 0; I < Index; ++I)
    if (FCategories->Items(I)->GetVisible()) Y += FCategoryHeight + FCategorySpacing;
  return Rect(Client.left + FCategoryOffset, Y, Client.right - FCategoryOffset, Y + FCategoryHeight);
}

TRect TKxCustomCategoryGroup::GetCategoryDrawRect(TKxCategoryGroupItem* Category) {
  // Null, a category of another group and a hidden one give an empty rectangle, which callers test
  // with IsRectEmpty before they draw or scroll.
  if (!Category || Category->Collection() != FCategories.Get() || !Category->GetVisible()) return TRect{};
  TRect Box = UnscrolledBox(Category->Index());
  OffsetRect(&Box, 0, -Position());
  return Box;
}

TKxCategoryGroupItem* TKxCustomCategoryGroup::GetCategoryAtXY(int X, int Y) {
  const RECT Client = GetClientRect();
  if (X < Client.left + FCategoryOffset || X >= Client.right - FCategoryOffset) return nullptr;
  // Compares in unscrolled coordinates. With a height of 24, a spacing of 4, a scroll position of
  // 28 and Y at 10, Wanted is 38, which falls in the second visible box, from 32 up to 56. A point
  // in the gap between two boxes gives null.
  const int Wanted = Y + Position();
  int Top = FirstBoxTop();
  for (int I = 0; I < FCategories->Count() && Top <= Wanted; ++I) {
    TKxCategoryGroupItem* Item = FCategories->Items(I);
    if (!Item->GetVisible()) continue;
    if (Wanted >= Top && Wanted < Top + FCategoryHeight) return Item;
    Top += FCategoryHeight + FCategorySpacing;
  }
  return nullptr;
}

void TKxCustomCategoryGroup::CalcScrollbarRange() {
  // The product is computed in 64 bits and clamped, as a long list of tall categories could exceed
  // an int. Ten categories of 24 with a spacing of 4 give 10 * 28 + 8 = 288.
  const std::int64_t Range =
      std::int64_t(FCategories->Count()) * (FCategoryHeight + FCategorySpacing) + 2 * std::int64_t(FCategorySpacing);
  VertScrollBar()->SetRange(static_cast<int>(std::clamp<std::int64_t>(Range, 0, INT32_MAX)));
}

void TKxCustomCategoryGroup::MakeVisible(TKxCategoryGroupItem* Category) {
  const TRect Box = GetCategoryDrawRect(Category);
  if (IsRectEmpty(&Box)) return;
  const RECT Client = GetClientRect();
  if (Box.top >= Client.top && Box.bottom <= Client.bottom) return;
  // Scrolls towards the nearer edge. In a window of 100 at position 0, a box from 110 to 134 is 34
  // from the bottom and 110 from the top, so the position becomes 134 - 90 = 44 and the box ends
  // at 90. A box from -20 to 4 at position 50 gives position 20 and starts at 10.
  if (std::abs(Client.bottom - Box.bottom) >= std::abs(Client.top - Box.top))
    VertScrollBar()->SetPosition(Position() - (Client.top + kVisibleMargin - Box.top));
  else
    VertScrollBar()->SetPosition(Position() + Box.bottom - (Client.bottom - kVisibleMargin));
  Invalidate();
}

void TKxCustomCategoryGroup::ScrollAndMakeVisible(TKxCategoryGroupItem* Category, int Delta) {
  // The jump comes first, because MakeVisible measures the box at the new position and corrects
  // only what the jump left outside the window.
  VertScrollBar()->SetPosition(Position() + Delta);
  Invalidate();
  MakeVisible(Category);
}

// ---- Background and painting ----

void TKxCustomCategoryGroup::InitBodyImage() {
  const RECT Client = GetClientRect();
  // Client coordinates start at 0, so right and bottom are the size; a negative one becomes 0.
  FBodyBitmap->SetSize(std::max<int>(Client.right, 0), std::max<int>(Client.bottom, 0));
  TOwned<TBitmap> Source(new TBitmap());
  Source->SetPixelFormat(pf32bit);
  TRect From;
  TGraphic* Picture = FBackGroundImage->Graphic();
  if (!Picture || Picture->GetEmpty()) {
    // Without a picture a small square of the body colour takes its place, so both cases go
    // through the same stretching copy below.
    Source->SetSize(10, 10);
    Source->Canvas()->Brush()->SetColor(FBodyColor);
    Source->Canvas()->FillRect(Rect(0, 0, 10, 10));
    From = Rect(0, 0, 10, 10);
  } else {
    Source->SetSize(Picture->GetWidth(), Picture->GetHeight());
    Source->Canvas()->Draw(0, 0, Picture);
    From = Rect(0, 0, Picture->GetWidth(), Picture->GetHeight());
  }
  // Stretches the source over the whole client area. The result depends on size, picture and body
  // colour, so a change of any of them has to come back here.
  if (Client.right > 0 && Client.bottom > 0) FBodyBitmap->Canvas()->CopyRect(Client, Source->Canvas(), From);
}

void TKxCustomCategoryGroup::InitAndUpdate() {
  InitBodyImage();
  Invalidate();
}

void TKxCustomCategoryGroup::ClearBackGround(const TRect& R) {
  // Nothing to copy for an empty rectangle or before the bitmap has been prepared. Source and
  // target use the same coordinates, so the background stands still while the categories scroll
  // over it.
  if (R.right <= R.left || R.bottom <= R.top || FBodyBitmap->GetEmpty()) return;
  ::BitBlt(FGroupCanvas->Handle(), R.left, R.top, R.right - R.left, R.bottom - R.top,
           FBodyBitmap->Canvas()->Handle(), R.left, R.top, SRCCOPY);
}

void TKxCustomCategoryGroup::WMPaint(TWMPaint& Message) { CustomPaintHandler(Message); }

void TKxCustomCategoryGroup::PaintWindow(HDC DC) {
  FGroupCanvas->Lock();
  // The canvas only borrows DC for the length of this call. Its handle is taken back on both ways
  // out, since Paint runs application code that may throw, and a canvas left locked or holding an
  // old handle would break the next drawing.
  FGroupCanvas->SetHandle(DC);
  FGroupCanvas->UpdateTextFlags();
  try {
    Paint();
  } catch (...) {
    FGroupCanvas->SetHandle(nullptr);
    FGroupCanvas->Unlock();
    throw;
  }
  FGroupCanvas->SetHandle(nullptr);
  FGroupCanvas->Unlock();
}

void TKxCustomCategoryGroup::Paint() {
  const TRect Clip = FGroupCanvas->ClipRect();
  // Restores the background over the whole clip first, so gaps between boxes and places of hidden
  // categories are covered too.
  ClearBackGround(Clip);
  FGroupCanvas->Brush()->SetStyle(bsClear);
  FGroupCanvas->SetFont(Font());
  // Only the categories inside the clip are walked to the end.
  const RECT Client = GetClientRect();
  // Keeps a running top instead of asking GetCategoryDrawRect, which would count from the first
  // category each time. Both have to give the same boxes, or UpdateCategory would draw beside what
  // was painted here.
  int Top = FirstBoxTop() - Position();
  for (int I = 0; I < FCategories->Count() && Top < Clip.bottom; ++I) {
    TKxCategoryGroupItem* Item = FCategories->Items(I);
    if (!Item->GetVisible()) continue;
    const TRect Box = Rect(Client.left + FCategoryOffset, Top, Client.right - FCategoryOffset, Top + FCategoryHeight);
    Top += FCategoryHeight + FCategorySpacing;
    if (RectsMeet(Box, Clip)) DoDrawCategory(Item, Box, Item == FHighlightedCategory);
  }
}

void TKxCustomCategoryGroup::DoDrawCategory(TKxCategoryGroupItem* Category, TRect R, bool Hot) {
  // The application draws first and can switch the built-in drawing off through DefaultDraw;
  // without a handler it stays on.
  bool DefaultDraw = true;
  if (OnDrawCategory) OnDrawCategory(FGroupCanvas.Get(), Category, R, DefaultDraw);
  if (DefaultDraw) Category->Draw(FGroupCanvas.Get(), R, Hot ? 1 : 0, FSelectionParams.Get());
}

void TKxCustomCategoryGroup::UpdateCategory(TKxCategoryGroupItem* Category) {
  // The lookup by ID proves that the category belongs to this group's collection. Without a window
  // there is nothing to draw on yet, and the first paint will show the current state anyway.
  if (!Category || FCategories->FindItemID(Category->ID()) != Category || !HandleAllocated()) return;
  const TRect Box = GetCategoryDrawRect(Category);
  if (IsRectEmpty(&Box)) return;
  FGroupCanvas->Lock();
  FGroupCanvas->SetFont(Font());
  DoDrawCategory(Category, Box, Category == FHighlightedCategory);
  // Releases the device context that the canvas took for the window, which would otherwise stay in
  // use between paints.
  FGroupCanvas->FreeHandle();
  FGroupCanvas->Unlock();
}

// ---- Highlight and selection ----

void TKxCustomCategoryGroup::HighLightCategory(TKxCategoryGroupItem* Category) {
  // Mouse moves within one box arrive often and end here without a redraw.
  if (Category == FHighlightedCategory) return;
  TKxCategoryGroupItem* Previous = FHighlightedCategory;
  // Cleared before the old category is redrawn, since UpdateCategory compares with this field to
  // decide whether to draw it highlighted.
  FHighlightedCategory = nullptr;
  if (Previous) UpdateCategory(Previous);
  FHighlightedCategory = Category;
  if (Category && Category->GetVisible() && Category->ItemEnabled()) UpdateCategory(Category);
}

void TKxCustomCategoryGroup::SelectCustomCategory(TKxCategoryGroupItem* Category) {
  if (!Category || !Category->GetVisible() || !Category->ItemEnabled()) return;
  const int ID = Category->ID();
  // In single selection a click selects, and a second click on the same category keeps it
  // selected. Otherwise each click toggles.
  const bool Wanted = FSingleSelected ? true : !Category->GetSelected();
  if (FSingleSelected) FCategories->CheckSingleItem(Category->Index());
  else Category->SetSelected(Wanted);
  // A refused change (OnChanging) ends the click here.
  if (Category->GetSelected() != Wanted) return;
  MakeVisible(Category);
  if (FPlaySound) ::PlaySound(MAKEINTRESOURCE(kClickSound), HInstance(), SND_RESOURCE | SND_ASYNC);
  // The event and the action are the application's code: the category
  // may be gone after each.
  if (OnCategoryClick) OnCategoryClick(this, Category);
  Category = static_cast<TKxCategoryGroupItem*>(FCategories->FindItemID(ID));
  if (!Category) return;
  Category->Execute(this);
  Category = static_cast<TKxCategoryGroupItem*>(FCategories->FindItemID(ID));
  if (!Category) return;
  // Checked after the event and the action, so that what they select counts too. If the only
  // selected category is clicked in a multiple selection group, it goes off above and is switched
  // on again here.
  if (!FAllowAllUp && FCategories->SelectedCount() == 0) Category->SetSelected(true);
}

bool TKxCustomCategoryGroup::CanChangeCategory(TKxCategoryGroupItem* Category, TKxItemChange Change) {
  bool AllowChange = true;
  // OnChanging stays silent while a form is read, so a handler cannot refuse stored values; the
  // change is then allowed.
  if (!IsLoading() && OnChanging) OnChanging(this, Category, Change, AllowChange);
  return AllowChange;
}

void TKxCustomCategoryGroup::CategoryChanged(TKxCategoryGroupItem* Category, TKxItemChange Change) {
  if (!IsLoading() && OnChange) OnChange(this, Category, Change);
}

void TKxCustomCategoryGroup::DoInfoTip(TKxCategoryGroupItem* Category, std::string& InfoTip) {
  if (OnInfoTip) OnInfoTip(this, Category, InfoTip);
}

// ---- Messages ----

void TKxCustomCategoryGroup::WMMouseMove(TWMMouse& Message) {
  // Over a gap or below the last category the lookup gives null, which removes the highlight.
  HighLightCategory(GetCategoryAtXY(Message.XPos(), Message.YPos()));
  FMouseInside = true;
  TKxScrollingWinControl::Dispatch(Message);
}

void TKxCustomCategoryGroup::CMMouseEnter(TMessage& Message) {
  TKxScrollingWinControl::Dispatch(Message);
  FMouseInside = true;
}

void TKxCustomCategoryGroup::CMMouseLeave(TMessage& Message) {
  // Hands the arrow and page keys back to the category list; CNKeyDown leaves them to the
  // framework while the mouse is inside.
  FMouseInside = false;
  HighLightCategory(nullptr);
  TKxScrollingWinControl::Dispatch(Message);
}

void TKxCustomCategoryGroup::WMLButtonDown(TWMMouse& Message) {
  TKxScrollingWinControl::Dispatch(Message);
  // In the designer or during loading a click must not pull the focus to the control.
  if (!IsDesigning() && !IsLoading() && CanFocus()) SetFocus();
  SelectHighlightedCategory();
}

void TKxCustomCategoryGroup::CNKeyDown(TWMKey& Message) {
  const WORD Key = Message.CharCode();
  // Tab leaves the control, so the highlight goes, while the key itself still reaches the
  // framework below.
  if (Key == VK_TAB) HighLightCategory(nullptr);
  // A result other than 0 tells the framework that the key has been used; without it the arrow
  // keys would also move the focus to another control.
  auto Handled = [&Message] { Message.Result = 1; };
  if (FMouseInside) {
    if (Key != VK_RETURN && Key != VK_SPACE) return TKxScrollingWinControl::Dispatch(Message);
    // The category under the mouse, else the first selected one.
    SelectCustomCategory(FHighlightedCategory ? FHighlightedCategory : FCategories->FirstSelectedCategory());
    return Handled();
  }
  switch (Key) {
    case VK_RETURN: case VK_SPACE: SelectHighlightedCategory(); return Handled();
    case VK_PRIOR: FCategories->HighlightPrevPage(); return Handled();
    case VK_NEXT: FCategories->HighlightNextPage(); return Handled();
    case VK_END: FCategories->HighlightLast(); return Handled();
    case VK_HOME: FCategories->HighlightFirst(); return Handled();
    // The arrow keys stop at the ends of the list: Cycle is false.
    case VK_UP: FCategories->HighlightPrev(false); return Handled();
    case VK_DOWN: FCategories->HighlightNext(false); return Handled();
    default: return TKxScrollingWinControl::Dispatch(Message);
  }
}

void TKxCustomCategoryGroup::CMHintShow(TCMHintShow& Message) {
  THintInfo* Info = Message.HintInfo();
  // Without a handler for the text the framework shows its ordinary hint.
  if (!OnInfoTip || !Info) return TKxScrollingWinControl::Dispatch(Message);
  TKxCategoryGroupItem* Category = GetCategoryAtXY(Info->CursorPos.x, Info->CursorPos.y);
  if (!Category) return;
  std::string InfoTip = Category->GetCaption();
  DoInfoTip(Category, InfoTip);
  const TRect Box = GetCategoryDrawRect(Category);
  // The hint belongs to this box: once the mouse leaves the rectangle, the framework asks again
  // and the next category can supply its own text.
  Info->CursorRect = Box;
  Info->HintStr = InfoTip;
  // Placed one cursor size right of and below the corner of the box. With a cursor of 32 by 32 and
  // a box at 6, 4, that is the client point 38, 36.
  Info->HintPos = ClientToScreen(POINT{Box.left + GetSystemMetrics(SM_CXCURSOR), Box.top + GetSystemMetrics(SM_CYCURSOR)});
  Info->HintMaxWidth = ClientWidth();
  Message.Result = 0;
}

bool TKxCustomCategoryGroup::DoMouseWheel(TShiftState Shift, int WheelDelta, POINT MousePos) {
  // The wheel events only: no line scrolls of the scrolling window.
  if (TWinControl::DoMouseWheel(Shift, WheelDelta, MousePos)) return true;
  if (WheelDelta == 0) return false;
  // One category height per message, whatever the size of WheelDelta; a positive delta moves
  // towards the start of the list.
  VertScrollBar()->SetPosition(Position() - FCategoryHeight * (WheelDelta > 0 ? 1 : -1));
  Invalidate();
  // Scrolling puts another box under a mouse that has not moved, and no mouse message need follow,
  // so the highlight is renewed here. MousePos is in screen coordinates.
  const POINT P = ScreenToClient(MousePos);
  HighLightCategory(GetCategoryAtXY(P.x, P.y));
  return true;
}

// The handlers pass messages on with the qualified TKxScrollingWinControl::Dispatch. An
// unqualified call would come back to this switch and recurse.
void TKxCustomCategoryGroup::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_MOUSEMOVE: return WMMouseMove(Message.As<TWMMouse>());
    case WM_LBUTTONDOWN: return WMLButtonDown(Message.As<TWMMouse>());
    case CM_MOUSEENTER: return CMMouseEnter(Message);
    case CM_MOUSELEAVE: return CMMouseLeave(Message);
    case CM_HINTSHOW: return CMHintShow(Message.As<TCMHintShow>());
    case CN_KEYDOWN: return CNKeyDown(Message.As<TWMKey>());
    case WM_PAINT: return WMPaint(Message.As<TWMPaint>());
    case WM_NCHITTEST: return DefaultHandler(Message);
    case WM_HSCROLL: case WM_VSCROLL:
      TKxScrollingWinControl::Dispatch(Message);
      // Repaints everything, because the boxes move while the background stays where it is.
      Invalidate();
      return;
    default: return TKxScrollingWinControl::Dispatch(Message);
  }
}

void TKxCustomCategoryGroup::CreateParams(TCreateParams& Params) {
  TKxScrollingWinControl::CreateParams(Params);
  // Makes Windows repaint the whole window on a change of size: the boxes follow the client width
  // and the background is stretched to it, so no old part can be kept.
  Params.WindowClass.style |= CS_HREDRAW | CS_VREDRAW;
}

void TKxCustomCategoryGroup::Loaded() {
  TKxScrollingWinControl::Loaded();
  // Builds the background and the scroll range once all stored properties are in place.
  InitBodyImage();
  CalcScrollbarRange();
}

void TKxCustomCategoryGroup::Resize() {
  TKxScrollingWinControl::Resize();
  InitAndUpdate();
  CalcScrollbarRange();
}

// ---- Properties ----

void TKxCustomCategoryGroup::SetStates(TKxCategoryGroupItemStates* Value) {
  FStates->TPersistent::Assign(Value);
  Invalidate();
}

void TKxCustomCategoryGroup::SetCategories(TKxCategoryGroupItems* Value) { FCategories->Assign(Value); }

void TKxCustomCategoryGroup::SetCategoryHeight(int Value) {
  if (Value == FCategoryHeight) return;
  // Never lower than the images: with images of 32, a Value of 20 gives 32.
  FCategoryHeight = FCategoryImages ? std::max(Value, FCategoryImages->Height()) : Value;
  CalcScrollbarRange();
  Invalidate();
}

void TKxCustomCategoryGroup::SetCategoryImages(TCustomImageList* Value) {
  // A change link, not the list's own OnChange: the application keeps its
  // handler, and a freed list is let go through the free notification.
  SetImageListReference(this, FCategoryImages, Value, FImageChangeLink);
  if (FCategoryImages) FCategoryHeight = std::max(FCategoryHeight, FCategoryImages->Height());
  Invalidate();
}

void TKxCustomCategoryGroup::SetCategoryOffset(int Value) {
  if (Value == FCategoryOffset) return;
  // The sign is dropped, so -12 means 12. The negation is done in 64 bits, as the lowest int has
  // no positive counterpart.
  const std::int64_t Magnitude = Value < 0 ? -std::int64_t(Value) : Value;
  // Keeps about 20 pixels for the boxes: in a group 160 wide the limit is 70, so an offset of 100
  // becomes 70 and 160 - 140 = 20 remain.
  const std::int64_t Limit = (Width() >> 1) - 10;
  // Never negative, even in a group narrower than 20 pixels.
  FCategoryOffset = static_cast<int>(std::max<std::int64_t>(0, std::min(Magnitude, Limit)));
  CalcScrollbarRange();
  Invalidate();
}

void TKxCustomCategoryGroup::SetCategorySpacing(int Value) {
  if (Value == FCategorySpacing) return;
  FCategorySpacing = Value;
  CalcScrollbarRange();
  Invalidate();
}

void TKxCustomCategoryGroup::SetBackGroundImage(TPicture* Value) {
  FBackGroundImage->Assign(Value);
  // The bitmap holds a stretched copy of the picture, so it must be built again before the
  // repaint; Invalidate alone would show the old one. The same goes for the body colour.
  InitAndUpdate();
}

void TKxCustomCategoryGroup::SetBodyColor(TColor Value) {
  if (Value == FBodyColor) return;
  FBodyColor = Value;
  InitAndUpdate();
}

void TKxCustomCategoryGroup::SetSelectionParams(TKxCategorySelection* Value) {
  FSelectionParams->TPersistent::Assign(Value);
}

// Switching the mode in either direction starts from an empty selection, unless OnChanging refuses
// to release a category.
void TKxCustomCategoryGroup::SetSingleSelected(bool Value) {
  if (Value == FSingleSelected) return;
  FSingleSelected = Value;
  // Read from a form file after the categories, it keeps their selection.
  if (IsLoading()) return;
  for (int I = 0; I < FCategories->Count(); ++I) FCategories->Items(I)->SetSelected(false);
}

// ---- TKxCategoryGroup ------------------------------------------------------------------------

namespace {
// Properties of the framework's controls that the group does not publish.
constexpr const char* kUnpublished[] = {
    "Anchors", "BiDiMode", "Caption", "Color", "Constraints", "ParentBiDiMode", "BorderWidth", "DockSite",
    "DoubleBuffered", "ParentBackground", "OnCanResize", "OnConstrainedResize", "OnMouseEnter", "OnMouseLeave",
    "OnResize", "OnDockDrop", "OnDockOver", "OnEnter", "OnExit", "OnKeyDown", "OnKeyPress", "OnKeyUp",
    "OnGetSiteInfo", "OnUnDock"};
}  // namespace

void TKxCategoryGroup::DeclareProperties(TPropertyList& p) {
  for (const char* Name : kUnpublished) p.Hide(Name);
  // Defaults given here have to match what the constructor sets, such as alLeft and a tab stop of
  // true. If they part, a form that relies on the default no longer gets the value declared here.
  p.Enumeration("Align", &TControl::Align, &TControl::SetAlign, alLeft);
  p.Boolean("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop, true);
  p.Boolean("ParentColor", &TControl::ParentColor, &TControl::SetParentColor, true);
  p.Object("States", &TKxCategoryGroup::States, &TKxCategoryGroup::SetStates);
  p.Collection("Categories", &TKxCategoryGroup::Categories, &TKxCategoryGroup::SetCategories);
  p.Integer("CategoryHeight", &TKxCategoryGroup::CategoryHeight, &TKxCategoryGroup::SetCategoryHeight);
  p.Component("CategoryImages", &TKxCategoryGroup::CategoryImages, &TKxCategoryGroup::SetCategoryImages);
  p.Integer("CategoryOffset", &TKxCategoryGroup::CategoryOffset, &TKxCategoryGroup::SetCategoryOffset);
  p.Integer("CategorySpacing", &TKxCategoryGroup::CategorySpacing, &TKxCategoryGroup::SetCategorySpacing);
  p.Object("BackGroundImage", &TKxCategoryGroup::BackGroundImage, &TKxCategoryGroup::SetBackGroundImage);
  p.Color("BodyColor", &TKxCategoryGroup::BodyColor, &TKxCategoryGroup::SetBodyColor, clBtnFace);
  p.Boolean("PlaySound", &TKxCategoryGroup::PlaySound, &TKxCategoryGroup::SetPlaySound, false);
  p.Boolean("AllowAllUp", &TKxCategoryGroup::AllowAllUp, &TKxCategoryGroup::SetAllowAllUp);
  p.Object("SelectionParams", &TKxCategoryGroup::SelectionParams, &TKxCategoryGroup::SetSelectionParams);
  p.Boolean("SingleSelected", &TKxCategoryGroup::SingleSelected, &TKxCategoryGroup::SetSingleSelected, true);
  p.Event("OnDrawCategory", &TKxCategoryGroup::OnDrawCategory);
  p.Event("OnCategoryClick", &TKxCategoryGroup::OnCategoryClick);
  p.Event("OnChanging", &TKxCategoryGroup::OnChanging);
  p.Event("OnChange", &TKxCategoryGroup::OnChange);
  p.Event("OnInfoTip", &TKxCategoryGroup::OnInfoTip);
}

namespace {

// Holds functions instead of class references, so that the table is a compile-time constant and
// the classes are asked for only during registration. Both loops below use it, so a class added
// here is registered and unregistered alike.
constexpr TClass (*kCategoryClasses[])() = {
    &TKxCategoryGroup::StaticClass,          &TKxCustomCategoryGroup::StaticClass,
    &TKxCategoryGroupItem::StaticClass,      &TKxCategoryGroupItems::StaticClass,
    &TKxCategoryGroupItemState::StaticClass, &TKxCategoryGroupItemStates::StaticClass,
    &TKxCategorySelection::StaticClass};

// Registration lets the framework find these classes by the names that stand in form files.
void RegisterCategoryGroup() {
  for (auto Class : kCategoryClasses) RegisterClass(Class());
}

void UnregisterCategoryGroup() {
  for (auto Class : kCategoryClasses) UnRegisterClass(Class());
}

}  // namespace

KX_UNIT(KxCategoryGroup, RegisterCategoryGroup, UnregisterCategoryGroup, "KxCommon", "KxScrollWindow");
