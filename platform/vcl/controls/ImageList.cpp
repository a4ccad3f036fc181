/*
 * Stores same-sized images as vectors of 32-bit pixels and paints them through a temporary DIB.
 * Bitmaps come in through CutStrip, which slices a strip into images and settles transparency in
 * the alpha byte, so drawing later needs no mask. The Draw overloads turn style and type into
 * flags and end in the virtual DoDraw, which composes a pixel buffer and hands it to AlphaBlend.
 * Edits end in Change, which is held back between BeginUpdate and EndUpdate and otherwise reaches
 * the registered links and then OnChange. WriteData and ReadData move the same pixels to and from
 * a stream.
 */
#include "vcl/controls/ImageList.h"

#include "vcl/classes/ClassRegistry.h"
#include "vcl/classes/Filer.h"
#include "vcl/rtl/Streams.h"
#include "winapi/gdi/Gdi.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::uint32_t kOpaque = 0xFF000000u;

// A COLORREF keeps red in its low byte while the pixels here keep blue there, so the two channels
// trade places. RGB(255, 0, 0), which is 0x000000FF, becomes 0xFFFF0000.
std::uint32_t Argb(COLORREF rgb) {
  return kOpaque | (std::uint32_t(GetRValue(rgb)) << 16) | (std::uint32_t(GetGValue(rgb)) << 8) | GetBValue(rgb);
}

// A 32-bit top-down DIB selected into its own DC, for moving pixels in and
// out of canvases.
class Dib {
public:
  // Width and height must be positive; ReadBitmap returns before building a Dib for an empty size,
  // and the list keeps its own sides at 1 or more.
  Dib(int w, int h) : w_(w), h_(h), dc_(CreateCompatibleDC(nullptr)) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = w;
    // A negative height asks GDI for a top-down bitmap, so pixel (x, y) is at y * w + x, the same
    // layout the stored images use.
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits_, nullptr, 0);
    old_ = SelectObject(dc_, bitmap_);
  }
  ~Dib() {
    // GDI does not delete a bitmap that is still selected into a DC, so the old one goes back
    // first, and the DC is deleted last.
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  Dib(const Dib&) = delete;
  Dib& operator=(const Dib&) = delete;
  HDC dc() const { return dc_; }
  std::uint32_t* pixels() const { return static_cast<std::uint32_t*>(bits_); }

private:
  int w_, h_;
  HDC dc_;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
  void* bits_ = nullptr;
};

// The pixels of a bitmap, top-down, opaque.
std::vector<std::uint32_t> ReadBitmap(TBitmap* image) {
  int w = image->GetWidth(), h = image->GetHeight();
  std::vector<std::uint32_t> out(std::size_t(w) * h);
  if (w <= 0 || h <= 0) return out;
  Dib dib(w, h);
  // GDI leaves no usable alpha in the copied pixels, so the loop below forces it to 255.
  BitBlt(dib.dc(), 0, 0, w, h, image->Canvas()->Handle(), 0, 0, SRCCOPY);
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = dib.pixels()[i] | kOpaque;
  return out;
}

// Moves the three colour channels of px towards those of with and keeps the alpha of px. The
// channels are signed ints because the difference can be negative: 200 blended 25 percent towards
// 100 gives 200 + (-100 * 25 / 100) = 175.
std::uint32_t Blend(std::uint32_t px, std::uint32_t with, int percent) {
  auto ch = [&](int shift) {
    int a = (px >> shift) & 0xFF, b = (with >> shift) & 0xFF;
    return std::uint32_t(a + (b - a) * percent / 100) << shift;
  };
  return (px & 0xFF000000u) | ch(16) | ch(8) | ch(0);
}

// Premultiplies for AlphaBlend.
std::uint32_t Premultiply(std::uint32_t px) {
  // AlphaBlend expects colour already scaled by alpha. The images drawn here have alpha 0 or 255:
  // at 255 a channel v gives (v * 255 + 127) / 255 = v, and at 0 it gives 127 / 255 = 0, so a
  // clear pixel loses the colour it still carried.
  std::uint32_t a = px >> 24;
  auto ch = [&](int shift) { return (((px >> shift) & 0xFF) * a + 127) / 255 << shift; };
  return (a << 24) | ch(16) | ch(8) | ch(0);
}

