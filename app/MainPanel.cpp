#include "app/MainPanel.h"

#include "app/AudioLayerDialogs.h"
#include "app/EngineWindow.h"
#include "app/GuiEngineOutlet.h"
#include "app/MainFrame.h"
#include "app/PanelMenuActions.h"
#include "app/PanelTrackStoreView.h"
#include "app/TrackRowPlaceholder.h"
#include "devices/AudioDevices.h"
#include "devices/MidiDevices.h"
#include "dialogs/MenuPanel.h"
#include "dialogs/TrayIcon.h"
#include "engine/ExecutableFolder.h"
#include "engine/Process.h"
#include "engine/TrackStore.h"
#include "storage/MainDataFile.h"
#include "widgets/GScrollBar.h"
#include "widgets/ModalService.h"

#include <wx/dialog.h>
#include <wx/filename.h>
#include <wx/stattext.h>
#include <wx/utils.h>

wxString MainPanel::NoKitFolder() {
    return "." + wxString(wxFILE_SEP_PATH) + "Kits";
}

MainPanelSeams& Seams() {
    static MainPanelSeams seams;
    return seams;
}

namespace {
const wxSize CLOSING_WINDOW_SIZE(125, 60);
const wxPoint CLOSING_TEXT_POSITION(10, 20);

// Builds an object through its provider, when there is one.
template <class Factory, class Target>
void Provide(const Factory& make, MainPanel& panel, Target& target) {
    if (make) target = make(panel);
}

void DestroyWindow(wxWindow*& window) {
    if (window) {
        window->Destroy();
        window = nullptr;
    }
}
}  // namespace

MainPanel::MainPanel(MainFrame* frame, const wxString& panelVersion, wxWindowID id,
                     const wxPoint& position, const wxSize& size, long style, const wxString& name)
    : wxPanel(frame, id, position, size, style, name) {
    MainPanelSeams& seams = Seams();
    mainFrame = frame;
    version = panelVersion;

    // Bound from the start: the window geometry of the data file already
    // fits the scroll bar to the window.
    Bind(wxEVT_CLOSE_WINDOW, &MainPanel::OnClose, this);
    Bind(wxEVT_SIZE, &MainPanel::OnSize, this);
    Bind(wxEVT_GSCROLLBAR, &MainPanel::OnScrollBar, this, SCROLL_BAR_ID);
    mainFrame->Bind(wxEVT_MAXIMIZE, &MainPanel::OnMaximize, this);

    menuActions = std::make_unique<PanelMenuActions>(*this);
    BuildSizer();

    // The live tracks and the snapshot that tells whether the kit changed.
    trackStore = new TrackStore(nullptr);
    savedTrackStore = new TrackStore(nullptr);
    storeView = std::make_unique<PanelTrackStoreView>(this);
    trackStore->SetView(storeView.get());
    TakeKitSnapshot();

    // The engine's outlet exists before any device can deliver a signal.
    engineOutlet = new GuiEngineOutlet(trackStore);
    Process::SetOutlet(engineOutlet);

    CreateDeviceLayers();
    Provide(seams.samplePlayer, *this, samplePlayer);
    Provide(seams.kvmDocument, *this, kvmDocument);
    Provide(seams.sampleLibrary, *this, sampleLibrary);
    Provide(seams.joystick, *this, joystick);
    Provide(seams.statusDialog, *this, statusDialog);
    Provide(seams.midiMonitor, *this, midiMonitor);
    Provide(seams.systemReport, *this, systemReport);
    process = new EngineWindow(this, engineOutlet);

    trackStore->SetMidiDevices(midiDevices);
    trackStore->SetAudioDevices(audioDevices);
    Process::SetTrackStore(trackStore);

    kitFolder = NoKitFolder();

    LoadDataFile();
    SaveDataFile();
    if (seams.preloadSettingsWindows && trackStore->liveMode) seams.preloadSettingsWindows(*this);

    // From here on the engine takes signals; everything before was dropped.
    Process::ready = true;

    Provide(seams.client, *this, client);
    Provide(seams.netTimer, *this, netTimer);
    if (seams.offerUpdate) seams.offerUpdate(*this);
    if (seams.trayIcon)
        trayIcon = seams.trayIcon(*this);
    else
        trayIcon = std::make_shared<TrayIcon>(*menuActions);
}

