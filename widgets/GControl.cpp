/*
 * Helpers shared by the drawn controls: mouse capture that honours G_NO_CAPTURE, one wheel step
 * per event, asking GTK for wheel events, passing mouse events to the parent, loading pictures in
 * three forms, and storing an ordered range.
 */
#include "widgets/GControl.h"

#include "widgets/GtkFunction.h"

#include <wx/dc.h>
#include <wx/log.h>

#ifdef __WXGTK__
#endif

void GCaptureMouse(wxWindow* control) {
    // The HasCapture check keeps a control from capturing twice, since each capture in wx needs
    // its own release.
    if (!(control->GetWindowStyleFlag() & G_NO_CAPTURE) && !control->HasCapture())
        control->CaptureMouse();
}

void GReleaseMouse(wxWindow* control) {
    if (control->HasCapture()) control->ReleaseMouse();
}

bool GLeaveEndsDrag(wxWindow* control, const wxMouseEvent& event) {
    return event.Leaving() && (control->GetWindowStyleFlag() & G_NO_CAPTURE);
}

int GWheelStep(const wxMouseEvent& event) {
    if (event.GetEventType() != wxEVT_MOUSEWHEEL || event.GetWheelAxis() != wxMOUSE_WHEEL_VERTICAL)
        return 0;
    const int rotation = event.GetWheelRotation();
    // A rotation of 120 gives 1 and one of -240 gives -1.
    return rotation > 0 ? 1 : rotation < 0 ? -1 : 0;
}

void GReceiveWheel(wxWindow* control) {
#ifdef __WXGTK__
    // The toolkit's scroll mask (bit 21) asks for whole wheel steps, as the
    // other windows get them.
    constexpr int SCROLL_EVENTS_MASK = 1 << 21;
    using AddEvents = void (*)(void* widget, int mask);
    // The lookup runs once, on the first call; if the function is not found, the call does
    // nothing.
    static const auto addEvents = GtkFunction<AddEvents>("gtk_widget_add_events");
    if (addEvents && control->GetHandle()) addEvents(control->GetHandle(), SCROLL_EVENTS_MASK);
#else
    (void)control;
#endif
}

void GPassToParent(wxWindow* control, wxMouseEvent& event) {
    // A control without a parent drops the event.
    if (wxWindow* parent = control->GetParent()) parent->GetEventHandler()->ProcessEvent(event);
}

wxBitmap GPicture(const char* const* xpm) {
    if (!xpm) return wxBitmap();
    // The XPM is made into a bitmap and then copied through the bitmap overload.
    return GPicture(wxBitmap(xpm));
}

wxImage GLoadBmp(const wxString& path) {
    wxLogNull quiet;  // a broken file gives an invalid image, not a log window
    wxImage image;
    // A missing file is turned away before any load is tried.
    if (!wxFileExists(path) || !image.LoadFile(path, wxBITMAP_TYPE_BMP) || !image.IsOk())
        return wxImage();
    return image;
}

wxBitmap GPicture(const wxString& bmpPath) {
    const wxImage image = GLoadBmp(bmpPath);
    return image.IsOk() ? wxBitmap(image) : wxBitmap();
}

wxBitmap GPicture(const wxBitmap& bitmap) {
    if (!bitmap.IsOk()) return wxBitmap();
    // GetSubBitmap over the whole area makes a new bitmap instead of a reference-counted copy of
    // the caller's.
    return bitmap.GetSubBitmap(wxRect(0, 0, bitmap.GetWidth(), bitmap.GetHeight()));
}

void GDrawPicture(wxDC& dc, const wxBitmap& picture, int x, int y, bool useMask) {
    if (picture.IsOk()) dc.DrawBitmap(picture, x, y, useMask);
}

bool GStoreRange(float a, float b, float& minValue, float& maxValue) {
    const float low = a < b ? a : b;
    const float high = a < b ? b : a;
    // Storing (5, 2) when the range is already 2 to 5 changes nothing and returns false.
    if (low == minValue && high == maxValue) return false;
    minValue = low;
    maxValue = high;
    return true;
}
