/*
 * Stacks panels in a scrolling control and paints one prepared bitmap behind them. Panels join and
 * leave through CM_CONTROLLISTCHANGE, which maintains FPanels; a sorting number on each panel,
 * renewed from the Top values when panels move, holds the order that OrderSizePanels lays out. An
 * animating panel reports its start, its steps and its stop: a step only shifts what lies below
 * it, and an ordinary re-stack asked for by a moved panel meanwhile waits until the last animation
 * ends. Style changes lead to InitAndUpdate, which rebuilds the bitmap that painting copies.
 */
#include "panels/KxGroup.h"

#include <algorithm>

#include "foundation/KxColorUtils.h"
#include "foundation/KxUnits.h"
#include "vcl/classes/ClassRegistry.h"
#include "winapi/Windows.h"

// ---- TKxGroupedPanels ------------------------------------------------------------

void TKxGroupedPanels::IterateAllPanels(const TKxBasePanelIteration& Method) {
  // Calling an empty std::function would throw. The loop below reads the live child list, so
  // Method must not add or remove children, or the index would skip or repeat one.
  if (!Method) return;
  for (int I = 0; I < FGroup->ControlCount(); ++I)
    if (auto* Panel = dynamic_cast<TKxBasePanel*>(FGroup->Controls(I))) Method(Panel);
}

void TKxGroupedPanels::SetCustomStyle(TKxGroupBaseStyle* Style) {
  // Kept as well as passed on, so that ApplySettings can give it to panels that join later.
  FCustomStyle = Style;
  IterateAllPanels([Style](TKxBasePanel* Panel) { Panel->SetCustomStyle(Style); });
}

void TKxGroupedPanels::SetDefaultStyle(TKxGroupBaseStyle* Style) {
  FDefaultStyle = Style;
  IterateAllPanels([Style](TKxBasePanel* Panel) { Panel->DefaultStyleWrapper()->AssignStyle(Style); });
}

void TKxGroupedPanels::ApplySettings(TKxBasePanel* Panel) {
  // Set even when null, so a panel does not keep a custom style it brought along. The default
  // style is null until SetDefaultStyle has run, and then there is nothing to copy.
  Panel->SetCustomStyle(FCustomStyle);
  if (FDefaultStyle) Panel->DefaultStyleWrapper()->AssignStyle(FDefaultStyle);
}

// ---- Construction ---------------------------------------------------------------------

// The align offset is stored before the width exists: through its setter
// it would be clamped to a quarter of no width.
TKxGroup::TKxGroup(TComponent* AOwner)
    : TKxScrollingWinControl(AOwner),
      FBackgroundBitmap(new TBitmap()),
      FGroupGradientBitmap(new TBitmap()),
      FAlignOffset(10),
      FGroupedPanels(new TKxGroupedPanels(this)),
      FPanels(new TKxOrderedControlList()),
      FDefaultStyle(new TKxGroupBaseStyle(nullptr)),
      FDefaultStyleWrapper(nullptr) {
  FControlStyle = FControlStyle + TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csDoubleClicks};
  SetAlign(alLeft);
  // Same value as FAlignOffset, which was stored without the setter that otherwise keeps the two
  // equal.
  VertScrollBar()->SetMargin(10);
  UseScrollWindow = false;
  SetWidth(170);
  // As a client the group hears of style changes through StyledElementChanged.
  FDefaultStyle->RegisterClient(this);
  FDefaultStyleWrapper = new TKxGroupBaseStyleWrapper(FDefaultStyle);
  // A change made through the wrapper has two receivers: the panels copy their settings anew, and
  // the group rebuilds its own background.
  FDefaultStyleWrapper->OnChange = [this](TObject*) {
    FGroupedPanels->SetDefaultStyle(FDefaultStyle);
    InitAndUpdate();
  };
}

TKxGroup::~TKxGroup() {
  // The wrapper works on the default style, so it is freed first. BeforeDestruction has already
  // unregistered the group from that style.
  FreeAndNil(FDefaultStyleWrapper);
  FreeAndNil(FDefaultStyle);
  FreeAndNil(FBackgroundBitmap);
  FreeAndNil(FGroupGradientBitmap);
  FreeAndNil(FGroupedPanels);
  FreeAndNil(FPanels);
}

