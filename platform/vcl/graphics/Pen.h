// TPen: colour, width, style and drawing mode of lines, and its HPEN.
#pragma once

#include "vcl/classes/TypInfo.h"
#include "vcl/graphics/Colors.h"
#include "vcl/graphics/GraphicsObject.h"
#include "winapi/gdi/GdiObjects.h"

enum TPenStyle {
  psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame, psUserStyle, psAlternate
};
enum TPenMode {
  pmBlack, pmWhite, pmNop, pmNot, pmCopy, pmNotCopy, pmMergePenNot, pmMaskPenNot, pmMergeNotPen,
  pmMaskNotPen, pmMerge, pmNotMerge, pmMask, pmNotMask, pmXor, pmNotXor
};

KX_ENUM_TYPE(TPenStyle, "psSolid", "psDash", "psDot", "psDashDot", "psDashDotDot", "psClear",
             "psInsideFrame", "psUserStyle", "psAlternate");
KX_ENUM_TYPE(TPenMode, "pmBlack", "pmWhite", "pmNop", "pmNot", "pmCopy", "pmNotCopy", "pmMergePenNot",
             "pmMaskPenNot", "pmMergeNotPen", "pmMaskNotPen", "pmMerge", "pmNotMerge", "pmMask",
             "pmNotMask", "pmXor", "pmNotXor");

// The SetROP2 code of a pen mode.
int PenModeToRop2(TPenMode Mode);

class TPen : public TGraphicsObject {
  KX_CLASS(TPen, TGraphicsObject)
public:
  TPen() = default;
  static void DeclareProperties(TPropertyList& p);

  void Assign(TPersistent* Source) override;

  TColor Color() const { return color_; }
  TColor GetColor() const { return color_; }
  void SetColor(TColor Value);
  int Width() const { return width_; }
  int GetWidth() const { return width_; }
  // Negative widths are ignored; 0 is a cosmetic one-pixel pen.
  void SetWidth(int Value);
  TPenStyle Style() const { return style_; }
  TPenStyle GetStyle() const { return style_; }
  void SetStyle(TPenStyle Value);
  // The binary raster operation the canvas sets with the pen.
  TPenMode Mode() const { return mode_; }
  TPenMode GetMode() const { return mode_; }
  void SetMode(TPenMode Value);

  HPEN Handle() { return GetHandle(); }
  HPEN GetHandle();
  // Adopts the pen: its description is read and the pen deletes it later.
  void SetHandle(HPEN Value);
  bool HandleAllocated() const override { return handle_ != nullptr; }

protected:
  ~TPen() override;
  void FreeHandle() override;

private:
  TColor color_ = clBlack;
  int width_ = 1;
  TPenStyle style_ = psSolid;
  TPenMode mode_ = pmCopy;
  HPEN handle_ = nullptr;
};
