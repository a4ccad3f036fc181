/*
 * Holds one graphic of varying class and picks that class from a shared table of registered
 * formats. Loading finds the class by file extension, by the first bytes of a stream, or by a
 * stored class name, then fills a new instance. Only a fully loaded graphic reaches
 * ReplaceGraphic, so a failed load leaves the current one in place. ReplaceGraphic also takes
 * ownership and routes the graphic's change notifications to the picture.
 */
#include "vcl/graphics/Picture.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <strings.h>

#include "vcl/classes/Filer.h"
#include "vcl/graphics/Bitmap.h"
#include "vcl/rtl/Streams.h"
#include "vcl/rtl/SysUtils.h"

namespace {

// A local static is built on first use, so registrations made during static initialisation find
// the table ready. Searches take the first match, so the order of entries matters.
std::vector<TFileFormat>& Formats() {
  static std::vector<TFileFormat> formats{{"bmp", "Bitmaps", GraphicClassOf<TBitmap>()}};
  return formats;
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string ExtensionOf(const std::string& fileName) {
  const std::size_t slash = fileName.find_last_of('/');
  const std::size_t dot = fileName.find_last_of('.');
  // A dot before the last slash belongs to a directory: "/a.b/photo" gives an empty extension,
  // "/a/Photo.JPG" gives "jpg".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  return Lower(fileName.substr(dot + 1));
}

// Frees the graphic unless it was handed on.
// A new, empty graphic of the class.
TGraphic* CreateGraphic(TGraphicClass graphicClass) {
  if (!graphicClass->Create)
    throw EInvalidGraphic(std::string("Cannot create an instance of the abstract class ") + graphicClass->Class->name);
  return graphicClass->Create();
}

// Owns a new graphic while filling it may still throw. Release empties the guard, so its
// destructor then frees nothing.
struct GraphicGuard {
  TGraphic* graphic;
  ~GraphicGuard() {
    if (graphic) graphic->Free();
  }
  TGraphic* Release() { return std::exchange(graphic, nullptr); }
};

}  // namespace

void TPicture::RegisterFileFormat(const std::string& Extension, const std::string& Description,
                                  TGraphicClass GraphicClass) {
  std::string ext = Lower(Extension);
  // Stored without the dot and in lower case, as ExtensionOf returns it: ".PNG" becomes "png".
  if (!ext.empty() && ext[0] == '.') ext.erase(0, 1);
  Formats().push_back({ext, Description, GraphicClass});
}

void TPicture::UnregisterGraphicClass(TGraphicClass GraphicClass) {
  auto& formats = Formats();
  // Removes all entries of exactly this class; descendants stay registered.
  formats.erase(std::remove_if(formats.begin(), formats.end(),
                               [&](const TFileFormat& f) { return f.GraphicClass == GraphicClass; }),
                formats.end());
}

std::vector<TFileFormat> TPicture::RegisteredFileFormats() { return Formats(); }

TGraphicClass TPicture::FindGraphicClass(const std::string& ClassName) {
  for (const TFileFormat& f : Formats())
    if (strcasecmp(f.GraphicClass->Class->name, ClassName.c_str()) == 0) return f.GraphicClass;
  return nullptr;
}

std::string GraphicFileMask(TGraphicClass GraphicClass) {
  std::string mask;
  for (const TFileFormat& f : Formats()) {
    if (!f.GraphicClass->Class->InheritsFrom(GraphicClass->Class)) continue;
    const std::string item = "*." + f.Extension;
    if (mask.find(item) != std::string::npos) continue;
    if (!mask.empty()) mask += ';';
    mask += item;
  }
  return mask;
}

std::string GraphicFilter(TGraphicClass GraphicClass) {
  const std::string all = GraphicFileMask(GraphicClass);
  // With only the built-in entry, asking for TBitmap gives "All (*.bmp)|*.bmp|Bitmaps
  // (*.bmp)|*.bmp".
  std::string filter = "All (" + all + ")|" + all;
  for (const TFileFormat& f : Formats())
    if (f.GraphicClass->Class->InheritsFrom(GraphicClass->Class))
      filter += "|" + f.Description + " (*." + f.Extension + ")|*." + f.Extension;
  return filter;
}

std::string GraphicExtension(TGraphicClass GraphicClass) {
  // An exact class match wins over a descendant registered earlier; with neither, the result is
  // empty.
  for (const TFileFormat& f : Formats())
    if (f.GraphicClass == GraphicClass) return f.Extension;
  for (const TFileFormat& f : Formats())
    if (f.GraphicClass->Class->InheritsFrom(GraphicClass->Class)) return f.Extension;
  return {};
}

TPicture::TPicture() = default;

TPicture::~TPicture() {
  if (graphic_) graphic_->Free();
}

void TPicture::Changed(TObject*) {
  if (OnChange) OnChange(this);
}

// Takes ownership of NewGraphic, which may be null. The old graphic is freed only after the new
// one is in place, and the notification comes last so that handlers see the new graphic.
void TPicture::ReplaceGraphic(TGraphic* NewGraphic) {
  TGraphic* old = graphic_;
  graphic_ = NewGraphic;
  if (graphic_) graphic_->OnChange = [this](TObject* sender) { Changed(sender); };
  if (old) old->Free();
  Changed(this);
}

// Stores a copy, so the caller keeps ownership of Value. Clearing an already empty picture, or
// passing the graphic it already holds, does nothing and fires no event.
void TPicture::SetGraphic(TGraphic* Value) {
  if (!Value) {
    if (graphic_) ReplaceGraphic(nullptr);
    return;
  }
  if (Value == graphic_) return;
  GraphicGuard copy{CreateGraphic(Value->GraphicClass())};
  copy.graphic->Assign(Value);
  ReplaceGraphic(copy.Release());
}

TBitmap* TPicture::Bitmap() {
  // Asking for the bitmap can change the picture: a graphic of another class is freed and replaced
  // by an empty bitmap, which fires OnChange. The returned object still belongs to the picture.
  if (!graphic_ || !graphic_->InheritsFrom(TBitmap::StaticClass())) ReplaceGraphic(new TBitmap);
  return static_cast<TBitmap*>(graphic_);
}

void TPicture::SetBitmap(TBitmap* Value) { SetGraphic(Value); }

int TPicture::Width() { return graphic_ ? graphic_->Width() : 0; }

int TPicture::Height() { return graphic_ ? graphic_->Height() : 0; }

void TPicture::Assign(TPersistent* Source) {
  if (!Source) {
    SetGraphic(nullptr);
  } else if (Source->InheritsFrom(TPicture::StaticClass())) {
    // An empty source picture passes null here, which clears this one.
    SetGraphic(static_cast<TPicture*>(Source)->graphic_);
  } else if (Source->InheritsFrom(TGraphic::StaticClass())) {
    SetGraphic(static_cast<TGraphic*>(Source));
  } else {
    TPersistent::Assign(Source);
  }
}

void TPicture::LoadFromFile(const std::string& FileName) {
  const std::string ext = ExtensionOf(FileName);
  TGraphicClass found = nullptr;
  for (const TFileFormat& f : Formats())
    if (f.Extension == ext) {
      found = f.GraphicClass;
      break;
    }
  if (!found) throw EInvalidGraphic("Unknown picture file extension (." + ext + ")");
  GraphicGuard graphic{CreateGraphic(found)};
  graphic.graphic->LoadFromFile(FileName);
  ReplaceGraphic(graphic.Release());
}

void TPicture::SaveToFile(const std::string& FileName) {
  // With no graphic, no file is created.
  if (graphic_) graphic_->SaveToFile(FileName);
}

void TPicture::LoadFromStream(TStream* Stream) {
  std::uint8_t head[16] = {0};
  const std::int64_t start = Stream->Position();
  const std::int64_t got = Stream->Read(head, sizeof head);
  // The position is put back so that the chosen class reads from where the picture starts, which
  // need not be 0. A stream shorter than 16 bytes is tested on the bytes it had.
  Stream->SetPosition(start);
  TGraphicClass found = nullptr;
  for (const TFileFormat& f : Formats())
    if (f.GraphicClass->CanLoadFromData && f.GraphicClass->CanLoadFromData(head, static_cast<std::size_t>(got))) {
      found = f.GraphicClass;
      break;
    }
  if (!found) throw EInvalidGraphic("Unknown picture format: no registered graphic class reads this data");
  GraphicGuard graphic{CreateGraphic(found)};
  graphic.graphic->LoadFromStream(Stream);
  ReplaceGraphic(graphic.Release());
}

void TPicture::SaveToStream(TStream* Stream) {
  if (graphic_) graphic_->SaveToStream(Stream);
}

void TPicture::DefineProperties(TFiler* Filer) {
  TPersistent::DefineProperties(Filer);
  Filer->DefineBinaryProperty(
      "Data", [this](TStream* stream) { ReadData(stream); }, [this](TStream* stream) { WriteData(stream); },
      graphic_ && !graphic_->Empty());
}

void TPicture::ReadData(TStream* Stream) {
  // The data is a length byte, the class name, then the graphic's own payload; "TBitmap" is stored
  // as 7 followed by its seven letters. A length of 0 means no graphic and clears the picture.
  std::uint8_t length = 0;
  Stream->ReadBuffer(&length, 1);
  std::string name(length, '\0');
  if (length) Stream->ReadBuffer(name.data(), length);
  if (name.empty()) {
    SetGraphic(nullptr);
    return;
  }
  TGraphicClass found = FindGraphicClass(name);
  if (!found) throw EInvalidGraphic("Picture data names the unknown graphic class \"" + name + "\"");
  GraphicGuard graphic{CreateGraphic(found)};
  graphic.graphic->ReadData(Stream);
  ReplaceGraphic(graphic.Release());
}

void TPicture::WriteData(TStream* Stream) {
  const std::string name = graphic_ ? graphic_->ClassName() : "";
  // The length has to fit in one byte, so at most 255 characters of the name are written.
  const auto length = static_cast<std::uint8_t>(std::min<std::size_t>(name.size(), 255));
  Stream->WriteBuffer(&length, 1);
  if (length) Stream->WriteBuffer(name.data(), length);
  // Must follow the name, since ReadData needs the class before it can read the payload.
  if (graphic_) graphic_->WriteData(Stream);
}
