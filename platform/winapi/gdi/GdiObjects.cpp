/*
 * Creates, tracks, selects and destroys the GDI objects behind the handles: pens, brushes, fonts
 * and bitmaps. A create call builds the object, fills it in and then registers it, which enters
 * its address in the live set and adds it to the count of its kind; later calls look a handle up
 * there before they dereference it. Each device-context state that selects an object holds one
 * selection on it, and DeleteObject on a selected object only marks it, leaving the destruction to
 * the last release. Stock objects are flagged permanent before they are registered, so they are
 * neither counted nor destroyed. The live sets, the counts and the bitmap memory limit are
 * process-wide and are used here without locking.
 */
#include "winapi/gdi/GdiInternal.h"
#include "winapi/base/WinError.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <new>
#include <unordered_map>
#include <unordered_set>

namespace kxgdi {
namespace {

// Every live handle, so that a stale or foreign handle is refused instead of
// being dereferenced.
std::unordered_set<const void*>& liveHandles() {
  static auto* handles = new std::unordered_set<const void*>;
  return *handles;
}

std::unordered_map<DWORD, int>& liveCounts() {
  // The GDI tables live as long as the process, so objects freed at exit
  // (by static destructors) still find them.
  static auto* counts = new std::unordered_map<DWORD, int>;
  return *counts;
}

}  // namespace

// The one place that frees a registered object. Cached bitmap data and the live entry go first,
// while the address is still valid, and the count is lowered by the current type, so an object's
// type must not change after registration. Permanent objects were never counted and must not come
// here; release and DeleteObject both check for that.
void destroyObject(GdiObject* object) {
  if (object->type == OBJ_BITMAP) forgetBitmap(static_cast<HBITMAP__*>(object));
  liveHandles().erase(object);
  --liveCounts()[object->type];
  delete object;
}

namespace {

}  // namespace

// The type and the permanent flag must be final before this call, since they decide which count
// goes up, if one does.
void registerObject(GdiObject* object) {
  liveHandles().insert(object);
  if (!object->permanent) ++liveCounts()[object->type];
}

// Device contexts have a set of their own because HDC__ does not derive from GdiObject: a DC
// handle found by asObject would be cast to the wrong type. They do share the per-kind counts.
std::unordered_set<const void*>& liveDCs() {
  static auto* dcs = new std::unordered_set<const void*>;
  return *dcs;
}

void registerDC(void* dc, DWORD kind) {
  liveDCs().insert(dc);
  ++liveCounts()[kind];
}

// Pass the same kind as to registerDC, or the counts of two kinds drift apart.
void unregisterDC(void* dc, DWORD kind) {
  liveDCs().erase(dc);
  --liveCounts()[kind];
}

bool isLiveDC(const void* dc) { return dc != nullptr && liveDCs().count(dc) != 0; }

bool isLiveObject(const void* handle) {
  return handle != nullptr && liveHandles().count(handle) != 0;
}

// The lookup compares addresses only, so a stale handle is safely refused without touching its
// memory. The cast relies on GdiObject starting at the address of each handle struct, so it has to
// stay their first base.
GdiObject* asObject(HGDIOBJ handle) {
  if (!isLiveObject(handle)) return nullptr;
  return static_cast<GdiObject*>(handle);
}

// Each retain needs one matching release; a missing release keeps a deleted object alive, and an
// extra one lets it be destroyed while a DC state still points to it.
void retain(GdiObject* object) {
  if (object) ++object->selections;
}

void release(GdiObject* object) {
  if (!object) return;
  --object->selections;
  // Finishes a DeleteObject that came while the object was selected. Without deletePending the
  // object simply stays alive, unselected, until its owner deletes it.
  if (object->selections <= 0 && object->deletePending && !object->permanent) {
    destroyObject(object);
  }
}

}  // namespace kxgdi

using namespace kxgdi;

