#pragma once
// The colours of the drum types on the media player's columns and the media
// editor's rows (red, green, blue from 0 to 1). Only some drum types have a
// colour of their own; the others are drawn in whatever colour the view set
// last.

struct KvmColour {
    float red;
    float green;
    float blue;
};

// False when `drumType` has no colour of its own.
inline bool KvmDrumColour(int drumType, KvmColour& colour) {
    static constexpr struct {
        int drumType;
        KvmColour colour;
    } TABLE[] = {
        {1, {1.0f, 1.0f, 0.0f}},    // Kick Drum
        {3, {0.0f, 0.0f, 1.0f}},    // Hi-Hat
        {4, {1.0f, 0.0f, 0.0f}},    // Snare 1
        {5, {0.0f, 1.0f, 0.0f}},    // Snare 2
        {6, {1.0f, 0.75f, 0.0f}},   // Tom 1
        {7, {0.0f, 0.5f, 1.0f}},    // Tom 2
        {8, {0.75f, 0.0f, 1.0f}},   // Tom 3
        {9, {1.0f, 0.0f, 1.0f}},    // Tom 4
        {10, {0.75f, 0.0f, 0.0f}},  // Tom 5
        {14, {0.75f, 0.0f, 1.0f}},  // Splash 1
    };
    for (const auto& entry : TABLE)
        if (entry.drumType == drumType) {
            colour = entry.colour;
            return true;
        }
    return false;
}
