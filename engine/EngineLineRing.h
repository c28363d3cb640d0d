#pragma once
// A fixed ring of engine lines between the engine and the GUI thread. One
// producer at a time (the engine, whose callers are serialised by the engine
// lock) and one consumer (the GUI thread): neither side allocates, locks or
// waits. A full ring drops the new line and counts it.

#include "engine/EngineLine.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

class EngineLineRing {
public:
    static constexpr size_t CAPACITY = 1024;

    // Producer: false (and counted) when the ring is full.
    bool Push(const EngineLine& line) {
        const size_t at = head.load(std::memory_order_relaxed);
        if (at - tail.load(std::memory_order_acquire) >= CAPACITY) {
            dropped.fetch_add(1, std::memory_order_relaxed);
            return false;
        }
        slots[at % CAPACITY] = line;
        head.store(at + 1, std::memory_order_release);
        return true;
    }

    // Consumer: hands every waiting line to take(line), oldest first; returns
    // how many. The slots are given back once all of them were taken.
    template <typename Take>
    size_t Drain(Take take) {
        size_t at = tail.load(std::memory_order_relaxed);
        const size_t end = head.load(std::memory_order_acquire);
        const size_t count = end - at;
        for (; at != end; ++at) take(slots[at % CAPACITY]);
        tail.store(end, std::memory_order_release);
        return count;
    }

    // Lines dropped because the ring was full, since the start.
    uint64_t Dropped() const { return dropped.load(std::memory_order_relaxed); }

private:
    std::array<EngineLine, CAPACITY> slots{};
    std::atomic<size_t> head{0};  // next slot the producer writes
    std::atomic<size_t> tail{0};  // next slot the consumer reads
    std::atomic<uint64_t> dropped{0};
};