MainPanel::~MainPanel() {
    mainFrame->Unbind(wxEVT_MAXIMIZE, &MainPanel::OnMaximize, this);
    SaveDataFile();

    // No input may reach the engine while anything it uses is freed: stop
    // every source first (audio callbacks can send through the MIDI layer),
    // then free the layers.
    StopInputSources();
    FreeDeviceLayers();
    samplePlayer.reset();
    DestroyWindow(joystick);

    // The engine's idle pass reads the live store: stop it before the stores go.
    process->Stop();
    Process::SetTrackStore(nullptr);
    delete trackStore;
    trackStore = nullptr;
    delete savedTrackStore;
    savedTrackStore = nullptr;

    // The scroll bar goes with the panel's other children; it must not move
    // a track panel that is gone.
    scrollBar->target = nullptr;
    trackScroll = nullptr;
    DestroyWindow(trackPanel);
    netTimer.reset();
    systemReport.reset();
    trayIcon.reset();
    sampleLibrary.reset();
    kvmDocument.reset();

    DestroyWindow(statusDialog);
    DestroyWindow(midiMonitor);
    for (wxWindow** dialog :
         {&audioDialog, &midiDialog, &joystickDialog, &aboutDialog, &optionsDialog, &notesDialog,
          &debugDialog, &playerDialog, &kvmEditorDialog2})
        DestroyWindow(*dialog);

    // Nothing can post to the windows any more.
    Process::SetOutlet(nullptr);
    delete engineOutlet;
    engineOutlet = nullptr;
    delete process;
    process = nullptr;
    audioLayerDialogs.reset();
}

