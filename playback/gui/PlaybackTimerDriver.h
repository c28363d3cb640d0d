#pragma once
// The GUI thread's part of the global playback timer, for as long as the
// driver lives: the timer steps on its own playback thread from start-up on,
// and a missing-file message it owes wakes the GUI thread to show it. The
// application builds it at start-up.

#include "widgets/GuiWake.h"

class PlaybackTimer;

class PlaybackTimerDriver {
public:
    explicit PlaybackTimerDriver(PlaybackTimer& timer);
    ~PlaybackTimerDriver();

private:
    PlaybackTimer& timer;
    GuiWake messagesOwed;
};
