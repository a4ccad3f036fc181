// TPicture: a holder of any graphic, loaded by file extension or by the
// signature of the data, and streamed in form files.
//
// The graphic classes a picture can make are the registered file formats
// (RegisterFileFormat); TBitmap is registered for "bmp" from the start.
// A picture keeps its own copy of whatever graphic it is given.
#pragma once

#include <string>
#include <vector>

#include "vcl/classes/Persistent.h"
#include "vcl/graphics/Graphic.h"

class TBitmap;
class TFiler;
class TStream;

struct TFileFormat {
  std::string Extension;  // without the dot, lower case
  std::string Description;
  TGraphicClass GraphicClass;
};

class TPicture : public TPersistent {
  KX_CLASS(TPicture, TPersistent)
public:
  TPicture();

  // From a TPicture or a TGraphic (copied), or nil (no graphic).
  void Assign(TPersistent* Source) override;

  // The graphic, or nullptr.  Setting copies the given graphic into a new
  // one of the same class (nullptr removes the graphic).
  TGraphic* Graphic() const { return graphic_; }
  TGraphic* GetGraphic() const { return graphic_; }
  void SetGraphic(TGraphic* Value);
  // The graphic as a bitmap; a graphic of another class is replaced by an
  // empty bitmap, as the framework does.
  TBitmap* Bitmap();
  void SetBitmap(TBitmap* Value);
  int Width();
  int Height();

  // By extension among the registered formats; an unknown one raises
  // EInvalidGraphic "Unknown picture file extension (.xyz)".
  void LoadFromFile(const std::string& FileName);
  // In the graphic's own format; without a graphic nothing is written.
  void SaveToFile(const std::string& FileName);
  // By the signature of the data at the position (BMP, PNG, JPEG, ...);
  // data no registered class recognises raises EInvalidGraphic.
  void LoadFromStream(TStream* Stream);
  void SaveToStream(TStream* Stream);

  // Streams the picture in form files as the binary property "Data"
  // (written when there is a graphic that is not empty).
  void DefineProperties(TFiler* Filer) override;
  // The payload of the form-file property "Data": the graphic's class name
  // as a short string (length byte, then the name) followed by the
  // graphic's data (TGraphic::WriteData); no graphic writes an empty name.
  void ReadData(TStream* Stream);
  void WriteData(TStream* Stream);

  TNotifyEvent OnChange;

  // The registry of file formats.
  static void RegisterFileFormat(const std::string& Extension, const std::string& Description,
                                 TGraphicClass GraphicClass);
  // Removes every format of the class.
  static void UnregisterGraphicClass(TGraphicClass GraphicClass);
  static std::vector<TFileFormat> RegisteredFileFormats();
  // The registered class of that name ("TBitmap"), or nullptr.
  static TGraphicClass FindGraphicClass(const std::string& ClassName);

protected:
  ~TPicture() override;
  virtual void Changed(TObject* Sender);

private:
  void ReplaceGraphic(TGraphic* NewGraphic);

  TGraphic* graphic_ = nullptr;
};

// Open-dialog filters of the registered formats that make GraphicClass or a
// descendant: "All (*.bmp;*.png)|*.bmp;*.png|Bitmaps (*.bmp)|*.bmp|...".
std::string GraphicFilter(TGraphicClass GraphicClass);
// The first extension registered for the class ("bmp"), or "".
std::string GraphicExtension(TGraphicClass GraphicClass);
// "*.bmp;*.png" for the class and its descendants.
std::string GraphicFileMask(TGraphicClass GraphicClass);