void MainPanel::BuildSizer() {
    MainPanelSeams& seams = Seams();
    sizer = new wxBoxSizer(wxVERTICAL);
    if (seams.menuPanel)
        menuPanel = seams.menuPanel(*this);
    else
        menuPanel = new MenuPanel(this, *menuActions, wxID_ANY, wxDefaultPosition,
                                  wxSize(-1, MENU_ROW_HEIGHT), wxNO_BORDER, "manuPanel");
    sizer->Add(menuPanel, 0, wxEXPAND);
    trackPanel = seams.trackPanel ? seams.trackPanel(*this) : new TrackRowPlaceholder(this);
    trackScroll = dynamic_cast<TrackScrollOffset*>(trackPanel);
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

void MainPanel::StopInputSources() {
    if (midiDevices) midiDevices->StopInputs();
    if (audioDevices) audioDevices->StopStreams();
    if (Seams().stopOtherInputs) Seams().stopOtherInputs(*this);
}

void MainPanel::FreeDeviceLayers() {
    trackStore->SetMidiDevices(nullptr);
    trackStore->SetAudioDevices(nullptr);
    delete midiDevices;
    midiDevices = nullptr;
    delete audioDevices;
    audioDevices = nullptr;
}

void MainPanel::Exit() {
    Close();
}

void MainPanel::OnClose(wxCloseEvent& event) {
    if (IsKitModified()) {
        const int answer = ModalService::ShowMessageBox("Save Changes Before Exiting ?", "Korvadin",
                                                        wxYES_NO | wxCANCEL | wxSTAY_ON_TOP, this);
        if (answer == wxCANCEL || (answer == wxYES && !SaveKit(false))) {
            event.Veto();
            return;
        }
    }
    auto* closing = new wxDialog(this, wxID_ANY, wxEmptyString, wxDefaultPosition,
                                 CLOSING_WINDOW_SIZE, wxNO_BORDER);
    new wxStaticText(closing, wxID_ANY, "Closing Devices . . .", CLOSING_TEXT_POSITION);
    // The text keeps its place: a window with a single child would otherwise
    // stretch that child over its whole area.
    closing->Bind(wxEVT_SIZE, [](wxSizeEvent&) {});
    closing->Centre();
    closing->Show();
    closing->Update();
    closingDialog = closing;
    mainFrame->Hide();
    mainFrame->Destroy();
}

void MainPanel::SetWindowMode() {
    if (mainFrame->IsFullScreen()) mainFrame->ShowFullScreen(false, wxFULLSCREEN_ALL);
}

void MainPanel::SetFullScreen() {
    if (!mainFrame->IsFullScreen())
        mainFrame->ShowFullScreen(true, wxFULLSCREEN_NOBORDER | wxFULLSCREEN_NOCAPTION);
}

void MainPanel::MinimizeToTray() {
    // Hidden, the window could only come back through the tray: without one
    // it goes to the task bar instead.
    if (TrayIcon::TrayAvailable())
        mainFrame->Hide();
    else
        mainFrame->Iconize(true);
}

void MainPanel::RestoreFromTray() {
    mainFrame->Show();
    if (mainFrame->IsIconized()) mainFrame->Iconize(false);
}

void MainPanel::CenterOnScreen() {
    mainFrame->Show();
    mainFrame->Iconize(false);
    mainFrame->Centre(wxBOTH);
}

void MainPanel::ShowStatusLog() {
    if (statusDialog) statusDialog->Show();
}

void MainPanel::ShowMidiMonitor() {
    if (midiMonitor) midiMonitor->Show();
}

void MainPanel::OpenManual() {
    wxFileName manual(wxString::FromUTF8(ExecutableFolder()), "manual.html");
    manual.AppendDir("Manual");
    // A URL of the file itself: a folder name with spaces or '#' stays one path.
    wxLaunchDefaultBrowser(wxFileName::FileNameToURL(manual), wxBROWSER_NEW_WINDOW);
}

void MainPanel::UpdateScrollBar() {
    if (!trackStore) return;
    // The scroll bar's content is one strip per track.
    scrollBar->SetContentSize(mainFrame->GetClientSize().GetWidth(),
                              trackStore->trackCount * TrackStore::STRIP_WIDTH);
    CopyScrollOffset();
}

void MainPanel::CopyScrollOffset() {
    if (trackScroll) trackScroll->scrollOffset = scrollBar->scrollOffset;
}

void MainPanel::OnScrollBar(GScrollBarEvent& event) {
    CopyScrollOffset();
    event.Skip();
}

void MainPanel::OnSize(wxSizeEvent& event) {
    UpdateScrollBar();
    mainFrame->size = mainFrame->GetSize();
    event.Skip();
}

void MainPanel::OnMaximize(wxMaximizeEvent& event) {
    scrollBar->ResetScroll();
    CopyScrollOffset();
    event.Skip();
}

void MainPanel::ShowDialog(wxWindow*& dialog, const MainPanelSeams::WindowFactory& make) {
    if (!dialog && make) dialog = make(*this);
    if (dialog) {
        dialog->Show();
        dialog->SetFocus();
    }
}

void MainPanel::ShowAudioDialog() {
    ShowDialog(audioDialog, Seams().audioDialog);
}
void MainPanel::ShowMidiDialog() {
    ShowDialog(midiDialog, Seams().midiDialog);
}
void MainPanel::ShowJoystickDialog() {
    ShowDialog(joystickDialog, Seams().joystickDialog);
}
void MainPanel::ShowOptionsDialog() {
    ShowDialog(optionsDialog, Seams().optionsDialog);
}
void MainPanel::ShowWizardDialog() {
    ShowDialog(wizardDialog, Seams().wizardDialog);
}
void MainPanel::ShowAboutDialog() {
    ShowDialog(aboutDialog, Seams().aboutDialog);
}
void MainPanel::ShowDebugDialog() {
    ShowDialog(debugDialog, Seams().debugDialog);
}
void MainPanel::ShowPianoDialog() {
    ShowDialog(pianoDialog, Seams().pianoDialog);
}
void MainPanel::ShowSequencerDialog() {
    ShowDialog(sequencerDialog, Seams().sequencerDialog);
}
void MainPanel::ShowPlayerDialog() {
    ShowDialog(playerDialog, Seams().playerDialog);
}
