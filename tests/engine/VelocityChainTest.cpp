// The Trigger velocity chain: the retrigger mask with flam and roll, each
// step, anti-machine-gun with dynamics, and the order of the steps per source.

#include "EngineFixture.h"

#include <functional>

namespace {

class VelocityChainTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        TrackRecord& track = AddTrigger(MidiInput(0, 36));
        track.noteOff[0] = false;
    }

    TrackRecord& Track() { return store->tracks[1]; }

    // The velocity of the last message sent after `before` messages, 0 when
    // none was sent since.
    int VelocitySentSince(size_t before) const {
        return output.sent.size() > before ? output.sent.back()[2] : 0;
    }

    // One MIDI hit at the given time; the velocity sent, 0 when nothing was.
    int HitAt(int64_t time, int velocity) {
        At(time);
        const size_t before = output.sent.size();
        Midi({0x99, 36, static_cast<unsigned char>(velocity)});
        return VelocitySentSince(before);
    }
};

TEST_F(VelocityChainTest, RetriggerMaskDropsAnEqualHitInsideTheWindow) {
    Track().retriggerTime[0] = 20;  // with the safety of 5: 25 ms
    struct Case {
        int64_t gap;
        bool kept;
    };
    for (const Case& c : {Case{20, false}, Case{25, false}, Case{26, true}}) {
        EngineTest::SetUp();
        AddTrigger(MidiInput(0, 36)).retriggerTime[0] = 20;
        EXPECT_EQ(HitAt(1000, 80), 80);
        EXPECT_EQ(HitAt(1000 + c.gap, 80) != 0, c.kept) << "gap " << c.gap;
    }
}

TEST_F(VelocityChainTest, LouderFlamInsideTheMaskIsKeptAndOpensANewMask) {
    Track().retriggerTime[0] = 50;
    EXPECT_EQ(HitAt(1000, 100), 100);
    EXPECT_EQ(HitAt(1010, 105), 0);    // not louder than 100 + 5
    EXPECT_EQ(HitAt(1020, 106), 106);  // a flam
    EXPECT_EQ(HitAt(1060, 106), 0);    // the new mask runs from 1020
    EXPECT_EQ(HitAt(1076, 106), 106);
}

TEST_F(VelocityChainTest, RollAboveTheLastMaskedHitIsKept) {
    Track().retriggerTime[0] = 100;
    EXPECT_EQ(HitAt(1000, 100), 100);
    EXPECT_EQ(HitAt(1010, 40), 0);
    EXPECT_EQ(Track().maskedVelocity[0], 40);
    EXPECT_EQ(HitAt(1020, 55), 0);  // not above 40 + 15; now the masked hit is 55
    EXPECT_EQ(HitAt(1030, 71), 71);
    EXPECT_EQ(Track().maskedVelocity[0], 0);
}

TEST_F(VelocityChainTest, FirstHitPlaysOnceTheProgramRanLongerThanTheMask) {
    // Soft enough not to count as a flam over the empty mask (last value 0).
    Track().retriggerTime[0] = 20;
    EXPECT_EQ(HitAt(25, 5), 0);
    EXPECT_EQ(HitAt(26, 5), 5);
}

TEST_F(VelocityChainTest, RetriggerLearnRaisesTheTimeToTheLongestEcho) {
    store->retriggerThreshold = 150;
    Process::retriggerLearn = true;
    Process::retriggerLearnTrack = 1;
    Process::retriggerLearnZone = 0;
    EXPECT_EQ(HitAt(1000, 90), 90);  // reference
    EXPECT_EQ(HitAt(1030, 90), 90);
    EXPECT_EQ(HitAt(1030, 90), 0);  // not later than the learned 30: dropped
    EXPECT_EQ(HitAt(1045, 90), 90);
    EXPECT_EQ(Track().retriggerTime[0], 45);
    ASSERT_EQ(outlet.learned.size(), 2u);
    EXPECT_EQ(outlet.learned[1].kind, LEARNED_RETRIGGER_TIME);
    EXPECT_EQ(outlet.learned[1].value, 45);
}

