// Cost of saving and loading a full kit (100 tracks, every zone with texts
// and a curve of many points) and of the unsaved-changes test. Run:
//   build/bench/storage/kit_file_bench
#include "storage/KitFile.h"
#include "storage/KitSnapshot.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <string>

namespace {

// The x values run from 0 to 250 (p * 250 / 31, so p = 31 gives 250), and the y values run from
// 200 down to 14.
constexpr int CURVE_POINTS_PER_ZONE = 32;

// Adds MAX_TRACKS tracks: every fourth is a MIDI CC track and the rest are trigger tracks. The
// j-th track added is stored at tracks[j], so the indices start at 1.
void FillFullKit(TrackStore& store) {
    for (int j = 1; j <= TrackStore::MAX_TRACKS; ++j) {
        if (j % 4 == 0)
            store.AddMidiCCTrack();
        else
            store.AddTriggerTrack();
        TrackRecord& t = store.tracks[j];
        t.name = "Track " + std::to_string(j);
        for (int z = 0; z < TrackRecord::ZONES; ++z) {
            t.deviceText[z] = "USB MIDI Interface MIDI 1";
            t.channelText[z] = "Channel 10";
            t.sequenceFile[z] =
                "/home/drummer/Korvadin/Sequencer/fill" + std::to_string(j) + ".seq";
            // The curve is cleared first so that each zone ends with exactly 32 points, whatever
            // the Add call put there.
            t.curvePoints[z].clear();
            for (int p = 0; p < CURVE_POINTS_PER_ZONE; ++p)
                t.curvePoints[z].push_back({p * 250 / (CURVE_POINTS_PER_ZONE - 1), 200 - p * 6});
        }
    }
}

std::string BenchPath() {
    // The process id in the name keeps concurrent runs from writing the same file.
    return "/tmp/korvadin-kit-bench-" + std::to_string(getpid()) + ".kvd";
}

void BM_SaveFullKit(benchmark::State& state) {
    TrackStore store;
    FillFullKit(store);
    const std::string path = BenchPath();
    std::string error;
    for (auto _ : state) {
        if (!KitFile::Write(store, path, &error)) state.SkipWithError(error.c_str());
    }
    // The size is taken from the in-memory image after the loop, so it is not part of the timing.
    state.counters["bytes"] = static_cast<double>(KitFile::Image(store).size());
    std::remove(path.c_str());
}
BENCHMARK(BM_SaveFullKit)->Unit(benchmark::kMillisecond);

void BM_LoadFullKit(benchmark::State& state) {
    TrackStore store;
    FillFullKit(store);
    const std::string path = BenchPath();
    std::string error;
    if (!KitFile::Write(store, path, &error)) state.SkipWithError(error.c_str());
    TrackStore live;
    // Each iteration parses into a fresh store and then replaces the live tracks, so the timing
    // covers both the read and the replacement.
    for (auto _ : state) {
        TrackStore scratch;
        const KitReadResult result = KitFile::Read(path, scratch);
        if (result.status != KitReadResult::LOADED) state.SkipWithError("load failed");
        KitFile::ReplaceTracks(live, scratch);
    }
    std::remove(path.c_str());
}
BENCHMARK(BM_LoadFullKit)->Unit(benchmark::kMillisecond);

void BM_IsKitModified(benchmark::State& state) {
    TrackStore store;
    FillFullKit(store);
    KitSnapshot snapshot;
    // The snapshot is taken from the same store, so the loop times the test on a kit that has not
    // changed.
    snapshot.Take(store);
    for (auto _ : state) benchmark::DoNotOptimize(snapshot.IsModified(store));
}
BENCHMARK(BM_IsKitModified)->Unit(benchmark::kMillisecond);

}  // namespace
