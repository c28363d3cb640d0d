#pragma once

#include <wx/frame.h>
#include <wx/string.h>

class MainPanel;
struct Composition;

// The program's only main window; the main panel fills it and builds
// everything else.
class MainFrame : public wxFrame {
public:
    static constexpr int INITIAL_WIDTH = 800;
    static constexpr int INITIAL_HEIGHT = 570;

    // `composition` is handed on to the main panel, which builds the program from it.
    MainFrame(wxWindow* parent, const wxString& title, const wxString& version,
              const Composition& composition);
    ~MainFrame() override;

    MainPanel* mainPanel = nullptr;
    wxSize size;
    wxPoint position;
    unsigned char maximized = 0;
    wxString version;

private:
    void OnMove(wxMoveEvent& event);
};
