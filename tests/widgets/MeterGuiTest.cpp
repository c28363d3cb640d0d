/*
 * Tests GMeter as a window: a level posted as a GMeterEvent only takes effect once pending events
 * are handled, after which the bar height and the colour of each pixel row in the meter's picture
 * are checked. Rows are counted up from the bottom, so row d is at y = 249 - d in the 250-high
 * picture. Further tests cover the fall animation clearing rows below the peak line, registration
 * of animated meters with the shared meterTimer, and GTimer's meter list of fixed capacity with
 * removal from the middle.
 */
#include "widgets/GMeter.h"
#include "widgets/GTimer.h"

#include <cstdint>

#include "GuiTestSupport.h"

namespace {

// The strips' meter: 10 x 250.
class MeterTest : public ControlTest {
protected:
    // Only a meter made with animated set to true joins meterTimer, as the registration test
    // checks.
    GMeter* Make(bool animated) {
        return new GMeter(panel, 104, wxPoint(5, 5), wxSize(10, 250), animated);
    }

    // AddPendingEvent queues the level rather than handling it, so nothing changes until pending
    // events are processed.
    static void Post(GMeter* meter, int level) {
        GMeterEvent event(wxEVT_GMETER, meter->GetId());
        event.level = level;
        meter->GetEventHandler()->AddPendingEvent(event);
    }
};

TEST_F(MeterTest, PostedLevelDrawsColouredRowsWithEveryFifthDark) {
    GMeter* meter = Make(false);
    Post(meter, 100);
    EXPECT_EQ(meter->barHeight, 0);  // queued, not yet handled
    wxTheApp->ProcessPendingEvents();
    EXPECT_EQ(meter->level, 100);
    // Level 100 lights the full height of 250 rows.
    EXPECT_EQ(meter->barHeight, 250);
    EXPECT_TRUE(meter->dirty);

    const wxBitmap picture = meter->GetPicture();
    struct Row {
        int d;
        wxColour colour;
    } const rows[] = {
        {0, wxColour(0, 255, 0)},
        {4, *wxBLACK},
        {9, *wxBLACK},
        {5, wxColour(10, 255, 0)},
        {125, wxColour(254, 255, 0)},
        {244, *wxBLACK},
        {249, wxColour(255, 7, 0)},
    };
    // Both edge columns of the 10-wide meter are checked, so every row must be filled across its
    // whole width.
    for (const auto& r : rows)
        for (int x : {0, 9})
            EXPECT_EQ(PixelOf(picture, x, 249 - r.d), r.colour) << "row " << r.d << ", x " << x;
    // The peak line takes the colour of the top lit row, row 249.
    EXPECT_EQ(meter->peakColour, wxColour(255, 7, 0));
}

TEST_F(MeterTest, LowLevelsAndLevelZero) {
    GMeter* meter = Make(false);
    meter->SetLevel(1);
    wxBitmap picture = meter->GetPicture();
    // Level 1 is 250 * 1 / 100 = 2.5 rows, drawn as 2 rows at y = 249 and 248.
    EXPECT_EQ(meter->barHeight, 2);
    EXPECT_EQ(PixelOf(picture, 3, 249), wxColour(0, 255, 0));
    EXPECT_EQ(PixelOf(picture, 3, 248), wxColour(0, 255, 0));
    EXPECT_EQ(PixelOf(picture, 3, 247), *wxBLACK);

    meter->SetLevel(0);
    picture = meter->GetPicture();
    EXPECT_EQ(meter->barHeight, 0);
    EXPECT_EQ(PixelOf(picture, 3, 249), *wxBLACK);
}

TEST_F(MeterTest, FallClearsTheBarBelowThePeakLine) {
    GMeter* meter = Make(false);
    meter->SetLevel(50);  // rows 125..249 lit, the top row at y = 125
    // 100 elapsed clears 100 / 2 = 50 rows from y = 126 down to 175; of the 125 lit rows, 75
    // remain to fall.
    meter->AnimateStep(100);
    const wxBitmap picture = meter->GetPicture();
    EXPECT_EQ(PixelOf(picture, 3, 125), meter->peakColour);  // the top row stays as the peak line
    EXPECT_EQ(PixelOf(picture, 3, 126), *wxBLACK);
    EXPECT_EQ(PixelOf(picture, 3, 175), *wxBLACK);
    EXPECT_EQ(PixelOf(picture, 3, 176), wxColour(146, 255, 0));  // row 73: e = 29
    EXPECT_EQ(meter->fallRemaining, 75);
}

TEST_F(MeterTest, OnlyAnimatedMetersRegisterWithTheClockAndLeaveItWhenDestroyed) {
    ASSERT_NE(meterTimer, nullptr);
    const int before = meterTimer->meterCount;
    GMeter* animated = Make(true);
    GMeter* still = Make(false);
    EXPECT_EQ(meterTimer->meterCount, before + 1);
    // The new animated meter is appended at the end of the clock's list.
    EXPECT_EQ(meterTimer->meters[before], animated);
    // The still meter was never registered, so only destroying the animated one lowers the count.
    still->Destroy();
    animated->Destroy();  // a child window goes at once
    EXPECT_EQ(meterTimer->meterCount, before);
}

TEST_F(MeterTest, ClockRunsAnAnimationToItsEnd) {
    GMeter* meter = Make(true);
    meter->SetLevel(10);  // 25 rows: a 50 ms fall, then the peak phase
    SettleUntil([&] { return meter->barHeight <= 0; }, 200);
    EXPECT_EQ(meter->barHeight, 0);
    // The animation stops once the peak is 100 or more below the bottom.
    EXPECT_LE(meter->peakPos, -100);
}

TEST_F(MeterTest, RightReleaseReachesTheParent) {
    GMeter* meter = Make(false);
    Recorder<wxMouseEvent> rightUps(panel, wxEVT_RIGHT_UP);
    Mouse(meter, wxEVT_RIGHT_UP, 2, 100);
    // The left release is not counted, since the recorder only listens for right releases.
    Mouse(meter, wxEVT_LEFT_UP, 2, 100);
    EXPECT_EQ(rightUps.Count(), 1u);
}

TEST(MeterClock, HoldsAHundredMetersAndRemovesFromTheMiddle) {
    GTimer clock;
    clock.Stop();  // the fake meters below are never stepped
    // The fake pointers are distinct addresses 16 apart, used here only as identities for AddMeter
    // and RemoveMeter.
    GMeter* fake[MAX_METERS + 1];
    for (int i = 0; i <= MAX_METERS; ++i)
        fake[i] = reinterpret_cast<GMeter*>(static_cast<std::uintptr_t>(0x1000 + 16 * i));
    for (int i = 0; i < MAX_METERS; ++i) ASSERT_TRUE(clock.AddMeter(fake[i]));
    EXPECT_FALSE(clock.AddMeter(fake[MAX_METERS]));  // full: shown, not animated
    EXPECT_EQ(clock.meterCount, MAX_METERS);

    clock.RemoveMeter(fake[10]);
    EXPECT_EQ(clock.meterCount, MAX_METERS - 1);
    // Removing index 10 shifts every later entry down one place, keeping their order.
    EXPECT_EQ(clock.meters[10], fake[11]);
    EXPECT_EQ(clock.meters[MAX_METERS - 2], fake[MAX_METERS - 1]);
    clock.RemoveMeter(fake[10]);  // not there any more: nothing changes
    EXPECT_EQ(clock.meterCount, MAX_METERS - 1);
}

}  // namespace
