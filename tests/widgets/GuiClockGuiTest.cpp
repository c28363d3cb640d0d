#include "widgets/GMeter.h"
#include "widgets/GTimer.h"
#include "widgets/GuiClock.h"

#include "GuiTestSupport.h"
#include "SteppedMeterClock.h"

#include <memory>

namespace {

// The meters' clock with its timer stopped and its time in the test's hand.
class SteppedClockTest : public ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        ASSERT_NE(meterTimer, nullptr);
        stepped = std::make_unique<SteppedMeterClock>();
        clock = stepped->clock;
        ASSERT_NE(clock, nullptr);
    }
    void TearDown() override {
        stepped.reset();
        ControlTest::TearDown();
    }

    void Step(int ms) { stepped->Step(ms); }

    std::unique_ptr<SteppedMeterClock> stepped;
    GuiClock* clock = nullptr;
};

TEST_F(SteppedClockTest, AMeterFallsExactlyAsFarAsTheClockWasStepped) {
    auto* meter = new GMeter(panel, wxID_ANY, wxPoint(5, 5), wxSize(10, 250), true);
    meter->SetLevel(50);
    ASSERT_EQ(meter->barHeight, 125);

    // One pixel per 2 ms: after 10 ms, 5 rows have fallen.
    Step(10);
    EXPECT_EQ(meter->elapsed, 10);
    EXPECT_EQ(meter->fallRemaining, 120);
    // Ticks while time stands still move nothing.
    for (int i = 0; i < 5; ++i) Step(0);
    EXPECT_EQ(meter->fallRemaining, 120);

    // At 250 ms the bar is down; the next tick drops the peak line by elapsed / 100.
    Step(240);
    EXPECT_EQ(meter->fallRemaining, 0);
    Step(10);
    EXPECT_EQ(meter->peakPos, 125 - 260 / 100);
    meter->Destroy();
}

TEST_F(SteppedClockTest, AStoppedClockTicksOnlyWhenTold) {
    int ticks = 0;
    ClockSubscription subscription(*clock, [&ticks](ClockMillis) { ++ticks; });
    EXPECT_FALSE(clock->IsRunning());
    EXPECT_FALSE(meterTimer->IsRunning()) << "the meters stand still with their clock";
    Settle(5);
    EXPECT_EQ(ticks, 0);
    Step(1);
    EXPECT_EQ(ticks, 1);
    subscription.End();
    EXPECT_FALSE(subscription.Active());
    Step(1);
    EXPECT_EQ(ticks, 1);
}

TEST(GuiClock, TicksEveryMillisecondOnTheGuiThreadUntilStopped) {
    GuiClock clock;
    int ticks = 0;
    bool onGuiThread = true;
    ClockSubscription subscription(clock, [&](ClockMillis) {
        ++ticks;
        onGuiThread = onGuiThread && wxThread::IsMain();
    });
    EXPECT_TRUE(clock.IsRunning());
    EXPECT_EQ(clock.Interval(), 1);
    const wxLongLong end = wxGetLocalTimeMillis() + 10000;  // waits for the ticks, not a share of time
    while (wxGetLocalTimeMillis() < end && ticks < 5) wxTheApp->Yield(true);
    EXPECT_GE(ticks, 5);
    EXPECT_TRUE(onGuiThread);
    clock.Stop();
    const int stopped = ticks;
    const wxLongLong later = wxGetLocalTimeMillis() + 30;
    while (wxGetLocalTimeMillis() < later) wxTheApp->Yield(true);
    EXPECT_EQ(ticks, stopped);
}

// The timer runs only while someone asks for ticks, at the shortest period
// asked for; a clock held stopped stays stopped whoever asks.
TEST(GuiClock, TheTimerRunsOnlyWhileSomeoneAsksAtTheShortestPeriodAskedFor) {
    GuiClock clock;
    EXPECT_FALSE(clock.IsRunning()) << "a clock nobody listens to wakes the program";
    {
        ClockSubscription frames(clock, [](ClockMillis) {}, 16);
        EXPECT_TRUE(clock.IsRunning());
        EXPECT_EQ(clock.Interval(), 16);
        {
            ClockSubscription fine(clock, [](ClockMillis) {});
            EXPECT_EQ(clock.Interval(), 1);
        }
        EXPECT_EQ(clock.Interval(), 16) << "back to the frame once the 1 ms listener went";
        clock.Stop();
        EXPECT_FALSE(clock.IsRunning());
        ClockSubscription another(clock, [](ClockMillis) {});
        EXPECT_FALSE(clock.IsRunning()) << "a test's stopped clock started by a subscriber";
        clock.Start();
        EXPECT_EQ(clock.Interval(), 1);
    }
    EXPECT_FALSE(clock.IsRunning());

    // A listener that ends itself in its tick lets the timer go.
    std::unique_ptr<ClockSubscription> once;
    int ticks = 0;
    once = std::make_unique<ClockSubscription>(clock, [&](ClockMillis) {
        ++ticks;
        once.reset();
    });
    const wxLongLong end = wxGetLocalTimeMillis() + 2000;
    while (wxGetLocalTimeMillis() < end && ticks == 0) wxTheApp->Yield(true);
    EXPECT_EQ(ticks, 1);
    EXPECT_FALSE(clock.IsRunning());
}

// The meters ask for ticks only while one of them moves.
TEST_F(ControlTest, TheMeterClockTicksOnlyWhileAMeterMoves) {
    ASSERT_NE(meterTimer, nullptr);
    GuiClock* clock = meterTimer->Clock();
    ASSERT_NE(clock, nullptr);
    auto* meter = new GMeter(panel, wxID_ANY, wxPoint(5, 5), wxSize(10, 250), true);
    Settle(20);
    EXPECT_FALSE(meterTimer->IsRunning());
    EXPECT_FALSE(clock->IsRunning()) << "meters at rest keep the clock running";

    meter->SetLevel(10);  // 25 rows: a 50 ms fall, then the peak line drops
    EXPECT_TRUE(meterTimer->IsRunning());
    EXPECT_EQ(clock->Interval(), meterTimer->GetInterval());
    EXPECT_GE(meterTimer->GetInterval(), 5) << "meters move at the screen's rate, not every ms";
    EXPECT_LE(meterTimer->GetInterval(), 40);
    SettleUntil([&] { return !meterTimer->IsRunning(); }, 3000);
    EXPECT_EQ(meter->barHeight, 0);
    EXPECT_FALSE(clock->IsRunning());

    meter->SetLevel(0);  // nothing to animate
    EXPECT_FALSE(meterTimer->IsRunning());
    meter->Destroy();
}

}  // namespace
