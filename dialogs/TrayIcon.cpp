/*
 * Puts the program's icon in the tray when the desktop has a tray, and passes the choices made in
 * its popup menu to the TrayActions it was given.
 */
#include "dialogs/TrayIcon.h"

#include "dialogs/MenuActions.h"

#include <wx/menu.h>

TrayIcon::TrayIcon(TrayActions& actions, const wxIcon& icon) : mainPanel(actions) {
    if (TrayAvailable()) SetIcon(icon, "Korvadin");
    Bind(wxEVT_MENU, &TrayIcon::OnMenu, this);
}

TrayIcon::~TrayIcon() {
    RemoveIcon();
}

bool TrayIcon::TrayAvailable() {
    return wxTaskBarIcon::IsAvailable();
}

wxMenu* TrayIcon::CreatePopupMenu() {
    // The new menu is kept in popupMenu as well as returned, and each call overwrites that
    // pointer.
    popupMenu = new wxMenu("Korvadin");
    popupMenu->Append(ID_MINIMIZE, "Minimize To Tray");
    popupMenu->Append(ID_RESTORE, "Restore From Tray");
    popupMenu->Append(ID_CENTER, "Center On Screen");
    popupMenu->Append(ID_EXIT, "Exit");
    return popupMenu;
}

void TrayIcon::OnMenu(wxCommandEvent& event) {
    switch (event.GetId()) {
        case ID_MINIMIZE:
            mainPanel.MinimizeToTray();
            break;
        case ID_RESTORE:
            mainPanel.RestoreFromTray();
            break;
        case ID_CENTER:
            mainPanel.CenterOnScreen();
            break;
        case ID_EXIT:
            mainPanel.Exit();
            break;
        // Any other id passes on to further handlers.
        default:
            event.Skip();
            break;
    }
}
