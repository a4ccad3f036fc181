/*
 * Keeps PNG images in one shared component and feeds them to the image lists linked to it. A
 * changed item reports through its collection to the component, which has each linked list drop
 * its faded copies and rebuild its bitmaps in CopyPngs. Drawing a linked list bypasses those
 * bitmaps and paints the PNG itself, faded on demand for a disabled look. The link is held on both
 * sides, as a raw pointer in the list and an entry in the component's vector, so it is changed
 * through SetPngImageCollection and undone by whichever side is destroyed first.
 */
#include "images/KxPngImageList.h"

#include <algorithm>

#include "foundation/KxUnits.h"
#include "images/KxPngFunctions.h"
#include "vcl/classes/ClassRegistry.h"
#include "vcl/graphics/Bitmap.h"
#include "vcl/rtl/Streams.h"
#include "vcl/rtl/SysUtils.h"

namespace {

// The canvas's brush as it was, back on every path.
struct TKeptBrush {
  TCanvas* Canvas;
  TColor Color;
  TBrushStyle Style;
  explicit TKeptBrush(TCanvas* ACanvas)
      : Canvas(ACanvas), Color(ACanvas->Brush()->Color()), Style(ACanvas->Brush()->Style()) {}
  ~TKeptBrush() {
    // Colour first, style second: in the VCL, setting a colour turns a clear brush solid, so the
    // other order would lose bsClear.
    Canvas->Brush()->SetColor(Color);
    Canvas->Brush()->SetStyle(Style);
  }
};

// Suspends an image list's change notices; one notice at the end.
struct TListUpdate {
  TCustomImageList* List;
  explicit TListUpdate(TCustomImageList* AList) : List(AList) { List->BeginUpdate(); }
  ~TListUpdate() { List->EndUpdate(); }
};

}  // namespace

// ---- TKxPngImageCollectionItem -----------------------------------------------------

TKxPngImageCollectionItem::TKxPngImageCollectionItem(TCollection* Collection)
    : TCollectionItem(Collection), FPngImage(new TPNGObject()), FName(Format("PngImage%d", {Index()})) {}

void TKxPngImageCollectionItem::SetPngImage(TPNGObject* Value) {
  FPngImage->Assign(Value);
  Changed(false);
}

void TKxPngImageCollectionItem::AssignTo(TPersistent* Dest) {
  if (auto* Item = dynamic_cast<TKxPngImageCollectionItem*>(Dest)) {
    // The name goes in silently; the image goes through SetPngImage so that the target's own
    // collection gets the notice and its lists are rebuilt.
    Item->FName = FName;
    Item->SetPngImage(FPngImage);
    return;
  }
  TCollectionItem::AssignTo(Dest);
}

void TKxPngImageCollectionItem::DeclareProperties(TPropertyList& p) {
  p.Object("PngImage", [](TKxPngImageCollectionItem* Self) { return Self->GetPngImage(); },
           [](TKxPngImageCollectionItem* Self, TPNGObject* Value) { Self->SetPngImage(Value); });
  p.String("Name", &TKxPngImageCollectionItem::Name, &TKxPngImageCollectionItem::SetName);
}

// ---- TKxPngImageCollectionItems --------------------------------------------------------

TKxPngImageCollectionItems::TKxPngImageCollectionItems(TKxPngImageCollection* Owner)
    : TCollection(TKxPngImageCollectionItem::StaticClass()), FCollection(Owner) {}

TPersistent* TKxPngImageCollectionItems::GetOwner() { return FCollection; }

void TKxPngImageCollectionItems::Update(TCollectionItem* Item) {
  TCollection::Update(Item);
  // Which item changed does not matter here, as the lists are rebuilt whole.
  if (FCollection) FCollection->Update();
}

// ---- TKxPngImageCollection ------------------------------------------------------------------

TKxPngImageCollection::TKxPngImageCollection(TComponent* AOwner)
    : TComponent(AOwner), FItems(new TKxPngImageCollectionItems(this)) {}

void TKxPngImageCollection::AddList(TKxPngImageList* List) {
  // A second entry for the same list would rebuild it twice on every change.
  if (std::find(FImageLists.begin(), FImageLists.end(), List) == FImageLists.end()) FImageLists.push_back(List);
}

