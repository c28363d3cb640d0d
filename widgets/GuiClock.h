#pragma once
// The one 1 ms clock of the GUI thread. Everything that steps in time on the
// GUI thread (the meters, the engine's idle pass, playback and the sequencer)
// subscribes to it instead of running a timer of its own, so a window test
// can stop the real timer, set a SteppedTime as the time source and tick the
// whole program through exact milliseconds.

#include "widgets/ClockSubscribers.h"

#include <memory>

class GuiClock {
public:
    static constexpr int PERIOD_MS = 1;

    // Starts at once, on the monotonic clock.
    GuiClock();
    ~GuiClock();
    GuiClock(const GuiClock&) = delete;
    GuiClock& operator=(const GuiClock&) = delete;

    ClockSubscribers::Id Subscribe(ClockSubscribers::Tick tick);
    void Unsubscribe(ClockSubscribers::Id id);
    bool IsSubscribed(ClockSubscribers::Id id) const { return subscribers.Has(id); }
    int SubscriberCount() const { return subscribers.Count(); }

    // The clock's time in milliseconds; an empty source is the monotonic clock.
    ClockMillis Now() const;
    void SetTimeSource(ClockTimeSource source);

    // One tick now, at Now(): what the timer does every period.
    void Tick();

    // The repeating timer; stopped, the clock ticks only when told.
    void Start();
    void Stop();
    bool IsRunning() const;

private:
    class Timer;
    ClockSubscribers subscribers;
    ClockTimeSource timeSource;
    std::unique_ptr<Timer> timer;
};

// A subscription that ends with its owner.
class ClockSubscription {
public:
    ClockSubscription(GuiClock& clock, ClockSubscribers::Tick tick)
        : clock(&clock), id(clock.Subscribe(std::move(tick))) {}
    ~ClockSubscription() { End(); }
    ClockSubscription(const ClockSubscription&) = delete;
    ClockSubscription& operator=(const ClockSubscription&) = delete;

    void End() {
        if (clock) clock->Unsubscribe(id);
        clock = nullptr;
    }
    bool Active() const { return clock && clock->IsSubscribed(id); }

private:
    GuiClock* clock;
    ClockSubscribers::Id id;
};