namespace {

// Gives the typed object only if the handle is live and its kind matches exactly; OBJ_PEN and
// OBJ_EXTPEN are different kinds here although both are HPEN__.
template <typename T>
T* checked(HGDIOBJ handle, DWORD kind) {
  GdiObject* object = asObject(handle);
  if (!object || object->type != kind) return nullptr;
  return static_cast<T*>(object);
}

// Returns an unregistered pen, so that the caller can still change its fields and type. Widths of
// zero or less become 1, and the colour keeps just its 24 RGB bits.
HPEN__* makePen(UINT style, int width, COLORREF color) {
  auto* pen = new HPEN__;
  pen->style = style;
  pen->width = std::max(width, 1);
  pen->color = color & 0xFFFFFF;
  return pen;
}

HBRUSH__* makeBrush(UINT style, COLORREF color, LONG hatch) {
  auto* brush = new HBRUSH__;
  brush->style = style;
  brush->color = color & 0xFFFFFF;
  brush->hatch = hatch;
  return brush;
}

// The flag has to be set before registering, because registerObject counts whatever is not yet
// permanent.
template <typename T>
T* permanent(T* object) {
  object->permanent = true;
  registerObject(object);
  return object;
}

LOGFONTA stockLogFont(LONG height, LONG weight, const char* face, BYTE pitch) {
  LOGFONTA lf{};
  lf.lfHeight = height;
  lf.lfWeight = weight;
  lf.lfPitchAndFamily = pitch;
  // lf starts zeroed and at most LF_FACESIZE - 1 characters are copied, so the name stays
  // terminated even when it is cut.
  std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  return lf;
}

HFONT__* makeFont(const LOGFONTA& lf) {
  auto* font = new HFONT__;
  font->logFont = lf;
  // The LOGFONTA may come straight from a caller with its name array full, so the last character
  // is forced to be the terminator. The face itself is left unresolved here.
  font->logFont.lfFaceName[LF_FACESIZE - 1] = 0;
  return font;
}

struct StockObjects {
  // Indexed by the stock object constants. Slots the constructor does not fill stay null, and
  // GetStockObject returns that null for them.
  std::array<GdiObject*, 20> table{};
  HBITMAP__* defaultBitmap = nullptr;
  StockObjects() {
    table[WHITE_BRUSH] = permanent(makeBrush(BS_SOLID, RGB(255, 255, 255), 0));
    table[LTGRAY_BRUSH] = permanent(makeBrush(BS_SOLID, RGB(192, 192, 192), 0));
    table[GRAY_BRUSH] = permanent(makeBrush(BS_SOLID, RGB(128, 128, 128), 0));
    table[DKGRAY_BRUSH] = permanent(makeBrush(BS_SOLID, RGB(64, 64, 64), 0));
    table[BLACK_BRUSH] = permanent(makeBrush(BS_SOLID, RGB(0, 0, 0), 0));
    table[NULL_BRUSH] = permanent(makeBrush(BS_NULL, 0, 0));
    table[WHITE_PEN] = permanent(makePen(PS_SOLID, 1, RGB(255, 255, 255)));
    table[BLACK_PEN] = permanent(makePen(PS_SOLID, 1, RGB(0, 0, 0)));
    table[NULL_PEN] = permanent(makePen(PS_NULL, 1, 0));
    table[OEM_FIXED_FONT] = permanent(makeFont(stockLogFont(12, FW_NORMAL, "Terminal", FIXED_PITCH)));
    table[ANSI_FIXED_FONT] = permanent(makeFont(stockLogFont(13, FW_NORMAL, "Courier", FIXED_PITCH)));
    table[ANSI_VAR_FONT] = permanent(makeFont(stockLogFont(13, FW_NORMAL, "MS Sans Serif", VARIABLE_PITCH)));
    table[SYSTEM_FONT] = permanent(makeFont(stockLogFont(16, FW_BOLD, "System", VARIABLE_PITCH)));
    table[DEVICE_DEFAULT_FONT] = permanent(makeFont(stockLogFont(16, FW_BOLD, "System", VARIABLE_PITCH)));
    table[SYSTEM_FIXED_FONT] = permanent(makeFont(stockLogFont(15, FW_NORMAL, "Fixedsys", FIXED_PITCH)));
    // A negative lfHeight asks for a character height of 11, whereas the positive heights above
    // are cell heights, which include the internal leading.
    table[DEFAULT_GUI_FONT] = permanent(makeFont(stockLogFont(-11, FW_NORMAL, "MS Shell Dlg", VARIABLE_PITCH)));
    table[DC_BRUSH] = permanent(makeBrush(BS_SOLID, RGB(255, 255, 255), 0));
    table[DC_PEN] = permanent(makePen(PS_SOLID, 1, RGB(0, 0, 0)));
    // The 1 x 1 bitmap a new memory DC starts with.
    defaultBitmap = new HBITMAP__;
    defaultBitmap->width = 1;
    defaultBitmap->height = 1;
    defaultBitmap->declaredBitsPixel = 1;
    // One 32-bit pixel, although the bitmap reports one bit per pixel: the declared depth does not
    // affect how pixels are stored.
    defaultBitmap->memory.reset(static_cast<std::uint8_t*>(std::calloc(4, 1)));
    defaultBitmap->stride = 4;
    defaultBitmap->row0 = defaultBitmap->memory.get();
    permanent(defaultBitmap);
  }
};

// Built on first use and never freed, so DCs and objects torn down by static destructors can still
// refer to the stock objects.
StockObjects& stock() {
  static auto* objects = new StockObjects;
  return *objects;
}

// The largest size in bytes that a single bitmap may have, not a total over all bitmaps. SIZE_MAX
// means no limit.
std::size_t g_bitmapMemoryLimit = SIZE_MAX;

// Returns an unregistered bitmap, or null with the last error set. With `clear` false the pixels
// are uninitialised, and the caller must write all of them before handing the bitmap out.
HBITMAP__* allocateBitmap(int width, int height, bool topDown, bool clear = true) {
  if (width <= 0 || height <= 0 || width > 32768 || height > 32768) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const std::ptrdiff_t rowBytes = std::ptrdiff_t(width) * 4;
  // The multiplication is done in size_t, since the largest bitmap, 32768 x 32768 x 4, is 4 GiB
  // and would overflow an int.
  const std::size_t bytes = std::size_t(rowBytes) * height;
  auto* memory = bytes > g_bitmapMemoryLimit
                     ? nullptr
                     : static_cast<std::uint8_t*>(clear ? std::calloc(bytes, 1) : std::malloc(bytes));
  auto* bitmap = memory ? new (std::nothrow) HBITMAP__ : nullptr;
  if (!bitmap) {
    // Reached when either allocation failed. The pixels may already exist here without an owner,
    // and free accepts null when they do not.
    std::free(memory);
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  bitmap->width = width;
  bitmap->height = height;
  bitmap->memory.reset(memory);
  bitmap->topDown = topDown;
  if (topDown) {
    bitmap->stride = rowBytes;
    bitmap->row0 = bitmap->memory.get();
  } else {
    bitmap->stride = -rowBytes;
    // Bottom-up memory starts with the bottom row, so the top row is the last one stored and the
    // stride runs backwards. For 2 x 3 pixels rowBytes is 8, row0 is memory + 16 and row(2) is
    // memory + 0; code that goes through row() need not know the direction.
    bitmap->row0 = bitmap->memory.get() + rowBytes * (height - 1);
  }
  return bitmap;
}

}  // namespace

namespace kxgdi {
HBITMAP__* defaultMemoryBitmap() { return stock().defaultBitmap; }
HGDIOBJ stockObject(int index) { return GetStockObject(index); }
}  // namespace kxgdi

// ---------------------------------------------------------------- pens

HPEN CreatePen(int style, int width, COLORREF color) {
  const UINT s = static_cast<UINT>(style) & PS_STYLE_MASK;
  if (s > PS_INSIDEFRAME) return nullptr;
  HPEN__* pen = makePen(s, width, color);
  registerObject(pen);
  return pen;
}

HPEN CreatePenIndirect(const LOGPEN* logPen) {
  if (!logPen) return nullptr;
  return CreatePen(static_cast<int>(logPen->lopnStyle), logPen->lopnWidth.x, logPen->lopnColor);
}

HPEN ExtCreatePen(DWORD penStyle, DWORD width, const LOGBRUSH* brush, DWORD styleCount,
                  const DWORD* styles) {
  if (!brush) return nullptr;
  const bool geometric = (penStyle & PS_TYPE_MASK) == PS_GEOMETRIC;
  if (!geometric && width != 1) return nullptr;  // cosmetic pens are one pixel wide
  HPEN__* pen = makePen(penStyle & PS_STYLE_MASK, static_cast<int>(width), brush->lbColor);
  pen->extended = true;
  pen->geometric = geometric;
  pen->endCap = penStyle & PS_ENDCAP_MASK;
  pen->join = penStyle & PS_JOIN_MASK;
  pen->brush = *brush;
  // A null brush makes the whole pen invisible, whatever dash style was asked for.
  if (brush->lbStyle == BS_NULL) pen->style = PS_NULL;
  // The HPEN__ constructor sets OBJ_PEN. The change has to come before registerObject, or the pen
  // would be counted as one kind and discounted as the other.
  pen->type = OBJ_EXTPEN;
  registerObject(pen);
  return pen;
}

// ---------------------------------------------------------------- brushes

HBRUSH CreateSolidBrush(COLORREF color) {
  HBRUSH__* brush = makeBrush(BS_SOLID, color, 0);
  registerObject(brush);
  return brush;
}

HBRUSH CreateHatchBrush(int hatch, COLORREF color) {
  if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS) return nullptr;
  HBRUSH__* brush = makeBrush(BS_HATCHED, color, hatch);
  registerObject(brush);
  return brush;
}

