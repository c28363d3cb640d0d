#pragma once
// Building a control that sizes itself to its label (a check box, a radio
// button, a static text, a choice) has the window system measure it in the
// theme's font, the costliest step of building it. The same control with the
// same label measures the same each time, and a window built many times over
// (a settings window per track, every one of them in live mode) asked for it
// in each copy: the first control of a kind is built at its own size, which
// is kept, and the later ones are built at that size.

#include <wx/gdicmn.h>
#include <wx/string.h>

// The size kept for `key` (wxDefaultSize until one is kept). GUI thread only.
wxSize& RememberedSize(const wxString& key);

// `make(size)` builds the control at `size`: wxDefaultSize the first time for
// `key`, and then the size the first one took.
template <class Make>
auto BuildAtRememberedSize(const wxString& key, Make make) {
    wxSize& size = RememberedSize(key);
    auto* control = make(size);
    if (size == wxDefaultSize) size = control->GetSize();
    return control;
}
