/*
 * Runs a collapsible panel: a header that stays visible over a body that slides up behind it. A
 * state change starts in SetState, which works out the step sizes and starts a window timer; each
 * tick changes the height until EndAnimation, while CompleteAtOnce does the whole change where no
 * timer can be used. FAnimating is the shared switch: while it is set, Resize only slides the body
 * and does not take the height as the new expanded one. Controls inserted at run time are handed
 * on to the body, at design time they stay in the panel itself, and OrderItems stacks the items.
 * Loading postpones most of this to Loaded, and messages to the group are performed synchronously.
 */
#include "panels/KxPanel.h"

#include <algorithm>
#include <cmath>

#include "foundation/KxUnits.h"
#include "panels/KxGroup.h"
#include "panels/KxPanelItem.h"
#include "vcl/classes/ClassRegistry.h"
#include "vcl/classes/Filer.h"
#include "winapi/Windows.h"

namespace {

// The id is only unique within this panel's window; WndProc does not look at it and passes every
// WM_TIMER to Timer.
constexpr UINT_PTR kAnimationTimer = 1;
constexpr int kDefaultHeaderHeight = 25;

// The published properties a panel keeps of its ancestors' (besides those
// every control shows: Name, Tag, Left, Top, Width, Height, Cursor, Hint).
const char* const kInheritedPublished[] = {
    "Name", "Tag", "Left", "Top", "Width", "Height", "Cursor", "Hint", "Version", "Caption",
    "Align", "Anchors", "BiDiMode", "Constraints", "DockSite", "DragCursor", "DragKind", "DragMode", "Enabled",
    "ParentBiDiMode", "ParentShowHint", "PopupMenu", "ShowHint", "TabOrder", "TabStop", "Visible", "OnCanResize",
    "OnClick", "OnConstrainedResize", "OnContextPopup", "OnDockDrop", "OnDockOver", "OnDblClick", "OnDragDrop",
    "OnDragOver", "OnEndDock", "OnEndDrag", "OnEnter", "OnExit", "OnGetSiteInfo", "OnMouseDown", "OnMouseMove",
    "OnMouseUp", "OnResize", "OnStartDock", "OnStartDrag", "OnUnDock"};

// The comparison goes through SameText because property names, as in Pascal, do not depend on
// case.
bool KeptByPanel(const std::string& Name) {
  for (const char* Kept : kInheritedPublished)
    if (SameText(Name, Kept)) return true;
  return false;
}

// There are just two states, so the opposite one is also the state a finished change came from;
// FinishAnimation relies on that.
TKxPanelState Other(TKxPanelState State) { return State == psMinimized ? psMaximized : psMinimized; }

}  // namespace

// ---- Construction --------------------------------------------------------------

TKxBasePanel::TKxBasePanel(TComponent* AOwner)
    : TKxPanelItemsContainer(AOwner), FHeader(nullptr), FBody(nullptr), FLinkItems(new TKxPanelLinkItems()) {
  // Both part pointers are still null here. Methods that the base class can reach early, such as
  // Resize and OrderItems, test them for that reason.
  SetDoubleBuffered(true);
  FControlStyle.Include(csAcceptsControls);
  FItemImagesLink = new TChangeLink();
  // The lambda holds a bare this, so the link must be unregistered before the panel goes;
  // BeforeDestruction does that.
  FItemImagesLink->OnChange = [this](TObject*) {
    for (int I = 0; I < FLinkItems->Count(); ++I) FLinkItems->Items(I)->SetImageIndex(FLinkItems->Items(I)->ImageIndex());
    if (FBody) FBody->Invalidate();
  };
  // The default style has no owner, so the destructor has to free it.
  FDefaultStyle = new TKxGroupBaseStyle(nullptr);
  FDefaultStyleWrapper = new TKxPanelStyleWrapper(FDefaultStyle);
  FHeader = new TKxPanelHeader(this);
  // FHeader is assigned before SetParent because CMControlChange compares the new child with it.
  // Were it still null, the header would be taken for an ordinary child and moved towards the
  // body. The same holds for FBody below.
  FHeader->SetParent(this);
  FHeader->SetDoubleBuffered(true);
  FHeader->SetBounds(0, 0, Width(), kDefaultHeaderHeight);
  FBody = new TKxPanelBody(this);
  FBody->SetParent(this);
  FBody->SetDoubleBuffered(true);
  FBody->SetBounds(0, 0, Width(), std::max(Height() - GetHeaderHeight(), 0));
  FBody->SendToBack();
  FHeader->BringToFront();
  SetTabStop(true);
  // The panel stays a client of its default style even while a custom style is set.
  // StyledElementChanged asks GetCurrentStyle, so a change in the default then just applies the
  // custom style again.
  FDefaultStyle->RegisterClient(this);
}

// The wrapper was built on the default style and therefore goes first. The header and body are not
// freed here, since the panel owns them as components.
TKxBasePanel::~TKxBasePanel() {
  FreeAndNil(FDefaultStyleWrapper);
  FreeAndNil(FDefaultStyle);
  FreeAndNil(FItemImagesLink);
  FreeAndNil(FLinkItems);
}

