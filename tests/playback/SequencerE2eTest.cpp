// The sequencer and the sequence output of a pad on a real JACK server, with
// the engine in between: notes the engine produces are recorded and played
// back to a JACK receiver in order and on time, and a pad in sequence mode
// starts a saved sequence whose notes arrive. Both keep time on their own
// playback thread: they play while the GUI thread runs nothing, and a
// chord's notes reach the receiver in one JACK cycle. Time is counted in the
// server's frames at both ends: playback starts in a cycle whose first frame
// is noted, and each note is stamped in the cycle it arrives in.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "JackMidiProbe.h"
#include "PlaybackWindowSupport.h"
#include "SoundFiles.h"
#include "devices/MidiDevices.h"
#include "engine/Process.h"
#include "engine/TrackStore.h"
#include "playback/PlaybackTimer.h"
#include "playback/SequenceFile.h"
#include "playback/SequenceTaps.h"
#include "playback/gui/PlaybackTimerDriver.h"
#include "playback/gui/SequencerDialog.h"

namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<unsigned char>;

// Keyboard pads: key 65 + i plays note NOTES[i] on channel 10.
constexpr int NOTES[] = {36, 38, 42, 46};
constexpr int SEQUENCE_KEY = 70;

// How many frames after its time each arrival may come, as a rule and at
// worst: an event is due `time` ms after the frame playback started at, and
// a JACK receiver sees it at the start of the cycle after the one during
// which it was sent, at most one period later; the playback thread's wake-up
// adds up to a millisecond. A single event made late (or stamped early by a
// server cycle that woke late) on a busy machine stays within a tenth of a
// second.
struct Lateness {
    int64_t usual;  // the median, in 0 .. usual
    int64_t worst;  // every event, in -worst .. worst
};

Lateness Tolerance(const JackMidiProbe& probe) {
    const int64_t rate = probe.SampleRate();
    return {int64_t{probe.Period()} + rate / 1000, rate / 10};
}

// Where playback started, in the first frames of JACK cycles: not before
// `first` nor after `last` (the same frame when it started inside a cycle),
// and the server's overruns up to then.
struct Start {
    int64_t first = -1;
    int64_t last = -1;
    int xruns = 0;
};

// Every arrival within the worst case of its time, the median within the
// usual lateness: `got[i]` is due `times[i]` ms after `start`. A server that
// overran meanwhile stopped counting frames while it was late, and the
// playback thread's clock did not: the arrivals after that look early by
// the frames it lost, never late, so only lateness is checked then.
void ExpectOnTime(const std::vector<ProbeMessage>& got, const std::vector<int>& times,
                  const Start& start, const JackMidiProbe& probe) {
    ASSERT_EQ(got.size(), times.size());
    ASSERT_GE(start.first, 0) << "no JACK cycle stamped the start";
    ASSERT_GE(start.last, start.first) << "no JACK cycle stamped the start";
    const Lateness tolerance = Tolerance(probe);
    const int xruns = probe.Xruns() - start.xruns;
    SCOPED_TRACE("server overruns during playback: " + std::to_string(xruns));
    // Early against the first frame playback may have started at, late
    // against the last.
    std::vector<int64_t> early, late;
    for (size_t i = 0; i < got.size(); ++i) {
        const int64_t after = int64_t{times[i]} * probe.SampleRate() / 1000;
        early.push_back(got[i].frame - (start.first + after));
        late.push_back(got[i].frame - (start.last + after));
        EXPECT_GE(early.back(), -tolerance.worst) << "event " << i;
        EXPECT_LE(late.back(), tolerance.worst) << "event " << i;
    }
    std::sort(early.begin(), early.end());
    std::sort(late.begin(), late.end());
    if (xruns == 0) {
        EXPECT_GE(early[early.size() / 2], 0) << "frames early";
    }
    EXPECT_LE(late[late.size() / 2], tolerance.usual) << "frames late";
}

