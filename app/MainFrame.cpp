#include "app/MainFrame.h"

#include "app/AppPictures.h"
#include "app/MainPanel.h"

#include <wx/event.h>

MainFrame::MainFrame(wxWindow* parent, const wxString& title, const wxString& frameVersion,
                     const Composition& composition)
    : wxFrame(parent, wxID_ANY, title, wxDefaultPosition, wxSize(INITIAL_WIDTH, INITIAL_HEIGHT),
              wxDEFAULT_FRAME_STYLE, "frame") {
    SetIcon(AppPictures::AppIcon());
    // Idle events go only to the windows that ask (the engine window).
    wxIdleEvent::SetMode(wxIDLE_PROCESS_SPECIFIED);
    version = frameVersion;
    SetTitle(title + " " + version);
    size = GetSize();
    position = GetScreenPosition();
    SetMinSize(wxSize(100, 30));
    Bind(wxEVT_MOVE, &MainFrame::OnMove, this);
    mainPanel = new MainPanel(this, version, composition, wxID_ANY, wxDefaultPosition,
                              GetClientSize(), wxNO_BORDER, "mainPanel");
}

MainFrame::~MainFrame() {
    Hide();
    // The panel's destructor runs the shutdown; it must run while the frame
    // is still a whole frame.
    DestroyChildren();
    mainPanel = nullptr;
}

void MainFrame::OnMove(wxMoveEvent& event) {
    position = GetScreenPosition();
    event.Skip();
}
