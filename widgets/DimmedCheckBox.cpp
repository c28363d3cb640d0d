#include "widgets/DimmedCheckBox.h"

#include "widgets/SharedStyle.h"

DimmedCheckBox::DimmedCheckBox(wxWindow* parent, wxWindowID id, const wxString& label,
                               const wxPoint& at, const wxSize& size)
    : wxCheckBox(parent, id, label, at, size) {
    // From the shared sheet: a style of the box's own would tie it to the
    // screen's styles and make its going cost time (see SharedStyle.h).
#ifdef __WXGTK__
    if (!SharedStyle::Apply(*this, SharedStyle::DIMMED_CHECK))
        GTKApplyCssStyle(
            "checkbutton:disabled check { background-image: none; background-color: #6e6e6e; "
            "border-color: #505050; }");
#endif
}