// Little-endian helpers of the stored image format.
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  // Low byte first whatever the host's byte order: 0x11223344 is stored as 44 33 22 11. GetU32 is
  // the exact inverse.
  for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(v >> (8 * i)));
}
std::uint32_t GetU32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}
constexpr char kStoreMagic[4] = {'K', 'X', 'I', 'L'};
constexpr std::uint32_t kStoreVersion = 1;
// ReadData refuses a header beyond these two limits before it works out any sizes from it.
constexpr std::uint32_t kMaxStoredImages = 1u << 16;
constexpr std::uint32_t kMaxSide = 4096;

// Form files name the class.
const bool ImageListRegistered = [] {
  // Runs during static initialisation, and the constant exists only to trigger the call.
  RegisterClasses({TImageList::StaticClass()});
  return true;
}();

}  // namespace

// ---- TChangeLink ----------------------------------------------------------

TChangeLink::~TChangeLink() {
  // Takes this pointer out of the list's links so that a later Change cannot reach a freed link.
  // The sender is null when the link was never registered or when the list went first.
  if (sender_) sender_->UnRegisterChanges(this);
}

void TChangeLink::Change() {
  // The handler receives the image list as its sender, not the link.
  if (OnChange) OnChange(sender_);
}

bool SetImageListReference(TComponent* Client, TCustomImageList*& Field, TCustomImageList* Value,
                           TChangeLink* Link) {
  if (Field == Value) return false;
  if (Field) {
    // The old list must let go before the new one registers the link. UnRegisterChanges sets the
    // link's sender to null, so the other order would wipe out the sender that RegisterChanges had
    // just set.
    if (Link) Field->UnRegisterChanges(Link);
    Field->RemoveFreeNotification(Client);
  }
  Field = Value;
  if (Field) {
    if (Link) Field->RegisterChanges(Link);
    Field->FreeNotification(Client);
  }
  return true;
}

// ---- TCustomImageList -----------------------------------------------------

TCustomImageList::TCustomImageList(TComponent* AOwner) : TComponent(AOwner) {}

TCustomImageList::TCustomImageList(int AWidth, int AHeight) : TComponent(nullptr) {
  // A side of at least 1 keeps the division by width_ in CutStrip valid.
  width_ = std::max(1, AWidth);
  height_ = std::max(1, AHeight);
}

TCustomImageList::~TCustomImageList() {
  // The links are not owned and may outlive the list. With the sender cleared, their destructors
  // do not call back into a destroyed list.
  for (TChangeLink* link : links_) link->SetSender(nullptr);
}

void TCustomImageList::DeclareProperties(TPropertyList& p) {
  // The last argument of each value property repeats the initial value of its field in the class,
  // so the two should change together.
  p.Integer("AllocBy", &TCustomImageList::AllocBy, &TCustomImageList::SetAllocBy, 4);
  p.Color("BlendColor", &TCustomImageList::BlendColor, &TCustomImageList::SetBlendColor, clNone);
  p.Color("BkColor", &TCustomImageList::BkColor, &TCustomImageList::SetBkColor, clNone);
  p.Enumeration("DrawingStyle", &TCustomImageList::DrawingStyle, &TCustomImageList::SetDrawingStyle, dsNormal);
  p.Integer("Height", &TCustomImageList::Height, &TCustomImageList::SetHeight, 16);
  p.Enumeration("ImageType", &TCustomImageList::ImageType, &TCustomImageList::SetImageType, itImage);
  p.Boolean("Masked", &TCustomImageList::Masked, &TCustomImageList::SetMasked, true);
  p.Boolean("ShareImages", &TCustomImageList::ShareImages, &TCustomImageList::SetShareImages, false);
  p.Integer("Width", &TCustomImageList::Width, &TCustomImageList::SetWidth, 16);
  p.Event("OnChange", &TCustomImageList::OnChange);
}

void TCustomImageList::SetWidth(int Value) { SetSize(Value, height_); }
void TCustomImageList::SetHeight(int Value) { SetSize(width_, Value); }

