// Benchmark program (not run by ctest): the program itself, in this process,
// started on a 100-track kit with Live Mode on (every settings window built
// ahead), then a few tracks deleted one by one and the program ended as File
// -> Exit ends it (the closing window, then the main window goes). Prints the
// start, each delete and the exit in milliseconds of wall time, with the
// machine's load. "tick" starts with Live Mode off and ticks it in the
// Options window first (every settings window is built then), timing that.
// Run it on a display with a window manager, as a drummer's desktop has:
//
//   scripts/with-test-services.sh build/bench/app/live_mode_bench [on|off|tick] [tracks]
//
// (A few tracks suit a profiler that runs the program many times slower.)

#include "BenchKit.h"
#include "app/MainFrame.h"
#include "app/MainPanel.h"
#include "app/MyApp.h"
#include "app/Program.h"
#include "dialogs/OptionsDialog.h"
#include "engine/TrackStore.h"
#include "tracks/TrackPanel.h"
#include "tracks/TrackSettingsDialog.h"
#include "tracks/TrackStrip.h"
#include "tests/support/TempFolder.h"
#include "widgets/ModalService.h"
#include "widgets/WaitingWindow.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <string>
#include <time.h>
#include <unistd.h>
#include <wx/checkbox.h>
#include <wx/init.h>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int DELETES = 3;

// Wall time, and the GUI thread's own CPU time beside it: on a machine that
// others load, the wall time grows with their work, the CPU time much less.
struct BenchWatch {
    Clock::time_point wall = Clock::now();
    double cpuMs = ThreadCpuMs();

    static double ThreadCpuMs() {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
    }
    // "<wall> ms (CPU <cpu> ms)"; the CPU part only on the thread that started it.
    std::string Elapsed() const {
        char text[64];
        std::snprintf(text, sizeof text, "%8.1f ms (CPU %8.1f ms)",
                      std::chrono::duration<double, std::milli>(Clock::now() - wall).count(),
                      ThreadCpuMs() - cpuMs);
        return text;
    }
};

BenchWatch begun;
BenchWatch closeAsked;
int result = 1;
bool tickLiveMode = false;
int kitTracks = TrackStore::MAX_TRACKS;

class BenchApp : public MyApp {
public:
    bool OnInit() override {
        ModalService::SetAnswerer([](const ModalRequest&) {
            ModalAnswer answer;
            answer.code = wxNO;
            return answer;
        });
        if (!MyApp::OnInit()) return false;
        std::printf("start to a shown window:    %s\n", begun.Elapsed().c_str());
        CallAfter([this] { Run(); });
        return true;
    }

private:
    // Ticks "Live Mode (Preload Windows On Startup)" as the drummer does:
    // the Options window opened, its check box set and its event sent.
    void TickLiveMode() {
        Program& program = *mainFrame->program;
        program.ShowOptionsDialog();
        auto* box = dynamic_cast<wxCheckBox*>(
            wxWindow::FindWindowById(OptionsDialog::ID_LIVE_MODE, program.optionsDialog));
        if (!box) return;
        const BenchWatch from;
        box->SetValue(true);
        wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
        event.SetEventObject(box);
        event.SetInt(1);
        box->GetEventHandler()->ProcessEvent(event);
        std::printf("tick Live Mode in Options:  %s\n", from.Elapsed().c_str());
        program.optionsDialog->Hide();
    }

    // The first opening of a track's settings window, until it is drawn: in
    // Live Mode the window was built ahead for this.
    void OpenSettingsWindow(int track) {
        TrackStrip* strip = mainFrame->program->panel.trackPanel->StripOf(track);
        if (!strip || !strip->settingsDialog) return;
        const BenchWatch from;
        ShowDrawn(*strip->settingsDialog);
        std::printf("open track %d's settings:    %s\n", track, from.Elapsed().c_str());
        strip->settingsDialog->Hide();
    }

    void Run() {
        // The main window up and drawn, as a drummer has it before a click:
        // under a window manager it is mapped some time after it is shown.
        ShowDrawn(*mainFrame);
        if (tickLiveMode) TickLiveMode();
        TrackStore* store = mainFrame->program->trackStore;
        std::printf("tracks: %d, Live Mode %s\n", store->trackCount,
                    store->liveMode ? "on" : "off");
        OpenSettingsWindow(1);
        for (int i = 0; i < DELETES; ++i) {
            const int track = store->trackCount / 2;
            const BenchWatch from;
            store->DeleteTrack(track, false);
            std::printf("delete track %3d of %3d:    %s\n", track, store->trackCount + 1,
                        from.Elapsed().c_str());
        }
        result = store->trackCount == kitTracks - DELETES ? 0 : 1;
        closeAsked = BenchWatch();
        mainFrame->program->panel.Exit();
    }
};

}  // namespace

int main(int argc, char** argv) {
    const char* mode = argc > 1 ? argv[1] : "on";
    const bool liveMode = std::strcmp(mode, "on") == 0;
    tickLiveMode = std::strcmp(mode, "tick") == 0;
    const TempFolder folder("livebench");
    if (argc > 2) kitTracks = std::clamp(std::atoi(argv[2]), DELETES + 1, TrackStore::MAX_TRACKS);
    BenchKitOptions options;
    options.liveMode = liveMode;
    options.tracks = kitTracks;
    std::string error;
    if (!WriteBenchKit(folder.Path(), options, &error)) {
        std::fprintf(stderr, "cannot write the kit: %s\n", error.c_str());
        return 2;
    }
    if (::chdir(folder.Path().c_str()) != 0) return 2;
    std::string loadavg(64, '\0');
    if (FILE* load = std::fopen("/proc/loadavg", "r")) {
        if (!std::fgets(&loadavg[0], int(loadavg.size()), load)) loadavg.clear();
        std::fclose(load);
    }
    std::printf("load %s", loadavg.c_str());
    begun = BenchWatch();
    wxApp::SetInstance(new BenchApp);
    int wxArgc = 1;
    wxEntry(wxArgc, argv);
    std::printf("File -> Exit to the end:    %s\n", closeAsked.Elapsed().c_str());
    return result;
}
