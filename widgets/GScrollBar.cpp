/*
 * A horizontal scroll bar, one SCROLL_ARROW tall, placed along the bottom of its parent, with an
 * arrow picture at each end and a thumb in between. SetContentSize derives the thumb's width and x
 * from the content width and the view width. Arrow presses step the thumb, and drags move it; in
 * both cases the scroll position in content pixels is computed from the thumb's x. ScrollTarget
 * then moves the target window by the difference from scrollOffset, which records how far the
 * target has been scrolled, and Send reports the position.
 */
#include "widgets/GScrollBar.h"

#include <algorithm>

#include <wx/dcbuffer.h>

#include "widgets/GControl.h"
#include "widgets/ScrollBarArrows.h"
#include "widgets/ScrollBarGeometry.h"

wxBEGIN_EVENT_TABLE(GScrollBar, wxPanel) EVT_PAINT(GScrollBar::OnPaint)
    EVT_MOUSE_EVENTS(GScrollBar::OnMouse) EVT_MOUSE_CAPTURE_LOST(GScrollBar::OnCaptureLost)
        wxEND_EVENT_TABLE()

            GScrollBar::GScrollBar(wxWindow* parent, wxWindow* targetWindow, wxWindowID id, int) {
    Init();
    parentWindow = parent;
    target = targetWindow;
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Create(parent, id);
}

void GScrollBar::Init() {
    position = 0;
    // The thumb starts just right of the left arrow.
    thumbX = SCROLL_ARROW;
    scrollOffset = 0;
    leftArrow = wxBitmap(scrollArrowLeft_xpm);
    rightArrow = wxBitmap(scrollArrowRight_xpm);
}

bool GScrollBar::Create(wxWindow* parent, wxWindowID id) {
    // The parent's size is remembered so that SetContentSize can measure how much the view
    // widened.
    parent->GetSize(&parentWidth, &parentHeight);
    const bool created =
        wxPanel::Create(parent, id, wxPoint(0, parentHeight - SCROLL_ARROW),
                        wxSize(parentWidth, SCROLL_ARROW), wxBORDER_NONE, "scrollbar");
    SetBackgroundColour(*wxBLACK);
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    return created;
}

void GScrollBar::UpdatePosition() {
    int w = 0, h = 0;
    parentWindow->GetSize(&w, &h);
    // Refits the bar to the parent's bottom edge after the parent has been resized.
    SetSize(0, h - SCROLL_ARROW, w, SCROLL_ARROW);
    Refresh(false);
}

void GScrollBar::SetThumbSize(int content, int viewWidth) {
    thumbWidth = ScrollThumbWidth(content, viewWidth, BarWidth());
    Refresh(false);
}

void GScrollBar::SetThumbPosition(int content) {
    thumbX = ScrollThumbX(position, content, BarWidth());
}

void GScrollBar::SetContentSize(int viewWidth, int content) {
    contentWidth = content;
    ShowBar();
    UpdatePosition();

    SetThumbSize(content, viewWidth);
    SetThumbPosition(content);
    scrollOffset = -position;

    const int barWidth = BarWidth();
    // The thumb has reached the right end.
    if (thumbX >= barWidth - thumbWidth - SCROLL_ARROW) {
        int newParentWidth = 0, newParentHeight = 0;
        parentWindow->GetSize(&newParentWidth, &newParentHeight);
        if (position < 1) {
            position = 0;
        } else {
            // A view widened while scrolled to the end keeps the content's right end in place,
            // but never scrolls the content past its start: a gain wider than the
            // position only brings the first strip back to the left edge.
            const int gained = std::min(newParentWidth - parentWidth, position);
            if (target) target->ScrollWindow(gained, 0);
            position -= gained;
        }
        scrollOffset = -position;
        thumbX = barWidth - thumbWidth - SCROLL_ARROW;
    }
    if (thumbX < SCROLL_ARROW) thumbX = SCROLL_ARROW;
    // Stores the current width as the base for the next call's comparison.
    parentWindow->GetSize(&parentWidth, &parentHeight);
}

void GScrollBar::ScrollTarget() {
    // Example: scrollOffset -40 and a new position of 60 scroll the target by -20, moving the
    // content 20 pixels left.
    if (target) target->ScrollWindow(-scrollOffset - position, 0);
    scrollOffset = -position;
}

