// KxCategoryGroup: a vertical column of clickable categories, like a
// navigation bar.  Each category is a rounded box with an optional image,
// a caption and, when selected, an optional mark image; it can be disabled,
// hidden, selected and highlighted, and it can carry an action that runs
// when it is clicked.  The group lays the boxes out over a background
// picture or colour, highlights the one under the mouse, selects by click
// (one at a time or several) and moves the highlight by keyboard and wheel.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "foundation/KxCommon.h"
#include "lists/KxScrollWindow.h"
#include "vcl/ImgList.h"
#include "vcl/classes/Ownership.h"
#include "vcl/graphics/Bitmap.h"
#include "vcl/graphics/Picture.h"
#include "vcl/kernel/ControlCanvas.h"

class TKxCustomCategoryGroup;
class TKxCategoryGroupItem;
class TKxCategoryGroupItems;

// ---- Selection parameters ----------------------------------------------------

// How selected categories look: a transparent body, the mark image, the
// corner size of the boxes.  A change repaints the owner group.
class TKxCategorySelection : public TPersistent {
  KX_CLASS(TKxCategorySelection, TPersistent)
public:
  explicit TKxCategorySelection(TKxCustomCategoryGroup* AOwnerGroup = nullptr) : FOwnerGroup(AOwnerGroup) {}
  static void DeclareProperties(TPropertyList& p);

  TKxCustomCategoryGroup* OwnerGroup() const { return FOwnerGroup; }
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool Value);
  // The image of CategoryImages drawn at the right of a selected category;
  // -1 for none.
  TImageIndex SelectedIndex() const { return FSelectedIndex; }
  void SetSelectedIndex(TImageIndex Value);
  // Width and height of the rounded corners.
  std::uint16_t EdgeWidth() const { return FEdgeWidth; }
  void SetEdgeWidth(std::uint16_t Value);

protected:
  ~TKxCategorySelection() override = default;
  void Changed();

private:
  TKxCustomCategoryGroup* FOwnerGroup;
  bool FTransparent = false;
  TImageIndex FSelectedIndex = -1;
  std::uint16_t FEdgeWidth = 5;
};

// ---- State colours -----------------------------------------------------------------

// The colours of a category in one state.  Every setter calls Changed.
class TKxCategoryGroupItemState : public TChangeablePersistent {
  KX_CLASS(TKxCategoryGroupItemState, TChangeablePersistent)
public:
  TKxCategoryGroupItemState() = default;
  static void DeclareProperties(TPropertyList& p);

  // The box sits one pixel up and left, over its shadow.
  bool Raised() const { return FRaised; }
  void SetRaised(bool Value);
  TColor TextColor() const { return FTextColor; }
  void SetTextColor(TColor Value);
  TColor BodyColor() const { return FBodyColor; }
  void SetBodyColor(TColor Value);
  TColor ShadowColor() const { return FShadowColor; }
  void SetShadowColor(TColor Value);
  TColor BorderColor() const { return FBorderColor; }
  void SetBorderColor(TColor Value);

protected:
  ~TKxCategoryGroupItemState() override = default;

private:
  bool FRaised = false;
  TColor FTextColor = clBlack;
  TColor FBodyColor = clSilver;
  TColor FShadowColor = clSilver;
  TColor FBorderColor = clGray;
};

// The four state colour sets; a change of any of them calls Changed.
class TKxCategoryGroupItemStates : public TChangeablePersistent {
  KX_CLASS(TKxCategoryGroupItemStates, TChangeablePersistent)
public:
  TKxCategoryGroupItemStates();
  static void DeclareProperties(TPropertyList& p);