void TKxPngImageCollection::RemoveList(TKxPngImageList* List) { std::erase(FImageLists, List); }

void TKxPngImageCollection::Update() {
  // A copy: a list's rebuilding must not disturb the walk.
  const std::vector<TKxPngImageList*> Lists = FImageLists;
  for (TKxPngImageList* List : Lists) List->CopyPngs(List);
}

void TKxPngImageCollection::BeforeDestruction() {
  // Clears the field directly: SetPngImageCollection would erase from FImageLists during this loop
  // and empty the list's bitmaps.
  for (TKxPngImageList* List : FImageLists) List->FPngImageCollection = nullptr;
  FImageLists.clear();
  TComponent::BeforeDestruction();
}

void TKxPngImageCollection::DeclareProperties(TPropertyList& p) {
  p.Collection("Items", &TKxPngImageCollection::Items, &TKxPngImageCollection::SetItems);
}

// ---- TKxPngImageList ------------------------------------------------------------------------------

TKxPngImageList::TKxPngImageList(TComponent* AOwner) : TImageList(AOwner) {}

void TKxPngImageList::BeforeDestruction() {
  // Unlinks while the list is still whole, or the collection would keep a pointer to a dead list.
  SetPngImageCollection(nullptr);
  TImageList::BeforeDestruction();
}

void TKxPngImageList::SetEnabledImages(bool Value) {
  FEnabledImages = Value;
  CopyPngs(this);
}

// Without a collection CopyPngs would only empty the list, so plain images stay and just the
// change notice goes out.
void TKxPngImageList::SetMaskColor(TColor Value) {
  if (FMaskColor == Value) return;
  FMaskColor = Value;
  // The copies carry the mask colour: they are made again.
  if (FPngImageCollection) CopyPngs(this);
  else Change();
}

void TKxPngImageList::SetPngImageCollection(TKxPngImageCollection* Value) {
  FDisabledCache.clear();
  // The old collection must let go before the pointer is replaced. Linking again to the same
  // collection is harmless: the list is removed, then added once at the end.
  if (FPngImageCollection) FPngImageCollection->RemoveList(this);
  FPngImageCollection = Value;
  if (Value) Value->AddList(this);
  if (!ComponentState().Contains(csDestroying)) CopyPngs(this);
}

void TKxPngImageList::CopyPngs(TCustomImageList* Dest) {
  // Faded copies are found by item index, and after an insertion or deletion an index may mean
  // another image.
  FDisabledCache.clear();
  // Stands before Clear so that the clearing and all the adds end in one notice, also when the
  // next test returns early.
  TListUpdate Updating(Dest);
  Dest->Clear();
  if (!FPngImageCollection) return;
  TKxPngImageCollectionItems* Items = FPngImageCollection->Items();
  TOwned<TPNGObject> Png(new TPNGObject());
  TOwned<TBitmap> Cell(new TBitmap());
  Cell->SetPixelFormat(pf32bit);
  Cell->SetSize(Dest->Width(), Dest->Height());
  TCanvas* C = Cell->Canvas();
  // With a mask colour, pixels the PNG leaves fully transparent keep exactly that colour and are
  // masked out; half-transparent ones blend with it and no longer match.
  C->Brush()->SetColor(FMaskColor == clNone ? TColor(clBtnFace) : FMaskColor);
  const RECT Whole{0, 0, Cell->Width(), Cell->Height()};
  for (int I = 0; I < Items->Count(); ++I) {
    // The one cell serves all items, so the previous image has to be wiped first.
    C->FillRect(Whole);
    // An item still being made has no image yet: it counts as empty.
    TPNGObject* Source = Items->Items(I)->GetPngImage();
    Png->Assign(Source && !Source->Empty() ? Source : nullptr);
    // An empty item skips the drawing but still adds its blank cell, which keeps bitmap index and
    // item index equal: with item 1 empty, item 2 is still bitmap 2.
    if (Png->Width() > 0) {
      if (!FEnabledImages) MakeImageHalfTransparent(Png);
      Png->Draw(C, Whole);
    }
    if (FMaskColor == clNone) Dest->Add(Cell, nullptr);
    else Dest->AddMasked(Cell, FMaskColor);
  }
}