// Lets go of everything that could call back while the panel still works:
// the timer, both styles, the image list.
void TKxBasePanel::BeforeDestruction() {
  // The timer is stopped while the window handle still exists, as KillTimer needs it.
  StopTimer();
  FAnimating = false;
  if (FDefaultStyle) FDefaultStyle->UnRegisterClient(this);
  ReleaseStyle(FCustomStyle);
  FCustomStyle = nullptr;
  if (FItemImages) {
    FItemImages->UnRegisterChanges(FItemImagesLink);
    FItemImages->RemoveFreeNotification(this);
    FItemImages = nullptr;
  }
  TKxPanelItemsContainer::BeforeDestruction();
}

void TKxBasePanel::DeclareProperties(TPropertyList& p) {
  using C = TKxBasePanel;
  // Walking from the end keeps the index right even if Hide takes the entry out of the list.
  for (int I = p.Count() - 1; I >= 0; --I)
    if (!KeptByPanel(p[I]->Name())) p.Hide(p[I]->Name());
  p.Boolean("AutoHeight", &C::AutoHeight, &C::SetAutoHeight, false);
  p.Component("ItemImages", &C::ItemImages, &C::SetItemImages);
  p.Enumeration("State", &C::State, &C::SetState, psMaximized);
  p.Boolean("AllowChangeState", &C::AllowChangeState, &C::SetAllowChangeState, true);
  p.Event("OnStateChanging", &C::OnStateChanging);
  p.Event("OnStateChanged", &C::OnStateChanged);
  p.Event("OnItemClick", &C::OnItemClick);
  p.Component("CustomStyle", &C::CustomStyle, &C::SetCustomStyle);
  p.Boolean("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop, true);
}

TKxPanel::TKxPanel(TComponent* AOwner) : TKxBasePanel(AOwner) {
  SetBounds(Left(), Top(), 160, 120);
  SetAutoHeight(false);
}

// No items exist yet, so the OrderItems call that this sets off leaves the height alone.
TKxGroupPanel::TKxGroupPanel(TComponent* AOwner) : TKxBasePanel(AOwner) { SetAutoHeight(true); }

void TKxGroupPanel::DeclareProperties(TPropertyList& p) {
  p.Hide("Align");
  // Declared again only to change the default to true, in line with the constructor. A value equal
  // to the default is not written to a form file, so the two must agree.
  p.Boolean("AutoHeight", &TKxGroupPanel::AutoHeight, &TKxGroupPanel::SetAutoHeight, true);
}

void TKxGroupPanel::SetParent(TWinControl* AParent) {
  // The test comes before the inherited call, so a refused parent changes nothing. Null passes,
  // which lets the panel be taken out of its group.
  if (AParent && !dynamic_cast<TKxGroup*>(AParent))
    throw EInvalidOperation("KxGroupPanel can only be used with TKxGroup component");
  TKxBasePanel::SetParent(AParent);
}

// ---- Parts and items ------------------------------------------------------------------

int TKxBasePanel::GetHeaderHeight() const { return FHeader ? FHeader->Height() : 0; }

bool TKxBasePanel::CanAlignPanelItems() { return !GetCurrentStyle()->Items()->AutoAlign(); }

void TKxBasePanel::SetAutoHeight(bool Value) {
  if (FAutoHeight == Value) return;
  FAutoHeight = Value;
  // Switching off keeps the current height; only switching on lays the items out again.
  if (Value) OrderItems();
}

void TKxBasePanel::SetItemImages(TCustomImageList* Value) {
  if (Value == FItemImages) return;
  if (FItemImages) {
    FItemImages->UnRegisterChanges(FItemImagesLink);
    FItemImages->RemoveFreeNotification(this);
  }
  FItemImages = Value;
  if (FItemImages) {
    FItemImages->RegisterChanges(FItemImagesLink);
    // Asks for the opRemove call in Notification, without which FItemImages would dangle if the
    // list were freed first.
    FItemImages->FreeNotification(this);
    // Each item gets its own index again so that its setter runs with the new list in place.
    for (int I = 0; I < FLinkItems->Count(); ++I) FLinkItems->Items(I)->SetImageIndex(FLinkItems->Items(I)->ImageIndex());
  }
  if (IsDesigning()) Invalidate();
  else if (FBody) FBody->Invalidate();
}

void TKxBasePanel::Notification(TComponent* AComponent, TOperation Operation) {
  TKxPanelItemsContainer::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == FItemImages) {
    // The list is already on its way out, so the pointer is only dropped. It must be null before
    // the items are given their indexes again.
    FItemImages = nullptr;
    for (int I = 0; I < FLinkItems->Count(); ++I) FLinkItems->Items(I)->SetImageIndex(FLinkItems->Items(I)->ImageIndex());
  }
}

bool TKxBasePanel::IsOrderable(TKxPanelItemBase* Item) const {
  if (Item->ComponentState().Contains(csDestroying)) return false;
  // At design time hidden items take a place too, so that they do not lie under the others.
  return IsDesigning() || Item->Visible();
}

