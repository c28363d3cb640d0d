#pragma once
// Waits, polling every 5 ms, until `done` holds: false when `timeout` passed
// first. For what other threads do (callbacks, closings), never for timing.

#include <chrono>
#include <thread>

template <class F>
bool WaitUntil(F done, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}
