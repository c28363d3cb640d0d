#pragma once
// A window of the test program as the X server has it: whether it is mapped,
// where its body and its window manager's frame are, and what the screen
// shows of it. Read from the server, not from what the program asked for:
// under a window manager the manager places, frames and maps a window, some
// time after the program showed it. Link X11.

#include <chrono>
#include <dlfcn.h>
#include <memory>
#include <thread>
#include <wx/app.h>
#include <wx/apptrait.h>
#include <wx/evtloop.h>
#include <wx/image.h>
#include <wx/window.h>

// After gtest and wx: Xlib defines macros (None, Bool, Status) they use as names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace window_on_x {

// The X window under a top-level window of this program (0 when it has none
// yet). GTK's calls are looked up in the running program, as the program
// itself does: the tests build without GTK's headers.
inline ::Window XWindowOf(const wxWindow& window) {
    using GetWindow = void* (*)(void*);
    using GetXid = unsigned long (*)(void*);
    static const auto getWindow = reinterpret_cast<GetWindow>(dlsym(RTLD_DEFAULT, "gtk_widget_get_window"));
    static const auto getXid = reinterpret_cast<GetXid>(dlsym(RTLD_DEFAULT, "gdk_x11_window_get_xid"));
    void* gdkWindow = getWindow && window.GetHandle() ? getWindow(window.GetHandle()) : nullptr;
    return gdkWindow && getXid ? getXid(gdkWindow) : 0;
}

// A connection of the test's own to the X server.
struct Connection {
    Connection() : display(XOpenDisplay(nullptr)) {}
    ~Connection() {
        if (display) XCloseDisplay(display);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    Display* display;
};

// Whether the window is mapped and all of it that is on the screen can be seen.
inline bool Viewable(const wxWindow& window) {
    Connection x;
    const ::Window id = XWindowOf(window);
    XWindowAttributes attributes;
    return x.display && id && XGetWindowAttributes(x.display, id, &attributes) &&
           attributes.map_state == IsViewable;
}

// The window's body (its client area) on the screen.
inline wxRect BodyOnScreen(const wxWindow& window) {
    Connection x;
    const ::Window id = XWindowOf(window);
    XWindowAttributes attributes;
    int left = 0, top = 0;
    ::Window child = 0;
    if (!x.display || !id || !XGetWindowAttributes(x.display, id, &attributes) ||
        !XTranslateCoordinates(x.display, id, DefaultRootWindow(x.display), 0, 0, &left, &top, &child))
        return {};
    return {left, top, attributes.width, attributes.height};
}

// The whole window on the screen, with the frame its window manager put
// around it (_NET_FRAME_EXTENTS; none without a window manager).
inline wxRect FrameOnScreen(const wxWindow& window) {
    wxRect frame = BodyOnScreen(window);
    Connection x;
    const ::Window id = XWindowOf(window);
    if (!x.display || !id) return frame;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(x.display, id, XInternAtom(x.display, "_NET_FRAME_EXTENTS", False), 0, 4,
                           False, XA_CARDINAL, &type, &format, &count, &after, &data) == Success &&
        data && format == 32 && count == 4) {
        const auto* extents = reinterpret_cast<const long*>(data);  // left, right, top, bottom
        frame = wxRect(frame.x - extents[0], frame.y - extents[2],
                       frame.width + extents[0] + extents[1], frame.height + extents[2] + extents[3]);
    }
    if (data) XFree(data);
    return frame;
}

// What the screen shows in `area` now, read from the root window as the X
// server has it (a device context of the screen leaves some windows out).
inline wxImage ScreenPixels(const wxRect& area) {
    wxImage image(area.width, area.height);
    Connection x;
    if (!x.display || area.IsEmpty()) return image;
    XImage* shot = XGetImage(x.display, DefaultRootWindow(x.display), area.x, area.y,
                             unsigned(area.width), unsigned(area.height), AllPlanes, ZPixmap);
    if (!shot) return image;
    for (int y = 0; y < area.height; ++y)
        for (int x = 0; x < area.width; ++x) {
            const unsigned long pixel = XGetPixel(shot, x, y);
            image.SetRGB(x, y, (pixel >> 16) & 0xff, (pixel >> 8) & 0xff, pixel & 0xff);
        }
    XDestroyImage(shot);
    return image;
}

// Handles the window system's events (drawing, placing, mapping) for `ms`
// milliseconds, and nothing else: no input, no timers, no idle time, so a
// window that is closing is not deleted meanwhile.
inline void SettleWindowEvents(int ms) {
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    std::unique_ptr<wxEventLoopBase> own;
    if (!loop) {
        own.reset(wxTheApp->GetTraits()->CreateEventLoop());
        loop = own.get();
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        loop->YieldFor(wxEVT_CATEGORY_UI);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// How many pixels of `image` differ from its first one.
inline int PixelsUnlikeTheFirst(const wxImage& image) {
    const unsigned char* rgb = image.GetData();
    const int count = image.GetWidth() * image.GetHeight();
    int unlike = 0;
    for (int i = 1; i < count; ++i)
        unlike += rgb[3 * i] != rgb[0] || rgb[3 * i + 1] != rgb[1] || rgb[3 * i + 2] != rgb[2];
    return unlike;
}

}  // namespace window_on_x