void TKxGroup::BeforeDestruction() {
  // Runs while the object is still whole. With the list empty, a late animation step or stop finds
  // no panel and is answered with 0. Leaving the styles and the image list here keeps them from
  // notifying a group that is half gone.
  FAnimatingPanels.clear();
  if (FDefaultStyle) FDefaultStyle->UnRegisterClient(this);
  if (FCustomStyle) FCustomStyle->UnRegisterClient(this);
  FCustomStyle = nullptr;
  if (FItemImages) FItemImages->RemoveFreeNotification(this);
  FItemImages = nullptr;
  TKxScrollingWinControl::BeforeDestruction();
}

void TKxGroup::DeclareProperties(TPropertyList& p) {
  using C = TKxGroup;
  static const char* const kKept[] = {"Name", "Tag", "Left", "Top", "Width", "Height", "Cursor", "Hint", "Version",
                                      "HorzScrollBar", "VertScrollBar", "AutoScroll", "Align", "DragCursor",
                                      "DragKind", "DragMode", "Enabled", "Font", "ParentFont", "ParentShowHint",
                                      "PopupMenu", "ShowHint", "Visible", "OnClick", "OnContextPopup", "OnDblClick",
                                      "OnDragDrop", "OnDragOver", "OnEndDock", "OnEndDrag", "OnMouseDown",
                                      "OnMouseMove", "OnMouseUp", "OnStartDock", "OnStartDrag"};
  // Hides every inherited property not named above. Counting down keeps the remaining indexes
  // right even if Hide takes the entry out of the list.
  for (int I = p.Count() - 1; I >= 0; --I) {
    const std::string Name = p[I]->Name();
    if (std::none_of(std::begin(kKept), std::end(kKept), [&](const char* K) { return SameText(Name, K); }))
      p.Hide(Name);
  }
  // Declared after the loop, which would hide names missing from kKept. The defaults 10 and alLeft
  // repeat what the constructor sets; form streaming leaves out a value equal to its default, so
  // they must change together.
  p.Integer("AlignOffset", &C::AlignOffset, &C::SetAlignOffset, 10);
  p.Boolean("AutoAlignPanels", &C::AutoAlignPanels, &C::SetAutoAlignPanels, true);
  p.Component("ItemImages", &C::ItemImages, &C::SetItemImages);
  p.Component("CustomStyle", &C::CustomStyle, &C::SetCustomStyle);
  p.Enumeration("Align", &TControl::Align, &TControl::SetAlign, alLeft);
}

void TKxGroup::CreateParams(TCreateParams& Params) {
  TKxScrollingWinControl::CreateParams(Params);
  // With these class styles Windows would repaint the whole client area at each change of size.
  Params.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
}

// ---- Properties ----------------------------------------------------------------------

void TKxGroup::SetAlignOffset(int Value) {
  if (Value == FAlignOffset || Value < 0) return;
  // At a width of 170 the limit is 42, so a request for 60 gives 42.
  FAlignOffset = std::min(Value, Width() / 4);
  VertScrollBar()->SetMargin(static_cast<std::uint16_t>(FAlignOffset));
  OrderSizePanels(3);
  Realign();
}

void TKxGroup::SetAutoAlignPanels(bool Value) {
  if (FAutoAlignPanels == Value) return;
  FAutoAlignPanels = Value;
  // Does something only when the property was switched on; switched off, the call returns at once
  // and the panels stay where they are.
  OrderSizePanels(3);
}

void TKxGroup::SetItemImages(TCustomImageList* Value) {
  if (FItemImages == Value) return;
  // The old list must stop notifying before the pointer changes. The new one reports its own
  // destruction, upon which Notification clears the pointer.
  if (FItemImages) FItemImages->RemoveFreeNotification(this);
  FItemImages = Value;
  if (FItemImages) FItemImages->FreeNotification(this);
  ApplyPanelsImageLists();
}

void TKxGroup::ApplyPanelsImageLists() {
  // A null list is handed on too, which takes the former one away from the panels.
  FGroupedPanels->IterateAllPanels([this](TKxBasePanel* Panel) { Panel->SetItemImages(FItemImages); });
}