TEST_F(VelocityChainTest, CutOffHitCountsForMaskAndSendTimesButIsNotSent) {
    Track().cutOffHigh[0] = 100;
    Track().antiMachineGunTime[0] = 50;
    EXPECT_EQ(HitAt(1000, 110), 0);
    EXPECT_EQ(Track().lastHitTime[0], 1000.0);
    EXPECT_EQ(Track().velocitySentTime[0][110], 1000.0);
    EXPECT_EQ(HitAt(1100, 90), 90);  // the next hit is sent normally
}

TEST_F(VelocityChainTest, AntiMachineGunSpreadsRepeatedVelocities) {
    Track().antiMachineGunTime[0] = 100;
    EXPECT_EQ(HitAt(1000, 100), 100);
    EXPECT_EQ(HitAt(1010, 100), 101);
    EXPECT_EQ(HitAt(1020, 100), 99);
    EXPECT_EQ(HitAt(1200, 100), 100);  // outside the window again
}

TEST_F(VelocityChainTest, AntiMachineGunEndsWhenEveryValueIsTaken) {
    TrackRecord& track = Track();
    track.antiMachineGunTime[0] = 100000;  // far longer than the program has run
    for (double& sent : track.velocitySentTime[0]) sent = 999.0;
    const int velocity = HitAt(1000, 100);
    EXPECT_GE(velocity, 1);
    EXPECT_LE(velocity, 127);
}

TEST_F(VelocityChainTest, AntiMachineGunTreatsNeverSentValuesAsFree) {
    Track().antiMachineGunTime[0] = 100000;  // window reaches back past the start
    EXPECT_EQ(HitAt(1000, 100), 100);
    EXPECT_EQ(HitAt(1010, 100), 101);
}

TEST_F(VelocityChainTest, CompressorCeilingAndFloorBoundTheVelocity) {
    struct Case {
        int high, highPercent, low, lowPercent, in, out;
    };
    const Case cases[] = {
        {100, 50, 0, 100, 127, 114},
        {127, 100, 40, 50, 10, 20},
        {127, 100, 0, 100, 127, 127},
    };
    for (const Case& c : cases) {
        EngineTest::SetUp();
        TrackRecord& track = AddTrigger(MidiInput(0, 36));
        track.compressorHigh[0] = c.high;
        track.compressorHighPercent[0] = c.highPercent;
        track.compressorLow[0] = c.low;
        track.compressorLowPercent[0] = c.lowPercent;
        EXPECT_EQ(HitAt(1000, c.in), c.out);
    }
}

TEST_F(VelocityChainTest, NoteOnNeverLeavesWithVelocityZero) {
    // Audio hits have no level step, which would bring the velocity up to 1.
    TrackRecord& track = AddTrigger(AudioInput(0, 0));
    track.noteOff[0] = false;
    auto audioHit = [&](int64_t time) {
        At(time);
        Send(SIGNAL_AUDIO, {0, 0, 100});
        return output.sent.back()[2];
    };
    for (int& out : track.velocityCurve[0]) out = 0;  // a curve drawn flat at the bottom
    EXPECT_EQ(audioHit(1000), 1);
    track.antiMachineGunTime[0] = 1000;
    for (int& out : track.velocityCurve[0]) out = 1;
    EXPECT_EQ(audioHit(2000), 1);
    EXPECT_EQ(audioHit(2010), 2);
    EXPECT_EQ(audioHit(2020), 1);  // the search reached 0: played as 1
}

TEST_F(VelocityChainTest, KeyPressPlays64WithOffsetCurveAndLevel) {
    TrackRecord& track = AddTrigger(KeyInput(70));
    track.preGainOffset[0] = 10;      // 74
    track.velocityCurve[0][73] = 80;  // 80
    track.levelBias = 127 - 5;        // 75
    Send(SIGNAL_KEYBOARD, {70, 1, 64});
    ASSERT_EQ(output.sent.size(), 1u);
    EXPECT_EQ(output.sent[0], (Bytes{0x99, 37, 75}));
}

