#pragma once
// Who listens to the GUI clock, how often each needs a tick, and the time it
// hands out. Headless: the window part (GuiClock) only adds the timer that
// calls Run, which runs at the shortest period asked for and only while
// someone asks.

#include <cstdint>
#include <functional>
#include <deque>

using ClockMillis = std::int64_t;
// Where the clock's time comes from: milliseconds on a clock that never goes back.
using ClockTimeSource = std::function<ClockMillis()>;

// The monotonic clock in milliseconds.
ClockMillis MonotonicMillis();

// A time source that moves only when told, so a test steps time exactly.
class SteppedTime {
public:
    explicit SteppedTime(ClockMillis start = 0) : now(start) {}
    void Advance(ClockMillis ms) { now += ms; }
    ClockMillis Now() const { return now; }
    ClockTimeSource Source() {
        return [this] { return now; };
    }

private:
    ClockMillis now;
};

class ClockSubscribers {
public:
    using Tick = std::function<void(ClockMillis now)>;
    using Id = int;
    static constexpr Id NONE = 0;

    // Adds a listener that needs a tick every `periodMs` at least; it first
    // runs on the next tick, even when added by a listener during a tick.
    // Every tick runs every listener: a listener with a longer period than
    // the shortest is ticked more often than it asked.
    Id Add(Tick tick, int periodMs = 1);
    // Removes a listener; safe from inside a tick (also its own), and for an
    // id that is gone or NONE.
    void Remove(Id id);
    bool Has(Id id) const;
    int Count() const;
    // The shortest period any listener asks for; 0 when nobody listens.
    int ShortestPeriod() const;

    // One tick: every listener, in the order they were added.
    void Run(ClockMillis now);

private:
    struct Entry {
        Id id;
        Tick tick;
        int periodMs;
    };
    // A deque: a listener added during a tick leaves the running one in place.
    std::deque<Entry> entries;
    Id nextId = 1;
    bool running = false;
    bool removedWhileRunning = false;
};
