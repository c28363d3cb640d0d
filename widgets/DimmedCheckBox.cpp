#include "widgets/DimmedCheckBox.h"

DimmedCheckBox::DimmedCheckBox(wxWindow* parent, wxWindowID id, const wxString& label,
                               const wxPoint& at)
    : wxCheckBox(parent, id, label, at) {
#ifdef __WXGTK__
    GTKApplyCssStyle(
        "checkbutton:disabled check { background-image: none; background-color: #6e6e6e; "
        "border-color: #505050; }");
#endif
}
