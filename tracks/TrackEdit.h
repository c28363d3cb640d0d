#pragma once
// How a settings window reaches the record it edits: looked up again on
// every access (the track may have moved to another number, or be gone), and
// written under the engine lock so that a hit sees the settings either
// before or after a change, never half of it.

#include "engine/Process.h"
#include "engine/TrackRecord.h"

#include <functional>
#include <utility>

class TrackEdit {
public:
    using Finder = std::function<TrackRecord*()>;

    explicit TrackEdit(Finder finder) : find(std::move(finder)) {}

    // The record now, or null when the track is gone.
    TrackRecord* Find() const { return find ? find() : nullptr; }

    // Runs change(record) under the engine lock; nothing when the track is gone.
    template <class Change>
    void operator()(Change change) const {
        Process::Edit([&] {
            if (TrackRecord* record = Find()) change(*record);
        });
    }

private:
    Finder find;
};
