#pragma once
// Pieces the engine benchmarks share: a clock that never lets a hit fall
// inside a retrigger mask or a wait time, and MIDI outputs that do nothing.

#include "engine/HiResTimer.h"
#include "engine/MidiOutput.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

// Each clock reading moves 10 ms on.
struct SteppingClock {
    static inline int64_t ticks = 0;
    static int64_t Now() { return ticks += 10000000; }
    static inline const HiResTimer::TimeSource source{&SteppingClock::Now, 1000000000};
};

class NoOutput : public MidiOutput {
public:
    void Send(std::vector<unsigned char>& message) override { benchmark::DoNotOptimize(message.data()); }
};
