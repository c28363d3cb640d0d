/*
 * Maps points of the keyboard picture to MIDI notes, and notes to their label and pressed-picture
 * position. NoteAt picks a band by y, and Find then offsets each relative range by every octave's
 * origin in turn; PressedX steps by the same 292-pixel octave width.
 */
#include "dialogs/PianoKeys.h"

#include <string>

namespace PianoKeys {

namespace {

struct Range {
    int key;       // 0..11 within the octave
    int from, to;  // bounds, both excluded, relative to the octave's X0
};

// Upper band: every key of the octave.
const Range UPPER[] = {{0, -41, -16}, {1, -17, 9},   {2, 8, 35},     {3, 34, 61},
                       {4, 60, 85},   {5, 84, 109},  {6, 108, 134},  {7, 133, 156},
                       {8, 155, 181}, {9, 180, 203}, {10, 202, 227}, {11, 226, 252}};
// Lower band: the white keys only.
const Range LOWER[] = {{0, -41, 1},   {2, 0, 43},    {4, 42, 85},   {5, 84, 126},
                       {7, 125, 168}, {9, 167, 210}, {11, 209, 252}};

const int PRESSED_DX[12] = {5, 32, 47, 84, 89, 131, 157, 172, 204, 214, 251, 256};

// The first octave's origin is 46, so C's range (-41) starts just past x = 5.
int OctaveX0(int octave) {
    return 46 + OCTAVE_WIDTH * octave;
}

// Each range's `to` is the next range's `from` plus one, also across octaves, so with both bounds
// excluded every integer x falls in at most one key. Example: y = 50, x = 100 lies 54 past octave
// 0's origin, inside D#'s (34, 61), so the note is 3.
template <size_t N>
int Find(const Range (&ranges)[N], int x) {
    for (int octave = 0; octave < OCTAVES; ++octave) {
        const int x0 = OctaveX0(octave);
        for (const Range& range : ranges) {
            if (x > x0 + range.from && x < x0 + range.to) {
                const int note = 12 * octave + range.key;
                // Octave 10 ends at G (127), so its ranges from G# on give NO_NOTE.
                return note < NOTES ? note : NO_NOTE;
            }
        }
    }
    return NO_NOTE;
}

}  // namespace

int NoteAt(int x, int y) {
    if (y <= LABEL_BOTTOM || y >= HEIGHT || x < 0 || x >= WIDTH) return NO_NOTE;
    return y <= BLACK_BOTTOM ? Find(UPPER, x) : Find(LOWER, x);
}

bool IsBlack(int note) {
    const int key = note % 12;
    return key == 1 || key == 3 || key == 6 || key == 8 || key == 10;
}

int PressedX(int note) {
    return OCTAVE_WIDTH * (note / 12) + PRESSED_DX[note % 12];
}

const char* NoteName(int note) {
    static const char* const KEYS[12] = {"C",  "C#", "D",  "D#", "E",  "F",
                                         "F#", "G",  "G#", "A",  "A#", "B"};
    // Each name is built once and never changed afterwards, so the returned pointer stays valid.
    // Note 127 gives G and 127 / 12 - 2 = 8.
    static std::string names[NOTES];
    if (note < 0 || note >= NOTES) return "";
    std::string& name = names[note];
    if (name.empty()) name = std::string(KEYS[note % 12]) + std::to_string(note / 12 - 2);
    return name.c_str();
}

}  // namespace PianoKeys
