// The output modes of a Trigger zone, driven through Process::Send: which
// note each mode chooses, in which order they apply, the note-off that
// follows each one, and the sequence start that replaces the note.

#include "EngineFixture.h"

#include <set>

namespace {

constexpr int PAD_NOTE = 38;
constexpr int ZONE_NOTE = 36;  // the first track's note

class OutputModesTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        pad = &AddTrigger(MidiInput(0, PAD_NOTE));
    }

    void Hit(int velocity = 100) { Midi({0x99, PAD_NOTE, static_cast<unsigned char>(velocity)}); }
    void Release() { Midi({0x89, PAD_NOTE, 0}); }

    // Note of the last message sent; fails the test when nothing was sent.
    int LastNote() {
        EXPECT_FALSE(output.sent.empty());
        return output.sent.empty() ? -1 : output.sent.back()[1];
    }

    // Alternating slots 0..count-1 enabled with notes 60, 61, ...
    void EnableAlternating(int count) {
        pad->alternatingOutput[0] = true;
        for (int slot = 0; slot < TrackRecord::SLOTS; ++slot) {
            pad->alternatingEnabled[0][slot] = slot < count;
            pad->alternatingNotes[0][slot] = 60 + slot % 60;
        }
    }

    TrackRecord* pad = nullptr;
};

TEST_F(OutputModesTest, BasicOutputPlaysTheZoneNoteAndItsNoteOff) {
    Hit(90);
    Release();
    ASSERT_EQ(output.sent.size(), 2u);
    EXPECT_EQ(output.sent[0], (Bytes{0x99, ZONE_NOTE, 90}));
    EXPECT_EQ(output.sent[1], (Bytes{0x89, ZONE_NOTE, 0}));
}

TEST_F(OutputModesTest, AlternatingPlaysTheEnabledRunInTurnAndRestartsAfterAPause) {
    EnableAlternating(3);
    pad->alternatingResetTime[0] = 1000;
    struct Step {
        int64_t advance;
        int note;
    };
    // A pause longer than the reset time starts at slot 0 again; one exactly
    // as long does not.
    const Step steps[] = {{0, 60},  {10, 61},   {10, 62},   {10, 60},
                          {10, 61}, {1001, 60}, {1000, 61}, {10, 62}};
    for (const Step& step : steps) {
        Advance(step.advance);
        Hit();
        EXPECT_EQ(LastNote(), step.note) << "after " << step.advance << " ms";
    }
}

TEST_F(OutputModesTest, AlternatingPlaysSlotZeroEvenWhenDisabledAndWrapsAfterTheLastSlot) {
    EnableAlternating(0);
    Hit();
    Advance(10);
    Hit();
    ASSERT_EQ(output.sent.size(), 2u);
    EXPECT_EQ(output.sent[0][1], 60);
    EXPECT_EQ(output.sent[1][1], 60);

    // Every slot enabled: slot 99 is followed by slot 0.
    EnableAlternating(TrackRecord::SLOTS);
    pad->alternatingStep[0] = 98;
    output.sent.clear();
    for (int i = 0; i < 3; ++i) {
        Advance(10);
        Hit();
    }
    ASSERT_EQ(output.sent.size(), 3u);
    EXPECT_EQ(output.sent[0][1], 60 + 98 % 60);
    EXPECT_EQ(output.sent[1][1], 60 + 99 % 60);
    EXPECT_EQ(output.sent[2][1], 60);
}

