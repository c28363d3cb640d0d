#include "playback/gui/PlaybackTimerDriver.h"

#include "playback/PlaybackTimer.h"

PlaybackTimerDriver::PlaybackTimerDriver(PlaybackTimer& playbackTimer) : timer(playbackTimer) {
    Start(1, wxTIMER_CONTINUOUS);
}

PlaybackTimerDriver::~PlaybackTimerDriver() {
    Stop();
}

void PlaybackTimerDriver::Notify() {
    timer.Notify();
}
