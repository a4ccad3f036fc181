// Fixtures for the header and tab control tests: a shown form, mouse and
// keyboard helpers in control coordinates, themes switched per test, and
// pictures of the form saved as PNG when KX_SCREENSHOT_DIR is set.
#pragma once

#include <cstdlib>
#include <string>

#include "platform/vcl/VclTestSupport.h"
#include "vcl/ComCtrls.h"
#include "vcl/kernel/Screen.h"
#include "vcl/controls/ThemeServices.h"
#include "vcl/graphics/Bitmap.h"
#include "vcl/graphics/kxpngimage.h"

namespace comctrlstest {

class ControlTest : public vcltest::FormTest {
protected:
  void SetUp() override {
    FormTest::SetUp();
    WasThemed = ThemeServices()->ThemesEnabled();
    ThemeServices()->SetThemesEnabled(false);
    Form->SetBounds(100, 100, 400, 300);
    Form->SetColor(clBtnFace);
  }
  void TearDown() override {
    FormTest::TearDown();
    ThemeServices()->SetThemesEnabled(WasThemed);
  }
  void SetThemed(bool Themed) {
    ThemeServices()->SetThemesEnabled(Themed);
    Form->Invalidate();
    vcltest::Pump();
  }

  void Down(TControl* C, int X, int Y) {
    const POINT P = At(C, X, Y);
    SimulateMouseDown(MouseButton::Left, P.x, P.y);
    vcltest::Pump();
  }
  void Up(TControl* C, int X, int Y) {
    const POINT P = At(C, X, Y);
    SimulateMouseUp(MouseButton::Left, P.x, P.y);
    vcltest::Pump();
  }
  void Click(TControl* C, int X, int Y) {
    Down(C, X, Y);
    Up(C, X, Y);
  }
  void Key(UINT VirtualKey) {
    SimulateKeyPress(VirtualKey);
    vcltest::Pump();
  }
  // Colour of a pixel at a client point of a control on the form.
  TColor Pixel(TControl* C, int X, int Y) {
    const POINT P = C->ClientToParent(POINT{X, Y}, Form);
    return PixelAt(P.x, P.y);
  }
  static POINT Centre(const RECT& R) { return POINT{(R.left + R.right) / 2, (R.top + R.bottom) / 2}; }

  // Saves the form's picture as <KX_SCREENSHOT_DIR>/<Name>.png when asked to.
  void Screenshot(const std::string& Name) {
    const char* Dir = std::getenv("KX_SCREENSHOT_DIR");
    if (!Dir || !*Dir) return;
    vcltest::Pump();
    TBitmap* Picture = new TBitmap(Form->Width(), Form->Height());
    Form->PaintTo(Picture->Canvas()->Handle(), 0, 0);
    TPNGObject* Png = new TPNGObject();
    Png->Assign(Picture);
    Png->SaveToFile(std::string(Dir) + "/" + Name + ".png");
    Png->Free();
    Picture->Free();
  }

  bool WasThemed = true;
};

}  // namespace comctrlstest
