// Fixtures for the formatted label tests: a shown form with labels on it,
// pixel searches over the form, and a canvas to measure text with.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/vcl/controls/stdctrls/StdCtrlsTestSupport.h"
#include "text/KxLabel.h"
#include "text/KxLabelInternal.h"
#include "vcl/graphics/Bitmap.h"

namespace kxlabeltest {

// The size DrawText gives Text in Font with the given style.
inline SIZE Measure(TFont* Font, const std::string& Text, TFontStyles Style = {}) {
  TBitmap* B = new TBitmap(1, 1);
  B->Canvas()->SetFont(Font);
  B->Canvas()->Font()->SetStyle(Style);
  RECT R{0, 0, 0, 0};
  ::DrawText(B->Canvas()->Handle(), Text.c_str(), static_cast<int>(Text.size()), &R, DT_CALCRECT);
  B->Free();
  return SIZE{R.right, R.bottom};
}

class LabelTest : public stdtest::ControlTest {
protected:
  void SetUp() override {
    ControlTest::SetUp();
    KxLabelRenderCounters().Reset();
  }
  TKxLabel* NewLabel(const std::string& Caption, int Left = 10, int Top = 10) {
    auto* L = new TKxLabel(Form);
    L->SetParent(Form);
    L->SetLeft(Left);
    L->SetTop(Top);
    L->SetCaption(Caption);
    return L;
  }
  // Lays the label out now (as a paint would).
  static void Layout(TKxCustomLabel* L) { L->ReInit(); }
  // Paints the form and everything on it now.
  void Paint() {
    Form->Invalidate();
    Form->Update();
    vcltest::Pump();
  }
  // The rectangle of a link item in the form's client coordinates.
  static RECT ItemOnForm(TKxCustomLabel* L, int Link, int Item = 0) {
    RECT R = L->Links()->Link(Link)->Item(Item)->Rect;
    OffsetRect(&R, L->Left(), L->Top() + L->LayoutOffset());
    return R;
  }
  // Moves the mouse to the centre of a link item.
  void HoverLink(TKxCustomLabel* L, int Link, int Item = 0) {
    const RECT R = L->Links()->Link(Link)->Item(Item)->Rect;
    MoveTo(L, (R.left + R.right) / 2, (R.top + R.bottom) / 2 + L->LayoutOffset());
  }
  static bool IsRed(TColor C) {
    const COLORREF V = ColorToRGB(C);
    return GetRValue(V) > 150 && GetGValue(V) < 100 && GetBValue(V) < 100;
  }
};

}  // namespace kxlabeltest
