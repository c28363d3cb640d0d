/*
 * Describes each stored field of a track record once, in a table whose entry order is the byte
 * order of a track in a kit file. Writing, reading, range handling, comparison and copying are all
 * driven from that one table. Each entry gives a type, a count of consecutive values and an
 * accessor returning the member's address. It may also carry a version gate, a range rule and a
 * second text table. TrackFields builds the table on first use, and the per-field functions switch
 * on the type and walk count values from that address.
 */
#include "storage/TrackFields.h"

#include "engine/TrackStore.h"
#include "storage/BoundedReader.h"
#include "storage/ByteWriter.h"
#include "storage/KitVersion.h"

#include <algorithm>

namespace {

constexpr int32_t MIDI_MAX = 127;  // notes, controller numbers and velocities are 7 bits
constexpr int Z = TrackRecord::ZONES;
// A table field's count must equal the number of values the member holds contiguously, since every
// function treats the accessor's address as one flat run of count values.
constexpr int ZONE_SLOTS = TrackRecord::ZONES * TrackRecord::SLOTS;
constexpr int ZONE_CURVE = TrackRecord::ZONES * TrackRecord::CURVE_SIZE;

// The address of a field (its first value for a table).
#define AT(member) [](TrackRecord& r) -> void* { return &r.member; }

// A plain field: in every version, any value accepted, no second table. The helpers below each
// return a copy with one more member set, so they nest in any order, as Clamped(Gated(...)) does.
TrackField F(const char* name, FieldType type, int count, void* (*at)(TrackRecord&)) {
    return TrackField{name, type, count, nullptr, RangeRule::ANY_VALUE, 0, 0, at, nullptr};
}

// The field is stored only in files of a version strictly after presentAfter: crosstalk, gated at
// "0.520", is absent from a 0.520 file and present in a 0.521 one.
TrackField Gated(TrackField field, const char* presentAfter) {
    field.presentAfter = presentAfter;
    return field;
}

// Both bounds are inclusive; the rule picks whether FieldInRange or ClampField acts on the field.
TrackField Ranged(TrackField field, RangeRule rule, int32_t minimum, int32_t maximum) {
    field.range = rule;
    field.minimum = minimum;
    field.maximum = maximum;
    return field;
}

// Values that would leave the MIDI range or break the store: the file is corrupt.
TrackField Checked(TrackField field, int32_t minimum, int32_t maximum) {
    // One value outside fails the whole field in FieldInRange, for example a midiChannel of 0 or
    // 17 in any zone.
    return Ranged(field, RangeRule::REJECT_OUTSIDE, minimum, maximum);
}

// Settings whose controls keep them in range: a stray value is brought in,
// so the engine's arithmetic on them stays within bounds.
TrackField Clamped(TrackField field, int32_t minimum, int32_t maximum) {
    // ClampField moves each value to the nearer bound: a stored preGain of 1500 becomes 1000, and
    // a preGainOffset of -200 becomes -127.
    return Ranged(field, RangeRule::CLAMP_OUTSIDE, minimum, maximum);
}

// Only ZONE_LABELS entries get a second accessor; the accessor gives the device texts and paired
// the channel texts, and every type switch below uses both.
TrackField Paired(TrackField field, void* (*paired)(TrackRecord&)) {
    field.paired = paired;
    return field;
}

// Moving, removing or inserting an entry changes where every later field is found in a file. A
// gated entry occupies its place only in files for which FieldPresentIn holds.
std::vector<TrackField> BuildTable() {
    using T = FieldType;
    // The zone-control entries are gated at "0.427b", the oldest version CheckFileVersion accepts,
    // so among readable files only those written by 0.427b itself lack them.
    return {
        Checked(F("type", T::INT32, 1, AT(type)), TRACK_TRIGGER, TRACK_MIDICC),
        Gated(F("drumType", T::INT32, 1, AT(drumType)), "0.432"),
        Paired(F("deviceText/channelText", T::ZONE_LABELS, Z, AT(deviceText)), AT(channelText)),
        F("name", T::TEXT, 1, AT(name)),
        F("imagePath", T::TEXT, 1, AT(imagePath)),
        F("inputId", T::INT32, Z, AT(inputId)),
        Checked(F("zoneCount", T::INT32, 1, AT(zoneCount)), 1, Z),
        Clamped(F("preGainOffset", T::INT32, Z, AT(preGainOffset)), -127, 127),
        Clamped(F("preGain", T::INT32, Z, AT(preGain)), 0, 1000),
        Clamped(F("level", T::INT32, 1, AT(level)), 0, 200),
        F("zoneReserved", T::INT32, Z, AT(zoneReserved)),
        F("retriggerTime", T::INT32, Z, AT(retriggerTime)),
        Gated(F("crosstalk", T::INT32, Z, AT(crosstalk)), "0.520"),
        Clamped(F("compressorHigh", T::INT32, Z, AT(compressorHigh)), 0, MIDI_MAX),
        Clamped(F("compressorLow", T::INT32, Z, AT(compressorLow)), 0, MIDI_MAX),
        Clamped(F("compressorLowPercent", T::INT32, Z, AT(compressorLowPercent)), 0, 100),
        Clamped(F("compressorHighPercent", T::INT32, Z, AT(compressorHighPercent)), 0, 100),
        Clamped(F("cutOffHigh", T::INT32, Z, AT(cutOffHigh)), 0, MIDI_MAX),
        Clamped(F("cutOffLow", T::INT32, Z, AT(cutOffLow)), 0, MIDI_MAX),
        F("reverseCC", T::FLAG, 1, AT(reverseCC)),
        F("noteOff", T::FLAG, Z, AT(noteOff)),
        Clamped(F("levelBias", T::INT32, 1, AT(levelBias)), 0, 254),
        Checked(F("midiChannel", T::INT32, Z, AT(midiChannel)), 1, 16),
        // A track's own note may lie above the MIDI range in kits of 93 tracks
        // or more (its first note is its number + 35): kept as stored, sent as 127.
        Checked(F("midiNote", T::INT32, Z, AT(midiNote)), 0, TrackStore::HIGHEST_STORED_NOTE),
        F("antiMachineGunTime", T::INT32, Z, AT(antiMachineGunTime)),
        F("basicOutput", T::FLAG, Z, AT(basicOutput)),
        F("alternatingOutput", T::FLAG, Z, AT(alternatingOutput)),
        F("ccControlledOutput", T::FLAG, Z, AT(ccControlledOutput)),
        Checked(F("ccControlNote", T::INT32, Z, AT(ccControlNote)), 0, MIDI_MAX),
        F("ccControlEnabled", T::FLAG, ZONE_SLOTS, AT(ccControlEnabled)),
        Checked(F("ccControlNotes", T::INT32, ZONE_SLOTS, AT(ccControlNotes)), 0, MIDI_MAX),
        F("ccControlThresholds", T::INT32, ZONE_SLOTS, AT(ccControlThresholds)),
        F("velocityControlledOutput", T::FLAG, Z, AT(velocityControlledOutput)),
        F("velocityControlEnabled", T::FLAG, ZONE_SLOTS, AT(velocityControlEnabled)),
        Checked(F("velocityControlNotes", T::INT32, ZONE_SLOTS, AT(velocityControlNotes)), 0,
                MIDI_MAX),
        F("velocityControlThresholds", T::INT32, ZONE_SLOTS, AT(velocityControlThresholds)),
        Gated(F("zoneControlledOutput", T::FLAG, 1, AT(zoneControlledOutput)), "0.427b"),
        Gated(F("zoneControlEnabled", T::FLAG, TrackRecord::SLOTS, AT(zoneControlEnabled)),
              "0.427b"),
        Checked(Gated(F("zoneControlNotes", T::INT32, TrackRecord::SLOTS, AT(zoneControlNotes)),
                      "0.427b"),
                0, MIDI_MAX),
        Gated(F("zoneControlThresholds", T::INT32, TrackRecord::SLOTS, AT(zoneControlThresholds)),
              "0.427b"),
        Gated(F("sequenceOutput", T::FLAG, Z, AT(sequenceOutput)), "0.435"),
        Gated(F("sequenceFile", T::TEXT, Z, AT(sequenceFile)), "0.435"),
        Gated(F("sequenceOverlap", T::FLAG, Z, AT(sequenceOverlap)), "0.509"),
        F("alternatingEnabled", T::FLAG, ZONE_SLOTS, AT(alternatingEnabled)),
        Checked(F("alternatingNotes", T::INT32, ZONE_SLOTS, AT(alternatingNotes)), 0, MIDI_MAX),
        F("alternatingResetTime", T::INT32, Z, AT(alternatingResetTime)),
        Checked(F("velocityCurve", T::INT32, ZONE_CURVE, AT(velocityCurve)), 0, MIDI_MAX),
        F("pedalEvent", T::FLAG, 1, AT(pedalEvent)),
        Clamped(F("pedalThreshold", T::INT32, 1, AT(pedalThreshold)), 0, MIDI_MAX),
        Clamped(F("pedalVolume", T::INT32, 1, AT(pedalVolume)), 1, MIDI_MAX),
        Checked(F("pedalNote", T::INT32, 1, AT(pedalNote)), 0, MIDI_MAX),
        F("pedalSpeedIntensity", T::INT32, 1, AT(pedalSpeedIntensity)),
        F("waitTime", T::INT32, 1, AT(waitTime)),
        F("zonePriority", T::INT32, Z, AT(zonePriority)),
        F("zoneGravity", T::INT32, Z, AT(zoneGravity)),
        Clamped(Gated(F("velocityBalance", T::INT32, 1, AT(velocityBalance)), "0.430b"), 0,
                MIDI_MAX),
        F("lastZoneIsRim", T::FLAG, 1, AT(lastZoneIsRim)),
        F("ccOutput", T::FLAG, 1, AT(ccOutput)),
        Checked(F("ccOutputChannel", T::INT32, 1, AT(ccOutputChannel)), 1, 16),
        Checked(F("ccOutputNote", T::INT32, 1, AT(ccOutputNote)), 0, MIDI_MAX),
        Clamped(Gated(F("ccOutputLimiterLow", T::INT32, 1, AT(ccOutputLimiterLow)), "0.429b"), 0,
                MIDI_MAX),
        Clamped(Gated(F("ccOutputLimiterHigh", T::INT32, 1, AT(ccOutputLimiterHigh)), "0.429b"), 0,
                MIDI_MAX),
        F("ccControlledVelocity", T::FLAG, Z, AT(ccControlledVelocity)),
        Checked(F("ccVelocityNote", T::INT32, Z, AT(ccVelocityNote)), 0, MIDI_MAX),
        F("curvePoints", T::CURVE_POINTS, Z, AT(curvePoints)),
        Gated(F("reservedText", T::TEXT, Z, AT(reservedText)), "0.431b"),
    };
}

#undef AT

// The table's accessors take a changeable record; reading through them
// changes nothing, so a const record may be passed.
TrackRecord& Open(const TrackRecord& record) {
    // Values and PairedTexts take const records even for ReadField, ClampField and CopyField's
    // target, whose callers pass records that are not const, so those writes land in a changeable
    // object.
    return const_cast<TrackRecord&>(record);
}

// Value must match the field's type as each switch pairs them: int32_t for INT32, bool for FLAG,
// std::string for TEXT and ZONE_LABELS, and a CurvePoint vector for CURVE_POINTS.
template <class Value>
Value* Values(const TrackField& field, const TrackRecord& record) {
    return static_cast<Value*>(field.at(Open(record)));
}

// Valid only for ZONE_LABELS entries; every other entry's paired accessor is null.
std::string* PairedTexts(const TrackField& field, const TrackRecord& record) {
    return static_cast<std::string*>(field.paired(Open(record)));
}

}  // namespace

