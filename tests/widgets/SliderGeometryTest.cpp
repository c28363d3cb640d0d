#include "widgets/SliderGeometry.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// The strips' level slider: a 296-pixel track picture and a 20-pixel thumb.
const SliderTrack kTrack = SliderTrackFor(296, 20);

TEST(SliderTrack, TopAndLengthFollowTheThumbHeight) {
    EXPECT_EQ(kTrack.top, 12);
    EXPECT_EQ(kTrack.length, 272);
}

struct PixelCase {
    float value;
    int row;
};

TEST(SliderValueToPixel, MaximumAtTopMinimumAtBottomAndOutsideValuesClamped) {
    const PixelCase cases[] = {
        {200.0f, 12},   // trackTop
        {0.0f, 283},    // trackTop + trackLength - 1
        {100.0f, 147},  // 12 + 271 - 135.5, truncated
        {250.0f, 12},   // above the range: clamped to the maximum
        {-30.0f, 283},  // below the range: clamped to the minimum
    };
    for (const auto& c : cases)
        EXPECT_EQ(SliderValueToPixel(c.value, 0.0f, 200.0f, kTrack), c.row) << "value " << c.value;
}

TEST(SliderValueToPixel, ThumbTopIsCentreRowMinusHalfTheThumb) {
    EXPECT_EQ(SliderThumbY(200.0f, 0.0f, 200.0f, kTrack, 20), 2);
    EXPECT_EQ(SliderThumbX(45, 21), 12);
}

TEST(SliderDegenerateRanges, EmptyRangeAndFlatTrackGiveFiniteValues) {
    // min = max: every value at the bottom row instead of a division by zero.
    EXPECT_EQ(SliderValueToPixel(5.0f, 5.0f, 5.0f, kTrack), 283);
    EXPECT_EQ(SliderPixelToValue(100, 5.0f, 5.0f, kTrack), 5.0f);

    // A track of one row or none: no travel, so a drag keeps the value.
    for (int clientHeight : {25, 24, 10}) {
        const SliderTrack flat = SliderTrackFor(clientHeight, 20);
        ASSERT_LE(flat.length, 1);
        const float v = SliderDragValue(3, 0, 0.0f, 127.0f, flat, 64.0f);
        EXPECT_EQ(v, 64.0f) << "height " << clientHeight;
        EXPECT_TRUE(std::isfinite(SliderPixelToValue(3, 0.0f, 127.0f, flat)));
    }
}

TEST(SliderDragValue, CentreFollowsThePointerAtTheGrabOffset) {
    // Grabbing the thumb 5 rows below its centre and moving the pointer so that
    // the centre lands on the top row gives the maximum.
    EXPECT_FLOAT_EQ(SliderDragValue(kTrack.top + 5, 5, 0.0f, 200.0f, kTrack, 0.0f), 200.0f);
    EXPECT_FLOAT_EQ(SliderDragValue(kTrack.top + kTrack.length - 1, 0, 0.0f, 200.0f, kTrack, 7.0f),
                    0.0f);
    // Far above the slider the value runs past the maximum (the setter clamps).
    EXPECT_GT(SliderDragValue(-1000, 0, 0.0f, 200.0f, kTrack, 0.0f), 200.0f);
}

struct SpreadCase {
    int n;
    std::vector<float> values;
};

TEST(SliderSpreadValue, ThumbsShareTheRangeEvenly) {
    const SpreadCase cases[] = {
        {1, {63.5f}},
        {2, {127.0f / 3, 2 * (127.0f / 3)}},
        {3, {31.75f, 63.5f, 95.25f}},
    };
    for (const auto& c : cases)
        for (int j = 0; j < c.n; ++j)
            EXPECT_FLOAT_EQ(SliderSpreadValue(j, c.n, 127.0f), c.values[j])
                << c.n << " thumbs, thumb " << j;
    EXPECT_NEAR(SliderSpreadValue(0, 2, 127.0f), 42.333f, 0.001f);
    EXPECT_NEAR(SliderSpreadValue(1, 2, 127.0f), 84.666f, 0.001f);
}

}  // namespace
