// The MIDI layer end to end on a real JACK server: a pad's note enters on a
// real input port, passes the engine and leaves on every opened output.

#include "JackMidiProbe.h"
#include "MidiTestRig.h"
#include "ServerStallWatch.h"
#include "tests/engine/MessageRecorder.h"

#include <gtest/gtest.h>
#include <jack/jack.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<unsigned char>;
using Names = std::vector<std::string>;

// Long enough for any message to cross the graph (a few periods of 5.3 ms),
// also on a busy machine; waits end as soon as what they wait for is there.
constexpr auto ARRIVAL = 5000ms;
// How long a new connection may take to carry on a busy machine.
constexpr auto CONNECTING = 10000ms;
// How long nothing must arrive before a test believes nothing will.
constexpr auto QUIET = 100ms;
constexpr std::size_t PAD = 0, PAD2 = 1;
constexpr std::size_t DRUM = 0, DRUM2 = 1;

Bytes Note(int note) {
    return {0x99, static_cast<unsigned char>(note), 100};
}

std::vector<Bytes> BytesOf(const std::vector<ProbeMessage>& messages) {
    std::vector<Bytes> bytes;
    for (const ProbeMessage& message : messages) {
        bytes.push_back(message.bytes);
    }
    return bytes;
}

bool Contains(const Names& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Every client that registers on the server or leaves it, as a client of
// its own sees them. Each opened client is a change of the server's graph,
// which on a busy server waits for its cycles.
class ClientWatch {
public:
    ClientWatch() {
        client = jack_client_open(JackMidiProbe::UniqueName("kv-client-watch").c_str(),
                                  JackNoStartServer, nullptr);
        if (client == nullptr) throw std::runtime_error("no JACK server to watch");
        jack_set_client_registration_callback(client, &ClientWatch::OnClient, this);
        jack_activate(client);
    }
    ~ClientWatch() {
        jack_deactivate(client);
        jack_client_close(client);
    }
    ClientWatch(const ClientWatch&) = delete;
    ClientWatch& operator=(const ClientWatch&) = delete;

    // Returns once every registration that happened before the call has been
    // seen: the server tells a client's registrations in order, so once a
    // marker client opened now is seen, all before it were too. The marker
    // itself is left out of the counts.
    void Settle() {
        const std::string name = JackMidiProbe::UniqueName("kv-client-mark") + "-" +
                                 std::to_string(++marks);
        jack_client_t* mark = jack_client_open(name.c_str(), JackNoStartServer, nullptr);
        ASSERT_NE(mark, nullptr);
        const std::string markName = jack_get_client_name(mark);
        {
            std::unique_lock<std::mutex> lock(seenLock);
            EXPECT_TRUE(seenChanged.wait_for(lock, CONNECTING, [&] {
                return std::find(registered.begin(), registered.end(), markName) !=
                       registered.end();
            })) << "the marker client was never seen";
            registered.erase(std::remove(registered.begin(), registered.end(), markName),
                             registered.end());
            ignored.push_back(markName);
        }
        jack_client_close(mark);
    }
    // Clients registered and unregistered since the last Clear.
    std::size_t Registered() {
        std::lock_guard<std::mutex> lock(seenLock);
        return registered.size();
    }
    std::size_t Unregistered() {
        std::lock_guard<std::mutex> lock(seenLock);
        return unregistered.size();
    }
    void Clear() {
        std::lock_guard<std::mutex> lock(seenLock);
        registered.clear();
        unregistered.clear();
    }

private:
    static void OnClient(const char* name, int registering, void* self) {
        auto* watch = static_cast<ClientWatch*>(self);
        {
            std::lock_guard<std::mutex> lock(watch->seenLock);
            if (std::find(watch->ignored.begin(), watch->ignored.end(), name) !=
                watch->ignored.end()) {
                return;
            }
            (registering ? watch->registered : watch->unregistered).push_back(name);
        }
        watch->seenChanged.notify_all();
    }

    jack_client_t* client = nullptr;
    int marks = 0;
    std::mutex seenLock;
    std::condition_variable seenChanged;
    std::vector<std::string> registered;
    std::vector<std::string> unregistered;
    std::vector<std::string> ignored;  // the markers
};

// The program's own factory, counting the objects it has made.
class CountingFactory : public MidiPortFactory {
public:
    explicit CountingFactory(int& made) : made(made) {}
    std::unique_ptr<MidiInClient> NewInput(const std::string& clientName) override {
        ++made;
        return real.NewInput(clientName);
    }
    std::unique_ptr<MidiOutClient> NewOutput(const std::string& clientName) override {
        ++made;
        return real.NewOutput(clientName);
    }

private:
    RtMidiPortFactory real;
    int& made;
};

class MidiOverJack : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("KORVADIN_MIDI_API", "jack", 1);
        probe = std::make_unique<JackMidiProbe>(JackMidiProbe::UniqueName("kv-midi-test"),
                                                Names{"pad", "pad2"}, Names{"drum", "drum2"});
        devices = std::make_unique<MidiDevices>(nullptr);
        devices->SetMessages(&boxes);
        rig.Connect(*devices);
    }
    void TearDown() override {
        devices.reset();
        probe.reset();
        MidiDevices::inputEnabled = false;
    }
    std::string Pad(std::size_t i = PAD) { return probe->SenderName(i); }
    std::string Drum(std::size_t i = DRUM) { return probe->ReceiverName(i); }
    void Open(const Names& inputs, const Names& outputs) {
        devices->StopInputs();
        devices->SetInputs(inputs);
        devices->SetOutputs(outputs);
        devices->StartInputs();
    }
    // Sends from a pad and returns everything that reaches the receiver
    // within the quiet time after the expected count arrived.
    std::vector<Bytes> Hit(std::size_t pad, const Bytes& message, std::size_t expected,
                           std::size_t receiver = DRUM) {
        if (expected > 0) {
            // A message sent before the new connections carry would be lost.
            EXPECT_TRUE(probe->WaitConnected(true, pad, CONNECTING));
            EXPECT_TRUE(probe->WaitConnected(false, receiver, CONNECTING));
        }
        probe->ClearReceived(receiver);
        EXPECT_TRUE(probe->Send(pad, message));
        probe->WaitFor(receiver, expected, ARRIVAL);
        return BytesOf(probe->CollectFor(receiver, QUIET));
    }

    EngineRig rig;
    std::unique_ptr<JackMidiProbe> probe;
    std::unique_ptr<MidiDevices> devices;
    MessageRecorder boxes;
};

