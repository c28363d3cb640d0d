#pragma once
// One event of a media document, in memory and in a ".kvm" file: seven signed
// 32-bit integers, in file order. The note is the drum type of the track that
// produced the message, not a MIDI note.

#include <array>
#include <cstdint>
#include <deque>

enum KvmEventType { KVM_EVENT_HIT = 0, KVM_EVENT_NOTE_OFF = 1, KVM_EVENT_CC = 2 };

// Drum types run from 0 (none) to 40; only 0 to 24 have an entry in the
// column map, and of those only 3 ("Hi-Hat") to 24 ("Ride 1") get a column.
constexpr int KVM_DRUM_TYPES = 41;
constexpr int KVM_COLUMN_TYPES = 25;
constexpr int KVM_FIRST_COLUMN_TYPE = 3;
constexpr int KVM_KICK_DRUM = 1;

// Column number (from 1; 0 none) of each drum type that has an entry.
using KvmColumnMap = std::array<int32_t, KVM_COLUMN_TYPES>;

struct KvmEvent {
    int32_t type = KVM_EVENT_HIT;
    int32_t note = 0;
    int32_t time = 0;  // milliseconds on the document clock
    int32_t reserved3 = 0;
    int32_t reserved4 = 0;
    int32_t value = 0;  // velocity of a hit, value of a control change
    int32_t reserved6 = 0;

    bool operator==(const KvmEvent& o) const {
        return type == o.type && note == o.note && time == o.time && reserved3 == o.reserved3 &&
               reserved4 == o.reserved4 && value == o.value && reserved6 == o.reserved6;
    }
    bool operator!=(const KvmEvent& o) const { return !(*this == o); }
};

// The events of a document. Growing it never moves the events it holds, so a
// recording that adds to a long part costs the same as to a short one.
using KvmEventList = std::deque<KvmEvent>;
