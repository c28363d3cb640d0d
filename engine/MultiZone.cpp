// Multi-zone tracks: the zones of one pad report one hit on several inputs at
// nearly the same time. Their velocities are collected and resolved into the
// zone that plays and a hit position 0..127 between the zones, either as soon
// as every zone has reported or by the resolver once the wait time is over.
// The resolver runs on the playback thread, which the hit wakes when a group
// begins to wait, so a group leaves on time whatever the GUI thread does.
// Every resolved note gets one note-off for the note it sent: at once for
// audio strokes, which have no release, and at the release of its zones for
// keys, game buttons and MIDI pads.

#include "engine/EngineOutlet.h"
#include "engine/MidiOutput.h"
#include "engine/PlaybackTaps.h"
#include "engine/Process.h"
#include "engine/TrackStore.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// Wait-time learn only takes spreads shorter than this, in milliseconds.
constexpr double WAIT_LEARN_LIMIT = 100.0;
constexpr int POSITION_MAX = 127;
constexpr int POSITION_CENTRE = 64;

std::atomic<bool>& groupsWaiting = Process::state.groupsWaiting;

int Zones(const TrackRecord& record) {
    return std::clamp(record.zoneCount, 1, TrackRecord::ZONES);
}

// Where a hit lies between two zones as a share of the stronger one, 0..127.
// Sums of 0 or below come only from negative gravities: such a zone counts as
// silent, so the position lies at the stronger zone's end.
int64_t Ratio(int64_t weaker, int64_t stronger) {
    if (stronger <= 0) return 0;
    return weaker * 100 / stronger * POSITION_MAX / 100;
}

int64_t HalfRatio(int64_t weaker, int64_t stronger) {
    return Ratio(weaker, stronger) / 2;
}

// Between two zones with the centre at equal strength: 0 at the first zone,
// 127 at the second.
int64_t Centred(int64_t first, int64_t second) {
    if (first > second) return HalfRatio(second, first);
    if (first == second) return POSITION_CENTRE;
    return POSITION_MAX - HalfRatio(first, second);
}

// Towards a rim: 0 at the first zone, 127 from equal strength on.
int64_t TowardsRim(int64_t first, int64_t second) {
    return first > second ? Ratio(second, first) : POSITION_MAX;
}

int64_t Limited(int64_t value) {
    return std::clamp<int64_t>(value, 0, POSITION_MAX);
}

int HitPosition(const TrackRecord& record) {
    int64_t sum[TrackRecord::ZONES];
    for (int zone = 0; zone < TrackRecord::ZONES; ++zone)
        sum[zone] = int64_t{record.zoneVelocity[zone]} + record.zoneGravity[zone];
    const bool threeZones = Zones(record) == 3;
    int64_t first;
    int64_t second = 0;
    if (record.lastZoneIsRim) {
        first = threeZones ? Centred(sum[0], sum[1]) : TowardsRim(sum[0], sum[1]);
        if (threeZones) second = TowardsRim(sum[1], sum[2]);
    } else {
        first = Centred(sum[0], sum[1]);
        if (threeZones) second = Centred(sum[1], sum[2]);
    }
    first = Limited(first);
    if (!threeZones) return static_cast<int>(first);
    return static_cast<int>((first + Limited(second)) / 2);
}

// The zone that plays: the highest velocity plus priority above 0, ties to
// the lower zone. Without any score above 0 the zone last worked on plays,
// as long as the track has it.
int Winner(const TrackRecord& record) {
    int winner = Process::currentZone >= 0 && Process::currentZone < Zones(record)
                     ? Process::currentZone
                     : 0;
    int64_t best = 0;
    for (int zone = 0; zone < Zones(record); ++zone) {
        const int64_t score = int64_t{record.zoneVelocity[zone]} + record.zonePriority[zone];
        if (score > best) {
            best = score;
            winner = zone;
        }
    }
    return winner;
}

