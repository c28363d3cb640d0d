#include "dialogs/ToggleListBox.h"

ToggleListBox::ToggleListBox(wxWindow* parent, wxWindowID id, const wxPoint& position,
                             const wxSize& size)
    : wxListBox(parent, id, position, size, 0, nullptr, wxLB_MULTIPLE, wxDefaultValidator,
                "listBox") {
    // A press that GTK counts as the second (or third) of a double click
    // comes twice: as a press and again as the double click, with the
    // press's time. Both are taken here, so that GTK's own choice of
    // selection never runs.
    Bind(wxEVT_LEFT_DOWN, &ToggleListBox::OnPress, this);
    Bind(wxEVT_LEFT_DCLICK, &ToggleListBox::OnPress, this);
}

// Every press of the button toggles the item under the pointer once,
// whatever keys are held; two quick presses toggle it twice, as on every
// system's list of several selections.
void ToggleListBox::OnPress(wxMouseEvent& event) {
    SetFocus();
    const long pressTime = event.GetTimestamp();
    if (pressTime != 0 && pressTime == lastPressTime) return;
    lastPressTime = pressTime;
    const int item = HitTest(event.GetPosition());
    if (item == wxNOT_FOUND) return;
    const bool selected = !IsSelected(item);
    SetSelection(item, selected);
    // The change is told here, as a click on the item; the list's own record
    // of the selection follows, so that a later change by the keyboard is
    // told for the item it changed.
    UpdateOldSelections();
    SendEvent(wxEVT_LISTBOX, item, selected);
}
