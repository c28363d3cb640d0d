// The media player's speed on the software renderer (run under an X server,
// e.g. scripts/with-test-services.sh build/bench/playback/player_bench):
// frames per second of the view at 1280 x 720 with a dense part of 2000
// events, drawn back to back and as the render timer delivers them; and the
// time from a hit entering Process::Send on an input thread to its score
// being counted, while the view draws.

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/init.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "KvmTestSupport.h"
#include "SoundFiles.h"
#include "tests/engine/MessageRecorder.h"
#include "engine/MidiOutput.h"
#include "engine/Process.h"
#include "engine/TrackStore.h"
#include "playback/KvmDocument.h"
#include "EngineWithPlayback.h"
#include "playback/PlaybackTimer.h"
#include "playback/SamplePlayer.h"
#include "playback/SequenceTaps.h"
#include "playback/player/GLCanvas.h"
#include "playback/player/KvmPlayerDialog.h"
#include "widgets/GuiClock.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int EVENTS = 2000;
constexpr int SONG_MS = 40000;
constexpr int SNARE_1 = 4;
constexpr int SNARE_NOTE = 38;
constexpr int HITS = 2000;

struct NoOutput : MidiOutput {
    void Send(std::vector<unsigned char>&) override {}
};

double Milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

class BenchApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

}  // namespace

wxIMPLEMENT_APP_NO_MAIN(BenchApp);

int main(int argc, char** argv) {
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "cannot start wxWidgets (is DISPLAY set?)\n");
        return 1;
    }
    wxTheApp->CallOnInit();
    {
        TempFolder folder;
        WriteWave(folder / "dense.wav", 44100, 1,
                  std::vector<float>(static_cast<size_t>(SONG_MS) * 441 / 10, 0.0f));
        MessageRecorder bankMessages;
        SamplePlayer bank(&bankMessages, 44100);
        ScriptedKvmUi ui;
        MessageRecorder boxes;
        ui.WillChoose(folder.Path(), "dense.kvm");
        auto shared = std::make_shared<KvmDocument>(&bank, &ui, &boxes, folder.Path() + "/");
        KvmDocument& document = *shared;
        document.New();
        // Eight drum types, an event every 15 ms: 2000 events over 30 s.
        const int types[] = {1, 3, 4, 5, 6, 7, 8, 14};
        for (int i = 0; i < EVENTS; ++i) document.RecordHit(500 + i * 15, types[i % 8], 100);
        document.WriteFile();

        Process::Reset();
        TrackStore store;
        NoOutput output;
        store.SetOptionDefaults();
        Process::SetMidiOutput(&output);
        store.AddTriggerTrack();
        store.tracks[store.trackCount].inputId[0] = INPUT_ID_MIDI + SNARE_NOTE;
        store.tracks[store.trackCount].drumType = SNARE_1;
        EngineWithPlayback engine(store);
        SequenceTaps& taps = engine.taps;

        wxGUIEventLoop loop;
        wxEventLoopActivator active(&loop);
        KvmPlayerSetup parts;
        GuiClock clock;
        parts.clock = &clock;
        parts.taps = &taps;
        parts.fontPath = KV_FONT_FILE;
        auto* player = new KvmPlayerDialog(nullptr, shared, parts);
        player->SetClientSize(1280, 720);
        player->Show();
        const Clock::time_point settle = Clock::now() + std::chrono::milliseconds(300);
        while (Clock::now() < settle) loop.Dispatch();
        document.Play();

        // Back to back: the cost of one frame.
        constexpr int FRAMES = 100;
        Clock::time_point start = Clock::now();
        for (int i = 0; i < FRAMES; ++i) player->canvas->Render();
        double elapsed = Milliseconds(Clock::now() - start);
        std::printf(
            "view 1280 x 720, %d events, drawn back to back: %.1f frames/s (%.2f ms a frame)\n",
            EVENTS, FRAMES * 1000.0 / elapsed, elapsed / FRAMES);

        // As the 1 ms render timer delivers them, with hits scored from an
        // input thread meanwhile.
        std::atomic<bool> stop{false};
        std::vector<double> hitMs;
        hitMs.reserve(HITS);
        std::thread input([&] {
            std::vector<unsigned char> hit = {0x99, SNARE_NOTE, 100};
            auto scored = [&] {
                KvmDocument::Held held = document.Hold();
                return held.GoodHits() + held.BadHits();
            };
            while (!stop && hitMs.size() < HITS) {
                const int before = scored();
                const Clock::time_point sent = Clock::now();
                Process::Send(SIGNAL_MIDI, "Pads", 0, hit);
                const Clock::time_point returned = Clock::now();
                // Only hits that passed the pad's retrigger mask reach the score.
                if (scored() > before) hitMs.push_back(Milliseconds(returned - sent));
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });
        const unsigned long framesBefore = player->canvas->framesDrawn;
        start = Clock::now();
        while (Clock::now() < start + std::chrono::seconds(5)) loop.Dispatch();
        elapsed = Milliseconds(Clock::now() - start);
        stop = true;
        input.join();
        std::printf("view 1280 x 720, %d events, on the render timer: %.1f frames/s\n", EVENTS,
                    (player->canvas->framesDrawn - framesBefore) * 1000.0 / elapsed);

        std::sort(hitMs.begin(), hitMs.end());
        if (!hitMs.empty())
            std::printf(
                "hit in Process::Send to score counted (%zu scored hits from an input thread "
                "while the view draws): median %.4f ms, p99 %.4f ms, max %.4f ms\n",
                hitMs.size(), hitMs[hitMs.size() / 2], hitMs[hitMs.size() * 99 / 100],
                hitMs.back());
        document.Stop();
        // The window goes before the clock, the taps and the document it uses.
        delete player;
    }
    Process::Reset();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return 0;
}
