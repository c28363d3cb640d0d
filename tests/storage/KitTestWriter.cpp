/*
 * Writes a kit file image field by field and records where each field starts. Kit resets the
 * writer, writes the header text, the int32 track count, one Block per track numbered from 1, and
 * the header text again as a trailer. Block writes the fields in a fixed order and skips the gated
 * ones unless After shows the writer's version is strictly newer than the gate. Before each field,
 * Mark stores the current size of the output under "track.field". Gates holds the same gates as a
 * table, so Holds can answer for any version without writing anything.
 */
#include "KitTestWriter.h"

#include "storage/KitVersion.h"

namespace {

// Field -> the version a file must be strictly after to hold it.
const std::map<std::string, std::string>& Gates() {
    // The keys must match Block's Mark names and the versions must match its After calls;
    // otherwise Holds and the written layout disagree.
    static const std::map<std::string, std::string> gates = {
        {"drumType", "0.432"},
        {"crosstalk", "0.520"},
        {"zoneControlledOutput", "0.427b"},
        {"zoneControlEnabled", "0.427b"},
        {"zoneControlNotes", "0.427b"},
        {"zoneControlThresholds", "0.427b"},
        {"sequenceOutput", "0.435"},
        {"sequenceFile", "0.435"},
        {"sequenceOverlap", "0.509"},
        {"velocityBalance", "0.430b"},
        {"ccOutputLimiterLow", "0.429b"},
        {"ccOutputLimiterHigh", "0.429b"},
        {"reservedText", "0.431b"},
    };
    return gates;
}

}  // namespace

bool KitTestWriter::Holds(const std::string& version, const std::string& field) {
    const auto gate = Gates().find(field);
    // A field not in the table is in every version. A gated field counts only for a strictly newer
    // version, so Holds("0.520", "crosstalk") is false and Holds("0.521", "crosstalk") is true.
    return gate == Gates().end() || CompareVersions(version, gate->second) > 0;
}

bool KitTestWriter::After(const char* than) const {
    return CompareVersions(version, than) > 0;
}

void KitTestWriter::Mark(int track, const char* field) {
    // For track 2 and "midiNote" the key is "2.midiNote", and the value is the number of bytes
    // written so far, which is where that field begins.
    offsets[std::to_string(track) + "." + field] = out.size();
}

std::vector<uint8_t> KitTestWriter::Kit(const std::vector<const TrackRecord*>& tracks) {
    // Clearing both lets one writer produce several kits; Offsets then describes only the latest
    // image.
    out.Clear();
    offsets.clear();
    offsets["header"] = out.size();
    out.WriteString("KOV " + version);
    offsets["count"] = out.size();
    // The count is the number of pointers given, whatever the tracks hold.
    out.WriteInt32(static_cast<int32_t>(tracks.size()));
    // Blocks are numbered from 1, so the offset keys match the store's track numbers as TracksOf
    // lists them.
    for (size_t i = 0; i < tracks.size(); ++i) Block(*tracks[i], static_cast<int>(i) + 1);
    offsets["trailer"] = out.size();
    // The trailer repeats the header text exactly, and "end" records the final size of the image.
    out.WriteString("KOV " + version);
    offsets["end"] = out.size();
    return out.bytes();
}

