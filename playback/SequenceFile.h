#pragma once
// Sequence files (".seq"): a little-endian image without header, the event
// count then 28 bytes per event, in list order.

#include <string>
#include <vector>

#include "playback/SeqEvent.h"

constexpr int SEQ_EVENT_BYTES = 28;

// Reads `path` into `events`. A file that cannot be opened or is empty leaves
// `events` untouched and gives false; otherwise the list is replaced by the
// events present, up to the count, in file order. Records that do not hold a
// channel message are dropped, and a count beyond the records present or
// below zero yields only what is there.
bool ReadSequenceFile(const std::string& path, std::vector<SeqEvent>& events);

// Writes `events` to `path` through a temporary file renamed over it, so a
// failed save leaves the old file whole; a file made read-only is not
// replaced. False with `error` (the system's reason) set on failure.
bool WriteSequenceFile(const std::string& path, const std::vector<SeqEvent>& events,
                       std::string& error);
