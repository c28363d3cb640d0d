#pragma once
// The one clock of the GUI thread. Everything that steps in time on the GUI
// thread (the meters, playback windows, the player) subscribes to it instead
// of running a timer of its own, so a window test can stop the real timer,
// set a SteppedTime as the time source and tick the whole program through
// exact milliseconds.
//
// The clock's timer runs only while someone subscribes: a subscriber asks
// for ticks while something of its own moves and ends its subscription when
// it rests, so a program where nothing moves never wakes for the clock. The
// timer runs at the shortest period the subscribers ask for (1 ms at most).

#include "widgets/ClockSubscribers.h"

#include <memory>

class GuiClock {
public:
    static constexpr int PERIOD_MS = 1;

    // On the monotonic clock; its timer starts with the first subscriber.
    GuiClock();
    ~GuiClock();
    GuiClock(const GuiClock&) = delete;
    GuiClock& operator=(const GuiClock&) = delete;

    // Asks for a tick every `periodMs` (at least) until Unsubscribe.
    ClockSubscribers::Id Subscribe(ClockSubscribers::Tick tick, int periodMs = PERIOD_MS);
    void Unsubscribe(ClockSubscribers::Id id);
    bool IsSubscribed(ClockSubscribers::Id id) const { return subscribers.Has(id); }
    int SubscriberCount() const { return subscribers.Count(); }

    // The clock's time in milliseconds; an empty source is the monotonic clock.
    ClockMillis Now() const;
    void SetTimeSource(ClockTimeSource source);

    // One tick now, at Now(): what the timer does every period.
    void Tick();

    // Stop holds the timer stopped, so that the clock ticks only when told;
    // Start lets it run again whenever someone subscribes (as it is built).
    void Start();
    void Stop();
    // Whether the timer runs now, and its period then.
    bool IsRunning() const;
    int Interval() const;

private:
    // Starts, stops or re-times the timer for the subscribers of now.
    void Retime();

    class Timer;
    ClockSubscribers subscribers;
    ClockTimeSource timeSource;
    std::unique_ptr<Timer> timer;
    bool held = false;
};

// A subscription that ends with its owner.
class ClockSubscription {
public:
    ClockSubscription(GuiClock& clock, ClockSubscribers::Tick tick,
                      int periodMs = GuiClock::PERIOD_MS)
        : clock(&clock), id(clock.Subscribe(std::move(tick), periodMs)) {}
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
