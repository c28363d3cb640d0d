// Recording and playing a sequence apart from its window, on a clock the
// tests step by hand.

#include <gtest/gtest.h>

#include "SoundFiles.h"
#include "playback/SequenceFile.h"
#include "playback/SequencerState.h"

namespace {

using Bytes = std::vector<unsigned char>;

class Sequencer : public testing::Test {
protected:
    // Steps the timer once at time `ms`; the messages sent then.
    std::vector<Bytes> StepAt(int64_t ms) {
        now = ms;
        std::vector<SeqEvent> due;
        running = state.Step(due);
        std::vector<Bytes> sent;
        for (const SeqEvent& e : due) sent.push_back(EventMessage(e));
        return sent;
    }

    int64_t now = 1000;
    bool running = true;
    SequencerState state{[this] { return now; }};
};

TEST_F(Sequencer, FirstRecordedMessageStartsTheClockAtZero) {
    state.Record();
    now = 5000;  // a long wait before the drummer plays
    StepAt(5000);
    state.RecordMessage({0x99, 38, 100});
    StepAt(5120);
    state.RecordMessage({0x99, 38, 0});
    state.Stop();
    const auto events = state.Events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0], (SeqEvent{SEQ_NOTE_ON, 0, 0, 0x99, 38, 100, 0}));
    EXPECT_EQ(events[1], (SeqEvent{SEQ_NOTE_OFF, 0, 120, 0x99, 38, 0, 0}));
}

TEST_F(Sequencer, OnlyNotesAndControllersAreRecorded) {
    state.Record();
    for (Bytes m : {Bytes{0x90, 36, 64}, Bytes{0x80, 36, 0}, Bytes{0xC0, 5, 0}, Bytes{0xE0, 0, 64},
                    Bytes{0xB1, 4, 90}, Bytes{0xA0, 36, 10}})
        state.RecordMessage(m);
    const auto events = state.Events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].type, SEQ_NOTE_ON);  // same time: the later one stands first
    EXPECT_EQ(events[0], (SeqEvent{SEQ_CONTROL, 0, 0, 0xB1, 4, 90, 0}));
}

TEST_F(Sequencer, NothingIsRecordedUnlessRecording) {
    state.RecordMessage({0x90, 36, 64});
    state.Record();
    state.Stop();
    state.RecordMessage({0x90, 36, 64});
    EXPECT_TRUE(state.Events().empty());
}

TEST_F(Sequencer, NewTakeMergesIntoTheOldOneInTimeOrder) {
    state.Record();
    state.RecordMessage({0x90, 36, 100});
    StepAt(1300);
    state.RecordMessage({0x90, 38, 100});
    state.Stop();
    state.Record();
    now = 9000;
    state.RecordMessage({0x90, 40, 100});
    StepAt(9150);
    state.RecordMessage({0x90, 42, 100});
    std::vector<int> notes, times;
    for (const auto& e : state.Events()) {
        notes.push_back(e.data1);
        times.push_back(e.time);
    }
    EXPECT_EQ(notes, (std::vector<int>{40, 36, 42, 38}));
    EXPECT_EQ(times, (std::vector<int>{0, 0, 150, 300}));
}

// A take recorded from 0 then played: each event leaves at its time, and
// everything due at one step leaves in that step (a chord together, also
// after a step that came late); playback ends after the last event.
TEST_F(Sequencer, PlaybackSendsEveryDueEventInOneStep) {
    state.Record();
    state.RecordMessage({0x90, 36, 100});
    state.RecordMessage({0x90, 37, 100});
    state.RecordMessage({0x90, 38, 100});
    StepAt(1500);
    state.RecordMessage({0xB0, 4, 90});
    StepAt(1520);
    state.RecordMessage({0x90, 39, 100});
    state.ToStart();
    now = 2000;
    state.Play();
    // The three notes at 0 in the first step; the controller at 500 and the
    // note at 520 in the one step that came at 531.
    EXPECT_EQ(StepAt(2000), (std::vector<Bytes>{{0x90, 38, 100}, {0x90, 37, 100}, {0x90, 36, 100}}));
    EXPECT_TRUE(StepAt(2499).empty());
    EXPECT_EQ(StepAt(2531), (std::vector<Bytes>{{0xB0, 4, 90}, {0x90, 39, 100}}));
    EXPECT_TRUE(running);
    EXPECT_TRUE(StepAt(2532).empty());
    EXPECT_FALSE(running);
    EXPECT_EQ(state.Playhead(), 0);
}

