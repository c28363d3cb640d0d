/*
 * Implements a vertical picture slider whose thumbs share one range. Create builds a single thumb
 * from the thumb pictures and sizes the panel to the track picture. LayoutThumb turns a thumb's
 * value into its position through the Slider geometry helpers. Mouse, wheel and keys change the
 * selected thumb through SetValue and then send a GSliderEvent, while the public setters only
 * clamp, lay out and redraw.
 */
#include "widgets/GSlider.h"

#include <wx/dcbuffer.h>

#include "widgets/GControl.h"

wxBEGIN_EVENT_TABLE(GSlider, wxPanel) EVT_SIZE(GSlider::OnSize) EVT_PAINT(GSlider::OnPaint)
    EVT_ERASE_BACKGROUND(GSlider::OnEraseBackground) EVT_KILL_FOCUS(GSlider::OnKillFocus)
        EVT_MOUSE_EVENTS(GSlider::OnMouse) EVT_KEY_DOWN(GSlider::OnKeyDown)
            EVT_MOUSE_CAPTURE_LOST(GSlider::OnCaptureLost) wxEND_EVENT_TABLE()

                GSlider::GSlider() = default;

GSlider::GSlider(wxWindow* parent, wxWindowID id, const wxPoint& pos, long style,
                 const wxString& name, const char* const* track, const char* const* focusedTrack,
                 const char* const* thumb, const char* const*, const char* const*,
                 const char* const* focusedThumb) {
    Create(parent, id, pos, style, name, GPicture(track), GPicture(focusedTrack), GPicture(thumb),
           GPicture(focusedThumb));
}

GSlider::GSlider(wxWindow* parent, wxWindowID id, const wxPoint& pos, long style,
                 const wxString& name, const wxString& track, const wxString& focusedTrack,
                 const wxString& thumb, const wxString&, const wxString&,
                 const wxString& focusedThumb) {
    Create(parent, id, pos, style, name, GPicture(track), GPicture(focusedTrack), GPicture(thumb),
           GPicture(focusedThumb));
}

GSlider::GSlider(wxWindow* parent, wxWindowID id, const wxPoint& pos, long style,
                 const wxString& name, const wxBitmap& track, const wxBitmap& focusedTrack,
                 const wxBitmap& thumb, const wxBitmap&, const wxBitmap&,
                 const wxBitmap& focusedThumb) {
    Create(parent, id, pos, style, name, GPicture(track), GPicture(focusedTrack), GPicture(thumb),
           GPicture(focusedThumb));
}

bool GSlider::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, long style,
                     const wxString& name, const wxBitmap& track, const wxBitmap& focusedTrack,
                     const wxBitmap& thumb, const wxBitmap& focusedThumb) {
    dragging = false;
    selected = 0;
    focused = false;
    // The background is left to OnPaint, which draws through a buffer; the erase handler does
    // nothing.
    SetBackgroundStyle(wxBG_STYLE_PAINT);

    GSliderThumb first;
    first.image = thumb;
    first.focusedImage = focusedThumb;
    first.width = thumb.IsOk() ? thumb.GetWidth() : 0;
    first.height = thumb.IsOk() ? thumb.GetHeight() : 0;
    thumbs.assign(1, first);
    thumbCount = 1;

    trackPicture = track;
    focusedTrackPicture = focusedTrack;
    const wxSize size = track.IsOk() ? track.GetSize() : wxSize(0, 0);
    const bool created = wxPanel::Create(parent, id, pos, size, style, name);
    // Laid out only after the panel exists, since LayoutThumb reads the client size.
    LayoutThumb(0);
    return created;
}

void GSlider::SetRange(float a, float b) {
    // When GStoreRange returns false, the values and layout stay as they were.
    if (!GStoreRange(a, b, minValue, maxValue)) return;
    // Runs every thumb through SetValue so each is clamped into the new range.
    for (unsigned i = 0; i < thumbs.size(); ++i) SetValue(i, thumbs[i].value);
    Refresh(false);
}

float GSlider::GetValue(unsigned index) const {
    return index < thumbs.size() ? thumbs[index].value : 0.0f;
}

void GSlider::SetValue(unsigned index, float value) {
    if (index >= thumbs.size()) return;
    if (value < minValue) value = minValue;
    if (value > maxValue) value = maxValue;
    // An unchanged value returns before layout and Refresh, so setting the same value costs no
    // redraw.
    if (value == thumbs[index].value) return;
    thumbs[index].value = value;
    LayoutThumb(index);
    Refresh(false);
}

void GSlider::SetDefault(unsigned index, float value) {
    if (index < thumbs.size()) thumbs[index].defaultValue = value;
}

void GSlider::Spread() {
    const int n = static_cast<int>(thumbs.size());
    for (int j = 0; j < n; ++j) {
        // Each default is set before the value, so both hold the same spread value.
        const float v = SliderSpreadValue(j, n, maxValue);
        SetDefault(j, v);
        SetValue(j, v);
    }
    thumbCount = n;
}

void GSlider::AddThumb() {
    if (thumbs.empty()) return;
    // The copy brings the first thumb's pictures and size; Spread then overwrites its value and
    // default.
    thumbs.push_back(thumbs[0]);
    Spread();
}

void GSlider::RemoveThumb() {
    if (!thumbs.empty()) thumbs.pop_back();
    // The selection must name an existing thumb.
    if (selected >= static_cast<int>(thumbs.size()))
        selected = thumbs.empty() ? 0 : static_cast<int>(thumbs.size()) - 1;
    Spread();
    Refresh(false);
}