  TKxCategoryGroupItemState* Normal() const { return FNormal.Get(); }
  TKxCategoryGroupItemState* Disabled() const { return FDisabled.Get(); }
  TKxCategoryGroupItemState* Selected() const { return FSelected.Get(); }
  TKxCategoryGroupItemState* Highlited() const { return FHighlited.Get(); }
  // Each copies into the owned object (which refuses another object).
  void SetNormal(TKxCategoryGroupItemState* Value);
  void SetDisabled(TKxCategoryGroupItemState* Value);
  void SetSelected(TKxCategoryGroupItemState* Value);
  void SetHighlited(TKxCategoryGroupItemState* Value);

protected:
  ~TKxCategoryGroupItemStates() override = default;

private:
  TOwned<TKxCategoryGroupItemState> MakeState();
  void SetState(TKxCategoryGroupItemState* Own, TKxCategoryGroupItemState* Value);

  TOwned<TKxCategoryGroupItemState> FNormal, FDisabled, FSelected, FHighlited;
};

// ---- Categories -----------------------------------------------------------------------

class TKxCategoryGroupItem : public TKxActionedCollectionItem {
  KX_CLASS(TKxCategoryGroupItem, TKxActionedCollectionItem)
public:
  explicit TKxCategoryGroupItem(TCollection* Collection);
  static void DeclareProperties(TPropertyList& p);

  std::string GetDisplayName() override;

  // Each setter asks CanChange first, repaints the category and then tells
  // Changed; Selected and Visible keep the single-selection rule.
  void SetCaption(const TCaption& Value) override;
  void SetImageIndex(int Value) override;
  void SetVisible(bool Value) override;
  void SetEnabled(bool Value) override;
  void SetChecked(bool Value) override;
  // At design time Enabled alone.
  bool ItemEnabled() override;

  // The group's OnChanging (True without a group).
  virtual bool CanChange(TKxItemChange Change);
  // The group's OnChange.
  virtual void Changed(TKxItemChange Change);
  // Draws the category into Rect; Hot draws it highlighted.  Without a
  // Selection the category's own parameters are used.
  virtual void Draw(TCanvas* Canvas, const TRect& Rect, unsigned Hot, TKxCategorySelection* Selection);

  TKxCustomCategoryGroup* GetOwnerControl() const;
  TKxCategoryGroupItemStates* GetStates() const;
  TCustomImageList* GetImageList() const;
  bool GetSelected() const { return FChecked; }
  void SetSelected(bool Value) { SetChecked(Value); }
  // Whether the last Draw drew it highlighted.
  bool IsHighlighted() const { return FIsHighlighted; }
  int Tag() const { return FTag; }
  void SetTag(int Value) { FTag = Value; }
  TKxCategorySelection* OwnSelection() const { return FOwnSelection.Get(); }

protected:
  ~TKxCategoryGroupItem() override = default;

private:
  TKxCategoryGroupItems* Items() const;
  void UpdateSelf();
  void DrawImage(TCanvas* Canvas, TCustomImageList* Images, int Index, int X, int Top);

  int FTag = 0;
  bool FIsHighlighted = false;
  TOwned<TKxCategorySelection> FOwnSelection;
};

class TKxCategoryGroupItems : public TCollection {
  KX_CLASS(TKxCategoryGroupItems, TCollection)
public:
  explicit TKxCategoryGroupItems(TKxCustomCategoryGroup* AOwnerGroup);

  TKxCategoryGroupItem* Add() { return static_cast<TKxCategoryGroupItem*>(TCollection::Add()); }
  TKxCategoryGroupItem* Items(int Index) const { return static_cast<TKxCategoryGroupItem*>(TCollection::Items(Index)); }
  TKxCustomCategoryGroup* OwnerGroup() const { return FOwnerGroup; }
  TPersistent* GetOwner() override;

  // Paints the background over the visible categories from From on.
  virtual void ErazeItems(int From);
  // Redraws the visible categories from From on.
  virtual void RepaintItems(int From);
  // Selects the category at Index and unselects every other (-1: none).
  virtual void CheckSingleItem(int Index);
  // After Item became selected: the single-selection rule.
  void ItemSelected(TKxCategoryGroupItem* Item);
  int SelectedCount() const;
  TKxCategoryGroupItem* FirstSelectedCategory() const;
  // The first / last enabled visible category, or -1.
  int FirstItemToHighlight() const;
  int LastItemToHighlight() const;

