#include "widgets/SharedStyle.h"

#include "widgets/GtkFunction.h"

namespace SharedStyle {

const char* const NUMBER_FIELD = "korvadin-number-field";
const char* const LIGHT_INK = "korvadin-light-ink";
const char* const DIMMED_CHECK = "korvadin-dimmed-check";

namespace {

// One sheet for the program's shared looks, in the colours the controls had
// when each carried its own (background 30,30,30; digits white).
const char* const SHEET =
    "entry.korvadin-number-field {"
    " background-color: rgb(30,30,30); background-image: none;"
    " border: none; border-radius: 0; box-shadow: none; padding: 0; min-height: 0; }"
    "entry.korvadin-number-field:not(:disabled) { color: rgb(255,255,255); }"
    "label.korvadin-light-ink, checkbutton.korvadin-light-ink,"
    " checkbutton.korvadin-light-ink check, checkbutton.korvadin-light-ink > label"
    " { color: rgb(255,255,255); }"
    "checkbutton.korvadin-dimmed-check:disabled check {"
    " background-image: none; background-color: #6e6e6e; border-color: #505050; }";

// The GTK calls the sheet needs (see GtkFunction.h).
struct Gtk {
    void* (*screenDefault)();
    void* (*cssProviderNew)();
    int (*cssProviderLoad)(void*, const char*, long, void**);
    void (*addProviderForScreen)(void*, void*, unsigned);
    void* (*widgetStyleContext)(void*);
    void (*addClass)(void*, const char*);
    void (*unref)(void*);
    bool ready = false;
};

template <class Function>
bool Find(Function& function, const char* name) {
    function = GtkFunction<Function>(name);
    return function != nullptr;
}

// GTK_STYLE_PROVIDER_PRIORITY_APPLICATION: above the theme, as a colour set
// on a control is.
constexpr unsigned APPLICATION_PRIORITY = 600;

const Gtk& Installed() {
    static const Gtk gtk = [] {
        Gtk g{};
        g.ready = Find(g.screenDefault, "gdk_screen_get_default") &&
                  Find(g.cssProviderNew, "gtk_css_provider_new") &&
                  Find(g.cssProviderLoad, "gtk_css_provider_load_from_data") &&
                  Find(g.addProviderForScreen, "gtk_style_context_add_provider_for_screen") &&
                  Find(g.widgetStyleContext, "gtk_widget_get_style_context") &&
                  Find(g.addClass, "gtk_style_context_add_class") &&
                  Find(g.unref, "g_object_unref");
        void* screen = g.ready ? g.screenDefault() : nullptr;
        if (!screen) {
            g.ready = false;
            return g;
        }
        void* sheet = g.cssProviderNew();
        g.ready = g.cssProviderLoad(sheet, SHEET, -1, nullptr) != 0;
        if (g.ready) g.addProviderForScreen(screen, sheet, APPLICATION_PRIORITY);
        g.unref(sheet);
        return g;
    }();
    return gtk;
}

}  // namespace

bool Apply(wxWindow& control, const char* styleClass) {
    const Gtk& gtk = Installed();
    void* widget = control.GetHandle();
    if (!gtk.ready || !widget) return false;
    gtk.addClass(gtk.widgetStyleContext(widget), styleClass);
    return true;
}

void LightInk(wxWindow& control) {
    if (!Apply(control, LIGHT_INK)) control.SetForegroundColour(*wxWHITE);
}

}  // namespace SharedStyle
