#pragma once
// The one clock that animates every level meter. While a registered meter
// moves, it asks the GUI clock for a tick per screen frame and steps every
// moving meter on each tick; once the last one rests, it lets the clock go,
// so meters at rest cost nothing. The application creates it in its start-up
// (GTimer::Create, once the GUI clock exists) and destroys it at the end
// (GTimer::Destroy); meters built before it exists are not animated.

#include "widgets/GuiClock.h"

class GMeter;

constexpr int MAX_METERS = 100;  // one animated meter per track

class GTimer {
public:
    // Ticks with `clock` from now on; without a clock it only keeps its table.
    explicit GTimer(GuiClock* clock = nullptr);
    ~GTimer();
    GTimer(const GTimer&) = delete;
    GTimer& operator=(const GTimer&) = delete;

    // Creates the global meterTimer on `clock` (once; later calls do nothing).
    static GTimer* Create(GuiClock& clock);
    // Stops and deletes it.
    static void Destroy();

    // Registers a meter for animation; false (the meter is then not animated)
    // when the table is full.
    bool AddMeter(GMeter* meter);
    // Removes a meter; one that is not registered changes nothing.
    void RemoveMeter(GMeter* meter);

    // A registered meter has started to move: the clock ticks from now on
    // until every meter rests.
    void Wake();

    // One animation step of every moving meter; the ticks end when none moves.
    void Notify();

    // Whether the clock ticks the meters now; Stop ends the ticks until the
    // next Wake.
    bool IsRunning() const;
    void Stop();
    // The period the meters ask of the clock: one screen frame.
    int GetInterval() const { return frameMs; }
    bool IsOneShot() const { return false; }

    // The clock's time, which the meters' fall is measured in (0 without a clock).
    ClockMillis Now() const { return clock ? clock->Now() : 0; }
    GuiClock* Clock() const { return clock; }

    int meterCount = 0;
    GMeter* meters[MAX_METERS] = {};

private:
    GuiClock* clock;
    int frameMs;
    ClockSubscribers::Id tick = ClockSubscribers::NONE;
};

// The global meter clock; null until GTimer::Create.
extern GTimer* meterTimer;