void TCustomImageList::SetSize(int AWidth, int AHeight) {
  AWidth = std::max(1, AWidth);
  AHeight = std::max(1, AHeight);
  // Setting the size the list already has keeps its images.
  if (AWidth == width_ && AHeight == height_) return;
  width_ = AWidth;
  height_ = AHeight;
  // Each image holds exactly width * height pixels and is indexed with the current width, so
  // images of the old size cannot stay.
  images_.clear();
  Change();
}

void TCustomImageList::CheckIndex(int Index) const {
  if (Index < 0 || Index >= Count()) throw EListError(Format("List index out of bounds (%d)", Index));
}

// The reference points into the list's own storage, so do not keep it across calls that add,
// remove, move or replace images.
const std::vector<std::uint32_t>& TCustomImageList::ImagePixels(int Index) const {
  CheckIndex(Index);
  return images_[std::size_t(Index)];
}

// Cuts a strip into images of the list's size.  A strip narrower than one
// image still gives one image (the rest is transparent).
std::vector<TCustomImageList::Pixels> TCustomImageList::CutStrip(TBitmap* Image, TBitmap* Mask, bool useColor,
                                                                 TColor MaskColor) const {
  // An empty result means there was no usable bitmap; Add and AddMasked turn it into -1, and the
  // Replace methods leave the list as it was.
  std::vector<Pixels> out;
  if (!Image || Image->GetEmpty()) return out;
  const int w = Image->GetWidth(), h = Image->GetHeight();
  std::vector<std::uint32_t> src = ReadBitmap(Image);
  std::vector<std::uint32_t> mask;
  if (Mask && !Mask->GetEmpty()) mask = ReadBitmap(Mask);
  const int mw = Mask ? Mask->GetWidth() : 0, mh = Mask ? Mask->GetHeight() : 0;

  std::uint32_t transparent = 0;
  if (useColor) {
    COLORREF key = MaskColor == clDefault ? COLORREF(src[std::size_t(h - 1) * w] & 0xFFFFFF)
                                          : ColorToRGB(MaskColor);
    transparent = Argb(key);
  }
  // Columns left over after the last whole image are dropped: with a width of 16, a strip of 40
  // gives two images and loses 8 columns. A strip of 10 gives one image whose columns 10 to 15
  // keep the initial 0.
  const int count = std::max(1, w / width_);
  for (int n = 0; n < count; ++n) {
    Pixels image(std::size_t(width_) * height_, 0);
    for (int y = 0; y < height_ && y < h; ++y) {
      for (int x = 0; x < width_; ++x) {
        int sx = n * width_ + x;
        if (sx >= w) break;
        std::uint32_t px = src[std::size_t(y) * w + sx];
        bool clear = false;
        // A colour key takes precedence over a mask. Pixels that lie outside a smaller mask count
        // as opaque.
        if (useColor) clear = px == transparent;
        else if (!mask.empty() && sx < mw && y < mh) clear = (mask[std::size_t(y) * mw + sx] & 0xFFFFFF) == 0xFFFFFF;
        // A transparent pixel keeps its colour and only loses its alpha. When the list is not
        // masked, the key or mask has no effect and the pixel is stored opaque.
        image[std::size_t(y) * width_ + x] = (clear && masked_) ? (px & 0xFFFFFF) : (px | kOpaque);
      }
    }
    out.push_back(std::move(image));
  }
  return out;
}

int TCustomImageList::Add(TBitmap* Image, TBitmap* Mask) {
  auto cut = CutStrip(Image, Mask, false, clNone);
  if (cut.empty()) return -1;
  // Taken before the images are appended, so it is the index of the first new one.
  int first = Count();
  for (auto& image : cut) images_.push_back(std::move(image));
  Change();
  return first;
}

int TCustomImageList::AddMasked(TBitmap* Image, TColor MaskColor) {
  // With clNone there is no key and no mask, so the copied pixels all become opaque.
  auto cut = CutStrip(Image, nullptr, MaskColor != clNone, MaskColor);
  if (cut.empty()) return -1;
  int first = Count();
  for (auto& image : cut) images_.push_back(std::move(image));
  Change();
  return first;
}

void TCustomImageList::AddImages(TCustomImageList* Value) {
  // Images of another size are not scaled; the call then does nothing and sends no change.
  if (!Value || Value->width_ != width_ || Value->height_ != height_) return;
  for (const auto& image : Value->images_) images_.push_back(image);
  Change();
}

