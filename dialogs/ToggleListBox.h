#pragma once
// A list of several selections in which a plain click toggles the clicked
// item and leaves the others as they are, as a device list promises: a
// drummer clicks one MIDI input, then a second, and has both. GTK's list of
// several selections would instead let a plain click choose the clicked item
// alone (Ctrl and Shift add to it), so a second device silently dropped the
// first.

#include <wx/listbox.h>

class ToggleListBox : public wxListBox {
public:
    // Named "listBox", with no items.
    ToggleListBox(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size);

private:
    void OnPress(wxMouseEvent& event);

    // The window system's time of the last press taken (0: none yet).
    long lastPressTime = 0;
};
