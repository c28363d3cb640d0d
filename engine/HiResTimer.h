#pragma once
// Stopwatch on the monotonic clock. The engine clock (Process::clock) and the
// audio layer's threshold detection read it; a reading writes the timer's
// fields, so one timer is read by one thread at a time.

#include <cstdint>

class HiResTimer {
public:
    // Where the ticks come from. The program uses clock_gettime(CLOCK_MONOTONIC)
    // in nanoseconds; tests substitute a counter so that engine times are exact.
    struct TimeSource {
        int64_t (*now)();   // current tick count
        int64_t frequency;  // ticks per second
    };

    HiResTimer();

    void Start();
    void Stop();
    double GetElapsedMicroseconds();
    double GetElapsedMilliseconds();  // the reading the engine and the audio layer use
    double GetElapsedSeconds();

    // Replaces the tick source of every timer (tests); nullptr restores the
    // monotonic clock. A timer takes the new frequency at its next Start.
    static void SetTimeSource(const TimeSource* source);

    double startTime;    // microseconds, at the last reading
    double stopTime;     // microseconds, at the last reading
    int32_t stopped;     // 1 after Stop, 0 after Start and at construction
    int64_t frequency;   // ticks per second
    int64_t startCount;  // ticks at the last Start (0 until the first Start)
    int64_t stopCount;   // ticks at the last Stop, or at the last reading while running

private:
    void Read();
};