TEST_F(MidiOverJack, PadNotePlaysTheMappedNoteOnTheOutput) {
    rig.Map({{0, 38, 40, 10}});
    Open({Pad()}, {Drum()});
    EXPECT_EQ(devices->inputNames, Names{Pad()});
    EXPECT_EQ(devices->outputNames, Names{Drum()});
    const auto got = Hit(PAD, Note(38), 1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0][0], 0x99);
    EXPECT_EQ(got[0][1], 40);
    EXPECT_GE(got[0][2], 1);
    EXPECT_TRUE(boxes.texts.empty());
}

// Slot s maps note 38 to note 40 + s, so the notes that come out tell which
// slots a port was opened in.
TEST_F(MidiOverJack, InputsFillTheSlotsOfTheNamesGiven) {
    rig.Map({{0, 38, 40, 10}, {1, 38, 41, 10}, {2, 38, 42, 10}});
    const std::string absent = "kv-nobody:out";
    struct Case {
        const char* name;
        Names inputs;
        Names opened;
        std::vector<int> padNotes;
        std::vector<int> pad2Notes;
    } cases[] = {
        {"absent name keeps its slot", {absent, Pad()}, {Pad()}, {41}, {}},
        {"same name twice opens the port in both slots",
         {Pad(), Pad()},
         {Pad(), Pad()},
         {40, 41},
         {}},
        {"two ports in their own slots",
         {Pad(PAD2), absent, Pad()},
         {Pad(PAD2), Pad()},
         {42},
         {40}},
        {"no names close every input", {}, {}, {}, {}},
    };
    for (const Case& c : cases) {
        Open(c.inputs, {Drum()});
        EXPECT_EQ(devices->inputNames, c.opened) << c.name;
        EXPECT_EQ(devices->inputs.size(), c.inputs.size()) << c.name;
        for (auto [pad, expected] : {std::pair{PAD, c.padNotes}, std::pair{PAD2, c.pad2Notes}}) {
            std::vector<int> notes;
            for (const Bytes& message : Hit(pad, Note(38), expected.size())) {
                notes.push_back(message.at(1));
            }
            std::sort(notes.begin(), notes.end());
            EXPECT_EQ(notes, expected) << c.name << ", pad " << pad;
        }
    }
}

