#pragma once
// Pieces the engine benchmarks share: a clock that never lets a hit fall
// inside a retrigger mask or a wait time, MIDI outputs that do nothing, a
// full kit and the engine set up around it for one run.

#include "engine/HiResTimer.h"
#include "engine/MidiOutput.h"
#include "engine/Process.h"
#include "engine/TrackStore.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

// Each clock reading moves 10 ms on.
struct SteppingClock {
    static inline int64_t ticks = 0;
    static int64_t Now() { return ticks += 10000000; }
    static inline const HiResTimer::TimeSource source{&SteppingClock::Now, 1000000000};
};

class NoOutput : public MidiOutput {
public:
    void Send(std::vector<unsigned char>& message) override {
        benchmark::DoNotOptimize(message.data());
    }
};

// A full kit of 100 three-zone Trigger tracks listening on ports 1 to 3, so a
// hit on port 0 scans the whole kit; the caller sets up the last track as the
// struck pad.
inline std::unique_ptr<TrackStore> FullThreeZoneKit(bool positionCC = false) {
    auto store = std::make_unique<TrackStore>();
    store->SetOptionDefaults();
    for (int track = 1; track <= TrackStore::MAX_TRACKS; ++track) {
        store->AddTriggerTrack();
        TrackRecord& record = store->tracks[track];
        record.zoneCount = 3;
        record.ccOutput = positionCC;
        for (int zone = 0; zone < 3; ++zone)
            record.inputId[zone] = INPUT_ID_MIDI + (zone + 1) * INPUT_ID_DEVICE_STEP + track;
    }
    return store;
}

// The engine running a kit on the stepping clock for one benchmark run,
// sending to `output`; taken down again when the run ends.
class BenchEngine {
public:
    BenchEngine(std::unique_ptr<TrackStore> kit, MidiOutput& output) : store(std::move(kit)) {
        Process::Reset();
        HiResTimer::SetTimeSource(&SteppingClock::source);
        Process::StartClock();
        Process::SetTrackStore(store.get());
        Process::SetMidiOutput(&output);
        Process::ready = true;
    }
    ~BenchEngine() {
        Process::Reset();
        HiResTimer::SetTimeSource(nullptr);
    }
    BenchEngine(const BenchEngine&) = delete;
    BenchEngine& operator=(const BenchEngine&) = delete;

private:
    std::unique_ptr<TrackStore> store;
};
