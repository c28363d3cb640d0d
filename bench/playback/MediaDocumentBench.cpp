// Costs of the media document under its lock, which the engine's hooks take
// inside the engine lock, and of the editor's waveform band:
// - a recorded hit added to a part that grows as it is recorded (the editor's
//   hook), with the p99 and the slowest single addition as well as the mean
//   (the slowest also counts the times the machine took the processor away);
// - one scoring step of the player's hook (search and two comparisons);
// - the player's frame taken from a playing document (what the drawing holds
//   the lock for, once a frame);
// at parts of 1 000 to 100 000 events, so that any cost that grows with the
// part shows. The waveform band of a full view is redrawn when the view changes.
//
// Run: build/bench/playback/media_document_bench

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "playback/KvmDocument.h"
#include "playback/KvmTimeline.h"
#include "playback/player/PlayerFrame.h"
#include "playback/player/PlayerScoring.h"

namespace {

constexpr int SPACING_MS = 50;
// Hits recorded into the part per run of the growing benchmark.
constexpr int GROWTH = 20000;

void FillPart(KvmDocument& doc, int events) {
    for (int i = 0; i < events; ++i) doc.RecordHit(int64_t{i} * SPACING_MS, 3 + i % 5, 100);
}

double Microseconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

// The part starts with `events` hits; every iteration records one more at its
// end, as a drummer playing along adds them, so the part grows by GROWTH.
void RecordIntoAGrowingPart(benchmark::State& state) {
    const int events = static_cast<int>(state.range(0));
    KvmDocument doc(nullptr, nullptr, nullptr, "/nonexistent/");
    FillPart(doc, events);
    int64_t time = int64_t{events} * SPACING_MS;
    std::vector<double> us;
    us.reserve(GROWTH);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        doc.Hold().RecordHit(time, 4, 100);
        us.push_back(Microseconds(std::chrono::steady_clock::now() - start));
        time += SPACING_MS;
    }
    std::sort(us.begin(), us.end());
    state.counters["p99_us"] = us[us.size() * 99 / 100];
    state.counters["worst_us"] = us.back();
}
BENCHMARK(RecordIntoAGrowingPart)->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(GROWTH);

// One scoring step as the player's hook makes it, late in the song (a walk
// from the first event would cross the whole part).
void ScoreAHitLateInTheSong(benchmark::State& state) {
    const int events = static_cast<int>(state.range(0));
    KvmDocument doc(nullptr, nullptr, nullptr, "/nonexistent/");
    FillPart(doc, events);
    doc.Seek(int64_t{events - 10} * SPACING_MS + 20);
    for (auto _ : state) {
        KvmDocument::Held held = doc.Hold();
        held.CountHit(IsGoodHit(held.Events(), held.FindEventIndexAt(), held.ClockTime(), 4));
    }
}
BENCHMARK(ScoreAHitLateInTheSong)->Arg(1000)->Arg(10000)->Arg(100000);

// The player's frame of a part that plays (nothing recorded meanwhile): the
// time the drawing holds the document's lock once a frame.
void PlayerFrameOfAPlayingPart(benchmark::State& state) {
    const int events = static_cast<int>(state.range(0));
    KvmDocument doc(nullptr, nullptr, nullptr, "/nonexistent/");
    FillPart(doc, events);
    PlayerFrame frame;
    TakePlayerFrame(doc, frame);
    for (auto _ : state) {
        TakePlayerFrame(doc, frame);
        benchmark::DoNotOptimize(frame.now);
    }
}
BENCHMARK(PlayerFrameOfAPlayingPart)->Arg(1000)->Arg(10000)->Arg(100000);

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
