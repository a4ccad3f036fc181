// Arbitrary markup through the formatted label: the tag parser, the layout
// at random widths and qualities with random shadow settings, a paint into
// a bitmap and the link tracking of a few mouse moves and clicks.  Every
// pass must keep its structures consistent: one tag-set byte per plain
// character and a zero byte past them, links numbered in order, nothing
// tracked that a layout freed.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "foundation/KxUtils.h"
#include "text/KxLabel.h"
#include "vcl/Forms.h"
#include "vcl/graphics/Bitmap.h"
#include "winapi/Windows.h"

namespace {

struct Scene {
  TCustomForm* Form;
  TKxLabel* Label;
  TBitmap* Target;
  Scene() {
    Form = TCustomForm::Create<TForm>(nullptr);
    Form->SetBounds(0, 0, 700, 300);
    Label = new TKxLabel(Form);
    Label->SetParent(Form);
    Target = new TBitmap();
    Target->SetPixelFormat(pf32bit);
    Target->SetSize(256, 128);
  }
};

Scene& TheScene() {
  static Scene* S = new Scene();
  return *S;
}

void Check(bool Condition) {
  if (!Condition) std::abort();
}

void CheckStructures(TKxLabel* L) {
  const std::string Plain = L->GetLabelText();
  Check(L->TagSets().size() == Plain.size() + 1);
  Check(L->TagSets().back() == 0);
  for (int I = 0; I < L->Links()->Count(); ++I) {
    TLink* Link = L->Links()->Link(I);
    Check(Link->Index == I);
    Check(Link->StartPos >= 1 && Link->StartPos <= Link->EndPos);
    Check(Link->ItemCount() >= 1);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  if (Size < 8) return 0;
  Scene& S = TheScene();
  TKxLabel* L = S.Label;
  const int Width = 1 + (Data[0] | (Data[1] << 8)) % 700;
  const TKxSmoothingMode Quality = static_cast<TKxSmoothingMode>(Data[2] % 4);
  const std::uint8_t Options = Data[3];
  const int Distance = static_cast<std::int8_t>(Data[4]);
  const int Angle = static_cast<std::int16_t>(Data[5] | (Data[6] << 8)) % 361;
  const int DrawOffset = Data[7] % 64;
  const std::string Caption(reinterpret_cast<const char*>(Data + 8), Size - 8);

  TKxNoMMXScope* NoMMX = (Options & 0x80) ? new TKxNoMMXScope() : nullptr;
  L->SetAutoSize((Options & 1) != 0);
  L->SetWordWrap((Options & 2) != 0);
  L->SetShadow((Options & 4) != 0);
  L->SetLabelType((Options & 8) ? ltLink : ltFormated);
  L->SetAllowLinkFormatting((Options & 16) != 0);
  L->SetTransparent((Options & 32) != 0);
  L->SetEnabled((Options & 64) == 0);
  L->SetShadowDistance(Distance);
  L->SetShadowAngle(Angle);
  L->SetQuality(Quality);
  L->SetDrawOffset(DrawOffset);
  L->SetBounds(0, 0, Width, 60);
  L->SetCaption(Caption);
  L->ReInit();
  CheckStructures(L);
  Check(L->CurrentLink() == nullptr && L->ClickedLink() == nullptr);

  L->Perform(WM_PAINT, reinterpret_cast<WPARAM>(S.Target->Canvas()->Handle()), 0);
  CheckStructures(L);

  std::string Clicked;
  L->OnLinkClick = [L, &Clicked](int Index, const std::string& Text, const std::string&) {
    Check(Index >= 0 && Index < L->Links()->Count());
    Clicked = Text;
  };
  for (int I = 0; I < 4; ++I) {
    const int X = (Data[I % 8] * 3) % (Width + 10), Y = (Data[(I + 3) % 8]) % 70;
    L->Perform(WM_MOUSEMOVE, 0, MAKELPARAM(X, Y));
    L->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(X, Y));
    L->Perform(WM_LBUTTONUP, 0, MAKELPARAM(X, Y));
  }
  L->Perform(CM_MOUSELEAVE, 0, 0);
  L->OnLinkClick = nullptr;
  delete NoMMX;
  return 0;
}