class PlaybackOnJack : public testing::Test {
protected:
    void SetUp() override {
        probe = std::make_unique<JackMidiProbe>(JackMidiProbe::UniqueName("kv-seq-"),
                                                std::vector<std::string>{},
                                                std::vector<std::string>{"in"});
        setenv("KORVADIN_MIDI_API", "jack", 1);
        store.SetOptionDefaults();
        store.meters = false;
        for (int i = 0; i < 4; ++i) AddPad(65 + i, NOTES[i]);
        AddPad(SEQUENCE_KEY, 60);
        midi = std::make_unique<MidiDevices>(&store);
        midi->SetOutputs({probe->ReceiverName(0)});
        ASSERT_TRUE(midi->IsOutputOpen(0));
        Process::SetMidiOutput(midi.get());
        Process::SetTrackStore(&store);
        Process::SetPlaybackTaps(&taps);
        Process::StartClock();
        Process::ready = true;
    }
    void TearDown() override {
        Process::ready = false;
        Process::SetPlaybackTaps(nullptr);
        timer.Clear();  // no player sends once the MIDI layer goes
        Process::SetTrackStore(nullptr);
        Process::SetMidiOutput(nullptr);
        midi.reset();
    }
    void AddPad(int key, int note) {
        store.AddTriggerTrack();
        TrackRecord& track = store.tracks[store.trackCount];
        track.inputId[0] = INPUT_ID_KEYBOARD + key;
        track.midiNote[0] = note;
    }
    static void Hit(int key, int velocity) {
        std::vector<unsigned char> down{static_cast<unsigned char>(key), 1,
                                        static_cast<unsigned char>(velocity)};
        Process::Send(SIGNAL_KEYBOARD, "", 0, down);
    }
    // Saves `events` as `name` and puts the last pad (key SEQUENCE_KEY) in
    // sequence mode with that file.
    bool SequencePad(const std::string& name, const std::vector<SeqEvent>& events) {
        std::string error;
        if (!WriteSequenceFile(folder / name, events, error)) return false;
        TrackRecord& pad = store.tracks[store.trackCount];
        pad.sequenceOutput[0] = true;
        pad.sequenceFile[0] = folder / name;
        return true;
    }
    // Chords of four notes on channel 10, `gap` ms apart, each note with its
    // own number so that arrivals name their chord.
    static std::vector<SeqEvent> Chords(int count, int gap) {
        std::vector<SeqEvent> events;
        for (int c = 0; c < count; ++c)
            for (int n = 0; n < 4; ++n)
                events.push_back({0, 0, c * gap, 0x99, 30 + 4 * c + n, 100, 0});
        return events;
    }
    // The chords whose notes did not all arrive in one JACK cycle. A step
    // whose few sends straddle the start of a cycle splits its chord; that
    // is rare (a few microseconds in a 5 ms period), so one such chord in a
    // run is allowed, never more.
    static int SplitChords(const std::vector<ProbeMessage>& got) {
        int split = 0;
        for (size_t c = 0; c + 3 < got.size(); c += 4)
            split += got[c].frame != got[c + 3].frame ? 1 : 0;
        return split;
    }
    // The chords arrived whole and in order, each on time after `start`.
    void ExpectChordsInOrder(const std::vector<ProbeMessage>& got,
                             const std::vector<SeqEvent>& chords, const Start& start) const {
        ASSERT_EQ(got.size(), chords.size());
        for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i].bytes, EventMessage(chords[i])) << i;
        std::vector<ProbeMessage> firstOfChord;
        std::vector<int> times;
        for (size_t i = 0; i < got.size(); i += 4) {
            firstOfChord.push_back(got[i]);
            times.push_back(chords[i].time);
        }
        ExpectOnTime(firstOfChord, times, start, *probe);
        EXPECT_LE(SplitChords(got), 1);
    }
    // Hits a pad inside the probe's next JACK cycle, so that the hit is
    // stamped in the frames its notes arrive in: returns that cycle's first
    // frame (-1 when the server ran no cycle).
    Start HitInNextCycle(int key, int velocity) {
        Start start;
        start.xruns = probe->Xruns();
        start.first = start.last = probe->RunInNextCycle([=] { Hit(key, velocity); });
        return start;
    }
    // Presses a button between two JACK cycles and returns their first
    // frames: the press follows the first by the time this thread takes to
    // wake, which a busy machine can make long; the sequencer is late only
    // against the cycle after the press.
    Start PressBetweenCycles(wxWindow* window, int id) {
        Start start;
        start.xruns = probe->Xruns();
        start.first = probe->RunInNextCycle([] {});
        Press(window, id);
        start.last = probe->RunInNextCycle([] {});
        return start;
    }

    GuiClock clock;
    TempFolder folder;
    TrackStore store;
    std::unique_ptr<JackMidiProbe> probe;
    std::unique_ptr<MidiDevices> midi;
    PlaybackTimer timer{nullptr, nullptr};
    SequenceTaps taps{timer};
};

