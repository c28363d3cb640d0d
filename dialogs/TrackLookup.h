#pragma once
// How a window that belongs to one track finds that track's record in the
// live store: asked again on every access, since the track's number moves
// when an earlier track is deleted, and null once the store is gone.

#include <functional>

class TrackRecord;

using TrackLookup = std::function<TrackRecord*()>;
