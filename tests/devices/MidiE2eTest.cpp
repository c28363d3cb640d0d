// The MIDI layer end to end on a real JACK server: a pad's note enters on a
// real input port, passes the engine and leaves on every opened output.

#include "JackMidiProbe.h"
#include "MidiTestRig.h"
#include "tests/engine/MessageRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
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

// Close and delete outputs again and again while notes pour through them:
// the process callback of a closing port must never see a freed object.
// (Opening a JACK client takes tens of milliseconds, so the whole layer goes
// round fewer times than its output ports.)
// A busy server may refuse a new client (its open times out): such a cycle
// is counted and left out, as the layer leaves the port unopened.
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
    for (int cycle = 0; cycle < 100; ++cycle) {
        if (cycle >= fewestCycles && std::chrono::steady_clock::now() > budgetEnd) break;
        ++cycles;
        std::unique_ptr<RtMidiOut> out = factory.NewOutput("RtMidi Output Client");
        try {
            out->openVirtualPort("RtMidi Output");  // its process callback drains it all the same
        } catch (const RtMidiError&) {
            ++refused;
            continue;
        }
        std::thread sender([&] {
            const Bytes note = Note(40);
            for (int i = 0; i < 200; ++i) out->sendMessage(&note);
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(cycle % 4));
        sender.join();
        out->closePort();
        out.reset();
    }
    for (int cycle = 0; cycle < 10; ++cycle) {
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
    if (refused == cycles) GTEST_SKIP() << "the JACK server took no new client on this machine";
    Open({Pad()}, {Drum()});  // the layers' StopInputs stopped every input
    EXPECT_EQ(Hit(PAD, Note(38), 1).size(), 1u);
}

}  // namespace
