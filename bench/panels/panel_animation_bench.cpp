// One animation step of a collapsing or expanding panel (the height change,
// the body's blend with the background, the panels below moved along and
// everything repainted that the step made invalid) against a full repaint
// of the same area, in one run; and the step's cost for growing numbers of
// items, which must grow linearly.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "panels/KxPanel.h"
#include "panels/KxPanelItem.h"
#include "vcl/Forms.h"
#include "winapi/Clock.h"
#include "winapi/Windows.h"

namespace {

// Stacks panels and moves the followers of an animating panel, as a panel
// group does; lends a plain background for the fade.  Its window clips its
// children, as a group's does.
class TBenchGroup : public TCustomControl, public IKxPanelGroup {
  KX_CLASS(TBenchGroup, TCustomControl)
public:
  explicit TBenchGroup(TComponent* AOwner) : TCustomControl(AOwner), FBackground(new TBitmap(220, 2400)) {
    FBackground->Canvas()->Brush()->SetColor(clNavy);
    FBackground->Canvas()->FillRect(TRect{0, 0, 220, 2400});
  }
  HDC GetBkDC() override { return FBackground->Canvas()->Handle(); }
  SIZE GetBkSize() override { return SIZE{FBackground->Width(), FBackground->Height()}; }
  void CreateParams(TCreateParams& Params) override {
    TCustomControl::CreateParams(Params);
    Params.Style |= WS_CLIPCHILDREN;
  }
  void Dispatch(TMessage& Message) override {
    if (Message.Msg == PM_PANELANIMATIONSTEP) return MoveFollowers(reinterpret_cast<TControl*>(Message.WParam),
                                                                  static_cast<int>(Message.LParam));
    if (Message.Msg >= PM_HEADERCLICK && Message.Msg <= PM_HEADERFOCUS) return;
    TCustomControl::Dispatch(Message);
  }

protected:
  ~TBenchGroup() override { FBackground->Free(); }
  void Paint() override { BitBlt(Canvas()->Handle(), 0, 0, Width(), Height(), GetBkDC(), 0, 0, SRCCOPY); }

private:
  // Everything below the panel moves by the height change in one scroll of
  // the pixels (the child windows go along), so only the strip the scroll
  // uncovers is painted again.
  void MoveFollowers(TControl* Panel, int Delta) {
    if (Delta == 0) return;
    const int OldBottom = Panel->Top() + Panel->Height() - Delta;
    RECT Below{0, OldBottom, Width(), Height()};
    ScrollWindowEx(Handle(), 0, Delta, &Below, nullptr, nullptr, nullptr, SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
  }
  TBitmap* FBackground;
};

struct Scene {
  TCustomForm* Form = nullptr;
  TBenchGroup* Group = nullptr;
  TKxPanel* Animated = nullptr;

  explicit Scene(int Items, int Panels = 4) {
    UseManualClock();
    Form = TCustomForm::Create<TForm>(nullptr);
    Form->SetBorderStyle(bsNone);
    Form->SetBounds(0, 0, 240, 900);
    Group = new TBenchGroup(Form);
    Group->SetParent(Form);
    Group->SetBounds(0, 0, 240, 900);
    auto* Style = new TKxGroupBaseStyle(Form);
    Style->Animation()->SetEnabled(true);
    Style->Header()->SetEdgeWidth(4);
    int Top = 8;
    for (int P = 0; P < Panels; ++P) {
      auto* Panel = new TKxPanel(Group);
      Panel->SetParent(Group);
      Panel->SetBounds(10, Top, 200, 120);
      Panel->SetCaption("Panel");
      Panel->SetCustomStyle(Style);
      Panel->SetAutoHeight(true);
      for (int I = 0; I < (P == 0 ? Items : 3); ++I) {
        auto* Item = new TKxPanelItem(Form);
        Item->SetCaption("Item");
        Item->SetParent(Panel);
      }
      if (P == 0) Animated = Panel;
      Top += Panel->Height() + 8;
    }
    Form->Show();
    PumpMessages();
  }
  ~Scene() {
    Form->Free();
    PumpMessages();
    UseRealClock();
  }

  // Starts the next collapse or expand when the last one is over.
  void ArmAnimation() {
    if (Animated->Animating()) return;
    Animated->SetState(Animated->State() == psMaximized ? psMinimized : psMaximized);
  }
  void Step() {
    Animated->Perform(WM_TIMER, 1, 0);
    PumpMessages();
  }
  void FullRepaint() {
    RedrawWindow(Group->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpMessages();
  }
};

// The step's share of a full repaint of the group, measured side by side.
void BM_StepShareOfFullRepaint(benchmark::State& state) {
  Scene S(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  using Clock = std::chrono::steady_clock;
  double Step = 0, Full = 0;
  long Rounds = 0;
  for (auto _ : state) {
    S.ArmAnimation();
    auto T0 = Clock::now();
    S.Step();
    auto T1 = Clock::now();
    S.FullRepaint();
    auto T2 = Clock::now();
    Step += std::chrono::duration<double>(T1 - T0).count();
    Full += std::chrono::duration<double>(T2 - T1).count();
    ++Rounds;
  }
  state.counters["step_us"] = Step / Rounds * 1e6;
  state.counters["full_us"] = Full / Rounds * 1e6;
  state.counters["share_percent"] = 100.0 * Step / Full;
}
// Arguments: the items of the animating panel, the panels in the column
// (the animating one first, the others follow it).
BENCHMARK(BM_StepShareOfFullRepaint)->Args({8, 4})->Args({8, 1})->Unit(benchmark::kMicrosecond);

// One step alone, for 10, 40 and 160 items: the time per item must stay
// flat (linear growth), not rise with the count.
void BM_StepByItems(benchmark::State& state) {
  Scene S(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    S.ArmAnimation();
    S.Step();
  }
  state.counters["items"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_StepByItems)->Arg(10)->Arg(40)->Arg(160)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
