/*
 * Builds one GTK CSS sheet for the whole screen on the first style call, then tags controls with
 * style classes that the sheet matches. GTK functions are looked up by name through GtkFunction.
 * If any is missing, there is no screen or the sheet fails to load, every call returns false, and
 * Give falls back to colours and fonts set on the control itself. The class name constants must
 * spell the same strings as the selectors written in Sheet. The installed state is built once and
 * never retried.
 */
#include "widgets/SharedStyle.h"

#include "widgets/GtkFunction.h"

#include <string>
#include <wx/settings.h>

namespace SharedStyle {

// Each name is a CSS class, the text after the dot in the selectors of Sheet.
const char* const NUMBER_FIELD = "korvadin-number-field";
const char* const LIGHT_INK = "korvadin-light-ink";
const char* const DIMMED_CHECK = "korvadin-dimmed-check";
const char* const WINDOW = "korvadin-window";
const char* const PAGE = "korvadin-page";
const char* const STRIP = "korvadin-strip";
const char* const FRAME = "korvadin-frame";
const char* const DARK_FIELD = "korvadin-dark-field";
const char* const NAME_FIELD = "korvadin-name-field";
const char* const BORDERLESS = "korvadin-borderless";
const char* const SMALL_TEXT = "korvadin-small-text";
const char* const DARK_INK = "korvadin-dark-ink";
const char* const LIGHT_INK_WHILE_ENABLED = "korvadin-light-ink-while-enabled";

namespace {

// The looks' colours, for the sheet and for controls that cannot have it.
const wxColour DARK_GREY(30, 30, 30);
const wxColour PAGE_GREY(99, 99, 99);
const wxColour FRAME_GREY(70, 70, 70);
const wxColour FIELD_INK(200, 200, 200);
const wxColour KNOB_INK(40, 40, 40);

// Writes a colour as CSS, for example (30,30,30) as rgb(30,30,30); alpha is dropped.
std::string Rgb(const wxColour& colour) {
    return "rgb(" + std::to_string(colour.Red()) + "," + std::to_string(colour.Green()) + "," +
           std::to_string(colour.Blue()) + ")";
}

// One sheet for the program's shared looks, in the colours and fonts the
// controls had when each carried its own (number fields 30,30,30 with white
// digits; window 30,30,30; pages 99,99,99 with white text; frame 70,70,70;
// text fields 30,30,30 with grey text; knob values 40,40,40).
// The class of a number field's digits made `steps` sizes smaller.
std::string SmallerDigitsClass(int steps) {
    // Step 2 gives korvadin-number-field-smaller-2, the class that both Sheet and SmallerDigits
    // use.
    return std::string(NUMBER_FIELD) + "-smaller-" + std::to_string(steps);
}

std::string Sheet() {
    // A font of a control's own was the theme's font made smaller and
    // written in whole points.
    wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    std::string smallerDigits;
    // The font shrinks again each round, so step 3 is three Smaller calls deep, with one rule per
    // step from 1 to NUMBER_FIELD_STEPS.
    for (int steps = 1; steps <= NUMBER_FIELD_STEPS; ++steps) {
        font = font.Smaller();
        smallerDigits += "entry." + SmallerDigitsClass(steps) +
                         " { font-size: " + std::to_string(font.GetPointSize()) + "pt; }";
    }
    // Taken again from the theme's font, because the loop left font several steps smaller.
    const int smallPoints =
        wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).Smaller().GetPointSize();
    // The :not(:disabled) rule leaves a disabled number field to the theme's grey. The check and
    // label selectors reach the parts GTK draws inside a check button.
    return smallerDigits + "entry.korvadin-number-field { background-color: " + Rgb(DARK_GREY) +
           "; background-image: none;"
           " border: none; border-radius: 0; box-shadow: none; padding: 0; min-height: 0; }"
           "entry.korvadin-number-field:not(:disabled) { color: rgb(255,255,255); }"
           "label.korvadin-light-ink, checkbutton.korvadin-light-ink,"
           " checkbutton.korvadin-light-ink check, checkbutton.korvadin-light-ink > label"
           " { color: rgb(255,255,255); }"
           "checkbutton.korvadin-dimmed-check:disabled check {"
           " background-image: none; background-color: #6e6e6e; border-color: #505050; }"
           ".korvadin-window { background: " + Rgb(DARK_GREY) + "; }"
           ".korvadin-page { background: " + Rgb(PAGE_GREY) + "; color: rgb(255,255,255); }"
           ".korvadin-strip { background: " + Rgb(PAGE_GREY) + "; }"
           ".korvadin-frame { background: " + Rgb(FRAME_GREY) + "; }"
           "entry.korvadin-dark-field { background: " + Rgb(DARK_GREY) + "; color: " +
           Rgb(FIELD_INK) + "; caret-color: " + Rgb(FIELD_INK) + "; }"
           "entry.korvadin-borderless, scrolledwindow.korvadin-borderless"
           " { border: none; border-radius: 0; padding: 0; }"
           "textview.korvadin-name-field, textview.korvadin-name-field text {"
           " background: rgb(25,25,25); color: " + Rgb(FIELD_INK) + "; caret-color: " +
           Rgb(FIELD_INK) + "; }"
           "label.korvadin-dark-ink { color: " + Rgb(KNOB_INK) + "; }"
           "radiobutton.korvadin-light-ink-while-enabled:not(:disabled),"
           " radiobutton.korvadin-light-ink-while-enabled:not(:disabled) radio,"
           " radiobutton.korvadin-light-ink-while-enabled:not(:disabled) > label"
           " { color: rgb(255,255,255); }"
           ".korvadin-small-text, .korvadin-small-text > label { font-size: " +
           std::to_string(smallPoints) + "pt; }";
}

// The GTK calls the sheet needs (see GtkFunction.h).
struct Gtk {
    void* (*screenDefault)();
    void* (*cssProviderNew)();
    int (*cssProviderLoad)(void*, const char*, long, void**);
    void (*addProviderForScreen)(void*, void*, unsigned);
    void* (*widgetStyleContext)(void*);
    void (*addClass)(void*, const char*);
    void (*removeClass)(void*, const char*);
    void (*unref)(void*);
    void* (*binChild)(void*);
    // True only when every function was found, the screen exists and the sheet loaded.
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
    // A function-local static: the lambda runs once, on the first call, and its result is kept for
    // the program's life, failed or not.
    static const Gtk gtk = [] {
        Gtk g{};
        // The && chain stops at the first name not found, leaving the later pointers null from the
        // value-initialised g.
        g.ready = Find(g.screenDefault, "gdk_screen_get_default") &&
                  Find(g.cssProviderNew, "gtk_css_provider_new") &&
                  Find(g.cssProviderLoad, "gtk_css_provider_load_from_data") &&
                  Find(g.addProviderForScreen, "gtk_style_context_add_provider_for_screen") &&
                  Find(g.widgetStyleContext, "gtk_widget_get_style_context") &&
                  Find(g.addClass, "gtk_style_context_add_class") &&
                  Find(g.removeClass, "gtk_style_context_remove_class") &&
                  Find(g.unref, "g_object_unref") && Find(g.binChild, "gtk_bin_get_child");
        void* screen = g.ready ? g.screenDefault() : nullptr;
        // Without a default screen the sheet is never installed, and later calls do not try again.
        if (!screen) {
            g.ready = false;
            return g;
        }
        void* sheet = g.cssProviderNew();
        const std::string text = Sheet();
        // A length of -1 tells GTK the text ends at its NUL; a nonzero result means the sheet
        // parsed.
        g.ready = g.cssProviderLoad(sheet, text.c_str(), -1, nullptr) != 0;
        if (g.ready) g.addProviderForScreen(screen, sheet, APPLICATION_PRIORITY);
        // Released whether or not it loaded; once added, the screen holds its own reference.
        g.unref(sheet);
        return g;
    }();
    return gtk;
}

}  // namespace

