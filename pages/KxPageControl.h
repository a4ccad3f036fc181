// KxPageControl: a page control whose pages (TKxTabSheet) are chosen with a
// row of tabs, or switched from code when the tabs are hidden.
//
// Tabs and pages stay in step: a sheet is in Pages exactly while its
// PageControl is the control; its tab is in Tabs exactly while TabShowing,
// at the position GetTabIndex gives, with the sheet as the tab's object.  A
// tab index and a page index differ as soon as a page hides its tab; every
// call that takes a tab index maps it through the tab's sheet.
//
// A sheet can show a panel borrowed from a form of another registered form
// class (HostedPanelName "TFormClass.PanelName"): the sheet makes that form,
// owns it, and gives the panel back (or frees the form) when the name
// changes or the sheet goes.  The page control is also a dock site: each
// docked control gets a sheet of its own, freed when the control leaves.
#pragma once

#include <string>
#include <vector>

#include "foundation/KxCommon.h"
#include "vcl/ComCtrls.h"
#include "vcl/Controls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Menus.h"
#include "vcl/classes/Ownership.h"

class TKxPageControl;

// ---- TKxTabSheet -----------------------------------------------------------

class TKxTabSheet : public TWinControl {
  KX_CLASS(TKxTabSheet, TWinControl)
public:
  explicit TKxTabSheet(TComponent* AOwner);
  static void DeclareProperties(TPropertyList& p);

  TKxPageControl* PageControl() const { return FPageControl; }
  // Leaves the old control and joins the new one (which becomes the parent).
  void SetPageControl(TKxPageControl* Value);
  // The position in the page control's Pages; -1 without one.
  int GetPageIndex() const;
  // Raises EListError (page-index message) beyond the last page.
  void SetPageIndex(int Value);
  // The position of the sheet's tab in Tabs, or -1 while it has none.
  int GetTabIndex() const;

  TImageIndex ImageIndex() const { return FImageIndex; }
  void SetImageIndex(TImageIndex Value);
  bool TabVisible() const { return FTabVisible; }
  void SetTabVisible(bool Value);
  bool TabShowing() const { return FTabShowing; }
  bool Highlighted() const { return FHighlighted; }
  void SetHighlighted(bool Value);

  // The hosted panel is made as soon as HostedPanelName is set, or only
  // when the sheet is first shown.
  bool Precreate() const { return FPrecreate; }
  void SetPrecreate(bool Value) { FPrecreate = Value; }
  const std::string& HostedPanelName() const { return FHostedPanelName; }
  // Gives back the hosted panel, stores the name and, with Precreate, hosts
  // the named panel at once.  A name that cannot be hosted raises and is
  // not kept.
  void SetHostedPanelName(const std::string& Value);
  TPanel* HostedPanel() const { return FHostedPanel.Get(); }
  // Shows Panel as the sheet's content (alClient); the previous panel goes
  // back where it came from, and a form the sheet made for it is freed.
  void SetHostedPanel(TPanel* Value);
  // Hosts the panel HostedPanelName names, unless one is hosted already.
  // Raises "%s cannot be parent of the host panel" for a form class that
  // holds this sheet (a form hosting a panel of its own class would
  // recurse), and an error for a name that names no panel of the form.
  void CreateHostedPanel();

  TNotifyEvent OnShow;
  TNotifyEvent OnHide;

  void Dispatch(TMessage& Message) override;
  void ReadState(TReader* Reader) override;
  void Loaded() override;
  void BeforeDestruction() override;

protected:
  ~TKxTabSheet() override = default;
  void CreateParams(TCreateParams& Params) override;
  virtual void DoShow();
  virtual void DoHide();

private:
  friend class TKxPageControl;
  void UpdateTabShowing();
  void SetTabShowing(bool Value);
  void UpdateTab();
  void ReleaseHostedPanel();
  TCustomForm* MakeHostForm(const std::string& FormClassName);
  bool IsHostedInFormOf(const std::string& FormClassName) const;

  void CMShowingChanged(TMessage& Message);
  void CMTextChanged(TMessage& Message);
  void WMEraseBkgnd(TMessage& Message);
  void WMNCPaint(TMessage& Message);

  TKxPageControl* FPageControl = nullptr;
  TImageIndex FImageIndex = 0;
  bool FTabVisible = true;
  bool FTabShowing = false;
  bool FHighlighted = false;
  bool FPrecreate = true;
  bool FWasShowing = false;
  std::string FHostedPanelName;
  // Watched, not owned: each may be freed elsewhere while the sheet lives.
  TComponentRef<TPanel> FHostedPanel;
  TComponentRef<TWinControl> FPanelHome;  // where the hosted panel came from
  TComponentRef<TCustomForm> FHostForm;   // the form the sheet made for it
};

