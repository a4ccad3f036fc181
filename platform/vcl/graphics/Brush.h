// TBrush: the fill of shapes and rectangles, and its HBRUSH.
#pragma once

#include "vcl/classes/TypInfo.h"
#include "vcl/graphics/Colors.h"
#include "vcl/graphics/GraphicsObject.h"
#include "winapi/gdi/GdiObjects.h"

class TBitmap;

enum TBrushStyle { bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross };

KX_ENUM_TYPE(TBrushStyle, "bsSolid", "bsClear", "bsHorizontal", "bsVertical", "bsFDiagonal", "bsBDiagonal",
             "bsCross", "bsDiagCross");

class TBrush : public TGraphicsObject {
  KX_CLASS(TBrush, TGraphicsObject)
public:
  TBrush() = default;
  static void DeclareProperties(TPropertyList& p);

  void Assign(TPersistent* Source) override;

  TColor Color() const { return color_; }
  TColor GetColor() const { return color_; }
  // A colour given to a clear brush makes it solid, as in the framework.
  void SetColor(TColor Value);
  TBrushStyle Style() const { return style_; }
  TBrushStyle GetStyle() const { return style_; }
  void SetStyle(TBrushStyle Value);
  // A pattern bitmap (not owned; the caller keeps it alive while the brush
  // uses it).  While set, it is the fill and Style is not used.
  TBitmap* Bitmap() const { return bitmap_; }
  TBitmap* GetBitmap() const { return bitmap_; }
  void SetBitmap(TBitmap* Value);

  HBRUSH Handle() { return GetHandle(); }
  HBRUSH GetHandle();
  // Adopts the brush: its description is read and the brush deletes it.
  void SetHandle(HBRUSH Value);
  bool HandleAllocated() const override { return handle_ != nullptr; }

protected:
  ~TBrush() override;
  void FreeHandle() override;

private:
  TColor color_ = clWhite;
  TBrushStyle style_ = bsSolid;
  TBitmap* bitmap_ = nullptr;
  HBRUSH handle_ = nullptr;
};