void TKxBasePanel::OrderItems(bool) {
  if (IsLoading() || !FBody) return;
  TKxPanelLinkItemStyle* Items = GetCurrentStyle()->Items();
  // With AutoAlign off the items follow their own alignment, and FContentBottom keeps its former
  // value.
  if (!Items->AutoAlign()) return Realign();
  FContentBottom = 0;
  if (FLinkItems->Count() == 0) return;
  const TRect R = FBody->GetAdjustedClientRect();
  const int Offset = Items->AlignOffset();
  // Sorts by the stored position numbers, not by Top, so items keep their order while they are
  // being moved.
  FLinkItems->SortControls(false);
  // With a top of 30, an offset of 5 and two items 20 high, the items land at 35 and 60 and
  // FContentBottom ends at 85, which includes the gap below the last one.
  int Y = R.top + Offset;
  FContentBottom = Y;
  for (int I = 0; I < FLinkItems->Count(); ++I) {
    TKxPanelItemBase* Item = FLinkItems->Items(I);
    if (!IsOrderable(Item)) continue;
    // Reporting is off during the placement, because a reported move comes back as
    // PM_PANELITEMMOVED and would enter this method again in the middle of the loop.
    Item->SetReportMoves(false);
    Item->SetBounds(R.left + Offset, Y, R.right - R.left - 2 * Offset, Item->Height());
    Item->SetReportMoves(true);
    // The height is read again after SetBounds, so an item that adjusts its height to the new
    // width still pushes the next one to the right place.
    Y += Item->Height() + Offset;
    FContentBottom = Y;
  }
  if (!FAutoHeight) return;
  if (FState == psMaximized) {
    // During an animation the height belongs to the timer steps; setting it here would make the
    // panel jump.
    if (!FAnimating) SetHeight(FContentBottom);
  } else if (!IsLoading()) {
    FFullHeight = GetHeaderHeight() + FContentBottom;
    if (IsDesigning()) SetHeight(FContentBottom);
    else FBody->SetHeight(FContentBottom);
  }
}

void TKxBasePanel::UpdatePreferedPositions() {
  if (IsLoading()) return;
  // Sorts by actual position this time and then numbers from 0. Three items get 0, 1 and 2, and
  // FNextItemPosition is left at 3, so an item added later goes to the end.
  FLinkItems->SortControls(true);
  FNextItemPosition = 0;
  for (int I = 0; I < FLinkItems->Count(); ++I) FLinkItems->Items(I)->SetSortingCriteria(FNextItemPosition++);
}

void TKxBasePanel::SetItemPreferedPosition(TKxPanelItemBase* Item) {
  if (IsLoading()) return;
  Item->SetSortingCriteria(FNextItemPosition++);
}

// ---- Styles ----------------------------------------------------------------------------

TKxGroupBaseStyle* TKxBasePanel::GetCurrentStyle() const {
  // A style being destroyed can still be in the field until its notice has been handled, hence the
  // second test.
  if (FCustomStyle && !FCustomStyle->ComponentState().Contains(csDestroying)) return FCustomStyle;
  return FDefaultStyle;
}

void TKxBasePanel::ReleaseStyle(TKxGroupBaseStyle* Style) {
  if (!Style) return;
  Style->UnRegisterClient(this);
  Style->RemoveFreeNotification(this);
}

void TKxBasePanel::SetCustomStyle(TKxGroupBaseStyle* Value) {
  if (ComponentState().Contains(csDestroying) || Value == FCustomStyle) return;
  // The old style is released before the field changes, so that the panel is not left registered
  // with a style it no longer knows.
  ReleaseStyle(FCustomStyle);
  FCustomStyle = Value;
  if (FCustomStyle) FCustomStyle->RegisterClient(this);
  StyledElementChanged(kStyleElementAll);
}

void TKxBasePanel::StyledElementChanged(int Index) {
  if (Index == kStyleElementDestroying) {
    // Also while the panel itself is going: it must never keep a style
    // that is gone.
    if (ComponentState().Contains(csDestroying)) {
      // SetCustomStyle returns early for a panel that is being destroyed, so the release is done
      // directly here.
      ReleaseStyle(FCustomStyle);
      FCustomStyle = nullptr;
    } else {
      SetCustomStyle(nullptr);
    }
    return;
  }
  if (ComponentState().Contains(csDestroying)) return;
  TKxGroupBaseStyle* Style = GetCurrentStyle();
  switch (Index) {
    case kStyleElementAll:
      FBody->ApplyStyle(Style);
      FHeader->ApplyStyle(Style);
      FLinkItems->ApplyStyle(Style);
      return Realign();
    case kBodyElement:
      FBody->ApplyStyle(Style);
      return Realign();
    case kHeaderElement:
      FHeader->ApplyStyle(Style);
      return Realign();
    case kItemsElement:
      FLinkItems->ApplyStyle(Style);
      // A new item style can change offsets or item heights, so the column is laid out again when
      // the style places the items.
      if (Style->Items()->AutoAlign()) return OrderItems();
      return Realign();
    default:
      return;
  }
}

// ---- The group ------------------------------------------------------------------------------

IKxPanelGroup* TKxBasePanel::ParentGroup() const { return dynamic_cast<IKxPanelGroup*>(Parent()); }

LRESULT TKxBasePanel::SendMessageToParentGroup(UINT Msg, WPARAM WParam, LPARAM LParam) {
  // Moves during loading are held back; Loaded sends a single PM_PANELMOVED at its end instead.
  if (Msg == PM_PANELMOVED && IsLoading()) return -1;
  if (!ParentGroup()) return -1;
  return Parent()->Perform(Msg, WParam, LParam);
}

void TKxBasePanel::GroupChanged(int Delta) {
  // Delta is signed: a step from 120 to 116 sends -4, an expanding one a positive number.
  SendMessageToParentGroup(PM_PANELANIMATIONSTEP, reinterpret_cast<WPARAM>(this), Delta);
}

HDC TKxBasePanel::FadeBackgroundDC() {
  IKxPanelGroup* Group = ParentGroup();
  return Group ? Group->GetBkDC() : nullptr;
}

