// The composition root: the one place that builds every long-lived object of
// the program and frees it again, in the order of the start-up and shutdown
// sequences. Nothing outside app/ includes an app/ header; each object gets
// the narrow, typed things it needs (the live track store, the MIDI or audio
// layer, the GUI clock, its parent window) through its constructor.
//
// Plugging in a new subsystem:
//  1. Its folder offers a class whose constructor takes what it needs, typed
//     (e.g. `SamplePlayer(AudioDevices&)`, `MenuPanel(wxWindow*, ...)`); it
//     includes headers of its own folder and of lower ones (engine/, devices/,
//     storage/, widgets/), never app/.
//  2. Give it a typed field in MainPanel (the names of the main panel's
//     fields), and build it at its step in MainPanel::BuildParts below: either
//     directly, or through its entry in PartBuilders when tests replace it or
//     it is a window built on first use; the program's builder then goes into
//     ProgramBuilders() at the end of this file.
//  3. Free it at its step in MainPanel::FreeParts: inputs stop first, the
//     stores go only after every device, the engine window last.
//  4. Anything that steps in time subscribes to the GUI clock (a
//     ClockSubscription, from widgets/GuiClock.h) instead of running a timer.
//  5. Link its library into korvadin_app (app/CMakeLists.txt).

#include "app/AppPictures.h"
#include "app/AudioLayerDialogs.h"
#include "app/EngineWindow.h"
#include "app/GuiEngineOutlet.h"
#include "app/LibraryMessages.h"
#include "app/MainFrame.h"
#include "app/MainPanel.h"
#include "app/MyApp.h"
#include "devices/AudioDevices.h"
#include "devices/AudioMixer.h"
#include "devices/MidiDevices.h"
#include "dialogs/MidiMonitor.h"
#include "dialogs/PianoDialog.h"
#include "dialogs/StatusDialog.h"
#include "engine/Process.h"
#include "engine/TrackStore.h"
#include "tracks/KitCommands.h"
#include "tracks/TrackPanel.h"
#include "widgets/GScrollBar.h"
#include "widgets/GTimer.h"
#include "widgets/GuiClock.h"
#include "widgets/ModalService.h"

#include <cstdio>

// ---- What lives as long as the application object ----

void MyApp::BuildAppParts() {
    // The library error hooks go in before any device layer opens a library.
    LibraryMessages::Install();
    // The one GUI clock, and on it the meter clock, which every animated
    // meter registers with when it is built: both come before any window.
    clock = std::make_unique<GuiClock>();
    GTimer::Create(*clock);
}

void MyApp::FreeAppParts() {
    // The meters went with the main window; one still left would only stop
    // moving. The GUI clock goes with the application object.
    GTimer::Destroy();
}

// ---- The main panel's objects: start-up ----

MainPanel::MainPanel(MainFrame* frame, const wxString& panelVersion, const Composition& composition,
                     wxWindowID id, const wxPoint& position, const wxSize& size, long style,
                     const wxString& name)
    : wxPanel(frame, id, position, size, style, name),
      builders(composition.builders),
      clock(composition.clock),
      steps(composition.steps) {
    mainFrame = frame;
    version = panelVersion;
    BuildParts();
}

MainPanel::~MainPanel() {
    FreeParts();
}

void MainPanel::StartUpStep(const char* step) {
    if (steps.startUp) steps.startUp(step);
}

void MainPanel::ShutdownStep(const char* step) {
    if (steps.shutdown) steps.shutdown(step);
}

