// The main panel's kit operations, as far as the program has them: the kit
// has no file and nothing to save.
#include "app/MainPanel.h"
#include "app/ShellSeams.h"

void MainPanel::TakeKitSnapshot() {}

bool MainPanel::IsKitModified() {
    return false;
}

bool MainPanel::SaveKit(bool) {
    return true;
}

// Until the kit files are there the kit commands go to whoever provides them.
void MainPanel::NewKit() {
    if (ShellHooks().newKit) ShellHooks().newKit(*this);
}

void MainPanel::OpenKit() {
    if (ShellHooks().openKit) ShellHooks().openKit(*this);
}
