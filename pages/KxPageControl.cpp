/*
 * Implements a tab control whose pages are child sheets, each able to borrow a panel from a form
 * made for it. The page list, the tab strip and the active page are kept in step: a sheet joins
 * through SetPageControl and InsertPage, its tab appears through SetTabShowing and InsertTab, and
 * SetActivePage is where both a selected tab and a page chosen in code end up. Page indexes count
 * the sheets, tab indexes only those with a tab. Docking a control makes a sheet for it, undocking
 * frees that sheet again. Teardown unlinks sheets before the inherited destruction reaches them.
 */
#include "pages/KxPageControl.h"

#include <algorithm>

#include "foundation/KxUnits.h"
#include "vcl/Forms.h"
#include "vcl/classes/ClassRegistry.h"
#include "vcl/controls/ThemeServices.h"
#include "vcl/rtl/RTLConsts.h"
#include "vcl/rtl/SysUtils.h"
#include "winapi/Input.h"
#include "winapi/Painting.h"
#include "winapi/VirtualKeys.h"
#include "winapi/Rectangles.h"
#include "winapi/Window.h"
#include "winapi/WindowStyles.h"
#include "winapi/gdi/Gdi.h"

namespace {

constexpr const char* kHostRecursionError = "%s cannot be parent of the host panel";
// MakeHostForm uses this text too, with an empty panel name, when the class named turns out not to
// make a form.
constexpr const char* kNoHostedPanelError = "%s has no panel named %s";

// Sets a flag for a scope and clears it on every way out.
class FlagScope {
public:
  explicit FlagScope(bool& Flag) : Flag_(Flag) { Flag_ = true; }
  ~FlagScope() { Flag_ = false; }
  // A copy would clear the flag at the end of its own life, while the first guard still counts on
  // it.
  FlagScope(const FlagScope&) = delete;
  FlagScope& operator=(const FlagScope&) = delete;

private:
  bool& Flag_;
};

bool ThemesOn() { return ThemeServices()->ThemesEnabled(); }

// A docked control's tab caption: a form's caption, else the control's
// caption, else its name; only the first line of it.
std::string FirstLine(const std::string& Text) { return Text.substr(0, Text.find_first_of("\r\n")); }

// The caption "Log\r\nErrors" gives the tab text "Log".
std::string DockCaption(TControl* Client) {
  const std::string Caption = Client->Caption();
  return FirstLine(Caption.empty() ? Client->Name() : Caption);
}

}  // namespace

// ---- TKxTabSheet: life ------------------------------------------------------

TKxTabSheet::TKxTabSheet(TComponent* AOwner) : TWinControl(AOwner) {
  FAlign = alClient;
  FControlStyle.Include(csAcceptsControls).Include(csNoDesignVisible).Include(csParentBackground);
  FVisible = false;
}

void TKxTabSheet::BeforeDestruction() {
  // Children die in the inherited BeforeDestruction: the borrowed panel
  // must be back home (or gone with the form made for it) first.
  ReleaseHostedPanel();
  // FUndockingPage and FNewDockSheet are plain pointers in the page control; left set, they would
  // point to a freed sheet. RemovePage comes last because it clears FPageControl.
  if (FPageControl) {
    if (FPageControl->FUndockingPage == this) FPageControl->FUndockingPage = nullptr;
    if (FPageControl->FNewDockSheet == this) FPageControl->FNewDockSheet = nullptr;
    FPageControl->RemovePage(this);
  }
  TWinControl::BeforeDestruction();
}

void TKxTabSheet::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  // With these class styles Windows invalidates the whole window on every change of width or
  // height; without them only the newly uncovered part is repainted.
  if (!ThemesOn()) Params.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
}

void TKxTabSheet::ReadState(TReader* Reader) {
  TWinControl::ReadState(Reader);
  // A sheet read under a parent of another type gets no page control here, and so no tab.
  if (auto* Control = dynamic_cast<TKxPageControl*>(Reader->Parent())) SetPageControl(Control);
}

void TKxTabSheet::Loaded() {
  TWinControl::Loaded();
  // A name read from a form file is hosted once the whole form is there
  // (also when the sheet became active while it was read); a refusal is
  // reported and the form still loads.
  const bool Active = FPageControl && FPageControl->ActivePage() == this;
  // A sheet that is neither precreated nor active keeps just the name; ChangeActivePage creates
  // its panel on first activation.
  if ((!FPrecreate && !Active) || FHostedPanelName.empty()) return;
  try {
    CreateHostedPanel();
  } catch (const Exception&) {
    if (!Application) throw;
    Application->HandleException(this);
  }
}

// ---- TKxTabSheet: page and tab ------------------------------------------------

void TKxTabSheet::SetPageControl(TKxPageControl* Value) {
  // The order counts: RemovePage takes the tab out of the old control while the sheet still
  // belongs to it, and the parent is set before InsertPage, since inserting the tab can activate
  // and show the sheet at once. A null Value leaves the sheet without control and parent.
  if (FPageControl == Value) return;
  if (FPageControl) FPageControl->RemovePage(this);
  SetParent(Value);
  if (Value) Value->InsertPage(this);
}

int TKxTabSheet::GetPageIndex() const { return FPageControl ? FPageControl->IndexOfPage(this) : -1; }

void TKxTabSheet::SetPageIndex(int Value) {
  if (!FPageControl) return;
  const int MaxPageIndex = FPageControl->PageCount() - 1;
  // Valid indexes run from 0 to PageCount - 1; with three pages, 3 throws. A sheet without a page
  // control ignores the call instead.
  if (Value < 0 || Value > MaxPageIndex) throw EListError::CreateFmt(SPageIndexError, {Value, MaxPageIndex});
  FPageControl->MovePage(this, Value);
}

