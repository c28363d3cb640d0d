/*
 * Paints the sequencer grid into a buffer on every paint: the background, the row lines, the
 * note-ons, then the playhead, which is drawn last so it lies over everything else. Scrolling and
 * clicks go through the window's hooks; the grid keeps no position of its own.
 */
#include "playback/gui/Grid.h"

#include <wx/dcbuffer.h>

#include "playback/SequencerState.h"

namespace {
const wxColour GRID_BACKGROUND(30, 30, 30);
const wxColour GRID_LINE(50, 50, 50);
const wxColour VELOCITY_LINE(0, 255, 0);
const wxColour PLAYHEAD(255, 0, 0);
constexpr int NOTE_ROWS = 127;
constexpr int NOTE_MARK_WIDTH = 5;
}  // namespace

Grid::Grid(wxWindow* parent, const SequencerState& sequencer, Hooks gridHooks, wxWindowID id,
           const wxPoint& pos, const wxSize& size)
    : wxPanel(parent, id, pos, size), state(sequencer), hooks(std::move(gridHooks)) {
    // The buffered paint DC needs this style; the paint handler clears the whole area itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetBackgroundColour(GRID_BACKGROUND);
    Bind(wxEVT_PAINT, &Grid::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &Grid::OnLeftDown, this);
}

void Grid::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    const wxSize size = GetClientSize();
    dc.SetBackground(wxBrush(GRID_BACKGROUND));
    dc.Clear();
    dc.SetBrush(*wxWHITE_BRUSH);
    DrawBackground(dc, size.x, size.y);
    DrawEvents(dc, size.y);
    DrawPlayhead(dc, size.y);
}

void Grid::DrawBackground(wxDC& dc, int width, int height) {
    dc.SetPen(wxPen(GRID_LINE));
    for (int i = 1; i < NOTE_ROWS; ++i) {
        const int y = static_cast<int>(i * static_cast<double>(height) / NOTE_ROWS);
        dc.DrawLine(0, y, width, y);
    }
}

void Grid::DrawEvents(wxDC& dc, int height) {
    const double row = static_cast<double>(height) / NOTE_ROWS;
    const int offset = hooks.scrollOffset();
    const int width = GetClientSize().x;
    // Events() returns a vector by value, so the drawing works on its own copy.
    for (const SeqEvent& e : state.Events()) {
        if (e.type != SEQ_NOTE_ON) continue;  // note-offs and controllers are not drawn
        const int x = e.time - offset;
        // Only what the grid shows is drawn: it repaints every millisecond.
        if (x < -NOTE_MARK_WIDTH || x > width) continue;
        dc.SetPen(wxPen(VELOCITY_LINE));
        // The green line rises from the bottom by the velocity plus one row: velocity 127 on a
        // 127-pixel grid reaches y -1.
        dc.DrawLine(x, static_cast<int>(height - e.data2 * row - row), x, height);
        dc.SetPen(*wxWHITE_PEN);
        // Note n's mark fills row n-1 counted from the top, so note 1 fills the first row.
        dc.DrawRectangle(x, static_cast<int>(e.data1 * row - row), NOTE_MARK_WIDTH,
                         static_cast<int>(row));
    }
}

void Grid::DrawPlayhead(wxDC& dc, int height) {
    const int x = state.Playhead() - hooks.scrollOffset();
    dc.SetPen(wxPen(PLAYHEAD));
    dc.DrawLine(x, 0, x, height);
}

void Grid::OnLeftDown(wxMouseEvent& event) {
    hooks.clicked(event.GetX());
}