void MainPanel::BuildParts() {
    // Bound from the start: the window geometry of the data file already
    // fits the scroll bar to the window.
    Bind(wxEVT_CLOSE_WINDOW, &MainPanel::OnClose, this);
    Bind(wxEVT_SIZE, &MainPanel::OnSize, this);
    Bind(wxEVT_GSCROLLBAR, &MainPanel::OnScrollBar, this, SCROLL_BAR_ID);
    mainFrame->Bind(wxEVT_MAXIMIZE, &MainPanel::OnMaximize, this);

    BuildSizer();

    // The live tracks, shown by the track panel, and the snapshot that tells
    // whether the kit changed.
    trackStore = new TrackStore(trackPanel);
    savedTrackStore = new TrackStore(trackPanel);
    trackPanel->SetTrackStore(trackStore);
    kitCommands = std::make_unique<KitCommands>(
        *trackStore, kitFolder, kitFileName, this, version.ToStdString(),
        [this](const wxString& title) { mainFrame->SetTitle(title); });
    TakeKitSnapshot();

    // The engine's outlet exists before any device can deliver a signal.
    engineOutlet = new GuiEngineOutlet(trackStore);
    Process::SetOutlet(engineOutlet);

    CreateDeviceLayers();
    if (builders.samplePlayer) samplePlayer = builders.samplePlayer(*audioDevices);
    audioDevices->SetMixer(samplePlayer.get());
    StartUpStep("sample bank");
    // The media document (given the sample bank) is built here.
    StartUpStep("media document");
    // The sample library (given the sample bank) is built here.
    StartUpStep("sample library");
    if (builders.joystick) joystick = builders.joystick(this);
    StartUpStep("game-device window");
    if (builders.statusDialog) statusDialog = builders.statusDialog(this, *engineOutlet, *clock);
    StartUpStep("status log");
    if (builders.midiMonitor) midiMonitor = builders.midiMonitor(this, *engineOutlet, *clock);
    StartUpStep("MIDI monitor");
    // The system report builder is built here.
    StartUpStep("system report");
    process = new EngineWindow(this, engineOutlet, *clock);

    trackStore->SetMidiDevices(midiDevices);
    trackStore->SetAudioDevices(audioDevices);
    Process::SetTrackStore(trackStore);

    kitFolder = NoKitFolder();

    LoadDataFile();
    SaveDataFile();
    // In live mode every settings window is built here, once the track panel
    // can build them (TrackStore::PreloadSettingsWindows).

    // From here on the engine takes signals; everything before was dropped.
    Process::ready = true;

    if (builders.client) client = builders.client(this);
    StartUpStep("network client");
    // The client's reconnect timer (given the client) is built here.
    StartUpStep("reconnect timer");
    // A waiting update archive is offered here.
    StartUpStep("update offer");
    // The tray icon is built here.
    StartUpStep("tray icon");
}

void MainPanel::BuildSizer() {
    sizer = new wxBoxSizer(wxVERTICAL);
    if (builders.menuPanel) menuPanel = builders.menuPanel(this);
    StartUpStep("menu panel");
    if (menuPanel) sizer->Add(menuPanel, 0, wxEXPAND);
    TrackPanelHooks hooks;
    hooks.updateScrollBar = [this] { UpdateScrollBar(); };
    // The settings windows of the tracks and the main menu's "Delete Selected
    // Track" join these hooks when their folders provide them.
    trackPanel = new TrackPanel(this, wxID_ANY, wxPoint(0, 0), wxDefaultSize, wxNO_BORDER,
                                "trackPanel", hooks);
    StartUpStep("track panel");
    sizer->Add(trackPanel, 1, wxEXPAND);
    scrollBar = new GScrollBar(this, trackPanel, SCROLL_BAR_ID);
    // The sizer keeps the bar's row at the bar's height.
    scrollBar->SetMinSize(wxSize(-1, SCROLL_ROW_HEIGHT));
    sizer->Add(scrollBar, 0, wxEXPAND);
    SetSizer(sizer);
}

void MainPanel::CreateDeviceLayers() {
    midiDevices = new MidiDevices(trackStore);
    midiDevices->SetMessageSink([this](const std::string& caption, const std::string& text) {
        // A device that fails is an error the user must not lose behind
        // another window; a failed listing is only a message.
        const long onTop = caption == "Error" ? wxSTAY_ON_TOP : 0;
        ModalService::ShowMessageBox(wxString::FromUTF8(text), wxString::FromUTF8(caption),
                                     wxOK | wxCENTRE | onTop, this);
    });
    audioLayerDialogs = std::make_unique<AudioLayerDialogs>(this);
    audioDevices = new AudioDevices(trackStore, *audioLayerDialogs);
}

// ---- The main panel's objects: shutdown ----

void MainPanel::FreeWindow(wxWindow*& window, const char* step) {
    if (!window) return;
    window->Destroy();
    window = nullptr;
    ShutdownStep(step);
}

