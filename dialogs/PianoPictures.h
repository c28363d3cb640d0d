#pragma once
// The piano's pictures, drawn at run time: the whole keyboard with its label
// row, its miniature, and the look of a pressed key.

#include <wx/bitmap.h>

namespace PianoPictures {

// The keyboard, PianoKeys::WIDTH x PianoKeys::HEIGHT.
wxBitmap Keyboard();
// The keyboard at 1 / 5.3 of its size, 590 x 40.
wxBitmap Miniature(const wxBitmap& keyboard);
// The pressed look of a black key (22 x 96) and of a white key (42 x 173).
wxBitmap PressedKey(bool black);

}  // namespace PianoPictures
