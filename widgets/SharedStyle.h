#pragma once
// Controls that many windows hold by the dozen (the number fields of every
// settings window) take their look from one style sheet for the whole
// screen, named by a style class, instead of a colour set on each control.
// GTK ties every control that has a style of its own to the screen's
// styles, and unties one by walking all the others: with every settings
// window of a large kit built ahead, each control that goes would cost time
// in proportion to all the controls alive, and closing the program or
// deleting a track would take minutes or seconds.

#include <wx/window.h>

namespace SharedStyle {

// The dark, borderless number field: light digits while enabled, the
// theme's disabled grey otherwise.
extern const char* const NUMBER_FIELD;

// Light text on the dark pages, in every state (a label, a check box).
extern const char* const LIGHT_INK;

// A check box whose disabled box is drawn grey: the theme draws a disabled
// empty box exactly like an enabled one.
extern const char* const DIMMED_CHECK;

// The dark window behind a settings window's pages.
extern const char* const WINDOW;

// A settings page (or a panel on one): grey, with light text handed down
// to the GTK-drawn text on it.
extern const char* const PAGE;

// A track strip: grey, nothing handed down.
extern const char* const STRIP;

// The darker grey frame around a page area.
extern const char* const FRAME;

// A borderless text field on a dark ground with grey text.
extern const char* const DARK_FIELD;

// The dark name field of a track strip (a text view): grey text on near
// black.
extern const char* const NAME_FIELD;

// A text field drawn without border or padding.
extern const char* const BORDERLESS;

// A text field's window style for a borderless field: the sheet draws it
// without border where the sheet can be had (a border flag would give the
// field a style of its own), else the flag asks wx for it.
long BorderlessFieldStyle(long style);

// Text one size smaller than the theme's (as wxFont::Smaller gives).
extern const char* const SMALL_TEXT;

// Dark text on a light picture (the value under a knob).
extern const char* const DARK_INK;

// LIGHT_INK while enabled; disabled, the theme's own disabled look (a
// radio button of the output choice).
extern const char* const LIGHT_INK_WHILE_ENABLED;

// Gives `control` the look named `styleClass` from the screen's sheet;
// false where the sheet cannot be had (the caller then colours the control
// itself).
bool Apply(wxWindow& control, const char* styleClass);

// How many times a number field's digits may be made one size smaller to
// fit its widest number.
constexpr int NUMBER_FIELD_STEPS = 3;

// The number field's digits `steps` sizes smaller than the theme's (0: the
// theme's own size); false where the sheet cannot be had.
bool SmallerDigits(wxWindow& field, int steps);

// Gives `control` the look named `styleClass` from the sheet, or, where the
// sheet cannot be had, the same colours and font set on the control itself.
void Give(wxWindow& control, const char* styleClass);

// Apply for the GTK widget that `control`'s scroller holds (the text view
// of a multi-line text control).
bool ApplyInside(wxWindow& control, const char* styleClass);

// LIGHT_INK on `control`, or white set on the control itself where the
// sheet cannot be had.
void LightInk(wxWindow& control);

}  // namespace SharedStyle
