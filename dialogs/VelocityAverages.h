#pragma once
// What the velocity and position average view draws from a track's two
// hit-history rings: for each velocity the average position of its hits, and
// for each position the average velocity of the hits made there. A cell of 0
// is an empty entry and counts for nothing.

#include "engine/HistoryRing.h"

#include <array>

struct HistoryAverages {
    // Velocities and positions 0..126 have a column; 127 has none.
    static constexpr int SHOWN = 127;
    static constexpr int NONE = -1;

    // Average position of the hits of velocity k (NONE: no such hit).
    std::array<int, SHOWN> positionOfVelocity;
    // Average velocity of the hits at position k (NONE: no such hit).
    std::array<int, SHOWN> velocityAtPosition;
};

// The integer average of the non-empty cells of one row; NONE when every cell
// is empty or the ring was never made.
int HistoryRowAverage(const HistoryRing& ring, int row);

// Both rows of averages of a track; a ring that was never made gives NONE throughout.
HistoryAverages ComputeHistoryAverages(const HistoryRing& positionHistory,
                                       const HistoryRing& velocityHistory);
