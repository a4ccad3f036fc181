/*
 * Paints a flat strip: background, a line along the bottom edge, then the caption, indented and
 * centred vertically. An empty caption ends the painting after the line. A text change merely
 * invalidates the strip, and the next Paint reads the new caption.
 */
#include "DemoBanner.h"

#include <string>

#include "vcl/graphics/Canvas.h"

namespace {
constexpr int kTextIndent = 14;
}

TDemoBanner::TDemoBanner(TComponent* AOwner) : TCustomControl(AOwner) {
  // Paint fills the whole client area, which is what csOpaque promises.
  FControlStyle.Include(csOpaque);
  SetBounds(0, 0, 185, 41);
}

void TDemoBanner::Paint() {
  TCanvas* C = Canvas();
  RECT R = ClientRect();
  C->Brush()->SetColor(Color());
  C->FillRect(R);
  // A darker line along the bottom edge sets the banner off the body.
  C->Pen()->SetColor(clBtnShadow);
  C->MoveTo(R.left, R.bottom - 1);
  C->LineTo(R.right, R.bottom - 1);
  std::string Text = Caption();
  if (Text.empty()) return;
  R.left += kTextIndent;
  C->Font()->Assign(Font());
  C->Brush()->SetStyle(bsClear);
  C->TextRect(R, Text, TTextFormat{tfSingleLine, tfVerticalCenter, tfLeft, tfNoPrefix});
}

void TDemoBanner::Dispatch(TMessage& Message) {
  if (Message.Msg == CM_TEXTCHANGED) Invalidate();
  TCustomControl::Dispatch(Message);
}
