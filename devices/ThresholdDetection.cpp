#include "devices/ThresholdDetection.h"

#include <chrono>

double ThresholdDetection::MonotonicMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

void ThresholdDetection::Start() {
    detectStart = clock();
    // The deadline goes first, so a callback that sees the flag also sees it.
    detectDeadline.store(detectStart + DETECT_MS, std::memory_order_release);
    detecting.store(true, std::memory_order_release);
}

bool ThresholdDetection::EndIfDue() {
    if (!detecting.load(std::memory_order_acquire)) return false;
    if (!(clock() > detectDeadline.load(std::memory_order_acquire))) return false;
    return detecting.exchange(false, std::memory_order_acq_rel);
}
