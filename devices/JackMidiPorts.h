#pragma once
// The MIDI layer's own JACK back end, in the shape of the library's objects
// (RtMidiIn, RtMidiOut) so that the layer handles every system alike. Why
// not the library's JACK back end:
// - its output send waits, spinning, for room in its buffer; once the server
//   stops that buffer never empties and the send never returns. Ours drops
//   the message and counts it;
// - its input keeps appending to a system exclusive message that never
//   ended, so one broken SysEx silences the input for good. Ours ends an
//   unfinished SysEx at the next status byte and drops it;
// - closing its port does not wait for its process callback, so deleting an
//   object right after closing it can free what the callback still uses.
//   Ours deactivates the client (which waits for the callback) first.
// The process callbacks allocate nothing and never wait.

#include <rtmidi/RtMidi.h>

#include <atomic>
#include <cstdint>
#include <string>

// An input object on our JACK input back end.
class JackRtMidiIn : public RtMidiIn {
public:
    explicit JackRtMidiIn(const std::string& clientName);
};

// An output object on our JACK output back end.
class JackRtMidiOut : public RtMidiOut {
public:
    explicit JackRtMidiOut(const std::string& clientName);
    // Messages dropped since the object was made: no room in the buffer for
    // the next cycle (the output cannot keep up) or no server any more.
    uint64_t Dropped() const;
};
