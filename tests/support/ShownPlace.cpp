#include "tests/support/ShownPlace.h"

#include <dlfcn.h>
#include <thread>
#include <wx/app.h>
#include <wx/window.h>

// After wx: Xlib defines macros that wx uses as names.
#include "tests/app/WindowPlaces.h"

namespace program_windows {
namespace {

// The X window of `window` (0 before it was realised). GTK's calls are looked
// up in the running program, as the program does, so the tests need no GTK
// headers.
Window XWindowOf(const wxWindow& window) {
    using GetWindow = void* (*)(void*);
    using GetXid = unsigned long (*)(void*);
    static const auto gdkWindowOf =
        reinterpret_cast<GetWindow>(::dlsym(RTLD_DEFAULT, "gtk_widget_get_window"));
    static const auto xidOf =
        reinterpret_cast<GetXid>(::dlsym(RTLD_DEFAULT, "gdk_x11_window_get_xid"));
    if (!gdkWindowOf || !xidOf || !window.GetHandle()) return 0;
    void* gdkWindow = gdkWindowOf(window.GetHandle());
    return gdkWindow ? static_cast<Window>(xidOf(gdkWindow)) : 0;
}

bool IsMappedOnScreen(Window window) {
    XConnection c;
    XWindowAttributes attributes;
    return c.display && window && XGetWindowAttributes(c.display, window, &attributes) &&
           attributes.map_state == IsViewable;
}

bool Same(const ScreenRect& a, const ScreenRect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

}  // namespace

bool WaitUntilPlaced(const wxWindow& window, std::chrono::milliseconds wait) {
    const auto end = std::chrono::steady_clock::now() + wait;
    ScreenRect last;
    int steady = 0;
    while (std::chrono::steady_clock::now() < end) {
        wxTheApp->Yield(true);
        const Window x = XWindowOf(window);
        if (x && IsMappedOnScreen(x)) {
            const ScreenRect now = OuterRect(x);
            steady = Same(now, last) ? steady + 1 : 0;
            last = now;
            if (steady >= 4) return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return IsMappedOnScreen(XWindowOf(window));
}

ScreenRect OuterRectOf(const wxWindow& window) {
    return OuterRect(XWindowOf(window));
}

}  // namespace program_windows
