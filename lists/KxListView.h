// KxListView: a sectioned list.  Sections are caption lines with a
// gradient underline, each followed by rows of items (caption, check box,
// image, sub-item columns under an optional column header).  One item is
// the current one; the mouse and the keys move it, Space toggles its check
// box.  Changes to items are vetoable (OnChanging) and announced
// (OnChange).
//
// The model keeps the vertical offset of every section, so that finding a
// row, the row under a point and the rows to paint is arithmetic and a
// binary search, not a walk over the rows: the list stays fast with a
// million rows.
#pragma once

#include <cstdint>
#include <vector>

#include "lists/KxScrollWindow.h"
#include "vcl/classes/Ownership.h"
#include "vcl/controls/HeaderControl.h"
#include "vcl/controls/ImageList.h"
#include "vcl/graphics/Bitmap.h"
#include "vcl/kernel/ControlCanvas.h"
#include "vcl/rtl/StringList.h"

class TKxCustomListView;
class TKxSection;
class TKxSections;
class TKxSectionItems;

// Scoped: taCenter is also the framework's horizontal alignment.
enum class TKxSectionTextAlign { taTop, taBottom, taCenter };
enum TKxListStyle { lsNormal, lsHeadered };
KX_ENUM_TYPE(TKxSectionTextAlign, "taTop", "taBottom", "taCenter");
KX_ENUM_TYPE(TKxListStyle, "lsNormal", "lsHeadered");

using TPercent = int;  // 0..100

// ---- TKxSectionItem ----------------------------------------------------------

class TKxSectionItem : public TCollectionItem {
  KX_CLASS(TKxSectionItem, TCollectionItem)
public:
  explicit TKxSectionItem(TCollection* Collection);
  static void DeclareProperties(TPropertyList& p);
  // Numbers the caption once the item is whole (vetoable like any change).
  void AfterConstruction() override;
  void BeforeDestruction() override;

  const TCaption& Caption() const { return FCaption; }
  void SetCaption(const TCaption& Value);
  bool Checked() const { return FChecked; }
  void SetChecked(bool Value);
  TImageIndex ImageIndex() const { return FImageIndex; }
  void SetImageIndex(TImageIndex Value);
  int Tag() const { return FTag; }
  void SetTag(int Value) { FTag = Value; }
  // Made on first use; changing it is announced as icSubitems.
  TStrings* SubItems();
  void SetSubItems(TStrings* Value) { SubItems()->Assign(Value); }
  int SubItemCount() const { return FSubItems ? FSubItems->Count() : 0; }

  // The chain item -> items -> section -> sections -> list view, or nil.
  TKxSectionItems* OwnerItems() const;
  TKxSection* OwnerSection() const;
  TKxCustomListView* ListView() const;

  virtual bool CanChange(TKxItemChange Change);
  virtual void Changed(TKxItemChange Change);
  virtual void Draw(TKxCustomListView* ListView, const TRect& Rect, bool Selected);
  std::string GetDisplayName() override;

protected:
  ~TKxSectionItem() override;

private:
  void UpdateListView();
  void SubItemsChanged(TObject* Sender);

  bool FChecked = false;
  int FTag = 0;
  TCaption FCaption;
  TImageIndex FImageIndex = -1;
  TOwned<TStringList> FSubItems;
};

// ---- TKxSectionItems -----------------------------------------------------------

// The items of one section.  Compare answers < 0 when the item at Index1
// belongs before the one at Index2, > 0 when after.
using TKxSectionItemsCompare = int (*)(TKxSectionItems* Items, int Index1, int Index2, int Data);

class TKxSectionItems : public TCollection {
  KX_CLASS(TKxSectionItems, TCollection)
public:
  explicit TKxSectionItems(TKxSection* AOwnerSection);

  TKxSectionItem* Add() { return static_cast<TKxSectionItem*>(TCollection::Add()); }
  TKxSectionItem* Items(int Index) const { return static_cast<TKxSectionItem*>(TCollection::Items(Index)); }
  TKxSection* OwnerSection() const { return FOwnerSection; }
  TPersistent* GetOwner() override;
  int UpdateDepth() const { return FUpdateDepth; }

  void BeginUpdate() override;
  // The outermost end repaints and takes the scroll range again.
  void EndUpdate() override;
  // Not stable; nothing happens for fewer than two items.
  void Sort(TKxSectionItemsCompare Compare, int Data);
  void ExchangeItems(int A, int B);
  void ItemDeleted(TKxSectionItem* Item);
  void UpdateItem(TKxSectionItem* Item);

protected:
  ~TKxSectionItems() override = default;
  void Update(TCollectionItem* Item) override;
  void Notify(TCollectionItem* Item, TCollectionNotification Action) override;

private:
  TKxSections* Sections() const;
  void QuickSort(int L, int R, TKxSectionItemsCompare Compare, int Data);

