// KxPanel: the collapsible task panel.
//
// A header over a body that holds link items.  Clicking the header's button
// or pressing keys on it collapses the panel to its header (psMinimized) or
// expands it again (psMaximized), optionally animated: a window timer
// changes the height in accelerating steps while the body fades toward the
// group's background.  The panel orders its items in a column, can size
// itself to them (AutoHeight), takes its look from a style and reports its
// moves and height changes to the group that holds it.
//
// TKxBasePanel has the behaviour; TKxPanel publishes it and stands anywhere.
#pragma once

#include "panels/KxPanelItemsContainer.h"
#include "panels/KxPanelParts.h"
#include "panels/KxPanelStyles.h"

class TKxPanelItem;
class TKxPanelItemBase;
class TKxPanelLinkItems;

// What a panel needs of the group that stacks it: the group hears the
// panel's PM_PANEL* messages and lends the background the body fades
// toward.
class IKxPanelGroup {
public:
  // A device context holding the group's background in its client
  // coordinates, or nullptr.
  virtual HDC GetBkDC() = 0;
  // The size of that background.
  virtual SIZE GetBkSize() = 0;

protected:
  ~IKxPanelGroup() = default;
};

using TKxBasePanelStateChangingEvent =
    std::function<void(TObject* Sender, TKxPanelState CurrentState, TKxPanelState NewState)>;
using TKxBasePanelStateChangedEvent =
    std::function<void(TObject* Sender, TKxPanelState CurrentState, TKxPanelState OldState)>;
using TKxBasePanelItemClickEvent = std::function<void(TObject* Sender, TKxPanelItem* ClickedItem)>;

class TKxBasePanel : public TKxPanelItemsContainer, public IStyleableControl, public ISortableControl {
  KX_CLASS(TKxBasePanel, TKxPanelItemsContainer)
public:
  explicit TKxBasePanel(TComponent* AOwner);
  static void DeclareProperties(TPropertyList& p);

  // ---- State -----------------------------------------------------------
  TKxPanelState State() const { return FState; }
  // Collapses or expands (see the .cpp); nothing while AllowChangeState is
  // False or for the current state.
  void SetState(TKxPanelState Value);
  bool AllowChangeState() const { return FAllowChangeState; }
  void SetAllowChangeState(bool Value) { FAllowChangeState = Value; }
  // A collapse or expand is running.
  bool Animating() const { return FAnimating; }
  // The expanded height: the animation's distance and the window shape.
  int FullHeight() const { return FFullHeight; }
  bool AnimationEnabled();
  unsigned AnimationSpeed();
  unsigned AnimationSteps();

  // ---- Parts and items -----------------------------------------------------
  TKxPanelHeader* Header() const { return FHeader; }
  TKxPanelBody* Body() const { return FBody; }
  TKxPanelLinkItems* LinkItems() const { return FLinkItems; }
  int GetHeaderHeight() const;
  TCustomImageList* ItemImages() const { return FItemImages; }
  void SetItemImages(TCustomImageList* Value);
  bool AutoHeight() const { return FAutoHeight; }
  void SetAutoHeight(bool Value);
  // Places the items in a column (style AutoAlign) or lets them align
  // themselves; the argument has no effect.
  void OrderItems(bool Unused = false);
  // Numbers the items in their vertical order.
  void UpdatePreferedPositions();
  void SetItemPreferedPosition(TKxPanelItemBase* Item);
  // Bottom of the last ordered item plus one AlignOffset (body coordinates).
  int ContentBottom() const { return FContentBottom; }
  // True when the style does not place the items (AutoAlign False).
  bool CanAlignPanelItems() override;

  // ---- Styles -------------------------------------------------------------
  TKxGroupBaseStyle* CustomStyle() const { return FCustomStyle; }
  void SetCustomStyle(TKxGroupBaseStyle* Value);
  // CustomStyle unless it is nil or being destroyed, else DefaultStyle.
  TKxGroupBaseStyle* GetCurrentStyle() const;
  TKxGroupBaseStyle* DefaultStyle() const { return FDefaultStyle; }
  TKxPanelStyleWrapper* DefaultStyleWrapper() const { return FDefaultStyleWrapper; }
  void SetDefaultStyleWrapper(TKxPanelStyleWrapper* Value) { FDefaultStyleWrapper->Assign(Value); }
  void StyledElementChanged(int Index) override;

