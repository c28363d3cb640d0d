#include "app/MainPanel.h"

#include "app/MainFrame.h"
#include "dialogs/MenuPanel.h"
#include "dialogs/TrayIcon.h"
#include "engine/TrackStore.h"
#include "tracks/TrackPanel.h"
#include "widgets/GScrollBar.h"
#include "widgets/ModalService.h"
#include "widgets/ShownInPlace.h"
#include "widgets/WaitingWindow.h"

#include <wx/dialog.h>

namespace {
const wxSize CLOSING_WINDOW_SIZE(125, 60);
const wxPoint CLOSING_TEXT_POSITION(10, 20);
}  // namespace

MainPanel::MainPanel(MainFrame* frame, wxWindowID id, const wxPoint& position, const wxSize& size,
                     long style, const wxString& name)
    : wxPanel(frame, id, position, size, style, name), mainFrame(frame) {
    // Bound from the start: the window geometry of the data file already
    // fits the scroll bar to the window.
    Bind(wxEVT_CLOSE_WINDOW, &MainPanel::OnClose, this);
    Bind(wxEVT_SIZE, &MainPanel::OnSize, this);
    Bind(wxEVT_GSCROLLBAR, &MainPanel::OnScrollBar, this, SCROLL_BAR_ID);
    mainFrame->Bind(wxEVT_MAXIMIZE, &MainPanel::OnMaximize, this);
}

MainPanel::~MainPanel() {
    mainFrame->Unbind(wxEVT_MAXIMIZE, &MainPanel::OnMaximize, this);
}

void MainPanel::BuildRows(MenuPanel* menuRow, const TrackPanelHooks& hooks) {
    sizer = new wxBoxSizer(wxVERTICAL);
    menuPanel = menuRow;
    if (menuPanel) sizer->Add(menuPanel, 0, wxEXPAND);
    trackPanel = new TrackPanel(this, wxID_ANY, wxPoint(0, 0), wxDefaultSize, wxNO_BORDER,
                                "trackPanel", hooks);
    sizer->Add(trackPanel, 1, wxEXPAND);
    scrollBar = new GScrollBar(this, trackPanel, SCROLL_BAR_ID);
    // The sizer keeps the bar's row at the bar's height.
    scrollBar->SetMinSize(wxSize(-1, SCROLL_ROW_HEIGHT));
    sizer->Add(scrollBar, 0, wxEXPAND);
    SetSizer(sizer);
}

void MainPanel::FreeTrackPanel() {
    if (!trackPanel) return;
    // The scroll bar goes with the panel's other children; it must not move
    // a track panel that is gone.
    scrollBar->target = nullptr;
    trackPanel->Destroy();
    trackPanel = nullptr;
}

void MainPanel::Exit() {
    Close();
}

void MainPanel::OnClose(wxCloseEvent& event) {
    if (closeCheck && !closeCheck()) {
        event.Veto();
        return;
    }
    // From here on the program ends: no box may hold it up or outlive it.
    ModalService::EndOpenBoxes();
    WaitingWindowLook look;
    look.text = "Closing Devices . . .";
    look.style = wxNO_BORDER;
    look.body = CLOSING_WINDOW_SIZE;
    look.textAt = CLOSING_TEXT_POSITION;
    // Drawn before the main window goes: the shutdown that follows holds the
    // loop until the devices are closed, seconds where a sound server hangs.
    closingDialog = ShowWaitingWindow(this, look);
    mainFrame->Hide();
    // The hiding leaves for the X server now: the shutdown holds the loop,
    // and with it the requests, until it is done.
    closingDialog->Update();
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
    ShowInPlace(*mainFrame);
    if (mainFrame->IsIconized()) mainFrame->Iconize(false);
}

void MainPanel::CenterOnScreen() {
    mainFrame->Show();
    mainFrame->Iconize(false);
    mainFrame->Centre(wxBOTH);
}

void MainPanel::UpdateScrollBar() {
    TrackStore* tracks = trackPanel ? trackPanel->GetTrackStore() : nullptr;
    if (!tracks) return;
    // The scroll bar's content is one strip per track.
    scrollBar->SetContentSize(mainFrame->GetClientSize().GetWidth(),
                              tracks->trackCount * TrackStore::STRIP_WIDTH);
    CopyScrollOffset();
}

void MainPanel::CopyScrollOffset() {
    if (trackPanel && scrollBar) trackPanel->scrollOffset = scrollBar->scrollOffset;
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
    if (scrollBar) scrollBar->ResetScroll();
    CopyScrollOffset();
    event.Skip();
}
