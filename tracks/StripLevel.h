#pragma once
// The level slider of a Trigger strip and the two track fields it sets.

#include <cstdint>

class TrackRecord;

namespace StripLevel {

constexpr int MIN_LEVEL = 0;
constexpr int MAX_LEVEL = 200;
constexpr int DEFAULT_LEVEL = 100;  // the slider's double-click value: velocities unchanged

// The stored level of a slider value: truncated towards zero, kept in 0..200.
int32_t FromSlider(float value);

// The engine's scale factor of a level: level x 127 / 100 in whole numbers
// (100 gives 127, 200 gives 254).
int32_t Bias(int32_t level);

// Writes level and levelBias of the track from a slider value.
void Apply(TrackRecord& record, float sliderValue);

}  // namespace StripLevel