HBRUSH CreatePatternBrush(HBITMAP pattern) {
  auto* bitmap = checked<HBITMAP__>(pattern, OBJ_BITMAP);
  if (!bitmap) return nullptr;
  HBRUSH__* brush = makeBrush(BS_PATTERN, 0, 0);
  brush->patternWidth = bitmap->width;
  brush->patternHeight = bitmap->height;
  brush->pattern.resize(std::size_t(bitmap->width) * bitmap->height);
  // The pixels are copied, so the bitmap may be changed or deleted afterwards. Going through row()
  // stores them top-down even when the source is bottom-up.
  for (int y = 0; y < bitmap->height; ++y) {
    std::memcpy(&brush->pattern[std::size_t(y) * bitmap->width], bitmap->row(y),
                std::size_t(bitmap->width) * 4);
  }
  registerObject(brush);
  return brush;
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* logBrush) {
  if (!logBrush) return nullptr;
  switch (logBrush->lbStyle) {
    case BS_SOLID: return CreateSolidBrush(logBrush->lbColor);
    case BS_NULL: {
      HBRUSH__* brush = makeBrush(BS_NULL, 0, 0);
      registerObject(brush);
      return brush;
    }
    case BS_HATCHED: return CreateHatchBrush(static_cast<int>(logBrush->lbHatch), logBrush->lbColor);
    // For pattern brushes lbHatch carries a bitmap handle instead of a hatch style;
    // CreatePatternBrush refuses it if it is not a live bitmap.
    case BS_PATTERN: return CreatePatternBrush(reinterpret_cast<HBITMAP>(logBrush->lbHatch));
    default: return nullptr;
  }
}

