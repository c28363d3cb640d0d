/*
 * Edits a velocity curve held as a list of points and keeps its table current through
 * ComputeCurveTable. The limiter setters only repaint; the compressor setters also rebuild the
 * table when there are at least two points. Each mouse edit goes through Edited, which rebuilds
 * the table, repaints and sends a GCurveEvent synchronously. A left press near an inner point
 * starts a drag, which ends on release, on a leave when the style has no capture, or when capture
 * is lost. Paint draws black, then bands and grid, then lines, then handles, each over the last.
 */
#include "widgets/GCurve.h"

#include <wx/dcbuffer.h>

#include "widgets/GControl.h"

wxBEGIN_EVENT_TABLE(GCurve, wxPanel) EVT_PAINT(GCurve::OnPaint)
    EVT_ERASE_BACKGROUND(GCurve::OnEraseBackground) EVT_MOUSE_EVENTS(GCurve::OnMouse)
        EVT_MOUSE_CAPTURE_LOST(GCurve::OnCaptureLost) wxEND_EVENT_TABLE()

            static const wxColour LINE_GREY(200, 200, 200);

GCurve::GCurve(wxWindow* parent, wxWindowID id, const wxPoint& pos) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // It paints every pixel itself (black behind the curve), so it carries
    // no colour of its own for GTK to style.
    wxPanel::Create(parent, id, pos, wxSize(CURVE_WIDTH, CURVE_HEIGHT), 0, wxEmptyString);
}

// The limiters only change the drawing, not the table.
void GCurve::SetLimiterLow(int v) {
    limiterLow = v;
    Refresh(false);
}

void GCurve::SetLimiterHigh(int v) {
    limiterHigh = v;
    Refresh(false);
}

void GCurve::CompressorChanged() {
    // With fewer than two points, the table keeps its old values.
    if (points.size() >= 2) UpdateTable();
    Refresh(false);
}

void GCurve::SetFloor(int v) {
    floor = v;
    CompressorChanged();
}

void GCurve::SetCeiling(int v) {
    ceiling = v;
    CompressorChanged();
}

void GCurve::SetFloorAmount(int v) {
    floorAmount = v;
    CompressorChanged();
}

void GCurve::SetCeilingAmount(int v) {
    ceilingAmount = v;
    CompressorChanged();
}

void GCurve::UpdateTable() {
    const wxSize size = GetSize();
    CurveCompressor c;
    c.floor = floor;
    c.ceiling = ceiling;
    c.floorAmount = floorAmount;
    c.ceilingAmount = ceilingAmount;
    // The table is computed for the window's current size.
    ComputeCurveTable(points, size.GetWidth(), size.GetHeight(), c, table);
}

void GCurve::InsertPoint(const wxPoint& p) {
    CurveInsertPoint(points, p);
}

void GCurve::RemovePoint(unsigned index) {
    // An index past the end is ignored.
    if (index < points.size()) points.erase(points.begin() + index);
}

void GCurve::Edited() {
    UpdateTable();
    Refresh(false);
    GCurveEvent event(wxEVT_GCURVE, GetId());
    GSendEvent(this, event);
}

void GCurve::EndDrag() {
    dragging = false;
}

void GCurve::OnMouse(wxMouseEvent& event) {
    const int mx = event.GetX();
    const int my = event.GetY();
    const int h = GetSize().GetHeight();

    if (event.LeftDClick() && points.size() >= 2) {
        // The count is re-read after each insertion: the segment after a new
        // point is near as well and sends its own event.
        for (std::size_t b = 0; b + 1 < points.size(); ++b) {
            const wxPoint a = points[b];
            const wxPoint e = points[b + 1];
            if (CurveSegmentNear(a.x, a.y, e.x, e.y, mx, my)) {
                InsertPoint(wxPoint(mx, my));
                Edited();
            }
        }
    }
    if (event.RightDClick()) {
        // The loop starts at 1 and stops before the last point, so the end points are never
        // removed.
        for (std::size_t i = 1; i + 1 < points.size(); ++i) {
            if (CurvePointNear(points[i].x, points[i].y, mx, my)) {
                RemovePoint(static_cast<unsigned>(i));
                Edited();
            }
        }
    }
    if (event.LeftDown()) {
        // If several inner points are near, dragIndex ends at the last of them; GCaptureMouse does
        // nothing on the repeated calls.
        for (std::size_t i = 1; i + 1 < points.size(); ++i) {
            if (CurvePointNear(points[i].x, points[i].y, mx, my)) {
                dragging = true;
                dragIndex = static_cast<int>(i);
                GCaptureMouse(this);
            }
        }
    }
    if (event.LeftUp() || GLeaveEndsDrag(this, event)) {
        EndDrag();
        GReleaseMouse(this);
    }
    // dragIndex stays set after a drag ends; the dragging flag gates any move. The bounds check
    // keeps k inside the list even if points has shrunk.
    const std::size_t k = static_cast<std::size_t>(dragIndex);
    if (dragging && event.Dragging() && k >= 1 && k + 1 < points.size()) {
        // A point never passes or meets its neighbours, and keeps off the top
        // row and the bottom edge.
        if (points[k - 1].x < mx && mx < points[k + 1].x) {
            points[k].x = mx;
            Edited();
        }
        // Each axis calls Edited on its own, so a diagonal move sends two events.
        if (1 <= my && my < h) {
            points[k].y = my;
            Edited();
        }
    }
}

