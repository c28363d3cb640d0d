// The composition root: the program (app/Program.h) builds every long-lived
// object in its constructor and frees it in its destructor, in the order of
// the start-up and shutdown sequences. Nothing outside app/ includes an app/
// header; each object gets the narrow, typed things it needs (the live track
// store, the MIDI or audio layer, the GUI clock, its parent window) through
// its constructor.
//
// Adding a window (or any object) to the program:
//  - one typed member in Program (its own class, never wxWindow*), where it
//    comes in the start-up, and
//  - one line at that step of Program::Program below that builds it, e.g.
//    `fooWindow = new FooWindow(&panel, *midiDevices);`.
// A window whose parent is the main panel then goes with the panel, after
// the program's shutdown. Only where more is asked for is there more:
//  - a window that tests build in their own way, or one built on first use,
//    is built through its entry in Builders (app/Builders.h), which returns
//    the window's own class; the program's own builder goes into
//    ProgramBuilders() at the end of this file, and a window built on first
//    use is opened by a Show... method of Program (Program.cpp) that hands
//    the member and its builder to ShowDialog;
//  - an object that uses a device layer or the live store while it goes, or
//    a window not parented by the main panel, is freed at its step of
//    Program::~Program (FreeWindow; inputs stop first, the stores go only
//    after every device, the engine window last);
//  - a part with values of its own in "KOV.dat" implements DataFilePart
//    (storage/DataFilePart.h) and goes into dataFileParts.
// Its folder includes headers of its own and of lower folders only; anything
// that steps in time subscribes to the GUI clock (widgets/GuiClock.h); a new
// folder's library is linked into korvadin_app (app/CMakeLists.txt). Every
// step reports its name (StepTrace: the lifetime tests check the order,
// KORVADIN_DEBUG=1 prints it); keep the names when a step gets its object.

#include "app/AppPictures.h"
#include "app/AudioLayerDialogs.h"
#include "app/CrashReport.h"
#include "app/EngineWindow.h"
#include "app/GuiEngineOutlet.h"
#include "app/LoadingWait.h"
#include "app/LibraryMessages.h"
#include "app/MainFrame.h"
#include "app/MainPanel.h"
#include "app/MyApp.h"
#include "app/Program.h"
#include "devices/AudioDevices.h"
#include "devices/AudioMixer.h"
#include "devices/DeviceLayersClose.h"
#include "devices/Joystick.h"
#include "devices/MidiDevices.h"
#include "dialogs/AudioDialog.h"
#include "dialogs/JoystickDialog.h"
#include "dialogs/MidiDialog.h"
#include "dialogs/OptionsDialog.h"
#include "dialogs/WizardDlg.h"
#include "dialogs/MenuPanel.h"
#include "dialogs/TrayIcon.h"
#include "dialogs/MidiMonitor.h"
#include "dialogs/NotesDialog.h"
#include "dialogs/PianoDialog.h"
#include "dialogs/StatusDialog.h"
#include "dialogs/VelToPosAvgDlg.h"
#include "dialogs/VelocityDialog.h"
#include "engine/ExecutableFolder.h"
#include "engine/gui/BitmapOverride.h"
#include "engine/LearnThread.h"
#include "engine/Process.h"
#include "engine/TrackStore.h"
#include "storage/MainDataFile.h"
#include "tracks/KitCommands.h"
#include "tracks/MidiCC.h"
#include "tracks/MidiCCDialog.h"
#include "tracks/TrackPanel.h"
#include "tracks/TrackStrip.h"
#include "tracks/Trigger.h"
#include "tracks/TriggerDialog.h"
#include "net/AboutDialog.h"
#include "net/Client.h"
#include "net/DeviceFacts.h"
#include "net/ERRdialog.h"
#include "net/NetSettings.h"
#include "net/NetTimer.h"
#include "net/SystemReport.h"
#include "net/UpdateArchive.h"
#include "playback/KvmDocument.h"
#include "playback/SampleLibrary.h"
#include "playback/SamplePlayer.h"
#include "playback/gui/DebugDialog.h"
#include "playback/gui/KvmEditorDialog2.h"
#include "playback/gui/ModalKvmDocumentUi.h"
#include "playback/gui/PlaybackSet.h"
#include "playback/gui/SequencerDialog.h"
#include "playback/player/KvmPlayerDialog.h"
#include "widgets/GScrollBar.h"
#include "widgets/GTimer.h"
#include "widgets/GuiClock.h"
#include "widgets/ModalMessages.h"
#include "widgets/ModalService.h"

