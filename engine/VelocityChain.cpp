// The steps that turn a Trigger zone's incoming velocity into the velocity
// of its note. Each works on Process::message with the current track and zone.

#include "engine/EngineOutlet.h"
#include "engine/Process.h"
#include "engine/TrackStore.h"

#include <algorithm>
#include <cstdint>

namespace {

int Velocity() {
    return Process::message[2];
}

void SetVelocity(int velocity) {
    Process::message[2] = static_cast<unsigned char>(velocity);
}

// Elapsed engine time since a stored time, in whole milliseconds.
int64_t ElapsedSince(double now, double then) {
    return static_cast<int64_t>(now - then);
}

// Probes of the anti-machine-gun search: one per 8-bit velocity value at most.
constexpr int MACHINE_GUN_PROBES = 256;

bool IsRetriggerWhileLearning(TrackRecord& record, int zone, double now) {
    if (Process::currentTrack != Process::retriggerLearnTrack ||
        zone != Process::retriggerLearnZone)
        return false;
    const TrackStore& store = *Process::trackStore;
    const int64_t elapsed = ElapsedSince(now, record.lastHitTime[zone]);
    if (record.retriggerTime[zone] < elapsed && elapsed < store.retriggerThreshold) {
        record.retriggerTime[zone] = static_cast<int32_t>(elapsed);
        Process::outlet->PostLearnedValue(LEARNED_RETRIGGER_TIME, Process::currentTrack, zone,
                                          record.retriggerTime[zone]);
        return false;
    }
    if (elapsed >= store.retriggerThreshold) {
        record.lastHitTime[zone] = now;
        return false;
    }
    return true;
}

}  // namespace

bool Process::IsRetrigger(int velocity) {
    TrackRecord& record = CurrentRecord();
    const int zone = currentZone;
    const double now = Now();
    if (retriggerLearn) return IsRetriggerWhileLearning(record, zone, now);

    const TrackStore& store = *trackStore;
    const int64_t elapsed = ElapsedSince(now, record.lastHitTime[zone]);
    const bool keep =
        elapsed > record.retriggerTime[zone] + store.retriggerSafty  // outside the mask
        || velocity > record.lastValue[zone] + store.flamAdjustment  // a louder flam
        || (record.maskedVelocity[zone] != 0 &&
            velocity > record.maskedVelocity[zone] + store.rollAdjustment);  // a roll
    if (!keep) {
        record.maskedVelocity[zone] = velocity;
        return true;
    }
    record.lastHitTime[zone] = now;
    record.lastValue[zone] = velocity;
    record.maskedVelocity[zone] = 0;
    return false;
}

void Process::ApplyCCControlledVelocity() {
    const TrackRecord& record = CurrentRecord();
    if (!record.ccControlledVelocity[currentZone]) return;
    const TrackStore& store = *trackStore;
    for (int track = 1; track <= store.trackCount; ++track) {
        const TrackRecord& controller = store.tracks[track];
        if (controller.type == TRACK_MIDICC &&
            controller.midiNote[0] == record.ccVelocityNote[currentZone])
            SetVelocity(DataByte(controller.lastValue[0]));
    }
}

void Process::ApplyPreGainOffset() {
    SetVelocity(std::clamp(Velocity() + CurrentRecord().preGainOffset[currentZone], 1, 127));
}

void Process::CheckCutOff() {
    const TrackRecord& record = CurrentRecord();
    if (Velocity() > record.cutOffHigh[currentZone] || Velocity() < record.cutOffLow[currentZone])
        suppressSend = true;
}

void Process::ApplyVelocityCurve() {
    const int velocity = Velocity();
    if (velocity == 0) return;
    const int index = std::min(velocity, TrackRecord::CURVE_SIZE) - 1;
    SetVelocity(CurrentRecord().velocityCurve[currentZone][index] & 0xFF);
}

void Process::ApplyLevel() {
    SetVelocity(std::clamp(Velocity() + CurrentRecord().levelBias - 127, 1, 127));
}

void Process::ApplyAntiMachineGun() {
    TrackRecord& record = CurrentRecord();
    const int zone = currentZone;
    const double now = Now();
    const int window = record.antiMachineGunTime[zone];
    uint8_t velocity = static_cast<uint8_t>(Velocity());
    // Try v, v + 1, v - 1, v + 2, ... until a value was not sent within the
    // window. A value never sent is free, and the search gives up after one
    // probe per 8-bit value, so it ends even when every value is taken.
    int step = 1;
    bool up = true;
    for (int probe = 0; window > 0 && probe < MACHINE_GUN_PROBES; ++probe) {
        const double sent = record.velocitySentTime[zone][velocity];
        if (sent == 0.0 || window <= ElapsedSince(now, sent)) break;
        velocity = static_cast<uint8_t>(up ? velocity + step : velocity - step);
        ++step;
        up = !up;
    }
    record.velocitySentTime[zone][velocity] = now;

    int result = velocity;
    if (result > record.cutOffHigh[zone]) result = record.cutOffHigh[zone];
    if (result < record.cutOffLow[zone]) result = record.cutOffLow[zone];
    const int ceiling =
        (record.compressorHigh[zone] - 127) * record.compressorHighPercent[zone] / 100 + 127;
    if (result > ceiling) result = ceiling;
    const int floor = record.compressorLowPercent[zone] * record.compressorLow[zone] / 100;
    if (result < floor) result = floor;
    // A note-on leaves with a velocity of 1 to 127: 0 would be a note-off.
    SetVelocity(std::clamp(result, 1, 127));
}
