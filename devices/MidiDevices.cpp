#include "devices/MidiDevices.h"

#include "devices/MidiPortList.h"
#include "engine/MessageService.h"
#include "engine/Process.h"

#include <algorithm>
#include <iostream>
#include <thread>

namespace {

const char* const INPUT_CLIENT = "RtMidi Input Client";
const char* const OUTPUT_CLIENT = "RtMidi Output Client";
const char* const INPUT_PORT = "RtMidi Input";
const char* const OUTPUT_PORT = "RtMidi Output";

// Listing stops forwarding while it enumerates; whatever way the listing
// ends, forwarding is back on afterwards.
class InputsPausedWhileListing {
public:
    InputsPausedWhileListing() { MidiDevices::inputEnabled = false; }
    ~InputsPausedWhileListing() { MidiDevices::inputEnabled = true; }
};

std::string ErrorText(const std::exception& error) {
    if (auto* midiError = dynamic_cast<const RtMidiError*>(&error)) {
        return midiError->getMessage();
    }
    return error.what();
}

}  // namespace

const char* const MidiDevices::PROGRAM_PORT_NAME = "Korvadin";
std::atomic<bool> MidiDevices::inputEnabled{false};
std::atomic<unsigned> MidiDevices::inputGeneration{0};
std::atomic<int> MidiDevices::callbacksInside[2] = {{0}, {0}};

MidiOutSlot::~MidiOutSlot() {
    opened = false;
    if (client) {
        ClosePortQuietly(*client);
    }
}

MidiDevices::MidiDevices(TrackStore* store, std::unique_ptr<MidiPortFactory> portFactory)
    : trackStore(store), factory(std::move(portFactory)) {
    if (!factory) {
        factory = std::make_unique<RtMidiPortFactory>();
    }
    dropNotice = [](const std::string& text) { std::cerr << text << '\n'; };
}

void MidiDevices::SetDropNotice(DropNotice notice) {
    dropNotice = std::move(notice);
}

uint64_t MidiDevices::DroppedOn(unsigned int slot) {
    std::lock_guard<std::mutex> lock(outputLock);
    return slot < outputs.size() ? outputs[slot]->dropped.load() : 0;
}

MidiDevices::~MidiDevices() {
    StopInputs();
    inputs.clear();
    CloseOutputs();
}

void MidiDevices::ShowMessage(const std::string& caption, const std::string& text) {
    if (!messages) {
        std::cerr << caption << ": " << text << '\n';
        return;
    }
    // A device that fails is an error the user must not lose behind another
    // window; a failed listing is only a message.
    const int onTop = caption == "Error" ? MessageService::ON_TOP : 0;
    messages->Show(caption, text, MessageService::CENTRED | onTop);
}

bool MidiDevices::IsOwnPort(const std::string& name) const {
    return std::find(ownInputPorts.begin(), ownInputPorts.end(), name) != ownInputPorts.end() ||
           std::find(ownOutputPorts.begin(), ownOutputPorts.end(), name) != ownOutputPorts.end();
}

std::vector<std::string> MidiDevices::GetInputDeviceNames() {
    std::vector<std::string> names;
    std::string failure;
    {
        InputsPausedWhileListing paused;
        try {
            std::unique_ptr<MidiInClient> probe = factory->NewInput(INPUT_CLIENT);
            for (std::string& name : ListPortNames(*probe)) {
                if (name != PROGRAM_PORT_NAME && !IsOwnPort(name)) {
                    names.push_back(std::move(name));
                }
            }
        } catch (const std::exception& error) {
            failure = ErrorText(error);
            names.clear();
        }
    }
    if (!failure.empty()) {
        ShowMessage("Message", failure);
    }
    return names;
}

std::vector<std::string> MidiDevices::GetOutputDeviceNames() {
    std::vector<std::string> names;
    try {
        std::unique_ptr<MidiOutClient> probe = factory->NewOutput(OUTPUT_CLIENT);
        for (std::string& name : ListPortNames(*probe)) {
            if (!IsOwnPort(name)) {
                names.push_back(std::move(name));
            }
        }
    } catch (const std::exception& error) {
        ShowMessage("Message", ErrorText(error));
        names.clear();
    }
    return names;
}