int ZoneBit(int zone) {
    return 1 << zone;
}

// The zones that reported in the group being resolved.
int CollectedZones(const TrackRecord& record) {
    int zones = 0;
    for (int zone = 0; zone < Zones(record); ++zone)
        if (record.zoneVelocity[zone] != 0) zones |= ZoneBit(zone);
    return zones;
}

void SendNoteOff(int statusBase, int channel, int note) {
    Process::SetMessage(statusBase, channel, note, 0);
    Process::SendOut(Process::message);
}

// The zones let go of the resolved notes they hold: a note that no zone
// holds any more ends now.
void LetGo(TrackRecord& record, int zones, int statusBase) {
    for (TrackRecord::HeldNote& held : record.heldNotes) {
        if ((held.zones & zones) == 0) continue;
        held.zones &= ~zones;
        if (held.zones == 0) SendNoteOff(statusBase, held.channel, held.note);
    }
}

bool InWaitTimeLearn(int track) {
    return Process::waitTimeLearn && Process::waitTimeLearnTrack == track;
}

void LearnWaitTime(TrackRecord& record, int track) {
    if (!InWaitTimeLearn(track)) return;
    const double spread = Process::Now() - record.waitStart;
    if (record.waitTime < spread && spread < WAIT_LEARN_LIMIT) {
        record.waitTime = static_cast<int32_t>(spread + 1);
        Process::outlet->PostLearnedValue(LEARNED_WAIT_TIME, track, 0, record.waitTime);
    }
}

}  // namespace

void Process::CollectZoneVelocity(int velocity, bool pressed) {
    TrackRecord& record = CurrentRecord();
    record.zoneVelocity[currentZone] = velocity;
    record.zoneHeld[currentZone] = pressed;
    bool complete = true;
    for (int zone = 0; zone < Zones(record); ++zone)
        complete = complete && record.zoneVelocity[zone] != 0;
    if (complete) {
        ResolveMultiZone(currentTrack);
        return;
    }
    const bool begins = record.waitStart == 0.0;
    if (begins) record.waitStart = Now();
    record.waiting = true;
    groupsWaiting.store(true, std::memory_order_release);
    // Only a signal: the resolver's thread wakes and keeps the time.
    if (begins) playbackTaps->WakeResolver();
}

double Process::OnIdle() {
    if (!groupsWaiting.load(std::memory_order_acquire)) return NO_GROUP_DUE;
    std::lock_guard<std::mutex> hold(engineLock);
    if (trackStore == nullptr) return NO_GROUP_DUE;
    const double now = Now();
    bool stillWaiting = false;
    double nextDue = NO_GROUP_DUE;
    for (int track = 1; track <= trackStore->trackCount; ++track) {
        TrackRecord& record = trackStore->tracks[track];
        if (!record.waiting) continue;
        // A track in wait-time learn is resolved only when all its zones
        // report: it waits, but has no time to be resolved at.
        const bool learning = InWaitTimeLearn(track);
        const double dueIn = record.waitStart + record.waitTime - now;
        if (!learning && dueIn <= 0.0) {
            ResolveMultiZone(track);
            continue;
        }
        stillWaiting = true;
        if (!learning && (nextDue == NO_GROUP_DUE || dueIn < nextDue)) nextDue = dueIn;
    }
    groupsWaiting.store(stillWaiting, std::memory_order_release);
    return nextDue;
}

bool Process::ResolverPending() {
    if (!groupsWaiting.load(std::memory_order_acquire)) return false;
    std::lock_guard<std::mutex> hold(engineLock);
    if (trackStore == nullptr) return false;
    for (int track = 1; track <= trackStore->trackCount; ++track)
        if (trackStore->tracks[track].waiting && !InWaitTimeLearn(track)) return true;
    return false;
}

