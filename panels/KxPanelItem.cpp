/*
 * Shows a link with an optional image and a focus frame, and tells the panel about moves, clicks
 * and visibility changes through messages performed at once. The image list is looked up from the
 * parent on each use, so the item stores just an index, and the text indent is worked out again
 * whenever the text is drawn or measured. Two flags keep panel and item from disturbing each
 * other: one makes the item ignore new bounds, the other lets it move without reporting. An action
 * reaches the item through its action link, which writes the image index with the normal setter.
 */
#include "panels/KxPanelItem.h"

#include <algorithm>

#include "foundation/KxUnits.h"
#include "panels/KxPanel.h"
#include "vcl/classes/ClassRegistry.h"
#include "winapi/Windows.h"

// ---- TKxPanelItemBase ----------------------------------------------------------

TKxPanelItemBase::TKxPanelItemBase(TComponent* AOwner) : TKxCustomLabel(AOwner) {
  FAlignLocked = false;
  FControlStyle.Include(csActionClient);
  FImageIndex = -1;
  SetAutoSize(true);
  SetTransparent(true);
  SetAutoSize(true);
  SetLabelType(ltLink);
  SetStaticUnderline(false);
  FFocused = false;
  FReportMoves = true;
  FSortingCriteria = 0;
}

// The parent's type decides, not the design flag: a panel is asked directly, a body passes the
// question to its own parent. Under another parent there is no list and the item shows plain text.
TCustomImageList* TKxPanelItemBase::GetImageList() const {
  TWinControl* P = Parent();
  if (auto* Panel = dynamic_cast<TKxBasePanel*>(P)) return Panel->ItemImages();
  if (dynamic_cast<TKxPanelBody*>(P) && P->Parent())
    if (auto* Panel = dynamic_cast<TKxBasePanel*>(P->Parent())) return Panel->ItemImages();
  return nullptr;
}

// The index is checked against the list each time, so an index past the end counts as no image
// instead of reaching Draw.
bool TKxPanelItemBase::HasUsableImage() const {
  TCustomImageList* Images = GetImageList();
  return Images && FImageIndex >= 0 && FImageIndex < Images->Count();
}

// A 16 pixel wide image gives 26: DoDrawText puts it 5 pixels in, which leaves 5 before the text.
int TKxPanelItemBase::GetDrawOffset() const { return HasUsableImage() ? GetImageList()->Width() + 10 : 0; }

// Only on a change: the label re-lays itself out on every call, and this
// runs inside its own drawing.
void TKxPanelItemBase::SetDrawOffsetOnChange() {
  const int Offset = GetDrawOffset();
  if (DrawOffset() != Offset) SetDrawOffset(Offset);
}

void TKxPanelItemBase::SetImageIndex(const TImageIndex Value) {
  FImageIndex = Value;
  SetDrawOffsetOnChange();
  Invalidate();
}

LRESULT TKxPanelItemBase::SendMessageToParent(UINT Msg, LPARAM Param) {
  // Moves while loading are dropped; Loaded sends one report once the inherited call has ended the
  // loading state.
  if (Msg == PM_PANELITEMMOVED && IsLoading()) return -1;
  TWinControl* P = Parent();
  if (!P) return -1;
  TWinControl* Target = IsDesigning() ? P : P->Parent();
  if (!Target) return -1;
  return Target->Perform(Msg, reinterpret_cast<WPARAM>(this), Param);
}

void TKxPanelItemBase::Loaded() {
  TKxCustomLabel::Loaded();
  SendMessageToParent(PM_PANELITEMMOVED, 0);
}

void TKxPanelItemBase::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  if (FAlignLocked) return;
  // Unchanged bounds return early, so putting an item where it already is causes no report.
  if (ALeft == Left() && ATop == Top() && AWidth == Width() && AHeight == Height()) return;
  TKxCustomLabel::SetBounds(ALeft, ATop, AWidth, AHeight);
  if (FReportMoves) SendMessageToParent(PM_PANELITEMMOVED, 0);
}

void TKxPanelItemBase::RequestAlign() {
  if (!FAlignLocked) TKxCustomLabel::RequestAlign();
}

void TKxPanelItemBase::Click() {
  TKxCustomLabel::Click();
  SendMessageToParent(PM_ITEMCLICK, 0);
}