// ---------------------------------------------------------------- fonts

HFONT CreateFontIndirectA(const LOGFONTA* logFont) {
  if (!logFont) return nullptr;
  HFONT__* font = makeFont(*logFont);
  registerObject(font);
  return font;
}

HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight,
                  DWORD italic, DWORD underline, DWORD strikeOut, DWORD charSet,
                  DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                  DWORD pitchAndFamily, LPCSTR faceName) {
  LOGFONTA lf{};
  lf.lfHeight = height;
  lf.lfWidth = width;
  lf.lfEscapement = escapement;
  lf.lfOrientation = orientation;
  lf.lfWeight = weight;
  lf.lfItalic = static_cast<BYTE>(italic != 0);
  lf.lfUnderline = static_cast<BYTE>(underline != 0);
  lf.lfStrikeOut = static_cast<BYTE>(strikeOut != 0);
  lf.lfCharSet = static_cast<BYTE>(charSet);
  lf.lfOutPrecision = static_cast<BYTE>(outPrecision);
  lf.lfClipPrecision = static_cast<BYTE>(clipPrecision);
  lf.lfQuality = static_cast<BYTE>(quality);
  lf.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
  if (faceName) std::strncpy(lf.lfFaceName, faceName, LF_FACESIZE - 1);
  return CreateFontIndirectA(&lf);
}

