#pragma once
// A check box whose disabled box looks disabled. The theme draws an empty
// disabled box exactly like an enabled one (white on the dark pages), so a
// row the drummer cannot tick yet looked tickable; disabled, this one is
// drawn as a grey box that sinks into the page.

#include <wx/checkbox.h>

class DimmedCheckBox : public wxCheckBox {
public:
    DimmedCheckBox(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& at,
                   const wxSize& size = wxDefaultSize);
};
