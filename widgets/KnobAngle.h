#pragma once
// A knob's angle, in units of 1/30 radian: 212 at value 0, 71 at the maximum,
// measured from 0 whatever the range's minimum. The picture turns by angle / 30.

constexpr int KNOB_ANGLE_ZERO = 212;   // value 0
constexpr int KNOB_ANGLE_FULL = 71;    // the range's maximum
constexpr int KNOB_ANGLE_START = 141;  // before the owner first sets a value

// Angle for value v. A maximum of 0 leaves no sweep: every value sits at the zero angle.
float KnobValueToAngle(float v, float maxValue);

// Value for an angle, in whole percent of the maximum (the angle is first
// clamped to the sweep).
float KnobAngleToValue(int angle, float maxValue);

// Value while dragging: every pointer row moved up from the press lowers the
// angle of the press by one.
float KnobDragValue(float startAngle, int dragStartY, int y, float maxValue);
