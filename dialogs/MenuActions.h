#pragma once

// What the menu bar's commands do, in the main panel's and the track
// store's terms. The main panel provides it; tests record the calls.
class MenuActions {
public:
    virtual ~MenuActions() = default;

    // File
    virtual void NewKit() = 0;
    virtual void OpenKit() = 0;
    virtual void SaveKit(bool saveAs) = 0;
    virtual void Exit() = 0;
    // View
    virtual void MinimizeToTray() = 0;
    virtual void SetWindowMode() = 0;
    virtual void SetFullScreen() = 0;
    // Tracks
    virtual void AddTriggerTrack() = 0;
    virtual void AddMidiCCTrack() = 0;
    virtual void DeleteSelectedTrack() = 0;
    virtual void ShowWizardDialog() = 0;
    // Devices
    virtual void ShowAudioDialog() = 0;
    virtual void ShowMidiDialog() = 0;
    virtual void ShowJoystickDialog() = 0;
    // Tools
    virtual void ShowStatusLog() = 0;
    virtual void ShowMidiMonitor() = 0;
    virtual void ShowPianoDialog() = 0;
    virtual void ShowSequencerDialog() = 0;
    virtual void ShowPlayerDialog() = 0;
    virtual void ShowOptionsDialog() = 0;
    virtual void ShowDebugDialog() = 0;
    // Help
    virtual void OpenManual() = 0;
    virtual void ShowAboutDialog() = 0;
};

// What the tray icon's menu does.
class TrayActions {
public:
    virtual ~TrayActions() = default;
    virtual void MinimizeToTray() = 0;
    virtual void RestoreFromTray() = 0;
    // Shows the main window, out of the minimised state, centred on the screen.
    virtual void CenterOnScreen() = 0;
    virtual void Exit() = 0;
};