void TKxPanelItemBase::DoDrawText(RECT& Rect, int Flags) {
  SetDrawOffsetOnChange();
  TKxCustomLabel::DoDrawText(Rect, Flags);
  if (!HasUsableImage()) return;
  TCustomImageList* Images = GetImageList();
  // This call measures and draws nothing: a 13 pixel high text beside a 16 pixel image makes the
  // rectangle 16 high.
  if (Flags & DT_CALCRECT) {
    Rect.bottom = std::max<LONG>(Rect.bottom, Images->Height());
    return;
  }
  Images->Draw(Canvas(), Rect.left + 5, (Height() - Images->Height()) / 2, FImageIndex, Enabled());
}

void TKxPanelItemBase::Paint() {
  TKxCustomLabel::Paint();
  if (!FFocused) return;
  RECT R = TextRect();
  if (HasUsableImage()) R.bottom = std::max<LONG>(R.bottom, GetImageList()->Height());
  Canvas()->Pen()->SetColor(LinkSelectedColor());
  Canvas()->Pen()->SetStyle(psDot);
  Canvas()->Brush()->SetStyle(bsClear);
  Canvas()->Rectangle(R);
}

void TKxPanelItemBase::ActionChange(TObject* Sender, bool CheckDefaults) {
  TKxCustomLabel::ActionChange(Sender, CheckDefaults);
  if (auto* Action = dynamic_cast<TCustomAction*>(Sender); Action && !CheckDefaults)
    SetImageIndex(Action->ImageIndex());
}

TControlActionLink* TKxPanelItemBase::CreateActionLink() {
  auto* Item = dynamic_cast<TKxPanelItem*>(this);
  if (!Item) throw EInvalidCast("Invalid class typecast");
  return new TKxPanelItemActionLink(Item);
}

void TKxPanelItemBase::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case CM_VISIBLECHANGED:
      // The inherited handling runs first, so the panel is told after the label has dealt with the
      // change.
      TKxCustomLabel::Dispatch(Message);
      if (!IsDesigning()) SendMessageToParent(PM_PANELITEMMOVED, 0);
      return;
    case PM_FOCUS: {
      // Read as signed, so a negative WParam means not focused, like 0.
      const bool Focused = static_cast<LONG_PTR>(Message.WParam) > 0;
      Message.Result = 0;
      if (Focused == FFocused) return;
      FFocused = Focused;
      return Invalidate();
    }
    default:
      return TKxCustomLabel::Dispatch(Message);
  }
}

// ---- TKxPanelItem ----------------------------------------------------------------

void TKxPanelItem::DeclareProperties(TPropertyList& p) {
  p.Integer("ImageIndex", &TKxPanelItem::ImageIndex, &TKxPanelItem::SetImageIndex);
  // The link colours and underline come from the panel's style.
  p.Boolean("StaticUnderline", &TKxPanelItem::StaticUnderline, &TKxPanelItem::SetStaticUnderline, false);
}

// ---- TKxPanelItemActionLink ----------------------------------------------------------

void TKxPanelItemActionLink::AssignClient(TObject* AClient) {
  TControlActionLink::AssignClient(AClient);
  FItem = dynamic_cast<TKxPanelItem*>(AClient);
  if (!FItem) throw EInvalidCast("Invalid class typecast");
}

bool TKxPanelItemActionLink::IsImageIndexLinked() {
  auto* Action = CustomAction();
  // The link holds while both indexes agree: with 3 in both, setting the item to 5 by hand breaks
  // it, and later changes of the action's image leave the item alone.
  return TControlActionLink::IsImageIndexLinked() && Action && FItem && Action->ImageIndex() == FItem->ImageIndex();
}

void TKxPanelItemActionLink::SetImageIndex(int Value) {
  if (FItem) FItem->SetImageIndex(Value);
}

namespace {

void RegisterPanelItemClasses() { RegisterClass(TKxPanelItem::StaticClass()); }
void UnregisterPanelItemClasses() { UnRegisterClass(TKxPanelItem::StaticClass()); }

}  // namespace

KX_UNIT(KxPanelItem, RegisterPanelItemClasses, UnregisterPanelItemClasses, "KxLabel", "KxPanelStyles");
