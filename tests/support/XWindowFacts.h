#pragma once
// What the X server and its window manager say of the program's top-level
// windows once they are on the screen: which window lies above which, which
// window a box belongs to, what its title bar reads, whether it is
// minimised, and where it really is. Read on a connection of the test's own,
// never from what the program asked for.
//
// Include it after gtest and wxWidgets: Xlib defines macros (None, Bool,
// Status) that they use as names. Link X11.

#include "tests/support/WindowOnX.h"

#include <algorithm>
#include <chrono>
#include <dlfcn.h>
#include <functional>
#include <string>
#include <thread>
#include <vector>
#include <wx/app.h>
#include <wx/gdicmn.h>
#include <wx/window.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace x_window_facts {

// The X window of a shown wxWidgets top-level window (0 when it has none).
inline Window XidOf(const wxWindow& window) {
    return window_on_x::XWindowOf(window);
}

// Turns the event loop until `done` holds or `ms` milliseconds have passed;
// whether it holds.
inline bool PumpUntil(const std::function<bool()>& done, int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        if (wxTheApp) wxTheApp->Yield(true);
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
}

class XFacts {
public:
    XFacts() : display(XOpenDisplay(nullptr)), previous(XSetErrorHandler(IgnoreError)) {}
    ~XFacts() {
        if (display) XCloseDisplay(display);
        XSetErrorHandler(previous);
    }
    XFacts(const XFacts&) = delete;
    XFacts& operator=(const XFacts&) = delete;

    bool Connected() const { return display != nullptr; }

    // Whether a window manager runs on the display (it names its own window
    // on the root window).
    bool WindowManagerRuns() { return !Windows(Root(), "_NET_SUPPORTING_WM_CHECK").empty(); }

    // The windows the window manager manages, bottom first.
    std::vector<Window> Stacking() { return Windows(Root(), "_NET_CLIENT_LIST_STACKING"); }

    // Whether `upper` lies over `lower` in the window manager's stacking.
    bool IsOver(Window upper, Window lower) {
        const std::vector<Window> order = Stacking();
        const auto u = std::find(order.begin(), order.end(), upper);
        const auto l = std::find(order.begin(), order.end(), lower);
        return u != order.end() && l != order.end() && u > l;
    }

    // The managed windows that say they belong to `owner`.
    std::vector<Window> TransientsOf(Window owner) {
        std::vector<Window> found;
        for (Window w : Stacking())
            if (TransientFor(w) == owner) found.push_back(w);
        return found;
    }

    // The shown window of process `pid` whose title bar reads `title` (0 when none).
    Window ShownWindowOf(unsigned long pid, const std::string& title) {
        for (Window w : Stacking()) {
            const std::vector<unsigned long> owner = Cardinals(w, "_NET_WM_PID", XA_CARDINAL);
            if (owner.size() == 1 && owner[0] == pid && Title(w) == title && Viewable(w)) return w;
        }
        return 0;
    }

    // What the title bar shows: the UTF-8 title, else the old-style name.
    std::string Title(Window window) {
        std::string title = Text(window, "_NET_WM_NAME", AtomNamed("UTF8_STRING"));
        if (title.empty()) title = Text(window, "WM_NAME", XA_STRING);
        return title;
    }

    Window TransientFor(Window window) {
        Window owner = 0;
        return XGetTransientForHint(display, window, &owner) ? owner : 0;
    }

    bool Viewable(Window window) {
        XWindowAttributes attributes;
        return XGetWindowAttributes(display, window, &attributes) &&
               attributes.map_state == IsViewable;
    }

    // Minimised: the window manager says so in the window's state.
    bool Hidden(Window window) {
        const std::vector<unsigned long> states = Cardinals(window, "_NET_WM_STATE", XA_ATOM);
        return std::find(states.begin(), states.end(), AtomNamed("_NET_WM_STATE_HIDDEN")) !=
               states.end();
    }

    // The window's own area (inside the window manager's frame) on the screen.
    wxRect OnScreen(Window window) {
        Window root = 0, child = 0;
        int x = 0, y = 0, rootX = 0, rootY = 0;
        unsigned width = 0, height = 0, border = 0, depth = 0;
        if (!XGetGeometry(display, window, &root, &x, &y, &width, &height, &border, &depth))
            return {};
        XTranslateCoordinates(display, window, root, 0, 0, &rootX, &rootY, &child);
        return {rootX, rootY, static_cast<int>(width), static_cast<int>(height)};
    }

    // The window with the window manager's frame around it, on the screen.
    wxRect FrameOnScreen(Window window) {
        wxRect area = OnScreen(window);
        const std::vector<unsigned long> extents =
            Cardinals(window, "_NET_FRAME_EXTENTS", XA_CARDINAL);
        if (extents.size() == 4) {
            const int left = int(extents[0]), right = int(extents[1]), top = int(extents[2]),
                      bottom = int(extents[3]);
            area = wxRect(area.x - left, area.y - top, area.width + left + right,
                          area.height + top + bottom);
        }
        return area;
    }

    // The shown windows that lie above `window` and cover part of `area` (on
    // the screen).
    std::vector<Window> Covering(Window window, const wxRect& area) {
        std::vector<Window> covering;
        const std::vector<Window> order = Stacking();
        auto it = std::find(order.begin(), order.end(), window);
        if (it == order.end()) return covering;
        for (++it; it != order.end(); ++it)
            if (Viewable(*it) && FrameOnScreen(*it).Intersects(area)) covering.push_back(*it);
        return covering;
    }

    // What the window manager's minimise button does.
    void Iconify(Window window) {
        XIconifyWindow(display, window, DefaultScreen(display));
        XSync(display, False);
    }

private:
    static int IgnoreError(Display*, XErrorEvent*) { return 0; }

    Window Root() { return DefaultRootWindow(display); }
    ::Atom AtomNamed(const char* name) { return XInternAtom(display, name, False); }

    // The items of a property in `format` bits (Xlib hands 32-bit items out as longs).
    template <class Item>
    std::vector<Item> Property(Window window, const char* property, ::Atom type, int format) {
        std::vector<Item> items;
        ::Atom actual = 0;
        int actualFormat = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, window, AtomNamed(property), 0, 4096, False, type, &actual,
                               &actualFormat, &count, &after, &data) == Success &&
            data && actualFormat == format) {
            const auto* first = reinterpret_cast<const Item*>(data);
            items.assign(first, first + count);
        }
        if (data) XFree(data);
        return items;
    }

    std::vector<unsigned long> Cardinals(Window window, const char* property, ::Atom type) {
        return Property<unsigned long>(window, property, type, 32);
    }

    std::vector<Window> Windows(Window window, const char* property) {
        const std::vector<unsigned long> ids = Cardinals(window, property, XA_WINDOW);
        return {ids.begin(), ids.end()};
    }

    std::string Text(Window window, const char* property, ::Atom type) {
        const std::vector<char> text = Property<char>(window, property, type, 8);
        return {text.begin(), text.end()};
    }

    Display* display;
    XErrorHandler previous;
};

}  // namespace x_window_facts
