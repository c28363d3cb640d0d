// Benchmark program (not run by ctest): the built program left alone with a
// 100-track kit, as a drummer leaves it between songs. For each case (window
// shown or minimised, Live Mode off or on) it starts `runs` copies of the
// program side by side, each in a working folder of its own, waits until the
// main window is up and the start has settled, then reads the run time of
// every thread of the process from the scheduler (bench/support/ThreadCpu.h)
// over `seconds` and prints it as a share of one core, with the threads that
// ran most and how often they woke. Then it asks each copy to close (the close box) and prints how long
// the program took to end, and how long it took to show its window.
//
// With --jack the programs open a MIDI input and output each on the JACK
// server of the environment (the benchmark's own ports); without it they run
// with no sound server at all. JACK runs go under the machine's JACK lock:
//
//   xvfb-run -a -s '-screen 0 1280x1024x24' build/bench/app/idle_cpu_bench
//   flock /tmp/kv-jack.lock scripts/with-test-services.sh build/bench/app/idle_cpu_bench --jack
//
// Options: --program PATH (another build of the program, to compare),
// --seconds N (at least 20), --runs N, --live on|off (one mode only),
// --window shown|minimised (one state only).

#include "BenchKit.h"
#include "bench/support/ThreadCpu.h"
#include "tests/app/ProgramProcess.h"
#include "tests/app/ProgramWindows.h"
#include "tests/devices/JackMidiProbe.h"
#include "tests/support/TempFolder.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace program_windows;

std::string programPath = KORVADIN_PROGRAM;
int seconds = 20;
int runs = 3;
bool withJack = false;
int onlyLive = -1;    // -1: both
int onlyWindow = -1;  // -1: both; 0 shown, 1 minimised

