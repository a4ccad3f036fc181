// The monitors: a value grid of processor and memory load with an alarm
// line at 80 %, two level meters in different schemes showing the same
// values, and a bar grid of network traffic, all fed by one timer.  The
// feed is a made-up but repeatable load, so pictures are the same on every
// run; the status line counts the steps.
#include <cmath>
#include <string>

#include "GalleryPage.h"
#include "charts/KxGrid.h"
#include "charts/KxSimpleGrid.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

namespace {

// A load that wanders: a slow wave, a faster one and a little noise.
class TMadeUpLoad {
public:
  TMadeUpLoad(double Base, double Swing, double Period) : FBase(Base), FSwing(Swing), FPeriod(Period) {}
  int Next() {
    ++FStep;
    FNoise = FNoise * 1103515245u + 12345u;
    const double Jitter = static_cast<double>((FNoise >> 16) % 11) - 5;
    const double Wave = std::sin(FStep / FPeriod) + 0.4 * std::sin(FStep / (FPeriod / 5));
    const double Value = FBase + FSwing * Wave + Jitter;
    return static_cast<int>(std::lround(std::fmin(100, std::fmax(0, Value))));
  }

private:
  double FBase, FSwing, FPeriod;
  int FStep = 0;
  unsigned FNoise = 7;
};

class TMonitorsPage : public TForm {
  KX_CLASS(TMonitorsPage, TForm)
public:
  explicit TMonitorsPage(TComponent* AOwner) : TForm(AOwner) {
    RegisterHandler("PulseTimer", &TMonitorsPage::PulseTimer);
  }

  TGalleryStatus* Status = nullptr;
  // The page the monitors show on: the ticks are reported only while it
  // shows, so that other pages keep their own status line.
  TWinControl* Container = nullptr;

  // One step of every monitor.
  void PulseTimer(TObject*) {
    Step();
    ++FTicks;
    if (Status && Container && Container->GetShowing())
      Status->SetStatus("Tick " + std::to_string(FTicks) + ": processor " + std::to_string(FCpuNow) +
                        " %, memory " + std::to_string(FMemoryNow) + " %, received " +
                        std::to_string(FTrafficNow) + " MB/s");
  }

  // Steps enough to fill the pictures before the page first shows.
  void FillHistory(int Steps) {
    for (int I = 0; I < Steps; ++I) Step();
  }

protected:
  ~TMonitorsPage() override = default;

private:
  template <class T>
  T* Find(const char* Name) const {
    return static_cast<T*>(FindComponent(Name));
  }

  void Step() {
    FCpuNow = FCpu.Next();
    FMemoryNow = FMemory.Next();
    FTrafficNow = FTraffic.Next() / 2;
    auto* History = Find<TKxGrid>("History");
    History->Graphs()->Items(0)->SetDynamicValue(FCpuNow);
    History->Graphs()->Items(1)->SetDynamicValue(FMemoryNow);
    History->RepaintGrid();
    auto* Traffic = Find<TKxGrid>("Traffic");
    Traffic->Graphs()->Items(0)->SetDynamicValue(FTrafficNow * 2);
    Traffic->RepaintGrid();
    Find<TKxSimpleGrid>("CpuMeter")->RepaintGrid(static_cast<unsigned>(FCpuNow));
    Find<TKxSimpleGrid>("MemoryMeter")->RepaintGrid(static_cast<unsigned>(FMemoryNow));
  }

  TMadeUpLoad FCpu{45, 30, 9};
  TMadeUpLoad FMemory{60, 12, 40};
  TMadeUpLoad FTraffic{35, 30, 5};
  int FCpuNow = 0, FMemoryNow = 0, FTrafficNow = 0;
  int FTicks = 0;
};

void BuildMonitorsPage(TWinControl* Container, TGalleryStatus& Status) {
  auto* Page = TCustomForm::Create<TMonitorsPage>(Container->Owner());
  Page->Status = &Status;
  Page->Container = Container;
  AdoptPageForm(Page, Container);
  Page->FillHistory(600);
}

const bool Registered = RegisterGalleryPage({"Monitors", 65, BuildMonitorsPage});

}  // namespace
