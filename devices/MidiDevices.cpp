#include "devices/MidiDevices.h"

#include "devices/MidiPortList.h"
#include "devices/ServerWait.h"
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

bool Contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The ports a new client object lists, without the program's own; the
// error text when the object could not be made or counted.
struct Listing {
    std::vector<std::string> names;
    std::string failure;
};

Listing ListOthers(const std::vector<std::string>& own,
                   const std::function<std::unique_ptr<MidiClient>()>& newClient,
                   const char* programPort) {
    Listing listing;
    try {
        std::unique_ptr<MidiClient> probe = newClient();
        for (std::string& name : ListPortNames(*probe)) {
            if ((programPort == nullptr || name != programPort) && !Contains(own, name)) {
                listing.names.push_back(std::move(name));
            }
        }
    } catch (const std::exception& error) {
        listing.failure = ErrorText(error);
        listing.names.clear();
    }
    return listing;
}

// Ports of one direction as the opposite direction's object lists them;
// empty when no listing object can be made.
std::vector<std::string> ListSources(MidiPortFactory& factory) {
    try {
        return ListPortNames(*factory.NewInput(INPUT_CLIENT));
    } catch (const std::exception&) {
        return {};
    }
}

std::vector<std::string> ListDestinations(MidiPortFactory& factory) {
    try {
        return ListPortNames(*factory.NewOutput(OUTPUT_CLIENT));
    } catch (const std::exception&) {
        return {};
    }
}

// Number of the first system port of that name that is not our own; -1 for
// none. The port count may throw.
int FindPort(MidiClient& client, const std::string& name, const std::vector<std::string>& own) {
    const unsigned int count = client.PortCount();
    for (unsigned int i = 0; i < count; ++i) {
        try {
            if (client.PortName(i) == name && !Contains(own, name)) {
                return static_cast<int>(i);
            }
        } catch (const RtMidiError& error) {
            error.printMessage();
        }
    }
    return -1;
}

// Opens `port` on the first system port called `name`; true when it opened.
// A failure's text goes to `errors`.
bool OpenInputPort(MidiInPort& port, const std::string& name, unsigned int slot,
                   const std::vector<std::string>& own, std::vector<std::string>& errors) {
    if (!port.client) {
        return false;
    }
    try {
        const int number = FindPort(*port.client, name, own);
        if (number >= 0) {
            port.Open(static_cast<unsigned int>(number), name);
            port.deviceIndex = static_cast<int>(slot);
            return true;
        }
    } catch (const std::exception& error) {
        errors.push_back(ErrorText(error));
    }
    return false;
}

bool OpenOutputPort(MidiOutSlot& out, const std::string& name, const std::vector<std::string>& own,
                    std::vector<std::string>& errors) {
    if (!out.client) {
        return false;
    }
    try {
        if (name == MidiDevices::PROGRAM_PORT_NAME) {
            out.client->OpenVirtualPort(MidiDevices::PROGRAM_PORT_NAME);
            out.name = name;
            out.opened = true;
            return true;
        }
        const int number = FindPort(*out.client, name, own);
        if (number >= 0) {
            out.client->OpenPort(static_cast<unsigned int>(number), OUTPUT_PORT);
            out.name = name;
            out.opened = true;
            return true;
        }
    } catch (const std::exception& error) {
        errors.push_back(ErrorText(error));
    }
    return false;
}

// A direction's new ports, opened off the GUI thread and handed to the
// layer when the opening ended in time.
template <typename Port>
struct Opened {
    std::vector<std::unique_ptr<Port>> ports;
    std::vector<std::string> names;  // opened, in slot order
    std::vector<std::string> own;    // our ports as the other side lists them
    std::vector<std::string> errors;
};
using OpenedInputs = Opened<MidiInPort>;
using OpenedOutputs = Opened<MidiOutSlot>;

// A new client object, or null when it cannot be made; the first such
// failure's text is kept in `failure`.
template <typename Make>
auto NewClient(Make make, std::string& failure) -> decltype(make()) {
    try {
        return make();
    } catch (const std::exception& error) {
        if (failure.empty()) {
            failure = ErrorText(error);
        }
    }
    return nullptr;
}

OpenedInputs OpenInputs(MidiPortFactory& factory, const std::vector<std::string>& names,
                        const std::vector<std::string>& own) {
    OpenedInputs opened;
    if (names.empty()) {
        return opened;
    }
    const std::vector<std::string> before = ListDestinations(factory);
    std::string failure;
    for (std::size_t slot = 0; slot < names.size(); ++slot) {
        opened.ports.push_back(std::make_unique<MidiInPort>(
            NewClient([&] { return factory.NewInput(INPUT_CLIENT); }, failure),
            static_cast<int>(slot), &MidiDevices::MidiInputCallback));
        if (OpenInputPort(*opened.ports.back(), names[slot], static_cast<unsigned int>(slot), own,
                          opened.errors)) {
            opened.names.push_back(names[slot]);
        }
    }
    opened.own = NewPortNames(before, ListDestinations(factory), {INPUT_PORT});
    if (!failure.empty()) {
        opened.errors.push_back(failure);
    }
    return opened;
}

