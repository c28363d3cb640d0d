#pragma once
// One MIDI input of the layer: the library's input object with the slot it
// fills and the name it was opened by. Its callback stays installed for the
// object's whole life; `listening` says whether it forwards (switching the
// library's callback while its thread may be calling it is not safe).

#include <atomic>
#include <memory>
#include <string>

#include <rtmidi/RtMidi.h>

class MidiInPort {
public:
    using Callback = RtMidiIn::RtMidiCallback;

    // Takes the library object (null when it could not be created: the slot
    // then never opens) and installs `callback` with this port as user data.
    MidiInPort(std::unique_ptr<RtMidiIn> library, int slot, Callback callback);
    // Closes the port and ends the library's callback thread before any
    // field the callback reads goes away.
    ~MidiInPort();
    MidiInPort(const MidiInPort&) = delete;
    MidiInPort& operator=(const MidiInPort&) = delete;

    // Opens system port `portNumber`, letting every message type pass.
    // Throws the library's error.
    void Open(unsigned int portNumber, const std::string& name);

    std::unique_ptr<RtMidiIn> library;
    int deviceIndex;         // slot in the layer's inputs: the "port" of input ids
    std::string deviceName;  // the port name it was opened by; empty until opened
    bool opened = false;
    std::atomic<bool> listening{false};  // set by StartInputs, cleared by StopInputs
};