void TKxBasePanel::SetControlRegion(int EdgeWidth) {
  if (Width() < 1 || Height() < 1 || !HandleAllocated() || !FBody) return;
  if (EdgeWidth < 1) {
    SetWindowRgn(Handle(), nullptr, TRUE);
    return;
  }
  // A collapsed panel never read its expanded height: its own height.
  const int Expanded = FState == psMinimized ? FFullHeight : FBody->Height();
  // The shape is made for the expanded height even when the panel is collapsed, so the animation
  // steps need no new region.
  const int H = std::max(Expanded, Height()) + 1;
  // The rounded rectangle reaches EdgeWidth below the shape, and the intersection with Cut takes
  // off that part. This leaves the top corners round and the bottom ones square.
  HRGN Shape = CreateRoundRectRgn(0, 0, Width() + 1, EdgeWidth + H, EdgeWidth, EdgeWidth);
  HRGN Cut = CreateRectRgn(0, 0, Width(), H);
  CombineRgn(Shape, Shape, Cut, RGN_AND);
  DeleteObject(Cut);
  // The system owns Shape after this call, so only Cut is deleted here.
  SetWindowRgn(Handle(), Shape, TRUE);
}

void TKxBasePanel::GetFocused() {
  if (IsDesigning() || IsLoading()) return;
  if (CanFocus()) SetFocus();
}

bool TKxBasePanel::AnimationEnabled() { return GetCurrentStyle()->Animation()->Enabled(); }
unsigned TKxBasePanel::AnimationSpeed() { return GetCurrentStyle()->Animation()->Speed(); }
// At least one step, because PrepareAnimation divides by n * n + n.
unsigned TKxBasePanel::AnimationSteps() { return std::max(1u, GetCurrentStyle()->Animation()->Steps()); }

// ---- State and animation -----------------------------------------------------------------------

void TKxBasePanel::SetState(TKxPanelState Value) {
  // OnStateChanging below is told of the change but cannot refuse it; this test is the only one
  // that can.
  if (!FAllowChangeState || Value == FState) return;
  if (OnStateChanging) OnStateChanging(this, FState, Value);
  // Set before PrepareAnimation, which picks its target height from the new state.
  FState = Value;
  if (FHeader) FHeader->SetHeaderState(Value == psMinimized ? hsMaximizeHot : hsMinimizeHot);
  PrepareAnimation();
  // Reversing a half-done collapse finds Height below the expanded height, so the larger value is
  // kept.
  FFullHeight = std::max(Height(), FFullHeight);
  // While loading, only the state is recorded and Loaded does the collapsing. At design time the
  // panel keeps its height in both states.
  if (IsLoading() || IsDesigning()) return;
  FAnimating = true;
  FBody->StartAnimate();
  UpdateTimer();
}

// The distance is what remains from the current height, so reversing a
// running animation goes on from where it is, without a jump.
void TKxBasePanel::PrepareAnimation() {
  if (FBody) FBody->StopAnimate();
  StopTimer();
  FCurrentHeight = Height();
  const int n = static_cast<int>(AnimationSteps());
  // The body keeps its expanded height while the panel is collapsed, so it serves as the target
  // for expanding.
  const int Target = FState == psMaximized ? (FBody ? FBody->Height() : Height()) : GetHeaderHeight();
  const double D = std::abs(Target - Height());
  // Chosen so that the n steps of i * growth + 2 add up to D - 2, and EndAnimation covers the
  // rest. For D = 132 and n = 10 the growth is (264 - 44) / 110 = 2, the steps are 4, 6, up to 22,
  // together 130. For short distances the growth turns negative and StepSize holds each step at 1
  // or more.
  FStepGrowth = (2.0 * D - 4.0 * (n + 1)) / (static_cast<double>(n) * n + n);
  FStepIndex = 1;
}

void TKxBasePanel::UpdateTimer() {
  if (IsDesigning()) return;
  StopTimer();
  // Without animation, with a speed of 0 or without a window the change
  // completes at once rather than leaving the panel half-way.
  if (!AnimationEnabled() || AnimationSpeed() == 0 || (!HandleAllocated() && !Parent())) return CompleteAtOnce();
  // Handle creates the window if there is none yet; the test above made sure that it then has a
  // parent.
  if (!SetTimer(Handle(), kAnimationTimer, AnimationSpeed(), nullptr)) {
    // Completes the change before raising, so that the exception leaves the panel in a settled
    // state.
    CompleteAtOnce();
    throw EOutOfResources("Not enough timers available");
  }
  FTimerRunning = true;
}

void TKxBasePanel::StopTimer() {
  // The test for an allocated handle keeps this from touching a window that is gone; the flag is
  // cleared in either case.
  if (FTimerRunning && HandleAllocated()) KillTimer(HandleIfAllocated(), kAnimationTimer);
  FTimerRunning = false;
}

void TKxBasePanel::Timer() {
  // A WM_TIMER already in the queue can still arrive after KillTimer. The flags drop such a late
  // tick.
  if (!FAnimating || !FTimerRunning) return;
  // The style can be changed in mid-animation; the rest is then done in one go.
  if (!AnimationEnabled()) return CompleteAtOnce();
  if (FState == psMinimized) CollapseStep();
  else ExpandStep();
}

namespace {

// Step i moves i * growth + 2 pixels, and never less than one.
double StepSize(int Index, double Growth) { return std::max(1.0, Index * Growth + 2.0); }

}  // namespace

