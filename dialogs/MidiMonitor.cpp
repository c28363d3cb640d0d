/*
 * Lays out the MIDI monitor from LogWindow's parts: a stretching list above a fixed grey strip
 * that holds the Clear button and the Log To File box. Each line it is given goes through AddLine.
 */
#include "dialogs/MidiMonitor.h"

#include <wx/panel.h>
#include <wx/sizer.h>

MidiMonitor::MidiMonitor(wxWindow* parent, const wxBitmap& clearPicture)
    : LogWindow(parent, "Midi Monitor", wxSize(400, 400), "midiLog.txt") {
    list = MakeList(this);
    auto* bottom = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxSize(400, 50));
    bottom->SetMinSize(wxSize(-1, 40));
    bottom->SetBackgroundColour(wxColour(99, 99, 99));
    MakeControls(bottom, clearPicture, wxPoint(20, 10), wxPoint(150, 10));

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(list, 1, wxEXPAND);
    sizer->Add(bottom, 0, wxEXPAND);
    SetSizer(sizer);
    Layout();
    CentreOnScreen();
}

void MidiMonitor::AddMonitorLine(const std::string& text) {
    AddLine(*list, text);
}

// Only the list is emptied; lines already written to the log file stay.
void MidiMonitor::ClearLists() {
    list->Clear();
}
