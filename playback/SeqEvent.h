#pragma once
// One recorded event of a sequence (and of a media file): seven signed 32-bit
// integers, in file order.

#include <cstdint>
#include <vector>

enum SeqEventType { SEQ_NOTE_ON = 0, SEQ_NOTE_OFF = 1, SEQ_CONTROL = 2 };

struct SeqEvent {
    int32_t type = 0;
    int32_t note = 0;
    int32_t time = 0;  // milliseconds on the sequencer clock
    int32_t status = 0;
    int32_t data1 = 0;
    int32_t data2 = 0;
    int32_t reserved6 = 0;

    bool operator==(const SeqEvent& o) const {
        return type == o.type && note == o.note && time == o.time && status == o.status &&
               data1 == o.data1 && data2 == o.data2 && reserved6 == o.reserved6;
    }
};

// True when the event's bytes make a channel message (status 0x80 to 0xEF,
// data bytes 0 to 127): only such events are kept from a file and sent.
bool IsPlayableEvent(const SeqEvent& event);
// The MIDI message of an event: three bytes, two for program change and
// channel pressure, which have one data byte.
std::vector<unsigned char> EventMessage(const SeqEvent& event);