TEST_F(OutputModesTest, RandomAlternatingPicksOnlyFromTheEnabledRunAndKeepsStepAndTime) {
    EnableAlternating(4);
    pad->alternatingEnabled[0][5] = true;  // not part of the run from slot 0
    pad->alternatingRandom[0] = true;
    std::set<int> played;
    for (int i = 0; i < 400; ++i) {
        Advance(10);
        Hit();
        played.insert(LastNote());
    }
    EXPECT_EQ(output.sent.size(), 400u);
    EXPECT_EQ(played, (std::set<int>{60, 61, 62, 63}));
    EXPECT_EQ(pad->alternatingStep[0], 0);
    EXPECT_EQ(pad->alternatingLastTime[0], 0.0);

    // No enabled slot at all: slot 0 plays.
    EnableAlternating(0);
    pad->alternatingRandom[0] = true;
    Advance(10);
    Hit();
    EXPECT_EQ(output.sent.size(), 401u);
    EXPECT_EQ(LastNote(), 60);
}

TEST_F(OutputModesTest, RandomAlternatingPlaysTheOrderItsSeedGives) {
    EnableAlternating(4);
    pad->alternatingRandom[0] = true;
    // Twelve hits after seeding; the note-offs between them take no choice.
    auto twelveHits = [this](uint32_t seed) {
        Process::SeedRandom(seed);
        std::vector<int> notes;
        for (int i = 0; i < 12; ++i) {
            Advance(10);
            Hit();
            notes.push_back(LastNote());
            Release();
            EXPECT_EQ(LastNote(), notes.back()) << "the note-off carries the note played";
        }
        return notes;
    };
    const std::vector<int> seeded = {61, 62, 62, 60, 63, 63, 61, 62, 62, 62, 63, 60};
    EXPECT_EQ(twelveHits(20261214), seeded);
    // The same seed again, also after a reset of the engine, gives the same order.
    EXPECT_EQ(twelveHits(20261214), seeded);
    EXPECT_NE(twelveHits(7), seeded);
    Process::Reset();
    Process::SetTrackStore(store.get());
    Process::SetMidiOutput(&output);
    Process::SetOutlet(&outlet);
    Process::ready = true;
    // The engine clock starts again at 0: the pad's last hit lies ahead of it.
    Advance(2 * START_TIME);
    EXPECT_EQ(twelveHits(20261214), seeded);
}

TEST_F(OutputModesTest, VelocityControlledOutputChoosesTheHighestSlotTheVelocityReaches) {
    pad->velocityControlledOutput[0] = true;
    // A new track: slots 0 and 1 enabled, slot 1 from 63.
    pad->velocityControlNotes[0][0] = 40;
    pad->velocityControlNotes[0][1] = 41;
    pad->velocityControlNotes[0][2] = 42;  // slot 2 from 100, enabled
    pad->velocityControlNotes[0][3] = 43;  // slot 3 from 80, disabled
    pad->velocityControlEnabled[0][2] = true;
    pad->velocityControlThresholds[0][1] = 100;
    pad->velocityControlThresholds[0][2] = 80;
    const struct {
        int velocity, note;
    } cases[] = {{1, 40}, {62, 40}, {63, 41}, {99, 41}, {100, 42}, {127, 42}};
    for (const auto& c : cases) {
        Advance(100);
        Hit(c.velocity);
        EXPECT_EQ(LastNote(), c.note) << "velocity " << c.velocity;
    }
}

TEST_F(OutputModesTest, CCControlledOutputFollowsTheHighestNumberedControllerTrack) {
    pad->ccControlledOutput[0] = true;
    pad->ccControlNote[0] = 4;
    pad->ccControlNotes[0][0] = 46;  // pedal open below 63
    pad->ccControlNotes[0][1] = 42;  // closed from 63
    TrackRecord& first = AddMidiCC(MidiInput(0, 4), 4);
    TrackRecord& second = AddMidiCC(MidiInput(1, 4), 4);
    AddMidiCC(MidiInput(2, 4), 7);  // another controller number: not asked

    const struct {
        int first, second, note;
    } cases[] = {{0, 0, 46}, {127, 0, 46}, {0, 63, 42}, {127, 62, 46}};
    for (const auto& c : cases) {
        first.lastValue[0] = c.first;
        second.lastValue[0] = c.second;
        Advance(100);
        Hit();
        EXPECT_EQ(LastNote(), c.note) << c.first << "/" << c.second;
    }
    EXPECT_TRUE(outlet.boxes.empty());

    // The controller values come from what the MidiCC tracks sent.
    Midi({0xB0, 4, 100}, 1);
    Advance(100);
    Hit();
    EXPECT_EQ(LastNote(), 42);
}