#include <cstdio>
#include <wx/filefn.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>

namespace {

// The error-report and About windows show the program's own logo and faces.
DialogPictures NetDialogPictures() {
    return {AppPictures::Logo(), AppPictures::ButtonFace};
}

}  // namespace

// ---- What lives as long as the application object ----

void MyApp::BuildAppParts() {
    // The library error hooks go in before any device layer opens a library.
    LibraryMessages::Install();
    // The one GUI clock, and on it the meter clock, which every animated
    // meter registers with when it is built: both come before any window.
    clock = std::make_unique<GuiClock>();
    GTimer::Create(*clock);
    // A crash of the last run is offered for sending once the main window is
    // up; the report goes through the panel's client with its system report.
    CrashReport::SetHandler([](const std::string& report, Program* program) {
        if (program)
            ShowErrorDialog(report, program->client, program->systemReport.get(),
                            NetDialogPictures());
    });
    // The global playback timer runs from start-up, on its own thread.
    playback = std::make_unique<PlaybackSet>();
}

void MyApp::FreeAppParts() {
    // Before the clock that steps it; the main window that used them has gone
    // already (OnExit deletes it first).
    playback.reset();
    // The meters went with the main window; one still left would only stop
    // moving. The GUI clock goes with the application object.
    GTimer::Destroy();
}

// ---- The program: start-up ----

