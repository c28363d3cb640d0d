#include "devices/MidiInPort.h"

#include "devices/MidiPortList.h"

#include <iostream>

MidiInPort::MidiInPort(std::unique_ptr<RtMidiIn> libraryObject, int slot, Callback callback)
    : library(std::move(libraryObject)), deviceIndex(slot) {
    if (!library) {
        return;
    }
    try {
        // Installed before the port opens, so no message waits in the
        // library's queue.
        library->setCallback(callback, this);
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        library.reset();
    }
}

MidiInPort::~MidiInPort() {
    listening = false;
    if (!library) {
        return;
    }
    ClosePortQuietly(*library);
    // Deleting the library object ends its client and with it the callback
    // thread, while deviceName is still alive.
    library.reset();
}

void MidiInPort::Open(unsigned int portNumber, const std::string& name) {
    library->ignoreTypes(false, false, false);
    library->openPort(portNumber, "RtMidi Input");
    deviceName = name;
    opened = true;
}
