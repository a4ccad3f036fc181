// KxPanelItem: the link items of a panel.
//
// An item is a one-link formatted label with an optional image from its
// panel's ItemImages at its left, a dotted focus rectangle while it has the
// keyboard focus, and an action that can supply its caption, image and
// enabled state.  Items do not place themselves: every move, click and
// visibility change is reported to the panel, which orders and positions
// them.  At run time an item lives in the panel's body.
#pragma once

#include "panels/KxPanelItemsContainer.h"
#include "text/KxLabel.h"
#include "vcl/ImgList.h"
#include "vcl/kernel/ControlActionLink.h"

class TKxPanelItemBase : public TKxCustomLabel, public ISortableControl {
  KX_CLASS(TKxPanelItemBase, TKxCustomLabel)
public:
  explicit TKxPanelItemBase(TComponent* AOwner);

  TImageIndex ImageIndex() const { return FImageIndex; }
  // Stores, sets the text indent for the image and repaints.
  void SetImageIndex(const TImageIndex Value);
  // The panel's ItemImages (through the body at run time), or nil.
  TCustomImageList* GetImageList() const;
  // Image width + 10 when the item has an image to show; else 0.
  int GetDrawOffset() const;
  bool IsFocused() const { return FFocused; }

  // While locked the item ignores bounds changes and align requests (its
  // container aligns the other children).
  bool AlignLocked() const { return FAlignLocked; }
  void SetAlignLocked(bool Value) { FAlignLocked = Value; }
  // While False, bounds changes are not reported (the panel moves it).
  bool ReportMoves() const { return FReportMoves; }
  void SetReportMoves(bool Value) { FReportMoves = Value; }

  // Delivers a message to the panel (the parent while designing, the
  // parent's parent at run time) with the item as WParam; -1 when it
  // cannot be delivered.
  LRESULT SendMessageToParent(UINT Msg, LPARAM Param);

  int GetSortingCriteria() override { return FSortingCriteria; }
  void SetSortingCriteria(const int Value) override { FSortingCriteria = Value; }
  int GetAlternateSortingCriteria() override { return Top(); }
  TComponent* GetInstance() override { return this; }

  void Loaded() override;
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
  void RequestAlign() override;
  void Click() override;
  void Dispatch(TMessage& Message) override;

protected:
  ~TKxPanelItemBase() override = default;

  void Paint() override;
  void DoDrawText(RECT& Rect, int Flags) override;
  void ActionChange(TObject* Sender, bool CheckDefaults) override;
  TControlActionLink* CreateActionLink() override;

private:
  bool HasUsableImage() const;
  void SetDrawOffsetOnChange();

  bool FAlignLocked = false;
  TImageIndex FImageIndex = -1;
  bool FFocused = false;
  bool FReportMoves = true;
  int FSortingCriteria = 0;
};

// The published item.
class TKxPanelItem : public TKxPanelItemBase {
  KX_CLASS(TKxPanelItem, TKxPanelItemBase)
public:
  explicit TKxPanelItem(TComponent* AOwner) : TKxPanelItemBase(AOwner) {}
  static void DeclareProperties(TPropertyList& p);

protected:
  ~TKxPanelItem() override = default;
};

// The item's action link: the action's image index goes to the item.
class TKxPanelItemActionLink : public TControlActionLink {
  KX_CLASS(TKxPanelItemActionLink, TControlActionLink)
public:
  explicit TKxPanelItemActionLink(TKxPanelItem* AClient) : TControlActionLink(AClient), FItem(AClient) {}

  // Raises EInvalidCast for a client that is no TKxPanelItem.
  void AssignClient(TObject* AClient) override;
  bool IsImageIndexLinked() override;
  void SetImageIndex(int Value) override;

protected:
  ~TKxPanelItemActionLink() override = default;

private:
  TKxPanelItem* FItem;
};
