// The MIDI layer against a MIDI system in memory: listing, opening by name,
// the program's own name, and every way the library can fail.

#include "FakeMidiSystem.h"
#include "MidiTestRig.h"
#include "WaitUntil.h"
#include "devices/MidiApiChoice.h"
#include "devices/MidiPortList.h"
#include "tests/engine/MessageRecorder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <future>
#include <thread>

namespace {

using Bytes = std::vector<unsigned char>;
using Names = std::vector<std::string>;

// Each test gets a fresh fake system with three sources and three destinations, and a layer whose
// port factory shares that system, so a test can change its lists and failure flags after set-up
// and the layer meets them on its next listing or opening.
class MidiLayer : public ::testing::Test {
protected:
    void SetUp() override {
        system = std::make_shared<FakeMidiSystem>();
        system->sources = {"pad A", "pad B", "pad C"};
        system->destinations = {"synth X", "synth Y", "synth Z"};
        devices = std::make_unique<MidiDevices>(nullptr, std::make_unique<FakePortFactory>(system));
        devices->SetMessages(&boxes);
        devices->SetDropNotice([this](const std::string& text) { dropNotices.push_back(text); });
        // inputEnabled is static and shared by every MidiDevices, so it is cleared here and in
        // TearDown; otherwise a test that started inputs would leave forwarding on for the next.
        MidiDevices::inputEnabled = false;
    }
    void TearDown() override {
        // The layer holds &boxes and a lambda writing dropNotices, and members are destroyed in
        // reverse order, which would free those two first; resetting the layer here ends it while
        // both still exist.
        devices.reset();
        MidiDevices::inputEnabled = false;
    }
    // Engine with slot `port`, note 38 playing note 40 + port on channel 10.
    void MapSlots(int count) {
        // Slot `port` maps note 38 to 40 + port: with count 2, slot 0 plays 40 and slot 1 plays
        // 41, which the opening-failure test reads back.
        for (int port = 0; port < count; ++port) {
            rig.Map({{port, 38, 40 + port, 10}});
        }
        // Connect runs once, after every slot is mapped.
        rig.Connect(*devices);
    }