void GCurve::OnCaptureLost(wxMouseCaptureLostEvent&) {
    // Another window took the mouse: the drag is over as if the button went up.
    EndDrag();
}

// Pen and brush share the colour, so the outline matches the fill.
static void FillBand(wxDC& dc, const wxColour& colour, int x, int y, int w, int h) {
    dc.SetPen(wxPen(colour));
    dc.SetBrush(wxBrush(colour));
    dc.DrawRectangle(x, y, w, h);
}

void GCurve::DrawBackground(wxDC& dc) {
    const wxSize size = GetSize();
    const int w = size.GetWidth();
    const int h = size.GetHeight();
    // For a height of 200 this is about 1.575 rows per value.
    const double rowsPerValue = h / 127.0;

    const wxColour blue(0, 0, 200);
    FillBand(dc, blue, 0, 0, w, CurveValueRow(ceiling, h));
    // The band below the floor is h rows tall and runs off the bottom of the window.
    FillBand(dc, blue, 0, CurveValueRow(floor, h), w, h);

    // How far compressed values can still reach beyond the ceiling and below the floor.
    const wxColour purple(128, 0, 255);
    // For a ceiling of 100 and an amount of 60, cr is 40 * 27 / 100 = 10 in integer maths, so the
    // band is 15 rows tall, ending at the ceiling row (about row 42).
    const int cr = (100 - ceilingAmount) * (127 - ceiling) / 100;
    FillBand(dc, purple, 0, static_cast<int>(h - rowsPerValue * ceiling - cr * h / 127.0), w,
             static_cast<int>(cr * h / 127.0));
    // For a floor of 20 and an amount of 50, fr is 10, a band of 15 rows starting at the floor
    // row.
    const int fr = (100 - floorAmount) * floor / 100;
    FillBand(dc, purple, 0, CurveValueRow(floor, h), w, static_cast<int>(fr * h / 127.0));
    // Four-row strips mark the ceiling and floor lines.
    FillBand(dc, purple, 0, static_cast<int>(h - rowsPerValue * ceiling - 4), w, 4);
    FillBand(dc, purple, 0, CurveValueRow(floor, h), w, 4);

    const wxColour red(200, 0, 0);
    // Red comes after the compression bands, so the limiters cover them.
    FillBand(dc, red, 0, 0, w, CurveValueRow(limiterHigh, h));
    FillBand(dc, red, 0, CurveValueRow(limiterLow, h), w, h);

    dc.SetPen(wxPen(wxColour(50, 50, 50)));
    // Thirty-one lines each way split the field into 32 cells; for a width of 250, the first
    // vertical line is at x 7.
    for (int i = 1; i <= 31; ++i) {
        const int x = i * w / 32;
        const int y = i * h / 32;
        dc.DrawLine(x, 0, x, h);
        dc.DrawLine(0, y, w, y);
    }
}

void GCurve::DrawLines(wxDC& dc) {
    dc.SetPen(wxPen(LINE_GREY));
    // Segments join the points in stored order.
    for (std::size_t i = 0; i + 1 < points.size(); ++i) dc.DrawLine(points[i], points[i + 1]);
}

void GCurve::DrawHandles(wxDC& dc) {
    dc.SetPen(wxPen(LINE_GREY));
    dc.SetBrush(wxBrush(wxColour(0, 200, 0)));
    // Handles are drawn only for the inner points, the ones that can be dragged or removed; each
    // is a 6 x 6 circle centred on its point.
    for (std::size_t i = 1; i + 1 < points.size(); ++i)
        dc.DrawEllipse(points[i].x - 3, points[i].y - 3, 6, 6);
}

void GCurve::OnPaint(wxPaintEvent&) {
    wxBufferedPaintDC dc(this);
    // The buffer is cleared to black here because the erase handler does nothing.
    dc.SetBackground(*wxBLACK_BRUSH);
    dc.Clear();
    DrawBackground(dc);
    DrawLines(dc);
    DrawHandles(dc);
}

void GCurve::OnEraseBackground(wxEraseEvent&) {}
