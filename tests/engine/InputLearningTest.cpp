// Input learning driven through Process::Send with a real learn thread: what
// each source gives while a Trigger or MidiCC dialog learns, the "Channel in
// use" question, cancelling and the time-out.

#include "EngineFixture.h"

#include "engine/InputLearning.h"
#include "engine/LearnThread.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>

namespace {

// The wall clock of the learn thread, in whole seconds, moved by the test.
struct LearnClock {
    // Atomic, since the learn thread reads it while the test thread moves it.
    static inline std::atomic<int64_t> seconds{1000};
    static int64_t Now() { return seconds; }
};

// The events a dialog's callback receives.
class EventSink {
public:
    // Each event is appended under the mutex and waiters are woken; the lambda keeps this, so the
    // sink must outlive the threads, which TearDown's StopAll sees to.
    LearnThread::Callback Callback() {
        return [this](const LearnEvent& event) {
            std::lock_guard<std::mutex> lock(mutex);
            events.push_back(event);
            arrived.notify_all();
        };
    }
    // The next event, or none when none came within the limit.
    std::optional<LearnEvent> Wait(std::chrono::milliseconds limit = std::chrono::seconds(5)) {
        // Hands out events one per call in arrival order, counting them in taken; an event that
        // came before the call is returned at once.
        std::unique_lock<std::mutex> lock(mutex);
        if (!arrived.wait_for(lock, limit, [&] { return taken < events.size(); }))
            return std::nullopt;
        return events[taken++];
    }
    // Counts every event received, taken or not.
    size_t Count() {
        std::lock_guard<std::mutex> lock(mutex);
        return events.size();
    }

private:
    std::mutex mutex;
    std::condition_variable arrived;
    std::vector<LearnEvent> events;
    size_t taken = 0;
};

class InputLearningTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Cases that loop call SetUp again, so the clock goes back to 1000 each time.
        LearnClock::seconds = 1000;
        LearnThread::SetClock(&LearnClock::Now);
    }
    void TearDown() override {
        // Every learn thread stops first, while its clock and the engine are still in place.
        LearnThread::StopAll();
        LearnThread::SetClock(nullptr);
        EngineTest::TearDown();
    }

    int Learn(int trackType) {
        // The test expects a nonzero id for every started learn.
        const int id = LearnThread::Start(trackType, sink.Callback());
        EXPECT_NE(id, 0);
        return id;
    }
    static void ClockAdvance(int seconds) {
        LearnClock::seconds += seconds;
        // Wakes the learn threads so they see the moved time.
        LearnThread::Notify();
    }
    // A Trigger track whose zone (0..2) listens to inputId, after tracks that listen to nothing.
    void AddTriggerAt(int track, int zone, int inputId) {
        while (store->trackCount < track) AddTrigger(0);
        // Tracks are numbered from 1 (the last is tracks[trackCount]); the fillers listen to 0.
        store->tracks[track].inputId[zone] = inputId;
    }

    EventSink sink;
};

struct CaptureCase {
    const char* name;
    int trackType;
    int signalType;
    Bytes message;
    int index;            // port or device index passed to Send
    int listener;         // type of a track that listens to the input, 0 = none
    int expectedId;       // 0 = not captured
    const char* device;   // expected device label
    const char* channel;  // expected channel label
    bool sounds;          // the listening track still sends
};

// 0 stands both for no listening track and for nothing captured.
const int NONE = 0;

