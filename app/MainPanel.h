#pragma once

#include <functional>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/string.h>

class MainFrame;
class MenuPanel;
class TrackPanel;
struct TrackPanelHooks;
class GScrollBar;
class GScrollBarEvent;
class wxDialog;

// The one panel that fills the main frame: the menu row over the track
// panel and its scroll bar. The program (app/Program.h) is built on it and
// gives it its rows.
class MainPanel : public wxPanel {
public:
    // Control id of the horizontal scroll bar.
    static constexpr int SCROLL_BAR_ID = 110;
    static constexpr int MENU_ROW_HEIGHT = 25;
    static constexpr int SCROLL_ROW_HEIGHT = 15;

    MainPanel(MainFrame* frame, wxWindowID id, const wxPoint& position, const wxSize& size,
              long style, const wxString& name);
    ~MainPanel() override;

    // The menu row (none: the track panel fills the upper row too), then the
    // track panel with its hooks and the scroll bar.
    void BuildRows(MenuPanel* menuRow, const TrackPanelHooks& hooks);
    // Asked before the panel closes; false keeps it open (empty: it closes).
    void SetCloseCheck(std::function<bool()> check) { closeCheck = std::move(check); }
    // The track panel goes (at its step of the shutdown); the scroll bar no
    // longer moves it.
    void FreeTrackPanel();

    // Asks the panel to close (menu "E&xit", tray "Exit"); may be refused.
    void Exit();
    void SetWindowMode();
    void SetFullScreen();
    // Hides the main window when there is a tray to bring it back from;
    // otherwise minimises it.
    void MinimizeToTray();
    void RestoreFromTray();
    // Shows the main window, out of the minimised state, centred on the screen.
    void CenterOnScreen();
    void UpdateScrollBar();

    MainFrame* mainFrame = nullptr;
    wxBoxSizer* sizer = nullptr;
    MenuPanel* menuPanel = nullptr;
    TrackPanel* trackPanel = nullptr;
    GScrollBar* scrollBar = nullptr;
    // The small window shown while the program closes.
    wxDialog* closingDialog = nullptr;

private:
    void CopyScrollOffset();
    void OnClose(wxCloseEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnMaximize(wxMaximizeEvent& event);
    void OnScrollBar(GScrollBarEvent& event);

    std::function<bool()> closeCheck;
};
