#include "dialogs/VelocityAverages.h"

int HistoryRowAverage(const HistoryRing& ring, int row) {
    if (!ring || row < 0 || row >= HistoryRing::ROWS) return HistoryAverages::NONE;
    // The engine writes the ring meanwhile, a byte at a time: each cell is
    // read once, so a half-updated row only shifts this second's average.
    const HistoryRing::Row& cells = ring[row];
    int sum = 0;
    int count = 0;
    for (int column = 0; column < HistoryRing::COLUMNS; ++column) {
        const int cell = cells[column];
        if (cell == 0) continue;
        sum += cell;
        ++count;
    }
    return count == 0 ? HistoryAverages::NONE : sum / count;
}

HistoryAverages ComputeHistoryAverages(const HistoryRing& positionHistory,
                                       const HistoryRing& velocityHistory) {
    HistoryAverages averages;
    for (int k = 0; k < HistoryAverages::SHOWN; ++k) {
        averages.positionOfVelocity[k] = HistoryRowAverage(positionHistory, k);
        averages.velocityAtPosition[k] = HistoryRowAverage(velocityHistory, k);
    }
    return averages;
}
