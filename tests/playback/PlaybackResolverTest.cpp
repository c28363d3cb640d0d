// Waiting multi-zone groups are resolved on the playback thread: a hit on
// one zone of a two-zone pad wakes it, and it plays the group once the wait
// time is over on the engine's clock, with nobody else running the resolver.
// The engine clock is a counter the test steps, so "not before" and "at" are
// exact milliseconds; what the test waits for, it waits for with a deadline.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/HiResTimer.h"
#include "engine/MidiOutput.h"
#include "engine/Process.h"
#include "engine/TrackStore.h"
#include "playback/PlaybackTimer.h"
#include "playback/SequenceTaps.h"

namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<unsigned char>;

// The engine clock in whole milliseconds, stepped by the test and read by the
// playback thread.
struct SteppedClock {
    static inline std::atomic<int64_t> milliseconds{0};
    static int64_t Now() { return milliseconds.load(); }
    static inline const HiResTimer::TimeSource source{&SteppedClock::Now, 1000};
};

// The notes that leave, from whichever thread sends them.
class NoteRecorder : public MidiOutput {
public:
    void Send(std::vector<unsigned char>& message) override {
        std::lock_guard<std::mutex> hold(lock);
        sent.push_back(message);
        arrived.notify_all();
    }
    std::vector<Bytes> WaitFor(size_t count, std::chrono::milliseconds timeout) {
        std::unique_lock<std::mutex> hold(lock);
        arrived.wait_for(hold, timeout, [&] { return sent.size() >= count; });
        return sent;
    }
    std::vector<Bytes> Sent() {
        std::lock_guard<std::mutex> hold(lock);
        return sent;
    }

private:
    std::mutex lock;
    std::condition_variable arrived;
    std::vector<Bytes> sent;
};

// The head and rim sensors as notes 38 and 40 of the first MIDI input; the
// zones play notes 60 and 61.
constexpr int HEAD_KEY = 38, RIM_KEY = 40;
constexpr int HEAD_NOTE = 60, RIM_NOTE = 61;
constexpr int WAIT_MS = 10;

class ResolverOnPlaybackThread : public testing::Test {
protected:
    void SetUp() override {
        Process::Reset();
        HiResTimer::SetTimeSource(&SteppedClock::source);
        SteppedClock::milliseconds = 0;
        Process::StartClock();
        SteppedClock::milliseconds = 1000;
        store.SetOptionDefaults();
        store.AddTriggerTrack();
        TrackRecord& pad = store.tracks[1];
        pad.zoneCount = 2;
        pad.waitTime = WAIT_MS;
        pad.inputId[0] = INPUT_ID_MIDI + HEAD_KEY;
        pad.inputId[1] = INPUT_ID_MIDI + RIM_KEY;
        pad.midiNote[0] = HEAD_NOTE;
        pad.midiNote[1] = RIM_NOTE;
        Process::SetMidiOutput(&notes);
        Process::SetTrackStore(&store);
        Process::SetPlaybackTaps(&taps);
        Process::ready = true;
        timer.Start();
    }
    void TearDown() override {
        timer.Clear();
        Process::Reset();
        HiResTimer::SetTimeSource(nullptr);
    }
    static void Hit(int key, int velocity) {
        Bytes note{0x99, static_cast<unsigned char>(key), static_cast<unsigned char>(velocity)};
        Process::Send(SIGNAL_MIDI, "Pads", 0, note);
    }
    // Lets the playback thread pass at least `count` more times.
    void LetPass(uint64_t count) {
        const uint64_t from = timer.Passes();
        const auto end = std::chrono::steady_clock::now() + 5s;
        while (timer.Passes() < from + count && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(1ms);
        ASSERT_GE(timer.Passes(), from + count) << "the playback thread did not pass";
    }

    TrackStore store;
    NoteRecorder notes;
    PlaybackTimer timer{nullptr, nullptr};
    SequenceTaps taps{timer};
};

TEST_F(ResolverOnPlaybackThread, LonelyZoneLeavesWhenItsWaitTimeIsOverNotBefore) {
    struct Case {
        const char* name;
        int key;
        int note;
    };
    for (const Case& c : {Case{"rim only", RIM_KEY, RIM_NOTE}, Case{"head only", HEAD_KEY, HEAD_NOTE}}) {
        SCOPED_TRACE(c.name);
        const int64_t start = SteppedClock::milliseconds += 100;
        const size_t before = notes.Sent().size();
        Hit(c.key, 90);
        // Woken by the hit, the thread finds the group not yet due and keeps
        // passing as the clock stands a millisecond short of it.
        SteppedClock::milliseconds = start + WAIT_MS - 1;
        LetPass(3);
        EXPECT_EQ(notes.Sent().size(), before) << "resolved before its wait time";
        SteppedClock::milliseconds = start + WAIT_MS;
        const std::vector<Bytes> sent = notes.WaitFor(before + 1, 5s);
        ASSERT_EQ(sent.size(), before + 1) << "never resolved";
        EXPECT_EQ(sent.back(), (Bytes{0x99, static_cast<unsigned char>(c.note), 90}));
        EXPECT_FALSE(Process::ResolverPending());
    }
}

// Once nothing waits and nothing plays, the thread sleeps: no pass runs until
// the next hit that leaves a group waiting.
TEST_F(ResolverOnPlaybackThread, SleepsOnceNoGroupWaits) {
    SteppedClock::milliseconds += 100;
    Hit(RIM_KEY, 70);
    SteppedClock::milliseconds += WAIT_MS;
    ASSERT_EQ(notes.WaitFor(1, 5s).size(), 1u);
    std::this_thread::sleep_for(20ms);  // the pass that resolved it has ended
    const uint64_t passes = timer.Passes();
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(timer.Passes(), passes) << "the thread kept waking with nothing to do";

    // Both zones of a stroke: the head's wait wakes the thread, the rim
    // resolves the group inside its hit, and the thread goes back to sleep.
    // The rim's first note, never released, ends just before the stroke's.
    Hit(HEAD_KEY, 100);
    Hit(RIM_KEY, 50);
    EXPECT_EQ(notes.Sent().size(), 3u);
    std::this_thread::sleep_for(20ms);
    const uint64_t afterStroke = timer.Passes();
    EXPECT_LE(afterStroke, passes + 2);
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(timer.Passes(), afterStroke);
}

}  // namespace
