#pragma once
// The velocity and position average view of a multi-zone Trigger track: for
// every velocity the average position of its hits (red), and for every
// position the average velocity of the hits made there (blue), read from the
// track's two hit-history rings and redrawn once a second on the GUI clock
// while the view is shown.
// The velocity averages also go into a curve editor as points; a velocity
// keeps the first average it gave there.
//
// Built once per settings window with the track's strip as parent, then only
// shown and hidden; the close box hides it. It reads the rings without the
// engine lock and writes nothing the engine reads: a redraw that meets a ring
// half updated only shows that second's averages a little off.

#include "dialogs/TrackLookup.h"
#include "widgets/GuiClock.h"

#include <memory>
#include <wx/dialog.h>

class GCurve;

class VelToPosAvgDlg : public wxDialog {
public:
    static constexpr int REDRAW_PERIOD_MS = 1000;
    enum { ID_CURVE = 100 };

    VelToPosAvgDlg(wxWindow* strip, TrackLookup track, GuiClock& clock);
    ~VelToPosAvgDlg() override;

    // What a repaint draws, into any drawing context: cleared, the axes, the averages.
    void Draw(wxDC& dc);

    GCurve* Curve() const { return curve; }

    // Shown, the view redraws once a second; hidden, it leaves the clock alone.
    bool Show(bool show = true) override;

    // Nothing to lay out: the curve keeps its place and size (a window with
    // one child would otherwise stretch it over the whole view).
    bool Layout() override { return true; }

private:
    void DrawAxes(wxDC& dc);
    void DrawAverages(wxDC& dc);
    void OnPaint(wxPaintEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnClockTick(ClockMillis now);

    TrackLookup track;
    GCurve* curve = nullptr;
    GuiClock& clock;
    ClockMillis lastRedraw;
    // The view's once-a-second redraw, while it is shown.
    std::unique_ptr<ClockSubscription> avgTimer;
};
