// Benchmark program (not run by ctest): the program itself with the status
// log and the MIDI monitor shown and both logging to file, while a device
// thread sends 1000 hits per second for 10 seconds through Process::Send.
// Prints how many lines each file and window got against how many the hits
// made, the lines the engine ring dropped, and the longest gap between two
// ticks of the GUI clock (the longest GUI-thread stall), when it came, and
// the longest once the first second is over (the steady state).
//
//   scripts/with-test-services.sh build/tests/app/log_windows_bench [seconds] [hits/s]

#include "app/GuiEngineOutlet.h"
#include "app/MainFrame.h"
#include "app/MainPanel.h"
#include "app/Program.h"
#include "app/MyApp.h"
#include "dialogs/MidiMonitor.h"
#include "dialogs/StatusDialog.h"
#include "engine/MidiOutput.h"
#include "engine/Process.h"
#include "engine/TrackStore.h"
#include "tests/support/TempFolder.h"
#include "widgets/GuiClock.h"
#include "widgets/ModalService.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <wx/init.h>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int PAD_NOTE = 38;
// Stalls that begin this long after the hits began count as steady state.
constexpr double STEADY_AFTER_MS = 1000;
// A gap between two 1 ms ticks that a person could notice in a meter.
constexpr double LONG_GAP_MS = 10;

int seconds = 10;
int hitsPerSecond = 1000;
int result = 1;

size_t CountLines(const char* path) {
    std::ifstream in(path);
    size_t lines = 0;
    for (std::string line; std::getline(in, line);) ++lines;
    return lines;
}

// Counts what the engine sends: each message sent makes one Output line.
class CountingOutput : public MidiOutput {
public:
    void Send(std::vector<unsigned char>&) override { ++sent; }
    std::atomic<size_t> sent{0};
};

class BenchApp : public MyApp {
public:
    bool OnInit() override {
        // The closing question about the changed kit is answered No.
        ModalService::SetAnswerer([](const ModalRequest&) {
            ModalAnswer answer;
            answer.code = wxNO;
            return answer;
        });
        if (!MyApp::OnInit()) return false;
        CallAfter([this] { Start(); });
        return true;
    }

private:
    std::unique_ptr<ClockSubscription> watch;
    std::thread device;
    std::atomic<bool> sent{false};
    Clock::time_point lastTick{};
    Clock::time_point started{};
    double longestGapMs = 0;
    double longestGapAtMs = 0;
    double steadyGapMs = 0;
    int steadyLongGaps = 0;
    int hits = 0;
    CountingOutput counted;
    MidiOutput* realOutputs = nullptr;

    void Start() {
        Program& program = *mainFrame->program;
        auto* status = dynamic_cast<StatusDialog*>(program.statusDialog);
        auto* monitor = dynamic_cast<MidiMonitor*>(program.midiMonitor);
        TrackStore* store = program.trackStore;
        realOutputs = Process::midiOutput;
        Process::SetMidiOutput(&counted);
        store->AddTriggerTrack();
        store->tracks[1].inputId[0] = INPUT_ID_MIDI + PAD_NOTE;
        store->tracks[1].noteOff[0] = false;
        // Every hit of a quick burst is played, so each makes an Output line.
        store->tracks[1].retriggerTime[0] = 0;
        store->tracks[1].antiMachineGunTime[0] = 0;
        status->Show();
        monitor->Show();
        status->SetLogToFile(true);
        monitor->SetLogToFile(true);

        hits = seconds * hitsPerSecond;
        lastTick = started = Clock::now();
        watch = std::make_unique<ClockSubscription>(Clock(), [this](ClockMillis) { Tick(); });
        device = std::thread([this] {
            const auto period = std::chrono::nanoseconds(1000000000LL / hitsPerSecond);
            auto next = Clock::now();
            for (int hit = 0; hit < hits; ++hit) {
                std::vector<unsigned char> message{0x99, PAD_NOTE,
                                                   static_cast<unsigned char>(1 + hit % 127)};
                Process::Send(SIGNAL_MIDI, "Pads", 0, message);
                next += period;
                std::this_thread::sleep_until(next);
            }
            sent = true;
        });
    }

    void Tick() {
        const Clock::time_point now = Clock::now();
        const double gapMs = std::chrono::duration<double, std::milli>(now - lastTick).count();
        const double sinceStartMs =
            std::chrono::duration<double, std::milli>(now - started).count();
        if (gapMs > longestGapMs) {
            longestGapMs = gapMs;
            longestGapAtMs = sinceStartMs;
        }
        if (sinceStartMs - gapMs > STEADY_AFTER_MS) {
            steadyGapMs = std::max(steadyGapMs, gapMs);
            if (gapMs > LONG_GAP_MS) ++steadyLongGaps;
        }
        lastTick = now;
        if (!sent || !settled) {
            if (sent && !settleStart) settleStart = true, settleAt = now;
            if (settleStart && now - settleAt > std::chrono::milliseconds(500)) settled = true;
            if (!settled) return;
        }
        watch->End();
        device.join();
        Report();
        mainFrame->Close(true);
    }

    bool settleStart = false, settled = false;
    Clock::time_point settleAt{};

    void Report() {
        Program& program = *mainFrame->program;
        const size_t statusLines = CountLines("statusLog.txt");
        const size_t monitorLines = CountLines("midiLog.txt");
        const auto dropped = static_cast<unsigned long long>(program.engineOutlet->DroppedLines());
        const size_t outputLines = counted.sent;
        Process::SetMidiOutput(realOutputs);
        const size_t expectedStatus = static_cast<size_t>(hits) + outputLines;
        std::printf("hits sent:                   %d (%d per second for %d s)\n", hits,
                    hitsPerSecond, seconds);
        std::printf("statusLog.txt lines:         %zu of %zu (%d Input, %zu Output)\n", statusLines,
                    expectedStatus, hits, outputLines);
        std::printf("midiLog.txt lines:           %zu of %d\n", monitorLines, hits);
        std::printf("lines dropped by the ring:   %llu\n", dropped);
        std::printf(
            "longest GUI-thread stall:    %.2f ms (gap between two 1 ms clock ticks), "
            "ending %.0f ms after the start\n",
            longestGapMs, longestGapAtMs);
        std::printf("longest stall after 1 s:     %.2f ms (%d stalls over %.0f ms)\n", steadyGapMs,
                    steadyLongGaps, LONG_GAP_MS);
        result =
            statusLines == expectedStatus && monitorLines == size_t(hits) && dropped == 0 ? 0 : 1;
        std::printf("%s\n", result == 0 ? "no line lost" : "LINES LOST");
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) seconds = std::max(1, std::atoi(argv[1]));
    if (argc > 2) hitsPerSecond = std::max(1, std::atoi(argv[2]));
    const TempFolder folder("logbench");
    if (::chdir(folder.Path().c_str()) != 0) return 2;
    wxApp::SetInstance(new BenchApp);
    int wxArgc = 1;
    wxEntry(wxArgc, argv);
    return result;
}