// Trigger dialogs take note-ons, audio, buttons, axes and keys; MidiCC dialogs take control
// changes, buttons, axes, keys, the wheel and the serial port. Releases, velocity-0 note-ons and
// aftertouch are taken by neither. A captured note-on is not played, while captured buttons, axes,
// keys, controllers and wheel moves still sound.
TEST_F(InputLearningTest, EachSourceIsCapturedOnlyForItsTrackTypes) {
    // clang-format off
    const CaptureCase cases[] = {
        {"note-on for Trigger", TRACK_TRIGGER, SIGNAL_MIDI, {0x91, 38, 100},
         2, TRACK_TRIGGER, MidiInput(2, 38), "Pad", "Midi Hit:  Channel-2, Note-38", false},
        {"note-on for MidiCC", TRACK_MIDICC, SIGNAL_MIDI, {0x91, 38, 100},
         2, TRACK_TRIGGER, NONE, "", "", true},
        {"note-on velocity 0", TRACK_TRIGGER, SIGNAL_MIDI, {0x90, 38, 0},
         0, NONE, NONE, "", "", false},
        {"note-off", TRACK_TRIGGER, SIGNAL_MIDI, {0x80, 38, 0}, 0, NONE, NONE, "", "", false},
        {"aftertouch", TRACK_TRIGGER, SIGNAL_MIDI, {0xA0, 38, 50}, 0, NONE, NONE, "", "", false},
        {"control change for MidiCC", TRACK_MIDICC, SIGNAL_MIDI, {0xB3, 7, 64},
         1, TRACK_MIDICC, MidiInput(1, 7), "Pad", "Midi CC: Channel-4 Note-7", true},
        {"control change for Trigger", TRACK_TRIGGER, SIGNAL_MIDI, {0xB3, 7, 64},
         1, NONE, NONE, "", "", false},
        {"audio for Trigger", TRACK_TRIGGER, SIGNAL_AUDIO, {1, 3, 100},
         1, NONE, AudioInput(1, 3), "Device: Pad", "Audio IN Channel: 4", false},
        {"audio for MidiCC", TRACK_MIDICC, SIGNAL_AUDIO, {1, 3, 100},
         1, TRACK_TRIGGER, NONE, "", "", true},
        {"button for Trigger", TRACK_TRIGGER, SIGNAL_GAME_DEVICE, {1, 5, 64},
         0, TRACK_TRIGGER, GameInput(1, 5), "Pad", "Button: 5", true},
        {"button for MidiCC", TRACK_MIDICC, SIGNAL_GAME_DEVICE, {1, 5, 64},
         0, TRACK_MIDICC, GameInput(1, 5), "Pad", "Button: 5", true},
        {"button release", TRACK_TRIGGER, SIGNAL_GAME_DEVICE, {1, 5, 0},
         0, NONE, NONE, "", "", false},
        {"axis for Trigger", TRACK_TRIGGER, SIGNAL_GAME_DEVICE, {0, 'X', 90},
         0, TRACK_TRIGGER, GameInput(0, 'X'), "Pad", "Joy Axis: X", true},
        {"axis for MidiCC", TRACK_MIDICC, SIGNAL_GAME_DEVICE, {2, 'Z', 90},
         0, TRACK_MIDICC, GameInput(2, 'Z'), "Pad", "Joy Axis: Z", true},
        {"key for Trigger", TRACK_TRIGGER, SIGNAL_KEYBOARD, {65, 1, 64},
         0, TRACK_TRIGGER, KeyInput(65), "Pad", "Key: A", true},
        {"key for MidiCC", TRACK_MIDICC, SIGNAL_KEYBOARD, {12, 1, 64},
         0, TRACK_MIDICC, KeyInput(12), "Pad", "Key: 12", true},
        {"key release", TRACK_TRIGGER, SIGNAL_KEYBOARD, {65, 0, 0}, 0, NONE, NONE, "", "", false},
        {"wheel for MidiCC", TRACK_MIDICC, SIGNAL_MOUSE_WHEEL, {1},
         0, TRACK_MIDICC, INPUT_ID_MOUSE_WHEEL, "Pad", "Wheel", true},
        {"wheel for Trigger", TRACK_TRIGGER, SIGNAL_MOUSE_WHEEL, {1},
         0, TRACK_MIDICC, NONE, "", "", true},
        {"serial port", TRACK_MIDICC, SIGNAL_COM_PORT, {7},
         0, NONE, INPUT_ID_COM_PORT, "Pad", "", false},
    };
    // clang-format on
    for (const CaptureCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // Uncaptured cases still need an input for their listener: the wheel's, audio device 1
        // channel 3, or MIDI port 2 note 38 as in the note-on cases.
        const int inputId = c.expectedId != NONE
                                ? c.expectedId
                                : (c.signalType == SIGNAL_MOUSE_WHEEL ? INPUT_ID_MOUSE_WHEEL
                                   : c.signalType == SIGNAL_AUDIO     ? AudioInput(1, 3)
                                                                      : MidiInput(2, 38));
        if (c.listener == TRACK_TRIGGER) AddTrigger(inputId);
        if (c.listener == TRACK_MIDICC) AddMidiCC(inputId, 20);
        const int learnId = Learn(c.trackType);

        Send(c.signalType, c.message, "Pad", c.index);

        EXPECT_EQ(!output.sent.empty(), c.sounds);
        if (c.expectedId == NONE) {
            // Nothing captured: the result stays 0 and the learn goes on until cancelled.
            EXPECT_EQ(Process::learnedInputId, 0);
            EXPECT_TRUE(Process::learning);
            LearnThread::Cancel(learnId);
        } else {
            // The event comes from the learn thread, so it is waited for.
            const std::optional<LearnEvent> event = sink.Wait();
            ASSERT_TRUE(event.has_value());
            EXPECT_EQ(event->learnId, learnId);
            EXPECT_EQ(event->inputId, c.expectedId);
            EXPECT_EQ(event->text.device, c.device);
            EXPECT_EQ(event->text.channel, c.channel);
        }
        // Stops this case's learn thread before the next SetUp.
        TearDown();
    }
}

