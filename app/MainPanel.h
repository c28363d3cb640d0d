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
class KitCommands;
class TrackPanel;
class AudioLayerDialogs;
class AudioMixer;
class PlaybackParts;
class GScrollBar;
class GScrollBarEvent;
class Client;
class NetTimer;
class SystemReport;
struct MainDataRecord;
class PanelMenuActions;
class KvmDocument;
class SampleLibrary;
class TrayIcon;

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
    // Hides the main window when there is a tray to bring it back from;
    // otherwise minimises it.
    void MinimizeToTray();
    void RestoreFromTray();
    // Shows the main window, out of the minimised state, centred on the screen.
    void CenterOnScreen();
    void ShowStatusLog();
    void ShowMidiMonitor();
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
    // The media editor on the media document: built once (by the media
    // player's EDITOR button), then shown and given the focus.
    void ShowKvmEditorDialog();

    // What the menu bar's commands run (the menu bar is built on the panel).
    PanelMenuActions& MenuCommands() { return *menuActions; }

    // Kit and main data file operations (their own source files); the kit
    // commands themselves are kitCommands'.
    void LoadDataFile();
    void SaveDataFile();
    void TakeKitSnapshot();
    bool IsKitModified();
    bool SaveKit(bool saveAs);
    void LoadKit(const wxString& folder, const wxString& name);
    void NewKit();
    void OpenKit();

    MainFrame* mainFrame = nullptr;
    wxBoxSizer* sizer = nullptr;
    wxWindow* menuPanel = nullptr;
    TrackPanel* trackPanel = nullptr;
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
    std::unique_ptr<NetTimer> netTimer;
    std::unique_ptr<SystemReport> systemReport;
    wxWindow* notesDialog = nullptr;  // NotesDialog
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
    // The media document, built after the sample bank; the media player and
    // editor share it, so it stays readable for them until they go too.
    std::shared_ptr<KvmDocument> kvmDocument;
    // The samples folder and the sample sets in it, on the sample bank.
    std::unique_ptr<SampleLibrary> sampleLibrary;
    wxWindow* joystick = nullptr;
    wxString kitFolder;
    wxString kitFileName;
    wxString version;
    unsigned char splashScreen = 0;
    unsigned char toolTips = 0;
    unsigned char showVersionNotes = 0;
    wxString startupFolder;
    wxString startupFile;

    // What the engine posts to the windows.
    GuiEngineOutlet* engineOutlet = nullptr;

    // The data file as last read or written; values whose owner is not
    // built keep what was read.
    std::shared_ptr<MainDataRecord> dataRecord;
    std::unique_ptr<TrayIcon> trayIcon;

    // New, Open, Save, Save As and the questions about unsaved changes; the
    // menus call them. They keep kitFolder and kitFileName above.
    std::unique_ptr<KitCommands> kitCommands;

    // The update and report client, when the provided client is one.
    Client* NetClient() const;

    // How the objects that other folders provide are built; a dialog is
    // built from here on first use.
    PartBuilders builders;

private:
    // The composition root: start-up and shutdown (CompositionRoot.cpp).
    void BuildParts();
    void FreeParts();
    void BuildSizer();
    // Live mode: the options and piano windows, built hidden.
    void BuildWindowsAhead();
    void CreateDeviceLayers();
    void StopInputSources();
    void FreeDeviceLayers();
    void StartUpStep(const char* step);
    void ShutdownStep(const char* step);
    void FreeWindow(wxWindow*& window, const char* step);
    // Offers to install an update archive waiting in the working folder.
    void OfferWaitingUpdate();

    void ShowDialog(wxWindow*& dialog, const std::function<wxWindow*()>& build);
    void CopyScrollOffset();
    void CollectDataRecord(MainDataRecord& record);
    void CollectOwnedValues(MainDataRecord& record);

    void OnClose(wxCloseEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnMaximize(wxMaximizeEvent& event);
    void OnScrollBar(GScrollBarEvent& event);

    GuiClock* clock;
    PartSteps steps;
    PlaybackParts* playback;

    std::unique_ptr<AudioLayerDialogs> audioLayerDialogs;
    // What the menu bar and the tray icon call.
    std::unique_ptr<PanelMenuActions> menuActions;
};