void TKxBasePanel::CollapseStep() {
  const int HeaderHeight = GetHeaderHeight();
  // The second test ends the run early when the minimum step size or a height change from
  // elsewhere has already brought the panel to its header.
  if (FStepIndex > static_cast<int>(AnimationSteps()) || Height() <= HeaderHeight) return EndAnimation(HeaderHeight);
  SendMessageToParentGroup(PM_PANELSTARTANIMATE, reinterpret_cast<WPARAM>(this), 0);
  FAnimating = true;
  const int Before = Height();
  // The running height is kept as a fraction, so truncating to whole pixels does not add up over
  // the steps.
  FCurrentHeight -= StepSize(FStepIndex++, FStepGrowth);
  ApplyHeight(std::max(static_cast<int>(std::trunc(FCurrentHeight)), HeaderHeight));
  const int Span = FFullHeight - HeaderHeight;
  // The fade runs from 0 when expanded to 1 when collapsed. With 120 full, a header of 25 and a
  // height of 101 it is 19 / 95 = 0.2.
  FBody->MoveAnimate(Span > 0 ? static_cast<float>(FFullHeight - Height()) / Span : 1.0f);
  GroupChanged(Height() - Before);
}

void TKxBasePanel::ExpandStep() {
  const int HeaderHeight = GetHeaderHeight();
  const int B = FBody->Height();
  if (FStepIndex > static_cast<int>(AnimationSteps()) || B <= Height()) return EndAnimation(B);
  SendMessageToParentGroup(PM_PANELSTARTANIMATE, reinterpret_cast<WPARAM>(this), 0);
  FAnimating = true;
  const int Before = Height();
  FCurrentHeight += StepSize(FStepIndex++, FStepGrowth);
  ApplyHeight(std::min(static_cast<int>(std::trunc(FCurrentHeight)), B));
  const int Span = B - HeaderHeight;
  // Same scale as in CollapseStep, so a reversed animation goes on with the same fade: at height
  // 101 of 120 with a header of 25 it is 1 - 76 / 95 = 0.2.
  FBody->MoveAnimate(Span > 0 ? 1.0f - static_cast<float>(Height() - HeaderHeight) / Span : 0.0f);
  GroupChanged(Height() - Before);
}

// The last tick: snap to the end height and tell everyone.
void TKxBasePanel::EndAnimation(int TargetHeight) {
  const int Before = Height();
  // FAnimating is still set here, so Resize takes this height as a step and not as a new expanded
  // height.
  ApplyHeight(TargetHeight);
  GroupChanged(Height() - Before);
  FAnimating = false;
  FBody->StopAnimate();
  StopTimer();
  SendMessageToParentGroup(PM_PANELSTOPANIMATE, reinterpret_cast<WPARAM>(this), 0);
  // Comes last, so an OnStateChanged handler finds the flag and timer cleared and can start
  // another change.
  FinishAnimation();
}

void TKxBasePanel::CompleteAtOnce() {
  SendMessageToParentGroup(PM_PANELSTARTANIMATE, reinterpret_cast<WPARAM>(this), 0);
  // Also reached outside a running step, so the flag is set here to keep Resize to its short path.
  FAnimating = true;
  const int Before = Height();
  ApplyHeight(FState == psMinimized ? GetHeaderHeight() : FBody->Height());
  GroupChanged(Height() - Before);
  FAnimating = false;
  FBody->StopAnimate();
  StopTimer();
  // OnStateChanged fires here before the group gets PM_PANELSTOPANIMATE, while EndAnimation does
  // it the other way round.
  FinishAnimation();
  SendMessageToParentGroup(PM_PANELSTOPANIMATE, reinterpret_cast<WPARAM>(this), 0);
}

void TKxBasePanel::ApplyHeight(int NewHeight) { SetHeight(NewHeight); }

void TKxBasePanel::FinishAnimation() {
  InvalidatePanelParts();
  if (OnStateChanged) OnStateChanged(this, FState, Other(FState));
}

void TKxBasePanel::InvalidatePanelParts() {
  FBody->Invalidate();
  FHeader->Invalidate();
}

// ---- Layout ---------------------------------------------------------------------------------------

void TKxBasePanel::Resize() {
  TKxPanelItemsContainer::Resize();
  if (!FHeader || !FBody) return;
  FHeader->BringToFront();
  FBody->SetWidth(Width());
  FHeader->SetWidth(Width());
  // At run time the bottoms of body and panel coincide: a body of 120 in a panel of 101 has its
  // top at -19, which makes it slide under the header. At design time it lies just below the
  // visible area and Paint draws it into the panel.
  auto PlaceBody = [this] { FBody->SetTop(IsDesigning() ? Height() + 1 : Height() - FBody->Height()); };
  if (!FAnimating && !FSkipResize) {
    // Only a free resize of an expanded panel sets a new expanded height. A collapsed panel or a
    // forced width change leaves the body's height alone.
    if (FState == psMaximized && !FForcedResize) {
      FBody->SetHeight(Height());
      FFullHeight = Height();
      SendMessageToParentGroup(PM_PANELMOVED, 0, 0);
    }
    FBody->SetWidth(Width());
    PlaceBody();
    SetControlRegion(FHeader->EdgeWidth());
    OrderItems();
  } else {
    PlaceBody();
  }
  FSkipResize = false;
  // A forced width can arrive during an animation, when the branch above has left the window shape
  // at its old width.
  if (FForcedResize) SetControlRegion(FHeader->EdgeWidth());
}