TEST_F(InputLearningTest, CapturedNoteOnIsNeitherLoggedNorPassedThru) {
    outlet.statusShown = true;
    store->midiThru = true;
    Learn(TRACK_TRIGGER);
    Midi({0x90, 40, 90});
    ASSERT_TRUE(sink.Wait().has_value());
    // Neither thru nor a status line: the capture takes the note-on whole.
    EXPECT_TRUE(output.sent.empty());
    EXPECT_TRUE(outlet.statusLines.empty());
    EXPECT_FALSE(Process::learning);
    // After the learn the same note plays thru again.
    Midi({0x90, 40, 90});
    EXPECT_EQ(output.sent.size(), 1u);
}

TEST_F(InputLearningTest, LaterSignalBeforeTheThreadReactsOverwritesTheCapture) {
    std::vector<Bytes> keys = {{65, 1, 64}, {66, 1, 64}};
    {
        // Both hits reach the engine before the learn thread can look.
        Learn(TRACK_TRIGGER);
        // Holding the engine lock keeps the learn thread from reacting, and SendLocked is used
        // because the lock is already held; the second key overwrites the first.
        std::lock_guard<std::mutex> hold(Process::engineLock);
        for (Bytes& key : keys) Process::SendLocked(SIGNAL_KEYBOARD, "Keys", 0, key);
    }
    const std::optional<LearnEvent> event = sink.Wait();
    ASSERT_TRUE(event.has_value());
    EXPECT_EQ(event->inputId, KeyInput(66));
    EXPECT_EQ(event->text.channel, "Key: B");
}

TEST_F(InputLearningTest, KeyNames) {
    // Letters, digits and some punctuation read as themselves, a few codes carry key names, others
    // read as their number, and from 120 up every code is Unknown Keycode.
    const std::pair<int, const char*> names[] = {
        {0, "0"},
        {1, "1"},
        {7, "7"},
        {8, "Backspace"},
        {9, "9"},
        {12, "12"},
        {27, "Esc"},
        {32, "Spacebar"},
        {39, "'"},
        {43, "="},
        {44, ","},
        {45, "-"},
        {46, "."},
        {47, "/"},
        {48, "0"},
        {49, "1"},
        {57, "9"},
        {58, "58"},
        {59, ";"},
        {65, "A"},
        {90, "Z"},
        {91, "["},
        {92, "\\"},
        {93, "]"},
        {94, "F11"},
        {95, "F12"},
        {96, "96"},
        {108, "Num Lock"},
        {109, "Scroll Lock"},
        {119, "119"},
        {120, "Unknown Keycode"},
        {255, "Unknown Keycode"},
    };
    for (const auto& [code, name] : names) EXPECT_EQ(LearnKeyName(code), name) << code;
}