Program::Program(MainFrame& frame, MainPanel& mainPanel, const wxString& programVersion,
                 const Composition& composition)
    : mainFrame(frame),
      panel(mainPanel),
      version(programVersion),
      mainWindowMessages(&mainPanel),
      builders(composition.builders),
      menuCommands(*this),
      clock(composition.clock),
      steps(composition.steps),
      playback(composition.playback) {
    BuildPanelRows();

    // A skin file in "Data" that cannot be read: the strips show without it
    // and the drummer reads which file it is.
    SetPictureFileTrouble([this](const wxString& path) {
        mainWindowMessages.Show("Message", "Cannot read picture file: " + path.utf8_string(),
                                MessageService::CENTRED);
    });

    // The live tracks, shown by the track panel; the kit commands keep the
    // snapshot that tells whether the kit changed.
    trackStore = new TrackStore();
    trackStore->SetMessages(&mainWindowMessages);
    panel.trackPanel->SetTrackStore(trackStore);
    kitCommands = std::make_unique<KitCommands>(
        *trackStore, kitFolder, kitFileName, &panel, version.ToStdString(),
        [this](const wxString& title) { mainFrame.SetTitle(title); });
    kitCommands->TakeKitSnapshot();
    panel.SetCloseCheck([this] { return !kitCommands || kitCommands->ConfirmExit(); });

    // The engine's outlet exists before any device can deliver a signal.
    engineOutlet = new GuiEngineOutlet(trackStore, messages);
    Process::SetOutlet(engineOutlet);
    // Retrigger and wait times the engine learns show in the track's window.
    engineOutlet->SetLearnedValueSink([this](int kind, int track, int zone, int value) {
        if (panel.trackPanel) panel.trackPanel->ShowLearnedValue(kind, track, zone, value);
    });
    // Sequences started by pads show on the meters and in the status log.
    if (playback) playback->timer.SetDisplay(engineOutlet);

    CreateDeviceLayers();
    if (builders.samplePlayer) samplePlayer = builders.samplePlayer(*audioDevices);
    audioDevices->SetMixer(samplePlayer.get());
    StartUpStep("sample bank");
    if (builders.kvmDocument) kvmDocument = builders.kvmDocument(samplePlayer.get());
    StartUpStep("media document");
    // The sample library starts on the "Samples" folder beside the program;
    // the data file's folder replaces it when the file is read.
    sampleLibrary = std::make_unique<SampleLibrary>(samplePlayer.get());
    StartUpStep("sample library");
    if (builders.joystick) joystick = builders.joystick(&panel);
    StartUpStep("game-device window");
    if (builders.statusDialog) statusDialog = builders.statusDialog(&panel, *engineOutlet, *clock);
    StartUpStep("status log");
    if (builders.midiMonitor) midiMonitor = builders.midiMonitor(&panel, *engineOutlet, *clock);
    StartUpStep("MIDI monitor");
    // The system report lists what is there at the moment it is made.
    systemReport = std::make_unique<SystemReport>([this] {
        SystemFacts facts;
        facts.version = version.ToStdString(wxConvUTF8);
        GatherDeviceFacts(audioDevices, midiDevices, trackStore, facts);
        GatherGameDeviceFacts(joystick, facts);
        facts.splashScreen = splashScreen == 1;
        facts.toolTips = toolTips == 1;
        facts.startupFile = startupFile.ToStdString(wxConvUTF8);
        return facts;
    });
    StartUpStep("system report");
    process = new EngineWindow(&panel, engineOutlet);

    Process::SetMidiOutput(midiDevices);
    Process::SetTrackStore(trackStore);

    kitFolder = NoKitFolder();

    // The parts with values of their own in the data file.
    if (statusDialog) dataFileParts.push_back(statusDialog);
    if (joystick) dataFileParts.push_back(joystick);
    dataFileParts.push_back(sampleLibrary.get());
    LoadDataFile();
    SaveDataFile();
    // In live mode the options and piano windows and every strip's settings
    // window are built here.
    panel.trackPanel->PreloadSettingsWindows(trackStore->liveMode);

    // From here on the engine takes signals; everything before was dropped.
    Process::ready = true;

    if (builders.client) client = builders.client(&panel, version);
    StartUpStep("network client");
    if (client) netTimer = std::make_unique<NetTimer>(client);
    StartUpStep("reconnect timer");
    OfferWaitingUpdate();
    StartUpStep("update offer");
    trayIcon = std::make_unique<TrayIcon>(menuCommands, AppPictures::AppIcon());
    StartUpStep("tray icon");
}

void Program::StartUpStep(const char* step) {
    if (steps.startUp) steps.startUp(*this, step);
}

void Program::ShutdownStep(const char* step) {
    if (steps.shutdown) steps.shutdown(*this, step);
}

