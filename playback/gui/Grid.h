#pragma once
// The sequencer's time grid: one pixel a millisecond across, 127 rows of
// notes down; note-ons drawn as a velocity line and a note mark, the
// playhead in red. Clicking moves the playhead.

#include <wx/panel.h>

#include <functional>

class SequencerState;

class Grid : public wxPanel {
public:
    // What the grid asks of its window: how far the view is scrolled (ms at
    // its left edge), and where a click moves the playhead (x in the grid).
    struct Hooks {
        std::function<int()> scrollOffset;
        std::function<void(int x)> clicked;
    };

    // Shows `state`'s recorded events and playhead.
    Grid(wxWindow* parent, const SequencerState& state, Hooks hooks, wxWindowID id,
         const wxPoint& pos, const wxSize& size);

private:
    void OnPaint(wxPaintEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void DrawBackground(wxDC& dc, int width, int height);
    void DrawEvents(wxDC& dc, int height);
    void DrawPlayhead(wxDC& dc, int height);

    const SequencerState& state;
    Hooks hooks;
};
