#pragma once

#include "dialogs/MenuActions.h"

class Program;

// The menu bar's and the tray icon's commands: the window's own run by the
// main panel, the rest by the program and its live track store.
class PanelMenuActions : public MenuActions, public TrayActions {
public:
    explicit PanelMenuActions(Program& owner) : program(owner) {}

    void NewKit() override;
    void OpenKit() override;
    void SaveKit(bool saveAs) override;
    void Exit() override;
    void MinimizeToTray() override;
    void RestoreFromTray() override;
    void CenterOnScreen() override;
    void SetWindowMode() override;
    void SetFullScreen() override;
    void AddTriggerTrack() override;
    void AddMidiCCTrack() override;
    void DeleteSelectedTrack() override;
    void ShowWizardDialog() override;
    void ShowAudioDialog() override;
    void ShowMidiDialog() override;
    void ShowJoystickDialog() override;
    void ShowStatusLog() override;
    void ShowMidiMonitor() override;
    void ShowPianoDialog() override;
    void ShowSequencerDialog() override;
    void ShowPlayerDialog() override;
    void ShowOptionsDialog() override;
    void ShowDebugDialog() override;
    void OpenManual() override;
    void ShowAboutDialog() override;

private:
    Program& program;
};