    EngineRig rig;
    std::shared_ptr<FakeMidiSystem> system;
    std::unique_ptr<MidiDevices> devices;
    // Records each box's caption, text and look, in the order shown.
    MessageRecorder boxes;
    // Receives every drop notice the layer reports, in order.
    Names dropNotices;
};

// Both "jack" and "JACK" name JACK; empty, unknown and unset values all give UNSPECIFIED.
TEST(MidiApiChoiceTest, EnvironmentValueNamesTheApi) {
    struct Case {
        const char* value;
        RtMidi::Api api;
    } cases[] = {
        {"alsa", RtMidi::LINUX_ALSA}, {"jack", RtMidi::UNIX_JACK},  {"JACK", RtMidi::UNIX_JACK},
        {"", RtMidi::UNSPECIFIED},    {"oss", RtMidi::UNSPECIFIED}, {nullptr, RtMidi::UNSPECIFIED},
    };
    for (const Case& c : cases) {
        // A null value is printed as "(unset)", since streaming a null char pointer is undefined.
        EXPECT_EQ(MidiApiFromName(c.value), c.api) << (c.value ? c.value : "(unset)");
    }
}

TEST(MidiApiChoiceTest, OverrideWinsOverTheAutomaticChoice) {
    for (auto [value, api] :
         {std::pair{"alsa", RtMidi::LINUX_ALSA}, std::pair{"jack", RtMidi::UNIX_JACK}}) {
        // Overwrite is 1, so each pass replaces the value the previous pass set.
        setenv("KORVADIN_MIDI_API", value, 1);
        EXPECT_EQ(ChooseMidiApi(), api) << value;
    }
    // The variable is removed so the automatic choice is tested; the test only requires that
    // choice to be one of the two APIs.
    unsetenv("KORVADIN_MIDI_API");
    const RtMidi::Api automatic = ChooseMidiApi();
    EXPECT_TRUE(automatic == RtMidi::LINUX_ALSA || automatic == RtMidi::UNIX_JACK);
}

// The program recognises its own ports as the ones that appeared while it
// opened them, in either system's naming.
TEST(MidiOwnPortsTest, NewPortsCarryingOurPortNamesAreOurs) {
    // These are the names the program gives its own ports.
    const Names ours = {"RtMidi Output", "Korvadin"};
    struct Case {
        const char* name;
        Names before;
        Names after;
        Names expected;
    } cases[] = {
        {"JACK names",
         {"pads:out"},
         {"pads:out", "RtMidi Output Client:RtMidi Output"},
         {"RtMidi Output Client:RtMidi Output"}},
        {"ALSA names",
         {"Midi Through:Midi Through Port-0 14:0"},
         {"Midi Through:Midi Through Port-0 14:0", "RtMidi Output Client:Korvadin 130:0"},
         {"RtMidi Output Client:Korvadin 130:0"}},
        {"a second port of the same name",
         {"RtMidi Output Client:RtMidi Output"},
         {"RtMidi Output Client:RtMidi Output", "RtMidi Output Client:RtMidi Output"},
         {"RtMidi Output Client:RtMidi Output"}},
        {"someone else's new port",
         {},
         {"synth:in", "other:Korvadin-pads", "x:RtMidi Outputs"},
         {}},
        {"a port that was there before",
         {"RtMidi Output Client:Korvadin"},
         {"RtMidi Output Client:Korvadin"},
         {}},
    };
    for (const Case& c : cases) {
        // As the cases show, a port is ours only if it appears in `after` but not in `before` and
        // its port part is exactly one of `ours`, optionally followed by an ALSA address such as "
        // 130:0". Ports are counted by multiplicity: one port before and two after yield the name
        // once.
        EXPECT_EQ(NewPortNames(c.before, c.after, ours), c.expected) << c.name;
    }
}

// The exact program name is dropped from inputs only; case-changed, prefixed and client-qualified
// forms stay, and outputs list every name.
TEST_F(MidiLayer, InputListLeavesOutOnlyTheExactProgramName) {
    const Names ports = {"Korvadin", "Korvadin 2", "Korvadi", "korvadin", "x:Korvadin"};
    system->sources = ports;
    system->destinations = ports;
    EXPECT_EQ(devices->GetInputDeviceNames(),
              (Names{"Korvadin 2", "Korvadi", "korvadin", "x:Korvadin"}));
    EXPECT_EQ(devices->GetOutputDeviceNames(), ports);
    // A listing that succeeds shows no box.
    EXPECT_TRUE(boxes.texts.empty());
}

TEST_F(MidiLayer, UnreadablePortNameIsSkippedAndTheRestListed) {
    // Unreadable names are skipped silently: no box, and the remaining order is kept.
    system->unreadable = {"pad B", "synth X"};
    EXPECT_EQ(devices->GetInputDeviceNames(), (Names{"pad A", "pad C"}));
    EXPECT_EQ(devices->GetOutputDeviceNames(), (Names{"synth Y", "synth Z"}));
    EXPECT_TRUE(boxes.texts.empty());
}

TEST_F(MidiLayer, ListingFailureShowsTheLibraryTextAndReturnsNothing) {
    system->failCreate = true;
    EXPECT_TRUE(devices->GetInputDeviceNames().empty());
    EXPECT_TRUE(devices->GetOutputDeviceNames().empty());
    // The two boxes correspond to one per failed listing call.
    ASSERT_EQ(boxes.texts.size(), 2u);
    for (size_t i = 0; i < boxes.texts.size(); ++i) {
        EXPECT_EQ(boxes.captions[i], "Message");
        EXPECT_EQ(boxes.texts[i], system->createError);
        // Only a message: it may go behind another window.
        EXPECT_EQ(boxes.looks[i], MessageService::CENTRED);
    }
}

// Forwarding needs both the layer's switch and the ports' callbacks; listing
// pauses the switch and must give it back on every way out.
TEST_F(MidiLayer, InputsForwardOnlyBetweenStartAndStopWhateverTheListingDoes) {
    // LIST_FAILING is a listing made while creating the library object fails.
    enum Step { START, STOP, LIST, LIST_FAILING };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        bool forwards;
    } cases[] = {
        {"opened only", {}, false},
        {"started", {START}, true},
        {"started then stopped", {START, STOP}, false},
        {"started then listed", {START, LIST}, true},
        {"started then listing failed", {START, LIST_FAILING}, true},
        {"listed without start", {LIST}, false},
        {"stopped, listed, started", {STOP, LIST, START}, true},
    };
    MapSlots(1);
    devices->SetOutputs({"synth X"});
    for (const Case& c : cases) {
        // Each case starts from stopped inputs and a freshly opened pad A, so the previous case's
        // state does not carry over.
        devices->StopInputs();
        devices->SetInputs({"pad A"});
        for (Step step : c.steps) {
            // failCreate is raised only for the step that needs it and is lowered again after
            // every step, so the next case's reopening succeeds.
            system->failCreate = step == LIST_FAILING;
            switch (step) {
                case START:
                    devices->StartInputs();
                    break;
                case STOP:
                    devices->StopInputs();
                    break;
                case LIST:
                case LIST_FAILING:
                    devices->GetInputDeviceNames();
                    break;
            }
            system->failCreate = false;
        }
        // The engine drops a hit on the same track within its retrigger mask
        // of the one before: each case's hit comes after it.
        std::this_thread::sleep_for(std::chrono::milliseconds(rig.store.retriggerSafty + 1));
        const std::size_t before = system->SentCount("synth X");
        // 0x99 is a note-on on channel 10; note 38 hits slot 0.
        system->Deliver("pad A", {0x99, 38, 100});
        // SentCount accumulates across cases, so only the difference from `before` counts.
        EXPECT_EQ(system->SentCount("synth X") - before, c.forwards ? 1u : 0u) << c.name;
    }
}

