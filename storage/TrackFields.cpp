#include "storage/TrackFields.h"

#include "storage/BoundedReader.h"
#include "storage/ByteWriter.h"
#include "storage/KitVersion.h"

#include <algorithm>

namespace {

constexpr int32_t ANY_MIN = std::numeric_limits<int32_t>::min();
constexpr int32_t ANY_MAX = std::numeric_limits<int32_t>::max();
constexpr int32_t MIDI_MAX = 127;  // notes, controller numbers and velocities are 7 bits
constexpr int Z = TrackRecord::ZONES;
constexpr int ZONE_SLOTS = TrackRecord::ZONES * TrackRecord::SLOTS;
constexpr int ZONE_CURVE = TrackRecord::ZONES * TrackRecord::CURVE_SIZE;

// The address of a field (its first value for a table).
#define AT(member) [](TrackRecord& r) -> void* { return &r.member; }

std::vector<TrackField> BuildTable() {
    using T = FieldType;
    const auto any = [](const char* name, T type, int count, void* (*at)(TrackRecord&),
                        const char* after = nullptr) {
        return TrackField{name, type, count, after, ANY_MIN, ANY_MAX, at, nullptr};
    };
    const auto ranged = [](const char* name, int count, int32_t low, int32_t high,
                           void* (*at)(TrackRecord&)) {
        return TrackField{name, T::INT32, count, nullptr, low, high, at, nullptr};
    };
    return {
        ranged("type", 1, TRACK_TRIGGER, TRACK_MIDICC, AT(type)),
        any("drumType", T::INT32, 1, AT(drumType), "0.432"),
        TrackField{"deviceText/channelText", T::ZONE_LABELS, Z, nullptr, ANY_MIN, ANY_MAX,
                   AT(deviceText), AT(channelText)},
        any("name", T::TEXT, 1, AT(name)),
        any("imagePath", T::TEXT, 1, AT(imagePath)),
        any("inputId", T::INT32, Z, AT(inputId)),
        ranged("zoneCount", 1, 1, Z, AT(zoneCount)),
        any("preGainOffset", T::INT32, Z, AT(preGainOffset)),
        any("preGain", T::INT32, Z, AT(preGain)),
        any("level", T::INT32, 1, AT(level)),
        any("zoneReserved", T::INT32, Z, AT(zoneReserved)),
        any("retriggerTime", T::INT32, Z, AT(retriggerTime)),
        any("crosstalk", T::INT32, Z, AT(crosstalk), "0.520"),
        any("compressorHigh", T::INT32, Z, AT(compressorHigh)),
        any("compressorLow", T::INT32, Z, AT(compressorLow)),
        any("compressorLowPercent", T::INT32, Z, AT(compressorLowPercent)),
        any("compressorHighPercent", T::INT32, Z, AT(compressorHighPercent)),
        any("cutOffHigh", T::INT32, Z, AT(cutOffHigh)),
        any("cutOffLow", T::INT32, Z, AT(cutOffLow)),
        any("reverseCC", T::FLAG, 1, AT(reverseCC)),
        any("noteOff", T::FLAG, Z, AT(noteOff)),
        any("levelBias", T::INT32, 1, AT(levelBias)),
        ranged("midiChannel", Z, 1, 16, AT(midiChannel)),
        ranged("midiNote", Z, 0, MIDI_MAX, AT(midiNote)),
        any("antiMachineGunTime", T::INT32, Z, AT(antiMachineGunTime)),
        any("basicOutput", T::FLAG, Z, AT(basicOutput)),
        any("alternatingOutput", T::FLAG, Z, AT(alternatingOutput)),
        any("ccControlledOutput", T::FLAG, Z, AT(ccControlledOutput)),
        ranged("ccControlNote", Z, 0, MIDI_MAX, AT(ccControlNote)),
        any("ccControlEnabled", T::FLAG, ZONE_SLOTS, AT(ccControlEnabled)),
        ranged("ccControlNotes", ZONE_SLOTS, 0, MIDI_MAX, AT(ccControlNotes)),
        any("ccControlThresholds", T::INT32, ZONE_SLOTS, AT(ccControlThresholds)),
        any("velocityControlledOutput", T::FLAG, Z, AT(velocityControlledOutput)),
        any("velocityControlEnabled", T::FLAG, ZONE_SLOTS, AT(velocityControlEnabled)),
        ranged("velocityControlNotes", ZONE_SLOTS, 0, MIDI_MAX, AT(velocityControlNotes)),
        any("velocityControlThresholds", T::INT32, ZONE_SLOTS, AT(velocityControlThresholds)),
        any("zoneControlledOutput", T::FLAG, 1, AT(zoneControlledOutput), "0.427b"),
        any("zoneControlEnabled", T::FLAG, TrackRecord::SLOTS, AT(zoneControlEnabled), "0.427b"),
        TrackField{"zoneControlNotes", T::INT32, TrackRecord::SLOTS, "0.427b", 0, MIDI_MAX,
                   AT(zoneControlNotes), nullptr},
        any("zoneControlThresholds", T::INT32, TrackRecord::SLOTS, AT(zoneControlThresholds),
            "0.427b"),
        any("sequenceOutput", T::FLAG, Z, AT(sequenceOutput), "0.435"),
        any("sequenceFile", T::TEXT, Z, AT(sequenceFile), "0.435"),
        any("sequenceOverlap", T::FLAG, Z, AT(sequenceOverlap), "0.509"),
        any("alternatingEnabled", T::FLAG, ZONE_SLOTS, AT(alternatingEnabled)),
        ranged("alternatingNotes", ZONE_SLOTS, 0, MIDI_MAX, AT(alternatingNotes)),
        any("alternatingResetTime", T::INT32, Z, AT(alternatingResetTime)),
        ranged("velocityCurve", ZONE_CURVE, 0, MIDI_MAX, AT(velocityCurve)),
        any("pedalEvent", T::FLAG, 1, AT(pedalEvent)),
        any("pedalThreshold", T::INT32, 1, AT(pedalThreshold)),
        any("pedalVolume", T::INT32, 1, AT(pedalVolume)),
        ranged("pedalNote", 1, 0, MIDI_MAX, AT(pedalNote)),
        any("pedalSpeedIntensity", T::INT32, 1, AT(pedalSpeedIntensity)),
        any("waitTime", T::INT32, 1, AT(waitTime)),
        any("zonePriority", T::INT32, Z, AT(zonePriority)),
        any("zoneGravity", T::INT32, Z, AT(zoneGravity)),
        any("velocityBalance", T::INT32, 1, AT(velocityBalance), "0.430b"),
        any("lastZoneIsRim", T::FLAG, 1, AT(lastZoneIsRim)),
        any("ccOutput", T::FLAG, 1, AT(ccOutput)),
        ranged("ccOutputChannel", 1, 1, 16, AT(ccOutputChannel)),
        ranged("ccOutputNote", 1, 0, MIDI_MAX, AT(ccOutputNote)),
        any("ccOutputLimiterLow", T::INT32, 1, AT(ccOutputLimiterLow), "0.429b"),
        any("ccOutputLimiterHigh", T::INT32, 1, AT(ccOutputLimiterHigh), "0.429b"),
        any("ccControlledVelocity", T::FLAG, Z, AT(ccControlledVelocity)),
        ranged("ccVelocityNote", Z, 0, MIDI_MAX, AT(ccVelocityNote)),
        any("curvePoints", T::CURVE_POINTS, Z, AT(curvePoints)),
        any("reservedText", T::TEXT, Z, AT(reservedText), "0.431b"),
    };
}

#undef AT

// The table's accessors take a changeable record; reading through them
// changes nothing, so a const record may be passed.
TrackRecord& Open(const TrackRecord& record) {
    return const_cast<TrackRecord&>(record);
}

template <class Value>
Value* Values(const TrackField& field, const TrackRecord& record) {
    return static_cast<Value*>(field.at(Open(record)));
}

std::string* Paired(const TrackField& field, const TrackRecord& record) {
    return static_cast<std::string*>(field.paired(Open(record)));
}

}  // namespace

