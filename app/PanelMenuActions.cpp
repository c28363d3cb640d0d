/*
 * Each menu or tray command is passed on as a single call: kit file commands go to the program's
 * kit commands, window placement and exit go to the main panel, track edits go to the live track
 * store, and dialog requests go to the program. The class keeps no state of its own beyond the
 * program reference. The program's kitCommands and trackStore are dereferenced directly, so both
 * must exist before any of those commands runs.
 */
#include "app/PanelMenuActions.h"

#include "app/MainPanel.h"
#include "app/Program.h"
#include "tracks/KitCommands.h"
#include "engine/TrackStore.h"

void PanelMenuActions::NewKit() {
    program.kitCommands->NewKit();
}
void PanelMenuActions::OpenKit() {
    program.kitCommands->OpenKit();
}
// The flag goes through unchanged, so the kit commands alone decide between Save and Save As.
void PanelMenuActions::SaveKit(bool saveAs) {
    program.kitCommands->SaveKit(saveAs);
}
void PanelMenuActions::Exit() {
    program.panel.Exit();
}
void PanelMenuActions::MinimizeToTray() {
    program.panel.MinimizeToTray();
}
void PanelMenuActions::RestoreFromTray() {
    program.panel.RestoreFromTray();
}
void PanelMenuActions::CenterOnScreen() {
    program.panel.CenterOnScreen();
}
void PanelMenuActions::SetWindowMode() {
    program.panel.SetWindowMode();
}
void PanelMenuActions::SetFullScreen() {
    program.panel.SetFullScreen();
}
void PanelMenuActions::AddTriggerTrack() {
    program.trackStore->AddTriggerTrack();
}
void PanelMenuActions::AddMidiCCTrack() {
    program.trackStore->AddMidiCCTrack();
}
void PanelMenuActions::DeleteSelectedTrack() {
    // The selection is read from the store at the moment of the call, so whichever track is
    // selected then is the one deleted.
    program.trackStore->DeleteTrack(program.trackStore->selectedTrack, true);
}
void PanelMenuActions::ShowWizardDialog() {
    program.ShowWizardDialog();
}
void PanelMenuActions::ShowAudioDialog() {
    program.ShowAudioDialog();
}
void PanelMenuActions::ShowMidiDialog() {
    program.ShowMidiDialog();
}
void PanelMenuActions::ShowJoystickDialog() {
    program.ShowJoystickDialog();
}
void PanelMenuActions::ShowStatusLog() {
    program.ShowStatusLog();
}
void PanelMenuActions::ShowMidiMonitor() {
    program.ShowMidiMonitor();
}
void PanelMenuActions::ShowPianoDialog() {
    program.ShowPianoDialog();
}
void PanelMenuActions::ShowSequencerDialog() {
    program.ShowSequencerDialog();
}
void PanelMenuActions::ShowPlayerDialog() {
    program.ShowPlayerDialog();
}
void PanelMenuActions::ShowOptionsDialog() {
    program.ShowOptionsDialog();
}
void PanelMenuActions::ShowDebugDialog() {
    program.ShowDebugDialog();
}
void PanelMenuActions::OpenManual() {
    program.OpenManual();
}
void PanelMenuActions::ShowAboutDialog() {
    program.ShowAboutDialog();
}
