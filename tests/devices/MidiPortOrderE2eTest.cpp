// The MIDI layer's ports opened in every order on a real JACK server: each
// connection the layer makes holds, a patchbay connecting the program's
// ports the moment they appear is never refused, and a pad's note leaves in
// the cycle it came in, whichever port was opened first.

#include "JackMidiPassThrough.h"
#include "JackMidiProbe.h"
#include "MidiTestRig.h"
#include "WaitUntil.h"
#include "tests/engine/MessageRecorder.h"

#include <gtest/gtest.h>
#include <jack/jack.h>
#include <jack/midiport.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Names = std::vector<std::string>;

// How long a new connection may take to carry on a busy machine.
constexpr auto CONNECTING = 10000ms;

// One visit of the Midi Devices window: the ports chosen, applied as its OK
// applies them.
struct Visit {
    Names inputs;
    Names outputs;
};

void Apply(MidiDevices& layer, const Visit& visit) {
    layer.StopInputs();
    layer.SetInputs(visit.inputs);
    layer.StartInputs();
    layer.SetOutputs(visit.outputs);
}

// An outside client that connects every MIDI port of the layer as soon as
// it appears in the server's list of ports, as a patchbay or a script
// waiting for the program's ports does: `source` to the layer's inputs, the
// layer's outputs to `sink` (ports of other clients: a patchbay has none).
// It looks every fraction of a millisecond (JACK announces a port to
// callbacks only once its client runs, but lists it from the moment it is
// made) and counts what the server refused.
class Patchbay {
public:
    Patchbay(std::string source, std::string sink)
        : source(std::move(source)), sink(std::move(sink)) {
        client = jack_client_open(JackMidiProbe::UniqueName("kv-patchbay").c_str(),
                                  JackNoStartServer, nullptr);
        if (client == nullptr) throw std::runtime_error("no JACK server for the patchbay");
        looking = std::thread([this] { Look(); });
    }
    ~Patchbay() {
        stopping = true;
        looking.join();
        jack_client_close(client);
    }
    Patchbay(const Patchbay&) = delete;
    Patchbay& operator=(const Patchbay&) = delete;

    // Returns once every port listed before the call has been tried.
    bool Settle() {
        const unsigned long seen = looks.load();
        return WaitUntil([&] { return looks.load() >= seen + 2; }, CONNECTING);
    }
    int Made() {
        std::lock_guard<std::mutex> hold(lock);
        return made;
    }
    Names Refused() {
        std::lock_guard<std::mutex> hold(lock);
        return refused;
    }

private:
    void Look() {
        Names known;
        while (!stopping) {
            Names listed;
            const char** ports = jack_get_ports(client, "^RtMidi ", JACK_DEFAULT_MIDI_TYPE, 0);
            for (const char** port = ports; port != nullptr && *port != nullptr; ++port)
                listed.push_back(*port);
            jack_free(ports);
            for (const std::string& name : listed) {
                if (std::find(known.begin(), known.end(), name) == known.end()) Patch(name);
            }
            known = listed;
            looks.fetch_add(1);
            std::this_thread::sleep_for(200us);
        }
    }

    void Patch(const std::string& name) {
        jack_port_t* port = jack_port_by_name(client, name.c_str());
        if (port == nullptr) return;  // gone again
        const int result = (jack_port_flags(port) & JackPortIsOutput)
                               ? jack_connect(client, name.c_str(), sink.c_str())
                               : jack_connect(client, source.c_str(), name.c_str());
        // A port that closed meanwhile is no refusal: the server knows it no more.
        const bool gone = jack_port_by_name(client, name.c_str()) == nullptr;
        std::lock_guard<std::mutex> hold(lock);
        if (result == 0 || result == EEXIST) {
            ++made;
        } else if (!gone) {
            refused.push_back(name);
        }
    }

    const std::string source;
    const std::string sink;
    jack_client_t* client = nullptr;
    std::thread looking;
    std::atomic<bool> stopping{false};
    std::atomic<unsigned long> looks{0};
    std::mutex lock;
    int made = 0;
    Names refused;
};

