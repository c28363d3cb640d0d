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
    EXPECT_TRUE(clock.IsRunning());
    int ticks = 0;
    bool onGuiThread = true;
    ClockSubscription subscription(clock, [&](ClockMillis) {
        ++ticks;
        onGuiThread = onGuiThread && wxThread::IsMain();
    });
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

}  // namespace
