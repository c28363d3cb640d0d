/*
 * Draws a push button from pictures on a wxPanel and reports a left release over it as a
 * GButtonEvent. Each constructor turns its pictures into the button's own copies through GPicture
 * and passes them to Create, which sizes the panel to the normal picture and records whether hover
 * and pressed pictures are in use. OnMouse keeps the hover and pressed flags and asks for a
 * repaint. OnPaint draws through a buffered DC with Draw, which picks the plain or toggled set by
 * the public toggled flag.
 */
#include "widgets/GButton.h"

#include <wx/dcbuffer.h>

#include "widgets/GControl.h"

wxBEGIN_EVENT_TABLE(GButton, wxPanel) EVT_MOUSE_EVENTS(GButton::OnMouse) EVT_PAINT(GButton::OnPaint)
    EVT_ERASE_BACKGROUND(GButton::OnEraseBackground) wxEND_EVENT_TABLE()

        GButton::GButton() = default;

GButton::GButton(wxWindow* parent, wxWindowID id, const wxPoint& pos, const char* const* normal) {
    // With one picture, Create uses it for hover and pressed as well, so every state draws the
    // same image.
    Create(parent, id, pos, GPicture(normal), true, true);
}

GButton::GButton(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxString& normal) {
    Create(parent, id, pos, GPicture(normal), true, true);
}

GButton::GButton(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxBitmap& normal) {
    Create(parent, id, pos, GPicture(normal), true, true);
}

GButton::GButton(wxWindow* parent, wxWindowID id, const wxPoint& pos, const char* const* normal,
                 const char* const* hover) {
    // Without a pressed picture, pressedOn is false, so a press never sets pressed and the hover
    // picture stays while the button is held.
    Create(parent, id, pos, GPicture(normal), GPicture(hover), wxBitmap(), true, false);
}

GButton::GButton(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxString& normal,
                 const wxString& hover) {
    Create(parent, id, pos, GPicture(normal), GPicture(hover), wxBitmap(), true, false);
}

GButton::GButton(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxBitmap& normal,
                 const wxBitmap& hover) {
    Create(parent, id, pos, GPicture(normal), GPicture(hover), wxBitmap(), true, false);
}

GButton::GButton(wxWindow* parent, wxWindowID id, const wxPoint& pos, const char* const* normal,
                 const char* const* hover, const char* const* pressed) {
    Create(parent, id, pos, GPicture(normal), GPicture(hover), GPicture(pressed), true, true);
}

GButton::GButton(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxString& normal,
                 const wxString& hover, const wxString& pressed) {
    Create(parent, id, pos, GPicture(normal), GPicture(hover), GPicture(pressed), true, true);
}

GButton::GButton(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxBitmap& normal,
                 const wxBitmap& hover, const wxBitmap& pressed) {
    Create(parent, id, pos, GPicture(normal), GPicture(hover), GPicture(pressed), true, true);
}

GButton::GButton(wxWindow* parent, wxWindowID id, const wxPoint& pos, const char* const* normal,
                 const char* const* hover, const char* const* pressed,
                 const char* const* toggledNormal, const char* const* toggledHover,
                 const char* const* toggledPressed) {
    // The toggled set is stored before Create, which never touches it; it is drawn only while the
    // owner sets toggled.
    toggledNormalPicture = GPicture(toggledNormal);
    toggledHoverPicture = GPicture(toggledHover);
    toggledPressedPicture = GPicture(toggledPressed);
    Create(parent, id, pos, GPicture(normal), GPicture(hover), GPicture(pressed), true, true);
}

GButton::GButton(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxBitmap& normal,
                 const wxBitmap& hover, const wxBitmap& pressed, const wxBitmap& toggledNormal,
                 const wxBitmap& toggledHover, const wxBitmap& toggledPressed) {
    toggledNormalPicture = GPicture(toggledNormal);
    toggledHoverPicture = GPicture(toggledHover);
    toggledPressedPicture = GPicture(toggledPressed);
    Create(parent, id, pos, GPicture(normal), GPicture(hover), GPicture(pressed), true, true);
}

