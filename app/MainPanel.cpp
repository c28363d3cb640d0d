#include "app/MainPanel.h"

#include "app/MainFrame.h"
#include "dialogs/TrayIcon.h"
#include "engine/ExecutableFolder.h"
#include "engine/TrackStore.h"
#include "tracks/KitCommands.h"
#include "tracks/TrackPanel.h"
#include "widgets/GScrollBar.h"
#include "widgets/ModalService.h"

#include <wx/dialog.h>
#include <wx/filename.h>
#include <wx/stattext.h>
#include <wx/utils.h>

wxString MainPanel::NoKitFolder() {
    return KitCommands::NoKitFolder();
}

namespace {
const wxSize CLOSING_WINDOW_SIZE(125, 60);
const wxPoint CLOSING_TEXT_POSITION(10, 20);
}  // namespace

void MainPanel::Exit() {
    Close();
}

void MainPanel::OnClose(wxCloseEvent& event) {
    if (kitCommands && !kitCommands->ConfirmExit()) {
        event.Veto();
        return;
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
    // A missing manual is the browser's to report.
    if (builders.openInBrowser) builders.openInBrowser(wxFileName::FileNameToURL(manual));
}

void MainPanel::UpdateScrollBar() {
    if (!trackStore) return;
    // The scroll bar's content is one strip per track.
    scrollBar->SetContentSize(mainFrame->GetClientSize().GetWidth(),
                              trackStore->trackCount * TrackStore::STRIP_WIDTH);
    CopyScrollOffset();
}

void MainPanel::CopyScrollOffset() {
    if (trackPanel) trackPanel->scrollOffset = scrollBar->scrollOffset;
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

void MainPanel::ShowDialog(wxWindow*& dialog, const std::function<wxWindow*()>& build) {
    if (!dialog) dialog = build();
    if (dialog) {
        dialog->Show();
        dialog->SetFocus();
    }
}

namespace {
// A builder that takes the parent only, for ShowDialog.
std::function<wxWindow*()> WithParent(const PartBuilders::Window& build, wxWindow* parent) {
    return [&build, parent]() { return build ? build(parent) : nullptr; };
}
}  // namespace

void MainPanel::ShowAudioDialog() {
    ShowDialog(audioDialog, [this]() {
        return builders.audioDialog && audioDevices ? builders.audioDialog(this, *audioDevices)
                                                    : nullptr;
    });
}
void MainPanel::ShowMidiDialog() {
    ShowDialog(midiDialog, [this]() {
        return builders.midiDialog && midiDevices ? builders.midiDialog(this, *midiDevices)
                                                  : nullptr;
    });
}
void MainPanel::ShowJoystickDialog() {
    ShowDialog(joystickDialog, WithParent(builders.joystickDialog, this));
}
void MainPanel::ShowOptionsDialog() {
    ShowDialog(optionsDialog, [this]() {
        return builders.optionsDialog && trackStore ? builders.optionsDialog(this, *trackStore)
                                                    : nullptr;
    });
}
void MainPanel::ShowWizardDialog() {
    // Later openings show the wizard again, without a modal run, on the page
    // where it was left.
    if (wizardDialog) {
        ShowDialog(wizardDialog, nullptr);
        return;
    }
    if (!builders.wizardDialog || !trackStore) return;
    // The first opening walks the user through it modally; it is then kept.
    wizardDialog = builders.wizardDialog(this, *trackStore);
    if (auto* wizard = dynamic_cast<wxDialog*>(wizardDialog)) ModalService::ShowModal(*wizard);
}
void MainPanel::ShowAboutDialog() {
    ShowDialog(aboutDialog, [this]() {
        return builders.aboutDialog
                   ? builders.aboutDialog(this, version, NetClient(), systemReport.get())
                   : nullptr;
    });
}
void MainPanel::ShowDebugDialog() {
    ShowDialog(debugDialog, [this]() {
        return builders.debugDialog && samplePlayer ? builders.debugDialog(this, *samplePlayer)
                                                    : nullptr;
    });
}
void MainPanel::ShowPianoDialog() {
    ShowDialog(pianoDialog, [this]() {
        return builders.pianoDialog && midiDevices ? builders.pianoDialog(this, *midiDevices)
                                                   : nullptr;
    });
}
void MainPanel::ShowSequencerDialog() {
    ShowDialog(sequencerDialog, [this]() {
        return builders.sequencerDialog && midiDevices
                   ? builders.sequencerDialog(this, *midiDevices)
                   : nullptr;
    });
}
void MainPanel::ShowPlayerDialog() {
    ShowDialog(playerDialog, WithParent(builders.playerDialog, this));
}
void MainPanel::ShowKvmEditorDialog() {
    ShowDialog(kvmEditorDialog2, [this]() {
        return builders.kvmEditorDialog && kvmDocument ? builders.kvmEditorDialog(this, kvmDocument)
                                                       : nullptr;
    });
}
