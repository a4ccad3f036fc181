/*
 * Keeps a font as plain attributes and builds the GDI font from them when GetHandle is first asked
 * for it. The setters ignore an unchanged value; otherwise they store it and report the change.
 * SetHandle works the other way round: it reads the attributes out of an existing GDI font and
 * takes that handle over, to be deleted by FreeHandle. Charset names are registered with the
 * streaming system at load time, so the Charset property can be streamed by name.
 */
#include "vcl/graphics/Font.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <strings.h>

namespace {

struct CharsetIdent {
  std::int32_t value;
  const char* name;
};

constexpr std::array<CharsetIdent, 19> kCharsets{{
    {0, "ANSI_CHARSET"},        {1, "DEFAULT_CHARSET"},     {2, "SYMBOL_CHARSET"},
    {77, "MAC_CHARSET"},        {128, "SHIFTJIS_CHARSET"},  {129, "HANGEUL_CHARSET"},
    {130, "JOHAB_CHARSET"},     {134, "GB2312_CHARSET"},    {136, "CHINESEBIG5_CHARSET"},
    {161, "GREEK_CHARSET"},     {162, "TURKISH_CHARSET"},   {163, "VIETNAMESE_CHARSET"},
    {177, "HEBREW_CHARSET"},    {178, "ARABIC_CHARSET"},    {186, "BALTIC_CHARSET"},
    {204, "RUSSIAN_CHARSET"},   {222, "THAI_CHARSET"},      {238, "EASTEUROPE_CHARSET"},
    {255, "OEM_CHARSET"},
}};

// a * b / c rounded half away from zero, as GDI's MulDiv.
int MulDivRounded(int a, int b, int c) {
  // The product is formed in 64 bits so that it cannot overflow, and the rounding is done on
  // magnitudes with the sign put back last. For -13 * 72 / 96: 936 + 48 = 984, divided by 96 is
  // 10, result -10. c must not be zero.
  const std::int64_t product = std::int64_t{a} * b;
  const std::int64_t half = (c < 0 ? -c : c) / 2;
  const bool negative = (product < 0) != (c < 0);
  const std::int64_t magnitude = ((product < 0 ? -product : product) + half) / (c < 0 ? -c : c);
  return static_cast<int>(negative ? -magnitude : magnitude);
}

// Indexed by TFontQuality, so the order must follow that enumeration. GetLogFont maps forwards
// through it and SetHandle searches it backwards.
constexpr BYTE kQualities[] = {DEFAULT_QUALITY,        DRAFT_QUALITY,        PROOF_QUALITY,
                               NONANTIALIASED_QUALITY, ANTIALIASED_QUALITY,  CLEARTYPE_QUALITY,
                               CLEARTYPE_NATURAL_QUALITY};

// Registers the charset names with the streaming system once the library
// loads, as the framework's graphics unit does.
const bool kCharsetIdentsRegistered = [] {
  RegisterIntegerConsts(FontCharsetTypeInfo(), IdentToCharset, CharsetToIdent);
  return true;
}();

}  // namespace

const TTypeInfo* FontCharsetTypeInfo() { return IntegerTypeInfo("TFontCharset"); }

bool CharsetToIdent(std::int32_t Charset, std::string& Ident) {
  for (const CharsetIdent& c : kCharsets)
    if (c.value == Charset) {
      Ident = c.name;
      return true;
    }
  return false;
}

bool IdentToCharset(const std::string& Ident, std::int32_t& Charset) {
  for (const CharsetIdent& c : kCharsets)
    if (strcasecmp(c.name, Ident.c_str()) == 0) {
      Charset = c.value;
      return true;
    }
  return false;
}

TFont::TFont() = default;

TFont::~TFont() { FreeHandle(); }

void TFont::DeclareProperties(TPropertyList& p) {
  // OfType ties the property to the same type info under which the charset names are registered.
  p.Integer("Charset", &TFont::GetCharset, &TFont::SetCharset).OfType(FontCharsetTypeInfo());
  p.Color("Color", &TFont::GetColor, &TFont::SetColor);
  p.Integer("Height", &TFont::GetHeight, &TFont::SetHeight);
  p.String("Name", &TFont::GetName, &TFont::SetName);
  p.Integer("Orientation", &TFont::GetOrientation, &TFont::SetOrientation, 0);
  p.Enumeration("Pitch", &TFont::GetPitch, &TFont::SetPitch, fpDefault);
  // Size is computed from Height, so it is not stored. Rounding makes it lossy: at 96 pixels per
  // inch a height of -14 reads as size 11, and setting size 11 gives -15.
  p.Integer("Size", &TFont::GetSize, &TFont::SetSize).Stored(false);
  p.Set("Style", &TFont::GetStyle, &TFont::SetStyle);
  p.Enumeration("Quality", &TFont::GetQuality, &TFont::SetQuality, fqDefault);
}

void TFont::Assign(TPersistent* Source) {
  if (Source && Source->InheritsFrom(TFont::StaticClass())) {
    const TFont* s = static_cast<TFont*>(Source);
    if (s == this) return;
    // Equal fonts return without a notification, so assigning an identical font does not disturb
    // whoever listens to OnChange.
    const bool same = name_ == s->name_ && height_ == s->height_ && color_ == s->color_ && style_ == s->style_ &&
                      charset_ == s->charset_ && pitch_ == s->pitch_ && orientation_ == s->orientation_ &&
                      quality_ == s->quality_ && pixelsPerInch_ == s->pixelsPerInch_;
    if (same) return;
    // The fields are written directly rather than through the setters, so the whole copy ends in
    // one Changed call. The source's handle is not copied; each font makes its own.
    name_ = s->name_;
    height_ = s->height_;
    color_ = s->color_;
    style_ = s->style_;
    charset_ = s->charset_;
    pitch_ = s->pitch_;
    orientation_ = s->orientation_;
    quality_ = s->quality_;
    pixelsPerInch_ = s->pixelsPerInch_;
    Changed();
    return;
  }
  // Null and sources that are not fonts are left to the base class.
  TGraphicsObject::Assign(Source);
}