  TKxSection* FOwnerSection;
  int FUpdateDepth = 0;
};

// ---- TKxSection ------------------------------------------------------------------

class TKxSection : public TCollectionItem {
  KX_CLASS(TKxSection, TCollectionItem)
public:
  explicit TKxSection(TCollection* Collection);
  static void DeclareProperties(TPropertyList& p);
  void AfterConstruction() override;

  const TCaption& Caption() const { return FCaption; }
  void SetCaption(const TCaption& Value);
  TKxSectionItems* Items() const { return FItems; }
  void SetItems(TKxSectionItems* Value) { FItems->Assign(Value); }
  TImageIndex ImageIndex() const { return FImageIndex; }
  void SetImageIndex(TImageIndex Value);

  TKxSections* GetOwnerSections() const;
  TKxCustomListView* ListView() const;
  virtual void Draw(TKxCustomListView* ListView, const TRect& Rect);
  std::string GetDisplayName() override;

protected:
  ~TKxSection() override = default;

private:
  void UpdateListView();

  TCaption FCaption;
  TOwned<TKxSectionItems> FItems;
  TImageIndex FImageIndex = -1;
};

// ---- TKxSections ----------------------------------------------------------------------

class TKxSections : public TCollection {
  KX_CLASS(TKxSections, TCollection)
public:
  explicit TKxSections(TKxCustomListView* AOwnerListView);
  static void DeclareProperties(TPropertyList& p);

  TKxSection* Add() { return static_cast<TKxSection*>(TCollection::Add()); }
  TKxSection* Items(int Index) const { return static_cast<TKxSection*>(TCollection::Items(Index)); }
  TKxCustomListView* OwnerListView() const { return FOwnerListView; }
  // The list view is going: nothing reaches it any more.
  void DetachListView() { FOwnerListView = nullptr; }
  TPersistent* GetOwner() override;

  // ---- Appearance ----
  TFont* Font() const { return FFont; }
  void SetFont(TFont* Value);
  TColor Gradient() const { return FGradient; }
  void SetGradient(TColor Value);
  int HeaderTextOffset() const { return FHeaderTextOffset; }
  void SetHeaderTextOffset(int Value);
  int ItemsOffset() const { return FItemsOffset; }
  void SetItemsOffset(int Value);
  int HeaderHeight() const { return FHeaderHeight; }
  void SetHeaderHeight(int Value);
  bool CheckBoxes() const { return FCheckBoxes; }
  void SetCheckBoxes(bool Value);
  TPercent GradientWidth() const { return FGradientRect.right; }
  void SetGradientWidth(TPercent Value);
  int GradientHeight() const { return FGradientRect.bottom; }
  void SetGradientHeight(int Value);
  bool FlatCheckBoxes() const { return FFlatCheckBoxes; }
  void SetFlatCheckBoxes(bool Value);
  TKxSectionTextAlign TextAlign() const { return FTextAlign; }
  void SetTextAlign(TKxSectionTextAlign Value);
  int ItemHeight() const { return FItemHeight; }
  // -1 recomputes it from the text, images and check boxes.
  void SetItemHeight(int Value);
  TBitmap* GradientBitmap() const { return FGradientBitmap; }
  // Sets HeaderHeight without repainting (the list view's image lists).
  void SetHeaderHeightDirect(int Value) { FHeaderHeight = std::max(0, Value); FOffsetsValid = false; }

  // ---- Batching ----
  void BeginUpdate() override;
  void EndUpdate() override;
  bool IsUpdating() const { return FUpdateDepth != 0; }
  void Paint();
  void CollectionChanged();
  void UpdateItem(TKxSectionItem* Item);
  void UpdateGradient();
  void ClearItems();
  void Sort(TKxSectionItemsCompare Compare, int Data);

  // ---- Geometry, in unscrolled coordinates from the first header ----
  // The top of a section's header; its rows follow HeaderHeight + 4 below.
  int SectionTop(int SectionIndex);
  int TotalHeight();
  // The section whose header or rows hold Y (the last one whose top is at
  // or above Y), or -1.
  int SectionAtY(int Y);
  void InvalidateOffsets() { FOffsetsValid = false; }

protected:
  ~TKxSections() override;
  void Update(TCollectionItem* Item) override;
  void Notify(TCollectionItem* Item, TCollectionNotification Action) override;

private:
  void FontChanged(TObject* Sender);
  void ClampGradientHeight();
  int TextHeight();
  void RebuildOffsets();