void Program::BuildPanelRows() {
    MenuPanel* menu = builders.menuPanel ? builders.menuPanel(&panel, menuCommands) : nullptr;
    StartUpStep("menu panel");
    TrackPanelHooks hooks;
    hooks.updateScrollBar = [this] { panel.UpdateScrollBar(); };
    // Live mode builds the options and piano windows ahead, with the
    // tracks' settings windows.
    hooks.preloadMainWindows = [this] { BuildWindowsAhead(); };
    // "Delete Selected Track" is offered while a strip has the focus.
    hooks.enableMainMenuDelete = [menu](bool enabled) {
        if (menu) menu->EnableDeleteTrack(enabled);
    };
    // Each kind of track has its own settings window.
    hooks.makeMidiCCDialog = [this](MidiCC& strip) -> TrackSettingsDialog* {
        return builders.midiCCDialog ? builders.midiCCDialog(strip) : nullptr;
    };
    hooks.makeTriggerDialog = [this](Trigger& strip) -> TrackSettingsDialog* {
        if (!builders.triggerDialog) return nullptr;
        TriggerDialogHooks views;
        // The velocity windows find the track through its strip each time.
        const auto trackOf = [](TrackStrip& owner) -> TrackLookup {
            return [&owner]() { return owner.trackStore ? &owner.Record() : nullptr; };
        };
        if (builders.velocityDialog)
            views.velocityDialog = [this, trackOf](TriggerDialog& dialog) {
                builders.velocityDialog(&dialog, trackOf(dialog.strip), dialog.currentZone);
            };
        if (builders.velToPosAvgDlg)
            views.velToPosAvgDlg = [this, trackOf](TriggerDialog& dialog) -> wxWindow* {
                return builders.velToPosAvgDlg(&dialog.strip, trackOf(dialog.strip));
            };
        return builders.triggerDialog(strip, views);
    };
    panel.BuildRows(menu, hooks);
    StartUpStep("track panel");
}

void Program::BuildWindowsAhead() {
    if (!optionsDialog && builders.optionsDialog && trackStore)
        optionsDialog = builders.optionsDialog(&panel, *trackStore, OwnersForOptions());
    // The piano is built hidden, with its selector, until it is asked for.
    if (!pianoDialog && builders.pianoDialog && midiDevices)
        pianoDialog = builders.pianoDialog(&panel, *midiDevices);
}

// The options window edits the start-up options, the live store, the audio
// layer and the game devices in place.
OptionsOwners Program::OwnersForOptions() {
    OptionsOwners owners;
    owners.splashScreen = &splashScreen;
    owners.toolTips = &toolTips;
    owners.startupFolder = &startupFolder;
    owners.startupFile = &startupFile;
    owners.preloadSettingsWindows = [this](bool liveMode) {
        if (panel.trackPanel) panel.trackPanel->PreloadSettingsWindows(liveMode);
    };
    owners.audio = audioDevices;
    // The samples folder is the sample library's; a chosen one is used from
    // the next scan on and written to the data file.
    owners.samplesFolder = [this]() { return sampleLibrary ? sampleLibrary->folder : wxString(); };
    owners.setSamplesFolder = [this](const wxString& folder) {
        if (sampleLibrary) sampleLibrary->folder = folder;
    };
    owners.joystick = joystick;
    owners.programFolder = wxString::FromUTF8(ExecutableFolder());
    return owners;
}

void Program::CreateDeviceLayers() {
    midiDevices = new MidiDevices(trackStore);
    midiDevices->SetMessages(&mainWindowMessages);
    // An output that loses messages says so once, as a status line; the
    // notice comes on the sending thread, so it only posts. The outlet
    // outlives the MIDI layer.
    midiDevices->SetDropNotice([outlet = engineOutlet](const std::string& text) {
        outlet->PostNotice(STATUS_KIND_OUTPUT, text);
    });
    audioLayerDialogs = std::make_unique<AudioLayerDialogs>();
    audioDevices = new AudioDevices(trackStore, *audioLayerDialogs, mainWindowMessages);
    // Starting the audio library anew after its sound server went is told
    // in the status log.
    audioDevices->SetNotice([outlet = engineOutlet](const std::string& text) {
        outlet->PostNotice(STATUS_KIND_INPUT, text);
    });
}

void Program::OfferWaitingUpdate() {
    // Only an archive the maker signed for a newer version is offered; the
    // client removes any other.
    if (!client || !wxFileExists(wxString::FromUTF8(client->ArchivePath())) ||
        !client->CheckArchive())
        return;
    const int answer = ModalService::ShowMessageBox(
        "The newest version of Korvadin is ready to install. Install it now?", "Install Update?",
        wxYES_NO | wxSTAY_ON_TOP, &panel);
    if (answer == wxYES) client->InstallUpdate();
}

// ---- The program: shutdown ----

