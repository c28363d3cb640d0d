/*
 * Maps knob values to angles and back, the reverse in whole percents, and pointer rows to values
 * while dragging.
 */
#include "widgets/KnobAngle.h"

#include <cmath>

float KnobValueToAngle(float v, float maxValue) {
    if (maxValue == 0.0f) return KNOB_ANGLE_ZERO;
    return KNOB_ANGLE_ZERO - v * 100 / maxValue * 141 / 100;
}

float KnobAngleToValue(int angle, float maxValue) {
    if (angle < KNOB_ANGLE_FULL) angle = KNOB_ANGLE_FULL;
    if (angle > KNOB_ANGLE_ZERO) angle = KNOB_ANGLE_ZERO;
    // With a maximum of 100, angle 141 gives 7100 / 141 = 50 percent, so the value is 50.
    const int percent = (KNOB_ANGLE_ZERO - angle) * 100 / 141;
    return std::trunc(percent * maxValue / 100);
}

float KnobDragValue(float startAngle, int dragStartY, int y, float maxValue) {
    return KnobAngleToValue(static_cast<int>(startAngle - (dragStartY - y)), maxValue);
}
