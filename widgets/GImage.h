#pragma once
// A still picture: the dialogs' decorations, and the base of windows that
// draw on one picture. Without a picture it is a 100 x 100 panel that paints
// nothing until SetImageFile gives it one.

#include <wx/bitmap.h>
#include <wx/panel.h>

class GImage : public wxPanel {
public:
    GImage(wxWindow* parent, wxWindowID id, const wxPoint& pos, const char* const* picture);
    GImage(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxString& bmpPath);
    GImage(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxBitmap& picture);
    GImage(wxWindow* parent, wxWindowID id, const wxPoint& pos);

    // Loads the BMP file as the picture and repaints; the panel keeps its size.
    // A file that is missing or does not load leaves the picture as it was and
    // returns false.
    bool SetImageFile(const wxString& path);

    const wxBitmap& GetPicture() const { return picture; }

    bool hasImage = false;  // a picture is set

protected:
    wxBitmap picture;

    void OnPaint(wxPaintEvent& event);

private:
    void CreateWithPicture(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                           const wxBitmap& bitmap);

    wxDECLARE_EVENT_TABLE();
};
