#include "widgets/ShownInPlace.h"

#include "widgets/GtkFunction.h"

#include <cstdlib>
#include <memory>
#include <wx/display.h>
#include <wx/time.h>
#include <wx/window.h>

namespace {
using GetWindow = void* (*)(void*);
using IsMapped = int (*)(void*);
using MoveWindow = void (*)(void*, int, int);

// How long after showing a window its frame sizes may still come in from
// the window manager: a size change later than this is the user's.
constexpr long FRAMING_MS = 1000;
// The most a frame drawn by the window manager differs from the one
// wxWidgets expected, per side. (GTK passes through sizes of next to nothing
// while it maps a window; those are no frame.)
constexpr int MAX_FRAME_DIFFERENCE = 64;

void HandOver(wxWindow& window, const wxPoint& place) {
    static const auto gdkWindowOf = GtkFunction<GetWindow>("gtk_widget_get_window");
    static const auto isMapped = GtkFunction<IsMapped>("gtk_widget_get_mapped");
    static const auto moveGdkWindow = GtkFunction<MoveWindow>("gdk_window_move");
    static const auto moveGtkWindow = GtkFunction<MoveWindow>("gtk_window_move");
    void* widget = window.GetHandle();
    if (!widget || !gdkWindowOf || !isMapped || !moveGdkWindow || !moveGtkWindow) return;
    if (isMapped(widget)) {
        // Shown at once: the manager has the request to map it and now gets
        // the request to move it, before anything is drawn. The place also
        // goes to GTK's own record, so that a later size request keeps it.
        moveGtkWindow(widget, place.x, place.y);
        return;
    }
    // Realised but waiting for the manager's frame sizes before it is
    // mapped: its X window can still be put in place.
    if (void* gdkWindow = gdkWindowOf(widget)) moveGdkWindow(gdkWindow, place.x, place.y);
}

wxPoint Middle(const wxRect& rect) {
    return {rect.x + rect.width / 2, rect.y + rect.height / 2};
}

bool Near(const wxPoint& a, const wxPoint& b) {
    return std::abs(a.x - b.x) <= 1 && std::abs(a.y - b.y) <= 1;
}

// Whether `placed` stands in the middle of its screen or of the window that
// owns `window`: a centred window.
bool IsCentred(const wxWindow& window, const wxRect& placed) {
    const int display = wxDisplay::GetFromPoint(Middle(placed));
    if (display != wxNOT_FOUND &&
        Near(Middle(placed), Middle(wxDisplay(static_cast<unsigned>(display)).GetClientArea())))
        return true;
    const wxWindow* owner = window.GetParent() ? wxGetTopLevelParent(window.GetParent()) : nullptr;
    return owner && owner->IsShown() && Near(Middle(placed), Middle(owner->GetScreenRect()));
}

// The frame a window manager draws can differ from the one wxWidgets
// expected (a window of fixed size has no resize handles, say): the window
// grows or shrinks by the difference as it is framed, and a centred window
// would stand off the middle by half of it. Its middle is kept instead.
void KeepCentredWhileFramed(wxWindow& window, const wxRect& placed) {
    const wxLongLong shownAt = wxGetLocalTimeMillis();
    auto handler = std::make_shared<std::function<void(wxSizeEvent&)>>();
    *handler = [&window, placed, shownAt, handler](wxSizeEvent& event) {
        event.Skip();
        if (wxGetLocalTimeMillis() - shownAt > FRAMING_MS) {
            window.Unbind(wxEVT_SIZE, *handler);
            return;
        }
        const wxSize framed = window.GetSize();
        const wxSize difference = framed - placed.GetSize();
        if (framed == placed.GetSize() || std::abs(difference.x) > MAX_FRAME_DIFFERENCE ||
            std::abs(difference.y) > MAX_FRAME_DIFFERENCE)
            return;
        const wxPoint middle = Middle(placed);
        const wxPoint place(middle.x - framed.x / 2, middle.y - framed.y / 2);
        window.Move(place);
        HandOver(window, place);
        window.Unbind(wxEVT_SIZE, *handler);
    };
    window.Bind(wxEVT_SIZE, *handler);
}
}  // namespace

void HandPlaceOver(wxWindow& window) {
    if (!window.IsTopLevel() || !window.IsShown()) return;
    const wxRect placed(window.GetPosition(), window.GetSize());
    HandOver(window, placed.GetPosition());
    if (IsCentred(window, placed)) KeepCentredWhileFramed(window, placed);
}

bool ShowInPlace(wxWindow& window) {
    if (window.IsShown()) return false;
    if (!window.IsTopLevel()) return window.Show();
    if (!window.Show()) return false;
    HandPlaceOver(window);
    return true;
}
