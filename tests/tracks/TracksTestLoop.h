#pragma once
// What the tests of the track windows share: running the event loop for a
// while, and an engine clock that the test sets.

#include "engine/HiResTimer.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <thread>
#include <wx/app.h>

namespace TracksTest {

// Runs the event loop for `ms` milliseconds, or until `done` is true.
inline void Pump(int ms, const std::function<bool()>& done = nullptr) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        wxTheApp->Yield(true);
        wxTheApp->ProcessPendingEvents();
        if (done && done()) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// The engine clock in whole milliseconds that the test sets. The engine
// reads it on the MIDI and audio threads while the test moves it on its own.
struct EngineClock {
    static inline std::atomic<int64_t> milliseconds{0};
    static int64_t Now() { return milliseconds.load(); }
    static inline const HiResTimer::TimeSource source{&EngineClock::Now, 1000};
};

}  // namespace TracksTest
