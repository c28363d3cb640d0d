// Cost of the sample bank's mixer: 100 voices per 256-frame output buffer,
// all from memory, and all streaming their tails from disk through the
// reader thread. Compare with the buffer's real time (5.33 ms at 48 kHz).
// Besides the mean, each row shows the median, the 99th percentile and the
// worst single buffer (p50_us, p99_us, worst_us): one slow buffer is a
// dropout even when the mean is small.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "SoundFiles.h"
#include "tests/engine/MessageRecorder.h"
#include "playback/SamplePlayer.h"

namespace {

constexpr int RATE = 48000;
constexpr unsigned long BUFFER = 256;

void MixHundredVoices(benchmark::State& state) {
    const bool streamed = state.range(0) != 0;
    TempFolder folder;
    MessageRecorder messages;
    const std::string path = folder / "voice.wav";
    // 20 s stereo, 48 kHz.
    WriteWave(path, RATE, 2, SineFrames(RATE * 20, 2, 109.0));
    SamplePlayer bank(&messages, RATE);
    bank.Load(path, streamed ? 0 : -1);
    for (int i = 0; i < SamplePlayer::VOICES; ++i) bank.Play(path, i * 2 * 64, true);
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
        // Streamed voices go at the pace of a real output, so that the reader
        // thread has the time it would have to refill their rings.
        if (streamed && ++buffers % 16 == 0) {
            state.PauseTiming();
            std::this_thread::sleep_until(paceStart + std::chrono::microseconds(buffers * 5333));
            state.ResumeTiming();
        }
    }
    // Per-iteration time over 5333 us is the share of the buffer's real time.
    state.counters["voices"] = bank.ActiveVoices();
    state.counters["underruns"] = static_cast<double>(bank.StreamUnderruns());
    if (costs.empty()) return;
    std::sort(costs.begin(), costs.end());
    const auto at = [&costs](double fraction) {
        return costs[static_cast<std::size_t>(fraction * static_cast<double>(costs.size() - 1))];
    };
    state.counters["p50_us"] = at(0.5);
    state.counters["p99_us"] = at(0.99);
    state.counters["worst_us"] = costs.back();
}
BENCHMARK(MixHundredVoices)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("streamed")
    ->Iterations(3000)  // 16 s of output: no voice of the 20 s sample ends
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
