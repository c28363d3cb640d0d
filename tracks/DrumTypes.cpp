#include "tracks/DrumTypes.h"

namespace DrumTypes {

namespace {

// "<stem> 1" to "<stem> <count>".
void AddNumbered(std::vector<std::string>& names, const std::string& stem, int count) {
    for (int k = 1; k <= count; ++k) names.push_back(stem + " " + std::to_string(k));
}

std::vector<std::string> MakeNames() {
    std::vector<std::string> names{"", "Kick Drum", "Hi-Hat Pedal", "Hi-Hat"};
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

const std::vector<std::string>& Names() {
    static const std::vector<std::string> names = MakeNames();
    return names;
}

}  // namespace DrumTypes
