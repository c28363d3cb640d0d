#include "widgets/MessageBoxTitle.h"

#include "widgets/GtkFunction.h"

#include <wx/dialog.h>

namespace {

// The GLib and GTK calls used here (see GtkFunction.h).
struct Gtk {
    unsigned long (*widgetType)();
    unsigned (*signalLookup)(const char* name, unsigned long type);
    unsigned long (*addEmissionHook)(unsigned signal, unsigned detail,
                                     int (*hook)(void*, unsigned, const void*, void*), void* data,
                                     void (*destroy)(void*));
    void (*removeEmissionHook)(unsigned signal, unsigned long hook);
    void* (*valueObject)(const void* value);
    void (*setTitle)(void* window, const char* title);
    bool ready = false;
};

const Gtk& Calls() {
    static const Gtk gtk = [] {
        Gtk g{};
        g.widgetType = GtkFunction<decltype(g.widgetType)>("gtk_widget_get_type");
        g.signalLookup = GtkFunction<decltype(g.signalLookup)>("g_signal_lookup");
        g.addEmissionHook =
            GtkFunction<decltype(g.addEmissionHook)>("g_signal_add_emission_hook");
        g.removeEmissionHook =
            GtkFunction<decltype(g.removeEmissionHook)>("g_signal_remove_emission_hook");
        g.valueObject = GtkFunction<decltype(g.valueObject)>("g_value_get_object");
        g.setTitle = GtkFunction<decltype(g.setTitle)>("gtk_window_set_title");
        g.ready = g.widgetType && g.signalLookup && g.addEmissionHook && g.removeEmissionHook &&
                  g.valueObject && g.setTitle;
        return g;
    }();
    return gtk;
}

}  // namespace

MessageBoxTitle::MessageBoxTitle(const wxDialog& messageBox, const wxString& caption)
    : box(messageBox), title(caption.utf8_str()) {
    const Gtk& gtk = Calls();
    if (!gtk.ready) return;
    // The box's GTK window is made inside its modal run and realized when it
    // is shown: a hook on every widget's realization finds it there.
    signal = gtk.signalLookup("realize", gtk.widgetType());
    if (signal != 0) hook = gtk.addEmissionHook(signal, 0, &MessageBoxTitle::OnRealize, this, nullptr);
}

MessageBoxTitle::~MessageBoxTitle() {
    if (hook != 0) Calls().removeEmissionHook(signal, hook);
}

int MessageBoxTitle::OnRealize(void*, unsigned count, const void* values, void* self) {
    const auto* owner = static_cast<const MessageBoxTitle*>(self);
    const Gtk& gtk = Calls();
    // values[0] is the widget being realized; only the box's own window is meant.
    if (count > 0 && owner->box.GetHandle() &&
        gtk.valueObject(values) == static_cast<void*>(owner->box.GetHandle()))
        gtk.setTitle(owner->box.GetHandle(), owner->title.data());
    return 1;  // keep the hook for as long as the box runs
}
