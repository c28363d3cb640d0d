#pragma once
// One MIDI input of the layer: its client object with the slot it fills and
// the name it was opened by. Its callback stays installed for the object's
// whole life; `listening` says whether it forwards (switching the callback
// while the MIDI system's thread may be calling it is not safe).

#include "devices/MidiClients.h"

#include <atomic>
#include <memory>
#include <string>

class MidiInPort {
public:
    using Callback = MidiInClient::Callback;

    // Takes the client object (null when it could not be created: the slot
    // then never opens) and installs `callback` with this port as user data.
    MidiInPort(std::unique_ptr<MidiInClient> client, int slot, Callback callback);
    // Closes the port and ends the client's callback thread before any field
    // the callback reads goes away.
    ~MidiInPort();
    MidiInPort(const MidiInPort&) = delete;
    MidiInPort& operator=(const MidiInPort&) = delete;

    // Opens system port `portNumber`, letting every message type pass.
    // Throws the MIDI system's error.
    void Open(unsigned int portNumber, const std::string& name);

    std::unique_ptr<MidiInClient> client;
    int deviceIndex;         // slot in the layer's inputs: the "port" of input ids
    std::string deviceName;  // the port name it was opened by; empty until opened
    bool opened = false;
    std::atomic<bool> listening{false};  // set by StartInputs, cleared by StopInputs
};
