#pragma once
// The four device pictures of the controller track's settings window,
// drawn by the program at run time. They need the window system to be
// running.

#include "tracks/MidiCCSettings.h"

#include <wx/bitmap.h>

namespace MidiCCPictures {

// The picture of a device kind (not None): MIDI 200 x 97, game device
// 200 x 145, keyboard 200 x 135, mouse 150 x 114.
wxBitmap Device(InputPicture kind);

}  // namespace MidiCCPictures
