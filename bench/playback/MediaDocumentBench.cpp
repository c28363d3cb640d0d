// Costs of the media document and editor: one recorded hit inserted into a
// long part (what the editor's hook adds under the engine lock), the scoring
// search, and the waveform band of a full view at the widest zoom (redrawn
// when the view changes).

#include <benchmark/benchmark.h>

#include <vector>

#include "playback/KvmDocument.h"
#include "playback/KvmTimeline.h"

namespace {

// A part of `events` hits 50 ms apart; the hit goes in at the end, where a
// recording adds it (the walk from the first event is the whole list).
void RecordHitIntoAPart(benchmark::State& state) {
    const int events = static_cast<int>(state.range(0));
    KvmDocument doc(nullptr, nullptr, "/nonexistent/");
    for (int i = 0; i < events; ++i) doc.RecordHit(i * 50, 3 + i % 5, 100);
    for (auto _ : state) {
        KvmDocument::Held held = doc.Hold();
        held.RecordHit(int64_t{events} * 50, 4, 100);
        state.PauseTiming();
        held.DeleteEvent(events);
        state.ResumeTiming();
    }
}
BENCHMARK(RecordHitIntoAPart)->Arg(1000)->Arg(10000);

void FindEventIndexAtTheEnd(benchmark::State& state) {
    const int events = static_cast<int>(state.range(0));
    KvmDocument doc(nullptr, nullptr, "/nonexistent/");
    for (int i = 0; i < events; ++i) doc.RecordHit(i * 50, 3 + i % 5, 100);
    doc.Seek(int64_t{events} * 50);
    for (auto _ : state) benchmark::DoNotOptimize(doc.Hold().FindEventIndexAt());
}
BENCHMARK(FindEventIndexAtTheEnd)->Arg(1000)->Arg(10000);

// 48 kHz stereo at zoom 0.05 on a 1920-pixel view: 38.4 s, 3.7 million values.
void WaveformOfAFullView(benchmark::State& state) {
    std::vector<float> song(48000 * 2 * 60);
    for (size_t i = 0; i < song.size(); ++i)
        song[i] = static_cast<float>((i * 7919 % 2001) / 1000.0 - 1.0);
    for (auto _ : state)
        benchmark::DoNotOptimize(KvmTimeline::WaveformStrip(
            song.data(), static_cast<int64_t>(song.size()), 2, 48000, 0.05, 0, 1920, 1000));
}
BENCHMARK(WaveformOfAFullView)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
