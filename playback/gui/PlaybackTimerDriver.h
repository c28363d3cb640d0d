#pragma once
// The GUI thread's part of the global playback timer, for as long as the
// driver lives: the timer steps on its own playback thread from start-up on,
// and every tick of the GUI clock (1 ms) shows the missing-file messages it
// owes. The application builds it at start-up.

#include "widgets/GuiClock.h"

class PlaybackTimer;

class PlaybackTimerDriver {
public:
    PlaybackTimerDriver(PlaybackTimer& timer, GuiClock& clock);

private:
    ClockSubscription subscription;
};
