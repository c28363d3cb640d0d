#include "widgets/ShownInPlace.h"

#include "widgets/GtkFunction.h"

#include <wx/toplevel.h>

namespace {
using GetWindow = void* (*)(void*);
using IsMapped = int (*)(void*);
using MoveWindow = void (*)(void*, int, int);

// The place also goes to GTK's own record of the window, so that a later
// size request does not move it back.
void HandOver(wxTopLevelWindow& window, const wxPoint& place) {
    static const auto gdkWindowOf = GtkFunction<GetWindow>("gtk_widget_get_window");
    static const auto isMapped = GtkFunction<IsMapped>("gtk_widget_get_mapped");
    static const auto moveGdkWindow = GtkFunction<MoveWindow>("gdk_window_move");
    static const auto moveGtkWindow = GtkFunction<MoveWindow>("gtk_window_move");
    void* widget = window.GetHandle();
    if (!widget || !gdkWindowOf || !isMapped || !moveGdkWindow || !moveGtkWindow) return;
    if (isMapped(widget)) {
        // Shown at once: the manager has the request to map it and now gets
        // the request to move it, before anything is drawn.
        moveGtkWindow(widget, place.x, place.y);
        return;
    }
    // Realised but waiting for the manager's frame sizes before it is
    // mapped: its X window can still be put in place.
    if (void* gdkWindow = gdkWindowOf(widget)) moveGdkWindow(gdkWindow, place.x, place.y);
}
}  // namespace

bool ShowInPlace(wxTopLevelWindow& window) {
    if (window.IsShown()) return false;
    const wxPoint place = window.GetPosition();
    const bool shown = window.Show();
    if (shown) HandOver(window, place);
    return shown;
}
