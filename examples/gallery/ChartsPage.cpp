// The charts: the same 3D pie at each quality (1x, 2x and 4x supersampling)
// with legend and captions; the status line names the section under the
// mouse.
#include "GalleryPage.h"
#include "charts/KxPie.h"
#include "vcl/StdCtrls.h"

namespace {

struct SampleSection {
  const char* Caption;
  double Value;
  TColor Color;
};

constexpr SampleSection kSections[] = {
    {"Tables", 30, static_cast<TColor>(0x3C8CE6)},   {"Monitors", 22, static_cast<TColor>(0xB48246)},
    {"Cars", 18, static_cast<TColor>(0x50B45A)},     {"Bikes", 12, static_cast<TColor>(0x3C3CC8)},
    {"Phones", 10, static_cast<TColor>(0xA05AA0)},   {"Books", 8, static_cast<TColor>(0x28C8DC)},
};

struct Quality {
  const char* Name;
  TKxSmoothingMode Mode;
};

constexpr Quality kQualities[] = {{"1x", smNoSmoothing}, {"2x", smMMXSmoothing2x}, {"4x", smMMXSmoothing4x}};

TKxPie* NewPie(TWinControl* Container, const Quality& Q, int Left, TGalleryStatus& Status) {
  auto* Pie = new TKxPie(Container->Owner());
  Pie->SetName(std::string("Pie") + Q.Name);
  Pie->SetParent(Container);
  Pie->SetBounds(Left, 40, 250, 330);
  Pie->SetColor(clWhite);
  Pie->Values()->BeginUpdate();
  for (const SampleSection& S : kSections) {
    TKxPieValue* V = Pie->Values()->Add();
    V->SetValue(S.Value);
    V->SetColor(S.Color);
    V->SetCaption(S.Caption);
    V->SetLegend(S.Caption);
    V->SetShowLegend(true);
  }
  Pie->Values()->EndUpdate();
  Pie->SetPieZAngle(50);
  Pie->SetPieHeight(24);
  Pie->SetPieStartAngle(-30);
  Pie->SetPieEdgeColor(DarkerThanSurface);
  Pie->PieText()->SetTextType(ctPercent);
  Pie->SetShowLegend(true);
  Pie->SetPieLegendPosition(lpBottom);
  Pie->SetQuality(Q.Mode);
  const std::string Name = Q.Name;
  Pie->OnSectorMouseEnter = [&Status, Name](TObject*, TKxPieValue* Section) {
    Status.SetStatus("Section under the mouse: " + Section->Caption() + " (" + Name + ")");
  };
  Pie->OnSectorMouseLeave = [&Status](TObject*, TKxPieValue*) { Status.SetStatus("No section under the mouse."); };
  Pie->OnSectorMouseDown = [&Status, Name](TObject*, TMouseButton, TShiftState, int, int, TKxPieValue* Section) {
    Status.SetStatus("Pressed on section: " + Section->Caption() + " (" + Name + ")");
  };
  return Pie;
}

void BuildChartsPage(TWinControl* Container, TGalleryStatus& Status) {
  int Left = 10;
  for (const Quality& Q : kQualities) {
    auto* Title = new TLabel(Container->Owner());
    Title->SetParent(Container);
    Title->SetBounds(Left + 4, 14, 240, 17);
    Title->SetCaption(std::string("Quality ") + Q.Name);
    NewPie(Container, Q, Left, Status);
    Left += 260;
  }
}

const bool Registered = RegisterGalleryPage({"Charts", 60, BuildChartsPage});

}  // namespace
