#include "app/MainFrame.h"

#include "app/AppPictures.h"
#include "app/MainPanel.h"
#include "app/Program.h"

#include "widgets/ModalService.h"

#include <wx/app.h>
#include <wx/event.h>
#include <wx/weakref.h>

MainFrame::MainFrame(wxWindow* parent, const wxString& title, const wxString& frameVersion,
                     const Composition& composition)
    : wxFrame(parent, wxID_ANY, title, wxDefaultPosition, wxSize(INITIAL_WIDTH, INITIAL_HEIGHT),
              wxDEFAULT_FRAME_STYLE, "frame") {
    SetIcon(AppPictures::AppIcon());
    // A new program: its boxes show again (only a test builds a second one).
    ModalService::StopEnding();
    // Idle events go only to the windows that ask (the engine window), and
    // user-interface updates likewise (no window asks: menus and controls
    // are enabled and checked where their state changes).
    wxIdleEvent::SetMode(wxIDLE_PROCESS_SPECIFIED);
    wxUpdateUIEvent::SetMode(wxUPDATE_UI_PROCESS_SPECIFIED);
    version = frameVersion;
    SetTitle(title + " " + version);
    size = GetSize();
    position = GetScreenPosition();
    SetMinSize(wxSize(100, 30));
    Bind(wxEVT_MOVE, &MainFrame::OnMove, this);
    Bind(wxEVT_CLOSE_WINDOW, &MainFrame::OnCloseRequest, this);
    mainPanel =
        new MainPanel(this, wxID_ANY, wxDefaultPosition, GetClientSize(), wxNO_BORDER, "mainPanel");
    program = std::make_unique<Program>(*this, *mainPanel, version, composition);
}

MainFrame::~MainFrame() {
    Hide();
    // The program's shutdown runs while the frame and its panel are still
    // whole; the panel goes after it.
    program.reset();
    DestroyChildren();
    mainPanel = nullptr;
}

void MainFrame::OnCloseRequest(wxCloseEvent& event) {
    if (ModalService::EndOpenBoxes() == 0) {
        event.Skip();  // the window goes as it always does
        // It is deleted, and the program ends, when the event loop next runs
        // its idle time, which only an event brings: a program left with
        // nothing to do (its server gone, no input) would wait for its next
        // timer, many seconds away. Ask for that idle time now.
        wxWakeUpIdle();
        return;
    }
    // A box's caller is still on the stack below this request: the window
    // and the program it uses go only once every caller has its answer.
    if (event.CanVeto()) event.Veto();
    wxWeakRef<MainFrame> frame(this);
    ModalService::WhenNoBoxOpen([frame] {
        if (frame) frame->Close(true);
    });
}

void MainFrame::OnMove(wxMoveEvent& event) {
    // The frame's own place, title bar and border included, which Move()
    // takes: the place of its inside would creep down and right by the
    // title bar at every start under a window manager.
    position = GetPosition();
    event.Skip();
}
