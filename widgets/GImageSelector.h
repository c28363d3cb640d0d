#pragma once
// The picture tile of a track strip: shows the track's BMP picture (magenta
// transparent) on a grey tile; a left click opens a file dialog on the
// "Images" folder beside the executable. Sends GImageSelectorEvent whenever a
// picture loads, also through SetImagePath.

#include <wx/bitmap.h>
#include <wx/panel.h>

#include "widgets/GEvents.h"

class GImageSelector : public wxPanel {
public:
    GImageSelector(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size);

    wxString GetImagePath() const { return imagePath; }
    // Stores the path and loads the picture (which sends the event when it loads).
    void SetImagePath(const wxString& path);
    // Loads the BMP file at imagePath. A file that is missing or does not load
    // shows "Cannot find %s" (or is noted with the MissingPictures open now)
    // and keeps the picture as it was; only a loaded picture sends the event.
    // Returns whether it loaded. An empty path (a track that names no
    // picture) leaves the tile without one, and says nothing.
    bool LoadImage();

    const wxBitmap& GetPicture() const { return picture; }

    // The folder the file dialog starts in: "Images" beside the executable.
    static wxString ImagesFolder();

    bool selected = false;  // lighter tile; written only by the owner
    wxString imagePath;

private:
    wxBitmap picture;  // with its magenta mask

    void OnPaint(wxPaintEvent& event);
    void OnEraseBackground(wxEraseEvent& event);
    void OnMouse(wxMouseEvent& event);

    wxDECLARE_EVENT_TABLE();
};