// Counts the showing tabs in front of this sheet. With pages A, B and C where A has no tab, C has
// page index 2 but tab index 1. The result is -1 while the sheet has no tab.
int TKxTabSheet::GetTabIndex() const {
  if (!FTabShowing || !FPageControl) return -1;
  int Index = 0;
  for (TKxTabSheet* Page : FPageControl->FPages) {
    if (Page == this) return Index;
    if (Page->FTabShowing) ++Index;
  }
  return -1;
}

void TKxTabSheet::SetImageIndex(TImageIndex Value) {
  if (FImageIndex == Value) return;
  FImageIndex = Value;
  // UpdateTab rewrites only the caption; the new index is read back through
  // TKxPageControl::GetImageIndex.
  if (FTabShowing) UpdateTab();
}

void TKxTabSheet::SetTabVisible(bool Value) {
  if (FTabVisible == Value) return;
  FTabVisible = Value;
  UpdateTabShowing();
}

// TabVisible is the wish, FTabShowing the fact: a sheet outside a page control has no tab whatever
// TabVisible says.
void TKxTabSheet::UpdateTabShowing() { SetTabShowing(FPageControl && FTabVisible); }

// Acts only on a change: a second insert would duplicate the tab, and a
// delete without a tab would delete tab -1.
void TKxTabSheet::SetTabShowing(bool Value) {
  if (FTabShowing == Value) return;
  if (Value) {
    // Set before the insert, because InsertTab asks GetTabIndex for the place, and that answers -1
    // for a sheet whose tab is not showing.
    FTabShowing = true;
    FPageControl->InsertTab(this);
    return;
  }
  // Taken while the flag is still set, for the same reason; afterwards the position could no
  // longer be found.
  const int Index = GetTabIndex();
  FTabShowing = false;
  if (FPageControl) FPageControl->DeleteTab(this, Index);
}

void TKxTabSheet::UpdateTab() {
  if (FPageControl) FPageControl->UpdateTab(this);
}

void TKxTabSheet::SetHighlighted(bool Value) {
  // The value is stored even when no message can be sent: InsertTab and UpdateTabHighlights send
  // it later. There is no early return for an equal value, because UpdateTabHighlights passes the
  // stored value in again just to have it sent.
  if (!IsReading() && FPageControl && FTabShowing)
    FPageControl->Perform(TCM_HIGHLIGHTITEM, static_cast<WPARAM>(GetTabIndex()), MAKELPARAM(Value ? 1 : 0, 0));
  FHighlighted = Value;
}

// ---- TKxTabSheet: the hosted panel ---------------------------------------------

void TKxTabSheet::SetHostedPanelName(const std::string& Value) {
  if (FHostedPanelName == Value) return;
  // The old panel goes home before the name changes. Without Precreate the new panel waits for the
  // next activation, and during loading it waits for Loaded.
  SetHostedPanel(nullptr);
  FHostedPanelName = Value;
  if (FPrecreate && !IsLoading()) CreateHostedPanel();
}

void TKxTabSheet::CreateHostedPanel() {
  // Does nothing when a panel is already hosted, so every activation may call it.
  if (FHostedPanel.Get() || IsDesigning()) return;
  // The name is split at the first dot: "TOrderForm.ItemsPanel" has it at index 10 and gives the
  // class "TOrderForm" and the panel "ItemsPanel". A name without a dot, or with a class that is
  // not registered or is no form, returns quietly and is kept, so a later activation tries again.
  const std::size_t Dot = FHostedPanelName.find('.');
  if (Dot == std::string::npos) return;
  const std::string FormClassName = FHostedPanelName.substr(0, Dot);
  const std::string PanelName = FHostedPanelName.substr(Dot + 1);
  TClass FormClass = GetClass(FormClassName);
  if (!FormClass || !FormClass->InheritsFrom(TCustomForm::StaticClass())) return;
  try {
    // Tested before the form is made: a form of a class that already holds this sheet would bring
    // a sheet with the same hosted name, which would make the next form, and so on without end.
    if (IsHostedInFormOf(FormClass->name)) throw Exception(Format(kHostRecursionError, {FormClassName}));
    TCustomForm* Form = MakeHostForm(FormClassName);
    auto* Panel = dynamic_cast<TPanel*>(Form->FindComponent(PanelName));
    if (!Panel) {
      Form->Free();
      throw Exception(Format(kNoHostedPanelError, {FormClassName, PanelName}));
    }
    // The panel is set before the form is remembered. SetHostedPanel first releases what was
    // hosted, and that frees the form in FHostForm; set earlier, the new form would be freed here
    // together with its panel.
    SetHostedPanel(Panel);
    FHostForm.Set(Form);
  } catch (...) {
    // Not kept: the next activation must not fail on it again.
    FHostedPanelName.clear();
    throw;
  }
}

TCustomForm* TKxTabSheet::MakeHostForm(const std::string& FormClassName) {
  TComponent* Made = CreateComponent(FormClassName, this);
  auto* Form = dynamic_cast<TCustomForm*>(Made);
  // A registered class that makes some other component is refused, and the component just made is
  // freed before the throw.
  if (!Form) {
    Made->Free();
    throw Exception(Format(kNoHostedPanelError, {FormClassName, std::string()}));
  }
  return Form;
}

// Whether a form of that class holds this sheet, directly or through the
// sheets that host the forms holding it: hosting from it would recurse.
bool TKxTabSheet::IsHostedInFormOf(const std::string& FormClassName) const {
  for (const TComponent* C = this; C; C = C->Owner())
    if (SameText(C->ClassName(), FormClassName)) return true;
  // The second walk starts at the form the sheet sits on, since the sheet's owner need not be that
  // form. Both walks include their starting point and compare class names without regard to case.
  TCustomForm* Form = GetParentForm(const_cast<TKxTabSheet*>(this));
  for (const TComponent* C = Form; C; C = C->Owner())
    if (SameText(C->ClassName(), FormClassName)) return true;
  return false;
}

