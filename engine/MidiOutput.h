#pragma once
// Where the engine's produced MIDI goes: every opened output. The MIDI layer
// implements it; tests record into it.

#include <vector>

class MidiOutput {
public:
    virtual ~MidiOutput() = default;
    virtual void Send(std::vector<unsigned char>& message) = 0;
};
