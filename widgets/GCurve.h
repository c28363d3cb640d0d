#pragma once
// The velocity curve editor: a polyline on a 250 x 200 field (input velocity
// left to right, output velocity bottom to top) and the 127-entry table it
// gives, floor and ceiling compression included. Double-click a segment to add
// a point, right-double-click an inner point to remove it, drag inner points.
// Sends GCurveEvent after each edit; the owner reads points and table.

#include <vector>
#include <wx/panel.h>

#include "widgets/CurveTable.h"
#include "widgets/GEvents.h"

class GCurve : public wxPanel {
public:
    GCurve(wxWindow* parent, wxWindowID id, const wxPoint& pos);

    void SetLimiterLow(int v);
    void SetLimiterHigh(int v);
    void SetFloor(int v);
    void SetCeiling(int v);
    void SetFloorAmount(int v);
    void SetCeilingAmount(int v);
    void UpdateTable();
    void InsertPoint(const wxPoint& p);
    void RemovePoint(unsigned index);

    std::vector<wxPoint> points;  // x grows from point to point; first at 0, last at 250
    int table[CURVE_TABLE_SIZE] = {};
    bool dragging = false;
    int dragIndex = 0;
    int limiterLow = 0;
    int limiterHigh = 127;
    int floor = 0;
    int ceiling = 127;
    int floorAmount = 100;
    int ceilingAmount = 100;

private:
    void CompressorChanged();
    void Edited();
    void EndDrag();
    void DrawBackground(wxDC& dc);
    void DrawLines(wxDC& dc);
    void DrawHandles(wxDC& dc);

    void OnPaint(wxPaintEvent& event);
    void OnEraseBackground(wxEraseEvent& event);
    void OnMouse(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);

    wxDECLARE_EVENT_TABLE();
};
