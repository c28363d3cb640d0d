/*
 * Builds the empty-slot state of a track record. The constructor and Reset give every field its
 * default through a recursive Fill, which treats flat per-zone arrays and two-dimensional slot or
 * curve tables alike. Rings are made only by MakeHistoryRings; Reset merely clears the rings a
 * record already has.
 */
#include "engine/TrackRecord.h"

#include <algorithm>
#include <iterator>
#include <type_traits>

namespace {

// Fills every element of a (possibly nested) array with one value.
template <typename T, size_t N, typename V>
void Fill(T (&table)[N], const V& value) {
    // For a table such as int32_t[ZONES][SLOTS], T is int32_t[SLOTS], so each row recurses down to
    // std::fill. The static_cast lets one literal fill ints, doubles or bools, and lets a
    // std::string fill string arrays.
    if constexpr (std::is_array_v<T>) {
        for (auto& row : table) Fill(row, value);
    } else {
        std::fill(std::begin(table), std::end(table), static_cast<T>(value));
    }
}

}  // namespace

// Reset overwrites x and y again. The constructor makes no rings, so a new record has none until
// MakeHistoryRings.
TrackRecord::TrackRecord() : x(0), y(0) {
    Reset();
}

void TrackRecord::MakeHistoryRings() {
    // Any rings the record already had are replaced.
    positionHistory = HistoryRing::Make();
    velocityHistory = HistoryRing::Make();
}

void TrackRecord::Reset() {
    type = TRACK_EMPTY;
    drumType = 0;
    x = 0;
    y = 0;
    name.clear();
    imagePath.clear();
    number = 0;
    zoneCount = 1;
    Fill(deviceText, std::string("no device selected"));
    Fill(channelText, std::string());
    Fill(inputId, 0);
    Fill(zoneReserved, 0);
    waitTime = 10;
    Fill(preGainOffset, 0);
    Fill(preGain, 500);
    Fill(retriggerTime, 0);
    Fill(crosstalk, 0);
    // High bounds start at 127 and low bounds at 0, the two ends of the MIDI data range.
    Fill(compressorHigh, 127);
    Fill(compressorHighPercent, 100);
    Fill(compressorLow, 0);
    Fill(compressorLowPercent, 100);
    Fill(cutOffHigh, 127);
    Fill(cutOffLow, 0);
    Fill(lastHitTime, 0.0);
    Fill(lastValue, 0);
    Fill(maskedVelocity, 0);
    reverseCC = false;
    Fill(noteOff, true);
    Fill(noteOffSent, false);
    for (auto& points : curvePoints) points.clear();
    // The curve is zero here. AppendTrack fills it with the identity (input v gives v) for Trigger
    // tracks.
    Fill(velocityCurve, 0);
    Fill(velocitySentTime, 0.0);
    Fill(antiMachineGunTime, 0);
    Fill(ccControlledVelocity, false);
    Fill(ccVelocityNote, 0);
    Fill(basicOutput, false);
    Fill(alternatingOutput, false);
    Fill(alternatingRandom, false);
    Fill(alternatingEnabled, false);
    Fill(alternatingNotes, 0);
    Fill(alternatingResetTime, 1000);
    Fill(alternatingStep, 0);
    Fill(alternatingLastTime, 0.0);
    Fill(alternatingLastNote, 0);
    Fill(ccControlledOutput, false);
    Fill(ccControlNote, 0);
    Fill(ccControlEnabled, false);
    Fill(ccControlNotes, 0);
    Fill(ccControlThresholds, 0);
    Fill(ccControlLastNote, 0);
    Fill(velocityControlledOutput, false);
    Fill(velocityControlEnabled, false);
    Fill(velocityControlNotes, 0);
    Fill(velocityControlThresholds, 0);
    Fill(velocityControlLastNote, 0);
    zoneControlledOutput = false;
    Fill(zoneControlEnabled, false);
    Fill(zoneControlNotes, 0);
    Fill(zoneControlThresholds, 0);
    zoneControlLastNote = 0;
    Fill(sequenceOutput, false);
    Fill(sequenceFile, std::string());
    Fill(sequenceOverlap, false);
    pedalEvent = false;
    pedalThreshold = 0;
    pedalPeak = 0;
    pedalFallTime = 0.0;
    pedalVolume = 127;
    pedalNote = 1;
    pedalSpeedIntensity = 100;
    pedalArmed = false;
    level = 100;
    levelBias = 127;
    // Every zone, and ccOutputChannel below, defaults to MIDI channel 10.
    Fill(midiChannel, 10);
    Fill(midiNote, 0);
    Fill(wheelValue, 0);
    Fill(zoneVelocity, 0);
    waiting = false;
    waitStart = 0.0;
    Fill(zoneHeld, false);
    releasedForm = 0;
    Fill(heldNotes, HeldNote());
    Fill(zonePriority, 0);
    Fill(zoneGravity, 0);
    velocityBalance = 0;
    // The rings are cleared, not freed. DeleteTrack frees a released slot's rings itself by
    // assigning empty HistoryRing values.
    positionHistory.Clear();
    velocityHistory.Clear();
    lastZoneIsRim = true;
    ccOutput = false;
    ccOutputChannel = 10;
    ccOutputNote = 1;
    ccOutputLimiterHigh = 127;
    ccOutputLimiterLow = 0;
    Fill(reservedText, std::string());
}
