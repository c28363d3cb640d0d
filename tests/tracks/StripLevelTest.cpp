/*
 * Checks StripLevel::Apply on a fresh record for each slider value: the level is the value cut
 * toward zero and held to 0–200, and every bias in the cases fits level × 127 / 100 rounded down,
 * so 150.7 gives 150 and 190.
 */
#include "engine/TrackRecord.h"
#include "tracks/StripLevel.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

TEST(StripLevel, SliderValueGivesTheTrackLevelAndTheEnginesBias) {
    struct Case {
        float slider;
        int level;
        int bias;
    };
    const Case cases[] = {
        {0.0f, 0, 0},
        {100.0f, 100, 127},
        {200.0f, 200, 254},
        {150.7f, 150, 190},
        {0.9f, 0, 0},
        {1.0f, 1, 1},
        {199.99f, 199, 252},
        // Beyond the slider's range and not a number: the nearest end.
        {-3.0f, 0, 0},
        {250.0f, 200, 254},
        {std::numeric_limits<float>::quiet_NaN(), 0, 0},
    };
    for (const Case& c : cases) {
        // The slider value is printed with any failure, so a failing case can be told apart from
        // the others.
        SCOPED_TRACE(c.slider);
        TrackRecord record;
        StripLevel::Apply(record, c.slider);
        EXPECT_EQ(record.level, c.level);
        EXPECT_EQ(record.levelBias, c.bias);
    }
}

}  // namespace
