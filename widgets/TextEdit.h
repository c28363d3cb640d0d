#pragma once
// A dark text field that reports every change of its text once it is fully
// created, also a change made by program code with SetValue (the track name
// of a strip relies on this). The initial text sends nothing.

#include <wx/textctrl.h>

#include "widgets/GEvents.h"

class TextEdit : public wxTextCtrl {
public:
    TextEdit(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
             const wxString& text);

    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                const wxString& text);

    bool ready = false;
    wxString initialValue;

private:
    void OnText(wxCommandEvent& event);

    wxDECLARE_EVENT_TABLE();
};