// ---------------------------------------------------------------- bitmaps

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
  if (planes != 1 || (bitsPerPixel != 1 && bitsPerPixel != 32)) return nullptr;
  HBITMAP__* bitmap = allocateBitmap(width, height, true);
  if (!bitmap) return nullptr;
  bitmap->declaredBitsPixel = static_cast<int>(bitsPerPixel);
  // Without source bits the bitmap keeps the zeroes it was allocated with.
  if (bits) {
    const auto* source = static_cast<const std::uint8_t*>(bits);
    if (bitsPerPixel == 32) {
      for (int y = 0; y < height; ++y) {
        std::memcpy(bitmap->row(y), source + std::size_t(y) * width * 4, std::size_t(width) * 4);
      }
    } else {
      // Monochrome rows are padded to 16 bits; a set bit is white.
      const int rowBytes = ((width + 15) / 16) * 2;
      for (int y = 0; y < height; ++y) {
        std::uint32_t* row = bitmap->row(y);
        for (int x = 0; x < width; ++x) {
          const bool set = (source[std::size_t(y) * rowBytes + x / 8] >> (7 - x % 8)) & 1;
          row[x] = set ? 0xFFFFFFFFu : 0xFF000000u;
        }
      }
    }
  }
  registerObject(bitmap);
  return bitmap;
}

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
  // Every surface here is 32-bit, so a compatible bitmap is always 32-bit.
  if (dc && !asDC(dc)) return nullptr;
  HBITMAP__* bitmap = allocateBitmap(width, height, true);
  if (!bitmap) return nullptr;
  registerObject(bitmap);
  return bitmap;
}

HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits,
                         HANDLE section, DWORD offset) {
  // Cleared before any check, so that a failed call never leaves the caller with an old pointer.
  if (bits) *bits = nullptr;
  if (!info || section) return nullptr;
  const BITMAPINFOHEADER& h = info->bmiHeader;
  // INT32_MIN is refused because the height is negated below and its positive value does not fit
  // in an int.
  if (h.biBitCount != 32 || (h.biCompression != BI_RGB && h.biCompression != BI_BITFIELDS) ||
      h.biHeight == 0 || h.biWidth <= 0 || h.biHeight == INT32_MIN) {
    return nullptr;
  }
  // The sign of biHeight gives the row order: -200 makes 200 rows stored top-down, 200 makes them
  // bottom-up.
  HBITMAP__* bitmap = allocateBitmap(h.biWidth, h.biHeight < 0 ? -h.biHeight : h.biHeight,
                                     h.biHeight < 0);
  if (!bitmap) return nullptr;
  bitmap->dibSection = true;
  registerObject(bitmap);
  if (bits) *bits = bitmap->bits();
  return bitmap;
}

// Sets the limit for the lifetime of the scope and puts the previous one back at its end, so
// scopes may nest if they end in reverse order. Bitmaps that already exist are not affected.
GdiMemoryLimitScope::GdiMemoryLimitScope(std::size_t bytes) : previous_(g_bitmapMemoryLimit) {
  g_bitmapMemoryLimit = bytes;
}

GdiMemoryLimitScope::~GdiMemoryLimitScope() { g_bitmapMemoryLimit = previous_; }

