// MidiCC tracks, driven through Process::Send with a controlled clock: the
// control change each source produces, the limits, reverse, the send-on-change
// rule of MIDI and the wheel, and the pedal-down note.

#include "EngineFixture.h"

namespace {

constexpr int PEDAL_CONTROLLER = 4;
constexpr int PEDAL_INPUT = 4;  // MIDI controller 4 on port 0
constexpr int PEDAL_NOTE = 44;
constexpr int KEY = 65;
constexpr int BUTTON = 3;

// Each test starts from one MidiCC track on zone 0 fed by MIDI controller PEDAL_INPUT; cases that
// need another source rewrite pedal->inputId instead of adding tracks.
class ControllerChainTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        pedal = &AddMidiCC(MidiInput(0, PEDAL_INPUT), PEDAL_CONTROLLER);
    }

    // Status 0xB0 is a control change on the first MIDI channel, the message the input
    // MidiInput(0, PEDAL_INPUT) listens for.
    void Cc(int value) { Midi({0xB0, PEDAL_INPUT, static_cast<unsigned char>(value)}); }
    void Wheel(bool up) { Send(SIGNAL_MOUSE_WHEEL, {static_cast<unsigned char>(up ? 1 : 0)}); }
    // A press reaches the engine as 64 and a release as 0; the switch cases expect 127 and 0 to go
    // out, so the press value is not passed through as it is.
    static unsigned char SwitchVelocity(bool down) { return down ? 64 : 0; }
    void Key(bool down) {
        Send(SIGNAL_KEYBOARD, {KEY, static_cast<unsigned char>(down), SwitchVelocity(down)});
    }
    void Button(bool down) { Send(SIGNAL_GAME_DEVICE, {0, BUTTON, SwitchVelocity(down)}); }
    void Axis(int value) { Send(SIGNAL_GAME_DEVICE, {0, 'Y', static_cast<unsigned char>(value)}); }

    // Data 2 of every message of one status kind sent, in order: the
    // control change values (0xB0) or the pedal note velocities (0x90).
    std::vector<int> Sent(int kind) const {
        std::vector<int> values;
        // Only the high nibble is compared, so a note on channel 2 (0x91) still counts as 0x90.
        for (const Bytes& message : output.sent)
            if ((message[0] & 0xF0) == kind) values.push_back(message[2]);
        return values;
    }
    std::vector<int> SentValues() const { return Sent(0xB0); }
    std::vector<int> PedalVelocities() const { return Sent(0x90); }

    // Turns on the pedal-down note: a fall to pedalThreshold or below plays pedalNote at up to
    // pedalVolume, softer the longer the close took against pedalSpeedIntensity.
    void UsePedal(int threshold, int volume, int intensity) {
        pedal->pedalEvent = true;
        pedal->pedalThreshold = threshold;
        pedal->pedalVolume = volume;
        pedal->pedalNote = PEDAL_NOTE;
        pedal->pedalSpeedIntensity = intensity;
    }

    TrackRecord* pedal = nullptr;
};

