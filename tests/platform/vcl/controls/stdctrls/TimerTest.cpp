// The timer component on the manual clock: when it ticks, what stops and
// restarts it, a handler that frees its timer or raises, and the timer in a
// form file.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/vcl/VclTestSupport.h"
#include "vcl/ExtCtrls.h"
#include "vcl/classes/ClassRegistry.h"
#include "vcl/classes/Filer.h"

using vcltest::Pump;

namespace {

// The timer has no owner, so the fixture frees it. A test that frees it itself must set Timer to
// null, or TearDown would free it a second time.
class TimerTest : public ::testing::Test {
protected:
  void SetUp() override { Timer = new TTimer(nullptr); }
  void TearDown() override {
    if (Timer) Timer->Free();
    Pump();
  }
  // Counts the ticks and checks their Sender.
  void Count() {
    Timer->SetOnTimer([this](TObject* Sender) {
      EXPECT_EQ(Sender, Timer);
      ++Ticks;
    });
  }

  // A member, so the manual clock is in force before SetUp makes the timer and until after
  // TearDown has freed it.
  ManualClockScope Clock;
  TTimer* Timer = nullptr;
  int Ticks = 0;
};

TEST_F(TimerTest, DefaultsAreEnabledAndOneSecond) {
  EXPECT_TRUE(Timer->Enabled());
  EXPECT_EQ(Timer->Interval(), 1000u);
  EXPECT_FALSE(Timer->OnTimer());
  EXPECT_EQ(NextTimerDelay(), -1) << "no window timer without a handler";
  // The second counts from here, where the handler is set.
  Count();
  AdvanceClock(999);
  EXPECT_EQ(Ticks, 0);
  AdvanceClock(1);
  EXPECT_EQ(Ticks, 1);
}

TEST_F(TimerTest, TicksOncePerInterval) {
  Timer->SetInterval(50);
  Count();
  // Ticks come at 50, 100, 150 and 200, with 20 left over. Setting the new interval drops that
  // rest, and 100 / 20 gives 5.
  AdvanceClock(220);
  EXPECT_EQ(Ticks, 4);
  Timer->SetInterval(20);
  Ticks = 0;
  AdvanceClock(100);
  EXPECT_EQ(Ticks, 5);
}

// The timer needs all three: enabled, a nonzero interval and a handler. Each case takes one away
// and gives it back while the other two hold.
TEST_F(TimerTest, DisabledZeroIntervalOrNoHandlerStopIt) {
  Timer->SetInterval(30);
  Count();
  struct Case {
    const char* Name;
    std::function<void()> Stop, Restart;
  } Cases[] = {
      {"Enabled", [&] { Timer->SetEnabled(false); }, [&] { Timer->SetEnabled(true); }},
      {"Interval", [&] { Timer->SetInterval(0); }, [&] { Timer->SetInterval(30); }},
      {"OnTimer", [&] { Timer->SetOnTimer(nullptr); }, [&] { Count(); }},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    Ticks = 0;
    C.Stop();
    EXPECT_EQ(NextTimerDelay(), -1);
    AdvanceClock(100);
    EXPECT_EQ(Ticks, 0);
    C.Restart();
    // A full interval after the restart gives one tick; the 100 that passed while it was stopped
    // are not made up.
    AdvanceClock(30);
    EXPECT_EQ(Ticks, 1);
  }
}

TEST_F(TimerTest, AChangeRestartsTheInterval) {
  Timer->SetInterval(100);
  Count();
  AdvanceClock(80);
  // At 80 the old interval had 20 to go. The new one starts over and ends at 80 + 60 = 140.
  Timer->SetInterval(60);
  AdvanceClock(59);
  EXPECT_EQ(Ticks, 0) << "the new interval counts from the change";
  AdvanceClock(1);
  EXPECT_EQ(Ticks, 1);
  // Setting the same value changes nothing.
  AdvanceClock(30);
  // The timer is 30 into its 60 here. If setting equal values restarted it, the tick would not
  // come after the next 30.
  Timer->SetInterval(60);
  Timer->SetEnabled(true);
  AdvanceClock(30);
  EXPECT_EQ(Ticks, 2);
}

TEST_F(TimerTest, AFreedTimerTicksNoMore) {
  Timer->SetInterval(20);
  Count();
  AdvanceClock(20);
  Timer->Free();
  Timer = nullptr;
  EXPECT_EQ(NextTimerDelay(), -1);
  AdvanceClock(100);
  EXPECT_EQ(Ticks, 1);
}

TEST_F(TimerTest, AHandlerMayFreeItsTimer) {
  Timer->SetInterval(20);
  // The timer must not touch itself once the handler returns, as it is gone by then. Five
  // intervals pass below, and one tick is counted.
  Timer->SetOnTimer([this](TObject*) {
    ++Ticks;
    Timer->Free();
    Timer = nullptr;
  });
  AdvanceClock(100);
  EXPECT_EQ(Ticks, 1);
  EXPECT_EQ(Timer, nullptr);
}

TEST_F(TimerTest, ARaisingHandlerGoesToTheApplication) {
  ASSERT_NE(Application, nullptr);
  std::vector<std::string> Reported;
  TObject* ReportedSender = nullptr;
  // The handler set next refers to locals of this test, so the saved one goes back before they
  // end.
  const TExceptionEvent Saved = Application->OnException;
  Application->OnException = [&](TObject* Sender, const std::exception& E) {
    ReportedSender = Sender;
    Reported.push_back(E.what());
  };
  Timer->SetInterval(20);
  Timer->SetOnTimer([](TObject*) { throw Exception("tick failed"); });
  // Two intervals, and the handler raises in both. The first exception may neither escape from the
  // clock nor stop the timer.
  AdvanceClock(40);
  Application->OnException = Saved;
  EXPECT_EQ(Reported, (std::vector<std::string>{"tick failed", "tick failed"})) << "the timer keeps running";
  EXPECT_EQ(ReportedSender, Timer);
}

class TTimerHolder : public TComponent {
public:
  explicit TTimerHolder(TComponent* AOwner) : TComponent(AOwner) {
    // Ties the name to the method, so that SetMethodProp here and the reader later can find the
    // handler by "Tick".
    RegisterHandler("Tick", &TTimerHolder::Tick);
  }
  void Tick(TObject* Sender) { ++Ticks; }
  int Ticks = 0;
};

TEST_F(TimerTest, ReadsAndWritesItsPropertiesInFormFiles) {
  // The reader creates components from the class names in the text, so TTimer has to be
  // registered.
  EXPECT_EQ(GetClass("TTimer"), TTimer::StaticClass());
  auto* Holder = new TTimerHolder(nullptr);
  Holder->SetName("Holder");
  auto* Pulse = new TTimer(Holder);
  Pulse->SetName("Pulse");
  Pulse->SetInterval(250);
  SetMethodProp(Pulse, "OnTimer", Holder, "Tick");
  auto* Quiet = new TTimer(Holder);
  Quiet->SetName("Quiet");
  Quiet->SetEnabled(false);
  const std::string Text = WriteComponentToString(Holder);
  EXPECT_NE(Text.find("Interval = 250"), std::string::npos) << Text;
  EXPECT_NE(Text.find("OnTimer = Tick"), std::string::npos) << Text;
  EXPECT_NE(Text.find("Enabled = False"), std::string::npos) << Text;
  EXPECT_EQ(Text.find("Interval = 1000"), std::string::npos) << "the default is not written\n" << Text;
  // Takes both timers along, so the ticks counted below can come from the copy alone.
  Holder->Free();

  auto* Copy = new TTimerHolder(nullptr);
  ReadComponentFromString(Text, Copy);
  auto* ReadPulse = dynamic_cast<TTimer*>(Copy->FindComponent("Pulse"));
  auto* ReadQuiet = dynamic_cast<TTimer*>(Copy->FindComponent("Quiet"));
  ASSERT_TRUE(ReadPulse && ReadQuiet) << Text;
  EXPECT_EQ(ReadPulse->Interval(), 250u);
  EXPECT_TRUE(ReadPulse->Enabled());
  EXPECT_FALSE(ReadQuiet->Enabled());
  EXPECT_EQ(ReadQuiet->Interval(), 1000u);
  AdvanceClock(500);
  // 500 / 250 gives two ticks from Pulse; Quiet is disabled and has no handler.
  EXPECT_EQ(Copy->Ticks, 2) << "the read timer runs with its handler";
  Copy->Free();
}

}  // namespace
