/*
 * Checks the meter's drawing rules and its animation as plain calculations, without any window.
 * MeterBarHeight turns a level percentage into lit rows, MeterRowColour gives each row's colour,
 * and MeterRowIsDark picks the separator rows. MeterAnimation starts with StartLevel and is
 * advanced by Step with the time elapsed since that start. Each step reports a phase: Fall while
 * the bar is cleared downwards, Peak while the peak line drops, End once, then Idle.
 */
#include "widgets/MeterAnimation.h"
#include "widgets/MeterRows.h"

#include <gtest/gtest.h>

namespace {

// With e = row * 100 / height, red rises as 2 * (e * 255 / 100) up to e = 50, so row 5 (e = 2)
// gives red 10. Above that, green falls as 511 - e * 255 / 50.
TEST(MeterRows, ColourRunsGreenThroughYellowToRed) {
    struct Case {
        int row;
        MeterColour colour;
    } const cases[] = {
        {0, {0, 255, 0}},     {2, {0, 255, 0}},  // e = 0
        {125, {254, 255, 0}},                    // e = 50: red 2 * 127
        {127, {254, 255, 0}},                    // 127 * 100 / 250 is still e = 50
        {128, {255, 251, 0}},                    // e = 51: 511 - 260
        {249, {255, 7, 0}},                      // e = 99: 511 - 504, the top of level 100
    };
    for (const auto& c : cases) {
        const MeterColour got = MeterRowColour(c.row, 250);
        EXPECT_EQ(got.red, c.colour.red) << "row " << c.row;
        EXPECT_EQ(got.green, c.colour.green) << "row " << c.row;
        EXPECT_EQ(got.blue, 0) << "row " << c.row;
    }
}

// A row is dark when d % 5 == 4 and it is not the top row: level 100 darkens 4, 9, ..., 244, which
// is 49 rows.
TEST(MeterRows, EveryFifthRowDarkExceptTheTop) {
    struct Case {
        int level, bars, darkRows;
    } const cases[] = {
        {100, 250, 49},  // rows 4, 9, ..., 244 dark; 249 is the top and drawn
        {50, 125, 24},   // top row 124 would be dark: drawn instead
        {1, 2, 0},
        {0, 0, 0},
    };
    for (const auto& c : cases) {
        const int bar = MeterBarHeight(c.level, 250);
        EXPECT_EQ(bar, c.bars) << "level " << c.level;
        int dark = 0;
        for (int d = 0; d < bar; ++d) dark += MeterRowIsDark(d, bar) ? 1 : 0;
        EXPECT_EQ(dark, c.darkRows) << "level " << c.level;
    }
    EXPECT_TRUE(MeterRowIsDark(244, 250));
    EXPECT_FALSE(MeterRowIsDark(249, 250));
    EXPECT_FALSE(MeterRowIsDark(245, 250));
}

class MeterAnimationTest : public ::testing::Test {
protected:
    MeterAnimation meter;
    void SetUp() override {
        // The same 10 x 250 size as the meter used in the window tests.
        meter.width = 10;
        meter.height = 250;
    }
};

TEST_F(MeterAnimationTest, BarFallsWithTimeThenPeakDropsFasterAndFaster) {
    meter.StartLevel(50);
    ASSERT_EQ(meter.barHeight, 125);

    // The lit rows are y = 125..249. Row 125 stays as the peak line, so clearing begins at 126.
    MeterStep s = meter.Step(0);
    EXPECT_EQ(s.phase, MeterStep::Phase::Fall);
    EXPECT_EQ(s.clearY, 126);  // the top row stays: it is the peak line
    EXPECT_EQ(s.clearHeight, 0);

    // Elapsed time is counted from StartLevel; 100 clears 50 rows.
    s = meter.Step(100);
    EXPECT_EQ(s.clearHeight, 50);
    EXPECT_EQ(meter.fallRemaining, 75);

    s = meter.Step(250);  // elapsed / 2 reaches the bar height: the fall ends
    EXPECT_EQ(s.phase, MeterStep::Phase::Fall);
    EXPECT_EQ(meter.fallRemaining, 0);

    // Once the fall is over the peak moves: the old line at 125 is erased and redrawn 2 pixels
    // lower, and by 300 the step has grown to 3.
    s = meter.Step(251);
    EXPECT_EQ(s.phase, MeterStep::Phase::Peak);
    EXPECT_EQ(s.eraseY, 125);
    EXPECT_EQ(s.drawY, 127);  // 2 pixels per tick at first
    s = meter.Step(300);
    EXPECT_EQ(s.eraseY, 127);
    EXPECT_EQ(s.drawY, 130);
}

TEST_F(MeterAnimationTest, AnimationEndsOnceThePeakIsAHundredBelowTheBottom) {
    meter.StartLevel(1);
    ASSERT_EQ(meter.barHeight, 2);
    int t = 0;
    MeterStep s;
    // The cap on t keeps the loop finite if the animation never stops.
    for (; t < 100000 && meter.Animating(); ++t) s = meter.Step(t);
    EXPECT_EQ(s.phase, MeterStep::Phase::End);
    EXPECT_FALSE(meter.Animating());
    EXPECT_LE(meter.peakPos, -100);
    EXPECT_EQ(meter.Step(t).phase, MeterStep::Phase::Idle);
}

TEST_F(MeterAnimationTest, LevelZeroStartsNothingAndANewLevelRestarts) {
    meter.StartLevel(0);
    EXPECT_EQ(meter.Step(5).phase, MeterStep::Phase::Idle);

    meter.StartLevel(100);
    meter.Step(300);
    // Level 40 is 100 rows, and the restart resets the fall and the peak to that height; clearing
    // starts at 250 - 100 + 1 = 151.
    meter.StartLevel(40);  // 1 ms later: the fall starts again from its own height
    EXPECT_EQ(meter.barHeight, 100);
    EXPECT_EQ(meter.fallRemaining, 100);
    EXPECT_EQ(meter.peakPos, 100);
    const MeterStep s = meter.Step(1);
    EXPECT_EQ(s.phase, MeterStep::Phase::Fall);
    EXPECT_EQ(s.clearY, 151);
}

TEST_F(MeterAnimationTest, WithoutPeakLineTheWholeBarFallsAndThenStops) {
    meter.peakEnabled = false;
    meter.StartLevel(50);
    // Without a peak line the top row at 125 is cleared as well.
    EXPECT_EQ(meter.Step(0).clearY, 125);
    meter.Step(250);
    EXPECT_EQ(meter.Step(260).phase, MeterStep::Phase::End);
}

}  // namespace
