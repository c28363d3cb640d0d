/*
 * Draws a knob picture turned by its value over a background picture, and turns mouse, wheel and
 * key input into values. A drag computes each value from the reference angle taken when the last
 * drag ended: only EndDrag and UpdateAngle move that angle, never a drag in progress. Every user
 * change goes through SetValue, which clamps, and then Send. SetValue and SetRange repaint but
 * send no event.
 */
#include "widgets/GKnob.h"

#include <wx/dcbuffer.h>
#include <wx/image.h>

#include "widgets/GControl.h"
#include "widgets/KnobAngle.h"

wxBEGIN_EVENT_TABLE(GKnob, wxPanel) EVT_PAINT(GKnob::OnPaint)
    EVT_ERASE_BACKGROUND(GKnob::OnEraseBackground) EVT_MOUSE_EVENTS(GKnob::OnMouse)
        EVT_KEY_DOWN(GKnob::OnKeyDown) EVT_MOUSE_CAPTURE_LOST(GKnob::OnCaptureLost)
            wxEND_EVENT_TABLE()
GKnob::GKnob() = default;

GKnob::GKnob(wxWindow* parent, wxWindowID id, const wxPoint& pos, long style, const wxString& name,
             const char* const* background, const char* const* knob) {
    Create(parent, id, pos, style, name, GPicture(background), GPicture(knob));
}

GKnob::GKnob(wxWindow* parent, wxWindowID id, const wxPoint& pos, long style, const wxString& name,
             const wxString& background, const wxString& knob) {
    Create(parent, id, pos, style, name, GPicture(background), GPicture(knob));
}

GKnob::GKnob(wxWindow* parent, wxWindowID id, const wxPoint& pos, long style, const wxString& name,
             const wxBitmap& background, const wxBitmap& knob) {
    Create(parent, id, pos, style, name, GPicture(background), GPicture(knob));
}

bool GKnob::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, long style,
                   const wxString& name, const wxBitmap& background, const wxBitmap& knob) {
    angle = KNOB_ANGLE_START;
    dragging = false;
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    backgroundPicture = background;
    knobPicture = knob;
    // The panel takes the background's size, or 0 x 0 without one. The knob's hit area is centred
    // in it: a 60 x 60 background and a 30 x 30 knob give knobX = knobY = 15.
    const wxSize bg = background.IsOk() ? background.GetSize() : wxSize(0, 0);
    knobWidth = knob.IsOk() ? knob.GetWidth() : 0;
    knobHeight = knob.IsOk() ? knob.GetHeight() : 0;
    knobX = bg.GetWidth() / 2 - knobWidth / 2;
    knobY = bg.GetHeight() / 2 - knobHeight / 2;
    return wxPanel::Create(parent, id, pos, bg, style, name);
}

void GKnob::SetValue(float v) {
    if (v < minValue) v = minValue;
    if (v > maxValue) v = maxValue;
    if (v == value) return;
    value = v;
    Refresh(false);
}

void GKnob::UpdateAngle() {
    angle = KnobValueToAngle(value, maxValue);
}

void GKnob::SetRange(float a, float b) {
    if (!GStoreRange(a, b, minValue, maxValue)) return;
    // SetValue re-clamps the value into the new range. The Refresh after it redraws even when the
    // value stays the same, since the drawn angle depends on maxValue.
    SetValue(value);
    Refresh(false);
}

void GKnob::Send() {
    GKnobEvent event(wxEVT_GKNOB, GetId());
    event.value = value;
    GSendEvent(this, event);
}

// The event is sent even when clamping at a limit left the value unchanged.
void GKnob::Step(float delta) {
    SetValue(value + delta);
    Send();
}

void GKnob::EndDrag() {
    dragging = false;
    dragStartY = 0;
    // The drag reference catches up with the value only here, so the next drag starts from where
    // this one left the knob.
    UpdateAngle();
}

void GKnob::OnMouse(wxMouseEvent& event) {
    const int x = event.GetX();
    const int y = event.GetY();

    // Only a press inside the knob picture's rectangle starts a drag. Capturing the mouse keeps
    // move events coming after the pointer leaves the panel.
    if (event.LeftDown() && x >= knobX && x <= knobX + knobWidth && y >= knobY &&
        y <= knobY + knobHeight) {
        SetFocus();
        dragStartY = y;
        dragging = true;
        GCaptureMouse(this);
    }
    if (const int step = GWheelStep(event)) Step(static_cast<float>(step));
    if (event.LeftDClick()) {
        SetValue(maxValue * 0.5f);
        Send();
    }
    // During a drag, every event except the one that ends it returns below, so a right click is
    // not passed on then.
    if (event.LeftUp() || GLeaveEndsDrag(this, event)) {
        EndDrag();
        GReleaseMouse(this);
    } else if (dragging) {
        if (event.Dragging()) {
            // Each value comes from the start reference and the vertical distance from the press,
            // not from the previous move.
            SetValue(KnobDragValue(angle, dragStartY, y, maxValue));
            Send();
        }
        return;
    }
    if (event.RightUp()) GPassToParent(this, event);
}

void GKnob::OnKeyDown(wxKeyEvent& event) {
    switch (event.GetKeyCode()) {
        case WXK_UP:
        case WXK_RIGHT:
        case WXK_NUMPAD_UP:
        case WXK_NUMPAD_RIGHT:
            Step(1.0f);
            break;
        case WXK_DOWN:
        case WXK_LEFT:
        case WXK_NUMPAD_DOWN:
        case WXK_NUMPAD_LEFT:
            Step(-1.0f);
            break;
        default:
            break;
    }
}

void GKnob::OnCaptureLost(wxMouseCaptureLostEvent&) {
    // Another window took the mouse: the drag is over as if the button went up.
    EndDrag();
}

void GKnob::DrawKnob(wxDC& dc) {
    if (!knobPicture.IsOk()) return;
    wxImage image = knobPicture.ConvertToImage();
    image.SetMaskColour(255, 0, 254);
    image.SetMask(true);
    wxPoint offset;
    const wxPoint centre(image.GetWidth() / 2, image.GetHeight() / 2);
    // The angle is in 1/30 radian, so dividing by 30 gives the radians that Rotate takes. offset
    // receives where the larger turned image starts relative to the unturned one.
    const wxImage turned =
        image.Rotate(KnobValueToAngle(value, maxValue) / 30.0, centre, false, &offset);
    dc.DrawBitmap(wxBitmap(turned), offset.x + DRAW_X, offset.y + DRAW_Y,
                  true);
}

void GKnob::OnPaint(wxPaintEvent&) {
    wxBufferedPaintDC dc(this);
    GDrawPicture(dc, backgroundPicture, 0, 0);
    DrawKnob(dc);
}

void GKnob::OnEraseBackground(wxEraseEvent&) {}
