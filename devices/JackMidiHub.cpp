#include "devices/JackMidiHub.h"

#include <rtmidi/RtMidi.h>

#include <cerrno>
#include <chrono>
#include <thread>

namespace {

// A server still busy with the close of a client of the same name (ours or
// another program's, closed moments before) now and then refuses the next
// one at once with a communication error; asked again, it lets it in. A
// server that is not there is not asked again.
constexpr int CLIENT_OPEN_ATTEMPTS = 3;
// How long a change waits for the server's next cycle; a server that runs
// starts one every period (5.3 ms at 256 frames), also on a busy machine
// well within this. One that does not is stopped or frozen: it would not
// answer the next request either.
constexpr auto NEXT_CYCLE_WAIT = std::chrono::milliseconds(1000);
// How long a connection to another program's port is asked for again while
// that program has made its port but does not run yet. Programs start to
// run right after making their ports; one that has not after a second
// has gone wrong, and the drummer is told.
constexpr auto PEER_START_WAIT = std::chrono::milliseconds(1000);
// Between two such asks: about a period, so that the other program's start
// is seen soon after it happens.
constexpr auto PEER_START_PAUSE = std::chrono::milliseconds(5);

std::mutex sharedLock;
std::weak_ptr<JackMidiHub> shared;

}  // namespace

std::shared_ptr<JackMidiHub> JackMidiHub::Shared(const std::string& clientName) {
    std::lock_guard<std::mutex> hold(sharedLock);
    std::shared_ptr<JackMidiHub> hub = shared.lock();
    if (!hub || hub->ServerGone()) {
        hub = std::make_shared<JackMidiHub>(clientName);
        shared = hub;
    }
    return hub;
}

JackMidiHub::JackMidiHub(std::string name) : clientName(std::move(name)) {}

JackMidiHub::~JackMidiHub() {
    if (client == nullptr) return;
    // The JACK library lets go of a client with its server: closing it
    // afterwards crashes in the library once a new server runs (a drummer
    // restarting it), so what is left of it stays.
    if (serverGone.load()) return;
    if (active) jack_deactivate(client);
    jack_client_close(client);
}

void JackMidiHub::Connect() {
    std::lock_guard<std::mutex> hold(lock);
    if (client != nullptr) return;
    jack_client_t* opened = nullptr;
    for (int attempt = 0; attempt < CLIENT_OPEN_ATTEMPTS; ++attempt) {
        jack_status_t status = jack_status_t(0);
        opened = jack_client_open(clientName.c_str(), JackNoStartServer, &status);
        if (opened != nullptr || (status & JackServerFailed) || !(status & JackServerError)) {
            break;
        }
    }
    if (opened == nullptr) {
        throw RtMidiError("no JACK server to open a MIDI port on", RtMidiError::DRIVER_ERROR);
    }
    jack_set_process_callback(opened, &JackMidiHub::OnProcess, this);
    jack_on_shutdown(opened, &JackMidiHub::OnShutdown, this);
    client = opened;
}

std::vector<std::string> JackMidiHub::PortNames(unsigned long flags) {
    std::vector<std::string> names;
    try {
        Connect();
    } catch (const RtMidiError&) {
        return names;  // no server: no ports, as the library reports it
    }
    if (serverGone.load()) return names;
    const char** list = jack_get_ports(client, nullptr, JACK_DEFAULT_MIDI_TYPE, flags);
    if (list == nullptr) return names;
    for (const char** name = list; *name != nullptr; ++name) names.emplace_back(*name);
    jack_free(list);
    return names;
}

std::string JackMidiHub::FreePortName(const std::string& name) const {
    const std::string prefix = std::string(jack_get_client_name(client)) + ":";
    std::string candidate = name;
    for (int number = 2; jack_port_by_name(client, (prefix + candidate).c_str()) != nullptr;
         ++number) {
        candidate = name + " " + std::to_string(number);
    }
    return candidate;
}

jack_port_t* JackMidiHub::Register(const std::string& name, unsigned long flags, Port* served) {
    Connect();
    std::lock_guard<std::mutex> hold(lock);
    if (serverGone.load()) {
        throw RtMidiError("the JACK server has stopped", RtMidiError::DRIVER_ERROR);
    }
    size_t slot = 0;
    while (slot < MOST_PORTS && slotPorts[slot] != nullptr) ++slot;
    if (slot == MOST_PORTS) {
        throw RtMidiError("cannot make JACK MIDI port " + name, RtMidiError::DRIVER_ERROR);
    }
    // The client runs before its first port appears: JACK refuses every
    // connection to a port of a client that does not run, and a patchbay
    // connects a port the moment it is announced.
    if (!active) {
        if (jack_activate(client) != 0) {
            throw RtMidiError("cannot activate JACK client " + clientName,
                              RtMidiError::DRIVER_ERROR);
        }
        active = true;
        SettleGraph();
    }
    jack_port_t* port =
        jack_port_register(client, FreePortName(name).c_str(), JACK_DEFAULT_MIDI_TYPE, flags, 0);
    if (port == nullptr) {
        if (portCount == 0) {
            jack_deactivate(client);  // nothing to serve: an idle client costs nothing
            active = false;
        }
        throw RtMidiError("cannot make JACK MIDI port " + name, RtMidiError::DRIVER_ERROR);
    }
    slotPorts[slot] = port;
    slotSends[slot].store((flags & JackPortIsOutput) != 0);
    slots[slot].store(served);
    if (slot >= slotsUsed.load()) slotsUsed.store(slot + 1);
    ++portCount;
    SettleGraph();
    return port;
}

