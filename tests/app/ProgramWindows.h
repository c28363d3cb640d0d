#pragma once
// What a user does to the built program's windows, done through the X server
// the tests run on: find a window of the program by its title, click into it,
// press a key in it, click its close box.

#include <chrono>
#include <string>
#include <sys/types.h>
#include <thread>

// After gtest: Xlib defines macros (None, Bool) that gtest uses as names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace program_windows {

// One connection to the X server for the duration of an action. Windows of
// other clients may vanish while we look at them: their errors are ignored.
class XConnection {
public:
    XConnection() : display(XOpenDisplay(nullptr)), previous(XSetErrorHandler(IgnoreError)) {}
    ~XConnection() {
        if (display) XCloseDisplay(display);
        XSetErrorHandler(previous);
    }
    XConnection(const XConnection&) = delete;
    XConnection& operator=(const XConnection&) = delete;
    Display* display;

private:
    static int IgnoreError(Display*, XErrorEvent*) { return 0; }
    XErrorHandler previous;
};

inline unsigned long WindowPid(Display* display, Window window) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    unsigned long pid = 0;
    if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), 0, 1, False,
                           XA_CARDINAL, &type, &format, &count, &after, &data) == Success &&
        data && format == 32 && count == 1)
        pid = *reinterpret_cast<unsigned long*>(data);
    if (data) XFree(data);
    return pid;
}

inline std::string WindowTitle(Display* display, Window window) {
    char* name = nullptr;
    std::string title;
    if (XFetchName(display, window, &name) && name) title = name;
    if (name) XFree(name);
    return title;
}

// The shown top-level window of process `pid` with this title, or whose title
// begins with it where `titleStart` (0 when absent). Under a window manager
// the program's windows are not the root's children but sit inside the
// manager's frames, so the whole tree is searched.
inline Window FindWindowBelow(Display* display, Window under, pid_t pid, const std::string& title,
                              bool titleStart = false) {
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    Window found = 0;
    if (XQueryTree(display, under, &root, &parent, &children, &count)) {
        for (unsigned int i = 0; i < count && !found; ++i) {
            XWindowAttributes attributes;
            if (WindowPid(display, children[i]) == static_cast<unsigned long>(pid) &&
                (titleStart ? WindowTitle(display, children[i]).rfind(title, 0) == 0
                            : WindowTitle(display, children[i]) == title) &&
                XGetWindowAttributes(display, children[i], &attributes) &&
                attributes.map_state == IsViewable)
                found = children[i];
        }
        // A frame holds its client one or two levels down; the program's own
        // windows hold none of its top-level windows.
        for (unsigned int i = 0; i < count && !found; ++i)
            if (WindowPid(display, children[i]) == 0)
                found = FindWindowBelow(display, children[i], pid, title, titleStart);
    }
    if (children) XFree(children);
    return found;
}

inline Window FindWindowOf(pid_t pid, const std::string& title) {
    XConnection x;
    if (!x.display) return 0;
    return FindWindowBelow(x.display, DefaultRootWindow(x.display), pid, title);
}

inline Window WaitForWindowOf(pid_t pid, const std::string& title, std::chrono::milliseconds wait) {
    const auto end = std::chrono::steady_clock::now() + wait;
    while (std::chrono::steady_clock::now() < end) {
        if (const Window window = FindWindowOf(pid, title)) return window;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return 0;
}

// What a window manager sends when the user clicks the close box.
inline void SendDeleteWindow(Window window) {
    XConnection x;
    if (!x.display) return;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(x.display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(x.display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(x.display, window, False, NoEventMask, &event);
    XSync(x.display, False);
}

// A left click at (`x`, `y`) inside `window`.
inline void ClickIn(Window window, int x, int y) {
    XConnection c;
    if (!c.display) return;
    int rootX = 0, rootY = 0;
    Window child = 0;
    XTranslateCoordinates(c.display, window, DefaultRootWindow(c.display), x, y, &rootX, &rootY,
                          &child);
    XTestFakeMotionEvent(c.display, -1, rootX, rootY, CurrentTime);
    XSync(c.display, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    XTestFakeButtonEvent(c.display, 1, True, CurrentTime);
    XSync(c.display, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    XTestFakeButtonEvent(c.display, 1, False, CurrentTime);
    XSync(c.display, False);
}

// A key press in `window` (given the keyboard focus first, whatever the window manager
// gives it), or in whatever holds the keyboard when `window` is 0.
inline void PressKeyIn(Window window, KeySym key) {
    XConnection c;
    if (!c.display) return;
    if (window) {
        XSetInputFocus(c.display, window, RevertToParent, CurrentTime);
        XSync(c.display, False);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    const KeyCode code = XKeysymToKeycode(c.display, key);
    XTestFakeKeyEvent(c.display, code, True, CurrentTime);
    XSync(c.display, False);
    XTestFakeKeyEvent(c.display, code, False, CurrentTime);
    XSync(c.display, False);
}

}  // namespace program_windows
