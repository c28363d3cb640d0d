#pragma once
// The settings of a track that its settings window edits, kept aside so that
// Cancel and the close box can put back the state of the last Ok. It is every
// stored field of the track but the strip's own (the kind of track, its name,
// picture and level), so a field added to the kit file is backed up with no
// further change here. The engine's run-time state is not part of it.

#include "engine/TrackRecord.h"

class SettingsBackup {
public:
    // Copies the edited settings of the record into the backup.
    void Take(const TrackRecord& record);
    // Copies them back; the caller edits the record through the engine.
    void Restore(TrackRecord& record) const;
    // The backed-up values, read like a record (only the edited fields
    // are meaningful).
    const TrackRecord& Values() const { return values; }

private:
    TrackRecord values;
};
