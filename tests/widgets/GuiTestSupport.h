#pragma once
// Helpers of the control tests: a shown frame to hold the controls, mouse,
// wheel and key events delivered straight to a control's handler, pictures
// drawn at run time, and a recorder of the events a control sends.

#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <vector>
#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/utils.h>

#include "tests/support/ShownPlace.h"

// A frame with a panel that holds the controls under test; destroyed after each test.
class ControlTest : public ::testing::Test {
protected:
    wxFrame* frame = nullptr;
    wxPanel* panel = nullptr;

    void SetUp() override {
        frame = new wxFrame(nullptr, wxID_ANY, "controls", wxPoint(0, 0), wxSize(700, 500));
        panel = new wxPanel(frame, wxID_ANY);
        frame->Show();
        // A window manager maps the window a moment later: until then the
        // controls can take no mouse capture and no pointer reaches them.
        ASSERT_TRUE(program_windows::WaitUntilPlaced(*frame));
    }
    void TearDown() override {
        // A control must never keep the mouse after its drag has ended.
        if (wxWindow* holder = wxWindow::GetCapture()) {
            ADD_FAILURE() << "a window still holds the mouse capture";
            holder->ReleaseMouse();
        }
        frame->Destroy();
        wxTheApp->ProcessPendingEvents();
    }
};

// A mouse event at (x, y) in the control's client coordinates. Motion events
// can carry the left button down (a drag).
inline wxMouseEvent MouseAt(wxWindow* control, wxEventType type, int x, int y,
                            bool leftDown = false) {
    wxMouseEvent e(type);
    e.SetPosition(wxPoint(x, y));
    e.SetEventObject(control);
    e.SetId(control->GetId());
    e.m_leftDown = leftDown || type == wxEVT_LEFT_DOWN || type == wxEVT_LEFT_DCLICK;
    return e;
}

// Delivers a mouse event; returns whether the control passed it on (skipped it).
inline bool Mouse(wxWindow* control, wxEventType type, int x, int y, bool leftDown = false) {
    wxMouseEvent e = MouseAt(control, type, x, y, leftDown);
    control->GetEventHandler()->ProcessEvent(e);
    return e.GetSkipped();
}

// A drag step: motion with the left button held.
inline void Drag(wxWindow* control, int x, int y) {
    Mouse(control, wxEVT_MOTION, x, y, true);
}

// A double click as the mouse delivers it: press, release, press, double click, release.
inline void DoubleClick(wxWindow* control, int x, int y) {
    for (wxEventType t :
         {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_LEFT_DOWN, wxEVT_LEFT_DCLICK, wxEVT_LEFT_UP})
        Mouse(control, t, x, y);
}

// A wheel event of `notches` notches on one axis.
inline void WheelOnAxis(wxWindow* control, int notches, wxMouseWheelAxis axis, int x, int y) {
    wxMouseEvent e = MouseAt(control, wxEVT_MOUSEWHEEL, x, y);
    e.m_wheelDelta = 120;
    e.m_wheelRotation = 120 * notches;
    e.m_wheelAxis = axis;
    control->GetEventHandler()->ProcessEvent(e);
}

// One wheel event of `notches` notches (negative: down).
inline void Wheel(wxWindow* control, int notches, int x = 1, int y = 1) {
    WheelOnAxis(control, notches, wxMOUSE_WHEEL_VERTICAL, x, y);
}

// A sideways scroll of `notches` (a tilted wheel or a touchpad swipe), which
// the window system reports as a wheel event on the horizontal axis.
inline void SidewaysScroll(wxWindow* control, int notches) {
    WheelOnAxis(control, notches, wxMOUSE_WHEEL_HORIZONTAL, 1, 1);
}

// Another window took the mouse: the control gets the capture-lost event and,
// as under the window system, no longer holds the capture.
inline void LoseCapture(wxWindow* control) {
    wxMouseCaptureLostEvent lost(control->GetId());
    control->GetEventHandler()->ProcessEvent(lost);
    if (control->HasCapture()) control->ReleaseMouse();
}

// Lets the X server deliver what a test sent through it: `rounds` rounds of
// 10 ms sleep and event handling.
inline void Settle(int rounds) {
    for (int i = 0; i < rounds; ++i) {
        wxMilliSleep(10);
        wxYield();
    }
}

// Rounds as in Settle until `done` holds, at most `maxRounds`.
inline void SettleUntil(const std::function<bool()>& done, int maxRounds) {
    for (int i = 0; i < maxRounds && !done(); ++i) Settle(1);
}

// A key-down event; returns whether the control passed it on (skipped it).
inline bool Key(wxWindow* control, int keyCode) {
    wxKeyEvent e(wxEVT_KEY_DOWN);
    e.m_keyCode = keyCode;
    e.SetEventObject(control);
    e.SetId(control->GetId());
    control->GetEventHandler()->ProcessEvent(e);
    return e.GetSkipped();
}

// Colours print as their components in failure messages.
inline void PrintTo(const wxColour& c, std::ostream* os) {
    *os << "(" << int(c.Red()) << ", " << int(c.Green()) << ", " << int(c.Blue()) << ")";
}

// A picture of the given size on a background colour, drawn by `paint`.
template <class Paint>
wxBitmap Drawn(int w, int h, const wxColour& background, Paint paint) {
    wxBitmap bitmap(w, h, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(background));
    dc.Clear();
    paint(dc);
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

// A picture of one colour, optionally with a frame in a second colour.
inline wxBitmap Picture(int w, int h, const wxColour& fill,
                        const wxColour& frameColour = wxNullColour) {
    return Drawn(w, h, fill, [&](wxDC& dc) {
        if (!frameColour.IsOk()) return;
        dc.SetPen(wxPen(frameColour));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRectangle(0, 0, w, h);
    });
}

// The colour of one pixel of a bitmap.
inline wxColour PixelOf(const wxBitmap& bitmap, int x, int y) {
    const wxImage image = bitmap.ConvertToImage();
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

// Records every event of one type that reaches a window (after the sender).
template <class Event>
class Recorder {
public:
    Recorder(wxWindow* receiver, const wxEventTypeTag<Event>& type) {
        receiver->Bind(type, [this](Event& e) { events.push_back(e); });
    }
    std::size_t Count() const { return events.size(); }
    const Event& Last() const { return events.back(); }
    void Clear() { events.clear(); }

    std::vector<Event> events;
};
