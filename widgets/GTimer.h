#pragma once
// The one clock that animates every level meter: it steps each registered
// meter on every 1 ms tick of the GUI clock. The application creates it in its
// start-up (GTimer::Create, once the GUI clock exists) and destroys it at the
// end (GTimer::Destroy); meters built before it exists are not animated.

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

    // One animation step of every registered meter.
    void Notify();

    // Whether the meters are stepped every period; Stop ends the stepping.
    bool IsRunning() const;
    void Stop();
    int GetInterval() const { return GuiClock::PERIOD_MS; }
    bool IsOneShot() const { return false; }

    // The clock's time, which the meters' fall is measured in (0 without a clock).
    ClockMillis Now() const { return clock ? clock->Now() : 0; }
    GuiClock* Clock() const { return clock; }

    int meterCount = 0;
    GMeter* meters[MAX_METERS] = {};

private:
    GuiClock* clock;
    ClockSubscribers::Id tick = ClockSubscribers::NONE;
};

// The global meter clock; null until GTimer::Create.
extern GTimer* meterTimer;
