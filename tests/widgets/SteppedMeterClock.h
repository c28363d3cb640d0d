#pragma once
// The meters' clock with its timer stopped and its time in the test's hand,
// for as long as this object lives: a meter falls exactly as far as the test
// steps it, however busy the machine is.

#include "widgets/ClockSubscribers.h"
#include "widgets/GTimer.h"
#include "widgets/GuiClock.h"

class SteppedMeterClock {
public:
    // The time goes on from the clock's time now: levels set before stay
    // as far into their fall as they were.
    SteppedMeterClock()
        : clock(meterTimer != nullptr ? meterTimer->Clock() : nullptr),
          time(clock != nullptr ? clock->Now() : 0) {
        if (clock == nullptr) return;
        clock->Stop();
        clock->SetTimeSource(time.Source());
    }
    ~SteppedMeterClock() {
        if (clock == nullptr) return;
        clock->SetTimeSource({});
        clock->Start();
    }
    SteppedMeterClock(const SteppedMeterClock&) = delete;
    SteppedMeterClock& operator=(const SteppedMeterClock&) = delete;

    // Moves the time on by `ms` and ticks once.
    void Step(ClockMillis ms) {
        time.Advance(ms);
        clock->Tick();
    }

    GuiClock* const clock;  // null when there is no meter clock
    SteppedTime time;
};
