#pragma once
// The scroll bar's two 15 x 15 arrow pictures: a grey triangle on a dark
// square with a lighter frame.

static const char* const scrollArrowLeft_xpm[] = {
    "15 15 3 1",       ". c #141414",     "+ c #3C3C3C",     "o c #A0A0A0",     "+++++++++++++++",
    "+.............+", "+.............+", "+.......ooo...+", "+......oooo...+", "+.....ooooo...+",
    "+....oooooo...+", "+...ooooooo...+", "+....oooooo...+", "+.....ooooo...+", "+......oooo...+",
    "+.......ooo...+", "+.............+", "+.............+", "+++++++++++++++"};

static const char* const scrollArrowRight_xpm[] = {
    "15 15 3 1",       ". c #141414",     "+ c #3C3C3C",     "o c #A0A0A0",     "+++++++++++++++",
    "+.............+", "+.............+", "+...ooo.......+", "+...oooo......+", "+...ooooo.....+",
    "+...oooooo....+", "+...ooooooo...+", "+...oooooo....+", "+...ooooo.....+", "+...oooo......+",
    "+...ooo.......+", "+.............+", "+.............+", "+++++++++++++++"};
