// KxPngImageList: PNG images with per-pixel transparency kept in one shared
// component and shown through image lists.
//
// TKxPngImageCollection owns named PNG images (its Items); every
// TKxPngImageList linked to it draws those PNGs with their alpha wherever
// the list is drawn, and keeps plain bitmap copies of them in its own
// image store for consumers that read the list's bitmaps.  The PNG data is
// streamed with the collection only; a linked list streams an empty store.
// A list without a collection is a plain image list.
#pragma once

#include <string>
#include <vector>

#include "vcl/ImgList.h"
#include "vcl/classes/Collection.h"
#include "vcl/classes/Ownership.h"
#include "vcl/graphics/kxpngimage.h"

class TKxPngImageCollection;
class TKxPngImageList;

// ---- Items ---------------------------------------------------------------------

class TKxPngImageCollectionItem : public TCollectionItem {
  KX_CLASS(TKxPngImageCollectionItem, TCollectionItem)
public:
  // Named PngImage<index at creation>, with an empty PNG.
  explicit TKxPngImageCollectionItem(TCollection* Collection);
  static void DeclareProperties(TPropertyList& p);

  virtual TPNGObject* GetPngImage() const { return FPngImage; }
  // Copies Value and tells the collection, which re-copies its lists.
  virtual void SetPngImage(TPNGObject* Value);
  const std::string& Name() const { return FName; }
  void SetName(const std::string& Value) { FName = Value; }
  std::string GetDisplayName() override { return FName; }

protected:
  ~TKxPngImageCollectionItem() override = default;
  // Another item gets this one's PNG and name.
  void AssignTo(TPersistent* Dest) override;

private:
  TOwned<TPNGObject> FPngImage;
  std::string FName;
};

class TKxPngImageCollectionItems : public TCollection {
  KX_CLASS(TKxPngImageCollectionItems, TCollection)
public:
  explicit TKxPngImageCollectionItems(TKxPngImageCollection* Owner);

  TKxPngImageCollectionItem* Add() { return static_cast<TKxPngImageCollectionItem*>(TCollection::Add()); }
  TKxPngImageCollectionItem* Items(int Index) const {
    return static_cast<TKxPngImageCollectionItem*>(TCollection::Items(Index));
  }
  TPersistent* GetOwner() override;

protected:
  ~TKxPngImageCollectionItems() override = default;
  void Update(TCollectionItem* Item) override;

private:
  TKxPngImageCollection* FCollection;
};

// ---- The collection ------------------------------------------------------------------

class TKxPngImageCollection : public TComponent {
  KX_CLASS(TKxPngImageCollection, TComponent)
public:
  explicit TKxPngImageCollection(TComponent* AOwner);
  static void DeclareProperties(TPropertyList& p);

  TKxPngImageCollectionItems* Items() const { return FItems; }
  // Copies the items of Value; the collection keeps its own.
  void SetItems(TKxPngImageCollectionItems* Value) { FItems->Assign(Value); }

  // The lists this collection feeds, in the order they were linked.
  const std::vector<TKxPngImageList*>& ImageLists() const { return FImageLists; }
  void AddList(TKxPngImageList* List);
  void RemoveList(TKxPngImageList* List);
  // Re-copies the PNGs into every linked list.
  virtual void Update();

  // Unlinks every list (their copies stay) while the collection is whole.
  void BeforeDestruction() override;

protected:
  ~TKxPngImageCollection() override = default;

private:
  TOwned<TKxPngImageCollectionItems> FItems;
  std::vector<TKxPngImageList*> FImageLists;
};

// ---- The image list --------------------------------------------------------------------

class TKxPngImageList : public TImageList {
  KX_CLASS(TKxPngImageList, TImageList)
public:
  explicit TKxPngImageList(TComponent* AOwner);
  static void DeclareProperties(TPropertyList& p);

  bool EnabledImages() const { return FEnabledImages; }
  // False makes every bitmap copy half transparent.
  virtual void SetEnabledImages(bool Value);
  TKxPngImageCollection* PngImageCollection() const { return FPngImageCollection; }
  // Links the list to Value (or to none) and rebuilds its copies.
  virtual void SetPngImageCollection(TKxPngImageCollection* Value);
  // Fills Dest with one bitmap per item: the PNG drawn with its alpha over
  // clBtnFace (or MaskColor, then added masked by it), stretched to the
  // cell.  With no collection Dest ends up empty.
  virtual void CopyPngs(TCustomImageList* Dest);
  TColor MaskColor() const { return FMaskColor; }
  virtual void SetMaskColor(TColor Value);

  void Assign(TPersistent* Source) override;
  void BeforeDestruction() override;

  std::string Version;

protected:
  ~TKxPngImageList() override = default;
  void AssignTo(TPersistent* Dest) override;
  // Linked: the PNG of item Index with its alpha, half transparent when not
  // Enabled (EListError for an index outside the collection); the caller's
  // brush stays as it was.  Not linked: the plain image list's drawing.
  void DoDraw(int Index, TCanvas* Canvas, int X, int Y, UINT Style, bool Enabled) override;
  // Linked lists stream an empty store; a list without a collection
  // streams its images as a plain image list does.
  void ReadData(TStream* Stream) override;
  void WriteData(TStream* Stream) override;

private:
  friend class TKxPngImageCollection;

  TKxPngImageCollection* FPngImageCollection = nullptr;
  bool FEnabledImages = true;
  TColor FMaskColor = clNone;
  // Half-transparent copies of the items drawn disabled, by index; made on
  // first use and dropped whenever the collection's items change.
  std::vector<TOwned<TPNGObject>> FDisabledCache;
};
