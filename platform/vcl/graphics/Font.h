// TFont: a font description and the HFONT made from it.
#pragma once

#include <cstdint>
#include <string>

#include "vcl/classes/TypInfo.h"
#include "vcl/graphics/Colors.h"
#include "vcl/graphics/GraphicsObject.h"
#include "winapi/gdi/GdiObjects.h"

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = Set<TFontStyle>;
enum TFontPitch { fpDefault, fpVariable, fpFixed };
enum TFontQuality {
  fqDefault, fqDraft, fqProof, fqNonAntialiased, fqAntialiased, fqClearType, fqClearTypeNatural
};
using TFontCharset = std::uint8_t;
using TFontName = std::string;

KX_ENUM_TYPE(TFontStyle, "fsBold", "fsItalic", "fsUnderline", "fsStrikeOut");
KX_ENUM_TYPE(TFontPitch, "fpDefault", "fpVariable", "fpFixed");
KX_ENUM_TYPE(TFontQuality, "fqDefault", "fqDraft", "fqProof", "fqNonAntialiased", "fqAntialiased",
             "fqClearType", "fqClearTypeNatural");

// The charset type, streamed by name (DEFAULT_CHARSET, ANSI_CHARSET, ...).
const TTypeInfo* FontCharsetTypeInfo();
bool CharsetToIdent(std::int32_t Charset, std::string& Ident);
bool IdentToCharset(const std::string& Ident, std::int32_t& Charset);

// The framework's default font face.
inline constexpr const char* kDefaultFontName = "Tahoma";

class TFont : public TGraphicsObject {
  KX_CLASS(TFont, TGraphicsObject)
public:
  TFont();
  static void DeclareProperties(TPropertyList& p);

  void Assign(TPersistent* Source) override;

  const TFontName& Name() const { return name_; }
  const TFontName& GetName() const { return name_; }
  void SetName(const TFontName& Value);
  // Points: Size = -Height * 72 / PixelsPerInch, rounded half away from zero.
  int Size() const { return GetSize(); }
  int GetSize() const;
  void SetSize(int Value);
  // Pixels; negative = the character height without internal leading.
  int Height() const { return height_; }
  int GetHeight() const { return height_; }
  void SetHeight(int Value);
  TColor Color() const { return color_; }
  TColor GetColor() const { return color_; }
  void SetColor(TColor Value);
  TFontStyles Style() const { return style_; }
  TFontStyles GetStyle() const { return style_; }
  void SetStyle(TFontStyles Value);
  TFontCharset Charset() const { return charset_; }
  TFontCharset GetCharset() const { return charset_; }
  void SetCharset(TFontCharset Value);
  TFontPitch Pitch() const { return pitch_; }
  TFontPitch GetPitch() const { return pitch_; }
  void SetPitch(TFontPitch Value);
  // Tenths of a degree, counter-clockwise.
  int Orientation() const { return orientation_; }
  int GetOrientation() const { return orientation_; }
  void SetOrientation(int Value);
  TFontQuality Quality() const { return quality_; }
  TFontQuality GetQuality() const { return quality_; }
  void SetQuality(TFontQuality Value);
  // The resolution Size converts with; changing it keeps Height.
  int PixelsPerInch() const { return pixelsPerInch_; }
  void SetPixelsPerInch(int Value) { pixelsPerInch_ = Value; }

  // The HFONT, made from the description when first needed.  Setting a
  // handle adopts that font: the description is read from it and the font
  // owns and deletes it.
  HFONT Handle() { return GetHandle(); }
  HFONT GetHandle();
  void SetHandle(HFONT Value);
  bool HandleAllocated() const override { return handle_ != nullptr; }

  // The description as GDI takes it.
  LOGFONT GetLogFont() const;

protected:
  ~TFont() override;
  void FreeHandle() override;

private:
  TFontName name_ = kDefaultFontName;
  int height_ = -11;
  TColor color_ = clWindowText;
  TFontStyles style_;
  TFontCharset charset_ = DEFAULT_CHARSET;
  TFontPitch pitch_ = fpDefault;
  int orientation_ = 0;
  TFontQuality quality_ = fqDefault;
  int pixelsPerInch_ = 96;
  HFONT handle_ = nullptr;
};
