/*
 * Implements both MenuActions and TrayActions, so one object can be handed to the menus and to the
 * tray icon. Each override only appends its own name to calls. A test clears calls, fires one
 * command, and checks that exactly one matching name was appended.
 */
#pragma once
// Stands in for the main panel: notes which command ran, by name.

#include "dialogs/MenuActions.h"

#include <string>
#include <vector>

class RecordingActions : public MenuActions, public TrayActions {
public:
    // Names are in the order the commands ran; nothing here clears the list, so tests clear it
    // between commands.
    std::vector<std::string> calls;

    void NewKit() override { calls.push_back("NewKit"); }
    void OpenKit() override { calls.push_back("OpenKit"); }
    // The only action with an argument; recording saveAs in the name tells Save from Save As
    // apart.
    void SaveKit(bool saveAs) override { calls.push_back(saveAs ? "SaveKit(saveAs)" : "SaveKit"); }
    void Exit() override { calls.push_back("Exit"); }
    void MinimizeToTray() override { calls.push_back("MinimizeToTray"); }
    void RestoreFromTray() override { calls.push_back("RestoreFromTray"); }
    void CenterOnScreen() override { calls.push_back("CenterOnScreen"); }
    void SetWindowMode() override { calls.push_back("SetWindowMode"); }
    void SetFullScreen() override { calls.push_back("SetFullScreen"); }
    void AddTriggerTrack() override { calls.push_back("AddTriggerTrack"); }
    void AddMidiCCTrack() override { calls.push_back("AddMidiCCTrack"); }
    void DeleteSelectedTrack() override { calls.push_back("DeleteSelectedTrack"); }
    void ShowWizardDialog() override { calls.push_back("ShowWizardDialog"); }
    void ShowAudioDialog() override { calls.push_back("ShowAudioDialog"); }
    void ShowMidiDialog() override { calls.push_back("ShowMidiDialog"); }
    void ShowJoystickDialog() override { calls.push_back("ShowJoystickDialog"); }
    void ShowStatusLog() override { calls.push_back("ShowStatusLog"); }
    void ShowMidiMonitor() override { calls.push_back("ShowMidiMonitor"); }
    void ShowPianoDialog() override { calls.push_back("ShowPianoDialog"); }
    void ShowSequencerDialog() override { calls.push_back("ShowSequencerDialog"); }
    void ShowPlayerDialog() override { calls.push_back("ShowPlayerDialog"); }
    void ShowOptionsDialog() override { calls.push_back("ShowOptionsDialog"); }
    void ShowDebugDialog() override { calls.push_back("ShowDebugDialog"); }
    void OpenManual() override { calls.push_back("OpenManual"); }
    void ShowAboutDialog() override { calls.push_back("ShowAboutDialog"); }
};
