#pragma once
// The built-in pictures of the Trigger settings window, drawn at run time:
// tabs, picture buttons, the four input pictures, the dynamics sliders, the
// pre-gain knob and the folder button. They need the window system running.

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/gdicmn.h>

namespace TriggerPictures {

enum class Look { Normal, Hover, Pressed };
enum class InputKind { Keyboard, Audio, Midi, Joystick };

const wxColour WINDOW_BACKGROUND(30, 30, 30);
const wxColour PAGE_BACKGROUND(99, 99, 99);
const wxColour SELECTED_TEXT(150, 200, 255);  // light blue on a selected tab

// A tab of the given size; the selected look joins the page below it.
wxBitmap TabPicture(const wxString& label, const wxSize& size, bool selected, bool hover = false);
// A picture button showing the label.
wxBitmap Button(const wxString& label, const wxSize& size, Look look);
// A folder, for choosing a file.
wxBitmap Folder(Look look);
// The picture of an input kind, at its own size.
wxBitmap Input(InputKind kind);
// A vertical slider track with its caption written downwards.
wxBitmap SliderTrackPicture(const wxSize& size, const wxString& caption, bool focused);
// A slider thumb; reddish for the cut-off slider.
wxBitmap SliderThumb(const wxSize& size, bool reddish, bool focused);
// The pre-gain knob: its background reading "Pre Gain" and the knob itself.
wxBitmap KnobBackground();
wxBitmap Knob();
// A plain piece of the border between the tabs and the pages.
wxBitmap Border(const wxSize& size);

}  // namespace TriggerPictures
