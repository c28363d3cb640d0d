// Time per hit of Process::Send for a MIDI note-on into a full kit: 100
// Trigger tracks with 3 zones each, status log and monitor hidden, MIDI
// outputs a no-op. The struck zone belongs to the last track, so every hit
// scans the whole kit before its chain and send-out run.

#include "BenchSupport.h"
#include "engine/Process.h"

#include <memory>

namespace {

constexpr int STRUCK_PORT = 0;
constexpr int STRUCK_NOTE = 60;

// A kit of 100 three-zone Trigger tracks on ports 1 to 3; the last track
// plays single-zone hits from the struck note.
std::unique_ptr<TrackStore> FullKit() {
    auto store = FullThreeZoneKit();
    for (int track = 1; track <= TrackStore::MAX_TRACKS; ++track)
        store->tracks[track].noteOff[0] = false;
    TrackRecord& struck = store->tracks[TrackStore::MAX_TRACKS];
    struck.zoneCount = 1;
    struck.inputId[0] = INPUT_ID_MIDI + STRUCK_PORT * INPUT_ID_DEVICE_STEP + STRUCK_NOTE;
    struck.antiMachineGunTime[0] = 20;
    return store;
}

void RunHits(benchmark::State& state, int note) {
    NoOutput output;
    BenchEngine engine(FullKit(), output);
    std::vector<unsigned char> hit{0x99, static_cast<unsigned char>(note), 100};
    unsigned char velocity = 1;
    for (auto _ : state) {
        hit[2] = velocity;
        velocity = velocity == 127 ? 1 : velocity + 1;
        Process::Send(SIGNAL_MIDI, "Pads", STRUCK_PORT, hit);
    }
    state.SetItemsProcessed(state.iterations());
}

// A hit that plays the last track of the kit.
void BM_NoteOnIntoFullKit(benchmark::State& state) {
    RunHits(state, STRUCK_NOTE);
}

// A hit that no track takes: the scan alone (MIDI thru off).
void BM_UnmatchedNoteOnIntoFullKit(benchmark::State& state) {
    RunHits(state, STRUCK_NOTE + 1);
}

}  // namespace

BENCHMARK(BM_NoteOnIntoFullKit);
BENCHMARK(BM_UnmatchedNoteOnIntoFullKit);