void TKxTabSheet::SetHostedPanel(TPanel* Value) {
  if (IsDesigning() || Value == FHostedPanel.Get()) return;
  ReleaseHostedPanel();
  if (!Value) return;
  FHostedPanel.Set(Value);
  // The home must be read before SetParent overwrites it. A panel that already sits on this sheet
  // has no other home, and is left without a parent when it is released.
  FPanelHome.Set(Value->Parent() == this ? nullptr : Value->Parent());
  Value->SetParent(this);
  Value->SetAlign(alClient);
}

// The panel goes back to where it came from; a form the sheet made for it
// is freed (and the panel with it).
void TKxTabSheet::ReleaseHostedPanel() {
  // All three references are copied and cleared first, so that a call coming back here while the
  // panel moves or the form is freed finds nothing left to release.
  TPanel* Panel = FHostedPanel.Get();
  TWinControl* Home = FPanelHome.Get();
  TCustomForm* Form = FHostForm.Get();
  FHostedPanel.Set(nullptr);
  FPanelHome.Set(nullptr);
  FHostForm.Set(nullptr);
  // A panel that was given another parent in the meantime stays there. The move comes before the
  // form is freed, so the panel is back in its own form when that form goes.
  if (Panel && Panel->Parent() == this) Panel->SetParent(Home);
  if (Form) Form->Free();
}

// ---- TKxTabSheet: messages ---------------------------------------------------

void TKxTabSheet::DoShow() {
  if (OnShow) OnShow(this);
}

void TKxTabSheet::DoHide() {
  if (OnHide) OnHide(this);
}

void TKxTabSheet::CMShowingChanged(TMessage& Message) {
  TWinControl::Dispatch(Message);
  const bool NowShowing = Showing();
  // The message may arrive without a real change; comparing with the last state keeps OnShow and
  // OnHide to one call per change. The state is stored before the handler runs, so a change made
  // inside the handler is compared with the new state.
  if (NowShowing == FWasShowing) return;
  FWasShowing = NowShowing;
  // A failing handler must not stop the page change.
  try {
    if (NowShowing) DoShow();
    else DoHide();
  } catch (const Exception&) {
    if (!Application) throw;
    Application->HandleException(this);
  }
}

void TKxTabSheet::CMTextChanged(TMessage& Message) {
  TWinControl::Dispatch(Message);
  if (FTabShowing) UpdateTab();
}

void TKxTabSheet::WMEraseBkgnd(TMessage& Message) {
  HDC DC = reinterpret_cast<HDC>(Message.WParam);
  // Without a device context in WParam there is nothing to fill, and the inherited handling takes
  // over. A result of 1 tells Windows that the background is done.
  if (!DC) return TWinControl::Dispatch(Message);
  FillSolidRect(DC, ClientRect(), ColorToRGB(Color()));
  Message.Result = 1;
}

// With themes, a border takes the tab body's look from the parent.
void TKxTabSheet::WMNCPaint(TMessage& Message) {
  if (!ThemesOn() || BorderWidth() <= 0 || !HandleAllocated()) return TWinControl::Dispatch(Message);
  HDC DC = ::GetWindowDC(Handle());
  if (!DC) return;
  const int B = BorderWidth();
  const RECT Client = ClientRect();
  // Cuts the client area out, so that only the frame is painted: with a border of 4 and a client
  // area of 200 x 100 the excluded rectangle is 4, 4, 204, 104. This must come before the origin
  // moves, because the rectangle is given in logical coordinates.
  ExcludeClipRect(DC, B, B, B + Client.right, B + Client.bottom);
  POINT Old{};
  // The window DC starts at the outer corner of the border. With the origin at -B, -B the logical
  // point 0, 0 falls on the client corner, so the parent's background lines up with what the
  // client area shows.
  SetWindowOrgEx(DC, -B, -B, &Old);
  ThemeServices()->DrawParentBackground(Handle(), DC, nullptr, false);
  SetWindowOrgEx(DC, Old.x, Old.y, nullptr);
  ::ReleaseDC(Handle(), DC);
  Message.Result = 0;
}

void TKxTabSheet::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case CM_SHOWINGCHANGED: return CMShowingChanged(Message);
    case CM_TEXTCHANGED: return CMTextChanged(Message);
    case CM_ENABLEDCHANGED:
      TWinControl::Dispatch(Message);
      // The tab greys with the sheet.
      if (FPageControl) FPageControl->Invalidate();
      return;
    case WM_ERASEBKGND: return WMEraseBkgnd(Message);
    case WM_NCPAINT: return WMNCPaint(Message);
    case WM_PRINTCLIENT: return;
    default: return TWinControl::Dispatch(Message);
  }
}

