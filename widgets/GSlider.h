#pragma once
// A vertical slider drawn from pictures: a track and one or more thumbs that
// share one range, each with its own value and default. The maximum lies at
// the top. Sends GSliderEvent (value, thumb index) on every change the user
// makes; the setters send none.

#include <vector>
#include <wx/bitmap.h>
#include <wx/panel.h>

#include "widgets/GEvents.h"
#include "widgets/SliderGeometry.h"

struct GSliderThumb {
    wxBitmap image;
    wxBitmap focusedImage;
    bool focused = false;  // the last thumb pressed, while the slider keeps the focus
    int x = 0, y = 0;      // top-left corner in the slider
    int width = 0, height = 0;
    float value = 0.0f;
    float defaultValue = 0.0f;
    int dragOffset = 0;  // pointer y minus the thumb's centre when the drag began
};

class GSlider : public wxPanel {
public:
    GSlider();
    // The two further thumb pictures are accepted and not used.
    GSlider(wxWindow* parent, wxWindowID id, const wxPoint& pos, long style, const wxString& name,
            const char* const* track, const char* const* focusedTrack, const char* const* thumb,
            const char* const* thumb2, const char* const* thumb3, const char* const* focusedThumb);
    GSlider(wxWindow* parent, wxWindowID id, const wxPoint& pos, long style, const wxString& name,
            const wxString& track, const wxString& focusedTrack, const wxString& thumb,
            const wxString& thumb2, const wxString& thumb3, const wxString& focusedThumb);
    GSlider(wxWindow* parent, wxWindowID id, const wxPoint& pos, long style, const wxString& name,
            const wxBitmap& track, const wxBitmap& focusedTrack, const wxBitmap& thumb,
            const wxBitmap& thumb2, const wxBitmap& thumb3, const wxBitmap& focusedThumb);

    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, long style,
                const wxString& name, const wxBitmap& track, const wxBitmap& focusedTrack,
                const wxBitmap& thumb, const wxBitmap& focusedThumb);

    virtual void SetRange(float a, float b);
    virtual float GetMin() const { return minValue; }
    virtual float GetMax() const { return maxValue; }
    virtual float GetValue(unsigned index) const;
    virtual void SetValue(unsigned index, float value);
    virtual void SetDefault(unsigned index, float value);

    // Appends a copy of the first thumb and spreads all thumbs over 0..max.
    void AddThumb();
    // Removes the last thumb and spreads the others.
    void RemoveThumb();
    void LayoutThumb(unsigned index);

    const GSliderThumb& Thumb(unsigned index) const { return thumbs[index]; }

    bool focused = false;  // draw the focused track; written only by the owner
    int trackTop = 0;
    int trackLength = 0;
    bool dragging = false;
    int selected = 0;  // the thumb the wheel, the keys and a drag act on
    float minValue = 0.0f;
    float maxValue = 100.0f;
    int thumbCount = 0;

private:
    wxBitmap trackPicture, focusedTrackPicture;
    std::vector<GSliderThumb> thumbs;

    SliderTrack Track() const { return SliderTrack{trackTop, trackLength}; }
    void Spread();
    void Send();
    void StepSelected(float delta);
    void EndDrag();

    void OnSize(wxSizeEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnEraseBackground(wxEraseEvent& event);
    void OnKillFocus(wxFocusEvent& event);
    void OnMouse(wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);

    wxDECLARE_EVENT_TABLE();
};
