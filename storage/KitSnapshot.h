#pragma once
// The kit as it was at the last load, save or New, to tell whether the live
// tracks hold changes that a save would keep. For every one of the store's
// 100 slots it keeps every stored field (TrackFields.h) plus the strip
// position x, y and the track number. It owns no strips and is never shown.
//
// Take and IsModified run on the GUI thread, the only thread that changes
// stored fields, so they need no engine lock.

#include "engine/TrackStore.h"

#include <cstdint>
#include <vector>

class KitSnapshot {
public:
    // Copies the live tracks.
    void Take(const TrackStore& live);
    // True when any slot differs from the snapshot in a stored field, x, y or
    // number: numbers and flags by value, texts by content, curve points by
    // count and then point by point. A snapshot never taken is an empty kit.
    bool IsModified(const TrackStore& live) const;

private:
    static std::vector<uint8_t> ImageOf(const TrackStore& store);

    std::vector<uint8_t> image;  // slots 1 to 100 in kit-file form, each after its x, y, number
};