void GSlider::LayoutThumb(unsigned index) {
    if (index >= thumbs.size()) return;
    GSliderThumb& t = thumbs[index];
    const wxSize client = GetClientSize();
    // Each call overwrites the shared trackTop and trackLength, which drags read back through
    // Track().
    const SliderTrack track = SliderTrackFor(client.GetHeight(), t.height);
    trackLength = track.length;
    trackTop = track.top;
    t.x = SliderThumbX(client.GetWidth(), t.width);
    t.y = SliderThumbY(t.value, minValue, maxValue, track, t.height);
}

void GSlider::Send() {
    GSliderEvent event(wxEVT_GSLIDER, GetId());
    event.value = thumbs[selected].value;
    event.index = selected;
    GSendEvent(this, event);
}

void GSlider::StepSelected(float delta) {
    // SetValue clamps, but Send fires regardless: at a maximum of 100 an up step gives 101, which
    // clamps to 100, redraws nothing and still reports 100.
    SetValue(selected, thumbs[selected].value + delta);
    Send();
}

void GSlider::EndDrag() {
    dragging = false;
    if (selected < static_cast<int>(thumbs.size())) thumbs[selected].dragOffset = 0;
}

void GSlider::OnMouse(wxMouseEvent& event) {
    const int x = event.GetX();
    const int y = event.GetY();

    bool hit = false;
    for (unsigned j = 0; j < thumbs.size(); ++j) {
        GSliderThumb& t = thumbs[j];
        // The box includes its right and bottom edges. With overlapping thumbs the loop goes on,
        // so the last one hit in the vector is selected.
        if (x < t.x || x > t.x + t.width || y < t.y || y > t.y + t.height) continue;
        hit = true;
        if (event.LeftDown()) {
            SetFocus();
            // Example: a thumb at y 40 that is 20 high, pressed at y 45, gives 45 - 10 - 40 = -5.
            t.dragOffset = y - t.height / 2 - t.y;
            dragging = true;
            selected = static_cast<int>(j);
            for (unsigned k = 0; k < thumbs.size(); ++k) {
                const bool wasFocused = thumbs[k].focused;
                thumbs[k].focused = k == j;
                if (wasFocused != thumbs[k].focused) Refresh(false);
            }
            GCaptureMouse(this);
        }
        if (event.LeftDClick()) {
            SetValue(j, t.defaultValue);
            GSliderEvent sent(wxEVT_GSLIDER, GetId());
            sent.value = thumbs[j].value;
            sent.index = selected;
            GSendEvent(this, sent);
        }
    }
    if (event.LeftDown() && !hit) GPassToParent(this, event);

    // Without thumbs the wheel and motion have nothing to move; a right
    // release still reaches the parent below.
    const bool hasThumb = !thumbs.empty();
    if (const int step = GWheelStep(event); step && hasThumb)
        StepSelected(static_cast<float>(step));

    // A left release, or a leave that GLeaveEndsDrag reports as ending the drag, finishes the drag
    // and frees the mouse.
    if (event.LeftUp() || GLeaveEndsDrag(this, event)) {
        EndDrag();
        GReleaseMouse(this);
    } else if (dragging) {
        if (event.Dragging() && hasThumb) {
            const GSliderThumb& t = thumbs[selected];
            // The new value follows the pointer row, less the offset taken at the press, on the
            // track of the latest layout.
            SetValue(selected,
                     SliderDragValue(y, t.dragOffset, minValue, maxValue, Track(), t.value));
            Send();
        }
        // Returning here keeps mouse events during a drag from reaching the right-release pass to
        // the parent.
        return;
    }

    if (event.RightUp()) GPassToParent(this, event);
}

void GSlider::OnKeyDown(wxKeyEvent& event) {
    // Without thumbs the keys are ignored, since StepSelected indexes the thumbs.
    if (thumbs.empty()) return;
    switch (event.GetKeyCode()) {
        case WXK_UP:
        case WXK_NUMPAD_UP:
            StepSelected(1.0f);
            break;
        case WXK_DOWN:
        case WXK_NUMPAD_DOWN:
            StepSelected(-1.0f);
            break;
        default:
            break;
    }
}

void GSlider::OnKillFocus(wxFocusEvent& event) {
    for (auto& t : thumbs) {
        if (t.focused) {
            t.focused = false;
            Refresh(false);
        }
    }
    event.Skip();
}

// The capture is already gone, so only the drag state is cleared and the mouse is not released.
void GSlider::OnCaptureLost(wxMouseCaptureLostEvent&) {
    // Another window took the mouse: the drag is over as if the button went up.
    EndDrag();
}

void GSlider::OnSize(wxSizeEvent& event) {
    for (unsigned i = 0; i < thumbs.size(); ++i) LayoutThumb(i);
    Refresh(false);
    event.Skip();
}

void GSlider::OnPaint(wxPaintEvent&) {
    wxBufferedPaintDC dc(this);
    // The track goes first, then the thumbs in vector order, so a later thumb covers an earlier
    // one: the same one the hit test selects.
    GDrawPicture(dc, focused ? focusedTrackPicture : trackPicture, 0, 0);
    for (const auto& t : thumbs) GDrawPicture(dc, t.focused ? t.focusedImage : t.image, t.x, t.y);
}

void GSlider::OnEraseBackground(wxEraseEvent&) {}
