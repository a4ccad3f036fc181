// KxGroup: the scrolling side bar that stacks panels.
//
// The group sizes every panel to its width, places them one below the other
// with AlignOffset pixels around and between them, keeps their order stable
// while they move, shifts the panels below a panel that collapses or
// expands at each animation step, paints a background (a vertical gradient
// or a picture from its style) and hands its style to all its panels.
#pragma once

#include <vector>

#include "lists/KxScrollWindow.h"
#include "panels/KxPanel.h"

class TKxGroup;

using TKxBasePanelIteration = std::function<void(TKxBasePanel* Panel)>;

// Applies a group's styles to its panels.
class TKxGroupedPanels : public TPersistent {
  KX_CLASS(TKxGroupedPanels, TPersistent)
public:
  explicit TKxGroupedPanels(TKxGroup* Group) : FGroup(Group) {}

  // Calls Method for every child of the group that is a panel.
  void IterateAllPanels(const TKxBasePanelIteration& Method);
  // Every panel's CustomStyle := Style (nil included).
  void SetCustomStyle(TKxGroupBaseStyle* Style);
  // Every panel's default style copies Style's panel settings.
  void SetDefaultStyle(TKxGroupBaseStyle* Style);
  // What a panel that joins the group gets.
  void ApplySettings(TKxBasePanel* Panel);

protected:
  ~TKxGroupedPanels() override = default;

private:
  TKxGroup* FGroup;
  TKxGroupBaseStyle* FCustomStyle = nullptr;
  TKxGroupBaseStyle* FDefaultStyle = nullptr;
};

class TKxGroup : public TKxScrollingWinControl, public IStyleableControl, public IKxPanelGroup {
  KX_CLASS(TKxGroup, TKxScrollingWinControl)
public:
  explicit TKxGroup(TComponent* AOwner);
  static void DeclareProperties(TPropertyList& p);

  // Margin around and gap between the panels: at most a quarter of the
  // width (also when the width changes); negative values are ignored.
  int AlignOffset() const { return FAlignOffset; }
  void SetAlignOffset(int Value);
  bool AutoAlignPanels() const { return FAutoAlignPanels; }
  void SetAutoAlignPanels(bool Value);
  // Handed to every panel as its ItemImages.
  TCustomImageList* ItemImages() const { return FItemImages; }
  void SetItemImages(TCustomImageList* Value);

  void SetPanelsState(TKxPanelState State);
  virtual void FullExpand() { SetPanelsState(psMaximized); }
  virtual void FullCollapse() { SetPanelsState(psMinimized); }

  // ---- Styles ----
  TKxGroupBaseStyle* CustomStyle() const { return FCustomStyle; }
  void SetCustomStyle(TKxGroupBaseStyle* Value);
  TKxGroupBaseStyle* GetCurrentStyle() const;
  TKxGroupBaseStyle* DefaultStyle() const { return FDefaultStyle; }
  TKxGroupBaseStyleWrapper* DefaultStyleWrapper() const { return FDefaultStyleWrapper; }
  void SetDefaultStyleWrapper(TKxGroupBaseStyleWrapper* Value) { FDefaultStyleWrapper->Assign(Value); }
  void StyledElementChanged(int Index) override;

  // ---- Layout ----
  // Bit 1 sizes, bit 2 stacks, bit 3 works without AutoAlignPanels.
  void OrderSizePanels(unsigned Flags);
  // Moves every control below Panel by Delta.
  virtual void ArrangeKxPanels(TKxBasePanel* Panel, int Delta);
  void UpdatePreferedPositions();
  void SetPanelPreferedPosition(TKxBasePanel* Panel);
  int GetAnimatingPanelsCount() const { return static_cast<int>(FAnimatingPanels.size()); }
  TKxOrderedControlList* Panels() const { return FPanels; }

  // ---- Background ----
  HDC GetBkDC() override;
  SIZE GetBkSize() override;
  void InitBodyImage();
  void InitAndUpdate();
  virtual void Draw(const TRect& R);
  void DrawTo(HDC DC, const TRect& R);

  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void AdjustClientRect(RECT& Rect) override;
  void Dispatch(TMessage& Message) override;
  void BeforeDestruction() override;

protected:
  ~TKxGroup() override;
  void CreateParams(TCreateParams& Params) override;
  void Resize() override;

private:
  void ApplyPanelsImageLists();
  void ForgetAnimating(TKxBasePanel* Panel);
  void PurgeAnimatingPanels();
  bool Takes(TKxBasePanel* Panel) const;
  void PMPanelMoved(TMessage& Message);
  void PMPanelStartAnimate(TMessage& Message);
  void PMPanelStopAnimate(TMessage& Message);
  void CMControlListChange(TMessage& Message);
  void WMPaint(TMessage& Message);

  TBitmap* FBackgroundBitmap;
  TBitmap* FGroupGradientBitmap;
  int FAlignOffset;
  bool FAutoAlignPanels = true;
  TCustomImageList* FItemImages = nullptr;
  TKxGroupedPanels* FGroupedPanels;
  TKxOrderedControlList* FPanels;
  std::vector<TKxBasePanel*> FAnimatingPanels;
  int FNextPanelPosition = 0;
  TKxGroupBaseStyle* FCustomStyle = nullptr;
  TKxGroupBaseStyle* FDefaultStyle;
  TKxGroupBaseStyleWrapper* FDefaultStyleWrapper;
  bool FScrolling = false;
  // A re-stack asked for while panels animated: done when the last stops.
  bool FRestackPending = false;
};
