/*
 * Builds the drum-type names on the first call and hands out that same list on every later one.
 */
#include "tracks/DrumTypes.h"

namespace {

void AddNumbered(std::vector<std::string>& names, const std::string& name, int count) {
    // Numbered from 1: "Tom" with 8 gives "Tom 1" to "Tom 8".
    for (int k = 1; k <= count; ++k) names.push_back(name + " " + std::to_string(k));
}

std::vector<std::string> BuildNames() {
    // Four fixed entries, the empty one at index 0, and 2+8+5+5+2+2+2+2+9 = 37 numbered ones make
    // 41 names.
    std::vector<std::string> names = {"", "Kick Drum", "Hi-Hat Pedal", "Hi-Hat"};
    AddNumbered(names, "Snare", 2);
    AddNumbered(names, "Tom", 8);
    AddNumbered(names, "Splash", 5);
    AddNumbered(names, "Crash", 5);
    AddNumbered(names, "Ride", 2);
    AddNumbered(names, "China", 2);
    AddNumbered(names, "Cow Bell", 2);
    AddNumbered(names, "Wood Block", 2);
    AddNumbered(names, "Percussion", 9);
    return names;
}

}  // namespace

const std::vector<std::string>& DrumTypeNames() {
    static const std::vector<std::string> names = BuildNames();
    return names;
}
