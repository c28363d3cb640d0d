#pragma once
// The MIDI monitor: the bytes of every MIDI message the engine receives while
// the window is shown, one line each, the newest 100 kept, optionally
// appended to "midiLog.txt". Built hidden at start and kept for the
// program's life.

#include "dialogs/LogWindow.h"

class MidiMonitor : public LogWindow {
public:
    // Hidden, centred on the screen.
    MidiMonitor(wxWindow* parent, const wxBitmap& clearPicture);

    void AddMonitorLine(const std::string& text);

    wxListBox& Lines() { return *list; }

protected:
    void ClearLists() override;

private:
    wxListBox* list;
};