void TCustomImageList::Replace(int Index, TBitmap* Image, TBitmap* Mask) {
  CheckIndex(Index);
  auto cut = CutStrip(Image, Mask, false, clNone);
  if (cut.empty()) return;
  // Only the first image of the strip is used, however wide the strip is.
  images_[std::size_t(Index)] = std::move(cut.front());
  Change();
}

void TCustomImageList::ReplaceMasked(int Index, TBitmap* NewImage, TColor MaskColor) {
  CheckIndex(Index);
  auto cut = CutStrip(NewImage, nullptr, MaskColor != clNone, MaskColor);
  if (cut.empty()) return;
  images_[std::size_t(Index)] = std::move(cut.front());
  Change();
}

void TCustomImageList::Insert(int Index, TBitmap* Image, TBitmap* Mask) {
  // Index may equal Count(), which appends; CheckIndex would reject that.
  if (Index < 0 || Index > Count()) throw EListError(Format("List index out of bounds (%d)", Index));
  auto cut = CutStrip(Image, Mask, false, clNone);
  images_.insert(images_.begin() + Index, std::make_move_iterator(cut.begin()), std::make_move_iterator(cut.end()));
  Change();
}

void TCustomImageList::Delete(int Index) {
  CheckIndex(Index);
  images_.erase(images_.begin() + Index);
  Change();
}

void TCustomImageList::Move(int CurIndex, int NewIndex) {
  CheckIndex(CurIndex);
  CheckIndex(NewIndex);
  if (CurIndex == NewIndex) return;
  Pixels moved = std::move(images_[std::size_t(CurIndex)]);
  images_.erase(images_.begin() + CurIndex);
  // NewIndex is the position after the removal, so the image ends up exactly there: with A, B, C,
  // D, Move(0, 2) gives B, C, A, D.
  images_.insert(images_.begin() + NewIndex, std::move(moved));
  Change();
}

void TCustomImageList::Clear() {
  if (images_.empty()) return;
  images_.clear();
  Change();
}

void TCustomImageList::SetBkColor(TColor Value) {
  if (Value == bkColor_) return;
  bkColor_ = Value;
  Change();
}
void TCustomImageList::SetBlendColor(TColor Value) {
  if (Value == blendColor_) return;
  blendColor_ = Value;
  Change();
}
void TCustomImageList::SetDrawingStyle(TDrawingStyle Value) {
  if (Value == drawingStyle_) return;
  drawingStyle_ = Value;
  Change();
}
void TCustomImageList::SetImageType(TImageType Value) {
  if (Value == imageType_) return;
  imageType_ = Value;
  Change();
}
void TCustomImageList::SetMasked(bool Value) {
  if (Value == masked_) return;
  // Affects only strips cut from now on. Images already in the list keep the alpha they were
  // stored with.
  masked_ = Value;
  Change();
}

// The style picks one flag, and itMask is added to it. DoDraw tests the mask flag first, so the
// blend flags have no effect on a mask drawing.
UINT TCustomImageList::StyleFlags(TDrawingStyle style, TImageType type) {
  UINT flags = kDrawNormal;
  switch (style) {
    case dsFocus: flags = kDrawBlend25; break;
    case dsSelected: flags = kDrawBlend50; break;
    case dsTransparent: flags = kDrawTransparent; break;
    case dsNormal: break;
  }
  if (type == itMask) flags |= kDrawMask;
  return flags;
}

void TCustomImageList::Draw(TCanvas* Canvas, int X, int Y, int Index, bool Enabled) {
  Draw(Canvas, X, Y, Index, drawingStyle_, imageType_, Enabled);
}

void TCustomImageList::Draw(TCanvas* Canvas, int X, int Y, int Index, TDrawingStyle ADrawingStyle,
                            TImageType AImageType, bool Enabled) {
  // A negative index means no image and draws nothing. DoDraw itself checks only the upper bound,
  // so this test has to come before it.
  if (!Canvas || Index < 0) return;
  DoDraw(Index, Canvas, X, Y, StyleFlags(ADrawingStyle, AImageType), Enabled);
}

