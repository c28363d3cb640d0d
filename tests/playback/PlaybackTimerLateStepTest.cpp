// A step of the playback timer that comes very late (the machine stalled for
// seconds) finds far more events due than one step usually sends. Every one
// of them still leaves, in order, and the playback thread takes no buffer for
// them: this binary watches the global operator new calls made during the
// step, none of which may be larger than a message.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AllocationCount.h"
#include "engine/MidiOutput.h"
#include "playback/PlaybackTimer.h"

namespace {

using allocation_count::counting;
using allocation_count::largest;

// A message is three bytes; anything this large is a buffer.
constexpr std::size_t BUFFER_SIZE = 256;

// Keeps the note and velocity of every message in room reserved up front.
struct SentNotes : MidiOutput {
    explicit SentNotes(size_t room) { notes.reserve(room); }
    void Send(std::vector<unsigned char>& message) override {
        notes.push_back(message[1] * 1000 + message[2]);
    }
    std::vector<int> notes;
};

// A long fill: `count` notes one millisecond apart, with a two-note chord
// every ten milliseconds.
std::vector<SeqEvent> Fill(int count, int firstNote) {
    std::vector<SeqEvent> events;
    for (int i = 0; i < count; ++i) {
        const int32_t time = i % 10 == 1 ? i - 1 : i;
        events.push_back({SEQ_NOTE_ON, 0, time, 0x99, (firstNote + i) % 128, 1 + i % 127, 0});
    }
    return events;
}

TEST(PlaybackTimerLateStep, EveryDueEventLeavesInOrderWithoutAGrowingBuffer) {
    int64_t now = 0;
    const auto clock = [&now] { return now; };
    PlaybackTimer timer(nullptr, nullptr, clock);
    // Three sequences, one of them as short as usual, far more events in all
    // than a step usually sends.
    const std::vector<std::vector<SeqEvent>> sequences = {Fill(1500, 36), Fill(7, 60),
                                                          Fill(2500, 40)};
    std::vector<int> expected;
    for (const auto& events : sequences)
        for (const SeqEvent& e : events) expected.push_back(e.data1 * 1000 + e.data2);
    SentNotes output(expected.size());
    for (size_t i = 0; i < sequences.size(); ++i)
        ASSERT_TRUE(timer.AddPlayer(std::make_unique<SeqPlayer>(
            &output, "fill" + std::to_string(i) + ".seq", 0, false, sequences[i], clock)));

    // The thread's next step comes ten seconds late: everything is due, and
    // leaves in slot order, each sequence in its own order.
    now = 10000;
    counting = true;
    EXPECT_TRUE(timer.Notify());
    counting = false;
    EXPECT_EQ(output.notes, expected);
    EXPECT_LT(largest.load(), BUFFER_SIZE) << "the late step allocated a buffer";
    // Nothing is left to send: the next step only lets the players go.
    EXPECT_FALSE(timer.Notify());
    EXPECT_EQ(output.notes.size(), expected.size());
    EXPECT_EQ(timer.ActivePlayers(), 0);
}

}  // namespace
