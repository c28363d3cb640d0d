#pragma once
// Sequence files (".seq"): a little-endian image without header, the event
// count then 28 bytes per event, in list order.

#include <cstdint>
#include <string>
#include <vector>

#include "playback/SeqEvent.h"

constexpr int SEQ_EVENT_BYTES = 28;

// Events one sequence file may hold: far more than any pattern or take a
// drummer records (an hour of a busy kit at 25 events a second), and few
// enough that a hundred sequences playing at once stay within 300 MB.
// A larger file is refused before its events are read.
constexpr int32_t MAX_SEQ_EVENTS = 100000;

// Reads `path` into `events`. A file that cannot be opened or is empty leaves
// `events` untouched and gives false; otherwise the list is replaced by the
// events present, up to the count, in file order. Records that do not hold a
// channel message are dropped, and a count beyond the records present or
// below zero yields only what is there. A file that holds more than
// MAX_SEQ_EVENTS events also leaves `events` untouched and gives false, with
// the message for the drummer in `refusal` (when given).
bool ReadSequenceFile(const std::string& path, std::vector<SeqEvent>& events,
                      std::string* refusal = nullptr);

// Writes `events` to `path` through a temporary file renamed over it, so a
// failed save leaves the old file whole; a file made read-only is not
// replaced. False with `error` (the system's reason) set on failure.
bool WriteSequenceFile(const std::string& path, const std::vector<SeqEvent>& events,
                       std::string& error);
