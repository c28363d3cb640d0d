#pragma once
// A bitmap file on disk takes the place of a built-in picture: a user
// replaces a skin by putting a BMP file of that name in the "Data" folder.
// Kept apart from the engine library, which needs no display.

#include <functional>
#include <wx/bitmap.h>
#include <wx/string.h>

// The BMP file at path (relative to the working folder) when it exists, an
// empty bitmap when it exists but cannot be read, else the built-in XPM. A
// file that cannot be read is loaded quietly (the window system's own error
// box never shows) and handed to the trouble report, once per path.
wxBitmap LoadBitmapOrDefault(const wxString& path, const char** xpm);

// The same rule with a built-in picture drawn by the program at run time.
wxBitmap LoadBitmapOrDefault(const wxString& path, const wxBitmap& builtIn);

// Where a picture file that exists but cannot be read is reported (the
// program's message service); empty: not reported. GUI thread only.
void SetPictureFileTrouble(std::function<void(const wxString& path)> report);