// A take recorded without a window step between its hits keeps the
// millisecond of each; a step that comes only after the end (a machine that
// stalled) still sends what fell due before playback ends.
TEST_F(Sequencer, TakeKeepsEachHitsTimeAndALateLastStepStillSendsIt) {
    state.Record();
    state.RecordMessage({0x90, 36, 100});
    now += 120;
    state.RecordMessage({0x90, 38, 100});
    now += 120;
    state.RecordMessage({0x90, 40, 100});
    std::vector<int> times;
    for (const auto& e : state.Events()) times.push_back(e.time);
    EXPECT_EQ(times, (std::vector<int>{0, 120, 240}));

    state.ToStart();
    now = 5000;
    state.Play();
    EXPECT_EQ(StepAt(5000), (std::vector<Bytes>{{0x90, 36, 100}}));
    EXPECT_EQ(StepAt(7000), (std::vector<Bytes>{{0x90, 38, 100}, {0x90, 40, 100}}));
    EXPECT_TRUE(StepAt(7001).empty());
    EXPECT_FALSE(running);
}

// Playback ends at the last event's time, also when the first event is late:
// a sequence that starts at 5 s is played to its end.
TEST_F(Sequencer, LateSequencePlaysToItsLastEvent) {
    TempFolder folder;
    std::string error;
    const std::vector<SeqEvent> late = {{0, 0, 5000, 0x90, 36, 100, 0},
                                        {0, 0, 5400, 0x90, 38, 100, 0}};
    ASSERT_TRUE(WriteSequenceFile(folder / "late.seq", late, error));
    ASSERT_TRUE(state.Load(folder / "late.seq"));
    state.Play();
    const int64_t start = now;
    std::vector<int64_t> sentAt;
    for (int64_t t = start; t < start + 6000 && running; ++t)
        if (!StepAt(t).empty()) sentAt.push_back(t - start);
    EXPECT_EQ(sentAt, (std::vector<int64_t>{5000, 5400}));
}

TEST_F(Sequencer, PlayAfterTheLastEventEndsAtTheFirstStep) {
    state.Record();
    state.RecordMessage({0x90, 36, 100});
    state.Move(+1000);
    now = 50;
    state.Play();
    EXPECT_TRUE(StepAt(50).empty());
    EXPECT_FALSE(running);
    EXPECT_EQ(state.Playhead(), 0);
}

TEST_F(Sequencer, TransportMovesThePlayheadAndTheNextEvent) {
    state.Record();
    state.RecordMessage({0x90, 36, 100});
    StepAt(1300);
    state.RecordMessage({0x90, 38, 100});
    state.Locate(150);
    EXPECT_EQ(state.NextEvent(), 1);
    EXPECT_TRUE(state.Move(-200));  // below 0: back at the start
    EXPECT_EQ(state.Playhead(), 0);
    EXPECT_EQ(state.NextEvent(), 0);
    EXPECT_FALSE(state.Move(+400));
    EXPECT_EQ(state.Playhead(), 400);
    EXPECT_EQ(state.NextEvent(), 2);
    state.Clear();
    EXPECT_TRUE(state.Events().empty());
    EXPECT_EQ(state.Playhead(), 400);  // Clear keeps the playhead
    state.ToStart();
    EXPECT_EQ(state.Playhead(), 0);
}

TEST(FollowPlayhead, ViewFollowsOncePastTheMiddle) {
    struct Case {
        int playhead, offset, width, expected;
    } cases[] = {{100, 0, 630, 0},    {315, 0, 630, 0},      {316, 0, 630, 1},
                 {1000, 0, 630, 685}, {1000, 685, 630, 685}, {0, 500, 630, 500}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.playhead);
        EXPECT_EQ(FollowPlayhead(c.playhead, c.offset, c.width), c.expected);
    }
}

}  // namespace
