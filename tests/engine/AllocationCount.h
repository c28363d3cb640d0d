#pragma once
// Counts the global operator new calls made while `counting` is on. A test
// binary that links AllocationCount.cpp has the global operator new replaced:
// give such a test a binary of its own.

#include <atomic>
#include <cstddef>

namespace allocation_count {

extern std::atomic<bool> counting;
extern std::atomic<long> allocations;     // calls while counting
extern std::atomic<std::size_t> largest;  // bytes of the largest of them

}  // namespace allocation_count
