#include "playback/gui/PlaybackParts.h"

#include "engine/Process.h"

PlaybackParts::PlaybackParts(GuiClock& clock)
    : timer(nullptr, &messages, [&clock] { return clock.Now(); }),
      taps(timer),
      driver(timer, clock) {
    Process::SetPlaybackTaps(&taps);
}

PlaybackParts::~PlaybackParts() {
    Process::SetPlaybackTaps(nullptr);
    timer.Clear();
}