const std::vector<TrackField>& TrackFields() {
    static const std::vector<TrackField> table = BuildTable();
    return table;
}

bool FieldPresentIn(const TrackField& field, const std::string& version) {
    return !field.presentAfter || VersionAfter(version, field.presentAfter);
}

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
        case FieldType::ZONE_LABELS: {
            const std::string* devices = Values<std::string>(field, record);
            const std::string* channels = Paired(field, record);
            for (int i = 0; i < field.count; ++i) {
                out.WriteString(devices[i]);
                out.WriteString(channels[i]);
            }
            break;
        }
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

void ReadField(const TrackField& field, BoundedReader& in, TrackRecord& record) {
    switch (field.type) {
        case FieldType::INT32: {
            int32_t* values = Values<int32_t>(field, record);
            for (int i = 0; i < field.count; ++i) {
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
            for (int i = 0; i < field.count; ++i) texts[i] = in.ReadString();
            break;
        }
        case FieldType::ZONE_LABELS: {
            std::string* devices = Values<std::string>(field, record);
            std::string* channels = Paired(field, record);
            for (int i = 0; i < field.count; ++i) {
                devices[i] = in.ReadString();
                channels[i] = in.ReadString();
            }
            break;
        }
        case FieldType::CURVE_POINTS: {
            std::vector<CurvePoint>* zones = Values<std::vector<CurvePoint>>(field, record);
            for (int i = 0; i < field.count; ++i) {
                const int32_t count = in.ReadCount(MAX_CURVE_POINTS, 2 * sizeof(int32_t));
                if (in.failed()) break;  // a short or broken list keeps the zone's points
                std::vector<CurvePoint> points(static_cast<size_t>(count));
                for (CurvePoint& point : points) {
                    point.x = in.ReadInt32();
                    point.y = in.ReadInt32();
                }
                zones[i] = std::move(points);
            }
            break;
        }
    }
}

bool FieldInRange(const TrackField& field, const TrackRecord& record) {
    if (field.type != FieldType::INT32) return true;
    if (field.minimum == ANY_MIN && field.maximum == ANY_MAX) return true;
    const int32_t* values = Values<int32_t>(field, record);
    return std::all_of(values, values + field.count, [&field](int32_t value) {
        return value >= field.minimum && value <= field.maximum;
    });
}

bool FieldsEqual(const TrackField& field, const TrackRecord& a, const TrackRecord& b) {
    switch (field.type) {
        case FieldType::INT32:
            return std::equal(Values<int32_t>(field, a), Values<int32_t>(field, a) + field.count,
                              Values<int32_t>(field, b));
        case FieldType::FLAG:
            return std::equal(Values<bool>(field, a), Values<bool>(field, a) + field.count,
                              Values<bool>(field, b));
        case FieldType::ZONE_LABELS:
            if (!std::equal(Paired(field, a), Paired(field, a) + field.count, Paired(field, b)))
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
    if (&from == &to) return;
    switch (field.type) {
        case FieldType::INT32:
            std::copy_n(Values<int32_t>(field, from), field.count, Values<int32_t>(field, to));
            break;
        case FieldType::FLAG:
            std::copy_n(Values<bool>(field, from), field.count, Values<bool>(field, to));
            break;
        case FieldType::ZONE_LABELS:
            std::copy_n(Paired(field, from), field.count, Paired(field, to));
            [[fallthrough]];
        case FieldType::TEXT:
            std::copy_n(Values<std::string>(field, from), field.count,
                        Values<std::string>(field, to));
            break;
        case FieldType::CURVE_POINTS:
            std::copy_n(Values<std::vector<CurvePoint>>(field, from), field.count,
                        Values<std::vector<CurvePoint>>(field, to));
            break;
    }
}

void CopyStoredFields(const TrackRecord& from, TrackRecord& to) {
    for (const TrackField& field : TrackFields()) CopyField(field, from, to);
}

bool StoredFieldsEqual(const TrackRecord& a, const TrackRecord& b) {
    return FirstDifferentField(a, b) == nullptr;
}

const char* FirstDifferentField(const TrackRecord& a, const TrackRecord& b) {
    for (const TrackField& field : TrackFields())
        if (!FieldsEqual(field, a, b)) return field.name;
    return nullptr;
}

void WriteStoredFields(const TrackRecord& record, ByteWriter& out) {
    for (const TrackField& field : TrackFields()) WriteField(field, record, out);
}