void TKxBasePanel::Loaded() {
  // The inherited call ends the loading state, without which UpdatePreferedPositions and
  // OrderItems below would return at once.
  TKxPanelItemsContainer::Loaded();
  // CMControlListChange passes over items that are still being read, so those in the body are
  // collected now.
  for (int I = 0; I < FBody->ControlCount(); ++I)
    if (auto* Item = dynamic_cast<TKxPanelItem*>(FBody->Controls(I))) FLinkItems->AddControl(Item);
  FLinkItems->ApplyStyle(GetCurrentStyle());
  // A collapsed panel may have been saved at header height. The stored value is used if it exceeds
  // the header, otherwise the loaded height is taken as the expanded one.
  const int Expanded = FStoredFullHeight > GetHeaderHeight() ? FStoredFullHeight : Height();
  FBody->SetBounds(0, FBody->Top(), Width(), FState == psMinimized ? Expanded : Height());
  FHeader->SetWidth(Width());
  FBody->SetTop(IsDesigning() ? Height() + 1 : Height() - FBody->Height());
  // Numbers the items by their loaded positions first, since OrderItems sorts by those numbers.
  UpdatePreferedPositions();
  OrderItems();
  if (FState == psMinimized) FFullHeight = std::max(FFullHeight, Expanded);
  if (!IsDesigning() && FState == psMinimized) {
    // Collapses without steps. With the two flags set, Resize only places the body; the window
    // shape follows below.
    FAnimating = true;
    FSkipResize = true;
    SendMessageToParentGroup(PM_PANELSTARTANIMATE, reinterpret_cast<WPARAM>(this), 0);
    const int Before = Height();
    SetHeight(GetHeaderHeight());
    GroupChanged(Height() - Before);
    SendMessageToParentGroup(PM_PANELSTOPANIMATE, reinterpret_cast<WPARAM>(this), 0);
    FSkipResize = false;
    FAnimating = false;
    FHeader->SetHeaderState(hsMaximizeNormal);
  }
  FHeader->BringToFront();
  SetControlRegion(FHeader->EdgeWidth());
  if (IsDesigning()) FHeader->HeaderChanged();
  SendMessageToParentGroup(PM_PANELMOVED, 0, 0);
}

void TKxBasePanel::DefineProperties(TFiler* Filer) {
  TKxPanelItemsContainer::DefineProperties(Filer);
  // Taken now and copied into the writer's lambda. A panel collapsed from 120 to a header of 25
  // writes 120; an expanded one writes nothing, its Height being enough.
  const int Expanded = FBody ? std::max(FFullHeight, FBody->Height()) : FFullHeight;
  Filer->DefineProperty(
      "ExpandedHeight", [this](TReader* Reader) { FStoredFullHeight = static_cast<int>(Reader->ReadInteger()); },
      [Expanded](TWriter* Writer) { Writer->WriteInteger(Expanded); },
      FState == psMinimized && Expanded > GetHeaderHeight());
}

void TKxBasePanel::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  for (int I = 0; I < ControlCount(); ++I) {
    TControl* Control = Controls(I);
    // The header and body are left out because the constructor creates them anew; writing them
    // would double them on loading.
    if (Control != FHeader && Control != FBody && Control->Owner() == Root) Proc(Control);
  }
  if (!FBody) return;
  for (int I = 0; I < FBody->ControlCount(); ++I)
    if (FBody->Controls(I)->Owner() == Root) Proc(FBody->Controls(I));
}

void TKxBasePanel::CreateParams(TCreateParams& Params) {
  TKxPanelItemsContainer::CreateParams(Params);
  Params.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
}

void TKxBasePanel::AdjustClientRect(RECT& Rect) {
  // At design time the children sit in the panel itself, so they are aligned within the area the
  // body would give them.
  if (IsDesigning() && FBody) Rect = FBody->GetAdjustedClientRect();
  else TKxPanelItemsContainer::AdjustClientRect(Rect);
}

void TKxBasePanel::Paint() {
  if (!IsDesigning()) return TKxPanelItemsContainer::Paint();
  Canvas()->Pen()->SetStyle(psDash);
  Canvas()->Pen()->SetColor(clBlack);
  Canvas()->Brush()->SetStyle(bsClear);
  Canvas()->Rectangle(ClientRect());
  // The body lies outside the visible area at design time, so it is asked to paint into the
  // panel's device context.
  FBody->Perform(WM_PAINT, reinterpret_cast<WPARAM>(Canvas()->Handle()), 0);
}

// ---- Items: the framework's child lists ----------------------------------------------------------------

void TKxBasePanel::CMControlListChange(TMessage& Message) {
  TKxPanelItemsContainer::Dispatch(Message);
  auto* Control = reinterpret_cast<TControl*>(Message.WParam);
  auto* Item = dynamic_cast<TKxPanelItem*>(Control);
  if (!Item || Item->ComponentState().Contains(csReading)) return;
  const bool Inserting = Message.LParam != 0;
  if (Inserting) {
    // Leaving when AddControl returns false keeps an item from taking a second position number.
    if (Item->ComponentState().Contains(csDestroying) || !FLinkItems->AddControl(Item)) return;
    FLinkItems->ApplyStyleToSingleItem(FLinkItems->IndexOf(Item), GetCurrentStyle());
    SetItemPreferedPosition(Item);
    return OrderItems();
  }
  // Moving from the panel into its body keeps the item; any other way out
  // (freed, or moved elsewhere) takes it off the list at once.
  if (Item->Parent() == FBody && !Item->ComponentState().Contains(csDestroying)) return;
  // During SetParent in CMControlChange the item leaves the panel before its Parent is the body,
  // so the test above does not catch it yet.
  if (FMovingIntoBody == Item) return;
  FLinkItems->RemoveControl(Item);
  OrderItems();
}

