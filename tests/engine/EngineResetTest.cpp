// Process::Reset gives back the engine the program starts with, whatever a
// run left behind: no store, no MIDI output, the silent outlet and taps,
// nothing ready, learning or waiting.

#include "EngineFixture.h"

namespace {

class EngineResetTest : public EngineTest {};

TEST_F(EngineResetTest, ResetLeavesNothingOfThePreviousRun) {
    TrackRecord& pad = AddTrigger(MidiInput(0, 38));
    pad.zoneCount = 2;
    pad.inputId[1] = MidiInput(0, 40);
    Midi({0x99, 38, 100});  // one zone of two: the group waits
    ASSERT_TRUE(Process::ResolverPending());
    Process::currentTrack = 7;
    Process::currentZone = 2;
    Process::suppressSend = true;
    Process::positionRingIndex = 500;
    Process::velocityRingIndex = 501;
    Process::learning = true;
    Process::learnTrackType = TRACK_MIDICC;
    Process::learnedText.device = "Pads";
    Process::learnHold = true;
    Process::state.values.learnPending.inputId = 200001;
    Process::retriggerLearn = true;
    Process::waitTimeLearnTrack = 3;
    Process::message = {0x99, 1, 2};

    Process::Reset();

    EXPECT_EQ(Process::trackStore, nullptr);
    EXPECT_EQ(Process::midiOutput, nullptr);
    EXPECT_EQ(Process::outlet, &SilentOutlet());
    EXPECT_EQ(Process::playbackTaps, &IdleTaps());
    EXPECT_FALSE(Process::ready);
    EXPECT_FALSE(Process::ResolverPending());
    EXPECT_EQ(Process::currentTrack, 0);
    EXPECT_EQ(Process::currentZone, 0);
    EXPECT_FALSE(Process::suppressSend);
    EXPECT_EQ(Process::positionRingIndex, 0);
    EXPECT_EQ(Process::velocityRingIndex, 0);
    EXPECT_FALSE(Process::learning);
    EXPECT_EQ(Process::learnTrackType, 0);
    EXPECT_TRUE(Process::learnedText.device.empty());
    EXPECT_FALSE(Process::learnHold);
    EXPECT_EQ(Process::state.values.learnPending.inputId, 0);
    EXPECT_FALSE(Process::retriggerLearn);
    EXPECT_EQ(Process::waitTimeLearnTrack, 0);
    EXPECT_EQ(Process::message, (Bytes{0, 0, 0}));
    EXPECT_EQ(Process::Now(), 0.0);

    // Not ready: a hit leaves no trace, even with the store and output given back.
    Process::SetTrackStore(store.get());
    Process::SetMidiOutput(&output);
    Process::SetOutlet(&outlet);
    Advance(100);
    Midi({0x99, 38, 100});
    EXPECT_TRUE(output.sent.empty());
}

}  // namespace
