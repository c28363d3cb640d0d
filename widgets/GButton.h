#pragma once
// The program's push button: pictures for normal, hover and pressed, and a
// second, toggled set that the owner switches on. Sends GButtonEvent when the
// left button is released over it.

#include <wx/bitmap.h>
#include <wx/panel.h>

#include "widgets/GEvents.h"

class GButton : public wxPanel {
public:
    GButton();
    // One picture for every state.
    GButton(wxWindow* parent, wxWindowID id, const wxPoint& pos, const char* const* normal);
    GButton(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxString& normal);
    GButton(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxBitmap& normal);
    // Normal and hover; no pressed picture.
    GButton(wxWindow* parent, wxWindowID id, const wxPoint& pos, const char* const* normal,
            const char* const* hover);
    GButton(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxString& normal,
            const wxString& hover);
    GButton(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxBitmap& normal,
            const wxBitmap& hover);
    // Normal, hover and pressed.
    GButton(wxWindow* parent, wxWindowID id, const wxPoint& pos, const char* const* normal,
            const char* const* hover, const char* const* pressed);
    GButton(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxString& normal,
            const wxString& hover, const wxString& pressed);
    GButton(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxBitmap& normal,
            const wxBitmap& hover, const wxBitmap& pressed);
    // Plain set and toggled set (the strips' settings button).
    GButton(wxWindow* parent, wxWindowID id, const wxPoint& pos, const char* const* normal,
            const char* const* hover, const char* const* pressed, const char* const* toggledNormal,
            const char* const* toggledHover, const char* const* toggledPressed);
    GButton(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxBitmap& normal,
            const wxBitmap& hover, const wxBitmap& pressed, const wxBitmap& toggledNormal,
            const wxBitmap& toggledHover, const wxBitmap& toggledPressed);

    // Creates the panel at the size of the normal picture.
    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxBitmap& normal,
                const wxBitmap& hover, const wxBitmap& pressed, bool hoverEnabled,
                bool pressedEnabled);
    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxBitmap& normal,
                bool hoverEnabled, bool pressedEnabled);

    // Draws the picture of the current state.
    void Draw(wxDC& dc);

    bool toggled = false;         // draw the toggled set; written only by the owner
    bool hoverEnabled = false;    // a hover picture is in use
    bool pressedEnabled = false;  // a pressed picture is in use
    bool hover = false;           // the pointer is over the button
    bool pressed = false;         // the left button went down on the button

private:
    wxBitmap normalPicture, hoverPicture, pressedPicture;
    wxBitmap toggledNormalPicture, toggledHoverPicture, toggledPressedPicture;

    bool OffButton(const wxMouseEvent& event) const;
    void OnMouse(wxMouseEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnEraseBackground(wxEraseEvent& event);

    wxDECLARE_EVENT_TABLE();
};
