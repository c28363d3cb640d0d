/*
 * Starts the playback timer and, while the driver lives, wakes the GUI thread to show messages the
 * timer owes.
 */
#include "playback/gui/PlaybackTimerDriver.h"

#include "playback/PlaybackTimer.h"

PlaybackTimerDriver::PlaybackTimerDriver(PlaybackTimer& playbackTimer)
    : timer(playbackTimer), messagesOwed([&playbackTimer] { playbackTimer.ShowMessages(); }) {
    timer.SetMessageOwed([this] { messagesOwed.Wake(); });
    timer.Start();
}

PlaybackTimerDriver::~PlaybackTimerDriver() {
    // Unhooked first, so the timer cannot wake the GuiWake member once it is being destroyed.
    timer.SetMessageOwed(nullptr);
}