void TKxTabSheet::DeclareProperties(TPropertyList& p) {
  for (const char* Name : {"Align", "Anchors", "BiDiMode", "Constraints", "DragCursor", "DragKind", "DragMode",
                           "Font", "ParentBiDiMode", "ParentFont", "ParentShowHint", "PopupMenu", "ShowHint", "Visible",
                           "OnCanResize", "OnClick", "OnConstrainedResize", "OnContextPopup", "OnDblClick",
                           "OnDragDrop", "OnDragOver", "OnEndDock", "OnEndDrag", "OnMouseDown", "OnMouseEnter",
                           "OnMouseLeave", "OnMouseMove", "OnMouseUp", "OnStartDock", "OnStartDrag", "BorderWidth",
                           "Ctl3D", "DockSite", "DoubleBuffered", "ParentBackground", "ParentCtl3D", "TabOrder",
                           "TabStop", "OnDockDrop", "OnDockOver", "OnKeyDown", "OnKeyPress", "OnKeyUp",
                           "OnMouseWheel", "OnMouseWheelDown", "OnMouseWheelUp", "OnGetSiteInfo", "OnUnDock"})
    p.Hide(Name);
  p.Integer("ImageIndex", &TKxTabSheet::ImageIndex, &TKxTabSheet::SetImageIndex, 0);
  // Not written to the form file: GetChildren hands out the sheets in page order, and reading them
  // appends them in that order again.
  p.Integer("PageIndex", &TKxTabSheet::GetPageIndex, &TKxTabSheet::SetPageIndex).Stored(false);
  p.Boolean("TabVisible", &TKxTabSheet::TabVisible, &TKxTabSheet::SetTabVisible, true);
  p.Boolean("Highlighted", &TKxTabSheet::Highlighted, &TKxTabSheet::SetHighlighted, false);
  // Declared again after the loop has hidden it, and not stored, because ChangeActivePage decides
  // which sheet is visible.
  p.Boolean("Visible", &TControl::Visible, &TControl::SetVisible, true).Stored(false);
  p.Event("OnHide", &TKxTabSheet::OnHide);
  p.Event("OnShow", &TKxTabSheet::OnShow);
  // Precreate first: a hosted name read from a file must find it set.
  p.Boolean("Precreate", &TKxTabSheet::Precreate, &TKxTabSheet::SetPrecreate, true);
  p.String("HostedPanelName", &TKxTabSheet::HostedPanelName, &TKxTabSheet::SetHostedPanelName);
}

// ---- TKxPageControl: life -------------------------------------------------------

TKxPageControl::TKxPageControl(TComponent* AOwner) : TCustomTabControl(AOwner) {
  // Assigns a new set instead of adding to the inherited one, so a style set by the base class
  // remains only if it is named here.
  FControlStyle = TControlStyle{csDoubleClicks, csOpaque};
}

// Once this is true, SetActivePage, UpdateActivePage, DeleteTab and RemovePage no longer activate
// a page.
bool TKxPageControl::Destroying() const { return ComponentState().Contains(csDestroying); }

void TKxPageControl::BeforeDestruction() {
  // The sheets die in the inherited BeforeDestruction: unlinked first, no
  // page is activated on the way out.
  for (TKxTabSheet* Page : FPages) {
    // With FPageControl null, a dying sheet skips RemovePage. The flag is cleared directly,
    // because SetTabShowing would delete the tabs one by one and select a new page on the way.
    Page->FPageControl = nullptr;
    Page->FTabShowing = false;
  }
  FPages.clear();
  FActivePage = nullptr;
  FNewDockSheet = nullptr;
  FUndockingPage = nullptr;
  Tabs()->Clear();
  TCustomTabControl::BeforeDestruction();
}

void TKxPageControl::Loaded() {
  TCustomTabControl::Loaded();
  // Highlights set while the form was being read were only stored, so they are sent to the tabs
  // now.
  UpdateTabHighlights();
}

// ---- TKxPageControl: pages ---------------------------------------------------------

TKxTabSheet* TKxPageControl::Pages(int Index) const {
  // Throws on a bad index, while SetActivePageIndex takes one to mean no page.
  if (Index < 0 || Index >= PageCount()) throw EListError::CreateFmt(SListIndexError, {Index});
  return FPages[Index];
}

int TKxPageControl::IndexOfPage(const TKxTabSheet* Page) const {
  const auto It = std::find(FPages.begin(), FPages.end(), Page);
  return It == FPages.end() ? -1 : static_cast<int>(It - FPages.begin());
}

// Takes a tab index, not a page index. The sheet is the object InsertTab stored with the tab; an
// index outside the strip, -1 included, gives null.
TKxTabSheet* TKxPageControl::SheetOfTab(int TabIndex) const {
  if (TabIndex < 0 || TabIndex >= Tabs()->Count()) return nullptr;
  return dynamic_cast<TKxTabSheet*>(Tabs()->Objects(TabIndex));
}

void TKxPageControl::InsertPage(TKxTabSheet* Page) {
  // The list entry and the back link come first: the tab's place is counted over FPages, and
  // UpdateTabShowing shows no tab without a page control.
  FPages.push_back(Page);
  Page->FPageControl = this;
  Page->UpdateTabShowing();
}

void TKxPageControl::RemovePage(TKxTabSheet* Page) {
  const bool WasActive = Page == FActivePage;
  // Looked up while the page is still in the list, since the search starts from its index. With A,
  // B and C, removing B finds C and removing C wraps round to A. A sole page finds itself, which
  // the next line turns into null. At design time sheets with hidden tabs count as well.
  TKxTabSheet* Next = FindNextPage(Page, true, !IsDesigning());
  if (Next == Page) Next = nullptr;
  // Needs the page still linked and listed: SetTabShowing works out the tab index and calls
  // DeleteTab through FPageControl.
  Page->SetTabShowing(false);
  Page->FPageControl = nullptr;
  std::erase(FPages, Page);
  if (FActivePage == Page) FActivePage = nullptr;
  // Only the active page's leaving changes the page shown.
  if (WasActive && !Destroying()) SetActivePage(Next);
}

void TKxPageControl::MovePage(TKxTabSheet* Page, int NewIndex) {
  const int OldIndex = IndexOfPage(Page);
  if (OldIndex < 0 || OldIndex == NewIndex) return;
  // Both tab indexes are needed, the old one before the list changes and the new one after. Moving
  // A to 2 in A, B, C first leaves B, C and then gives B, C, A, so NewIndex is the final place. A
  // sheet without a tab changes only the list.
  const int OldTab = Page->GetTabIndex();
  FPages.erase(FPages.begin() + OldIndex);
  FPages.insert(FPages.begin() + NewIndex, Page);
  if (OldTab >= 0) MoveTab(OldTab, Page->GetTabIndex());
}

