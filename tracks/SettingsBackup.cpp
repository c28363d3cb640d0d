#include "tracks/SettingsBackup.h"

#include "storage/TrackFields.h"

#include <cstring>

namespace {

// The stored fields that the strip edits, not the settings window: Cancel in
// the window must not undo a rename, a new picture or a level change.
bool IsTheStripsOwn(const TrackField& field) {
    for (const char* own : {"type", "name", "imagePath", "level", "levelBias"})
        if (std::strcmp(field.name, own) == 0) return true;
    return false;
}

void CopyEditedSettings(const TrackRecord& from, TrackRecord& to) {
    for (const TrackField& field : TrackFields())
        if (!IsTheStripsOwn(field)) CopyField(field, from, to);
}

}  // namespace

void SettingsBackup::Take(const TrackRecord& record) {
    CopyEditedSettings(record, values);
}

void SettingsBackup::Restore(TrackRecord& record) const {
    CopyEditedSettings(values, record);
}
