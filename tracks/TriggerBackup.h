#pragma once
// The settings of a Trigger track that its settings window edits, kept aside
// so that Cancel and the close box can put back the state of the last Ok.
// The name, picture and level (the strip's), the kind and number of the
// track and the engine's run-time state are not part of it.

#include "engine/TrackRecord.h"

class TriggerBackup {
public:
    // Copies the edited settings of the record into the backup.
    void Take(const TrackRecord& record);
    // Copies them back; the caller holds the engine lock.
    void Restore(TrackRecord& record) const;
    // The backed-up values, read like a record (only the edited fields
    // are meaningful).
    const TrackRecord& Values() const { return values; }

private:
    TrackRecord values;
};
