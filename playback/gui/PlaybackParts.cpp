#include "playback/gui/PlaybackParts.h"

#include "engine/Process.h"

// The players keep time by the monotonic clock that their thread steps on,
// not by the GUI clock.
PlaybackParts::PlaybackParts(GuiClock& clock)
    : timer(nullptr, &messages),
      taps(timer),
      driver(timer, clock) {
    Process::SetPlaybackTaps(&taps);
}

PlaybackParts::~PlaybackParts() {
    Process::SetPlaybackTaps(nullptr);
    timer.Clear();
}
