#pragma once
#include <atomic>

// The noise-floor learning that runs for DETECT_MS after an input stream
// opens. Started on the GUI thread; every input callback, on its own audio
// thread, asks whether it has run out. The end is an atomic deadline and an
// atomic flag rather than a shared stopwatch, because a stopwatch reading
// writes the stopwatch and several input callbacks run at once.
class ThresholdDetection {
public:
    // Long enough to hear the idle pads' noise, short enough to wait through.
    static constexpr double DETECT_MS = 3500.0;

    // Milliseconds on a monotonic clock; tests substitute their own.
    using Clock = double (*)();
    static double MonotonicMs();

    explicit ThresholdDetection(Clock clock = &MonotonicMs) : clock(clock) {}

    // GUI thread: starts the detection, or starts its time again when it runs.
    void Start();

    // Audio threads: true for exactly one caller, the first to see the time run
    // out; that caller hands the end of the detection to the GUI thread.
    bool EndIfDue();

    bool Running() const { return detecting.load(std::memory_order_acquire); }

    std::atomic<bool> detecting{false};
    double detectStart = 0.0;                 // ms, written by the GUI thread
    std::atomic<double> detectDeadline{0.0};  // ms, detectStart + DETECT_MS

private:
    Clock clock;
};