long ResidentKb(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

// The program's shown main window (its title begins with "Korvadin"), 0 when none.
Window MainWindowOf(pid_t pid) {
    XConnection x;
    return x.display
               ? FindWindowBelow(x.display, DefaultRootWindow(x.display), pid, "Korvadin 0", true)
               : 0;
}

// What a window manager does when the user minimises a window: it asks for
// the iconic state and takes the window off the screen.
void Minimise(Window window) {
    XConnection x;
    if (!x.display) return;
    XIconifyWindow(x.display, window, DefaultScreen(x.display));
    XUnmapWindow(x.display, window);
    XSync(x.display, False);
}

struct Run {
    std::unique_ptr<TempFolder> folder;
    pid_t pid = -1;
    Window window = 0;
    double startSeconds = 0;
    double cpuPercent = -1;
    std::map<pid_t, thread_cpu::ThreadTimes> threads;  // over the measured time
    double exitSeconds = -1;
    long residentKb = 0;
    bool ended = false;
};

bool WaitForEnd(Run& run, double limitSeconds) {
    const auto end = Clock::now() + std::chrono::duration<double>(limitSeconds);
    int status = 0;
    while (Clock::now() < end) {
        if (::waitpid(run.pid, &status, WNOHANG) == run.pid) return run.ended = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

void Stop(Run& run) {
    if (run.pid > 0 && !run.ended) {
        ::kill(run.pid, SIGKILL);
        ::waitpid(run.pid, nullptr, 0);
        run.ended = true;
    }
}

// The threads of one run that used at least 0.02 % of a core, the busiest first.
void PrintBusiestThreads(const std::map<pid_t, thread_cpu::ThreadTimes>& threads,
                         double elapsed) {
    std::vector<thread_cpu::ThreadTimes> busy;
    for (const auto& thread : threads)
        if (100.0 * double(thread.second.runNs) / 1e9 / elapsed >= 0.02) busy.push_back(thread.second);
    std::sort(busy.begin(), busy.end(),
              [](const auto& a, const auto& b) { return a.runNs > b.runNs; });
    for (const auto& thread : busy) {
        const double wakes = double(thread.wakes) / elapsed;
        std::printf("    thread %-16s %6.3f%% %7.1f wakes/s %6.1f us a wake\n",
                    thread.name.c_str(), 100.0 * double(thread.runNs) / 1e9 / elapsed, wakes,
                    thread.wakes ? double(thread.runNs) / 1e3 / double(thread.wakes) : 0.0);
    }
}

void RunCase(bool liveMode, bool minimised, JackMidiProbe* probe) {
    std::vector<Run> started(static_cast<size_t>(runs));
    const auto begin = Clock::now();
    for (size_t i = 0; i < started.size(); ++i) {
        Run& run = started[i];
        run.folder = std::make_unique<TempFolder>("idlebench");
        BenchKitOptions options;
        options.liveMode = liveMode;
        std::vector<std::pair<std::string, std::string>> environment;
        if (probe) {
            options.midiInputs = {probe->SenderName(i)};
            options.midiOutputs = {probe->ReceiverName(i)};
            environment.push_back({"KORVADIN_MIDI_API", "jack"});
        } else {
            // No sound server at all: nothing to find and nothing started.
            environment.push_back({"JACK_DEFAULT_SERVER", "kv-no-server"});
            environment.push_back({"JACK_NO_START_SERVER", "1"});
        }
        std::string error;
        if (!WriteBenchKit(run.folder->Path(), options, &error)) {
            std::fprintf(stderr, "cannot write the kit: %s\n", error.c_str());
            std::exit(2);
        }
        run.pid = StartProgramAt(programPath, run.folder->Path(), environment);
    }
    for (Run& run : started) {
        const auto end = Clock::now() + std::chrono::seconds(300);
        while (!run.window && Clock::now() < end) {
            run.window = MainWindowOf(run.pid);
            if (!run.window) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        run.startSeconds = std::chrono::duration<double>(Clock::now() - begin).count();
    }
    // The start's own work (and the other copies' starts) settle first.
    std::this_thread::sleep_for(std::chrono::seconds(3));
    if (minimised)
        for (Run& run : started)
            if (run.window) Minimise(run.window);
    std::this_thread::sleep_for(std::chrono::seconds(1));

    std::vector<std::map<pid_t, thread_cpu::ThreadTimes>> before;
    for (Run& run : started) before.push_back(thread_cpu::Read(run.pid));
    const auto from = Clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    const double elapsed = std::chrono::duration<double>(Clock::now() - from).count();
    for (size_t i = 0; i < started.size(); ++i) {
        Run& run = started[i];
        const auto after = thread_cpu::Read(run.pid);
        run.residentKb = ResidentKb(run.pid);
        if (!before[i].empty() && !after.empty()) {
            run.threads = thread_cpu::Between(before[i], after);
            run.cpuPercent = 100.0 * double(thread_cpu::TotalNs(run.threads)) / 1e9 / elapsed;
        }
    }
    // The close box, one copy at a time, so that each is timed alone.
    for (Run& run : started) {
        if (!run.window) continue;
        if (minimised) {
            // A window manager gives the window back before it closes it.
            XConnection x;
            XMapWindow(x.display, run.window);
            XSync(x.display, False);
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
        }
        const auto asked = Clock::now();
        SendDeleteWindow(run.window);
        if (WaitForEnd(run, 240))
            run.exitSeconds = std::chrono::duration<double>(Clock::now() - asked).count();
    }
    for (Run& run : started) Stop(run);

    std::printf("%-9s %-10s %-4s |", probe ? "jack+midi" : "no server",
                minimised ? "minimised" : "shown", liveMode ? "live" : "off");
    for (const Run& run : started) std::printf(" %6.2f%%", run.cpuPercent);
    std::printf(" | exit");
    for (const Run& run : started) std::printf(" %6.2fs", run.exitSeconds);
    std::printf(" | window after");
    for (const Run& run : started) std::printf(" %5.1fs", run.startSeconds);
    std::printf(" | RSS");
    for (const Run& run : started) std::printf(" %4ldMB", run.residentKb / 1024);
    std::printf("\n");
    // Where the first run's time went.
    if (!started.empty()) PrintBusiestThreads(started[0].threads, seconds);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : "";
        if (arg == "--jack") withJack = true;
        else if (arg == "--program") programPath = value, ++i;
        else if (arg == "--seconds") seconds = std::max(20, std::atoi(value)), ++i;
        else if (arg == "--runs") runs = std::max(1, std::atoi(value)), ++i;
        else if (arg == "--live") onlyLive = std::strcmp(value, "on") == 0 ? 1 : 0, ++i;
        else if (arg == "--window") onlyWindow = std::strcmp(value, "shown") == 0 ? 0 : 1, ++i;
        else {
            std::fprintf(stderr, "unknown argument %s\n", arg.c_str());
            return 2;
        }
    }
    std::unique_ptr<JackMidiProbe> probe;
    if (withJack) {
        std::vector<std::string> senders, receivers;
        for (int i = 0; i < runs; ++i) {
            senders.push_back("pads" + std::to_string(i));
            receivers.push_back("synth" + std::to_string(i));
        }
        probe = std::make_unique<JackMidiProbe>(JackMidiProbe::UniqueName("idlebench"), senders,
                                                receivers);
    }
    std::ifstream load("/proc/loadavg");
    std::string loadavg;
    std::getline(load, loadavg);
    std::printf("program %s\n%d s per run, %d runs side by side, 100 Trigger tracks; load %s\n",
                programPath.c_str(), seconds, runs, loadavg.c_str());
    std::printf("server    window     live | CPU of one core per run | close box to end | "
                "start to window | resident\n");
    for (int live = 0; live <= 1; ++live) {
        if (onlyLive >= 0 && live != onlyLive) continue;
        for (int minimised = 0; minimised <= 1; ++minimised) {
            if (onlyWindow >= 0 && minimised != onlyWindow) continue;
            RunCase(live == 1, minimised == 1, probe.get());
        }
    }
    return 0;
}
