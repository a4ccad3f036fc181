// THeaderControl: a row of sections above columns of data.
//
// Each section shows a caption and an image, answers clicks when its
// AllowClick is set, and is resized by dragging its right edge (the cursor
// turns into crHSplit near it).  The control paints itself, themed while
// the theme services are enabled and in the classic look otherwise; a
// section with the style hsOwnerDraw is painted by DrawSection (by default
// through OnDrawSection).  Descendants override the virtual DrawSection,
// SectionClick, SectionResize, SectionTrack and SectionDrag.
#pragma once

#include <cstdint>

#include "vcl/kernel/Alignment.h"
#include "vcl/kernel/ControlCanvas.h"
#include "vcl/controls/ImageList.h"
#include "vcl/kernel/WinControl.h"
#include "vcl/classes/Collection.h"
#include "vcl/classes/Ownership.h"

class TCustomHeaderControl;
class THeaderSection;

using TImageIndex = std::int32_t;

enum THeaderSectionStyle { hsText, hsOwnerDraw };
enum THeaderStyle { hsButtons, hsFlat };
enum TSectionTrackState { tsTrackBegin, tsTrackMove, tsTrackEnd };
KX_ENUM_TYPE(THeaderSectionStyle, "hsText", "hsOwnerDraw");
KX_ENUM_TYPE(THeaderStyle, "hsButtons", "hsFlat");
KX_ENUM_TYPE(TSectionTrackState, "tsTrackBegin", "tsTrackMove", "tsTrackEnd");

using TDrawSectionEvent =
    std::function<void(TCustomHeaderControl* HeaderControl, THeaderSection* Section, const TRect& Rect, bool Pressed)>;
using TSectionNotifyEvent = std::function<void(TCustomHeaderControl* HeaderControl, THeaderSection* Section)>;
using TSectionTrackEvent = std::function<void(TCustomHeaderControl* HeaderControl, THeaderSection* Section,
                                              int Width, TSectionTrackState State)>;
using TSectionDragEvent =
    std::function<void(TObject* Sender, THeaderSection* FromSection, THeaderSection* ToSection, bool& AllowDrag)>;

class THeaderSection : public TCollectionItem {
  KX_CLASS(THeaderSection, TCollectionItem)
public:
  explicit THeaderSection(TCollection* Collection);
  static void DeclareProperties(TPropertyList& p);

  const std::string& Text() const { return FText; }
  void SetText(const std::string& Value);
  // Kept within MinWidth..MaxWidth.
  int Width() const { return FWidth; }
  void SetWidth(int Value);
  int MinWidth() const { return FMinWidth; }
  void SetMinWidth(int Value);
  int MaxWidth() const { return FMaxWidth; }
  void SetMaxWidth(int Value);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value);
  THeaderSectionStyle Style() const { return FStyle; }
  void SetStyle(THeaderSectionStyle Value);
  TImageIndex ImageIndex() const { return FImageIndex; }
  void SetImageIndex(TImageIndex Value);
  bool AllowClick() const { return FAllowClick; }
  void SetAllowClick(bool Value) { FAllowClick = Value; }
  // Auto-sized sections share the width that the others leave.
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool Value);

  // Client x of the left and right edge (the sum of the widths before).
  int Left() const;
  int Right() const { return Left() + FWidth; }
  // The header the section belongs to, or nullptr.
  TCustomHeaderControl* HeaderControl() const;

  void Assign(TPersistent* Source) override;
  std::string GetDisplayName() override;

protected:
  ~THeaderSection() override = default;

private:
  friend class TCustomHeaderControl;
  void SetWidthInternal(int Value);

  std::string FText;
  int FWidth = 50;
  int FMinWidth = 0;
  int FMaxWidth = 10000;
  TAlignment FAlignment = taLeftJustify;
  THeaderSectionStyle FStyle = hsText;
  TImageIndex FImageIndex = -1;
  bool FAllowClick = true;
  bool FAutoSize = false;
};

class THeaderSections : public TCollection {
  KX_CLASS(THeaderSections, TCollection)
public:
  explicit THeaderSections(TCustomHeaderControl* HeaderControl);

  THeaderSection* Add() { return static_cast<THeaderSection*>(TCollection::Add()); }
  THeaderSection* AddItem(THeaderSection* Item, int Index);
  THeaderSection* Items(int Index) const { return static_cast<THeaderSection*>(TCollection::Items(Index)); }
  THeaderSection* operator[](int Index) const { return Items(Index); }
  TCustomHeaderControl* HeaderControl() const { return FHeaderControl; }
  TPersistent* GetOwner() override;

protected:
  ~THeaderSections() override = default;
  void Update(TCollectionItem* Item) override;

private:
  TCustomHeaderControl* FHeaderControl;
};

class TCustomHeaderControl : public TWinControl {
  KX_CLASS(TCustomHeaderControl, TWinControl)
public:
  explicit TCustomHeaderControl(TComponent* AOwner);
  static void DeclareProperties(TPropertyList& p);

