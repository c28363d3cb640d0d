#pragma once
// The GUI thread's part of the global playback timer, for as long as the
// driver lives: the timer steps on its own playback thread from start-up on,
// and a message it owes (a sequence file that is gone) is posted here and
// shown from the event loop once the current event has been handled, never
// from inside a clock tick or a timer's handler, whose other work would wait
// for the box. The application builds it at start-up.

#include <wx/event.h>

class PlaybackTimer;

class PlaybackTimerDriver : public wxEvtHandler {
public:
    explicit PlaybackTimerDriver(PlaybackTimer& timer);
    ~PlaybackTimerDriver() override;
    PlaybackTimerDriver(const PlaybackTimerDriver&) = delete;
    PlaybackTimerDriver& operator=(const PlaybackTimerDriver&) = delete;

private:
    PlaybackTimer& timer;
};