TEST_F(VelocityChainTest, CCControlledVelocityTakesTheLastMidiCCValue) {
    Track().ccControlledVelocity[0] = true;
    Track().ccVelocityNote[0] = 4;
    EXPECT_EQ(HitAt(1000, 100), 100);  // no MidiCC track with controller 4
    AddMidiCC(MidiInput(0, 4), 4).lastValue[0] = 50;
    AddMidiCC(MidiInput(0, 5), 4).lastValue[0] = 70;  // the last such track wins
    EXPECT_EQ(HitAt(2000, 100), 70);
}

// Settings that make the order of two steps visible, and the velocity each
// source must then send (0 = not sent).
struct OrderCase {
    const char* what;
    std::function<void(TrackRecord&)> set;
    int velocity;
    int midi;      // MIDI, keys, buttons, axes
    int audio;     // audio hits
    int resolved;  // resolved multi-zone hits
};

void PrintTo(const OrderCase& c, std::ostream* out) {
    *out << c.what;
}

class ChainOrderTest : public VelocityChainTest, public ::testing::WithParamInterface<OrderCase> {
protected:
    int Resolved(int velocity) {
        const size_t before = output.sent.size();
        {
            std::lock_guard<std::mutex> hold(Process::engineLock);
            Process::sendStartTime = Process::Now();
            Process::currentTrack = 1;
            Process::currentZone = 0;
            Process::SetMessage(0x90, 10, 36, velocity);
            Process::RunResolvedHitChain(0);
        }
        return VelocitySentSince(before);
    }
};

TEST_P(ChainOrderTest, StepsRunInTheOrderOfTheSource) {
    const OrderCase& c = GetParam();
    TrackRecord& midi = Track();
    TrackRecord& audio = AddTrigger(AudioInput(0, 0));
    audio.noteOff[0] = false;
    c.set(midi);
    c.set(audio);
    EXPECT_EQ(HitAt(1000, c.velocity), c.midi) << "midi";
    const size_t before = output.sent.size();
    Send(SIGNAL_AUDIO, {0, 0, static_cast<unsigned char>(c.velocity)});
    EXPECT_EQ(VelocitySentSince(before), c.audio) << "audio";
    EXPECT_EQ(Resolved(c.velocity), c.resolved) << "resolved";
}

INSTANTIATE_TEST_SUITE_P(
    Sources, ChainOrderTest,
    ::testing::Values(
        // Pre-gain offset before the cut-off test; audio has no offset.
        OrderCase{"offset then cut-off",
                  [](TrackRecord& t) {
                      t.preGainOffset[0] = 20;
                      t.cutOffHigh[0] = 110;
                  },
                  100, 0, 100, 100},
        // Cut-off before the curve for single hits, after it for resolved ones.
        OrderCase{"cut-off then curve",
                  [](TrackRecord& t) {
                      t.velocityCurve[0][99] = 120;
                      t.cutOffHigh[0] = 110;
                  },
                  100, 110, 110, 0},
        // Level after the curve; audio has no level step.
        OrderCase{"curve then level",
                  [](TrackRecord& t) {
                      t.velocityCurve[0][49] = 100;
                      t.levelBias = 137;
                  },
                  50, 110, 100, 110},
        // Level before the cut-off test for resolved hits only.
        OrderCase{"level then cut-off",
                  [](TrackRecord& t) {
                      t.levelBias = 97;
                      t.cutOffLow[0] = 60;
                  },
                  80, 60, 80, 0}),
    [](const ::testing::TestParamInfo<OrderCase>& info) {
        std::string name = info.param.what;
        for (char& ch : name)
            if (ch == ' ' || ch == '-') ch = '_';
        return name;
    });

}  // namespace