bool Apply(wxWindow& control, const char* styleClass) {
    const Gtk& gtk = Installed();
    void* widget = control.GetHandle();
    // A control with no native widget yet cannot carry a class.
    if (!gtk.ready || !widget) return false;
    gtk.addClass(gtk.widgetStyleContext(widget), styleClass);
    return true;
}

bool ApplyInside(wxWindow& control, const char* styleClass) {
    const Gtk& gtk = Installed();
    void* scroller = control.GetHandle();
    // binChild gives the single child of a GTK container, such as the text view in a multi-line
    // control's scroller; null leaves nothing to style.
    void* inside = gtk.ready && scroller ? gtk.binChild(scroller) : nullptr;
    if (!inside) return false;
    gtk.addClass(gtk.widgetStyleContext(inside), styleClass);
    return true;
}

long BorderlessFieldStyle(long style) {
    // With the sheet, the border bits are cleared so the sheet can remove the border without the
    // field having a style of its own. Without the sheet, wxBORDER_NONE is set.
    return Installed().ready ? (style & ~wxBORDER_MASK) : (style | wxBORDER_NONE);
}

bool SmallerDigits(wxWindow& field, int steps) {
    const Gtk& gtk = Installed();
    void* widget = field.GetHandle();
    if (!gtk.ready || !widget) return false;
    void* context = gtk.widgetStyleContext(widget);
    // Adds the one class for steps and removes the others, so a later call can change the size
    // back. A steps value of 0, or one outside 1..NUMBER_FIELD_STEPS, removes them all.
    for (int k = 1; k <= NUMBER_FIELD_STEPS; ++k) {
        const std::string styleClass = SmallerDigitsClass(k);
        if (k == steps)
            gtk.addClass(context, styleClass.c_str());
        else
            gtk.removeClass(context, styleClass.c_str());
    }
    return true;
}