Program::~Program() {
    SaveDataFile();
    SetPictureFileTrouble(nullptr);

    // No input may reach the engine while anything it uses is freed: stop
    // every source first (audio callbacks can send through the MIDI layer),
    // then free the layers.
    StopInputSources();
    // A learn that is still waiting ends now: its thread reads the engine's
    // state and would report to a settings window that is about to go.
    LearnThread::StopAll();
    ShutdownStep("learn threads stopped");
    // Nothing may play to the MIDI layer once it is gone: the running
    // sequences end and the sequencer goes first.
    if (playback) playback->timer.Clear();
    delete sequencerDialog;
    sequencerDialog = nullptr;
    ShutdownStep("sequencer");
    FreeDeviceLayers();
    // The mixer goes only after the audio outputs that play it; the media
    // document lets go of it first.
    if (kvmDocument) kvmDocument->ForgetBank();
    samplePlayer.reset();
    ShutdownStep("sample bank");
    dataFileParts.clear();
    FreeWindow(joystick, "game-device window");

    // The engine window's pass hands on what the engine posted for the
    // strips: stop it before the stores go.
    process->Stop();
    Process::SetTrackStore(nullptr);
    panel.SetCloseCheck(nullptr);
    kitCommands.reset();
    // The strips stay until the track panel goes; they no longer reach the store.
    panel.trackPanel->SetTrackStore(nullptr);
    delete trackStore;
    trackStore = nullptr;

    if (panel.trackPanel) {
        panel.FreeTrackPanel();
        ShutdownStep("track panel");
    }
    netTimer.reset();
    ShutdownStep("reconnect timer");
    systemReport.reset();
    ShutdownStep("system report");
    trayIcon.reset();  // its icon leaves the tray
    ShutdownStep("tray icon");
    sampleLibrary.reset();
    ShutdownStep("sample library");
    // The media player and editor keep their share until they go below.
    kvmDocument.reset();
    ShutdownStep("media document");

    // The outlet no longer hands lines to the log windows that go now.
    engineOutlet->SetStatusLog(nullptr);
    engineOutlet->SetStatusLogShown(false);
    engineOutlet->SetMidiMonitor(nullptr);
    engineOutlet->SetMidiMonitorShown(false);
    FreeWindow(statusDialog, "status log");
    FreeWindow(midiMonitor, "MIDI monitor");
    FreeWindow(audioDialog, "audio dialog");
    FreeWindow(midiDialog, "MIDI dialog");
    FreeWindow(joystickDialog, "game-device dialog");
    FreeWindow(aboutDialog, "about window");
    FreeWindow(optionsDialog, "options dialog");
    FreeWindow(notesDialog, "version notes");
    FreeWindow(debugDialog, "debug window");
    FreeWindow(playerDialog, "media player");
    FreeWindow(kvmEditorDialog2, "media editor");

    // Nothing can post to the windows any more.
    if (playback) playback->timer.SetDisplay(nullptr);
    Process::SetOutlet(nullptr);
    delete engineOutlet;
    engineOutlet = nullptr;
    delete process;
    process = nullptr;
    audioLayerDialogs.reset();
    // The menu panel, the network client, the piano, the wizard and the
    // closing window go with the main panel.
}

void Program::StopInputSources() {
    // Neither asks the sound server, which may not answer (the streams stop
    // when the audio layer closes).
    if (midiDevices) midiDevices->StopInputs();
    if (audioDevices) audioDevices->SilenceStreams();
    // The game devices' polling threads end; the selection was written to
    // the data file before.
    if (joystick) joystick->CloseAll();
    ShutdownStep("other inputs stopped");
}

