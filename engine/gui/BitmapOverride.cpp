#include "engine/gui/BitmapOverride.h"

#include <wx/filefn.h>
#include <wx/image.h>

wxBitmap LoadBitmapOrDefault(const wxString& path, const char** xpm) {
    if (!wxFileExists(path)) return wxBitmap(xpm);
    wxImage picture;
    if (!picture.LoadFile(path, wxBITMAP_TYPE_BMP)) return wxBitmap();
    return wxBitmap(picture);
}
