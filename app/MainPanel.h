#pragma once

#include <memory>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/string.h>

#include "app/PartBuilders.h"

class MainFrame;
class TrackStore;
class MidiDevices;
class AudioDevices;
class EngineWindow;
class GuiEngineOutlet;
class PanelTrackStoreView;
class AudioLayerDialogs;
class AudioMixer;
class PlaybackParts;
class GScrollBar;
class GScrollBarEvent;

// The one panel that fills the main frame. It owns every long-lived object
// of the program: the composition root (CompositionRoot.cpp) builds them in
// its constructor, up to the engine's ready flag, and frees them in its
// destructor, where every input source is stopped before anything it uses is
// freed. It opens the dialogs on request.
class MainPanel : public wxPanel {
public:
    // Control id of the horizontal scroll bar.
    static constexpr int SCROLL_BAR_ID = 110;
    static constexpr int MENU_ROW_HEIGHT = 25;
    static constexpr int SCROLL_ROW_HEIGHT = 15;

    MainPanel(MainFrame* frame, const wxString& version, const Composition& composition,
              wxWindowID id, const wxPoint& position, const wxSize& size, long style,
              const wxString& name);
    ~MainPanel() override;

    // The kit folder of a kit that has no file yet.
    static wxString NoKitFolder();

    // Asks the panel to close (menu "E&xit", tray "Exit"); may be refused.
    void Exit();

    void SetWindowMode();
    void SetFullScreen();
    void MinimizeToTray();
    void RestoreFromTray();
    void OpenManual();
    void UpdateScrollBar();

    void ShowAudioDialog();
    void ShowMidiDialog();
    void ShowJoystickDialog();
    void ShowOptionsDialog();
    void ShowWizardDialog();
    void ShowAboutDialog();
    void ShowDebugDialog();
    void ShowPianoDialog();
    void ShowSequencerDialog();
    void ShowPlayerDialog();

    // Kit and main data file operations (their own source files).
    void LoadDataFile();
    void SaveDataFile();
    void TakeKitSnapshot();
    bool IsKitModified();
    bool SaveKit(bool saveAs);

    MainFrame* mainFrame = nullptr;
    wxBoxSizer* sizer = nullptr;
    wxWindow* menuPanel = nullptr;
    wxWindow* trackPanel = nullptr;
    GScrollBar* scrollBar = nullptr;
    wxWindow* debugDialog = nullptr;
    wxWindow* audioDialog = nullptr;
    wxWindow* midiDialog = nullptr;
    wxWindow* joystickDialog = nullptr;
    wxWindow* statusDialog = nullptr;
    wxWindow* midiMonitor = nullptr;
    wxWindow* closingDialog = nullptr;
    wxWindow* optionsDialog = nullptr;
    wxWindow* aboutDialog = nullptr;
    wxWindow* client = nullptr;
    wxWindow* notesDialog = nullptr;
    wxWindow* pianoDialog = nullptr;
    wxWindow* sequencerDialog = nullptr;
    wxWindow* kvmEditorDialog2 = nullptr;
    wxWindow* playerDialog = nullptr;
    wxWindow* wizardDialog = nullptr;
    EngineWindow* process = nullptr;
    TrackStore* trackStore = nullptr;
    MidiDevices* midiDevices = nullptr;
    AudioDevices* audioDevices = nullptr;
    std::unique_ptr<AudioMixer> samplePlayer;
    wxWindow* joystick = nullptr;
    wxString kitFolder;
    wxString kitFileName;
    TrackStore* savedTrackStore = nullptr;
    wxString version;
    unsigned char splashScreen = 0;
    unsigned char toolTips = 0;
    unsigned char showVersionNotes = 0;
    wxString startupFolder;
    wxString startupFile;

    // What the engine posts to the windows.
    GuiEngineOutlet* engineOutlet = nullptr;

    // How the objects that other folders provide are built; a dialog is
    // built from here on first use.
    PartBuilders builders;

private:
    // The composition root: start-up and shutdown (CompositionRoot.cpp).
    void BuildParts();
    void FreeParts();
    void BuildSizer();
    void CreateDeviceLayers();
    void StopInputSources();
    void FreeDeviceLayers();
    void StartUpStep(const char* step);
    void ShutdownStep(const char* step);
    void FreeWindow(wxWindow*& window, const char* step);

    void ShowDialog(wxWindow*& dialog, const std::function<wxWindow*()>& build);
    void CopyScrollOffset();

    void OnClose(wxCloseEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnMaximize(wxMaximizeEvent& event);
    void OnScrollBar(GScrollBarEvent& event);

    // Where the track panel keeps the strips' shift; null when it keeps none.
    int* trackScrollOffset = nullptr;
    GuiClock* clock;
    PartSteps steps;
    PlaybackParts* playback;

    std::unique_ptr<PanelTrackStoreView> storeView;
    std::unique_ptr<AudioLayerDialogs> audioLayerDialogs;
};
