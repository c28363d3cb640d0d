#pragma once
// Media files (".kvm"): a little-endian image without header, the event count
// then 28 bytes per event, in list order. An empty document is the 4-byte
// file holding 0.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "playback/KvmEvent.h"

constexpr size_t KVM_EVENT_BYTES = 28;
// No recorded part comes near this; a larger file is refused unread.
constexpr size_t KVM_MAX_FILE_BYTES = size_t{256} << 20;
// Events one media document may hold: hours of a drummer playing along (a
// song of ten minutes is some ten thousand), and few enough that the player
// and the editor draw and score it at the screen's rate. A file that holds
// more is refused with its message; recording stops taking events there.
constexpr size_t KVM_MAX_EVENTS = 100000;

std::vector<uint8_t> KvmFileImage(const std::vector<KvmEvent>& events);

// The events of a file image: at most the stored count, never more than the
// records present (a negative count reads none); records whose type or drum
// type no media file holds are left out. `dropped` (when not null) counts
// the records present up to the count that were left out.
std::vector<KvmEvent> ParseKvmImage(const std::vector<uint8_t>& image, int* dropped = nullptr);

enum class KvmReadResult { READ, EMPTY, FAILED };
// Reads `path` into `events`. A file that cannot be read or holds more than
// KVM_MAX_EVENTS events (FAILED, `error` set) or is empty (EMPTY) leaves
// `events` untouched; otherwise they are replaced, in file order.
KvmReadResult ReadKvmFile(const std::string& path, std::vector<KvmEvent>& events,
                          std::string& error);

// Replaces `path` atomically: a failed save leaves the old file whole. False
// with `error` set on failure.
bool WriteKvmFile(const std::string& path, const std::vector<KvmEvent>& events, std::string& error);