void TFont::SetName(const TFontName& Value) {
  // An empty name is ignored, and the font keeps the face it had.
  if (Value.empty() || Value == name_) return;
  name_ = Value;
  Changed();
}

int TFont::GetSize() const { return -MulDivRounded(height_, 72, pixelsPerInch_); }

// Sizes are points, 72 to the inch, and a positive size becomes a negative height, which GDI takes
// as character height without internal leading. Size 10 at 96 pixels per inch gives 960 + 36 =
// 996, divided by 72 is 13, so the height is -13.
void TFont::SetSize(int Value) { SetHeight(-MulDivRounded(Value, pixelsPerInch_, 72)); }

void TFont::SetHeight(int Value) {
  if (Value == height_) return;
  height_ = Value;
  Changed();
}

void TFont::SetColor(TColor Value) {
  if (Value == color_) return;
  // The colour is not part of the GDI font: keep the handle.
  color_ = Value;
  if (OnChange) OnChange(this);
}

void TFont::SetStyle(TFontStyles Value) {
  if (Value == style_) return;
  style_ = Value;
  Changed();
}

void TFont::SetCharset(TFontCharset Value) {
  if (Value == charset_) return;
  charset_ = Value;
  Changed();
}

void TFont::SetPitch(TFontPitch Value) {
  if (Value == pitch_) return;
  pitch_ = Value;
  Changed();
}

void TFont::SetOrientation(int Value) {
  if (Value == orientation_) return;
  orientation_ = Value;
  Changed();
}

void TFont::SetQuality(TFontQuality Value) {
  if (Value == quality_) return;
  quality_ = Value;
  Changed();
}

LOGFONT TFont::GetLogFont() const {
  LOGFONT lf{};
  lf.lfHeight = height_;
  lf.lfWidth = 0;
  // GDI counts both angles in tenths of a degree, so 900 is text running upwards. They are kept
  // equal because GDI's default graphics mode expects that.
  lf.lfEscapement = orientation_;
  lf.lfOrientation = orientation_;
  lf.lfWeight = style_.Contains(fsBold) ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = style_.Contains(fsItalic) ? 1 : 0;
  lf.lfUnderline = style_.Contains(fsUnderline) ? 1 : 0;
  lf.lfStrikeOut = style_.Contains(fsStrikeOut) ? 1 : 0;
  lf.lfCharSet = charset_;
  lf.lfQuality = kQualities[quality_];
  lf.lfPitchAndFamily = pitch_ == fpFixed ? FIXED_PITCH : pitch_ == fpVariable ? VARIABLE_PITCH : DEFAULT_PITCH;
  // The structure was zeroed and the last byte is never written, so the name stays terminated;
  // longer names are cut.
  std::strncpy(lf.lfFaceName, name_.c_str(), LF_FACESIZE - 1);
  return lf;
}

HFONT TFont::GetHandle() {
  // The handle is cached. If creation fails it stays null, and the next call tries again.
  if (!handle_) {
    const LOGFONT lf = GetLogFont();
    handle_ = CreateFontIndirect(&lf);
  }
  return handle_;
}

void TFont::SetHandle(HFONT Value) {
  if (Value == handle_) return;
  LOGFONT lf{};
  // Null, or a handle that does not yield a full LOGFONT, is not adopted. The current handle is
  // dropped but the attributes stay, so the next GetHandle rebuilds the font from them.
  if (!Value || GetObject(Value, sizeof lf, &lf) != sizeof lf) {
    FreeHandle();
    if (OnChange) OnChange(this);
    return;
  }
  FreeHandle();
  height_ = lf.lfHeight;
  orientation_ = lf.lfOrientation;
  TFontStyles style;
  // Weight is reduced to a flag: 700 and above count as bold, anything lighter as normal.
  if (lf.lfWeight >= FW_BOLD) style.Include(fsBold);
  if (lf.lfItalic) style.Include(fsItalic);
  if (lf.lfUnderline) style.Include(fsUnderline);
  if (lf.lfStrikeOut) style.Include(fsStrikeOut);
  style_ = style;
  charset_ = lf.lfCharSet;
  // The low two bits hold the pitch; the font family in the upper bits is not kept.
  const BYTE pitch = lf.lfPitchAndFamily & 0x3;
  pitch_ = pitch == FIXED_PITCH ? fpFixed : pitch == VARIABLE_PITCH ? fpVariable : fpDefault;
  // This stays in force when the loop finds no matching quality.
  quality_ = fqDefault;
  for (int q = 0; q < static_cast<int>(std::size(kQualities)); ++q)
    if (kQualities[q] == lf.lfQuality) quality_ = static_cast<TFontQuality>(q);
  // An empty face name leaves the old name, and strnlen bounds the read should the array have no
  // terminator.
  if (lf.lfFaceName[0]) name_.assign(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE));
  handle_ = Value;
  if (OnChange) OnChange(this);
}

void TFont::FreeHandle() {
  if (handle_) DeleteObject(handle_);
  // Clearing the field makes a repeated call do nothing and lets GetHandle build a new font.
  handle_ = nullptr;
}
