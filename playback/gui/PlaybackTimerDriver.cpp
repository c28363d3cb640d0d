#include "playback/gui/PlaybackTimerDriver.h"

#include "playback/PlaybackTimer.h"

PlaybackTimerDriver::PlaybackTimerDriver(PlaybackTimer& playbackTimer) : timer(playbackTimer) {
    // Told on the playback thread: only posts. A call still queued when the
    // driver goes is dropped with it.
    timer.SetMessageOwed([this] { CallAfter([this] { timer.ShowMessages(); }); });
    timer.Start();
}

PlaybackTimerDriver::~PlaybackTimerDriver() {
    timer.SetMessageOwed(nullptr);
}