  TKxCustomListView* FOwnerListView;
  TOwned<TFont> FFont;
  TColor FGradient = 15446385;
  TOwned<TBitmap> FGradientBitmap;
  int FHeaderTextOffset = 5;
  int FHeaderHeight = 20;
  bool FCheckBoxes = false;
  TRect FGradientRect{0, 0, 60, 1};
  int FItemsOffset = 5;
  int FItemHeight = 20;
  bool FFlatCheckBoxes = false;
  int FUpdateDepth = 0;
  TKxSectionTextAlign FTextAlign = TKxSectionTextAlign::taBottom;
  // Cached header tops, one per section plus the total at the end.
  std::vector<int> FOffsets;
  bool FOffsetsValid = false;
};

// ---- The column header -----------------------------------------------------------------

class TKxListViewHeader : public TCustomHeaderControl {
  KX_CLASS(TKxListViewHeader, TCustomHeaderControl)
public:
  explicit TKxListViewHeader(TComponent* AOwner);

protected:
  ~TKxListViewHeader() override = default;
};

// The list view's Header property: reads and writes its header control.
class TKxListViewHeaderInterface : public TPersistent {
  KX_CLASS(TKxListViewHeaderInterface, TPersistent)
public:
  explicit TKxListViewHeaderInterface(TKxCustomListView* AOwner) : FOwner(AOwner) {}
  static void DeclareProperties(TPropertyList& p);
  TPersistent* GetOwner() override;

  int BorderWidth() const;
  void SetBorderWidth(int Value);
  TFont* Font() const;
  void SetFont(TFont* Value);
  TCustomImageList* Images() const;
  void SetImages(TCustomImageList* Value);
  THeaderSections* Sections() const;
  void SetSections(THeaderSections* Value);
  THeaderStyle Style() const;
  void SetStyle(THeaderStyle Value);
  int Height() const;
  void SetHeight(int Value);
  void Show();
  void Hide();

protected:
  ~TKxListViewHeaderInterface() override = default;

private:
  TKxListViewHeader* Header() const;
  TKxCustomListView* FOwner;
};

// ---- Events -------------------------------------------------------------------------------

using TKxOnDrawSectionEvent = std::function<void(TCanvas* Canvas, TKxSection* Section, TRect& DrawRect, bool& DefaultDraw)>;
using TKxOnDrawListItemEvent =
    std::function<void(TCanvas* Canvas, TKxSectionItem* Item, TRect& DrawRect, bool& DefaultDraw)>;
using TKxSelectItemEvent = std::function<void(TObject* Sender, TKxSectionItem* Item, bool Selected)>;
using TKxListViewChangingEvent =
    std::function<void(TObject* Sender, TKxSectionItem* Item, TKxItemChange Change, bool& AllowChange)>;
using TKxListViewChangeEvent = std::function<void(TObject* Sender, TKxSectionItem* Item, TKxItemChange Change)>;
using TKxListViewInfoTipEvent = std::function<void(TObject* Sender, TKxSectionItem* Item, std::string& InfoTip)>;
using TKxListViewHeaderClickEvent = std::function<void(TObject* Sender, THeaderSection* Section)>;
using TKxListViewHeaderCustomDrawSectionEvent =
    std::function<void(TObject* Sender, THeaderSection* Section, const TRect& Rect, bool Pressed)>;

// Draws a 14 x 14 check box centred in R.
void DrawCheck(TCanvas* Canvas, const TRect& R, TCheckBoxState State, bool Enabled, bool Flat);

// ---- TKxCustomListView ----------------------------------------------------------------------

class TKxCustomListView : public TKxScrollingWinControl {
  KX_CLASS(TKxCustomListView, TKxScrollingWinControl)
public:
  explicit TKxCustomListView(TComponent* AOwner);
  static void DeclareProperties(TPropertyList& p);

