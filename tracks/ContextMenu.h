#pragma once
// The context menus of the track panel and the strips: the menu pops up at
// the pointer and the chosen item is sent to the window that showed it as a
// menu command. Tests replace the person choosing with a chooser of their
// own, so that no test waits on a menu that is open.

#include <functional>

class wxMenu;
class wxWindow;

namespace ContextMenu {

// Returns the id of the chosen item, or wxID_NONE when the menu was closed
// without a choice.
using Chooser = std::function<int(wxWindow& owner, wxMenu& menu)>;

// Pops the menu up at the pointer over `owner` and sends the chosen item's
// command to `owner`.
void PopUp(wxWindow& owner, wxMenu& menu);

// Installs a chooser; an empty function restores the real menu.
void SetChooser(Chooser chooser);

}  // namespace ContextMenu
