// A hit allocates nothing, also while the status log and the MIDI monitor are
// shown: this binary counts every global operator new made while the engine
// works (Process::Send of note-ons and note-offs, controllers, multi-zone
// hits and their releases, the output modes, errors, and the idle resolver)
// and expects none.

#include "EngineFixture.h"
#include "engine/EngineLineRing.h"

#include "AllocationCount.h"

using allocation_count::allocations;
using allocation_count::counting;

namespace {

// The windows shown, their lines queued as the program's GUI outlet does.
class QueueingOutlet : public EngineOutlet {
public:
    // Both windows report shown, so each hit builds its status and monitor lines and pushes them
    // into the ring.
    bool IsStatusLogShown() override { return true; }
    bool IsMidiMonitorShown() override { return true; }
    void PostLine(const EngineLine& line) override { lines.Push(line); }
    void PostMeterLevel(int, int) override { ++meterLevels; }
    EngineLineRing lines;
    long meterLevels = 0;
};

// Counts instead of storing, since storing a copy would allocate while counting.
class SilentOutput : public MidiOutput {
public:
    void Send(std::vector<unsigned char>&) override { ++sent; }
    long sent = 0;
};

struct Signal {
    int type;
    Bytes message;
};

class HitAllocationTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The fixture's recording output and outlet store each message in vectors, which
        // allocates, so both are replaced.
        Process::SetMidiOutput(&midi);
        store->midiThru = true;
        Process::SetOutlet(queue.get());
        Process::SetPlaybackTaps(nullptr);  // the fixture's recorder allocates

        // One track per output mode: random and in-turn alternation, note and velocity chosen by
        // controller 4, velocity-controlled output with an anti-machine-gun time, a pedal on
        // controller 4 with threshold 10, a three-zone pad, single and two-zone audio, a key, the
        // mouse wheel, a sequence and a game axis.
        TrackRecord& random = AddTrigger(MidiInput(0, 38));
        random.alternatingOutput[0] = random.alternatingRandom[0] = true;
        TrackRecord& inTurn = AddTrigger(MidiInput(0, 40));
        inTurn.alternatingOutput[0] = true;
        TrackRecord& byController = AddTrigger(MidiInput(0, 41));
        byController.ccControlledOutput[0] = true;
        byController.ccControlNote[0] = 4;
        byController.ccControlledVelocity[0] = true;
        byController.ccVelocityNote[0] = 4;
        TrackRecord& byVelocity = AddTrigger(MidiInput(0, 42));
        byVelocity.velocityControlledOutput[0] = true;
        byVelocity.antiMachineGunTime[0] = 50;
        TrackRecord& pedal = AddMidiCC(MidiInput(0, 4), 4);
        pedal.pedalEvent = true;
        pedal.pedalThreshold = 10;
        TrackRecord& pad = AddTrigger(MidiInput(0, 50));
        pad.zoneCount = 3;
        pad.inputId[1] = MidiInput(0, 51);
        pad.inputId[2] = MidiInput(0, 52);
        pad.ccOutput = pad.zoneControlledOutput = true;
        AddTrigger(AudioInput(0, 0)).zoneCount = 1;
        TrackRecord& audioPad = AddTrigger(AudioInput(0, 1));
        audioPad.zoneCount = 2;
        audioPad.inputId[1] = AudioInput(0, 2);
        AddTrigger(KeyInput(65));
        AddMidiCC(INPUT_ID_MOUSE_WHEEL, 7);
        TrackRecord& sequence = AddTrigger(MidiInput(0, 44));
        sequence.sequenceOutput[0] = true;
        // Too long for the small-string buffer, so any copy of it during a hit would allocate.
        sequence.sequenceFile[0] = "A groove with a long name that no small string holds.seq";
        AddTrigger(GameInput(0, 'X'));

