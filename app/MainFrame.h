#pragma once

#include <memory>
#include <wx/frame.h>
#include <wx/string.h>

class MainPanel;
class Program;
struct Composition;

// The program's only main window; the main panel fills it, and the program
// is built on the panel and goes before it.
class MainFrame : public wxFrame {
public:
    static constexpr int INITIAL_WIDTH = 800;
    static constexpr int INITIAL_HEIGHT = 570;

    // The program is built from `composition`.
    MainFrame(wxWindow* parent, const wxString& title, const wxString& version,
              const Composition& composition);
    ~MainFrame() override;

    MainPanel* mainPanel = nullptr;
    std::unique_ptr<Program> program;
    wxSize size;
    wxPoint position;
    unsigned char maximized = 0;
    // The data file gave the window its place (else the window system
    // chooses one when it is first shown).
    bool placedFromFile = false;
    wxString version;

private:
    void OnMove(wxMoveEvent& event);
    // A close request (the close box, a termination signal) ends the boxes
    // open on the way: they are answered as Cancel or No, and the window
    // closes once their callers have had the answer.
    void OnCloseRequest(wxCloseEvent& event);
};
