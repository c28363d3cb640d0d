#include "engine/gui/BitmapOverride.h"

#include <wx/filefn.h>
#include <wx/image.h>

namespace {
wxBitmap LoadOverride(const wxString& path) {
    wxImage picture;
    if (!picture.LoadFile(path, wxBITMAP_TYPE_BMP)) return wxBitmap();
    return wxBitmap(picture);
}
}  // namespace

wxBitmap LoadBitmapOrDefault(const wxString& path, const char** xpm) {
    return wxFileExists(path) ? LoadOverride(path) : wxBitmap(xpm);
}

wxBitmap LoadBitmapOrDefault(const wxString& path, const wxBitmap& builtIn) {
    return wxFileExists(path) ? LoadOverride(path) : builtIn;
}
