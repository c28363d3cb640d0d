#pragma once

#include "app/Builders.h"
#include "app/PanelMenuActions.h"
#include "storage/DataFilePart.h"
#include "widgets/ModalMessages.h"

#include <memory>
#include <vector>
#include <wx/string.h>

class AudioLayerDialogs;
class EngineWindow;
class KitCommands;
class MainFrame;
class MainPanel;
class NetTimer;
class NotesDialog;
class SampleLibrary;
class SamplePlayer;
class TrayIcon;
struct MainDataRecord;

// The program: every long-lived object, each a typed member, declared in
// the order of the start-up. The constructor builds them (CompositionRoot.cpp),
// up to the engine's ready flag and what follows it; the destructor frees
// them, where every input source is stopped before anything it uses is
// freed. The main panel it is built on is only the window: its menu row,
// track panel and scroll bar.
class Program {
public:
    Program(MainFrame& frame, MainPanel& panel, const wxString& version,
            const Composition& composition);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // The kit folder of a kit that has no file yet.
    static wxString NoKitFolder();

    void ShowStatusLog();
    void ShowMidiMonitor();
    void OpenManual();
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

    // "KOV.dat": read and applied once at start, in the order that opens the
    // devices before the start-up kit loads; written right after the read
    // and at shutdown (ProgramDataFile.cpp).
    void LoadDataFile();
    void SaveDataFile();

    MainFrame& mainFrame;
    MainPanel& panel;
    const wxString version;
    // The message boxes and questions of the headless parts: those of the
    // tracks and the device layers belong to the main window, the engine's
    // stand on their own.
    ModalMessages mainWindowMessages;
    ModalMessages messages;
    // How the objects that other folders provide are built; a dialog is
    // built from here on first use.
    Builders builders;

    // What the menu bar and the tray icon run.
    PanelMenuActions menuCommands;
    // The live tracks, shown by the main panel's track panel.
    TrackStore* trackStore = nullptr;
    // New, Open, Save, Save As and the questions about unsaved changes; they
    // keep kitFolder and kitFileName.
    std::unique_ptr<KitCommands> kitCommands;
    wxString kitFolder;
    wxString kitFileName;
    // What the engine posts to the windows.
    GuiEngineOutlet* engineOutlet = nullptr;
    MidiDevices* midiDevices = nullptr;
    std::unique_ptr<AudioLayerDialogs> audioLayerDialogs;
    AudioDevices* audioDevices = nullptr;
    std::unique_ptr<SamplePlayer> samplePlayer;
    // The media document, built after the sample bank; the media player and
    // editor share it, so it stays readable for them until they go too.
    std::shared_ptr<KvmDocument> kvmDocument;
    // The samples folder and the sample sets in it, on the sample bank.
    std::unique_ptr<SampleLibrary> sampleLibrary;
    Joystick* joystick = nullptr;
    StatusDialog* statusDialog = nullptr;
    MidiMonitor* midiMonitor = nullptr;
    std::unique_ptr<SystemReport> systemReport;
    EngineWindow* process = nullptr;
    // The parts with values of their own in the data file, each one above.
    std::vector<DataFilePart*> dataFileParts;
    // The data file as last read or written; values whose owner is not
    // built keep what was read.
    std::shared_ptr<MainDataRecord> dataRecord;
    unsigned char splashScreen = 0;
    unsigned char toolTips = 0;
    unsigned char showVersionNotes = 0;
    wxString startupFolder;
    wxString startupFile;
    NotesDialog* notesDialog = nullptr;
    Client* client = nullptr;
    std::unique_ptr<NetTimer> netTimer;
    std::unique_ptr<TrayIcon> trayIcon;
    // Built on first use.
    AudioDialog* audioDialog = nullptr;
    MidiDialog* midiDialog = nullptr;
    JoystickDialog* joystickDialog = nullptr;
    OptionsDialog* optionsDialog = nullptr;
    WizardDlg* wizardDialog = nullptr;
    AboutDialog* aboutDialog = nullptr;
    DebugDialog* debugDialog = nullptr;
    PianoDialog* pianoDialog = nullptr;
    SequencerDialog* sequencerDialog = nullptr;
    KvmPlayerDialog* playerDialog = nullptr;
    KvmEditorDialog2* kvmEditorDialog2 = nullptr;

private:
    void StartUpStep(const char* step);
    void ShutdownStep(const char* step);
    void BuildPanelRows();
    // Live mode: the options and piano windows, built hidden.
    void BuildWindowsAhead();
    void CreateDeviceLayers();
    void StopInputSources();
    void FreeDeviceLayers();
    // Destroys a window the program keeps and reports the step.
    template <class Window>
    void FreeWindow(Window*& window, const char* step) {
        if (!window) return;
        window->Destroy();
        window = nullptr;
        ShutdownStep(step);
    }
    // Offers to install an update archive waiting in the working folder.
    void OfferWaitingUpdate();
    // Builds the dialog with `build` on first use (null: not built), then
    // shows it and gives it the focus.
    template <class Dialog, class Build>
    void ShowDialog(Dialog*& dialog, const Build& build);
    static void ShowAndFocus(wxWindow& dialog);
    OptionsOwners OwnersForOptions();
    void CollectDataRecord(MainDataRecord& record);
    void CollectOwnedValues(MainDataRecord& record);

    GuiClock* clock;
    StepTrace steps;
    PlaybackSet* playback;
};
