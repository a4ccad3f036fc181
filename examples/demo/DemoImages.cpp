/*
 * Draws small pictures at run time into strips of 16 x 16 frames laid side by side. MakeStrip
 * fills a strip with the transparent colour, and the drawing helpers paint over it at a horizontal
 * offset that selects the frame. The play strip passes to the caller; the tab strip is freed here
 * after going into the image list.
 */
#include "DemoImages.h"

#include <vector>

#include "vcl/controls/ImageList.h"
#include "vcl/graphics/Bitmap.h"

namespace {

constexpr int kSize = 16;
constexpr TColor kTransparent = clFuchsia;

TBitmap* MakeStrip(int Frames) {
  auto* Strip = new TBitmap(kSize * Frames, kSize);
  TCanvas* C = Strip->Canvas();
  C->Brush()->SetColor(kTransparent);
  C->FillRect(RECT{0, 0, kSize * Frames, kSize});
  return Strip;
}

void Triangle(TCanvas* C, int X, int Y, TColor Fill, TColor Edge) {
  C->Brush()->SetColor(Fill);
  C->Pen()->SetColor(Edge);
  C->Polygon(std::vector<TPoint>{{X + 4, Y + 2}, {X + 13, Y + 8}, {X + 4, Y + 14}});
}

void Gear(TCanvas* C, int X) {
  C->Brush()->SetColor(static_cast<TColor>(RGB(52, 101, 164)));
  C->Pen()->SetColor(static_cast<TColor>(RGB(32, 74, 135)));
  // The order matters: the two crossing bars come first and the disc covers their middle, leaving
  // the ends as teeth. The white hole goes on top.
  C->FillRect(RECT{X + 7, 0, X + 9, 16});
  C->FillRect(RECT{X, 7, X + 16, 9});
  C->Ellipse(X + 2, 2, X + 14, 14);
  C->Brush()->SetColor(clWhite);
  C->Ellipse(X + 5, 5, X + 11, 11);
}

void Palette(TCanvas* C, int X) {
  static constexpr COLORREF Colours[] = {RGB(204, 0, 0), RGB(78, 154, 6), RGB(52, 101, 164), RGB(237, 212, 0)};
  for (int I = 0; I < 4; ++I) {
    // The remainder picks the column and the quotient the row: I = 3 lands at X + 8, 8. The four
    // squares together leave a one-pixel border in the frame.
    const int Left = X + 1 + (I % 2) * 7;
    const int Top = 1 + (I / 2) * 7;
    C->Brush()->SetColor(static_cast<TColor>(Colours[I]));
    C->FillRect(RECT{Left, Top, Left + 7, Top + 7});
  }
}

void Speaker(TCanvas* C, int X) {
  C->Brush()->SetColor(static_cast<TColor>(RGB(85, 87, 83)));
  C->Pen()->SetColor(static_cast<TColor>(RGB(46, 52, 54)));
  C->FillRect(RECT{X + 1, 5, X + 5, 11});
  C->Polygon(std::vector<TPoint>{{X + 4, 5}, {X + 9, 1}, {X + 9, 14}, {X + 4, 10}});
  C->Pen()->SetColor(static_cast<TColor>(RGB(117, 80, 123)));
  C->MoveTo(X + 11, 5);
  C->LineTo(X + 11, 11);
  C->MoveTo(X + 13, 3);
  C->LineTo(X + 13, 13);
}

}  // namespace

TBitmap* MakePlayGlyphStrip() {
  TBitmap* Strip = MakeStrip(PlayGlyphFrames);
  TCanvas* C = Strip->Canvas();
  Triangle(C, 0, 0, static_cast<TColor>(RGB(115, 210, 22)), static_cast<TColor>(RGB(78, 154, 6)));
  Triangle(C, kSize, 0, clBtnFace, clGrayText);
  // Shifted one pixel right and down so that the picture seems to sink when the button is pressed.
  // The points still stay inside the third frame, which spans 32 to 47.
  Triangle(C, 2 * kSize + 1, 1, static_cast<TColor>(RGB(78, 154, 6)), static_cast<TColor>(RGB(52, 101, 4)));
  return Strip;
}

void AddTabImages(TCustomImageList* Images) {
  TBitmap* Strip = MakeStrip(3);
  TCanvas* C = Strip->Canvas();
  Gear(C, 0);
  Palette(C, kSize);
  Speaker(C, 2 * kSize);
  // Pixels in the fill colour become the transparent part, so the pictures themselves must not use
  // it.
  Images->AddMasked(Strip, kTransparent);
  Strip->Free();
}
