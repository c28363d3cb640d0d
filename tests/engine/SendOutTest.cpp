// The send-out: its order, its suppression, meter levels, the recording and
// scoring hooks and the Output lines with latency.

#include "EngineFixture.h"

namespace {

// Notes the order in which the MIDI outputs and the hooks see a message, and
// lets engine time pass while the MIDI outputs send.
class OrderOutput : public MidiOutput {
public:
    explicit OrderOutput(std::vector<std::string>& log) : log(log) {}
    // Logs the message's second byte, then moves the test clock on by sendDuration, so engine time
    // passes during the MIDI send; the latency on the status line counts it, e.g. a sendDuration
    // of 3 gives "Latency: 3.000000ms".
    void Send(std::vector<unsigned char>& message) override {
        log.push_back("midi " + std::to_string(message[1]));
        TestClock::milliseconds += sendDuration;
    }
    std::vector<std::string>& log;
    int64_t sendDuration = 0;
};

// Writes every hook, meter and status-line call into the same log as OrderOutput, so a single
// vector shows how MIDI sends and hooks interleave.
class OrderOutlet : public RecordingOutlet {
public:
    explicit OrderOutlet(std::vector<std::string>& log) : log(log) {}
    void SequencerRecord(std::vector<unsigned char>& message) override {
        log.push_back("sequencer " + std::to_string(message[1]));
    }
    void PlayerScore(std::vector<unsigned char>& message) override {
        log.push_back("player " + std::to_string(message[1]));
    }
    void EditorRecord(std::vector<unsigned char>& message) override {
        log.push_back("editor " + std::to_string(message[1]));
    }
    void PostMeterLevel(int track, int level) override {
        log.push_back("meter " + std::to_string(track) + " " + std::to_string(level));
    }
    void PostStatusLine(int kind, const std::string& text) override {
        log.push_back("line " + std::to_string(kind) + " " + text);
    }
    std::vector<std::string>& log;
};

class SendOutTest : public EngineTest {
protected:
    // The order-logging output and outlet replace the fixture's own after EngineTest::SetUp; the
    // outlet also serves as the playback taps.
    void SetUp() override {
        EngineTest::SetUp();
        log.clear();
        Process::SetMidiOutput(&orderOutput);
        Process::SetOutlet(&orderOutlet);
        Process::SetPlaybackTaps(&orderOutlet);
    }

    // Sends one message as the chain of track `track` would.
    void SendOut(int track, Bytes message) {
        // Holds the engine lock for the send; the send start time set here is what the latency on
        // the status line is measured from, and currentTrack decides which track's kind governs
        // the meter.
        std::lock_guard<std::mutex> hold(Process::engineLock);
        Process::sendStartTime = Process::Now();
        Process::currentTrack = track;
        Process::SendOut(message);
    }