void TKxPageControl::InsertTab(TKxTabSheet* Page) {
  const int Index = Page->GetTabIndex();
  Tabs()->InsertObject(Index, Page->Caption(), Page);
  if (Page->FHighlighted && !Page->ComponentState().Contains(csReading))
    Perform(TCM_HIGHLIGHTITEM, static_cast<WPARAM>(Index), MAKELPARAM(1, 0));
  // The insert may have changed what the strip has selected, so the active page is taken from the
  // strip again.
  UpdateActivePage();
}

void TKxPageControl::DeleteTab(TKxTabSheet* Page, int Index) {
  if (Index < 0 || Index >= Tabs()->Count()) return;
  Tabs()->Delete(Index);
  // Deleting another sheet's tab leaves the active page alone.
  if (Page != FActivePage || Destroying()) return;
  const int Count = Tabs()->Count();
  // The tab that moved into the gap is selected, or the last one if the gap was at the end:
  // deleting tab 2 of three leaves two and selects 1. Deleting the only tab gives -1, and then no
  // page is active. The base method is called directly so that UpdateActivePage alone does the
  // page change.
  TCustomTabControl::SetTabIndex(Index < Count ? Index : Count - 1);
  UpdateActivePage();
}

void TKxPageControl::MoveTab(int CurIndex, int NewIndex) {
  if (CurIndex != NewIndex) Tabs()->Move(CurIndex, NewIndex);
}

void TKxPageControl::UpdateTab(TKxTabSheet* Page) {
  const int Index = Page->GetTabIndex();
  if (Index >= 0) Tabs()->Put(Index, Page->Caption());
}

void TKxPageControl::UpdateTabHighlights() {
  for (TKxTabSheet* Page : FPages) Page->SetHighlighted(Page->FHighlighted);
}

// Walks round the list once, starting beside Current and reaching Current itself last, so the
// result can be Current when nothing else qualifies. A Current that is not in the list, null
// included, starts the walk so that the first page is tried first going forward and the last page
// going back.
TKxTabSheet* TKxPageControl::FindNextPage(TKxTabSheet* Current, bool GoForward, bool CheckTabVisible) const {
  const int Count = PageCount();
  if (Count == 0) return nullptr;
  int Start = IndexOfPage(Current);
  if (Start < 0) Start = GoForward ? Count - 1 : 0;
  int I = Start;
  for (int Step = 0; Step < Count; ++Step) {
    I = GoForward ? (I + 1) % Count : (I + Count - 1) % Count;
    TKxTabSheet* Page = FPages[I];
    if (!CheckTabVisible || Page->TabVisible()) return Page;
  }
  return nullptr;
}

void TKxPageControl::SelectNextPage(bool GoForward, bool CheckTabVisible) {
  TKxTabSheet* Page = FindNextPage(FActivePage, GoForward, CheckTabVisible);
  // This is the path for a change made by the user: CanChange may refuse it and Change reports it.
  // SetActivePage calls neither itself.
  if (!Page || Page == FActivePage || !CanChange()) return;
  SetActivePage(Page);
  Change();
}

// ---- TKxPageControl: the active page ---------------------------------------------------

int TKxPageControl::GetActivePageIndex() const { return FActivePage ? FActivePage->GetPageIndex() : -1; }

void TKxPageControl::SetActivePageIndex(int Value) {
  SetActivePage(Value >= 0 && Value < PageCount() ? FPages[Value] : nullptr);
}

void TKxPageControl::SetActivePage(TKxTabSheet* Page) {
  // A sheet of another page control is ignored, whereas null is valid and means no active page.
  if (Page && Page->PageControl() != this) return;
  if (Destroying()) return;
  // While the flag is set, the SetTabIndex override moves only the strip and does not start a
  // second page change.
  FlagScope Guard(FInSetActivePage);
  ChangeActivePage(Page);
  // The strip follows the page only if ChangeActivePage accepted it. A sheet without a tab has tab
  // index -1, so it can be shown while no tab is selected.
  if (!Page) TCustomTabControl::SetTabIndex(-1);
  else if (Page == FActivePage) TCustomTabControl::SetTabIndex(Page->GetTabIndex());
}

void TKxPageControl::ChangeActivePage(TKxTabSheet* Page) {
  if (FActivePage == Page) return;
  TCustomForm* Form = GetParentForm(this);
  TKxTabSheet* Old = FActivePage;
  // Focus inside the old page moves to the page itself first; a form that
  // keeps it where it was keeps the old page too.
  if (Form && Old && Form->ActiveControl() && Old->ContainsControl(Form->ActiveControl())) {
    // A control in a page about to be hidden cannot keep the focus. If the form does not let go of
    // it, the strip is set back to the old page's tab and nothing else changes.
    Form->SetActiveControl(Old);
    if (Form->ActiveControl() != Old) {
      TCustomTabControl::SetTabIndex(Old->GetTabIndex());
      return;
    }
  }
  if (Page) {
    // A sheet being read hosts its panel once it is loaded.
    if (!Page->ComponentState().Contains(csLoading)) Page->CreateHostedPanel();
    // A panel that cannot be created has thrown before this point, with the old page still shown
    // and active. The new page becomes visible before the old one is hidden, since a hidden window
    // cannot take the focus handed over below.
    Page->BringToFront();
    Page->SetVisible(true);
    if (Form && Old && Form->ActiveControl() == Old) {
      if (Page->CanFocus()) Form->SetActiveControl(Page);
      else if (CanFocus()) Form->SetActiveControl(this);
    }
  }
  if (Old) Old->SetVisible(false);
  FActivePage = Page;
  // Holds only when the focus came over from the old page; it then moves on from the sheet to the
  // first control inside it.
  if (Form && FActivePage && Form->ActiveControl() == FActivePage) FActivePage->SelectFirst();
}