  // Keyboard moves of the highlight; each scrolls its target into view.
  void HighlightNext(bool Cycle);
  void HighlightPrev(bool Cycle);
  void HighlightNextPage();
  void HighlightPrevPage();
  void HighlightFirst();
  void HighlightLast();

protected:
  ~TKxCategoryGroupItems() override = default;
  void Update(TCollectionItem* Item) override;
  // A category that goes stops being the group's highlighted one.
  void Notify(TCollectionItem* Item, TCollectionNotification Action) override;

private:
  bool Highlightable(int Index) const;
  int ForwardStart() const;
  int BackwardStart() const;
  void HighlightPage(int Direction);
  void MoveHighlightTo(int Index);

  TKxCustomCategoryGroup* FOwnerGroup;
};

// ---- The group -------------------------------------------------------------------------

using TKxOnDrawCategoryEvent =
    std::function<void(TCanvas* Canvas, TKxCategoryGroupItem* Category, TRect& DrawRect, bool& DefaultDraw)>;
using TKxOnCategoryClickEvent = std::function<void(TObject* Sender, TKxCategoryGroupItem* Category)>;
using TKxCategoryGroupChangingEvent = std::function<void(TObject* Sender, TKxCategoryGroupItem* Category,
                                                         TKxItemChange Change, bool& AllowChange)>;
using TKxCategoryGroupChangeEvent =
    std::function<void(TObject* Sender, TKxCategoryGroupItem* Category, TKxItemChange Change)>;
using TKxCategoryGroupInfoTipEvent =
    std::function<void(TObject* Sender, TKxCategoryGroupItem* Category, std::string& InfoTip)>;

class TKxCustomCategoryGroup : public TKxScrollingWinControl {
  KX_CLASS(TKxCustomCategoryGroup, TKxScrollingWinControl)
public:
  explicit TKxCustomCategoryGroup(TComponent* AOwner);

  // ---- Layout ----
  // The category's box in client coordinates (scrolled), or an empty
  // rectangle for a hidden category or one of another group.
  virtual TRect GetCategoryDrawRect(TKxCategoryGroupItem* Category);
  // The visible category whose box holds the client point, or nil.
  virtual TKxCategoryGroupItem* GetCategoryAtXY(int X, int Y);
  // The vertical range: every category (hidden ones too) and the spacing.
  void CalcScrollbarRange();
  // Scrolls until the category's box lies inside the client area.
  void MakeVisible(TKxCategoryGroupItem* Category);
  void ScrollAndMakeVisible(TKxCategoryGroupItem* Category, int Delta);

  // ---- Highlight and selection ----
  virtual void HighLightCategory(TKxCategoryGroupItem* Category);
  TKxCategoryGroupItem* HighlightedCategory() const { return FHighlightedCategory; }
  // Selects (or toggles) the category as a click does, then the sound, the
  // event and the action; a refused change does none of them.
  void SelectCustomCategory(TKxCategoryGroupItem* Category);
  void SelectHighlightedCategory() { SelectCustomCategory(FHighlightedCategory); }

  // ---- Drawing ----
  // Redraws one category at once (nothing for one of another group).
  void UpdateCategory(TKxCategoryGroupItem* Category);
  // Copies the background under Rect onto the group's canvas.
  void ClearBackGround(const TRect& Rect);
  TCanvas* GroupCanvas() const { return FGroupCanvas.Get(); }

  // ---- Change vetting (OnChanging / OnChange; silent while loading) ----
  virtual bool CanChangeCategory(TKxCategoryGroupItem* Category, TKxItemChange Change);
  virtual void CategoryChanged(TKxCategoryGroupItem* Category, TKxItemChange Change);

