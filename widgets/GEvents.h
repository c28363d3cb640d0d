#pragma once
// The command events of the program's drawn controls. Each control sends its
// event synchronously to its own handler (ProcessEvent), with its own id and
// itself as the event object; the event then climbs the parent chain like any
// command event. Only GMeterEvent is ever queued across threads.
//
// Receivers bind by event type and sender id, in static tables with the
// EVT_G... macros below or with Bind(wxEVT_G..., handler, id).

#include <wx/event.h>

class GButtonEvent;
class GMeterEvent;
class GSliderEvent;
class GKnobEvent;
class GNumberBoxEvent;
class GTextEvent;
class GCurveEvent;
class GImageSelectorEvent;
class GScrollBarEvent;

wxDECLARE_EVENT(wxEVT_GBUTTON, GButtonEvent);
wxDECLARE_EVENT(wxEVT_GMETER, GMeterEvent);
wxDECLARE_EVENT(wxEVT_GSLIDER, GSliderEvent);
wxDECLARE_EVENT(wxEVT_GKNOB, GKnobEvent);
wxDECLARE_EVENT(wxEVT_GNUMBERBOX, GNumberBoxEvent);
wxDECLARE_EVENT(wxEVT_GTEXT, GTextEvent);
wxDECLARE_EVENT(wxEVT_GCURVE, GCurveEvent);
wxDECLARE_EVENT(wxEVT_GIMAGESELECTOR, GImageSelectorEvent);
wxDECLARE_EVENT(wxEVT_GSCROLLBAR, GScrollBarEvent);

// A push of a GButton (sent on the left release over the button).
class GButtonEvent : public wxCommandEvent {
public:
    GButtonEvent(wxEventType type = wxEVT_NULL, int id = 0) : wxCommandEvent(type, id) {}
    GButtonEvent(const GButtonEvent& other) = default;
    wxEvent* Clone() const override { return new GButtonEvent(*this); }

private:
    wxDECLARE_DYNAMIC_CLASS(GButtonEvent);
};

// A level for a GMeter; the one control event that other threads queue.
class GMeterEvent : public wxCommandEvent {
public:
    GMeterEvent(wxEventType type = wxEVT_NULL, int id = 0) : wxCommandEvent(type, id) {}
    GMeterEvent(const GMeterEvent& other) = default;
    wxEvent* Clone() const override { return new GMeterEvent(*this); }
    void SetLevel(int l) { level = l; }
    int GetLevel() const { return level; }

    int level = 0;  // 0..100

private:
    wxDECLARE_DYNAMIC_CLASS(GMeterEvent);
};

// A thumb of a GSlider changed by the user.
class GSliderEvent : public wxCommandEvent {
public:
    GSliderEvent(wxEventType type = wxEVT_NULL, int id = 0) : wxCommandEvent(type, id) {}
    GSliderEvent(const GSliderEvent& other) = default;
    wxEvent* Clone() const override { return new GSliderEvent(*this); }
    void SetValue(float v) { value = v; }
    float GetValue() const { return value; }
    void SetIndex(int i) { index = i; }
    int GetIndex() const { return index; }

    float value = 0.0f;  // the thumb's value
    int index = 0;       // the thumb's index, 0 = first

private:
    wxDECLARE_DYNAMIC_CLASS(GSliderEvent);
};

// The value of a GKnob changed by the user.
class GKnobEvent : public wxCommandEvent {
public:
    GKnobEvent(wxEventType type = wxEVT_NULL, int id = 0) : wxCommandEvent(type, id) {}
    GKnobEvent(const GKnobEvent& other) = default;
    wxEvent* Clone() const override { return new GKnobEvent(*this); }
    void SetValue(float v) { value = v; }
    float GetValue() const { return value; }

    float value = 0.0f;

private:
    wxDECLARE_DYNAMIC_CLASS(GKnobEvent);
};

// A GNumberBox changed; the receiver reads the box's value or text.
class GNumberBoxEvent : public wxCommandEvent {
public:
    GNumberBoxEvent(wxEventType type = wxEVT_NULL, int id = 0) : wxCommandEvent(type, id) {}
    GNumberBoxEvent(const GNumberBoxEvent& other) = default;
    wxEvent* Clone() const override { return new GNumberBoxEvent(*this); }

private:
    wxDECLARE_DYNAMIC_CLASS(GNumberBoxEvent);
};