void TCustomImageList::DoDraw(int Index, TCanvas* Canvas, int X, int Y, UINT Style, bool Enabled) {
  if (Index >= Count()) return;  // the framework's list draws nothing for an unknown index
  const Pixels& image = images_[std::size_t(Index)];
  Dib dib(width_, height_);
  std::uint32_t* out = dib.pixels();

  // Without an opaque background the transparent pixels become 0, and AlphaBlend leaves the canvas
  // showing there.
  const bool opaqueBackground = bkColor_ != clNone && !(Style & kDrawTransparent);
  const std::uint32_t background = opaqueBackground ? Argb(ColorToRGB(bkColor_)) : 0;
  const std::uint32_t blendWith = Argb(ColorToRGB(blendColor_ == clNone || blendColor_ == clDefault
                                                       ? TColor(clHighlight) : blendColor_));
  const std::uint32_t shadow = Argb(GetSysColor(COLOR_BTNSHADOW));
  const std::uint32_t highlight = Argb(GetSysColor(COLOR_BTNHIGHLIGHT));

  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      std::size_t i = std::size_t(y) * width_ + x;
      std::uint32_t px = image[i];
      bool visible = (px >> 24) != 0;
      std::uint32_t result;
      if (Style & kDrawMask) {
        // The mask drawing is opaque throughout: black where the image is visible, white where it
        // is transparent, whatever Enabled says.
        result = visible ? kOpaque : Argb(RGB(255, 255, 255));
      } else if (!Enabled) {
        // The classic disabled look: the shape embossed, a highlight copy
        // one pixel down and right under a shadow copy.
        bool left = x > 0 && y > 0 && (image[i - width_ - 1] >> 24) != 0;
        result = visible ? shadow : left ? highlight : background;
      } else {
        result = visible ? (px | kOpaque) : background;
        if (visible && (Style & kDrawBlend50)) result = Blend(result, blendWith, 50);
        else if (visible && (Style & kDrawBlend25)) result = Blend(result, blendWith, 25);
      }
      out[i] = Premultiply(result);
    }
  }
  // The constant alpha of 255 leaves the per-pixel alpha alone to decide; AC_SRC_ALPHA is what
  // requires the premultiplied pixels.
  BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  AlphaBlend(Canvas->Handle(), X, Y, width_, height_, dib.dc(), 0, 0, width_, height_, blend);
}

bool TCustomImageList::GetBitmap(int Index, TBitmap* Image) {
  if (!Image || Index < 0 || Index >= Count()) return false;
  Image->SetSize(width_, height_);
  TColor back = bkColor_ == clNone ? TColor(clBtnFace) : bkColor_;
  Image->Canvas()->Brush()->SetColor(back);
  RECT all{0, 0, width_, height_};
  // Painted first because DoDraw leaves the transparent pixels alone when the list has no
  // background colour.
  Image->Canvas()->FillRect(all);
  // Uses the normal style, so the list's own DrawingStyle and ImageType do not affect the copy.
  DoDraw(Index, Image->Canvas(), 0, 0, kDrawNormal, true);
  return true;
}

void TCustomImageList::RegisterChanges(TChangeLink* Value) {
  // Registering a link twice has no effect, so it hears each change once.
  if (!Value || std::find(links_.begin(), links_.end(), Value) != links_.end()) return;
  Value->SetSender(this);
  links_.push_back(Value);
}

void TCustomImageList::UnRegisterChanges(TChangeLink* Value) {
  auto it = std::find(links_.begin(), links_.end(), Value);
  // A link that is not registered here is ignored and keeps its sender.
  if (it == links_.end()) return;
  links_.erase(it);
  Value->SetSender(nullptr);
}

void TCustomImageList::EndUpdate() {
  // Calls nest, and only the outermost one reports: two BeginUpdate calls, an Add, a Delete and
  // two EndUpdate calls give a single Change. An EndUpdate without a matching BeginUpdate does
  // nothing.
  if (updateCount_ > 0 && --updateCount_ == 0 && changedWhileUpdating_) {
    changedWhileUpdating_ = false;
    Change();
  }
}

void TCustomImageList::Change() {
  if (updateCount_ > 0) {
    changedWhileUpdating_ = true;
    return;
  }
  // Changes made while loading or being destroyed are dropped, not reported later.
  if (ComponentState().Contains(csLoading) || ComponentState().Contains(csDestroying)) return;
  // A link may unregister itself while it hears the change.
  std::vector<TChangeLink*> links = links_;
  // Walks the copy but calls only links still registered. One that an earlier handler freed has
  // left links_, and here its pointer is compared without being followed.
  for (TChangeLink* link : links)
    if (std::find(links_.begin(), links_.end(), link) != links_.end()) link->Change();
  if (OnChange) OnChange(this);
}