  // ---- Properties ----
  TKxCategoryGroupItemStates* States() const { return FStates.Get(); }
  void SetStates(TKxCategoryGroupItemStates* Value);
  TKxCategoryGroupItems* Categories() const { return FCategories.Get(); }
  void SetCategories(TKxCategoryGroupItems* Value);
  int CategoryHeight() const { return FCategoryHeight; }
  void SetCategoryHeight(int Value);
  TCustomImageList* CategoryImages() const { return FCategoryImages; }
  void SetCategoryImages(TCustomImageList* Value);
  int CategoryOffset() const { return FCategoryOffset; }
  // Stored as an absolute value, at most half the width less 10, never
  // below 0.
  void SetCategoryOffset(int Value);
  int CategorySpacing() const { return FCategorySpacing; }
  void SetCategorySpacing(int Value);
  TPicture* BackGroundImage() const { return FBackGroundImage.Get(); }
  void SetBackGroundImage(TPicture* Value);
  TColor BodyColor() const { return FBodyColor; }
  void SetBodyColor(TColor Value);
  bool PlaySound() const { return FPlaySound; }
  void SetPlaySound(bool Value) { FPlaySound = Value; }
  bool AllowAllUp() const { return FAllowAllUp; }
  void SetAllowAllUp(bool Value) { FAllowAllUp = Value; }
  TKxCategorySelection* SelectionParams() const { return FSelectionParams.Get(); }
  void SetSelectionParams(TKxCategorySelection* Value);
  bool SingleSelected() const { return FSingleSelected; }
  // A change unselects every category (not while a form file is read).
  void SetSingleSelected(bool Value);

  TKxOnDrawCategoryEvent OnDrawCategory;
  TKxOnCategoryClickEvent OnCategoryClick;
  TKxCategoryGroupChangeEvent OnChange;
  TKxCategoryGroupChangingEvent OnChanging;
  TKxCategoryGroupInfoTipEvent OnInfoTip;

  void Dispatch(TMessage& Message) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

protected:
  ~TKxCustomCategoryGroup() override;
  void Loaded() override;
  void CreateParams(TCreateParams& Params) override;
  void PaintWindow(HDC DC) override;
  void Resize() override;
  bool DoMouseWheel(TShiftState Shift, int WheelDelta, POINT MousePos) override;
  virtual void DoInfoTip(TKxCategoryGroupItem* Category, std::string& InfoTip);
  virtual void Paint();

private:
  friend class TKxCategoryGroupItems;
  void InitBodyImage();
  void InitAndUpdate();
  void DoDrawCategory(TKxCategoryGroupItem* Category, TRect R, bool Hot);
  void CategoryImagesChange(TObject* Sender);
  int Position() const;
  // The box of the category at Index in unscrolled client coordinates.
  TRect UnscrolledBox(int Index) const;
  int FirstBoxTop() const;

  void WMMouseMove(TWMMouse& Message);
  void WMLButtonDown(TWMMouse& Message);
  void CMMouseEnter(TMessage& Message);
  void CMMouseLeave(TMessage& Message);
  void CMHintShow(TCMHintShow& Message);
  void CNKeyDown(TWMKey& Message);
  void WMPaint(TWMPaint& Message);

  TOwned<TBitmap> FBodyBitmap;
  TOwned<TKxCategoryGroupItems> FCategories;
  TKxCategoryGroupItem* FHighlightedCategory = nullptr;
  int FCategoryHeight = 20;
  TCustomImageList* FCategoryImages = nullptr;
  TOwned<TChangeLink> FImageChangeLink;
  TOwned<TPicture> FBackGroundImage;
  TColor FBodyColor = clBtnFace;
  TOwned<TKxCategorySelection> FSelectionParams;
  int FCategoryOffset = 5;
  int FCategorySpacing = 0;
  bool FSingleSelected = true;
  bool FPlaySound = false;
  TOwned<TControlCanvas> FGroupCanvas;
  bool FAllowAllUp = true;
  bool FMouseInside = false;
  TOwned<TKxCategoryGroupItemStates> FStates;
};

class TKxCategoryGroup : public TKxCustomCategoryGroup {
  KX_CLASS(TKxCategoryGroup, TKxCustomCategoryGroup)
public:
  explicit TKxCategoryGroup(TComponent* AOwner) : TKxCustomCategoryGroup(AOwner) {}
  static void DeclareProperties(TPropertyList& p);

protected:
  ~TKxCategoryGroup() override = default;
};
