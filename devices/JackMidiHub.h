#pragma once
// The one JACK client that carries every MIDI port of the program (the JACK
// back end of JackMidiPorts.h). Each client costs a thread that the server
// wakes every period, and each opened or closed client is a change of the
// server's graph; with one client an idle program wakes once a period for
// all its MIDI ports, and a port that opens or closes changes only itself.
//
// Lifetime: the MIDI objects share the hub; it opens its client when one of
// them first lists or opens a port, and closes it when the last object
// goes. The client runs (is active) from just before its first port appears
// until its last port goes. When the server stops, the hub is spent:
// objects made later get a new one.
//
// The process callback serves every registered input, then every output, so
// that a note that comes in leaves in the same cycle; it allocates nothing
// and waits on nothing. Unregistering a port takes it out of the
// callback's table first and returns only once no process callback still
// uses it, without stopping the client, so the other ports lose nothing.
//
// Changing ports while the client runs: after every change of the server's
// graph the JACK library walks the client's list of ports on its own
// notification thread (to pass latencies on), while registering or
// unregistering a port changes that list on the calling thread, with no
// lock between the two; a port changed while such a walk runs crashes the
// program in the library. So every change the hub makes waits, before it
// returns, until the walks it set off are over (SettleGraph), and the next
// change never meets one of them.

#include <jack/jack.h>

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class JackMidiHub {
public:
    // What the process callback serves: one port of one MIDI object.
    class Port {
    public:
        virtual ~Port() = default;
        virtual void Serve(jack_nframes_t frames) = 0;
    };

    // The hub new objects share; a new one when there is none or the last
    // one's server has stopped. Opens nothing.
    static std::shared_ptr<JackMidiHub> Shared(const std::string& clientName);

    explicit JackMidiHub(std::string clientName);
    ~JackMidiHub();
    JackMidiHub(const JackMidiHub&) = delete;
    JackMidiHub& operator=(const JackMidiHub&) = delete;

    // Opens the client unless it is open. Throws RtMidiError without a server.
    void Connect();
    // The client, once Connect succeeded.
    jack_client_t* Client() const { return client; }
    bool ServerGone() const { return serverGone.load(); }

    // Names of the MIDI ports on the server with these flags; empty without
    // a server.
    std::vector<std::string> PortNames(unsigned long flags);

    // Starts the client unless it runs, then registers a port named `name`
    // (or "name 2", "name 3", … when the client has one of that name) and
    // hands it to the process callback with `served`. Throws RtMidiError.
    jack_port_t* Register(const std::string& name, unsigned long flags, Port* served);
    // Takes the port out of the process callback, waits until no callback
    // uses it any more, and unregisters it; the client stops with its last
    // port. Nothing is asked of a server that has stopped.
    void Unregister(jack_port_t* port, Port* served);
    // Connects two ports (one of them ours) as jack_connect does and
    // returns what it returned; a port whose program does not run yet is
    // asked for again until it runs, for a second at most.
    int ConnectPorts(const std::string& source, const std::string& destination);

private:
    // More MIDI ports than anyone opens; the table is fixed so that the
    // process callback never sees it move.
    static constexpr size_t MOST_PORTS = 1024;

    std::string FreePortName(const std::string& name) const;
    void WaitForCallbackOutside();
    // Under `lock`, after a change of the graph: returns once the library's
    // walks over our ports that the change set off are over.
    void SettleGraph();
    static int OnProcess(jack_nframes_t frames, void* self);
    static void OnShutdown(void* self);

    std::string clientName;
    jack_client_t* client = nullptr;
    std::atomic<bool> serverGone{false};
    bool active = false;
    size_t portCount = 0;

    // Registering, unregistering and opening the client, one at a time.
    std::mutex lock;
    // Read by the process callback: the served ports up to `slotsUsed`, and a
    // count it raises on entering and on leaving (odd while it runs).
    std::array<std::atomic<Port*>, MOST_PORTS> slots{};
    std::array<std::atomic<bool>, MOST_PORTS> slotSends{};  // an output, set before its slot
    std::array<jack_port_t*, MOST_PORTS> slotPorts{};       // under `lock`
    std::atomic<size_t> slotsUsed{0};
    std::atomic<unsigned long> passes{0};
};
