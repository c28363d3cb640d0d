#include "net/DownloadTimes.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int64_t MS_PER_SECOND = 1000;

// Seconds, rounded up: time still to come is never shown shorter than it is.
int64_t SecondsUp(int64_t ms) {
    return (ms + MS_PER_SECOND - 1) / MS_PER_SECOND;
}

}  // namespace

DownloadTimes DownloadTimes::Of(int64_t elapsedMs, int64_t received, int64_t total,
                                int64_t sinceLastByteMs) {
    DownloadTimes times;
    elapsedMs = std::max<int64_t>(elapsedMs, 0);
    times.elapsed = elapsedMs / MS_PER_SECOND;
    if (received <= 0 || total <= 0 || sinceLastByteMs >= STALL_MS) return times;
    received = std::min(received, total);
    // At the rate so far (received / elapsedMs) the rest takes this long.
    const int64_t remainingMs = elapsedMs * (total - received) / received;
    times.remaining = SecondsUp(remainingMs);
    times.estimated = SecondsUp(elapsedMs + remainingMs);
    return times;
}

std::string FormatDownloadTime(int64_t seconds) {
    if (seconds < 0) return "unknown";
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    return text;
}
