// Timing error of sequence playback over 1000 events, on the window system's
// 1 ms timers as the program runs them (run under an X server, e.g.
// scripts/with-test-services.sh): the sequencer window's playback and a pad's
// sequence on the global playback timer. An event is due at the start of
// playback plus its time; the error is when it was sent minus that.

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/init.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "SoundFiles.h"
#include "engine/MidiOutput.h"
#include "playback/PlaybackTimer.h"
#include "playback/SequenceFile.h"
#include "playback/gui/PlaybackTimerDriver.h"
#include "playback/gui/SequencerDialog.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int EVENTS = 1000;
constexpr int SPACING_MS = 7;  // 1000 events over 7 s

struct StampingOutput : MidiOutput {
    void Send(std::vector<unsigned char>&) override { sent.push_back(Clock::now()); }
    std::vector<Clock::time_point> sent;
};

void Report(const char* what, const std::vector<Clock::time_point>& sent, Clock::time_point start,
            const std::vector<SeqEvent>& events) {
    std::vector<double> errors;
    for (size_t i = 0; i < sent.size() && i < events.size(); ++i)
        errors.push_back(std::chrono::duration<double, std::milli>(sent[i] - start).count() -
                         events[i].time);
    std::sort(errors.begin(), errors.end());
    double sum = 0;
    for (double e : errors) sum += e;
    if (errors.empty()) return;
    std::printf(
        "%s: %zu of %zu events sent; error ms: mean %.2f, median %.2f, p99 %.2f, "
        "min %.2f, max %.2f\n",
        what, sent.size(), events.size(), sum / errors.size(), errors[errors.size() / 2],
        errors[errors.size() * 99 / 100], errors.front(), errors.back());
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
        std::vector<SeqEvent> events;
        for (int i = 0; i < EVENTS; ++i)
            events.push_back({0, 0, 100 + i * SPACING_MS, 0x99, 36 + i % 8, 1 + i % 127, 0});
        std::string error;
        const std::string path = folder.Path("timing.seq");
        WriteSequenceFile(path, events, error);

        GuiClock clock;
        wxGUIEventLoop loop;
        wxEventLoopActivator active(&loop);

        StampingOutput sequencerOut;
        auto* dialog =
            new SequencerDialog(nullptr, clock, &sequencerOut, nullptr, folder.Folder() + "/");
        dialog->Show();
        dialog->State().Load(path);
        wxCommandEvent play(wxEVT_BUTTON, SequencerDialog::ID_PLAY);
        const Clock::time_point sequencerStart = Clock::now();
        dialog->GetEventHandler()->ProcessEvent(play);
        while (dialog->TimerRunning()) loop.Dispatch();
        Report("sequencer window", sequencerOut.sent, sequencerStart, events);
        dialog->Destroy();

        StampingOutput padOut;
        PlaybackTimer timer(nullptr, nullptr);
        PlaybackTimerDriver driver(timer, clock);
        const Clock::time_point padStart = Clock::now();
        timer.StartSequence(path, &padOut, 0, false);
        while (padOut.sent.size() < events.size() &&
               Clock::now() < padStart + std::chrono::seconds(20))
            loop.Dispatch();
        Report("pad sequence (playback timer)", padOut.sent, padStart, events);
    }
    wxTheApp->OnExit();
    wxEntryCleanup();
    return 0;
}