// An audio input that zone 1 of track 2 and zone 2 of track 5 already use.
class LearnQuestionTest : public InputLearningTest {
protected:
    // Tracks 1, 3 and 4 listen to 0; track 2 zone 1 and track 5 zone 2 share audio device 0
    // channel 1. The learn starts after the tracks exist.
    void SetUp() override {
        InputLearningTest::SetUp();
        AddTriggerAt(2, 0, AudioInput(0, 1));
        AddTriggerAt(5, 1, AudioInput(0, 1));
        Learn(TRACK_TRIGGER);
    }
    void Hit() { Send(SIGNAL_AUDIO, {0, 1, 100}, "Card"); }
};

TEST_F(LearnQuestionTest, HitThatRaisesTheQuestionPlaysAndHoldsTheTimeOut) {
    // The hit plays on track 2 and raises a question about the first zone that uses the input;
    // learnHold keeps the learn from timing out while it is open.
    Hit();
    ASSERT_EQ(outlet.questions.size(), 1u);
    EXPECT_EQ(outlet.questions[0].track, 2);
    EXPECT_EQ(outlet.questions[0].zone, 0);
    EXPECT_EQ(outlet.questions[0].inputId, AudioInput(0, 1));
    EXPECT_FALSE(output.sent.empty());  // track 2 played the hit as it was
    EXPECT_TRUE(Process::learnHold);
    EXPECT_EQ(Process::learnedInputId, 0);

    // One question at a time: more hits ask nothing more.
    Hit();
    EXPECT_EQ(outlet.questions.size(), 1u);
    // The open question keeps the learn going past its time-out.
    ClockAdvance(10);
    EXPECT_FALSE(sink.Wait(std::chrono::milliseconds(200)).has_value());
}

TEST_F(LearnQuestionTest, YesToEveryZoneFreesThemAndCaptures) {
    Hit();
    // Yes frees track 2 zone 1 and asks about the next zone with the input; only after the last
    // Yes is the input captured. The audio channel shows from 1: channel 1 reads as 2.
    AnswerLearnQuestion(2, 0, AudioInput(0, 1), true);
    ASSERT_EQ(outlet.questions.size(), 2u);
    EXPECT_EQ(outlet.questions[1].track, 5);
    EXPECT_EQ(outlet.questions[1].zone, 1);
    EXPECT_EQ(store->tracks[2].inputId[0], 0);
    EXPECT_EQ(Process::learnedInputId, 0);

    AnswerLearnQuestion(5, 1, AudioInput(0, 1), true);
    const std::optional<LearnEvent> event = sink.Wait();
    ASSERT_TRUE(event.has_value());
    EXPECT_EQ(event->inputId, AudioInput(0, 1));
    EXPECT_EQ(event->text.device, "Device: Card");
    EXPECT_EQ(event->text.channel, "Audio IN Channel: 2");
    // Both zones are freed, and learnHold ends with the capture.
    EXPECT_EQ(store->tracks[5].inputId[1], 0);
    EXPECT_FALSE(Process::learnHold);
}

