#include "dialogs/EmptyListNote.h"

#include "dialogs/DeviceDialogLook.h"

#include <wx/listbox.h>
#include <wx/stattext.h>

namespace {

// Space between the note's edge and its words, as a list keeps around its items.
constexpr int MARGIN = 6;

}  // namespace

EmptyListNote::EmptyListNote(wxListBox& shown)
    : wxPanel(shown.GetParent(), wxID_ANY, shown.GetPosition(), shown.GetSize()), list(shown) {
    DeviceDialogLook::Colour(this);
    words = new wxStaticText(this, wxID_ANY, wxEmptyString, wxPoint(MARGIN, MARGIN));
    DeviceDialogLook::Colour(words);
    Hide();
}

void EmptyListNote::Say(const wxString& text) {
    words->SetLabel(text);
    words->Wrap(GetClientSize().x - 2 * MARGIN);
    Show(!text.empty());
    list.Show(text.empty());
}