HBITMAP CreateFilledDIBSection(int width, int height, std::uint32_t pixel, void** bits) {
  if (bits) *bits = nullptr;
  // Skips the clearing because the fill below writes every pixel. The bitmap is bottom-up, but
  // with one value throughout the fill can run over the memory in storage order.
  HBITMAP__* bitmap = allocateBitmap(width, height, false, false);
  if (!bitmap) return nullptr;
  auto* first = reinterpret_cast<std::uint32_t*>(bitmap->bits());
  std::fill(first, first + std::size_t(width) * height, pixel);
  bitmap->dibSection = true;
  registerObject(bitmap);
  if (bits) *bits = bitmap->bits();
  return bitmap;
}

// ---------------------------------------------------------------- generic calls

int GetObjectA(HGDIOBJ handle, int size, void* buffer) {
  GdiObject* object = asObject(handle);
  if (!object) return 0;
  // Follows the GetObject convention: a null buffer asks for the size needed, a short buffer gets
  // the first `size` bytes, and a size of zero or less copies nothing and returns 0.
  auto put = [&](const auto& value) -> int {
    const int needed = static_cast<int>(sizeof(value));
    if (!buffer) return needed;
    const int n = std::min(size, needed);
    if (n <= 0) return 0;
    std::memcpy(buffer, &value, static_cast<std::size_t>(n));
    return n;
  };
  switch (object->type) {
    case OBJ_PEN: {
      auto* pen = static_cast<HPEN__*>(object);
      LOGPEN lp;
      lp.lopnStyle = pen->style;
      lp.lopnWidth.x = pen->width;
      lp.lopnColor = pen->color;
      return put(lp);
    }
    case OBJ_EXTPEN: {
      auto* pen = static_cast<HPEN__*>(object);
      EXTLOGPEN ep;
      ep.elpPenStyle = pen->style | pen->endCap | pen->join | (pen->geometric ? PS_GEOMETRIC : 0);
      ep.elpWidth = static_cast<DWORD>(pen->width);
      ep.elpBrushStyle = pen->brush.lbStyle;
      ep.elpColor = pen->color;
      ep.elpHatch = pen->brush.lbHatch;
      return put(ep);
    }
    case OBJ_BRUSH: {
      auto* brush = static_cast<HBRUSH__*>(object);
      LOGBRUSH lb;
      lb.lbStyle = brush->style;
      lb.lbColor = brush->color;
      lb.lbHatch = static_cast<std::uintptr_t>(brush->hatch);
      return put(lb);
    }
    case OBJ_FONT: return put(static_cast<HFONT__*>(object)->logFont);
    case OBJ_BITMAP: {
      auto* bitmap = static_cast<HBITMAP__*>(object);
      DIBSECTION ds;
      ds.dsBm.bmWidth = bitmap->width;
      ds.dsBm.bmHeight = bitmap->height;
      ds.dsBm.bmWidthBytes = static_cast<LONG>(bitmap->rowBytes());
      ds.dsBm.bmBitsPixel = static_cast<WORD>(bitmap->declaredBitsPixel);
      ds.dsBm.bmBits = bitmap->bits();
      // Only a caller with room for the whole DIBSECTION gets it; a smaller size, or a bitmap that
      // is not a DIB section, gets the BITMAP part alone. A size query with size 0 therefore
      // reports the BITMAP size.
      if (bitmap->dibSection && size >= static_cast<int>(sizeof(DIBSECTION))) {
        ds.dsBmih.biWidth = bitmap->width;
        ds.dsBmih.biHeight = bitmap->topDown ? -bitmap->height : bitmap->height;
        ds.dsBmih.biBitCount = 32;
        ds.dsBmih.biSizeImage = static_cast<DWORD>(bitmap->rowBytes() * bitmap->height);
        return put(ds);
      }
      return put(ds.dsBm);
    }
    default: return 0;
  }
}

