#pragma once
// Where a window of the test's own program really is on the screen: whether
// the window manager has mapped it, and its frame's place as the X server has
// it (not what the program asked for). No X headers here: Xlib's macros
// clash with names of gtest and wx.

#include "tests/support/ScreenRect.h"

#include <chrono>

class wxWindow;

namespace program_windows {

// Runs the event loop until the top-level window `window` is mapped and its
// frame has held still for a few rounds (a window manager may place it twice
// as it frames it), at most `wait`. Returns whether it was mapped.
bool WaitUntilPlaced(const wxWindow& window,
                     std::chrono::milliseconds wait = std::chrono::seconds(5));

// The outer rectangle (frame included) of a mapped window of this program.
ScreenRect OuterRectOf(const wxWindow& window);

}  // namespace program_windows