// A function-local static is initialised once, even when threads race. Every call returns the same
// vector, so entry pointers and names stay valid for the program's life.
const std::vector<TrackField>& TrackFields() {
    static const std::vector<TrackField> table = BuildTable();
    return table;
}

// With no gate the field is always present; otherwise "0.435" files lack sequenceOutput, while
// "0.435b" and "0.5" files hold it.
bool FieldPresentIn(const TrackField& field, const std::string& version) {
    return !field.presentAfter || VersionAfter(version, field.presentAfter);
}

// Values go back to back with no count prefix except per-zone curve lists. No gate is tested, so
// the output always holds the full table's layout.
void WriteField(const TrackField& field, const TrackRecord& record, ByteWriter& out) {
    switch (field.type) {
        case FieldType::INT32: {
            const int32_t* values = Values<int32_t>(field, record);
            for (int i = 0; i < field.count; ++i) out.WriteInt32(values[i]);
            break;
        }
        case FieldType::FLAG: {
            const bool* flags = Values<bool>(field, record);
            for (int i = 0; i < field.count; ++i) out.WriteFlag(flags[i]);
            break;
        }
        case FieldType::TEXT: {
            const std::string* texts = Values<std::string>(field, record);
            for (int i = 0; i < field.count; ++i) out.WriteString(texts[i]);
            break;
        }
        // Zone by zone, device text then channel text, rather than one table after the other.
        case FieldType::ZONE_LABELS: {
            const std::string* devices = Values<std::string>(field, record);
            const std::string* channels = PairedTexts(field, record);
            for (int i = 0; i < field.count; ++i) {
                out.WriteString(devices[i]);
                out.WriteString(channels[i]);
            }
            break;
        }
        // Each zone is its point count, then x and y per point: 3 points take 4 + 3 × 8 = 28
        // bytes.
        case FieldType::CURVE_POINTS: {
            const std::vector<CurvePoint>* zones = Values<std::vector<CurvePoint>>(field, record);
            for (int i = 0; i < field.count; ++i) {
                out.WriteInt32(static_cast<int32_t>(zones[i].size()));
                for (const CurvePoint& point : zones[i]) {
                    out.WriteInt32(point.x);
                    out.WriteInt32(point.y);
                }
            }
            break;
        }
    }
}