namespace {

// What a control carries of its own where the sheet cannot be had.
struct OwnLook {
    const char* styleClass;
    wxColour background, ink;
    bool smallText;
};

// NUMBER_FIELD, DIMMED_CHECK and NAME_FIELD have no entry, so without the sheet Give leaves those
// controls as they are. BORDERLESS holds only empty values.
const OwnLook OWN_LOOKS[] = {
    {LIGHT_INK, wxNullColour, *wxWHITE, false},
    {LIGHT_INK_WHILE_ENABLED, wxNullColour, *wxWHITE, false},
    {WINDOW, DARK_GREY, wxNullColour, false},
    {PAGE, PAGE_GREY, *wxWHITE, false},
    {STRIP, PAGE_GREY, wxNullColour, false},
    {FRAME, FRAME_GREY, wxNullColour, false},
    {DARK_FIELD, DARK_GREY, FIELD_INK, false},
    {BORDERLESS, wxNullColour, wxNullColour, false},
    {DARK_INK, wxNullColour, KNOB_INK, false},
    {SMALL_TEXT, wxNullColour, wxNullColour, true},
};

}  // namespace

void Give(wxWindow& control, const char* styleClass) {
    if (Apply(control, styleClass)) return;
    for (const OwnLook& look : OWN_LOOKS) {
        // Compares the text rather than the pointer, so a caller's own copy of a class name also
        // matches.
        if (std::string(look.styleClass) != styleClass) continue;
        if (look.background.IsOk()) control.SetBackgroundColour(look.background);
        // Not handed down: the children take their own looks.
        if (look.ink.IsOk()) control.SetOwnForegroundColour(look.ink);
        // Shrinks from the control's current font, so giving SMALL_TEXT twice makes the text two
        // sizes smaller.
        if (look.smallText) control.SetFont(control.GetFont().Smaller());
    }
}

void LightInk(wxWindow& control) {
    Give(control, LIGHT_INK);
}

}  // namespace SharedStyle
