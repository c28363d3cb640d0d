#pragma once
// A track panel filling a window's main panel, as the main window holds it.

#include "tracks/TrackPanel.h"

#include <wx/panel.h>
#include <wx/sizer.h>

inline TrackPanel* FillWithTrackPanel(wxPanel* mainPanel, const TrackPanelHooks& hooks) {
    auto* trackPanel = new TrackPanel(mainPanel, wxID_ANY, wxPoint(0, 0), wxDefaultSize,
                                      wxNO_BORDER, "trackPanel", hooks);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(trackPanel, 1, wxEXPAND);
    mainPanel->SetSizer(sizer);
    return trackPanel;
}
