#pragma once
// Pictures of the error-report and About windows, drawn at run time. The
// logo and the plain button face are the program's own and come from the
// program (so every window shows the same); what only these windows show is
// drawn here.

#include <functional>
#include <wx/bitmap.h>
#include <wx/string.h>

struct DialogPictures {
    // The program's name as a picture (200 x 49).
    wxBitmap logo;
    // A picture button face of the given size with its label.
    std::function<wxBitmap(const wxString& label, int width, int height)> buttonFace;

    // The button face for `label`; a blank one when no face was handed in.
    wxBitmap Face(const wxString& label, int width, int height) const;
};

namespace NetPictures {

constexpr int ERROR_WIDTH = 376;
constexpr int ERROR_HEIGHT = 254;

// The error sign with a short apology that asks for the report.
wxBitmap ErrorPicture();

// The hover and pressed looks of a button face.
wxBitmap Lighter(const wxBitmap& face);
wxBitmap Darker(const wxBitmap& face);

}  // namespace NetPictures
