#pragma once
// The playback objects that live as long as the program: the global playback
// timer, stepped on its own thread from start-up on, and the taps through
// which the engine records into the sequencer and starts sequences. Built by
// the application in its start-up.

#include "playback/PlaybackTimer.h"
#include "playback/SequenceTaps.h"
#include "playback/gui/PlaybackTimerDriver.h"
#include "widgets/ModalMessages.h"

class PlaybackSet {
public:
    // Hands the engine its playback taps.
    PlaybackSet();
    // Takes the taps back; no sequence plays any more.
    ~PlaybackSet();
    PlaybackSet(const PlaybackSet&) = delete;
    PlaybackSet& operator=(const PlaybackSet&) = delete;

    // The playback objects' message boxes, through the modal dialog service
    // with no parent window.
    ModalMessages messages;
    PlaybackTimer timer;
    SequenceTaps taps;

private:
    PlaybackTimerDriver driver;
};
