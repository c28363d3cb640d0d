#pragma once

#include "app/TrackScrollOffset.h"

#include <wx/panel.h>

// The strip area of the main panel while no track panel is provided: an empty
// dark row that takes the height the menu and the scroll bar leave, and keeps
// the scroll offset the track panel will own.
class TrackRowPlaceholder : public wxPanel, public TrackScrollOffset {
public:
    explicit TrackRowPlaceholder(wxWindow* parent)
        : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxNO_BORDER, "trackPanel") {
        SetBackgroundColour(wxColour(30, 30, 30));
    }
};