TEST_F(MidiOverJack, ListsOfferOtherPortsButNeverTheProgramsOwn) {
    JackMidiProbe namesake(JackMidiProbe::UniqueName("Korvadin-pads"), {"out"}, {"in"});
    Open({Pad()}, {Drum(), "Korvadin"});
    const Names inputs = devices->GetInputDeviceNames();
    const Names outputs = devices->GetOutputDeviceNames();
    for (const std::string& name : {Pad(PAD), Pad(PAD2), namesake.SenderName(0)}) {
        EXPECT_TRUE(Contains(inputs, name)) << name;
    }
    for (const std::string& name : {Drum(DRUM), Drum(DRUM2), namesake.ReceiverName(0)}) {
        EXPECT_TRUE(Contains(outputs, name)) << name;
    }
    // Our clients' ports: the input port, the output port and the virtual one.
    int own = 0;
    for (bool sources : {true, false}) {
        for (const std::string& name : probe->MidiPorts(sources)) {
            if (name.rfind("RtMidi ", 0) == 0) {
                ++own;
                EXPECT_FALSE(Contains(sources ? inputs : outputs, name)) << name;
                EXPECT_TRUE(devices->IsOwnPort(name)) << name;
            }
        }
    }
    EXPECT_EQ(own, 3);
    EXPECT_TRUE(boxes.texts.empty());
}

TEST_F(MidiOverJack, VirtualProgramOutputCarriesTheNotes) {
    rig.Map({{0, 38, 40, 10}});
    Open({Pad()}, {"Korvadin"});
    EXPECT_TRUE(devices->outputNames.empty()) << "the virtual port is not saved as a device";
    EXPECT_TRUE(devices->IsOutputOpen(0));
    std::string virtualPort;
    for (const std::string& name : probe->MidiPorts(true)) {
        if (name.size() > 9 && name.compare(name.size() - 9, 9, ":Korvadin") == 0) {
            virtualPort = name;
        }
    }
    ASSERT_FALSE(virtualPort.empty());
    ASSERT_TRUE(probe->Connect(virtualPort, Drum()));
    const auto got = Hit(PAD, Note(38), 1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0][1], 40);
}

TEST_F(MidiOverJack, ShortMessagesPassToTheEngineUnchangedAndPlayNothing) {
    rig.Map({{0, 38, 40, 10}});
    rig.store.midiThru = true;
    Open({Pad()}, {Drum()});
    const std::vector<Bytes> shortMessages = {{0xF8}, {0xFE}, {0xC9, 5}, {0x99, 38}, {0x99}};
    for (const Bytes& message : shortMessages) {
        EXPECT_TRUE(Hit(PAD, message, 0).empty()) << int(message[0]) << " of " << message.size();
    }
    const Names lines = rig.monitor.Lines();
    for (const char* line : {"248 ", "254 ", "201 5 "}) {
        EXPECT_TRUE(Contains(lines, line)) << line;
    }
    ASSERT_EQ(Hit(PAD, Note(38), 1).size(), 1u) << "the next note still plays";
}

TEST_F(MidiOverJack, ThruPassesUnmatchedMessagesOnlyWhenOn) {
    rig.Map({{0, 38, 40, 10}});
    Open({Pad()}, {Drum()});
    struct Case {
        bool thru;
        Bytes message;
        bool passes;
    } cases[] = {
        {true, {0x90, 50, 90}, true}, {false, {0x90, 50, 90}, false}, {true, {0xA3, 50, 10}, true},
        {true, {0xB0, 7, 64}, true},  {false, {0xB0, 7, 64}, false},
    };
    for (const Case& c : cases) {
        {
            // The engine reads the store under its lock on the MIDI thread.
            std::lock_guard<std::mutex> hold(Process::engineLock);
            rig.store.midiThru = c.thru;
        }
        const auto got = Hit(PAD, c.message, c.passes ? 1 : 0);
        EXPECT_EQ(got, c.passes ? std::vector<Bytes>{c.message} : std::vector<Bytes>{})
            << "thru " << c.thru << " status " << int(c.message[0]);
    }
}

