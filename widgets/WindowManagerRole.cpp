#include "widgets/WindowManagerRole.h"

#include "widgets/GtkFunction.h"

#include <memory>
#include <wx/app.h>
#include <wx/toplevel.h>
#include <wx/weakref.h>

namespace {

// The GTK and GDK calls used here (see GtkFunction.h).
struct Gtk {
    void (*setTransientFor)(void* window, void* parent);
    void (*setTypeHint)(void* window, int hint);
    void* (*widgetWindow)(void* widget);
    int (*windowState)(void* gdkWindow);
    void (*raise)(void* gdkWindow);
};

const Gtk& Calls() {
    static const Gtk gtk{
        GtkFunction<decltype(Gtk::setTransientFor)>("gtk_window_set_transient_for"),
        GtkFunction<decltype(Gtk::setTypeHint)>("gtk_window_set_type_hint"),
        GtkFunction<decltype(Gtk::widgetWindow)>("gtk_widget_get_window"),
        GtkFunction<decltype(Gtk::windowState)>("gdk_window_get_state"),
        GtkFunction<decltype(Gtk::raise)>("gdk_window_raise"),
    };
    return gtk;
}

constexpr int TYPE_HINT_NORMAL = 0;  // GDK_WINDOW_TYPE_HINT_NORMAL
constexpr int STATE_WITHDRAWN = 1;   // GDK_WINDOW_STATE_WITHDRAWN: not mapped (yet)

void* GdkWindowOf(const wxWindow& window) {
    const Gtk& gtk = Calls();
    return gtk.widgetWindow && window.GetHandle() ? gtk.widgetWindow(window.GetHandle()) : nullptr;
}

// Asks the window manager to put `window` on top of the others; the focus
// stays where it is.
void RaiseOnly(wxWindow& window) {
    const Gtk& gtk = Calls();
    if (void* gdkWindow = GdkWindowOf(window); gdkWindow && gtk.raise)
        gtk.raise(gdkWindow);
    else
        window.Raise();
}

// The program asked for `window` to be shown, and the window manager has not
// mapped it yet.
bool MapPending(const wxWindow& window) {
    if (!window.IsShown()) return false;
    const Gtk& gtk = Calls();
    void* gdkWindow = GdkWindowOf(window);
    return !gdkWindow || (gtk.windowState && (gtk.windowState(gdkWindow) & STATE_WITHDRAWN));
}

}  // namespace

namespace WindowManagerRole {

void StandAlone(wxTopLevelWindow& window) {
    const Gtk& gtk = Calls();
    if (void* const handle = window.GetHandle()) {
        // A window that belongs to another is minimised with it; a dialog
        // that belongs to none belongs, to the window manager, to every
        // window of the program and stays above them all.
        if (gtk.setTransientFor) gtk.setTransientFor(handle, nullptr);
        if (gtk.setTypeHint) gtk.setTypeHint(handle, TYPE_HINT_NORMAL);
    }
    // wxWidgets reports the window shown once the window manager has mapped
    // it: a raise from then on reaches the window manager.
    window.Bind(wxEVT_SHOW, [&window](wxShowEvent& event) {
        event.Skip();
        if (!event.IsShown()) return;
        RaiseOnly(window);
        // Shown while the start-up still waits for the main window to come
        // up (the version notes): the main window, mapped later and given the
        // focus, would cover it. Once the main window is on the screen, this
        // one comes above it again.
        wxWindow* main = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
        if (!main || main == &window || !MapPending(*main)) return;
        wxWeakRef<wxTopLevelWindow> shown(&window);
        auto once = std::make_shared<bool>(false);
        main->Bind(wxEVT_SHOW, [shown, once](wxShowEvent& mainShown) {
            mainShown.Skip();
            if (*once || !mainShown.IsShown()) return;
            *once = true;
            if (shown && shown->IsShown()) RaiseOnly(*shown);
        });
    });
}

}  // namespace WindowManagerRole