TEST_F(LearnQuestionTest, NoCapturesNothingAndTheLearnTimesOut) {
    Hit();
    // No ends the round of questions: no further question, both zones keep the input, and the
    // learn runs on to its time-out.
    AnswerLearnQuestion(2, 0, AudioInput(0, 1), false);
    EXPECT_EQ(outlet.questions.size(), 1u);
    EXPECT_FALSE(Process::learnHold);
    EXPECT_EQ(store->tracks[2].inputId[0], AudioInput(0, 1));
    EXPECT_EQ(store->tracks[5].inputId[1], AudioInput(0, 1));

    ClockAdvance(LearnThread::TIME_OUT_SECONDS);
    const std::optional<LearnEvent> event = sink.Wait();
    ASSERT_TRUE(event.has_value());
    // The time-out event carries InputId 0, and learnedInputId stays 0: No left nothing to
    // capture.
    EXPECT_EQ(event->inputId, 0);
    EXPECT_EQ(Process::learnedInputId, 0);
}

TEST_F(LearnQuestionTest, AnswersThatNoLongerFitChangeNothing) {
    Hit();
    // Not the zone asked about: the question stays open.
    AnswerLearnQuestion(5, 1, AudioInput(0, 1), true);
    EXPECT_TRUE(Process::learnHold);
    EXPECT_EQ(store->tracks[5].inputId[1], AudioInput(0, 1));

    // The dialog went away meanwhile: Yes only closes the question.
    LearnThread::StopAll();
    AnswerLearnQuestion(2, 0, AudioInput(0, 1), true);
    EXPECT_FALSE(Process::learnHold);
    EXPECT_EQ(store->tracks[2].inputId[0], AudioInput(0, 1));
    EXPECT_EQ(Process::learnedInputId, 0);
    EXPECT_EQ(sink.Count(), 0u);
}

TEST_F(LearnQuestionTest, ZoneReassignedWhileAskedMovesOnToTheNextZone) {
    Hit();
    {
        std::lock_guard<std::mutex> hold(Process::engineLock);
        // Changed under the engine lock, as a settings dialog would.
        store->tracks[2].inputId[0] = AudioInput(3, 3);
    }
    // The zone no longer uses the input: even No goes on to the next zone.
    AnswerLearnQuestion(2, 0, AudioInput(0, 1), false);
    ASSERT_EQ(outlet.questions.size(), 2u);
    EXPECT_EQ(outlet.questions[1].track, 5);
    EXPECT_EQ(store->tracks[2].inputId[0], AudioInput(3, 3));
}

TEST_F(LearnQuestionTest, WithoutAWindowToAskNothingIsCaptured) {
    // PostLearnQuestion then returns false, so the hit neither holds the learn nor captures, and
    // the zone keeps its input.
    outlet.canAsk = false;
    Hit();
    EXPECT_FALSE(Process::learnHold);
    EXPECT_EQ(Process::learnedInputId, 0);
    EXPECT_EQ(store->tracks[2].inputId[0], AudioInput(0, 1));
}

TEST_F(InputLearningTest, CancelledLearnPostsNothing) {
    const int learnId = Learn(TRACK_TRIGGER);
    // Cancel ends learning at once; a later key captures nothing and no event is ever posted.
    LearnThread::Cancel(learnId);
    EXPECT_FALSE(Process::learning);
    Send(SIGNAL_KEYBOARD, {65, 1, 64});
    EXPECT_EQ(Process::learnedInputId, 0);
    LearnThread::StopAll();  // the thread has ended
    EXPECT_EQ(sink.Count(), 0u);
    LearnThread::Cancel(learnId);  // a second cancel is harmless
}

TEST_F(InputLearningTest, TimesOutAfterFiveWholeSeconds) {
    Learn(TRACK_MIDICC);
    // One second short of the time-out: no event within 200 ms and still learning.
    ClockAdvance(LearnThread::TIME_OUT_SECONDS - 1);
    EXPECT_FALSE(sink.Wait(std::chrono::milliseconds(200)).has_value());
    EXPECT_TRUE(Process::learning);
    // The last whole second ends it with an event for InputId 0 and empty text.
    ClockAdvance(1);
    const std::optional<LearnEvent> event = sink.Wait();
    ASSERT_TRUE(event.has_value());
    EXPECT_EQ(event->inputId, 0);
    EXPECT_TRUE(event->text.device.empty());
    EXPECT_FALSE(Process::learning);
}

