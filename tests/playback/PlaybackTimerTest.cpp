// Sequence players on the global playback timer, stepped by hand: starts,
// overlap, the hundred slots, meters and status lines.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "SoundFiles.h"
#include "tests/engine/MessageRecorder.h"
#include "engine/EngineOutlet.h"
#include "engine/MidiOutput.h"
#include "playback/PlaybackTimer.h"
#include "playback/SequenceFile.h"

namespace {

using Bytes = std::vector<unsigned char>;

struct SentRecorder : MidiOutput {
    void Send(std::vector<unsigned char>& message) override { sent.push_back(message); }
    std::vector<Bytes> sent;
};

struct DisplayRecorder : EngineOutlet {
    void PostMeterLevel(int track, int level) override { meters.push_back({track, level}); }
    void PostStatusLine(int kind, const std::string& text) override {
        EXPECT_EQ(kind, STATUS_KIND_OUTPUT);
        lines.push_back(text);
    }
    std::vector<std::pair<int, int>> meters;
    std::vector<std::string> lines;
};

class SequenceOutput : public testing::Test {
protected:
    std::string Sequence(const std::string& name, const std::vector<SeqEvent>& events) {
        std::string error;
        EXPECT_TRUE(WriteSequenceFile(folder / name, events, error));
        return folder / name;
    }
    // The playback thread's steps, and the GUI's turn to show messages.
    void StepTo(int64_t ms) {
        while (now < ms) {
            ++now;
            timer.Notify();
            timer.ShowMessages();
        }
    }

