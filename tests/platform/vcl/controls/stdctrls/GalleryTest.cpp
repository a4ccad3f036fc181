// Every standard control in its states on one form, painted headless.
// Each control must have painted its own pixels; with KX_STDCTRLS_SHOT set
// to a file name the form is also saved as a PNG to look at.
#include "StdCtrlsTestSupport.h"

#include <cstdlib>
#include <cstring>

#include "vcl/Buttons.h"
#include "vcl/ExtCtrls.h"
#include "vcl/StdCtrls.h"
#include "vcl/graphics/kxpngimage.h"
#include "winapi/gdi/GdiObjects.h"

using namespace stdtest;
using vcltest::Pump;

namespace {

class GalleryTest : public ControlTest {
protected:
  // Saves the form, or Scale times enlarged (nearest pixels) to look at
  // single pixels.
  void SaveForm(const std::string& FileName, int Scale = 1) {
    WindowSurface Surface{};
    ASSERT_TRUE(GetWindowSurface(Form->Handle(), &Surface));
    auto* Shot = new TBitmap(Surface.width, Surface.height);
    Shot->SetPixelFormat(pf32bit);
    for (int Y = 0; Y < Surface.height; ++Y)
      std::memcpy(Shot->ScanLine(Y), static_cast<const unsigned char*>(Surface.bits) + Y * Surface.stride,
                  static_cast<std::size_t>(Surface.width) * 4);
    if (Scale > 1) {
      auto* Big = new TBitmap(Surface.width * Scale, Surface.height * Scale);
      Big->SetPixelFormat(pf32bit);
      Big->Canvas()->StretchDraw(RECT{0, 0, Surface.width * Scale, Surface.height * Scale}, Shot);
      Shot->Free();
      Shot = Big;
    }
    auto* Png = new TPNGObject();
    Png->Assign(Shot);
    Png->SaveToFile(FileName);
    Png->Free();
    Shot->Free();
  }
  // Distinct colours painted inside a control's bounds.
  int ColoursIn(TControl* C) {
    std::vector<COLORREF> Seen;
    const RECT R = C->BoundsRect();
    for (int Y = R.top; Y < R.bottom; ++Y)
      for (int X = R.left; X < R.right; ++X) {
        const COLORREF V = ColorToRGB(PixelAt(X, Y));
        if (std::find(Seen.begin(), Seen.end(), V) == Seen.end()) Seen.push_back(V);
      }
    return static_cast<int>(Seen.size());
  }
  static TBitmap* ArrowGlyph() {
    auto* G = new TBitmap(16, 16);
    G->Canvas()->Brush()->SetColor(clFuchsia);
    G->Canvas()->FillRect(RECT{0, 0, 16, 16});
    G->Canvas()->Brush()->SetColor(clNavy);
    for (int I = 0; I < 6; ++I) G->Canvas()->FillRect(RECT{4 + I, 2 + I, 5 + I, 14 - I});
    return G;
  }
  void BuildGallery();
  std::vector<TControl*> All;
  std::vector<TSpeedButton*> Speeds;
  TLabel* Yellow = nullptr;
  TButton* Pressed = nullptr;
};

TEST_F(GalleryTest, EveryControlPaintsInEachState) {
  BuildGallery();
  // A label paints its background and its text; buttons and panels add
  // the light and dark lines of their frames.
  for (TControl* C : All)
    EXPECT_GE(ColoursIn(C), dynamic_cast<TLabel*>(C) ? 2 : 3) << C->Caption() << " painted its face and text";
  EXPECT_EQ(PixelAt(Yellow->Left() + 1, Yellow->Top() + 1), clYellow);
  if (const char* File = std::getenv("KX_STDCTRLS_SHOT")) {
    SaveForm(File);
    SaveForm(std::string(File) + ".x3.png", 3);
  }
}

TEST_F(GalleryTest, ThousandRepaintsInChangingStatesLeakNoGdiObjects) {
  BuildGallery();
  // One round of every state: new glyph frames, the latched pattern,
  // owner-drawn and pressed faces; every window painted.
  auto Round = [&](int I) {
    Speeds[0]->SetEnabled(I % 2 == 0);
    Speeds[1]->SetDown(I % 3 != 0);
    if (I % 10 == 0) {
      TBitmap* Glyph = ArrowGlyph();
      Speeds[2]->SetGlyph(Glyph);
      Glyph->Free();
    }
    SendMessage(Pressed->Handle(), BM_SETSTATE, I % 2, 0);
    vcltest::RepaintEveryWindow(Form);
  };
  // The baseline comes before the rounds, once the form is painted whole
  // in the last state of a round, which every glyph frame it keeps
  // matches again at the end.
  Round(999);
  const int Before = GdiLiveObjectTotal();
  for (int I = 0; I < 1000; ++I) Round(I);
  EXPECT_EQ(GdiLiveObjectTotal(), Before);
}

void GalleryTest::BuildGallery() {
  Form->SetBounds(50, 50, 420, 300);
  Form->SetColor(clBtnFace);
  auto Label = [&](const char* Caption, int X, int Y) {
    auto* L = new TLabel(Form);
    L->SetParent(Form);
    L->SetBounds(X, Y, 10, 10);
    L->SetCaption(Caption);
    All.push_back(L);
    return L;
  };
  Label("&Plain label", 10, 10);
  Label("Disabled label", 10, 30)->SetEnabled(false);
  Yellow = Label("Opaque yellow", 10, 50);
  Yellow->SetColor(clYellow);
  auto Button = [&](const char* Caption, int X, int Y) {
    auto* B = new TButton(Form);
    B->SetParent(Form);
    B->SetBounds(X, Y, 90, 25);
    B->SetCaption(Caption);
    All.push_back(B);
    return B;
  };
  TButton* Ok = Button("OK", 150, 10);
  Ok->SetDefault(true);
  Button("Cancel", 150, 40);
  Pressed = Button("Pressed", 150, 70);
  Button("Disabled", 150, 100)->SetEnabled(false);
  TBitmap* Glyph = ArrowGlyph();
  auto Speed = [&](const char* Caption, int X, int Y, int Group) {
    auto* S = new TSpeedButton(Form);
    S->SetParent(Form);
    S->SetBounds(X, Y, 80, 26);
    S->SetCaption(Caption);
    S->SetGlyph(Glyph);
    S->SetGroupIndex(Group);
    All.push_back(S);
    Speeds.push_back(S);
    return S;
  };
  Speed("Up", 260, 10, 0);
  Speed("Down", 260, 40, 1)->SetDown(true);
  Speed("Off", 260, 70, 0)->SetEnabled(false);
  TSpeedButton* Flat = Speed("Flat", 260, 100, 0);
  Flat->SetFlat(true);
  TSpeedButton* Top = Speed("Top", 345, 10, 0);
  Top->SetBounds(345, 10, 60, 50);
  Top->SetLayout(blGlyphTop);
  Glyph->Free();
  auto Panel = [&](const char* Caption, int X, int Y, TBevelCut Outer, TBevelCut Inner) {
    auto* P = new TPanel(Form);
    P->SetParent(Form);
    P->SetBounds(X, Y, 120, 50);
    P->SetCaption(Caption);
    P->SetBevelOuter(Outer);
    P->SetBevelInner(Inner);
    All.push_back(P);
    return P;
  };
  Panel("Raised", 10, 140, bvRaised, bvNone);
  TPanel* Both = Panel("Raised/lowered", 140, 140, bvRaised, bvLowered);
  Both->SetBevelWidth(2);
  Both->SetBorderWidth(2);
  Panel("Lowered", 270, 140, bvLowered, bvNone)->SetBorderStyle(bsSingle);
  ShowForm();
  SendMessage(Pressed->Handle(), BM_SETSTATE, TRUE, 0);
  MoveTo(Flat, 10, 10);
  Pump();
}

}  // namespace
