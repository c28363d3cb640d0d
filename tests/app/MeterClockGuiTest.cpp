#include "GuiTestApp.h"

#include "app/MainPanel.h"
#include "tracks/TrackPanel.h"
#include "widgets/GMeter.h"
#include "widgets/GTimer.h"

#include <gtest/gtest.h>

namespace {

TEST(MeterClock, ExistsBeforeTheMainWindowIsBuiltAndRestsWhileNoMeterMoves) {
    const GuiTest::MeterClockAtStart& atStart = GuiTest::MeterClockSeenAtStart();
    EXPECT_FALSE(atStart.beforeStartUp) << "the application's start-up creates the clock";
    EXPECT_TRUE(atStart.whilePanelWasBuilt) << "meters built by the main panel would never move";

    ASSERT_NE(meterTimer, nullptr);
    EXPECT_EQ(meterTimer->Clock(), &GuiTest::App().Clock());
    GuiTest::Pump(3000, [] { return !meterTimer->IsRunning(); });
    EXPECT_FALSE(meterTimer->IsRunning());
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
    GuiTest::Pump(10000, [meter] { return meter->barHeight > 0; });
    ASSERT_EQ(meter->barHeight, 125);

    // The bar falls for 250 ms, then the peak line drops below the bottom.
    GuiTest::Pump(3000, [meter] { return meter->barHeight == 0; });
    EXPECT_EQ(meter->barHeight, 0);
    EXPECT_LE(meter->peakPos, -meter->peakDivisor);

    meter->Destroy();
    EXPECT_EQ(meterTimer->meterCount, before);
}

// The event loop can end while the main window is still there (another
// program ends the session): the window's shutdown then runs at the
// program's end, before the application's parts that it uses go.
TEST(MeterClock, ProgramEndStopsAndFreesIt) {
    ASSERT_NE(meterTimer, nullptr);
    ASSERT_NE(GuiTest::App().mainFrame, nullptr);
    const int stepsBefore = GuiTest::ProgramShutdown().steps;
    EXPECT_EQ(GuiTest::App().OnExit(), 0);
    EXPECT_EQ(meterTimer, nullptr);
    EXPECT_EQ(GuiTest::App().mainFrame, nullptr) << "the main window outlived the program's end";
    EXPECT_GT(GuiTest::ProgramShutdown().steps, stepsBefore) << "the main window's shutdown never ran";
    EXPECT_EQ(GuiTest::ProgramShutdown().stepsAfterAppParts, 0)
        << "the main window's shutdown ran after the application's parts were freed";

    // The rest of this run has a program again.
    GuiTest::StartProgramAgain();
    EXPECT_NE(meterTimer, nullptr);
}

}  // namespace
