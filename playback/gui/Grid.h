#pragma once
// The sequencer's time grid: one pixel a millisecond across, 127 rows of
// notes down; note-ons drawn as a velocity line and a note mark, the
// playhead in red. Clicking moves the playhead.

#include <wx/panel.h>

class SequencerDialog;

class Grid : public wxPanel {
public:
    Grid(SequencerDialog* owner, wxWindowID id, const wxPoint& pos, const wxSize& size);

private:
    void OnPaint(wxPaintEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void DrawBackground(wxDC& dc, int width, int height);
    void DrawEvents(wxDC& dc, int height);
    void DrawPlayhead(wxDC& dc, int height);

    SequencerDialog* owner;
};