// Each monitor line is every byte in decimal followed by a space: 0xC9 5 becomes "201 5 ".
TEST_F(MidiLayer, MessagesReachTheEngineAsDelivered) {
    struct Case {
        Bytes message;
        const char* monitorLine;
    } cases[] = {
        {{0xF8}, "248 "},
        {{0xC9, 5}, "201 5 "},
        {{0xF0, 0x7D, 1, 2, 0xF7}, "240 125 1 2 247 "},
        {{0x99, 38, 100}, "153 38 100 "},
    };
    MapSlots(1);
    devices->SetInputs({"pad A"});
    devices->SetOutputs({"synth X"});
    devices->StartInputs();
    for (const Case& c : cases) {
        // The expectations that follow read the monitor and the output straight after delivery,
        // without waiting.
        system->Deliver("pad A", c.message);
    }
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        expected.push_back(c.monitorLine);
    }
    EXPECT_EQ(rig.monitor.Lines(), expected);
    // Only the note plays; the clock, program change and system exclusive do not.
    const auto sent = system->SentTo("synth X");
    ASSERT_EQ(sent.size(), 1u);
    // Byte 1 is the note: slot 0's mapping turns 38 into 40.
    EXPECT_EQ(sent[0][1], 40);
}

TEST_F(MidiLayer, TruncatedChannelMessagesPlayNothingAndTheNextNoteStillPlays) {
    MapSlots(1);
    // With thru on, the truncated messages still must not be passed on.
    rig.store.midiThru = true;
    devices->SetInputs({"pad A"});
    devices->SetOutputs({"synth X"});
    devices->StartInputs();
    // Each one is a channel status missing data bytes: note-on needs two, control change needs
    // two, note-off needs two.
    for (const Bytes& shortMessage : {Bytes{0x99}, Bytes{0x99, 38}, Bytes{0xB0, 4}, Bytes{0x80}}) {
        system->Deliver("pad A", shortMessage);
    }
    EXPECT_TRUE(system->SentTo("synth X").empty());
    system->Deliver("pad A", {0x99, 38, 100});
    ASSERT_EQ(system->SentTo("synth X").size(), 1u);
}

TEST_F(MidiLayer, PortThatFailsToOpenStaysUnopenedAndTheOthersOpen) {
    system->failingOpens = {"pad A", "synth X"};
    MapSlots(2);
    devices->SetInputs({"pad A", "pad B"});
    devices->SetOutputs({"synth X", "synth Y"});
    devices->StartInputs();
    // inputNames and outputNames list only ports that actually opened; slots still follow
    // selection order.
    EXPECT_EQ(devices->inputNames, (Names{"pad B"}));
    EXPECT_EQ(devices->outputNames, (Names{"synth Y"}));
    // IsOutputOpen is indexed by slot, so slot 0, synth X, reads closed.
    EXPECT_FALSE(devices->IsOutputOpen(0));
    EXPECT_TRUE(devices->IsOutputOpen(1));
    ASSERT_EQ(boxes.texts.size(), 2u);
    // A port that fails to open is captioned "Error", whereas a failed listing is captioned
    // "Message".
    EXPECT_EQ(boxes.captions[0], "Error");
    EXPECT_EQ(boxes.texts[0], "fake: cannot open pad A");
    EXPECT_EQ(boxes.texts[1], "fake: cannot open synth X");
    // A device that fails is an error kept above every other window.
    EXPECT_EQ(boxes.looks[0], MessageService::CENTRED | MessageService::ON_TOP);

    system->Deliver("pad B", {0x99, 38, 100});
    const auto sent = system->SentTo("synth Y");
    ASSERT_EQ(sent.size(), 1u);
    // pad B is slot 1, so mapping gives note 40 + 1 = 41.
    EXPECT_EQ(sent[0][1], 41) << "pad B fills slot 1";
}