    int64_t now = 0;
    TempFolder folder;
    SentRecorder midi;
    DisplayRecorder display;
    MessageRecorder messages;
    PlaybackTimer timer{&display, &messages, [this] { return now; }};
};

const std::vector<SeqEvent> ROLL = {{0, 0, 0, 0x99, 38, 127, 0},
                                    {0, 0, 0, 0x99, 40, 64, 0},
                                    {1, 0, 0, 0x99, 38, 0, 0},
                                    {2, 0, 100, 0xB0, 4, 90, 0}};

// The three events at 0 leave together in the first step; the meter shows
// the loudest of them, and the status log a line for each, in file order.
TEST_F(SequenceOutput, DueEventsLeaveInOneStepWithOneMeterLevelAndALineEach) {
    ASSERT_TRUE(timer.RequestStart(Sequence("roll.seq", ROLL), &midi, 7, false));
    EXPECT_TRUE(midi.sent.empty());  // the request only queues
    StepTo(1);
    ASSERT_EQ(midi.sent.size(), 3u);  // the three events at 0 in the first step
    EXPECT_EQ(midi.sent[0], (Bytes{0x99, 38, 127}));
    StepTo(99);
    EXPECT_EQ(midi.sent.size(), 3u);
    StepTo(102);
    ASSERT_EQ(midi.sent.size(), 4u);
    EXPECT_EQ(display.meters, (std::vector<std::pair<int, int>>{{7, 100}, {7, 70}}));
    EXPECT_EQ(display.lines,
              (std::vector<std::string>{"Midi NoteON:  10  38  127", "Midi NoteON:  10  40  64",
                                        "Midi NoteOFF:  10  38  0", "Midi CC: 1  4  90"}));
    EXPECT_EQ(timer.LinesLeftOut(), 0u);
    EXPECT_EQ(timer.ActivePlayers(), 0);  // removed after its last event
}

// A chord struck by a pad shows every one of its notes in the status log, up
// to the bound of one step; only what lies beyond it is left out, and counted.
TEST_F(SequenceOutput, EveryNoteOfAChordGetsItsStatusLineUpToTheStepsBound) {
    const size_t bound = PlaybackTimer::MAX_PASS_LINES;
    for (const size_t notes : {size_t{2}, size_t{3}, bound, bound + 1}) {
        SCOPED_TRACE(std::to_string(notes) + " notes");
        display.lines.clear();
        const uint64_t leftOutBefore = timer.LinesLeftOut();
        std::vector<SeqEvent> chord;
        std::vector<std::string> expected;
        for (size_t i = 0; i < notes; ++i) {
            const int note = 36 + static_cast<int>(i);
            chord.push_back({0, 0, 0, 0x99, note, 100, 0});
            if (i < bound) expected.push_back("Midi NoteON:  10  " + std::to_string(note) + "  100");
        }
        timer.RequestStart(Sequence("chord.seq", chord), &midi, 0, false);
        StepTo(now + 3);
        EXPECT_EQ(display.lines, expected);
        EXPECT_EQ(timer.LinesLeftOut() - leftOutBefore, notes - expected.size());
    }
}

// A sequence of thousands of note-ons at one moment (a damaged or generated
// file): every note leaves, but the windows get one meter level per player
// and at most the step's bound of status lines, so the GUI thread is never
// flooded. Two pads' players in the same step each move their own meter.
TEST_F(SequenceOutput, ThousandsOfEventsAtOneMomentGiveOneMeterLevelAndBoundedLinesPerStep) {
    std::vector<SeqEvent> burst;
    for (int i = 0; i < 20000; ++i) burst.push_back({0, 0, 0, 0x99, 36 + i % 40, 1 + i % 127, 0});
    const std::string path = Sequence("burst.seq", burst);
    timer.RequestStart(path, &midi, 3, true);
    timer.RequestStart(path, &midi, 4, true);
    StepTo(1);
    EXPECT_EQ(midi.sent.size(), 2 * burst.size());
    EXPECT_EQ(display.meters, (std::vector<std::pair<int, int>>{{3, 100}, {4, 100}}));
    ASSERT_EQ(display.lines.size(), static_cast<size_t>(PlaybackTimer::MAX_PASS_LINES));
    EXPECT_EQ(display.lines[0], "Midi NoteON:  10  36  1");
    EXPECT_EQ(display.lines[1], "Midi NoteON:  10  37  2");
    EXPECT_EQ(timer.LinesLeftOut(), 2 * burst.size() - PlaybackTimer::MAX_PASS_LINES);
    StepTo(5);
    EXPECT_EQ(display.meters.size(), 2u);
    EXPECT_EQ(display.lines.size(), static_cast<size_t>(PlaybackTimer::MAX_PASS_LINES));
}

// What a sequence file may hold is bounded: a file beyond it (the 14 MB file
// of half a million note-ons) is refused with a message that says why, before
// its events are read, and nothing plays; one at the bound plays whole.
TEST_F(SequenceOutput, OversizedSequenceFileIsRefusedWithItsMessage) {
    struct Case {
        int events;
        bool plays;
    } cases[] = {{MAX_SEQ_EVENTS, true}, {MAX_SEQ_EVENTS + 1, false}, {500000, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.events);
        midi.sent.clear();
        messages.Clear();
        const std::string path = Sequence(
            "big.seq", std::vector<SeqEvent>(static_cast<size_t>(c.events), {0, 0, 0, 0x99, 36, 100, 0}));
        timer.RequestStart(path, &midi, 0, false);
        StepTo(now + 2);
        if (c.plays) {
            EXPECT_EQ(midi.sent.size(), static_cast<size_t>(c.events));
            EXPECT_TRUE(messages.texts.empty());
            continue;
        }
        EXPECT_TRUE(midi.sent.empty());
        EXPECT_EQ(timer.ActivePlayers(), 0);
        ASSERT_EQ(messages.texts.size(), 1u);
        EXPECT_EQ(messages.captions[0], "Message");
        EXPECT_EQ(messages.texts[0], "Cannot read sequence file: " + path + "\nit holds " +
                                         std::to_string(c.events) +
                                         " events, more than the 100000 a sequence may hold");
    }
}

// A pad whose file is gone, hit again and again before its box is answered,
// owes its message once; the GUI side is told on the thread that queued it,
// and many different missing files owe at most a bounded number of boxes.
TEST_F(SequenceOutput, MissingFileMessagesAreOwedOnceAndBounded) {
    int told = 0;
    timer.SetMessageOwed([&] { ++told; });
    const std::string gone = folder / "gone.seq";
    for (int i = 0; i < 10; ++i) timer.StartSequence(gone, &midi, 0, false);
    EXPECT_EQ(told, 1);
    for (int i = 0; i < 100; ++i)
        timer.StartSequence(folder / ("gone" + std::to_string(i) + ".seq"), &midi, 0, false);
    timer.ShowMessages();
    ASSERT_EQ(messages.texts.size(), PlaybackTimer::MAX_OWED_MESSAGES);
    EXPECT_EQ(messages.texts[0], "Sequencer file " + gone + " does not exist.");
    // Once answered, the next hit owes it again.
    timer.StartSequence(gone, &midi, 0, false);
    timer.ShowMessages();
    EXPECT_EQ(messages.texts.size(), PlaybackTimer::MAX_OWED_MESSAGES + 1);
    timer.SetMessageOwed(nullptr);
}

TEST(SeqStatusLine, TextsOfEveryKind) {
    struct Case {
        SeqEvent event;
        const char* line;
    } cases[] = {{{0, 0, 0, 0x85, 1, 2, 0}, "Midi NoteOFF: 6  1  2"},
                 {{0, 0, 0, 0xA1, 3, 4, 0}, "Midi Aftertouch: ch-2  3  4"},
                 {{0, 0, 0, 0xC0, 5, 0, 0}, "Midi PC: 1  5  0"},
                 {{0, 0, 0, 0xE0, 0, 64, 0}, "0  64"}};
    for (const Case& c : cases) EXPECT_EQ(SeqStatusLine(c.event), c.line);
}

// A second hit 30 ms into a two-event sequence: without overlap the first
// player goes and the sequence starts again; with overlap both play.
TEST_F(SequenceOutput, SecondStartFollowsTheOverlapFlag) {
    const std::string path =
        Sequence("two.seq", {{0, 0, 0, 0x90, 36, 100, 0}, {0, 0, 50, 0x90, 37, 100, 0}});
    struct Case {
        bool overlap;
        std::vector<int> notes;
    } cases[] = {{false, {36, 36, 37}}, {true, {36, 36, 37, 37}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.overlap);
        midi.sent.clear();
        timer.RequestStart(path, &midi, 0, c.overlap);
        StepTo(now + 30);
        timer.RequestStart(path, &midi, 0, c.overlap);
        StepTo(now + 200);
        std::vector<int> notes;
        for (const auto& m : midi.sent) notes.push_back(m[1]);
        EXPECT_EQ(notes, c.notes);
    }
    EXPECT_TRUE(display.meters.empty());  // meterTrack 0: no meter
}

TEST_F(SequenceOutput, HundredAndFirstSequenceDoesNotStart) {
    const std::string path = Sequence("long.seq", {{0, 0, 1000, 0x90, 36, 100, 0}});
    for (int i = 0; i < PlaybackTimer::SLOTS + 1; ++i) {
        timer.StartSequence(path, &midi, 0, true);
    }
    EXPECT_EQ(timer.ActivePlayers(), PlaybackTimer::SLOTS);
    StepTo(1001);
    EXPECT_EQ(midi.sent.size(), static_cast<size_t>(PlaybackTimer::SLOTS));
}

TEST_F(SequenceOutput, MissingFileGivesTheMessageAndStartsNothing) {
    const std::string path = folder / "gone.seq";
    timer.RequestStart(path, &midi, 0, false);
    StepTo(5);
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(messages.texts[0], "Sequencer file " + path + " does not exist.");
    EXPECT_EQ(messages.captions[0], "Message");
    EXPECT_EQ(timer.ActivePlayers(), 0);
}

TEST_F(SequenceOutput, DamagedFileSendsOnlyValidMessages) {
    std::vector<SeqEvent> events = {
        {0, 0, 0, 0x90, 36, 100, 0}, {0, 0, 0, 0x42, 200, 300, 0}, {0, 0, 0, 0x90, 36, 0, 0}};
    timer.RequestStart(Sequence("bad.seq", events), &midi, 0, false);
    StepTo(10);
    EXPECT_EQ(midi.sent, (std::vector<Bytes>{{0x90, 36, 100}, {0x90, 36, 0}}));
}

TEST_F(SequenceOutput, FullQueueDropsTheStart) {
    const std::string path = Sequence("q.seq", {{0, 0, 0, 0x90, 36, 100, 0}});
    int queued = 0;
    for (int i = 0; i < 100; ++i) queued += timer.RequestStart(path, &midi, 0, true) ? 1 : 0;
    EXPECT_EQ(queued, 64);
    EXPECT_FALSE(timer.RequestStart(std::string(5000, 'x'), &midi, 0, true));
    StepTo(3);
    EXPECT_EQ(timer.ActivePlayers() + static_cast<int>(midi.sent.size()), 64);
}

// What arrives from the playback thread, and on which thread it was sent.
struct ThreadRecorder : MidiOutput {
    void Send(std::vector<unsigned char>& message) override {
        std::lock_guard<std::mutex> hold(lock);
        sent.push_back(message);
        senders.push_back(std::this_thread::get_id());
        arrived.notify_all();
    }
    bool WaitFor(size_t count, std::chrono::milliseconds timeout) {
        std::unique_lock<std::mutex> hold(lock);
        return arrived.wait_for(hold, timeout, [&] { return sent.size() >= count; });
    }
    std::mutex lock;
    std::condition_variable arrived;
    std::vector<Bytes> sent;
    std::vector<std::thread::id> senders;
};

// Started, the timer steps on a thread of its own: a requested sequence
// plays with nobody stepping it, a missing file's message waits for the GUI
// thread, and once cleared nothing plays any more.
TEST(PlaybackTimerThread, PlaysOnItsOwnThreadUntilCleared) {
    TempFolder folder;
    std::string error;
    ASSERT_TRUE(WriteSequenceFile(folder / "roll.seq", ROLL, error));
    ThreadRecorder midi;
    MessageRecorder messages;
    PlaybackTimer timer(nullptr, &messages);
    timer.Start();
    ASSERT_TRUE(timer.RequestStart(folder / "roll.seq", &midi, 0, false));
    ASSERT_TRUE(timer.RequestStart(folder / "gone.seq", &midi, 0, false));
    ASSERT_TRUE(midi.WaitFor(ROLL.size(), std::chrono::seconds(5)));
    {
        std::lock_guard<std::mutex> hold(midi.lock);
        EXPECT_EQ(midi.sent, (std::vector<Bytes>{{0x99, 38, 127}, {0x99, 40, 64}, {0x99, 38, 0},
                                                 {0xB0, 4, 90}}));
        for (const std::thread::id& sender : midi.senders)
            EXPECT_NE(sender, std::this_thread::get_id());
    }
    EXPECT_TRUE(messages.texts.empty());  // shown only on the GUI thread's turn
    timer.ShowMessages();
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(messages.texts[0], "Sequencer file " + folder / "gone.seq" + " does not exist.");

    timer.Clear();
    timer.RequestStart(folder / "roll.seq", &midi, 0, false);
    EXPECT_FALSE(midi.WaitFor(ROLL.size() + 1, std::chrono::milliseconds(200)));
}

}  // namespace
