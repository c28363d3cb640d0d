#pragma once
// The fall of a meter's bar and the drop of its peak line, one phase per tick
// of the meter clock. Elapsed times are milliseconds since the level was set,
// so how far the bar has fallen depends only on time.

#include "widgets/MeterRows.h"

struct MeterStep {
    enum class Phase { Idle, Fall, Peak, End };
    Phase phase = Phase::Idle;
    // Fall: clear the rectangle (0, clearY, width, clearHeight).
    int clearY = 0;
    int clearHeight = 0;
    // Peak: erase the line at row eraseY, draw it at row drawY.
    int eraseY = 0;
    int drawY = 0;
};

class MeterAnimation {
public:
    int fallDivisor = 2;  // the bar falls one pixel per 2 ms
    int peakDivisor =
        100;  // peak drop per tick = elapsed / 100; also the depth where the peak phase ends
    bool peakEnabled = true;
    int segment = METER_SEGMENT;  // period of the dark rows
    int width = 0;
    int height = 0;
    int level = 0;
    int barHeight = 0;  // 0 when no animation runs
    int elapsed = 0;
    int fallRemaining = 0;
    int peakPos = 0;  // pixels above the bottom edge; can become negative

    // A new level: the bar stands at its full height and the animation starts anew.
    void StartLevel(int newLevel);

    // One tick at elapsedMs since the level was set; says what to draw.
    MeterStep Step(int elapsedMs);

    bool Animating() const { return barHeight > 0; }
};
