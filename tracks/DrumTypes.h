#pragma once
// The names of the drum types a track can be, in the order of
// TrackRecord.drumType: both settings windows offer the same choice.

#include <string>
#include <vector>

namespace DrumTypes {

constexpr int COUNT = 41;

// Entry 0 is the empty text (no drum type).
const std::vector<std::string>& Names();

}  // namespace DrumTypes
