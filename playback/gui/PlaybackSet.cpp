#include "playback/gui/PlaybackSet.h"

#include "engine/Process.h"

// The players keep time by the monotonic clock that their thread steps on,
// not by the GUI clock.
PlaybackSet::PlaybackSet() : timer(nullptr, &messages), taps(timer), driver(timer) {
    Process::SetPlaybackTaps(&taps);
}

PlaybackSet::~PlaybackSet() {
    Process::SetPlaybackTaps(nullptr);
    timer.Clear();
}
