// KxCommon: the vocabulary every control of the library shares: the common
// enumerations and event types, the settings base that reports its changes,
// the action-linked collection item, the sortable control list, the
// notification listener and the control bases.
#pragma once

#include <bitset>
#include <cstdint>
#include <functional>
#include <string>

#include "vcl/classes/ActnList.h"
#include "vcl/classes/Collection.h"
#include "vcl/classes/Component.h"
#include "vcl/classes/TypInfo.h"
#include "vcl/kernel/Control.h"
#include "vcl/kernel/CustomControl.h"
#include "vcl/StdCtrls.h"
#include "vcl/kernel/WinControl.h"
#include "vcl/rtl/Lists.h"

// ---- Shared enumerations, subranges and event types ----------------------

enum TKxSmoothingMode { smNoSmoothing, smGDISmoothing, smMMXSmoothing2x, smMMXSmoothing4x };
enum TKxPanelState { psMinimized, psMaximized };
enum TKxPanelHeaderState {
  hsMinimizeNormal, hsMinimizeHot, hsMinimizePressed,
  hsMaximizeNormal, hsMaximizeHot, hsMaximizePressed
};
enum TKxItemChange { icText, icSubitems, icImage, icChecked, icVisible, icEnabled };

KX_ENUM_TYPE(TKxSmoothingMode, "smNoSmoothing", "smGDISmoothing", "smMMXSmoothing2x", "smMMXSmoothing4x");
KX_ENUM_TYPE(TKxPanelState, "psMinimized", "psMaximized");
KX_ENUM_TYPE(TKxPanelHeaderState, "hsMinimizeNormal", "hsMinimizeHot", "hsMinimizePressed", "hsMaximizeNormal",
             "hsMaximizeHot", "hsMaximizePressed");
KX_ENUM_TYPE(TKxItemChange, "icText", "icSubitems", "icImage", "icChecked", "icVisible", "icEnabled");

// The supersampling factor of a quality: 1, 1, 2, 4.
constexpr int KxSmoothingFactor(TKxSmoothingMode mode) {
  return mode == smMMXSmoothing4x ? 4 : mode == smMMXSmoothing2x ? 2 : 1;
}

// Angles in degrees, -360..360, and the quadrant of an angle, 1..4.
using TAngle = int;
inline constexpr TAngle kMinAngle = -360;
inline constexpr TAngle kMaxAngle = 360;
using TAngleQuadrant = int;
inline constexpr TAngleQuadrant kFirstQuadrant = 1;
inline constexpr TAngleQuadrant kLastQuadrant = 4;

// A set of 8-bit characters; test with set[static_cast<unsigned char>(c)].
using TCharSet = std::bitset<256>;

using TCaption = std::string;
using TImageIndex = std::int32_t;

using TCaptionChangeEvent = std::function<void(const TCaption& Value)>;
using TIntegerChangeEvent = std::function<void(int Value)>;
using TBooleanChangeEvent = std::function<void(bool Value)>;
using TActionChangeEvent = std::function<void(TBasicAction* Value)>;
using TNotificationEvent = std::function<void(TComponent* AComponent, TOperation Operation)>;

// ---- TChangeablePersistent ------------------------------------------------

// The base of every settings object: each property setter of a descendant
// calls Changed after storing, and Changed tells the owner's handler.  The
// handler gets nil as Sender; an owner tells its sources apart by giving
// each its own handler.
class TChangeablePersistent : public TPersistent {
  KX_CLASS(TChangeablePersistent, TPersistent)
public:
  TChangeablePersistent() = default;

  TNotifyEvent OnChange;

  virtual void Changed();

protected:
  ~TChangeablePersistent() override = default;
};

// ---- Action-linked collection items -------------------------------------------

// The link of a TKxActionedCollectionItem: every change the action reports
// goes to the matching handler, which the item installs.  The Is...Linked
// answers are the flags, which the item sets.
class TKxCustomActionLink : public TActionLink {
  KX_CLASS(TKxCustomActionLink, TActionLink)
public:
  explicit TKxCustomActionLink(TObject* AClient);

  // The framework's replacement first, then OnActionChange(Value).
  void SetAction(TBasicAction* Value) override;