int JackMidiHub::ConnectPorts(const std::string& source, const std::string& destination) {
    // A port is listed from the moment its program makes it, and that
    // program runs (activates) only later; until then JACK refuses the
    // connection. Asked again every few milliseconds while both ports are
    // there, until the other program runs or has had PEER_START_WAIT.
    const auto end = std::chrono::steady_clock::now() + PEER_START_WAIT;
    for (;;) {
        {
            std::lock_guard<std::mutex> hold(lock);
            if (serverGone.load()) return -1;
            const int result = jack_connect(client, source.c_str(), destination.c_str());
            if (result == 0) SettleGraph();  // a refusal changes nothing
            if (result == 0 || result == EEXIST || std::chrono::steady_clock::now() > end ||
                jack_port_by_name(client, source.c_str()) == nullptr ||
                jack_port_by_name(client, destination.c_str()) == nullptr) {
                return result;
            }
        }
        std::this_thread::sleep_for(PEER_START_PAUSE);
    }
}

void JackMidiHub::Unregister(jack_port_t* port, Port* served) {
    std::lock_guard<std::mutex> hold(lock);
    size_t slot = 0;
    while (slot < MOST_PORTS && slotPorts[slot] != port) ++slot;
    if (slot == MOST_PORTS || slots[slot].load() != served) return;
    slots[slot].store(nullptr);
    slotPorts[slot] = nullptr;
    --portCount;
    WaitForCallbackOutside();
    if (serverGone.load()) return;  // the port went with the server
    if (portCount == 0 && active) {
        // No port left to serve: a running client would still wake every period.
        jack_deactivate(client);
        active = false;
    }
    jack_port_unregister(client, port);
    SettleGraph();
}

// The server switches to a changed graph at the start of its next cycle and
// then, on its request thread, asks every running client to pass latencies
// on: our notification thread walks our ports, and the server waits for its
// answer. Once a cycle has begun after the change, that request is posted
// ahead of anything we ask next; recomputing the latencies is answered only
// after the server has had our answers to everything before it, so by then
// every walk that the change set off has ended. (A walk set off by another
// program's change of the graph can still meet one of ours; that is rare and
// is the library's to mend.)
void JackMidiHub::SettleGraph() {
    if (!active || serverGone.load()) return;  // a client that does not run is not asked
    const unsigned long seen = passes.load();
    // The first pass that enters after now: the next odd count past `seen`.
    const unsigned long entered = seen + 1 + (seen & 1);
    const auto end = std::chrono::steady_clock::now() + NEXT_CYCLE_WAIT;
    while (passes.load() < entered) {
        if (serverGone.load() || std::chrono::steady_clock::now() > end) return;
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    jack_recompute_total_latencies(client);
}

// A callback that entered before its port left the table may still use it;
// one that enters later cannot see it. So the wait ends when the callback
// is outside or has begun another pass. It never waits for the server: the
// callback's own work is short and on a thread of this process.
void JackMidiHub::WaitForCallbackOutside() {
    const unsigned long seen = passes.load();
    if ((seen & 1) == 0) return;
    while (passes.load() == seen) std::this_thread::yield();
}

// Every input before any output, whatever order they were opened in: what a
// pad's note sets off on an input is queued on the outputs, and an output
// served before it would carry it only in the next cycle.
int JackMidiHub::OnProcess(jack_nframes_t frames, void* self) {
    auto* hub = static_cast<JackMidiHub*>(self);
    hub->passes.fetch_add(1);
    const size_t used = hub->slotsUsed.load();
    for (const bool outputs : {false, true}) {
        for (size_t slot = 0; slot < used; ++slot) {
            Port* port = hub->slots[slot].load();
            if (port != nullptr && hub->slotSends[slot].load() == outputs) port->Serve(frames);
        }
    }
    hub->passes.fetch_add(1);
    return 0;
}

void JackMidiHub::OnShutdown(void* self) {
    static_cast<JackMidiHub*>(self)->serverGone.store(true);
}
