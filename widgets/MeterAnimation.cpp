/*
 * Computes each tick's drawing for a meter. StartLevel sets the bar's full height, then Step moves
 * from the fall phase through the peak-line phase to End, which zeroes barHeight.
 */
#include "widgets/MeterAnimation.h"

#include "widgets/MeterRows.h"

void MeterAnimation::StartLevel(int newLevel) {
    barHeight = MeterBarHeight(newLevel, height);
    fallRemaining = barHeight;
    peakPos = barHeight;
    level = newLevel;
}

MeterStep MeterAnimation::Step(int elapsedMs) {
    MeterStep step;
    if (barHeight <= 0) return step;
    elapsed = elapsedMs;
    if (fallRemaining >= 1) {
        // With the peak line on, the bar's top row stays and becomes the line.
        step.phase = MeterStep::Phase::Fall;
        step.clearY = height - barHeight + (peakEnabled ? 1 : 0);
        // Elapsed is the total since the level was set, so with barHeight 40 and divisor 2 the
        // fall ends at 80 ms.
        step.clearHeight = elapsed / fallDivisor;
        fallRemaining = barHeight - elapsed / fallDivisor;
    } else if (peakPos > -peakDivisor && peakEnabled) {
        step.phase = MeterStep::Phase::Peak;
        step.eraseY = height - peakPos;
        peakPos -= elapsed / peakDivisor;
        step.drawY = height - peakPos;
    } else {
        step.phase = MeterStep::Phase::End;
        barHeight = 0;
    }
    return step;
}