void TKxPageControl::UpdateActivePage() {
  if (Destroying()) return;
  // The direction from strip to page: no selected tab means no active page.
  SetActivePage(TabIndex() >= 0 ? SheetOfTab(TabIndex()) : nullptr);
}

void TKxPageControl::SetTabIndex(int Value) {
  TCustomTabControl::SetTabIndex(Value);
  // When SetActivePage is the cause, the page is already being handled. An index without a sheet
  // moves the strip and leaves the active page as it was.
  if (FInSetActivePage) return;
  if (TKxTabSheet* Page = SheetOfTab(Value)) SetActivePage(Page);
}

void TKxPageControl::Change() {
  // The strip has its new selection by now; the page is brought after it before the inherited
  // Change runs, so that code called from there sees the new active page.
  if (TabIndex() >= 0) UpdateActivePage();
  if (IsDesigning())
    if (TCustomForm* Form = GetParentForm(this); Form && Form->Designer()) Form->Designer()->Modified();
  TCustomTabControl::Change();
}

bool TKxPageControl::CanShowTab(int TabIndex) {
  TKxTabSheet* Page = SheetOfTab(TabIndex);
  return Page && Page->Enabled();
}

int TKxPageControl::GetImageIndex(int TabIndex) {
  // An assigned handler takes precedence over the sheets' own indexes.
  if (OnGetImageIndex) return TCustomTabControl::GetImageIndex(TabIndex);
  TKxTabSheet* Page = SheetOfTab(TabIndex);
  return Page ? Page->ImageIndex() : -1;
}

void TKxPageControl::ShowControl(TControl* AControl) {
  // The sheet is activated first, so a control on a page in the background can come into view.
  if (auto* Page = dynamic_cast<TKxTabSheet*>(AControl); Page && Page->PageControl() == this) SetActivePage(Page);
  TCustomTabControl::ShowControl(AControl);
}

void TKxPageControl::SetShowTabs(bool Value) {
  if (FShowTabs == Value) return;
  FShowTabs = Value;
  // AdjustClientRect depends on the flag, so the sheets must be laid out again.
  Realign();
  Invalidate();
}

void TKxPageControl::AdjustClientRect(RECT& Rect) {
  // Without tabs at run time the pages take the whole control.
  if (IsDesigning() || FShowTabs) TCustomTabControl::AdjustClientRect(Rect);
}

// ---- TKxPageControl: streaming ------------------------------------------------------

void TKxPageControl::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  // Sheets are passed on in page order, which is how that order is kept in the form file. A sheet
  // made by CMDockClient is owned by this control, so it is left out when Root is the form.
  for (TKxTabSheet* Page : FPages)
    if (Page->Owner() == Root) Proc(Page);
}

void TKxPageControl::SetChildOrder(TComponent* Child, int Order) {
  auto* Page = dynamic_cast<TKxTabSheet*>(Child);
  // The range is tested here because SetPageIndex throws on a bad index.
  if (Page && Page->PageControl() == this && Order >= 0 && Order < PageCount()) Page->SetPageIndex(Order);
}

// ---- TKxPageControl: docking -----------------------------------------------------------

TKxTabSheet* TKxPageControl::GetPageFromDockClient(TControl* Client) const {
  if (!Client || Client->HostDockSite() != this) return nullptr;
  // Only a client placed directly on a sheet is found, not one nested deeper.
  for (TKxTabSheet* Page : FPages)
    if (Client->Parent() == Page) return Page;
  return nullptr;
}

void TKxPageControl::CMDockClient(TMessage& Message) {
  Message.Result = 0;
  TDragDockObject* Source = Message.As<TCMDockClient>().DockSource();
  TControl* Client = Source ? Source->Control() : nullptr;
  if (!Client) return;
  auto* Sheet = new TKxTabSheet(this);
  TComponentRef<TKxTabSheet> SheetAlive(Sheet);  // a rescue below may free it
  // Set only for the time of the Dock call: this is how DoAddDockClient learns which sheet the
  // client belongs on.
  FNewDockSheet = Sheet;
  try {
    Sheet->SetCaption(DockCaption(Client));
    Sheet->SetPageControl(this);
    Client->Dock(this, Source->DockRect());
    FNewDockSheet = nullptr;
    // A hidden client gets a sheet without a tab, and that sheet is not activated.
    // CMDockNotification shows the tab when the client becomes visible.
    Sheet->SetTabVisible(Client->Visible());
    if (Client->Visible()) SetActivePage(Sheet);
    Client->SetAlign(alClient);
  } catch (...) {
    FNewDockSheet = nullptr;
    RescueDockClient(Client, Sheet);
    if (SheetAlive) SheetAlive->Free();
    throw;
  }
}

// A dock that failed half-way: the client must not go with its new sheet.
// It floats, or at least leaves the sheet; a second failure on the way
// changes nothing about that.
void TKxPageControl::RescueDockClient(TControl* Client, TKxTabSheet* Sheet) {
  // If the client never reached the sheet, there is nothing to rescue.
  if (Client->Parent() != Sheet) return;
  try {
    // The floating window keeps the client's size and place: a client of 300 x 200 with its corner
    // at 50, 80 on the screen floats at 50, 80, 350, 280.
    RECT R{0, 0, Client->Width(), Client->Height()};
    const POINT P = Client->ClientToScreen(POINT{0, 0});
    OffsetRect(&R, P.x, P.y);
    if (Client->HostDockSite() == this) Client->ManualFloat(R);
  } catch (const std::exception&) {
  }
  // Floating can already have freed the sheet through DoRemoveDockClient, so from here on Sheet is
  // only compared and never followed.
  if (Client->Parent() == Sheet) Client->SetParent(nullptr);
}