// A pad switched on while the window opens it: a JACK client whose port is
// listed from the moment it is made and that begins to run (activates) a
// little later, as every JACK program makes its ports first. JACK refuses
// to connect a port of a client that does not run yet.
class StartingPad {
public:
    StartingPad(const std::string& name, std::chrono::milliseconds runsAfter) {
        client = jack_client_open(name.c_str(),
                                  static_cast<jack_options_t>(JackNoStartServer | JackUseExactName),
                                  nullptr);
        if (client == nullptr) throw std::runtime_error("cannot open JACK client " + name);
        port = jack_port_register(client, "out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
        if (port == nullptr) {
            jack_client_close(client);
            throw std::runtime_error("cannot register the pad's port");
        }
        // It plays nothing, but runs each cycle as a program does (a client
        // without a process callback holds up every client it feeds).
        jack_set_process_callback(client, &StartingPad::OnProcess, this);
        starting = std::thread([this, runsAfter] {
            std::this_thread::sleep_for(runsAfter);
            jack_activate(client);
        });
    }
    ~StartingPad() {
        starting.join();
        jack_deactivate(client);
        jack_client_close(client);
    }
    StartingPad(const StartingPad&) = delete;
    StartingPad& operator=(const StartingPad&) = delete;

    std::string Name() const { return jack_port_name(port); }
    bool Connected() const { return jack_port_connected(port) > 0; }

private:
    static int OnProcess(jack_nframes_t frames, void* self) {
        jack_midi_clear_buffer(jack_port_get_buffer(static_cast<StartingPad*>(self)->port, frames));
        return 0;
    }

    jack_client_t* client = nullptr;
    jack_port_t* port = nullptr;
    std::thread starting;
};

// A pad that plays all along and a sound module that listens, in clients of
// their own; the patchbay connects their second ports to the layer's.
class MidiPortOrder : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("KORVADIN_MIDI_API", "jack", 1);
        pad = std::make_unique<JackMidiProbe>(JackMidiProbe::UniqueName("kv-live-pad"),
                                              Names{"out", "out2"}, Names{});
        module = std::make_unique<JackMidiProbe>(JackMidiProbe::UniqueName("kv-module"), Names{},
                                                 Names{"in", "in2"});
        playing = std::thread([this] {
            while (!stopPlaying) {
                pad->Send(0, {0x99, 38, 100});
                std::this_thread::sleep_for(2ms);
            }
        });
    }
    void TearDown() override {
        stopPlaying = true;
        playing.join();
        module.reset();
        pad.reset();
        MidiDevices::inputEnabled = false;
    }

    std::unique_ptr<JackMidiProbe> pad;
    std::unique_ptr<JackMidiProbe> module;
    std::atomic<bool> stopPlaying{false};
    std::thread playing;
};

