#pragma once
// The record slots of a track store. Each slot owns its record on the heap,
// so tracks change places by moving pointers, never records: deleting a track
// of a full kit holds the engine lock for microseconds. Copying slots copies
// the records (and so, as any record copy, leaves the history rings behind).

#include "engine/TrackRecord.h"

#include <cstddef>
#include <memory>
#include <vector>

class TrackSlots {
public:
    // `count` empty records.
    explicit TrackSlots(size_t count);
    TrackSlots(const TrackSlots& other);
    TrackSlots& operator=(const TrackSlots& other);
    ~TrackSlots() = default;

    TrackRecord& operator[](size_t slot) { return *records[slot]; }
    const TrackRecord& operator[](size_t slot) const { return *records[slot]; }
    size_t size() const { return records.size(); }

    // Puts `record` into the slot and hands back the record the slot held.
    // No allocation: safe under the engine lock.
    void Exchange(size_t slot, std::unique_ptr<TrackRecord>& record);
    // Takes the record out of slot `first`, moves the records of the slots
    // after it up to `last` one slot down, and puts `record` into slot
    // `last`; `record` then holds the taken record. No allocation.
    void Remove(size_t first, size_t last, std::unique_ptr<TrackRecord>& record);

private:
    std::vector<std::unique_ptr<TrackRecord>> records;
};
