#pragma once
// Steps the global playback timer on every tick of the GUI clock (1 ms), for
// as long as the driver lives: the application builds it at start-up.

#include "widgets/GuiClock.h"

class PlaybackTimer;

class PlaybackTimerDriver {
public:
    PlaybackTimerDriver(PlaybackTimer& timer, GuiClock& clock);

private:
    ClockSubscription subscription;
};
