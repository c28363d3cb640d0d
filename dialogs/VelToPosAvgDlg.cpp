/*
 * Plots a track's averages one pixel per value and adds the velocity averages to a curve editor as
 * points. Show starts or drops a clock subscription. Its ticks, throttled to one a second, call
 * Refresh, and the buffered paint then runs Draw, which looks the track up again and draws the
 * dots and any new curve points.
 */
#include "dialogs/VelToPosAvgDlg.h"

#include "dialogs/DeviceDialogLook.h"
#include "dialogs/VelocityAverages.h"
#include "engine/TrackRecord.h"
#include "widgets/GCurve.h"

#include <utility>
#include <wx/dcbuffer.h>
#include <wx/graphics.h>

namespace {

const wxSize WINDOW_SIZE(500, 300);
const wxPoint CURVE_AT(160, 20);
// The plot: 127 x 127 pixels right of the vertical axis and under the top of it.
constexpr int AXIS_LEFT = 20;
constexpr int AXIS_TOP = 20;
constexpr int AXIS_END = 147;
constexpr int FIRST_COLUMN_X = 21;
constexpr int DOT_Y_OFFSET = 19;
const wxColour POSITION_DOT(200, 0, 0);
const wxColour VELOCITY_DOT(0, 0, 200);

}  // namespace

VelToPosAvgDlg::VelToPosAvgDlg(wxWindow* strip, TrackLookup trackLookup, GuiClock& guiClock)
    : track(std::move(trackLookup)),
      clock(guiClock),
      lastRedraw(guiClock.Now()) {
    // The paint handler fills every pixel itself, so no background erase comes first and the
    // buffered redraws don't flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    DeviceDialogLook::CreateWindow(*this, strip, "Velocity / Position Average", WINDOW_SIZE,
                                   wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);
    SetBackgroundColour(*wxWHITE);
    curve = new GCurve(this, ID_CURVE, CURVE_AT);
    curve->points = {wxPoint(0, CURVE_HEIGHT), wxPoint(CURVE_WIDTH, 0)};
    // UpdateTable follows every change of the points, here and in DrawAverages.
    curve->UpdateTable();
    Bind(wxEVT_PAINT, &VelToPosAvgDlg::OnPaint, this);
    Bind(wxEVT_CLOSE_WINDOW, &VelToPosAvgDlg::OnClose, this);
}

VelToPosAvgDlg::~VelToPosAvgDlg() {
    avgTimer.reset();
}

bool VelToPosAvgDlg::Show(bool show) {
    if (!show) {
        avgTimer.reset();
    } else if (!avgTimer) {
        avgTimer = std::make_unique<ClockSubscription>(
            clock, [this](ClockMillis now) { OnClockTick(now); }, REDRAW_PERIOD_MS);
    }
    return wxDialog::Show(show);
}

void VelToPosAvgDlg::OnClockTick(ClockMillis now) {
    // A tick that comes less than a second after the last redraw is skipped. With lastRedraw at
    // 5000, a tick at 5900 does nothing and one at 6000 repaints. lastRedraw starts at the
    // construction time.
    if (now - lastRedraw < REDRAW_PERIOD_MS) return;
    lastRedraw = now;
    Refresh(false);
}

void VelToPosAvgDlg::OnPaint(wxPaintEvent&) {
    wxBufferedPaintDC dc(this);
    Draw(dc);
}

void VelToPosAvgDlg::OnClose(wxCloseEvent&) {
    // Hide goes through the Show override, so the subscription ends. The event isn't skipped, so
    // the default close handling doesn't run and the dialog is kept.
    Hide();
}

void VelToPosAvgDlg::Draw(wxDC& dc) {
    // Each average is one exact pixel: no smoothing across its neighbours.
    if (wxGraphicsContext* context = dc.GetGraphicsContext())
        context->SetAntialiasMode(wxANTIALIAS_NONE);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    DrawAxes(dc);
    DrawAverages(dc);
}

void VelToPosAvgDlg::DrawAxes(wxDC& dc) {
    dc.SetPen(*wxBLACK_PEN);
    dc.SetBrush(*wxBLACK_BRUSH);
    dc.DrawLine(AXIS_LEFT, AXIS_TOP, AXIS_LEFT, AXIS_END);
    dc.DrawLine(AXIS_LEFT, AXIS_END, AXIS_END, AXIS_END);
}

void VelToPosAvgDlg::DrawAverages(wxDC& dc) {
    const TrackRecord* record = track ? track() : nullptr;
    // With no lookup or no record, only the axes are drawn.
    if (!record) return;
    const HistoryAverages averages =
        ComputeHistoryAverages(record->positionHistory, record->velocityHistory);
    const wxSize curveSize = curve->GetSize();
    const size_t pointsBefore = curve->points.size();
    // A dot is the one pixel at the top left of its column and row.
    dc.SetPen(*wxTRANSPARENT_PEN);
    // A dot's y is the average plus 19. For example, velocity 10 with average position 64 gives a
    // red pixel at (31, 83).
    auto dot = [&dc](int x, int average) { dc.DrawRectangle(x, average + DOT_Y_OFFSET, 1, 1); };
    for (int k = 0; k < HistoryAverages::SHOWN; ++k) {
        const int x = FIRST_COLUMN_X + k;
        const int position = averages.positionOfVelocity[k];
        if (position != HistoryAverages::NONE) {
            // The point is scaled from 127 steps to the curve's pixels with integer division. In a
            // curve 254 pixels square, k = 10 and position 64 give (20, 128).
            curve->InsertPoint(wxPoint(k * curveSize.x / HistoryAverages::SHOWN,
                                       position * curveSize.y / HistoryAverages::SHOWN));
            dc.SetBrush(wxBrush(POSITION_DOT));
            dot(x, position);
        }
        const int velocity = averages.velocityAtPosition[k];
        if (velocity != HistoryAverages::NONE) {
            // Blue is drawn after red in the same column, so it hides the red dot where both
            // averages are equal.
            dc.SetBrush(wxBrush(VELOCITY_DOT));
            dot(x, velocity);
        }
    }
    // Repainting the curve from here repaints this window too: only a new
    // point is worth it, or the two would repaint each other without end.
    if (curve->points.size() != pointsBefore) {
        curve->UpdateTable();
        curve->Refresh(false);
    }
}