  bool IsCaptionLinked() override { return CaptionLinked; }
  bool IsCheckedLinked() override { return CheckedLinked; }
  bool IsEnabledLinked() override { return EnabledLinked; }
  bool IsImageIndexLinked() override { return ImageIndexLinked; }
  bool IsVisibleLinked() override { return VisibleLinked; }

  // Each passes Value to its handler when one is set, whatever the flags.
  void SetCaption(const std::string& Value) override;
  void SetChecked(bool Value) override;
  void SetEnabled(bool Value) override;
  void SetImageIndex(int Value) override;
  void SetVisible(bool Value) override;

  // An action is set and has an OnExecute handler.
  bool HasAnExecutionEvent() const;

  bool CaptionLinked = false;
  TCaptionChangeEvent OnCaptionChange;
  bool VisibleLinked = false;
  bool ImageIndexLinked = false;
  TIntegerChangeEvent OnImageIndexChange;
  TBooleanChangeEvent OnVisibleChange;
  TActionChangeEvent OnActionChange;
  bool EnabledLinked = false;
  TBooleanChangeEvent OnEnabledChange;
  bool CheckedLinked = false;
  TBooleanChangeEvent OnCheckedChange;

protected:
  ~TKxCustomActionLink() override = default;
};

// A collection item whose caption, image index and visible, enabled and
// checked flags follow an action (a TCustomAction).  Descendants publish
// the properties and override ItemChanged to repaint their owner.
class TKxActionedCollectionItem : public TCollectionItem {
  KX_CLASS(TKxActionedCollectionItem, TCollectionItem)
public:
  explicit TKxActionedCollectionItem(TCollection* Collection);

  // Called after every setter, also when the value did not change.
  virtual void ItemChanged() {}
  virtual void SetCaption(const TCaption& Value);
  virtual void SetImageIndex(int Value);
  virtual void SetVisible(bool Value);
  virtual void SetEnabled(bool Value);
  virtual void SetChecked(bool Value);
  // The link's execution with Target when an action is set; else false.
  virtual bool Execute(TComponent* Target);
  // Enabled, and with an action also an OnExecute handler on it.
  virtual bool ItemEnabled();

  const TCaption& GetCaption() const { return FCaption; }
  int GetImageIndex() const { return FImageIndex; }
  bool GetVisible() const { return FVisible; }
  bool GetEnabled() const { return FEnabled; }
  bool GetChecked() const { return FChecked; }
  // The setter behind a published ImageIndex.
  void Set_ImageIndex(const int Value) { SetImageIndex(Value); }

  TBasicAction* GetAction() const { return ActionLink->Action(); }
  void SetAction(TBasicAction* Value) { ActionLink->SetAction(Value); }
  // The link's handler for a new action: copies Caption, Visible,
  // ImageIndex, Enabled and Checked through the setters.  Raises
  // EInvalidCast for an action that is not a TCustomAction (the link has
  // switched by then).  A cleared action leaves the values as they are.
  void ActionChanged(TBasicAction* Action);

  TKxCustomActionLink* ActionLink;

protected:
  ~TKxActionedCollectionItem() override;

  TCaption FCaption;
  TImageIndex FImageIndex = -1;
  bool FVisible = true;
  bool FEnabled = true;
  bool FChecked = false;
};

// ---- Sortable controls ------------------------------------------------------

inline constexpr const char* IID_ISortableControl = "{66155D44-FC82-4905-AB43-E2CDB10AF07E}";

// A control that an ordered list can sort by a stored ordinal (the primary
// criteria) or by its vertical position (the alternate criteria).  The
// implementing control owns itself: holders never free it through this
// interface.
class ISortableControl {
public:
  virtual int GetSortingCriteria() = 0;
  virtual void SetSortingCriteria(const int Value) = 0;
  virtual int GetAlternateSortingCriteria() = 0;
  // The control behind the interface.
  virtual TComponent* GetInstance() = 0;

protected:
  ~ISortableControl() = default;
};

// A list of sortable controls that it does not own: the controls' owners
// remove them before they go away.
class TKxOrderedControlList : public TObject {
  KX_CLASS(TKxOrderedControlList, TObject)
public:
  TKxOrderedControlList();

