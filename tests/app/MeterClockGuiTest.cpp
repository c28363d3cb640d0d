#include "GuiTestApp.h"

#include "app/MainPanel.h"
#include "widgets/GMeter.h"
#include "widgets/GTimer.h"

#include <gtest/gtest.h>

namespace {

TEST(MeterClock, RunsEveryMillisecondFromBeforeTheMainWindowIsBuilt) {
    const GuiTest::MeterClockAtStart& atStart = GuiTest::MeterClockSeenAtStart();
    EXPECT_FALSE(atStart.beforeStartUp) << "the application's start-up creates the clock";
    EXPECT_TRUE(atStart.whilePanelWasBuilt) << "meters built by the main panel would never move";

    ASSERT_NE(meterTimer, nullptr);
    EXPECT_TRUE(meterTimer->IsRunning());
    EXPECT_EQ(meterTimer->GetInterval(), 1);
    EXPECT_FALSE(meterTimer->IsOneShot());
}

// A strip-sized meter in the strip area rises on a posted level and falls back
// to rest under the program's clock alone.
TEST(MeterClock, AnimatesAMeterOfTheMainWindowBackToRest) {
    ASSERT_NE(meterTimer, nullptr);
    const int before = meterTimer->meterCount;
    auto* meter =
        new GMeter(GuiTest::Panel().trackPanel, wxID_ANY, wxPoint(0, 0), wxSize(10, 250), true);
    ASSERT_EQ(meterTimer->meterCount, before + 1);

    GMeterEvent event(wxEVT_GMETER, meter->GetId());
    event.level = 50;
    meter->GetEventHandler()->AddPendingEvent(event);
    GuiTest::Pump(100, [meter] { return meter->barHeight > 0; });
    ASSERT_EQ(meter->barHeight, 125);

    // The bar falls for 250 ms, then the peak line drops below the bottom.
    GuiTest::Pump(3000, [meter] { return meter->barHeight == 0; });
    EXPECT_EQ(meter->barHeight, 0);
    EXPECT_LE(meter->peakPos, -meter->peakDivisor);

    meter->Destroy();
    EXPECT_EQ(meterTimer->meterCount, before);
}

TEST(MeterClock, ProgramEndStopsAndFreesIt) {
    ASSERT_NE(meterTimer, nullptr);
    EXPECT_EQ(GuiTest::App().OnExit(), 0);
    EXPECT_EQ(meterTimer, nullptr);

    // The rest of this run keeps its clock.
    GTimer::Create(GuiTest::App().Clock());
}

}  // namespace
