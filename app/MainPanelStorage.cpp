// The main panel's main data file operations, as far as the program has
// them: with no reader of its own yet, every start takes the defaults of a
// missing data file.
#include "app/MainFrame.h"
#include "app/MainPanel.h"
#include "engine/TrackStore.h"

#include <wx/tooltip.h>

namespace {
// The main window's size when no data file gives one.
const wxSize DEFAULT_FRAME_SIZE(800, 580);
}  // namespace

void MainPanel::LoadDataFile() {
    splashScreen = 1;
    toolTips = 1;
    showVersionNotes = 1;
    startupFolder.clear();
    startupFile.clear();
    mainFrame->maximized = 0;
    mainFrame->size = DEFAULT_FRAME_SIZE;
    trackStore->SetOptionDefaults();

    // The window state, as a data file would set it.
    mainFrame->SetSize(mainFrame->size);
    mainFrame->Move(mainFrame->position);
    wxToolTip::Enable(toolTips != 0);
    wxToolTip::SetDelay(500);
}

void MainPanel::SaveDataFile() {}