void TKxBasePanel::CMControlChange(TMessage& Message) {
  TKxPanelItemsContainer::Dispatch(Message);
  auto* Control = reinterpret_cast<TControl*>(Message.WParam);
  // LParam is 0 for a removal, and the panel's own two parts must stay where they are.
  if (!Control || Control == FHeader || Control == FBody || Message.LParam == 0) return;
  if (IsDesigning()) {
    FBody->SendToBack();
    Control->BringToFront();
    return;
  }
  FMovingIntoBody = Control;
  try {
    // Inside the body the control slides and is clipped along with it when the panel collapses.
    Control->SetParent(FBody);
  } catch (...) {
    // A mark left behind would make CMControlListChange ignore a later, real removal of this
    // control.
    FMovingIntoBody = nullptr;
    throw;
  }
  FMovingIntoBody = nullptr;
  Control->SendToBack();
  FHeader->BringToFront();
}

// ---- Messages from the header and the items --------------------------------------------------------------

void TKxBasePanel::PMHeaderClick(TMessage& Message) {
  // An LParam of 1 only clears the focus of the items and moves it nowhere.
  Perform(PM_FOCUSITEM, 0, 1);
  SetState(Message.WParam == 0 ? psMinimized : psMaximized);
}

void TKxBasePanel::PMHeaderSizeChange(TMessage&) {
  if (!FBody || !FHeader) return;
  if (!IsDesigning()) {
    if (!FAnimating) FBody->InitBodyImage();
    if (FState == psMaximized) {
      Resize();
      Realign();
    } else if (!FAnimating) {
      // FAnimating is borrowed as a guard, so that Resize just places the body while the collapsed
      // panel follows its header's new height.
      FAnimating = true;
      SetHeight(GetHeaderHeight());
      SendMessageToParentGroup(PM_PANELMOVED, 0, 0);
      SetControlRegion(FHeader->EdgeWidth());
      FAnimating = false;
    }
  }
  Invalidate();
}

void TKxBasePanel::PMPanelItemMoved(TMessage& Message) {
  auto* Item = reinterpret_cast<TKxPanelItemBase*>(Message.WParam);
  // At design time dragging an item changes the order: the items are numbered again by their
  // positions before they are laid out.
  if (IsDesigning()) UpdatePreferedPositions();
  if (Item && Item->ComponentState().Contains(csReading)) return;
  OrderItems();
}

void TKxBasePanel::PMItemClick(TMessage& Message) {
  Perform(PM_FOCUSITEM, 0, 1);
  if (OnItemClick) OnItemClick(this, dynamic_cast<TKxPanelItem*>(reinterpret_cast<TKxPanelItemBase*>(Message.WParam)));
}

// ---- Keyboard -------------------------------------------------------------------------------------------------

std::vector<TKxPanelItem*> TKxBasePanel::FocusableItems() const {
  std::vector<TKxPanelItem*> Items;
  for (int I = 0; I < FBody->ControlCount(); ++I) {
    auto* Item = dynamic_cast<TKxPanelItem*>(FBody->Controls(I));
    if (Item && Item->Visible() && Item->Enabled()) Items.push_back(Item);
  }
  // Keyboard order follows the screen from top to bottom; items with the same Top keep their order
  // as children.
  std::stable_sort(Items.begin(), Items.end(), [](TKxPanelItem* A, TKxPanelItem* B) { return A->Top() < B->Top(); });
  return Items;
}

TKxPanelItem* TKxBasePanel::FocusedItem() const {
  for (TKxPanelItem* Item : FocusableItems())
    if (Item->IsFocused()) return Item;
  return nullptr;
}

void TKxBasePanel::PMFocusItem(TMessage& Message) {
  if (Message.LParam != 0) {
    TMessage Clear{PM_FOCUS, 0, 0, 0};
    for (int I = 0; I < FBody->ControlCount(); ++I) FBody->Controls(I)->WindowProc(Clear);
    return;
  }
  if (FState != psMaximized || FBody->ControlCount() == 0) return;
  const std::vector<TKxPanelItem*> Items = FocusableItems();
  // Nothing to focus: the header keeps its focus.
  if (Items.empty()) return;
  FHeader->Perform(PM_HEADERFOCUS, 0, 0);
  // WParam above 0 means forward, anything else backward. The cast to a signed type is needed for
  // negative values to count as backward.
  const bool Forward = static_cast<LONG_PTR>(Message.WParam) > 0;
  const auto Current = std::find_if(Items.begin(), Items.end(), [](TKxPanelItem* I) { return I->IsFocused(); });
  // With no item focused the first one is taken, whatever the direction.
  TKxPanelItem* Next = Items.front();
  if (Current != Items.end()) {
    (*Current)->Perform(PM_FOCUS, 0, 0);
    const int Index = static_cast<int>(Current - Items.begin());
    const int Count = static_cast<int>(Items.size());
    // Wraps at both ends. Adding Count - 1 steps back without a negative index: from 0 of 3 items,
    // (0 + 2) % 3 gives 2.
    Next = Items[(Index + (Forward ? 1 : Count - 1)) % Count];
  }
  Next->Perform(PM_FOCUS, 1, 0);
}

