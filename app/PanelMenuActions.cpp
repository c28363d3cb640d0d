#include "app/PanelMenuActions.h"

#include "app/MainPanel.h"
#include "engine/TrackStore.h"

void PanelMenuActions::NewKit() {
    panel.NewKit();
}
void PanelMenuActions::OpenKit() {
    panel.OpenKit();
}
void PanelMenuActions::SaveKit(bool saveAs) {
    panel.SaveKit(saveAs);
}
void PanelMenuActions::Exit() {
    panel.Exit();
}
void PanelMenuActions::MinimizeToTray() {
    panel.MinimizeToTray();
}
void PanelMenuActions::RestoreFromTray() {
    panel.RestoreFromTray();
}
void PanelMenuActions::CenterOnScreen() {
    panel.CenterOnScreen();
}
void PanelMenuActions::SetWindowMode() {
    panel.SetWindowMode();
}
void PanelMenuActions::SetFullScreen() {
    panel.SetFullScreen();
}
void PanelMenuActions::AddTriggerTrack() {
    panel.trackStore->AddTriggerTrack();
}
void PanelMenuActions::AddMidiCCTrack() {
    panel.trackStore->AddMidiCCTrack();
}
void PanelMenuActions::DeleteSelectedTrack() {
    panel.trackStore->DeleteTrack(panel.trackStore->selectedTrack, true);
}
void PanelMenuActions::ShowWizardDialog() {
    panel.ShowWizardDialog();
}
void PanelMenuActions::ShowAudioDialog() {
    panel.ShowAudioDialog();
}
void PanelMenuActions::ShowMidiDialog() {
    panel.ShowMidiDialog();
}
void PanelMenuActions::ShowJoystickDialog() {
    panel.ShowJoystickDialog();
}
void PanelMenuActions::ShowStatusLog() {
    panel.ShowStatusLog();
}
void PanelMenuActions::ShowMidiMonitor() {
    panel.ShowMidiMonitor();
}
void PanelMenuActions::ShowPianoDialog() {
    panel.ShowPianoDialog();
}
void PanelMenuActions::ShowSequencerDialog() {
    panel.ShowSequencerDialog();
}
void PanelMenuActions::ShowPlayerDialog() {
    panel.ShowPlayerDialog();
}
void PanelMenuActions::ShowOptionsDialog() {
    panel.ShowOptionsDialog();
}
void PanelMenuActions::ShowDebugDialog() {
    panel.ShowDebugDialog();
}
void PanelMenuActions::OpenManual() {
    panel.OpenManual();
}
void PanelMenuActions::ShowAboutDialog() {
    panel.ShowAboutDialog();
}
