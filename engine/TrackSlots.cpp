/*
 * Each slot owns one heap record. Copy construction clones every record, and copy assignment
 * copies into the existing records. Remove only rotates pointers.
 */
#include "engine/TrackSlots.h"

#include <algorithm>

TrackSlots::TrackSlots(size_t count) : records(count) {
    for (auto& record : records) record = std::make_unique<TrackRecord>();
}

TrackSlots::TrackSlots(const TrackSlots& other) : records(other.records.size()) {
    for (size_t slot = 0; slot < records.size(); ++slot)
        records[slot] = std::make_unique<TrackRecord>(*other.records[slot]);
}

TrackSlots& TrackSlots::operator=(const TrackSlots& other) {
    if (this == &other) return *this;
    // Missing slots get new empty records first. Each record is then copy-assigned, so existing
    // records keep their addresses and rings.
    while (records.size() < other.records.size())
        records.push_back(std::make_unique<TrackRecord>());
    records.resize(other.records.size());
    for (size_t slot = 0; slot < records.size(); ++slot) *records[slot] = *other.records[slot];
    return *this;
}

void TrackSlots::Remove(size_t first, size_t last) {
    // With first 2 and last 5, the records of slots 3 to 5 move to slots 2 to 4, and the record of
    // slot 2 goes to slot 5.
    std::rotate(records.begin() + static_cast<std::ptrdiff_t>(first),
                records.begin() + static_cast<std::ptrdiff_t>(first) + 1,
                records.begin() + static_cast<std::ptrdiff_t>(last) + 1);
}
