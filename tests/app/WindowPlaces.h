#pragma once
// Where the window manager really put a window of the program: its frame
// (title bar and border) as the X server has it, read after it was mapped.

#include "tests/app/ProgramWindows.h"
#include "tests/support/ScreenRect.h"

namespace program_windows {

// The window that holds `window` right below the root: the window manager's
// frame around it, or the window itself where no manager frames it.
inline Window OuterFrameOf(Display* display, Window window) {
    Window current = window;
    for (int depth = 0; depth < 16; ++depth) {
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(display, current, &root, &parent, &children, &count)) return current;
        if (children) XFree(children);
        if (parent == root || parent == 0) return current;
        current = parent;
    }
    return current;
}

// The outer rectangle (frame and all) of `window` on the screen.
inline ScreenRect OuterRect(Window window) {
    XConnection c;
    ScreenRect rect;
    if (!c.display) return rect;
    const Window frame = OuterFrameOf(c.display, window);
    XWindowAttributes attributes;
    if (XGetWindowAttributes(c.display, frame, &attributes)) {
        rect.x = attributes.x;
        rect.y = attributes.y;
        rect.width = attributes.width + 2 * attributes.border_width;
        rect.height = attributes.height + 2 * attributes.border_width;
    }
    return rect;
}

// The window's own (client) rectangle on the screen.
inline ScreenRect ClientRect(Window window) {
    XConnection c;
    ScreenRect rect;
    if (!c.display) return rect;
    XWindowAttributes attributes;
    Window child = 0;
    if (XGetWindowAttributes(c.display, window, &attributes)) {
        XTranslateCoordinates(c.display, window, DefaultRootWindow(c.display), 0, 0, &rect.x,
                              &rect.y, &child);
        rect.width = attributes.width;
        rect.height = attributes.height;
    }
    return rect;
}

inline ScreenRect ScreenSize() {
    XConnection c;
    ScreenRect rect;
    if (!c.display) return rect;
    rect.width = DisplayWidth(c.display, DefaultScreen(c.display));
    rect.height = DisplayHeight(c.display, DefaultScreen(c.display));
    return rect;
}

}  // namespace program_windows
