#pragma once
// The drum types a track can be given in its settings window; the index of a
// name is the value kept in TrackRecord::drumType. Both settings windows fill
// their drum-type choice from this one list.

#include <string>
#include <vector>

constexpr int DRUM_TYPE_COUNT = 41;

// Index 0 is the empty name (no drum type).
const std::vector<std::string>& DrumTypeNames();