  // ---- The group ----------------------------------------------------------------
  // The parent when it is a group, else nullptr.
  IKxPanelGroup* ParentGroup() const;
  // The group's synchronous answer, or -1 (no group; PM_PANELMOVED while
  // loading).
  virtual LRESULT SendMessageToParentGroup(UINT Msg, WPARAM WParam, LPARAM LParam);
  void GroupChanged(int Delta);
  // The group's background for the body's fade, or nullptr.
  HDC FadeBackgroundDC();
  // Shapes the window: rounded top corners of diameter EdgeWidth.
  void SetControlRegion(int EdgeWidth);
  void GetFocused();

  // ---- ISortableControl ------------------------------------------------------------
  int GetSortingCriteria() override { return FSortingCriteria; }
  void SetSortingCriteria(const int Value) override { FSortingCriteria = Value; }
  int GetAlternateSortingCriteria() override { return Top(); }
  TComponent* GetInstance() override { return this; }

  TKxBasePanelStateChangedEvent OnStateChanged;
  TKxBasePanelStateChangingEvent OnStateChanging;
  TKxBasePanelItemClickEvent OnItemClick;

  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void WndProc(TMessage& Message) override;
  void Dispatch(TMessage& Message) override;
  void AdjustClientRect(RECT& Rect) override;
  // The items are written with the panel although they live in the body.
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
  // The expanded height of a collapsed panel, so that it expands again
  // after a round trip through a form file.
  void DefineProperties(TFiler* Filer) override;
  void BeforeDestruction() override;

protected:
  ~TKxBasePanel() override;

  // Without the class's redraw-on-size styles: a height step repaints only
  // what it uncovers, and the parts repaint themselves when their size
  // changes.
  void CreateParams(TCreateParams& Params) override;
  void Paint() override;
  void Resize() override;

  // ---- Animation ----
  void PrepareAnimation();
  void UpdateTimer();
  // One step, on every WM_TIMER (or at once without a running timer).
  void Timer();
  void StopTimer();
  void FinishAnimation();
  void InvalidatePanelParts();

private:
  void CollapseStep();
  void ExpandStep();
  void CompleteAtOnce();
  void EndAnimation(int TargetHeight);
  void ApplyHeight(int NewHeight);
  void ReleaseStyle(TKxGroupBaseStyle* Style);
  bool IsOrderable(TKxPanelItemBase* Item) const;
  std::vector<TKxPanelItem*> FocusableItems() const;
  TKxPanelItem* FocusedItem() const;
  void FocusNeighbour(bool GoForward);

  void PMHeaderClick(TMessage& Message);
  void PMHeaderSizeChange(TMessage& Message);
  void PMPanelItemMoved(TMessage& Message);
  void PMItemClick(TMessage& Message);
  void PMFocusItem(TMessage& Message);
  void PMHeaderKeyDown(TMessage& Message);
  void CMControlListChange(TMessage& Message);
  void CMControlChange(TMessage& Message);

  TKxPanelHeader* FHeader;
  TKxPanelBody* FBody;
  bool FAnimating = false;
  bool FSkipResize = false;
  TKxPanelState FState = psMaximized;
  bool FAllowChangeState = true;
  int FFullHeight = 0;
  TCustomImageList* FItemImages = nullptr;
  TChangeLink* FItemImagesLink;
  bool FForcedResize = false;
  TKxPanelLinkItems* FLinkItems;
  int FContentBottom = 0;
  bool FAutoHeight = false;
  double FStepGrowth = 0;
  double FCurrentHeight = 0;
  int FStepIndex = 1;
  int FSortingCriteria = 0;
  int FNextItemPosition = 0;
  TKxGroupBaseStyle* FDefaultStyle;
  TKxPanelStyleWrapper* FDefaultStyleWrapper;
  TKxGroupBaseStyle* FCustomStyle = nullptr;
  bool FFocusHeaderOnEnter = true;
  bool FTimerRunning = false;
  int FStoredFullHeight = 0;  // read from a form file, applied in Loaded
  TControl* FMovingIntoBody = nullptr;
};

// The published panel: 160 x 120, stands on any parent.
class TKxPanel : public TKxBasePanel {
  KX_CLASS(TKxPanel, TKxBasePanel)
public:
  explicit TKxPanel(TComponent* AOwner);

protected:
  ~TKxPanel() override = default;
};

// A panel that lives only inside a panel group (TKxGroup, unit KxGroup) and
// sizes itself to its items.
class TKxGroupPanel : public TKxBasePanel {
  KX_CLASS(TKxGroupPanel, TKxBasePanel)
public:
  explicit TKxGroupPanel(TComponent* AOwner);
  static void DeclareProperties(TPropertyList& p);

  // Raises EInvalidOperation for a parent that is no TKxGroup; the parent
  // is then unchanged.
  void SetParent(TWinControl* AParent) override;

protected:
  ~TKxGroupPanel() override = default;
};
