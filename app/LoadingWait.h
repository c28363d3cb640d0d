#pragma once
// What the GUI thread does while the sample bank converts a file: it turns
// the event loop for window and input events only (no idle pass, no timers
// of its own), so a long load leaves the window drawn, movable and closable.
// A load started from inside the turn waits without turning again.

// False once the main window is closing (its close box or a termination
// request): the load in progress then stops.
bool TurnEventLoopWhileLoading();
