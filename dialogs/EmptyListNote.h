#pragma once
// A few words in place of an empty device list, saying why it is empty: in
// the list's own place and colours, so the drummer reads it where the
// devices would be. The list is hidden while the note shows.

#include <wx/panel.h>

class wxListBox;
class wxStaticText;

class EmptyListNote : public wxPanel {
public:
    // A hidden note over `list`'s place, a child of the list's parent.
    explicit EmptyListNote(wxListBox& list);

    // Shows `text` instead of the list; an empty text shows the list again.
    void Say(const wxString& text);

private:
    wxListBox& list;
    wxStaticText* words = nullptr;
};
