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

// Gives `control` the look named `styleClass` from the screen's sheet;
// false where the sheet cannot be had (the caller then colours the control
// itself).
bool Apply(wxWindow& control, const char* styleClass);

// LIGHT_INK on `control`, or white set on the control itself where the
// sheet cannot be had.
void LightInk(wxWindow& control);

}  // namespace SharedStyle