void KitTestWriter::Block(const TrackRecord& t, int track) {
    // Both helpers write values in array order; given the first element of a two-dimensional
    // array, they walk it row by row.
    const auto ints = [this](const int32_t* values, int count) {
        for (int i = 0; i < count; ++i) out.WriteInt32(values[i]);
    };
    const auto flags = [this](const bool* values, int count) {
        for (int i = 0; i < count; ++i) out.WriteFlag(values[i]);
    };
    const int Z = TrackRecord::ZONES;
    // For two-dimensional arrays written as ZS values, all of zone 0's slots come first, then zone
    // 1's, and so on.
    const int ZS = TrackRecord::ZONES * TrackRecord::SLOTS;
    Mark(track, "type");
    out.WriteInt32(t.type);
    if (After("0.432")) {
        Mark(track, "drumType");
        out.WriteInt32(t.drumType);
    }
    // One mark covers both texts because they alternate per zone: device then channel for zone 0,
    // then for zone 1.
    Mark(track, "deviceText/channelText");
    for (int z = 0; z < Z; ++z) {
        out.WriteString(t.deviceText[z]);
        out.WriteString(t.channelText[z]);
    }
    Mark(track, "name");
    out.WriteString(t.name);
    Mark(track, "imagePath");
    out.WriteString(t.imagePath);
    Mark(track, "inputId");
    ints(t.inputId, Z);
    Mark(track, "zoneCount");
    out.WriteInt32(t.zoneCount);
    Mark(track, "preGainOffset");
    ints(t.preGainOffset, Z);
    Mark(track, "preGain");
    ints(t.preGain, Z);
    Mark(track, "level");
    out.WriteInt32(t.level);
    Mark(track, "zoneReserved");
    ints(t.zoneReserved, Z);
    Mark(track, "retriggerTime");
    ints(t.retriggerTime, Z);
    if (After("0.520")) {
        Mark(track, "crosstalk");
        ints(t.crosstalk, Z);
    }
    Mark(track, "compressorHigh");
    ints(t.compressorHigh, Z);
    Mark(track, "compressorLow");
    ints(t.compressorLow, Z);
    // In the file the low percent comes before the high percent, unlike the order of the limits
    // above.
    Mark(track, "compressorLowPercent");
    ints(t.compressorLowPercent, Z);
    Mark(track, "compressorHighPercent");
    ints(t.compressorHighPercent, Z);
    Mark(track, "cutOffHigh");
    ints(t.cutOffHigh, Z);
    Mark(track, "cutOffLow");
    ints(t.cutOffLow, Z);
    Mark(track, "reverseCC");
    out.WriteFlag(t.reverseCC);
    Mark(track, "noteOff");
    flags(t.noteOff, Z);
    Mark(track, "levelBias");
    out.WriteInt32(t.levelBias);
    Mark(track, "midiChannel");
    ints(t.midiChannel, Z);
    Mark(track, "midiNote");
    ints(t.midiNote, Z);
    Mark(track, "antiMachineGunTime");
    ints(t.antiMachineGunTime, Z);
    Mark(track, "basicOutput");
    flags(t.basicOutput, Z);
    Mark(track, "alternatingOutput");
    flags(t.alternatingOutput, Z);
    Mark(track, "ccControlledOutput");
    flags(t.ccControlledOutput, Z);
    Mark(track, "ccControlNote");
    ints(t.ccControlNote, Z);
    Mark(track, "ccControlEnabled");
    // The address of [0][0] with ZS values writes the whole zone-by-slot table as one run.
    flags(&t.ccControlEnabled[0][0], ZS);
    Mark(track, "ccControlNotes");
    ints(&t.ccControlNotes[0][0], ZS);
    Mark(track, "ccControlThresholds");
    ints(&t.ccControlThresholds[0][0], ZS);
    Mark(track, "velocityControlledOutput");
    flags(t.velocityControlledOutput, Z);
    Mark(track, "velocityControlEnabled");
    flags(&t.velocityControlEnabled[0][0], ZS);
    Mark(track, "velocityControlNotes");
    ints(&t.velocityControlNotes[0][0], ZS);
    Mark(track, "velocityControlThresholds");
    ints(&t.velocityControlThresholds[0][0], ZS);
    // One gate covers all four zone-control fields, so a file of 0.427b or older has none of them.
    if (After("0.427b")) {
        Mark(track, "zoneControlledOutput");
        out.WriteFlag(t.zoneControlledOutput);
        Mark(track, "zoneControlEnabled");
        flags(t.zoneControlEnabled, TrackRecord::SLOTS);
        Mark(track, "zoneControlNotes");
        ints(t.zoneControlNotes, TrackRecord::SLOTS);
        Mark(track, "zoneControlThresholds");
        ints(t.zoneControlThresholds, TrackRecord::SLOTS);
    }
    if (After("0.435")) {
        Mark(track, "sequenceOutput");
        flags(t.sequenceOutput, Z);
        Mark(track, "sequenceFile");
        // Each zone's file name is written with WriteString, one after another.
        for (int z = 0; z < Z; ++z) out.WriteString(t.sequenceFile[z]);
    }
    if (After("0.509")) {
        Mark(track, "sequenceOverlap");
        flags(t.sequenceOverlap, Z);
    }
    Mark(track, "alternatingEnabled");
    flags(&t.alternatingEnabled[0][0], ZS);
    Mark(track, "alternatingNotes");
    ints(&t.alternatingNotes[0][0], ZS);
    Mark(track, "alternatingResetTime");
    ints(t.alternatingResetTime, Z);
    Mark(track, "velocityCurve");
    ints(&t.velocityCurve[0][0], Z * TrackRecord::CURVE_SIZE);
    Mark(track, "pedalEvent");
    out.WriteFlag(t.pedalEvent);
    Mark(track, "pedalThreshold");
    out.WriteInt32(t.pedalThreshold);
    Mark(track, "pedalVolume");
    out.WriteInt32(t.pedalVolume);
    Mark(track, "pedalNote");
    out.WriteInt32(t.pedalNote);
    Mark(track, "pedalSpeedIntensity");
    out.WriteInt32(t.pedalSpeedIntensity);
    Mark(track, "waitTime");
    out.WriteInt32(t.waitTime);
    Mark(track, "zonePriority");
    ints(t.zonePriority, Z);
    Mark(track, "zoneGravity");
    ints(t.zoneGravity, Z);
    if (After("0.430b")) {
        Mark(track, "velocityBalance");
        out.WriteInt32(t.velocityBalance);
    }
    Mark(track, "lastZoneIsRim");
    out.WriteFlag(t.lastZoneIsRim);
    Mark(track, "ccOutput");
    out.WriteFlag(t.ccOutput);
    Mark(track, "ccOutputChannel");
    out.WriteInt32(t.ccOutputChannel);
    Mark(track, "ccOutputNote");
    out.WriteInt32(t.ccOutputNote);
    // Low is written before high, so a test that damages one must use its own key rather than
    // assume the order.
    if (After("0.429b")) {
        Mark(track, "ccOutputLimiterLow");
        out.WriteInt32(t.ccOutputLimiterLow);
        Mark(track, "ccOutputLimiterHigh");
        out.WriteInt32(t.ccOutputLimiterHigh);
    }
    Mark(track, "ccControlledVelocity");
    flags(t.ccControlledVelocity, Z);
    Mark(track, "ccVelocityNote");
    ints(t.ccVelocityNote, Z);
    Mark(track, "curvePoints");
    for (int z = 0; z < Z; ++z) {
        // The curve points vary in length: a count, then x and y for each point. Three points take
        // four int32 values plus six more.
        out.WriteInt32(static_cast<int32_t>(t.curvePoints[z].size()));
        for (const CurvePoint& p : t.curvePoints[z]) {
            out.WriteInt32(p.x);
            out.WriteInt32(p.y);
        }
    }
    // The reserved texts are the last field of a block, so the next block or the trailer follows
    // them directly.
    if (After("0.431b")) {
        Mark(track, "reservedText");
        for (int z = 0; z < Z; ++z) out.WriteString(t.reservedText[z]);
    }
}

// Writes the value least significant byte first. The unsigned cast makes the shifts defined for
// negative values, so -1 becomes four 0xFF bytes. An offset whose four bytes pass the end throws
// std::out_of_range from at.
void PatchInt32(std::vector<uint8_t>& bytes, size_t offset, int32_t value) {
    const uint32_t bits = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) bytes.at(offset + i) = static_cast<uint8_t>(bits >> (8 * i));
}
