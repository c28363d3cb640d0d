#pragma once
// The version notes: what changed in each version, newest first, and the
// choice whether to show them at start.

#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/listbox.h>
#include <wx/panel.h>

class NotesDialog : public wxDialog {
public:
    enum { ID_SHOW_ON_STARTUP = 100 };

    // `showVersionNotes` is the main panel's option; the check box edits it.
    NotesDialog(unsigned char& showVersionNotes, const wxIcon& icon);

    void FillNotes();

    unsigned char& owner;
    wxListBox* notes;
    wxPanel* bottomPanel;
    wxCheckBox* showOnStartup;

private:
    void OnCheck(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);
};
