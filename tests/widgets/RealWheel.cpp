// Wheel turns through the X server: XTest presses and releases the pointer
// buttons that X uses for the wheel. Kept apart from the tests because Xlib's
// macros (None, Bool, Status) clash with wxWidgets and gtest names.

#include "RealWheel.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

bool TurnRealWheel(RealWheel direction) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    const unsigned button = static_cast<unsigned>(direction);
    const bool sent = XTestFakeButtonEvent(display, button, True, CurrentTime) &&
                      XTestFakeButtonEvent(display, button, False, CurrentTime);
    XFlush(display);
    XCloseDisplay(display);
    return sent;
}
