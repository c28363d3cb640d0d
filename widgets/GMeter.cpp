/*
 * Shows a level as a bar drawn into an off-screen bitmap, then animates its fall. SetLevel, called
 * directly or by a posted GMeterEvent, clears the bitmap to black, restarts the animation state
 * and fills the bar's rows from the bottom up. While the meter is registered, the meter clock
 * calls AnimateStep, which blanks fallen rows or moves the peak line one row. Every drawing step
 * sets dirty and asks for a repaint, and OnPaint copies the bitmap to the screen only while dirty
 * is set.
 */
#include "widgets/GMeter.h"

#include <wx/dcbuffer.h>

#include "widgets/GControl.h"
#include "widgets/GTimer.h"
#include "widgets/MeterRows.h"

wxBEGIN_EVENT_TABLE(GMeter, wxPanel) EVT_PAINT(GMeter::OnPaint)
    EVT_ERASE_BACKGROUND(GMeter::OnEraseBackground) EVT_MOUSE_EVENTS(GMeter::OnMouse)
        EVT_GMETER(wxID_ANY, GMeter::OnMeterEvent) wxEND_EVENT_TABLE()

            GMeter::GMeter(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                           bool animated) {
    fallDivisor = 2;
    peakDivisor = 100;
    peakEnabled = true;
    segment = METER_SEGMENT;
    // Stored before Create because Create sizes the back bitmap from them; a zero side becomes one
    // pixel there.
    width = size.GetWidth();
    height = size.GetHeight();
    stopwatch.Start();
    if (meterTimer) levelSetAt = meterTimer->Now();
    Create(parent, id, pos, size);
    // Registered only when animation is wanted, a clock exists and the clock accepts the meter.
    registered = animated && meterTimer && meterTimer->AddMeter(this);
}

GMeter::~GMeter() {
    if (meterTimer) meterTimer->RemoveMeter(this);
    // Releases the bitmap from the memory DC before the members are destroyed.
    if (backBuffer) backBuffer->SelectObject(wxNullBitmap);
}

bool GMeter::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size) {
    // With the erase handler left empty, the paint handler alone covers the window, so nothing is
    // wiped between paints.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    const bool created = wxPanel::Create(parent, id, pos, size, wxBORDER_NONE, wxEmptyString);
    backBitmap.Create(wxMax(width, 1), wxMax(height, 1));
    backBuffer = std::make_unique<wxMemoryDC>(backBitmap);
    backBuffer->SetBackground(*wxBLACK_BRUSH);
    backBuffer->Clear();
    // It paints every pixel itself (black where no level shows), so it
    // carries no colour of its own for GTK to style.
    dirty = false;
    Refresh(false);
    return created;
}

// Rows are filled as pixel-exact rectangles: an anti-aliased line would blur
// the first pixel of each row.
void GMeter::FillRows(int y, int rows, const wxColour& colour) {
    if (rows <= 0) return;
    backBuffer->SetPen(*wxTRANSPARENT_PEN);
    backBuffer->SetBrush(wxBrush(colour));
    backBuffer->DrawRectangle(0, y, width, rows);
}

void GMeter::FillRow(int y, const wxColour& colour) {
    FillRows(y, 1, colour);
}

void GMeter::SetLevel(int newLevel) {
    wxCriticalSectionLocker locker(lock);
    backBuffer->SetBackground(*wxBLACK_BRUSH);
    backBuffer->Clear();
    stopwatch.Start(0);
    if (meterTimer) levelSetAt = meterTimer->Now();
    StartLevel(newLevel);
    // d counts rows from the bottom: with height 100, d = 0 fills pixel row 99 and d = 9 fills row
    // 90.
    for (int d = 0; d < barHeight; ++d) {
        const MeterColour c = MeterRowColour(d, height);
        const wxColour colour(c.red, c.green, c.blue);
        const bool top = d == barHeight - 1;
        // Taken before the dark-row test, so the peak line keeps the top row's colour even when
        // that row is a dark gap.
        if (top) peakColour = colour;
        if (MeterRowIsDark(d, barHeight, segment)) continue;
        FillRow(height - 1 - d, colour);
    }
    dirty = true;
    Refresh(false);
    // The meter clock ticks only while a meter moves.
    if (registered && meterTimer && Animating()) meterTimer->Wake();
}

void GMeter::AnimateStep(long elapsedMs) {
    const MeterStep step = Step(static_cast<int>(elapsedMs));
    switch (step.phase) {
        case MeterStep::Phase::Fall:
            FillRows(step.clearY, step.clearHeight, *wxBLACK);
            break;
        case MeterStep::Phase::Peak:
            FillRow(step.eraseY, *wxBLACK);
            FillRow(step.drawY, peakColour);
            break;
        case MeterStep::Phase::End:
            // The end of the animation draws nothing and leaves dirty unchanged.
            stopwatch.Pause();
            return;
        case MeterStep::Phase::Idle:
            return;
    }
    dirty = true;
    Refresh(false);
}

long GMeter::Elapsed() const {
    // Both sources give milliseconds since SetLevel, because SetLevel resets the stopwatch and
    // levelSetAt together.
    return meterTimer ? static_cast<long>(meterTimer->Now() - levelSetAt) : stopwatch.Time();
}

wxBitmap GMeter::GetPicture() {
    wxBitmap copy(backBitmap.GetWidth(), backBitmap.GetHeight());
    wxMemoryDC dc(copy);
    dc.Blit(0, 0, copy.GetWidth(), copy.GetHeight(), backBuffer.get(), 0, 0);
    // Deselected so the returned bitmap is no longer held by the local DC.
    dc.SelectObject(wxNullBitmap);
    return copy;
}

void GMeter::OnPaint(wxPaintEvent&) {
    wxBufferedPaintDC dc(this);
    if (dirty) {
        dc.Blit(0, 0, width, height, backBuffer.get(), 0, 0);
        // Cleared after one copy, so the next repaint shows black unless a level or a step has
        // drawn again in between.
        dirty = false;
    } else {
        // A repaint with no new picture shows an empty meter until the next level or step.
        dc.SetBackground(*wxBLACK_BRUSH);
        dc.Clear();
    }
}

void GMeter::OnEraseBackground(wxEraseEvent&) {}

void GMeter::OnMouse(wxMouseEvent& event) {
    // Only a right-button release goes to the parent; every other mouse event stops here.
    if (event.RightUp()) GPassToParent(this, event);
}

void GMeter::OnMeterEvent(GMeterEvent& event) {
    SetLevel(event.level);
}
