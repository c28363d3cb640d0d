// Timing of sequence playback in JACK frames at a receiver, with the GUI
// thread busy 8 ms in every 16: a pad's sequence started by a hit through the
// engine, and the sequencer window's playback. An event is due at the JACK
// frame of the hit (of "Play") plus its time; its latency is the frame it
// arrived at, stamped in the receiving client's process callback, minus that.
// The events are chords of four notes 23 ms apart, so their times fall all
// over the period. Prints p50/p99/max in frames, the chords whose notes
// arrived in different cycles, and the machine's load.
//
// Run: scripts/with-test-services.sh build/bench/playback/sequencer_timing_bench

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/init.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "EngineWithPlayback.h"
#include "JackMidiProbe.h"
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

using Clock = std::chrono::steady_clock;
// 250 chords of 4 notes make 1000 events. Chord c is due at c * 23 ms, so the last chord is due at
// 249 * 23 = 5727 ms.
constexpr int CHORDS = 250;
constexpr int CHORD_NOTES = 4;
constexpr int SPACING_MS = 23;
// The pad's input is keyboard key INPUT_ID_KEYBOARD + 70, and the hit sent later carries 70 as its
// first byte.
constexpr int SEQUENCE_KEY = 70;
// The GUI thread's load: this long busy in every BUSY_PERIOD_MS.
constexpr int BUSY_MS = 8;
constexpr int BUSY_PERIOD_MS = 16;

// Returns the first three fields of /proc/loadavg and the core count. If the file cannot be read,
// the fields come out empty.
std::string Load() {
    std::ifstream file("/proc/loadavg");
    std::string one, five, fifteen;
    file >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen + " on " +
           std::to_string(std::thread::hardware_concurrency()) + " cores";
}

// Pairs received message i with event i by position only, so it counts on messages arriving in
// sequence order. Messages beyond the event count are ignored, and missing ones simply give fewer
// latencies. An event's due frame is its time in frames after startFrame: at 48000 Hz, an event at
// 23 ms is due 23 * 48000 / 1000 = 1104 frames after the start.
void Report(const char* what, const std::vector<ProbeMessage>& got,
            const std::vector<SeqEvent>& events, int64_t startFrame, int rate, int period) {
    std::vector<int64_t> latency;
    for (size_t i = 0; i < got.size() && i < events.size(); ++i)
        latency.push_back(got[i].frame - (startFrame + int64_t{events[i].time} * rate / 1000));
    // A chord counts as split when its first and last notes were stamped at different frames. A
    // trailing partial chord is not checked.
    int split = 0;
    for (size_t c = 0; c + CHORD_NOTES <= got.size(); c += CHORD_NOTES)
        split += got[c].frame != got[c + CHORD_NOTES - 1].frame ? 1 : 0;
    std::sort(latency.begin(), latency.end());
    // Picks the rounded nearest-rank entry. With 1000 latencies, p = 0.99 gives index floor(0.99 *
    // 999 + 0.5) = 989. An empty list gives 0.
    auto at = [&](double p) {
        return latency.empty() ? 0
                               : latency[std::min(latency.size() - 1,
                                                  size_t(p * double(latency.size() - 1) + 0.5))];
    };
    // The goal is one period plus one millisecond of frames; for example, a 256-frame period at
    // 48000 Hz gives 256 + 48 = 304.
    std::printf(
        "%-30s frames p50 %5lld  p99 %5lld  max %5lld  min %5lld  (goal p99 <= %d)  "
        "arrived %zu of %zu  chords split over cycles %d of %zu\n",
        what, (long long)at(0.5), (long long)at(0.99), (long long)at(1.0), (long long)at(0.0),
        period + rate / 1000, got.size(), events.size(), split, events.size() / CHORD_NOTES);
}

class BenchApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

}  // namespace

wxIMPLEMENT_APP_NO_MAIN(BenchApp);

