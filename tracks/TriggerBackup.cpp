/*
 * Copies the fields a Trigger settings window edits between a live record and a kept copy, in
 * either direction. Both directions use one list, so Take and Restore always agree on what is
 * saved. The Put overloads choose by type: a plain field is assigned, and a built-in array is
 * walked element by element. Each element goes back through Put, so an array of arrays copies
 * every cell. Take fills the backup from the record, and Restore writes the same fields back,
 * leaving every field not listed exactly as it was.
 */
#include "tracks/TriggerBackup.h"

#include <cstddef>

namespace {

// Chosen for any field that is not a built-in array, because a built-in array cannot be assigned
// as a whole.
template <class T>
void Put(const T& from, T& to) {
    to = from;
}

// Chosen for a built-in array of N elements. Each element goes back through Put, so a per-zone
// table such as velocityCurve ([zone][i]) lands here twice and is copied in full.
template <class T, std::size_t N>
void Put(const T (&from)[N], T (&to)[N]) {
    for (std::size_t i = 0; i < N; ++i) Put(from[i], to[i]);
}

// The one list of what the settings window edits.
void CopyEditedSettings(const TrackRecord& from, TrackRecord& to) {
    // Track-wide.
    Put(from.drumType, to.drumType);
    // A field the window edits must have a line here. A field left out keeps its edited value
    // after Cancel, and it is not saved at Ok.
    Put(from.zoneCount, to.zoneCount);
    Put(from.waitTime, to.waitTime);
    Put(from.zoneControlledOutput, to.zoneControlledOutput);
    Put(from.zoneControlEnabled, to.zoneControlEnabled);
    Put(from.zoneControlNotes, to.zoneControlNotes);
    Put(from.zoneControlThresholds, to.zoneControlThresholds);
    Put(from.velocityBalance, to.velocityBalance);
    Put(from.lastZoneIsRim, to.lastZoneIsRim);
    Put(from.ccOutput, to.ccOutput);
    Put(from.ccOutputChannel, to.ccOutputChannel);
    Put(from.ccOutputNote, to.ccOutputNote);
    Put(from.ccOutputLimiterHigh, to.ccOutputLimiterHigh);
    Put(from.ccOutputLimiterLow, to.ccOutputLimiterLow);
    // Input, per zone.
    Put(from.deviceText, to.deviceText);
    Put(from.channelText, to.channelText);
    Put(from.inputId, to.inputId);
    Put(from.zoneReserved, to.zoneReserved);
    // Levels and dynamics, per zone.
    Put(from.preGain, to.preGain);
    Put(from.preGainOffset, to.preGainOffset);
    Put(from.retriggerTime, to.retriggerTime);
    Put(from.crosstalk, to.crosstalk);
    Put(from.compressorLow, to.compressorLow);
    Put(from.compressorHigh, to.compressorHigh);
    Put(from.compressorLowPercent, to.compressorLowPercent);
    Put(from.compressorHighPercent, to.compressorHighPercent);
    Put(from.cutOffLow, to.cutOffLow);
    Put(from.cutOffHigh, to.cutOffHigh);
    Put(from.antiMachineGunTime, to.antiMachineGunTime);
    Put(from.ccControlledVelocity, to.ccControlledVelocity);
    Put(from.ccVelocityNote, to.ccVelocityNote);
    Put(from.curvePoints, to.curvePoints);
    Put(from.velocityCurve, to.velocityCurve);
    // Output, per zone.
    Put(from.midiNote, to.midiNote);
    Put(from.midiChannel, to.midiChannel);
    Put(from.noteOff, to.noteOff);
    Put(from.basicOutput, to.basicOutput);
    Put(from.alternatingOutput, to.alternatingOutput);
    Put(from.alternatingRandom, to.alternatingRandom);
    Put(from.alternatingEnabled, to.alternatingEnabled);
    Put(from.alternatingNotes, to.alternatingNotes);
    Put(from.alternatingResetTime, to.alternatingResetTime);
    Put(from.ccControlledOutput, to.ccControlledOutput);
    Put(from.ccControlNote, to.ccControlNote);
    Put(from.ccControlEnabled, to.ccControlEnabled);
    Put(from.ccControlNotes, to.ccControlNotes);
    Put(from.ccControlThresholds, to.ccControlThresholds);
    Put(from.velocityControlledOutput, to.velocityControlledOutput);
    Put(from.velocityControlEnabled, to.velocityControlEnabled);
    Put(from.velocityControlNotes, to.velocityControlNotes);
    Put(from.velocityControlThresholds, to.velocityControlThresholds);
    Put(from.sequenceOutput, to.sequenceOutput);
    Put(from.sequenceFile, to.sequenceFile);
    Put(from.sequenceOverlap, to.sequenceOverlap);
    // Multi-zone, per zone.
    Put(from.zonePriority, to.zonePriority);
    Put(from.zoneGravity, to.zoneGravity);
}

}  // namespace

// Only the listed fields of values are filled. The rest of that record keeps whatever it held,
// which is why Values() is meaningful only for the edited fields.
void TriggerBackup::Take(const TrackRecord& record) {
    CopyEditedSettings(record, values);
}

// Writes only the listed fields. The record's name, picture, level, kind, number and engine state
// stay untouched.
void TriggerBackup::Restore(TrackRecord& record) const {
    CopyEditedSettings(values, record);
}