std::vector<std::string> MidiDevices::ListSources() {
    try {
        return ListPortNames(*factory->NewInput(INPUT_CLIENT));
    } catch (const std::exception&) {
        return {};
    }
}

std::vector<std::string> MidiDevices::ListDestinations() {
    try {
        return ListPortNames(*factory->NewOutput(OUTPUT_CLIENT));
    } catch (const std::exception&) {
        return {};
    }
}

int MidiDevices::FindPort(MidiClient& client, const std::string& name) const {
    const unsigned int count = client.PortCount();
    for (unsigned int i = 0; i < count; ++i) {
        try {
            if (client.PortName(i) == name && !IsOwnPort(name)) {
                return static_cast<int>(i);
            }
        } catch (const RtMidiError& error) {
            error.printMessage();
        }
    }
    return -1;
}

void MidiDevices::OpenInput(const std::string& name, unsigned int slot) {
    if (slot >= inputs.size() || !inputs[slot]->client) {
        return;
    }
    MidiInPort& port = *inputs[slot];
    try {
        const int number = FindPort(*port.client, name);
        if (number >= 0) {
            port.Open(static_cast<unsigned int>(number), name);
            port.deviceIndex = static_cast<int>(slot);
            inputNames.push_back(name);
        }
    } catch (const std::exception& error) {
        ShowMessage("Error", ErrorText(error));
    }
}

void MidiDevices::OpenOutput(const std::string& name, unsigned int slot) {
    MidiOutSlot* out = nullptr;
    {
        std::lock_guard<std::mutex> lock(outputLock);
        if (slot < outputs.size()) {
            out = outputs[slot].get();
        }
    }
    // Only the GUI thread changes the list, so the slot stays while it opens;
    // Send skips it until `opened` is set.
    if (out == nullptr || !out->client) {
        return;
    }
    try {
        if (name == PROGRAM_PORT_NAME) {
            out->client->OpenVirtualPort(PROGRAM_PORT_NAME);
            out->name = name;
            out->opened = true;
            return;
        }
        const int number = FindPort(*out->client, name);
        if (number >= 0) {
            out->client->OpenPort(static_cast<unsigned int>(number), OUTPUT_PORT);
            out->name = name;
            out->opened = true;
            outputNames.push_back(name);
        }
    } catch (const std::exception& error) {
        ShowMessage("Error", ErrorText(error));
    }
}

void MidiDevices::SetInputs(const std::vector<std::string>& names) {
    inputNames.clear();
    inputs.clear();
    ownInputPorts.clear();
    if (names.empty()) {
        return;
    }
    const std::vector<std::string> before = ListDestinations();
    std::string failure;
    for (std::size_t slot = 0; slot < names.size(); ++slot) {
        std::unique_ptr<MidiInClient> client;
        try {
            client = factory->NewInput(INPUT_CLIENT);
        } catch (const std::exception& error) {
            if (failure.empty()) {
                failure = ErrorText(error);
            }
        }
        inputs.push_back(std::make_unique<MidiInPort>(std::move(client), static_cast<int>(slot),
                                                      &MidiDevices::MidiInputCallback));
        OpenInput(names[slot], static_cast<unsigned int>(slot));
    }
    ownInputPorts = NewPortNames(before, ListDestinations(), {INPUT_PORT});
    if (!failure.empty()) {
        ShowMessage("Error", failure);
    }
}

void MidiDevices::CloseOutputs() {
    std::vector<std::unique_ptr<MidiOutSlot>> old;
    {
        std::lock_guard<std::mutex> lock(outputLock);
        old.swap(outputs);
    }
    old.clear();
}