void GScrollBar::ResetScroll() {
    position = 0;
    // Scrolls the target back by the whole recorded offset, returning it to its start.
    if (target) target->ScrollWindow(-scrollOffset, 0);
    scrollOffset = 0;
}

void GScrollBar::ShowBar() {
    Show();
    Refresh(false);
    visible = true;
}

void GScrollBar::HideBar() {
    Hide();
    Refresh(false);
    visible = false;
}

void GScrollBar::Send() {
    GScrollBarEvent event(wxEVT_GSCROLLBAR, GetId());
    event.position = position;
    GSendEvent(this, event);
}

void GScrollBar::OnMouse(wxMouseEvent& event) {
    const int barWidth = BarWidth();
    // When everything fits, the bar takes no part and the event goes on.
    if (ScrollNothingToScroll(barWidth, thumbWidth)) {
        event.Skip();
        return;
    }
    const int x = event.GetX();
    if (event.LeftDown()) {
        // The comparisons are strict, so a press on the thumb's own edge pixel does not grab it.
        if (thumbX < x && x < thumbX + thumbWidth) {
            // Keeps the grip point under the pointer during the drag instead of snapping the
            // thumb's left edge to it.
            grabOffset = x - thumbX;
            dragging = true;
            GCaptureMouse(this);
            Refresh(false);
            return;
        }
        // The left arrow covers x from 0 to SCROLL_ARROW, and the right arrow covers the last
        // SCROLL_ARROW pixels.
        const bool onLeft = x < SCROLL_ARROW + 1;
        const bool onRight = x > barWidth - SCROLL_ARROW;
        if (!onLeft && !onRight) return;  // the track outside the thumb does nothing
        if (!onLeft) parentWindow->GetSize(&parentWidth, &parentHeight);
        thumbX = ScrollClampThumbX(thumbX + (onLeft ? -SCROLL_ARROW_STEP : SCROLL_ARROW_STEP),
                                   thumbWidth, barWidth);
        Refresh(false);
        position = ScrollArrowPosition(thumbX, thumbWidth, barWidth, contentWidth,
                                       parentWindow->GetSize().GetWidth());
        ScrollTarget();
        Send();
        return;
    }
    // A release or leaving the bar ends the drag and frees the capture taken on the thumb press.
    if (event.LeftUp() || GLeaveEndsDrag(this, event)) {
        dragging = false;
        GReleaseMouse(this);
        return;
    }
    if (dragging) {
        if (event.Dragging()) {
            thumbX = ScrollClampThumbX(x - grabOffset, thumbWidth, barWidth);
            Refresh(false);
            position = ScrollDragPosition(thumbX, thumbWidth, barWidth, contentWidth);
            ScrollTarget();
            Send();
        }
        // During a drag, events other than motion are used up without effect.
        return;
    }
    event.Skip();
}

void GScrollBar::OnCaptureLost(wxMouseCaptureLostEvent&) {
    // Another window took the mouse: the drag is over as if the button went up.
    dragging = false;
}

void GScrollBar::DrawTrack(wxDC& dc) {
    dc.SetPen(*wxBLACK_PEN);
    dc.SetBrush(*wxBLACK_BRUSH);
    // Blacks out the track between the two arrows, where the thumb was drawn before.
    dc.DrawRectangle(SCROLL_ARROW, 0, BarWidth() - 2 * SCROLL_ARROW, SCROLL_ARROW);
}

void GScrollBar::DrawThumb(wxDC& dc) {
    dc.SetPen(*wxBLACK_PEN);
    dc.SetBrush(wxBrush(wxColour(50, 50, 50)));
    dc.DrawRectangle(thumbX, 0, thumbWidth, SCROLL_ARROW);
}

void GScrollBar::DrawArrows(wxDC& dc) {
    GDrawPicture(dc, leftArrow, 0, 0);
    GDrawPicture(dc, rightArrow, BarWidth() - SCROLL_ARROW, 0);
}

void GScrollBar::OnPaint(wxPaintEvent&) {
    if (!visible) {
        // The paint DC is still made for a hidden bar, because wxWidgets requires one in every
        // paint handler.
        wxPaintDC dc(this);
        return;
    }
    wxBufferedPaintDC dc(this);
    DrawTrack(dc);
    DrawThumb(dc);
    DrawArrows(dc);
}
