/*
 * Clamps sample values in place to finite values within full scale and counts the ones it changed.
 */
#include "playback/SampleValues.h"

#include <cmath>

namespace SampleValues {

int64_t Bound(float* values, int64_t count) {
    int64_t changed = 0;
    for (int64_t i = 0; i < count; ++i) {
        const float v = values[i];
        // A NaN fails both comparisons.
        if (v >= -FULL_SCALE && v <= FULL_SCALE) continue;
        // Example: 3.5 becomes 1.0, -2.0 becomes -1.0, and an infinity becomes 0.
        values[i] = std::isfinite(v) ? std::copysign(FULL_SCALE, v) : 0.0f;
        ++changed;
    }
    return changed;
}

}  // namespace SampleValues
