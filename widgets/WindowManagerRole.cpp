#include "widgets/WindowManagerRole.h"

#include "widgets/GtkFunction.h"

#include <wx/toplevel.h>

namespace WindowManagerRole {

void StandAlone(wxTopLevelWindow& window) {
#ifdef __WXGTK__
    using SetTransientFor = void (*)(void* window, void* parent);
    using SetTypeHint = void (*)(void* window, int hint);
    static const auto setTransientFor =
        GtkFunction<SetTransientFor>("gtk_window_set_transient_for");
    static const auto setTypeHint = GtkFunction<SetTypeHint>("gtk_window_set_type_hint");
    constexpr int TYPE_HINT_NORMAL = 0;  // GDK_WINDOW_TYPE_HINT_NORMAL
    if (void* const handle = window.GetHandle()) {
        // A window that belongs to another is minimised with it; a dialog
        // that belongs to none belongs, to the window manager, to every
        // window of the program and stays above them all.
        if (setTransientFor) setTransientFor(handle, nullptr);
        if (setTypeHint) setTypeHint(handle, TYPE_HINT_NORMAL);
    }
#endif
    // wxWidgets reports the window shown once the window manager has mapped
    // it: a raise from then on reaches the window manager.
    window.Bind(wxEVT_SHOW, [&window](wxShowEvent& event) {
        event.Skip();
        if (event.IsShown()) window.Raise();
    });
}

}  // namespace WindowManagerRole
