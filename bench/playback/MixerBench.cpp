// Cost of the sample bank's mixer: 100 voices per 256-frame output buffer,
// all from memory, and all streaming their tails from disk through the
// reader thread, while another thread keeps stopping and starting half of
// them as the GUI thread would. Compare with the buffer's real time (5.33 ms
// at 48 kHz). Besides the mean, each row shows the median, the 99th
// percentile and the worst single buffer (p50_us, p99_us, worst_us) and the
// worst as a share of the buffer's time (worst_pct): one slow buffer is a
// dropout even when the mean is small. The mixing thread asks for SCHED_FIFO
// as an audio thread has it, and the run says whether it got it.
//
// Each run then tells what its worst buffer went through: the mixing
// thread's page faults, involuntary switches and CPU moves during it, the
// voices started just before it and whether a stop was under way. After each
// buffer the same thread also times a fixed piece of arithmetic, outside the
// buffer's time: a buffer as slow as the slowest of those was stalled by the
// machine (interrupts, a busy host), not by the mixer.

#include <benchmark/benchmark.h>

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

#include "SoundFiles.h"
#include "tests/engine/MessageRecorder.h"
#include "playback/SamplePlayer.h"

namespace {

constexpr int RATE = 48000;
constexpr unsigned long BUFFER = 256;
constexpr double BUFFER_US = 1e6 * BUFFER / RATE;
// Voices the other thread stops and starts again, every CHURN_PERIOD.
constexpr int CHURNED = SamplePlayer::VOICES / 2;
constexpr auto CHURN_PERIOD = std::chrono::milliseconds(40);

// Real-time scheduling for the calling thread, as an audio callback runs;
// false where the system does not allow it.
bool AskForRealTime() {
    sched_param param{};
    param.sched_priority = 70;
    const int error = pthread_setschedparam(pthread_self(), SCHED_FIFO, &param);
    static bool told = false;
    if (!told) {
        told = true;
        std::printf("mixing thread scheduling: %s\n",
                    error == 0 ? "SCHED_FIFO priority 70"
                               : (std::string("SCHED_OTHER (SCHED_FIFO refused: ") +
                                  std::strerror(error) + ")")
                                     .c_str());
        std::fflush(stdout);
    }
    return error == 0;
}

void BackToNormal() {
    sched_param param{};
    pthread_setschedparam(pthread_self(), SCHED_OTHER, &param);
}

// What the mixing thread went through in one buffer.
struct BufferTrace {
    double us = 0;
    long minorFaults = 0;
    long majorFaults = 0;
    long switches = 0;  // involuntary context switches
    bool moved = false;  // ended on another CPU than it began
    int64_t starts = 0;  // voices the other thread started since the buffer before
    bool stopping = false;  // the other thread was stopping voices meanwhile
    double arithmeticUs = 0;  // the fixed arithmetic timed right after it
};

struct ThreadUsage {
    rusage usage{};
    int cpu = -1;
    static ThreadUsage Now() {
        ThreadUsage now;
        getrusage(RUSAGE_THREAD, &now.usage);
        now.cpu = sched_getcpu();
        return now;
    }
};

// About 100 us of arithmetic on registers only: it touches no memory, so
// only the machine can make it slow.
double FixedArithmetic() {
    double x = 1.0;
    for (int i = 0; i < 60000; ++i) x = x * 1.0000001 + 1e-9;
    return x;
}

std::string LoadAverage() {
    std::ifstream file("/proc/loadavg");
    std::string one, five, fifteen;
    file >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

void PrintRun(const char* run, const std::vector<BufferTrace>& traces) {
    const auto worst = std::max_element(traces.begin(), traces.end(),
                                        [](const auto& a, const auto& b) { return a.us < b.us; });
    long minor = 0, major = 0, switches = 0, moves = 0, slow = 0, slowStopping = 0, slowStarts = 0;
    long slowArithmetic = 0;
    double mixingMs = 0, arithmeticMs = 0;
    std::vector<double> arithmetic;
    for (const auto& t : traces) {
        mixingMs += t.us / 1000;
        arithmeticMs += t.arithmeticUs / 1000;
        slowArithmetic += t.arithmeticUs > 0.1 * BUFFER_US ? 1 : 0;
        minor += t.minorFaults;
        major += t.majorFaults;
        switches += t.switches;
        moves += t.moved ? 1 : 0;
        arithmetic.push_back(t.arithmeticUs);
        if (t.us <= 0.1 * BUFFER_US) continue;
        ++slow;
        slowStopping += t.stopping ? 1 : 0;
        slowStarts += t.starts > 0 ? 1 : 0;
    }
    std::sort(arithmetic.begin(), arithmetic.end());
    std::printf("%s: worst buffer #%zu of %zu, %.0f us (%.1f %% of the buffer): %ld minor and "
                "%ld major faults, %ld involuntary switches, %s, %lld voices started just "
                "before%s\n",
                run, static_cast<size_t>(worst - traces.begin()), traces.size(), worst->us,
                100.0 * worst->us / BUFFER_US, worst->minorFaults, worst->majorFaults,
                worst->switches, worst->moved ? "moved to another CPU" : "on one CPU",
                static_cast<long long>(worst->starts), worst->stopping ? ", during a stop" : "");
    std::printf("%s: whole run: %ld minor and %ld major faults, %ld involuntary switches, %ld "
                "CPU moves; %ld buffers over 10 %% (%ld during a stop, %ld just after starts)\n",
                run, minor, major, switches, moves, slow, slowStopping, slowStarts);
    std::printf("%s: fixed arithmetic after each buffer: median %.0f us, slowest %.0f %.0f %.0f "
                "us; over 10 %% of a buffer: %ld in %.0f ms of arithmetic, against the mixer's "
                "%ld in %.0f ms of mixing; load %s\n",
                run, arithmetic[arithmetic.size() / 2], arithmetic.back(),
                arithmetic[arithmetic.size() - 2], arithmetic[arithmetic.size() - 3],
                slowArithmetic, arithmeticMs, slow, mixingMs, LoadAverage().c_str());
    std::fflush(stdout);
}

void MixHundredVoices(benchmark::State& state) {
    const bool streamed = state.range(0) != 0;
    TempFolder folder;
    MessageRecorder messages;
    const std::string path = folder / "voice.wav";
    const std::string churned = folder / "churned.wav";
    // 20 s stereo, 48 kHz; at 0.01 so that 100 voices stay within full scale.
    std::vector<float> sound = SineFrames(RATE * 20, 2, 109.0);
    for (float& v : sound) v *= 0.02f;
    WriteWave(path, RATE, 2, sound);
    std::filesystem::copy_file(path, churned);
    SamplePlayer bank(&messages, RATE);
    bank.Load(path, streamed ? 0 : -1);
    bank.Load(churned, streamed ? 0 : -1);
    for (int i = 0; i < SamplePlayer::VOICES - CHURNED; ++i) bank.Play(path, i * 2 * 64, true);
    for (int i = 0; i < CHURNED; ++i) bank.Play(churned, i * 2 * 64, true);
    // The GUI side: stops the churned voices and starts them again, with
    // other start positions, for as long as the mixer runs.
    std::atomic<bool> mixing{true};
    std::atomic<int64_t> restarts{0};
    std::atomic<int64_t> starts{0};
    std::atomic<int64_t> stops{0};  // odd while the other thread is inside Stop
    std::thread gui([&] {
        for (int round = 1; mixing.load(); ++round) {
            std::this_thread::sleep_for(CHURN_PERIOD);
            stops.fetch_add(1);
            bank.Stop(churned);
            stops.fetch_add(1);
            for (int i = 0; i < CHURNED && mixing.load(); ++i) {
                bank.Play(churned, (round % 7 + i) * 2 * 64, true);
                starts.fetch_add(1);
            }
            restarts.fetch_add(1);
        }
    });
    const bool realTime = AskForRealTime();
    std::vector<float> out(BUFFER * 2);
    // Written before the mixing starts, so that no buffer's trace is memory
    // the mixing thread touches first.
    std::vector<BufferTrace> traces(static_cast<std::size_t>(state.max_iterations));
    int64_t buffers = 0;
    int64_t startsSeen = starts.load();
    const auto paceStart = std::chrono::steady_clock::now();
    for (auto _ : state) {
        std::fill(out.begin(), out.end(), 0.0f);
        BufferTrace& trace = traces[static_cast<std::size_t>(buffers)];
        const int64_t startsBefore = starts.load();
        const int64_t stopsBefore = stops.load();
        const ThreadUsage before = ThreadUsage::Now();
        const auto mixStart = std::chrono::steady_clock::now();
        bank.Mix(out.data(), BUFFER, RATE, 2);
        benchmark::DoNotOptimize(out.data());
        const auto mixEnd = std::chrono::steady_clock::now();
        state.PauseTiming();  // the mean stays the mixer's own
        const ThreadUsage after = ThreadUsage::Now();
        trace.us = std::chrono::duration<double, std::micro>(mixEnd - mixStart).count();
        trace.minorFaults = after.usage.ru_minflt - before.usage.ru_minflt;
        trace.majorFaults = after.usage.ru_majflt - before.usage.ru_majflt;
        trace.switches = after.usage.ru_nivcsw - before.usage.ru_nivcsw;
        trace.moved = after.cpu != before.cpu;
        trace.starts = startsBefore - startsSeen;
        startsSeen = startsBefore;
        trace.stopping = stopsBefore % 2 == 1 || stops.load() != stopsBefore;
        const auto arithmeticStart = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(FixedArithmetic());
        trace.arithmeticUs = std::chrono::duration<double, std::micro>(
                                 std::chrono::steady_clock::now() - arithmeticStart)
                                 .count();
        state.ResumeTiming();
        // The voices go at the pace of a real output, so that the reader
        // thread has the time it would have to refill their rings and the
        // other thread stops and starts voices throughout.
        if (++buffers % 16 == 0) {
            state.PauseTiming();
            std::this_thread::sleep_until(paceStart + std::chrono::microseconds(buffers * 5333));
            state.ResumeTiming();
        }
    }
    if (realTime) BackToNormal();
    state.counters["voices"] = bank.ActiveVoices();
    mixing.store(false);
    gui.join();
    // Per-iteration time over 5333 us is the share of the buffer's real time.
    state.counters["fifo"] = realTime ? 1 : 0;
    state.counters["restarts"] = static_cast<double>(restarts.load());
    state.counters["underruns"] = static_cast<double>(bank.StreamUnderruns());
    traces.resize(static_cast<std::size_t>(buffers));
    if (traces.empty()) return;
    PrintRun(streamed ? "streamed" : "from memory", traces);
    std::vector<double> costs;  // microseconds per buffer
    for (const auto& t : traces) costs.push_back(t.us);
    std::sort(costs.begin(), costs.end());
    const auto at = [&costs](double fraction) {
        return costs[static_cast<std::size_t>(fraction * static_cast<double>(costs.size() - 1))];
    };
    state.counters["p50_us"] = at(0.5);
    state.counters["p99_us"] = at(0.99);
    state.counters["worst_us"] = costs.back();
    state.counters["worst_pct"] = 100.0 * costs.back() / BUFFER_US;
}
BENCHMARK(MixHundredVoices)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("streamed")
    ->Iterations(3000)  // 16 s of output: no voice of the 20 s sample ends
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