  // ---- Properties ----
  TKxSections* Sections() const { return FSections; }
  void SetSections(TKxSections* Value) { FSections->Assign(Value); }
  TCustomImageList* ItemImages() const { return FItemImages; }
  void SetItemImages(TCustomImageList* Value);
  TCustomImageList* SectionImages() const { return FSectionImages; }
  void SetSectionImages(TCustomImageList* Value);
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle Value);
  // The list's own flag, apart from the scrolling base's: the vertical
  // range follows the content, the horizontal one the header.
  bool ListAutoScroll() const { return FListAutoScroll; }
  void SetListAutoScroll(bool Value);
  bool RowSelect() const { return FRowSelect; }
  void SetRowSelect(bool Value);
  TKxListStyle Style() const { return FStyle; }
  void SetStyle(TKxListStyle Value);
  TKxListViewHeaderInterface* Header() const { return FHeader; }
  void SetHeader(TKxListViewHeaderInterface* Value) { FHeader->Assign(Value); }
  TKxListViewHeader* HeaderControl() const { return FHeaderControl; }
  TKxSectionItem* SelectedItem() const { return FSelectedItem; }
  TCanvas* ListCanvas() const { return FListCanvas; }

  TKxOnDrawSectionEvent OnDrawSection;
  TKxOnDrawListItemEvent OnDrawItem;
  TKxSelectItemEvent OnSelectItem;
  TKxListViewChangingEvent OnChanging;
  TKxListViewChangeEvent OnChange;
  TKxListViewInfoTipEvent OnInfoTip;
  TKxListViewHeaderClickEvent OnHeaderClick;
  TKxListViewHeaderCustomDrawSectionEvent OnDrawHeaderSection;

  // ---- Geometry ----
  // Below the header while it shows; the control's outer size.
  TRect GetClientRect() const override;
  int VirtualWidth() const;
  int GetAllItemsAndSectionsHeight();
  void SetVirtualSize(int W, int H);
  TRect GetItemRect(TKxSectionItem* Item);
  TRect GetSectionRect(TKxSection* Section);
  TKxSectionItem* GetItemAtXY(int X, int Y);
  int TotalHeaderWidth() const;

  // ---- Selection and keys ----
  bool SelectItem(TKxSectionItem* Item);
  virtual void ChangeItemChecked(TKxSectionItem* Item);
  void UpdateItem(TKxSectionItem* Item);
  void UpdateSection(TKxSection* Section);
  void DrawListItem(TKxSectionItem* Item, const TRect& Rect, bool Selected);
  void ProceedMouseClick(int X, int Y);
  void DoPageUp();
  void DoPageDown();
  void DoHome();
  void DoEnd();
  void GetFocused();
  void SetBufferSize();
  void FontChanged(TObject* Sender);
  // The current item has been deleted.
  void ItemDeleted(TKxSectionItem* Item);

  // The height of "W" in Font: on the list's canvas once the window exists,
  // else on a memory device context.
  int MeasureTextHeight(TFont* AFont);

  virtual bool CanChangeItem(TKxSectionItem* Item, TKxItemChange Change);
  virtual void ItemChanged(TKxSectionItem* Item, TKxItemChange Change);
  virtual void DoInfoTip(TKxSectionItem* Item, std::string& InfoTip);

  void Loaded() override;
  // The column header is part of the control, never a child of its own in
  // a form file.
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void Invalidate() override;
  void AdjustClientRect(RECT& Rect) override;
  void Dispatch(TMessage& Message) override;

protected:
  ~TKxCustomListView() override;
  virtual void Paint();
  void CreateParams(TCreateParams& Params) override;
  void Resize() override;
  // The header stays where its alignment puts it (or parked above).
  bool ScrollsChild(TControl* Child) const override { return Child != FHeaderControl; }

private:
  void WMPaint(TWMPaint& Message);
  void WMButtonDown(TWMMouse& Message);
  void CNKeyDown(TWMKey& Message);
  void CMHintShow(TCMHintShow& Message);
  void WMScroll(TWMScroll& Message, bool Horizontal);
  void WMMouseWheel(TMessage& Message);
  void OnItemsListChange(TObject* Sender);
  void OnSectionImagesChange(TObject* Sender);
  void OnHeaderSectionClick(TCustomHeaderControl* Control, THeaderSection* Section);
  void OnHeaderSectionDraw(TCustomHeaderControl* Control, THeaderSection* Section, const TRect& Rect, bool Pressed);
  void OnHeaderSectionResize(TCustomHeaderControl* Control, THeaderSection* Section);
  bool HeaderShown() const;
  TRect CheckBoxRect(const TRect& Row) const;
  TKxSectionItem* Neighbour(TKxSectionItem* Item, int Direction);
  TKxSectionItem* FirstOrLastItem(bool Last);
  void ScrollByRows(int Delta);

  TOwned<TControlCanvas> FListCanvas;
  TOwned<TKxSections> FSections;
  TCustomImageList* FItemImages = nullptr;
  TBorderStyle FBorderStyle = bsSingle;
  TKxSectionItem* FSelectedItem = nullptr;
  bool FListAutoScroll = true;
  TOwned<TChangeLink> FItemImagesLink;
  TOwned<TChangeLink> FSectionImagesLink;
  TCustomImageList* FSectionImages = nullptr;
  TKxListViewHeader* FHeaderControl = nullptr;
  TKxListStyle FStyle = lsNormal;
  TOwned<TKxListViewHeaderInterface> FHeader;
  TOwned<TBitmap> FBufferBitmap;
  bool FRowSelect = false;
};

class TKxListView : public TKxCustomListView {
  KX_CLASS(TKxListView, TKxCustomListView)
public:
  explicit TKxListView(TComponent* AOwner) : TKxCustomListView(AOwner) {}

protected:
  ~TKxListView() override = default;
};