    // Declared before orderOutput and orderOutlet, so the log they hold by reference is built
    // before them and destroyed after them.
    std::vector<std::string> log;
    OrderOutput orderOutput{log};
    OrderOutlet orderOutlet{log};
};

// Drum type 7 stands in for note 36 at the player and editor hooks, while the MIDI output and the
// sequencer see 36; velocity 127 gives meter level 100.
TEST_F(SendOutTest, MidiOutputsComeFirstThenHooksMeterAndLine) {
    AddTrigger(MidiInput(0, 36)).drumType = 7;
    orderOutlet.sequencerRecording = orderOutlet.playerScoring = orderOutlet.editorRecording = true;
    orderOutlet.statusShown = true;
    orderOutput.sendDuration = 3;
    SendOut(1, {0x99, 36, 127});
    EXPECT_EQ(log, (std::vector<std::string>{
                       "midi 36", "sequencer 36", "player 7", "editor 7", "meter 1 100",
                       "line 2 Midi NoteON:  10  7  127       Latency: 3.000000ms"}));
}

// The suppressed send writes nothing to the log and clears suppressSend, so the following
// identical send goes through in full and gives four entries.
TEST_F(SendOutTest, SuppressedMessageLeavesNoTraceAndTheNextIsSent) {
    AddTrigger(MidiInput(0, 36));
    orderOutlet.sequencerRecording = orderOutlet.statusShown = true;
    Process::suppressSend = true;
    SendOut(1, {0x99, 36, 100});
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(Process::suppressSend);
    SendOut(1, {0x99, 36, 100});
    EXPECT_EQ(log.size(), 4u);
}

// Velocity 64 gives level 50 and 127 gives 100; a MidiCC value of 0 still posts level 0, whereas a
// Trigger note-off, in either form, posts none.
TEST_F(SendOutTest, MeterLevelsFollowTrackKindAndOption) {
    AddTrigger(MidiInput(0, 36));
    AddMidiCC(MidiInput(0, 4), 4);
    struct Case {
        bool meters;
        int track;
        Bytes message;
        const char* meter;  // nullptr = none
    };
    const Case cases[] = {
        {true, 1, {0x99, 36, 64}, "meter 1 50"},
        {true, 1, {0x99, 36, 0}, nullptr},  // a Trigger note-off moves no meter
        {true, 1, {0x89, 36, 0}, nullptr},
        {true, 2, {0xB9, 4, 0}, "meter 2 0"},  // a MidiCC value 0 does
        {true, 2, {0xB9, 4, 127}, "meter 2 100"},
        {true, 0, {0x90, 50, 100}, nullptr},  // MIDI thru
        {false, 1, {0x99, 36, 64}, nullptr},
        {false, 2, {0xB9, 4, 64}, nullptr},
    };
    for (const Case& c : cases) {
        log.clear();
        store->meters = c.meters;
        SendOut(c.track, c.message);
        // Status lines are off here, so the log holds only the MIDI send and, where the case gives
        // one, the meter entry.
        std::vector<std::string> expected{"midi " + std::to_string(c.message[1])};
        if (c.meter) expected.push_back(c.meter);
        EXPECT_EQ(log, expected);
    }
}

// The channel appears as the low nibble plus one (0x92 gives 3, 0xBF gives 16); a note-on with
// velocity 0 is labelled NoteOFF but keeps two spaces, while 0x8n has one, and 0xE0 gets no prefix
// at all.
TEST_F(SendOutTest, OutputLinePrefixFollowsTheStatus) {
    orderOutlet.statusShown = true;
    struct Case {
        Bytes message;
        const char* line;
    };
    const Case cases[] = {
        {{0x92, 40, 90}, "Midi NoteON:  3  40  90"},
        {{0x92, 40, 0}, "Midi NoteOFF:  3  40  0"},
        {{0x82, 40, 0}, "Midi NoteOFF: 3  40  0"},
        {{0xA0, 40, 5}, "Midi Aftertouch: ch-1  40  5"},
        {{0xBF, 4, 5}, "Midi CC: 16  4  5"},
        {{0xC1, 4, 0}, "Midi PC: 2  4  0"},
        {{0xE0, 4, 64}, "4  64"},
    };
    for (const Case& c : cases) {
        log.clear();
        SendOut(0, c.message);
        // Track 0 has no meter, so only the MIDI send and the status line appear.
        ASSERT_EQ(log.size(), 2u);
        EXPECT_EQ(log[1], std::string("line 2 ") + c.line + "       Latency: 0.000000ms");
    }
}

// A thru message reaches the MIDI output and the sequencer, then two status lines of kinds 2 and 1
// in different forms, and posts no meter.
TEST_F(SendOutTest, MidiPassedThruIsSentRecordedAndLoggedWithoutMeter) {
    store->midiThru = true;
    orderOutlet.sequencerRecording = orderOutlet.statusShown = true;
    Midi({0xA3, 60, 20});
    EXPECT_EQ(log, (std::vector<std::string>{
                       "midi 60", "sequencer 60",
                       "line 2 Midi Aftertouch: ch-4  60  20       Latency: 0.000000ms",
                       "line 1 Midi Aftertouch: ch-4 note-60 vel-20"}));
}

// Drum type 12 replaces note 36 at the player hook and on the status line, but the MIDI output
// still receives 36.
TEST_F(SendOutTest, MediaPlayingShowsTheDrumTypeButOutputsGetTheRealNote) {
    AddTrigger(MidiInput(0, 36)).drumType = 12;
    orderOutlet.playerScoring = orderOutlet.statusShown = true;
    Midi({0x99, 36, 100});
    ASSERT_GE(log.size(), 4u);
    EXPECT_EQ(log[0], "midi 36");
    EXPECT_EQ(log[1], "player 12");
    EXPECT_EQ(log[3], "line 2 Midi NoteON:  10  12  100       Latency: 0.000000ms");
}

}  // namespace
