/*
 * Pops a menu up through the installed chooser, or through wx's own selection when none is set,
 * and sends an enabled chosen item to the owner as a menu command; SetChooser replaces the one
 * static chooser.
 */
#include "tracks/ContextMenu.h"

#include "widgets/PopupMenuScope.h"

#include <wx/menu.h>
#include <wx/window.h>

namespace ContextMenu {

namespace {
Chooser& CurrentChooser() {
    static Chooser chooser;
    return chooser;
}
}  // namespace

void PopUp(wxWindow& owner, wxMenu& menu) {
    const Chooser& chooser = CurrentChooser();
    int chosen = wxID_NONE;
    {
        PopupMenuScope open;
        // An empty function tests false, so the real menu is used then.
        chosen = chooser ? chooser(owner, menu) : owner.GetPopupMenuSelectionFromUser(menu);
    }
    if (chosen == wxID_NONE) return;
    // A disabled item cannot be chosen in the real menu: nor here.
    const wxMenuItem* item = menu.FindItem(chosen);
    if (!item || !item->IsEnabled()) return;
    wxCommandEvent command(wxEVT_MENU, chosen);
    command.SetEventObject(&owner);
    owner.GetEventHandler()->ProcessEvent(command);
}

void SetChooser(Chooser chooser) {
    CurrentChooser() = std::move(chooser);
}

}  // namespace ContextMenu
