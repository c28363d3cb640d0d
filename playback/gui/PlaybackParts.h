#pragma once
// The playback objects that live as long as the program: the global playback
// timer, stepped on its own thread from start-up on, and the taps through
// which the engine records into the sequencer and starts sequences. Built by
// the application once its GUI clock exists.

#include "playback/PlaybackTimer.h"
#include "playback/SequenceTaps.h"
#include "playback/gui/ModalPlaybackMessages.h"
#include "playback/gui/PlaybackTimerDriver.h"

class PlaybackParts {
public:
    // Hands the engine its playback taps.
    explicit PlaybackParts(GuiClock& clock);
    // Takes the taps back; no sequence plays any more.
    ~PlaybackParts();
    PlaybackParts(const PlaybackParts&) = delete;
    PlaybackParts& operator=(const PlaybackParts&) = delete;

    ModalPlaybackMessages messages;
    PlaybackTimer timer;
    SequenceTaps taps;

private:
    PlaybackTimerDriver driver;
};