TEST_F(MidiLayer, LibraryThatCannotBeCreatedLeavesEverySlotUnopened) {
    system->failCreate = true;
    devices->SetInputs({"pad A", "pad B"});
    devices->SetOutputs({"synth X", "Korvadin"});
    devices->StartInputs();
    EXPECT_TRUE(devices->inputNames.empty());
    EXPECT_TRUE(devices->outputNames.empty());
    // Both input slots are kept even though none opened.
    EXPECT_EQ(devices->inputs.size(), 2u);
    EXPECT_FALSE(devices->IsOutputOpen(0));
    EXPECT_FALSE(devices->IsOutputOpen(1));
    // One box comes from SetInputs and one from SetOutputs.
    ASSERT_EQ(boxes.texts.size(), 2u) << "one box per selection, not one per port";
    EXPECT_EQ(boxes.captions[0], "Error");
    EXPECT_EQ(boxes.texts[0], system->createError);
    Bytes note = {0x99, 38, 100};
    // With nothing open, the note reaches no port.
    devices->Send(note);
    EXPECT_EQ(system->SentTotal(), 0u);
}

TEST_F(MidiLayer, SendReachesEveryOpenedOutputInOrderPastAFailingOne) {
    system->failingSends = {"synth X"};
    // "absent" is not a destination and "Korvadin" is the program's own port; neither appears in
    // outputNames, yet the program port receives messages. synth X opens, but its sends fail.
    devices->SetOutputs({"synth X", "absent", "synth Y", "Korvadin", "synth Z"});
    EXPECT_EQ(devices->outputNames, (Names{"synth X", "synth Y", "synth Z"}));
    const std::vector<Bytes> messages = {{0x99, 36, 1}, {0x89, 36, 0}, {0xB0, 4, 127}};
    for (Bytes message : messages) {
        devices->Send(message);
    }
    for (const char* port : {"synth Y", "Korvadin", "synth Z"}) {
        EXPECT_EQ(system->SentTo(port), messages) << port;
    }
    EXPECT_TRUE(system->SentTo("synth X").empty());
    EXPECT_TRUE(boxes.texts.empty()) << "sending never shows anything";
    // The losses are counted per output and told once, as a status line.
    EXPECT_EQ(devices->DroppedOn(0), messages.size());
    EXPECT_EQ(devices->DroppedOn(2), 0u);
    // Three losses produce a single notice.
    EXPECT_EQ(dropNotices,
              Names{"MIDI output synth X is not taking messages (it cannot keep up or its server "
                    "has stopped); messages to it are dropped"});
}

// An outlet whose monitor line takes a while: the input callback is then
// inside the engine, holding its lock, for that long.
class SlowMonitor : public MonitorRecorder {
public:
    // entered is set before the 150 ms sleep and left after it, so the test can tell whether a
    // callback is still inside.
    void PostMonitorLine(const std::string& text) override {
        entered = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        MonitorRecorder::PostMonitorLine(text);
        left = true;
    }
    // Atomic because the delivering thread writes these and the test thread reads them.
    std::atomic<bool> entered{false};
    std::atomic<bool> left{false};
};

TEST_F(MidiLayer, StopInputsReturnsOnlyOnceNoCallbackIsInsideTheEngine) {
    MapSlots(1);
    SlowMonitor slow;
    // The outlet is process-wide, so it is restored to the rig's monitor before the test ends.
    Process::SetOutlet(&slow);
    devices->SetInputs({"pad A"});
    devices->StartInputs();
    std::thread midiThread([&] { system->Deliver("pad A", {0x99, 38, 100}); });
    while (!slow.entered) std::this_thread::yield();
    devices->StopInputs();
    // Whatever the caller frees next, the engine is no longer using it.
    EXPECT_TRUE(slow.left.load());
    midiThread.join();
    Process::SetOutlet(&rig.monitor);
}

