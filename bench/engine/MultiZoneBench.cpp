// Multi-zone hits in a full kit: 100 Trigger tracks with 3 zones each, the
// struck pad the last track, its position sent as a control change. One
// iteration is one hit on the pad: three zone reports through Process::Send,
// resolved inside the third. Also the idle resolver pass, with nothing
// waiting and with one lonely zone to play.

#include "BenchSupport.h"
#include "engine/Process.h"
#include "engine/TrackStore.h"

#include <memory>

namespace {

constexpr int PAD_PORT = 0;
constexpr int PAD_NOTE = 60;  // zones on notes 60, 61, 62

std::unique_ptr<TrackStore> MultiZoneKit() {
    auto store = FullThreeZoneKit(true);
    TrackRecord& pad = store->tracks[TrackStore::MAX_TRACKS];
    for (int zone = 0; zone < 3; ++zone)
        pad.inputId[zone] = INPUT_ID_MIDI + PAD_PORT * INPUT_ID_DEVICE_STEP + PAD_NOTE + zone;
    return store;
}

// Runs body(state, report) against the kit; report(zone, velocity) sends one
// zone report of the pad.
template <typename Body>
void WithKit(benchmark::State& state, Body body) {
    NoOutput output;
    BenchEngine engine(MultiZoneKit(), output);
    std::vector<unsigned char> hit{0x99, PAD_NOTE, 100};
    auto report = [&hit](int zone, int velocity) {
        hit[1] = static_cast<unsigned char>(PAD_NOTE + zone);
        hit[2] = static_cast<unsigned char>(velocity);
        Process::Send(SIGNAL_MIDI, "Pads", PAD_PORT, hit);
    };
    body(state, report);
}

// A hit that all three zones report: resolved inside the third report.
void BM_ThreeZoneHitIntoFullKit(benchmark::State& state) {
    WithKit(state, [](benchmark::State& s, auto report) {
        int velocity = 1;
        for (auto _ : s) {
            report(0, velocity);
            report(1, 128 - velocity);
            report(2, 64);
            velocity = velocity == 127 ? 1 : velocity + 1;
        }
        s.SetItemsProcessed(s.iterations());
    });
}

// The idle pass while no group waits: what the GUI's timer costs at rest.
void BM_IdlePassWithNothingWaiting(benchmark::State& state) {
    WithKit(state, [](benchmark::State& s, auto) {
        Process::OnIdle();
        for (auto _ : s) Process::OnIdle();
    });
}

// One zone reports alone; the next idle pass resolves it.
void BM_LonelyZoneResolvedByIdlePass(benchmark::State& state) {
    WithKit(state, [](benchmark::State& s, auto report) {
        for (auto _ : s) {
            report(1, 90);
            Process::OnIdle();
        }
        s.SetItemsProcessed(s.iterations());
    });
}

}  // namespace

BENCHMARK(BM_ThreeZoneHitIntoFullKit);
BENCHMARK(BM_IdlePassWithNothingWaiting);
BENCHMARK(BM_LonelyZoneResolvedByIdlePass);