// The text of a TextEdit changed; the receiver reads the field's text.
class GTextEvent : public wxCommandEvent {
public:
    GTextEvent(wxEventType type = wxEVT_NULL, int id = 0) : wxCommandEvent(type, id) {}
    GTextEvent(const GTextEvent& other) = default;
    wxEvent* Clone() const override { return new GTextEvent(*this); }

private:
    wxDECLARE_DYNAMIC_CLASS(GTextEvent);
};

// A GCurve was edited; the receiver reads its points and table.
class GCurveEvent : public wxCommandEvent {
public:
    GCurveEvent(wxEventType type = wxEVT_NULL, int id = 0) : wxCommandEvent(type, id) {}
    GCurveEvent(const GCurveEvent& other) = default;
    wxEvent* Clone() const override { return new GCurveEvent(*this); }

private:
    wxDECLARE_DYNAMIC_CLASS(GCurveEvent);
};

// A GImageSelector loaded a picture; the receiver asks it for the path.
class GImageSelectorEvent : public wxCommandEvent {
public:
    GImageSelectorEvent(wxEventType type = wxEVT_NULL, int id = 0) : wxCommandEvent(type, id) {}
    GImageSelectorEvent(const GImageSelectorEvent& other) = default;
    wxEvent* Clone() const override { return new GImageSelectorEvent(*this); }

private:
    wxDECLARE_DYNAMIC_CLASS(GImageSelectorEvent);
};

// A GScrollBar moved its target.
class GScrollBarEvent : public wxCommandEvent {
public:
    GScrollBarEvent(wxEventType type = wxEVT_NULL, int id = 0) : wxCommandEvent(type, id) {}
    GScrollBarEvent(const GScrollBarEvent& other) = default;
    wxEvent* Clone() const override { return new GScrollBarEvent(*this); }
    void SetPosition(int p) { position = p; }
    int GetPosition() const { return position; }

    int position = 0;  // pixels, the bar's scroll position

private:
    wxDECLARE_DYNAMIC_CLASS(GScrollBarEvent);
};

typedef void (wxEvtHandler::*GButtonEventFunction)(GButtonEvent&);
typedef void (wxEvtHandler::*GMeterEventFunction)(GMeterEvent&);
typedef void (wxEvtHandler::*GSliderEventFunction)(GSliderEvent&);
typedef void (wxEvtHandler::*GKnobEventFunction)(GKnobEvent&);
typedef void (wxEvtHandler::*GNumberBoxEventFunction)(GNumberBoxEvent&);
typedef void (wxEvtHandler::*GTextEventFunction)(GTextEvent&);
typedef void (wxEvtHandler::*GCurveEventFunction)(GCurveEvent&);
typedef void (wxEvtHandler::*GImageSelectorEventFunction)(GImageSelectorEvent&);
typedef void (wxEvtHandler::*GScrollBarEventFunction)(GScrollBarEvent&);

#define EVT_GBUTTON(id, fn) \
    wx__DECLARE_EVT1(wxEVT_GBUTTON, id, wxEVENT_HANDLER_CAST(GButtonEventFunction, fn))
#define EVT_GMETER(id, fn) \
    wx__DECLARE_EVT1(wxEVT_GMETER, id, wxEVENT_HANDLER_CAST(GMeterEventFunction, fn))
#define EVT_GSLIDER(id, fn) \
    wx__DECLARE_EVT1(wxEVT_GSLIDER, id, wxEVENT_HANDLER_CAST(GSliderEventFunction, fn))
#define EVT_GKNOB(id, fn) \
    wx__DECLARE_EVT1(wxEVT_GKNOB, id, wxEVENT_HANDLER_CAST(GKnobEventFunction, fn))
#define EVT_GNUMBERBOX(id, fn) \
    wx__DECLARE_EVT1(wxEVT_GNUMBERBOX, id, wxEVENT_HANDLER_CAST(GNumberBoxEventFunction, fn))
#define EVT_GTEXT(id, fn) \
    wx__DECLARE_EVT1(wxEVT_GTEXT, id, wxEVENT_HANDLER_CAST(GTextEventFunction, fn))
#define EVT_GCURVE(id, fn) \
    wx__DECLARE_EVT1(wxEVT_GCURVE, id, wxEVENT_HANDLER_CAST(GCurveEventFunction, fn))
#define EVT_GIMAGESELECTOR(id, fn)             \
    wx__DECLARE_EVT1(wxEVT_GIMAGESELECTOR, id, \
                     wxEVENT_HANDLER_CAST(GImageSelectorEventFunction, fn))
#define EVT_GSCROLLBAR(id, fn) \
    wx__DECLARE_EVT1(wxEVT_GSCROLLBAR, id, wxEVENT_HANDLER_CAST(GScrollBarEventFunction, fn))
