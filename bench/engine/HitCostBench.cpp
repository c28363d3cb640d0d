// Time per hit of Process::Send for a MIDI note-on into kits of 1, 10 and 100
// Trigger tracks (the struck pad is the last track, so every hit scans the
// whole kit), warm and with cold caches. For a cold hit every cache line of
// a buffer larger than the last-level cache is written before the hit, so the
// kit, the engine state and the code come from memory; that work is not timed.

#include "BenchSupport.h"
#include "engine/EngineLineRing.h"
#include "engine/EngineOutlet.h"
#include "engine/Process.h"
#include "engine/TrackStore.h"

#include <chrono>
#include <cstddef>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int STRUCK_PORT = 0;
constexpr int STRUCK_NOTE = 60;
// Larger than the last-level cache of any machine the program runs on.
constexpr size_t EVICTION_BYTES = size_t{64} << 20;
constexpr size_t CACHE_LINE = 64;

std::unique_ptr<TrackStore> KitOf(int tracks) {
    auto store = std::make_unique<TrackStore>();
    store->SetOptionDefaults();
    for (int track = 1; track <= tracks; ++track) {
        store->AddTriggerTrack();
        TrackRecord& record = store->tracks[track];
        record.noteOff[0] = false;
        record.inputId[0] = INPUT_ID_MIDI +
                            (track == tracks ? STRUCK_PORT : 1) * INPUT_ID_DEVICE_STEP +
                            (track == tracks ? STRUCK_NOTE : track);
    }
    store->tracks[tracks].antiMachineGunTime[0] = 20;
    return store;
}

void EvictCaches(std::vector<unsigned char>& buffer) {
    for (size_t at = 0; at < buffer.size(); at += CACHE_LINE) ++buffer[at];
    benchmark::DoNotOptimize(buffer.data());
    benchmark::ClobberMemory();
}

// Arguments: number of tracks, 1 = cold caches.
void BM_HitIntoKit(benchmark::State& state) {
    const int tracks = static_cast<int>(state.range(0));
    const bool cold = state.range(1) != 0;
    NoOutput output;
    BenchEngine engine(KitOf(tracks), output);
    std::vector<unsigned char> eviction(cold ? EVICTION_BYTES : 0);
    std::vector<unsigned char> hit{0x99, STRUCK_NOTE, 100};
    unsigned char velocity = 1;
    for (auto _ : state) {
        if (cold) EvictCaches(eviction);
        hit[2] = velocity;
        velocity = velocity == 127 ? 1 : velocity + 1;
        const Clock::time_point start = Clock::now();
        Process::Send(SIGNAL_MIDI, "Pads", STRUCK_PORT, hit);
        const Clock::time_point end = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    state.SetItemsProcessed(state.iterations());
}

// The status log and the MIDI monitor shown: the hit queues its Input,
// Output and monitor lines as records, as it does for the program's windows;
// the GUI side's draining is not timed.
class QueueingOutlet : public EngineOutlet {
public:
    bool IsStatusLogShown() override { return true; }
    bool IsMidiMonitorShown() override { return true; }
    void PostLine(const EngineLine& line) override { lines.Push(line); }
    EngineLineRing lines;
};

void BM_HitWithLogAndMonitorShown(benchmark::State& state) {
    NoOutput output;
    BenchEngine engine(KitOf(static_cast<int>(state.range(0))), output);
    auto outlet = std::make_unique<QueueingOutlet>();
    Process::SetOutlet(outlet.get());
    std::vector<unsigned char> hit{0x99, STRUCK_NOTE, 100};
    unsigned char velocity = 1;
    for (auto _ : state) {
        hit[2] = velocity;
        velocity = velocity == 127 ? 1 : velocity + 1;
        const Clock::time_point start = Clock::now();
        Process::Send(SIGNAL_MIDI, "Pads", STRUCK_PORT, hit);
        const Clock::time_point end = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        outlet->lines.Drain([](const EngineLine& line) { benchmark::DoNotOptimize(&line); });
    }
    Process::SetOutlet(nullptr);
    state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(BM_HitWithLogAndMonitorShown)->ArgName("tracks")->Arg(100)->UseManualTime();
BENCHMARK(BM_HitIntoKit)
    ->ArgNames({"tracks", "cold"})
    ->ArgsProduct({{1, 10, 100}, {0}})
    ->UseManualTime();
// Each cold hit first writes the whole eviction buffer: a fixed count keeps
// the run short.
BENCHMARK(BM_HitIntoKit)
    ->ArgNames({"tracks", "cold"})
    ->ArgsProduct({{1, 10, 100}, {1}})
    ->UseManualTime()
    ->Iterations(1000);