// Reads the layout WriteField produces, testing neither gate nor range; FieldPresentIn,
// FieldInRange and ClampField are separate steps.
void ReadField(const TrackField& field, BoundedReader& in, TrackRecord& record) {
    switch (field.type) {
        case FieldType::INT32: {
            int32_t* values = Values<int32_t>(field, record);
            for (int i = 0; i < field.count; ++i) {
                // A number or flag whose read fails keeps the value the record already held.
                const int32_t value = in.ReadInt32();
                if (!in.failed()) values[i] = value;
            }
            break;
        }
        case FieldType::FLAG: {
            bool* flags = Values<bool>(field, record);
            for (int i = 0; i < field.count; ++i) {
                const bool flag = in.ReadFlag();
                if (!in.failed()) flags[i] = flag;
            }
            break;
        }
        case FieldType::TEXT: {
            std::string* texts = Values<std::string>(field, record);
            // Unlike numbers, texts are assigned whatever ReadString returns, even after a failed
            // read.
            for (int i = 0; i < field.count; ++i) texts[i] = in.ReadString();
            break;
        }
        case FieldType::ZONE_LABELS: {
            std::string* devices = Values<std::string>(field, record);
            std::string* channels = PairedTexts(field, record);
            for (int i = 0; i < field.count; ++i) {
                devices[i] = in.ReadString();
                channels[i] = in.ReadString();
            }
            break;
        }
        case FieldType::CURVE_POINTS: {
            std::vector<CurvePoint>* zones = Values<std::vector<CurvePoint>>(field, record);
            for (int i = 0; i < field.count; ++i) {
                // The second argument is the bytes one point takes, its x and y, alongside the
                // MAX_CURVE_POINTS cap.
                const int32_t count = in.ReadCount(MAX_CURVE_POINTS, 2 * sizeof(int32_t));
                if (in.failed()) break;  // a short or broken list keeps the zone's points
                std::vector<CurvePoint> points(static_cast<size_t>(count));
                for (CurvePoint& point : points) {
                    point.x = in.ReadInt32();
                    point.y = in.ReadInt32();
                }
                // The old list is replaced whole, so a stored count of 0 empties the zone.
                zones[i] = std::move(points);
            }
            break;
        }
    }
}

