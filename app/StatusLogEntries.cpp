/*
 * Saves the status log's remembered size, position, shown state and file-logging switch into the
 * data record. The same values are restored from the record at the windows-placed step.
 */
#include "app/StatusLogEntries.h"

#include "app/ScreenPlace.h"
#include "dialogs/StatusDialog.h"
#include "storage/MainDataFile.h"

void StatusLogEntries::Collect(MainDataRecord& r) const {
    const wxSize size = log.RememberedSize();
    const wxPoint position = log.RememberedPosition();
    r.statusWidth = size.GetWidth();
    r.statusHeight = size.GetHeight();
    r.statusX = position.x;
    r.statusY = position.y;
    r.statusShown = log.RememberedShown() ? 1 : 0;
    r.logToFile = log.IsLoggingToFile() ? 1 : 0;
}

void StatusLogEntries::Apply(const MainDataRecord& r, DataFileStep step) {
    // Every other step is ignored, so one call per step restores the log exactly once.
    if (step != DataFileStep::WindowsPlaced) return;
    const wxPoint where(r.statusX, r.statusY);
    const wxSize extent(r.statusWidth, r.statusHeight);
    const bool sized = StatusDialog::IsUsableSize(extent);
    // If the stored size is not usable, the on-screen test falls back to the log's current size.
    const bool placed = IsOnScreen(where, sized ? extent : log.GetSize());
    log.ApplyRemembered(where, extent, r.statusShown != 0, placed);
    log.SetLogToFile(r.logToFile != 0);
}