        signals = {
            {SIGNAL_MIDI, {0x99, 38, 100}},
            {SIGNAL_MIDI, {0x89, 38, 0}},
            {SIGNAL_MIDI, {0x99, 40, 90}},
            {SIGNAL_MIDI, {0x99, 40, 0}},
            {SIGNAL_MIDI, {0xB9, 4, 120}},
            {SIGNAL_MIDI, {0x99, 41, 70}},
            {SIGNAL_MIDI, {0xB9, 4, 0}},
            {SIGNAL_MIDI, {0x99, 42, 30}},
            {SIGNAL_MIDI, {0x99, 50, 100}},
            {SIGNAL_MIDI, {0x99, 51, 60}},
            {SIGNAL_MIDI, {0x99, 52, 20}},
            {SIGNAL_MIDI, {0x89, 50, 0}},
            {SIGNAL_MIDI, {0x99, 51, 0}},
            {SIGNAL_MIDI, {0x89, 52, 0}},  // the resolved note's note-off
            {SIGNAL_MIDI, {0x99, 44, 100}},
            {SIGNAL_MIDI, {0x89, 44, 0}},
            {SIGNAL_MIDI, {0x99, 77, 100}},  // thru
            {SIGNAL_MIDI, {0xA9, 38, 10}},
            {SIGNAL_MIDI, {0xC9, 5}},
            {SIGNAL_MIDI, {0xF8}},
            {SIGNAL_AUDIO, {0, 0, 110}},
            {SIGNAL_AUDIO, {0, 0, 0}},  // error box
            {SIGNAL_AUDIO, {0, 1, 100}},
            {SIGNAL_AUDIO, {0, 2, 40}},  // resolved, with its note-off at once
            {SIGNAL_KEYBOARD, {65, 1, 64}},
            {SIGNAL_KEYBOARD, {65, 0, 0}},
            {SIGNAL_MOUSE_WHEEL, {1}},
            {SIGNAL_MOUSE_WHEEL, {2}},  // error box
            {SIGNAL_GAME_DEVICE, {0, 'X', 90}},
            {SIGNAL_GAME_DEVICE, {0, 7, 5}},  // error box
            {SIGNAL_COM_PORT, {}},
        };
    }

    // Every signal once, 30 ms apart, then a lonely zone that the idle
    // resolver plays.
    void Round() {
        for (Signal& signal : signals) {
            Advance(30);
            Process::Send(signal.type, device, 0, signal.message);
        }
        // Zone 2 of the three-zone pad arrives alone and waits; OnIdle, 30 ms later, plays it, and
        // its release follows.
        Process::Send(SIGNAL_MIDI, device, 0, lonelyZone);
        Advance(30);
        Process::OnIdle();
        Process::Send(SIGNAL_MIDI, device, 0, lonelyZoneRelease);
    }

    std::unique_ptr<QueueingOutlet> queue = std::make_unique<QueueingOutlet>();
    SilentOutput midi;
    std::vector<Signal> signals;
    Bytes lonelyZone{0x99, 51, 80};
    Bytes lonelyZoneRelease{0x89, 51, 0};
    // Long for the same reason as the sequence file: a copy of the device name would allocate.
    const std::string device = "A sound card with a name too long for any small string";
};

TEST_F(HitAllocationTest, HitsAllocateNothingWithTheStatusLogAndMonitorShown) {
    Round();  // first use of everything
    // Draining empties the ring; more lines than signals shows the lines were really posted.
    size_t lines = queue->lines.Drain([](const EngineLine&) {});
    ASSERT_GT(lines, signals.size());
    const long sentBefore = midi.sent;

    allocations = 0;
    for (int round = 0; round < 3; ++round) {
        // Counting covers only Round, not the draining or the test's own checks.
        counting = true;
        Round();
        counting = false;
        // Draining after each round keeps the ring from filling, which Dropped() checks at the
        // end.
        lines = queue->lines.Drain([](const EngineLine&) {});
        EXPECT_GT(lines, signals.size());
    }
    // Zero allocations, while MIDI was still sent and meter levels posted.
    EXPECT_EQ(allocations.load(), 0);
    EXPECT_GT(midi.sent, sentBefore);
    EXPECT_GT(queue->meterLevels, 0);
    EXPECT_EQ(queue->lines.Dropped(), 0u);
}

}  // namespace
