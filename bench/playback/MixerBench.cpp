// Cost of the sample bank's mixer: 100 voices per 256-frame output buffer,
// all from memory, and all streaming their tails from disk through the
// reader thread, while another thread keeps stopping and starting half of
// them as the GUI thread would. Compare with the buffer's real time (5.33 ms
// at 48 kHz). Besides the mean, each row shows the median, the 99th
// percentile and the worst single buffer (p50_us, p99_us, worst_us) and the
// worst as a share of the buffer's time (worst_pct): one slow buffer is a
// dropout even when the mean is small. The mixing thread asks for SCHED_FIFO
// as an audio thread has it, and the run says whether it got it.

#include <benchmark/benchmark.h>

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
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
    std::thread gui([&] {
        for (int round = 1; mixing.load(); ++round) {
            std::this_thread::sleep_for(CHURN_PERIOD);
            bank.Stop(churned);
            for (int i = 0; i < CHURNED && mixing.load(); ++i)
                bank.Play(churned, (round % 7 + i) * 2 * 64, true);
            restarts.fetch_add(1);
        }
    });
    const bool realTime = AskForRealTime();
    std::vector<float> out(BUFFER * 2);
    std::vector<double> costs;  // microseconds per buffer
    costs.reserve(static_cast<std::size_t>(state.max_iterations));
    int64_t buffers = 0;
    const auto paceStart = std::chrono::steady_clock::now();
    for (auto _ : state) {
        std::fill(out.begin(), out.end(), 0.0f);
        const auto mixStart = std::chrono::steady_clock::now();
        bank.Mix(out.data(), BUFFER, RATE, 2);
        benchmark::DoNotOptimize(out.data());
        costs.push_back(std::chrono::duration<double, std::micro>(
                            std::chrono::steady_clock::now() - mixStart)
                            .count());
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
    if (costs.empty()) return;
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
