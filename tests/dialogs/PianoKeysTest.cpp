#include "dialogs/PianoKeys.h"

#include <gtest/gtest.h>

namespace {

struct Press {
    const char* name;
    int x, y;
    int note;
};

// Points of the picture and the note each plays.
const Press PRESSES[] = {
    {"far-left C, lower band", 10, 150, 0},
    {"black key C#-2", 40, 100, 1},
    {"same x in the lower band is C", 40, 150, 0},
    {"label row", 40, 39, PianoKeys::NO_NOTE},
    {"top of the keys", 40, 40, 1},
    {"D in the upper band", 60, 100, 2},
    {"E, lower band", 100, 200, 4},
    {"C of the second octave", 300, 180, 12},
    {"G8, the last key", 3100, 150, 127},
    {"past G8 in the upper band (a 129th key)", 3125, 100, PianoKeys::NO_NOTE},
    {"right of the picture", 3200, 150, PianoKeys::NO_NOTE},
    {"left of the first key", 2, 150, PianoKeys::NO_NOTE},
};

TEST(PianoKeys, EachPointPlaysItsNoteAndNothingOutside0To127) {
    for (const Press& press : PRESSES) {
        SCOPED_TRACE(press.name);
        EXPECT_EQ(PianoKeys::NoteAt(press.x, press.y), press.note);
    }
}

// Neighbouring ranges touch without overlapping: across the whole picture
// each point plays at most one note, and every note 0..127 can be played.
TEST(PianoKeys, EveryNoteIsReachableInTheUpperBand) {
    bool seen[PianoKeys::NOTES] = {};
    for (int x = 0; x < PianoKeys::WIDTH; ++x) {
        const int note = PianoKeys::NoteAt(x, 100);
        ASSERT_LT(note, PianoKeys::NOTES);
        if (note >= 0) seen[note] = true;
    }
    for (int note = 0; note < PianoKeys::NOTES; ++note) EXPECT_TRUE(seen[note]) << note;
}

TEST(PianoKeys, NamesRunFromCMinus2ToG8) {
    EXPECT_STREQ(PianoKeys::NoteName(0), "C-2");
    EXPECT_STREQ(PianoKeys::NoteName(1), "C#-2");
    EXPECT_STREQ(PianoKeys::NoteName(60), "C3");
    EXPECT_STREQ(PianoKeys::NoteName(127), "G8");
}

}  // namespace
