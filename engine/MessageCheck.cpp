// What Process::Send accepts as readable: a message is checked before any
// byte of it is read, so a short or corrupt message never reaches a chain.

#include "engine/Dispatch.h"

namespace {

// Bytes of a MIDI channel message, by its status kind (high nibble).
size_t ChannelMessageLength(int kind) {
    return kind == 0xC0 || kind == 0xD0 ? 2 : 3;
}

bool IsWellFormedMidi(const std::vector<unsigned char>& message) {
    if (message.empty() || message[0] < 0x80) return false;
    const int kind = message[0] & 0xF0;
    if (kind == 0xF0) return true;  // system messages reach only the MIDI monitor
    if (message.size() != ChannelMessageLength(kind)) return false;
    for (size_t i = 1; i < message.size(); ++i) {
        if (message[i] >= 0x80) return false;
    }
    return true;
}

}  // namespace

namespace dispatch {

bool IsWellFormed(int signalType, const std::vector<unsigned char>& message) {
    switch (signalType) {
        case SIGNAL_MIDI:
            return IsWellFormedMidi(message);
        case SIGNAL_AUDIO:
            return message.size() == 3 && message[2] < 0x80;
        case SIGNAL_GAME_DEVICE:
        case SIGNAL_KEYBOARD:
            return message.size() == 3;
        case SIGNAL_MOUSE_WHEEL:
            return message.size() == 1;
        default:
            return true;
    }
}

}  // namespace dispatch