// Each round a new layer opens, in one order, as the Midi Devices window
// asks on one or two visits: the playing pad and a pad being switched on
// meanwhile as inputs, the module and the program's own port as outputs;
// then it closes (its first port opens its JACK client, its last closes
// it). The pad being switched on runs a few milliseconds after its port
// appears, a different time each round. A connection of the layer's own that
// fails is an error box; the patchbay counts what it was refused.
TEST_F(MidiPortOrder, ConnectionsHoldInEveryOrderOfOpening) {
    EngineRig rig;
    const std::string playing = pad->SenderName(0);
    const std::string starting = "<the pad being switched on>";
    const std::string destination = module->ReceiverName(0);
    const std::string program = MidiDevices::PROGRAM_PORT_NAME;
    struct Case {
        const char* name;
        std::vector<Visit> visits;
        bool listFirst;
    } cases[] = {
        {"inputs and output on one visit", {{{starting, playing}, {destination}}}, false},
        {"output first, inputs on a later visit",
         {{{}, {destination}}, {{playing, starting}, {destination}}},
         false},
        {"an input first, the output and the other input on a later visit",
         {{{playing}, {}}, {{playing, starting}, {destination}}},
         false},
        {"the program's own output, then the inputs",
         {{{}, {program}}, {{starting, playing}, {program}}},
         false},
        {"ports listed first, all at once", {{{starting}, {destination, program}}}, true},
    };
    const std::chrono::milliseconds runsAfter[] = {0ms, 5ms, 20ms, 50ms, 100ms, 200ms, 400ms};
    const int rounds = 2;
    Patchbay patchbay(pad->SenderName(1), module->ReceiverName(1));
    int pads = 0;
    for (int round = 0; round < rounds; ++round) {
        for (const Case& c : cases) {
            const std::chrono::milliseconds delay = runsAfter[pads % std::size(runsAfter)];
            SCOPED_TRACE(std::string(c.name) + ", round " + std::to_string(round) +
                         ", the new pad runs " + std::to_string(delay.count()) +
                         " ms after its port appears");
            MessageRecorder boxes;
            StartingPad newPad(
                JackMidiProbe::UniqueName("kv-new-pad") + "-" + std::to_string(++pads), delay);
            const auto named = [&](Names names) {
                for (std::string& name : names)
                    if (name == starting) name = newPad.Name();
                return names;
            };
            {
                MidiDevices layer(nullptr);
                layer.SetMessages(&boxes);
                rig.Connect(layer);
                if (c.listFirst) {
                    EXPECT_FALSE(layer.GetInputDeviceNames().empty());
                    EXPECT_FALSE(layer.GetOutputDeviceNames().empty());
                }
                for (const Visit& visit : c.visits) {
                    Apply(layer, {named(visit.inputs), visit.outputs});
                    // Before any port closes again: a port the patchbay
                    // finds gone is no refusal.
                    EXPECT_TRUE(patchbay.Settle());
                }
                const Visit& last = c.visits.back();
                EXPECT_EQ(layer.inputNames, named(last.inputs));
                Names saved;
                for (const std::string& name : last.outputs)
                    if (name != program) saved.push_back(name);
                EXPECT_EQ(layer.outputNames, saved);
                EXPECT_TRUE(newPad.Connected()) << "the new pad is not connected";
                layer.StopInputs();
                Process::SetMidiOutput(nullptr);
            }
            EXPECT_EQ(boxes.texts, Names{}) << "a connection of the layer's own failed";
        }
    }
    EXPECT_EQ(patchbay.Refused(), Names{}) << "the patchbay could not connect a port of ours";
    EXPECT_GE(patchbay.Made(), rounds * int(std::size(cases)));
}

// A drummer's MIDI pads and a synth, in clients of their own, and a bare
// pass-through beside the program, fed the same notes in the same cycles.
class MidiSameCycle : public ::testing::Test {
protected:
    static constexpr std::size_t PROGRAM = 0, BARE = 1;
    static constexpr int FIRST_NOTE = 30;
    static constexpr int NOTES = 48;

    void SetUp() override {
        setenv("KORVADIN_MIDI_API", "jack", 1);
        pads = std::make_unique<JackMidiProbe>(JackMidiProbe::UniqueName("kv-pads"),
                                               Names{"to_program", "to_bare"}, Names{});
        synth = std::make_unique<JackMidiProbe>(JackMidiProbe::UniqueName("kv-synth"), Names{},
                                                Names{"from_program", "from_bare"});
        bare = std::make_unique<JackMidiPassThrough>(JackMidiProbe::UniqueName("kv-bare"));
        ASSERT_TRUE(pads->Connect(pads->SenderName(BARE), bare->InputName()));
        ASSERT_TRUE(synth->Connect(bare->OutputName(), synth->ReceiverName(BARE)));
        // Each note plays itself on a track of its own: a track masks a
        // second hit that comes soon after the first.
        for (int note = FIRST_NOTE; note < FIRST_NOTE + NOTES; ++note)
            rig.Map({{0, note, note, 10}});
    }
    void TearDown() override {
        bare.reset();
        synth.reset();
        pads.reset();
        MidiDevices::inputEnabled = false;
    }

    EngineRig rig;
    std::unique_ptr<JackMidiProbe> pads;
    std::unique_ptr<JackMidiProbe> synth;
    std::unique_ptr<JackMidiPassThrough> bare;
};

