#pragma once
// What the window manager is told about a top-level window, beyond its place.
//
// On a desktop the window manager keeps a dialog that belongs to another
// window above that window and minimises the two together; a dialog that
// belongs to no window it keeps above every window of the program, boxes and
// file dialogs of the other windows included. wxWidgets makes every wxDialog
// such a dialog. The program's tool windows (status, monitor, sequencer,
// player, ...) and its windows without a parent are windows of their own:
// the user stacks and minimises each of them alone.

class wxTopLevelWindow;

namespace WindowManagerRole {

// Makes `window` a window of its own: belonging to no other window and not a
// dialog to the window manager. Call it before the window is first shown.
// wxWidgets keeps the parent for its own uses (lifetime, centring).
//
// Where it opens is the program's to say (ShownInPlace.h). Each time it
// comes on the screen it comes on top of the others (the focus stays where
// the window manager puts it):
// shown while the user works in another window, or at start-up before the
// main window is up, it would otherwise lie under the window with the focus.
void StandAlone(wxTopLevelWindow& window);

}  // namespace WindowManagerRole
