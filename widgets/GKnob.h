#pragma once
// A rotary knob: a knob picture drawn turned over a background picture, with
// a float value in a range. Vertical drags move it in whole percent of the
// maximum, the wheel and the arrow keys by one. Sends GKnobEvent on every
// change the user makes; the setters send none.

#include <wx/bitmap.h>
#include <wx/panel.h>

#include "widgets/GEvents.h"

class GKnob : public wxPanel {
public:
    GKnob();
    GKnob(wxWindow* parent, wxWindowID id, const wxPoint& pos, long style, const wxString& name,
          const char* const* background, const char* const* knob);
    GKnob(wxWindow* parent, wxWindowID id, const wxPoint& pos, long style, const wxString& name,
          const wxString& background, const wxString& knob);
    GKnob(wxWindow* parent, wxWindowID id, const wxPoint& pos, long style, const wxString& name,
          const wxBitmap& background, const wxBitmap& knob);

    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, long style,
                const wxString& name, const wxBitmap& background, const wxBitmap& knob);

    virtual float GetValue() const { return value; }
    virtual void SetValue(float v);
    // Makes the next drag start from the shown position after a value set by program code.
    virtual void UpdateAngle();
    virtual void SetRange(float a, float b);
    virtual float GetMin() const { return minValue; }
    virtual float GetMax() const { return maxValue; }

    // Where the turned knob picture is drawn, whatever the pictures' sizes:
    // a knob picture of w x h turns about (DRAW_X + w / 2, DRAW_Y + h / 2) of
    // the background, so a background puts its dial around that point.
    static constexpr int DRAW_X = 12;
    static constexpr int DRAW_Y = 18;

    int knobX = 0, knobY = 0;  // the knob picture centred in the background
    int knobWidth = 0, knobHeight = 0;
    int dragStartY = 0;
    bool dragging = false;
    float minValue = 0.0f;
    float maxValue = 100.0f;
    float value = 0.0f;
    float angle = 141.0f;  // reference of a drag, 1/30 radian

private:
    wxBitmap knobPicture;
    wxBitmap backgroundPicture;

    void Send();
    void Step(float delta);
    void EndDrag();
    void DrawKnob(wxDC& dc);

    void OnPaint(wxPaintEvent& event);
    void OnEraseBackground(wxEraseEvent& event);
    void OnMouse(wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);

    wxDECLARE_EVENT_TABLE();
};
