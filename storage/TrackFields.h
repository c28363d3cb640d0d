#pragma once
// The one list of a track's stored settings, in kit-file order. Everything
// that handles "every stored field" walks this table instead of naming the
// fields again: the kit writer and reader, the unsaved-changes snapshot and
// the settings windows' backups (copy and compare). A new stored field is
// one new row here.

#include "engine/TrackRecord.h"

#include <cstdint>
#include <string>
#include <vector>

class BoundedReader;
class ByteWriter;

enum class FieldType {
    INT32,         // count little-endian int32 values
    FLAG,          // count bytes, 0 or 1
    TEXT,          // count file strings
    ZONE_LABELS,   // per zone: the device label, then the channel label (paired)
    CURVE_POINTS,  // per zone: int32 point count, then int32 x, int32 y per point
};

// What a value outside [minimum, maximum] in a kit file means.
enum class RangeRule {
    ANY_VALUE,       // every value is a setting
    REJECT_OUTSIDE,  // no kit holds it: the file is corrupt
    CLAMP_OUTSIDE,   // a setting its control keeps in range: brought to the nearest end
};

struct TrackField {
    const char* name;  // the record's field, for messages and tests
    FieldType type;
    int count;                 // values in a block: 1, 3 (per zone), 100, 300, 381...
    const char* presentAfter;  // only files of a version strictly after this hold it; null: all
    RangeRule range;           // INT32 only
    int32_t minimum;
    int32_t maximum;
    void* (*at)(TrackRecord& record);      // the field's first value
    void* (*paired)(TrackRecord& record);  // ZONE_LABELS: the channel labels; else null
};

// The stored fields in file order. Row 0 is the track type, which picks the
// kind of track before the rest of a block is read.
const std::vector<TrackField>& TrackFields();

// Most points a zone's curve may hold: the editor's field is 250 pixels wide.
constexpr int32_t MAX_CURVE_POINTS = 1000;

// Whether a file of this version holds the field.
bool FieldPresentIn(const TrackField& field, const std::string& version);

void WriteField(const TrackField& field, const TrackRecord& record, ByteWriter& out);
// Reads the field into the record. When the reader fails the numbers and
// flags keep their values and the texts read empty.
void ReadField(const TrackField& field, BoundedReader& in, TrackRecord& record);
// Brings a CLAMP_OUTSIDE field's values into its range.
void ClampField(const TrackField& field, TrackRecord& record);
// False when a REJECT_OUTSIDE field holds a value outside its range.
bool FieldInRange(const TrackField& field, const TrackRecord& record);
bool FieldsEqual(const TrackField& field, const TrackRecord& a, const TrackRecord& b);
void CopyField(const TrackField& field, const TrackRecord& from, TrackRecord& to);

// Every stored field at once (a settings window's backup and its comparison).
void CopyStoredFields(const TrackRecord& from, TrackRecord& to);
bool StoredFieldsEqual(const TrackRecord& a, const TrackRecord& b);
// The name of the first stored field that differs, null when none does.
const char* FirstDifferentField(const TrackRecord& a, const TrackRecord& b);
// Writes every stored field of the record in file order.
void WriteStoredFields(const TrackRecord& record, ByteWriter& out);
