// Image lists: many small images of one size, kept together and drawn by
// index, with a transparent mask, greyed when disabled and blended with the
// highlight colour when selected.
//
// Each image is kept as 32-bit pixels whose alpha is 0 where the mask is
// transparent (masked lists) and 255 elsewhere.  Consumers hear about
// changes through change links (TChangeLink) registered with the list.
#pragma once

#include "vcl/classes/Component.h"
#include "vcl/classes/TypInfo.h"
#include "vcl/graphics/Graphics.h"

#include <cstdint>
#include <vector>

class TCustomImageList;

enum TDrawingStyle { dsFocus, dsSelected, dsNormal, dsTransparent };
enum TImageType { itImage, itMask };
KX_ENUM_TYPE(TDrawingStyle, "dsFocus", "dsSelected", "dsNormal", "dsTransparent");
KX_ENUM_TYPE(TImageType, "itImage", "itMask");

// Tells one client that an image list changed.  The link unregisters itself
// when freed; the list clears Sender when it goes away first.
class TChangeLink : public TObject {
  KX_CLASS(TChangeLink, TObject)
public:
  TChangeLink() = default;
  TCustomImageList* Sender() const { return sender_; }
  void SetSender(TCustomImageList* Value) { sender_ = Value; }
  virtual void Change();
  TNotifyEvent OnChange;

protected:
  ~TChangeLink() override;

private:
  TCustomImageList* sender_ = nullptr;
};

class TCustomImageList : public TComponent {
  KX_CLASS(TCustomImageList, TComponent)
public:
  explicit TCustomImageList(TComponent* AOwner);
  TCustomImageList(int AWidth, int AHeight);
  static void DeclareProperties(TPropertyList& p);

  int Count() const { return static_cast<int>(images_.size()); }
  int Width() const { return width_; }
  int Height() const { return height_; }
  // Changing the size clears the list, as the framework does.
  void SetWidth(int Value);
  void SetHeight(int Value);
  void SetSize(int AWidth, int AHeight);

  // Adds as many images as fit side by side in Image (at least one); Mask,
  // when given, is a monochrome-style bitmap whose white pixels are
  // transparent.  Returns the index of the first image added.
  int Add(TBitmap* Image, TBitmap* Mask);
  // As Add, with the pixels of MaskColor transparent.  clDefault takes the
  // colour of the strip's bottom-left pixel.
  int AddMasked(TBitmap* Image, TColor MaskColor);
  // Adds the images of another list.
  void AddImages(TCustomImageList* Value);
  void Replace(int Index, TBitmap* Image, TBitmap* Mask);
  void ReplaceMasked(int Index, TBitmap* NewImage, TColor MaskColor);
  void Insert(int Index, TBitmap* Image, TBitmap* Mask);
  void Delete(int Index);
  void Move(int CurIndex, int NewIndex);
  void Clear();

  void Draw(TCanvas* Canvas, int X, int Y, int Index, bool Enabled = true);
  void Draw(TCanvas* Canvas, int X, int Y, int Index, TDrawingStyle ADrawingStyle, TImageType AImageType,
            bool Enabled = true);
  // Copies image Index into Image (sized to the list, transparent parts in
  // the background colour or clBtnFace); FALSE for a bad index.
  bool GetBitmap(int Index, TBitmap* Image);

  TColor BkColor() const { return bkColor_; }
  void SetBkColor(TColor Value);
  TColor BlendColor() const { return blendColor_; }
  void SetBlendColor(TColor Value);
  TDrawingStyle DrawingStyle() const { return drawingStyle_; }
  void SetDrawingStyle(TDrawingStyle Value);
  TImageType ImageType() const { return imageType_; }
  void SetImageType(TImageType Value);
  bool Masked() const { return masked_; }
  void SetMasked(bool Value);
  int AllocBy() const { return allocBy_; }
  void SetAllocBy(int Value) { allocBy_ = Value; }
  bool ShareImages() const { return shareImages_; }
  void SetShareImages(bool Value) { shareImages_ = Value; }

  void RegisterChanges(TChangeLink* Value);
  void UnRegisterChanges(TChangeLink* Value);
  void BeginUpdate() { ++updateCount_; }
  void EndUpdate();

  void Assign(TPersistent* Source) override;
  void DefineProperties(TFiler* Filer) override;

  TNotifyEvent OnChange;

  // The pixels of one image, top-down ARGB (alpha 0 = transparent).
  const std::vector<std::uint32_t>& ImagePixels(int Index) const;

protected:
  ~TCustomImageList() override;

  // Draws one image; the list's drawing goes through here, so a derived list
  // can draw its images its own way.
  virtual void DoDraw(int Index, TCanvas* Canvas, int X, int Y, UINT Style, bool Enabled);
  // Tells OnChange and every change link (not while updating).
  virtual void Change();
  void AssignTo(TPersistent* Dest) override;
  // The image store as the form file keeps it (binary property "Bitmap").
  virtual void ReadData(TStream* Stream);
  virtual void WriteData(TStream* Stream);

  // Drawing-style flags passed to DoDraw.
  static constexpr UINT kDrawNormal = 0x0000;
  static constexpr UINT kDrawTransparent = 0x0001;
  static constexpr UINT kDrawBlend25 = 0x0002;  // dsFocus
  static constexpr UINT kDrawBlend50 = 0x0004;  // dsSelected
  static constexpr UINT kDrawMask = 0x0010;     // itMask

private:
  using Pixels = std::vector<std::uint32_t>;
  void CheckIndex(int Index) const;
  std::vector<Pixels> CutStrip(TBitmap* Image, TBitmap* Mask, bool useColor, TColor MaskColor) const;
  static UINT StyleFlags(TDrawingStyle style, TImageType type);

  int width_ = 16;
  int height_ = 16;
  std::vector<Pixels> images_;
  TColor bkColor_ = clNone;
  TColor blendColor_ = clNone;
  TDrawingStyle drawingStyle_ = dsNormal;
  TImageType imageType_ = itImage;
  bool masked_ = true;
  int allocBy_ = 4;
  bool shareImages_ = false;
  int updateCount_ = 0;
  bool changedWhileUpdating_ = false;
  std::vector<TChangeLink*> links_;
};

// Points a client's image-list reference at Value: the change link and the
// free notification move from the old list to the new one.  Returns false
// when the reference already was Value.  Every control with an Images
// property sets it through this.
bool SetImageListReference(TComponent* Client, TCustomImageList*& Field, TCustomImageList* Value,
                           TChangeLink* Link);

class TImageList : public TCustomImageList {
  KX_CLASS(TImageList, TCustomImageList)
public:
  explicit TImageList(TComponent* AOwner) : TCustomImageList(AOwner) {}
  TImageList(int AWidth, int AHeight) : TCustomImageList(AWidth, AHeight) {}

protected:
  ~TImageList() override = default;
};
