#pragma once
// A track's vertical level meter. A level arrives as a posted GMeterEvent; the
// meter draws its bar into its own off-screen picture at once, and the meter
// clock (GTimer) then lets the bar fall and the peak line drop. Meters built
// without animation just show the last level.

#include <memory>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/panel.h>
#include <wx/stopwatch.h>
#include <wx/thread.h>

#include "widgets/ClockSubscribers.h"
#include "widgets/GEvents.h"
#include "widgets/MeterAnimation.h"

class GMeter : public wxPanel, public MeterAnimation {
public:
    GMeter(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, bool animated);
    ~GMeter() override;

    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size);

    // Draws the bar of a new level and restarts the animation.
    void SetLevel(int newLevel);

    // One animation step at elapsedMs since the level was set (the meter clock's tick).
    void AnimateStep(long elapsedMs);

    // Milliseconds since the last level was set, in the meter clock's time
    // when there is one (a test that steps the clock steps the fall).
    long Elapsed() const;

    // A copy of the meter's current picture.
    wxBitmap GetPicture();

    wxColour peakColour;  // the colour of the bar's top row, drawn as the peak line
    bool dirty = false;   // the back buffer holds a picture not yet shown

private:
    bool registered = false;  // animated by the meter clock
    wxStopWatch stopwatch;
    ClockMillis levelSetAt = 0;  // the meter clock's time of the last level
    wxBitmap backBitmap;
    std::unique_ptr<wxMemoryDC> backBuffer;
    wxCriticalSection lock;

    void FillRows(int y, int rows, const wxColour& colour);
    void FillRow(int y, const wxColour& colour);

    void OnPaint(wxPaintEvent& event);
    void OnEraseBackground(wxEraseEvent& event);
    void OnMouse(wxMouseEvent& event);
    void OnMeterEvent(GMeterEvent& event);

    wxDECLARE_EVENT_TABLE();
};