void Process::ResolveMultiZone(int track) {
    if (trackStore == nullptr || track < 1 || track > trackStore->trackCount) return;
    currentTrack = track;
    TrackRecord& record = trackStore->tracks[track];
    LearnWaitTime(record, track);
    record.waitStart = 0.0;
    record.waiting = false;

    currentZone = Winner(record);
    const int position = HitPosition(record);
    // A zone struck again before its release (an input that lost its
    // note-off) lets the pad's earlier note go just before the next one.
    LetGo(record, CollectedZones(record), 0x80);
    SetMessage(0x90, record.midiChannel[currentZone], record.midiNote[currentZone],
               record.zoneVelocity[currentZone]);
    RecordHitHistory(position);
    SendPositionCC(position);
    RunResolvedHitChain(position);
    for (int zone = 0; zone < TrackRecord::ZONES; ++zone) record.zoneVelocity[zone] = 0;
    record.releasedForm = 0;
}

void Process::HoldResolvedNote(int channel, int note) {
    TrackRecord& record = CurrentRecord();
    if (!record.noteOff[currentZone]) return;
    int held = 0;
    for (int zone = 0; zone < Zones(record); ++zone)
        if (record.zoneVelocity[zone] != 0 && record.zoneHeld[zone]) held |= ZoneBit(zone);
    if (held == 0) {
        // Audio strokes have no release, and a press released while its
        // group waited has had it: the note ends at once, as a single-zone
        // audio hit does.
        SendNoteOff(record.releasedForm != 0 ? record.releasedForm : 0x80, channel, note);
        return;
    }
    // The held zones have let go of their earlier notes, so each slot holds
    // other zones and a free one is there; should none be, the first ends.
    TrackRecord::HeldNote* slot = &record.heldNotes[0];
    for (TrackRecord::HeldNote& candidate : record.heldNotes)
        if (candidate.zones == 0) {
            slot = &candidate;
            break;
        }
    if (slot->zones != 0) SendNoteOff(0x80, slot->channel, slot->note);
    *slot = {held, channel, note};
}

void Process::ReleaseCollectedZone(int statusBase) {
    TrackRecord& record = CurrentRecord();
    const int zone = currentZone;
    if (!record.zoneHeld[zone]) return;  // its press was not collected, or is released
    record.zoneHeld[zone] = false;
    if (record.waiting && record.zoneVelocity[zone] != 0) record.releasedForm = statusBase;
    LetGo(record, ZoneBit(zone), statusBase);
}

void Process::RecordHitHistory(int position) {
    TrackRecord& record = CurrentRecord();
    const int velocity =
        std::clamp(record.zoneVelocity[currentZone], 0, TrackRecord::HISTORY_ROWS - 1);
    const int row = std::clamp(position, 0, TrackRecord::HISTORY_ROWS - 1);
    // A record that was never added as a track has no rings; the columns
    // move on all the same, as they are shared by every track.
    if (record.positionHistory && record.velocityHistory) {
        record.positionHistory[velocity][positionRingIndex] = static_cast<uint8_t>(row);
        record.velocityHistory[row][velocityRingIndex] = static_cast<uint8_t>(velocity);
    }
    positionRingIndex = (positionRingIndex + 1) % TrackRecord::HISTORY_COLUMNS;
    velocityRingIndex = (velocityRingIndex + 1) % TrackRecord::HISTORY_COLUMNS;
}

void Process::SendPositionCC(int position) {
    const TrackRecord& record = CurrentRecord();
    if (!record.ccOutput) return;
    int value = position;
    if (value < record.ccOutputLimiterLow) value = record.ccOutputLimiterLow;
    if (value > record.ccOutputLimiterHigh) value = record.ccOutputLimiterHigh;
    std::vector<unsigned char>& positionMessage = state.values.positionMessage;
    SetMessage(positionMessage, 0xB0, record.ccOutputChannel, record.ccOutputNote, value);
    if (midiOutput != nullptr) midiOutput->Send(positionMessage);
    if (outlet->IsStatusLogShown()) outlet->PostLine(EngineLine::Output(positionMessage));
}
