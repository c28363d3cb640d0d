/*
 * Defines the event types declared in GEvents.h and the class info of each event class. Static
 * tables and Bind match events by these types, and wx uses the class info to check and create each
 * event class by name.
 */
#include "widgets/GEvents.h"

wxDEFINE_EVENT(wxEVT_GBUTTON, GButtonEvent);
wxDEFINE_EVENT(wxEVT_GMETER, GMeterEvent);
wxDEFINE_EVENT(wxEVT_GSLIDER, GSliderEvent);
wxDEFINE_EVENT(wxEVT_GKNOB, GKnobEvent);
wxDEFINE_EVENT(wxEVT_GNUMBERBOX, GNumberBoxEvent);
wxDEFINE_EVENT(wxEVT_GTEXT, GTextEvent);
wxDEFINE_EVENT(wxEVT_GCURVE, GCurveEvent);
wxDEFINE_EVENT(wxEVT_GIMAGESELECTOR, GImageSelectorEvent);
wxDEFINE_EVENT(wxEVT_GSCROLLBAR, GScrollBarEvent);

wxIMPLEMENT_DYNAMIC_CLASS(GButtonEvent, wxCommandEvent);
wxIMPLEMENT_DYNAMIC_CLASS(GMeterEvent, wxCommandEvent);
wxIMPLEMENT_DYNAMIC_CLASS(GSliderEvent, wxCommandEvent);
wxIMPLEMENT_DYNAMIC_CLASS(GKnobEvent, wxCommandEvent);
wxIMPLEMENT_DYNAMIC_CLASS(GNumberBoxEvent, wxCommandEvent);
wxIMPLEMENT_DYNAMIC_CLASS(GTextEvent, wxCommandEvent);
wxIMPLEMENT_DYNAMIC_CLASS(GCurveEvent, wxCommandEvent);
wxIMPLEMENT_DYNAMIC_CLASS(GImageSelectorEvent, wxCommandEvent);
wxIMPLEMENT_DYNAMIC_CLASS(GScrollBarEvent, wxCommandEvent);
