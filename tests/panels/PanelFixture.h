// A form with panels on it, a stand-in for the panel group that records the
// messages a panel sends it, and helpers to read what a panel shows.
#pragma once

#include <string>
#include <vector>

#include "PanelsTestSupport.h"
#include "panels/KxPanel.h"
#include "panels/KxPanelItem.h"
#include "platform/vcl/VclTestSupport.h"
#include "winapi/Windows.h"

namespace paneltest {

// Records the panel messages (start, step with its change, stop, moved) and
// paints a solid background that the bodies fade toward.
class TRecordingGroup : public TCustomControl, public IKxPanelGroup {
  KX_CLASS(TRecordingGroup, TCustomControl)
public:
  explicit TRecordingGroup(TComponent* AOwner) : TCustomControl(AOwner), FBackground(new TBitmap(400, 400)) {
    FBackground->Canvas()->Brush()->SetColor(clBlack);
    FBackground->Canvas()->FillRect(TRect{0, 0, 400, 400});
  }
  HDC GetBkDC() override { return FBackground->Canvas()->Handle(); }
  SIZE GetBkSize() override { return SIZE{FBackground->Width(), FBackground->Height()}; }
  struct Entry {
    UINT Msg;
    LPARAM Param;
  };
  std::vector<Entry> Log;
  int Count(UINT Msg) const {
    int N = 0;
    for (const Entry& E : Log) N += E.Msg == Msg;
    return N;
  }
  std::vector<int> Steps() const {
    std::vector<int> Out;
    for (const Entry& E : Log)
      if (E.Msg == PM_PANELANIMATIONSTEP) Out.push_back(static_cast<int>(E.Param));
    return Out;
  }
  void Dispatch(TMessage& Message) override {
    if (Message.Msg >= PM_HEADERCLICK && Message.Msg <= PM_HEADERFOCUS) {
      Log.push_back({Message.Msg, Message.LParam});
      Message.Result = 0;
      return;
    }
    TCustomControl::Dispatch(Message);
  }

protected:
  ~TRecordingGroup() override { FBackground->Free(); }

private:
  TBitmap* FBackground;
};

class PanelTest : public vcltest::FormTest {
protected:
  void SetUp() override {
    vcltest::FormTest::SetUp();
    Form->SetBounds(100, 100, 400, 400);
  }

  TKxPanel* NewPanel(TWinControl* Parent = nullptr, int Left = 10, int Top = 10) {
    auto* P = new TKxPanel(Form);
    P->SetParent(Parent ? Parent : Form);
    P->SetLeft(Left);
    P->SetTop(Top);
    return P;
  }
  TRecordingGroup* NewGroup() {
    auto* G = new TRecordingGroup(Form);
    G->SetParent(Form);
    G->SetBounds(0, 0, 400, 400);
    return G;
  }
  TKxPanelItem* NewItem(TKxBasePanel* Panel, const std::string& Caption) {
    auto* Item = new TKxPanelItem(Form);
    Item->SetCaption(Caption);
    Item->SetParent(Panel);
    return Item;
  }
  // A style of our own with the animation on.
  TKxGroupBaseStyle* NewAnimatedStyle(unsigned Steps = 5, unsigned Speed = 20) {
    auto* S = new TKxGroupBaseStyle(Form);
    S->Animation()->SetEnabled(true);
    S->Animation()->SetSteps(Steps);
    S->Animation()->SetSpeed(Speed);
    return S;
  }
  // Heights after each timer tick until the animation is over.
  std::vector<int> RunTicks(TKxBasePanel* Panel, unsigned Speed = 20, int Limit = 100) {
    std::vector<int> Heights;
    while (Panel->Animating() && Limit-- > 0) {
      AdvanceClock(Speed);
      Heights.push_back(Panel->Height());
    }
    return Heights;
  }
};

}  // namespace paneltest