// Changes every value of an INT32 Clamped entry in place; other types and rules return at once.
void ClampField(const TrackField& field, TrackRecord& record) {
    if (field.type != FieldType::INT32 || field.range != RangeRule::CLAMP_OUTSIDE) return;
    int32_t* values = Values<int32_t>(field, record);
    for (int i = 0; i < field.count; ++i)
        values[i] = std::clamp(values[i], field.minimum, field.maximum);
}

// True for any entry that is not an INT32 Checked entry; a zoneCount of 0, or above the zone
// count, fails.
bool FieldInRange(const TrackField& field, const TrackRecord& record) {
    if (field.type != FieldType::INT32 || field.range != RangeRule::REJECT_OUTSIDE) return true;
    const int32_t* values = Values<int32_t>(field, record);
    return std::all_of(values, values + field.count, [&field](int32_t value) {
        return value >= field.minimum && value <= field.maximum;
    });
}

// Compares only the values this entry covers, zone by zone in table order.
bool FieldsEqual(const TrackField& field, const TrackRecord& a, const TrackRecord& b) {
    switch (field.type) {
        case FieldType::INT32:
            return std::equal(Values<int32_t>(field, a), Values<int32_t>(field, a) + field.count,
                              Values<int32_t>(field, b));
        case FieldType::FLAG:
            return std::equal(Values<bool>(field, a), Values<bool>(field, a) + field.count,
                              Values<bool>(field, b));
        // Channel texts are compared here, and the fall-through compares device texts, so both
        // tables decide.
        case FieldType::ZONE_LABELS:
            if (!std::equal(PairedTexts(field, a), PairedTexts(field, a) + field.count,
                            PairedTexts(field, b)))
                return false;
            [[fallthrough]];
        case FieldType::TEXT:
            return std::equal(Values<std::string>(field, a),
                              Values<std::string>(field, a) + field.count,
                              Values<std::string>(field, b));
        case FieldType::CURVE_POINTS: {
            const auto* zonesA = Values<std::vector<CurvePoint>>(field, a);
            const auto* zonesB = Values<std::vector<CurvePoint>>(field, b);
            for (int i = 0; i < field.count; ++i) {
                // Unequal counts decide before any point is read, which also keeps the point index
                // inside both lists.
                if (zonesA[i].size() != zonesB[i].size()) return false;
                for (size_t p = 0; p < zonesA[i].size(); ++p)
                    if (zonesA[i][p].x != zonesB[i][p].x || zonesA[i][p].y != zonesB[i][p].y)
                        return false;
            }
            return true;
        }
    }
    return true;
}

