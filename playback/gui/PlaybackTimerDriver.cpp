#include "playback/gui/PlaybackTimerDriver.h"

#include "playback/PlaybackTimer.h"

PlaybackTimerDriver::PlaybackTimerDriver(PlaybackTimer& timer, GuiClock& clock)
    : subscription(clock, [&timer](ClockMillis) { timer.ShowMessages(); }) {
    timer.Start();
}