void Program::FreeDeviceLayers() {
    // The engine no longer sends to the MIDI layer that goes now.
    Process::SetMidiOutput(nullptr);
    // The data file and the kit are written by now; a server that does not
    // answer may keep the layers, never the program.
    std::vector<std::string> errors;
    const bool closed = DeviceLayersClose::CloseLayers(
        std::unique_ptr<MidiDevices>(midiDevices), std::unique_ptr<AudioDevices>(audioDevices),
        DeviceLayersClose::LIMIT, errors);
    midiDevices = nullptr;
    audioDevices = nullptr;
    for (const std::string& text : errors) AudioDevices::ShowError(mainWindowMessages, text);
    if (!closed)
        std::fprintf(stderr,
                     "Korvadin: the sound server does not answer; closing without waiting "
                     "for the MIDI and audio devices\n");
}

// ---- The program's builders ----

namespace {

// The menu bar runs the program's menu commands.
MenuPanel* ProgramMenuPanel(wxWindow* parent, MenuActions& commands) {
    return new MenuPanel(parent, commands, AppPictures::ButtonFace, wxID_ANY,
                         wxDefaultPosition, wxSize(-1, MainPanel::MENU_ROW_HEIGHT), wxNO_BORDER,
                         "manuPanel");
}

// ---- The status log and the MIDI monitor ----

wxBitmap ClearPicture() {
    return AppPictures::ButtonFace("Clear", 60, 22);
}

StatusDialog* BuildStatusLog(wxWindow* parent, GuiEngineOutlet& outlet, GuiClock&) {
    auto* log = new StatusDialog(parent, ClearPicture());
    outlet.SetStatusLog(
        [log](int kind, const std::string& text) { log->AddStatusLine(kind, text); });
    log->SetLinesWantedListener([&outlet](bool wanted) { outlet.SetStatusLogShown(wanted); });
    return log;
}

MidiMonitor* BuildMidiMonitor(wxWindow* parent, GuiEngineOutlet& outlet, GuiClock&) {
    auto* monitor = new MidiMonitor(parent, ClearPicture());
    outlet.SetMidiMonitor([monitor](const std::string& text) { monitor->AddMonitorLine(text); });
    monitor->SetLinesWantedListener([&outlet](bool wanted) { outlet.SetMidiMonitorShown(wanted); });
    return monitor;
}

// The game-device window and the device selection windows.
void AddDeviceWindows(Builders& builders) {
    builders.joystick = [](wxWindow* parent) { return new Joystick(parent); };
    builders.joystickDialog = [](wxWindow*, Joystick& devices) {
        return new JoystickDialog(devices);
    };
    builders.midiDialog = [](wxWindow*, MidiDevices& midi) { return new MidiDialog(midi); };
    builders.audioDialog = [](wxWindow*, AudioDevices& audio) { return new AudioDialog(audio); };
    // Reachable only through the Tracks menu's "Setup Wizard", which stays disabled.
    builders.wizardDialog = [](wxWindow* parent, TrackStore& tracks, AudioDevices& audio) {
        return new WizardDlg(parent, tracks, audio);
    };
}

// The media player on the media document; its buttons wear the program's
// button faces.
KvmPlayerDialog* BuildPlayerDialog(wxWindow* parent, GuiClock& clock, SequenceTaps& taps,
                                   std::shared_ptr<KvmDocument> document,
                                   std::function<void()> showEditor,
                                   std::function<bool()> editorShown) {
    if (!document) return nullptr;
    KvmPlayerSetup setup;
    setup.clock = &clock;
    setup.taps = &taps;
    setup.buttonPicture = [](const wxString& label, int width, int height) {
        return AppPictures::ButtonFace(label, width, height).ConvertToImage();
    };
    setup.showEditor = std::move(showEditor);
    setup.editorShown = std::move(editorShown);
    return new KvmPlayerDialog(parent, std::move(document), std::move(setup));
}

Builders ProgramBuilders(GuiClock& clock, PlaybackSet* playback) {
    Builders builders;
    builders.menuPanel = ProgramMenuPanel;
    builders.client = [](wxWindow* parent, const wxString& version) {
        return new Client(parent, version.ToStdString(wxConvUTF8), NetSettings::Load());
    };
    builders.aboutDialog = [](wxWindow* parent, const wxString& version, Client* client,
                              const SystemReport* systemReport) {
        return new AboutDialog(parent, version.ToStdString(wxConvUTF8), NetSettings::Load().webSite,
                               client, systemReport, NetDialogPictures());
    };
    if (playback) {
        MessageService* messages = &playback->messages;
        builders.samplePlayer = [messages](AudioDevices& audio) {
            // Until the outputs start, samples are converted to the usual rate.
            const int rate = audio.GetOutputSampleRate() > 0 ? audio.GetOutputSampleRate() : 44100;
            auto bank = std::make_unique<SamplePlayer>(messages, rate);
            bank->SetLoadWait(TurnEventLoopWhileLoading);
            return bank;
        };
        builders.sequencerDialog = [&clock, playback](wxWindow* parent, MidiDevices& midi) {
            return new SequencerDialog(parent, clock, &midi, &playback->taps,
                                       DefaultSequencerFolder());
        };
        builders.playerDialog = [&clock, playback](wxWindow* parent,
                                                   std::shared_ptr<KvmDocument> document,
                                                   std::function<void()> showEditor,
                                                   std::function<bool()> editorShown) {
            return BuildPlayerDialog(parent, clock, playback->taps, std::move(document),
                                     std::move(showEditor), std::move(editorShown));
        };
        builders.kvmEditorDialog = [&clock, playback](wxWindow* parent,
                                                      std::shared_ptr<KvmDocument> document) {
            return new KvmEditorDialog2(parent, std::move(document), clock, &playback->taps);
        };
    }
    builders.kvmDocument = [](SamplePlayer* bank) {
        static ModalKvmDocumentUi dialogs;
        static ModalMessages messages;
        return std::make_shared<KvmDocument>(bank, &dialogs, &messages);
    };
    builders.debugDialog = [](wxWindow*, SamplePlayer& bank) {
        return new DebugDialog(bank, wxStandardPaths::Get().GetExecutablePath());
    };
    AddDeviceWindows(builders);
    builders.optionsDialog = [](wxWindow*, TrackStore& tracks, const OptionsOwners& owners) {
        return new OptionsDialog(tracks, owners);
    };
    builders.statusDialog = BuildStatusLog;
    builders.midiMonitor = BuildMidiMonitor;
    builders.pianoDialog = [](wxWindow* parent, MidiDevices& midi) {
        return new PianoDialog(parent, midi, false);
    };
    builders.midiCCDialog = [](MidiCC& strip) { return new MidiCCDialog(&strip); };
    builders.triggerDialog = [](TrackStrip& strip, const TriggerDialogHooks& hooks) {
        return new TriggerDialog(strip, hooks);
    };
    builders.velocityDialog = RunVelocityDialog;
    builders.openInBrowser = [](const wxString& url) {
        return wxLaunchDefaultBrowser(url, wxBROWSER_NEW_WINDOW);
    };
    builders.velToPosAvgDlg = [&clock](wxWindow* strip, TrackLookup track) {
        return new VelToPosAvgDlg(strip, std::move(track), clock);
    };
    return builders;
}

// With KORVADIN_DEBUG=1 every step goes to stderr: where a start or an end
// stops is then plain to see.
StepTrace ProgramSteps() {
    if (!LibraryMessages::DebugOutputWanted()) return {};
    return {[](const Program&, const char* step) {
                std::fprintf(stderr, "Korvadin start-up: %s\n", step);
            },
            [](const Program&, const char* step) {
                std::fprintf(stderr, "Korvadin shutdown: %s\n", step);
            }};
}

}  // namespace

Composition ProgramComposition(GuiClock& clock, PlaybackSet* playback) {
    return {&clock, ProgramBuilders(clock, playback), ProgramSteps(), playback};
}
