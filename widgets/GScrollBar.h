#pragma once
// The horizontal scroll bar along the bottom of a parent window: it scrolls
// another window (the target) sideways when its content does not fit, and
// reports its position with GScrollBarEvent. Arrows at both ends move the
// thumb by 10 pixels; the thumb can be dragged.

#include <wx/bitmap.h>
#include <wx/panel.h>

#include "widgets/GEvents.h"

class GScrollBar : public wxPanel {
public:
    // The int is not used.
    GScrollBar(wxWindow* parent, wxWindow* target, wxWindowID id, int unused = 0);

    bool Create(wxWindow* parent, wxWindowID id);
    // Moves and sizes the bar along the parent's bottom edge.
    void UpdatePosition();
    void SetThumbSize(int contentWidth, int viewWidth);
    void SetThumbPosition(int contentWidth);
    // Called whenever the content or the view changes width.
    void SetContentSize(int viewWidth, int contentWidth);
    // Moves the target's content to the current position.
    void ScrollTarget();
    // Back to the left end.
    void ResetScroll();
    void ShowBar();
    void HideBar();

    wxWindow* parentWindow = nullptr;
    wxWindow* target = nullptr;
    int scrollOffset = 0;  // minus the position as applied to the target
    int parentWidth = 0;
    int parentHeight = 0;
    int thumbX = 15;
    int position = 0;
    bool dragging = false;
    int thumbWidth = 20;
    int grabOffset = 0;
    int contentWidth = 0;
    bool visible = false;

private:
    wxBitmap leftArrow, rightArrow;

    void Init();
    int BarWidth() const { return GetSize().GetWidth(); }
    void Send();
    void DrawTrack(wxDC& dc);
    void DrawThumb(wxDC& dc);
    void DrawArrows(wxDC& dc);

    void OnPaint(wxPaintEvent& event);
    void OnMouse(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);

    wxDECLARE_EVENT_TABLE();
};