DWORD GetObjectType(HGDIOBJ handle) {
  // DCs are asked first because they are not in the object set, where the lookup below would miss
  // them.
  if (HDC__* dc = asDC(static_cast<HDC>(handle))) return dc->type;
  GdiObject* object = asObject(handle);
  return object ? object->type : 0;
}

HGDIOBJ GetStockObject(int index) {
  if (index < 0 || index >= static_cast<int>(stock().table.size())) return nullptr;
  return stock().table[static_cast<std::size_t>(index)];
}

BOOL DeleteObject(HGDIOBJ handle) {
  GdiObject* object = asObject(handle);
  if (!object) return FALSE;
  // Deleting a stock object reports success and does nothing, so callers may delete whatever
  // handle they hold.
  if (object->permanent) return TRUE;
  if (object->selections > 0) {
    // The handle stays live while DC states hold the object, but SelectObject refuses to select it
    // again. The last release destroys it.
    object->deletePending = true;
    return TRUE;
  }
  destroyObject(object);
  return TRUE;
}

HGDIOBJ SelectObject(HDC dcHandle, HGDIOBJ handle) {
  HDC__* dc = asDC(dcHandle);
  GdiObject* object = asObject(handle);
  if (!dc || !object || object->deletePending) return nullptr;
  DCState& st = dc->state;
  switch (object->type) {
    case OBJ_PEN:
    case OBJ_EXTPEN: {
      // Read before selectInto changes the state, as the previous object is what the call returns.
      // The other kinds do the same.
      HPEN__* old = st.pen;
      selectInto(st, object);
      return old;
    }
    case OBJ_BRUSH: {
      HBRUSH__* old = st.brush;
      selectInto(st, object);
      return old;
    }
    case OBJ_FONT: {
      HFONT__* old = st.font;
      selectInto(st, object);
      return old;
    }
    case OBJ_BITMAP: {
      if (dc->type != OBJ_MEMDC) return nullptr;
      auto* bitmap = static_cast<HBITMAP__*>(object);
      // A bitmap lives in one memory DC at a time (other than this one).
      if (bitmap != st.bitmap && bitmap->selections - bitmap->surfaceRefs > 0 && !bitmap->permanent) {
        bool ownedHere = false;
        // A saved state of this same DC may be the holder, and then selecting the bitmap again is
        // allowed.
        for (const DCState& s : dc->saved) ownedHere |= s.bitmap == bitmap;
        if (!ownedHere) return nullptr;
      }
      HBITMAP__* old = st.bitmap;
      selectInto(st, object);
      // The cached effective clip was worked out for the old bitmap, and the new one may have a
      // different size.
      invalidateClip(dc);
      return old;
    }
    case OBJ_REGION: {
      const int kind = SelectClipRgn(dcHandle, static_cast<HRGN>(handle));
      // Regions have no previous object to return; the result is the region kind from
      // SelectClipRgn dressed as a handle, and must not be used as one.
      return reinterpret_cast<HGDIOBJ>(static_cast<std::intptr_t>(kind));
    }
    default: return nullptr;
  }
}

HGDIOBJ GetCurrentObject(HDC dcHandle, UINT type) {
  HDC__* dc = asDC(dcHandle);
  if (!dc) return nullptr;
  switch (type) {
    case OBJ_PEN:
    case OBJ_EXTPEN: return dc->state.pen;
    case OBJ_BRUSH: return dc->state.brush;
    case OBJ_FONT: return dc->state.font;
    case OBJ_BITMAP: return dc->type == OBJ_MEMDC ? dc->state.bitmap : dc->surface;
    default: return nullptr;
  }
}

int GdiLiveObjects(DWORD kind) {
  // Uses find rather than [], so that asking about an unused kind does not add an entry to the
  // table.
  auto it = liveCounts().find(kind);
  return it == liveCounts().end() ? 0 : it->second;
}

// Sums all kinds, DCs included, but not permanent objects, so stock objects do not show up in the
// total.
int GdiLiveObjectTotal() {
  int total = 0;
  for (const auto& [kind, count] : liveCounts()) total += count;
  return total;
}