OpenedOutputs OpenOutputs(MidiPortFactory& factory, const std::vector<std::string>& names,
                          const std::vector<std::string>& own) {
    OpenedOutputs opened;
    if (names.empty()) {
        return opened;
    }
    const std::vector<std::string> before = ListSources(factory);
    std::string failure;
    for (const std::string& name : names) {
        auto out = std::make_unique<MidiOutSlot>();
        out->client = NewClient([&] { return factory.NewOutput(OUTPUT_CLIENT); }, failure);
        // Not yet the layer's: nothing sends to it while it opens.
        if (OpenOutputPort(*out, name, own, opened.errors) && name != MidiDevices::PROGRAM_PORT_NAME) {
            opened.names.push_back(name);
        }
        opened.ports.push_back(std::move(out));
    }
    opened.own = NewPortNames(before, ListSources(factory),
                              {OUTPUT_PORT, MidiDevices::PROGRAM_PORT_NAME});
    if (!failure.empty()) {
        opened.errors.push_back(failure);
    }
    return opened;
}

}  // namespace

const char* const MidiDevices::PROGRAM_PORT_NAME = "Korvadin";
const char* const MidiDevices::NO_ANSWER =
    "The sound server does not answer: the MIDI ports cannot be listed or opened now.";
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
    // Runs where the program may wait for it a bounded time only
    // (DeviceLayersClose): the ports close here, on this thread.
    StopInputs();
    inputs.clear();
    TakeOutputs().clear();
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
    return Contains(ownInputPorts, name) || Contains(ownOutputPorts, name);
}

std::vector<std::string> MidiDevices::OwnPorts() const {
    std::vector<std::string> own = ownInputPorts;
    own.insert(own.end(), ownOutputPorts.begin(), ownOutputPorts.end());
    return own;
}

template <typename Result>
bool MidiDevices::AskServer(std::function<Result()> job, Result& result) {
    return server.Ask(std::move(job), result, [this] { ShowMessage("Message", NO_ANSWER); });
}

std::vector<std::string> MidiDevices::GetInputDeviceNames() {
    Listing listing;
    {
        InputsPausedWhileListing paused;
        inputsListed = AskServer<Listing>(
            [factory = factory, own = OwnPorts()] {
                return ListOthers(
                    own, [&] { return factory->NewInput(INPUT_CLIENT); }, PROGRAM_PORT_NAME);
            },
            listing);
    }
    if (!listing.failure.empty()) {
        ShowMessage("Message", listing.failure);
    }
    return listing.names;
}

std::vector<std::string> MidiDevices::GetOutputDeviceNames() {
    Listing listing;
    outputsListed = AskServer<Listing>(
        [factory = factory, own = OwnPorts()] {
            return ListOthers(
                own, [&] { return factory->NewOutput(OUTPUT_CLIENT); }, nullptr);
        },
        listing);
    if (!listing.failure.empty()) {
        ShowMessage("Message", listing.failure);
    }
    return listing.names;
}

void MidiDevices::OpenInput(const std::string& name, unsigned int slot) {
    if (slot >= inputs.size()) {
        return;
    }
    std::vector<std::string> errors;
    if (OpenInputPort(*inputs[slot], name, slot, OwnPorts(), errors)) {
        inputNames.push_back(name);
    }
    for (const std::string& error : errors) ShowMessage("Error", error);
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
    if (out == nullptr) {
        return;
    }
    std::vector<std::string> errors;
    if (OpenOutputPort(*out, name, OwnPorts(), errors) && name != PROGRAM_PORT_NAME) {
        outputNames.push_back(name);
    }
    for (const std::string& error : errors) ShowMessage("Error", error);
}

void MidiDevices::SetInputs(const std::vector<std::string>& names) {
    inputNames.clear();
    ownInputPorts.clear();
    // The old ports close on the server's side: with the job that opens the
    // new, which holds them alone, so they never close on this thread (not
    // even when the job is not made).
    auto old = std::make_shared<std::vector<std::unique_ptr<MidiInPort>>>(std::move(inputs));
    inputs.clear();
    OpenedInputs opened;
    const bool answered = AskServer<OpenedInputs>(
        [old = std::move(old), factory = factory, names, own = OwnPorts()] {
            old->clear();
            return OpenInputs(*factory, names, own);
        },
        opened);
    if (!answered) {
        storedInputs.Unanswered(names);
        return;
    }
    storedInputs.Answered();
    inputs = std::move(opened.ports);
    inputNames = std::move(opened.names);
    ownInputPorts = std::move(opened.own);
    for (const std::string& error : opened.errors) ShowMessage("Error", error);
}

std::vector<std::unique_ptr<MidiOutSlot>> MidiDevices::TakeOutputs() {
    std::vector<std::unique_ptr<MidiOutSlot>> old;
    std::lock_guard<std::mutex> lock(outputLock);
    old.swap(outputs);
    return old;
}

void MidiDevices::SetOutputs(const std::vector<std::string>& names) {
    outputNames.clear();
    ownOutputPorts.clear();
    auto old = std::make_shared<std::vector<std::unique_ptr<MidiOutSlot>>>(TakeOutputs());
    OpenedOutputs opened;
    const bool answered = AskServer<OpenedOutputs>(
        [old = std::move(old), factory = factory, names, own = OwnPorts()] {
            old->clear();
            return OpenOutputs(*factory, names, own);
        },
        opened);
    if (!answered) {
        storedOutputs.Unanswered(names);
        return;
    }
    storedOutputs.Answered();
    {
        std::lock_guard<std::mutex> lock(outputLock);
        outputs.swap(opened.ports);
    }
    outputNames = std::move(opened.names);
    ownOutputPorts = std::move(opened.own);
    for (const std::string& error : opened.errors) ShowMessage("Error", error);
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