bool GButton::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxBitmap& normal,
                     const wxBitmap& hover, const wxBitmap& pressed, bool hoverOn, bool pressedOn) {
    normalPicture = normal;
    hoverPicture = hover;
    pressedPicture = pressed;
    hoverEnabled = hoverOn;
    pressedEnabled = pressedOn;
    // An invalid normal picture gives a 0 x 0 panel, which OffButton then treats as having no
    // edges.
    const wxSize size = normal.IsOk() ? normal.GetSize() : wxSize(0, 0);
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    return wxPanel::Create(parent, id, pos, size, 0, wxEmptyString);
}

bool GButton::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxBitmap& normal,
                     bool hoverOn, bool pressedOn) {
    // The same picture stands for normal, hover and pressed.
    return Create(parent, id, pos, normal, normal, normal, hoverOn, pressedOn);
}

// Under X the window that took a press keeps receiving the pointer's events
// until the release, also off its edges. Such events belong to whatever lies
// under the pointer: a press dragged off the button and released elsewhere
// sends nothing and leaves no hover look behind. A button without a picture
// has no area to leave and takes whatever reaches it.
bool GButton::OffButton(const wxMouseEvent& event) const {
    // Enter and leave events always pass, so a leave can clear hover and pressed.
    if (event.Entering() || event.Leaving()) return false;
    const wxSize size = GetClientSize();
    // The rectangle starts at (0, 0). For a 20 x 20 button, a release at (25, 5) is off the button
    // and sends nothing.
    return size.x > 0 && size.y > 0 && !wxRect(size).Contains(event.GetPosition());
}

void GButton::OnMouse(wxMouseEvent& event) {
    if (OffButton(event)) {
        if (event.RightUp()) GPassToParent(this, event);  // the owner's context menu still opens
        return;
    }
    // Any event that gets this far sets hover, a leave event included; the leave branch below
    // clears it again in the same call.
    if (hoverEnabled && !hover) {
        hover = true;
        Refresh(false);
    }
    if (event.LeftDown() && pressedEnabled) {
        pressed = true;
        Refresh(false);
    }
    if (event.LeftUp()) {
        // The button does not capture the mouse: a release over it counts
        // wherever the press happened.
        pressed = false;
        Refresh(false);
        // The handler runs synchronously, before the repaint asked for above is drawn, so a
        // toggled flag it changes shows at once.
        GButtonEvent sent(wxEVT_GBUTTON, GetId());
        GSendEvent(this, sent);
    }
    if (event.Leaving()) {
        hover = false;
        pressed = false;
        Refresh(false);
    }
    // A right release passes to the parent after the state updates above.
    if (event.RightUp()) GPassToParent(this, event);
}

void GButton::Draw(wxDC& dc) {
    // If toggled is set but no toggled pictures were given, all three are invalid and nothing is
    // drawn.
    const wxBitmap& normalPic = toggled ? toggledNormalPicture : normalPicture;
    const wxBitmap& hoverPic = toggled ? toggledHoverPicture : hoverPicture;
    const wxBitmap& pressedPic = toggled ? toggledPressedPicture : pressedPicture;
    if (hover && hoverEnabled) GDrawPicture(dc, hoverPic, 0, 0);
    // With both flags set, the pressed picture is drawn over the hover picture.
    if (pressed && pressedEnabled) GDrawPicture(dc, pressedPic, 0, 0);
    // The normal picture is drawn only when neither flag is set; the hover picture replaces it
    // rather than lying on top.
    if (!hover && !pressed) GDrawPicture(dc, normalPic, 0, 0);
}

void GButton::OnPaint(wxPaintEvent&) {
    wxBufferedPaintDC dc(this);
    Draw(dc);
}

// Left empty because the background style is paint and OnPaint draws the whole buffer.
void GButton::OnEraseBackground(wxEraseEvent&) {}
