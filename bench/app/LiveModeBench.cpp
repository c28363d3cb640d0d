// Benchmark program (not run by ctest): the program itself, in this process,
// started on a 100-track kit with Live Mode on (every settings window built
// ahead), then a few tracks deleted one by one and the main window closed.
// Prints the start, each delete and the close in milliseconds of wall time.
//
//   xvfb-run -a -s '-screen 0 1280x1024x24' build/bench/app/live_mode_bench [on|off]

#include "BenchKit.h"
#include "app/MainFrame.h"
#include "app/MyApp.h"
#include "app/Program.h"
#include "engine/TrackStore.h"
#include "tests/support/TempFolder.h"
#include "widgets/ModalService.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <wx/init.h>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int DELETES = 3;

double MsSince(Clock::time_point from) {
    return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}

Clock::time_point begun;
Clock::time_point closeAsked;
int result = 1;

class BenchApp : public MyApp {
public:
    bool OnInit() override {
        ModalService::SetAnswerer([](const ModalRequest&) {
            ModalAnswer answer;
            answer.code = wxNO;
            return answer;
        });
        if (!MyApp::OnInit()) return false;
        std::printf("start to a shown window:    %8.1f ms\n", MsSince(begun));
        CallAfter([this] { Run(); });
        return true;
    }

private:
    void Run() {
        TrackStore* store = mainFrame->program->trackStore;
        std::printf("tracks: %d, Live Mode %s\n", store->trackCount,
                    store->liveMode ? "on" : "off");
        for (int i = 0; i < DELETES; ++i) {
            const int track = store->trackCount / 2;
            const auto from = Clock::now();
            store->DeleteTrack(track, false);
            std::printf("delete track %3d of %3d:    %8.1f ms\n", track, store->trackCount + 1,
                        MsSince(from));
        }
        result = store->trackCount == TrackStore::MAX_TRACKS - DELETES ? 0 : 1;
        closeAsked = Clock::now();
        mainFrame->Close(true);
    }
};

}  // namespace

int main(int argc, char** argv) {
    const bool liveMode = !(argc > 1 && std::strcmp(argv[1], "off") == 0);
    const TempFolder folder("livebench");
    BenchKitOptions options;
    options.liveMode = liveMode;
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
    begun = Clock::now();
    wxApp::SetInstance(new BenchApp);
    int wxArgc = 1;
    wxEntry(wxArgc, argv);
    std::printf("close to the end of the loop: %6.1f ms\n", MsSince(closeAsked));
    return result;
}
