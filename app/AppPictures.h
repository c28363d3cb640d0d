#pragma once

#include <wx/bitmap.h>
#include <wx/icon.h>
#include <wx/string.h>

// The program's own pictures, drawn at run time so that nothing is taken from
// elsewhere. All need the window system to be running.
namespace AppPictures {

constexpr int SPLASH_WIDTH = 536;
constexpr int SPLASH_HEIGHT = 222;
constexpr int LOGO_WIDTH = 200;
constexpr int LOGO_HEIGHT = 49;
constexpr int ICON_SIZE = 32;

// The program's name as a picture (200 x 49), for the splash and the About window.
wxBitmap Logo();

// The start-up picture (536 x 222) with the logo and the running version.
wxBitmap Splash(const wxString& version);

// The window and tray icon.
wxIcon AppIcon();

// A flat picture button face of the given size with its label centred,
// for the menu bar's buttons and the dialogs' picture buttons.
wxBitmap ButtonFace(const wxString& label, int width, int height);

}  // namespace AppPictures
