#include "engine/gui/BitmapOverride.h"

#include <set>
#include <wx/filefn.h>
#include <wx/image.h>
#include <wx/log.h>

namespace {

std::function<void(const wxString&)> trouble;
// Every strip loads the same skins: a broken file is reported once, not per strip.
std::set<wxString> reported;

wxBitmap LoadOverride(const wxString& path) {
    wxImage picture;
    bool loaded = false;
    {
        wxLogNull quiet;  // the failure is reported below, through the program
        loaded = picture.LoadFile(path, wxBITMAP_TYPE_BMP) && picture.IsOk();
    }
    if (loaded) return wxBitmap(picture);
    if (trouble && reported.insert(path).second) trouble(path);
    return wxBitmap();
}

}  // namespace

wxBitmap LoadBitmapOrDefault(const wxString& path, const char** xpm) {
    return wxFileExists(path) ? LoadOverride(path) : wxBitmap(xpm);
}

wxBitmap LoadBitmapOrDefault(const wxString& path, const wxBitmap& builtIn) {
    return wxFileExists(path) ? LoadOverride(path) : builtIn;
}

void SetPictureFileTrouble(std::function<void(const wxString& path)> report) {
    trouble = std::move(report);
    reported.clear();
}