// ---- TKxPageControl --------------------------------------------------------

class TKxPageControl : public TCustomTabControl {
  KX_CLASS(TKxPageControl, TCustomTabControl)
public:
  explicit TKxPageControl(TComponent* AOwner);
  static void DeclareProperties(TPropertyList& p);

  int PageCount() const { return static_cast<int>(FPages.size()); }
  // Raises EListError for an index out of range.
  TKxTabSheet* Pages(int Index) const;
  TKxTabSheet* ActivePage() const { return FActivePage; }
  // Shows Page (a sheet of this control; another's is ignored) and selects
  // its tab; nullptr hides the active page.
  void SetActivePage(TKxTabSheet* Page);
  int GetActivePageIndex() const;
  // The page at Index, or no page when Index is out of range.
  void SetActivePageIndex(int Value);
  // The next page after Current (wrapping), with a visible tab when
  // CheckTabVisible; nullptr when there is none.
  TKxTabSheet* FindNextPage(TKxTabSheet* Current, bool GoForward, bool CheckTabVisible) const;
  // Activates the next page, as the user would: OnChanging may veto, then
  // OnChange.
  void SelectNextPage(bool GoForward, bool CheckTabVisible = true);
  // The dock client on the tab under a client point, or nullptr.
  TControl* GetDockClientFromMousePos(POINT MousePos);

  bool ShowTabs() const { return FShowTabs; }
  void SetShowTabs(bool Value);
  // A tab index; the page shown is that tab's sheet.
  void SetTabIndex(int Value) override;

  std::string Version;

  void Dispatch(TMessage& Message) override;
  void DefaultHandler(TMessage& Message) override;
  void Loaded() override;
  void AdjustClientRect(RECT& Rect) override;
  void ShowControl(TControl* AControl) override;
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
  void BeforeDestruction() override;

protected:
  ~TKxPageControl() override = default;
  bool CanShowTab(int TabIndex) override;
  void Change() override;
  int GetImageIndex(int TabIndex) override;
  void SetChildOrder(TComponent* Child, int Order) override;
  void DoAddDockClient(TControl* Client, const RECT& ARect) override;
  void DoRemoveDockClient(TControl* Client) override;
  void DockOver(TDragDockObject* Source, int X, int Y, TDragState State, bool& Accept) override;
  void GetSiteInfo(TControl* Client, RECT& InfluenceRect, POINT MousePos, bool& CanDock) override;
  void PaintWindow(HDC DC) override;
  void KeyDown(WORD& Key, TShiftState Shift) override;

private:
  friend class TKxTabSheet;
  void InsertPage(TKxTabSheet* Page);
  void RemovePage(TKxTabSheet* Page);
  void InsertTab(TKxTabSheet* Page);
  void DeleteTab(TKxTabSheet* Page, int Index);
  void MoveTab(int CurIndex, int NewIndex);
  void MovePage(TKxTabSheet* Page, int NewIndex);
  void UpdateTab(TKxTabSheet* Page);
  void UpdateActivePage();
  void UpdateTabHighlights();
  void ChangeActivePage(TKxTabSheet* Page);
  TKxTabSheet* SheetOfTab(int TabIndex) const;
  TKxTabSheet* GetPageFromDockClient(TControl* Client) const;
  void RescueDockClient(TControl* Client, TKxTabSheet* Sheet);
  int IndexOfPage(const TKxTabSheet* Page) const;
  bool Destroying() const;
  // At run time without ShowTabs: no strip to paint, click or key through.
  bool Tabless() const;

  void CMDesignHitTest(TMessage& Message);
  void CMDialogKey(TMessage& Message);
  void CMDockClient(TMessage& Message);
  void CMUnDockClient(TMessage& Message);
  void CMDockNotification(TMessage& Message);
  void WMEraseBkgnd(TMessage& Message);
  void WMLButtonDown(TMessage& Message);
  void WMLButtonDblClk(TMessage& Message);

  std::vector<TKxTabSheet*> FPages;
  TKxTabSheet* FActivePage = nullptr;
  TKxTabSheet* FNewDockSheet = nullptr;
  TKxTabSheet* FUndockingPage = nullptr;
  bool FInSetActivePage = false;
  bool FShowTabs = false;
};
