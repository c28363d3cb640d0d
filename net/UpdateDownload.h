#pragma once
// The download exchange: the command, the total size, then chunks of bytes
// until the total arrived. Sizes from the server are bounded before use; the
// archive is written beside its place and only takes its name once every
// byte the server sent arrived, so a failed download leaves no archive.

#include <cstdint>
#include <functional>
#include <string>

#include "net/ByteStream.h"

struct DownloadOutcome {
    // The transfer ended as the server ended it and the archive is in place
    // (it still has to pass the archive check).
    bool complete = false;
    bool endedEarly = false;   // a chunk of length 0 ended it before the announced total
    bool socketError = false;  // the connection failed (as opposed to a bad size)
    std::string error;         // what went wrong, for the log
    int32_t total = 0;
};

struct DownloadHooks {
    // The total size, as soon as it is read.
    std::function<void(int32_t total)> total;
    // The bytes received so far, after every chunk (before its progress event).
    std::function<void(int32_t received)> received;
    // Posts one progress event; `percent` 0 opens the progress window.
    std::function<void(int percent)> progress;
};

// Largest archive the program accepts from the server.
constexpr int32_t MAX_DOWNLOAD_BYTES = 256 << 20;

DownloadOutcome ReceiveUpdateArchive(ByteStream& stream, const std::string& archivePath,
                                     const DownloadHooks& hooks,
                                     int32_t maxBytes = MAX_DOWNLOAD_BYTES);
