#pragma once
// The program's icon in the system tray, with a small menu that hides the
// main window and brings it back.

#include <wx/icon.h>
#include <wx/taskbar.h>

class TrayActions;

class TrayIcon : public wxTaskBarIcon {
public:
    enum { ID_MINIMIZE = 100, ID_RESTORE = 101, ID_EXIT = 102, ID_CENTER = 103 };

    TrayIcon(TrayActions& actions, const wxIcon& icon);
    ~TrayIcon() override;

    // Whether this desktop has a tray at all; without one the main window
    // is minimised instead of hidden, so it can always come back.
    static bool TrayAvailable();

    // Built anew each time the icon's menu is asked for; the window system
    // frees it after use.
    wxMenu* CreatePopupMenu() override;

    TrayActions& mainPanel;
    wxMenu* popupMenu = nullptr;

private:
    void OnMenu(wxCommandEvent& event);
};