  TCanvas* Canvas() const { return FCanvas; }
  THeaderSections* Sections() const { return FSections; }
  void SetSections(THeaderSections* Value) { FSections->Assign(Value); }
  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* Value);
  THeaderStyle Style() const { return FStyle; }
  void SetStyle(THeaderStyle Value);
  bool HotTrack() const { return FHotTrack; }
  void SetHotTrack(bool Value);
  // The section follows the mouse while its edge is dragged; off, it takes
  // the new width when the mouse is released.
  bool FullDrag() const { return FFullDrag; }
  void SetFullDrag(bool Value) { FFullDrag = Value; }
  // Sections can be dragged to another position.
  bool DragReorder() const { return FDragReorder; }
  void SetDragReorder(bool Value) { FDragReorder = Value; }

  // The section under a client point (-1 for none); OnDivider tells whether
  // the point is on the section's right edge, where dragging resizes it.
  int SectionAt(int X, int Y, bool* OnDivider = nullptr) const;
  // Client rectangle of a section.
  TRect SectionRect(int Index) const;
  // The section drawn pressed (-1 for none) and the one under the mouse
  // while hot tracking.
  int PressedSection() const { return FPressedClickable && FPressedInside && !FDragging ? FPressedIndex : -1; }
  int HotSection() const { return FHotIndex; }
  // A section is being resized with the mouse.
  bool Tracking() const { return FTrackIndex >= 0; }

  TDrawSectionEvent OnDrawSection;
  TSectionNotifyEvent OnSectionClick;
  TSectionNotifyEvent OnSectionResize;
  TSectionTrackEvent OnSectionTrack;
  TSectionDragEvent OnSectionDrag;
  TNotifyEvent OnSectionEndDrag;

  void Dispatch(TMessage& Message) override;
  void DefaultHandler(TMessage& Message) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void Loaded() override;

protected:
  ~TCustomHeaderControl() override;

  virtual THeaderSections* CreateSections();
  // Paints an owner-drawn section; the default calls OnDrawSection or
  // fills the rectangle with the brush.
  virtual void DrawSection(THeaderSection* Section, const TRect& Rect, bool Pressed);
  virtual void SectionClick(THeaderSection* Section);
  virtual void SectionResize(THeaderSection* Section);
  virtual void SectionTrack(THeaderSection* Section, int Width, TSectionTrackState State);
  // Whether a section may be dropped at another's place.
  virtual bool SectionDrag(THeaderSection* FromSection, THeaderSection* ToSection);
  virtual void SectionEndDrag();

  void PaintWindow(HDC DC) override;
  void Resize() override;
  void MouseLeave() override;

private:
  friend class THeaderSection;
  friend class THeaderSections;

  void SectionsChanged();
  void SectionWidthChanged(THeaderSection* Section);
  void DistributeAutoSizeWidth();
  int FontTextHeight() const;
  void AdjustHeightToFont();
  void ImageListChange(TObject* Sender);
  void SetHotIndex(int Index);
  void InvalidateSection(int Index);
  int TrackWidthAt(int X) const;
  void CancelMouseAction();

  void PaintSection(HDC DC, int Index, const TRect& Rect);
  void PaintSectionFrame(HDC DC, const TRect& Rect, bool Pressed, bool Hot);
  void PaintSectionContent(HDC DC, THeaderSection* Section, TRect Rect, bool Hot);
  void PaintDropMark(HDC DC);

  void WMPaint(TWMPaint& Message);
  void MouseDownAt(const TWMMouse& Mouse);
  void MouseMoveAt(const TWMMouse& Mouse);
  void MouseUpAt(const TWMMouse& Mouse);
  void WMSetCursor(TMessage& Message);
  void CMFontChanged(TMessage& Message);
  void HDMHitTest(TMessage& Message);

  TOwned<TControlCanvas> FCanvas;
  TOwned<THeaderSections> FSections;
  TCustomImageList* FImages = nullptr;
  TOwned<TChangeLink> FImageChangeLink;
  THeaderStyle FStyle = hsButtons;
  bool FHotTrack = false;
  bool FFullDrag = true;
  bool FDragReorder = false;
  bool FDistributing = false;
  int FTextHeight = 0;  // of the font the height was last fitted to

  // Mouse state: a pressed section, an edge being dragged, a section being
  // moved.
  int FHotIndex = -1;
  int FPressedIndex = -1;
  bool FPressedInside = false;
  bool FPressedClickable = false;
  int FTrackIndex = -1;
  int FTrackGrabOffset = 0;  // mouse x minus the section's right edge
  int FTrackWidth = 0;
  bool FDragging = false;
  int FDragStartX = 0;
  int FDropIndex = -1;
};

class THeaderControl : public TCustomHeaderControl {
  KX_CLASS(THeaderControl, TCustomHeaderControl)
public:
  explicit THeaderControl(TComponent* AOwner) : TCustomHeaderControl(AOwner) {}
  static void DeclareProperties(TPropertyList& p);

protected:
  ~THeaderControl() override = default;
};