void TKxPageControl::DoAddDockClient(TControl* Client, const RECT&) {
  if (FNewDockSheet) Client->SetParent(FNewDockSheet);
}

void TKxPageControl::CMUnDockClient(TMessage& Message) {
  Message.Result = 0;
  TControl* Client = Message.As<TCMUnDockClient>().Client();
  if (TKxTabSheet* Page = GetPageFromDockClient(Client)) {
    // Only remembers the sheet, since the client still sits on it; DoRemoveDockClient frees it.
    // The alignment set on docking is taken back, or the client would fill its next parent.
    FUndockingPage = Page;
    Client->SetAlign(alNone);
  }
}

// The client has left its sheet by now, so freeing the sheet spares it.
void TKxPageControl::DoRemoveDockClient(TControl* Client) {
  TCustomTabControl::DoRemoveDockClient(Client);
  TKxTabSheet* Page = FUndockingPage;
  FUndockingPage = nullptr;
  if (!Page || Destroying()) return;
  // The page is changed while the sheet still exists, so CanChange and Change run as for a user's
  // change. If CanChange refuses, RemovePage still activates a neighbour when the sheet is freed.
  if (Page == FActivePage) SelectNextPage(true, true);
  Page->Free();
}

void TKxPageControl::DockOver(TDragDockObject* Source, int X, int Y, TDragState State, bool& Accept) {
  RECT R{};
  if (HandleAllocated()) ::GetWindowRect(Handle(), &R);
  // The dock preview covers the whole control, as the client will get a page of its own rather
  // than a part of one.
  Source->SetDockRect(R);
  DoDockOver(Source, X, Y, State, Accept);
}

void TKxPageControl::GetSiteInfo(TControl* Client, RECT& InfluenceRect, POINT MousePos, bool& CanDock) {
  // A client that already has a page here is not offered a second one.
  CanDock = GetPageFromDockClient(Client) == nullptr;
  TCustomTabControl::GetSiteInfo(Client, InfluenceRect, MousePos, CanDock);
}

void TKxPageControl::CMDockNotification(TMessage& Message) {
  auto& Note = Message.As<TCMDockNotification>();
  if (TKxTabSheet* Page = GetPageFromDockClient(Note.Client())) {
    const TMessage* Inner = Note.NotifyRec();
    // The tab mirrors its client: a new window text becomes the caption, cut to the first line,
    // and a change of visibility shows or hides the tab. The inherited handling follows in either
    // case.
    if (Inner->Msg == WM_SETTEXT && Inner->LParam)
      Page->SetCaption(FirstLine(reinterpret_cast<const char*>(Inner->LParam)));
    else if (Inner->Msg == CM_VISIBLECHANGED)
      Page->SetTabVisible(Inner->WParam != 0);
  }
  TCustomTabControl::Dispatch(Message);
}

TControl* TKxPageControl::GetDockClientFromMousePos(POINT MousePos) {
  if (!DockSite()) return nullptr;
  // A point beside the tabs gives no sheet and so null. Only the sheet's first child is
  // considered, and only if it is docked here.
  TKxTabSheet* Page = SheetOfTab(IndexOfTabAt(MousePos.x, MousePos.y));
  if (!Page || Page->ControlCount() == 0) return nullptr;
  TControl* Client = Page->Controls(0);
  return Client->HostDockSite() == this ? Client : nullptr;
}

void TKxPageControl::WMLButtonDown(TMessage& Message) {
  // The inherited handling goes first, so the click selects the tab before a drag can begin.
  // BeginDrag(false) waits for the mouse to move, so a plain click starts no drag.
  TCustomTabControl::Dispatch(Message);
  if (Style() != tsTabs) return;
  const TWMMouse& Mouse = Message.As<TWMMouse>();
  if (TControl* Client = GetDockClientFromMousePos(Mouse.Pos())) Client->BeginDrag(false);
}

void TKxPageControl::WMLButtonDblClk(TMessage& Message) {
  TCustomTabControl::Dispatch(Message);
  const TWMMouse& Mouse = Message.As<TWMMouse>();
  // Docking to no site makes the client float.
  if (TControl* Client = GetDockClientFromMousePos(Mouse.Pos())) Client->ManualDock(nullptr);
}

// ---- TKxPageControl: keys, design and painting ---------------------------------------------

void TKxPageControl::CMDialogKey(TMessage& Message) {
  const HWND Focus = ::GetFocus();
  const bool FocusInside = HandleAllocated() && Focus && (Focus == Handle() || ::IsChild(Handle(), Focus));
  // Ctrl+Tab goes forward and Ctrl+Shift+Tab back; a negative key state means the key is down. The
  // focus must be in this control or inside it, otherwise the keys would turn pages here while the
  // user works elsewhere on the form.
  if (Message.WParam == VK_TAB && ::GetKeyState(VK_CONTROL) < 0 && FocusInside) {
    SelectNextPage(::GetKeyState(VK_SHIFT) >= 0, true);
    Message.Result = 1;
    return;
  }
  TCustomTabControl::Dispatch(Message);
}

void TKxPageControl::CMDesignHitTest(TMessage& Message) {
  const auto& Hit = Message.As<::TCMHitTest>();
  const int Index = IndexOfTabAt(Hit.XPos(), Hit.YPos());
  // A result of 1 lets the click through to the control at design time, so tabs can be switched
  // there. The selected tab answers 0 and leaves the click to the designer.
  Message.Result = Index >= 0 && Index != TabIndex() ? 1 : 0;
}

