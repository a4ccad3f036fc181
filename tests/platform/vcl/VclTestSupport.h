// Small fixtures for the control tests: painted test controls that log
// what happens to them, a form on screen, and pumping helpers.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vcl/Forms.h"
#include "winapi/Clock.h"
#include "winapi/InputSimulator.h"
#include "winapi/WindowHost.h"
#include "winapi/Windows.h"

namespace vcltest {

// One line per event, in order.
using Log = std::vector<std::string>;

inline std::string Join(const Log& log) {
  std::string out;
  for (const auto& line : log) {
    if (!out.empty()) out += ", ";
    out += line;
  }
  return out;
}

inline void Pump() {
  if (Application) Application->ProcessMessages();
  PumpMessages();
}

// Repaints the control's window and every window inside it at once, as
// leak checks need: invalidating a form alone repaints none of its child
// windows.
inline void RepaintEveryWindow(TWinControl* Control) {
  ::RedrawWindow(Control->Handle(), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  Pump();
}

// A windowed control that fills itself with one colour.
class TSolidWindow : public TCustomControl {
  KX_CLASS(TSolidWindow, TCustomControl)
public:
  explicit TSolidWindow(TComponent* AOwner) : TCustomControl(AOwner) { SetBounds(0, 0, 50, 50); }
  TColor Fill = clRed;
  int Paints = 0;
  using TWinControl::Focused;

protected:
  void Paint() override {
    ++Paints;
    Canvas()->Brush()->SetColor(Fill);
    Canvas()->FillRect(ClientRect());
  }
};

// A windowless control that fills more than its bounds (the parent must
// clip it) with one colour.
class TSolidGraphic : public TGraphicControl {
  KX_CLASS(TSolidGraphic, TGraphicControl)
public:
  explicit TSolidGraphic(TComponent* AOwner) : TGraphicControl(AOwner) { SetBounds(0, 0, 20, 20); }
  TColor Fill = clBlue;
  int Paints = 0;

protected:
  void Paint() override {
    ++Paints;
    Canvas()->Brush()->SetColor(Fill);
    Canvas()->FillRect(RECT{-50, -50, Width() + 50, Height() + 50});
  }
};

// A form placed at a known spot, shown, with its window made; freed at the
// end of the test.
class FormTest : public ::testing::Test {
protected:
  void SetUp() override {
    ResetInputState();
    Form = TCustomForm::Create<TForm>(nullptr);
    Form->SetBorderStyle(bsNone);
    Form->SetBounds(100, 100, 300, 200);
    Form->SetColor(clWhite);
  }
  void TearDown() override {
    if (Form) Form->Free();
    Form = nullptr;
    Pump();
    ResetInputState();
  }
  void ShowForm() {
    Form->Show();
    Pump();
  }
  // Screen point of a client point of a control.
  static POINT At(TControl* Control, int X, int Y) { return Control->ClientToScreen(POINT{X, Y}); }
  void MoveTo(TControl* Control, int X, int Y) {
    const POINT P = At(Control, X, Y);
    SimulateMouseMove(P.x, P.y);
    Pump();
  }
  // The colour of a pixel of the form's backing bitmap, at a client point.
  TColor PixelAt(int X, int Y) {
    WindowSurface Surface{};
    if (!GetWindowSurface(Form->Handle(), &Surface)) return clNone;
    POINT P = Form->ClientToScreen(POINT{X, Y});
    RECT W{};
    ::GetWindowRect(Form->Handle(), &W);
    const int SX = P.x - W.left, SY = P.y - W.top;
    if (SX < 0 || SY < 0 || SX >= Surface.width || SY >= Surface.height) return clNone;
    const auto* Row = static_cast<const unsigned char*>(Surface.bits) + SY * Surface.stride;
    const unsigned char* Px = Row + SX * 4;
    return static_cast<TColor>(RGB(Px[2], Px[1], Px[0]));
  }

  TCustomForm* Form = nullptr;
};

}  // namespace vcltest