TEST_F(MidiOverJack, EveryOutputReceivesEveryMessageInOrder) {
    rig.store.midiThru = true;
    Open({Pad()}, {Drum(DRUM), Drum(DRUM2)});
    ASSERT_TRUE(probe->WaitConnected(true, PAD, CONNECTING));
    ASSERT_TRUE(probe->WaitConnected(false, DRUM, CONNECTING));
    ASSERT_TRUE(probe->WaitConnected(false, DRUM2, CONNECTING));
    std::vector<Bytes> sent;
    for (int i = 0; i < 300; ++i) {
        Bytes message = {0x90, static_cast<unsigned char>(i % 128),
                         static_cast<unsigned char>(1 + i % 127)};
        sent.push_back(message);
        ASSERT_TRUE(probe->Send(PAD, message));
        std::this_thread::sleep_for(1ms);
    }
    for (std::size_t receiver : {DRUM, DRUM2}) {
        EXPECT_EQ(BytesOf(probe->WaitFor(receiver, sent.size(), ARRIVAL)), sent)
            << "receiver " << receiver;
    }
}

TEST_F(MidiOverJack, StopInputsSilencesAndStartInputsResumes) {
    rig.Map({{0, 38, 40, 10}});
    Open({Pad()}, {Drum()});
    EXPECT_EQ(Hit(PAD, Note(38), 1).size(), 1u);
    devices->StopInputs();
    EXPECT_TRUE(Hit(PAD, Note(38), 0).empty());
    devices->StartInputs();
    EXPECT_EQ(Hit(PAD, Note(38), 1).size(), 1u);
}

// The GUI thread replaces ports while the MIDI threads deliver and send.
TEST_F(MidiOverJack, PortsCanBeReplacedWhileNotesFlow) {
    rig.Map({{0, 38, 40, 10}});
    Open({Pad()}, {Drum()});
    std::atomic<bool> running{true};
    std::thread pad([&] {
        while (running) {
            probe->Send(PAD, Note(38));
            std::this_thread::sleep_for(1ms);
        }
    });
    for (int round = 0; round < 8; ++round) {
        Open({Pad()}, {Drum(round % 2 ? DRUM : DRUM2)});
    }
    running = false;
    pad.join();
    EXPECT_EQ(Hit(PAD, Note(38), 1, DRUM).size(), 1u);
    EXPECT_TRUE(boxes.texts.empty());
}

