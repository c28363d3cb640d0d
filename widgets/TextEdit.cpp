/*
 * A wxTextCtrl that styles itself from the shared sheet, falling back to its own colours. Each
 * text change after creation becomes a GTextEvent sent through GSendEvent.
 */
#include "widgets/TextEdit.h"

#include "widgets/GControl.h"
#include "widgets/SharedStyle.h"

wxBEGIN_EVENT_TABLE(TextEdit, wxTextCtrl) EVT_TEXT(wxID_ANY, TextEdit::OnText) wxEND_EVENT_TABLE()

    TextEdit::TextEdit(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                       long style, const wxString& text)
    : initialValue(text) {
    // Cleared before Create, so OnText drops any text event the initial value raises.
    ready = false;
    Create(parent, id, pos, size, style, text);
}

bool TextEdit::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                      long style, const wxString& text) {
    // Every strip holds one: its look comes from the shared sheet, not a
    // style of its own (see SharedStyle); a border flag would give it one.
    const bool borderless = (style & wxBORDER_MASK) == wxBORDER_NONE;
    if (borderless) style = SharedStyle::BorderlessFieldStyle(style);
    const bool created =
        wxTextCtrl::Create(parent, id, text, pos, size, style, wxDefaultValidator, wxEmptyString);
    // The inner text view gets NAME_FIELD; a borderless field also needs BORDERLESS on the outer
    // widget. If either fails, both fall back to colours set here.
    const bool shared = SharedStyle::ApplyInside(*this, SharedStyle::NAME_FIELD) &&
                        (!borderless || SharedStyle::Apply(*this, SharedStyle::BORDERLESS));
    if (!shared) {
        SetBackgroundColour(wxColour(25, 25, 25));
        SetForegroundColour(wxColour(200, 200, 200));
    }
    Refresh();
    ready = true;
    return created;
}

void TextEdit::OnText(wxCommandEvent&) {
    if (!ready) return;
    GTextEvent event(wxEVT_GTEXT, GetId());
    GSendEvent(this, event);
}
