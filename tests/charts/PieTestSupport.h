// A form with a pie on it, and helpers to read the pie's rendering.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>

#include "charts/KxPie.h"
#include "platform/vcl/VclTestSupport.h"

namespace pietest {

class PieTest : public vcltest::FormTest {
protected:
  TKxPie* NewPie(std::initializer_list<double> Values, int W = 160, int H = 160) {
    auto* Pie = new TKxPie(Form);
    Pie->SetParent(Form);
    Pie->SetBounds(0, 0, W, H);
    Pie->SetColor(clWhite);
    Pie->Values()->BeginUpdate();
    for (double V : Values) Pie->Values()->Add()->SetValue(V);
    Pie->Values()->EndUpdate();
    return Pie;
  }
  // The colour of a pixel of the pie's buffer.
  static TColor BufferPixel(TKxPie* Pie, int X, int Y) { return Pie->Buffer()->Canvas()->Pixels(X, Y); }
  // Pixels of the buffer that differ from the background colour.
  static int DrawnPixels(TKxPie* Pie) {
    int N = 0;
    for (int Y = 0; Y < Pie->Height(); ++Y)
      for (int X = 0; X < Pie->Width(); ++X) N += BufferPixel(Pie, X, Y) != clWhite;
    return N;
  }
};

}  // namespace pietest