TEST_F(ControllerChainTest, MidiControlChangeIsReversedLimitedAndSentOnlyWhenItChanges) {
    struct Case {
        const char* name;
        bool reverse;
        int low, high;
        std::vector<int> in, sent;
    };
    // Reverse maps v to 127 - v, so 27 sends 100; with high 100, both 120 and 110 become 100, so
    // only the first goes out; with low 20, both 5 and 10 become 20.
    const Case cases[] = {
        {"unchanged values are not sent", false, 0, 127, {64, 64, 65}, {64, 65}},
        {"a first 0 is no change", false, 0, 127, {0, 0, 1}, {1}},
        {"reversed", true, 0, 127, {0, 127, 27}, {127, 0, 100}},
        {"limited high; the same limited value is not sent again",
         false,
         0,
         100,
         {120, 110, 90},
         {100, 90}},
        {"limited low", false, 20, 127, {5, 10, 30, 2}, {20, 30, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh fixture per case, so the lastValue and sent log of one case cannot hide or fake
        // a change in the next.
        TearDown();
        SetUp();
        pedal->reverseCC = c.reverse;
        pedal->compressorLow[0] = c.low;
        pedal->compressorHigh[0] = c.high;
        for (int value : c.in) Cc(value);
        EXPECT_EQ(SentValues(), c.sent);
        // lastValue holds the value after reverse and limits, the one last sent.
        EXPECT_EQ(pedal->lastValue[0], c.sent.back());
    }
}

TEST_F(ControllerChainTest, ControlChangeCarriesTheTrackControllerAndChannel) {
    pedal->midiChannel[0] = 3;
    Cc(70);
    ASSERT_EQ(output.sent.size(), 1u);
    // Channel 3 goes out in the low nibble as 2, so the track's channel counts from 1.
    EXPECT_EQ(output.sent[0], (Bytes{0xB2, PEDAL_CONTROLLER, 70}));
    // The meter gets a percentage by integer division: 70 * 100 / 127 = 55.
    EXPECT_EQ(outlet.meterLevels, (std::vector<std::pair<int, int>>{{1, 70 * 100 / 127}}));
}

TEST_F(ControllerChainTest, WheelMovesByTheSensitivityWithinItsRange) {
    pedal->inputId[0] = INPUT_ID_MOUSE_WHEEL;
    struct Case {
        const char* name;
        bool reverse;
        int high, start, sensitivity;
        std::vector<bool> notches;  // true = up
        std::vector<int> sent;
        int end;
    };
    // Trace of the first case: 125 + 10 = 135 is held to 127 and sent, a second up stays 127 and
    // is not sent, and a down gives 117.
    const Case cases[] = {
        {"stops at 127 and sends it once",
         false,
         127,
         125,
         10,
         {true, true, false},
         {127, 117},
         117},
        {"stops at 0", false, 127, 15, 10, {false, false, false}, {5, 0}, 0},
        {"reversed moves the other way", true, 127, 50, 10, {true, false}, {40, 50}, 50},
        {"the limit holds the wheel", false, 100, 95, 10, {true, true, false}, {100, 90}, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the log is cleared between cases; wheelValue and lastValue are set to the start
        // value below, so each case begins at its own position.
        output.sent.clear();
        pedal->reverseCC = c.reverse;
        pedal->compressorHigh[0] = c.high;
        pedal->wheelValue[0] = c.start;
        pedal->lastValue[0] = c.start;
        // The notch size is the store-wide mouse sensitivity, not a setting of the track.
        store->mouseSensitivity = c.sensitivity;
        for (bool up : c.notches) Wheel(up);
        EXPECT_EQ(SentValues(), c.sent);
        // wheelValue keeps the limited value: in the limit case 95 + 10 stops at 100, so the down
        // notch gives 90, not 95.
        EXPECT_EQ(pedal->wheelValue[0], c.end);
    }
}

TEST_F(ControllerChainTest, ButtonsAndKeysSendEveryPressAndRelease) {
    struct Case {
        const char* name;
        int inputId;
        bool reverse;
        int low, high;
        std::vector<int> sent;  // press, press, release, release
    };
    // Unlike MIDI and the wheel, a repeated press is sent again: switches have no send-on-change
    // test.
    const Case cases[] = {
        {"key", KeyInput(KEY), false, 0, 127, {127, 127, 0, 0}},
        {"button", GameInput(0, BUTTON), false, 0, 127, {127, 127, 0, 0}},
        {"button reversed", GameInput(0, BUTTON), true, 0, 127, {0, 0, 127, 127}},
        {"key limited", KeyInput(KEY), false, 10, 100, {100, 100, 10, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        output.sent.clear();
        pedal->inputId[0] = c.inputId;
        pedal->reverseCC = c.reverse;
        pedal->compressorLow[0] = c.low;
        pedal->compressorHigh[0] = c.high;
        // A marker value: a switch that read or wrote lastValue would disturb it.
        pedal->lastValue[0] = 33;
        const bool key = c.inputId == KeyInput(KEY);
        for (bool down : {true, true, false, false}) key ? Key(down) : Button(down);
        EXPECT_EQ(SentValues(), c.sent);
        EXPECT_EQ(pedal->lastValue[0], 33);  // switches do not touch it
    }
}

TEST_F(ControllerChainTest, AxisFeedsAnyZoneWithThatZonesControllerAndLimits) {
    // With zone 0's input cleared only zone 2 is fed by the axis; that zone's midiNote is its
    // controller number, and channel 2 goes out as 0xB1.
    pedal->inputId[0] = 0;
    pedal->inputId[2] = GameInput(0, 'Y');
    pedal->midiNote[2] = 11;
    pedal->midiChannel[2] = 2;
    pedal->compressorHigh[2] = 100;
    // The repeated 50 is sent twice, so the axis also skips the change test; 120 is held to 100.
    for (int value : {50, 50, 120}) Axis(value);
    pedal->reverseCC = true;
    // Reversed, 27 becomes 100, which the limit of 100 leaves as it is, and it is sent although it
    // equals the last value.
    Axis(27);
    ASSERT_EQ(output.sent.size(), 4u);
    EXPECT_EQ(output.sent[0], (Bytes{0xB1, 11, 50}));
    EXPECT_EQ(output.sent[1], (Bytes{0xB1, 11, 50}));
    EXPECT_EQ(output.sent[2], (Bytes{0xB1, 11, 100}));
    EXPECT_EQ(output.sent[3], (Bytes{0xB1, 11, 100}));
}

TEST_F(ControllerChainTest, PedalNoteVelocityFollowsTheClosingSpeed) {
    struct Step {
        int64_t at;
        int value;
    };
    struct Case {
        const char* name;
        int threshold, volume, intensity;
        std::vector<Step> steps;
        std::vector<int> velocities;
    };
    // Trace of the first case: the fall to 60 at 100 ms starts the timing, the close to 5 at 120
    // ms takes 20 ms, which is share 20 of intensity 100, and 127 - 20 * 126 / 100 = 102.
    const Case cases[] = {
        {"close over 20 ms", 10, 127, 100, {{0, 127}, {100, 60}, {120, 5}}, {102}},
        {"close in the same millisecond", 10, 127, 100, {{0, 127}, {100, 60}, {100, 5}}, {127}},
        {"close slower than the intensity", 10, 127, 100, {{0, 127}, {100, 60}, {400, 5}}, {1}},
        {"softest is 1 at most lowered by 126", 10, 100, 100, {{0, 127}, {100, 60}, {300, 5}}, {1}},
        {"a later fall counts from its own time",
         10,
         127,
         100,
         {{0, 127}, {100, 90}, {150, 60}, {160, 5}},
         {115}},
        // Closed in one step: no value below the peak since the peak.
        {"one-step close plays the full volume", 10, 120, 100, {{0, 127}, {500, 0}}, {120}},
        {"a new peak forgets the earlier fall",
         10,
         127,
         100,
         {{0, 100}, {10, 90}, {20, 127}, {500, 5}},
         {127}},
        {"no speed intensity plays the full volume",
         10,
         90,
         0,
         {{0, 127}, {100, 60}, {150, 5}},
         {90}},
        {"closing twice without reopening plays once",
         10,
         127,
         100,
         {{0, 127}, {20, 5}, {30, 3}, {40, 8}},
         {127}},
        {"reopened above the threshold plays again",
         10,
         127,
         100,
         {{0, 127}, {20, 5}, {30, 50}, {40, 40}, {60, 2}},
         {127, 102}},
        {"a pedal that starts closed plays nothing", 10, 127, 100, {{0, 5}, {10, 3}}, {}},
        {"the threshold itself counts as closed", 10, 127, 100, {{0, 127}, {10, 10}}, {127}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // In the later-fall case the close at 160 counts from the fall at 150, so 10 ms gives 127
        // - 10 * 126 / 100 = 115; a close slower than the intensity bottoms out at 1.
        UsePedal(c.threshold, c.volume, c.intensity);
        for (const Step& step : c.steps) {
            // Step times are milliseconds past START_TIME.
            At(START_TIME + step.at);
            Cc(step.value);
        }
        EXPECT_EQ(PedalVelocities(), c.velocities);
    }
}

// The engine clock in microseconds: closes that end inside a millisecond.
struct MicrosecondClock {
    // Static so that Now, a plain function pointer, can read it; each case rewinds it to 0.
    static inline int64_t microseconds = 0;
    static int64_t Now() { return microseconds; }
    // A rate of 1000000 ticks per second makes each reading one microsecond.
    static inline const HiResTimer::TimeSource source{&MicrosecondClock::Now, 1000000};
};

TEST_F(ControllerChainTest, PedalClosingTimeKeepsItsFractionOfAMillisecond) {
    struct Step {
        int64_t atMicroseconds;
        int value;
    };
    struct Case {
        const char* name;
        int intensity;
        std::vector<Step> steps;
        int velocity;
    };
    // The fall counts from its whole millisecond, the close at its exact
    // time; the share of the intensity is truncated only at the end.
    const Case cases[] = {
        // fall at 100.6 -> 100 ms, close at 120.5 ms: 20.5 ms of 30 is share 68.
        {"fraction past the fall's millisecond",
         30,
         {{0, 127}, {100600, 60}, {120500, 5}},
         127 - 68 * 126 / 100},
        // 0.9 ms of 2 is share 45.
        {"close inside one millisecond against a short intensity",
         2,
         {{0, 127}, {100000, 60}, {100900, 5}},
         127 - 45 * 126 / 100},
        {"close inside one millisecond plays the full volume",
         100,
         {{0, 127}, {100000, 60}, {100900, 5}},
         127},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // The source is installed and rewound before StartClock, so the clock starts at reading 0.
        HiResTimer::SetTimeSource(&MicrosecondClock::source);
        MicrosecondClock::microseconds = 0;
        Process::StartClock();
        UsePedal(10, 127, c.intensity);
        for (const Step& step : c.steps) {
            // Every step lands one second past that start, plus its own offset in microseconds.
            MicrosecondClock::microseconds = 1000000 + step.atMicroseconds;
            Cc(step.value);
        }
        EXPECT_EQ(PedalVelocities(), std::vector<int>{c.velocity});
    }
}

TEST_F(ControllerChainTest, PedalNoteGoesOutBeforeItsControlChangeWithoutNoteOff) {
    UsePedal(10, 127, 100);
    pedal->midiChannel[0] = 2;
    Cc(127);
    At(START_TIME + 100);
    Cc(60);
    At(START_TIME + 120);
    Cc(5);
    // Four messages: the control changes for 127 and 60, then the note and the closing control
    // change, with no note off after them.
    ASSERT_EQ(output.sent.size(), 4u);
    // Same timing as the 20 ms case above, so 102, on channel 2 as 0x91.
    EXPECT_EQ(output.sent[2], (Bytes{0x91, PEDAL_NOTE, 102}));
    EXPECT_EQ(output.sent[3], (Bytes{0xB1, PEDAL_CONTROLLER, 5}));

    // Switched off: the same close plays no note.
    pedal->pedalEvent = false;
    output.sent.clear();
    for (int value : {127, 60, 5}) Cc(value);
    EXPECT_TRUE(PedalVelocities().empty());
}

TEST_F(ControllerChainTest, SwitchPedalPlaysTheFullVolumeAndTestsBeforeTheLimit) {
    // A key as pedal: every release is a close in one step.
    pedal->inputId[0] = KeyInput(KEY);
    UsePedal(10, 110, 100);
    // Each release drops in one step, so no fall is timed and the full volume 110 plays.
    for (int i = 0; i < 2; ++i) {
        Advance(1000);
        Key(true);
        Advance(1000);
        Key(false);
    }
    EXPECT_EQ(PedalVelocities(), (std::vector<int>{110, 110}));

    // Limited to 5..127, a MIDI pedal never closes below 5; a key tests the
    // raw value 0 before the limit and so still closes.
    output.sent.clear();
    pedal->compressorLow[0] = 5;
    pedal->pedalThreshold = 4;
    // No time passes between this press and release, and the note still plays at 110.
    Key(true);
    Key(false);
    EXPECT_EQ(PedalVelocities(), (std::vector<int>{110}));
    pedal->inputId[0] = MidiInput(0, PEDAL_INPUT);
    output.sent.clear();
    Cc(127);
    // Cc(0) is held to 5 before the threshold test, and 5 is above 4, so no note plays; the 5
    // still goes out as a control change.
    Cc(0);
    EXPECT_TRUE(PedalVelocities().empty());
    EXPECT_EQ(SentValues(), (std::vector<int>{127, 5}));
}

}  // namespace