// Main first runs a pad's sequence through the engine, then the same file through the sequencer
// window, and reports each run. Both runs send to the same JACK receiver port and use the same GUI
// event loop.
int main(int argc, char** argv) {
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "cannot start wxWidgets (is DISPLAY set?)\n");
        return 1;
    }
    wxTheApp->CallOnInit();
    setenv("KORVADIN_MIDI_API", "jack", 1);
    std::printf("load before: %s\n", Load().c_str());
    {
        std::unique_ptr<JackMidiProbe> probe;
        try {
            probe = std::make_unique<JackMidiProbe>(JackMidiProbe::UniqueName("kv-seqbench-"),
                                                    std::vector<std::string>{},
                                                    std::vector<std::string>{"in"});
        } catch (const std::exception& e) {
            std::fprintf(stderr, "no JACK server: %s\n", e.what());
            return 1;
        }
        // Rate and period come from the JACK server through the probe. They convert event times to
        // frames and set the goal.
        const int rate = static_cast<int>(probe->SampleRate());
        const int period = static_cast<int>(probe->Period());
        std::printf("JACK %d Hz, period %d frames; GUI thread busy %d ms in every %d\n", rate,
                    period, BUSY_MS, BUSY_PERIOD_MS);

        TempFolder folder;
        std::vector<SeqEvent> events;
        // Every chord plays keys 36 to 39 with status 0x99. Only the time field and the cycling
        // value 1 + c % 127 change from chord to chord.
        for (int c = 0; c < CHORDS; ++c)
            for (int n = 0; n < CHORD_NOTES; ++n)
                events.push_back({0, 0, c * SPACING_MS, 0x99, 36 + n, 1 + c % 127, 0});
        std::string error;
        const std::string path = folder / "timing.seq";
        WriteSequenceFile(path, events, error);

        TrackStore store;
        store.SetOptionDefaults();
        store.meters = false;
        // The track just added is tracks[trackCount]. Its zone 0 listens to the sequence key and
        // plays the sequence file out.
        store.AddTriggerTrack();
        TrackRecord& pad = store.tracks[store.trackCount];
        pad.inputId[0] = INPUT_ID_KEYBOARD + SEQUENCE_KEY;
        pad.midiNote[0] = 60;
        pad.sequenceOutput[0] = true;
        pad.sequenceFile[0] = path;
        // The engine's only MIDI output is the probe's receiver port 0.
        MidiDevices midi(&store);
        midi.SetOutputs({probe->ReceiverName(0)});
        Process::SetMidiOutput(&midi);
        EngineWithPlayback engine(store);
        PlaybackTimer& timer = engine.timer;

        GuiClock clock;
        PlaybackTimerDriver driver(timer);
        ClockMillis busyAt = 0;
        // Called on every clock tick, but it spins only once at least 16 ms have passed since the
        // last spin. Each spin keeps the GUI thread busy for 8 ms, so ticks at 0, 16, 32 ms and so
        // on each take 8 ms.
        ClockSubscription busy(clock, [&](ClockMillis now) {
            if (now - busyAt < BUSY_PERIOD_MS) return;
            busyAt = now;
            const Clock::time_point until = Clock::now() + std::chrono::milliseconds(BUSY_MS);
            while (Clock::now() < until) {
            }
        });
        wxGUIEventLoop loop;
        wxEventLoopActivator active(&loop);
        // Pumps pending events and idle processing, then sleeps 0.5 ms, until done() holds. After
        // 30 s it gives up, so lost messages show up as a short "arrived" count instead of a hang.
        auto runUntil = [&](const std::function<bool()>& done) {
            const Clock::time_point end = Clock::now() + std::chrono::seconds(30);
            while (!done() && Clock::now() < end) {
                while (loop.Pending()) loop.Dispatch();
                wxTheApp->ProcessIdle();
                std::this_thread::sleep_for(std::chrono::microseconds(500));
            }
        };
        auto arrived = [&] { return probe->Received(0).size() >= events.size(); };
        // Let the output's connection settle before the measured run.
        runUntil([&, end = Clock::now() + std::chrono::milliseconds(300)] { return Clock::now() > end; });

        std::vector<unsigned char> hit{SEQUENCE_KEY, 1, 100};
        // The start frame is read before Send, so the latency includes the engine's path from the
        // hit to its output.
        const int64_t hitFrame = probe->FrameNow();
        Process::Send(SIGNAL_KEYBOARD, "", 0, hit);
        runUntil(arrived);
        // Waiting for the timer to have no active players keeps the first run's playback from
        // overlapping the window's run. Clearing the received list lets the second report start
        // empty.
        runUntil([&] { return timer.ActivePlayers() == 0; });
        Report("pad sequence (playback timer)", probe->Received(0), events, hitFrame, rate, period);
        probe->ClearReceived(0);

        auto* dialog = new SequencerDialog(nullptr, clock, &midi, nullptr, folder.Path() + "/");
        dialog->Show();
        dialog->State().Load(path);
        runUntil([&, end = Clock::now() + std::chrono::milliseconds(300)] { return Clock::now() > end; });
        wxCommandEvent play(wxEVT_BUTTON, SequencerDialog::ID_PLAY);
        // ProcessEvent runs the Play handler on this thread, so the frame read just before it is
        // the moment of "Play".
        const int64_t playFrame = probe->FrameNow();
        dialog->GetEventHandler()->ProcessEvent(play);
        runUntil([&] { return arrived() && !dialog->TimerRunning(); });
        Report("sequencer window", probe->Received(0), events, playFrame, rate, period);
        dialog->Destroy();
        // A top-level window is deleted in idle time after Destroy, so pumping the loop here
        // removes it before the loop, clock and MIDI output go out of scope.
        runUntil([&, end = Clock::now() + std::chrono::milliseconds(50)] { return Clock::now() > end; });

    }
    std::printf("load after: %s\n", Load().c_str());
    wxTheApp->OnExit();
    wxEntryCleanup();
    return 0;
}