void CopyField(const TrackField& field, const TrackRecord& from, TrackRecord& to) {
    // The same record on both sides is left untouched.
    if (&from == &to) return;
    switch (field.type) {
        case FieldType::INT32:
            std::copy_n(Values<int32_t>(field, from), field.count, Values<int32_t>(field, to));
            break;
        case FieldType::FLAG:
            std::copy_n(Values<bool>(field, from), field.count, Values<bool>(field, to));
            break;
        case FieldType::ZONE_LABELS:
            // Channel texts first; the fall-through then copies device texts.
            std::copy_n(PairedTexts(field, from), field.count, PairedTexts(field, to));
            [[fallthrough]];
        case FieldType::TEXT:
            std::copy_n(Values<std::string>(field, from), field.count,
                        Values<std::string>(field, to));
            break;
        // Each zone's point list is copy-assigned, so the target ends with its own list of the
        // source's length.
        case FieldType::CURVE_POINTS:
            std::copy_n(Values<std::vector<CurvePoint>>(field, from), field.count,
                        Values<std::vector<CurvePoint>>(field, to));
            break;
    }
}

// Members of TrackRecord outside the table keep the target's values.
void CopyStoredFields(const TrackRecord& from, TrackRecord& to) {
    for (const TrackField& field : TrackFields()) CopyField(field, from, to);
}

bool StoredFieldsEqual(const TrackRecord& a, const TrackRecord& b) {
    return FirstDifferentField(a, b) == nullptr;
}

// Returns the first unequal entry's name in table order, so "deviceText/channelText" stands for
// both label tables; null when all agree.
const char* FirstDifferentField(const TrackRecord& a, const TrackRecord& b) {
    for (const TrackField& field : TrackFields())
        if (!FieldsEqual(field, a, b)) return field.name;
    return nullptr;
}

// Every entry is written in table order with no gate applied.
void WriteStoredFields(const TrackRecord& record, ByteWriter& out) {
    for (const TrackField& field : TrackFields()) WriteField(field, record, out);
}
