/*
 * Supplies the default time source: steady-clock milliseconds, never going backwards.
 */
#include "playback/Stopwatch.h"

#include <chrono>

int64_t Stopwatch::SteadyMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}
