/*
 * Shows one picture on a panel sized to it, taken from XPM data, a BMP path or a bitmap through
 * GPicture. The constructor without a picture makes an empty 100 x 100 panel that SetImageFile can
 * fill later. Until a picture is loaded, paint only validates the area.
 */
#include "widgets/GImage.h"

#include <wx/dcbuffer.h>

#include "widgets/GControl.h"

wxBEGIN_EVENT_TABLE(GImage, wxPanel) EVT_PAINT(GImage::OnPaint) wxEND_EVENT_TABLE()

    GImage::GImage(wxWindow* parent, wxWindowID id, const wxPoint& pos, const char* const* xpm) {
    CreateWithPicture(parent, id, pos, GPicture(xpm));
}

GImage::GImage(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxString& bmpPath) {
    CreateWithPicture(parent, id, pos, GPicture(bmpPath));
}

GImage::GImage(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxBitmap& bitmap) {
    CreateWithPicture(parent, id, pos, GPicture(bitmap));
}

GImage::GImage(wxWindow* parent, wxWindowID id, const wxPoint& pos) {
    // This panel keeps the default background painting, since it may show no picture.
    wxPanel::Create(parent, id, pos, wxSize(100, 100), 0, wxEmptyString);
}

void GImage::CreateWithPicture(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                               const wxBitmap& bitmap) {
    picture = bitmap;
    hasImage = picture.IsOk();
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // An invalid picture gives a 0 x 0 panel.
    wxPanel::Create(parent, id, pos, hasImage ? picture.GetSize() : wxSize(0, 0), 0, wxEmptyString);
}

bool GImage::SetImageFile(const wxString& path) {
    const wxBitmap loaded = GPicture(path);
    // A failed load keeps the current picture and returns false.
    if (!loaded.IsOk()) return false;
    // The panel keeps its size; only the picture changes.
    picture = loaded;
    hasImage = true;
    Refresh(false);
    return true;
}

void GImage::OnPaint(wxPaintEvent&) {
    if (!hasImage) {
        wxPaintDC dc(this);  // a paint handler must validate the area even when it draws nothing
        return;
    }
    wxBufferedPaintDC dc(this);
    GDrawPicture(dc, picture, 0, 0);
}