// A SysEx that never ends (F0 7E 01, no F7) must not swallow what follows.
TEST_F(MidiOverJack, UnfinishedSysexDoesNotMuteTheInput) {
    rig.store.midiThru = true;  // every note passes as it came, none is masked
    Open({Pad()}, {Drum()});
    ASSERT_TRUE(probe->WaitConnected(true, PAD, CONNECTING));
    ASSERT_TRUE(probe->WaitConnected(false, DRUM, CONNECTING));
    probe->ClearReceived(DRUM);
    ASSERT_TRUE(probe->Send(PAD, {0xF0, 0x7E, 0x01}));
    std::vector<Bytes> notes;
    for (int i = 0; i < 50; ++i) {
        notes.push_back({0x90, static_cast<unsigned char>(30 + i), 100});
        ASSERT_TRUE(probe->Send(PAD, notes.back()));
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(BytesOf(probe->WaitFor(DRUM, notes.size(), ARRIVAL)), notes);
    // A whole SysEx after it reaches the engine as one message, and the
    // broken one never did.
    ASSERT_TRUE(probe->Send(PAD, {0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7}));
    EXPECT_EQ(Hit(PAD, Note(60), 1).size(), 1u);
    const Names lines = rig.monitor.Lines();
    EXPECT_TRUE(Contains(lines, "240 126 127 6 1 247 "));
    for (const std::string& line : lines) EXPECT_NE(line.rfind("240 126 1 ", 0), 0u) << line;
}

// Each MIDI object the layer makes is one JACK client of ours at most, opened
// when it first lists or opens a port: no other client comes and goes with
// it (every client is a change of the server's graph, slow on a busy server,
// and one more thing to wait for when the server hangs).
// A busy server sometimes refuses a client whose name was closed moments
// before: such an object registers nothing, so each case counts an upper
// bound; the objects made here have names of their own to keep that rare.
TEST_F(MidiOverJack, OpeningAndClosingPortsRegistersNoClientBesidesTheLayersOwn) {
    ClientWatch watch;
    RtMidiPortFactory factory;
    const auto findPort = [](MidiClient& client, const std::string& name) {
        for (unsigned int i = 0; i < client.PortCount(); ++i) {
            if (client.PortName(i) == name) return i;
        }
        throw std::runtime_error("no port " + name + " listed");
    };
    int layerMade = 0;
    struct Case {
        const char* name;
        std::function<void()> work;
        std::function<std::size_t()> mostClients;
    } cases[] = {
        {"an output made and deleted unused", [&] { factory.NewOutput("kv-count-out-1"); },
         [] { return 0u; }},
        {"an input made and deleted unused", [&] { factory.NewInput("kv-count-in-1"); },
         [] { return 0u; }},
        {"an output opening and closing its virtual port",
         [&] {
             auto out = factory.NewOutput("kv-count-out-2");
             out->OpenVirtualPort("RtMidi Output");
             out->ClosePort();
         },
         [] { return 1u; }},
        {"an output opening and closing a port",
         [&] {
             auto out = factory.NewOutput("kv-count-out-3");
             out->OpenPort(findPort(*out, Drum()), "RtMidi Output");
             out->ClosePort();
         },
         [] { return 1u; }},
        {"an input opening and closing a port",
         [&] {
             auto in = factory.NewInput("kv-count-in-2");
             in->OpenPort(findPort(*in, Pad()), "RtMidi Input");
             in->ClosePort();
         },
         [] { return 1u; }},
        {"the layer opening, listing and closing an input and an output",
         [&] {
             MidiDevices layer(nullptr, std::make_unique<CountingFactory>(layerMade));
             layer.SetInputs({Pad()});
             layer.SetOutputs({Drum()});
             layer.GetInputDeviceNames();
             layer.GetOutputDeviceNames();
             layer.SetInputs({});
             layer.SetOutputs({});
         },
         [&] { return static_cast<std::size_t>(layerMade); }},
    };
    std::size_t registered = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        watch.Settle();
        watch.Clear();
        try {
            c.work();
        } catch (const std::exception& error) {
            std::cerr << c.name << ": " << error.what() << " (client refused)\n";
        }
        watch.Settle();
        EXPECT_LE(watch.Registered(), c.mostClients());
        EXPECT_EQ(watch.Unregistered(), watch.Registered()) << "a client was left behind";
        registered += watch.Registered();
    }
    EXPECT_GT(layerMade, 0);
    EXPECT_GT(registered, 0u) << "no client at all could be watched";
}

// Every port the layer opens, in both directions and the program's own
// output, lives on one JACK client of ours: one thread the server wakes each
// period, whatever the number of ports.
TEST_F(MidiOverJack, AllPortsOfTheLayerLiveOnOneClient) {
    ClientWatch watch;
    rig.Map({{0, 38, 40, 10}, {1, 38, 41, 10}});
    watch.Settle();
    watch.Clear();
    Open({Pad(PAD), Pad(PAD2)}, {Drum(DRUM), Drum(DRUM2), "Korvadin"});
    watch.Settle();
    Names own;
    for (bool sources : {true, false}) {
        for (const std::string& name : probe->MidiPorts(sources)) {
            if (devices->IsOwnPort(name)) own.push_back(name);
        }
    }
    ASSERT_EQ(own.size(), 5u);
    for (const std::string& name : own) {
        SCOPED_TRACE(name);
        EXPECT_EQ(name.substr(0, name.find(':')), own[0].substr(0, own[0].find(':')));
    }
    // Listing may open and close a client before any port is open.
    EXPECT_EQ(watch.Registered() - watch.Unregistered(), 1u) << "clients of ours left open";
    // Both inputs reach both outputs through it.
    for (auto [pad, note] : {std::pair{PAD, 40}, std::pair{PAD2, 41}}) {
        for (std::size_t drum : {DRUM, DRUM2}) {
            const auto got = Hit(pad, Note(38), 1, drum);
            ASSERT_EQ(got.size(), 1u) << "pad " << pad << ", drum " << drum;
            EXPECT_EQ(got[0][1], note);
        }
    }
    EXPECT_TRUE(boxes.texts.empty());
}