void MainPanel::FreeParts() {
    mainFrame->Unbind(wxEVT_MAXIMIZE, &MainPanel::OnMaximize, this);
    SaveDataFile();

    // No input may reach the engine while anything it uses is freed: stop
    // every source first (audio callbacks can send through the MIDI layer),
    // then free the layers.
    StopInputSources();
    FreeDeviceLayers();
    // The mixer goes only after the audio outputs that play it.
    samplePlayer.reset();
    ShutdownStep("sample bank");
    FreeWindow(joystick, "game-device window");

    // The engine's idle pass reads the live store: stop it before the stores go.
    process->Stop();
    Process::SetTrackStore(nullptr);
    kitCommands.reset();
    // The strips stay until the track panel goes; they no longer reach the store.
    trackPanel->SetTrackStore(nullptr);
    delete trackStore;
    trackStore = nullptr;
    delete savedTrackStore;
    savedTrackStore = nullptr;

    // The scroll bar goes with the panel's other children; it must not move
    // a track panel that is gone.
    scrollBar->target = nullptr;
    if (trackPanel) {
        trackPanel->Destroy();
        trackPanel = nullptr;
        ShutdownStep("track panel");
    }
    ShutdownStep("reconnect timer");
    ShutdownStep("system report");
    ShutdownStep("tray icon");
    ShutdownStep("sample library");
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
    Process::SetOutlet(nullptr);
    delete engineOutlet;
    engineOutlet = nullptr;
    delete process;
    process = nullptr;
    audioLayerDialogs.reset();
    // The menu panel, the network client, the piano, the sequencer, the
    // wizard and the closing window go with the panel.
}

void MainPanel::StopInputSources() {
    if (midiDevices) midiDevices->StopInputs();
    if (audioDevices) audioDevices->StopStreams();
    // The game devices' polling stops here.
    ShutdownStep("other inputs stopped");
}

void MainPanel::FreeDeviceLayers() {
    trackStore->SetMidiDevices(nullptr);
    trackStore->SetAudioDevices(nullptr);
    delete midiDevices;
    midiDevices = nullptr;
    delete audioDevices;
    audioDevices = nullptr;
}

// ---- The program's builders ----

namespace {

// Until its folder provides it, the menu row keeps its place and height in
// the menu bar's grey.
wxWindow* MenuRowPlaceholder(wxWindow* parent) {
    auto* row = new wxPanel(parent, wxID_ANY, wxDefaultPosition,
                            wxSize(-1, MainPanel::MENU_ROW_HEIGHT), wxNO_BORDER, "manuPanel");
    row->SetBackgroundColour(wxColour(50, 50, 50));
    row->SetMinSize(wxSize(-1, MainPanel::MENU_ROW_HEIGHT));
    return row;
}

// ---- The status log and the MIDI monitor ----

// How often the sound libraries' kept messages move into the status log.
constexpr int LIBRARY_LINES_PERIOD_MS = 100;

wxBitmap ClearPicture() {
    return AppPictures::ButtonFace("Clear", 60, 22);
}

wxWindow* BuildStatusLog(wxWindow* parent, GuiEngineOutlet& outlet, GuiClock& clock) {
    auto* log = new StatusDialog(parent, ClearPicture());
    outlet.SetStatusLog(
        [log](int kind, const std::string& text) { log->AddStatusLine(kind, text); });
    log->SetShownListener([&outlet](bool shown) { outlet.SetStatusLogShown(shown); });
    log->TakeInputLinesFrom(clock, LIBRARY_LINES_PERIOD_MS, LibraryMessages::TakePending);
    return log;
}

wxWindow* BuildMidiMonitor(wxWindow* parent, GuiEngineOutlet& outlet, GuiClock&) {
    auto* monitor = new MidiMonitor(parent, ClearPicture());
    outlet.SetMidiMonitor([monitor](const std::string& text) { monitor->AddMonitorLine(text); });
    monitor->SetShownListener([&outlet](bool shown) { outlet.SetMidiMonitorShown(shown); });
    return monitor;
}

PartBuilders ProgramBuilders() {
    PartBuilders builders;
    builders.menuPanel = MenuRowPlaceholder;
    builders.statusDialog = BuildStatusLog;
    builders.midiMonitor = BuildMidiMonitor;
    builders.pianoDialog = [](wxWindow* parent, MidiDevices& midi) {
        return new PianoDialog(parent, midi);
    };
    return builders;
}

// With KORVADIN_DEBUG=1 every step goes to stderr: where a start or an end
// stops is then plain to see.
PartSteps ProgramSteps() {
    if (!LibraryMessages::DebugOutputWanted()) return {};
    return {[](const char* step) { std::fprintf(stderr, "Korvadin start-up: %s\n", step); },
            [](const char* step) { std::fprintf(stderr, "Korvadin shutdown: %s\n", step); }};
}

}  // namespace

Composition ProgramComposition(GuiClock& clock) {
    return {&clock, ProgramBuilders(), ProgramSteps()};
}
