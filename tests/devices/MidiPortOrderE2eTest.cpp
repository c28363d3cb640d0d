// The MIDI layer's ports opened in every order on a real JACK server: a
// pad's note leaves in the cycle it came in, whichever port was opened
// first.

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
    struct Visit {
        bool input;
        bool output;
    };
    struct Case {
        const char* name;
        std::vector<Visit> visits;
    } cases[] = {
        {"input and output on one visit", {{true, true}}},
        {"output first, input on a later visit", {{false, true}, {true, true}}},
        {"input first, output on a later visit", {{true, false}, {true, true}}},
    };
    const jack_nframes_t period = pads->Period();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MidiDevices layer(nullptr);
        rig.Connect(layer);
        for (const Visit& visit : c.visits) {
            layer.StopInputs();
            layer.SetInputs(visit.input ? Names{pads->SenderName(PROGRAM)} : Names{});
            layer.StartInputs();
            layer.SetOutputs(visit.output ? Names{synth->ReceiverName(PROGRAM)} : Names{});
        }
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