void TKxGroup::Notification(TComponent* AComponent, TOperation Operation) {
  TKxScrollingWinControl::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FItemImages) FItemImages = nullptr;
}

void TKxGroup::SetPanelsState(TKxPanelState State) {
  FGroupedPanels->IterateAllPanels([State](TKxBasePanel* Panel) {
    if (Panel->State() != State) Panel->SetState(State);
  });
}

// ---- Styles -------------------------------------------------------------------------------

TKxGroupBaseStyle* TKxGroup::GetCurrentStyle() const {
  // A custom style that is being destroyed can still be referenced here, so it is passed over. The
  // default style lives as long as the group, so callers need no null check.
  if (FCustomStyle && !FCustomStyle->ComponentState().Contains(csDestroying)) return FCustomStyle;
  return FDefaultStyle;
}

void TKxGroup::SetCustomStyle(TKxGroupBaseStyle* Value) {
  // During destruction nothing may be registered or laid out any more.
  if (ComponentState().Contains(csDestroying) || Value == FCustomStyle) return;
  if (FCustomStyle) FCustomStyle->UnRegisterClient(this);
  FCustomStyle = Value;
  if (FCustomStyle) FCustomStyle->RegisterClient(this);
  // First the group's own background, then the panels, and last the layout, since a new style may
  // change panel heights.
  StyledElementChanged(kStyleElementAll);
  FGroupedPanels->SetCustomStyle(Value);
  OrderSizePanels(3);
}

void TKxGroup::StyledElementChanged(int Index) {
  if (Index == kStyleElementDestroying) {
    // SetCustomStyle returns early while the group is being destroyed, so the pointer is cleared
    // by hand in that case. Otherwise the setter also withdraws the dying style from the panels.
    if (ComponentState().Contains(csDestroying)) {
      if (FCustomStyle) FCustomStyle->UnRegisterClient(this);
      FCustomStyle = nullptr;
    } else {
      SetCustomStyle(nullptr);
    }
    return;
  }
  // Other elements do not touch the background, so they cost no rebuild.
  if (Index == kStyleElementAll || (Index >= kGroupElement && Index <= kGroupImageElement)) InitAndUpdate();
}

// ---- Layout -------------------------------------------------------------------------------

bool TKxGroup::Takes(TKxBasePanel* Panel) const {
  if (Panel->ComponentState().Contains(csDestroying)) return false;
  // In the designer hidden panels are laid out as well.
  return IsDesigning() || Panel->Visible();
}

void TKxGroup::OrderSizePanels(unsigned Flags) {
  // Flags 3 sizes and stacks, 1 only sizes, 7 does both even without AutoAlignPanels, and 4 alone
  // does nothing. Calls made while loading are dropped; Loaded makes up for them.
  if (IsLoading() || !(Flags & 3)) return;
  if (!FAutoAlignPanels && !(Flags & 4)) return;
  // At width 170 and offset 10 a panel gets 10 to 160, that is 150 pixels.
  TRect R{FAlignOffset, FAlignOffset, Width() - FAlignOffset, Height()};
  // A range above the height means the scroll bar is showing, and Width() includes it.
  if (VertScrollBar()->Range() > Height()) R.right -= GetSystemMetrics(SM_CXVSCROLL);
  // A narrow group never hands out a negative width.
  R.right = std::max(R.right, R.left);
  FPanels->SortControls(false);
  // Placing waits for a second pass, so that the heights it reads are those the panels have after
  // they were all resized.
  std::vector<TKxBasePanel*> Stack;
  for (int I = 0; I < FPanels->Count(); ++I) {
    auto* Panel = static_cast<TKxBasePanel*>(FPanels->Items(I)->GetInstance());
    if (!Takes(Panel)) continue;
    if (Flags & 2) Stack.push_back(Panel);
    if (Flags & 1) {
      Panel->SetLeft(R.left);
      Panel->Perform(PM_FORCERESIZE, static_cast<WPARAM>(R.right - R.left), 0);
    }
  }
  if (!(Flags & 2)) return;
  // The offset taken off here is added again before each panel. Unscrolled with offset 10, Y
  // starts at 0, the first panel lands at 10, and if it is 100 high the next lands at 120.
  // Scrolled by 30, the first lands at -20.
  int Y = R.top - VertScrollBar()->GetScrollPos() - FAlignOffset;
  for (TKxBasePanel* Panel : Stack) {
    Panel->SetTop(Y + FAlignOffset);
    // Top is read back, so the next panel follows the place this one really took.
    Y = Panel->Top() + Panel->Height();
  }
}

