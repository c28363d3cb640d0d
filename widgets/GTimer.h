#pragma once
// The one clock that animates every level meter: a 1 ms repeating timer that
// steps each registered meter. The application creates it in its start-up
// (GTimer::Create, after the application object exists) and destroys it at
// the end (GTimer::Destroy); meters built before it exists are not animated.

#include <wx/timer.h>

class GMeter;

constexpr int MAX_METERS = 100;  // one animated meter per track

class GTimer : public wxTimer {
public:
    GTimer();
    ~GTimer() override;

    // Creates and starts the global meterTimer (once; later calls do nothing).
    static GTimer* Create();
    // Stops and deletes it.
    static void Destroy();

    // Registers a meter for animation; false (the meter is then not animated)
    // when the table is full.
    bool AddMeter(GMeter* meter);
    // Removes a meter; one that is not registered changes nothing.
    void RemoveMeter(GMeter* meter);

    void Notify() override;

    int meterCount = 0;
    GMeter* meters[MAX_METERS] = {};
};

// The global meter clock; null until GTimer::Create.
extern GTimer* meterTimer;
