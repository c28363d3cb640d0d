/*
 * Checks whether an event's bytes form a channel message, and builds the MIDI bytes to send for
 * one.
 */
#include "playback/SeqEvent.h"

bool IsPlayableEvent(const SeqEvent& e) {
    return e.status >= 0x80 && e.status <= 0xEF && e.data1 >= 0 && e.data1 <= 127 && e.data2 >= 0 &&
           e.data2 <= 127;
}

std::vector<unsigned char> EventMessage(const SeqEvent& e) {
    std::vector<unsigned char> message{static_cast<unsigned char>(e.status),
                                       static_cast<unsigned char>(e.data1),
                                       static_cast<unsigned char>(e.data2)};
    // Only the high nibble decides: status 0xC5 gives two bytes, status and data1.
    const int kind = e.status & 0xF0;
    if (kind == 0xC0 || kind == 0xD0) message.pop_back();
    return message;
}
