#pragma once
// The times the download's progress window shows, worked out from the bytes
// received so far and the rate they came at: the time taken, the whole
// transfer's estimated time and the time still to go. Milliseconds count, so
// a transfer that is under way never reads as already over.

#include <cstdint>
#include <string>

struct DownloadTimes {
    static constexpr int64_t UNKNOWN = -1;
    int64_t elapsed = 0;             // whole seconds since the transfer began
    int64_t estimated = UNKNOWN;     // seconds the whole transfer takes at this rate
    int64_t remaining = UNKNOWN;     // seconds until the last byte at this rate

    // A transfer that brought no byte for this long is stalled: it has no
    // rate, and when it ends cannot be told.
    static constexpr int64_t STALL_MS = 3000;

    // `elapsedMs` since the transfer began, `received` of `total` bytes, the
    // last of them `sinceLastByteMs` ago. Before the first byte, and while
    // the transfer is stalled, there is no rate: both estimates are unknown.
    static DownloadTimes Of(int64_t elapsedMs, int64_t received, int64_t total,
                            int64_t sinceLastByteMs = 0);
};

// "H:MM:SS", as the progress window writes a time; "unknown" for UNKNOWN.
std::string FormatDownloadTime(int64_t seconds);
