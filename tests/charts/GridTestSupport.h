// Shared helpers of the value grid and simple grid tests: a form that shows
// the control, the colour of a pixel of it, and a count of the GDI objects
// alive.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/vcl/VclTestSupport.h"
#include "vcl/classes/TypInfo.h"
#include "vcl/graphics/Colors.h"
#include "winapi/gdi/GdiObjects.h"

namespace gridtest {

// The colour as plain RGB (system colours resolved), for comparing pixels.
inline COLORREF Rgb(TColor Color) { return ColorToRGB(Color); }

// GDI objects alive of every kind a control could leak.
inline std::array<int, 6> LiveGdiObjects() {
  return {GdiLiveObjects(OBJ_PEN), GdiLiveObjects(OBJ_BRUSH), GdiLiveObjects(OBJ_FONT),
          GdiLiveObjects(OBJ_BITMAP), GdiLiveObjects(OBJ_REGION),
          GdiLiveObjects(OBJ_DC) + GdiLiveObjects(OBJ_MEMDC)};
}

// The names of the published properties, in order.
inline std::vector<std::string> PublishedNames(TObject* Instance) {
  std::vector<std::string> Names;
  for (const TPropInfo* Info : GetPropList(Instance)) Names.push_back(Info->Name());
  return Names;
}

// A white form at a known place; Show paints it.
class ControlOnFormTest : public vcltest::FormTest {
protected:
  template <class T>
  T* Place(int Left, int Top, int Width, int Height) {
    auto* Control = new T(Form);
    Control->SetParent(Form);
    Control->SetBounds(Left, Top, Width, Height);
    return Control;
  }
  // Paints what is pending and reads a pixel of Control (client coordinates).
  COLORREF PixelOf(TControl* Control, int X, int Y) {
    vcltest::Pump();
    return ShownPixelOf(Control, X, Y);
  }
  // The pixel as the form shows it now, without painting first.
  COLORREF ShownPixelOf(TControl* Control, int X, int Y) {
    return Rgb(PixelAt(Control->Left() + X, Control->Top() + Y));
  }
};

}  // namespace gridtest