void MidiDevices::SetOutputs(const std::vector<std::string>& names) {
    outputNames.clear();
    CloseOutputs();
    ownOutputPorts.clear();
    if (names.empty()) {
        return;
    }
    const std::vector<std::string> before = ListSources();
    std::vector<std::unique_ptr<MidiOutSlot>> fresh;
    std::string failure;
    for (std::size_t slot = 0; slot < names.size(); ++slot) {
        auto out = std::make_unique<MidiOutSlot>();
        try {
            out->client = factory->NewOutput(OUTPUT_CLIENT);
        } catch (const std::exception& error) {
            if (failure.empty()) {
                failure = ErrorText(error);
            }
        }
        fresh.push_back(std::move(out));
    }
    {
        std::lock_guard<std::mutex> lock(outputLock);
        outputs.swap(fresh);
    }
    for (std::size_t slot = 0; slot < names.size(); ++slot) {
        OpenOutput(names[slot], static_cast<unsigned int>(slot));
    }
    ownOutputPorts = NewPortNames(before, ListSources(), {OUTPUT_PORT, PROGRAM_PORT_NAME});
    if (!failure.empty()) {
        ShowMessage("Error", failure);
    }
}

void MidiDevices::StartInputs() {
    inputEnabled = true;
    for (auto& port : inputs) {
        port->listening = true;
    }
}

void MidiDevices::StopInputs() {
    inputEnabled = false;
    for (auto& port : inputs) {
        port->listening = false;
    }
    // A callback that saw the flags still set may be inside the engine now;
    // whoever stops the inputs frees what the engine uses next, so wait for
    // it to leave. Only callbacks of the generation that ends here can have
    // seen them set, and no callback joins it from now on: this waits for
    // the few already inside, a period at most, whatever the traffic.
    const unsigned ended = inputGeneration.fetch_add(1);
    while (callbacksInside[ended % 2].load() > 0) {
        std::this_thread::yield();
    }
}

bool MidiDevices::IsOutputOpen(unsigned int slot) {
    std::lock_guard<std::mutex> lock(outputLock);
    return slot < outputs.size() && outputs[slot]->opened;
}

void MidiDevices::CountDrops(MidiOutSlot& out, uint64_t lost) {
    if (lost == 0) {
        return;
    }
    out.dropped += lost;
    if (!out.dropNoticed.exchange(true) && dropNotice) {
        dropNotice("MIDI output " + out.name +
                   " is not taking messages (it cannot keep up or its server has stopped); "
                   "messages to it are dropped");
    }
}

void MidiDevices::Send(std::vector<unsigned char>& message) {
    if (message.empty()) {
        return;
    }
    // Never waits for the MIDI system: every back end's send returns at once
    // (ours drop what finds no room), so a stopped server cannot freeze the
    // engine that sends under its lock.
    std::lock_guard<std::mutex> lock(outputLock);
    for (auto& out : outputs) {
        if (!out->opened) {
            continue;
        }
        const uint64_t before = out->client->Dropped();
        // A failed send loses this message on this output only.
        uint64_t thrown = 0;
        try {
            out->client->SendMessage(message.data(), message.size());
        } catch (...) {
            thrown = 1;
        }
        CountDrops(*out, out->client->Dropped() - before + thrown);
    }
}

void MidiDevices::MidiInputCallback(double timeStamp, std::vector<unsigned char>* message,
                                    void* userData) {
    (void)timeStamp;
    auto* port = static_cast<MidiInPort*>(userData);
    if (port == nullptr || message == nullptr || message->empty()) {
        return;
    }
    // Counted in a generation before the flags are read: a StopInputs that
    // ends this generation either sees the count or has cleared the flags
    // before they are read. A generation that ended while this callback was
    // counting itself in is left again for the new one.
    std::atomic<int>* inside = nullptr;
    for (;;) {
        const unsigned generation = inputGeneration.load();
        inside = &callbacksInside[generation % 2];
        inside->fetch_add(1);
        if (inputGeneration.load() == generation) {
            break;
        }
        inside->fetch_sub(1);
    }
    if (inputEnabled.load() && port->listening.load()) {
        try {
            Process::Send(SIGNAL_MIDI, port->deviceName, port->deviceIndex, *message);
        } catch (...) {
            // The MIDI system's thread must survive whatever the engine throws.
        }
    }
    inside->fetch_sub(1);
}