void TKxBasePanel::FocusNeighbour(bool GoForward) {
  // While the flag is off, WM_SETFOCUS does not pass the focus on to the header, and the arrow key
  // below starts from the panel itself.
  FFocusHeaderOnEnter = false;
  GetFocused();
  Perform(CN_KEYDOWN, GoForward ? VK_DOWN : VK_UP, 0);
  FFocusHeaderOnEnter = true;
}

void TKxBasePanel::PMHeaderKeyDown(TMessage& Message) {
  const bool Expanded = FState == psMaximized;
  // A collapsed panel offers no items, so the down key leaves it at once.
  const std::vector<TKxPanelItem*> Items = Expanded ? FocusableItems() : std::vector<TKxPanelItem*>{};
  TKxPanelItem* Focused = FocusedItem();
  // Result 1 means the key was used here; the branches that do not use it set 0.
  Message.Result = 1;
  switch (Message.WParam) {
    case VK_TAB:
      // Only from a header that shows its focus, and only to an item.
      if (Items.empty() || Focused || !FHeader->HasFocus()) Message.Result = 0;
      else Perform(PM_FOCUSITEM, 1, 0);
      return;
    case VK_RETURN:
    case VK_SPACE:
      if (Focused) Focused->Click();
      else SetState(Other(FState));
      return;
    case VK_LEFT: return SetState(psMinimized);
    case VK_RIGHT: return SetState(psMaximized);
    case VK_UP:
      if (!Items.empty() && Focused) {
        // From the first item the up key returns to the header instead of wrapping to the last
        // item.
        if (Focused == Items.front()) {
          Focused->Perform(PM_FOCUS, 0, 0);
          FHeader->Perform(PM_HEADERFOCUS, 1, 0);
        } else {
          Perform(PM_FOCUSITEM, 0, 0);
        }
      } else {
        FocusNeighbour(false);
      }
      return;
    case VK_DOWN:
      // With nothing focused this goes to the first item, from the last one to the next control.
      // The test for an empty list must come first, since back needs an element.
      if (!Items.empty() && Focused != Items.back()) Perform(PM_FOCUSITEM, 1, 0);
      else FocusNeighbour(true);
      return;
    default:
      Message.Result = 0;
      return;
  }
}

// ---- Message table --------------------------------------------------------------------------------------------------

void TKxBasePanel::WndProc(TMessage& Message) {
  if (Message.Msg == WM_TIMER) Timer();
  TKxPanelItemsContainer::WndProc(Message);
}

void TKxBasePanel::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case PM_HEADERCLICK: return PMHeaderClick(Message);
    case PM_HEADEREDGECHANGE: return SetControlRegion(static_cast<int>(Message.WParam));
    case PM_FORCERESIZE:
      // The flag makes Resize change the width only, even in mid-animation, and lets the header
      // accept the new size.
      FForcedResize = true;
      SetWidth(static_cast<int>(Message.WParam));
      FForcedResize = false;
      return;
    case PM_HEADERCANCHANGESIZE:
      // The header asks before changing its size: 1 refuses, which is the answer during an
      // animation unless the resize is forced.
      Message.Result = FAnimating && !FForcedResize ? 1 : 0;
      return;
    case PM_HEADERSIZECHANGE: return PMHeaderSizeChange(Message);
    case PM_PANELITEMMOVED: return PMPanelItemMoved(Message);
    case PM_ITEMCLICK: return PMItemClick(Message);
    case PM_FOCUSITEM: return PMFocusItem(Message);
    case PM_HEADERKEYDOWN: return PMHeaderKeyDown(Message);
    case CM_CONTROLLISTCHANGE: return CMControlListChange(Message);
    case CM_CONTROLCHANGE: return CMControlChange(Message);
    case CM_VISIBLECHANGED:
      TKxPanelItemsContainer::Dispatch(Message);
      if (!IsDesigning()) SendMessageToParentGroup(PM_PANELMOVED, 0, 0);
      return;
    case CM_TEXTCHANGED:
      TKxPanelItemsContainer::Dispatch(Message);
      if (FHeader) FHeader->SetCaption(Caption());
      return;
    case WM_MOVE:
      TKxPanelItemsContainer::Dispatch(Message);
      if (IsDesigning()) SendMessageToParentGroup(PM_PANELMOVED, 0, 0);
      if (FHeader) FHeader->Invalidate();
      return;
    case WM_SETFOCUS:
      TKxPanelItemsContainer::Dispatch(Message);
      // Focus entering the panel is shown by the header, except when FocusNeighbour is just
      // passing through.
      if (FHeader && FFocusHeaderOnEnter) FHeader->GetFocused();
      return;
    default:
      return TKxPanelItemsContainer::Dispatch(Message);
  }
}

namespace {

// Registration lets a form file create the class by name; of the classes here, only TKxPanel is
// registered by this unit.
void RegisterPanelClasses() { RegisterClass(TKxPanel::StaticClass()); }
void UnregisterPanelClasses() { UnRegisterClass(TKxPanel::StaticClass()); }

}  // namespace

KX_UNIT(KxPanel, RegisterPanelClasses, UnregisterPanelClasses, "KxPanelParts", "KxPanelItem");
