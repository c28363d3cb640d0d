// The main panel's kit operations: the kit commands of the tracks folder do
// the work; the main panel keeps their names for the menus and the data file.
#include "app/MainPanel.h"
#include "tracks/KitCommands.h"

void MainPanel::TakeKitSnapshot() {
    kitCommands->TakeKitSnapshot();
}

bool MainPanel::IsKitModified() {
    return kitCommands->IsKitModified();
}

bool MainPanel::SaveKit(bool saveAs) {
    return kitCommands->SaveKit(saveAs);
}

void MainPanel::LoadKit(const wxString& folder, const wxString& name) {
    kitCommands->LoadKit(folder, name);
}

void MainPanel::NewKit() {
    kitCommands->NewKit();
}

void MainPanel::OpenKit() {
    kitCommands->OpenKit();
}
