// The output modes of a Trigger zone: after the velocity chain they choose
// the note that Process::message carries, or start a sequence instead. Each
// mode also gives a note-off the note of its own last note-on, so that every
// note-on and note-off of the zone match.

#include "engine/EngineOutlet.h"
#include "engine/PlaybackTaps.h"
#include "engine/Process.h"
#include "engine/TrackStore.h"

#include <cmath>
#include <cstdint>

namespace {

// The settings dialog offers slots 1 to 10 of every threshold table.
constexpr int THRESHOLD_SLOTS = 10;

bool IsNoteOff() {
    return Process::message[2] == 0;
}

void SetNote(int note) {
    Process::message[1] = Process::DataByte(note);
}

// Slot rule of the threshold tables: the note below every threshold, then
// each enabled slot whose lowest value x reaches; the highest such slot wins.
int ChooseByThreshold(const bool* enabled, const int32_t* thresholds, const int32_t* notes, int x) {
    int note = notes[0];
    for (int slot = 1; slot <= THRESHOLD_SLOTS; ++slot)
        if (enabled[slot] && x >= thresholds[slot - 1]) note = notes[slot];
    return note;
}

// Gives a note-off the mode's last note, or stores the chosen note as it.
void PlayOrRelease(int32_t& lastNote, int chosen) {
    if (!IsNoteOff()) lastNote = chosen;
    SetNote(lastNote);
}

int RandomAlternatingNote(const TrackRecord& record, int zone) {
    int count = 0;
    while (count < TrackRecord::SLOTS && record.alternatingEnabled[zone][count]) ++count;
    // Without any enabled slot the run is empty: slot 0 plays, as in order mode.
    const int slot =
        count == 0 ? 0 : static_cast<int>(Process::NextRandom() % static_cast<uint32_t>(count));
    return record.alternatingNotes[zone][slot];
}

int NextAlternatingNote(TrackRecord& record, int zone) {
    const double now = std::floor(Process::Now());
    int32_t& step = record.alternatingStep[zone];
    if (now - record.alternatingLastTime[zone] > record.alternatingResetTime[zone] || step < 0 ||
        step >= TrackRecord::SLOTS)
        step = 0;
    const int note = record.alternatingNotes[zone][step];
    const int next = step + 1;
    step = next < TrackRecord::SLOTS && record.alternatingEnabled[zone][next] ? next : 0;
    record.alternatingLastTime[zone] = now;
    return note;
}

}  // namespace

void Process::ApplyAlternatingOutput() {
    TrackRecord& record = CurrentRecord();
    const int zone = currentZone;
    if (!record.alternatingOutput[zone]) return;
    if (IsNoteOff()) {
        SetNote(record.alternatingLastNote[zone]);
        return;
    }
    const int note = record.alternatingRandom[zone] ? RandomAlternatingNote(record, zone)
                                                    : NextAlternatingNote(record, zone);
    PlayOrRelease(record.alternatingLastNote[zone], note);
}

void Process::ApplyCCControlledOutput() {
    TrackRecord& record = CurrentRecord();
    const int zone = currentZone;
    if (!record.ccControlledOutput[zone]) return;
    if (IsNoteOff()) {
        SetNote(record.ccControlLastNote[zone]);
        return;
    }
    // Every MidiCC track of the controller number chooses anew: the highest
    // numbered one decides.
    const TrackStore& store = *trackStore;
    bool found = false;
    int note = message[1];
    for (int track = 1; track <= store.trackCount; ++track) {
        const TrackRecord& controller = store.tracks[track];
        if (controller.type != TRACK_MIDICC || controller.midiNote[0] != record.ccControlNote[zone])
            continue;
        found = true;
        note = ChooseByThreshold(record.ccControlEnabled[zone], record.ccControlThresholds[zone],
                                 record.ccControlNotes[zone], controller.lastValue[0]);
    }
    // Without its MidiCC track the zone plays the note it already has; that
    // note is still the one its note-off must carry.
    if (!found) outlet->PostLine(EngineLine::Box(FORM_NO_MIDICC_TRACK, record.ccControlNote[zone]));
    PlayOrRelease(record.ccControlLastNote[zone], note);
}

void Process::ApplyVelocityControlledOutput() {
    TrackRecord& record = CurrentRecord();
    const int zone = currentZone;
    if (!record.velocityControlledOutput[zone]) return;
    const int note = ChooseByThreshold(record.velocityControlEnabled[zone],
                                       record.velocityControlThresholds[zone],
                                       record.velocityControlNotes[zone], message[2]);
    PlayOrRelease(record.velocityControlLastNote[zone], note);
}

void Process::ApplyZoneControlledOutput(int position) {
    TrackRecord& record = CurrentRecord();
    if (!record.zoneControlledOutput) return;
    const int note = ChooseByThreshold(record.zoneControlEnabled, record.zoneControlThresholds,
                                       record.zoneControlNotes, position);
    PlayOrRelease(record.zoneControlLastNote, note);
}

void Process::StartSequenceOutput() {
    const TrackRecord& record = CurrentRecord();
    const int zone = currentZone;
    if (!record.sequenceOutput[zone] || suppressSend) return;  // a cut-off hit starts nothing
    const TrackStore& store = *trackStore;
    playbackTaps->RequestSequence(record.sequenceFile[zone], midiOutput,
                                  store.meters ? currentTrack : 0, record.sequenceOverlap[zone]);
    // The sequence plays instead of the hit's own note, even when its player
    // cannot be made later.
    suppressSend = true;
}
