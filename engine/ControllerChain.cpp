// MidiCC tracks: a continuous input (typically a hi-hat pedal) sent as a
// control change on the track's controller number and channel, reversed and
// limited as set, with an optional pedal-down note whose velocity grows with
// the speed of the closing movement.

#include "engine/Process.h"
#include "engine/TrackStore.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr int VALUE_MAX = 127;
// Velocity span of the pedal note between the fastest and the slowest close.
constexpr int PEDAL_VELOCITY_SPAN = 126;
// pedalFallTime while no value below the peak has come since the peak: a
// close from there happened in one step.
constexpr double NO_FALL_SINCE_PEAK = -1.0;

int Reversed(const TrackRecord& record, int value) {
    return record.reverseCC ? VALUE_MAX - value : value;
}

// Process::message = the controller message of the current zone with value.
void BuildControllerMessage(const TrackRecord& record, int value) {
    const int zone = Process::currentZone;
    Process::SetMessage(0xB0, record.midiChannel[zone], record.midiNote[zone], value);
}

// MIDI and the wheel send only changed values and test the pedal after the limit.
void SendIfChanged(TrackRecord& record) {
    const int value = Process::message[2];
    if (value == record.lastValue[0]) return;
    record.lastValue[0] = value;
    Process::DetectPedalEvent();
    Process::SendOut(Process::message);
}

// Buttons, keys and axes send every value and test the pedal before the limit.
void SendEvery(const TrackRecord& record, int value) {
    BuildControllerMessage(record, value);
    Process::DetectPedalEvent();
    Process::ClampCCValue();
    Process::SendOut(Process::message);
}

// Velocity of the pedal note for a close that took `elapsed` ms: the full
// volume for an instant close, falling linearly to 126 less at the speed
// intensity and beyond. The closing time keeps its fraction of a millisecond
// until the share is taken, so that a short intensity still grades finely.
int PedalVelocity(const TrackRecord& record, double elapsed) {
    const int64_t intensity = record.pedalSpeedIntensity;
    int64_t share = 0;  // 0 = instant close .. 100 = slowest
    // Without a speed intensity every close plays the full volume.
    if (intensity > 0 && elapsed > 0.0) {
        const double took = std::min(elapsed, static_cast<double>(intensity));
        share = static_cast<int64_t>(took * 100.0 / static_cast<double>(intensity));
    }
    return std::clamp<int64_t>(record.pedalVolume - share * PEDAL_VELOCITY_SPAN / 100, 1,
                               VALUE_MAX);
}

void SendPedalNote(const TrackRecord& record, int velocity) {
    std::vector<unsigned char>& pedalMessage = Process::state.values.pedalMessage;
    Process::SetMessage(pedalMessage, 0x90, record.midiChannel[0], record.pedalNote, velocity);
    Process::SendOut(pedalMessage);
}

}  // namespace

void Process::ControllerFromMidi(int value) {
    TrackRecord& record = CurrentRecord();
    BuildControllerMessage(record, Reversed(record, value));
    ClampCCValue();
    SendIfChanged(record);
}

void Process::ControllerFromWheel(bool up) {
    TrackRecord& record = CurrentRecord();
    const int zone = currentZone;
    const int step = trackStore->mouseSensitivity;
    const bool raise = up != record.reverseCC;
    const int64_t moved = int64_t{record.wheelValue[zone]} + (raise ? step : -int64_t{step});
    record.wheelValue[zone] = static_cast<int32_t>(std::clamp<int64_t>(moved, 0, VALUE_MAX));
    BuildControllerMessage(record, record.wheelValue[zone]);
    ClampCCValue();
    record.wheelValue[zone] = message[2];
    SendIfChanged(record);
}

void Process::ControllerFromSwitch(bool pressed) {
    const TrackRecord& record = CurrentRecord();
    SendEvery(record, Reversed(record, pressed ? VALUE_MAX : 0));
}

void Process::ControllerFromAxis(int value) {
    const TrackRecord& record = CurrentRecord();
    SendEvery(record, Reversed(record, std::clamp(value, 0, VALUE_MAX)));
}

void Process::ClampCCValue() {
    const TrackRecord& record = CurrentRecord();
    int value = message[2];
    if (value > record.compressorHigh[currentZone]) value = record.compressorHigh[currentZone];
    if (value < record.compressorLow[currentZone]) value = record.compressorLow[currentZone];
    message[2] = DataByte(value);
}

void Process::DetectPedalEvent() {
    TrackRecord& record = CurrentRecord();
    if (!record.pedalEvent) return;
    const int value = message[2];
    // The closing time runs from the whole millisecond of the last fall to
    // the exact time now.
    const double now = Now();
    if (value <= record.pedalThreshold && record.pedalArmed) {
        // A close with no value below the peak since the peak (a switch, a
        // key release, a pedal read in one step) is the fastest close there is.
        const double elapsed =
            record.pedalFallTime == NO_FALL_SINCE_PEAK ? 0.0 : now - record.pedalFallTime;
        SendPedalNote(record, PedalVelocity(record, elapsed));
        record.pedalPeak = 0;
        record.pedalArmed = false;
    }
    if (value > record.pedalThreshold) record.pedalArmed = true;
    if (value > record.pedalPeak) {
        record.pedalPeak = value;
        record.pedalFallTime = NO_FALL_SINCE_PEAK;
    }
    if (value < record.pedalPeak) record.pedalFallTime = std::floor(now);
}
