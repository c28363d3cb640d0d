/*
 * Provides the status log's data-file entries as seam functions that reach the log through the
 * main panel. Both do nothing when the panel has no status log.
 */
#include "app/StatusLogSeams.h"

#include "app/MainPanel.h"
#include "app/ScreenPlace.h"
#include "app/ShellSeams.h"
#include "dialogs/StatusDialog.h"
#include "storage/MainDataFile.h"

namespace {

// The main panel's status log, or null when the program runs without one.
StatusDialog* StatusLogOf(MainPanel& panel) {
    // The cast gives null when the panel has no status window or its window is not a StatusDialog.
    return dynamic_cast<StatusDialog*>(panel.statusDialog);
}

}  // namespace

void AddStatusLogSeams(ShellSeams& seams) {
    seams.collectStatusLog = [](MainPanel& panel, MainDataRecord& r) {
        StatusDialog* log = StatusLogOf(panel);
        if (!log) return;
        const wxSize size = log->RememberedSize();
        const wxPoint position = log->RememberedPosition();
        r.statusWidth = size.GetWidth();
        r.statusHeight = size.GetHeight();
        r.statusX = position.x;
        r.statusY = position.y;
        // Booleans are stored as 1 or 0, and any nonzero byte reads back as true.
        r.statusShown = log->RememberedShown() ? 1 : 0;
        r.logToFile = log->IsLoggingToFile() ? 1 : 0;
    };
    // The step is not checked here; whoever calls the seam decides when it runs.
    seams.applyStatusLog = [](MainPanel& panel, const MainDataRecord& r) {
        StatusDialog* log = StatusLogOf(panel);
        if (!log) return;
        const wxPoint where(r.statusX, r.statusY);
        const wxSize extent(r.statusWidth, r.statusHeight);
        const bool sized = StatusDialog::IsUsableSize(extent);
        // For example, a stored size that IsUsableSize rejects is not used for the on-screen
        // check; the log's present size is used instead, and the resulting placed flag goes to
        // ApplyRemembered.
        const bool placed = IsOnScreen(where, sized ? extent : log->GetSize());
        log->ApplyRemembered(where, extent, r.statusShown != 0, placed);
        log->SetLogToFile(r.logToFile != 0);
    };
}
