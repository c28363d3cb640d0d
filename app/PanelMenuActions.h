#pragma once

#include "dialogs/MenuActions.h"

class MainPanel;

// The menu bar's and the tray icon's commands, run by the main panel and
// its live track store.
class PanelMenuActions : public MenuActions, public TrayActions {
public:
    explicit PanelMenuActions(MainPanel& mainPanel) : panel(mainPanel) {}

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
    MainPanel& panel;
};
