// TGraphic: the abstract picture that a canvas draws and a TPicture holds.
//
// A graphic class is made by class reference (TGraphicClass) when a picture
// is loaded from a file, a stream or a form file; KX_GRAPHIC declares the
// class and its reference in one go.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

#include "vcl/classes/Persistent.h"
#include "vcl/rtl/System.h"
#include "winapi/base/WinTypes.h"

class TCanvas;
class TFiler;
class TGraphic;
class TStream;

// A graphic class: its class info, how to make an empty instance (null for
// an abstract class such as TGraphic itself) and, when
// the class has a static CanLoadFromData(const uint8_t*, size_t), how to
// recognise its data by the first bytes.
struct TGraphicClassInfo {
  TClass Class;
  TGraphic* (*Create)();
  bool (*CanLoadFromData)(const std::uint8_t* Data, std::size_t Size);
};
using TGraphicClass = const TGraphicClassInfo*;

template <class T>
TGraphicClass GraphicClassOf() {
  static const TGraphicClassInfo info{
      T::StaticClass(),
      [] {
        if constexpr (std::is_abstract_v<T>)
          return static_cast<TGraphic* (*)()>(nullptr);
        else
          return +[]() -> TGraphic* { return new T(); };
      }(),
      [] {
        if constexpr (requires(const std::uint8_t* d, std::size_t n) { T::CanLoadFromData(d, n); })
          return &T::CanLoadFromData;
        else
          return static_cast<bool (*)(const std::uint8_t*, std::size_t)>(nullptr);
      }()};
  return &info;
}

#define KX_GRAPHIC(ThisClass, ParentClass) \
  KX_CLASS(ThisClass, ParentClass)         \
  TGraphicClass GraphicClass() const override { return ::GraphicClassOf<ThisClass>(); }

class TGraphic : public TPersistent {
  KX_CLASS(TGraphic, TPersistent)
public:
  TGraphic() = default;

  // The class reference of this object's own class.
  virtual TGraphicClass GraphicClass() const = 0;

  bool Empty() { return GetEmpty(); }
  virtual bool GetEmpty() = 0;
  int Width() { return GetWidth(); }
  int Height() { return GetHeight(); }
  virtual int GetWidth() = 0;
  virtual int GetHeight() = 0;
  virtual void SetWidth(int Value) = 0;
  virtual void SetHeight(int Value) = 0;
  // Changes both sides with one change notification.
  virtual void SetSize(int AWidth, int AHeight);

  // Whether drawing leaves some pixels of the destination showing.
  bool Transparent() { return GetTransparent(); }
  virtual bool GetTransparent() { return transparent_; }
  virtual void SetTransparent(bool Value);

  // Set by every change (Changed); cleared by whoever saves the graphic.
  bool Modified() const { return modified_; }
  void SetModified(bool Value);

  virtual void LoadFromStream(TStream* Stream) = 0;
  virtual void SaveToStream(TStream* Stream) = 0;
  void LoadFromFile(const std::string& FileName);
  void SaveToFile(const std::string& FileName);

  // Streams the graphic in form files as the binary property "Data"
  // (written only when the graphic is not empty).
  void DefineProperties(TFiler* Filer) override;
  // The payload of the "Data" property and of a picture's data: the
  // graphic's own file by default (bitmaps put its size first).
  virtual void ReadData(TStream* Stream) { LoadFromStream(Stream); }
  virtual void WriteData(TStream* Stream) { SaveToStream(Stream); }

  TNotifyEvent OnChange;

protected:
  friend class TCanvas;
  friend class TPicture;

  ~TGraphic() override = default;
  // Draws the graphic stretched into Rect of the canvas.
  virtual void Draw(TCanvas* ACanvas, const RECT& Rect) = 0;
  // Draws it blended with a constant opacity; the default draws it into a
  // 32-bit copy of the destination and blends that back.
  virtual void DrawTransparent(TCanvas* ACanvas, const RECT& Rect, std::uint8_t Opacity);
  // Marks the graphic modified and fires OnChange.
  virtual void Changed(TObject* Sender);

private:
  bool transparent_ = false;
  bool modified_ = false;
};
