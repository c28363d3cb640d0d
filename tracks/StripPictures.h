#pragma once
// The built-in pictures of the track panel and the strips, drawn by the
// program at run time. Files of the same name in the "Data" folder take their
// place (LoadBitmapOrDefault). All need the window system to be running.

#include <wx/bitmap.h>
#include <wx/colour.h>

namespace StripPictures {

constexpr int STRIP_PICTURE_WIDTH = 85;  // the strip shows the left 82 columns
constexpr int STRIP_HEIGHT = 510;
constexpr int BUTTON_WIDTH = 72;
constexpr int BUTTON_HEIGHT = 27;
constexpr int SLIDER_WIDTH = 45;
constexpr int SLIDER_HEIGHT = 296;
constexpr int KNOB_WIDTH = 22;
constexpr int KNOB_HEIGHT = 34;
constexpr int LOGO_WIDTH = 358;
constexpr int LOGO_HEIGHT = 88;

// The grey of the track panel around the strips; the logo is drawn on it.
const wxColour PANEL_GREY(99, 99, 99);

enum class ButtonLook { Normal, Hover, Pressed };

wxBitmap Strip(bool focused);
wxBitmap SetupButton(ButtonLook look, bool focused);
wxBitmap SliderGroove(bool focused);
wxBitmap Knob(bool focused);
// The program's logo on the free area of the track panel.
wxBitmap PanelLogo();

}  // namespace StripPictures