void TKxPngImageList::DoDraw(int Index, TCanvas* Canvas, int X, int Y, UINT Style, bool Enabled) {
  if (!FPngImageCollection) {
    TImageList::DoDraw(Index, Canvas, X, Y, Style, Enabled);
    return;
  }
  TPNGObject* Source = FPngImageCollection->Items()->Items(Index)->GetPngImage();
  if (!Source || Source->Empty()) return;
  const RECT Place{X, Y, X + Width(), Y + Height()};
  // Declared ahead of both drawing paths, so the early return for enabled images restores the
  // brush too.
  TKeptBrush Kept(Canvas);
  if (Enabled) {
    Source->Draw(Canvas, Place);
    return;
  }
  // Grows only as far as needed: a first disabled draw of index 4 makes five slots, of which four
  // stay null until their items are drawn.
  if (FDisabledCache.size() <= std::size_t(Index)) FDisabledCache.resize(std::size_t(Index) + 1);
  TOwned<TPNGObject>& Faded = FDisabledCache[std::size_t(Index)];
  if (!Faded) {
    TOwned<TPNGObject> Made(new TPNGObject());
    Made->Assign(Source);
    MakeImageHalfTransparent(Made);
    // Stored only once it is finished; if fading throws, the slot stays null and the next draw
    // tries again.
    Faded = std::move(Made);
  }
  Faded->Draw(Canvas, Place);
}

void TKxPngImageList::ReadData(TStream* Stream) {
  // A linked list wrote nothing: its images come from the collection.
  if (Stream->Size() - Stream->Position() <= 0) return;
  TImageList::ReadData(Stream);
}

void TKxPngImageList::WriteData(TStream* Stream) {
  // Writing no bytes at all is what ReadData recognises as a linked list.
  if (FPngImageCollection) return;
  TImageList::WriteData(Stream);
}

void TKxPngImageList::Assign(TPersistent* Source) {
  TImageList::Assign(Source);
  if (auto* Other = dynamic_cast<TKxPngImageList*>(Source)) {
    // Both settings go straight into the fields because the linking below rebuilds the bitmaps and
    // must already see them.
    FMaskColor = Other->FMaskColor;
    FEnabledImages = Other->FEnabledImages;
    SetPngImageCollection(Other->FPngImageCollection);
  }
}

void TKxPngImageList::AssignTo(TPersistent* Dest) {
  TImageList::AssignTo(Dest);
  if (auto* Other = dynamic_cast<TKxPngImageList*>(Dest)) {
    Other->SetPngImageCollection(FPngImageCollection);
    Other->SetEnabledImages(FEnabledImages);
  }
}

void TKxPngImageList::DeclareProperties(TPropertyList& p) {
  // The defaults here must match the field initialisers: VCL streaming leaves out a value equal to
  // its default, and loading then relies on the constructor.
  p.Boolean("EnabledImages", &TKxPngImageList::EnabledImages, &TKxPngImageList::SetEnabledImages, true);
  p.Color("MaskColor", &TKxPngImageList::MaskColor, &TKxPngImageList::SetMaskColor, clNone);
  p.Component("PngImageCollection", &TKxPngImageList::PngImageCollection, &TKxPngImageList::SetPngImageCollection);
  p.String("Version", &TKxPngImageList::Version, &TKxPngImageList::Version).Stored(false);
}

namespace {

void RegisterPngImageList() {
  RegisterClasses({TKxPngImageCollection::StaticClass(), TKxPngImageList::StaticClass(),
                   TKxPngImageCollectionItem::StaticClass(), TKxPngImageCollectionItems::StaticClass()});
}

// Takes back the same four classes; a class added to one list belongs in the other too.
void UnregisterPngImageList() {
  for (TClass C : {TKxPngImageCollection::StaticClass(), TKxPngImageList::StaticClass(),
                   TKxPngImageCollectionItem::StaticClass(), TKxPngImageCollectionItems::StaticClass()})
    UnRegisterClass(C);
}

}  // namespace

KX_UNIT(KxPngImageList, RegisterPngImageList, UnregisterPngImageList, "KxCommon", "KxPngSpeedButton");
