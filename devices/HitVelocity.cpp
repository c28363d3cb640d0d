#include "devices/HitVelocity.h"

int HitVelocity(float level, double noiseFloor) {
    // A floor at full scale or above (clipping noise heard while learning)
    // leaves no range to map: no hit, and no division by zero or a negative.
    if (!(noiseFloor < 1.0)) return 0;
    const double ratio = (level - HIT_LEVEL_FULL_SCALE * noiseFloor) /
                         (HIT_LEVEL_FULL_SCALE - HIT_LEVEL_FULL_SCALE * noiseFloor);
    const double v = ((ratio * 100) * 127) / 100;
    // Limit before converting: a huge or non-finite level must not reach an
    // out-of-range float-to-int conversion.
    if (!(v >= 1.0)) return 0;
    if (v >= 127.0) return 127;
    return static_cast<int>(v);
}
