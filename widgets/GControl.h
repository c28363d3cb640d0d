#pragma once
// What the drawn controls share: the style flag that turns off mouse capture,
// capturing and releasing the mouse, sending a control's event, and the three
// forms a picture can come in.

#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/string.h>
#include <wx/window.h>

class wxDC;

// In the window style of a GSlider, GKnob, GCurve, GNumberBox or GScrollBar: a
// drag does not capture the mouse, and (but for the number box) leaving the
// window ends it as a release would.
constexpr long G_NO_CAPTURE = 0x0001;

// Captures the mouse for a drag unless the control's style says G_NO_CAPTURE.
void GCaptureMouse(wxWindow* control);

// Releases the mouse capture if the control holds it.
void GReleaseMouse(wxWindow* control);

// Whether leaving the window ends a drag (only without capture).
bool GLeaveEndsDrag(wxWindow* control, const wxMouseEvent& event);

// Sends a control's event synchronously to its own handler, with the control
// as event object; it then climbs the parent chain. Returns whether a handler took it.
template <class Event>
bool GSendEvent(wxWindow* control, Event& event) {
    event.SetEventObject(control);
    return control->GetEventHandler()->ProcessEvent(event);
}

// Stores the range (a, b) in either order as minValue <= maxValue; returns
// whether it changed.
bool GStoreRange(float a, float b, float& minValue, float& maxValue);

// The step of one wheel event for the controls that the wheel moves: +1 for a
// positive rotation, -1 for a negative one, whatever the amount; 0 for no
// rotation and for a sideways scroll (a tilted wheel or a touchpad swipe),
// which is not the wheel.
int GWheelStep(const wxMouseEvent& event);

// Makes a native control receive wheel events itself. GTK's text field does
// not ask for them, so a wheel turn over it went to the parent window instead.
void GReceiveWheel(wxWindow* control);

// Hands a mouse event unchanged to the parent window's event processing.
void GPassToParent(wxWindow* control, wxMouseEvent& event);

// The image in a BMP file; an invalid image when the file is missing or does
// not load (quietly: the caller decides what to tell the user).
wxImage GLoadBmp(const wxString& path);

// The control's own copy of a picture in each of its forms: built-in XPM
// data, the path of a BMP file, or a ready bitmap. A file that is missing or
// does not load gives an invalid bitmap, which the controls never draw.
wxBitmap GPicture(const char* const* xpm);
wxBitmap GPicture(const wxString& bmpPath);
wxBitmap GPicture(const wxBitmap& bitmap);

// Draws a picture at (x, y) when there is one.
void GDrawPicture(wxDC& dc, const wxBitmap& picture, int x, int y, bool useMask = false);
