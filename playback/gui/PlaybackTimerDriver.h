#pragma once
// Steps the global playback timer every millisecond on the GUI thread, for
// the whole life of the program. Made by the application at start-up (the
// window system's timers need the application object first).

#include <wx/timer.h>

class PlaybackTimer;

class PlaybackTimerDriver : public wxTimer {
public:
    explicit PlaybackTimerDriver(PlaybackTimer& timer);
    ~PlaybackTimerDriver() override;
    void Notify() override;

private:
    PlaybackTimer& timer;
};
