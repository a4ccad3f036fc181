// TCanvas: drawing on a device context with a pen, a brush and a font.
//
// The DC comes on demand from the virtual CreateHandle (a bitmap's canvas
// makes a memory DC, a control's canvas asks its window).  The pen, brush
// and font are selected into the DC lazily, when an operation needs them,
// and deselected as soon as one of them changes, so the DC never holds a
// handle that its object has let go.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vcl/classes/Ownership.h"
#include "vcl/graphics/Brush.h"
#include "vcl/graphics/Colors.h"
#include "vcl/graphics/Font.h"
#include "vcl/graphics/Pen.h"
#include "winapi/gdi/PixelTransfer.h"
#include "vcl/rtl/Types.h"

class TBitmap;
class TGraphic;


// Raster operations of CopyRect and of drawing bitmaps.
using TCopyMode = std::int32_t;
inline constexpr TCopyMode cmBlackness = static_cast<TCopyMode>(BLACKNESS);
inline constexpr TCopyMode cmDstInvert = static_cast<TCopyMode>(DSTINVERT);
inline constexpr TCopyMode cmMergeCopy = static_cast<TCopyMode>(MERGECOPY);
inline constexpr TCopyMode cmMergePaint = static_cast<TCopyMode>(MERGEPAINT);
inline constexpr TCopyMode cmNotSrcCopy = static_cast<TCopyMode>(NOTSRCCOPY);
inline constexpr TCopyMode cmNotSrcErase = static_cast<TCopyMode>(NOTSRCERASE);
inline constexpr TCopyMode cmPatCopy = static_cast<TCopyMode>(PATCOPY);
inline constexpr TCopyMode cmPatInvert = static_cast<TCopyMode>(PATINVERT);
inline constexpr TCopyMode cmPatPaint = static_cast<TCopyMode>(PATPAINT);
inline constexpr TCopyMode cmSrcAnd = static_cast<TCopyMode>(SRCAND);
inline constexpr TCopyMode cmSrcCopy = static_cast<TCopyMode>(SRCCOPY);
inline constexpr TCopyMode cmSrcErase = static_cast<TCopyMode>(SRCERASE);
inline constexpr TCopyMode cmSrcInvert = static_cast<TCopyMode>(SRCINVERT);
inline constexpr TCopyMode cmSrcPaint = static_cast<TCopyMode>(SRCPAINT);
inline constexpr TCopyMode cmWhiteness = static_cast<TCopyMode>(WHITENESS);

// How FloodFill finds its area: the pixels of the given colour connected to
// the start (fsSurface), or everything up to a border of that colour
// (fsBorder).
enum TFillStyle { fsSurface, fsBorder };

enum TCanvasStates { csHandleValid, csFontValid, csPenValid, csBrushValid };
using TCanvasState = Set<TCanvasStates>;

// Options of TextRect with a format, one per DrawText flag.
enum TTextFormats {
  tfBottom, tfCalcRect, tfCenter, tfEditControl, tfEndEllipsis, tfPathEllipsis, tfExpandTabs,
  tfExternalLeading, tfLeft, tfModifyString, tfNoClip, tfNoPrefix, tfRight, tfRtlReading,
  tfSingleLine, tfTop, tfVerticalCenter, tfWordBreak, tfHidePrefix, tfNoFullWidthCharBreak,
  tfPrefixOnly, tfTabStop, tfWordEllipsis, tfComposited
};
using TTextFormat = Set<TTextFormats>;
// The DrawText flags of a format.
UINT TextFormatToDrawTextFlags(TTextFormat Format);

class TCanvas : public TPersistent {
  KX_CLASS(TCanvas, TPersistent)
public:
  TCanvas();

  // The DC; made through CreateHandle when there is none.  Raises
  // EInvalidOperation "Canvas does not allow drawing" when none can be made.
  HDC Handle() { return GetHandle(); }
  HDC GetHandle();
  // Uses the given DC (not owned); nullptr lets the current one go.
  void SetHandle(HDC Value);
  bool HandleAllocated() const { return handle_ != nullptr; }

  TFont* Font() const { return font_; }
  void SetFont(TFont* Value) { font_->Assign(Value); }
  TPen* Pen() const { return pen_; }
  void SetPen(TPen* Value) { pen_->Assign(Value); }
  TBrush* Brush() const { return brush_; }
  void SetBrush(TBrush* Value) { brush_->Assign(Value); }
  TCopyMode CopyMode() const { return copyMode_; }
  void SetCopyMode(TCopyMode Value) { copyMode_ = Value; }
  // ExtTextOut options used by TextOut and TextRect (ETO_*).
  int TextFlags() const { return textFlags_; }
  void SetTextFlags(int Value) { textFlags_ = Value; }
  TPoint PenPos();
  void SetPenPos(TPoint Value) { MoveTo(Value.x, Value.y); }
  // The clip box of the DC in logical coordinates.
  TRect ClipRect();
  TCanvasState State() const { return state_; }