// The pixels below the panel are scrolled once and the windows there go
// along without repainting, so a step costs the strip it uncovers, not a
// repaint of every follower.  Followers the scroll did not reach (outside
// the visible area, windowless ones) are moved one by one.
void TKxGroup::ArrangeKxPanels(TKxBasePanel* Panel, int Delta) {
  if (Delta == 0) return;
  // The old Top values are noted before scrolling, because the scroll moves child windows itself.
  // Comparing with them later tells which followers still have to be moved.
  std::vector<std::pair<TControl*, int>> Followers;
  for (int I = 0; I < ControlCount(); ++I) {
    TControl* C = Controls(I);
    if (C != Panel && C->Top() > Panel->Top()) Followers.push_back({C, C->Top()});
  }
  // One range update for the whole move, not one per follower.
  DisableAutoRange();
  // A destructor restores the range updates on every way out, exceptions included.
  struct TRangeResume {
    TKxGroup* Group;
    ~TRangeResume() { Group->EnableAutoRange(); }
  } Resume{this};
  if (HandleAllocated() && Showing()) {
    // A growing panel already covers the first Delta rows below its old
    // bottom: the scroll starts under it, so it never moves the panel.
    const int OldBottom = Panel->Top() + Panel->Height() - Delta;
    // The panel already has its new height. With Top 100 and height 58 after growing by 8, the old
    // bottom was 150 and the scroll starts at 158; after shrinking by 8 to 42 it starts at 150.
    const int From = OldBottom + std::max(Delta, 0);
    // When the panel ends below the visible area, the rectangle is empty and the scroll is left
    // out.
    RECT Below{0, From, Width(), std::max(Height(), From)};
    if (Below.bottom > Below.top)
      ScrollWindowEx(Handle(), 0, Delta, &Below, nullptr, nullptr, nullptr,
                     SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
  }
  // Followers that stay outside the visible area before and after the move
  // show nothing that changed: their windows move without a repaint, and
  // the group realigns once for all of them instead of once per follower.
  const TRect Client = ClientRect();
  // Y is passed in so that the same control can be tested at its old and at its new place.
  auto Hidden = [&Client](const TControl* C, int Y) {
    return Y >= Client.bottom || Y + C->Height() <= Client.top || C->Left() >= Client.right ||
           C->Left() + C->Width() <= Client.left;
  };
  bool MovedQuietly = false;
  DisableAlign();
  try {
    for (const auto& [Control, OldTop] : Followers) {
      // Already taken along by the scroll; moving it again would shift it by twice Delta.
      if (Control->Top() != OldTop) continue;
      auto* Windowed = dynamic_cast<TWinControl*>(Control);
      if (Windowed && Windowed->HandleAllocated() && Hidden(Control, OldTop) && Hidden(Control, OldTop + Delta)) {
        ::SetWindowPos(Windowed->Handle(), nullptr, Control->Left(), OldTop + Delta, 0, 0,
                       SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSIZE | SWP_NOREDRAW);
        // Top follows only if the window accepted the move. If it is still the old one, the
        // control falls through to SetTop.
        if (Control->Top() == OldTop + Delta) {
          MovedQuietly = true;
          continue;
        }
      }
      if (Control->Top() == OldTop) Control->SetTop(OldTop + Delta);
    }
  } catch (...) {
    EnableAlign();
    throw;
  }
  EnableAlign();
  if (MovedQuietly) Realign();
}

// Hidden panels keep their places: only the shown ones are ordered by their
// Top, in the slots they hold, and the sort is stable.
void TKxGroup::UpdatePreferedPositions() {
  if (IsLoading()) return;
  std::vector<TKxBasePanel*> All;
  for (int I = 0; I < FPanels->Count(); ++I) All.push_back(static_cast<TKxBasePanel*>(FPanels->Items(I)->GetInstance()));
  std::stable_sort(All.begin(), All.end(),
                   [](TKxBasePanel* A, TKxBasePanel* B) { return A->GetSortingCriteria() < B->GetSortingCriteria(); });
  std::vector<TKxBasePanel*> Shown;
  for (TKxBasePanel* P : All)
    if (Takes(P)) Shown.push_back(P);
  std::stable_sort(Shown.begin(), Shown.end(), [](TKxBasePanel* A, TKxBasePanel* B) { return A->Top() < B->Top(); });
  // Shown panels are dealt back into the slots of shown ones. Say A, B, C hold 0, 1, 2, B is
  // hidden and C was dragged above A: Shown becomes C, A, and All becomes C, B, A.
  size_t Next = 0;
  for (TKxBasePanel*& P : All)
    if (Takes(P)) P = Shown[Next++];
  // Renumbering from 0 closes gaps and leaves the counter at the number of panels, so the next one
  // to join goes last.
  FNextPanelPosition = 0;
  for (TKxBasePanel* P : All) P->SetSortingCriteria(FNextPanelPosition++);
}

void TKxGroup::SetPanelPreferedPosition(TKxBasePanel* Panel) {
  // While loading the numbers are left to Loaded, when the panels have their positions.
  if (IsLoading()) return;
  Panel->SetSortingCriteria(FNextPanelPosition++);
}

void TKxGroup::AdjustClientRect(RECT& Rect) {
  TKxScrollingWinControl::AdjustClientRect(Rect);
  // Negative amounts shrink the rectangle. One 15 wide with offset 10 would end 5 left of its
  // start; the lines below make it empty instead.
  InflateRect(&Rect, -FAlignOffset, -FAlignOffset);
  Rect.right = std::max(Rect.right, Rect.left);
  Rect.bottom = std::max(Rect.bottom, Rect.top);
}

void TKxGroup::Resize() {
  TKxScrollingWinControl::Resize();
  // The offset follows the width down, never below what a quarter allows.
  if (FAlignOffset > Width() / 4 && Width() > 0) {
    // Written directly, since the setter would lay out the panels before the background is
    // rebuilt. At width 32 an offset of 10 becomes 8, and it does not grow back when the group
    // widens.
    FAlignOffset = Width() / 4;
    VertScrollBar()->SetMargin(static_cast<std::uint16_t>(FAlignOffset));
  }
  InitAndUpdate();
  OrderSizePanels(1);
}

void TKxGroup::Loaded() {
  TKxScrollingWinControl::Loaded();
  InitBodyImage();
  // The order must be taken from the loaded Top values before stacking overwrites them.
  UpdatePreferedPositions();
  OrderSizePanels(3);
}

// ---- Background ---------------------------------------------------------------------------

HDC TKxGroup::GetBkDC() { return FBackgroundBitmap->Canvas()->Handle(); }

SIZE TKxGroup::GetBkSize() { return SIZE{FBackgroundBitmap->Width(), FBackgroundBitmap->Height()}; }

void TKxGroup::InitAndUpdate() {
  InitBodyImage();
  Invalidate();
}

void TKxGroup::InitBodyImage() {
  const int W = Width(), H = Height();
  // Without an area the former bitmap is kept as it is.
  if (W < 1 || H < 1) return;
  FBackgroundBitmap->SetSize(W, H);
  TCanvas* C = FBackgroundBitmap->Canvas();
  TPicture* Image = GetCurrentStyle()->Group()->GroupImage();
  TPicture* DefaultImage = FDefaultStyle->Group()->GroupImage();
  auto HasGraphic = [](TPicture* P) { return P->Graphic() && !P->Graphic()->Empty(); };
  // The current style's picture comes first, then the default style's picture, and only without
  // either the gradient.
  if (HasGraphic(Image)) {
    C->StretchDraw(TRect{0, 0, W, H}, Image->Graphic());
  } else if (HasGraphic(DefaultImage)) {
    // The group's colour goes underneath, so it shows through where the picture is transparent.
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(Color());
    C->FillRect(TRect{0, 0, W, H});
    C->StretchDraw(TRect{0, 0, W, H}, DefaultImage->Graphic());
  } else {
    FGroupGradientBitmap->SetSize(W, H);
    TCanvas* G = FGroupGradientBitmap->Canvas();
    TKxGroupGradient* Gradient = GetCurrentStyle()->Group()->Gradient();
    G->Pen()->SetWidth(1);
    for (int Y = 0; Y < H; ++Y) {
      G->Pen()->SetColor(GetGradientColor(Gradient->TopColor(), Gradient->BottomColor(), Y, H));
      G->MoveTo(0, Y);
      // LineTo leaves out its end point, so the line covers 0 to W - 1, the full row.
      G->LineTo(W, Y);
    }
    BitBlt(C->Handle(), 0, 0, W, H, G->Handle(), 0, 0, SRCCOPY);
  }
}

void TKxGroup::Draw(const TRect& R) {
  // Asking for Handle() would create the window, so a group without one draws nothing.
  if (!HandleAllocated()) return;
  HDC DC = GetDC(Handle());
  BitBlt(DC, R.left, R.top, R.right - R.left, R.bottom - R.top, GetBkDC(), R.left,
         R.top + VertScrollBar()->GetScrollPos(), SRCCOPY);
  ReleaseDC(Handle(), DC);
}

void TKxGroup::DrawTo(HDC DC, const TRect& R) {
  BitBlt(DC, R.left, R.top, R.right - R.left, R.bottom - R.top, GetBkDC(), R.left, R.top, SRCCOPY);
}

// ---- Messages ------------------------------------------------------------------------------

void TKxGroup::ForgetAnimating(TKxBasePanel* Panel) { std::erase(FAnimatingPanels, Panel); }

// A panel freed, hidden or moved elsewhere while it animated never keeps
// the group waiting for its end.
void TKxGroup::PurgeAnimatingPanels() {
  std::erase_if(FAnimatingPanels, [this](TKxBasePanel* P) {
    // The list check must stay first: a panel no longer in FPanels may be freed already, and the
    // short circuit keeps it from being dereferenced.
    return FPanels->IndexOf(P) < 0 || P->Parent() != this || !P->Visible() || !P->Animating();
  });
}

void TKxGroup::PMPanelMoved(TMessage& Message) {
  // Scrolling moves all panels without changing their order, so it needs no renumbering.
  if (!FScrolling) UpdatePreferedPositions();
  PurgeAnimatingPanels();
  // An LParam of 1 or more is not put off: it lays out at once, even during an animation and
  // without AutoAlignPanels.
  if (!FAnimatingPanels.empty() && Message.LParam < 1) {
    FRestackPending = true;
    return;
  }
  OrderSizePanels(Message.LParam < 1 ? 3 : 7);
}

void TKxGroup::PMPanelStartAnimate(TMessage& Message) {
  auto* Panel = reinterpret_cast<TKxBasePanel*>(Message.WParam);
  // A second start of the same panel is answered with 0 and not listed twice, so one stop is
  // enough to end it.
  const bool New = std::find(FAnimatingPanels.begin(), FAnimatingPanels.end(), Panel) == FAnimatingPanels.end();
  if (New) FAnimatingPanels.push_back(Panel);
  Message.Result = New ? 1 : 0;
}

void TKxGroup::PMPanelStopAnimate(TMessage& Message) {
  auto* Panel = reinterpret_cast<TKxBasePanel*>(Message.WParam);
  const auto It = std::find(FAnimatingPanels.begin(), FAnimatingPanels.end(), Panel);
  if (It == FAnimatingPanels.end()) {
    Message.Result = 0;
    return;
  }
  FAnimatingPanels.erase(It);
  // Drops panels that can no longer report their stop, before asking whether this was the last.
  PurgeAnimatingPanels();
  if (FAnimatingPanels.empty()) {
    // The steps have already shifted the followers, so sizing is enough unless a re-stack was put
    // off.
    OrderSizePanels(FRestackPending ? 3 : 1);
    FRestackPending = false;
  }
  Message.Result = 1;
}

void TKxGroup::CMControlListChange(TMessage& Message) {
  TKxScrollingWinControl::Dispatch(Message);
  auto* Panel = dynamic_cast<TKxBasePanel*>(reinterpret_cast<TControl*>(Message.WParam));
  if (!Panel || Panel->ComponentState().Contains(csReading)) return;
  // The message also comes up from deeper children: only our own panels.
  if (Message.LParam != 0 && !Panel->ComponentState().Contains(csDestroying)) {
    // No parent is accepted too, as the VCL sends this message before it links a new child to its
    // parent.
    if (Panel->Parent() != nullptr && Panel->Parent() != this) return;
    // A panel the list does not take gets no settings and no new place in the order.
    if (!FPanels->AddControl(Panel)) return;
    FGroupedPanels->ApplySettings(Panel);
    if (FItemImages) Panel->SetItemImages(FItemImages);
    SetPanelPreferedPosition(Panel);
    return OrderSizePanels(3);
  }
  // Reached for a removed panel and also for one being destroyed. Panels that were never ours are
  // ignored.
  if (FPanels->IndexOf(Panel) < 0) return;
  FPanels->RemoveControl(Panel);
  ForgetAnimating(Panel);
  OrderSizePanels(3);
}

void TKxGroup::WMPaint(TMessage& Message) {
  PAINTSTRUCT PS{};
  // A DC in WParam belongs to the sender, so BeginPaint and EndPaint are used only when there is
  // none.
  HDC DC = reinterpret_cast<HDC>(Message.WParam);
  const bool Began = DC == nullptr;
  if (Began) DC = BeginPaint(Handle(), &PS);
  DrawTo(DC, TRect{0, 0, Width(), Height()});
  // Windowless children have no paint message of their own and are drawn over the background here.
  PaintControls(DC, nullptr);
  if (Began) EndPaint(Handle(), &PS);
}

void TKxGroup::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_PAINT: return WMPaint(Message);
    case WM_ERASEBKGND:
      DrawTo(reinterpret_cast<HDC>(Message.WParam), TRect{0, 0, Width(), Height()});
      // Tells Windows that the background is done, so it does not erase with the class brush.
      Message.Result = 1;
      return;
    case WM_SYSCOLORCHANGE:
    case CM_CTL3DCHANGED:
      TKxScrollingWinControl::Dispatch(Message);
      // The style renews its pictures first, so that the rebuilt bitmap already shows them.
      if (FCustomStyle) FCustomStyle->UpdateStyleData(0);
      return InitAndUpdate();
    case WM_VSCROLL:
    case WM_HSCROLL:
      // Panels report their moves while the scroll is being handled; the flag keeps PMPanelMoved
      // from renumbering them. It is reset after an exception too, or the order would stay frozen.
      FScrolling = true;
      try {
        TKxScrollingWinControl::Dispatch(Message);
      } catch (...) {
        FScrolling = false;
        throw;
      }
      FScrolling = false;
      return;
    case CM_CONTROLLISTCHANGE: return CMControlListChange(Message);
    case PM_PANELMOVED: return PMPanelMoved(Message);
    case PM_PANELSTARTANIMATE: return PMPanelStartAnimate(Message);
    case PM_PANELSTOPANIMATE: return PMPanelStopAnimate(Message);
    case PM_PANELANIMATIONSTEP: {
      auto* Panel = reinterpret_cast<TKxBasePanel*>(Message.WParam);
      const bool Known = std::find(FAnimatingPanels.begin(), FAnimatingPanels.end(), Panel) != FAnimatingPanels.end();
      // LParam is the signed change in height, negative for a collapsing panel. Only a panel that
      // has announced its start is followed; for others the answer is 0.
      if (Known) ArrangeKxPanels(Panel, static_cast<int>(Message.LParam));
      Message.Result = Known ? 1 : 0;
      return;
    }
    default: return TKxScrollingWinControl::Dispatch(Message);
  }
}

namespace {

void RegisterGroupClasses() {
  RegisterClass(TKxGroup::StaticClass());
  RegisterClass(TKxGroupPanel::StaticClass());
}

void UnregisterGroupClasses() {
  // In reverse order of registering.
  UnRegisterClass(TKxGroupPanel::StaticClass());
  UnRegisterClass(TKxGroup::StaticClass());
}

}  // namespace

KX_UNIT(KxGroup, RegisterGroupClasses, UnregisterGroupClasses, "KxPanel", "KxScrollWindow");
