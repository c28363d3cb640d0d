#pragma once
// Where the 128 keys of the piano picture are: which note a point of the
// picture plays, and where each key's pressed picture goes. The picture
// holds eleven octaves of 292 pixels, the first C starting 5 pixels in,
// with a label row on top (y <= 39), black and white keys down to y = 133
// and only the white keys below.

namespace PianoKeys {

constexpr int WIDTH = 3128;
constexpr int HEIGHT = 213;
constexpr int OCTAVE_WIDTH = 292;
constexpr int OCTAVES = 11;
constexpr int LABEL_BOTTOM = 39;   // y of the label row's last line
constexpr int BLACK_BOTTOM = 133;  // y of the black keys' last line
constexpr int NOTES = 128;
constexpr int NO_NOTE = -1;
// Where the pressed pictures' tops are.
constexpr int PRESSED_TOP = 37;
constexpr int BLACK_PRESSED_WIDTH = 22;
constexpr int BLACK_PRESSED_HEIGHT = 96;
constexpr int WHITE_PRESSED_WIDTH = 42;
constexpr int WHITE_PRESSED_HEIGHT = 173;

// The note a press at (x, y) of the picture plays, or NO_NOTE: the label
// row, a gap between ranges, or past G8 (never a note above 127).
int NoteAt(int x, int y);

// Whether the note is a black key (C#, D#, F#, G#, A#).
bool IsBlack(int note);

// The x of the note's pressed picture in the picture.
int PressedX(int note);

// The note's name as the picture labels it: C-2 for 0 ... G8 for 127.
const char* NoteName(int note);

}  // namespace PianoKeys