TEST_F(OutputModesTest, CCControlledOutputWithoutItsControllerTrackAsksForOneAndKeepsTheNote) {
    pad->ccControlledOutput[0] = true;
    pad->ccControlNote[0] = 4;
    pad->ccControlNotes[0][0] = 46;
    AddMidiCC(MidiInput(0, 7), 7);
    Hit();
    EXPECT_EQ(LastNote(), ZONE_NOTE);
    ASSERT_EQ(outlet.boxes.size(), 1u);
    EXPECT_EQ(outlet.boxes[0].caption, "Message");
    EXPECT_EQ(outlet.boxes[0].text,
              "Please create a MidiCC track to controll this output with MidiCC Note 4");
    Advance(100);
    Hit();
    EXPECT_EQ(outlet.boxes.size(), 2u);  // once per hit
}

TEST_F(OutputModesTest, CCControlledOutputWithoutItsControllerTrackReleasesTheNoteItPlayed) {
    struct Case {
        const char* name;
        bool audio;              // the audio hit's own note-off, else a MIDI release
        bool controllerAtFirst;  // a first hit chose note 46 through the controller track
    };
    const Case cases[] = {
        {"midi release", false, false},
        {"audio hit's own note-off", true, false},
        {"controller track gone since the last hit", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        if (c.audio) pad->inputId[0] = AudioInput(0, 1);
        pad->ccControlledOutput[0] = true;
        pad->ccControlNote[0] = 4;
        pad->ccControlNotes[0][0] = 46;
        TrackRecord& controller = AddMidiCC(MidiInput(0, 7), c.controllerAtFirst ? 4 : 7);
        if (c.controllerAtFirst) {
            Hit();
            Release();
            controller.midiNote[0] = 7;
            output.sent.clear();
        }
        Advance(100);
        if (c.audio) {
            Send(SIGNAL_AUDIO, {0, 1, 100});
        } else {
            Hit();
            Release();
        }
        ASSERT_EQ(output.sent.size(), 2u);
        EXPECT_EQ(output.sent[0], (Bytes{0x99, ZONE_NOTE, 100}));
        EXPECT_EQ(output.sent[1], (Bytes{0x89, ZONE_NOTE, 0}));
    }
}

// Every mode gives the note-off the note of its own last note-on, also when
// the zone's settings changed in between, and note 0 before any note-on.
TEST_F(OutputModesTest, EachModeGivesTheNoteOffTheNoteOfItsLastNoteOn) {
    enum Mode { ALTERNATING, CC_CONTROLLED, VELOCITY_CONTROLLED };
    for (Mode mode : {ALTERNATING, CC_CONTROLLED, VELOCITY_CONTROLLED}) {
        SCOPED_TRACE(mode);
        TearDown();
        SetUp();
        AddMidiCC(MidiInput(0, 4), 4).lastValue[0] = 100;
        pad->alternatingOutput[0] = mode == ALTERNATING;
        pad->ccControlledOutput[0] = mode == CC_CONTROLLED;
        pad->ccControlNote[0] = 4;
        pad->velocityControlledOutput[0] = mode == VELOCITY_CONTROLLED;
        for (int slot = 0; slot < 3; ++slot) {
            pad->alternatingNotes[0][slot] = 70 + slot;
            pad->ccControlNotes[0][slot] = 70 + slot;
            pad->velocityControlNotes[0][slot] = 70 + slot;
        }

        Release();  // before any note-on
        Hit(100);
        const int played = LastNote();
        EXPECT_NE(played, ZONE_NOTE);
        // The tables change before the release: the release still matches.
        for (int slot = 0; slot < 3; ++slot) {
            pad->alternatingNotes[0][slot] = 80;
            pad->ccControlNotes[0][slot] = 80;
            pad->velocityControlNotes[0][slot] = 80;
        }
        Release();
        ASSERT_EQ(output.sent.size(), 3u);
        EXPECT_EQ(output.sent[0], (Bytes{0x89, 0, 0}));
        EXPECT_EQ(output.sent[2], (Bytes{0x89, static_cast<unsigned char>(played), 0}));
    }
}

TEST_F(OutputModesTest, AudioHitNoteOffCarriesTheAlternatingNote) {
    pad->inputId[0] = AudioInput(0, 2);
    EnableAlternating(2);
    for (int i = 0; i < 2; ++i) {
        Advance(100);
        Send(SIGNAL_AUDIO, {0, 2, 100});
    }
    ASSERT_EQ(output.sent.size(), 4u);
    EXPECT_EQ(output.sent[0], (Bytes{0x99, 60, 100}));
    EXPECT_EQ(output.sent[1], (Bytes{0x89, 60, 0}));
    EXPECT_EQ(output.sent[2], (Bytes{0x99, 61, 100}));
    EXPECT_EQ(output.sent[3], (Bytes{0x89, 61, 0}));
}

TEST_F(OutputModesTest, LaterModesOverrideEarlierOnes) {
    EnableAlternating(2);
    pad->velocityControlledOutput[0] = true;
    pad->velocityControlNotes[0][0] = 50;
    pad->velocityControlNotes[0][1] = 51;
    Hit(100);
    EXPECT_EQ(LastNote(), 51);
    // The alternating step still moved on underneath.
    EXPECT_EQ(pad->alternatingStep[0], 1);
    EXPECT_EQ(pad->alternatingLastNote[0], 60);
}

TEST_F(OutputModesTest, SequenceZoneStartsItsSequenceInsteadOfTheNote) {
    pad->sequenceOutput[0] = true;
    pad->sequenceFile[0] = "Groove.seq";
    const struct {
        bool meters, overlap, playerWorks;
        int meterTrack;
    } cases[] = {{true, true, true, 1}, {false, false, true, 0}, {true, false, false, 1}};
    for (const auto& c : cases) {
        store->meters = c.meters;
        pad->sequenceOverlap[0] = c.overlap;
        outlet.sequencePlayerWorks = c.playerWorks;
        outlet.sequences.clear();
        output.sent.clear();
        outlet.meterLevels.clear();
        Advance(100);
        Hit();
        ASSERT_EQ(outlet.sequences.size(), 1u);
        EXPECT_EQ(outlet.sequences[0].file, "Groove.seq");
        EXPECT_EQ(outlet.sequences[0].outputs, &output);
        EXPECT_EQ(outlet.sequences[0].meterTrack, c.meterTrack);
        EXPECT_EQ(outlet.sequences[0].overlap, c.overlap);
        EXPECT_TRUE(output.sent.empty());
        EXPECT_TRUE(outlet.meterLevels.empty());
        EXPECT_FALSE(Process::suppressSend);

        // The release still sends the zone's note-off and starts nothing.
        Release();
        EXPECT_EQ(outlet.sequences.size(), 1u);
        ASSERT_EQ(output.sent.size(), 1u);
        EXPECT_EQ(output.sent[0], (Bytes{0x89, ZONE_NOTE, 0}));
    }
}

TEST_F(OutputModesTest, CutOffHitOnASequenceZoneStartsNothingAndTheNextHitPlays) {
    pad->sequenceOutput[0] = true;
    pad->sequenceFile[0] = "Groove.seq";
    pad->cutOffLow[0] = 50;
    Hit(20);
    EXPECT_TRUE(outlet.sequences.empty());
    EXPECT_TRUE(output.sent.empty());
    Advance(100);
    Hit(90);
    EXPECT_EQ(outlet.sequences.size(), 1u);
    EXPECT_TRUE(output.sent.empty());
}

}  // namespace
