#include "devices/MidiInPort.h"

#include "devices/MidiPortList.h"

#include <iostream>

MidiInPort::MidiInPort(std::unique_ptr<MidiInClient> clientObject, int slot, Callback callback)
    : client(std::move(clientObject)), deviceIndex(slot) {
    if (!client) {
        return;
    }
    try {
        // Installed before the port opens, so no message waits in the
        // client's queue.
        client->SetCallback(callback, this);
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        client.reset();
    }
}

MidiInPort::~MidiInPort() {
    listening = false;
    if (!client) {
        return;
    }
    ClosePortQuietly(*client);
    // Deleting the client object ends its client and with it the callback
    // thread, while deviceName is still alive.
    client.reset();
}

void MidiInPort::Open(unsigned int portNumber, const std::string& name) {
    client->IgnoreTypes(false, false, false);
    client->OpenPort(portNumber, "RtMidi Input");
    deviceName = name;
    opened = true;
}