  // Appends Control unless it is already in the list; true when added.
  bool AddControl(ISortableControl* Control);
  // Removes the first occurrence; an absent control is ignored.
  void RemoveControl(ISortableControl* Control);
  int IndexOf(ISortableControl* Control) const;
  int Count() const { return Controls->Count(); }
  int GetCount() const { return Count(); }
  // Raises EListError for an index outside 0..Count-1.
  ISortableControl* Items(int Index) const;
  ISortableControl* GetItems(int Index) const { return Items(Index); }
  // Ascending by GetSortingCriteria, or by GetAlternateSortingCriteria when
  // Alternate.  Not stable: equal keys may change their order.
  void SortControls(bool Alternate);

  // The raw entries (ISortableControl pointers), owned.
  TList* Controls;

protected:
  ~TKxOrderedControlList() override;

private:
  int KeyAt(int Index, bool Alternate) const;
  void QuickSort(int L, int R, bool Alternate);
};

// ---- TKxNotificationListener -------------------------------------------------

// Watches one component and hands every notification that reaches it to
// OnNotify.  The handler runs first; when the watched component is being
// destroyed, the listener then forgets it, so it never keeps a reference to
// a component that is gone.  A component that merely leaves its owner stays
// watched, and its destruction is still heard wherever it goes.
class TKxNotificationListener : public TComponent {
  KX_CLASS(TKxNotificationListener, TComponent)
public:
  explicit TKxNotificationListener(TComponent* AOwner);
  static void DeclareProperties(TPropertyList& p);

  TComponent* GetComponent() const { return component_; }
  // A different component replaces the watched one (whose free
  // notification is released) and is asked for free notification.
  void SetComponent(TComponent* Value);

  TNotificationEvent OnNotify;

  void Notification(TComponent* AComponent, TOperation Operation) override;

protected:
  ~TKxNotificationListener() override = default;

private:
  TComponent* component_ = nullptr;
};

// ---- Control bases ---------------------------------------------------------------
// Every control of the library derives from one of these.  Each adds only
// the published Version string, which is never written to form files and
// which no code of the library sets.

// Declares the Version property of a control base.
template <class T>
void KxDeclareVersionProperty(TPropertyList& p) {
  p.String("Version", &T::Version, &T::Version).Stored(false);
}

class TKxCustomControl : public TCustomControl {
  KX_CLASS(TKxCustomControl, TCustomControl)
public:
  explicit TKxCustomControl(TComponent* AOwner) : TCustomControl(AOwner) {}
  static void DeclareProperties(TPropertyList& p) { KxDeclareVersionProperty<TKxCustomControl>(p); }

  std::string Version;

protected:
  ~TKxCustomControl() override = default;
};

class TKxWinControl : public TWinControl {
  KX_CLASS(TKxWinControl, TWinControl)
public:
  explicit TKxWinControl(TComponent* AOwner) : TWinControl(AOwner) {}
  static void DeclareProperties(TPropertyList& p) { KxDeclareVersionProperty<TKxWinControl>(p); }

  std::string Version;

protected:
  ~TKxWinControl() override = default;
};

class TKxGraphicControl : public TGraphicControl {
  KX_CLASS(TKxGraphicControl, TGraphicControl)
public:
  explicit TKxGraphicControl(TComponent* AOwner) : TGraphicControl(AOwner) {}
  static void DeclareProperties(TPropertyList& p) { KxDeclareVersionProperty<TKxGraphicControl>(p); }

  std::string Version;

protected:
  ~TKxGraphicControl() override = default;
};

class TKxLabelControl : public TCustomLabel {
  KX_CLASS(TKxLabelControl, TCustomLabel)
public:
  explicit TKxLabelControl(TComponent* AOwner) : TCustomLabel(AOwner) {}
  static void DeclareProperties(TPropertyList& p) { KxDeclareVersionProperty<TKxLabelControl>(p); }

  std::string Version;

protected:
  ~TKxLabelControl() override = default;
};

class TKxButtonControl : public TButton {
  KX_CLASS(TKxButtonControl, TButton)
public:
  explicit TKxButtonControl(TComponent* AOwner) : TButton(AOwner) {}
  static void DeclareProperties(TPropertyList& p) { KxDeclareVersionProperty<TKxButtonControl>(p); }

  std::string Version;

protected:
  ~TKxButtonControl() override = default;
};

// A bare control with nothing of its own.
class TControlStub : public TControl {
  KX_CLASS(TControlStub, TControl)
public:
  explicit TControlStub(TComponent* AOwner) : TControl(AOwner) {}

protected:
  ~TControlStub() override = default;
};