// What arrives on one port, in order, as the input callback sees it.
struct InputLog {
    std::mutex lock;
    std::vector<Bytes> messages;
    static void Take(double, std::vector<unsigned char>* message, void* self) {
        auto* log = static_cast<InputLog*>(self);
        std::lock_guard<std::mutex> hold(log->lock);
        log->messages.push_back(*message);
    }
    std::vector<Bytes> WaitFor(std::size_t count) {
        const auto end = std::chrono::steady_clock::now() + ARRIVAL;
        while (std::chrono::steady_clock::now() < end) {
            {
                std::lock_guard<std::mutex> hold(lock);
                if (messages.size() >= count) break;
            }
            std::this_thread::sleep_for(1ms);
        }
        std::lock_guard<std::mutex> hold(lock);
        return messages;
    }
};

// Ports of the shared client open and close while another port of it
// carries a stream of notes: the stream loses nothing and keeps its order.
TEST_F(MidiOverJack, PortsClosingOnTheClientLoseNothingOnAnotherPort) {
    RtMidiPortFactory factory;
    const auto findPort = [](MidiClient& client, const std::string& name) {
        for (unsigned int i = 0; i < client.PortCount(); ++i) {
            if (client.PortName(i) == name) return i;
        }
        throw std::runtime_error("no port " + name + " listed");
    };
    std::vector<Bytes> notes;
    for (int i = 0; i < 300; ++i) {
        notes.push_back({0x90, static_cast<unsigned char>(i % 128),
                         static_cast<unsigned char>(1 + i % 127)});
    }
    // Opens and closes other ports, inputs and outputs, until `stop`.
    const auto churn = [&](std::atomic<bool>& stop) {
        int round = 0;
        while (!stop) {
            if (round++ % 2) {
                auto in = factory.NewInput("kv-churn");
                in->OpenPort(findPort(*in, Pad(PAD2)), "RtMidi Input");
                in->ClosePort();
            } else {
                auto out = factory.NewOutput("kv-churn");
                out->OpenPort(findPort(*out, Drum(DRUM2)), "RtMidi Output");
                const Bytes note = Note(70);
                out->SendMessage(note.data(), note.size());
                out->ClosePort();
            }
        }
        return round;
    };
    struct Case {
        const char* name;
        bool input;
    } cases[] = {{"an input carries the notes", true}, {"an output carries the notes", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InputLog log;
        std::unique_ptr<MidiInClient> in;
        std::unique_ptr<MidiOutClient> out;
        if (c.input) {
            in = factory.NewInput("kv-carrier");
            in->SetCallback(&InputLog::Take, &log);
            in->IgnoreTypes(false, false, false);
            in->OpenPort(findPort(*in, Pad()), "RtMidi Input");
            ASSERT_TRUE(probe->WaitConnected(true, PAD, CONNECTING));
        } else {
            out = factory.NewOutput("kv-carrier");
            out->OpenPort(findPort(*out, Drum()), "RtMidi Output");
            ASSERT_TRUE(probe->WaitConnected(false, DRUM, CONNECTING));
            probe->ClearReceived(DRUM);
        }
        std::atomic<bool> stop{false};
        int rounds = 0;
        std::thread churning([&] { rounds = churn(stop); });
        for (const Bytes& note : notes) {
            if (c.input) {
                EXPECT_TRUE(probe->Send(PAD, note));
            } else {
                out->SendMessage(note.data(), note.size());
            }
            std::this_thread::sleep_for(1ms);
        }
        stop = true;
        churning.join();
        EXPECT_GT(rounds, 1) << "no port closed meanwhile";
        const std::vector<Bytes> got =
            c.input ? log.WaitFor(notes.size()) : BytesOf(probe->WaitFor(DRUM, notes.size(), ARRIVAL));
        EXPECT_EQ(got.size(), notes.size()) << "notes lost";
        EXPECT_TRUE(got == notes) << "notes changed or out of order";
        if (out) {
            EXPECT_EQ(out->Dropped(), 0u);
        }
    }
}

// Close and delete outputs again and again while notes pour through them:
// the process callback of a closing port must never see a freed object, and
// no port change may meet the JACK library's walk over the client's ports
// that the change before it set off (which crashed the process about once
// in a hundred runs before the hub waited for it).
// (Opening a JACK client takes tens of milliseconds, so the whole layer goes
// round fewer times than its output ports.)
// A busy server may refuse a new client (its open times out): such a cycle
// is counted and left out, as the layer leaves the port unopened. A server
// that never answers one of the test's own calls is stopped by the watch,
// and the test is skipped with what was seen.
TEST_F(MidiOverJack, StartAndCloseCyclesWithNotesFlowingNeverCrash) {
    rig.Map({{0, 38, 40, 10}});
    rig.store.midiThru = true;
    Open({Pad()}, {Drum()});
    // Stopped and joined however the test leaves this scope.
    struct PadPlaying {
        std::atomic<bool> running{true};
        std::thread thread;
        ~PadPlaying() {
            running = false;
            if (thread.joinable()) thread.join();
        }
    } pad;
    pad.thread = std::thread([&] {
        while (pad.running) {
            probe->Send(PAD, Note(38));
            std::this_thread::sleep_for(200us);
        }
    });
    RtMidiPortFactory factory;
    int refused = 0;
    // Every cycle opens and closes a client, and each of those waits for the
    // server's graph to change; on a slow machine a cycle can take a good
    // part of a second. Past a budget the cycles stop, after enough of them
    // to have met every sleep length many times.
    const auto budgetEnd = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    const int fewestCycles = 24;
    int cycles = 0;
    ServerStallWatch watch(std::chrono::seconds(10));
    for (int cycle = 0; cycle < 100 && !watch.Stalled(); ++cycle) {
        if (cycle >= fewestCycles && std::chrono::steady_clock::now() > budgetEnd) break;
        ++cycles;
        watch.Progress();
        std::unique_ptr<MidiOutClient> out = factory.NewOutput("RtMidi Output Client");
        try {
            out->OpenVirtualPort("RtMidi Output");  // its process callback drains it all the same
        } catch (const RtMidiError&) {
            ++refused;
            continue;
        }
        watch.Progress();
        std::thread sender([&] {
            const Bytes note = Note(40);
            for (int i = 0; i < 200; ++i) out->SendMessage(note.data(), note.size());
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(cycle % 4));
        sender.join();
        out->ClosePort();
        out.reset();
    }
    for (int cycle = 0; cycle < 10 && !watch.Stalled(); ++cycle) {
        watch.Progress();
        auto layer = std::make_unique<MidiDevices>(nullptr);
        Process::SetMidiOutput(layer.get());
        layer->SetInputs({Pad()});
        layer->SetOutputs({Drum()});
        layer->StartInputs();
        std::this_thread::sleep_for(std::chrono::milliseconds(cycle % 7));
        layer->StopInputs();
        Process::SetMidiOutput(devices.get());
        layer.reset();
    }
    pad.running = false;
    pad.thread.join();
    if (watch.Stalled()) GTEST_SKIP() << "the JACK server stopped answering: " << watch.What();
    if (refused == cycles) GTEST_SKIP() << "the JACK server took no new client on this machine";
    Open({Pad()}, {Drum()});  // the layers' StopInputs stopped every input
    EXPECT_EQ(Hit(PAD, Note(38), 1).size(), 1u);
}

}  // namespace