void TCustomImageList::Assign(TPersistent* Source) {
  auto* other = Source && Source->InheritsFrom(TCustomImageList::StaticClass())
                    ? static_cast<TCustomImageList*>(Source)
                    : nullptr;
  if (!other) {
    TComponent::Assign(Source);
    return;
  }
  // Fields are copied directly rather than through the setters, so there is one Change instead of
  // several and no size change clears the images. The registered links, the update count and
  // OnChange stay as they are.
  width_ = other->width_;
  height_ = other->height_;
  images_ = other->images_;
  bkColor_ = other->bkColor_;
  blendColor_ = other->blendColor_;
  drawingStyle_ = other->drawingStyle_;
  imageType_ = other->imageType_;
  masked_ = other->masked_;
  allocBy_ = other->allocBy_;
  shareImages_ = other->shareImages_;
  Change();
}

void TCustomImageList::AssignTo(TPersistent* Dest) {
  if (Dest && Dest->InheritsFrom(TCustomImageList::StaticClass())) {
    // This list is itself an image list, so Assign takes its copying branch and does not come back
    // here.
    static_cast<TCustomImageList*>(Dest)->Assign(this);
    return;
  }
  TComponent::AssignTo(Dest);
}

void TCustomImageList::DefineProperties(TFiler* Filer) {
  TComponent::DefineProperties(Filer);
  // The last argument says whether there is anything to store, so an empty list writes no "Bitmap"
  // entry.
  Filer->DefineBinaryProperty(
      "Bitmap", [this](TStream* s) { ReadData(s); }, [this](TStream* s) { WriteData(s); }, Count() > 0);
}

// The stored image store: "KXIL", version, width, height, count, then the
// ARGB pixels of each image, little endian.
void TCustomImageList::WriteData(TStream* Stream) {
  // The header takes 20 bytes and each pixel 4, so two 16 by 16 images make 20 + 2 * 1024 = 2068
  // bytes.
  std::vector<std::uint8_t> out(kStoreMagic, kStoreMagic + 4);
  PutU32(out, kStoreVersion);
  PutU32(out, std::uint32_t(width_));
  PutU32(out, std::uint32_t(height_));
  PutU32(out, std::uint32_t(Count()));
  for (const auto& image : images_)
    for (std::uint32_t px : image) PutU32(out, px);
  Stream->WriteBuffer(out.data(), std::int64_t(out.size()));
}

void TCustomImageList::ReadData(TStream* Stream) {
  std::uint8_t header[20];
  // A short read counts as a bad header, just like a wrong magic.
  if (Stream->Read(header, sizeof header) != std::int64_t(sizeof header) || std::memcmp(header, kStoreMagic, 4) != 0)
    throw EReadError("Invalid image list data: bad header");
  if (GetU32(header + 4) != kStoreVersion) throw EReadError("Invalid image list data: unknown version");
  std::uint32_t w = GetU32(header + 8), h = GetU32(header + 12), count = GetU32(header + 16);
  if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide || count > kMaxStoredImages)
    throw EReadError("Invalid image list data: bad image size or count");
  std::size_t pixels = std::size_t(w) * h;
  // Compares what the header promises with what the stream still holds before memory for the
  // images is allocated.
  if (Stream->Size() - Stream->Position() < std::int64_t(pixels * 4 * count))
    throw EReadError("Invalid image list data: truncated");
  std::vector<Pixels> images(count, Pixels(pixels));
  // Despite its name, this buffer holds the bytes of one whole image and is reused for the next.
  std::vector<std::uint8_t> row(pixels * 4);
  for (auto& image : images) {
    Stream->ReadBuffer(row.data(), std::int64_t(row.size()));
    for (std::size_t i = 0; i < pixels; ++i) image[i] = GetU32(row.data() + 4 * i);
  }
  // Only a complete store replaces what the list holds.
  width_ = int(w);
  height_ = int(h);
  images_ = std::move(images);
  Change();
}