TEST_F(PlaybackOnJack, RecordedNotesPlayBackInOrderAndOnTime) {
    auto* dialog = new SequencerDialog(nullptr, clock, midi.get(), &taps, folder.Path() + "/");
    dialog->Show();
    RunEvents(100);
    Press(dialog, SequencerDialog::ID_RECORD);
    RunEvents(50);
    // Hits 130 ms apart, on the pads in turn.
    const int hits = 8;
    for (int i = 0; i < hits; ++i) {
        Hit(65 + i % 4, 40 + 10 * i);
        RunEvents(130);
    }
    Press(dialog, SequencerDialog::ID_STOP);
    const auto live = probe->WaitFor(0, hits, 2000ms);
    ASSERT_EQ(live.size(), static_cast<size_t>(hits));
    const auto events = dialog->State().Events();
    ASSERT_EQ(events.size(), static_cast<size_t>(hits));

    probe->ClearReceived(0);
    Press(dialog, SequencerDialog::ID_TO_START);
    const Start start = PressBetweenCycles(dialog, SequencerDialog::ID_PLAY);
    RunEvents(4000, [&] { return !dialog->TimerRunning(); });
    const auto played = probe->WaitFor(0, hits, 1000ms);
    ASSERT_EQ(played.size(), static_cast<size_t>(hits));
    std::vector<int> times;
    for (int i = 0; i < hits; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(played[i].bytes, live[i].bytes);
        EXPECT_EQ(played[i].bytes[1], NOTES[i % 4]);
        times.push_back(events[i].time);
    }
    ExpectOnTime(played, times, start, *probe);
    dialog->Destroy();
    RunEvents(50);
}

TEST_F(PlaybackOnJack, PadInSequenceModeStartsItsSavedSequence) {
    const std::vector<SeqEvent> groove = {{0, 0, 0, 0x99, 36, 100, 0},
                                          {0, 0, 0, 0x99, 42, 80, 0},
                                          {0, 0, 250, 0x99, 38, 110, 0},
                                          {1, 0, 300, 0x99, 38, 0, 0},
                                          {0, 0, 500, 0x99, 36, 90, 0}};
    ASSERT_TRUE(SequencePad("Groove.seq", groove));
    PlaybackTimerDriver driver(timer);

    const Start start = HitInNextCycle(SEQUENCE_KEY, 100);
    RunEvents(10000, [&] { return probe->Received(0).size() >= groove.size(); });
    const auto got = probe->WaitFor(0, groove.size(), 500ms);
    ASSERT_EQ(got.size(), groove.size());  // the pad's own note is not among them
    std::vector<int> times;
    for (size_t i = 0; i < groove.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].bytes, EventMessage(groove[i]));
        times.push_back(groove[i].time);
    }
    ExpectOnTime(got, times, start, *probe);
    RunEvents(10000, [&] { return timer.ActivePlayers() == 0; });
    EXPECT_EQ(timer.ActivePlayers(), 0);  // gone after its last event
}

// A pad's sequence of chords while the GUI thread runs nothing at all (it
// waits for the arrivals): every chord arrives, its notes in one cycle.
TEST_F(PlaybackOnJack, PadSequencePlaysChordsTogetherWhileTheGuiRunsNothing) {
    const std::vector<SeqEvent> chords = Chords(8, 120);
    ASSERT_TRUE(SequencePad("Chords.seq", chords));
    PlaybackTimerDriver driver(timer);

    const Start start = HitInNextCycle(SEQUENCE_KEY, 100);
    const auto got = probe->WaitFor(0, chords.size(), 3000ms);
    ExpectChordsInOrder(got, chords, start);
}

// The sequencer window's playback the same way: "Play", then the GUI thread
// runs nothing until the chords have arrived.
TEST_F(PlaybackOnJack, SequencerWindowPlaysChordsTogetherWhileTheGuiRunsNothing) {
    const std::string path = folder / "Take.seq";
    const std::vector<SeqEvent> chords = Chords(8, 120);
    std::string error;
    ASSERT_TRUE(WriteSequenceFile(path, chords, error));
    auto* dialog = new SequencerDialog(nullptr, clock, midi.get(), &taps, folder.Path() + "/");
    dialog->Show();
    RunEvents(100);
    ASSERT_TRUE(dialog->State().Load(path));
    const Start start = PressBetweenCycles(dialog, SequencerDialog::ID_PLAY);
    const auto got = probe->WaitFor(0, chords.size(), 3000ms);
    ExpectChordsInOrder(got, chords, start);
    RunEvents(10000, [&] { return !dialog->TimerRunning(); });
    EXPECT_FALSE(dialog->TimerRunning());  // the end of playback reaches the window
    EXPECT_EQ(dialog->State().Playhead(), 0);
    dialog->Destroy();
    RunEvents(50);
}

}  // namespace
