#pragma once
// A millisecond stopwatch that can be started at a given time and paused; the
// sequencer's and each sequence player's clock. The time source can be
// replaced, so tests step time exactly.

#include <cstdint>
#include <functional>

class Stopwatch {
public:
    using Source = std::function<int64_t()>;  // monotonic milliseconds
    static int64_t SteadyMilliseconds();

    explicit Stopwatch(Source now = SteadyMilliseconds) : source(std::move(now)) {}
    void Start(int64_t fromMs) {
        base = source() - fromMs;
        running = true;
    }
    void Pause() {
        pausedAt = Time();
        running = false;
    }
    int64_t Time() const { return running ? source() - base : pausedAt; }
    bool Running() const { return running; }

private:
    Source source;
    int64_t base = 0;
    int64_t pausedAt = 0;
    bool running = false;
};
