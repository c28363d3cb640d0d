#pragma once
// Showing a top-level window where the program put it, on a desktop whose
// window manager places windows.
//
// A window manager takes a new window's place from its X window as it is at
// the moment the window is first mapped. wxWidgets on GTK creates that X
// window when the window is first shown, at (0, 0), and hands GTK the place
// set before (Move, Centre) only as a wish that GTK applies after mapping,
// too late: the manager has placed the window by then, at the screen's
// top-left corner. (A bare X server without a manager moves it at once,
// which is why the fault shows only on a desktop.)

class wxWindow;

// Shows the top-level window `window` (as Show() does) at the place the
// program last gave it: its X window is moved there before the window
// manager maps it, or, where wxWidgets mapped it at once, the manager is
// asked to move it there. A window already shown is left as it is; a window
// inside another is only shown. Returns what Show() returned.
bool ShowInPlace(wxWindow& window);

// The same for a window that was just shown by code not the program's own (a
// library's dialog that shows itself as it is made): its place as it stands
// now goes to the window manager.
void HandPlaceOver(wxWindow& window);
