/*
 * Measures elapsed time from a tick source shared by every timer: the monotonic clock in
 * nanoseconds by default, or a counter installed with SetTimeSource. The source sits behind an
 * atomic pointer, so a swap reaches all timers at their next read. Start records the source's
 * frequency and tick count, Stop freezes the stop count, and each elapsed getter goes through
 * Read, which converts both counts to microseconds and differs only in the unit it divides into.
 */
#include "engine/HiResTimer.h"

#include <atomic>
#include <time.h>

namespace {

int64_t MonotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Whole seconds scaled to nanoseconds plus the nanosecond part, in 64 bits.
    return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

const HiResTimer::TimeSource monotonicSource{&MonotonicNanoseconds, 1000000000};
std::atomic<const HiResTimer::TimeSource*> currentSource{&monotonicSource};

}  // namespace

void HiResTimer::SetTimeSource(const TimeSource* source) {
    currentSource.store(source ? source : &monotonicSource);
}

HiResTimer::HiResTimer()
    : startTime(0.0),
      stopTime(0.0),
      stopped(0),
      frequency(currentSource.load()->frequency),
      startCount(0),
      stopCount(0) {}

void HiResTimer::Start() {
    const TimeSource* source = currentSource.load();
    frequency = source->frequency;
    stopped = 0;
    startCount = source->now();
}

void HiResTimer::Stop() {
    stopped = 1;
    stopCount = currentSource.load()->now();
}

void HiResTimer::Read() {
    // A running timer samples the source now, so repeated readings keep growing; a stopped one
    // keeps its Stop count.
    if (stopped == 0) stopCount = currentSource.load()->now();
    // Multiply before dividing: whole ticks of a millisecond source then give
    // exact microseconds, so test times compare exactly.
    const double ticksPerSecond = static_cast<double>(frequency);
    // Example with a millisecond source (frequency 1000): counts 3 and 8 give 3000 and 8000
    // microseconds, 5000 elapsed, 5 milliseconds.
    startTime = static_cast<double>(startCount) * 1000000.0 / ticksPerSecond;
    stopTime = static_cast<double>(stopCount) * 1000000.0 / ticksPerSecond;
}

double HiResTimer::GetElapsedMicroseconds() {
    Read();
    return stopTime - startTime;
}

double HiResTimer::GetElapsedMilliseconds() {
    Read();
    return (stopTime - startTime) / 1000.0;
}

double HiResTimer::GetElapsedSeconds() {
    Read();
    return (stopTime - startTime) / 1000000.0;
}
