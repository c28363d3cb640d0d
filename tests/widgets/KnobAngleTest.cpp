#include "widgets/KnobAngle.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

TEST(KnobValueToAngle, SweepRunsFrom212AtZeroTo71AtMaximum) {
    struct Case {
        float value, maxValue, angle;
    } const cases[] = {
        {0, 1000, 212}, {1000, 1000, 71}, {500, 1000, 141.5f}, {127, 127, 71}, {0, 127, 212},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(KnobValueToAngle(c.value, c.maxValue), c.angle)
            << c.value << " of " << c.maxValue;
    // The picture turns by angle / 30 radians: a sweep of 4.7 radians.
    EXPECT_NEAR((KnobValueToAngle(0, 1000) - KnobValueToAngle(1000, 1000)) / 30, 4.7, 1e-6);
}

TEST(KnobValueToAngle, MaximumZeroGivesTheZeroAngleNotADivisionByZero) {
    const float a = KnobValueToAngle(5, 0);
    EXPECT_TRUE(std::isfinite(a));
    EXPECT_EQ(a, 212);
}

TEST(KnobAngleToValue, WholePercentOfTheMaximumWithTheAngleClamped) {
    struct Case {
        int angle;
        float value;
    } const cases[] = {
        {131, 570},                        // (212 - 131) * 100 / 141 = 57 percent
        {141, 500},                        // 50 percent
        {71, 1000}, {212, 0}, {20, 1000},  // beyond the top of the sweep
        {400, 0},                          // beyond the bottom
        {210, 10},                         // 1 percent
    };
    for (const auto& c : cases)
        EXPECT_EQ(KnobAngleToValue(c.angle, 1000), c.value) << "angle " << c.angle;
    EXPECT_EQ(KnobAngleToValue(131, 0), 0);
}

TEST(KnobDragValue, MeasuredFromTheAngleOfThePress) {
    // Pressed at y = 100 with the knob at its start angle; the pointer moves up.
    EXPECT_EQ(KnobDragValue(141, 100, 90, 1000), 570);
    EXPECT_EQ(KnobDragValue(141, 100, 100, 1000), 500);
    EXPECT_EQ(KnobDragValue(141, 100, -5000, 1000), 1000);
    EXPECT_EQ(KnobDragValue(141, 100, 5000, 1000), 0);
}

}  // namespace