void TKxPageControl::WMEraseBkgnd(TMessage& Message) {
  // Reports the background as done without painting it.
  if (ThemesOn() && ParentBackground()) {
    Message.Result = 1;
    return;
  }
  TCustomTabControl::Dispatch(Message);
}

// At design time the strip stays usable even with ShowTabs off, so that the pages can still be
// reached.
bool TKxPageControl::Tabless() const { return !FShowTabs && !IsDesigning(); }

void TKxPageControl::PaintWindow(HDC DC) {
  if (!Tabless()) return TCustomTabControl::PaintWindow(DC);
  FillSolidRect(DC, ClientRect(), ColorToRGB(Color()));
}

void TKxPageControl::KeyDown(WORD& Key, TShiftState Shift) {
  // Without tabs the arrows have nothing to move between.
  if (Tabless()) return TWinControl::KeyDown(Key, Shift);
  TCustomTabControl::KeyDown(Key, Shift);
}

void TKxPageControl::DefaultHandler(TMessage& Message) {
  // The hidden strip takes no clicks.
  const bool StripMouse = Message.Msg == WM_LBUTTONDOWN || Message.Msg == WM_LBUTTONDBLCLK ||
                          Message.Msg == WM_MOUSEMOVE;
  if (StripMouse && Tabless()) return TWinControl::DefaultHandler(Message);
  TCustomTabControl::DefaultHandler(Message);
}

void TKxPageControl::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    // The plain windowed-control painting: it reaches PaintWindow.
    case WM_PAINT: case WM_NCPAINT: return TWinControl::Dispatch(Message);
    case WM_ERASEBKGND: return WMEraseBkgnd(Message);
    case WM_LBUTTONDOWN: return WMLButtonDown(Message);
    case WM_LBUTTONDBLCLK: return WMLButtonDblClk(Message);
    case CM_DIALOGKEY: return CMDialogKey(Message);
    case CM_DESIGNHITTEST: return CMDesignHitTest(Message);
    case CM_DOCKCLIENT: return CMDockClient(Message);
    case CM_UNDOCKCLIENT: return CMUnDockClient(Message);
    case CM_DOCKNOTIFICATION: return CMDockNotification(Message);
    default: return TCustomTabControl::Dispatch(Message);
  }
}

// ---- Published properties ---------------------------------------------------------

void TKxPageControl::DeclareProperties(TPropertyList& p) {
  for (const char* Name : {"Caption", "Color", "ParentColor", "BorderWidth", "Ctl3D", "ParentCtl3D",
                           "DoubleBuffered", "ParentBackground", "OnCanResize", "OnClick", "OnConstrainedResize",
                           "OnDblClick", "OnMouseEnter", "OnMouseLeave", "OnKeyDown", "OnKeyPress", "OnKeyUp",
                           "OnMouseWheel", "OnMouseWheelDown", "OnMouseWheelUp"})
    p.Hide(Name);
  p.Component("ActivePage", &TKxPageControl::ActivePage, &TKxPageControl::SetActivePage);
  KxDeclareVersionProperty<TKxPageControl>(p);
  p.Boolean("ShowTabs", &TKxPageControl::ShowTabs, &TKxPageControl::SetShowTabs, false);
  p.Boolean("HotTrack", &TCustomTabControl::HotTrack, &TCustomTabControl::SetHotTrack, false);
  p.Component("Images", &TCustomTabControl::Images, &TCustomTabControl::SetImages);
  p.Boolean("MultiLine", &TCustomTabControl::MultiLine, &TCustomTabControl::SetMultiLine, false);
  p.Boolean("OwnerDraw", &TCustomTabControl::OwnerDraw, &TCustomTabControl::SetOwnerDraw, false);
  p.Boolean("RaggedRight", &TCustomTabControl::RaggedRight, &TCustomTabControl::SetRaggedRight, false);
  p.Boolean("ScrollOpposite", &TCustomTabControl::ScrollOpposite, &TCustomTabControl::SetScrollOpposite, false);
  p.Enumeration("Style", &TCustomTabControl::Style, &TCustomTabControl::SetStyle, tsTabs);
  p.Integer("TabHeight", &TCustomTabControl::TabHeight, &TCustomTabControl::SetTabHeight, 0);
  // Not stored, because ActivePage is, and setting that selects the matching tab.
  p.Integer("TabIndex", &TCustomTabControl::TabIndex, &TCustomTabControl::SetTabIndex, -1)
      .Stored(false);
  p.Enumeration("TabPosition", &TCustomTabControl::TabPosition, &TCustomTabControl::SetTabPosition, tpTop);
  p.Integer("TabWidth", &TCustomTabControl::TabWidth, &TCustomTabControl::SetTabWidth, 0);
  p.Event("OnChange", &TCustomTabControl::OnChange);
  p.Event("OnChanging", &TCustomTabControl::OnChanging);
  p.Event("OnDrawTab", &TCustomTabControl::OnDrawTab);
  p.Event("OnGetImageIndex", &TCustomTabControl::OnGetImageIndex);
}

// ---- Unit initialization -----------------------------------------------------------

namespace {

// Registered classes can be found by name, which is also how CreateHostedPanel looks up its form
// class.
void RegisterPageControlClasses() { RegisterClasses({TKxTabSheet::StaticClass(), TKxPageControl::StaticClass()}); }

void UnregisterPageControlClasses() {
  UnRegisterClass(TKxPageControl::StaticClass());
  UnRegisterClass(TKxTabSheet::StaticClass());
}

}  // namespace

KX_UNIT(KxPageControl, RegisterPageControlClasses, UnregisterPageControlClasses, "KxCommon");
