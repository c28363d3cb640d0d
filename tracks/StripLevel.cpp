/*
 * Turns a slider value into the stored level and its engine scale factor, and writes both to the
 * record together.
 */
#include "tracks/StripLevel.h"

#include "engine/TrackRecord.h"

namespace StripLevel {

int32_t FromSlider(float value) {
    if (!(value > MIN_LEVEL)) return MIN_LEVEL;  // NaN too
    if (value >= MAX_LEVEL) return MAX_LEVEL;
    return static_cast<int32_t>(value);
}

int32_t Bias(int32_t level) {
    // Integer division truncates: 150 gives 19050 / 100 = 190.
    return level * 127 / 100;
}

void Apply(TrackRecord& record, float sliderValue) {
    record.level = FromSlider(sliderValue);
    record.levelBias = Bias(record.level);
}

}  // namespace StripLevel