// A cycle's notes are read on the program's inputs and queued on its
// outputs in its process callback; an output served before the input would
// carry them only in the next cycle, a period late. Every note is sent to
// the program and to the bare pass-through at the same offset of the same
// cycle (offsets spread over the period) and must leave both in that cycle,
// whichever port was opened first. Frames are stamped in the pads' and
// the synth's process callbacks; a cycle the server overran may carry its
// note late, so each overrun excuses one late note.
TEST_F(MidiSameCycle, ANoteLeavesInTheCycleItCameInWhicheverPortOpenedFirst) {
    const Names input = {pads->SenderName(PROGRAM)};
    const Names output = {synth->ReceiverName(PROGRAM)};
    struct Case {
        const char* name;
        std::vector<Visit> visits;
    } cases[] = {
        {"input and output on one visit", {{input, output}}},
        {"output first, input on a later visit", {{{}, output}, {input, output}}},
        {"input first, output on a later visit", {{input, {}}, {input, output}}},
    };
    const jack_nframes_t period = pads->Period();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MidiDevices layer(nullptr);
        rig.Connect(layer);
        for (const Visit& visit : c.visits) Apply(layer, visit);
        ASSERT_EQ(layer.inputNames.size(), 1u);
        ASSERT_EQ(layer.outputNames.size(), 1u);
        for (std::size_t path : {PROGRAM, BARE}) {
            ASSERT_TRUE(pads->WaitConnected(true, path, CONNECTING));
            ASSERT_TRUE(synth->WaitConnected(false, path, CONNECTING));
            synth->ClearReceived(path);
        }
        const std::size_t sentBefore = pads->Sent(PROGRAM).size();
        const int xrunsBefore = std::max(pads->Xruns(), synth->Xruns());
        for (int i = 0; i < NOTES; ++i) {
            const std::vector<unsigned char> note = {
                0x99, static_cast<unsigned char>(FIRST_NOTE + i), 100};
            const jack_nframes_t offset = (jack_nframes_t(i) * 97) % period;
            // Both in the same cycle: nothing the probe takes between them.
            ASSERT_NE(pads->RunInNextCycle([&] {
                pads->Send(PROGRAM, note, offset);
                pads->Send(BARE, note, offset);
            }),
                      -1);
            std::this_thread::sleep_for(10ms);  // about two periods: one note a cycle at most
        }
        const std::vector<ProbeMessage> sent = pads->Sent(PROGRAM);
        ASSERT_EQ(sent.size(), sentBefore + NOTES);
        // Where each note was sent: the start of its cycle, by its note.
        std::vector<int64_t> cycleOf(128, -1);
        for (std::size_t i = sentBefore; i < sent.size(); ++i) {
            const int note = sent[i].bytes.at(1);
            cycleOf[note] =
                sent[i].frame - int64_t((jack_nframes_t(note - FIRST_NOTE) * 97) % period);
        }
        int late[2] = {0, 0};
        for (std::size_t path : {PROGRAM, BARE}) {
            const std::vector<ProbeMessage> got = synth->WaitFor(path, NOTES, 5000ms);
            EXPECT_EQ(got.size(), std::size_t(NOTES)) << (path == BARE ? "bare" : "program");
            for (const ProbeMessage& message : got) {
                if (message.bytes.size() != 3 || (message.bytes[0] & 0xF0) != 0x90) continue;
                const int64_t start = cycleOf.at(message.bytes[1]);
                ASSERT_GE(start, 0) << "a note never sent";
                if (message.frame >= start + int64_t(period)) ++late[path];
            }
        }
        const int xruns = std::max(pads->Xruns(), synth->Xruns()) - xrunsBefore;
        EXPECT_LE(late[BARE], xruns)
            << "the bare pass-through was late: this server cannot show it";
        EXPECT_LE(late[PROGRAM], xruns)
            << late[PROGRAM] << " of " << NOTES << " notes left a period late";
        layer.StopInputs();
        Process::SetMidiOutput(nullptr);
    }
}

}  // namespace
