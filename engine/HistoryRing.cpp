/*
 * Creates zero-filled rings and clears one in place, doing nothing for a ringless copy.
 */
#include "engine/HistoryRing.h"

#include <cstring>

HistoryRing HistoryRing::Make() {
    HistoryRing ring;
    ring.cells = std::make_unique<Row[]>(ROWS);  // value-initialised: all 0
    return ring;
}

void HistoryRing::Clear() {
    if (cells) std::memset(cells.get(), 0, sizeof(Row) * ROWS);
}
