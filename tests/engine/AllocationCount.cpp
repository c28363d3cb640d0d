/*
 * Replaces global new and new[] so each call, while counting is on, adds to allocations and raises
 * largest, then takes memory from malloc; every delete form returns it with free.
 */
#include "AllocationCount.h"

#include <cstdlib>
#include <new>

namespace allocation_count {

std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
std::atomic<std::size_t> largest{0};

}  // namespace allocation_count

namespace {

void* Allocate(std::size_t size) {
    using namespace allocation_count;
    if (counting.load(std::memory_order_relaxed)) {
        allocations.fetch_add(1);
        std::size_t seen = largest.load();
        // A failed exchange reloads seen, so the loop ends once largest holds this size or a
        // larger one.
        while (size > seen && !largest.compare_exchange_weak(seen, size)) {
        }
    }
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}