// MIDI threads that deliver back to back, never pausing, keep a callback
// inside the layer at nearly every moment (more threads than cores: some are
// always preempted inside): StopInputs waits only for the callbacks that may
// have seen the inputs on, never for a moment with none inside.
TEST_F(MidiLayer, StopInputsReturnsWhileMidiThreadsDeliverWithoutPause) {
    MapSlots(1);
    devices->SetInputs({"pad A"});
    devices->SetOutputs({"synth X"});
    ASSERT_EQ(devices->inputs.size(), 1u);
    // The raw pointer stays valid because this test never replaces the inputs.
    MidiInPort* port = devices->inputs[0].get();
    std::atomic<bool> running{true};
    std::vector<std::thread> midiThreads;
    // Sixteen threads call the input callback directly with the port as its user data, never
    // pausing.
    for (int thread = 0; thread < 16; ++thread) {
        midiThreads.emplace_back([&] {
            Bytes note = {0x99, 38, 100};
            while (running) MidiDevices::MidiInputCallback(0.0, &note, port);
        });
    }
    int returned = 0;
    std::future<void> stopped;
    for (int round = 0; round < 10; ++round) {
        devices->StartInputs();
        // StopInputs runs on its own thread so that a hang shows as a 10 s timeout and a break,
        // not a stuck test.
        stopped = std::async(std::launch::async, [&] { devices->StopInputs(); });
        if (stopped.wait_for(std::chrono::seconds(10)) != std::future_status::ready) break;
        ++returned;
        // Stopped means stopped: nothing more reaches the output.
        const std::size_t after = system->SentCount("synth X");
        std::this_thread::sleep_for(std::chrono::milliseconds(rig.store.retriggerSafty + 5));
        EXPECT_EQ(system->SentCount("synth X"), after) << "round " << round;
    }
    running = false;  // lets a StopInputs that waits for a pause return
    for (std::thread& thread : midiThreads) thread.join();
    // The last StopInputs may still be waiting; it can return only after running went false.
    stopped.wait();
    EXPECT_EQ(returned, 10) << "StopInputs waited for the traffic to pause";
    EXPECT_GT(system->SentCount("synth X"), 0u) << "the started inputs forwarded";
}

// The first Send goes out with no outputs, and the second sends an empty message to an open one.
TEST_F(MidiLayer, SendWithoutOutputsOrWithAnEmptyMessageSendsNothing) {
    Bytes note = {0x99, 38, 100};
    devices->Send(note);
    devices->SetOutputs({"synth X"});
    Bytes empty;
    devices->Send(empty);
    EXPECT_EQ(system->SentTotal(), 0u);
}

TEST_F(MidiLayer, EmptySelectionClosesEveryPortOfThatDirection) {
    devices->SetInputs({"pad A", "pad B"});
    devices->SetOutputs({"synth X"});
    devices->SetInputs({});
    devices->SetOutputs({});
    EXPECT_TRUE(devices->inputs.empty());
    EXPECT_TRUE(devices->inputNames.empty());
    EXPECT_TRUE(devices->outputNames.empty());
    EXPECT_FALSE(devices->IsOutputOpen(0));
    // The fake system keeps each library input object it created until the layer deletes it.
    EXPECT_TRUE(system->inputs.empty()) << "every library input object was deleted";
}

// The engine's threads keep sending and receiving while the GUI thread
// replaces ports: nothing may be used after it was freed.
TEST_F(MidiLayer, PortsCanBeReplacedWhileMessagesFlow) {
    MapSlots(1);
    devices->SetInputs({"pad A"});
    devices->SetOutputs({"synth X"});
    devices->StartInputs();
    std::atomic<bool> running{true};
    std::thread midiThread([&] {
        while (running) {
            system->Deliver("pad A", {0x99, 38, 100});
        }
    });
    std::thread sender([&] {
        Bytes message = {0xB9, 1, 2};
        while (running) {
            devices->Send(message);
        }
    });
    // Round 0 opens synth Y and round 1 opens synth X, alternating, while both threads keep
    // running.
    for (int round = 0; round < 30; ++round) {
        devices->StopInputs();
        devices->SetInputs({"pad A"});
        devices->StartInputs();
        const std::string output = round % 2 ? "synth X" : "synth Y";
        // Read before SetOutputs, so only messages sent to the new port count.
        const std::size_t before = system->SentCount(output);
        devices->SetOutputs({output});
        // The next round replaces the ports only once messages reach these.
        EXPECT_TRUE(WaitUntil([&] { return system->SentCount(output) > before; },
                              std::chrono::milliseconds(5000)))
            << "round " << round;
    }
    // Both threads are stopped before joining; each output must have received traffic in some
    // round.
    running = false;
    midiThread.join();
    sender.join();
    EXPECT_GT(system->SentCount("synth X"), 0u);
    EXPECT_GT(system->SentCount("synth Y"), 0u);
}

}  // namespace
