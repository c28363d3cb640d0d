#pragma once
// The record slots of a track store. Each slot owns its record on the heap,
// so tracks change places by moving pointers, never records: deleting a track
// of a full kit holds the engine lock for microseconds. The records are made
// one after another at construction and never replaced, so they stay close
// together for the engine's scan over the kit. Copying slots copies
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
    // Moving (and so std::swap) hands the records over, rings and all, without
    // copying or allocating: safe under the engine lock.
    TrackSlots(TrackSlots&& other) noexcept = default;
    TrackSlots& operator=(TrackSlots&& other) noexcept = default;
    ~TrackSlots() = default;

    TrackRecord& operator[](size_t slot) { return *records[slot]; }
    const TrackRecord& operator[](size_t slot) const { return *records[slot]; }
    size_t size() const { return records.size(); }

    // Moves the records of the slots after `first` up to `last` one slot
    // down and the record of slot `first` into slot `last`. Moves pointers
    // only, no allocation: safe under the engine lock.
    void Remove(size_t first, size_t last);

private:
    std::vector<std::unique_ptr<TrackRecord>> records;
};
