#pragma once
// Tracks for kit tests: built the way the program builds them (the store's
// add operations), then with every stored setting moved off its default.

#include "engine/TrackStore.h"

#include <vector>

// Sets every stored field of the track to a value a new track of its kind
// does not have; seed makes tracks differ. Run-time fields get values too,
// which no kit may keep.
void MoveOffDefaults(TrackRecord& t, int seed);

// Adds a Trigger track and a MidiCC track, both moved off their defaults.
void AddTwoChangedTracks(TrackStore& store);

// The tracks 1..trackCount of a store, for KitTestWriter.
std::vector<const TrackRecord*> TracksOf(const TrackStore& store);
