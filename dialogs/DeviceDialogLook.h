#pragma once
// What the three device selection windows share: their colours, the OK and
// Cancel picture buttons (drawn at run time), their list boxes and the
// name lists those show and select.

#include <wx/dialog.h>
#include <wx/listbox.h>

#include <string>
#include <vector>

class GButton;

namespace DeviceDialogLook {

enum { ID_OK = 203, ID_CANCEL = 204 };
constexpr int BUTTON_WIDTH = 72;
constexpr int BUTTON_HEIGHT = 27;

// A window without parent, with caption, system menu and close box, named
// "dialog", with the dark grey background; centred once it is laid out.
bool CreateWindow(wxDialog& dialog, const wxString& title, const wxSize& size);
// The same with the parent and frame style given.
bool CreateWindow(wxDialog& dialog, wxWindow* parent, const wxString& title, const wxSize& size,
                  long style);
// A picture button of the given label (normal, hover, pressed), 72 x 27 unless told.
GButton* AddButton(wxWindow* parent, int id, const wxString& label, const wxPoint& position,
                   const wxSize& size = wxSize(BUTTON_WIDTH, BUTTON_HEIGHT));
// A list box of several selections, named "listBox", light text on black; a
// click toggles one item and leaves the others.
wxListBox* AddList(wxWindow* parent, int id, const wxPoint& position, const wxSize& size);
// A caption over a column.
void AddLabel(wxWindow* parent, const wxString& text, const wxPoint& position);
// Light text on black for list and combo boxes.
void Colour(wxWindow* control);

// Replaces the list's items by names, without selection.
void Fill(wxListBox& list, const std::vector<std::string>& names);
// Selects, for each name, the first item with that text.
void Select(wxListBox& list, const std::vector<std::string>& names);
// The selected items' texts, in list order.
std::vector<std::string> SelectedNames(const wxListBox& list);

}  // namespace DeviceDialogLook