TEST_F(InputLearningTest, SecondLearnClearsTheFirstAndOnlyOneReports) {
    Learn(TRACK_TRIGGER);
    Send(SIGNAL_KEYBOARD, {65, 1, 64});
    ASSERT_TRUE(sink.Wait().has_value());
    // A new learn clears the last result and its text.
    Learn(TRACK_TRIGGER);
    EXPECT_EQ(Process::learnedInputId, 0);
    EXPECT_TRUE(Process::learnedText.channel.empty());
    // Two learns now run; the key 66 gives one event, so the total is that of the first learn and
    // this one.
    Learn(TRACK_TRIGGER);
    Send(SIGNAL_KEYBOARD, {66, 1, 64});
    const std::optional<LearnEvent> event = sink.Wait();
    ASSERT_TRUE(event.has_value());
    EXPECT_EQ(event->inputId, KeyInput(66));
    LearnThread::StopAll();
    EXPECT_EQ(sink.Count(), 2u);  // the other learn found learning over
}

TEST_F(InputLearningTest, TimingLearnSwitchesSetAndClearTrackAndZoneTogether) {
    // Each switch sets its track (and the retrigger zone) together with its flag; switching off
    // zeroes them, whatever is passed.
    SetRetriggerLearn(true, 4, 2);
    SetWaitTimeLearn(true, 6);
    EXPECT_TRUE(Process::retriggerLearn);
    EXPECT_EQ(Process::retriggerLearnTrack, 4);
    EXPECT_EQ(Process::retriggerLearnZone, 2);
    EXPECT_TRUE(Process::waitTimeLearn);
    EXPECT_EQ(Process::waitTimeLearnTrack, 6);
    // Independent of input learning.
    EXPECT_FALSE(Process::learning);

    SetRetriggerLearn(false, 4, 2);
    SetWaitTimeLearn(false, 6);
    EXPECT_FALSE(Process::retriggerLearn);
    EXPECT_EQ(Process::retriggerLearnTrack, 0);
    EXPECT_EQ(Process::retriggerLearnZone, 0);
    EXPECT_FALSE(Process::waitTimeLearn);
    EXPECT_EQ(Process::waitTimeLearnTrack, 0);
}

// The timing learns follow their track when an earlier track is deleted, and
// end when their own track goes.
TEST_F(InputLearningTest, TimingLearnsFollowTheirTrackThroughDeletes) {
    while (store->trackCount < 6) AddTrigger(0);
    // The following expectations need the store edited here to be the one the engine holds.
    ASSERT_EQ(Process::trackStore, store.get());
    SetRetriggerLearn(true, 4, 2);
    SetWaitTimeLearn(true, 6);

    // Deleting track 2 moves every later track down by one: retrigger learn 4 becomes 3, wait-time
    // learn 6 becomes 5; the zone stays.
    store->DeleteTrack(2, false);
    EXPECT_TRUE(Process::retriggerLearn);
    EXPECT_EQ(Process::retriggerLearnTrack, 3);
    EXPECT_EQ(Process::retriggerLearnZone, 2);
    EXPECT_EQ(Process::waitTimeLearnTrack, 5);

    store->DeleteTrack(5, false);  // the track still on wait-time learn
    EXPECT_FALSE(Process::waitTimeLearn);
    EXPECT_EQ(Process::waitTimeLearnTrack, 0);
    // Track 3 is now the retrigger learn's own, so deleting it ends that learn and zeroes track
    // and zone.
    store->DeleteTrack(3, false);
    EXPECT_FALSE(Process::retriggerLearn);
    EXPECT_EQ(Process::retriggerLearnTrack, 0);
    EXPECT_EQ(Process::retriggerLearnZone, 0);
}

}  // namespace