  // One user at a time per canvas; the count nests.
  void Lock();
  void Unlock();
  // Takes the lock only when nobody holds it.
  bool TryLock();
  int LockCount() const { return lockCount_; }

  void Arc(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4);
  void Chord(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4);
  void Pie(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4);
  void Ellipse(int X1, int Y1, int X2, int Y2);
  void Ellipse(const TRect& Rect) { Ellipse(Rect.left, Rect.top, Rect.right, Rect.bottom); }
  void Rectangle(int X1, int Y1, int X2, int Y2);
  void Rectangle(const TRect& Rect) { Rectangle(Rect.left, Rect.top, Rect.right, Rect.bottom); }
  void RoundRect(int X1, int Y1, int X2, int Y2, int X3, int Y3);
  void Polygon(const TPoint* Points, int Count);
  void Polygon(const std::vector<TPoint>& Points) { Polygon(Points.data(), static_cast<int>(Points.size())); }
  void Polyline(const TPoint* Points, int Count);
  void Polyline(const std::vector<TPoint>& Points) { Polyline(Points.data(), static_cast<int>(Points.size())); }
  void MoveTo(int X, int Y);
  void LineTo(int X, int Y);

  // With the brush.
  void FillRect(const TRect& Rect);
  void FrameRect(const TRect& Rect);
  void DrawFocusRect(const TRect& Rect);

  // Text with the font; the background is the brush unless it is clear.
  void TextOut(int X, int Y, const std::string& Text);
  // Clipped to Rect, which is filled with the brush unless it is clear.
  void TextRect(const TRect& Rect, int X, int Y, const std::string& Text);
  // Through DrawText with the format's flags; tfCalcRect measures into Rect
  // and tfModifyString writes the shortened text back.
  void TextRect(TRect& Rect, std::string& Text, TTextFormat TextFormat);
  SIZE TextExtent(const std::string& Text);
  int TextWidth(const std::string& Text) { return TextExtent(Text).cx; }
  int TextHeight(const std::string& Text) { return TextExtent(Text).cy; }

  // Graphics: the graphic draws itself (bitmaps blit, PNG images blend).
  void Draw(int X, int Y, TGraphic* Graphic);
  // Blends the whole graphic with a constant opacity (255 = Draw).
  void Draw(int X, int Y, TGraphic* Graphic, std::uint8_t Opacity);
  void StretchDraw(const TRect& Rect, TGraphic* Graphic);
  // Stretching copy from another canvas with CopyMode.
  void CopyRect(const TRect& Dest, TCanvas* Canvas, const TRect& Source);
  // Copies Source of Bitmap to Dest, with the pixels of Color replaced by
  // this canvas's brush.
  void BrushCopy(const TRect& Dest, TBitmap* Bitmap, const TRect& Source, TColor Color);

  // The colour of a pixel; outside the surface GDI's CLR_INVALID (-1).
  // Fills the area around (X, Y) with the brush; 4-connected, within the
  // clip box.  Nothing happens when the start pixel is not part of the area.
  void FloodFill(int X, int Y, TColor Color, TFillStyle FillStyle);

  TColor Pixels(int X, int Y) { return GetPixels(X, Y); }
  TColor GetPixels(int X, int Y);
  void SetPixels(int X, int Y, TColor Value);

  // Deselects pen, brush and font so that they are selected again afresh.
  void Refresh();

  TNotifyEvent OnChange;
  TNotifyEvent OnChanging;

  // Makes the parts of the DC state an operation needs (handle, font, pen,
  // brush) valid; drawing code outside the canvas may call it before using
  // Handle directly.
  void RequiredState(TCanvasState ReqState);

protected:
  ~TCanvas() override;
  // Makes a DC and gives it to SetHandle; the base cannot make one.
  virtual void CreateHandle() {}
  // Runs before every use of the DC (RequiredState), so that the surface
  // behind it can bring its pixels up to date.
  virtual void BeforeUse() {}
  virtual void Changing();
  virtual void Changed();

private:
  void SelectFont();
  void SelectPen();
  void SelectBrush();
  void DeselectHandles();
  void FontChanged(TObject* Sender);
  void PenChanged(TObject* Sender);
  void BrushChanged(TObject* Sender);

  HDC handle_ = nullptr;
  TCanvasState state_;
  TOwned<TFont> font_;
  TOwned<TPen> pen_;
  TOwned<TBrush> brush_;
  TCopyMode copyMode_ = cmSrcCopy;
  int textFlags_ = 0;
  int lockCount_ = 0;
};
